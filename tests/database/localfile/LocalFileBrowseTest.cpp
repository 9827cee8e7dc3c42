// Walks of a local file: in key order within a range, in record order
// over the active records, over a count of entries, and seeks of a value;
// every walk ends with end of file.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/records/RecordBuffer.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

// Gives each test an open, empty file with one key, Count, at rank 0, which allows duplicates.
// Note is item 1 and no key, there for the calls that must refuse such an item. Records added to
// the new file are numbered from 1 in the order of the values, and the expected lists rely on
// that.
class LocalFileBrowseTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    description_ = new CFileDescription();
    description_->SetName(u"Orders");
    for (auto* item :
         {new CItemDescription(u"Count", 5, 4, 1, kKeyWithDuplicates), new CItemDescription(u"Note", 5, 4)}) {
      description_->AddItem(item);
      item->Release();
    }
    description_->FinishLayout();
    file_ = std::make_unique<CLocalFile>(u"\\App\\orders", 1);
    file_->Initialize(description_);
    file_->Create(SCreationParameters{});
  }
  void TearDown() override {
    // The files are deleted while the object that knows their paths still exists.
    file_->DeleteFiles();
    file_.reset();
    description_->Release();
    DeviceRootTest::TearDown();
  }
  const CItemDescription& Item() const { return *description_->pGetItem(0); }
  void Add(std::initializer_list<int32_t> counts) {
    for (const int32_t count : counts) {
      CRecordBuffer* record = CRecordBuffer::pCreate(*description_);
      record->WriteRawValue(Item(), reinterpret_cast<const uint8_t*>(&count), 4, 0);
      file_->AddRecord(*record, 0);
      record->Release();
    }
  }
  // Turns a count into the key bytes the tree compares, for use as a range bound or a searched
  // value. The buffer is cut to the number of bytes that BuildSearchKey returns.
  std::vector<uint8_t> Image(int32_t count) {
    std::vector<uint8_t> image;
    image.resize(file_->BuildSearchKey(Item(), reinterpret_cast<const uint8_t*>(&count), 4, image));
    return image;
  }
  // The records a walk reaches until its end of file: it starts with
  // first or last, or, for next and previous, with the range read of the
  // lower or upper bound.
  std::vector<int64_t> Walk(SKeyBrowse& browse, uint32_t first) {
    // Stays empty when the first placement already meets the end of file, which is how a range
    // without entries shows up.
    std::vector<int64_t> records;
    const bool forward = first == kStepFirst || first == kStepNext;
    try {
      if (first == kStepFirst || first == kStepLast) {
        file_->ReadInOrder(0, browse, first);
      } else if (forward) {
        file_->ReadFirstInRange(0, browse);
      } else {
        file_->ReadLastInRange(0, browse);
      }
      // The range reads leave their result in the cursor, so both ways of starting take the first
      // record from there.
      records.push_back(browse.Cursor().recordNumber);
      const uint32_t move = forward ? kStepNext : kStepPrevious;
      // The loop has no condition because the end of file exception is what ends it.
      for (;;) records.push_back(file_->ReadInOrder(0, browse, move));
    } catch (const CXException_EOF&) {
    }
    return records;
  }
  SKeyBrowse Range(int32_t lower, int32_t upper) {
    SKeyBrowse browse;
    browse.SetRange(Image(lower), Image(upper));
    // The bounds count only while this flag is set: with it cleared, CheckRecord lets every entry
    // pass.
    browse.filtered = true;
    return browse;
  }

  CFileDescription* description_ = nullptr;
  std::unique_ptr<CLocalFile> file_;
};

TEST_F(LocalFileBrowseTest, AnEmptyFileEndsEveryWalkAtOnce) {
  SKeyBrowse browse;
  EXPECT_THROW(file_->ReadInOrder(0, browse, kStepFirst), CXException_EOF);
  EXPECT_THROW(file_->ReadLastInRange(0, browse), CXException_EOF);
  EXPECT_THROW(file_->ReadInOrder(int64_t(-1), kStepLast), CXException_EOF);
  // The plain step reports an empty file as -1, where the reads above throw.
  EXPECT_EQ(file_->nSequentialStep(-1, kStepFirst), -1);
  EXPECT_EQ(file_->nSequentialStep(-1, kStepLast), -1);
}

TEST_F(LocalFileBrowseTest, AKeyWalkKeepsToItsRangeBothWays) {
  // Records 1 to 6 get these counts, so the key order is -3, 0, 5, 5, 9, 20, or records 2, 4, 1,
  // 5, 6, 3. The two fives stand in the order of their record numbers, and a backward walk meets
  // them reversed.
  Add({5, -3, 20, 0, 5, 9});
  SKeyBrowse all;
  EXPECT_EQ(Walk(all, kStepFirst), (std::vector<int64_t>{2, 4, 1, 5, 6, 3}));
  EXPECT_EQ(Walk(all, kStepLast), (std::vector<int64_t>{3, 6, 5, 1, 4, 2}));
  // Both bounds belong to the range; first and last place on them.
  const struct {
    int32_t lower, upper;
    uint32_t first;
    // Bounds need not exist as keys: 1..8 finds both fives, and 6..8 falls between 5 and 9 and
    // ends at once.
    std::vector<int64_t> records;
  } rows[] = {{0, 5, kStepNext, {4, 1, 5}},   {0, 5, kStepPrevious, {5, 1, 4}}, {0, 5, kStepFirst, {4, 1, 5}},
              {1, 8, kStepNext, {1, 5}},      {6, 8, kStepNext, {}},            {6, 8, kStepPrevious, {}},
              {-3, -3, kStepLast, {2}},       {21, 30, kStepFirst, {}}};
  for (const auto& row : rows) {
    SKeyBrowse browse = Range(row.lower, row.upper);
    EXPECT_EQ(Walk(browse, row.first), row.records) << row.lower << ".." << row.upper << " " << row.first;
  }
}

TEST_F(LocalFileBrowseTest, AWalkGoesOnPastARecordAddedToItsPageMeanwhile) {
  Add({10, 20, 30, 40});
  // Each walk takes two steps, a record is added (record 5, then 6),
  // which writes the key page the walk stands on again, and the walk goes
  // on to its end.
  const struct {
    uint32_t first, move;
    int32_t added;
    // The rows build on each other. The first walk stands on 20 when 25 arrives as record 5 and
    // must meet it next. The second comes down from 40 to 30 when 15 arrives as record 6, and
    // passes 25, 20 and 15 before 10.
    std::vector<int64_t> records;
  } walks[] = {{kStepFirst, kStepNext, 25, {1, 2, 5, 3, 4}}, {kStepLast, kStepPrevious, 15, {4, 3, 5, 2, 6, 1}}};
  for (const auto& walk : walks) {
    SCOPED_TRACE(walk.move);
    SKeyBrowse browse;
    std::vector<int64_t> records{file_->ReadInOrder(0, browse, walk.first)};
    records.push_back(file_->ReadInOrder(0, browse, walk.move));
    Add({walk.added});
    try {
      for (;;) records.push_back(file_->ReadInOrder(0, browse, walk.move));
    } catch (const CXException_EOF&) {
    }
    EXPECT_EQ(records, walk.records);
  }
}

TEST_F(LocalFileBrowseTest, ARecordOrderWalkPassesOverRecordsThatAreNotActive) {
  Add({1, 2, 3, 4, 5});
  for (const int64_t number : {int64_t(2), int64_t(5)}) {
    CRecordBuffer* record = file_->ReadRecord(number, nullptr);
    // Record 2 is deleted and record 5 crossed out, two different ways of not being active; 1, 3
    // and 4 remain.
    number == 2 ? file_->DeleteRecord(*record) : file_->CrossRecord(*record, 0);
    record->Release();
  }
  const struct {
    int64_t current;
    uint32_t direction;
    // A start that is not active moves on in the direction of the step: current on 2 gives 3, and
    // current on 5 finds nothing after it. Starts outside the file work too, 0 going forward to 1
    // and 9 going back to 4.
    int64_t record;  // -1: end of file
  } rows[] = {{-1, kStepFirst, 1}, {-1, kStepLast, 4},    {1, kStepNext, 3},     {4, kStepNext, -1},
              {3, kStepPrevious, 1}, {1, kStepPrevious, -1}, {2, kStepCurrent, 3}, {5, kStepCurrent, -1},
              {0, kStepNext, 1},   {9, kStepPrevious, 4}};
  for (const auto& row : rows) {
    int64_t reached = -1;
    try {
      reached = file_->ReadInOrder(row.current, row.direction);
    } catch (const CXException_EOF&) {
    }
    EXPECT_EQ(reached, row.record) << row.current << " " << row.direction;
  }
  // The steps themselves count slots, free or not.
  const struct {
    int64_t current;
    uint32_t direction;
    // Deleted and crossed-out slots count here, so last gives 5 where the read above gives 4.
    // Stepping off either end returns -1.
    int64_t record;
  } steps[] = {{3, kStepFirst, 1}, {3, kStepLast, 5}, {4, kStepNext, 5}, {5, kStepNext, -1},
               {2, kStepPrevious, 1}, {1, kStepPrevious, -1}, {3, kStepCurrent, 3}};
  for (const auto& step : steps)
    EXPECT_EQ(file_->nSequentialStep(step.current, step.direction), step.record) << step.current << step.direction;
}

TEST_F(LocalFileBrowseTest, SkippingPassesEntriesOfTheRangeAndStopsOnTheLastAtItsEnd) {
  Add({5, -3, 20, 0, 5, 9});
  // Within 0..9 lie records 4, 1, 5 and 6, with the values 0, 5, 5 and 9.
  SKeyBrowse browse = Range(0, 9);
  file_->ReadFirstInRange(0, browse);
  // Starts at -1 so that the 0 expected next proves the count was written.
  int64_t skipped = -1;
  EXPECT_EQ(file_->SkipRecords(0, browse, kStepNext, 0, &skipped), 4);
  EXPECT_EQ(skipped, 0);
  EXPECT_EQ(file_->SkipRecords(0, browse, kStepNext, 2, &skipped), 5);
  EXPECT_EQ(skipped, 2);
  // From record 5 one entry is left, so the skip of 5 throws but still reports 1 and leaves the
  // cursor on record 6. The backward skip then starts from there: 5, 1, 4.
  EXPECT_THROW(file_->SkipRecords(0, browse, kStepNext, 5, &skipped), CXException_EOF);
  EXPECT_EQ(skipped, 1) << "only 9 is left inside the range";
  EXPECT_EQ(browse.Cursor().recordNumber, 6);
  EXPECT_EQ(file_->SkipRecords(0, browse, kStepPrevious, 3, &skipped), 4);
  EXPECT_EQ(skipped, 3);
}

// kSeekForward takes the first entry at or above the value, and without it the seek takes the last
// one at or below: for 5 that is record 1 or record 5, for 6 it is the 9 or the second 5. With a
// range, a value beyond the far end is brought to the nearest bound, so -9 forward lands on 0 and
// 30 backward on 9, but -9 backward finds nothing.
TEST_F(LocalFileBrowseTest, ASeekPlacesOnTheFirstOrLastEntryThatDoesNotComeBeforeTheValue) {
  Add({5, -3, 20, 0, 5, 9});
  const struct {
    int32_t value;
    uint32_t options;
    bool ranged;
    int64_t record;  // -1: end of file
  } rows[] = {{5, kSeekForward, false, 1},  {5, 0, false, 5},          {6, kSeekForward, false, 6},
              {6, 0, false, 5},             {21, kSeekForward, false, -1}, {-4, 0, false, -1},
              {-9, kSeekForward, true, 4},  {30, 0, true, 6},          {-9, 0, true, -1}};
  for (const auto& row : rows) {
    SKeyBrowse browse = row.ranged ? Range(0, 9) : SKeyBrowse{};
    // Kept to show that the seek moves the cursor without changing the bounds, also when it ends
    // in end of file.
    const SKeyBrowse before = browse;
    std::vector<uint8_t> compared;
    int64_t reached = -1;
    try {
      file_->ReadSeek(0, browse, reinterpret_cast<const uint8_t*>(&row.value), 4, row.options, &compared);
      reached = browse.Cursor().recordNumber;
    } catch (const CXException_EOF&) {
    }
    EXPECT_EQ(reached, row.record) << row.value << " " << row.options << " " << row.ranged;
    EXPECT_EQ(compared, Image(row.value)) << "an exact seek compares the whole key";
    EXPECT_EQ(browse.Lower(), before.Lower()) << "the range is kept";
    EXPECT_EQ(browse.Upper(), before.Upper());
  }
}

TEST_F(LocalFileBrowseTest, ARangeSetOnAKeyItemBoundsItsWalkAndAnItemThatIsNoKeyIsRefused) {
  Add({5, -3, 20, 0, 5, 9});
  const int32_t low = 0, high = 5;
  const auto* lower = reinterpret_cast<const uint8_t*>(&low);
  const auto* upper = reinterpret_cast<const uint8_t*>(&high);
  SKeyBrowse browse;
  file_->FilterRange(Item(), browse, lower, 4, upper, 4);
  EXPECT_EQ(Walk(browse, kStepFirst), (std::vector<int64_t>{4, 1, 5}));
  // Sets the range by key rank and returns the key's name. The null upper value replaces the
  // earlier bound of 5, so 9 and 20 come back, while the lower bound of 0 still keeps out -3.
  EXPECT_EQ(file_->pszSetKeyRange(0, browse, lower, 4, nullptr, 0), u"Count");
  EXPECT_EQ(Walk(browse, kStepLast), (std::vector<int64_t>{3, 6, 5, 1, 4})) << "an open upper end";
  try {
    file_->FilterRange(*description_->pGetItem(1), browse, lower, 4, upper, 4);
    ADD_FAILURE() << "no error";
  } catch (const _CXErrorModule7& error) {
    EXPECT_EQ(uint32_t(error.Error().nCode), uint32_t(kErrNotAKey));
  }
}

TEST_F(LocalFileBrowseTest, ARecordsKeyValueComparesWithKeyBytesInTheTreesOrder) {
  Add({5});
  CRecordBuffer* record = file_->ReadRecord(1, nullptr);
  // The negative bound matters: -7 is stored as F9 FF FF FF, which would compare above the stored
  // 05 00 00 00, yet the record's 5 must come out greater.
  const struct {
    int32_t bound;
    int sign;
  } rows[] = {{-7, 1}, {4, 1}, {5, 0}, {6, -1}, {2000000000, -1}};
  for (const auto& row : rows) {
    const std::vector<uint8_t> image = Image(row.bound);
    const int order = file_->nCompareKeyWithBytes(Item(), *record, image.data(), uint32_t(image.size()));
    // Reduces the result to -1, 0 or 1, since the test relies on its sign and not on its size.
    EXPECT_EQ((order > 0) - (order < 0), row.sign) << row.bound;
  }
  EXPECT_EQ(file_->nCompareKeyWithBytes(Item(), *record, nullptr, 0), 0) << "no bytes: equal";
  const std::vector<uint8_t> five = Image(5);
  EXPECT_THROW(file_->nCompareKeyWithBytes(*description_->pGetItem(1), *record, five.data(), 4), _CXErrorModule7);
  record->Release();
}

TEST_F(LocalFileBrowseTest, TwoRecordsKeyValuesCompareInTheTreesOrder) {
  Add({-3, 5, 5, 2000000000});
  const struct {
    int64_t a, b;
    // Records 2 and 3 hold the same value and compare equal: the record number takes no part.
    int sign;
  } rows[] = {{1, 2, -1}, {2, 1, 1}, {2, 3, 0}, {3, 4, -1}, {4, 1, 1}};
  for (const auto& row : rows) {
    CRecordBuffer* a = file_->ReadRecord(row.a, nullptr);
    CRecordBuffer* b = file_->ReadRecord(row.b, nullptr);
    const int order = file_->nCompareKeys(Item(), *a, *b);
    EXPECT_EQ((order > 0) - (order < 0), row.sign) << row.a << " " << row.b;
    // Checked in one row, where both records are already at hand.
    if (row.a == 1 && row.b == 2) {
      EXPECT_THROW(file_->nCompareKeys(*description_->pGetItem(1), *a, *b), _CXErrorModule7) << "no key";
    }
    a->Release();
    b->Release();
  }
}

TEST_F(LocalFileBrowseTest, ARestoredPositionWhoseRecordWentLandsOnTheRecordThatTookItsPlace) {
  Add({5, -3, 20, 0, 5, 9});
  SKeyBrowse browse;
  file_->ReadInOrder(0, browse, kStepFirst);
  file_->SkipRecords(0, browse, kStepNext, 2, nullptr);
  // From record 2 two entries on the key are passed, 0 and then the first 5, which is record 1.
  ASSERT_EQ(browse.Cursor().recordNumber, 1);
  // A copy, because RestorePosition is handed the browse by pointer and the position is needed
  // again after the deletions.
  const SKeyBrowse saved = browse;
  EXPECT_EQ(file_->RestorePosition(0, &browse, 1), 1);
  for (const int64_t number : {int64_t(1), int64_t(6)}) {
    CRecordBuffer* record = file_->ReadRecord(number, nullptr);
    file_->DeleteRecord(*record);
    record->Release();
  }
  browse = saved;
  // Record 1 was the first of the two fives, so its place on the key goes to record 5, the other
  // one.
  EXPECT_EQ(file_->RestorePosition(0, &browse, 1), 5) << "the next entry on the key";
  // Without a key: the nearest active record after the saved one, else
  // the one before it.
  EXPECT_EQ(file_->RestorePosition(-1, nullptr, 1), 2);
  // Record 6 is gone and nothing follows it, so the search turns back to 5. A saved record that is
  // still active, like 3 below, is returned itself.
  EXPECT_EQ(file_->RestorePosition(-1, nullptr, 6), 5);
  EXPECT_EQ(file_->RestorePosition(-1, nullptr, 3), 3);
  EXPECT_THROW(file_->RestorePosition(-1, nullptr, -1), CXException_EOF);
  browse = Range(6, 8);
  // Takes the position alone, keeping the range 6..8. The entry found there is again a 5, below
  // the lower bound.
  browse.Cursor() = saved.Cursor();
  EXPECT_THROW(file_->RestorePosition(0, &browse, 1), CXException_EOF) << "the entry found lies outside the range";
}

TEST_F(LocalFileBrowseTest, TheEntryIsTestedAgainstTheValueSearchedAndTheRange) {
  Add({5, -3, 9, 0});
  // Key order: -3, 0, 5, 9.
  const struct {
    // One row for each entry in key order, tested against the searched value 5 and the range 0..5:
    // -3 fails both, 0 passes the range alone, 5 passes both and 9 fails both.
    bool value, range;
  } rows[] = {{false, false}, {false, true}, {true, true}, {false, false}};
  SKeyBrowse walk;
  file_->ReadInOrder(0, walk, kStepFirst);
  for (const auto& row : rows) {
    SKeyBrowse browse = Range(0, 5);
    browse.Cursor() = walk.Cursor();
    browse.SetSearched(Image(5), true);
    // Start as the opposite of what is expected, so a result that was not written fails the test.
    bool value = !row.value, range = !row.range;
    file_->CheckRecord(0, browse, &value, &range);
    EXPECT_EQ(value, row.value) << walk.Cursor().recordNumber;
    EXPECT_EQ(range, row.range) << walk.Cursor().recordNumber;
    EXPECT_EQ(file_->bCheckRecordItems(0, browse), row.value && row.range) << "both tests must pass";
    // The checks must leave no lock held behind them.
    EXPECT_EQ(file_->nLockDepth(), 0);
    browse.EndSearch();
    browse.filtered = false;
    file_->CheckRecord(0, browse, &value, &range);
    EXPECT_TRUE(value && range) << "without a value searched or a range every entry passes";
    // Record 3 holds 9, the last entry; a step beyond it would throw end of file.
    if (walk.Cursor().recordNumber != 3) file_->ReadInOrder(0, walk, kStepNext);
  }
}

TEST_F(LocalFileBrowseTest, ARankThatNamesNoKeyIsRefused) {
  SKeyBrowse browse;
  try {
    // The file has one key, at rank 0. It is also empty, so the refusal of the rank must come
    // instead of an end of file.
    file_->ReadInOrder(1, browse, kStepFirst);
    ADD_FAILURE() << "no error";
  } catch (const _CXErrorModule7& error) {
    EXPECT_EQ(uint32_t(error.Error().nCode), uint32_t(kErrNotAKey));
  }
}

}  // namespace
