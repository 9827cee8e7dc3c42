// The server's changes of a kept result applied to its memory file:
// record objects stored at their numbers, the counts, and index entries
// removed and inserted at the positions given; streams cut short and
// references to no index change nothing.
#include <gtest/gtest.h>

#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/memoryfile/MemoryFile.h"
#include "database/records/RecordBuffer.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

// A memory file with one indexed 4-byte item, Code, driven directly and without a data source:
// Store puts records into it, and the other helpers build the byte streams it reads.
class MemoryChangeStreamsTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    context_ = manager_.pCreateContext();
    description_ = new CFileDescription();
    description_->SetName(u"Kept");
    auto* item = new CItemDescription(u"Code", 5, 4, 1, kKeyWithDuplicates);
    description_->AddItem(item);
    // AddItem keeps a reference of its own, so the one from new is given back. FinishLayout comes
    // after the last item and before the file takes the description.
    item->Release();
    description_->FinishLayout();
    file_ = dynamic_cast<CMemoryFile*>(context_->Core().pCreatePhysicalFile(u"Kept", kPhysicalServerCache));
    ASSERT_NE(file_, nullptr);
    file_->AddRef();
    file_->Initialize(description_);
  }
  void TearDown() override {
    // file_ is null if the assertion in SetUp failed. It is released before the description it was
    // initialized with.
    if (file_) file_->Release();
    description_->Release();
    DeviceRootTest::TearDown();
  }
  void Store(int64_t number, int32_t code) {
    CRecordBuffer* record = CRecordBuffer::pCreate(*description_);
    record->WriteRawValue(*description_->pGetItem(0), reinterpret_cast<const uint8_t*>(&code), 4, 0);
    record->SetRecordNumber(number);
    file_->StoreRecordObject(record);
    record->Release();
  }
  // A stream of the bytes, its cursor at the start.
  static void Load(CBinaryStream& stream, const std::vector<uint8_t>& bytes) {
    if (!bytes.empty()) stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
    stream.nRewind();
  }
  // Least significant byte first: 5 becomes 05 00 00 00.
  static void Put32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
  }
  static void Put64(std::vector<uint8_t>& bytes, uint64_t value) {
    for (int i = 0; i < 8; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
  }
  // An index reference by number alone.
  static void PutIndex(std::vector<uint8_t>& bytes, uint32_t number) {
    Put32(bytes, number);
    // The 0 says that no name follows; after a 1 comes the item's name, ending in a zero byte.
    bytes.push_back(0);
  }
  // One byte, the record in 8, the number of index references in 4, then one reference of 5 bytes
  // and its position in 4: 22 bytes in all. Positions count from 0.
  std::vector<uint8_t> Insertion(int64_t record, uint32_t index, uint32_t position) {
    std::vector<uint8_t> bytes{0};
    Put64(bytes, uint64_t(record));
    Put32(bytes, 1);
    PutIndex(bytes, index);
    Put32(bytes, position);
    return bytes;
  }

  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
  CFileDescription* description_ = nullptr;
  CMemoryFile* file_ = nullptr;
};

TEST_F(MemoryChangeStreamsTest, RecordObjectsGoToTheirNumbersAndReplaceWhatIsThere) {
  Store(3, 30);
  EXPECT_EQ(file_->llGetLastRecordNumber(), 3);
  EXPECT_EQ(file_->pRecord(1), nullptr) << "the records before it are not loaded";
  EXPECT_EQ(file_->nLoaded(), 1);
  Store(3, 31);
  EXPECT_EQ(file_->nLoaded(), 1) << "replaced, not counted again";
  int32_t code = 0;
  std::memcpy(&code, file_->pRecord(3)->pGetItemValue(*description_->pGetItem(0), 0), 4);
  EXPECT_EQ(code, 31);
  // Number 1 lies below the last record number but has no record, and reading it raises the
  // end-of-file exception rather than giving an empty record.
  EXPECT_THROW(file_->ReadRecord(1, nullptr), CXException_EOF);
}

TEST_F(MemoryChangeStreamsTest, CountsAreReadAfterASkippedWord) {
  std::vector<uint8_t> bytes;
  // 99 is passed over; 5, 2 and 1 are the counts. The argument of nGetRecordCount selects among
  // them: 0x08 gives 5 + 2 + 1 = 8, and 0x02 the second alone.
  for (uint32_t value : {99u, 5u, 2u, 1u}) Put32(bytes, value);
  CBinaryStream stream;
  Load(stream, bytes);
  EXPECT_TRUE(file_->ReadCounts(stream));
  EXPECT_EQ(file_->nGetRecordCount(0x08), 8);
  EXPECT_EQ(file_->nGetRecordCount(0x02), 2);
  bytes.pop_back();
  CBinaryStream shortStream;
  Load(shortStream, bytes);
  EXPECT_FALSE(file_->ReadCounts(shortStream)) << "one byte short";
  EXPECT_EQ(file_->nGetRecordCount(0x08), 8) << "the counts stay";
  std::vector<uint8_t> huge;
  // 0x80000000 is one more than a signed 32-bit number can hold. A refused stream leaves the
  // earlier counts in place.
  for (uint32_t value : {0u, 1u, 0x80000000u, 0u}) Put32(huge, value);
  CBinaryStream damaged;
  Load(damaged, huge);
  EXPECT_FALSE(file_->ReadCounts(damaged)) << "no file holds so many records";
  EXPECT_EQ(file_->nGetRecordCount(0x08), 8);
}

TEST_F(MemoryChangeStreamsTest, EntriesAreInsertedAndRemovedAtTheirPositions) {
  Store(1, 10);
  Store(2, 20);
  ASSERT_NE(file_->pCreateMemoryIndex(*description_->pGetItem(0), kMemoryIndexOption), nullptr);
  // pCreateMemoryIndex takes the active records: both, 10 then 20.
  CMemoryIndex& index = *file_->pFindMemoryIndex(*description_->pGetItem(0));
  ASSERT_EQ(index.nCount(), 2u);

  CBinaryStream beyond;
  // Record 50 goes to position 1, between records 1 and 2. The file grows by a single empty entry,
  // its last number going from 2 to 3 and not to 50.
  Load(beyond, Insertion(50, 0, 1));
  EXPECT_TRUE(file_->InsertKeyEntries(beyond));
  EXPECT_EQ(file_->llGetLastRecordNumber(), 3) << "exactly one empty entry for a record beyond the array";
  EXPECT_EQ(index.Entries(), (std::vector<int64_t>{1, 50, 2}));

  CBinaryStream appended;
  // Position 3 equals the number of entries and so appends. A record may stand in the index twice.
  Load(appended, Insertion(2, 0, 3));
  EXPECT_TRUE(file_->InsertKeyEntries(appended));
  EXPECT_EQ(index.Entries(), (std::vector<int64_t>{1, 50, 2, 2}));

  // Index 7 doesn't exist and position 9 lies past the four entries; such an insertion is passed
  // over while the stream still counts as read.
  for (const auto& skipped : {Insertion(1, 7, 0), Insertion(1, 0, 9)}) {
    CBinaryStream stream;
    Load(stream, skipped);
    EXPECT_TRUE(file_->InsertKeyEntries(stream));
  }
  EXPECT_EQ(index.nCount(), 4u) << "no such index, no such position: skipped";

  // The record field is 0 and the entry goes by position: position 1 removes record 50. A name
  // decides over the number: 5 names no index but "code" finds Code without regard to case, while
  // 0 would fit and "Other" prevents it.
  std::vector<uint8_t> named{0};
  Put64(named, 0);
  Put32(named, 2);
  Put32(named, 5);  // a number that names no index, then the item's name
  named.push_back(1);
  for (char c : std::string("code")) named.push_back(uint8_t(c));
  named.push_back(0);
  Put32(named, 1);
  Put32(named, 0);  // the index at number 0, named otherwise
  named.push_back(1);
  for (char c : std::string("Other")) named.push_back(uint8_t(c));
  named.push_back(0);
  Put32(named, 0);
  CBinaryStream removal;
  Load(removal, named);
  EXPECT_TRUE(file_->RemoveKeyEntries(removal));
  EXPECT_EQ(index.Entries(), (std::vector<int64_t>{1, 2, 2})) << "found by its name alone; the other name: none";

  std::vector<uint8_t> cut = Insertion(1, 0, 0);
  cut.pop_back();
  CBinaryStream shortStream;
  Load(shortStream, cut);
  EXPECT_FALSE(file_->InsertKeyEntries(shortStream)) << "one byte short";
  EXPECT_EQ(index.nCount(), 3u);
}

}  // namespace

namespace {

TEST_F(MemoryChangeStreamsTest, RecordsCompareByTheirKeysAndAgainstSearchValues) {
  Store(1, 10);
  Store(2, 20);
  Store(3, 10);
  const CItemDescription& code = *description_->pGetItem(0);
  ASSERT_NE(file_->pCreateMemoryIndex(code, kMemoryIndexOption), nullptr);
  const CMemoryIndex& index = *file_->pFindMemoryIndex(code);
  EXPECT_EQ(index.nCompareRecords(1, 3), 0);
  EXPECT_LT(index.nCompareRecords(1, 2), 0);
  EXPECT_GT(index.nCompareRecords(2, 1), 0);

  const std::vector<uint8_t> twenty = index.KeyOf(2);
  EXPECT_EQ(index.nCompareRecordToValue(2, twenty.data(), uint32_t(twenty.size())), 0);
  EXPECT_LT(index.nCompareRecordToValue(1, twenty.data(), uint32_t(twenty.size())), 0);
  // Only two bytes of the key are given and zeros stand for the rest. The record comes out
  // greater, so the key of 20 has a nonzero byte after its second.
  EXPECT_GT(index.nCompareRecordToValue(2, twenty.data(), 2), 0) << "a shorter value is zero-filled";
  std::vector<uint8_t> longer = twenty;
  longer.push_back(0xFF);
  EXPECT_EQ(index.nCompareRecordToValue(2, longer.data(), uint32_t(longer.size())), 0) << "cut to the key";

  int64_t entries = 0, duplicates = 0;
  // With null bounds the whole index is counted. The keys are 10, 10 and 20, so one entry repeats
  // another.
  ASSERT_TRUE(file_->bCountKeyEntries(code, &entries, &duplicates, nullptr, nullptr, 0, nullptr, 0, false, false));
  EXPECT_EQ(entries, 3);
  EXPECT_EQ(duplicates, 1);
}

}  // namespace
