// Variables holding a stack, a queue or a list (code 113): no element by
// index, filling from a list, copying from another container, and the
// refusals of the assignment.
#include <gtest/gtest.h>

#include "tests/vm/types/sequences/SequenceFixtures.h"
#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/interpreter/slots/ObjectHolder.h"

namespace {

using namespace composite;

constexpr int32_t kKinds[] = {kSequenceList, kSequenceStack, kSequenceQueue};

CValueType IntSequence(int32_t nKind) { return sequencefixtures::DeclaredType(uint32_t(nKind), CValueType(8, 0)); }

// The items in the container's walk order.
std::vector<int32_t> Items(CSequenceContainer& container) {
  // Collects items until the walk answers anything but 0, so an empty container gives an empty
  // vector. The cursor carries the position between calls and must therefore live outside the
  // loop.
  std::vector<int32_t> items;
  SWalkCursor cursor;
  for (;;) {
    SEntry item;
    if (container.nWalkNext(&cursor, &item.e, nullptr, nullptr) != 0) break;
    items.push_back(item.e.Get<int32_t>());
  }
  return items;
}

TEST(SequenceVariable, ElementsByIndexAreRefusedAndNothingIsHeldBack) {
  for (int32_t nKind : kKinds) {
    SCOPED_TRACE(nKind);
    SVariable v(IntSequence(nKind));
    CSequenceContainer* pContainer = v.pHeld<CSequenceContainer>();
    ASSERT_NE(pContainer, nullptr);
    // Taken before the refused calls and compared after them: a path that took a reference to the
    // container and then failed without giving it back would leave a higher count.
    const int32_t nRefs = pContainer->nRefCount();
    SEntry index, value, out;
    index.e.SetInt32(1);
    value.e.SetInt32(5);

    EXPECT_EQ(v.p->pGetSubElement(index, nullptr, &v.error), nullptr);
    EXPECT_EQ(v.error.nCode, 1151);
    // Each call expects the same code, so the error is reset in between; otherwise 1151 from the
    // previous call would satisfy the next check.
    v.error.Reset();
    EXPECT_FALSE(v.p->bSetMember(value, index, nullptr, &v.error));
    EXPECT_EQ(v.error.nCode, 1151);
    v.error.Reset();
    EXPECT_FALSE(v.p->bGetMember(&out.e, index, nullptr, &v.error));
    EXPECT_EQ(v.error.nCode, 1151);
    v.error.Reset();
    SObjectHolder holder{};
    EXPECT_FALSE(v.p->bIndexToCurrentObject(&holder, index, nullptr, &v.error));
    EXPECT_EQ(v.error.nCode, 1151);
    EXPECT_EQ(pContainer->nCount(), 0u) << "nothing was added";
    EXPECT_EQ(pContainer->nRefCount(), nRefs);
  }
}

TEST(SequenceVariable, WithoutAContainerElementsAndAssignmentAreRefused) {
  // Code 113 without a declared type leaves the variable with no container. That is reported as
  // 1081, for an element and for an assignment alike, and not as the 1151 of a container that
  // exists but has no elements by index.
  SVariable v(CValueType(113, 0));
  SEntry index;
  index.e.SetInt32(1);
  EXPECT_EQ(v.p->pGetSubElement(index, nullptr, &v.error), nullptr);
  EXPECT_EQ(v.error.nCode, 1081);
  SList values({1});
  EXPECT_FALSE(v.bSet(values));
  EXPECT_EQ(v.error.nCode, 1081);
}

TEST(SequenceVariable, AListReplacesTheContentAndTheContainerAddsOrKeeps) {
  for (int32_t nKind : kKinds) {
    SCOPED_TRACE(nKind);
    SVariable v(IntSequence(nKind));
    CSequenceContainer* pContainer = v.pHeld<CSequenceContainer>();
    SList three({1, 2, 3}), two({4, 5}), none(std::initializer_list<int32_t>{});
    ASSERT_TRUE(v.bSet(three)) << v.error.nCode;
    EXPECT_EQ(pContainer->nCount(), 3u);
    EXPECT_EQ(Items(*pContainer).size(), 3u);
    ASSERT_TRUE(v.bSet(two)) << v.error.nCode;
    EXPECT_EQ(pContainer->nCount(), 2u) << "an assigned list replaces the content";
    ASSERT_TRUE(v.bSet(none)) << v.error.nCode;
    EXPECT_EQ(pContainer->nCount(), 0u) << "an empty list empties the container";

    CTypedValue items[2];
    items[0].SetInt32(7);
    items[1].SetInt32(8);
    CTypedValue list;
    list.SetType(kTypeValueArray);
    ASSERT_EQ(list.nSetContent(items, 2), 0);
    ASSERT_TRUE(v.p->bSetTypedValue(list, nullptr, &v.error)) << v.error.nCode;
    EXPECT_EQ(Items(*pContainer).size(), 2u) << "a list held in a typed value fills it as well";

    CXError error;
    // The third argument tells whether the present items stay. The container holds 2 here: false
    // replaces them with 2 new ones, true then adds 2 more for 4, and the last call replaces all 4
    // with a single item.
    ASSERT_TRUE(pContainer->bAddItems(items, 2, false, nullptr, &error));
    ASSERT_TRUE(pContainer->bAddItems(items, 2, true, nullptr, &error));
    EXPECT_EQ(pContainer->nCount(), 4u) << "kept";
    ASSERT_TRUE(pContainer->bAddItems(items, 1, false, nullptr, &error));
    EXPECT_EQ(pContainer->nCount(), 1u) << "replaced";
  }
}

// A list held as typed values (code 83) replaces the content as well, and
// an empty one empties the container.
TEST(SequenceVariable, AListOfTypedValuesReplacesTheContent) {
  for (int32_t nKind : kKinds) {
    SCOPED_TRACE(nKind);
    SVariable v(IntSequence(nKind));
    CSequenceContainer* pContainer = v.pHeld<CSequenceContainer>();
    // Something must be in the container beforehand, or a list that was added rather than put in
    // its place would give the same count of 3.
    SList one({9});
    ASSERT_TRUE(v.bSet(one));
    CTypedValue items[3];
    for (int32_t i = 0; i < 3; ++i) items[i].SetInt32(i + 1);
    // The order matters: the empty list comes second and so meets the three items of the first
    // pass, which it has to remove.
    for (uint32_t nCount : {3u, 0u}) {
      CTypedValue list;
      list.SetType(kTypeValueArray);
      ASSERT_EQ(list.nSetContent(items, nCount), 0);
      SEntry entry;
      ASSERT_TRUE(entry.e.bFromTypedValue(list));
      ASSERT_TRUE(v.bSet(entry)) << nCount << ": " << v.error.nCode;
      EXPECT_EQ(pContainer->nCount(), nCount) << "the list's items and nothing else";
    }
  }
}

TEST(SequenceVariable, CopiedFromAContainerOfTheSameTypeRefusedFromAnother) {
  for (int32_t nKind : kKinds) {
    SCOPED_TRACE(nKind);
    SVariable a(IntSequence(nKind)), b(IntSequence(nKind));
    SVariable texts(sequencefixtures::DeclaredType(uint32_t(nKind), CValueType(16, 0)));
    SList three({1, 2, 3}), one({9});
    ASSERT_TRUE(a.bSet(three));
    ASSERT_TRUE(b.bSet(one));
    CSequenceContainer* pA = a.pHeld<CSequenceContainer>();
    const int32_t nRefs = pA->nRefCount();
    {
      // The slot read from the variable refers to the container, so it lives in a block of its
      // own: it must have ended before the reference count is compared with nRefs.
      SEntry read;
      ASSERT_TRUE(a.p->bGetPropriete(&read.e, nullptr, nullptr, 0));
      ASSERT_TRUE(b.bSet(read)) << b.error.nCode;
      EXPECT_EQ(b.pHeld<CSequenceContainer>()->nCount(), 3u) << "the old item went, the three came";
      // The items are copied into the container b already has. Sharing a's container would pass
      // the count check too, but later changes to one variable would then show in the other.
      EXPECT_NE(b.pHeld<CSequenceContainer>(), pA);
      EXPECT_EQ(Items(*b.pHeld<CSequenceContainer>()), Items(*pA)) << "the same items in the same order";

      // The container of texts accepts a plain list of integers, so the 3217 below is about the
      // element types of two containers and not about integers as such. The one item put in here
      // also shows that the refused copy removed nothing.
      ASSERT_TRUE(texts.bSet(one)) << texts.error.nCode;
      EXPECT_FALSE(texts.bSet(read)) << "integers are not copied into a container of texts";
      EXPECT_EQ(texts.error.nCode, 3217);
      EXPECT_EQ(texts.pHeld<CSequenceContainer>()->nCount(), 1u) << "left unchanged";
    }
    EXPECT_EQ(pA->nRefCount(), nRefs) << "the read value gave its reference back";
    EXPECT_EQ(pA->nCount(), 3u);
  }
}

TEST(SequenceVariable, AnyOtherSourceIsRefused) {
  SVariable v(IntSequence(kSequenceQueue));
  SEntry number;
  number.e.SetInt32(4);
  EXPECT_FALSE(v.bSet(number));
  EXPECT_EQ(v.error.nCode, 1053);
  // The refusal comes without touching the content: the number is not taken as a single item to
  // add.
  EXPECT_EQ(v.pHeld<CSequenceContainer>()->nCount(), 0u);
}

}  // namespace
