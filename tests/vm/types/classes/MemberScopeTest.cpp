/*
 * Checks how access values combine along base links and how lookups by name walk a small class
 * tree. The combination rules are first tested alone with plain numbers. The fixture then builds
 * Root, two classes derived from it and Derived by hand, without a class block, and the tests read
 * back sizes, access, addresses, depth and full names. Sizes and offsets depend on the order in
 * which the fixture fills in sizes and adds bases.
 */
#include <gtest/gtest.h>

#include "tests/vm/types/classes/ClassTestSupport.h"
#include "vm/types/classes/MemberAccess.h"

namespace {

// Made in place: a key may point into its own inline buffer.
struct Key : CNameKey {
  explicit Key(const char16_t* name) {
    // The key keeps the pointer, so the name must outlive it; the tests pass string literals.
    source = name;
    UpdateNameKey(*this);
  }
};

// Puts the entry straight into the member list it is given. Unlike AddBase this changes no sizes,
// so the caller sets offsets itself.
template <class Entry>
Entry* Add(std::vector<Entry*>& list, CMemberScope* owner, const char16_t* name, uint8_t flags) {
  auto* e = new Entry(owner, name, flags);
  list.push_back(e);
  return e;
}

TEST(MemberAccess, CombinesAccessThroughBasesAndMembers) {
  struct Case {
    uint8_t access, other, base, member;
  };
  // The columns are the access so far, the access of the next link or member, and the two expected
  // results. In {2, 4, 36, 4} a base link gives 36, which is 32 for unreachable plus 4, while a
  // member gives plain 4.
  const Case cases[] = {
      {2, 2, 2, 2},   {2, 4, 36, 4},  {2, 8, 40, 8},  {4, 8, 40, 8},  {8, 4, 4, 2},   {3, 4, 37, 4},
      {3, 9, 41, 9},  {5, 2, 5, 2},   {9, 8, 5, 2},   {20, 4, 5, 2},  {24, 2, 20, 2}, {20, 9, 41, 9},
      {2, 5, 36, 4},  // the variant bit of a link access is ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.access) << " with " << int(c.other));
    EXPECT_EQ(CombineBaseAccess(c.access, c.other), c.base);
    EXPECT_EQ(CombineMemberAccess(c.access, c.other), c.member);
  }
  // Unreachable (bit 5) stays so, unless the member is a static one of access 2.
  EXPECT_EQ(CombineBaseAccess(36, 2), 36);
  EXPECT_EQ(CombineMemberAccess(36, 4), 36);
  // Bit 0 of the result comes from the first value: 37 gives 3 and 36 gives 2, although 0x43 has
  // the bit set both times.
  EXPECT_EQ(CombineMemberAccess(37, 0x43), 3);
  EXPECT_EQ(CombineMemberAccess(36, 0x43), 2);
}

class MemberScopeTest : public testing::Test {
 protected:
  // Derived : First (access 2, offset 0), Second (access 4, offset 16); both derive from Root.
  void SetUp() override {
    root->SetName(u"Root");
    // Set before the links are made, because AddBase adds the size the base has at that moment.
    root->m_nInstanceSize = 8;
    Add(root->m_variables, root.p, u"nRoot", 2)->nOffset = 4;
    for (auto* scope : {first.p, second.p}) {
      scope->AddBase(root.p, 2, 0);
      // Eight bytes of its own on top of the 8 from Root, so both classes come to 16, which is
      // also where Second starts in Derived.
      scope->m_nInstanceSize += 8;
    }
    first->SetName(u"First");
    second->SetName(u"Second");
    Add(second->m_variables, second.p, u"nSecond", 2)->nOffset = 4;
    Add(second->m_variables, second.p, u"gStatic", 0x42)->nOffset = 12;
    Add(second->m_methods, second.p, u"Go", 2);
    auto* p = new CPropertyEntry(second.p, u"Size", 2, 8);
    second->m_properties.push_back(p);
    derived->SetName(u"Derived");
    derived->AddBase(first.p, 2, 0);
    derived->AddBase(second.p, 4, 16);
  }
  CTestReaderContext context;
  // Members are destroyed in reverse order, so Derived goes before its bases and the context goes
  // last.
  DescriptionHolder root{&context}, first{&context}, second{&context}, derived{&context};
};

TEST_F(MemberScopeTest, AddBaseGrowsBothSizes) {
  EXPECT_EQ(first->m_nInstanceSize, 16u);
  EXPECT_EQ(first->m_nBasePartSize, 8u);
  EXPECT_EQ(derived->m_nInstanceSize, 32u);
  EXPECT_EQ(derived->m_nBasePartSize, 32u);
  EXPECT_EQ(root->nRefCount(), 3);  // the holder and two base links
}

TEST_F(MemberScopeTest, LookupsCombineAccessAlongTheBases) {
  // The access goes in as the caller's and comes back combined with the links passed, so it is set
  // to 2 again before the next search.
  uint8_t access = 2;
  EXPECT_NE(derived->pFindVariable(Key(u"NSECOND"), &access, false), nullptr);
  EXPECT_EQ(access, 36);  // not reachable through the protected base
  access = 2;
  EXPECT_NE(derived->pFindVariable(Key(u"nRoot"), &access, true), nullptr);
  EXPECT_EQ(access, 2);
  access = 2;
  EXPECT_EQ(derived->pFindVariable(Key(u"nNone"), &access, false), nullptr);
  // A failed search leaves the access as it was.
  EXPECT_EQ(access, 2);

  uint8_t getter = 2, setter = 2;
  access = 2;
  CPropertyEntry* p = second->pFindProperty(Key(u"size"), &access, &getter, &setter, false);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->nFlags, 2);  // the wider of getter 2 and setter 8
  EXPECT_EQ(getter, 2);
  EXPECT_EQ(setter, 8);
  access = 2;
  EXPECT_NE(derived->pFindMethod(Key(u"GO"), &access), nullptr);
  EXPECT_EQ(access, 36);
}

TEST_F(MemberScopeTest, VariableAddressesAddBaseLinksOnTheWay) {
  uint32_t address = 0;
  CMemberScope* declaring = nullptr;
  ASSERT_TRUE(derived->bFindVariable(Key(u"nSecond"), &address, nullptr, &declaring, nullptr));
  EXPECT_EQ(address, 16u + 8u + 4u);  // second base link, its base part, the offset
  EXPECT_EQ(declaring, second.p);
  ASSERT_TRUE(derived->bFindVariable(Key(u"gStatic"), &address, nullptr, &declaring, nullptr));
  EXPECT_EQ(address, 12u);  // in the static block of Second
  ASSERT_TRUE(derived->bFindVariable(Key(u"nRoot"), &address, nullptr, &declaring, nullptr));
  // Root is reachable twice, at 0 and at 16. The search takes the first base link first, so the
  // address is 0 + 0 + 4.
  EXPECT_EQ(address, 4u);  // first path: through First at 0
  EXPECT_FALSE(derived->bFindVariable(Key(u"missing"), &address, nullptr, &declaring, nullptr));

  uint32_t offset = 0;
  EXPECT_NE(derived->pFindMethodDeep(u"GO", &declaring, &offset), nullptr);
  EXPECT_EQ(declaring, second.p);
  // A method has no place in the data, so this is just the offset of the link to Second, without
  // its base part.
  EXPECT_EQ(offset, 16u);
}

TEST_F(MemberScopeTest, InheritanceDepthAndFullName) {
  // The class itself counts as 1, so Root two links further up gives 3, and 0 means that the
  // classes are not related this way.
  EXPECT_EQ(derived->nInheritanceDepth(derived.p), 1u);
  EXPECT_EQ(derived->nInheritanceDepth(root.p), 3u);
  EXPECT_EQ(first->nInheritanceDepth(second.p), 0u);

  // The context has no text for 5, so the name stays without a prefix. For 7 it has one, which is
  // put in front with a dot.
  derived->m_nCodeId = 5;
  EXPECT_EQ(derived->FullName(), u"Derived");
  context.elementTexts[7] = u"Library";
  second->m_nCodeId = 7;
  EXPECT_EQ(second->FullName(), u"Library.Second");
}

}  // namespace
