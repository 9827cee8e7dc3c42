// The questions on one item of a local file's records: the count of a key
// value against its bounds, the order of stored values, an item's bytes in
// a record by number, and the answers of the operation table's other
// entries.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/BufferHolder.h"
#include "database/localfile/ConcurrentChange.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/records/RecordBuffer.h"
#include "platform/Files.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

// Puts questions about one item to a local file: how a key value's occurrences compare with
// bounds, how stored and language values order, which bytes a record holds for the item, and
// whether another writer changed a record meanwhile. The fixture lays out a three-item
// description, creates a file from it, and fills it through Add, which makes Note ten times Count
// so that the bytes read back tell which record they came from. The description has to be finished
// before the file is initialized with it, and the file is released first. The last test works on a
// file that is neither initialized nor created.
struct SFileUse {
  void operator()(CPhysicalFile* file) const noexcept { file->Release(); }
};
using FileHolder = std::unique_ptr<CPhysicalFile, SFileUse>;

// Count, at index 1, is the one key of this table. Id and Note have key word 0, so passing Note,
// at index 2, makes the file refuse a key question.
class LocalFileRecordItemsTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    description_ = new CFileDescription();
    description_->SetName(u"Orders");
    const struct {
      const char16_t* name;
      uint32_t type;
      uint32_t size;
      uint16_t keyWord;
    } items[] = {{u"Id", 24, 8, 0}, {u"Count", 5, 4, kKeyWithDuplicates}, {u"Note", 5, 4, 0}};
    for (const auto& i : items) {
      auto* item = new CItemDescription(i.name, i.type, i.size, 1, i.keyWord);
      description_->AddItem(item);
      // The description holds its own reference after AddItem, since Item() still reaches the item
      // later; this gives back the one that came from new.
      item->Release();
    }
    // Has to follow the last AddItem: both the file and the record buffers are made from the
    // finished layout.
    description_->FinishLayout();
    file_.reset(pCreatePhysicalFile(u"\\App\\orders", 1));
    file_->AddRef();
    file_->Initialize(description_);
    file_->Create(SCreationParameters{});
  }
  // Reverse of SetUp: the file goes while the description it was initialized with still exists,
  // and the base comes last because the file lives on the device the base set up.
  void TearDown() override {
    file_.reset();
    description_->Release();
    DeviceRootTest::TearDown();
  }
  const CItemDescription& Item(uint32_t index) const { return *description_->pGetItem(index); }
  // AddRecord leaves the number it assigned in the buffer, so the number is taken before Release.
  // Add(7) stores Count 7 and Note 70; Id is not written here.
  int64_t Add(int32_t count) {
    CRecordBuffer* record = CRecordBuffer::pCreate(*description_);
    record->WriteRawValue(Item(1), reinterpret_cast<const uint8_t*>(&count), 4, 0);
    const int32_t note = count * 10;
    record->WriteRawValue(Item(2), reinterpret_cast<const uint8_t*>(&note), 4, 0);
    file_->AddRecord(*record, 0);
    const int64_t number = record->llGetRecordNumber();
    record->Release();
    return number;
  }
  // The bounds apply to how often the value occurs, not to record numbers, and -1 leaves a side
  // open. The value goes in as the four bytes a record stores, not as a key image.
  int32_t Count(int32_t value, int64_t minimum, int64_t maximum, bool* found = nullptr) {
    return file_->CheckKeyValue(Item(1), reinterpret_cast<const uint8_t*>(&value), 4, minimum, maximum, found);
  }
  // Copies the content only when it is four bytes long. With another size the expectation has
  // already failed and 0 comes back, so the copy cannot run past the value.
  int32_t NoteOf(CTypedValue& value) {
    int32_t note = 0;
    const void* content = nullptr;
    uint32_t size = 0;
    EXPECT_FALSE(IsFailure(value.nGetContentPtr(&content)) || IsFailure(value.nGetDataSize(&size)));
    EXPECT_EQ(size, 4u);
    if (size == 4) std::memcpy(&note, content, 4);
    return note;
  }
  CLocalFile& LocalFile() { return static_cast<CLocalFile&>(*file_); }

  CFileDescription* description_ = nullptr;
  FileHolder file_;
};

// The five records hold 7 three times, 3 once and 9 once. For 7 the bounds [3, 3] answer 1 and [4,
// open] answer 0; the absent 5 answers 1 for [open, 0], because zero occurrences lie within it.
// The found flag is a separate answer: 7 with [open, 0] gives 0 and still reports the value as
// found.
TEST_F(LocalFileRecordItemsTest, TheCountOfAKeyValueIsDecidedAgainstItsBounds) {
  for (int32_t count : {7, 3, 7, 7, 9}) Add(count);
  const struct {
    int32_t value;
    int64_t minimum, maximum;
    int32_t answer;
    bool found;
  } cases[] = {
      {7, 3, 3, 1, true},  {7, 3, -1, 1, true},  {7, 4, -1, 0, true}, {7, -1, 2, 0, true},
      {7, 2, -1, 1, true}, {3, 1, 1, 1, true},   {5, -1, 0, 1, false}, {7, -1, 0, 0, true},
      {5, 1, -1, 0, false}, {9, -1, -1, 1, true}, {3, 2, 3, 0, true},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of what is expected, so a call that leaves the flag alone fails the
    // row.
    bool found = !c.found;
    EXPECT_EQ(Count(c.value, c.minimum, c.maximum, &found), c.answer)
        << c.value << " in [" << c.minimum << ", " << c.maximum << "]";
    EXPECT_EQ(found, c.found) << c.value;
  }
  EXPECT_EQ(Count(7, -1, -1), 1) << "open bounds without the found flag";
}

// The value 10 is really stored, as the Note of the record with Count 1, so the refusal comes from
// the item having no key and not from an absent value.
TEST_F(LocalFileRecordItemsTest, CountingAValueOfAnItemThatIsNoKeyIsRefused) {
  Add(1);
  const int32_t value = 10;
  try {
    file_->CheckKeyValue(Item(2), reinterpret_cast<const uint8_t*>(&value), 4, 1, -1, nullptr);
    ADD_FAILURE() << "no error";
  } catch (const _CXErrorModule7& raised) {
    EXPECT_EQ(uint32_t(raised.Error().nCode), kErrNotAKey);
  }
}

// The stored bytes alone would order wrongly on a little-endian machine: -1 is FF FF FF FF and 1
// is 01 00 00 00. As key images they become 7F FF FF FF and 80 00 00 01, which compare in the
// numeric order.
TEST_F(LocalFileRecordItemsTest, StoredValuesCompareInTheOrderOfTheirKeyImages) {
  const struct {
    int32_t a, b;
    int sign;
  } cases[] = {{1, 2, -1}, {2, 1, 1}, {5, 5, 0}, {-1, 1, -1}, {-2147483647 - 1, 2147483647, -1}};
  for (const auto& c : cases) {
    const int order = file_->nCompareStoredValues(Item(1), reinterpret_cast<const uint8_t*>(&c.a),
                                                  reinterpret_cast<const uint8_t*>(&c.b), 4);
    // Reduces the result to -1, 0 or 1, as the size of a nonzero answer is not part of what is
    // checked.
    EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " against " << c.b;
  }
}

TEST_F(LocalFileRecordItemsTest, ALanguageValueBecomesTheKeyImageOfItsItem) {
  CTypedValue value, image;
  value.SetInt32(7);
  LocalFile().ValueToKeyImage(image, value, Item(1));
  EXPECT_EQ(image.nLowType(), kTypeBuffer);
  const void* bytes = nullptr;
  uint32_t size = 0;
  ASSERT_FALSE(IsFailure(image.nGetContentPtr(&bytes)));
  ASSERT_FALSE(IsFailure(image.nGetDataSize(&size)));
  const uint8_t expected[] = {0x80, 0, 0, 7};  // most significant byte first, sign bit flipped
  ASSERT_EQ(size, sizeof expected);
  EXPECT_EQ(std::memcmp(bytes, expected, size), 0);

  CTypedValue null;
  null.SetInt32(0);
  // The integer 0 is an ordinary value until this bit is set; the marker alone makes it null. The
  // image keeps the marker and still has the buffer type.
  null.SetMarkerBits(kTypeNullBit);
  LocalFile().ValueToKeyImage(image, null, Item(1));
  EXPECT_TRUE(image.bIsNull());
  EXPECT_EQ(image.nLowType(), kTypeBuffer);
  // A null value orders before every other one.
  value.SetInt32(-2147483647 - 1);
  // Compared with the smallest integer, whose image is four zero bytes. No image of that length
  // sorts lower, so the order has to come from the null marker.
  EXPECT_LT(file_->nCompareItemValues(Item(1), null, value), 0);
  EXPECT_GT(file_->nCompareItemValues(Item(1), value, null), 0);
  EXPECT_EQ(file_->nCompareItemValues(Item(1), null, null), 0);
}

// The pair 3 and 12 tells a numeric comparison from a textual one, in which "12" would come first.
// An item without a key and a text that does not convert both raise an error instead of giving an
// order.
TEST_F(LocalFileRecordItemsTest, LanguageValuesCompareAsKeyImagesOfTheItemsType) {
  const struct {
    int32_t a, b;
    int sign;
  } cases[] = {{3, 12, -1}, {12, 3, 1}, {-5, -5, 0}, {-1, 0, -1}};
  for (const auto& c : cases) {
    CTypedValue a, b;
    a.SetInt32(c.a);
    b.SetInt32(c.b);
    const int order = file_->nCompareItemValues(Item(1), a, b);
    EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " against " << c.b;
  }
  CTypedValue a, b;
  a.SetInt32(1);
  b.SetInt32(2);
  EXPECT_THROW(file_->nCompareItemValues(Item(2), a, b), _CXErrorModule7) << "no key";
  CTypedValue text;
  text.SetString(u"not a number");
  EXPECT_THROW(file_->nCompareItemValues(Item(1), text, b), _CXErrorModule7) << "no conversion";
  const int32_t one = 1, two = 2;
  const auto* pa = reinterpret_cast<const uint8_t*>(&one);
  const auto* pb = reinterpret_cast<const uint8_t*>(&two);
  std::vector<uint8_t> imageB;
  // Builds the image of 2, the bytes 80 00 00 02, to mix with stored bytes in the two comparisons
  // below. Their last two arguments say, for A and then B, whether the bytes still have to be
  // turned into an image.
  LocalFile().BuildSearchKey(Item(1), pb, 4, imageB);
  EXPECT_LT(LocalFile().nCompareKeyImages(Item(1), pa, imageB.data(), 4, true, false), 0) << "B given as an image";
  EXPECT_EQ(LocalFile().nCompareKeyImages(Item(1), imageB.data(), pb, 4, false, true), 0) << "A given as an image";
}

TEST_F(LocalFileRecordItemsTest, AnItemsBytesComeFromTheRecordAskedOrTheCurrentOne) {
  const int64_t first = Add(1), second = Add(2);
  // This buffer stands for the record a caller is working on. Its bytes may differ from the
  // file's, and the calls below show when they win.
  CRecordBuffer* current = file_->ReadRecord(first, nullptr);
  CTypedValue value;
  file_->GetItemValueOfRecord(Item(2), 0, current, value);
  EXPECT_EQ(value.nLowType(), kTypeBuffer);
  EXPECT_EQ(NoteOf(value), 10) << "0: the current record";
  file_->GetItemValueOfRecord(Item(2), second, current, value);
  EXPECT_EQ(NoteOf(value), 20) << "another number: the stored record";
  const int32_t changed = 99;
  // Changes the buffer alone; record 1 in the file still holds 10, so reading 99 below proves the
  // value came from the buffer.
  current->WriteRawValue(Item(2), reinterpret_cast<const uint8_t*>(&changed), 4, 0);
  file_->GetItemValueOfRecord(Item(2), first, current, value);
  EXPECT_EQ(NoteOf(value), 99) << "the current record's own number: its unsaved bytes";
  file_->GetItemValueOfRecord(Item(2), second, nullptr, value);
  EXPECT_EQ(NoteOf(value), 20);
  current->Release();
  // Two slots exist, so record 50 lies past the end and raises the end-of-file error instead of
  // giving an empty value.
  EXPECT_THROW(file_->GetItemValueOfRecord(Item(2), 50, nullptr, value), CXException_EOF);
}

// Starts at 0 for an empty file and counts slots, so deleting record 2 of 3 leaves the answer at
// 3.
TEST_F(LocalFileRecordItemsTest, TheLastRecordNumberCountsEverySlot) {
  EXPECT_EQ(LocalFile().llGetLastRecordNumber(), 0);
  Add(1);
  const int64_t second = Add(2);
  Add(3);
  CRecordBuffer* record = file_->ReadRecord(second, nullptr);
  file_->DeleteRecord(*record);
  record->Release();
  EXPECT_EQ(LocalFile().llGetLastRecordNumber(), 3) << "a deleted record keeps its slot";
}

void WriteNote(CRecordBuffer& record, const CItemDescription& item, int32_t note) {
  record.WriteRawValue(item, reinterpret_cast<const uint8_t*>(&note), 4, 0);
}

TEST_F(LocalFileRecordItemsTest, TheItemsThatDifferAreListedInDescriptionOrder) {
  BufferHolder a(CRecordBuffer::pCreate(*description_)), b(CRecordBuffer::pCreate(*description_));
  EXPECT_EQ(pszListChangedItems(*description_, *a, *b), u"");
  // Note is written before Count on purpose: the list below still names Count first, so it follows
  // the description and not the order of the writes. The names are separated by CR LF, with none
  // after the last.
  WriteNote(*b, Item(2), 5);
  WriteNote(*b, Item(1), 5);
  EXPECT_EQ(pszListChangedItems(*description_, *a, *b), u"Count\r\nNote");
  WriteNote(*a, Item(1), 5);
  EXPECT_EQ(pszListChangedItems(*description_, *a, *b), u"Note");
}

// The code and the changed items of the error a read of the old record
// raises, 0 when it raises none.
uint32_t nOldRecordError(CLocalFile& file, int64_t number, const CRecordBuffer& previous,
                         const CRecordBuffer* current, std::u16string* items) {
  // Passing a source name turns on the check for changes. The direct calls in the test below pass
  // null instead and get the disk record without a comparison.
  const std::u16string source = u"Orders";
  // Starts true so that the expectation in the try block holds only if the call itself sets it to
  // false.
  bool created = true;
  try {
    BufferHolder disk(file.ReadOldRecord(number, previous, current, &source, &created));
    EXPECT_FALSE(created);
  } catch (const _CXErrorModule7& raised) {
    const char16_t* text = nullptr;
    if (raised.Error().bGetInfoItem(EIT_ITEMNAME, &text) && text) *items = text;
    return uint32_t(raised.Error().nCode);
  }
  return 0;
}

// Plays a second writer against a snapshot taken earlier. An unchanged record passes, a changed
// Note is refused and named, and a deletion is refused with an empty list; a snapshot that already
// shows the deletion agrees with the disk again.
TEST_F(LocalFileRecordItemsTest, AnOldRecordChangedByAnotherWriterIsRefusedWhenChangesAreChecked) {
  const int64_t number = Add(1);
  BufferHolder previous(file_->ReadRecord(number, nullptr));
  std::u16string items;
  EXPECT_EQ(nOldRecordError(LocalFile(), number, *previous, nullptr, &items), 0u) << "unchanged";
  {
    BufferHolder other(file_->ReadRecord(number, nullptr));
    WriteNote(*other, Item(2), 77);
    file_->WriteRecord(*other, number, 0);
  }
  // The other writer used its own buffer, so the snapshot keeps its number and active state and
  // the difference is found against the disk.
  EXPECT_EQ(previous->llGetRecordNumber(), number);
  EXPECT_TRUE(previous->bIsActive());
  EXPECT_EQ(nOldRecordError(LocalFile(), number, *previous, nullptr, &items), kErrConcurrentChange);
  EXPECT_EQ(items, u"Note");

  bool created = true;
  BufferHolder disk(LocalFile().ReadOldRecord(number, *previous, nullptr, nullptr, &created));
  EXPECT_FALSE(created);
  int32_t note = 0;
  std::memcpy(&note, disk->pGetItemValue(Item(2), 0), 4);
  EXPECT_EQ(note, 77) << "unchecked: the disk record";

  // The file has one slot, so number 4 is past its end. The call answers with a new record that
  // already carries that number, and sets the created flag.
  BufferHolder past(LocalFile().ReadOldRecord(number + 3, *previous, nullptr, nullptr, &created));
  EXPECT_TRUE(created) << "past the end: a new record";
  EXPECT_EQ(past->llGetRecordNumber(), number + 3);

  // Read after the other writer's change, so it already holds 77 and the deletion is the one
  // difference left.
  BufferHolder fresh(file_->ReadRecord(number, nullptr));
  file_->DeleteRecord(*disk);
  // The helper overwrites this text only when the error carries an item name, so ending up empty
  // proves that the error carries an empty one.
  items = u"unset";
  EXPECT_EQ(nOldRecordError(LocalFile(), number, *fresh, nullptr, &items), kErrConcurrentChange)
      << "deleted by another writer";
  EXPECT_EQ(items, u"");
  BufferHolder deleted(file_->ReadRecord(number, nullptr));
  EXPECT_EQ(nOldRecordError(LocalFile(), number, *deleted, nullptr, &items), 0u) << "both deleted";
}

// With no description and no file on the device these calls must still return quietly, null
// arguments included. The thumbnail call has to leave a value of buffer type behind, and the range
// call has to replace both -1 values with 0.
TEST(PhysicalFileTable, TheEmptyEntriesAnswerNothing) {
  FileHolder file(pCreatePhysicalFile(u"orders", 1));
  file->AddRef();
  file->Reserved70();
  file->Reserved73();
  EXPECT_EQ(file->nReserved102(), 0);
  EXPECT_EQ(file->nReserved103(), 0);
  EXPECT_EQ(file->nReserved104(), 0);
  file->SendFileToServer(nullptr, nullptr, 0, nullptr, nullptr);
  CTypedValue value;
  auto* item = new CItemDescription(u"Picture", 13, 8, 1, 0);
  file->GetMemoThumbnailOfRecord(*item, 1, nullptr, 0, 32, 32, value);
  item->Release();
  EXPECT_EQ(value.nLowType(), kTypeBuffer);
  int64_t first = -1, last = -1;
  file->GetIdentifierRange(&first, &last);
  EXPECT_EQ(std::make_pair(first, last), std::make_pair(int64_t(0), int64_t(0))) << "closed: no range";
}

}  // namespace
