#include "vm/interpreter/elements/services/ControlConversionServices.h"

#include <string>

#include "common/component/DrawingInterfaces.h"
#include "common/component/ObjGate.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/elements/services/ControlObjects.h"
#include "vm/interpreter/members/RunTimeNames.h"

namespace {

// The gate's number of a control's value.
constexpr uint32_t kValueProperty = 1;

// The bound gate when the handle is one of its companions, else null.
IObjGate* pGateOfElement(const void* pHandle) noexcept {
  IObjGate* pGate = BoundObjGate();
  return pGate && pHandle && pGate->bIsCompanion(pHandle) ? pGate : nullptr;
}

// The element of the object a name finds (one reference), or null.
template <typename Find>
void* pFoundElement(std::u16string_view name, Find find) noexcept {
  IObjGate* pGate = BoundObjGate();
  if (!pGate || name.empty()) return nullptr;
  try {
    const std::u16string text(name);
    return pControlElementOf(find(*pGate, text.c_str()));
  } catch (...) {
    // No memory for the name.
    return nullptr;
  }
}

class CControlConversionServices final : public IElementServices {
 public:
  // A handle that is no companion is one of the machine's variables (the
  // object of a holder, the element a variable designates).
  void AddRef(void* pElement) noexcept override {
    if (pGateOfElement(pElement)) HoldControlElement(pElement);
    else IElementServices::AddRef(pElement);
  }
  void Release(void* pElement) noexcept override {
    if (pGateOfElement(pElement)) ReleaseControlElement(pElement);
    else IElementServices::Release(pElement);
  }
  void AddRefObject(void* pObject) noexcept override { IElementServices::AddRef(pObject); }
  void ReleaseObject(void* pObject) noexcept override { IElementServices::Release(pObject); }
  // Members are the drawing destinations of the library's objects.
  void AddRefMember(void* pMember) noexcept override {
    if (pMember) static_cast<IDrawingDestination*>(pMember)->AddRef();
  }
  void ReleaseMember(void* pMember) noexcept override {
    if (pMember) static_cast<IDrawingDestination*>(pMember)->Release();
  }

  void* pFindChild(void* pRoot, std::u16string_view name) noexcept override {
    ILanguageObject* pParent = pGateOfElement(pRoot) ? pControlObjectOf(pRoot) : nullptr;
    if (!pParent) return nullptr;
    return pFoundElement(name, [&](IObjGate& gate, const char16_t* psz) { return gate.pFindObject(psz, pParent); });
  }
  int32_t nElementKind(void* pElement) noexcept override {
    return pGateOfElement(pElement) ? int32_t(static_cast<ILanguageCompanion*>(pElement)->nControlType()) : 0;
  }
  void* pFindOpenWindow(CExecContext*, std::u16string_view name) noexcept override {
    return pFoundElement(name, [](IObjGate& gate, const char16_t* psz) { return gate.pFindObject(psz, nullptr); });
  }
  void* pFindFromWindow(CExecContext*, void* pWindow, std::u16string_view name) noexcept override {
    ILanguageObject* pWindowObject = pGateOfElement(pWindow) ? pControlObjectOf(pWindow) : nullptr;
    return pFoundElement(
        name, [&](IObjGate& gate, const char16_t* psz) { return pFindControlObject(gate, pWindowObject, psz); });
  }

  // The value object of a control is the object that stands for it.
  void* pValueObject(void* pElement) noexcept override { return pObjectOf(pElement); }
  void* pFirstValueObject(void* pElement) noexcept override { return pObjectOf(pElement); }
  bool bElementText(void* pElement, CRefString* pOut) noexcept override;
  const char16_t* pszElementName(void* pElement) noexcept override;
  void* pElementMember(void* pElement, uint32_t nMember) noexcept override {
    return pGateOfElement(pElement) ? static_cast<ILanguageCompanion*>(pElement)->pMember(nMember) : nullptr;
  }

 private:
  static void* pObjectOf(void* pElement) noexcept {
    IRunTimeNameServices* pNames = pRunTimeNameServices();
    CXError error;
    return pNames && pGateOfElement(pElement) ? pNames->pElementObject(nullptr, pElement, &error) : nullptr;
  }
};

bool CControlConversionServices::bElementText(void* pElement, CRefString* pOut) noexcept {
  IObjGate* pGate = pGateOfElement(pElement);
  if (!pGate) return false;
  CTypedValue value;
  pGate->GetPropertyValue(&value, pControlObjectOf(pElement), kValueProperty);
  const char16_t* pszText = nullptr;
  return value.nGetTextW(&pszText) == 0 && pszText && pOut->nAssignWide(pszText, -1) == 0;
}

// The name lives until the thread asks for the next one.
const char16_t* CControlConversionServices::pszElementName(void* pElement) noexcept {
  thread_local std::u16string tName;
  try {
    tName = pGateOfElement(pElement) ? ControlObjectName(pControlObjectOf(pElement)) : std::u16string();
  } catch (...) {
    // No memory for the name.
    tName.clear();
  }
  return tName.c_str();
}

}  // namespace

IElementServices& ControlConversionServices() noexcept {
  static CControlConversionServices services;
  return services;
}
