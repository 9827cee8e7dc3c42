/*
 * Runs the cursor of an associative array forward, backward and limited to one key, and changes
 * the array while a cursor stands on an element. nFirst and nNext answer 0 while there is a
 * current element, 1 at the end and 2 when a key receiver stops the loop. A cursor is ended with
 * Destroy before its array is released. The fixture's array allows duplicate keys, and Walk
 * collects the visited values so that a test can compare a whole visiting order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/variables/assocarrays/AssocTestSupport.h"
#include "vm/variables/assocarrays/AssociativeCursor.h"
#include "vm/variables/assocarrays/AssociativeErrors.h"

namespace {

class AssociativeCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pArray = pMakeArray(kTypeInt32, kTypeInt32, kAssocDuplicateKeys);
    ASSERT_NE(m_pArray, nullptr);
  }
  void TearDown() override { m_pArray->Release(); }

  // The values the loop visits.
  std::vector<int32_t> Walk(uint32_t nFlags, const CTypedValue* pFilter) {
    std::vector<int32_t> seen;
    CAssociativeCursor* pCursor = CAssociativeCursor::pCreate(m_pArray, nFlags, nullptr, pFilter, nullptr, nullptr);
    EXPECT_NE(pCursor, nullptr);
    if (!pCursor) return seen;
    // Every answer but 0 ends the walk, so an empty array gives an empty list without a special
    // case.
    for (int r = pCursor->nFirst(&m_context, nullptr); r == 0; r = pCursor->nNext(&m_context, nullptr)) {
      CStackEntry value;
      EXPECT_TRUE(pCursor->pCurrent()->bGetPropriete(&value, &m_context, nullptr, 0));
      seen.push_back(value.Get<int32_t>());
    }
    pCursor->Destroy();
    return seen;
  }

  // Two keys other than k that share k's bucket.
  std::vector<int32_t> KeysInSameBucket(int32_t k) {
    std::vector<int32_t> found;
    const uint32_t nBucket = m_pArray->nBucketOf(IntKey(k));
    // The search is bounded: for k = 3 it tries 4 to 1000002. If fewer than two keys share the
    // bucket the list comes back short, which the caller has to check.
    for (int32_t c = k + 1; found.size() < 2 && c < k + 1000000; ++c)
      if (m_pArray->nBucketOf(IntKey(c)) == nBucket) found.push_back(c);
    return found;
  }

  CExecContext m_context;
  CAssociativeArray* m_pArray = nullptr;
};

TEST_F(AssociativeCursorTest, WalksInsertionOrderBothWays) {
  // Key 1 is put twice and makes two elements, so its value 10 appears at both places in the
  // walks.
  for (int32_t k : {5, 1, 9, 1}) ASSERT_TRUE(bPut(*m_pArray, IntKey(k), IntEntry(k * 10), &m_context));
  EXPECT_EQ(Walk(kForEachForward, nullptr), (std::vector<int32_t>{50, 10, 90, 10}));
  EXPECT_EQ(Walk(0, nullptr), (std::vector<int32_t>{10, 90, 10, 50}));
  const CTypedValue one = IntKey(1);
  EXPECT_EQ(Walk(kForEachForward, &one), (std::vector<int32_t>{10, 10}));
  m_pArray->Clear(&m_context);
  EXPECT_TRUE(Walk(kForEachForward, nullptr).empty());
  EXPECT_TRUE(Walk(0, &one).empty());
}

TEST_F(AssociativeCursorTest, LoopRequestThroughTheVariableInterface) {
  ASSERT_TRUE(bPut(*m_pArray, IntKey(2), IntEntry(20), &m_context));
  ASSERT_TRUE(bPut(*m_pArray, IntKey(3), IntEntry(30), &m_context));
  SAssocLoopRequest request;
  request.nLoopFlags = 0;  // backward
  IVariable* pVariable = m_pArray;
  // The interface returns a general iterator; the cast gives access to bGetKey and Destroy of the
  // cursor behind it.
  auto* pCursor = static_cast<CAssociativeCursor*>(pVariable->pCreateForEachIterator(&request, &m_context, nullptr));
  ASSERT_NE(pCursor, nullptr);
  ASSERT_EQ(pCursor->nFirst(&m_context, nullptr), 0);
  CStackEntry key{};
  ASSERT_TRUE(pCursor->bGetKey(&key));
  // Backward starts at the element put last, key 3.
  EXPECT_EQ(key.Get<int32_t>(), 3);
  pCursor->Destroy();
  // A loop variable of a type the elements cannot be assigned to is refused.
  CXError error;
  const CValueType declared(kVtArray, 0);
  // The request only points at the declared type, so the local must live until the call below has
  // returned.
  request.pDeclaredType = &declared;
  EXPECT_EQ(pVariable->pCreateForEachIterator(&request, &m_context, &error), nullptr);
  EXPECT_TRUE(error.bIsError());
}

TEST_F(AssociativeCursorTest, KeyFilterVisitsOnlyItsKeyAlongASharedChain) {
  const std::vector<int32_t> others = KeysInSameBucket(3);
  ASSERT_EQ(others.size(), 2u);
  // The bucket now holds 3, others[0], 3, others[1] in order of insertion. A filter that trusted
  // the bucket alone would also give the values 2 and 4.
  ASSERT_TRUE(bPut(*m_pArray, IntKey(3), IntEntry(1), &m_context));
  ASSERT_TRUE(bPut(*m_pArray, IntKey(others[0]), IntEntry(2), &m_context));
  ASSERT_TRUE(bPut(*m_pArray, IntKey(3), IntEntry(3), &m_context));
  ASSERT_TRUE(bPut(*m_pArray, IntKey(others[1]), IntEntry(4), &m_context));
  const CTypedValue three = IntKey(3);
  EXPECT_EQ(Walk(kForEachForward, &three), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(Walk(0, &three), (std::vector<int32_t>{3, 1}));
  const CTypedValue last = IntKey(others[1]);
  EXPECT_EQ(Walk(0, &last), (std::vector<int32_t>{4}));
  // others[1] is the largest key stored, so the one after it is certainly absent.
  const CTypedValue absent = IntKey(others[1] + 1);
  EXPECT_TRUE(Walk(0, &absent).empty());
}

TEST_F(AssociativeCursorTest, DeletingTheCurrentElementContinuesWithTheNext) {
  for (int32_t k : {1, 2, 3, 4}) ASSERT_TRUE(bPut(*m_pArray, IntKey(k), IntEntry(k), &m_context));
  CXError outside;
  // Without a cursor there is no current element, and the call fails with its own error code
  // instead of picking an element.
  EXPECT_FALSE(m_pArray->bDeleteCurrent(nullptr, &m_context, &outside));
  EXPECT_EQ(outside.nCode, int32_t(kErrAssocNotInLoop));
  CAssociativeArray* pOther = pMakeArray(kTypeInt32, kTypeInt32);
  CAssociativeCursor* pOtherCursor = CAssociativeCursor::pCreate(pOther, kForEachForward, nullptr, nullptr, nullptr, nullptr);
  CXError wrongLoop;
  // A cursor of another array is refused in the same way, although it is a real cursor.
  EXPECT_FALSE(m_pArray->bDeleteCurrent(pOtherCursor, &m_context, &wrongLoop));
  EXPECT_EQ(wrongLoop.nCode, int32_t(kErrAssocNotInLoop));
  pOtherCursor->Destroy();
  pOther->Release();

  std::vector<int32_t> seen;
  CAssociativeCursor* pCursor = CAssociativeCursor::pCreate(m_pArray, kForEachForward, nullptr, nullptr, nullptr, nullptr);
  for (int r = pCursor->nFirst(&m_context, nullptr); r == 0; r = pCursor->nNext(&m_context, nullptr)) {
    CStackEntry value;
    ASSERT_TRUE(pCursor->pCurrent()->bGetPropriete(&value, &m_context, nullptr, 0));
    seen.push_back(value.Get<int32_t>());
    if (value.Get<int32_t>() % 2 == 0) {
      // Deletes 2 in the middle and 4 at the end while the loop stands on them. The next step must
      // still reach 3 after the first deletion and end cleanly after the second.
      EXPECT_TRUE(m_pArray->bDeleteCurrent(pCursor, &m_context, nullptr));
    }
  }
  pCursor->Destroy();
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(Walk(kForEachForward, nullptr), (std::vector<int32_t>{1, 3}));
}

TEST_F(AssociativeCursorTest, AddingDuringTheLoopKeepsTheCurrentElementValid) {
  CAssociativeArray* pArray = pMakeArray(kTypeString, kTypeInt32);
  for (int32_t k = 0; k < 8; ++k) ASSERT_TRUE(bPut(*pArray, IntKey(k), TextEntry(u"first"), &m_context));
  CAssociativeCursor* pCursor = CAssociativeCursor::pCreate(pArray, kForEachForward, nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(pCursor->nFirst(&m_context, nullptr), 0);
  // The ninth element moves every entry to a new, larger allocation.
  ASSERT_TRUE(bPut(*pArray, IntKey(100), TextEntry(u"added"), &m_context));
  ASSERT_EQ(pArray->nCapacity(), 194u);
  CStackEntry changed = TextEntry(u"changed");
  // Writes through the current element after the move. The change must land in the new allocation,
  // which the lookup of key 0 below proves.
  ASSERT_TRUE(pCursor->pCurrent()->bSetPropriete(changed, &m_context, nullptr, 0));
  changed.Clear(&m_context);
  // Starts at 1 because nFirst has already visited an element. The eight first elements and the
  // one added during the loop make 9.
  int nVisited = 1;
  while (pCursor->nNext(&m_context, nullptr) == 0) ++nVisited;
  pCursor->Destroy();
  EXPECT_EQ(nVisited, 9);
  CTypedValue zero = IntKey(0);
  CStackEntry value;
  ASSERT_TRUE(pArray->bGetValue(&value, zero, &m_context, nullptr));
  CRefString text;
  ASSERT_EQ(value.nToRefString(&text, 0), 0);
  EXPECT_EQ(std::u16string(text.pszGet()), u"changed");
  value.Clear(&m_context);
  pArray->Release();
}

TEST_F(AssociativeCursorTest, ClearingOrDeletingDuringTheLoopLeavesNoDanglingElement) {
  CAssociativeArray* pArray = pMakeArray(kTypeString, kTypeInt32);
  for (int32_t k = 0; k < 3; ++k) ASSERT_TRUE(bPut(*pArray, IntKey(k), TextEntry(u"value"), &m_context));
  CAssociativeCursor* pCursor = CAssociativeCursor::pCreate(pArray, kForEachForward, nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(pCursor->nFirst(&m_context, nullptr), 0);
  // Deletes the first of three elements, so the cursor stands on an element that is no longer in
  // the array.
  ASSERT_TRUE(pArray->bDeleteCurrent(pCursor, &m_context, nullptr));
  CStackEntry value{};
  ASSERT_TRUE(pCursor->pCurrent()->bGetPropriete(&value, &m_context, nullptr, 0));  // the released element reads empty
  CRefString text;
  value.nToRefString(&text, 0);
  EXPECT_EQ(std::u16string(text.pszGet()), u"");
  value.Clear(&m_context);
  // Steps on to a live element, so that Clear then takes the current element away as well.
  ASSERT_EQ(pCursor->nNext(&m_context, nullptr), 0);
  pArray->Clear(&m_context);
  ASSERT_TRUE(pCursor->pCurrent()->bGetPropriete(&value, &m_context, nullptr, 0));
  value.nToRefString(&text, 0);
  EXPECT_EQ(std::u16string(text.pszGet()), u"");
  value.Clear(&m_context);
  // With the array emptied under it the cursor reports the ordinary end, not a failure.
  EXPECT_EQ(pCursor->nNext(&m_context, nullptr), 1);
  pCursor->Destroy();
  pArray->Release();
}

class KeyCollector final : public IKeyReceiver {
 public:
  bool bReceiveKey(const CTypedValue& key, CExecContext*, CXError*) noexcept override {
    CRefString text;
    key.nGetRefString(&text);
    m_keys += text.pszGet();
    // Answering false stops the loop. The limit counts characters collected so far: with a limit
    // of 1 the first key "A" already reaches it, while three one-letter keys stay far below 100.
    return m_keys.size() < m_nLimit;
  }
  std::u16string m_keys;
  size_t m_nLimit = 100;
};

TEST_F(AssociativeCursorTest, KeyReceiverGetsTheGivenKeysAndCanStopTheLoop) {
  CAssociativeArray* pArray = pMakeArray(kTypeInt32, kTypeString, 0x10);
  for (const char16_t* k : {u"A", u"b", u"C"}) ASSERT_TRUE(bPut(*pArray, TextKey(k), IntEntry(1), &m_context));
  KeyCollector keys;
  CAssociativeCursor* pCursor = CAssociativeCursor::pCreate(pArray, kForEachForward, nullptr, nullptr, &keys, nullptr);
  int r = pCursor->nFirst(&m_context, nullptr);
  while (r == 0) r = pCursor->nNext(&m_context, nullptr);
  EXPECT_EQ(r, 1);
  // The receiver sees the letters as they were put, with upper and lower case kept.
  EXPECT_EQ(keys.m_keys, u"AbC");
  pCursor->Destroy();
  // The collected text counts towards the limit, so it is emptied before the second loop.
  keys.m_keys.clear();
  keys.m_nLimit = 1;
  pCursor = CAssociativeCursor::pCreate(pArray, kForEachForward, nullptr, nullptr, &keys, nullptr);
  // The stop shows in the answer of nFirst itself, because the first key is handed over there.
  EXPECT_EQ(pCursor->nFirst(&m_context, nullptr), 2);
  pCursor->Destroy();
  pArray->Release();
}

}  // namespace
