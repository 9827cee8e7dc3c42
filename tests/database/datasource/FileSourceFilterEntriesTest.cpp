// The filter entries of the data-file source that take stored bounds or
// never throw, the refusal of an item that is no key, and the check
// whether the current key gives a sort order, checked against the model.
#include "common/values/CTypedValue.h"
#include "database/datasource/FileDataSourceErrors.h"
#include "database/records/RecordBuffer.h"
#include "tests/database/datasource/FileSourceFixture.h"

namespace {

// The filter tests fill the table with Build and compare the record numbers Walk reads with those
// Ordered works out from the model, so both the choice of records and their order are checked.
class FileSourceFilterEntriesTest : public FileDataSourceTest {};

TEST_F(FileSourceFilterEntriesTest, StoredBoundsFilterTheKeyWhichBecomesCurrentAscending) {
  Open(kKeyWithDuplicates | kKeyDescending);
  Build(250);
  const int32_t low = 0, high = 40;
  const auto inside = [&](const SModelRecord& record) { return record.code >= low && record.code <= high; };
  ASSERT_TRUE(source_->bReadByKey(u"Name", kWalkFirst, 1, kReadRecordItself));
  // Name, browsed descending, is made current first, so that the filter call has to change both
  // the key and the browse order for the checks below to hold.
  source_->SetCurrentKey(u"Name", kBrowseDescending);
  ASSERT_EQ(source_->nSetFilterByBounds(u"Code", Bytes(low), 4, Bytes(high), 4, u""), 1);
  EXPECT_EQ(std::u16string(source_->pszGetCurrentKeyName()), u"Code");
  // Ordered with its last argument true sorts by the negated code, so the walk is expected to run
  // from code 40 down to code 0.
  EXPECT_EQ(Walk(nullptr), Ordered(0, inside, true)) << "ascending browse of a descending key";

  // The condition narrows the bounds: a record with code 20 and amount 500 is out, one with amount
  // 501 is in.
  ASSERT_EQ(source_->nSetFilterByBounds(u"Code", Bytes(low), 4, Bytes(high), 4, u"Amount > 500"), 1);
  EXPECT_EQ(Walk(u"Code"),
            Ordered(0, [&](const SModelRecord& record) { return inside(record) && record.amount > 500; }, true));
}

TEST_F(FileSourceFilterEntriesTest, AFilterOnAnItemThatIsNoKeyIsRefusedBeforeAnythingChanges) {
  Open();
  Build(40);
  const int32_t low = 10, high = 20;
  // This filter has to be in force before the refused calls, since the last check walks it to show
  // that they left it alone.
  ASSERT_EQ(source_->nSetFilterByBounds(u"Code", Bytes(low), 4, Bytes(high), 4, u""), 1);
  CTypedValue value;
  value.SetInt32(5);
  // An item without a key and a name that is no item at all raise different codes, and the case of
  // the name makes no difference.
  const struct {
    const char16_t* item;
    uint32_t code;
  } rows[] = {{u"Amount", kErrFilterOnNoKey}, {u"amount", kErrFilterOnNoKey}, {u"Nobody", kErrNotAKeyItem}};
  for (const auto& row : rows) {
    EXPECT_EQ(Raised([&] { source_->nSetFilterByBounds(row.item, Bytes(low), 4, Bytes(high), 4, u""); }).nCode,
              row.code);
    EXPECT_EQ(Raised([&] { source_->nSetFilterByValues(row.item, value, &value, u""); }).nCode, row.code);
  }
  EXPECT_EQ(Walk(u"Code"), Ordered(0, [&](const SModelRecord& record) {
              return record.code >= low && record.code <= high;
            })) << "the filter before stays";
}

TEST_F(FileSourceFilterEntriesTest, TheNonThrowingConditionAndRecordEntriesAnswerZeroWithTheErrorFilled) {
  Open();
  Build(120);
  const auto fromTen = [](const SModelRecord& record) { return record.code >= 10; };
  std::u16string key;
  CXError error;
  ASSERT_EQ(source_->nFilterConditionSafe(u"Code >= 10", &key, &error), 1);
  EXPECT_EQ(key, u"Code");
  EXPECT_EQ(Walk(nullptr), Ordered(0, fromTen));
  // One round passes an error object and one passes null; the cast gives both list elements the
  // same type, which the braced list needs.
  for (CXError* given : {&error, static_cast<CXError*>(nullptr)}) {
    // A known text is put in first, so that a failed call writing to the key would show.
    key = u"left";
    EXPECT_EQ(source_->nFilterConditionSafe(u"Nobody = 3", &key, given), 0);
    EXPECT_EQ(key, u"left");
  }
  EXPECT_NE(error.nCode, 0);
  EXPECT_EQ(Walk(u"Code"), Ordered(0, fromTen)) << "the filter before stays";

  CRecordBuffer* record = source_->pCreateRecordBufferSafe(nullptr);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->llGetRecordNumber(), -1);
  EXPECT_EQ(record->nGetDataSize(), source_->pGetCurrentRecordBuffer()->nGetDataSize());
  // The created buffer belongs to the caller, who gives the reference back.
  record->Release();
}

TEST_F(FileSourceFilterEntriesTest, TheCurrentKeyGivesTheOrderOfItsOwnItemOnly) {
  Open(kKeyWithDuplicates | kKeyDescending);
  int32_t mode = 0;
  EXPECT_EQ(source_->nGetSortOrderOfKey({u"code"}, &mode), 0) << "no current key";
  source_->SetCurrentKey(u"Code", kBrowseAscending);
  const struct {
    std::vector<std::u16string> items;
    // The mode combines the key's own direction with the browse: the descending Code key browsed
    // ascending gives descending, and browsed descending gives ascending.
    int32_t browse, answer, mode;
  } rows[] = {
      {{u"code"}, kBrowseAscending, 1, kBrowseDescending},
      {{u"CODE"}, kBrowseDescending, 1, kBrowseAscending},
      {{u"Code", u"Name"}, kBrowseAscending, 0, 0},
      {{u"Name"}, kBrowseAscending, 0, 0},
      {{}, kBrowseAscending, 0, 0},
  };
  for (const auto& row : rows) {
    // A null name changes the browse order and leaves Code as the current key.
    source_->SetCurrentKey(nullptr, row.browse);
    mode = 0;
    EXPECT_EQ(source_->nGetSortOrderOfKey(row.items, &mode), row.answer) << row.items.size();
    EXPECT_EQ(mode, row.mode) << row.items.size();
  }
  source_->SetCurrentKey(u"Name", kBrowseAscending);
  EXPECT_EQ(source_->nGetSortOrderOfKey({u"name"}, &mode), 1);
  EXPECT_EQ(mode, kBrowseAscending);
}

}  // namespace
