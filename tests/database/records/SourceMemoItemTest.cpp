/*
 * Checks how a memo item writes, reads, compares and copies the memo that a record holds for it.
 * The fixture builds one file description, two records from it and one memo item; the item holds
 * no text itself, so each call names the record to work on. A record keeps three things that the
 * tests follow separately: the memo in its slot, the 8-byte memo address in the record image, and
 * the has-value bit. Memos are created without a memo file, so everything stays in memory.
 */
#include "database/records/SourceMemoItem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/records/RecordBuffer.h"
#include "database/records/TextMemo.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Gives each slot an empty text memo, whatever kind is asked for. The null memo file means that
// such a memo can hold text but has nowhere to write it.
class TextMemos final : public IRecordFile {
 public:
  IRecordMemo* pCreateMemo(uint32_t) noexcept override { return new CTextMemo(nullptr); }
  IRecordMemo* pReadMemo(CBinaryStream&) noexcept override { return nullptr; }
};

class Customers final : public IItemSource {
 public:
  uint32_t nGetPhysicalKind() const noexcept override { return kind; }
  const std::u16string& FileName() const noexcept override { return name; }
  IPositionSource* pCloneSource(CCloneMap&) override { return this; }
  const CFileDescription* pGetFileDescription() const noexcept override { return nullptr; }
  CRecordBuffer* pGetCurrentRecord() const noexcept override { return nullptr; }
  IRecordMemo* pLoadMemo(CRecordBuffer&, const CItemDescription&) override { return nullptr; }
  uint32_t kind = 1;
  std::u16string name = u"Customer";
};

// A file of a name and a text memo, its record image and the memo item.
class SourceMemoItemTest : public ::testing::Test {
 protected:
  // Notes is item 1 of the file but its first memo, so its memo is found in slot 0.
  void SetUp() override {
    file_ = new CFileDescription;
    for (const auto& [name, type, size] : {std::tuple{u"Name", 2u, 10u}, std::tuple{u"Notes", 40u, 0u}}) {
      auto* item = new CItemDescription(name, type, size);
      file_->AddItem(item);
      // The file holds its own reference, which is why pGetItem(1) still works after this.
      item->Release();
    }
    // Set before the records are created, so both are laid out from a description that manages
    // nulls.
    file_->SetOptions(kOptionNullsManaged);
    record_ = CRecordBuffer::pCreate(*file_, &memos_);
    other_ = CRecordBuffer::pCreate(*file_, &memos_);
    notes_ = new CSourceMemoItem(source_, *file_->pGetItem(1));
    notes_->AddUse();
  }
  void TearDown() override {
    notes_->Release();
    record_->Release();
    other_->Release();
    file_->Release();
  }
  // An absent memo and an empty one both come back as an empty vector. A test that must tell them
  // apart asks the record with pGetMemo.
  Bytes MemoBytes(CRecordBuffer& record) const {
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    notes_->GetMemoBytes(record, &data, &length);
    return data ? Bytes(data, data + length) : Bytes();
  }
  const CItemDescription& Notes() const { return *file_->pGetItem(1); }

  TextMemos memos_;
  Customers source_;
  CFileDescription* file_ = nullptr;
  CRecordBuffer* record_ = nullptr;
  CRecordBuffer* other_ = nullptr;
  CSourceMemoItem* notes_ = nullptr;
};

TEST_F(SourceMemoItemTest, WritesAndReadsTheBytesOfTheSlotsMemo) {
  EXPECT_EQ(MemoBytes(*record_), Bytes()) << "no memo yet";
  // Despite the method's name, the flag is the has-value bit: false makes the item null. Clearing
  // it first shows that WriteRaw sets it again.
  record_->SetItemNull(Notes(), false, 0);
  const uint8_t text[] = {'h', 'e', 'l', 'l', 'o'};
  ASSERT_TRUE(notes_->WriteRaw(*record_, text, 5));
  EXPECT_EQ(MemoBytes(*record_), Bytes(text, text + 5));
  EXPECT_TRUE(record_->bHasValue(Notes()));
  EXPECT_TRUE(record_->bIsMemoSlotMarked(0));

  const uint8_t* data = nullptr;
  uint32_t length = 0;
  // The refresh must hand back the very memo in the slot, not a copy.
  EXPECT_EQ(notes_->pRefreshMemo(*record_, &data, &length), record_->pGetMemo(0, Notes().nKind(), false));
  EXPECT_EQ(Bytes(data, data + length), Bytes(text, text + 5));

  // Writing no bytes removes the memo but leaves the item with a value: an empty text is not a
  // null.
  ASSERT_TRUE(notes_->WriteRaw(*record_, nullptr, 0));
  EXPECT_EQ(record_->pGetMemo(0, Notes().nKind(), false), nullptr) << "no bytes empty the slot";
  EXPECT_TRUE(record_->bHasValue(Notes()));
  EXPECT_EQ(notes_->pRefreshMemo(*record_, &data, &length), nullptr);
  EXPECT_EQ(length, 0u);
}

// Only the given bytes are compared, so "ab" equals a memo of "abc", while "abcd" fails because it
// is longer than the memo.
TEST_F(SourceMemoItemTest, ComparesTheStartOfTheMemo) {
  const uint8_t text[] = {'a', 'b', 'c'};
  ASSERT_TRUE(notes_->WriteRaw(*record_, text, 3));
  const struct {
    const char* bytes;
    uint32_t length;
    bool equal;
  } cases[] = {{"abc", 3, true}, {"ab", 2, true}, {"", 0, true}, {"abcd", 4, false}, {"abd", 3, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(notes_->bEqualsRaw(*record_, reinterpret_cast<const uint8_t*>(c.bytes), c.length), c.equal) << c.bytes;
  }
  EXPECT_TRUE(notes_->bEqualsRaw(*other_, nullptr, 0)) << "no memo: only the empty start";
  EXPECT_FALSE(notes_->bEqualsRaw(*other_, text, 1));
}

TEST_F(SourceMemoItemTest, SetFromRecordClearsTheMemoAndTakesTheOtherHasValueBit) {
  const uint8_t text[] = {'x'};
  for (const bool otherHasValue : {true, false}) {
    ASSERT_TRUE(notes_->WriteRaw(*record_, text, 1));
    // Zeroes the address, so that the -1 expected below can only come from SetFromRecord.
    std::memset(record_->pGetItemValue(Notes(), 0), 0, 8);
    // Both values of the bit are tried, since WriteRaw has just set it in the target and a bit
    // left alone would pass for true.
    other_->SetItemNull(Notes(), otherHasValue, 0);
    notes_->SetFromRecord(*record_, *other_);
    EXPECT_EQ(MemoBytes(*record_), Bytes());
    EXPECT_EQ(Bytes(record_->pGetItemValue(Notes(), 0), record_->pGetItemValue(Notes(), 0) + 8), Bytes(8, 0xFF))
        << "memo address -1";
    EXPECT_TRUE(record_->bIsMemoSlotMarked(0));
    EXPECT_EQ(record_->bHasValue(Notes()), otherHasValue);
  }
}

// Reads the address from the record image by memcpy, because an item's bytes need not be aligned
// for an int64_t.
int64_t Address(CRecordBuffer& record, const CItemDescription& item) {
  int64_t address = 0;
  std::memcpy(&address, record.pGetItemValue(item, 0), 8);
  return address;
}

void SetAddress(CRecordBuffer& record, const CItemDescription& item, int64_t address) {
  std::memcpy(record.pGetItemValue(item, 0), &address, 8);
}

// The source holds address 0x77 and the target 5. A plain copy takes the text and leaves 5; the
// address options bring 0x77 with or without the text. A reference copy stores the negated
// address, -0x77, and no text. Two addresses pass unchanged: -1, which stands for no memo, and
// INT64_MIN, whose negation does not fit in 64 bits.
TEST_F(SourceMemoItemTest, CopiesAnotherItemsMemoByTheOptions) {
  const struct {
    uint32_t options;
    int64_t sourceAddress;
    Bytes bytes;
    int64_t address;
  } cases[] = {
      {0, 0x77, {'a', 0, 'b', 0}, 5},
      {kCopyWithAddress, 0x77, {'a', 0, 'b', 0}, 0x77},
      {kCopyAddressOnly, 0x77, {}, 0x77},
      {kCopyMemoReference, 0x77, {}, -0x77},
      {kCopyMemoReference, -1, {}, -1},
      {kCopyMemoReference, INT64_MIN, {}, INT64_MIN},
  };
  const uint8_t text[] = {'a', 0, 'b', 0};
  for (const auto& c : cases) {
    CRecordBuffer* target = CRecordBuffer::pCreate(*file_, &memos_);
    ASSERT_TRUE(notes_->WriteRaw(*record_, text, 4));
    // Set after the write, so that the copy meets exactly this address.
    SetAddress(*record_, Notes(), c.sourceAddress);
    SetAddress(*target, Notes(), 5);
    // Marked as loaded beforehand, so that the reference copy can be seen to clear the mark while
    // the others keep it.
    target->MarkMemoLoaded(0);
    // The same item serves as source and target; only the records differ.
    ASSERT_TRUE(notes_->CopyFromItem(*target, *notes_, *record_, c.options)) << std::hex << c.options;
    EXPECT_EQ(MemoBytes(*target), c.bytes) << std::hex << c.options;
    EXPECT_EQ(Address(*target, Notes()), c.address) << std::hex << c.options;
    EXPECT_EQ(target->bIsMemoLoaded(0), c.options != kCopyMemoReference) << std::hex << c.options;
    EXPECT_TRUE(target->bHasValue(Notes()));
    target->Release();
  }
}

TEST_F(SourceMemoItemTest, ACopiedNullCountsAsAValueWhenTheSourceMayNotBeNull) {
  for (const bool nullable : {true, false}) {
    // Both records share this description, so the attribute applies to source and target alike.
    // The source's bit is cleared in both rounds: the copy stays null if nulls are allowed and
    // counts as a value if not.
    file_->pGetItem(1)->SetAttributes(nullable ? 0u : uint32_t(kAttributeNotNullable));
    record_->SetItemNull(Notes(), false, 0);
    ASSERT_TRUE(notes_->CopyFromItem(*other_, *notes_, *record_, 0));
    EXPECT_EQ(other_->bHasValue(Notes()), !nullable);
  }
}

TEST(SourceMemoItem, ReadsTheMemoAsAValueOfItsKind) {
  const struct {
    uint32_t itemType;
    uint16_t valueType;
    uint32_t length;
  } cases[] = {{15, kTypeAnsiString, 5}, {18, kTypeMemoryRef, 5}, {40, kTypeString, 4}};
  TextMemos memos;
  Customers source;
  // Five bytes, an odd number: the wide string of type 40 takes two bytes per character and keeps
  // "ab" in 4 bytes, while the other two types return all 5.
  const uint8_t odd[] = {'a', 0, 'b', 0, 'c'};
  for (const auto& c : cases) {
    auto* file = new CFileDescription;
    auto* description = new CItemDescription(u"Memo", c.itemType, 0);
    file->AddItem(description);
    file->SetOptions(kOptionNullsManaged);
    CRecordBuffer* record = CRecordBuffer::pCreate(*file, &memos);
    auto* item = new CSourceMemoItem(source, *description);
    item->AddUse();
    ASSERT_TRUE(item->WriteRaw(*record, odd, 5));
    CTypedValue value;
    ASSERT_TRUE(item->ReadValue(value, *record)) << c.itemType;
    EXPECT_EQ(value.nType(), c.valueType) << c.itemType;
    uint32_t length = 0;
    const void* data = nullptr;
    value.nGetDataSize(&length);
    value.nGetContentPtr(&data);
    ASSERT_EQ(length, c.length) << c.itemType << ": a text memo drops the odd byte";
    EXPECT_EQ(std::memcmp(data, odd, length), 0) << c.itemType;

    // Only the has-value bit changes here; the five bytes were written before. The read must still
    // answer a null of the same value type with no data.
    record->SetItemNull(*description, false, 0);
    ASSERT_TRUE(item->ReadValue(value, *record));
    EXPECT_TRUE(value.bIsNull()) << c.itemType;
    // The low type is compared because the full type of a null value also carries its null bit.
    EXPECT_EQ(LowType(value.nType()), c.valueType);
    value.nGetDataSize(&length);
    EXPECT_EQ(length, 0u) << "the null item's memo was released";
    item->Release();
    description->Release();
    record->Release();
    file->Release();
  }
}

}  // namespace
