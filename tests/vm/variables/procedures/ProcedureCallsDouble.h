/*
 * Creating the double installs it as the active procedure services, and destroying it puts back
 * the ones it replaced, so several doubles must end in the reverse order of their creation.
 */
#pragma once
// A stand-in for the interpreter's procedure services: procedures are named
// records; calls are logged by name and can be made to fail.
#include <map>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/procedures/ProcedureCalls.h"
#include "vm/types/variablemodel/VariableErrors.h"

struct SProcedureRef {
  std::u16string name;
  // Zero means success; another value is what makes a list stop calling.
  int nResult = 0;        // what a call answers
  bool bAccepts = true;   // what the argument check answers
  int32_t nReturns = 0;   // written into the call's result
};

class CProcedureCallsDouble : public IProcedureCalls {
 public:
  CProcedureCallsDouble() : m_pReplaced(SetProcedureCalls(this)) {}
  ~CProcedureCallsDouble() { SetProcedureCalls(m_pReplaced); }

  // Adding a known name updates its record and returns the same pointer. Map nodes do not move, so
  // pointers handed out earlier stay valid as more are added.
  SProcedureRef* pAdd(const std::u16string& name, int32_t nReturns = 0) {
    SProcedureRef& procedure = m_procedures[name];
    procedure.name = name;
    procedure.nReturns = nReturns;
    return &procedure;
  }

  SProcedureRef* pResolveByName(const char16_t* pszName, CExecContext*, CXError* pError) noexcept override {
    auto it = m_procedures.find(pszName);
    if (it != m_procedures.end()) return &it->second;
    SetVmError(pError, kUnknownProcedure);
    return nullptr;
  }
  int nCall(SProcedureRef* pProcedure, const SProcedureCall& call) noexcept override {
    calls.push_back(pProcedure->name);
    // 0xffff marks a call that came without a result entry.
    resultBeforeCall.push_back(call.pResult ? call.pResult->nCode() : 0xffff);
    arguments.push_back(call.nArguments);
    // Written even when the call then answers a failure.
    if (call.pResult) call.pResult->SetInt32(pProcedure->nReturns);
    return pProcedure->nResult;
  }
  bool bCheck(SProcedureRef* pProcedure, const SProcedureCall&) noexcept override {
    // The prefix keeps checks apart from calls in the one log.
    calls.push_back(u"check " + pProcedure->name);
    return pProcedure->bAccepts;
  }
  bool bToProcedureValue(CStackEntry*, CExecContext*, CXError*) noexcept override { return false; }

  static constexpr uint32_t kUnknownProcedure = 1018;
  std::vector<std::u16string> calls;
  std::vector<uint16_t> resultBeforeCall;
  std::vector<uint32_t> arguments;

 private:
  std::map<std::u16string, SProcedureRef> m_procedures;
  IProcedureCalls* m_pReplaced;
};
