// The reindex's scan of the records through a read-ahead view: its block
// size by slot size, and a file of many blocks reindexed through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/LocalFile.h"
#include "database/records/RecordBuffer.h"
#include "tests/common/streams/StreamTestSupport.h"
#include "tests/database/localfile/KeyWalk.h"

namespace {

TEST(ReindexReadAhead, TheBlockHoldsAsManyWholeSlotsAsFitIn256KbAndAtLeastTwo) {
  // The block is the largest multiple of the slot size within 262144 bytes. A slot of 100 fits
  // 2621 times, giving 262100; one of 4009 fits 65 times, giving 260585. 131072 still fits twice,
  // but from 131073 on a block would hold a single slot, and the size is 0, as it is for a slot of
  // 0.
  const struct {
    uint32_t slot, block;
  } rows[] = {{0, 0}, {1, 262144}, {100, 262100}, {4009, 260585}, {131072, 262144}, {131073, 0}, {262144, 0},
              {300000, 0}};
  for (const auto& row : rows) EXPECT_EQ(CDataFile::nReadAheadSize(row.slot), row.block) << row.slot;
}

class ReindexReadAheadTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    description_ = new CFileDescription();
    description_->SetName(u"Wide");
    // A wide record: a few dozen slots to a block.
    auto* count = new CItemDescription(u"Count", 5, 4, 1, kKeyWithDuplicates);
    auto* filler = new CItemDescription(u"Filler", 2, 4000, 1, 0);
    description_->AddItem(count);
    description_->AddItem(filler);
    // The tests still reach both items through the description after these releases, so it holds
    // them itself; what is given up here is the reference that came with new.
    count->Release();
    filler->Release();
    description_->FinishLayout();
  }
  void TearDown() override {
    description_->Release();
    DeviceRootTest::TearDown();
  }
  CFileDescription* description_ = nullptr;
};

TEST_F(ReindexReadAheadTest, AFileOfManyBlocksIsReindexedWithEveryRecordInKeyOrder) {
  constexpr int32_t kRecords = 300;
  CLocalFile file(u"\\App\\wide", 1);
  file.Initialize(description_);
  file.CreateWithPassword(nullptr);
  CRecordBuffer* record = CRecordBuffer::pCreate(*description_);
  // 3999 letters and the zero that ends c_str() make up the 4000 bytes written for each record
  // below.
  const std::string filler(3999, 'x');
  for (int32_t i = 0; i < kRecords; ++i) {
    // 37 and 300 have no common factor, so each value from 0 to 299 comes up once, out of order:
    // 0, 37, 74 and so on, then 33 at i = 9.
    const int32_t count = (i * 37) % kRecords;
    record->WriteRawValue(*description_->pGetItem(0), reinterpret_cast<const uint8_t*>(&count), 4, 0);
    record->WriteRawValue(*description_->pGetItem(1), reinterpret_cast<const uint8_t*>(filler.c_str()), 4000, 0);
    file.AddRecord(*record, 0);
  }
  record->Release();
  // Without this check a narrower record or a larger block could let the test pass while the scan
  // stayed within its first blocks.
  ASSERT_GT(int64_t(kRecords) * description_->nGetStoredRecordSize(),
            3 * int64_t(CDataFile::nReadAheadSize(description_->nGetStoredRecordSize())))
      << "the records span several blocks";

  file.Reindex(0, nullptr, 80, nullptr);
  // Record i + 1 holds (i * 37) mod 300: the key order is the inverse.
  std::vector<int64_t> expected(kRecords);
  // Record 2, written at i = 1, holds 37, so expected[37] is 2.
  for (int32_t i = 0; i < kRecords; ++i) expected[size_t((i * 37) % kRecords)] = i + 1;
  EXPECT_EQ(KeyWalk(file), expected);
  std::u16string report;
  file.VerifyIndex(nullptr, report);
  EXPECT_EQ(report, u"");
  file.Close();
}

TEST_F(ReindexReadAheadTest, AScanReadsTheRecordsThroughTheViewWhileItHoldsIt) {
  constexpr uint8_t kKey[kRecordKeySize] = {};
  CDataFile data(description_);
  data.Create(u"\\App\\wide.fic", kKey);
  SAccessContext context;
  CRecordBuffer* record = CRecordBuffer::pCreate(*description_);
  for (int32_t count = 1; count <= 3; ++count) {
    record->WriteRawValue(*description_->pGetItem(0), reinterpret_cast<const uint8_t*>(&count), 4, 0);
    data.AddRecord(context, *record, 0);
  }
  {
    CDataFile::CReadAheadScan scan(data);
    ASSERT_TRUE(scan.bInPlace());
    // The second scan is constructed without an error but gets no view, while the first keeps its
    // own for the reads below.
    CDataFile::CReadAheadScan nested(data);
    EXPECT_FALSE(nested.bInPlace()) << "one view at a time";
    for (int64_t n = 1; n <= 3; ++n) {
      // The buffer still holds 3 from the last record added, so a read that left it alone would
      // fail at n = 1.
      data.ReadRecord(context, n, record);
      int32_t count = 0;
      std::memcpy(&count, record->pGetItemValue(*description_->pGetItem(0), 0), 4);
      EXPECT_EQ(count, n);
      EXPECT_EQ(data.nRecordState(n), uint32_t(kStateActive));
    }
  }
  record->Release();
}

}  // namespace
