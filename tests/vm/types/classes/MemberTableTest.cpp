/*
 * Builds a diamond of four classes and checks the member tables and accessors made from it. A
 * table is a tree with one node for each path to a base, so the shared base appears twice at
 * different data offsets. The tests follow these nodes to find classes, the procedure a virtual
 * call runs and the slot a property resolves to. Accessors are then looked up by name, where
 * offsets, sharing, caching and the effect of Clear are compared. Procedures are told apart by the
 * code ids the fixture assigns.
 */
#include <gtest/gtest.h>

#include "tests/vm/types/classes/ClassTestSupport.h"
#include "vm/types/classes/MemberAccessor.h"

namespace {

// Made in place: a key may point into its own inline buffer.
struct Key : CNameKey {
  explicit Key(const char16_t* name) {
    // The pointer is kept and not copied, so the name must live as long as the key.
    source = name;
    UpdateNameKey(*this);
  }
};

// Diamond: Derived : Left (offset 0), Right (offset 24); Left and Right :
// Common (offset 0). Run is virtual in Common and overridden in Right and
// Derived; Size is a property of Common and Derived.
class MemberTableTest : public testing::Test {
 protected:
  // Sizes add up to 8 for Common, 24 for Left and Right and 48 for Derived. Right is linked at 24,
  // just behind Left's part.
  void SetUp() override {
    common->SetName(u"Commun");
    common->m_nInstanceSize = 8;
    AddMethod(common.p, u"Run", 0x100, 0x82);
    AddMethod(common.p, u"Plain", 0x101, 0x02);
    AddProperty(common.p, u"Size", 0x110);
    auto* v = new CVariableEntry(common.p, u"nValue", 2);
    v->nOffset = 4;
    common->m_variables.push_back(v);
    auto* s = new CVariableEntry(common.p, u"gCount", 0x42);
    common->m_variables.push_back(s);
    left->SetName(u"Left");
    left->AddBase(common.p, 2, 0);
    left->m_nInstanceSize += 16;
    right->SetName(u"Right");
    right->AddBase(common.p, 2, 0);
    right->m_nInstanceSize += 16;
    AddMethod(right.p, u"Run", 0x200, 0x82);
    auto* rv = new CVariableEntry(right.p, u"nValue", 2);  // hides Common's in Right
    rv->nOffset = 0;
    right->m_variables.push_back(rv);
    derived->SetName(u"Dérivée");
    derived->AddBase(left.p, 2, 0);
    derived->AddBase(right.p, 2, 24);
    AddMethod(derived.p, u"RUN", 0x300, 0x82);
    AddProperty(derived.p, u"size", 0x310);
    // The tables come last, when the members and links they are made from are in place.
    for (auto* d : {common.p, left.p, right.p, derived.p}) ASSERT_TRUE(d->MemberTable().Build(d, 0, 0, nullptr));
  }
  static void AddMethod(CClassDescription* d, const char16_t* name, uint64_t id, uint8_t flags) {
    auto* m = new CMethodEntry(d, name, flags);
    // The context creates a procedure with this same id, which is how a test sees whose method was
    // chosen.
    m->nCodeId = id;
    d->m_methods.push_back(m);
  }
  static void AddProperty(CClassDescription* d, const char16_t* name, uint64_t id) {
    auto* p = new CPropertyEntry(d, name, 2, 2);
    p->nCodeId = id;
    d->m_properties.push_back(p);
  }
  CTestReaderContext context;
  DescriptionHolder common{&context}, left{&context}, right{&context}, derived{&context};
};

TEST_F(MemberTableTest, SharedBaseHasOneNodePerPath) {
  CMemberTable& root = derived->MemberTable();
  ASSERT_EQ(root.nChildCount(), 2u);
  CMemberTable* viaLeft = root.pChild(0)->pChild(0);
  CMemberTable* viaRight = root.pChild(1)->pChild(0);
  EXPECT_EQ(viaLeft->pDescription(), common.p);
  EXPECT_EQ(viaRight->pDescription(), common.p);
  EXPECT_EQ(viaLeft->nDataOffset(), 0u);
  // The link to Right adds 24 and the link from Right to Common adds 0.
  EXPECT_EQ(viaRight->nDataOffset(), 24u);
  EXPECT_EQ(viaRight->pParent(), root.pChild(1));
  EXPECT_EQ(root.pFindNode(right.p), root.pChild(1));
  EXPECT_EQ(root.pFindNode(common.p), viaLeft);  // depth first
  EXPECT_EQ(root.pFindNodeByName(u"COMMUN"), viaLeft);
  EXPECT_EQ(root.pFindNodeByName(u"derivee"), &root);  // case and accents ignored
  EXPECT_EQ(root.pFindNodeByName(u"Other"), nullptr);
}

TEST_F(MemberTableTest, MatchesClassesByIdentityValue) {
  // Two separate descriptions with the same identity stand for the same class, so searching with
  // the copy finds the original's node.
  DescriptionHolder copy(&context, 77);
  DescriptionHolder original(&context, 77);
  DescriptionHolder unrelated(&context, 0);
  ASSERT_TRUE(original->MemberTable().Build(original.p, 0, 0, nullptr));
  EXPECT_EQ(original->MemberTable().pFindNode(copy.p), &original->MemberTable());
  // Both descriptions have identity 0 here, which therefore means that no identity was given and
  // must not count as a match.
  EXPECT_EQ(common->MemberTable().pFindNode(unrelated.p), nullptr);
}

TEST_F(MemberTableTest, VirtualCallsRunTheMostDerivedOverride) {
  CMemberTable& root = derived->MemberTable();
  CMemberTable* commonNode = root.pChild(1)->pChild(0);  // seen as Common through Right
  CMethodEntry* run = common->m_methods[0];
  CMemberTable* node = nullptr;
  // The call starts from Common's entry and its index 0. The search goes up to the root of the
  // tree, and node receives the place of the class whose method was chosen.
  CProcedure* p = commonNode->pGetMethodProcedure(run, 0, false, &node);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->nCodeId, 0x300u);
  EXPECT_EQ(node, &root);
  // With true the override is passed over, and the entry's own class and node come back.
  p = commonNode->pGetMethodProcedure(run, 0, true, &node);
  EXPECT_EQ(p->nCodeId, 0x100u);
  EXPECT_EQ(node, commonNode);
  // Seen from Right's own tree the override is Right's.
  p = right->MemberTable().pChild(0)->pGetMethodProcedure(run, 0, false, &node);
  EXPECT_EQ(p->nCodeId, 0x200u);
  // A non-virtual method is always the declaring class's.
  p = root.pGetMethodProcedure(common->m_methods[1], 1, false, &node);
  EXPECT_EQ(p->nCodeId, 0x101u);
  // Plain stands at index 1 of Common's methods and index 0 is Run, so the entry and the index
  // contradict each other and nothing is returned.
  EXPECT_EQ(root.pGetMethodProcedure(common->m_methods[1], 0, false, &node), nullptr);  // index mismatch
}

TEST_F(MemberTableTest, PropertiesResolveToTheMostDerivedDeclaration) {
  CMemberTable* commonNode = derived->MemberTable().pChild(0)->pChild(0);
  // The slot keeps both sides: the declaration in the node's own class and the most derived one
  // that replaces it.
  SPropertySlot* slot = commonNode->pGetPropertySlot(common->m_properties[0], 0);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->own.pEntry, common->m_properties[0]);
  EXPECT_EQ(slot->override.pEntry, derived->m_properties[0]);
  EXPECT_EQ(slot->override.pNode, &derived->MemberTable());
  SPropertySlot* found = left->MemberTable().pFindPropertySlot(u"SIZE", true);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->own.pEntry, common->m_properties[0]);
  // Left's tree does not contain Derived, so its Size has no override.
  EXPECT_EQ(found->override.pEntry, nullptr);
}

TEST_F(MemberTableTest, AccessorsAddBaseOffsetsAndAreShared) {
  CMemberAccessor* a = derived->pFindVariableAccessor(Key(u"NVALUE"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->nKind(), kAccessInstanceVariable);
  EXPECT_EQ(a->pEntry(), common->m_variables[0]);  // found first through Left
  // The accessor holds the offset of the class part alone. The member's own offset of 4 is not
  // included.
  EXPECT_EQ(a->nOffset(), 0u);
  EXPECT_EQ(derived->pFindVariableAccessor(Key(u"nvalue")), a);  // cached

  // Right's own member sits after its base part; through Derived the second link's offset adds.
  CMemberAccessor* r = right->pFindVariableAccessor(Key(u"nValue"));
  ASSERT_NE(r, nullptr);
  // The 8 bytes are Common's part in front of Right's own members; the variable's offset of 0 is
  // kept in its entry.
  EXPECT_EQ(r->nOffset(), 8u);

  CMemberAccessor* s = derived->pFindVariableAccessor(Key(u"gCount"));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->nKind(), kAccessStaticVariable);
  // A static variable does not depend on where the base lies in an object, so no adjusted copy is
  // needed and the accessor can be shared.
  EXPECT_EQ(common->pFindVariableAccessor(Key(u"gCount")), s);  // the base's accessor itself

  CMemberAccessor* m = derived->pFindMethodAccessor(Key(u"Plain"));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->nKind(), kAccessInstanceMethod);
  // The index is the position in Common's method list, where Plain comes after Run.
  EXPECT_EQ(m->nIndex(), 1u);
  CMemberAccessor* p = derived->pFindPropertyAccessor(Key(u"Size"));
  ASSERT_NE(p, nullptr);
  // Derived's own declaration is found before the one in Common, although its name is written in
  // lower case.
  EXPECT_EQ(p->pEntry(), derived->m_properties[0]);
  EXPECT_EQ(derived->pFindMethodAccessor(Key(u"Missing")), nullptr);
  // Asked twice so that a remembered miss, too, must answer null.
  EXPECT_EQ(derived->pFindMethodAccessor(Key(u"Missing")), nullptr);
}

// Clearing (done to break cycles) drops the cached accessors with the entries they name.
TEST_F(MemberTableTest, ClearForgetsCachedAccessors) {
  // Fills the cache first; without this lookup the check after Clear would prove nothing about
  // cached accessors.
  ASSERT_NE(derived->pFindVariableAccessor(Key(u"nValue")), nullptr);
  derived->Clear();
  EXPECT_EQ(derived->pFindVariableAccessor(Key(u"nValue")), nullptr);
  EXPECT_EQ(derived->MemberTable().nChildCount(), 0u);
}

TEST(MemberAccessorOffsets, MemberOfTheSecondBaseGetsItsLinkOffset) {
  CTestReaderContext context;
  DescriptionHolder a(&context), b(&context), c(&context);
  a->m_nInstanceSize = 12;
  b->m_nInstanceSize = 8;
  auto* v = new CVariableEntry(b.p, u"nInB", 2);
  v->nOffset = 4;
  b->m_variables.push_back(v);
  c->AddBase(a.p, 2, 0);
  // The second base starts behind the 12 bytes of the first.
  c->AddBase(b.p, 2, 12);
  CMemberAccessor* found = c->pFindVariableAccessor(Key(u"nInB"));
  ASSERT_NE(found, nullptr);
  // The accessor gives 12 for the link and the entry adds 4, so the member lies at 16 in the
  // object.
  EXPECT_EQ(found->nOffset() + v->nOffset, 16u);
}

}  // namespace
