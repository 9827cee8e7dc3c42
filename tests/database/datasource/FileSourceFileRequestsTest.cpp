// The requests a data file's source hands on to its physical file: the
// record count bound, the data stream, deleting every record and an
// item's value in a record read by number.
#include "common/values/CTypedValue.h"
#include "database/records/SourceItem.h"
#include "tests/database/datasource/FileSourceFixture.h"

namespace {

// Checks requests that the source answers with the help of its physical file: count bounds, key
// value counts, range checks, values read by record number and deleting the whole content. SetUp
// adds records 1 to 3 with codes 7, 8 and 9 and deletes the third, so the tests have two active
// records and one deleted record that still has its number. Several tests run through tables of
// cases on one source, so the state left by one case is the start of the next.
class FileSourceFileRequestsTest : public FileDataSourceTest {
 protected:
  void SetUp() override {
    FileDataSourceTest::SetUp();
    Open();
    for (const SModelRecord& record : {SModelRecord{7, "seven", 70}, SModelRecord{8, "eight", 80},
                                       SModelRecord{9, "nine", 90}}) {
      Fill(record);
      ASSERT_TRUE(source_->bAddRecord(0));
    }
    ASSERT_TRUE(source_->bDeleteAt(3));
  }
};

TEST_F(FileSourceFileRequestsTest, ARecordNumberIsBeyondTheCountFromTheTotalOfRecordsOn) {
  // The answer is true from number 3 on because the bound is the total of three records, not the
  // two active ones.
  const struct {
    int64_t number;
    bool beyond;
  } cases[] = {{0, false}, {2, false}, {3, true} /* the deleted record counts */, {4, true}};
  for (const auto& c : cases) EXPECT_EQ(source_->nFileRequestB(c.number), c.beyond) << c.number;
  EXPECT_TRUE(source_->bHasDataStream());
  EXPECT_EQ(source_->nFileRequestA(1), 0u) << "a local file has nothing to do";
}

TEST_F(FileSourceFileRequestsTest, AKeyValueIsCheckedAgainstTheCountsOfItsRecords) {
  // A bound of -1 is not checked. Code 7 has one active record, so it fails a minimum of 2 and a
  // maximum of 0; code 9 counts none, so it fails a minimum of 1 and meets a maximum of 0.
  const struct {
    int32_t code;
    int64_t minimum, maximum;
    bool within, found;
  } cases[] = {{7, 1, -1, true, true},    {7, 2, -1, false, true}, {7, -1, 0, false, true},
               {7, 1, 1, true, true},     {9, 1, -1, false, false} /* its record is deleted */,
               {9, -1, 0, true, false},   {4, -1, -1, true, false}};
  for (const auto& c : cases) {
    // Starts as the opposite of what is expected, so the check below fails if the call does not
    // set it.
    bool found = !c.found;
    EXPECT_EQ(source_->bCheckKeyValue(Item(0), Bytes(c.code), 4, c.minimum, c.maximum, &found), c.within)
        << c.code << " " << c.minimum << " " << c.maximum;
    // With neither bound given, the test expects nothing of the found flag.
    if (c.minimum != -1 || c.maximum != -1) {
      EXPECT_EQ(found, c.found) << c.code;
    }
  }
  EXPECT_EQ(source_->nKeyQuery(u"Name"), 0) << "a local file tells nothing of its keys";
  EXPECT_EQ(source_->pGetItemByNameOrNumber(u"").pGetDescription(), &Item(1)) << "the item named last";
  EXPECT_EQ(Raised([&] { source_->nKeyQuery(u"Nothing"); }).nCode, 71036);
}

TEST_F(FileSourceFileRequestsTest, TheMemorySizeCountsTheSourceAndItsWorkingRecord) {
  // Asked through the base type, the size still has to be that of the file's source plus its
  // working record.
  const CDataSource& source = *source_;
  const uint32_t record = source_->pGetCurrentRecordBuffer()->nGetMemorySize();
  EXPECT_GT(record, source_->pGetCurrentRecordBuffer()->nGetDataSize());
  EXPECT_EQ(source.nGetMemorySize(), sizeof(CFileDataSource) + record);
}

TEST_F(FileSourceFileRequestsTest, TheRecordCheckTellsWhetherTheKeysEntryIsInItsRange) {
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkFirst, 1, kReadRecordItself));
  EXPECT_FALSE(source_->bCheckRecord(u"Code")) << "no filter: never out";
  EXPECT_TRUE(source_->bIsFound());
  const int32_t seven = 7, eight = 8;
  // The range from 7 to 7 leaves one entry, and the read below stands on it, so the check finds it
  // inside.
  source_->nFilterBetween(u"Code", Bytes(seven), 4, Bytes(seven), 4, nullptr);
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkFirst, 1, kReadRecordItself));
  EXPECT_FALSE(source_->bCheckRecord(nullptr));
  EXPECT_FALSE(source_->bIsOut());
  EXPECT_TRUE(source_->bIsFound());
  // The filter suspended for a search, the key's entry lies outside it.
  source_->bSeekIgnoringFilter(u"Code", Bytes(eight), 4, kSearchForward);
  EXPECT_TRUE(source_->bCheckRecord(u"Code"));
  // The check does more than answer: for the entry of 8, outside the range 7 to 7, the source is
  // now out and no longer found.
  EXPECT_TRUE(source_->bIsOut());
  EXPECT_FALSE(source_->bIsFound());
  EXPECT_EQ(Raised([&] { source_->bCheckRecord(u"Amount"); }).nCode, 71032) << "no key";
}

TEST_F(FileSourceFileRequestsTest, AnItemValueIsReadFromTheRecordOfTheNumberOnly) {
  // Makes record 1 current, so the checks after the loop can tell that reading values of other
  // records did not move the source.
  ASSERT_TRUE(source_->bReadRecord(1, 0, 0, true));
  const struct {
    int64_t number;
    bool read;
    int32_t code;
  } cases[] = {{2, true, 8}, {1, true, 7}, {3, false, -1} /* deleted */, {4, false, -1}};
  for (const auto& c : cases) {
    CTypedValue value;
    EXPECT_EQ(source_->bGetItemValueOfRecord(u"Code", c.number, value), c.read) << c.number;
    // Holds for the deleted and the missing record too: the value has the buffer type although
    // nothing was read.
    EXPECT_EQ(value.nLowType(), kTypeBuffer) << "the stored bytes";
    EXPECT_EQ(StoredInt32(value), c.code) << c.number;
  }
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), 1) << "the current record stays";
  EXPECT_EQ(Current().code, 7);
  CTypedValue value;
  EXPECT_EQ(Raised([&] { source_->bGetItemValueOfRecord(u"Nothing", 1, value); }).nCode, 71036);
}

TEST_F(FileSourceFileRequestsTest, AReadByNumberAnswersWhetherTheSourceStandsOnARecord) {
  // The last case reads record 2 again after two failures, which shows that a good read clears the
  // out state and leaves code 8 in the working record.
  const struct {
    int64_t number;
    bool read;
  } cases[] = {{2, true}, {1, true}, {3, false} /* deleted */, {4, false}, {2, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(source_->bReadRecordByNumber(c.number, 0, 0, true), c.read) << c.number;
    EXPECT_EQ(source_->bIsOut(), !c.read) << c.number;
  }
  EXPECT_EQ(Current().code, 8);
}

TEST_F(FileSourceFileRequestsTest, DeletingEveryRecordEmptiesTheFileAndItsKeys) {
  // Puts the key on an entry first, so that there is a place for the deletion to take away.
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkFirst, 1, kReadRecordItself));
  ASSERT_TRUE(source_->bIsKeyPositionedAt(0));
  source_->DeleteAllRecords();
  EXPECT_FALSE(source_->bIsKeyPositionedAt(0)) << "no entry is left to stand on";
  EXPECT_FALSE(source_->pGetKeyCursorAt(0)->bIsPositioned());
  EXPECT_TRUE(source_->bIsOut());
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), -1);
  EXPECT_EQ(source_->wGetRecordCount(), 0);
  EXPECT_EQ(source_->wGetKeyEntryCountInRangeNoSelect(u"Code", nullptr, 0, nullptr, 0), 0);
  EXPECT_FALSE(source_->bReadByKey(u"Code", kWalkFirst, 1, kReadRecordItself));
  EXPECT_FALSE(source_->bReadRecord(1, 0, 0, true));
  // With a total of 0 even number 0 is beyond the count, while it was within it for the three
  // records of SetUp.
  EXPECT_TRUE(source_->nFileRequestB(0));
  Fill({5, "five", 50});
  ASSERT_TRUE(source_->bAddRecord(0));
  // The model is replaced by the one new record, under the number the source reports and not an
  // assumed one.
  model_ = {{source_->wGetCurrentRecordNumber(), {5, "five", 50}}};
  // The walk finds this record alone, so no entry of the deleted records is left in the key.
  EXPECT_EQ(Walk(u"Code"), Numbers{source_->wGetCurrentRecordNumber()});
}

}  // namespace
