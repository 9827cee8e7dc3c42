#pragma once
// A one-position collection of instances held in a vector, with an editor
// that can be told to leave creation, swaps and moves to the adapter, and a
// host that makes and copies instances of one class.
#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/instances/TestClasses.h"
#include "vm/classes/Instance.h"
#include "vm/collections/CollectionMember.h"
#include "vm/collections/CollectionProtocol.h"

namespace collectiontest {

class CInstanceElement final : public CElementDefaults {
 public:
  explicit CInstanceElement(CInstance* p) noexcept : m_p(p) { m_p->AddRef(); }
  void AddRef() noexcept override { ++m_nRefs; }
  int32_t Release() noexcept override {
    if (--m_nRefs) return m_nRefs;
    m_p->Release();
    delete this;
    return 0;
  }
  IElement* pGetValueElement() noexcept override { return this; }
  int32_t nGetElementKind() noexcept override { return kElementKindInstance; }
  IVariable* piGetVariable() noexcept override {
    m_p->AddRef();
    return m_p;
  }

 private:
  ~CInstanceElement() = default;
  CInstance* m_p;
  int32_t m_nRefs = 1;
};

class CVectorList final : public IListSource, public IListEditor {
 public:
  ~CVectorList() {
    for (CInstance* p : items) p->Release();
  }
  void AddRef() noexcept override { ++refs; }
  void Release() noexcept override { --refs; }
  int32_t nVersion() noexcept override { return version; }
  int32_t nCount(CCallBlock*, CXError*) noexcept override { return int32_t(items.size()); }
  IElement* pElementAt(int32_t n, CCallBlock*, CXError*) noexcept override {
    return n >= 0 && n < int32_t(items.size()) ? new CInstanceElement(items[n]) : nullptr;
  }
  IListEditor* pEditor(CCallBlock*, CXError*) noexcept override {
    if (!editable) return nullptr;
    ++refs;
    return this;
  }
  int32_t nGrowthMode(CCallBlock*, CXError*) noexcept override { return growth; }
  uint32_t nAddInstance(CInstance* p, int32_t* pn, CCallBlock*, CXError*) noexcept override {
    p->AddRef();
    items.push_back(p);
    if (pn) *pn = int32_t(items.size()) - 1;
    return kCollectionDone;
  }
  uint32_t nInsertInstance(int32_t n, CInstance* p, CCallBlock*, CXError*) noexcept override {
    p->AddRef();
    items.insert(items.begin() + n, p);
    return kCollectionDone;
  }
  uint32_t nDelete(int32_t n, CCallBlock*, CXError*) noexcept override {
    items[n]->Release();
    items.erase(items.begin() + n);
    return kCollectionDone;
  }
  uint32_t nDeleteAll(CCallBlock*, CXError*) noexcept override {
    for (CInstance* p : items) p->Release();
    items.clear();
    return kCollectionDone;
  }

  std::vector<CInstance*> items;
  int32_t refs = 1;
  int32_t version = 1;
  int32_t growth = 0;
  bool editable = true;
};

inline ICollectionSource* GiveList(CInstance*, const CCollectionMember& member, CExecContext*, CXError*) noexcept {
  auto* p = static_cast<CVectorList*>(member.m_pAccessorData);
  p->AddRef();
  return static_cast<IListSource*>(p);
}

// Makes instances of the element class; copies carry the first 4-byte member.
class CTestHost final : public ICollectionHost {
 public:
  explicit CTestHost(CClassDescription* c) noexcept : cls(c) { SetCollectionHost(this); }
  ~CTestHost() { SetCollectionHost(nullptr); }
  CInstance* pNewInstance(uint32_t, CExecContext*, CXError*) noexcept override {
    ++made;
    return CInstance::pNew(cls);
  }
  CInstance* pCopyInstance(CInstance* source, CExecContext*, CXError*) noexcept override {
    CInstance* p = CInstance::pNew(cls);
    Value(p) = Value(source);
    return p;
  }
  bool bExchangeInstances(CInstance* a, CInstance* b, CExecContext*, CXError*) noexcept override {
    std::swap(Value(a), Value(b));
    return true;
  }
  bool bInstanceFits(CInstance* p, const CValueType&) noexcept override { return p->pDescription() == cls; }
  static int32_t& Value(CInstance* p) { return *reinterpret_cast<int32_t*>(p->pDataBase()); }

  CClassDescription* cls;
  int made = 0;
};

}  // namespace collectiontest
