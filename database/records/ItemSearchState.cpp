#include "database/records/ItemSearchState.h"

#include <algorithm>
#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "database/records/KeyValues.h"

namespace {

constexpr uint8_t kValuePresent = 15;
constexpr uint32_t kLargestValue = 1u << 20;

// memcmp and memcpy that accept empty (null) ranges.
int CompareBytes(const uint8_t* a, const uint8_t* b, uint32_t n) noexcept { return n ? std::memcmp(a, b, n) : 0; }
void CopyBytes(uint8_t* to, const uint8_t* from, uint32_t n) noexcept {
  if (n) std::memcpy(to, from, n);
}

bool bWriteValue(CBinaryStream& stream, const std::vector<uint8_t>& value) {
  if (value.empty()) return stream.WriteByte(0);
  return stream.WriteByte(kValuePresent) && stream.WriteInt32(uint32_t(value.size())) &&
         stream.WriteBytes(value.data(), uint32_t(value.size()));
}

bool bReadValue(CBinaryStream& stream, std::vector<uint8_t>* value) {
  value->clear();
  if (stream.nRemaining() < 1) return false;
  const uint8_t tag = stream.ReadByte();
  if (tag == 0) return true;
  if (tag != kValuePresent || stream.nRemaining() < 4) return false;
  const uint32_t length = stream.ReadInt32();
  if (length > kLargestValue || length > stream.nRemaining()) return false;
  value->resize(length);
  return stream.ReadBytes(value->data(), length);
}

}  // namespace

CItemSearchState::CItemSearchState(uint32_t keySize, uint32_t textTerminator, KeyCompare collate,
                                   bool keepsOwnLength) noexcept
    : m_keySize(keySize), m_terminator(textTerminator), m_collate(collate), m_keepsOwnLength(keepsOwnLength) {}

void CItemSearchState::CopyFrom(const CItemSearchState& other) {
  CopyPosition(other);
  m_mode = other.m_mode;
  m_value = other.m_value;
  m_lower = other.m_lower;
  m_upper = other.m_upper;
  m_lowerInclusive = other.m_lowerInclusive;
  m_upperInclusive = other.m_upperInclusive;
  m_flags = other.m_flags;
  m_savedRecordNumber = other.m_savedRecordNumber;
  m_word = other.m_word;
}

void CItemSearchState::CloneFrom(const CItemSearchState& other, CCloneMap& map) {
  CopyFrom(other);
  ClonePositionFrom(other, map);
}

void CItemSearchState::SetSearchValue(const uint8_t* bytes, uint32_t length, bool generic) {
  m_flags &= uint8_t(~(kMatchKnown | kBoundsKnown));
  m_mode = generic ? kSearchGeneric : kSearchExact;
  if (!m_keepsOwnLength) length = std::min(length, m_keySize);
  m_value.assign(bytes, bytes + length);
}

void CItemSearchState::ClearSearchValue() noexcept {
  m_mode = kSearchNone;
  m_value.clear();
  m_flags &= uint8_t(~(kMatchKnown | kBoundsKnown));
}

void CItemSearchState::ClearSearch() noexcept {
  ClearSearchValue();
  m_flags |= kMatchKnown | kBoundsKnown;
}

void CItemSearchState::SetBounds(const uint8_t* lower, uint32_t lowerLength, bool lowerInclusive, const uint8_t* upper,
                                 uint32_t upperLength, bool upperInclusive) {
  m_lower.assign(lower, lower + (lower ? lowerLength : 0));
  m_upper.assign(upper, upper + (upper ? upperLength : 0));
  m_lowerInclusive = lowerInclusive;
  m_upperInclusive = upperInclusive;
  m_mode = kSearchNone;
  m_flags = uint8_t((m_flags | kBoundsSet) & ~(kMatchKnown | kBoundsKnown));
  if (m_collate) return;  // collated keys keep the flags given
  if (!m_lowerInclusive && !m_lower.empty() && bIncrementKey(m_lower.data(), uint32_t(m_lower.size())))
    m_lowerInclusive = true;
  if (!m_upperInclusive && !m_upper.empty() && bDecrementKey(m_upper.data(), uint32_t(m_upper.size())))
    m_upperInclusive = true;
}

int CItemSearchState::Compare(const uint8_t* a, uint32_t aLength, const uint8_t* b, uint32_t bLength) const noexcept {
  if (m_collate) {
    // Over the longer of the two lengths, the shorter padded with zeros.
    const uint32_t length = std::max(aLength, bLength);
    std::vector<uint8_t> left(length, 0), right(length, 0);
    CopyBytes(left.data(), a, aLength);
    CopyBytes(right.data(), b, bLength);
    return m_collate(left.data(), right.data(), length);
  }
  const int result = CompareBytes(a, b, std::min(aLength, bLength));
  if (result != 0) return result;
  return aLength < bLength ? -1 : aLength > bLength ? 1 : 0;
}

bool CItemSearchState::bMatchesSearch(const uint8_t* key, uint32_t length) const noexcept {
  if (m_flags & kMatchKnown) return (m_flags & kMatchResult) != 0;
  if (m_mode == kSearchNone || !key) return false;
  const uint32_t searched = uint32_t(m_value.size());
  if (m_mode == kSearchExact) return Compare(key, length, m_value.data(), searched) == 0;
  if (length >= searched) return CompareBytes(key, m_value.data(), searched) == 0;
  // A shorter text key goes on with its terminator.
  if (!m_terminator || CompareBytes(key, m_value.data(), length) != 0) return false;
  const uint32_t rest = std::min(searched - length, m_terminator);
  for (uint32_t i = 0; i < rest; ++i)
    if (m_value[length + i] != 0) return false;
  return true;
}

bool CItemSearchState::bWithinBounds(const uint8_t* key, uint32_t length) const noexcept {
  if (m_flags & kBoundsKnown) return (m_flags & kBoundsResult) != 0;
  if (!bHasBounds()) return true;
  if (!key) return false;
  return !bIsBeyondBound(key, length, true) && !bIsBeyondBound(key, length, false);
}

bool CItemSearchState::bIsBeyondBound(const uint8_t* key, uint32_t length, bool lower) const noexcept {
  const std::vector<uint8_t>& bound = lower ? m_lower : m_upper;
  if (bound.empty()) return false;
  const int order = Compare(key, length, bound.data(), uint32_t(bound.size()));
  if (lower) return m_lowerInclusive ? order < 0 : order <= 0;
  return m_upperInclusive ? order > 0 : order >= 0;
}

bool CItemSearchState::bBoundsConsistent() const noexcept {
  if (m_lower.empty() || m_upper.empty()) return true;
  return Compare(m_lower.data(), uint32_t(m_lower.size()), m_upper.data(), uint32_t(m_upper.size())) <= 0;
}

bool CItemSearchState::InRange(const uint8_t* key, uint32_t length) const noexcept {
  if (m_mode != kSearchNone && !bMatchesSearch(key, length)) return false;
  return !bHasBounds() || bWithinBounds(key, length);
}

bool CItemSearchState::bWriteToStream(CBinaryStream& stream) const {
  bool ok = stream.WriteByte(kStreamTag);
  for (uint8_t bit : {kMatchKnown, kBoundsKnown, kMatchResult, kBoundsResult})
    ok = ok && stream.WriteInt32((m_flags & bit) ? 1 : 0);
  return ok && stream.WriteInt64(uint64_t(m_savedRecordNumber)) && stream.WriteInt32(m_keySize) &&
         stream.WriteByte(uint8_t(m_mode)) && stream.WriteByte(bHasBounds() ? 1 : 0) && stream.WriteInt32(m_word) &&
         bWriteValue(stream, m_value) && bWriteValue(stream, m_lower) && bWriteValue(stream, m_upper);
}

bool CItemSearchState::bReadFromStream(CBinaryStream& stream) {
  if (stream.nRemaining() < 16 + 8 + 4 + 1 + 1 + 4) return false;
  uint8_t flags = 0;
  for (uint8_t bit : {kMatchKnown, kBoundsKnown, kMatchResult, kBoundsResult})
    if (stream.ReadInt32()) flags |= bit;
  m_savedRecordNumber = int64_t(stream.ReadInt64());
  m_keySize = stream.ReadInt32();
  const uint8_t mode = stream.ReadByte();
  if (mode > kSearchNone) return false;
  m_mode = mode;
  if (stream.ReadByte()) flags |= kBoundsSet;
  m_word = stream.ReadInt32();
  m_flags = flags;
  return bReadValue(stream, &m_value) && bReadValue(stream, &m_lower) && bReadValue(stream, &m_upper);
}

CKeyBookmark::CKeyBookmark(uint32_t size, uint32_t words, uint32_t buffer)
    : m_size(size), m_words(words, -1), m_buffer(buffer, 0) {}

CKeyBookmark* CKeyBookmark::pCreate(uint32_t physicalKind, bool computedKey, uint32_t keySize, uint32_t itemSize) {
  switch (physicalKind) {
    case 1:
    case 2:
    case 6:
    case 13:
    case 16:
    case 18:
      if (computedKey) return new CKeyBookmark(keySize + 8, 6, keySize + 8);
      return new CKeyBookmark(itemSize, 2, 0);
    case 3:
    case 14:
      return new CKeyBookmark(itemSize, 2, 0);
    case 4:
    case 15:
      return new CKeyBookmark(keySize, 4, 0);
    default:
      return nullptr;
  }
}

uint32_t CKeyBookmark::Release() noexcept {
  if (--m_uses) return m_uses;
  delete this;
  return 0;
}

void CKeyBookmark::CopyFrom(const CKeyBookmark& other) {
  m_size = other.m_size;
  m_words = other.m_words;
  m_buffer = other.m_buffer;
}

CKeyBookmark* CKeyBookmark::pCreateCopy() const {
  auto* copy = new CKeyBookmark(m_size, 0, 0);
  copy->CopyFrom(*this);
  return copy;
}

int64_t CKeyBookmark::llGetRecordNumber() const noexcept {
  if (m_words.size() < 2) return -1;
  return int64_t(uint64_t(uint32_t(m_words[1])) << 32 | uint32_t(m_words[0]));
}

void CKeyBookmark::SetRecordNumber(int64_t number) noexcept {
  if (m_words.size() < 2) return;
  m_words[0] = int32_t(uint32_t(uint64_t(number)));
  m_words[1] = int32_t(uint32_t(uint64_t(number) >> 32));
}
