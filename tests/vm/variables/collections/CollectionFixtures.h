#pragma once
// A one-position collection of instances held in a vector, with an editor
// that can be told to leave creation, swaps and moves to the adapter, and a
// host that makes and copies instances of one class and reads their
// integer member.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string_view>
#include <vector>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "tests/vm/types/instances/ValueClassFixture.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/collections/CollectionMember.h"
#include "vm/variables/collections/CollectionProtocol.h"
#include "vm/variables/collections/CollectionQueries.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/types/instances/InstanceEntry.h"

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

// The source kept in a member's accessor data, with one more reference.
template <class Source>
ICollectionSource* Give(CInstance*, const CCollectionMember& member, CExecContext*, CXError*) noexcept {
  auto* p = static_cast<Source*>(member.m_pAccessorData);
  p->AddRef();
  return static_cast<ICollectionSource*>(p);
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
  // Member "V" is the 4-byte integer; "Tags" an array, which cannot be compared.
  bool bMemberPathType(const CValueType&, const char16_t* path, CValueType* out, CXError* error) noexcept override {
    if (std::u16string_view(path) == u"Tags") return *out = CValueType(4130, 0), true;
    if (std::u16string_view(path) == u"V") return *out = CValueType(8, 0), true;
    return ICollectionHost::bMemberPathType(CValueType(), path, out, error);
  }
  bool bReadMemberPath(CInstance* p, const char16_t*, CStackEntry* out, CExecContext*, CXError*) noexcept override {
    out->SetInt32(Value(p));
    return true;
  }
  // The procedure is a function comparing two values; null answers a text.
  using Compare = int32_t (*)(int32_t, int32_t);
  bool bCallComparison(void* procedure, CInstance* a, CInstance* b, CStackEntry* out, CExecContext*,
                       CXError*) noexcept override {
    if (!procedure) {
      out->SetString(CRefString());
      return true;
    }
    out->SetInt32(reinterpret_cast<Compare>(procedure)(Value(a), Value(b)));
    return true;
  }
  // Reference pairs come as instance values; their nodes are kept in nodes.
  bool bCallComparisonOnValues(void* procedure, CStackEntry& first, CStackEntry& second, CStackEntry* out,
                               CExecContext* context, CXError* error) noexcept override {
    CMemberTable* nodes_[2] = {nullptr, nullptr};
    CInstance* a = pEntryInstance(first, &nodes_[0]);
    CInstance* b = pEntryInstance(second, &nodes_[1]);
    if (!a || !b) return false;
    nodes.insert(nodes.end(), {nodes_[0], nodes_[1]});
    return bCallComparison(procedure, a, b, out, context, error);
  }
  // The per-call search memory, when the test gives one.
  int32_t* pFindSearchMemory(uintptr_t key, CExecContext*) noexcept override {
    return memory ? &memory->try_emplace(key, -1).first->second : nullptr;
  }
  static int32_t& Value(CInstance* p) { return *reinterpret_cast<int32_t*>(p->pDataBase()); }

  CClassDescription* cls;
  int made = 0;
  std::vector<CMemberTable*> nodes;
  std::map<uintptr_t, int32_t>* memory = nullptr;
};

// The value-wrapping class (component 0, type 9): its instances read as
// the instance they are given, or else as the array they are given.
class CWrappingClass final : public testclasses::CValueClass {
 public:
  CWrappingClass() {
    cls = testclasses::NewClass(u"MembreVariant");
    testclasses::Finish(cls);
    cls->m_nOwnerComponent = 0;
    cls->m_nTypeIndex = 9;
    cls->m_pComponentClass = this;
  }
  ~CWrappingClass() { testclasses::Free({cls}); }
  bool bReadValue(CInstance*, CStackEntry* out, CExecContext* context, CXError* error) noexcept override {
    if (wrapped) return wrapped->bGetPropriete(out, context, error, 0);
    if (array) array->StoreInStackEntry(out);
    return array != nullptr;
  }

  CClassDescription* cls = nullptr;
  CInstance* wrapped = nullptr;
  CArray* array = nullptr;
};

// Values 10, 20 under the keys "a", "b"; no element objects.
class CKeyedValues final : public IAccessorSource, public IMemberValueEnumerator {
 public:
  void AddRef() noexcept override { ++refs; }
  void Release() noexcept override { --refs; }
  IMemberValueEnumerator* pEnumerator(CCallBlock*, CXError*) noexcept override {
    ++refs;
    return this;
  }
  int32_t nFirst(CCallBlock*, CXError*) noexcept override { return (at = 0), 0; }
  int32_t nNext(CCallBlock*, CXError*) noexcept override { return ++at < 2 ? 0 : 1; }
  bool bCurrentValue(CStackEntry* out, CCallBlock*, CXError*) noexcept override {
    out->SetInt32(10 * (at + 1));
    return true;
  }
  bool bCurrentKey(CStackEntry* out, CCallBlock*, CXError*) noexcept override {
    CRefString key;
    key.nAssignWideZ(at == 0 ? u"a" : u"b");
    out->SetString(key);
    return true;
  }
  int at = -1;
  int32_t refs = 1;
};

// A list member of the owner whose elements, of the given type, are kept in
// the given list.
inline CCollectionMember ListMemberOf(CClassDescription* owner, const char16_t* name, const CValueType& elementType,
                                      CVectorList* list) {
  CCollectionMember items;
  items.m_pOwner = owner;
  items.m_name = name;
  items.m_nKind = kCollectionList;
  items.m_elementType = elementType;
  items.m_pfnAccessor = GiveList;
  items.m_pAccessorData = list;
  return items;
}

// A list member "Items" of the owner whose objects (code 111, type 7) are
// kept in the given list.
inline CCollectionMember ItemsMember(CClassDescription* owner, CVectorList* list) {
  return ListMemberOf(owner, u"Items", CValueType(111, 7), list);
}

// Registers a table of the one member for its owner; answers a new
// instance of the owner. ReleaseMemberHost undoes it and empties the list.
inline CInstance* pRegisterMemberHost(CCollectionMemberTable& table, CCollectionMember& member) {
  table.m_members.push_back(&member);
  RegisterCollectionMembers(member.m_pOwner, &table);
  return CInstance::pNew(member.m_pOwner);
}
inline void ReleaseMemberHost(CInstance* instance, CClassDescription* owner, CVectorList& list) {
  UnregisterCollectionMembers(owner);
  instance->Release();
  list.nDeleteAll(nullptr, nullptr);
}

// An owner class with one one-position member "Items" of Item instances
// (one integer member V) held in a CVectorList.
class ListMember : public ::testing::Test {
 protected:
  void SetUp() override {
    item = testclasses::NewClass(u"Item");
    testclasses::AddVariable(item, u"V", 0);
    testclasses::Finish(item);
    owner = testclasses::NewClass(u"Owner");
    testclasses::Finish(owner);
    member = ItemsMember(owner, &list);
    member.m_nKind = 16;  // treated as 4
    instance = pRegisterMemberHost(table, member);
  }
  void TearDown() override {
    ReleaseMemberHost(instance, owner, list);
    EXPECT_EQ(list.refs, 1) << "an adapter or iterator kept a reference";
    testclasses::Free({item, owner});
  }
  void Fill(std::initializer_list<int32_t> values) {
    for (int32_t v : values) {
      CInstance* p = CInstance::pNew(item);
      CTestHost::Value(p) = v;
      list.nAddInstance(p, nullptr, nullptr, nullptr);
      p->Release();
    }
  }
  std::vector<int32_t> Values() {
    std::vector<int32_t> out;
    for (CInstance* p : list.items) out.push_back(CTestHost::Value(p));
    return out;
  }
  IArrayEditor* Editor() {
    IArrayEditor* e = nullptr;
    EXPECT_EQ(pQueryArrayEditor(instance, &e, nullptr, nullptr, nullptr), 1);
    return e;
  }

  CClassDescription* item = nullptr;
  CClassDescription* owner = nullptr;
  CVectorList list;
  CCollectionMember member;
  CCollectionMemberTable table;
  CInstance* instance = nullptr;
};

}  // namespace collectiontest
