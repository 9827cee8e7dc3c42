// The element services of the control library's windows and controls: a
// name in a context's code is a field of the context's window, else an
// open window, or a dotted path of them. Installed when the machine loads,
// with the conversions' services over the same windows and controls.
#include <string>

#include "common/component/ObjGate.h"
#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/elements/services/ControlConversionServices.h"
#include "vm/interpreter/elements/services/ControlObjects.h"

namespace {

class CControlElementServices final : public IEventElementServices {
 public:
  int nFindElement(CExecContext* pContext, const char16_t* pszName, void** ppElement) noexcept override;
  void ReleaseElement(void* pElement) noexcept override;
  // The element's own code context is the library's: none is known here.
  CExecContext* pElementContext(void*, int32_t) noexcept override { return nullptr; }
  std::u16string ElementFullName(void* pElement) noexcept override;
  // Event numbers, event code and hooks are the library's: none here.
  int32_t nEventNumber(void*, int32_t) noexcept override { return -1; }
  int32_t nEventNumberOfCode(void*, const std::u16string&) noexcept override { return -1; }
  CCodeEntry* pEventProcedure(CExecContext*, void*, int32_t) noexcept override { return nullptr; }
  const SEventHook* pEventHook(void*, int32_t) noexcept override { return nullptr; }
};

// The window whose fields the context's code names.
ILanguageObject* pWindowOfContext(const CExecContext* pContext) noexcept {
  return pContext ? pControlObjectOf(pContext->m_pWindowElement) : nullptr;
}

// The object a name or a dotted path ("WIN_Card.EDT_Name") names: the
// first part as a single name, each next part a child of the one before.
ILanguageObject* pFindByPath(IObjGate& gate, ILanguageObject* pWindow, const std::u16string& path) {
  size_t nStart = 0;
  size_t nDot = path.find(u'.');
  ILanguageObject* pFound = pFindControlObject(gate, pWindow, path.substr(0, nDot).c_str());
  while (pFound && nDot != std::u16string::npos) {
    nStart = nDot + 1;
    nDot = path.find(u'.', nStart);
    const std::u16string part = path.substr(nStart, nDot - nStart);
    ILanguageObject* pChild = part.empty() ? nullptr : gate.pFindObject(part.c_str(), pFound);
    pFound = pChild == pFound ? nullptr : pChild;
  }
  return pFound;
}

}  // namespace

int CControlElementServices::nFindElement(CExecContext* pContext, const char16_t* pszName, void** ppElement) noexcept {
  *ppElement = nullptr;
  IObjGate* pGate = BoundObjGate();
  if (!pGate || !pszName || !*pszName) return 1;
  try {
    *ppElement = pControlElementOf(pFindByPath(*pGate, pWindowOfContext(pContext), pszName));
  } catch (...) {
    // No memory for the parts of the name.
    return 1;
  }
  return *ppElement ? 0 : 1;
}

void CControlElementServices::ReleaseElement(void* pElement) noexcept { ReleaseControlElement(pElement); }

std::u16string CControlElementServices::ElementFullName(void* pElement) noexcept {
  try {
    return ControlObjectName(pControlObjectOf(pElement));
  } catch (...) {
    // No memory for the name.
    return {};
  }
}

__attribute__((constructor)) static void InstallControlElementServices() {
  static CControlElementServices services;
  InstallElementServices(&services);
  SetElementServices(&ControlConversionServices());
}
