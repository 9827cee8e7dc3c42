#include "vm/builtins/propertynodes/ControlTargets.h"

#include <atomic>
#include <new>
#include <string>

#include "common/component/LanguageCompanion.h"
#include "common/component/ObjGate.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/builtins/propertynodes/AccessNodes.h"
#include "vm/builtins/propertynodes/ControlPropertyTable.h"
#include "vm/builtins/propertynodes/ControlRows.h"
#include "vm/interpreter/elements/services/ControlObjects.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The target of one of the control library's objects; null without one.
ILanguageTarget* pTargetOf(ILanguageObject* pObject) noexcept;

class CControlTarget final : public ILanguageTarget {
 public:
  CControlTarget(void* pElement, std::u16string name) noexcept
      : m_pElement(pElement), m_pObject(pControlObjectOf(pElement)), m_name(std::move(name)),
        m_nType(nControlObjectType(m_pObject)) {
    HoldControlElement(m_pElement);
  }
  void AddRef() noexcept override { m_nReferences.fetch_add(1, std::memory_order_relaxed); }
  void Release() noexcept override {
    if (m_nReferences.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  const char16_t* pszGetName() noexcept override { return m_name.c_str(); }
  int32_t nGetFamily(int32_t* pnArgument) noexcept override {
    *pnArgument = 0;
    return kTargetFamilyControl;
  }
  uint32_t nGetControlType() noexcept override { return m_nType; }
  // A sub-element (a page, an option) by its number, through the gate; the
  // control's own error when it has none there.
  ILanguageTarget* pChildAt(int32_t nPosition) noexcept override { return pElementAt(nPosition, nullptr); }
  ILanguageTarget* pElementAt(int32_t nPosition, CXError* pError) noexcept override {
    IObjGate* pGate = BoundObjGate();
    void* pChild = pGate ? pGate->pGetElementCompanion(m_pObject, nPosition, pError) : nullptr;
    if (!pChild) {
      if (pError && !pError->bIsError()) SetVmError(pError, kErrIndexKindUnknown);
      return nullptr;
    }
    ILanguageTarget* pTarget = pNewControlTarget(pChild);
    ReleaseControlElement(pChild);
    return pTarget;
  }
  // A child by its name, asked of the object itself with the search's
  // flag (its companion passes it on): flags 0 and 4 never answer the
  // object by its own name, so an object that answers itself has turned
  // to the child (a row element taking on a field its control holds).
  ILanguageTarget* pChildNamed(const char16_t* pszName, uint32_t nFlags) noexcept override {
    if (!pszName || !*pszName) return nullptr;
    ILanguageObject* pChild = static_cast<ILanguageCompanion*>(m_pElement)->pFindByName(pszName, nFlags);
    return pChild ? pTargetOf(pChild) : nullptr;
  }
  ILanguageTarget* pChildByValue(const CTypedValue&) noexcept override { return nullptr; }
  int32_t nGetIndexKind() noexcept override { return kIndexByPosition; }
  void* pGetIdentity() noexcept override { return m_pObject; }
  CExecContext* pGetExecContext() noexcept override { return nullptr; }
  // Every property is the gate's.
  bool bReadOwnProperty(int32_t, CTypedValue*, CXError*) noexcept override { return false; }
  bool bWriteOwnProperty(int32_t, const CTypedValue&, CXError*) noexcept override { return false; }
  bool bReadPropertyInto(int32_t nId, CStackEntry* pSink, CXError* pError) noexcept override {
    IObjGate* pGate = BoundObjGate();
    CTypedValue value;
    return pGate && nId >= 0 && pGate->bGetProperty(m_pObject, uint32_t(nId), &value, pError) &&
           pSink->bFromTypedValue(value, pError);
  }
  uint32_t nGetAssignType(int32_t) noexcept override { return 0; }
  IRowEnumerator* pNewRowEnumerator(bool bSelected) noexcept override {
    return pNewControlRowWalk(m_pElement, bSelected);
  }

 private:
  ~CControlTarget() { ReleaseControlElement(m_pElement); }

  std::atomic<int32_t> m_nReferences{1};
  void* m_pElement;
  ILanguageObject* m_pObject;
  std::u16string m_name;
  uint32_t m_nType;
};

ILanguageTarget* pTargetOf(ILanguageObject* pObject) noexcept {
  void* pElement = pControlElementOf(pObject);
  ILanguageTarget* pTarget = pElement ? pNewControlTarget(pElement) : nullptr;
  ReleaseControlElement(pElement);
  return pTarget;
}

}  // namespace

ILanguageTarget* pNewControlTarget(void* pElement) noexcept {
  if (!pElement) return nullptr;
  // Assignments through the target's nodes find the declared types there.
  bEnsureControlPropertyTable();
  try {
    return new CControlTarget(pElement, ControlObjectName(pControlObjectOf(pElement)));
  } catch (...) {
    // No memory for the target or its name.
    return nullptr;
  }
}
