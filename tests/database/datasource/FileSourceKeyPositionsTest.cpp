// Reads on a key that stays out of the current key, positions kept with
// their filter or for one key alone, record-number slots of result rows
// and the duplicate and index questions, checked against the model.
#include <cstring>

#include "database/datasource/FileDataSourceErrors.h"
#include "database/engine/EngineErrors.h"
#include "tests/database/datasource/FileSourceFixture.h"

namespace {

// Several tests keep one key as the current key and read on another, to show that each key holds a
// place of its own.
class FileSourceKeyPositionsTest : public FileDataSourceTest {};

// Turns the null name of a source without a current key into an empty string, as building a string
// from null is undefined.
std::u16string CurrentKey(const CFileDataSource& source) {
  const char16_t* name = source.pszGetCurrentKeyName();
  return name ? name : u"";
}

TEST_F(FileSourceKeyPositionsTest, ReadsOnAGivenKeyWalkItAndLeaveTheCurrentKey) {
  Open();
  Build(200);
  const Numbers byCode = Ordered(0), byName = Ordered(1);
  // Makes Code current and leaves it at byCode[0], the place the read further down has to go on
  // from.
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkFirst, 1, kReadRecordItself));
  ASSERT_TRUE(source_->bReadOnKeyNamed(u"Name", kWalkFirst, 1, kReadRecordItself));
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), byName[0]);
  EXPECT_EQ(Current().name, model_.at(byName[0]).name);
  // The count is a number of steps: two on from byName[0] is byName[2].
  ASSERT_TRUE(source_->bReadOnKeyNamed(u"Name", kWalkNext, 2, kReadRecordItself));
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), byName[2]);
  ASSERT_TRUE(source_->bReadOnKeyRaw(Item(1), kWalkNext, 1, kReadRecordItself));
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), byName[3]);
  EXPECT_EQ(CurrentKey(*source_), u"Code");
  ASSERT_TRUE(source_->bRead(kWalkNext, 1, kReadRecordItself));
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), byCode[1]) << "the current key went on from its own entry";

  // Last with a count of 2 stands one record before the end, so five steps on must run past it.
  EXPECT_FALSE(source_->bReadOnKeyRaw(Item(1), kWalkLast, 2, kReadRecordItself) &&
               source_->bReadOnKeyRaw(Item(1), kWalkNext, 5, kReadRecordItself));
  EXPECT_TRUE(source_->bIsOut()) << "past the end of the key";
  EXPECT_EQ(Raised([&] { source_->bReadOnKeyNamed(u"Amount", kWalkFirst, 1, 0); }).nCode, kErrNotAKeyItem);
  EXPECT_EQ(Raised([&] { source_->bReadOnKeyRaw(Item(2), kWalkFirst, 1, 0); }).nCode, kErrNotAKeyItem);
  source_->RemoveFilter(true);
  // With the filter removed, a read on a named key still raises nothing, whatever it answers.
  EXPECT_EQ(Raised([&] { source_->bReadOnKeyNamed(u"Name", kWalkNext, 1, 0); }).nCode, 0);
}

TEST_F(FileSourceKeyPositionsTest, AGoneToPositionBringsBackTheFilterItWasSavedWith) {
  Open();
  Build(300);
  const int32_t low = 10, high = 30;
  const auto inside = [&](const SModelRecord& record) { return record.code >= low && record.code <= high; };
  const Numbers filtered = Ordered(0, inside);
  // The checks below use the third record and those after it, so the fixed data must leave enough
  // records inside the bounds.
  ASSERT_GT(filtered.size(), 4u);
  ASSERT_EQ(source_->nFilterBetween(u"Code", Bytes(low), 4, Bytes(high), 4, nullptr), 1);
  // A count of 3 from the first record lands on filtered[2], which the restored position has to
  // show again.
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkFirst, 3, kReadRecordItself));
  std::unique_ptr<CFilePosition> saved = source_->pSaveCurrentPosition();
  ASSERT_EQ(saved->key, 0) << "the current key alone";

  source_->RemoveFilter(true);
  // The full walk proves the filter is gone and moves the source off the saved record.
  EXPECT_EQ(Walk(u"Code"), Ordered(0));
  source_->GoToPosition(saved.get(), 0);
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), filtered[2]);
  EXPECT_TRUE(source_->bIsFiltered(u"Code"));
  Numbers rest;
  while (source_->bRead(kWalkNext, 1, kReadRecordItself)) rest.push_back(source_->wGetCurrentRecordNumber());
  EXPECT_EQ(rest, Numbers(filtered.begin() + 3, filtered.end())) << "the bounds came back with the position";

  source_->RemoveFilter(true);
  // The same saved position is used a second time: RestorePosition brings back the record but not
  // the bounds, where GoToPosition brought back both.
  source_->RestorePosition(saved.get());
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), filtered[2]);
  EXPECT_FALSE(source_->bIsFiltered(u"Code")) << "a plain restore leaves the filter as it is";

  // Every key, saved without a current key, keeps a condition too.
  source_->FilterWithCondition([](const CRecordBuffer&) { return false; });
  std::unique_ptr<CFilePosition> every = source_->pSavePosition(nullptr);
  source_->RemoveFilter(true);
  source_->GoToPosition(every.get(), 0);
  // The condition was removed after the save, so a failing read on Name shows that it came back
  // with the position.
  EXPECT_FALSE(source_->bReadByKey(u"Name", kWalkFirst, 1, kReadRecordItself)) << "the condition refuses all";
  source_->GoToPosition(nullptr, 0);
}

TEST_F(FileSourceKeyPositionsTest, AKeyPositionComesBackWithoutMakingItsKeyCurrent) {
  Open();
  Build(200);
  const Numbers byCode = Ordered(0);
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkFirst, 5, kReadRecordItself));
  // Name is made current so that saving and restoring a place on Code can be seen to leave the
  // current key alone.
  source_->SetCurrentKey(u"Name", kBrowseAscending);
  std::unique_ptr<CFilePosition> kept = source_->pSaveKeyPosition(u"Code");
  ASSERT_TRUE(source_->bReadOnKeyNamed(u"Code", kWalkLast, 1, kReadRecordItself));
  // The position is handed over, not lent; kept is empty afterwards and cannot be restored twice.
  source_->RestoreKeyPosition(std::move(kept));
  EXPECT_EQ(CurrentKey(*source_), u"Name");
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), byCode[4]);
  EXPECT_EQ(Current().code, model_.at(byCode[4]).code) << "the working record holds the record of its number";
  EXPECT_FALSE(source_->bIsOut());
  // The read on from byCode[4] to byCode[5] shows that the place in the key came back too, not
  // just the record.
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkNext, 1, kReadRecordItself));
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), byCode[5]);

  // A null position changes nothing.
  source_->RestoreKeyPosition(nullptr);
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), byCode[5]);
  EXPECT_EQ(Raised([&] { source_->pSaveKeyPosition(u"Amount"); }).nCode, kErrNotAKeyItem);
  // A position saved for all keys is not accepted where a position of one key is expected.
  EXPECT_EQ(Raised([&] { source_->RestoreKeyPosition(source_->pSavePosition(u"*")); }).nCode, kErrSourceNotOpen);
}

TEST_F(FileSourceKeyPositionsTest, ARowKeepsTheNumberOfItsRecordInItsSlot) {
  Open();
  Build(60);
  // The binding copies the number and the record, so both stay usable whatever happens to the
  // model later.
  const auto [first, firstRecord] = *model_.begin();
  const int64_t last = model_.rbegin()->first;
  // The row has 16 bytes and a slot takes 8, which sets the limits tried in the table of offsets
  // below.
  CRecordBuffer* row = new CRecordBuffer(16, 0, 0);
  EXPECT_EQ(source_->pDeclareRecordNumberSlot().offset, 0u);
  EXPECT_EQ(source_->nGetRecordNumberSlotSize(), 8u);
  ASSERT_TRUE(source_->bReadRecord(first, 0, 0, true));
  source_->StoreRecordNumber(*row);
  int64_t stored = 0;
  std::memcpy(&stored, row->pGetDataAt(0), 8);
  EXPECT_EQ(stored, first) << "little endian at the slot";
  // Leaves the first record, so that arriving there again can only come from the stored number.
  ASSERT_TRUE(source_->bReadRecord(last, 0, 0, true));
  EXPECT_TRUE(source_->GotoStoredRecordNumber(*row));
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), first);
  EXPECT_EQ(Current().code, firstRecord.code);

  // The mark for no record is -1; going to it answers false and puts the source out.
  source_->StoreNoRecordNumber(*row);
  std::memcpy(&stored, row->pGetDataAt(0), 8);
  EXPECT_EQ(stored, -1);
  EXPECT_FALSE(source_->GotoStoredRecordNumber(*row));
  EXPECT_TRUE(source_->bIsOut());

  // A record deleted since the row was made is no longer there.
  ASSERT_TRUE(source_->bReadRecord(last, 0, 0, true));
  source_->StoreRecordNumber(*row);
  ASSERT_TRUE(source_->bDeleteAt(last));
  EXPECT_FALSE(source_->GotoStoredRecordNumber(*row));
  EXPECT_TRUE(source_->bIsOut());

  // A slot fits if its offset plus 8 is at most 16: 8 gives 16 and fits, 9 gives 17 and does not.
  // The largest offset would wrap round to 7 in 32 bits and must still be refused.
  const struct {
    uint32_t offset;
    bool fits;
  } places[] = {{8, true}, {9, false}, {16, false}, {UINT32_MAX, false}};
  for (const auto& place : places) {
    source_->SetRecordNumberSlotOffset(place.offset);
    EXPECT_EQ(Raised([&] { source_->StoreNoRecordNumber(*row); }).nCode, place.fits ? 0u : kErrInternalFailure)
        << place.offset;
    EXPECT_EQ(Raised([&] { source_->GotoStoredRecordNumber(*row); }).nCode, place.fits ? 0u : kErrInternalFailure)
        << place.offset;
  }
  // Declaring again answers the offset set last and does not assign a new one.
  EXPECT_EQ(source_->pDeclareRecordNumberSlot().offset, UINT32_MAX) << "declared once";
  row->Release();
}

TEST_F(FileSourceKeyPositionsTest, DuplicatesAndIndexesAreAnsweredPerItem) {
  Open();
  Build(150);
  // The statistics are computed before the duplicate counts are asked for.
  ASSERT_TRUE(source_->bComputeStatistics(u"*"));
  // Code becomes current here, so the later check on Name shows that the count changed the key.
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkFirst, 1, kReadRecordItself));
  EXPECT_EQ(source_->wGetDuplicateCount(u"Name"), source_->wGetKeyDuplicateCount(u"Name"));
  EXPECT_GT(source_->wGetDuplicateCount(u"Name"), 0);
  EXPECT_EQ(CurrentKey(*source_), u"Name") << "the key counted becomes current";
  // An item without a key answers -1, which keeps it apart from a key with no duplicates.
  EXPECT_EQ(source_->wGetDuplicateCount(u"Amount"), -1);

  // Names match whatever their case, and a text of digits is answered as well: "1" has an index,
  // while "3" and "4" have none.
  const struct {
    const char16_t* name;
    bool indexed;
  } items[] = {{u"Code", true}, {u"name", true}, {u"Amount", false}, {u"1", true},
               {u"3", false},   {u"4", false},   {u"Nothing", false}};
  for (const auto& item : items) EXPECT_EQ(source_->bItemHasIndex(item.name), item.indexed) << "row " << &item - items;
}

}  // namespace
