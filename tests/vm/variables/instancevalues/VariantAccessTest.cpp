// Member access on variant values: an empty variant becomes a tree; other
// values are refused or searched through the value system.
#include "vm/variables/instancevalues/VariantAccess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/types/instances/InstanceEntry.h"
#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/collections/CollectionMember.h"
#include "vm/variables/collections/CollectionMemberRef.h"
#include "vm/variables/collections/CollectionProtocol.h"
#include "vm/variables/collections/InstanceIterators.h"
#include "vm/variables/instancevalues/VariantHost.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/variables/instancevalues/VariantNodeClass.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// The machine's own host: nodes stand as MembreVariant instances.
class VariantAccess : public ::testing::Test {
 protected:
  // Has to run before anything asks for the host: NodeOf and the tests get it from pVariantHost().
  void SetUp() override { InstallVariantNodeHost(); }
  // The node an instance standing for one wraps.
  static CVariantMember* NodeOf(IVariable* standing) {
    // Null in gives null out, and so does a variable without an object. The node comes back
    // borrowed: no test releases it.
    CInstance* instance = standing ? standing->pGetObject() : nullptr;
    return instance ? pVariantHost()->pNodeOfInstance(instance) : nullptr;
  }
};

TEST_F(VariantAccess, MemberCollectionTurnsAnEmptyVariantIntoATree) {
  CTypedValue variant;
  CXError error;
  // Changes the variant itself, not a copy: it was empty before the call and holds a root node
  // afterwards, even once the collection is released.
  CCollectionMemberRef* ref = pMemberCollection(&variant, nullptr, &error);
  ASSERT_NE(ref, nullptr) << error.nCode;
  CVariantMember* root = CVariantMember::pFromValue(variant);
  ASSERT_NE(root, nullptr) << "the variant now holds a root node";
  EXPECT_EQ(ref->pMember()->m_name, u"Members") << "the class's first collection member";
  EXPECT_EQ(ref->pMember()->m_pOwner, pVariantMemberClass());
  ref->Release();
  EXPECT_EQ(root->nRefCount(), 1) << "only the variant holds the root once the collection is gone";

  IVariable* standing = root->piGetVariable();
  ASSERT_NE(standing, nullptr);
  // Both calls give the same instance, each with a reference of its own, hence the two releases
  // below.
  IVariable* again = root->piGetVariable();
  EXPECT_EQ(again, standing) << "the node's instance is found again while it lives";
  EXPECT_EQ(NodeOf(standing), root);
  EXPECT_TRUE(standing->pGetObject()->bIsComponentClass(kVariantMemberClass));
  again->Release();
  standing->Release();
  EXPECT_EQ(root->nRefCount(), 1) << "the instance gave the node back";

  CTypedValue number;
  number.SetInt32(3);
  // A variant that already holds a plain value is not turned into a tree: the call gives null and
  // sets error 2250.
  EXPECT_EQ(pMemberCollection(&number, nullptr, &error), nullptr);
  EXPECT_EQ(error.nCode, 2250);
}

TEST_F(VariantAccess, MemberOfVariantIsFoundOnTreesAndRefusedOnPlainValues) {
  CTypedValue variant;
  CXError error;
  // Reading a name that does not exist yet gives a detached member. It knows its parent and holds
  // a reference to it, but the parent does not list it: no children, yet a count of 2, one for the
  // variant and one for this member.
  IElement* read = pGetMemberOfVariant(&variant, u"a", nullptr, &error);
  ASSERT_NE(read, nullptr) << "reading a member of a new tree gives a member not yet in it";
  EXPECT_EQ(error.nCode, 0);
  CVariantMember* root = CVariantMember::pFromValue(variant);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->nChildCount(), 0);
  EXPECT_EQ(root->nRefCount(), 2) << "the detached member holds its parent";
  read->Release();
  EXPECT_EQ(root->nRefCount(), 1) << "the detached member is gone with its reader";

  // This lookup puts the member into the tree and also hands a reference to the caller, so two
  // references exist until the release below.
  CVariantMember* a = root->pLookup(u"a", false, kLookupCreateAttached);
  IElement* found = pGetMemberOfVariant(&variant, u"A", nullptr, &error);
  EXPECT_EQ(found, static_cast<IElement*>(a)) << "loose match of the name";
  if (found) found->Release();
  a->Release();
  // The node may still be read after the release, because the tree holds it; the 1 is the tree's
  // own reference.
  EXPECT_EQ(a->nRefCount(), 1);

  CTypedValue number;
  number.SetInt32(3);
  EXPECT_EQ(pGetMemberOfVariant(&number, u"a", nullptr, &error), nullptr);
  EXPECT_EQ(error.nCode, 2250);
}

// A variant variable reached as the member instruction reaches an object a
// name designates: a value-object slot asked for the accessor of a member.
struct SVariantSlot {
  SVariantSlot() : v(CValueType(31, 0)) {
    // The slot is given the variable's address as raw bytes and no reference is taken here, so the
    // variable has to outlive the slot. Being declared first, it is destroyed last.
    IVariable* pObject = v.p;
    slot.SetRaw(kSlotValueObject, &pObject, sizeof pObject, 0);
  }
  // Looks at the variable's storage in place, so a value set through it is what the next access
  // finds.
  CTypedValue& Value() { return *reinterpret_cast<CTypedValue*>(v.storage.data()); }
  int Access(const char16_t* name, IVariable** out) {
    // Reset before each access, so the code read afterwards belongs to that access and not to an
    // earlier one.
    error.Reset();
    return slot.nGetMemberAccessor(name, 1, out, nullptr, &error);
  }
  composite::SVariable v;
  CStackEntry slot{};
  CXError error;
};

TEST_F(VariantAccess, MemberInstructionReachesTheTreeOfAVariantVariable) {
  SVariantSlot variant;
  IVariable* accessor = nullptr;
  ASSERT_EQ(variant.Access(u"a", &accessor), 1) << variant.error.nCode;
  CVariantMember* root = CVariantMember::pFromValue(variant.Value());
  ASSERT_NE(root, nullptr) << "the empty variant became a tree";
  CVariantMember* read = NodeOf(accessor);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->nFlags() & kVariantDetached, kVariantDetached) << "a read leaves the tree as it was";
  EXPECT_EQ(root->nChildCount(), 0);
  // One release lets go of a whole chain: the accessor, the instance, the detached member and that
  // member's hold on the root, which takes the count back to 1.
  accessor->Release();
  EXPECT_EQ(root->nRefCount(), 1) << "the member read and its instance are gone";

  // This reference is kept during the access so that the nodes can be compared. Releasing it later
  // answers 1, the count that remains, which is the tree's.
  CVariantMember* a = root->pLookup(u"a", false, kLookupCreateAttached);
  ASSERT_EQ(variant.Access(u"A", &accessor), 1) << variant.error.nCode;
  EXPECT_EQ(NodeOf(accessor), a) << "the accessor is the variable standing for the member node";
  EXPECT_EQ(accessor->nGetKind(), kVariableKindInstance);
  accessor->Release();
  EXPECT_EQ(a->Release(), 1) << "only the tree holds the member again";

  // Overwrites the tree with a number, so the access that gave 1 before now gives 0. The node
  // pointers taken above are not used after this.
  variant.Value().SetInt32(3);
  EXPECT_EQ(variant.Access(u"a", &accessor), 0);
  EXPECT_EQ(variant.error.nCode, 2250) << "an integer has no members";
}

TEST_F(VariantAccess, PropertyOfAVariantVariableGivesTheMemberCollection) {
  composite::SVariable variant(CValueType(31, 0));
  // Property 38 is the member collection. Asking for it is enough to turn the empty variant into a
  // tree, without a member being named first.
  IVariable* members = variant.p->pGetProperty(38, &variant.error);
  ASSERT_NE(members, nullptr) << variant.error.nCode;
  CVariantMember* root = CVariantMember::pFromValue(*reinterpret_cast<CTypedValue*>(variant.storage.data()));
  ASSERT_NE(root, nullptr) << "the collection walks the tree the empty variant became";
  // The cast relies on property 38 giving a collection reference for a variant.
  auto* ref = static_cast<CCollectionMemberRef*>(members);
  EXPECT_EQ(ref->pMember()->m_name, u"Members");
  EXPECT_EQ(NodeOf(ref->pInstance()), root);
  members->Release();

  reinterpret_cast<CTypedValue*>(variant.storage.data())->SetInt32(3);
  EXPECT_EQ(variant.p->pGetProperty(38, &variant.error), nullptr);
  EXPECT_EQ(variant.error.nCode, 2250);

  // The variant still holds the integer 3 here, so the refusal above concerns property 38 and not
  // each property of such a variant.
  IVariable* other = variant.p->pGetProperty(23, &variant.error);
  ASSERT_NE(other, nullptr) << "other properties stay those of any variable";
  EXPECT_TRUE(other->bIsProperty());
  other->Release();
}

// A variant inside a packed record lies at any address: its members and its
// member collection are reached all the same.
TEST_F(VariantAccess, VariantVariableAtAnUnalignedAddressGivesItsTree) {
  std::vector<uint8_t> record(sizeof(CTypedValue) + 8, 0);
  CXError error;
  // The variable starts one byte into the buffer, which breaks the alignment of CTypedValue. The 8
  // spare bytes leave room for this shift.
  CVariable* v = pAllocVariable(CValueType(31, 0), record.data() + 1, nullptr, 0);
  ASSERT_EQ(v->bInitVariable(0, nullptr, &error), 1);

  IVariable* members = v->pGetProperty(38, &error);
  ASSERT_NE(members, nullptr) << error.nCode;
  alignas(CTypedValue) uint8_t held[sizeof(CTypedValue)];
  // The value cannot be read through a cast pointer at this address, so its bytes are copied to an
  // aligned buffer. The copy takes no reference and, being plain bytes, releases none. It has to
  // come after pGetProperty, which makes the tree.
  std::memcpy(held, record.data() + 1, sizeof held);
  CVariantMember* root = CVariantMember::pFromValue(*reinterpret_cast<CTypedValue*>(held));
  ASSERT_NE(root, nullptr) << "the tree the empty variant became is kept in the record";
  EXPECT_EQ(NodeOf(static_cast<CCollectionMemberRef*>(members)->pInstance()), root);
  members->Release();

  CVariantMember* a = root->pLookup(u"a", false, kLookupCreateAttached);
  IVariable* member = v->pFindMember(u"a", nullptr, &error);
  ASSERT_NE(member, nullptr) << error.nCode;
  EXPECT_EQ(NodeOf(member), a);
  member->Release();
  a->Release();

  // The value lies in the record, so it is freed there first, while the buffer still exists, and
  // then the variable itself is released.
  v->FreeVariableStorage();
  v->Release();
}

// v.x.y = 5 on an empty variant: the reads make x and y, the write joins
// both to the tree; reading them back gives the tree of x and the value 5.
TEST_F(VariantAccess, WritingAMemberOfAMemberMakesTheTree) {
  composite::SVariable v(CValueType(31, 0));
  IVariable* x = v.p->pFindMember(u"x", nullptr, &v.error);
  ASSERT_NE(x, nullptr) << v.error.nCode;
  // y is asked of a member that is itself not in the tree yet, so the detached members form a
  // chain from y over x to the root.
  IVariable* y = x->pFindMember(u"y", nullptr, &v.error);
  ASSERT_NE(y, nullptr) << v.error.nCode;
  CVariantMember* root = CVariantMember::pFromValue(*reinterpret_cast<CTypedValue*>(v.storage.data()));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->nChildCount(), 0) << "nothing written yet";

  CStackEntry five;
  five.SetInt32(5);
  // One write attaches both levels: the root goes from no children to one, x, and x gets its child
  // y. Writing just the last member must not leave x detached.
  ASSERT_TRUE(y->bSetPropriete(five, nullptr, &v.error, 0)) << v.error.nCode;
  ASSERT_EQ(root->nChildCount(), 1);
  CVariantMember* xNode = root->pChild(0);
  EXPECT_EQ(xNode->Name(), u"x");
  EXPECT_EQ(xNode, NodeOf(x));
  ASSERT_EQ(xNode->nChildCount(), 1);
  EXPECT_EQ(xNode->pChild(0)->Name(), u"y");
  EXPECT_EQ(xNode->nFlags() & kVariantDetached, 0u) << "the write attached the chain";

  CStackEntry read;
  ASSERT_TRUE(y->bGetPropriete(&read, nullptr, &v.error, 0));
  // Reading a leaf puts the instance that stands for it in the entry, not the number 5. The number
  // appears when the entry is converted to a typed value, as below.
  EXPECT_EQ(pEntryInstance(read), y->pGetObject()) << "the member reads as its instance";
  {
    CTypedValue leaf;
    int32_t n = 0;
    ASSERT_TRUE(read.bToTypedValue(&leaf, 0, nullptr, &v.error));
    EXPECT_TRUE(leaf.nGetInt32(&n) == 0 && n == 5) << "whose value is the leaf's";
  }
  // The entry holds a reference to the instance of y, which would keep the node's count above 1 at
  // the end. The two typed values have blocks of their own for the same reason.
  read.Clear(nullptr);
  {
    CTypedValue tree;
    // x has a child and no plain value of its own, so it reads as a tree whose root is the very
    // same node, not a copy.
    ASSERT_TRUE(x->bGetTypedValue(&tree, 0, nullptr, &v.error));
    EXPECT_EQ(CVariantMember::pFromValue(tree), xNode) << "an object node reads as the tree it roots";
  }

  y->Release();
  x->Release();
  EXPECT_EQ(root->nRefCount(), 1);
  EXPECT_EQ(xNode->nRefCount(), 1) << "only the tree holds the members";
  EXPECT_EQ(xNode->pChild(0)->nRefCount(), 1);
}

// The two collections of an instance: "Members" by position, "Items" by
// name, where a missing name gives a new member not yet in the tree.
TEST_F(VariantAccess, InstanceCollectionsWalkAndNameTheChildren) {
  CVariantMember* root = CVariantMember::pNewRoot();
  // The lookup's reference is given back at once; the children live on by the tree's.
  for (const char16_t* name : {u"first", u"second"}) root->pLookup(name, false, kLookupCreateAttached)->Release();
  CInstance* instance = pVariantHost()->pInstanceForNode(*root, nullptr, nullptr);
  ASSERT_NE(instance, nullptr);
  const CCollectionMemberTable* table = pCollectionMembersOf(instance);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->m_members.size(), 2u);
  CXError error;
  CCallBlock block(nullptr);

  // The two casts in this test depend on the order in the table: position 0 is a list read by
  // index, position 1 a list read by key.
  auto* list = static_cast<IListSource*>(table->m_members[0]->pCollection(instance, nullptr, &error));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->nCount(&block, &error), 2);
  for (int32_t n = 0; n < 2; ++n) {
    IElement* child = list->pElementAt(n, &block, &error);
    EXPECT_EQ(child, static_cast<IElement*>(root->pChild(n)));
    if (child) child->Release();
  }
  // With two children the indexes 0 and 1 are valid, so 2 is the first one refused, with null.
  EXPECT_EQ(list->pElementAt(2, &block, &error), nullptr) << "one past the end";
  list->Release();

  EXPECT_EQ(table->m_members[1]->m_name, u"Items");
  auto* items = static_cast<IKeyedListSource*>(table->m_members[1]->pCollection(instance, nullptr, &error));
  ASSERT_NE(items, nullptr);
  CTypedValue key;
  // nKeyAt answers 0 on success. The key at position 1 has to lead back to the child at position
  // 1, so keys and positions follow the same order.
  ASSERT_EQ(items->nKeyAt(1, &key, &block, &error), 0u);
  IElement* second = items->pElementByKey(key, &block, &error);
  EXPECT_EQ(second, static_cast<IElement*>(root->pChild(1)));
  if (second) second->Release();
  EXPECT_NE(items->nKeyAt(2, &key, &block, &error), 0u) << "no key past the end";
  key.SetString(u"third");
  // An unknown key is no error here: it gives a detached member, as a read by name does, and the
  // root still counts two children.
  IElement* third = items->pElementByKey(key, &block, &error);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(root->nChildCount(), 2) << "named by a read, not yet in the tree";
  third->Release();
  items->Release();

  instance->Release();
  // The root's own reference from pNewRoot is the last one, so 0 shows that the instance, both
  // collections and the detached third left none behind.
  EXPECT_EQ(root->Release(), 0) << "the instance and the collections gave the node back";
}

// FOR EACH over a variant's member collection (property 38) walks the
// members the variant was given, in their order, as their instances.
TEST_F(VariantAccess, MemberCollectionWalksTheMembersInOrder) {
  composite::SVariable v(CValueType(31, 0));
  const std::vector<std::u16string> names = {u"a", u"b", u"c"};
  for (size_t n = 0; n < names.size(); ++n) {
    // Finding and then writing each name attaches it, so the tree grows in the order a, b, c with
    // the values 0, 1 and 2.
    IVariable* member = v.p->pFindMember(names[n].c_str(), nullptr, &v.error);
    ASSERT_NE(member, nullptr) << v.error.nCode;
    CStackEntry value;
    value.SetInt32(int32_t(n));
    EXPECT_TRUE(member->bSetPropriete(value, nullptr, &v.error, 0));
    member->Release();
  }
  IVariable* members = v.p->pGetProperty(38, &v.error);
  ASSERT_NE(members, nullptr) << v.error.nCode;
  SForEachRequest request;
  auto* walk = static_cast<IInstanceIterator*>(members->pCreateForEachIterator(&request, nullptr, &v.error));
  ASSERT_NE(walk, nullptr) << v.error.nCode;
  std::vector<std::u16string> seen;
  // nFirst has to come before nNext: it places the walk on the first member. Anything but
  // kIterElement ends the loop, and the check after it tells a finished walk from a failed one.
  int32_t answer = walk->nFirst(nullptr, &v.error);
  for (; answer == kIterElement; answer = walk->nNext(nullptr, &v.error)) {
    // pCurrent gives the instance without a reference to release here; its node is looked up to
    // get the member's name.
    CVariantMember* node = NodeOf(walk->pCurrent());
    ASSERT_NE(node, nullptr);
    seen.push_back(node->Name());
    // Positions count from 1: seen already contains the current member, so at a both sides are 1.
    EXPECT_EQ(walk->nPosition(), int32_t(seen.size()));
  }
  EXPECT_EQ(answer, kIterOver) << v.error.nCode;
  EXPECT_EQ(seen, names);
  // The walk is ended before the collection it came from is released.
  walk->Delete();
  members->Release();
  CVariantMember* root = CVariantMember::pFromValue(*reinterpret_cast<CTypedValue*>(v.storage.data()));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->nRefCount(), 1);
  // With the walk and the collection gone, the tree alone holds each member, so the walk kept no
  // instance of a member it passed.
  for (int32_t n = 0; n < root->nChildCount(); ++n) EXPECT_EQ(root->pChild(n)->nRefCount(), 1);
}

}  // namespace
