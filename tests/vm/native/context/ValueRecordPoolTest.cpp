// The pool of value records: copies of a template or of the default
// record, pages of 128 records, and pages other than the first given back
// once every record of theirs is returned.
#include <gtest/gtest.h>

#include <vector>

#include "vm/native/context/ValueRecordPool.h"

namespace {

TEST(ValueRecordPool, RecordsCopyTheTemplateOrTheDefault) {
  CValueRecordPool pool;
  CTypedValue* pDefault = pTakeValueRecord(&pool, nullptr);
  ASSERT_NE(pDefault, nullptr);
  EXPECT_TRUE(pDefault->bIsEmpty());
  CTypedValue text;
  text.SetString(u"kept");
  CTypedValue* pCopy = pTakeValueRecord(&pool, &text);
  ASSERT_NE(pCopy, nullptr);
  EXPECT_EQ(pCopy->nType(), text.nType());
  const char16_t* pszText = nullptr;
  pCopy->nGetTextW(&pszText);
  EXPECT_EQ(std::u16string(pszText ? pszText : u""), u"kept");
  EXPECT_EQ(pool.nFreeCount(), kValueRecordsPerPage - 2);
  ReturnValueRecord(&pool, pCopy);  // its string is released (checked by the leak detector)
  ReturnValueRecord(&pool, pDefault);
  EXPECT_EQ(pool.nFreeCount(), kValueRecordsPerPage);
  EXPECT_EQ(pool.nPageCount(), 1u);
}

TEST(ValueRecordPool, SecondPageFreedWithItsLastRecordFirstPageKept) {
  struct SCase {
    uint32_t nTaken;
    uint32_t nPagesWhileTaken;
  } cases[] = {
      {1, 1},
      {kValueRecordsPerPage, 1},       // exactly one full page
      {kValueRecordsPerPage + 1, 2},   // one record on a second page
      {2 * kValueRecordsPerPage + 1, 3},
  };
  for (const SCase& c : cases) {
    CValueRecordPool pool;
    std::vector<CTypedValue*> records;
    for (uint32_t i = 0; i < c.nTaken; ++i) {
      records.push_back(pTakeValueRecord(&pool, nullptr));
      ASSERT_NE(records.back(), nullptr);
    }
    EXPECT_EQ(pool.nPageCount(), c.nPagesWhileTaken) << c.nTaken;
    // Given back newest first: each later page goes as soon as it is empty.
    for (uint32_t i = c.nTaken; i-- > 0;) {
      ReturnValueRecord(&pool, records[i]);
      EXPECT_EQ(pool.nPageCount(), i ? (i + kValueRecordsPerPage - 1) / kValueRecordsPerPage : 1) << c.nTaken << " " << i;
    }
    EXPECT_EQ(pool.nFreeCount(), kValueRecordsPerPage) << c.nTaken;
  }
}

TEST(ValueRecordPool, ForeignAndRepeatedReturnsAreIgnored) {
  CValueRecordPool pool;
  CTypedValue* pRecord = pTakeValueRecord(&pool, nullptr);
  CTypedValue* pOther = pTakeValueRecord(&pool, nullptr);
  ReturnValueRecord(&pool, pRecord);
  ReturnValueRecord(&pool, pRecord);  // already free
  CTypedValue outside;
  ReturnValueRecord(&pool, &outside);  // not from this pool
  ReturnValueRecord(&pool, nullptr);
  EXPECT_EQ(pool.nFreeCount(), kValueRecordsPerPage - 1);
  ReturnValueRecord(&pool, pOther);
  EXPECT_EQ(pool.nFreeCount(), kValueRecordsPerPage);
}

}  // namespace
