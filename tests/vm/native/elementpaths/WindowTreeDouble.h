#pragma once
// A tree of windows, controls and fields standing in for the window
// library: elements by identity number, children and fields by name or
// number, the open windows, and the object each element stands for.
// Installed as the element services and the run-time name services for
// its lifetime; the references it hands out are counted per element.
#include <map>
#include <set>
#include <string>

#include "tests/support/NameServicesDefaults.h"
#include "vm/code/conversions/ElementServices.h"
#include "vm/types/variablemodel/IVariable.h"

namespace elementtest {

struct SElement {
  std::u16string name;
  int32_t nKind = 1;
  bool bSubElement = false;
  IVariable* pObject = nullptr;  // not owned
  SElement* pParent = nullptr;
  SElement* pValueObject = nullptr;
  std::map<std::u16string, SElement*> children;
  std::map<uint32_t, SElement*> fields;
  int nRefs = 0;  // references handed out and not given back
};

// The element services over the tree.
class CTreeElements : public IElementServices {
 public:
  std::map<int32_t, SElement*> numbers;
  std::map<std::u16string, SElement*> openWindows;

  static SElement* E(void* p) { return static_cast<SElement*>(p); }
  static void* pGive(SElement* p) {
    if (p) ++p->nRefs;
    return p;
  }

  // The elements of the tree; any other handle is an object of a value
  // slot, one of the machine's variables.
  std::set<const void*> elements;

  void AddRef(void* p) noexcept override {
    if (elements.count(p)) ++E(p)->nRefs;
    else IElementServices::AddRef(p);
  }
  void Release(void* p) noexcept override {
    if (elements.count(p)) --E(p)->nRefs;
    else IElementServices::Release(p);
  }
  void* pFindChild(void* pRoot, std::u16string_view name) noexcept override {
    auto& children = E(pRoot)->children;
    const auto it = children.find(std::u16string(name));
    return it == children.end() ? nullptr : pGive(it->second);
  }
  bool bIsSubElement(void* p) noexcept override { return E(p)->bSubElement; }
  int32_t nElementKind(void* p) noexcept override { return E(p)->nKind; }
  void* pFindOpenWindow(CExecContext*, std::u16string_view name) noexcept override {
    const auto it = openWindows.find(std::u16string(name));
    return it == openWindows.end() ? nullptr : pGive(it->second);
  }
  void* pFindFromWindow(CExecContext*, void* pWindow, std::u16string_view name) noexcept override {
    return pWindow ? pFindChild(pWindow, name) : nullptr;
  }
  void* pValueObject(void* p) noexcept override { return pGive(E(p)->pValueObject); }
  const char16_t* pszElementName(void* p) noexcept override { return E(p)->name.c_str(); }
  void* pElementMember(void* p, uint32_t n) noexcept override {
    const auto it = E(p)->fields.find(n);
    return it == E(p)->fields.end() ? nullptr : pGive(it->second);
  }
  void* pElementOfNumber(CExecContext*, int32_t n) noexcept override {
    const auto it = numbers.find(n);
    return it == numbers.end() ? nullptr : pGive(it->second);
  }
};

// The run-time names and the calls by name over the same tree.
class CTreeNames : public CNameServicesDefaults {
 public:
  explicit CTreeNames(CTreeElements& tree) : m_tree(tree) {}

  int nFindElement(CExecContext* p, const char16_t* pszName, void** ppElement) noexcept override {
    *ppElement = m_tree.pFindOpenWindow(p, pszName);
    return *ppElement ? 0 : 1;
  }
  void ReleaseElement(void* p) noexcept override { m_tree.Release(p); }
  CExecContext* pElementContext(void*, int32_t) noexcept override { return nullptr; }
  std::u16string ElementFullName(void* p) noexcept override { return CTreeElements::E(p)->name; }

  IVariable* pElementObject(CExecContext*, void* p, CXError*) noexcept override {
    IVariable* pObject = CTreeElements::E(p)->pObject;
    if (pObject) pObject->AddRef();
    return pObject;
  }
  uint32_t nElementKind(void* p) noexcept override { return uint32_t(CTreeElements::E(p)->nKind); }
  void* pParentElement(void* p) noexcept override { return CTreeElements::E(p)->pParent; }

 private:
  CTreeElements& m_tree;
};

// Both, installed for the double's lifetime.
class CWindowTree final : public CTreeElements {
 public:
  CWindowTree() {
    SetElementServices(this);
    InstallRunTimeNameServices(&m_names);
    InstallElementServices(&m_names);
  }
  ~CWindowTree() {
    InstallElementServices(nullptr);
    InstallRunTimeNameServices(nullptr);
    SetElementServices(nullptr);
  }
  CWindowTree(const CWindowTree&) = delete;
  CWindowTree& operator=(const CWindowTree&) = delete;

 private:
  CTreeNames m_names{*this};
};

}  // namespace elementtest
