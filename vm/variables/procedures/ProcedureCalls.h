#pragma once
// What the procedure lists and property variables need of the interpreter:
// finding a procedure by name, calling or checking one procedure with an
// argument block, and turning a multiple value into a procedure value. The
// interpreter installs its implementation at start-up; tests install doubles.
#include <cstdint>

class CExecContext;
class CXError;
struct CStackEntry;

// A procedure reference of the virtual machine: one shared record per
// distinct procedure, so two references name the same procedure exactly when
// they are the same pointer. Lists never own them.
struct SProcedureRef;

// The arguments of one call, handed on unchanged to every procedure a list
// calls.
struct SProcedureCall {
  CStackEntry* pArguments = nullptr;
  uint32_t nArguments = 0;
  CStackEntry* pResult = nullptr;  // emptied before each call; may be null
  uint32_t nFlags = 0;
  CExecContext* pContext = nullptr;
};

class IProcedureCalls {
 public:
  // The shared reference of the procedure of a name; null with the
  // resolver's error set.
  virtual SProcedureRef* pResolveByName(const char16_t* pszName, CExecContext* pContext,
                                        CXError* pError) noexcept = 0;
  // Runs the procedure: 0 on success, else the interpreter's failure code.
  virtual int nCall(SProcedureRef* pProcedure, const SProcedureCall& call) noexcept = 0;
  // The interpreter's argument check: true when the procedure accepts them.
  virtual bool bCheck(SProcedureRef* pProcedure, const SProcedureCall& call) noexcept = 0;
  // Converts a multiple value (slot code 140) in place into a procedure
  // value (code 61); false with the error set.
  virtual bool bToProcedureValue(CStackEntry* pValue, CExecContext* pContext, CXError* pError) noexcept = 0;

 protected:
  ~IProcedureCalls() = default;
};

// The installed implementation (null until the interpreter installs one).
// Installing answers the one it replaces.
IProcedureCalls* SetProcedureCalls(IProcedureCalls* pCalls) noexcept;
IProcedureCalls* pProcedureCalls() noexcept;
