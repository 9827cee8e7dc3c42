// The row index by value: the three key kinds are chained hash maps that
// differ only in their hash and equality; the records by row are kept in
// row order by halving searches.
#include "controls/lists/content/ValueRowIndex.h"

#include <algorithm>
#include <string>

#include "common/containers/HashMap.h"
#include "common/text/TextCompare.h"
#include "common/values/TypeCodes.h"
#include "common/values/Int32Value.h"
#include "controls/objectmodel/values/ValueArithmetic.h"

namespace {

constexpr uint32_t kLooseText = 0x10000001;

// The maps carry a key as the address of a CTypedValue, so a stored key must neither move nor die
// before its entry; keys therefore live inside the heap records.
const CTypedValue& KeyAt(uintptr_t key) { return *reinterpret_cast<const CTypedValue*>(key); }

// A value's text without its leading spaces ("" when it has none).
std::u16string LooseText(const CTypedValue& value) {
  // The conversion below changes the value it runs on, so it gets a copy and the caller's key
  // keeps its type.
  CTypedValue copy(value);
  const char16_t* text = nullptr;
  std::u16string out;
  if (copy.nGetTextW(&text) == 0 && text) {
    out = text;
  } else if (copy.nConvert(kTypeOwnWideText, 0, nullptr) == 0 && copy.nGetTextW(&text) == 0 && text) {
    out = text;
  }
  const size_t first = out.find_first_not_of(u' ');
  return first == std::u16string::npos ? std::u16string() : out.substr(first);
}

bool bLooselyEqual(const CTypedValue& a, const CTypedValue& b) {
  int32_t equal = 0;
  // A status of 100 or more counts as unequal, whatever was left in equal.
  return nValuesEqual(a, b, &equal, 0) < 100 && equal != 0;
}

// Texts: the folded text's UTF-16 units summed; equal under the loose
// text comparison.
class CTextKeyMap final : public CHashMap {
 public:
  CTextKeyMap() : CHashMap(CValueRowIndex::kBuckets, CValueRowIndex::kEntriesPerBucket) {}
  uint32_t nHash(uintptr_t key) override {
    const std::u16string text = LooseText(KeyAt(key));
    std::u16string folded(text.size() * 2 + 1, u'\0');
    const int32_t length = nMapText(kLooseText, folded.data(), int32_t(folded.size()), text.c_str(), -1);
    uint32_t hash = 0;
    // A sum ignores order: folded "ab" and "ba" both give 97 + 98 = 195, and bEqual tells them
    // apart.
    for (int32_t i = 0; i < length && folded[size_t(i)]; ++i) hash += folded[size_t(i)];
    return hash;
  }
  bool bEqual(uintptr_t a, uintptr_t b) override {
    return nCompareText(LooseText(KeyAt(a)).c_str(), LooseText(KeyAt(b)).c_str(), kLooseText) == 0;
  }
};

// Values: the value as a 32-bit integer; equal under the loose equality.
class CValueKeyMap final : public CHashMap {
 public:
  CValueKeyMap() : CHashMap(CValueRowIndex::kBuckets, CValueRowIndex::kEntriesPerBucket) {}
  uint32_t nHash(uintptr_t key) override {
    int32_t number = 0;
    bInt32Of(KeyAt(key), &number);
    return uint32_t(number);
  }
  bool bEqual(uintptr_t a, uintptr_t b) override { return bLooselyEqual(KeyAt(a), KeyAt(b)); }
};

// Typed values: the raw bytes hashed; equal with the same type and value.
class CExactKeyMap final : public CHashMap {
 public:
  CExactKeyMap() : CHashMap(CValueRowIndex::kBuckets, CValueRowIndex::kEntriesPerBucket) {}
  uint32_t nHash(uintptr_t key) override {
    const CTypedValue& value = KeyAt(key);
    if (value.bIsEmpty()) return 0;
    // A text's bytes are its characters, wherever they are held.
    CTypedValue copy(value);
    uint32_t size = 0;
    const void* content = nullptr;
    // Unreadable content shares the hash 1; a value of size zero needs no pointer and hashes to 0.
    if (copy.nGetContentSize(&size) != 0 || (size && (copy.nGetContentPtr(&content) != 0 || !content))) return 1;
    const auto* bytes = static_cast<const uint8_t*>(content);
    uint32_t hash = 0;
    // Bytes 1, 2, 3 give 1, then 3 ^ 1 = 2, then 5 ^ 2 = 7.
    for (uint32_t i = 0; i < size; ++i) hash = (hash + bytes[i]) ^ i;
    return hash;
  }
  bool bEqual(uintptr_t a, uintptr_t b) override {
    const CTypedValue &left = KeyAt(a), &right = KeyAt(b);
    // Just the low eight bits of the type are compared; two empty values of one type are then
    // equal without comparing content.
    if ((left.nLowType() & 0xFF) != (right.nLowType() & 0xFF)) return false;
    return left.bIsEmpty() || bLooselyEqual(left, right);
  }
};

std::unique_ptr<CHashMap> pMakeMap(CValueRowIndex::KeyMode mode) {
  switch (mode) {
    case CValueRowIndex::KeyMode::kExact: return std::make_unique<CExactKeyMap>();
    case CValueRowIndex::KeyMode::kValues: return std::make_unique<CValueKeyMap>();
    default: return std::make_unique<CTextKeyMap>();
  }
}

}  // namespace

CValueRowIndex::CValueRowIndex(IRowValueReader* field, int32_t column, KeyMode mode) noexcept
    : field_(field), column_(column), mode_(mode) {
  // A failed allocation leaves map_ null, and AddRow and nFindRow then answer -1.
  try {
    map_ = pMakeMap(mode);
  } catch (...) {
  }
}

CValueRowIndex::~CValueRowIndex() { Clear(); }

// With records at rows 2, 5 and 9, row 5 gives index 1, row 6 gives 2 and row 10 gives 3, the end.
size_t CValueRowIndex::nFirstAtOrAfter(int32_t row) const noexcept {
  return size_t(std::lower_bound(byRow_.begin(), byRow_.end(), row,
                                 [](const SRecord* record, int32_t r) { return record->row < r; }) -
                byRow_.begin());
}

// Inserting at row 5 turns rows 2, 5, 9 into 2, 6, 10. The order holds, and the map needs no
// update because its entries lead to the records, not to row numbers.
void CValueRowIndex::ShiftRows(int32_t row) noexcept {
  for (size_t i = nFirstAtOrAfter(row); i < byRow_.size(); ++i) ++byRow_[i]->row;
}

// Makes room before AddRow touches the map, so the later insertion into byRow_ cannot throw for
// lack of memory once the map refers to the record.
bool CValueRowIndex::bReserveOne() noexcept {
  if (byRow_.size() < byRow_.capacity()) return true;
  try {
    byRow_.reserve(byRow_.size() + (byRow_.size() > kLargeFrom ? kLargeGrowth : kSmallGrowth));
    return true;
  } catch (...) {
    return false;
  }
}

// Answers the row that stands for the value: the new row, or the one already indexed when the
// value is a duplicate; -1 on failure. For an insertion the field must already show the new row,
// since its value is read at that number after the shift.
int32_t CValueRowIndex::AddRow(int32_t row, bool insert) noexcept {
  if (!map_) return -1;
  if (insert) ShiftRows(row);
  auto record = std::make_unique<SRecord>();
  if (!field_ || !field_->bReadRowValue(row, column_, &record->key)) return -1;
  uintptr_t found = 0;
  // The duplicate's record is freed on return. If the value stood at row 5 and is inserted again
  // at 3, the shift has moved it to 6, which is the answer.
  if (map_->bFind(uintptr_t(&record->key), &found)) return reinterpret_cast<SRecord*>(found)->row;
  record->row = row;
  if (!bReserveOne()) return -1;
  if (!map_->bAdd(uintptr_t(&record->key), uintptr_t(record.get()))) return -1;
  const auto at = std::upper_bound(byRow_.begin(), byRow_.end(), row,
                                   [](int32_t r, const SRecord* other) { return r < other->row; });
  // Ownership passes to byRow_ only here; until then each early return frees the record.
  byRow_.insert(at, record.release());
  return row;
}

int32_t CValueRowIndex::nFindRow(const CTypedValue& key) noexcept {
  uintptr_t found = 0;
  if (!map_ || !map_->bFind(uintptr_t(&key), &found)) return -1;
  return reinterpret_cast<const SRecord*>(found)->row;
}

// The map goes first because its entries point at keys inside the records deleted next. It stays
// usable, so rows can be added again.
void CValueRowIndex::Clear() noexcept {
  if (map_) map_->RemoveAll();
  for (SRecord* record : byRow_) delete record;
  byRow_.clear();
  byRow_.shrink_to_fit();
}
