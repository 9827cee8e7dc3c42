// The data file of a local table: its header written and read back with
// its description, records by number with the free chain and the counts by
// state, automatic identifiers and their range, and damaged files refused
// with the engine's errors.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/heapstrings/HeapString.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/ProgressGauge.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/DataFileLayout.h"
#include "database/localfile/DescriptionBlock.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/records/RecordBuffer.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

constexpr uint8_t kKey[kRecordKeySize] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 11, 12, 13, 14, 15, 16};
const std::u16string kPath = u"\\App\\customer.fic";

// Builds the three-item description the tests share and hands its reference to the caller, who
// must Release it. The items keep a fixed order the tests index by: 0 is Name, 1 is the four-byte
// Count, 2 is Id, the item passed as the identifier in WriteRecordAt.
CFileDescription* MakeCustomer(uint32_t options = 0) {
  auto* file = new CFileDescription();
  file->SetName(u"Customer");
  file->SetOptions(options);
  const struct {
    const char16_t* name;
    uint32_t type;
    uint32_t size;
    uint16_t keyWord;
  } items[] = {
      {u"Name", 2, 10, 0},
      {u"Count", 5, 4, 0},
      {u"Id", 24, 8, 0},
  };
  for (const auto& i : items) {
    auto* item = new CItemDescription(i.name, i.type, i.size, 1, i.keyWord);
    file->AddItem(item);
    // Drops the reference from new; the description holds its own, since the tests still reach the
    // item through pGetItem.
    item->Release();
  }
  file->FinishLayout();
  return file;
}

// Turns a raised engine error into its code so that a test can compare it, with 0 for an action
// that raises nothing. Another exception type, if not derived from _CXErrorModule7, passes through
// to the test.
uint32_t nRaisedCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const _CXErrorModule7& raised) {
    return uint32_t(raised.Error().nCode);
  }
  return 0;
}

// Each test starts with a newly created, empty customer.fic, open in file_ and built from
// description_. Tests may close, damage and reopen it under the same path, because SetUp creates
// it again for the next one.
class DataFileTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    description_ = MakeCustomer();
    file_ = new CDataFile(description_);
    file_->Create(kPath, kKey);
  }
  void TearDown() override {
    // The data file goes first because it was built on description_, whose reference is given up
    // on the next line.
    delete file_;
    description_->Release();
    DeviceRootTest::TearDown();
  }
  // Fills just the Count item, so a record can be recognised later by that number. The caller owns
  // the buffer and must Release it.
  CRecordBuffer* NewRecord(int32_t count) {
    CRecordBuffer* record = CRecordBuffer::pCreate(*description_);
    uint8_t bytes[4];
    std::memcpy(bytes, &count, 4);
    record->WriteRawValue(*description_->pGetItem(1), bytes, 4, 0);
    return record;
  }
  // Adds one record and returns the number the file gave it, which tells the tests whether a free
  // slot was reused or the file grew.
  int64_t Add(int32_t count) {
    // The deleter calls Release when AddRecord throws as well; the test of the broken free chain
    // takes that way out.
    std::unique_ptr<CRecordBuffer, void (*)(CRecordBuffer*)> record(NewRecord(count),
                                                                  [](CRecordBuffer* r) { r->Release(); });
    file_->AddRecord(context_, *record, 0);
    return record->llGetRecordNumber();
  }
  // Reads the record back through the file, not from a kept buffer, so it shows what the slot
  // holds now. memcpy avoids reading an int32_t from an address that may not be aligned.
  int32_t CountOf(int64_t number) {
    CRecordBuffer* record = file_->ReadRecord(context_, number, nullptr);
    int32_t count;
    std::memcpy(&count, record->pGetItemValue(*description_->pGetItem(1), 0), 4);
    record->Release();
    return count;
  }
  // DeleteRecord works on a record buffer, so the slot is read first. The number must lie inside
  // the file, or ReadRecord throws before anything is deleted.
  void Delete(int64_t number) {
    CRecordBuffer* record = file_->ReadRecord(context_, number, nullptr);
    file_->DeleteRecord(context_, *record);
    record->Release();
  }
  // After this, what the tests see comes from the file and not from values left in memory. Some
  // tests have already closed the file when they call it, so Close has to accept a closed file.
  void Reopen() {
    file_->Close();
    file_->Open(kPath, false);
  }

  CFileDescription* description_ = nullptr;
  CDataFile* file_ = nullptr;
  SAccessContext context_;
};

TEST_F(DataFileTest, ANewFileReadsBackWithItsDescription) {
  EXPECT_EQ(file_->nGetVersion(), 0x50019u) << "plain items without nulls: level 5, minor 25";
  const int64_t dataStart = file_->nGetDataStart();
  // Pins the layout before the records: the 44 bytes of counters, then room for one slot, then the
  // data start. A change to either size moves the first record.
  EXPECT_EQ(file_->nGetCountersPosition() + 44 + file_->nGetSlotSize(), dataStart);
  EXPECT_EQ(file_->nGetSlotSize(), description_->nGetStoredRecordSize());

  // With no description given, the file builds its own from the header, so the comparisons below
  // test what was really stored.
  CDataFile plain(nullptr);
  ASSERT_EQ(nRaisedCode([&] { plain.Open(kPath, true); }), 0u);
  const CFileDescription* read = plain.pGetDescription();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Name(), u"Customer");
  EXPECT_EQ(read->Extension(), u".fic") << "an empty extension reads as .fic";
  ASSERT_EQ(read->nGetItemCount(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(read->pGetItem(i)->Name(), description_->pGetItem(i)->Name());
    EXPECT_EQ(read->pGetItem(i)->nItemType(), description_->pGetItem(i)->nItemType());
    EXPECT_EQ(read->pGetItem(i)->nOffset(), description_->pGetItem(i)->nOffset());
  }
  EXPECT_EQ(plain.nGetDataStart(), dataStart);
  EXPECT_EQ(plain.Counters().firstFree, kNoRecord);
  EXPECT_TRUE(plain.bCheckPassword(kKey));
  uint8_t wrong[kRecordKeySize] = {};
  EXPECT_FALSE(plain.bCheckPassword(wrong));
  EXPECT_EQ(plain.nRangeFirst(), 1) << "no range stored: the full range";
  EXPECT_EQ(plain.nRangeLast(), INT64_MAX);
}

// Full-text indexes raise the version word; an option block is only kept
// at the level that stores it, so it must survive the file's own header.
TEST_F(DataFileTest, FullTextIndexesRaiseTheVersionAndKeepTheirOptionBlocks) {
  // The upper half of the version word is the level and the lower half, 0x19, is 25: 0x70019 is
  // level 7, 0xC0019 level 12, 0xD0019 level 13. The two kFullTextWordLevel rows show that the
  // value counts as well as the option: 1 stays at level 7 and 2 needs 13.
  const struct {
    int32_t option;
    uint32_t value;
    uint32_t version;
  } rows[] = {{kFullTextMinLength, 3, 0x70019}, {kFullTextOption5, 0, 0xC0019}, {kFullTextOption7, 0, 0xC0019},
              {kFullTextWordLevel, 1, 0x70019}, {kFullTextWordLevel, 2, 0xD0019}};
  for (const auto& row : rows) {
    CFileDescription* indexed = MakeCustomer();
    CFullTextDescription index(u"Words", 1);
    // The index first knows its item by name; ResolveItems then looks the name up in the
    // description, so the description must already hold Name.
    index.SetPendingItems(u"Name");
    index.ResolveItems(*indexed);
    index.SetOption({row.option, row.value, {1, 2, 3}}, u"Customer");
    indexed->AddFullTextIndex(index);
    {
      // The inner scope closes the writer before the same path is opened for reading. The next row
      // creates words.fic again over this one.
      CDataFile file(indexed);
      file.Create(u"\\App\\words.fic", kKey);
      EXPECT_EQ(file.nGetVersion(), row.version) << row.option << " " << row.value;
    }
    CDataFile read(nullptr);
    ASSERT_EQ(nRaisedCode([&] { read.Open(u"\\App\\words.fic", true); }), 0u) << row.option;
    ASSERT_EQ(read.pGetDescription()->FullTextIndexes().size(), 1u);
    const SFullTextOption* kept = read.pGetDescription()->FullTextIndexes()[0].pFindOption(row.option);
    ASSERT_NE(kept, nullptr) << row.option;
    // The extra bytes 1, 2, 3 are expected back from level 12 up. For the level 7 rows the test
    // asks just that the option itself is found.
    if (row.version >= 0xC0019) EXPECT_EQ(kept->block, (std::vector<uint8_t>{1, 2, 3})) << row.option;
    read.Close();
    indexed->Release();
  }
}

// Wide texts (39) and numerics (41) need level 6, wide text keys sorted
// fast or in binary order level 11, converted items (42) level 14.
TEST_F(DataFileTest, WideTextsAndNumericsRaiseTheVersion) {
  // The upper half of each version is the level in hexadecimal: 6, 0xB for 11 and 0xE for 14. The
  // third row has a plain key on a wide text and stays at 6, so it is the sort flag that raises
  // the level, not the key.
  const struct {
    uint32_t type;
    uint32_t size;
    uint16_t keyWord;
    uint32_t version;
  } rows[] = {{39, 20, 0, 0x60019}, {41, 8, 0, 0x60019}, {39, 20, kKeyWithDuplicates, 0x60019},
              {39, 20, kKeyWithDuplicates | kKeyFastWideText, 0xB0019},
              {39, 20, kKeyWithDuplicates | kKeyBinaryWideText, 0xB0019}, {42, 8, 0, 0xE0019}};
  for (const auto& row : rows) {
    CFileDescription* wide = MakeCustomer();
    auto* item = new CItemDescription(u"Label", row.type, row.size, 1, row.keyWord);
    wide->AddItem(item);
    item->Release();
    // The layout was already finished inside MakeCustomer; it is computed again because the new
    // item adds to the record.
    wide->FinishLayout();
    {
      CDataFile file(wide);
      file.Create(u"\\App\\wide.fic", kKey);
      EXPECT_EQ(file.nGetVersion(), row.version) << row.type << " " << row.keyWord;
    }
    CDataFile read(nullptr);
    EXPECT_EQ(nRaisedCode([&] { read.Open(u"\\App\\wide.fic", true); }), 0u) << row.type;
    read.Close();
    wide->Release();
  }
}

// Opening with a description compares it with the one in the file. A match keeps the caller's
// object, checked by pointer, and a mismatch raises an error but must still leave the caller's
// object in place.
TEST_F(DataFileTest, AnExpectedDescriptionMustMatchTheFile) {
  CFileDescription* same = MakeCustomer();
  CDataFile matching(same);
  EXPECT_NO_THROW(matching.Open(kPath, true));
  EXPECT_EQ(matching.pGetDescription(), same) << "the expected description is kept";
  CFileDescription* other = MakeCustomer();
  // A fourth item that the file lacks makes the two descriptions differ.
  auto* extra = new CItemDescription(u"Town", 2, 20);
  other->AddItem(extra);
  extra->Release();
  CDataFile differing(other);
  EXPECT_EQ(nRaisedCode([&] { differing.Open(kPath, true); }), 72109u);
  EXPECT_EQ(differing.pGetDescription(), other) << "put back after the refusal";
  same->Release();
  other->Release();
}

TEST_F(DataFileTest, APasswordFileKeepsACheckValueNotItsKey) {
  CFileDescription* secret = MakeCustomer(kOptionPassword);
  CDataFile file(secret);
  file.Create(u"\\App\\secret.fic", kKey);
  file.Close();
  CDataFile read(nullptr);
  read.Open(u"\\App\\secret.fic", true);
  EXPECT_TRUE(read.bCheckPassword(kKey));
  uint8_t other[kRecordKeySize];
  std::memcpy(other, kKey, sizeof other);
  // Flips one bit in the last of the 16 bytes, so a check that stopped before the end of the key
  // would accept it and fail the test.
  other[15] ^= 1;
  EXPECT_FALSE(read.bCheckPassword(other));
  // Searches the raw file for the 16 key bytes in a row, which a header storing the key as it is
  // would contain.
  const std::string bytes = ReadHost("App/secret.fic");
  EXPECT_EQ(bytes.find(std::string(reinterpret_cast<const char*>(kKey), sizeof kKey)), std::string::npos);
  secret->Release();
}

// The free slots form a chain whose head is in the counters. Deleting 3 and then 5 gives 5 -> 3,
// so the next adds take 5, then 3, and with the chain empty the following one grows the file to 7.
TEST_F(DataFileTest, FreedSlotsAreReusedLastFreedFirst) {
  for (int32_t i = 1; i <= 6; ++i) EXPECT_EQ(Add(i * 10), i);
  Delete(3);
  Delete(5);
  EXPECT_EQ(file_->Counters().firstFree, 5);
  EXPECT_EQ(file_->Counters().deleted, 2);
  EXPECT_EQ(file_->Counters().active, 4);
  EXPECT_EQ(file_->nRecordState(5), uint32_t(kStateDeleted));
  EXPECT_NO_THROW(file_->CheckFreeChain());

  Reopen();
  EXPECT_EQ(file_->Counters().firstFree, 5) << "the counters are in the file";
  EXPECT_EQ(Add(70), 5);
  EXPECT_EQ(Add(80), 3);
  EXPECT_EQ(Add(90), 7);
  EXPECT_EQ(file_->Counters().deleted, 0);
  EXPECT_EQ(file_->Counters().firstFree, kNoRecord);
  EXPECT_EQ(CountOf(5), 70);
  EXPECT_EQ(CountOf(3), 80);
  EXPECT_EQ(CountOf(6), 60);
}

// The write counter belongs to the slot and outlives the record in it, so a reused number can be
// told from its former use.
TEST_F(DataFileTest, AReusedSlotCarriesItsNextWriteCounter) {
  Add(1);
  CRecordBuffer* record = file_->ReadRecord(context_, 1, nullptr);
  const uint16_t first = record->nGetCounter();
  file_->DeleteRecord(context_, *record);
  record->Release();
  // The deleted slot keeps the counter it had; a new record takes the
  // next one, or the same one with the keep flag.
  const struct {
    // With c the counter of the first record: the first add takes c+1 and its delete leaves c+1 in
    // the slot; the add with the keep flag stays at c+1; the last one takes c+2. The rows depend
    // on each other, so their order matters. The casts keep the sums in 16 bits, as the stored
    // counter is.
    uint32_t flags;
    uint16_t expected;
  } cases[] = {{0u, uint16_t(first + 1)}, {uint32_t(kWriteKeepCounter), uint16_t(first + 1)}, {0u, uint16_t(first + 2)}};
  for (const auto& c : cases) {
    CRecordBuffer* again = NewRecord(2);
    file_->AddRecord(context_, *again, c.flags);
    EXPECT_EQ(again->llGetRecordNumber(), 1);
    EXPECT_EQ(again->nGetCounter(), c.expected) << c.flags;
    file_->DeleteRecord(context_, *again);
    again->Release();
  }
}

// Slots 8 and 9, skipped by the write to 10, become free slots in front of the old chain: 8 -> 9
// -> 2. That makes 3 deleted, and 6 + 1 = 7 active. The adds then use up the chain in that order
// before the file grows to 11.
TEST_F(DataFileTest, WritingPastTheEndChainsTheSlotsBetween) {
  for (int32_t i = 1; i <= 7; ++i) Add(i);
  Delete(2);
  CRecordBuffer* record = NewRecord(100);
  // True means that the record was written to a new slot past the end. The third argument names
  // the item that receives the automatic identifier; the call further down passes null and gets
  // false, because slot 10 then exists.
  EXPECT_TRUE(file_->WriteRecordAt(context_, 10, description_->pGetItem(2), *record, 0));
  EXPECT_EQ(file_->Counters().firstFree, 8);
  EXPECT_EQ(file_->Counters().deleted, 3);
  EXPECT_EQ(file_->Counters().active, 7);
  EXPECT_EQ(file_->Counters().lastAutoId, 1) << "the identifier item was given the next one";
  EXPECT_NO_THROW(file_->CheckFreeChain());
  EXPECT_EQ(Add(1), 8);
  EXPECT_EQ(Add(1), 9);
  EXPECT_EQ(Add(1), 2);
  EXPECT_EQ(Add(1), 11);
  EXPECT_FALSE(file_->WriteRecordAt(context_, 10, nullptr, *record, 0)) << "inside the file: read";
  int32_t count;
  std::memcpy(&count, record->pGetItemValue(*description_->pGetItem(1), 0), 4);
  EXPECT_EQ(count, 100);
  record->Release();
}

// A crossed-out record is neither active nor free. Of 4 records, 2 and 4 are crossed out;
// restoring 2 brings the active count back to 3, and the purge turns 4 into a deleted slot at the
// head of the free chain.
TEST_F(DataFileTest, CrossedOutRecordsAreRestoredOrPurged) {
  for (int32_t i = 1; i <= 4; ++i) Add(i);
  for (int64_t n : {2, 4}) {
    CRecordBuffer* record = file_->ReadRecord(context_, n, nullptr);
    file_->CrossOutRecord(context_, *record);
    record->Release();
  }
  EXPECT_EQ(file_->nRecordState(2), uint32_t(kStateCrossedOut));
  EXPECT_EQ(file_->Counters().crossedOut, 2);
  EXPECT_EQ(file_->Counters().active, 2);
  EXPECT_EQ(CountOf(2), 2) << "crossing out keeps the data";
  CRecordBuffer* record = file_->ReadRecord(context_, 2, nullptr);
  file_->RestoreRecord(context_, *record);
  record->Release();
  EXPECT_TRUE(file_->bIsActive(2));
  EXPECT_EQ(file_->Counters().active, 3);
  file_->PurgeCrossedOut(context_);
  EXPECT_EQ(file_->nRecordState(4), uint32_t(kStateDeleted));
  EXPECT_EQ(file_->Counters().crossedOut, 0);
  EXPECT_EQ(file_->Counters().deleted, 1);
  EXPECT_EQ(file_->Counters().firstFree, 4);
  EXPECT_NO_THROW(file_->CheckFreeChain());
}

// Counters read from a damaged file may add up past any number: the purge
// walks the slots the file holds and no further.
TEST_F(DataFileTest, APurgeWithDamagedCountersWalksOnlyTheFile) {
  for (int32_t i = 1; i <= 3; ++i) Add(i);
  CRecordBuffer* record = file_->ReadRecord(context_, 2, nullptr);
  file_->CrossOutRecord(context_, *record);
  record->Release();
  const size_t at = size_t(file_->nGetCountersPosition());
  file_->Close();
  std::string image = ReadHost("App/customer.fic");
  // Each value is a possible count by itself, but two of them add up to 2^63, one more than an
  // int64_t can hold. A check that simply added the counts would overflow and could miss the
  // damage.
  for (const size_t field : {4u, 12u}) Store64(reinterpret_cast<uint8_t*>(image.data()) + at + field, int64_t(1) << 62);
  WriteHost("App/customer.fic", image);
  // Counters past the file's slots are refused at open, never walked.
  EXPECT_EQ(nRaisedCode([&] { Reopen(); }), uint32_t(kErrDamagedHeader));
}

TEST_F(DataFileTest, CountersAndSlotsAreCheckedAgainstTheFileAtOpen) {
  for (int32_t i = 1; i <= 4; ++i) Add(i);
  Delete(2);
  const int64_t start = file_->nGetDataStart();
  // Deleting 2 leaves its slot in place, so the data area is still four slots long and a quarter
  // of it is the slot size.
  const int64_t slot = (int64_t(ReadHost("App/customer.fic").size()) - start) / 4;
  file_->Close();
  const std::string good = ReadHost("App/customer.fic");
  const int64_t end = int64_t(good.size());
  const struct {
    int64_t length;
    uint32_t error;
  } cuts[] = {{end, 0}, {end - 1, kErrDamagedHeader}, {end - slot, kErrDamagedHeader},
              {end - slot + 1, kErrDamagedHeader}, {start, kErrDamagedHeader}};
  for (const auto& cut : cuts) {
    WriteHost("App/cut.fic", good.substr(0, size_t(cut.length)));
    CDataFile opened(nullptr);
    EXPECT_EQ(nRaisedCode([&] { opened.Open(u"\\App\\cut.fic", true); }), cut.error) << end - cut.length;
  }
  // The head of the free chain must name a counted slot.
  for (const int64_t head : {int64_t(4), int64_t(5)}) {
    std::string bytes = good;
    file_->Open(kPath, true);
    const size_t counters = size_t(file_->nGetCountersPosition());
    file_->Close();
    // The head of the free chain is the last of the counters, 36 bytes into the block.
    Store64(reinterpret_cast<uint8_t*>(bytes.data()) + counters + 36, head);
    WriteHost("App/chain.fic", bytes);
    CDataFile opened(nullptr);
    // Slot 4 holds an active record and still passes as head: opening checks the range of the
    // number, not the state of its slot. Following the chain is left to CheckFreeChain and to the
    // adds.
    EXPECT_EQ(nRaisedCode([&] { opened.Open(u"\\App\\chain.fic", true); }), head == 5 ? uint32_t(kErrDamagedHeader) : 0u)
        << head;
  }
}

TEST_F(DataFileTest, AReindexRunningElsewhereIsReportedWithThePathAndTheFile) {
  // Closed before the fork, so the child does not inherit an open data file and each process opens
  // its own.
  file_->Close();
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    // The child must give up its copy of the writing end, or its read below would never see the
    // end of the pipe and the child would wait for ever.
    close(done[1]);
    CDataFile other(description_);
    other.Open(kPath, false);
    other.WriteReindexProgress(10);
    char byte = 1;
    if (write(ready[1], &byte, 1) != 1) _exit(1);
    // Keeps the child alive, with its reindex still marked as running, until the parent closes
    // done[1] and read returns 0.
    while (read(done[0], &byte, 1) > 0) {
    }
    // _exit skips the destructors and the test framework's own exit work, which belong to the
    // parent process.
    _exit(0);
  }
  close(done[0]);
  // Without this the parent would wait for ever if the child died before writing its byte; now
  // read returns 0 and the assertion fails instead.
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  file_->Open(kPath, false);
  CXError raised;
  try {
    file_->WriteReindexProgress(20);
  } catch (const _CXErrorModule7& error) {
    // The error is copied because the exception ends with the handler, while its text is built
    // later.
    raised.CopyFrom(error.Error());
  }
  // Closing the pipe must come before waitpid, since it is what lets the child leave its loop.
  // Both come before the checks, so a failed ASSERT cannot leave the child waiting.
  close(done[1]);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(raised.nCode, int32_t(kErrReindexRunning));
  char16_t* text = nullptr;
  raised.BuildFullText(&text, kFullTextMessage);
  ASSERT_NE(text, nullptr);
  const std::u16string message(text);
  // The text was allocated by BuildFullText and belongs to the caller; message holds its own copy.
  HStrFree(&text);
  EXPECT_NE(message.find(u"The file Customer ("), std::u16string::npos);
  EXPECT_NE(message.find(u"customer.fic) is being reindexed"), std::u16string::npos);
}

// Bytes behind the last counted slot are the opposite of a file cut short: the records counted are
// complete, so opening for writing drops the extra bytes and goes on.
TEST_F(DataFileTest, AnAddCutShortIsDroppedByTheNextWriter) {
  for (int32_t i = 1; i <= 3; ++i) Add(i);
  file_->Close();
  const std::string good = ReadHost("App/customer.fic");
  // The slot of a fourth add, written whole or in part, before its counters.
  for (const size_t extra : {size_t(1), size_t(20)}) {
    WriteHost("App/customer.fic", good + std::string(extra, '\x01'));
    Reopen();
    // Checked before the add, so the cut is the work of opening the file. Without it the file
    // would not end on a slot boundary when slot 4 is added.
    EXPECT_EQ(ReadHost("App/customer.fic").size(), good.size()) << extra;
    EXPECT_EQ(Add(4), 4);
    EXPECT_EQ(CountOf(4), 4);
    file_->Close();
  }
}

// Slot 4 is in the middle of the chain, so the link of 3 must be changed to pass over it, giving 3
// -> 2. The adds that follow confirm it: 3, then 2, then a new slot 6. Slot 4 must not be handed
// out, as it is active again.
TEST_F(DataFileTest, ADeletedSlotReactivatesOutOfTheChain) {
  for (int32_t i = 1; i <= 5; ++i) Add(i);
  Delete(2);
  Delete(4);
  Delete(3);  // chain 3 -> 4 -> 2
  CRecordBuffer* record = file_->ReadRecord(context_, 4, nullptr);
  uint32_t length = 0;
  // The first byte of the record header is the state. It is saved before the call, which takes the
  // old state as a separate argument.
  const uint8_t oldState = record->pGetHeader(&length)[0];
  file_->ReactivateRecord(context_, oldState, *record);
  record->Release();
  EXPECT_EQ(file_->Counters().deleted, 2);
  EXPECT_EQ(file_->Counters().active, 3);
  EXPECT_NO_THROW(file_->CheckFreeChain());
  EXPECT_EQ(Add(0), 3);
  EXPECT_EQ(Add(0), 2);
  EXPECT_EQ(Add(0), 6);
}

TEST_F(DataFileTest, NumbersOutsideTheFileAreTheEndOfFile) {
  Add(1);
  // With one record the valid numbers are 1 to 1. INT64_MAX is there because multiplying it by the
  // slot size would overflow, so the number has to be checked before its offset is used.
  for (int64_t n : {int64_t(0), int64_t(-1), int64_t(2), INT64_MAX}) {
    EXPECT_THROW(file_->ReadRecord(context_, n, nullptr), CXException_EOF) << n;
  }
  EXPECT_EQ(file_->nSlotOffset(kNoRecord), kNoRecord);
  EXPECT_EQ(file_->nRecordNumber(kNoRecord), kNoRecord);
  // The conversion is plain arithmetic and does not ask whether the slot exists: 1234 goes to an
  // offset and back in an empty file.
  EXPECT_EQ(file_->nRecordNumber(file_->nSlotOffset(1234)), 1234);
}

// The search goes up from the given number first, then down. With 1, 2 and 4 left, 3 finds 4 above
// it; 5 finds nothing above, since 6 is deleted, and falls back to 4; 100 starts at slot 6 and
// also goes down to 4.
TEST_F(DataFileTest, TheNearestActiveRecordIsFoundAboveThenBelow) {
  EXPECT_EQ(file_->nNearestActive(1), kNoRecord) << "no slots";
  for (int32_t i = 1; i <= 6; ++i) Add(i);
  for (int64_t n : {3, 5, 6}) Delete(n);
  EXPECT_EQ(file_->nNearestActive(3), 4);
  EXPECT_EQ(file_->nNearestActive(5), 4);
  EXPECT_EQ(file_->nNearestActive(100), 4) << "clamped to the last slot";
  EXPECT_EQ(file_->nNearestActive(1), 1);
}

// The file is cut back to the data start and the counters go with it, so numbering begins again at
// 1.
TEST_F(DataFileTest, EmptyingKeepsTheHeaderAndDropsTheRecords) {
  for (int32_t i = 1; i <= 3; ++i) Add(i);
  file_->EmptyFile();
  EXPECT_EQ(file_->Stream().nGetLength(), file_->nGetDataStart());
  Reopen();
  EXPECT_EQ(file_->Counters().active, 0);
  EXPECT_EQ(file_->Counters().firstFree, kNoRecord);
  EXPECT_EQ(Add(5), 1);
}

TEST_F(DataFileTest, UnchangedCountersWriteOnlyTheirWriteCounter) {
  Add(1);
  const uint32_t before = file_->Counters().writeCounter;
  const std::string image = ReadHost("App/customer.fic");
  file_->WriteCounters(nullptr);
  file_->WriteCounters(nullptr);
  EXPECT_EQ(file_->Counters().writeCounter, before + 2);
  std::string after = ReadHost("App/customer.fic");
  const size_t at = size_t(file_->nGetCountersPosition());
  // The first four bytes of the counters are the write counter. Everything behind them, records
  // included, must be the same byte for byte after two writes.
  EXPECT_EQ(after.substr(at + 4), image.substr(at + 4));
  uint32_t stored;
  std::memcpy(&stored, after.data() + at, 4);
  EXPECT_EQ(stored, before + 2);
}

// The range lifts a last identifier that lies below it and leaves one inside it alone: after 20
// the next is 1000, after 1500 it is 1501. The row with 999 tests the edge, where the next number
// is the first of the range anyway.
TEST_F(DataFileTest, AnIdentifierRangeMovesTheNextIdentifierUp) {
  const struct {
    int64_t lastId;
    int64_t next;
  } cases[] = {{20, 1000}, {1500, 1501}, {999, 1000}};
  for (const auto& c : cases) {
    while (file_->Counters().lastAutoId < c.lastId) file_->nNextAutoId();
    file_->WriteCounters(nullptr);
    file_->SetIdentifierRange(1000, 1999, 0);
    EXPECT_EQ(file_->nNextAutoId(), c.next) << c.lastId;
    // Takes the last identifier back down. Otherwise the third row would start from 1501, its loop
    // would do nothing and the next identifier would be 1502 instead of 1000.
    file_->ResetCounters();
    file_->WriteCounters(nullptr);
  }
  Reopen();
  EXPECT_EQ(file_->nRangeFirst(), 1000);
  EXPECT_EQ(file_->nRangeLast(), 1999);
  file_->SetIdentifierRange(5, 0, 0);
  Reopen();
  EXPECT_EQ(file_->nRangeFirst(), 1) << "a last identifier of 0: the full range";
}

TEST_F(DataFileTest, TheUserWordIsKeptInTheDescription) {
  file_->SetUserWord(1252);
  Reopen();
  EXPECT_EQ(file_->nGetUserWord(), 1252u);
}

TEST_F(DataFileTest, ABrokenFreeChainIsReported) {
  for (int32_t i = 1; i <= 3; ++i) Add(i);
  Delete(2);
  file_->Close();
  // The link of slot 2 points far outside the file.
  std::string bytes = ReadHost("App/customer.fic");
  CDataFile probe(nullptr);
  probe.Open(kPath, true);
  // A deleted slot holds the number of the next free one inside itself: behind 8 bytes of header
  // and the null bitmap, 8 bytes long.
  const size_t link = size_t(probe.nSlotOffset(2) + 8 + description_->nGetNullBitmapSize());
  probe.Close();
  const int64_t far = 1000000;
  std::memcpy(&bytes[link], &far, 8);
  WriteHost("App/customer.fic", bytes);
  // Opening succeeds because the head, 2, is a counted slot. The bad link shows up when the chain
  // is followed.
  file_->Open(kPath, false);
  EXPECT_EQ(nRaisedCode([&] { file_->CheckFreeChain(); }), uint32_t(kErrFreeChain));
  // Taking slot 2 would make its link, 1000000, the new head of the chain, so the add has to check
  // the link before it uses the slot.
  EXPECT_EQ(nRaisedCode([&] { Add(9); }), uint32_t(kErrFreeChain)) << "nothing is allocated from it";
}

// The recount trusts the slots and not the counters. Of five slots 1 and 5 are active, 3 counts as
// crossed out, 2 and 4 are free and are chained again, so the adds take 2, 4 and then a new slot
// 6.
TEST_F(DataFileTest, TheRecountRebuildsTheCountersAndTheChainFromTheSlots) {
  for (int32_t i = 1; i <= 5; ++i) Add(i * 10);
  Delete(4);
  Delete(2);
  // Damage a crash can leave: a half-written last slot, wrong counters,
  // a slot both deleted and crossed out.
  file_->ResetCounters();
  file_->WriteCounters(nullptr);
  const uint8_t both = kRecordFlagDeleted | kRecordFlagCrossedOut;
  file_->Stream().bWriteAt(file_->nSlotOffset(3), &both, 1, nullptr);
  // Five bytes of a sixth slot, starting with state 0, which is that of an active record. If the
  // partial slot were counted instead of cut, there would be three active records.
  const uint8_t half[5] = {};
  file_->Stream().bWriteAt(file_->nSlotOffset(6), half, sizeof half, nullptr);
  uint32_t options = 0;
  CProgressGauge gauge;
  file_->Recount(context_, &gauge, &options, 1.0, {});
  EXPECT_EQ(file_->Stream().nGetLength(), file_->nSlotOffset(6)) << "the partial slot is cut";
  EXPECT_EQ(file_->Counters().active, 2);
  EXPECT_EQ(file_->Counters().crossedOut, 1) << "deleted and crossed out: crossed out";
  EXPECT_EQ(file_->Counters().deleted, 2);
  EXPECT_EQ(file_->Counters().firstFree, 2) << "the chain in ascending order";
  EXPECT_EQ(gauge.dGetPosition(), 100.0);
  EXPECT_NO_THROW(file_->CheckFreeChain());
  EXPECT_EQ(Add(0), 2);
  EXPECT_EQ(Add(0), 4);
  EXPECT_EQ(Add(0), 6);
}

// Compaction fills holes from the end of the file, so records change their numbers: the one added
// as 5 is now 2. A number kept from before the call may name another record or none.
TEST_F(DataFileTest, CompactionMovesTheLastRecordsIntoTheHoles) {
  for (int32_t i = 1; i <= 5; ++i) Add(i * 10);
  Delete(2);
  Delete(4);
  file_->Compact(context_, nullptr, kRepairCompact, 1.0, {});
  EXPECT_EQ(file_->Stream().nGetLength(), file_->nSlotOffset(4)) << "the file ends after slot 3";
  EXPECT_EQ(CountOf(1), 10);
  EXPECT_EQ(CountOf(2), 50) << "5 moved into 2";
  EXPECT_EQ(CountOf(3), 30);
  EXPECT_EQ(file_->Counters().active, 3);
  EXPECT_EQ(file_->Counters().deleted, 0);
  EXPECT_EQ(file_->Counters().firstFree, kNoRecord);

  // A held record stops the compaction after the recount; no active
  // record at all leaves no slot.
  CRecordBuffer* record = file_->ReadRecord(context_, 3, nullptr);
  file_->DeleteRecord(context_, *record);
  record->Release();
  // Written straight to the state byte at the start of the slot, because the held flag has to sit
  // on a slot that is already deleted.
  const uint8_t held = kRecordFlagDeleted | kRecordFlagHeld;
  file_->Stream().bWriteAt(file_->nSlotOffset(3), &held, 1, nullptr);
  file_->Compact(context_, nullptr, kRepairCompact, 1.0, {});
  EXPECT_EQ(file_->Stream().nGetLength(), file_->nSlotOffset(4)) << "held: not compacted";
  Delete(1);
  Delete(2);
  // Takes the held flag off again and leaves the slot deleted. With 1 and 2 deleted too, no record
  // is left and the file shrinks to its header.
  const uint8_t free = kRecordFlagDeleted;
  file_->Stream().bWriteAt(file_->nSlotOffset(3), &free, 1, nullptr);
  file_->Compact(context_, nullptr, kRepairCompact, 1.0, {});
  EXPECT_EQ(file_->Stream().nGetLength(), file_->nGetDataStart());
}

// One call of FillFromTop makes slot n hold an active record and loads it into the buffer, moving
// one down from the top when n is a hole. At 2 it passes over the deleted 5 and moves 4; at 4
// nothing is left and it returns false.
TEST_F(DataFileTest, ACompactionStepFillsEachHoleFromTheTop) {
  for (int32_t i = 1; i <= 5; ++i) Add(i * 10);
  Delete(2);
  Delete(5);
  CRecordBuffer* record = CRecordBuffer::pCreate(*description_);
  int64_t top = 5, from = 0;
  bool moved = false;
  std::vector<int64_t> movedFrom;
  int64_t n = 1;
  for (; file_->FillFromTop(context_, *record, n, &top, &from, &moved); ++n) {
    EXPECT_EQ(record->llGetRecordNumber(), n);
    if (moved) movedFrom.push_back(from);
  }
  record->Release();
  EXPECT_EQ(n, 4) << "three records, then nothing left for slot 4";
  EXPECT_EQ(movedFrom, std::vector<int64_t>{4}) << "4 is the highest active record above the hole 2";
  // n is the first number without a record. The reopening that follows checks the counters against
  // the length of the file, so the cut must leave counters that fit the shorter file.
  file_->TruncateAfter(n);
  Reopen();
  uint32_t options = 0;
  file_->Recount(context_, nullptr, &options, 1.0, {});
  EXPECT_EQ(CountOf(1), 10);
  EXPECT_EQ(CountOf(2), 40);
  EXPECT_EQ(CountOf(3), 30);
  EXPECT_EQ(file_->Counters().active, 3);
  EXPECT_EQ(file_->Counters().deleted, 0);
}

// A null pointer leaves that stamp out of the call. Exchange stores the values passed in and hands
// back the former ones, so counter goes in as 500 and comes out as 1; the later write passes no
// time, and 123456 stays in the file.
TEST_F(DataFileTest, SlotStampsAreReadWrittenAndExchanged) {
  const int64_t number = Add(7);
  uint16_t counter = 0;
  uint32_t time = 0;
  uint8_t state = 0xFF;
  file_->AccessHeaderStamps(number, &counter, &time, &state, kStampsRead);
  EXPECT_EQ(counter, 1);
  EXPECT_EQ(state, 0);
  counter = 500;
  time = 123456;
  file_->AccessHeaderStamps(number, &counter, &time, nullptr, kStampsExchange);
  EXPECT_EQ(counter, 1) << "the previous counter answered";
  counter = 9;
  file_->AccessHeaderStamps(number, &counter, nullptr, nullptr, kStampsWrite);
  EXPECT_EQ(counter, 9);
  Reopen();
  counter = 0;
  time = 0;
  file_->AccessHeaderStamps(number, &counter, &time, nullptr, kStampsRead);
  EXPECT_EQ(counter, 9);
  EXPECT_EQ(time, 123456u);
  EXPECT_EQ(CountOf(number), 7) << "the record itself is untouched";
  // Slot 99 does not exist, yet asking for the state alone does not throw. The next line asks for
  // the counter and does.
  EXPECT_NO_THROW(file_->AccessHeaderStamps(99, nullptr, nullptr, &state, kStampsRead)) << "nothing asked";
  EXPECT_THROW(file_->AccessHeaderStamps(99, &counter, nullptr, nullptr, kStampsRead), CXException_EOF);
}

TEST_F(DataFileTest, CountersAreTakenFromAnotherFile) {
  for (int32_t i = 1; i <= 3; ++i) Add(i);
  Delete(2);
  CDataFile target(description_);
  target.Create(u"\\App\\target.fic", kKey);
  for (int32_t i = 1; i <= 3; ++i) {  // the slots the counters count
    CRecordBuffer* record = NewRecord(i);
    target.AddRecord(context_, *record, 0);
    record->Release();
  }
  // The second argument is the next identifier to give out, while the counters keep the last one
  // given: 40 is stored as 39.
  target.CopyCounters(*file_, 40);
  target.Close();
  target.Open(u"\\App\\target.fic", true);
  EXPECT_EQ(target.Counters().active, 2);
  EXPECT_EQ(target.Counters().deleted, 1);
  EXPECT_EQ(target.Counters().firstFree, 2);
  EXPECT_EQ(target.Counters().lastAutoId, 39);
}

TEST_F(DataFileTest, ANameOutsideCodePage1252GivesALevel10FileThatReadsBack) {
  CFileDescription* wide = MakeCustomer();
  wide->SetName(u"\u5ba2\u6237");
  CDataFile file(wide);
  file.Create(u"\\App\\wide.fic", kKey);
  EXPECT_EQ(nFeatureLevel(file.nGetVersion()), 10u);
  // The buffer comes from the fixture's description. It fits this file because both have the same
  // items and layout and differ in the name alone.
  CRecordBuffer* record = NewRecord(42);
  file.AddRecord(context_, *record, 0);
  record->Release();
  file.Close();
  CDataFile read(nullptr);
  read.Open(u"\\App\\wide.fic", true);
  EXPECT_EQ(read.pGetDescription()->Name(), u"\u5ba2\u6237");
  record = read.ReadRecord(context_, 1, nullptr);
  int32_t count = 0;
  std::memcpy(&count, record->pGetItemValue(*read.pGetDescription()->pGetItem(1), 0), 4);
  EXPECT_EQ(count, 42);
  record->Release();
  wide->Release();
}

TEST_F(DataFileTest, ARewrittenHeaderKeepsEveryRecordWhetherItsBlockFitsOrNot) {
  for (int32_t i = 1; i <= 40; ++i) Add(i);
  Delete(7);
  file_->SetIdentifierRange(500, 900, 0);
  const int64_t dataStart = file_->nGetDataStart();
  const int64_t counters = file_->nGetCountersPosition();
  // Nothing in the description has grown, so the new block fits in the old space and neither the
  // counters nor the records may move.
  file_->RewriteHeader(nullptr);
  EXPECT_EQ(file_->nGetDataStart(), dataStart) << "a block that fits keeps the records in place";
  EXPECT_EQ(file_->nGetCountersPosition(), counters) << "the reserve takes the whole gap";

  // Texts that leave no room: the records move up behind the block.
  std::u16string text;
  uint32_t seed = 7;
  for (int i = 0; i < 1000; ++i) {
    // A fixed seed gives the same letters on each run. The unsigned product wraps, and the upper
    // 16 bits modulo 26 choose a letter from a to z.
    seed = seed * 1103515245 + 12345;
    text.push_back(char16_t(u'a' + (seed >> 16) % 26));
  }
  description_->SetFolder(u"\\" + text.substr(0, 250));
  description_->SetPhysicalName(text.substr(10, 250));
  description_->SetExtension(u"." + text.substr(20, 250));
  description_->SetName(text.substr(300, 250));
  for (uint32_t i = 0; i < description_->nGetItemCount(); ++i) {
    // The pieces start 100 characters apart, so the item names differ from each other; the last
    // one ends at 850, inside the 1000 characters.
    description_->pGetItem(i)->SetName(text.substr(400 + 100 * i, 250));
  }
  file_->RewriteHeader(nullptr);
  const int64_t moved = file_->nGetDataStart();
  // The data start has moved up, so the records, the counters and the identifier range all had to
  // move with it. The reads below check each of them.
  EXPECT_GT(moved, dataStart);
  file_->Close();

  CDataFile read(nullptr);
  read.Open(kPath, false);
  EXPECT_EQ(read.nGetDataStart(), moved);
  EXPECT_EQ(read.pGetDescription()->Folder(), description_->Folder());
  EXPECT_EQ(read.Counters().active, 39);
  EXPECT_EQ(read.nRangeFirst(), 500) << "the range trailer moved with the header";
  EXPECT_EQ(read.nRangeLast(), 900);
  EXPECT_EQ(read.Counters().firstFree, 7);
  for (int64_t n = 1; n <= 40; ++n) {
    // Record 7 was deleted, which is also why 39 are active and the free chain starts at 7.
    if (n == 7) continue;
    CRecordBuffer* record = read.ReadRecord(context_, n, nullptr);
    int32_t count = 0;
    std::memcpy(&count, record->pGetItemValue(*read.pGetDescription()->pGetItem(1), 0), 4);
    record->Release();
    EXPECT_EQ(count, n) << n;
  }
  read.CheckFreeChain();
  // description_ carries the long texts by now, so this also opens the rewritten file against an
  // expected description.
  file_->Open(kPath, false);
}

// Level and minor are judged separately. Levels 5 and 14 pass and 15 is too new; 0x00040019 is too
// old by its level although its minor is 25, and 0x00050002 by its minor although its level is 5.
TEST(DataFileLayout, VersionWordsAreCheckedByLevelAndMinor) {
  const struct {
    uint32_t version;
    uint32_t error;
  } cases[] = {
      {0x000E0003, 0}, {0x00050003, 0}, {0x00050019, 0}, {0x000F0003, kErrFeatureLevelNewer},
      {0x00040019, kErrFeatureLevelOlder}, {0x00050002, kErrFeatureLevelOlder}, {0, kErrFeatureLevelOlder},
  };
  for (const auto& c : cases) EXPECT_EQ(nCheckVersionWord(c.version), c.error) << std::hex << c.version;
}

TEST(DataFileLayout, CountersRoundTripAndRefuseImpossibleValues) {
  SCounters counters;
  counters.writeCounter = 7;
  counters.active = 3;
  counters.deleted = 2;
  counters.crossedOut = 1;
  // Needs more than 32 bits, so a field stored or read too narrowly would lose it.
  counters.lastAutoId = int64_t(1) << 40;
  counters.firstFree = 4;
  uint8_t bytes[kCountersBlockSize];
  EncodeCounters(counters, bytes);
  SCounters read;
  ASSERT_TRUE(bDecodeCounters(bytes, &read));
  EXPECT_EQ(read.lastAutoId, counters.lastAutoId);
  EXPECT_EQ(read.firstFree, 4);
  // The lowest byte comes first in the file, so the small number 4 is in the first of the eight
  // bytes.
  EXPECT_EQ(bytes[36], 4);
  // The offsets of the five 64-bit values behind the four-byte write counter. Each is damaged
  // alone in a fresh copy, so every field must have its own check.
  for (const uint32_t field : {4u, 12u, 20u, 28u, 36u}) {
    uint8_t damaged[kCountersBlockSize];
    std::memcpy(damaged, bytes, sizeof damaged);
    Store64(damaged + field, -2);
    EXPECT_FALSE(bDecodeCounters(damaged, &read)) << field;
  }
  Store64(bytes + 36, 0);
  EXPECT_FALSE(bDecodeCounters(bytes, &read)) << "record 0 heads no chain";
}

TEST(DataFileLayout, TheChecksumFoldsWordsThenBytes) {
  // Nine bytes make two 32-bit words and one byte over, so both parts of the sum are used, and the
  // total passes 16 bits, so the carry has to be added back in.
  const uint8_t bytes[] = {1, 0, 0, 0, 0xFF, 0xFF, 0, 0, 5};
  // 1 + 0xFFFF + 5 = 0x10005 -> 0x0005 + 0x1 = 6
  EXPECT_EQ(wChecksum16(bytes, sizeof bytes), 6);
  EXPECT_EQ(wChecksum16(bytes, 0), 0);
}

TEST_F(DataFileTest, ADamagedHeaderIsRefusedWithAnError) {
  Add(1);
  file_->Close();
  const std::string good = ReadHost("App/customer.fic");
  // The cuts stay below the first record, so each cut file lacks part of what comes before it. Up
  // to 130 bytes they go byte by byte, then in steps of 37 to keep the number of files down.
  const size_t headerEnd = size_t(file_->nGetDataStart());
  // Cut at every length up to one byte short of the first record's end.
  for (size_t length = 0; length < headerEnd; length += (length < 130 ? 1 : 37)) {
    WriteHost("App/cut.fic", good.substr(0, length));
    CDataFile cut(nullptr);
    EXPECT_NE(nRaisedCode([&] { cut.Open(u"\\App\\cut.fic", true); }), 0u) << length;
  }
  // A changed byte of the header block or of the description.
  for (size_t at = 90; at < size_t(file_->nGetCountersPosition()) - 1024; ++at) {
    std::string damaged = good;
    // XOR with a value other than zero changes the byte whatever it was, so no round tests an
    // undamaged file.
    damaged[at] = char(damaged[at] ^ 0x41);
    WriteHost("App/flip.fic", damaged);
    CDataFile flipped(nullptr);
    try {
      flipped.Open(u"\\App\\flip.fic", true);
      // Records the failure and goes on, so one run lists each byte whose change went unnoticed.
      ADD_FAILURE() << "opened with byte " << at << " changed";
    } catch (const _CXErrorModule7&) {
    }
  }
  std::string large = good;
  // The top bit of the byte at offset 87, just before the range changed above, marks the file as a
  // large one. That must give its own error code, not a general one for damage.
  large[20 + 67] = char(0x80);
  WriteHost("App/large.fic", large);
  CDataFile marked(nullptr);
  EXPECT_EQ(nRaisedCode([&] { marked.Open(u"\\App\\large.fic", true); }), uint32_t(kErrLargeFileFlag));
}

}  // namespace

namespace {

// A description with items of every kind whose header settings the block
// keeps: an array, a wide text, an object memo with flag entries.
CFileDescription* MakeArchive() {
  auto* file = new CFileDescription();
  file->SetName(u"Archive");
  file->SetExtension(u".fic");  // an empty one reads back as ".fic"
  const struct {
    const char16_t* name;
    uint32_t type, size, dimension;
  } items[] = {{u"Code", 2, 6, 2}, {u"Title", 39, 10, 1}, {u"Scan", 18, 0, 1}};
  for (const auto& i : items) {
    auto* item = new CItemDescription(i.name, i.type, i.size, i.dimension);
    file->AddItem(item);
    item->Release();
  }
  file->FinishLayout();
  return file;
}

// Every setting as another writer may have stored it.
void SetEveryStoredField(CFileDescription& d) {
  // Stored() gives a reference, so the values below go into the description itself. Most fields
  // get a value of their own, so that two fields swapped on the way through the file would show.
  SStoredFileFields& s = d.Stored();
  s.directoryA = u"Dir A";
  s.directoryB = u"Dir B";
  s.directoryC = u"Backup";
  s.directoryF = u"Dir F";
  s.textD = u"Text D";
  s.textE = u"Text E";
  s.optionG = 0x11;
  s.optionH = 0x05;
  s.optionK = 0x7F;
  const uint8_t modes[3] = {3, 2, 3};
  std::memcpy(s.cipherModes, modes, 3);
  s.mode3Flags = 0x05;
  s.creationTime = 1700000000;
  s.extensionData = {1, 2, 3, 4, 5};
  for (uint32_t i = 0; i < d.nGetItemCount(); ++i) {
    SStoredItemFields& item = d.pGetItem(i)->Stored();
    // Fills the full 32 bytes with one letter per item and no closing zero, so the field must be
    // kept by its size and not as a terminated string.
    std::memset(item.text, 'a' + int(i), 32);
    item.word = uint16_t(0x1234 + i);
    // One flag byte for each element of the item: two for Code, whose dimension is 2, and one for
    // the others.
    item.elementFlags.assign(d.pGetItem(i)->nDimension(), 0x80);
    item.extraText = u"extra";
  }
  // Makes the two flags of Code differ, so their order is tested too.
  d.pGetItem(0)->Stored().elementFlags[1] = 0x40;
  d.pGetItem(1)->Stored().firstTypeText = u"first";
  d.pGetItem(1)->Stored().secondTypeText = u"second";
  SStoredItemFields& scan = d.pGetItem(2)->Stored();
  scan.flagWordRest = 0x40000003;
  scan.flagEntries.assign(24, 0x5A);
}

}  // namespace

TEST_F(DataFileTest, AHeaderRewriteKeepsEverySettingTheFileStores) {
  CFileDescription* written = MakeArchive();
  SetEveryStoredField(*written);
  const std::u16string path = u"\\App\\archive.fic";
  {
    CDataFile file(written);
    file.Create(path, kKey);
  }
  // The bytes as first written are the reference for both passes. The second pass opens the file
  // that the first has already rewritten, so a setting lost in either one shows.
  const std::string image = ReadHost("App/archive.fic");
  // Opened alone (the file's own description) or against the program's
  // description, which holds none of the settings.
  for (const bool expected : {false, true}) {
    // MakeArchive sets none of the stored fields, so in this pass opening has to bring them from
    // the file into the program's description, or the rewrite would erase them.
    CFileDescription* program = expected ? MakeArchive() : nullptr;
    CDataFile file(program);
    file.Open(path, false);
    const CFileDescription& read = *file.pGetDescription();
    EXPECT_EQ(read.Stored().directoryC, u"Backup");
    EXPECT_EQ(read.Stored().extensionData, written->Stored().extensionData);
    EXPECT_EQ(read.Stored().cipherModes[0], 3) << "the mode kept in its own section";
    EXPECT_EQ(read.pGetItem(0)->Stored().elementFlags, (std::vector<uint8_t>{0x80, 0x40}));
    EXPECT_EQ(read.pGetItem(1)->Stored().secondTypeText, u"second");
    EXPECT_EQ(read.pGetItem(2)->Stored().flagEntries.size(), 24u);
    // Two header writes that end on the word the file started with, so the bytes can be compared
    // with the first image.
    file.SetUserWord(7);
    file.SetUserWord(0);
    // The identifier range behind the description is written with the
    // header; its default replaces the zeros of a new file.
    const size_t header = size_t(file.nGetCountersPosition()) - kIdentifierTrailerSize;
    file.Close();
    const std::string after = ReadHost("App/archive.fic").substr(0, header);
    // mismatch stops at the first byte that differs; its distance from the start equals the header
    // length when there is none.
    EXPECT_EQ(std::mismatch(after.begin(), after.end(), image.begin()).first - after.begin(), long(header))
        << "the first byte of the header that differs; opened against the program's description: " << expected;
    if (program) program->Release();
  }
  written->Release();
}
