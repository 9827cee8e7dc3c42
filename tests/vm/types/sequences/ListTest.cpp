/*
 * Checks the list container of 32-bit integers: edits by position, loops over it, walks with a
 * cursor, and copies of whole lists. The fixture owns one container and reads it back as a vector,
 * so tests can compare the whole content after a series of edits. Positions relative to a current
 * element are resolved through the loop registered for the context given to the edit, so such
 * tests register a loop first and pass the same context. Tests that use the other positions mostly
 * pass a null context.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/errors/CXError.h"
#include "vm/types/sequences/ListContainer.h"
#include "vm/types/sequences/SequenceEnumerator.h"

namespace {

const CValueType kInt32(8, 0);

struct List {
  List() : p(static_cast<CListContainer*>(CSequenceContainer::pCreate(kSequenceList, kInt32))) {}
  explicit List(std::vector<int32_t> values) : List() {
    for (int32_t n : values) Add(n);
  }
  ~List() { p->Release(nullptr, nullptr); }
  // ASSERT_EQ returns from the function it stands in, which must return void. After a failed add
  // it leaves just this function, and a constructor that is adding values goes on with the next
  // one.
  void Add(int32_t n) {
    CStackEntry entry;
    entry.SetInt32(n);
    ASSERT_EQ(kSequenceOk, p->nAdd(entry, nullptr, nullptr, nullptr));
  }
  // Collects the elements in list order. The callback captures nothing, so the vector travels
  // through the user pointer, and returning true lets the visit go on to the next element.
  std::vector<int32_t> Values() const {
    std::vector<int32_t> out;
    p->bVisit([](void* pUser, void* pStorage, const CValueType&) noexcept {
      int32_t n;
      std::memcpy(&n, pStorage, sizeof n);
      static_cast<std::vector<int32_t>*>(pUser)->push_back(n);
      return true;
    }, &out);
    return out;
  }
  CListContainer* p;
};

CStackEntry Int(int32_t n) {
  CStackEntry entry;
  entry.SetInt32(n);
  return entry;
}

// Uses EXPECT because a function that returns a value cannot contain ASSERT.
int32_t Current(CSequenceEnumerator* pLoop) {
  CStackEntry entry;
  EXPECT_TRUE(pLoop->bGetCurrent(&entry, nullptr, nullptr));
  return entry.Get<int32_t>();
}

// A loop over the list registered as the context's running loop.
struct Loop {
  // The default option 0x1 gives a forward loop; 0 gives one that starts at the last element.
  Loop(List& list, CExecContext* pContext, uint32_t nOptions = 0x1)
      : pContext(pContext), p(list.p->pNewEnumerator(nOptions, 0)) {
    SetRunningLoop(pContext, p);
  }
  // Unregisters first, so the context is never left with a pointer to a destroyed loop. Declare a
  // Loop after its List: locals are destroyed in reverse order, so the loop goes before the
  // container.
  ~Loop() {
    SetRunningLoop(pContext, nullptr);
    p->Destroy();
  }
  CExecContext* pContext;
  CSequenceEnumerator* p;
};

// No object lives at this address. It serves as an identity under which a loop is registered and
// found again, so nothing may read through it.
CExecContext* const kContext = reinterpret_cast<CExecContext*>(0x1000);

TEST(List, AddInsertAndDeleteAtEnds) {
  List list({2, 3});
  int32_t nIndex = 0;
  // The index counts from 1: behind 2 and 3, the new element 4 is number 3.
  ASSERT_EQ(kSequenceOk, list.p->nAdd(Int(4), &nIndex, nullptr, nullptr));
  EXPECT_EQ(3, nIndex);
  ASSERT_EQ(kSequenceOk, list.p->nInsert(Int(1), Int(kPositionFirst), nullptr, nullptr));
  ASSERT_EQ(kSequenceOk, list.p->nInsert(Int(5), Int(kPositionLast), nullptr, nullptr));
  EXPECT_EQ(std::vector<int32_t>({1, 2, 3, 4, 5}), list.Values());
  int32_t nOut = 0;
  ASSERT_EQ(kSequenceOk, list.p->nDelete(Int(kPositionFirst), nullptr, nullptr, &nOut));
  ASSERT_EQ(kSequenceOk, list.p->nDelete(Int(kPositionLast), nullptr, nullptr, &nOut));
  // Both deletes wrote to the same variable and it holds 1, so results do not add up across calls.
  EXPECT_EQ(1, nOut);
  EXPECT_EQ(std::vector<int32_t>({2, 3, 4}), list.Values());
  EXPECT_EQ(3u, list.p->nCount());
}

TEST(List, PositionErrors) {
  List list({1});
  struct Case {
    bool bInsert;
    int32_t nPosition;
    int32_t nError;
  };
  // The list holds one element, so inserting at 2 is already out of range, and 0 lies below the
  // first position. Inserting at the current position is a bad position in itself, while before
  // and after it are valid requests that fail for want of a loop.
  const Case cases[] = {
      {true, 2, kErrInsertBadPosition},
      {true, kPositionCurrent, kErrInsertBadPosition},
      {true, kPositionBeforeCurrent, kErrInsertCurrentNoLoop},
      {true, kPositionAfterCurrent, kErrInsertCurrentNoLoop},
      {false, 0, kErrDeleteBadPosition},
      {false, kPositionCurrent, kErrDeleteCurrentNoLoop},
  };
  for (const Case& c : cases) {
    CXError error;
    int32_t nOut = 0;
    uint32_t r = c.bInsert ? list.p->nInsert(Int(9), Int(c.nPosition), kContext, &error)
                           : list.p->nDelete(Int(c.nPosition), kContext, &error, &nOut);
    EXPECT_EQ(kSequenceFailed, r) << c.nPosition;
    EXPECT_EQ(c.nError, error.nCode) << c.nPosition;
  }
  // A running loop over another list does not count.
  List other({7});
  Loop loop(other, kContext);
  CXError error;
  EXPECT_EQ(kSequenceFailed, list.p->nInsert(Int(9), Int(kPositionBeforeCurrent), kContext, &error));
  // Failed inserts and deletes leave the content as it was.
  EXPECT_EQ(std::vector<int32_t>({1}), list.Values());
}

TEST(List, DeletingTheCurrentElementContinuesWithTheNext) {
  List list({1, 2, 3, 4});
  Loop loop(list, kContext);
  std::vector<int32_t> seen;
  for (int nStep = loop.p->nStart(); nStep == 0; nStep = loop.p->nNext()) {
    seen.push_back(Current(loop.p));
    // Deletes 2, which has a successor, and 4, the tail. The loop has to step on from a deleted
    // element in the first case and end normally in the second.
    if (Current(loop.p) % 2 == 0) {
      int32_t nOut = 0;
      ASSERT_EQ(kSequenceOk, list.p->nDelete(Int(kPositionCurrent), kContext, nullptr, &nOut));
      // Deleting it again is a harmless success.
      ASSERT_EQ(kSequenceOk, list.p->nDelete(Int(kPositionCurrent), kContext, nullptr, &nOut));
    }
  }
  EXPECT_EQ(std::vector<int32_t>({1, 2, 3, 4}), seen);
  EXPECT_EQ(std::vector<int32_t>({1, 3}), list.Values());
}

TEST(List, InsertAroundADeletedCurrentElement) {
  List list({1, 2, 3});
  Loop loop(list, kContext);
  ASSERT_EQ(0, loop.p->nStart());
  ASSERT_EQ(0, loop.p->nNext());  // on 2
  int32_t nOut = 0;
  ASSERT_EQ(kSequenceOk, list.p->nDelete(Int(kPositionCurrent), kContext, nullptr, &nOut));
  // Also remove the former previous element: the links follow the live ones.
  ASSERT_EQ(kSequenceOk, list.p->nDelete(Int(kPositionFirst), kContext, nullptr, &nOut));
  // Just 3 is left, while the loop still stands on the deleted 2. 8 goes in front of 3 and then 9
  // between 8 and 3, so each lands on its own side of the gap.
  ASSERT_EQ(kSequenceOk, list.p->nInsert(Int(8), Int(kPositionBeforeCurrent), kContext, nullptr));
  ASSERT_EQ(kSequenceOk, list.p->nInsert(Int(9), Int(kPositionAfterCurrent), kContext, nullptr));
  EXPECT_EQ(std::vector<int32_t>({8, 9, 3}), list.Values());
  // The loop goes on with the deleted element's former successor.
  ASSERT_EQ(0, loop.p->nNext());
  // The loop does not visit 9, although it now stands between the gap and 3.
  EXPECT_EQ(3, Current(loop.p));
  // The current element is live again, so 5 and 6 become its direct neighbours.
  ASSERT_EQ(kSequenceOk, list.p->nInsert(Int(5), Int(kPositionBeforeCurrent), kContext, nullptr));
  ASSERT_EQ(kSequenceOk, list.p->nInsert(Int(6), Int(kPositionAfterCurrent), kContext, nullptr));
  EXPECT_EQ(std::vector<int32_t>({8, 9, 5, 3, 6}), list.Values());
}

TEST(List, ClearingEndsARunningLoopAndBackwardLoops) {
  List list({1, 2, 3});
  Loop backward(list, kContext, 0);
  ASSERT_EQ(0, backward.p->nStart());
  EXPECT_EQ(3, Current(backward.p));
  ASSERT_EQ(0, backward.p->nNext());
  EXPECT_EQ(2, Current(backward.p));
  ASSERT_TRUE(list.p->bClearLocked(nullptr));
  // The loop stood on 2 with 1 still to come; after the clear, its next step reports the end.
  EXPECT_EQ(1, backward.p->nNext());
  EXPECT_EQ(0u, list.p->nCount());
}

TEST(List, AppendAndInsertCopiesOfAnotherList) {
  List list({1, 4});
  List source({2, 3});
  int32_t nCount = 0;
  ASSERT_EQ(kSequenceOk, list.p->nAppendList(source.p, &nCount, nullptr, nullptr));
  // The count is the new length of the list, 2 + 2, not the number of elements appended.
  EXPECT_EQ(4, nCount);
  ASSERT_EQ(kSequenceOk, list.p->nInsertList(source.p, Int(kPositionFirst), nullptr, nullptr));
  EXPECT_EQ(std::vector<int32_t>({2, 3, 1, 4, 2, 3}), list.Values());
  EXPECT_EQ(std::vector<int32_t>({2, 3}), source.Values());

  List empty;
  // An empty source is a failure, while a container of another kind is reported as not supported.
  // Neither changes the list, which keeps its six elements.
  EXPECT_EQ(kSequenceFailed, list.p->nAppendList(empty.p, &nCount, nullptr, nullptr));
  CSequenceContainer* pStack = CSequenceContainer::pCreate(kSequenceStack, kInt32);
  EXPECT_EQ(kSequenceNotSupported, list.p->nAppendList(pStack, &nCount, nullptr, nullptr));
  pStack->Release(nullptr, nullptr);
  EXPECT_EQ(6u, list.p->nCount());
}

TEST(List, WalkSurvivesRemovalOfItsElement) {
  List list({1, 2, 3});
  SWalkCursor cursor;
  CStackEntry entry;
  ASSERT_EQ(0, list.p->nWalkNext(&cursor, &entry, nullptr, nullptr));
  ASSERT_EQ(0, list.p->nWalkNext(&cursor, &entry, nullptr, nullptr));
  EXPECT_EQ(2, entry.Get<int32_t>());
  int32_t nOut = 0;
  // Removes 1 and then 2, the element the cursor stands on. The walk must still find 3 from there,
  // without any loop being registered.
  list.p->nDelete(Int(kPositionFirst), nullptr, nullptr, &nOut);
  list.p->nDelete(Int(kPositionFirst), nullptr, nullptr, &nOut);
  ASSERT_EQ(0, list.p->nWalkNext(&cursor, &entry, nullptr, nullptr));
  EXPECT_EQ(3, entry.Get<int32_t>());
  EXPECT_EQ(1, list.p->nWalkNext(&cursor, &entry, nullptr, nullptr));
}

TEST(List, CloneIsIndependent) {
  List list({1, 2});
  CSequenceContainer* pCopy = list.p->pClone(nullptr, nullptr);
  ASSERT_NE(nullptr, pCopy);
  list.Add(3);
  EXPECT_EQ(2u, pCopy->nCount());
  pCopy->Release(nullptr, nullptr);
}

TEST(List, CopyIntoItselfAppendsOneCopy) {
  List list({1, 2});
  // The copy has to stop at the elements present when it began; otherwise it would keep reading
  // the ones it appends.
  ASSERT_TRUE(list.p->bCopyFrom(*list.p, nullptr, nullptr));
  EXPECT_EQ((std::vector<int32_t>{1, 2, 1, 2}), list.Values());
}

}  // namespace
