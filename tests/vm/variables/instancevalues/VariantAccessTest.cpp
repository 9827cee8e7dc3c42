// Member access on variant values: an empty variant becomes a tree; other
// values are refused or searched through the value system.
#include "vm/variables/instancevalues/VariantAccess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/collections/CollectionMember.h"
#include "vm/variables/collections/CollectionMemberRef.h"
#include "vm/variables/collections/CollectionProtocol.h"
#include "vm/variables/instancevalues/VariantHost.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/variables/model/Variable.h"

namespace {

// The node's children as a collection object (only counted here).
class CChildren final : public IListSource {
 public:
  void AddRef() noexcept override { ++refs; }
  void Release() noexcept override { --refs; }
  int32_t nCount(CCallBlock*, CXError*) noexcept override { return 0; }
  IElement* pElementAt(int32_t, CCallBlock*, CXError*) noexcept override { return nullptr; }
  int32_t refs = 1;
};

ICollectionSource* GiveChildren(CInstance*, const CCollectionMember& member, CExecContext*, CXError*) noexcept {
  auto* p = static_cast<CChildren*>(member.m_pAccessorData);
  p->AddRef();
  return p;
}

// Nodes stand as instances of a class with one member "Members"; member
// lookup finds children of trees and refuses integers.
class CHost final : public IVariantHost {
 public:
  explicit CHost(CClassDescription* c) : cls(c) { SetVariantHost(this); }
  ~CHost() { SetVariantHost(nullptr); }
  CInstance* pInstanceForNode(CVariantMember& node, CExecContext*, CXError*) noexcept override {
    lastNode = &node;
    return CInstance::pNew(cls);
  }
  IElement* pFindMember(const CTypedValue& value, std::u16string_view name, bool* pbHasMembers, CExecContext*,
                        CXError* pError) noexcept override {
    CVariantMember* node = CVariantMember::pFromValue(value);
    *pbHasMembers = node != nullptr;
    return node ? node->pLookupMember(name, 2, pError) : nullptr;
  }
  CClassDescription* cls;
  CVariantMember* lastNode = nullptr;
};

class VariantAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    cls = testclasses::NewClass(u"Node");
    testclasses::Finish(cls);
    member.m_pOwner = cls;
    member.m_name = u"Members";
    member.m_nKind = 4;
    member.m_pfnAccessor = GiveChildren;
    member.m_pAccessorData = &children;
    table.m_members.push_back(&member);
    RegisterCollectionMembers(cls, &table);
  }
  void TearDown() override {
    UnregisterCollectionMembers(cls);
    EXPECT_EQ(children.refs, 1);
    testclasses::Free({cls});
  }
  CClassDescription* cls = nullptr;
  CChildren children;
  CCollectionMember member;
  CCollectionMemberTable table;
};

TEST_F(VariantAccess, MemberCollectionTurnsAnEmptyVariantIntoATree) {
  CHost host(cls);
  CTypedValue variant;
  CXError error;
  CCollectionMemberRef* ref = pMemberCollection(&variant, nullptr, &error);
  ASSERT_NE(ref, nullptr);
  CVariantMember* root = CVariantMember::pFromValue(variant);
  ASSERT_NE(root, nullptr) << "the variant now holds a root node";
  EXPECT_EQ(host.lastNode, root);
  EXPECT_EQ(ref->pMember(), &member) << "the class's first collection member";
  ref->Release();
  host.lastNode = nullptr;
  IVariable* standing = root->piGetVariable();
  ASSERT_NE(standing, nullptr);
  EXPECT_EQ(host.lastNode, root) << "the node's element gives the instance standing for it";
  standing->Release();

  CTypedValue number;
  number.SetInt32(3);
  EXPECT_EQ(pMemberCollection(&number, nullptr, &error), nullptr);
  EXPECT_EQ(error.nCode, 2250);
}

TEST_F(VariantAccess, MemberOfVariantIsFoundOnTreesAndRefusedOnPlainValues) {
  CHost host(cls);
  CTypedValue variant;
  CXError error;
  EXPECT_EQ(pGetMemberOfVariant(&variant, u"a", nullptr, &error), nullptr) << "a new tree has no members yet";
  EXPECT_EQ(error.nCode, 0);
  CVariantMember* root = CVariantMember::pFromValue(variant);
  ASSERT_NE(root, nullptr);
  CVariantMember* a = root->pLookup(u"a", false, kLookupCreateAttached);
  IElement* found = pGetMemberOfVariant(&variant, u"A", nullptr, &error);
  EXPECT_EQ(found, static_cast<IElement*>(a)) << "loose match of the name";
  if (found) found->Release();
  a->Release();

  CTypedValue number;
  number.SetInt32(3);
  EXPECT_EQ(pGetMemberOfVariant(&number, u"a", nullptr, &error), nullptr);
  EXPECT_EQ(error.nCode, 2250);
}


// A variant variable reached as the member instruction reaches an object a
// name designates: a value-object slot asked for the accessor of a member.
struct SVariantSlot {
  SVariantSlot() : v(CValueType(31, 0)) {
    IVariable* pObject = v.p;
    slot.SetRaw(kSlotValueObject, &pObject, sizeof pObject, 0);
  }
  CTypedValue& Value() { return *reinterpret_cast<CTypedValue*>(v.storage.data()); }
  int Access(const char16_t* name, IVariable** out) {
    error.Reset();
    return slot.nGetMemberAccessor(name, 1, out, nullptr, &error);
  }
  composite::SVariable v;
  CStackEntry slot{};
  CXError error;
};

TEST_F(VariantAccess, MemberInstructionReachesTheTreeOfAVariantVariable) {
  CHost host(cls);
  SVariantSlot variant;
  IVariable* accessor = nullptr;
  EXPECT_EQ(variant.Access(u"a", &accessor), 0) << "a new tree has no member a";
  EXPECT_EQ(accessor, nullptr);
  EXPECT_EQ(variant.error.nCode, 1068) << "reported by the instruction with the name";
  CVariantMember* root = CVariantMember::pFromValue(variant.Value());
  ASSERT_NE(root, nullptr) << "the empty variant became a tree";

  CVariantMember* a = root->pLookup(u"a", false, kLookupCreateAttached);
  ASSERT_EQ(variant.Access(u"A", &accessor), 1) << variant.error.nCode;
  ASSERT_NE(accessor, nullptr);
  EXPECT_EQ(host.lastNode, a) << "the accessor is the variable standing for the member node";
  EXPECT_EQ(accessor->nGetKind(), kVariableKindInstance);
  accessor->Release();
  EXPECT_EQ(a->Release(), 1) << "only the tree holds the member again";

  variant.Value().SetInt32(3);
  EXPECT_EQ(variant.Access(u"a", &accessor), 0);
  EXPECT_EQ(variant.error.nCode, 2250) << "an integer has no members";
}

TEST_F(VariantAccess, PropertyOfAVariantVariableGivesTheMemberCollection) {
  CHost host(cls);
  composite::SVariable variant(CValueType(31, 0));
  IVariable* members = variant.p->pGetProperty(38, &variant.error);
  ASSERT_NE(members, nullptr) << variant.error.nCode;
  EXPECT_EQ(static_cast<CCollectionMemberRef*>(members)->pMember(), &member);
  EXPECT_EQ(host.lastNode, CVariantMember::pFromValue(*reinterpret_cast<CTypedValue*>(variant.storage.data())))
      << "the collection walks the tree the empty variant became";
  members->Release();

  reinterpret_cast<CTypedValue*>(variant.storage.data())->SetInt32(3);
  EXPECT_EQ(variant.p->pGetProperty(38, &variant.error), nullptr);
  EXPECT_EQ(variant.error.nCode, 2250);

  IVariable* other = variant.p->pGetProperty(23, &variant.error);
  ASSERT_NE(other, nullptr) << "other properties stay those of any variable";
  EXPECT_TRUE(other->bIsProperty());
  other->Release();
}

// A variant inside a packed record lies at any address: its members and its
// member collection are reached all the same.
TEST_F(VariantAccess, VariantVariableAtAnUnalignedAddressGivesItsTree) {
  CHost host(cls);
  std::vector<uint8_t> record(sizeof(CTypedValue) + 8, 0);
  CXError error;
  CVariable* v = pAllocVariable(CValueType(31, 0), record.data() + 1, nullptr, 0);
  ASSERT_EQ(v->bInitVariable(0, nullptr, &error), 1);

  IVariable* members = v->pGetProperty(38, &error);
  ASSERT_NE(members, nullptr) << error.nCode;
  members->Release();
  alignas(CTypedValue) uint8_t held[sizeof(CTypedValue)];
  std::memcpy(held, record.data() + 1, sizeof held);
  CVariantMember* root = CVariantMember::pFromValue(*reinterpret_cast<CTypedValue*>(held));
  ASSERT_NE(root, nullptr) << "the tree the empty variant became is kept in the record";
  EXPECT_EQ(host.lastNode, root);

  CVariantMember* a = root->pLookup(u"a", false, kLookupCreateAttached);
  IVariable* member = v->pFindMember(u"a", nullptr, &error);
  ASSERT_NE(member, nullptr) << error.nCode;
  EXPECT_EQ(host.lastNode, a);
  member->Release();
  a->Release();

  v->FreeVariableStorage();
  v->Release();
}

}  // namespace
