// Writes of a local data file through its data source: the write access
// they (and the statistics) need, the automatic identifier a write may
// keep, and what deleting or crossing out the current record leaves in
// the working record.
#include <cstring>
#include <functional>
#include <string>

#include "database/datasource/FileDataSource.h"
#include "database/localfile/PhysicalFile.h"
#include "database/records/RecordBuffer.h"
#include "database/records/SourceItem.h"
#include "tests/database/engine/EngineCoreFixture.h"

namespace {

// Exercises adding, modifying, deleting and crossing out records on a real local file with two
// items, an automatic identifier and a seat. Open builds the analysis and fetches the source, Fill
// puts raw bytes into the working record, and the write calls take their data from there. Reading
// a record replaces that working record, so a test fills after it reads and before it writes. The
// tests check raised codes, stored values, record counts and record states. Context and source are
// fixture members, so a test that opens several files in turn releases the context itself.
class FileDataSourceWritesTest : public EngineCoreTest {
 protected:
  // Tickets (tickets, or the physical name given): an automatic
  // identifier of the type given and a 4-byte Seat.
  void Open(uint16_t idType, uint16_t idSize, const std::u16string& physical = u"tickets") {
    fixture::AnalysisSpec spec;
    spec.name = u"Hall";
    fixture::AnalysisFile file;
    file.name = u"Tickets";
    file.physicalName = physical;
    fixture::AnalysisItem id;
    id.name = u"Id";
    id.type = idType;
    id.size = idSize;
    fixture::AnalysisItem seat;
    seat.name = u"Seat";
    seat.type = 5;
    seat.size = 4;
    file.items = {id, seat};
    spec.files = {file};
    context_ = pContextWith(spec);
    // The cast gives null when the source found for the name is not a local file's, and the
    // assertion below reports that.
    source_ = dynamic_cast<CFileDataSource*>(context_->pGetOperationSource(u"Tickets", kNeedReadWrite, true, u""));
    ASSERT_NE(source_, nullptr);
  }
  void TearDown() override {
    // Tests that release the context in their loop set it to null, which keeps this from releasing
    // it a second time.
    if (context_) manager_.ReleaseContext(context_);
    EngineCoreTest::TearDown();
  }
  const CItemDescription& Item(uint32_t n) const { return *source_->pGetDescription()->pGetItem(n); }
  // Sets both items and writes nothing to the file. For the 4-byte type the first four bytes of
  // the 64-bit id are taken, which on a little-endian machine is its low half: -5 gives FB FF FF
  // FF, still -5 as a 32-bit value.
  void Fill(int64_t id, int32_t seat) {
    CRecordBuffer& record = *source_->pGetCurrentRecordBuffer();
    record.WriteRawValue(Item(0), reinterpret_cast<const uint8_t*>(&id), Item(0).nItemType() == 24 ? 8 : 4, 0);
    record.WriteRawValue(Item(1), reinterpret_cast<const uint8_t*>(&seat), 4, 0);
  }
  // Adds with identifier 0 and no options, then returns the number of the new record, which the
  // add has made the current one.
  int64_t Added(int32_t seat) {
    Fill(0, seat);
    EXPECT_TRUE(source_->bAddRecord(0));
    return source_->wGetCurrentRecordNumber();
  }
  // Reopens the file for reading only.
  void ReopenForReading() {
    // The source stays attached to the same physical file object; closing that object first lets
    // the open below take it with read access.
    CPhysicalFile& file = *source_->pGetPhysicalFile();
    file.Close();
    source_->OpenFile(kAccessRead, false);
  }

  // Reads the record from the file first, so the value compared is the stored one and not what
  // Fill left behind. The read also makes this record current and overwrites the working record.
  int32_t StoredValue(int64_t record, uint32_t item) {
    EXPECT_TRUE(source_->bReadRecord(record, kReadRecordItself, 0, true));
    int32_t value = 0;
    std::memcpy(&value, source_->pGetCurrentRecordBuffer()->pGetItemValue(Item(item), 0), 4);
    return value;
  }
  int32_t StoredId(int64_t record) { return StoredValue(record, 0); }
  int32_t StoredSeat(int64_t record) { return StoredValue(record, 1); }

  CDatabaseContext* context_ = nullptr;
  CFileDataSource* source_ = nullptr;
};

TEST_F(FileDataSourceWritesTest, AKeptAutomaticIdentifierMustNotBeNegative) {
  // Either option, 0x400 or 0x100, is enough to have a negative identifier refused, and so are
  // both together. With options 0 the same -5 passes, and 0 itself counts as not negative.
  const struct {
    uint16_t type, size;
    int64_t id;
    uint32_t options;
    uint32_t add, modify;  // the codes raised, 0 for none
  } rows[] = {
      {38, 4, -5, 0x400, 72114, 72114}, {38, 4, -5, 0x100, 72114, 72114}, {38, 4, -1, 0x500, 72114, 72114},
      {38, 4, 0, 0x400, 0, 0},          {38, 4, 7, 0x100, 0, 0},          {38, 4, -5, 0, 0, 0},
      {24, 8, -5, 0x400, 72114, 72114}, {24, 8, INT64_MIN, 0x100, 72114, 72114},
      {24, 8, 0, 0x400, 0, 0},
  };
  // Gives each row its own physical file, ticketsa, ticketsb and so on, so records of one row are
  // not found by the next.
  char16_t name = u'a';
  for (const auto& row : rows) {
    Open(row.type, row.size, std::u16string(u"tickets") + name++);
    ASSERT_NE(source_->pGetAutoIdItem(), nullptr);
    EXPECT_EQ(source_->pGetAutoIdItem()->pGetDescription(), &Item(0));
    // Gives the modify below a record to work on even in the rows where the add is refused.
    const int64_t first = Added(1);
    Fill(row.id, 2);
    EXPECT_EQ(uint32_t(Raised([&] { source_->bAddRecord(row.options); }).nCode), row.add)
        << "add of " << row.id << " with " << row.options;
    // Filled again, so the modify is tested with the row's identifier whatever the add left in the
    // working record.
    Fill(row.id, 3);
    EXPECT_EQ(uint32_t(Raised([&] { source_->bModifyRecord(first, row.options); }).nCode), row.modify)
        << "modify of " << row.id << " with " << row.options;
    manager_.ReleaseContext(context_);
    context_ = nullptr;
  }
  // The identifier is checked before the record: a modify of record 0
  // without a current record raises 72114 first.
  Open(38, 4, u"fresh");
  // Nothing has been added to this new file, so record number 0 stands for a current record that
  // does not exist. The negative identifier with 0x400 is reported before that; without the option
  // the missing record is, with 70403.
  Fill(-5, 1);
  EXPECT_EQ(uint32_t(Raised([&] { source_->bModifyRecord(0, 0x400); }).nCode), 72114u);
  EXPECT_EQ(uint32_t(Raised([&] { source_->bModifyRecord(0, 0); }).nCode), 70403u);
  EXPECT_EQ(source_->wGetRecordCount(), 0);
}

TEST_F(FileDataSourceWritesTest, AModifyOverACollectedSetWritesTheIdentifierItsFillGives) {
  // The fill writes identifier 50 in both rows; what differs is whether the carries callback says
  // that the fill gives Id.
  const struct {
    bool carriesId;
    bool idWritten;
  } rows[] = {{true, true}, {false, false}};
  char16_t name = u'a';
  for (const auto& row : rows) {
    Open(38, 4, std::u16string(u"setids") + name++);
    const int64_t first = Added(1);
    const int32_t stored = StoredId(first);
    source_->CreateRecordNumberSet();
    // The set takes the current record, so the record has to be read before it is added.
    ASSERT_TRUE(source_->bReadRecord(first, kReadRecordItself, 0, true));
    ASSERT_TRUE(source_->AddCurrentRecordToSet());
    auto fill = [&](CRecordBuffer&) { Fill(50, 9); };
    auto carries = [&](const std::u16string& item) { return row.carriesId && item == u"Id"; };
    source_->ApplyToRecordNumberSet({kSetModify, fill, carries}, 0);
    source_->DeleteRecordNumberSet();
    EXPECT_EQ(StoredId(first), row.idWritten ? 50 : stored) << row.carriesId;
    // The seat changes in both rows, which shows that the modify took place even where the
    // identifier kept its stored value.
    EXPECT_EQ(StoredSeat(first), 9);
    manager_.ReleaseContext(context_);
    context_ = nullptr;
  }
}

TEST_F(FileDataSourceWritesTest, AFileOpenedForReadingRefusesEveryWrite) {
  Open(38, 4);
  const int64_t first = Added(1);
  Added(2);
  ReopenForReading();
  // Reading still works. It also gives the row that modifies record 0 a current record, so its
  // refusal comes from the access and not from a missing record.
  ASSERT_TRUE(source_->bReadRecord(first, kReadRecordItself, 0, true));
  const struct {
    const char* what;
    std::function<void()> call;
  } rows[] = {
      {"add", [&] { source_->bAddRecord(0); }},
      {"modify", [&] { source_->bModifyRecord(first, 0); }},
      {"modify the current record", [&] { source_->bModifyRecord(0, 0); }},
      {"delete", [&] { source_->bDeleteAt(first); }},
      {"cross out", [&] { source_->bCross(first); }},
      {"statistics of every key", [&] { source_->bComputeStatistics(u"*"); }},
  };
  for (const auto& row : rows) EXPECT_EQ(uint32_t(Raised(row.call).nCode), 72118u) << row.what;
  // The refused calls left the file as it was: both records count and the first is still in state
  // 1, active.
  EXPECT_EQ(source_->wGetRecordCount(), 2);
  EXPECT_EQ(source_->nGetRecordState(first), 1u);
  // Open for writing again, the same delete goes through.
  source_->OpenFile(kAccessReadWrite, false);
  EXPECT_TRUE(source_->bDeleteAt(first));
  EXPECT_EQ(source_->wGetRecordCount(), 1);
}

TEST_F(FileDataSourceWritesTest, DeletingOrCrossingTheCurrentRecordMarksItAndAModifyMakesItActive) {
  Open(38, 4);
  const int64_t first = Added(1), second = Added(2), third = Added(3);
  // Gives one number for the working record and one for the read image: flag 80 counts 2 and flag
  // 40 counts 1. So 0 is an active record, 1 a crossed-out one and 2 a deleted one, and both
  // buffers must agree.
  const auto marks = [&] {
    const CRecordBuffer& record = *source_->pGetCurrentRecordBuffer();
    const CRecordBuffer& image = *source_->pGetReadImage();
    return std::make_pair(int(record.bIsFlag80()) * 2 + int(record.bIsFlag40()),
                          int(image.bIsFlag80()) * 2 + int(image.bIsFlag40()));
  };
  ASSERT_TRUE(source_->bReadRecord(second, kReadRecordItself, 0, true));
  ASSERT_TRUE(source_->bDeleteAt(first));
  EXPECT_EQ(marks(), std::make_pair(0, 0)) << "another record's delete leaves the current one";
  ASSERT_TRUE(source_->bCross(third));
  EXPECT_EQ(marks(), std::make_pair(0, 0)) << "another record's cross-out leaves the current one";
  // Number 0 means the current record, here the second one.
  ASSERT_TRUE(source_->bCross(0));
  EXPECT_EQ(marks(), std::make_pair(1, 1));
  EXPECT_EQ(source_->nGetRecordState(0), 2u);
  // The crossed-out current record written again is active.
  ASSERT_TRUE(source_->bModifyRecord(0, 0));
  EXPECT_EQ(marks(), std::make_pair(0, 0));
  EXPECT_EQ(source_->nGetRecordState(second), 1u);
  // One record counts: the first is deleted and the third crossed out, and neither is included.
  EXPECT_EQ(source_->wGetRecordCount(), 1);
  ASSERT_TRUE(source_->bDeleteAt(0));
  EXPECT_EQ(marks(), std::make_pair(2, 2));
  EXPECT_EQ(source_->nGetRecordState(second), 4u);
  EXPECT_EQ(source_->wGetRecordCount(), 0);
  // A record added from the marked working record is active.
  Fill(0, 9);
  // Fill writes item values and leaves the marks of the deleted record alone, so it is the add
  // that has to clear them.
  ASSERT_TRUE(source_->bAddRecord(0));
  EXPECT_EQ(marks(), std::make_pair(0, 0));
  EXPECT_EQ(source_->nGetRecordState(0), 1u);
  EXPECT_EQ(source_->wGetRecordCount(), 1);
}

}  // namespace
