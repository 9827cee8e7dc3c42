// The record image: golden bytes of records with nulls, padding and memo
// slots; raw writes by kind at their boundaries; copies, clones and
// comparison; stored records read, checked and chained; the stream and
// message forms read back. The memo values come from a small memo file
// of the test (the local file engine's memo files are not built yet).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "database/component/DatabaseModule.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/foundation/CloneMap.h"
#include "database/foundation/EngineError.h"
#include "database/foundation/EngineFileStream.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordMemo.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Raised by the TestMemo constructor and lowered by its last Release. The fixture sets it to 0
// before a test and expects 0 afterwards, so a memo that a record fails to release shows up as a
// failure.
int gLiveMemos = 0;

// A memo holding bytes; stored as {1, length byte, bytes}.
class TestMemo final : public IRecordMemo {
 public:
  // A new memo already counts one use, which belongs to whoever created it; no AddRef is needed to
  // keep it.
  explicit TestMemo(std::string text) : text(std::move(text)) { ++gLiveMemos; }
  void AddRef() noexcept override { ++uses; }
  // Returns the uses left. At 0 the object deletes itself, so the constant 0 is returned rather
  // than a member, which would no longer exist.
  uint32_t Release() noexcept override {
    if (--uses) return uint32_t(uses);
    --gLiveMemos;
    delete this;
    return 0;
  }
  // A shallow assignment empties the text instead of keeping the old one, which lets the tests
  // tell a shallow copy from a deep one. The cast requires the other memo to be a TestMemo too.
  bool bAssign(const IRecordMemo& other, bool deep) noexcept override {
    text = deep ? static_cast<const TestMemo&>(other).text : "";
    return true;
  }
  // The clone is a separate object with one use of its own, owned by the caller; a shallow clone
  // starts with an empty text.
  IRecordMemo* pClone(bool deep) const noexcept override { return new TestMemo(deep ? text : ""); }
  std::u16string DescribeMemo() const override { return DescribeMemoLength(u"TXT", uint32_t(text.size())); }
  std::u16string DescribeMemoContent() const override { return DescribeMemo(); }
  uint32_t nMemorySize() const noexcept override { return uint32_t(text.size()); }
  // The length takes a single byte, so a text may have at most 255 bytes. "second" is written as
  // 1, 6 and its six characters, the form pReadMemo expects.
  bool bWriteToStream(CBinaryStream& stream) const noexcept override {
    return stream.WriteByte(1) && stream.WriteByte(uint8_t(text.size())) &&
           stream.WriteBytes(text.data(), uint32_t(text.size()));
  }
  // Reads nothing; it puts the address into the text, so a test can see both that a load took
  // place and which address was used.
  bool bLoadAt(int64_t address) override {
    text = "loaded at " + std::to_string(address);
    return true;
  }
  // The pointer leads into the memo's own text and holds until that text changes or the memo is
  // released.
  const uint8_t* pGetData(uint32_t* length) const noexcept override {
    *length = uint32_t(text.size());
    return reinterpret_cast<const uint8_t*>(text.data());
  }
  void SetData(const uint8_t* bytes, uint32_t length) override { text.assign(reinterpret_cast<const char*>(bytes), length); }
  std::string text;
  int uses = 1;

 private:
  // Private, so that a memo cannot be deleted directly or placed on the stack; its life ends
  // through Release.
  ~TestMemo() = default;
};

class TestMemoFile final : public IRecordFile {
 public:
  // Keeps the kind it was asked for, so a test can check that the record passes it on.
  IRecordMemo* pCreateMemo(uint32_t kind) noexcept override {
    lastKind = kind;
    return new TestMemo("");
  }
  // Answers null when the two leading bytes are missing, the marker is not 1 or the text is cut
  // short. No memo has been made by then, so a failed read leaves none to release.
  IRecordMemo* pReadMemo(CBinaryStream& stream) noexcept override {
    if (stream.nRemaining() < 2 || stream.ReadByte() != 1) return nullptr;
    // The string gets its final length from the length byte first, and the bytes are then read
    // straight into it.
    std::string text(stream.ReadByte(), '\0');
    if (!stream.ReadBytes(text.data(), uint32_t(text.size()))) return nullptr;
    return new TestMemo(text);
  }
  uint32_t lastKind = 0;
};

// Nine items: a text of 5, a 4-byte integer, a text memo, seven 1-byte
// integers (9 items: a bitmap of 2 bytes).
CFileDescription* MakeFile() {
  // The caller receives the creating reference and has to release the file.
  auto* file = new CFileDescription;
  file->SetName(u"T");
  const struct {
    const char16_t* name;
    uint32_t type;
    uint32_t size;
  } items[] = {{u"Text", 2, 5}, {u"Number", 5, 4}, {u"Memo", 40, 0}, {u"B1", 4, 1}, {u"B2", 4, 1},
               {u"B3", 4, 1},   {u"B4", 4, 1},     {u"B5", 4, 1},   {u"B6", 4, 1}};
  for (const auto& i : items) {
    auto* item = new CItemDescription(i.name, i.type, i.size);
    file->AddItem(item);
    // Gives back the creating reference; the file keeps the item alive from here on, and pFindItem
    // still finds it.
    item->Release();
  }
  // With this option the bitmap says which items are null; StoredRecords later sets the options to
  // 0 to see the other behaviour.
  file->SetOptions(kOptionNullsManaged);
  return file;
}

// Copies header and data as one block starting at the header, which relies on the data following
// the header directly in memory.
Bytes Image(const CRecordBuffer& record) {
  uint32_t length = 0;
  const uint8_t* header = record.pGetHeader(&length);
  return Bytes(header, header + record.nGetImageSize());
}

// Gives each test a fresh file description and memo file. A test has to release its records itself
// before it ends, since the memo count is checked in TearDown.
class RecordBufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = MakeFile();
    // Reset here so that a memo left over by one test is not counted against the next.
    gLiveMemos = 0;
  }
  void TearDown() override {
    file_->Release();
    EXPECT_EQ(gLiveMemos, 0) << "every memo given back";
  }
  const CItemDescription& Item(const char16_t* name) { return *file_->pFindItem(name); }
  CFileDescription* file_ = nullptr;
  TestMemoFile memoFile_;
};

// Checks the image byte by byte, so any change to the order, width or byte order of a field fails
// here. Records already stored in that layout would be misread after such a change.
TEST_F(RecordBufferTest, MakesTheDocumentedImage) {
  CRecordBuffer* record = CRecordBuffer::pCreate(*file_, &memoFile_);
  EXPECT_EQ(record->nGetHeaderLength(), 10u) << "9 items: 8 + 2";
  // The text takes 5 bytes and a terminator, the integer 4, the memo an 8-byte address and B1 to
  // B6 one byte each: 24 in all.
  EXPECT_EQ(record->nGetDataSize(), 6u + 4u + 8u + 6u);
  // The counter is stored in bytes 1 and 2 and the time in bytes 3 to 6, both with the low byte
  // first; all their bytes differ, so a swap would be seen.
  record->SetTimeStamp(0x11223344);
  record->SetCounter(0xABCD);
  const char text[] = "Hello world";
  // Length 0 makes the record measure the text itself: 11 characters, of which "Hello" fits and
  // the sixth byte stays the terminator.
  record->WriteRawValue(Item(u"Text"), reinterpret_cast<const uint8_t*>(text), 0, 0);  // cut to 5
  const uint8_t number[4] = {0x78, 0x56, 0x34, 0x12};
  record->WriteRawValue(Item(u"Number"), number, 4, 0);
  record->ClearMemoAddress(Item(u"Memo"));
  // A cleared bit means null, and bits count down from the top of each byte. B2 has index 4, mask
  // 0x80 >> 4 = 0x08, which turns 0xFF into 0xF7; B6 has index 8, so the top bit of the second
  // byte goes and 0x7F is left.
  record->SetItemNull(Item(u"B2"), false, -1);
  record->SetItemNull(Item(u"B6"), false, -1);
  const Bytes golden = {
      0x00, 0xCD, 0xAB, 0x44, 0x33, 0x22, 0x11, 0x00,             // flags, counter, time, 0
      0xF7, 0x7F,                                                 // item 4 (bit 3) and item 8 (bit 7 of byte 1) null;
                                                                  // the unused bits stay ones
      'H', 'e', 'l', 'l', 'o', 0,                                 // the text and its terminator
      0x78, 0x56, 0x34, 0x12,                                     // the integer
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,             // the memo address -1
      0, 0, 0, 0, 0, 0,                                           // six 1-byte integers
  };
  EXPECT_EQ(Image(*record), golden);
  EXPECT_FALSE(record->bHasValue(Item(u"B2")));
  EXPECT_TRUE(record->bHasValue(Item(u"B3")));
  // The memo item's place in the data holds a 64-bit file address, so the 8-byte accessors read
  // and write it directly; -1 stands for no memo.
  EXPECT_EQ(llGetInt8(Item(u"Memo"), *record), -1);
  SetInt8(Item(u"Memo"), *record, 0x0102030405060708);
  EXPECT_EQ(llGetInt8(Item(u"Memo"), *record), 0x0102030405060708);
  // Release returns the uses left, so 0 proves that no other reference to the record remained.
  EXPECT_EQ(record->Release(), 0u);

  // 3 data bytes are asked for and raised to 8. With the 8-byte header and no bitmap the image is
  // 16 bytes, all zero, since there are no value bits to start as ones.
  CRecordBuffer* small = new CRecordBuffer(3, 0, 0);
  EXPECT_EQ(small->nGetDataSize(), 8u) << "at least 8";
  EXPECT_EQ(small->nGetHeaderLength(), 8u) << "no items: no bitmap";
  EXPECT_EQ(Image(*small), Bytes(16, 0));
  small->Release();
}

// Each kind has its own rule for input that is too long or too short: where it is cut, whether a
// terminator follows, and whether a length is stored in front. The sources are therefore mostly
// longer than their items.
TEST_F(RecordBufferTest, WritesRawValuesByKind) {
  auto* text = new CItemDescription(u"T", 2, 10);       // element size 11
  auto* wide = new CItemDescription(u"W", 39, 3);       // 3 characters and the terminator: 8 bytes
  auto* binary = new CItemDescription(u"B", 28, 8);     // element size 10
  auto* numbers = new CItemDescription(u"N", 3, 2, 3);  // three 2-byte integers
  auto* date = new CItemDescription(u"D", 14, 8);       // 8 digits, no terminator
  CFileDescription* file = new CFileDescription;
  for (CItemDescription* item : {text, wide, binary, numbers, date}) {
    file->AddItem(item);
    // The pointers stay usable after this because the file holds the items; hence the file is
    // released last.
    item->Release();
  }
  CRecordBuffer* record = CRecordBuffer::pCreate(*file);
  const uint8_t twenty[] = "abcdefghijklmnopqrst";
  record->WriteRawValue(*text, twenty, 20, 0);
  EXPECT_EQ(Bytes(record->pGetItemValue(*text, 0), record->pGetItemValue(*text, 0) + 11),
            Bytes({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 0}))
      << "10 bytes and a terminating zero";
  // The earlier value filled all ten places, so the zeros after "xy" show that a shorter write
  // clears what was there before.
  record->WriteRawValue(*text, reinterpret_cast<const uint8_t*>("xy"), 0, 0);
  EXPECT_EQ(Bytes(record->pGetItemValue(*text, 0), record->pGetItemValue(*text, 0) + 4), Bytes({'x', 'y', 0, 0}))
      << "length 0: the source's own length, the rest zeroed";
  // Nine characters are given and the last is dropped; no byte is kept for a terminator, unlike in
  // a text item.
  record->WriteRawValue(*date, reinterpret_cast<const uint8_t*>("202401319"), 9, 0);
  EXPECT_EQ(Bytes(record->pGetItemValue(*date, 0), record->pGetItemValue(*date, 0) + 8),
            Bytes({'2', '0', '2', '4', '0', '1', '3', '1'}))
      << "a date fills its 8 bytes";
  const char16_t letters[] = u"ABCDE";
  // The length counts bytes, not characters: 10 bytes are five letters. The 8-byte element keeps
  // three and ends with a 2-byte zero.
  record->WriteRawValue(*wide, reinterpret_cast<const uint8_t*>(letters), 10, 0);
  EXPECT_EQ(Bytes(record->pGetItemValue(*wide, 0), record->pGetItemValue(*wide, 0) + 8),
            Bytes({'A', 0, 'B', 0, 'C', 0, 0, 0}));
  const uint8_t twelve[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // The first two bytes hold the count actually stored, low byte first, so 12 given bytes are
  // recorded as 8.
  record->WriteRawValue(*binary, twelve, 12, 0);
  EXPECT_EQ(Bytes(record->pGetItemValue(*binary, 0), record->pGetItemValue(*binary, 0) + 10),
            Bytes({8, 0, 1, 2, 3, 4, 5, 6, 7, 8})) << "length 8 and the first 8 bytes";
  // Bytes 4 to 8 of the former value must not survive behind the new length 3.
  record->WriteRawValue(*binary, twelve, 3, 0);
  EXPECT_EQ(Bytes(record->pGetItemValue(*binary, 0), record->pGetItemValue(*binary, 0) + 10),
            Bytes({3, 0, 1, 2, 3, 0, 0, 0, 0, 0}));
  const uint8_t value[2] = {0x34, 0x12};
  // Element 2 starts at byte 4 of the item; elements 0 and 1 keep the zeros they had when the
  // record was made.
  record->WriteRawValue(*numbers, value, 2, 2);
  uint8_t out[6] = {};
  uint32_t length = 0;
  // Index -1 copies the whole array, 3 elements of 2 bytes; a real index copies one element.
  EXPECT_EQ(record->CopyItemOut(*numbers, out, &length, -1), 6u);
  EXPECT_EQ(Bytes(out, out + 6), Bytes({0, 0, 0, 0, 0x34, 0x12}));
  EXPECT_EQ(record->CopyItemOut(*numbers, out, &length, 2), 2u);
  const uint8_t whole[6] = {1, 0, 2, 0, 3, 0};
  // Writes all three elements at once, as 1, 2 and 3 with the low byte first, so element 1 begins
  // with 2.
  record->WriteWholeItem(*numbers, whole);
  EXPECT_EQ(record->pGetItemValue(*numbers, 1)[0], 2);
  record->Release();
  file->Release();
}

// Follows one record through clones with different flags and a copy. The flags decide whether
// record number, data and memos go along; the null bitmap is copied even with none of them.
TEST_F(RecordBufferTest, ClonesCopiesAndCompares) {
  CRecordBuffer* record = CRecordBuffer::pCreate(*file_, &memoFile_);
  record->SetRecordNumber(42);
  record->WriteRawValue(Item(u"Number"), reinterpret_cast<const uint8_t*>("\x01\x02\x03\x04"), 4, 0);
  record->SetItemNull(Item(u"B1"), false, -1);
  // The last argument makes the missing memo. The record obtains it from its memo file, which is
  // why lastKind now holds the kind asked for.
  static_cast<TestMemo*>(record->pGetMemo(0, kKindTextMemo, true))->text = "memo text";
  EXPECT_EQ(memoFile_.lastKind, uint32_t(kKindTextMemo));
  // Set so that the loaded mark can be looked for in the clone below.
  record->MarkMemoLoaded(0);

  CRecordBuffer* headerOnly = record->pClone(0);
  EXPECT_EQ(headerOnly->llGetRecordNumber(), -1) << "without flag 2";
  EXPECT_FALSE(headerOnly->bHasValue(Item(u"B1"))) << "the bitmap is copied";
  EXPECT_EQ(llGetInt8(Item(u"Number"), *headerOnly) == 0, false);
  EXPECT_EQ(headerOnly->pGetItemValue(Item(u"Number"), 0)[0], 0) << "without flag 4 the data stays zero";
  EXPECT_EQ(headerOnly->nGetMemoSlotCount(), 0u);
  // Number holds 01 02 03 04 in the record and zeros in this clone, so the data alone already
  // differ.
  EXPECT_FALSE(headerOnly->bEquals(*record, false));

  CRecordBuffer* whole = record->pClone(kCloneNumbers | kCloneData | kCloneMemos);
  EXPECT_EQ(whole->llGetRecordNumber(), 42);
  EXPECT_TRUE(whole->bEquals(*record, true));
  ASSERT_NE(whole->pGetMemo(0, 0, false), nullptr);
  // Two objects are needed here: with a shared one, changing the clone's memo would change the
  // original's.
  EXPECT_NE(whole->pGetMemo(0, 0, false), record->pGetMemo(0, 0, false)) << "a memo of its own";
  EXPECT_EQ(static_cast<TestMemo*>(whole->pGetMemo(0, 0, false))->text, "memo text");
  EXPECT_TRUE(whole->bIsMemoLoaded(0));

  // Turns the header-only clone into an equal record. The comparison holds although one memo text
  // is "memo text" and the other empty, so bEquals does not look at memo contents.
  headerOnly->CopyFrom(*record, kCloneData | kCloneMemosShallow);
  EXPECT_TRUE(headerOnly->bEquals(*record, true));
  EXPECT_EQ(static_cast<TestMemo*>(headerOnly->pGetMemo(0, 0, false))->text, "") << "a shallow copy";
  // B3 already held 0, so making it null changes its bit and no data byte. That is why the two
  // bEquals calls give different answers.
  whole->SetItemNull(Item(u"B3"), false, -1);
  EXPECT_TRUE(whole->bEquals(*record, false)) << "the bitmaps are not compared";
  EXPECT_FALSE(whole->bEquals(*record, true));
  // Both sides hold the byte 0 for B3, but one of them is null, and that alone counts as a
  // difference.
  EXPECT_TRUE(bValuesDiffer(Item(u"B3"), *whole, *record, -1));
  EXPECT_FALSE(bValuesDiffer(Item(u"Number"), *whole, *record, -1));

  // Memo slots: a null memo item releases its memo and marks it changed.
  whole->SetItemNull(Item(u"Memo"), false, 0);
  // Memo is the first memo item and so uses slot 0. The slot's mark outlives the memo, so a later
  // step can still tell that the memo was removed.
  EXPECT_EQ(whole->pGetMemo(0, 0, false), nullptr);
  EXPECT_TRUE(whole->bIsMemoSlotMarked(0));
  EXPECT_EQ(whole->pGetMemo(5, 0, false), nullptr) << "beyond the slots without create";

  // This record has 100 data bytes and the source 24; CopyFrom has to raise the size error rather
  // than copy a part.
  CRecordBuffer* other = new CRecordBuffer(100, 9, 0);
  try {
    other->CopyFrom(*record, kCloneData);
    // ADD_FAILURE does not leave the test, so the records are still released at the end.
    ADD_FAILURE() << "different data sizes";
  } catch (const _CXErrorModule7& raised) {
    EXPECT_EQ(raised.Error().nCode, int32_t(kErrRecordSizes));
  }
  EXPECT_GT(record->nGetMemorySize(), record->nGetImageSize() + 5 + 88);
  // Each record must have a single use left; a clone or copy that kept a reference to another
  // record would show here.
  for (CRecordBuffer* r : {record, headerOnly, whole, other}) EXPECT_EQ(r->Release(), 0u);
}

// Uses a clock of its own so that the time stamps are exact numbers.
TEST_F(RecordBufferTest, TracksTheStampAndTheComputedKeys) {
  // File times count units of 100 nanoseconds, so 1000 seconds are 1000 * 10000000 units past the
  // Unix epoch and the stamp reads 1000.
  platform::TestClock clock(platform::kFileTimeUnixEpoch + uint64_t(1000) * 10000000);
  platform::Clock* previous = platform::InstallClock(&clock);
  CRecordBuffer* record = CRecordBuffer::pCreate(*file_);
  // Touch adds one to the counter, and 0xFFFF + 1 does not fit in 16 bits, so it becomes 0.
  record->SetCounter(0xFFFF);
  record->Touch();
  EXPECT_EQ(record->nGetCounter(), 0) << "16-bit wrap";
  EXPECT_EQ(record->nGetTimeStamp(), 1000u);
  record->SetCounterAndTouch(7);
  CRecordBuffer* other = CRecordBuffer::pCreate(*file_);
  other->CopyStamp(*record);
  EXPECT_EQ(other->nGetCounter(), 7);
  EXPECT_EQ(other->nGetTimeStamp(), 1000u);
  // Put back before the local clock goes out of scope; no check above can leave the test early and
  // skip this.
  platform::InstallClock(previous);

  EXPECT_TRUE(record->bIsActive());
  record->SetFlag40();
  EXPECT_FALSE(record->bIsActive());
  record->ClearFlags80And40();
  EXPECT_TRUE(record->bIsActive());

  CItemDescription& key = *file_->pFindItem(u"Number");
  // Hands out a place in this record's list of converted values. The first one is 0, and it starts
  // stale because nothing has been built for it yet.
  const int32_t index = record->nAssignConvertedIndex(key);
  EXPECT_EQ(index, 0);
  EXPECT_TRUE(record->bIsConvertedStale(index)) << "a new entry is stale";
  key.SetConvertedIndex(index);
  record->SetItemNull(key, false, -1);
  EXPECT_TRUE(record->bIsConvertedStale(index));
  other->Release();
  record->Release();
  // The index referred to the list of a record that is now gone, so the description must not carry
  // it further.
  key.SetConvertedIndex(-1);
}

// Writes a record in both forms and reads each into a buffer that starts with another size, so the
// reader has to take sizes and bitmap from the input.
TEST_F(RecordBufferTest, StreamsAndMessagesRoundTrip) {
  CRecordBuffer* record = CRecordBuffer::pCreate(*file_, &memoFile_);
  // The number needs more than 32 bits, so a form that stored only 32 would lose part of it.
  record->SetRecordNumber(0x1122334455);
  record->WriteRawValue(Item(u"Text"), reinterpret_cast<const uint8_t*>("abc"), 3, 0);
  record->SetItemNull(Item(u"B4"), false, -1);
  // Filling slot 1 first leaves slot 0 empty. Both must come back, the empty slot as null, which
  // is why two slots are expected below.
  static_cast<TestMemo*>(record->pGetMemo(1, kKindTextMemo, true))->text = "second";
  record->MarkMemoChanged(1);

  CBinaryStream stream;
  ASSERT_TRUE(record->bWriteToStream(stream));
  stream.nRewind();
  // The caller reads the tag to choose the reader; bReadFromStream starts at the byte behind it.
  ASSERT_EQ(stream.ReadByte(), kRecordStreamTag);
  CRecordBuffer* read = new CRecordBuffer(8, 0, 0, &memoFile_);
  ASSERT_TRUE(read->bReadFromStream(stream));
  // The reader must use up its form exactly, because another object may follow in the same stream.
  EXPECT_EQ(stream.nRemaining(), 0u);
  EXPECT_EQ(read->llGetRecordNumber(), 0x1122334455);
  EXPECT_EQ(Image(*read), Image(*record));
  EXPECT_EQ(read->nGetMemoSlotCount(), 2u);
  EXPECT_EQ(read->pGetMemo(0, 0, false), nullptr);
  EXPECT_EQ(static_cast<TestMemo*>(read->pGetMemo(1, 0, false))->text, "second");
  EXPECT_TRUE(read->bIsMemoSlotMarked(1));
  // Valid indexes are 0 and 1 here; an index outside them is answered with false rather than an
  // error.
  EXPECT_FALSE(read->bIsMemoSlotMarked(2)) << "an index equal to the slot count";
  EXPECT_FALSE(read->bIsMemoSlotMarked(-1));

  const Bytes whole(stream.pData(), stream.pData() + stream.nSize());
  // data() + 1 skips the tag, and cut bytes are missing at the end. cut stays below the full size,
  // so the length cannot fall below 0.
  for (size_t cut = 1; cut < whole.size(); cut += 7) {  // every shorter form is refused
    CBinaryStream shorter;
    shorter.WriteBytes(whole.data() + 1, uint32_t(whole.size() - 1 - cut));
    shorter.nRewind();
    CRecordBuffer* target = new CRecordBuffer(8, 0, 0, &memoFile_);
    EXPECT_FALSE(target->bReadFromStream(shorter)) << cut;
    // A memo made before the input ran out has to be given back as well, or the count in TearDown
    // would not be 0.
    target->Release();
  }

  CBinaryStream message;
  ASSERT_TRUE(record->bWriteToMessage(message));
  message.nRewind();
  ASSERT_EQ(message.ReadByte(), kRecordMessageTag);
  CRecordBuffer* fromMessage = new CRecordBuffer(8, 0, 0, &memoFile_);
  ASSERT_TRUE(fromMessage->bReadFromMessage(message, kMessageReleaseMemos));
  // The message carries the whole image, bitmap included, although it leaves the memos out.
  EXPECT_EQ(Image(*fromMessage), Image(*record));
  EXPECT_EQ(fromMessage->nGetMemoSlotCount(), 0u) << "no memos in a message";
  for (CRecordBuffer* r : {record, read, fromMessage}) r->Release();
}

// Based on the device root rather than on RecordBufferTest, because these records are read from a
// real file.
class StoredRecords : public DeviceRootTest {};

// Each row stores one record with given header flags, lets the record check it, and then looks at
// three results: the answer, the flags left on the file, and the head of the chain of free
// records.
TEST_F(StoredRecords, ReadsChecksRepairsAndChains) {
  CFileDescription* file = MakeFile();
  CEngineFileStream stream;
  ASSERT_TRUE(stream.bOpen(u"\\App\\t.fic", platform::kFileAccessRead | platform::kFileAccessWrite, 0,
                           platform::kCreateAlways, 0, nullptr));
  const uint32_t size = file->nGetStoredRecordSize();
  const struct {
    uint8_t flags;
    bool repair;
    bool force;
    bool answer;
    uint8_t storedFlags;  // the header byte on the file afterwards
    bool chained;
  } cases[] = {
      {0x00, false, false, true, 0x00, false},  // active: nothing written
      {0x20, false, false, true, 0x20, false},  // 0x20 cleared in memory only
      {0xC0, false, false, false, 0xC0, false}, // inconsistent, no repair: refused
      {0xC0, true, false, true, 0x80, true},    // repaired: zeroed, 0x80, then chained
      {0x50, false, true, true, 0x40, false},   // forced: 0x10 dropped beside 0x40, written back
      {0x80, false, false, true, 0x80, true},   // a free record joins the chain
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    // The filler 0x5A is neither 0 nor the old head 7, so bytes the check writes can be told from
    // bytes it leaves alone.
    Bytes stored(size, 0x5A);
    stored[0] = c.flags;
    uint32_t written = 0;
    // Record i lies at i * size; the index is widened first so that the product is worked out in
    // 64 bits.
    ASSERT_TRUE(stream.bWriteAt(int64_t(i) * size, stored.data(), size, &written));
    CRecordBuffer* record = CRecordBuffer::pCreate(*file);
    // Each record gets a number of its own, because this number becomes the new head when the
    // record is chained.
    record->SetRecordNumber(int64_t(i) + 100);
    int64_t head = 7;
    // Chaining puts the old head into the record and the record's number into head: in row 5 the
    // record on the file gets 7 and head goes from 7 to 105.
    EXPECT_EQ(record->ReadCheckAndChain(stream, int64_t(i) * size, &head, c.repair, c.force, *file), c.answer) << i;
    Bytes after(size);
    uint32_t read = 0;
    // Read back from the file and not from the record, since row 1 changes the flags in memory
    // without writing them.
    ASSERT_TRUE(stream.bReadAt(int64_t(i) * size, after.data(), size, &read));
    EXPECT_EQ(after[0], c.storedFlags) << i;
    EXPECT_EQ(head, c.chained ? int64_t(i) + 100 : 7) << i;
    if (c.chained) {
      // The header takes 10 bytes, so offset 10 is the low byte of the stored head.
      EXPECT_EQ(after[10], 7) << i << ": the old head in the first data bytes";
    }
    record->Release();
  }
  CRecordBuffer* record = CRecordBuffer::pCreate(*file);
  // From this offset only the file's last byte is left, too little for a record, and ReadAt has to
  // answer false.
  EXPECT_FALSE(record->ReadAt(stream, int64_t(std::size(cases)) * size - 1, *file)) << "one byte short";
  file->SetOptions(0);
  // The bitmap on the file still holds the filler 0x5A here, so the 0xFF seen next was set by
  // ReadAt and not read.
  ASSERT_TRUE(record->ReadAt(stream, 0, *file));
  EXPECT_EQ(record->pGetNullBitmap()[0], 0xFF) << "nulls not managed: every item has a value";
  EXPECT_EQ(record->llGetStoredPosition(), 0);
  record->Release();
  file->Release();
}

}  // namespace

namespace {

// Cloning through a map keeps shared objects shared, while a node record adds two values that must
// survive cloning, the stream and the message.
TEST_F(RecordBufferTest, ClonesThroughAMapAndKeepsTheNodesValues) {
  CRecordBuffer* record = CRecordBuffer::pCreate(*file_, &memoFile_);
  record->SetRecordNumber(9);
  record->WriteRawValue(Item(u"Text"), reinterpret_cast<const uint8_t*>("ab"), 2, 0);
  static_cast<TestMemo*>(record->pGetMemo(0, kKindTextMemo, true))->text = "shared";
  CCloneMap map;
  // Both start with 8 data bytes and no items, so CloneFrom also has to take over the sizes of its
  // source.
  CRecordBuffer* first = new CRecordBuffer(8, 0, 0);
  CRecordBuffer* second = new CRecordBuffer(8, 0, 0);
  first->CloneFrom(*record, map);
  second->CloneFrom(*record, map);
  EXPECT_EQ(Image(*first), Image(*record));
  EXPECT_EQ(first->llGetRecordNumber(), 9);
  ASSERT_NE(first->pGetMemo(0, 0, false), nullptr);
  EXPECT_NE(first->pGetMemo(0, 0, false), record->pGetMemo(0, 0, false)) << "cloned";
  // The second call finds the memo's clone in the map. Both records hold it, and it must go away
  // once both are released, which TearDown checks.
  EXPECT_EQ(first->pGetMemo(0, 0, false), second->pGetMemo(0, 0, false)) << "once, through the map";

  CNodeRecordBuffer* node = new CNodeRecordBuffer(file_->nGetDataSize(), file_->nGetItemCount(), 0, &memoFile_);
  EXPECT_EQ(node->llGetNodeValue(), -1);
  node->SetNodeValues(0x123456789, 77);
  // The clone comes back as the base type but is a node record, so the cast is valid; its node
  // value is copied although the flags name only the data.
  CRecordBuffer* nodeClone = node->pClone(kCloneData);
  EXPECT_EQ(static_cast<CNodeRecordBuffer*>(nodeClone)->llGetNodeValue(), 0x123456789);
  CBinaryStream stream;
  ASSERT_TRUE(node->bWriteToStream(stream));
  // Both forms go into one stream, one behind the other, so the reads below must keep this order
  // and each must stop at its own end.
  ASSERT_TRUE(node->bWriteToMessage(stream));
  stream.nRewind();
  // The node form wraps the plain one: its own tag comes first, then a complete record form with
  // its tag.
  EXPECT_EQ(stream.pData()[0], CNodeRecordBuffer::kNodeStreamTag);
  EXPECT_EQ(stream.pData()[1], kRecordStreamTag);
  CNodeRecordBuffer* read = new CNodeRecordBuffer(8, 0, 0, &memoFile_);
  ASSERT_EQ(stream.ReadByte(), CNodeRecordBuffer::kNodeStreamTag);
  ASSERT_TRUE(read->bReadFromStream(stream));
  EXPECT_EQ(read->nGetNodeWord(), 77u);
  // Wipes what the stream form brought, so the value checked below can only come from the message.
  read->SetNodeValues(-1, 0);
  ASSERT_EQ(stream.ReadByte(), CNodeRecordBuffer::kNodeMessageTag);
  ASSERT_TRUE(read->bReadFromMessage(stream, 0));
  EXPECT_EQ(read->llGetNodeValue(), 0x123456789);
  EXPECT_EQ(stream.nRemaining(), 0u);
  // The casts give the list a single element type, which the braces need.
  for (CRecordBuffer* r : {record, first, second, static_cast<CRecordBuffer*>(node), nodeClone,
                           static_cast<CRecordBuffer*>(read)})
    r->Release();
}

}  // namespace

namespace {

// Gives slot 0 the address 4096 and any other slot -1, the value for a slot without a stored memo.
class SlotAddresses final : public IMemoAddressSource {
 public:
  int64_t llGetMemoAddress(int32_t slot) noexcept override { return slot == 0 ? 4096 : -1; }
};

// A memo is read when it is first asked for and then kept, so changes made in memory are not
// overwritten by a second load.
TEST_F(RecordBufferTest, LoadsMemosFromTheirAddresses) {
  CRecordBuffer* record = CRecordBuffer::pCreate(*file_, &memoFile_);
  SlotAddresses addresses;
  EXPECT_EQ(record->pLoadMemo(addresses, 0, kKindTextMemo, false), nullptr) << "not made without create";
  IRecordMemo* memo = record->pLoadMemo(addresses, 0, kKindTextMemo, true);
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(static_cast<TestMemo*>(memo)->text, "loaded at 4096");
  EXPECT_TRUE(record->bIsMemoLoaded(0));
  // A second load would set the text to "loaded at 4096" again, so this change shows whether one
  // took place.
  static_cast<TestMemo*>(memo)->text = "changed";
  EXPECT_EQ(record->pLoadMemo(addresses, 0, kKindTextMemo, true), memo) << "a loaded memo is not read again";
  EXPECT_EQ(static_cast<TestMemo*>(memo)->text, "changed");
  // A memo is still created for address -1, but bLoadAt is not called; otherwise the text would
  // read "loaded at -1".
  IRecordMemo* empty = record->pLoadMemo(addresses, 1, kKindTextMemo, true);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(static_cast<TestMemo*>(empty)->text, "") << "address -1: an empty memo";
  // Gives back the record's use of the memo and clears the loaded mark; memo must not be used
  // after this.
  record->ReleaseMemo(0, true);
  EXPECT_FALSE(record->bIsMemoLoaded(0));
  record->Release();
}

}  // namespace

namespace {

// The item's 3 bytes are a 2-byte length and one data byte, while its key has only 2. The buffer
// must be sized by the item, since the whole item is copied into it.
TEST(ConvertedKeys, AKeyShorterThanItsItemHoldsTheWholeItem) {
  CFileDescription* file = new CFileDescription;
  auto* bytes = new CItemDescription(u"Bytes", 28, 1);  // key size 2, item size 3
  file->AddItem(bytes);
  file->FinishLayout();
  ASSERT_LT(bytes->nGetKeySize(), bytes->nItemSize());
  CRecordBuffer* record = CRecordBuffer::pCreate(*file);
  // A reference into the record, so it is checked before the record is released.
  const std::vector<uint8_t>& key = record->pGetConvertedKey(*bytes, {});
  EXPECT_EQ(key.size(), bytes->nItemSize());
  record->Release();
  bytes->Release();
  file->Release();
}

// A converted value is kept in the record and built again once a write has made it stale. A
// composite key joins its components in order, so it changes when one of them does.
TEST(ConvertedKeys, AreBuiltFromTheImageAndKeptUntilStale) {
  CFileDescription* file = new CFileDescription;
  auto* name = new CItemDescription(u"Name", 2, 3);
  auto* code = new CItemDescription(u"Code", 3, 2);
  auto* key = new CItemDescription(u"NameCode", 2, 0, 1, kKeyComposite | kKeyUnique);
  for (CItemDescription* item : {name, code, key}) file->AddItem(item);
  // The widths given here make up the key: 4 bytes for the name with its terminator and 2 for the
  // code, 6 together.
  key->AddComponent(0, name, 4);
  key->AddComponent(1, code, 2);
  file->FinishLayout();
  CRecordBuffer* record = CRecordBuffer::pCreate(*file);
  record->WriteRawValue(*name, reinterpret_cast<const uint8_t*>("ab"), 2, 0);
  const uint8_t value[2] = {0x34, 0x12};
  record->WriteRawValue(*code, value, 2, 0);
  // The code's bytes appear as they stand in the image, low byte first.
  EXPECT_EQ(record->pGetConvertedValue(*key), Bytes({'a', 'b', 0, 0, 0x34, 0x12}));
  const std::vector<uint8_t>& plain = record->pGetConvertedValue(*code);
  EXPECT_EQ(plain, Bytes({0x34, 0x12}));
  // Asking for the value gave the item its index and left the entry fresh.
  EXPECT_FALSE(record->bIsConvertedStale(code->nConvertedIndex()));
  const uint8_t other[2] = {0x01, 0x00};
  record->WriteRawValue(*code, other, 2, 0);
  EXPECT_TRUE(record->bIsConvertedStale(code->nConvertedIndex())) << "a write makes it stale";
  EXPECT_EQ(record->pGetConvertedValue(*code), Bytes({0x01, 0x00}));
  // Reading the code above refreshed only that entry; the key still has to show the new code, 0x01
  // 0x00.
  EXPECT_EQ(record->pGetConvertedValue(*key), Bytes({'a', 'b', 0, 0, 0x01, 0x00})) << "a composite key is always built";
  record->Release();
  for (CItemDescription* item : {name, code, key}) item->Release();
  file->Release();
}

}  // namespace

namespace {

// A typed value carries its own type, and the write converts it to the item's: a text gets its
// terminator, an integer goes low byte first, and an item that needs a converter is refused
// without one.
TEST(TypedValueWrites, GoToTheirItemsByKind) {
  CFileDescription* file = new CFileDescription;
  auto* text = new CItemDescription(u"Text", 2, 10);
  auto* number = new CItemDescription(u"Number", 5, 4);
  auto* converted = new CItemDescription(u"Choice", 42, 4);
  for (CItemDescription* item : {text, number, converted}) file->AddItem(item);
  CRecordBuffer* record = CRecordBuffer::pCreate(*file);

  CTypedValue ansi;
  ansi.SetAnsiText("Hello");
  ASSERT_TRUE(record->WriteTypedValue(*text, ansi, 0, -1));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record->pGetItemValue(*text, 0))), "Hello");
  CTypedValue integer;
  integer.SetInt32(0x12345678);
  ASSERT_TRUE(record->WriteTypedValue(*number, integer, 0, -1));
  EXPECT_EQ(Bytes(record->pGetItemValue(*number, 0), record->pGetItemValue(*number, 0) + 4),
            Bytes({0x78, 0x56, 0x34, 0x12}));
  CTypedValue null;
  null.SetInt32(1);
  // The null bit outweighs the value 1, and the bytes of 0x12345678 from the write before are
  // cleared.
  null.SetMarkerBits(kTypeNullBit);
  ASSERT_TRUE(record->WriteTypedValue(*number, null, 0, -1));
  EXPECT_FALSE(record->bHasValue(*number));
  EXPECT_EQ(record->pGetItemValue(*number, 0)[0], 0) << "a null item's bytes are zeroed";
  try {
    record->WriteTypedValue(*converted, integer, 0, -1);
    ADD_FAILURE() << "no converter";
  } catch (const _CXErrorModule7& raised) {
    EXPECT_EQ(raised.Error().nCode, int32_t(kErrConverter));
  }
  // A wide text for an 8-bit item is narrowed even without the machine's
  // conversions, which a component binds when it is loaded.
  CTypedValue wide;
  wide.SetString(u"Wide");
  ASSERT_TRUE(record->WriteTypedValue(*text, wide, 0, -1));
  // "Wide" is one letter shorter than the "Hello" it replaces, so a missing terminator would give
  // "Wideo".
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record->pGetItemValue(*text, 0))), "Wide");
  record->Release();
  // Here the creating references were kept until the end, so each item is released once by the
  // test besides the file's own reference.
  for (CItemDescription* item : {text, number, converted}) item->Release();
  file->Release();
}

}  // namespace
