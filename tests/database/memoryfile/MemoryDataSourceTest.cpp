// A data source on a memory file: the file made by the engine core's
// factory, the source by its data-source factory, then records added,
// read in record order and by key, searched, modified, crossed out,
// deleted and counted through the source as on a local file; key
// statistics, per-mille places, filters on a second key, saved positions
// and the file's answers come from the memory file, and what only a
// local file offers is refused as an operation the kind does not have.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/errors/CXError.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/foundation/EngineError.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/memoryfile/MemoryFile.h"
#include "database/records/RecordBuffer.h"
#include "database/records/SourceItem.h"
#include "database/records/SourceMemoItem.h"
#include "database/records/TextMemo.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

// The memos of the records the query layer copies into a memory file
// come from their own data file; here they are plain text memos.
class CTextMemos final : public IRecordFile {
 public:
  IRecordMemo* pCreateMemo(uint32_t) noexcept override { return new CTextMemo(nullptr); }
  IRecordMemo* pReadMemo(CBinaryStream&) noexcept override { return nullptr; }
};

// Each test gets an open memory file with two keys, Id unique and Count with duplicates, and a
// source over it. Fill writes into the source's current record, and the source's add or modify
// call brings it to the file. Walks and searches read records back into the current record, where
// nCurrentId finds them.
class MemoryDataSourceTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    context_ = manager_.pCreateContext();
    description_ = new CFileDescription();
    description_->SetName(u"Result");
    const struct {
      const char16_t* name;
      uint16_t keyWord;
    } items[] = {{u"Id", kKeyUnique}, {u"Count", kKeyWithDuplicates}};
    for (const auto& i : items) {
      auto* item = new CItemDescription(i.name, 5, 4, 1, i.keyWord);
      description_->AddItem(item);
      item->Release();
    }
    auto* note = new CItemDescription(u"Note", 40, 8);  // a text memo
    description_->AddItem(note);
    note->Release();
    // The layout is closed after the last item; the file is then initialized with it and opened
    // before the source is made on both.
    description_->FinishLayout();
    CEngineCore& core = context_->Core();
    file_ = core.pCreatePhysicalFile(u"Result", kPhysicalMemory);
    file_->AddRef();
    file_->Initialize(description_);
    file_->Open(kAccessReadWrite, nullptr, 0);
    source_ = dynamic_cast<CFileDataSource*>(core.pCreateDataSource(u"Result", file_, description_, kSourceFile, 0));
    ASSERT_NE(source_, nullptr);
  }
  void TearDown() override {
    // The source goes before the file and the description it was made on, and the context is given
    // back to the manager last.
    if (source_) source_->ReleaseReference();
    file_->Release();
    description_->Release();
    manager_.ReleaseContext(context_);
    DeviceRootTest::TearDown();
  }
  // Writes the two numbers into the current record only; the memo item is left alone and the file
  // doesn't change.
  void Fill(int32_t id, int32_t count) {
    CRecordBuffer& record = *source_->pGetCurrentRecordBuffer();
    record.WriteRawValue(*description_->pGetItem(0), reinterpret_cast<const uint8_t*>(&id), 4, 0);
    record.WriteRawValue(*description_->pGetItem(1), reinterpret_cast<const uint8_t*>(&count), 4, 0);
  }
  int32_t nCurrentId() const {
    int32_t id = 0;
    std::memcpy(&id, source_->pGetCurrentRecordBuffer()->pGetItemValue(*description_->pGetItem(0), 0), 4);
    return id;
  }
  std::vector<int32_t> IdsByCount() {
    std::vector<int32_t> ids;
    for (bool more = source_->bReadByKey(u"Count", kWalkFirst, 1, kReadRecordItself); more;
         more = source_->bReadByKey(u"Count", kWalkNext, 1, kReadRecordItself))
      ids.push_back(nCurrentId());
    return ids;
  }
  void FillFour() {
    // Added in this order to an empty file, so record numbers equal ids. By Count the order is 2,
    // 4, 3, 1: the two records with 10 stand in the order of their numbers.
    for (const auto& [id, count] : std::vector<std::pair<int32_t, int32_t>>{{1, 30}, {2, 10}, {3, 20}, {4, 10}}) {
      Fill(id, count);
      ASSERT_TRUE(source_->bAddRecord(0));
    }
  }
  std::vector<int32_t> IdsOn(const char16_t* key) {
    std::vector<int32_t> ids;
    for (bool more = source_->bReadByKey(key, kWalkFirst, 1, kReadRecordItself); more;
         more = source_->bReadByKey(key, kWalkNext, 1, kReadRecordItself))
      ids.push_back(nCurrentId());
    return ids;
  }
  // Gives the address of the caller's number, which must outlive the pointer; hence the named
  // constants in the tests.
  static const uint8_t* pBytes(const int32_t& value) { return reinterpret_cast<const uint8_t*>(&value); }
  // A result of 0 means that nothing was raised. Only the engine's error type is caught; another
  // exception goes on to the test framework.
  static uint32_t nRaised(const std::function<void()>& action) {
    try {
      action();
    } catch (const _CXErrorModule7& raised) {
      return uint32_t(raised.Error().nCode);
    }
    return 0;
  }

  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
  CFileDescription* description_ = nullptr;
  CPhysicalFile* file_ = nullptr;
  CFileDataSource* source_ = nullptr;
};

TEST_F(MemoryDataSourceTest, TheSourceWritesReadsAndCountsTheMemoryFile) {
  EXPECT_EQ(source_->nGetKeyCount(), 2u);
  for (const auto& [id, count] : std::vector<std::pair<int32_t, int32_t>>{{1, 30}, {2, 10}, {3, 20}}) {
    Fill(id, count);
    ASSERT_TRUE(source_->bAddRecord(0));
  }
  EXPECT_EQ(source_->wGetRecordCount(), 3);
  EXPECT_EQ(IdsByCount(), (std::vector<int32_t>{2, 3, 1}));

  ASSERT_TRUE(source_->bReadInRecordOrder(kWalkFirst, 1, kReadRecordItself));
  EXPECT_EQ(nCurrentId(), 1);
  ASSERT_TRUE(source_->bReadRecord(3, kReadRecordItself, 0, true));
  EXPECT_EQ(nCurrentId(), 3);

  // 15 lies between the keys 10 and 20. The search reports false but still stands on the next
  // higher entry, record 3 with 20.
  const int32_t sought = 15;
  EXPECT_FALSE(source_->bSearchRange(u"Count", reinterpret_cast<const uint8_t*>(&sought), 4,
                                     kSearchForward | kReadRecordItself, false))
      << "no entry holds the value";
  EXPECT_EQ(nCurrentId(), 3) << "the walk stands on the first entry not below it";
  const int32_t exact = 10;
  EXPECT_TRUE(source_->bSearchRange(u"Count", reinterpret_cast<const uint8_t*>(&exact), 4,
                                    kSearchForward | kReadRecordItself, false));
  EXPECT_EQ(nCurrentId(), 2);

  // The search above left record 2 as the current one, so changing its count from 10 to 40 moves
  // it from first to last in the index.
  Fill(2, 40);
  ASSERT_TRUE(source_->bModifyRecord(0, 0));
  EXPECT_EQ(IdsByCount(), (std::vector<int32_t>{3, 1, 2}));

  Fill(3, 50);
  EXPECT_EQ(nRaised([&] { source_->bAddRecord(0); }), uint32_t(kErrDuplicateKey));
  EXPECT_EQ(source_->wGetRecordCount(), 3);

  // Crossed-out and deleted records both leave the count and the key walk, while their states can
  // still be asked for and differ.
  ASSERT_TRUE(source_->bCross(1));
  EXPECT_EQ(source_->nGetRecordState(1), uint32_t(kStateCrossedOut));
  ASSERT_TRUE(source_->bDeleteAt(3));
  EXPECT_EQ(source_->nGetRecordState(3), uint32_t(kStateDeleted));
  EXPECT_EQ(source_->wGetRecordCount(), 1);
  EXPECT_EQ(IdsByCount(), (std::vector<int32_t>{2}));
}

TEST_F(MemoryDataSourceTest, KeyStatisticsAndCountsComeFromTheMemoryIndexes) {
  FillFour();
  // A key that doesn't exist gives -1 rather than an error. The value 10, held by two records,
  // counts as one duplicate.
  const struct {
    const char16_t* key;
    int64_t entries, duplicates;
  } cases[] = {{u"Count", 4, 1}, {u"Id", 4, 0}, {u"Nothing", -1, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(source_->wGetKeyEntryCount(c.key), c.entries);
    EXPECT_EQ(source_->wGetKeyDuplicateCount(c.key), c.duplicates);
  }
  const int32_t low = 10, high = 20;
  // Both bounds belong to the range: 10, 10 and 20 make 3. A null upper bound leaves the range
  // open, so 20 and 30 make 2.
  EXPECT_EQ(source_->wGetKeyEntryCountInRange(u"Count", pBytes(low), 4, pBytes(high), 4), 3);
  EXPECT_EQ(source_->wGetKeyEntryCountInRange(u"Count", pBytes(high), 4, nullptr, 0), 2);
  EXPECT_TRUE(source_->bItemHasIndex(u"Count"));
  ASSERT_TRUE(source_->bCross(4));
  EXPECT_EQ(source_->wGetKeyEntryCount(u"Count"), 3) << "a crossed-out record leaves the index";
  EXPECT_EQ(source_->wGetKeyDuplicateCount(u"Count"), 0);
}

TEST_F(MemoryDataSourceTest, PerMillePlacesGoThroughTheMemoryFile) {
  FillFour();
  ASSERT_TRUE(source_->bReadRecord(1, kReadRecordItself, 0, true));
  // Without a key the place is counted in record order: 1 * 1000 / 4 = 250.
  EXPECT_EQ(source_->nGetCurrentPosition(nullptr, 0), 250) << "record 1 of 4 in record order";
  ASSERT_TRUE(source_->bSetPosition(nullptr, 1000, 0, 0));
  EXPECT_EQ(nCurrentId(), 4);
  // Count order: 2 (10), 4 (10), 3 (20), 1 (30).
  const struct {
    uint32_t perMille;
    int32_t id;
    int32_t place;
  } cases[] = {{1, 2, 250}, {250, 2, 250}, {251, 4, 500}, {500, 4, 500}, {1000, 1, 1000}};
  // The entry is the per-mille share of the four, rounded up: 250 gives 1, 251 gives 1.004 and so
  // the second, and 1 still gives the first. Reading the place back gives the entry's upper end, 2
  // * 1000 / 4 = 500 for the second.
  for (const auto& c : cases) {
    ASSERT_TRUE(source_->bSetPosition(u"Count", c.perMille, 0, 0)) << c.perMille;
    EXPECT_EQ(nCurrentId(), c.id) << c.perMille;
    EXPECT_EQ(source_->nGetCurrentPosition(u"Count", 0), c.place) << c.perMille;
  }
  EXPECT_FALSE(source_->bReadByKey(u"Count", kWalkNext, 1, kReadRecordItself)) << "the place set is the last entry";
  ASSERT_TRUE(source_->bSetPosition(u"Count", 1, 0, 0));
  // Two entries on from the first, record 2, lead past record 4 to record 3. The distance goes in
  // by address and still reads 2 after the call.
  int64_t count = 2;
  ASSERT_TRUE(source_->bSkip(u"Count", &count));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(nCurrentId(), 3);
}

TEST_F(MemoryDataSourceTest, FiltersOnASecondKeyKeepTheirBounds) {
  FillFour();
  const int32_t low = 10, high = 20, top = 30;
  ASSERT_EQ(source_->pszFilter(u"Count", pBytes(low), 4, pBytes(high), 4, u""), 1);
  EXPECT_EQ(IdsOn(u"Count"), (std::vector<int32_t>{2, 4, 3}));
  // Record 1 with count 30 is left out even though the walk follows Id; the others come in the
  // order of Id, not of the filter key.
  EXPECT_EQ(IdsOn(u"Id"), (std::vector<int32_t>{2, 3, 4})) << "the bounds of the filter key pass the records";
  source_->RemoveFilter(true);
  // Two ranges of a single value each: 10 and 30 pass, while 20 lies between them, which drops
  // record 3. The first filter is removed beforehand.
  const std::vector<uint8_t> ten(pBytes(low), pBytes(low) + 4), thirty(pBytes(top), pBytes(top) + 4);
  ASSERT_EQ(source_->nFilterRanges(u"Count", {{ten, ten}, {thirty, thirty}}), 1);
  EXPECT_EQ(IdsOn(u"Count"), (std::vector<int32_t>{2, 4, 1}));
  EXPECT_EQ(IdsOn(u"Id"), (std::vector<int32_t>{1, 2, 4})) << "any range of the scan keeps a record";
}

TEST_F(MemoryDataSourceTest, TheKeyItemsKeepThePlaceTheValueSearchedAndTheRangeInTheirSearchStates) {
  FillFour();
  EXPECT_EQ(source_->nGetPhysicalKind(), uint32_t(kPhysicalMemory));
  // The same state object serves the whole test: searches, walks and filters on Count show up in
  // it, and bounds set on it directly steer the walk in turn.
  CItemSearchState* count = source_->pFindItem(u"Count")->pGetSearchState();
  ASSERT_NE(count, nullptr) << "a key of a memory file has its search state";
  const int32_t exact = 10;
  ASSERT_TRUE(source_->bSearchRange(u"Count", pBytes(exact), 4, kSearchForward | kReadRecordItself, false));
  EXPECT_EQ(count->nMode(), kSearchExact);
  EXPECT_FALSE(count->SearchValue().empty());
  EXPECT_TRUE(count->bPositioned()) << "the place found is the state's";
  EXPECT_EQ(count->llGetRecordNumber(), source_->wGetCurrentRecordNumber());
  ASSERT_TRUE(source_->bReadByKey(u"Count", kWalkLast, 1, kReadRecordItself));
  EXPECT_EQ(count->llGetRecordNumber(), source_->wGetCurrentRecordNumber());
  source_->CancelSearch(u"Count");
  EXPECT_TRUE(count->SearchValue().empty());

  const int32_t low = 10, high = 20;
  ASSERT_EQ(source_->pszFilter(u"Count", pBytes(low), 4, pBytes(high), 4, u""), 1);
  EXPECT_FALSE(count->LowerBound().empty());
  EXPECT_FALSE(count->UpperBound().empty());
  EXPECT_EQ(IdsOn(u"Count"), (std::vector<int32_t>{2, 4, 3}));
  // The range narrowed in the state: the walk keeps to it.
  const std::vector<uint8_t> lower = count->LowerBound();
  // The bytes come from a copy, because SetBounds replaces the bound they were taken from. The
  // range shrinks from 10 to 20 down to 10 alone, so record 3 drops out.
  count->SetBounds(lower.data(), uint32_t(lower.size()), true, lower.data(), uint32_t(lower.size()), true);
  EXPECT_EQ(IdsOn(u"Count"), (std::vector<int32_t>{2, 4}));
  source_->RemoveFilter(true);
  EXPECT_TRUE(count->LowerBound().empty());
}

TEST_F(MemoryDataSourceTest, ChangingKeyStaysOnTheCurrentRecordOrLeavesTheKeyOutOfTheRange) {
  FillFour();
  const int32_t low = 20, high = 30;
  ASSERT_EQ(source_->pszFilter(u"Count", pBytes(low), 4, pBytes(high), 4, u""), 1);
  // Records 3 and 1 hold 20 and 30, the two bounds, which belong to the range; records 2 and 4
  // hold 10 and lie below it.
  const struct {
    int64_t record;
    bool out;
  } cases[] = {{3, false}, {1, false}, {2, true}, {4, true}};
  for (const auto& c : cases) {
    ASSERT_TRUE(source_->bReadRecord(c.record, kReadRecordItself, 0, true));
    source_->ChangeKey(u"Count", 0);
    EXPECT_EQ(source_->bIsOut(), c.out) << "record " << c.record;
  }
  ASSERT_TRUE(source_->bReadRecord(3, kReadRecordItself, 0, true));
  source_->ChangeKey(u"Count", 0);
  // ChangeKey took the place on the key from record 3, so the next entry after 20 is the one with
  // 30.
  ASSERT_TRUE(source_->bReadByKey(u"Count", kWalkNext, 1, kReadRecordItself));
  EXPECT_EQ(nCurrentId(), 1) << "the walk goes on from the current record";
}

TEST_F(MemoryDataSourceTest, TheRecordCheckTellsWhetherTheKeysEntryIsInItsRange) {
  FillFour();
  const int32_t ten = 10, twenty = 20;
  ASSERT_EQ(source_->pszFilter(u"Count", pBytes(ten), 4, pBytes(ten), 4, u""), 1);
  ASSERT_TRUE(source_->bReadByKey(u"Count", kWalkFirst, 1, kReadRecordItself));
  // bCheckRecord returns true for an entry outside the range, so false is the answer for a record
  // within it.
  EXPECT_FALSE(source_->bCheckRecord(u"Count"));
  EXPECT_TRUE(source_->bIsFound());
  // The filter suspended for a search, the key's entry lies outside it.
  EXPECT_TRUE(source_->bSeekIgnoringFilter(u"Count", pBytes(twenty), 4, kSearchForward | kReadRecordItself));
  EXPECT_EQ(nCurrentId(), 3);
  EXPECT_TRUE(source_->bCheckRecord(u"Count"));
  EXPECT_TRUE(source_->bIsOut());
  EXPECT_FALSE(source_->bIsFound());
  // A place on the key reads the entry there and tells whether it is in the range.
  ASSERT_EQ(source_->pszFilter(u"Count", pBytes(twenty), 4, pBytes(twenty), 4, u""), 1);
  // Places count over the whole index, not just the range: 1 is the first of the four entries,
  // record 2 with 10, outside the filter; 501 rounds up from 2.004 to the third, record 3 with 20.
  ASSERT_TRUE(source_->bSetPosition(u"Count", 1, 0, 0));
  EXPECT_EQ(nCurrentId(), 2);
  EXPECT_FALSE(source_->bIsFound());
  ASSERT_TRUE(source_->bSetPosition(u"Count", 501, 0, 0));
  EXPECT_EQ(nCurrentId(), 3);
  EXPECT_TRUE(source_->bIsFound());
}

TEST_F(MemoryDataSourceTest, SavedPositionsComeBackOnTheMemoryIndex) {
  FillFour();
  // A step of 2 from the start lands on the second entry, record 4. After the restore the next
  // entry is record 3, so the saved place is the entry itself: the key value 10 alone would fit
  // record 2 as well.
  ASSERT_TRUE(source_->bReadByKey(u"Count", kWalkFirst, 2, kReadRecordItself));
  EXPECT_EQ(nCurrentId(), 4);
  const std::unique_ptr<CFilePosition> saved = source_->pSavePosition(u"Count");
  ASSERT_TRUE(source_->bReadByKey(u"Count", kWalkLast, 1, kReadRecordItself));
  source_->RestorePosition(saved.get());
  EXPECT_EQ(nCurrentId(), 4);
  ASSERT_TRUE(source_->bReadByKey(u"Count", kWalkNext, 1, kReadRecordItself));
  EXPECT_EQ(nCurrentId(), 3);
}

TEST_F(MemoryDataSourceTest, MemosAreReadFromTheStoredRecords) {
  // The record is given the address of memos, so it has to be released before memos goes out of
  // scope.
  CTextMemos memos;
  CRecordBuffer* record = CRecordBuffer::pCreate(*description_, &memos);
  const int32_t id = 7, count = 70;
  record->WriteRawValue(*description_->pGetItem(0), pBytes(id), 4, 0);
  record->WriteRawValue(*description_->pGetItem(1), pBytes(count), 4, 0);
  // The 9 counts the bytes of the text without its terminator, and the same length is expected
  // back from the stored memo below.
  record->pGetMemo(0, kKindTextMemo, true)->SetData(reinterpret_cast<const uint8_t*>("note text"), 9);
  record->MarkMemoLoaded(0);
  // The record goes to the file directly, past the source, and becomes number 1. It is released
  // before the read, so the text has to come from what the file holds.
  file_->AddRecord(*record, 0);
  record->Release();

  ASSERT_TRUE(source_->bReadRecord(1, kReadRecordItself, 0, true));
  EXPECT_EQ(nCurrentId(), 7);
  IRecordMemo* memo = source_->pGetMemoItem(u"Note").pGetMemoObject(*source_->pGetCurrentRecordBuffer(), false);
  ASSERT_NE(memo, nullptr);
  uint32_t length = 0;
  const uint8_t* data = memo->pGetData(&length);
  ASSERT_EQ(length, 9u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), length), "note text");
  EXPECT_EQ(source_->LoadMemos(*source_->pGetCurrentRecordBuffer()), 1u);
}

TEST_F(MemoryDataSourceTest, LocalFileOperationsAreRefusedAsUnsupported) {
  FillFour();
  EXPECT_EQ(source_->nGetFileVersion(), 0u);
  int64_t first = -1, last = -1;
  source_->GetNumberRange(&first, &last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);
  EXPECT_FALSE(source_->bSearchFullText(u"Words", u"any", kReadRecordItself)) << "a memory file has no full text";
  // Each call has to raise; one that returned quietly would give 0 from nRaised and fail the
  // comparison. The count afterwards shows that the records are still there.
  const std::pair<const char*, std::function<void()>> refused[] = {
      {"statistics", [&] { source_->bComputeStatistics(u"Count"); }},
      {"index check", [&] { source_->bCheckIndex(u"Count", nullptr); }},
      {"reindex", [&] { source_->Reindex(0, nullptr, 0); }},
      {"record lock", [&] { source_->bLockRecord(1, 0); }},
      {"file lock", [&] { source_->LockFile(0, 0); }},
  };
  for (const auto& [name, action] : refused) EXPECT_EQ(nRaised(action), uint32_t(kErrUnsupportedOperation)) << name;
  EXPECT_EQ(source_->wGetRecordCount(), 4) << "nothing refused changed the file";
}

TEST_F(MemoryDataSourceTest, AReindexByCopyHasNoFileSetToCopyAndDoesNothing) {
  // Without this bit Reindex is refused, as the test before shows; with it the call returns
  // without an error and the records stay.
  constexpr uint32_t kReindexByCopy = 0x1000;
  FillFour();
  EXPECT_EQ(nRaised([&] { source_->Reindex(kReindexByCopy, nullptr, 80); }), 0u);
  EXPECT_EQ(source_->wGetRecordCount(), 4);
}

}  // namespace
