#pragma once
// Where the reference instructions find what lies outside the running code:
// the execution context of a window, the objects the language designates
// by keyword, indirections, variables by name and elements by name. The
// parts of the machine that own windows, designated objects and name
// resolution install one service object; until they do, each lookup
// answers the error that tells its object was not found.
#include <cstdint>

class CExecContext;
struct CStackEntry;

// Error numbers of these lookups.
enum : uint32_t {
  kErrWindowVariableNotFound = 1004,
  kErrNoRunningElement = 1008,
  kErrNoSelfInstance = 1010,
  kErrNoSecondElement = 1011,
  kErrNoHostElement = 1012,
  kErrNoOwnElement = 1015,
  kErrNoDatabaseContext = 1023,
  kErrNoCurrentObject = 1055,
  kErrNoWindowContext = 1060,
  kErrNoDesignatedObject = 1106,
  kErrNoHostOfInstance = 1120,
  kErrNoParentField = 1165,
  kErrNameInComponentCall = 1170,
};

class IReferenceServices {
 public:
  // The execution context of a window object, with one reference for the
  // caller; null with error 1060 in the context's error object. The
  // reference on the window object stays with the caller.
  virtual CExecContext* pWindowContext(CExecContext* pContext, void* pWindow) noexcept = 0;
  // The instance a designated kind names, as a reference slot in pOut;
  // false with the error set.
  virtual bool bDesignatedInstance(CExecContext* pContext, uint8_t nKind, CStackEntry* pOut) noexcept = 0;
  // Pops its two operands (a name and a kind, or an object and a member
  // path) and answers the object in pOut; false with the error set.
  virtual bool bResolveIndirection(CExecContext* pContext, CStackEntry* pOut) noexcept = 0;
  // A reference to the variable of the name in pOut: 0 found, 2 failed with
  // the error set, any other answer not found (nothing set).
  virtual int nVariableRefByName(CExecContext* pContext, const char16_t* pszName, CStackEntry* pOut) noexcept = 0;
  // Pushes a reference to the element of the name (mode 1 or 2 by its code
  // instance, 3 the window that holds it); false with the error set.
  virtual bool bPushElementRef(CExecContext* pContext, const char16_t* pszName, uint8_t nMode) noexcept = 0;
  // The code instance of the object that hosts the context (a window, a
  // report), with one reference for the caller; null when it has none.
  virtual void* pHostInstance(CExecContext*) noexcept { return nullptr; }
  // Asks the object of a code instance for its self-instance answer.
  virtual uintptr_t nSelfOperation(void*) noexcept { return 0; }
  virtual void ReleaseInstance(void*) noexcept {}

 protected:
  ~IReferenceServices() = default;
};

// Installs (or, with null, removes) the process's reference services.
void InstallReferenceServices(IReferenceServices* pServices) noexcept;
IReferenceServices* pReferenceServices() noexcept;
