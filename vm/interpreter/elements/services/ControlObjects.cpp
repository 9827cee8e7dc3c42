#include "vm/interpreter/elements/services/ControlObjects.h"

#include "common/component/LanguageCompanion.h"
#include "common/component/ObjGate.h"
#include "common/values/CTypedValue.h"

namespace {

// The gate's numbers of the name and the control type of an object.
constexpr uint32_t kNameProperty = 0;
constexpr uint32_t kTypeProperty = 26;

ILanguageCompanion* pCompanion(void* pElement) noexcept { return static_cast<ILanguageCompanion*>(pElement); }

}  // namespace

ILanguageObject* pControlObjectOf(void* pElement) noexcept {
  return pElement ? pCompanion(pElement)->pObject() : nullptr;
}

void* pControlElementOf(ILanguageObject* pObject) noexcept {
  IObjGate* pGate = BoundObjGate();
  return pGate && pObject ? pGate->pGetObjectCompanion(pObject) : nullptr;
}

std::u16string ControlObjectName(ILanguageObject* pObject) {
  IObjGate* pGate = BoundObjGate();
  if (!pGate || !pObject) return {};
  CTypedValue value;
  pGate->GetPropertyValue(&value, pObject, kNameProperty);
  const char16_t* pszName = nullptr;
  return value.nGetTextW(&pszName) == 0 && pszName ? std::u16string(pszName) : std::u16string();
}

uint32_t nControlObjectType(ILanguageObject* pObject) noexcept {
  IObjGate* pGate = BoundObjGate();
  if (!pGate || !pObject) return 0;
  CTypedValue value;
  pGate->GetPropertyValue(&value, pObject, kTypeProperty);
  int32_t nType = 0;
  return value.nGetInt32(&nType) == 0 && nType > 0 ? uint32_t(nType) : 0;
}

ILanguageObject* pFindControlObject(IObjGate& gate, ILanguageObject* pWindow, const char16_t* pszName) noexcept {
  ILanguageObject* pFound = pWindow ? gate.pFindObject(pszName, pWindow) : nullptr;
  return pFound ? pFound : gate.pFindObject(pszName, nullptr);
}
