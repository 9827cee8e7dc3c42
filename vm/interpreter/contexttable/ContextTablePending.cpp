#include "vm/interpreter/context/ExecContext.h"

// Operations of the context's table whose services are not part of this
// machine yet: each answers failure (0, false or null, or the failure
// code of its own answers) and does nothing else, one function per
// operation.


// Context services for built-in functions: arguments, result slots, locks, scope and element queries.
void* CExecContext::pMakeScopeObject() noexcept { return nullptr; }
IExecContext* CExecContext::pGetElementContext(uint32_t nIndex, const char16_t* pszName, void** ppOut,
                                               CXError* pError) noexcept { return nullptr; }
uintptr_t CExecContext::nArgServiceOperation89() noexcept { return 0; }
uintptr_t CExecContext::nArgServiceOperation90() noexcept { return 0; }
uintptr_t CExecContext::nArgServiceOperation91() noexcept { return 0; }
uintptr_t CExecContext::nProjectLanguageQuery(uintptr_t a, uintptr_t b) noexcept { return 0; }
void* CExecContext::pFindScopeItem(uintptr_t a, uintptr_t b) noexcept { return nullptr; }
uintptr_t CExecContext::nElementItemObjectQuery(uintptr_t a, uintptr_t b) noexcept { return 0; }
uintptr_t CExecContext::nElementItemQuery(uintptr_t a, uintptr_t b) noexcept { return 0; }
bool CExecContext::bGetArgObject(uint32_t i, uint32_t n, void** ppObject) noexcept { return false; }
uintptr_t CExecContext::bGetArgObjectValue(uint32_t i, uint32_t n) noexcept { return 0; }
bool CExecContext::bGetArgObjectNew(uint32_t i, uint32_t n, void** ppObject) noexcept { return false; }
uintptr_t CExecContext::nProjectScopeQuery(uintptr_t a, uintptr_t b) noexcept { return 0; }
bool CExecContext::bQueryValueInterface(void** ppOut, const CTypedValue* pValue, uintptr_t a, uintptr_t b,
                                        uint32_t nOption) noexcept { return false; }
bool CExecContext::bQueryInstanceInterface(void** ppOut, void* pInstance, uintptr_t a, uintptr_t b,
                                           uint32_t nOption) noexcept { return false; }
bool CExecContext::bQueryInterfaceOf(void** ppOut, void* pInterface, uintptr_t a, uintptr_t b,
                                     uint32_t nOption) noexcept { return false; }
bool CExecContext::bQueryArgInterface(void** ppOut, uint32_t i, uint32_t n, uintptr_t a, uint32_t nOption,
                                      CXError* pError) noexcept { return false; }
uintptr_t CExecContext::nArgServiceOperation278() noexcept { return 0; }
bool CExecContext::bCheckProjectItem(CXError* pError, uintptr_t a) noexcept { return false; }

// Procedure numbers and procedure references by name.
bool CExecContext::bProcedureRefFromCode(const char16_t* pszName, const uint8_t* pCode, void** ppReference,
                                         CXError* pError) noexcept { return false; }

// Cross-thread requests.
void CExecContext::RunCrossThreadRequest(uint32_t nCode, void* pRequest) noexcept {}

// Running element code, events and set-up procedures.
bool CExecContext::bRunQueuedEvent(void* pEvent, CXError* pError, uint32_t nCount, bool* pbHandled) noexcept {
  return false;
}
bool CExecContext::bRunCloseEvent() noexcept { return false; }
int32_t CExecContext::nCallElementSettings3(uint32_t nComponent, uint32_t nElement, uint32_t nSyntax,
                                            uint32_t nArgCount, CXError* pError) noexcept { return 0; }
void* CExecContext::pCodeAddress(uint32_t a, uint32_t b, uint32_t c) noexcept { return nullptr; }
void* CExecContext::pCodeInfo(uint32_t a, uint32_t b, uint32_t c, CXError* pError) noexcept { return nullptr; }
int32_t CExecContext::nCallElementSettings(uint32_t nComponent, uint32_t nElement, uint32_t nSyntax,
                                           uint32_t nSettings, uint32_t nArgCount, CXError* pError) noexcept {
  return 0;
}

// Windows, attached objects and the end of the application.
int32_t CExecContext::nAttachReport(void* pReport) noexcept { return 0; }
int32_t CExecContext::nAttachContainerField(void* pField, uint32_t nFlag) noexcept { return 0; }

// Special error levels, database context and callbacks.
uintptr_t CExecContext::nContextServiceOperation192() noexcept { return 0; }

// Evaluation stack operations.
uintptr_t CExecContext::nStackOperation56() noexcept { return 0; }
uintptr_t CExecContext::nStackOperation57() noexcept { return 0; }
uintptr_t CExecContext::nStackOperation251() noexcept { return 0; }
uintptr_t CExecContext::nStackOperation252() noexcept { return 0; }
uintptr_t CExecContext::nStackOperation253() noexcept { return 0; }
uintptr_t CExecContext::nStackOperation254() noexcept { return 0; }
uintptr_t CExecContext::nStackOperation255() noexcept { return 0; }
uintptr_t CExecContext::nStackOperation256() noexcept { return 0; }
uintptr_t CExecContext::nStackOperation257() noexcept { return 0; }
uintptr_t CExecContext::nStackOperation258() noexcept { return 0; }

// Virtual-machine operations.
uintptr_t CExecContext::nMachineOperation23() noexcept { return 0; }
uintptr_t CExecContext::nMachineOperation83() noexcept { return 0; }

// Native calls, automation bridges and the debugger link.
uintptr_t CExecContext::nNativeOperation301() noexcept { return 0; }

// Compiled-code modules.
uintptr_t CExecContext::nCodeOperation261() noexcept { return 0; }
uintptr_t CExecContext::nCodeOperation290() noexcept { return 0; }
uintptr_t CExecContext::nCodeOperation291() noexcept { return 0; }
