#pragma once
// The windows and controls of a test, standing in for the window library:
// elements found by name (the project's, or a library's by its code index),
// with the object that stands for each, its execution context, kind and
// parent. Installed for its lifetime; the
// objects and contexts stay the test's (each answer takes one reference).
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/NameServicesDefaults.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace sourcetest {

class CWindowsDouble final : public CNameServicesDefaults {
 public:
  struct SElement {
    std::u16string name;
    IVariable* pObject = nullptr;
    CExecContext* pContext = nullptr;
    uint32_t nKind = 1;
    SElement* pParent = nullptr;
    SElement* pHost = nullptr;
    // The context is made for the one who asks: the answer holds its only
    // reference and the element keeps none.
    bool bHandsOverContext = false;
  };

  CWindowsDouble() {
    InstallElementServices(this);
    InstallRunTimeNameServices(this);
  }
  ~CWindowsDouble() {
    InstallElementServices(nullptr);
    InstallRunTimeNameServices(nullptr);
  }
  CWindowsDouble(const CWindowsDouble&) = delete;
  CWindowsDouble& operator=(const CWindowsDouble&) = delete;

  // The element of the name (made on first use); its handle is its address.
  SElement& operator[](const std::u16string& name) {
    SElement& element = m_elements[name];
    element.name = name;
    return element;
  }

  // A lookup of this name fails with this error.
  std::u16string failingName;
  uint32_t nFailingError = 0;
  // Every name looked up, in order, and the context's window at each.
  std::vector<std::u16string> lookups;
  std::vector<void*> windowsAtLookup;

  // Element services.
  int nFindElement(CExecContext* p, const char16_t* pszName, void** ppElement) noexcept override {
    lookups.emplace_back(pszName);
    windowsAtLookup.push_back(p->m_pWindowElement);
    if (!failingName.empty() && failingName == pszName) {
      SetVmError(&p->m_clError, nFailingError, pszName);
      return 2;
    }
    const auto it = m_elements.find(pszName);
    if (it == m_elements.end() || !it->second.pObject) return 1;
    *ppElement = &it->second;
    return 0;
  }
  // The element of the name in the library of a code index other than the
  // context's own (made on first use).
  SElement& InLibrary(const CCodeStore* pLibrary, const std::u16string& name) {
    SElement& element = m_libraryElements[{pLibrary, name}];
    element.name = name;
    return element;
  }
  int nFindLibraryElement(CExecContext* p, const CCodeStore* pLibrary, const char16_t* pszName,
                          void** ppElement) noexcept override {
    lookups.emplace_back(pszName);
    if (!failingName.empty() && failingName == pszName) {
      SetVmError(&p->m_clError, nFailingError, pszName);
      return 2;
    }
    const auto it = m_libraryElements.find({pLibrary, pszName});
    if (it == m_libraryElements.end() || !it->second.pObject) return 1;
    *ppElement = &it->second;
    return 0;
  }
  // The element references given back.
  int nElementReleases = 0;
  void ReleaseElement(void*) noexcept override { ++nElementReleases; }
  CExecContext* pElementContext(void* pElement, int32_t) noexcept override {
    SElement& element = *static_cast<SElement*>(pElement);
    CExecContext* p = element.pContext;
    if (element.bHandsOverContext)
      element.pContext = nullptr;
    else if (p)
      p->AddRef();
    return p;
  }
  std::u16string ElementFullName(void* pElement) noexcept override { return static_cast<SElement*>(pElement)->name; }
  // The element each object stands for.
  std::map<IVariable*, std::u16string> standsFor;
  void* pElementOfObject(IVariable* pObject, const char16_t*, bool) noexcept override {
    const auto it = standsFor.find(pObject);
    return it == standsFor.end() ? nullptr : &(*this)[it->second];
  }

  // The nearest object of every context is the code instance of this
  // element (null: none); instances and elements handed out are counted.
  SElement* pSelf = nullptr;
  int nInstancesHeld = 0;
  int nElementsGiven = 0;
  void* pHostInstance(CExecContext*) noexcept override {
    if (pSelf) ++nInstancesHeld;
    return pSelf;
  }
  void ReleaseInstance(void*) noexcept override { --nInstancesHeld; }
  void* pInstanceElement(void* pInstance) noexcept override { return pGiven(static_cast<SElement*>(pInstance)); }
  void* pHostElement(void* pElement) noexcept override { return pGiven(static_cast<SElement*>(pElement)->pHost); }
  // The elements the host object gives by its first and second query.
  SElement* apHostQueries[2] = {nullptr, nullptr};
  void* pHostObjectElement(CExecContext*, int32_t nQuery) noexcept override {
    return nQuery == 1 || nQuery == 2 ? pGiven(apHostQueries[nQuery - 1]) : nullptr;
  }

  // Run-time name services: the elements.
  IVariable* pElementObject(CExecContext*, void* pElement, CXError*) noexcept override {
    IVariable* pObject = static_cast<SElement*>(pElement)->pObject;
    if (pObject) pObject->AddRef();
    return pObject;
  }
  uint32_t nElementKind(void* pElement) noexcept override { return static_cast<SElement*>(pElement)->nKind; }
  void* pParentElement(void* pElement) noexcept override { return static_cast<SElement*>(pElement)->pParent; }

 private:
  SElement* pGiven(SElement* pElement) noexcept {
    if (pElement) ++nElementsGiven;
    return pElement;
  }
  std::map<std::u16string, SElement> m_elements;
  std::map<std::pair<const CCodeStore*, std::u16string>, SElement> m_libraryElements;
};

}  // namespace sourcetest
