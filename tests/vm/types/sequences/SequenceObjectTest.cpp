/*
 * Runs stacks, queues and lists through the one container interface they share: creation by kind
 * number, bulk fill, assignment, properties, reference counting, filling from a source and locking
 * a pair. Two helpers make the result visible: PopAll drains a container and so shows its removal
 * order, while Contents visits it and leaves the items in place. Fill loads plain integers as
 * typed values, and many cases compare one of these two views with a literal vector. The Sequence
 * fixture holds the container under test, and its raw pointer p is what the tests hand to the
 * helpers and to other containers.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/types/sequences/SequenceFixtures.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/types/sequences/ListContainer.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

using sequencefixtures::Sequence;
const CValueType kInt32(8, 0);
const CValueType kText(16, 0);

CTypedValue Int(int32_t n) {
  CTypedValue value;
  value.SetInt32(n);
  return value;
}

// Pops until nothing comes out, so the vector holds the removal order and the container ends up
// empty. It only suits containers of 32-bit integers.
std::vector<int32_t> PopAll(CSequenceContainer* p) {
  std::vector<int32_t> out;
  int32_t nStorage = 0;
  // The variable is built over nStorage, so each popped value lands in this local and can be read
  // directly.
  CVariable* pTarget = pAllocVariable(kInt32, &nStorage, nullptr, 0);
  // nGot starts at 1 only to enter the loop. A pop from an empty container still answers
  // kSequenceOk and sets nGot to 0, which ends it.
  for (int32_t nGot = 1; nGot;) {
    EXPECT_EQ(kSequenceOk, p->nPop(pTarget, &nGot, 0, 0, nullptr, nullptr));
    if (nGot) out.push_back(nStorage);
  }
  pTarget->Release();
  return out;
}

std::vector<int32_t> Contents(CSequenceContainer* p) {
  std::vector<int32_t> out;
  // The lambda captures nothing; the output vector travels through the pUser pointer instead.
  p->bVisit([](void* pUser, void* pStorage, const CValueType&) noexcept {
    int32_t n;
    // pStorage is untyped, so the four bytes are copied out. With another element type the numbers
    // would be meaningless.
    std::memcpy(&n, pStorage, sizeof n);
    static_cast<std::vector<int32_t>*>(pUser)->push_back(n);
    return true;
  }, &out);
  return out;
}

// With bKeep false the values replace the content, with true they go behind it. The list must not
// be empty, because bAddItems answers false when nothing is added. A failed ASSERT leaves only
// this helper, and the calling test goes on.
void Fill(CSequenceContainer* p, std::vector<int32_t> values, bool bKeep = false) {
  std::vector<CTypedValue> typed;
  for (int32_t n : values) typed.push_back(Int(n));
  ASSERT_TRUE(p->bAddItems(typed.data(), uint32_t(typed.size()), bKeep, nullptr, nullptr));
}

TEST(SequenceObject, MadeByTheDescriptionsKind) {
  struct Case {
    uint32_t nKind;
    int32_t nExpected;
  };
  for (const Case& c : {Case{1, kSequenceList}, Case{2, kSequenceStack}, Case{3, kSequenceQueue}}) {
    Sequence sequence(c.nKind, kInt32);
    ASSERT_NE(nullptr, sequence.p);
    EXPECT_EQ(c.nExpected, sequence->nKind());
    EXPECT_EQ(kSequenceValueCode, sequence->ValueType().nCode());
  }
  CXError error;
  // Kind 4 is one past the three known kinds: the fixture ends up with a null p and the reason
  // goes to the error object.
  Sequence unknown(4, kInt32, &error);
  EXPECT_EQ(nullptr, unknown.p);
  EXPECT_EQ(int32_t(kErrCodeTooRecent), error.nCode);
}

TEST(SequenceObject, ListLiteralReplacesTheContentInOrder) {
  struct Case {
    uint32_t nKind;
    std::vector<int32_t> popped;
  };
  // Kind 3 gives the items back as they came, kind 2 the last one first. The two nines loaded
  // beforehand must appear in neither.
  for (const Case& c : {Case{3, {1, 2, 3}}, Case{2, {3, 2, 1}}}) {
    Sequence sequence(c.nKind, kInt32);
    Fill(sequence.p, {9, 9});
    Fill(sequence.p, {1, 2, 3});
    EXPECT_EQ(c.popped, PopAll(sequence.p)) << c.nKind;
  }
  Sequence list(1, kInt32);
  Fill(list.p, {4});
  Fill(list.p, {5, 6}, true);
  EXPECT_EQ((std::vector<int32_t>{4, 5, 6}), Contents(list.p));
  // An empty literal empties the list; the answer is that of the last
  // addition, and there is none.
  EXPECT_FALSE(list->bAddItems(nullptr, 0, false, nullptr, nullptr));
  EXPECT_EQ(0u, list->nCount());
}

TEST(SequenceObject, AssignmentReplacesContentOfTheSameTypeOnly) {
  for (uint32_t nKind : {1u, 2u, 3u}) {
    Sequence target(nKind, kInt32);
    Sequence source(nKind, kInt32);
    Fill(target.p, {7});
    Fill(source.p, {1, 2});
    ASSERT_TRUE(target->bAssignFrom(*source.p, nullptr, nullptr));
    EXPECT_EQ(Contents(source.p), Contents(target.p)) << nKind;
    // Assignment copies: the source still holds its two items afterwards.
    EXPECT_EQ(2u, source->nCount());

    // Assigned to itself a container keeps what it holds.
    ASSERT_TRUE(target->bAssignFrom(*target.p, nullptr, nullptr));
    EXPECT_EQ(Contents(source.p), Contents(target.p)) << nKind;

    // Another element type, or another kind: error 3217, nothing changes.
    Sequence texts(nKind, kText);
    // nKind % 3 + 1 turns 1 into 2, 2 into 3 and 3 into 1, so the kind differs each time while the
    // element type stays the same.
    Sequence otherKind(nKind % 3 + 1, kInt32);
    for (Sequence* pOther : {&texts, &otherKind}) {
      CXError error;
      EXPECT_FALSE(target->bAssignFrom(*pOther->p, nullptr, &error));
      EXPECT_EQ(int32_t(kErrSequenceMismatch), error.nCode);
      EXPECT_EQ(Contents(source.p), Contents(target.p)) << nKind;
    }
  }
}

TEST(SequenceObject, PropertiesOfTheValue) {
  Sequence list(1, kInt32);
  Sequence queue(3, kInt32);
  CStackEntry out;
  ASSERT_TRUE(list->bReadProperty(kPropEmpty, &out, nullptr, nullptr));
  EXPECT_EQ(1, out.Get<int32_t>());
  Fill(queue.p, {1, 2});
  ASSERT_TRUE(queue->bReadProperty(kPropCount, &out, nullptr, nullptr));
  EXPECT_EQ(8, out.nCode());
  EXPECT_EQ(2, out.Get<int32_t>());
  ASSERT_TRUE(queue->bReadProperty(kPropEmpty, &out, nullptr, nullptr));
  EXPECT_EQ(0, out.Get<int32_t>());
  // This boolean also serves as the value of the writes that must be refused further down.
  CStackEntry yes;
  yes.SetBoolean(1);
  ASSERT_TRUE(queue->bWriteProperty(kPropEnded, yes, nullptr, nullptr));
  ASSERT_TRUE(queue->bReadProperty(kPropEnded, &out, nullptr, nullptr));
  EXPECT_EQ(1, out.Get<int32_t>());

  // A list has no waiting readers nor end flag; no kind writes its count.
  struct Case {
    CSequenceContainer* p;
    int32_t nProperty;
    bool bWrite;
  };
  // bWrite chooses between the write and the read call; whichever is made must answer false and
  // leave a non-zero error code.
  for (const Case& c : {Case{list.p, kPropWaitingReaders, false}, Case{list.p, kPropEnded, true},
                        Case{queue.p, kPropCount, true}, Case{queue.p, 5, false}}) {
    CXError error;
    const bool bOk = c.bWrite ? c.p->bWriteProperty(c.nProperty, yes, nullptr, &error)
                              : c.p->bReadProperty(c.nProperty, &out, nullptr, &error);
    EXPECT_FALSE(bOk) << c.nProperty;
    EXPECT_NE(0, error.nCode) << c.nProperty;
  }
}

TEST(SequenceObject, VariableAndElementInterfacesShareOneCount) {
  Sequence stack(2, kInt32);
  IVariable* pVariable = stack.p;
  EXPECT_EQ(kSequenceVariableKind, pVariable->nGetKind());
  EXPECT_EQ(kSequenceValueCode, pVariable->nGetTypeCode(nullptr));
  IElement* pElement = pVariable->pGetElement();
  ASSERT_NE(nullptr, pElement);
  EXPECT_EQ(kSequenceElementKind, pElement->nGetElementKind());
  IVariable* pBack = pElement->piGetVariable();
  EXPECT_EQ(pVariable, pBack);
  // The fixture holds one reference; pGetElement and piGetVariable each added another, which makes
  // 3.
  EXPECT_EQ(3, stack->nRefCount());
  CStackEntry value;
  stack->GetValue(&value);
  EXPECT_EQ(kSequenceValueCode, value.nCode());
  EXPECT_EQ(pVariable, value.Get<IVariable*>());
  EXPECT_EQ(4, stack->nRefCount());
  // Gives the entry's reference back by hand so that the count Release returns can be checked: 4
  // falls to 3. SetEmpty then only makes the entry forget the pointer, whose reference is already
  // gone.
  value.m_type.Release();
  EXPECT_EQ(3, value.Get<IVariable*>()->Release());
  value.SetEmpty();
  // Releasing through either interface lowers the same count: 3 to 2 through the variable, 2 to 1
  // through the element. The one left is the fixture's.
  EXPECT_EQ(2, pBack->Release());
  EXPECT_EQ(1, pElement->Release());
  CXError error;
  SObjectHolder holder{};
  EXPECT_FALSE(pVariable->bIndexToCurrentObject(&holder, value, nullptr, &error));
  EXPECT_EQ(holder.pObject, nullptr);
  EXPECT_EQ(int32_t(kErrNotAvailableOnType), error.nCode);
}

// Items 1, 2, 3, ...; writing item nFailAt fails.
struct CountingSource final : ISequenceSource {
  // The counter starts at 1 and only grows, so the default nFailAt of 0 is never met and no item
  // fails.
  explicit CountingSource(int32_t nLast, int32_t nFailAt = 0) : nLast(nLast), nFailAt(nFailAt) {}
  bool bHasItem() noexcept override { return n <= nLast; }
  bool bWriteItem(void* pStorage, const CValueType&) noexcept override {
    if (n == nFailAt) return false;
    std::memcpy(pStorage, &n, sizeof n);
    return true;
  }
  void Next() noexcept override { ++n; }
  int32_t n = 1, nLast, nFailAt;
};

TEST(SequenceObject, FilledFromASourceInItsOrder) {
  for (uint32_t nKind : {1u, 2u, 3u}) {
    Sequence sequence(nKind, kInt32);
    CountingSource source(3);
    ASSERT_TRUE(sequence->bFillFromSource(source));
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), Contents(sequence.p)) << nKind;
  }
  // A failed item stops the fill; the queue's tail is the last node made,
  // so a later push follows it.
  Sequence queue(3, kInt32);
  // Item 1 is stored and the write of item 2 fails, leaving its node at 0; items 3 to 5 are not
  // reached. With the later push the queue pops 1, 0, 9.
  CountingSource failing(5, 2);
  EXPECT_FALSE(queue->bFillFromSource(failing));
  CStackEntry nine;
  nine.SetInt32(9);
  ASSERT_EQ(kSequenceOk, queue->nPush(nine, nullptr, nullptr));
  EXPECT_EQ((std::vector<int32_t>{1, 0, 9}), PopAll(queue.p));
}

// The sanitizer's leak check fails this test when the nodes or their texts
// stay behind.
TEST(SequenceObject, ReleaseFreesNodesThatWereNeverVisited) {
  for (uint32_t nKind : {1u, 2u, 3u}) {
    Sequence sequence(nKind, kText);
    CRefString text;
    text.nAssignWideZ(u"a text long enough to be allocated on its own");
    CStackEntry entry;
    entry.SetString(text);
    ASSERT_TRUE(sequence->bAddOne(entry, nullptr, nullptr));
    ASSERT_TRUE(sequence->bAddOne(entry, nullptr, nullptr));
    // The entry lets go of its text here, and text itself is destroyed before sequence because
    // locals go in reverse order. What the nodes hold is then left for the container's release to
    // free.
    entry.Clear(nullptr);
    EXPECT_EQ(2u, sequence->nCount());
  }
}

TEST(SequenceObject, PairLockHoldsBothContainersInEitherOrder) {
  Sequence a(3, kInt32);
  Sequence b(3, kInt32);
  // Both argument orders are tried, each with a probe on either container, which makes four
  // rounds.
  for (auto [pFirst, pSecond] : {std::pair{a.p, b.p}, std::pair{b.p, a.p}}) {
    for (CSequenceContainer* pProbe : {a.p, b.p}) {
      std::atomic<bool> bCounted{false};
      // Declared outside the lock's scope because it can only be joined after the lock is gone. A
      // join inside would wait forever for a thread that is itself waiting for the lock.
      std::thread prober;
      {
        CSequencePairLock lock(*pFirst, *pSecond);
        prober = std::thread([&] {
          pProbe->nCount();
          bCounted = true;
        });
        // Leaves the probe time to reach nCount and block there. A thread that starts late leaves
        // bCounted false as well, so timing alone cannot make the next check fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_FALSE(bCounted.load());
      }
      prober.join();
      EXPECT_TRUE(bCounted.load());
    }
  }
}

}  // namespace
