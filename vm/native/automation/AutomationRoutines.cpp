// The automation support the interpreter's automation instructions call,
// installed when the library loads.
#include "common/errors/CXError.h"
#include "vm/interpreter/native/AutomationObjects.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/native/automation/AutomationCalls.h"

namespace {

class CAutomationRoutines final : public IAutomationRoutines {
 public:
  bool bEnsureGate(CExecContext* pContext, CXError* pError) noexcept override {
    return bEnsureAutomationGate(pContext, pError);
  }
  IAutomationObject* pObjectOf(CExecContext* pContext, CStackEntry* pSlot) noexcept override {
    return pGetAutomationObject(pContext, pSlot);
  }
  IAutomationObject* pCreateObject(CExecContext* pContext, const char16_t* pszClass) noexcept override {
    if (!bEnsureAutomationGate(pContext, &pContext->m_clError)) return nullptr;
    SAutomationCallError record{uint32_t(sizeof record), pContext->pCallbackInterface(pContext), &pContext->m_clError,
                                pContext->m_pAutomationGate};
    IAutomationObject* pObject = pContext->m_pAutomationGate->pCreateObject(pszClass, &record);
    if (!pObject) MapAutomationError(&pContext->m_clError);
    return pObject;
  }
  // The control library does not hand out the automation interface of its
  // controls: no control answers one.
  IAutomationObject* pControlObject(CExecContext*, const char16_t*) noexcept override { return nullptr; }
  bool bCallByNumber(CExecContext* pContext, IAutomationObject* pObject, int32_t nMember,
                     int32_t nArgs) noexcept override {
    return bAutomationCallByNumber(pContext, pObject, nMember, nArgs);
  }
  bool bPropertyByNumber(CExecContext* pContext, int32_t nMember, bool bKeepResult) noexcept override {
    return bAutomationPropertyByNumber(pContext, nMember, bKeepResult);
  }
  bool bCallByName(CExecContext* pContext, IAutomationObject* pObject, const char16_t* pszName, int32_t nArgs,
                   const int32_t* pnArguments) noexcept override {
    return bAutomationAccessByName(pContext, pObject, pszName, nArgs, pnArguments);
  }
  bool bPropertyByName(CExecContext* pContext, IAutomationObject* pObject, const char16_t* pszName, int32_t nArgs,
                       const int32_t* pnArguments) noexcept override {
    return bAutomationAssignByName(pContext, pObject, pszName, nArgs, pnArguments);
  }
};

CAutomationRoutines gRoutines;

__attribute__((constructor)) void InstallRoutines() { InstallAutomationRoutines(&gRoutines); }

}  // namespace
