#include "database/descriptions/ItemDescription.h"

#include <algorithm>

#include "database/descriptions/ItemTypes.h"
#include "database/descriptions/KeyCollation.h"

namespace {

// A memo item holds the 8-byte address of its memo in the record.
constexpr uint32_t kMemoAddressSize = 8;

// The bytes of an 8-bit text before its terminator, at most most.
uint32_t nTextLength(const uint8_t* text, uint32_t most) noexcept {
  uint32_t n = 0;
  while (n < most && text[n]) ++n;
  return n;
}

// The bytes of a wide text before its terminator, at most most code
// units; read bytewise whatever the alignment.
uint32_t nWideTextLength(const uint8_t* text, uint32_t most) noexcept {
  uint32_t n = 0;
  while (n < most && (text[2 * n] || text[2 * n + 1])) ++n;
  return 2 * n;
}

}  // namespace

CItemDescription::CItemDescription(std::u16string name, uint32_t itemType, uint32_t declaredSize, uint32_t dimension,
                                   uint16_t keyWord) noexcept
    : m_name(std::move(name)), m_dimension(dimension ? dimension : 1), m_keyWord(keyWord) {
  SetType(itemType, declaredSize);
}

void CItemDescription::SetType(uint32_t itemType, uint32_t declaredSize) noexcept {
  m_itemType = itemType;
  m_kind = nItemKindOfStoredType(itemType);
  m_valueType = nItemTypeToValueType(itemType);
  m_declaredSize = declaredSize;
  m_elementSize = bIsMemoKind(m_kind) ? kMemoAddressSize : nGetItemStorageSize(declaredSize, 0, itemType);
  if (m_kind == kKindUnicode) m_elementSize = (declaredSize + 1) * 2;  // characters and the terminator
  if (m_kind == kKindBinary) m_elementSize = declaredSize + 2;         // the 2-byte length and the bytes
}

void CItemDescription::SetPrecision(uint8_t precision, uint8_t scale) noexcept {
  m_precision = precision;
  m_scale = scale;
}

CItemDescription* CItemDescription::pCopy() const {
  auto* copy = new CItemDescription;
  copy->CopyFrom(*this);
  return copy;
}

void CItemDescription::CopyFrom(const CItemDescription& other) {
  m_name = other.m_name;
  m_itemType = other.m_itemType;
  m_kind = other.m_kind;
  m_valueType = other.m_valueType;
  m_declaredSize = other.m_declaredSize;
  m_elementSize = other.m_elementSize;
  m_dimension = other.m_dimension;
  m_keyWord = other.m_keyWord;
  m_attributes = other.m_attributes;
  m_precision = other.m_precision;
  m_scale = other.m_scale;
  m_memberLink = other.m_memberLink;
  m_ownerLinks = other.m_ownerLinks;
  m_links = other.m_links;
  m_currentLink = other.m_currentLink;
  m_collator = other.m_collator;
  m_stored = other.m_stored;
}

void CItemDescription::SetQualifiedName(const std::u16string& prefix) { m_name = prefix + u"_" + m_name; }

bool CItemDescription::bIsMemo() const noexcept { return bIsMemoKind(m_kind); }

bool CItemDescription::bIsCollatedText() const noexcept {
  return m_kind == kKindUnicode && !(m_keyWord & (kKeyFastWideText | kKeyBinaryWideText));
}

void CItemDescription::PrepareOwnComparison() noexcept {
  if (bIsCollatedText() && !m_collator) m_collator = nCollateKeyTexts;
}

void CItemDescription::PrepareComparison() noexcept {
  PrepareOwnComparison();
  for (const SKeyComponent& part : m_components) PrepareComparisonPart(part);
}

void CItemDescription::PrepareComparisonPart(const SKeyComponent& part) noexcept {
  // A part is a plain item: parts that a damaged description gives it
  // (even naming their own key, round and round) are not followed.
  if (part.item) part.item->PrepareOwnComparison();
}

bool CItemDescription::bIsNullable() const noexcept {
  return m_dimension == 1 && !bIsAutomaticIdentifier() && !bIsComposite() && !(m_attributes & kAttributeNotNullable);
}

bool CItemDescription::SetKeyOrder(bool ascending, int32_t component) noexcept {
  constexpr uint32_t kOrderFlags = kKeyAscending | kKeyDescending;
  const uint32_t order = ascending ? kKeyAscending : kKeyDescending;
  if (component < 0) {
    m_keyWord = uint16_t((m_keyWord & ~kOrderFlags) | order);
    return true;
  }
  if (size_t(component) >= m_components.size()) return false;
  SKeyComponent& part = m_components[size_t(component)];
  part.flags = (part.flags & ~kOrderFlags) | order;
  return true;
}

bool CItemDescription::bHasKeyOrderFlag(int32_t component) const noexcept {
  if (component < 0) return (m_keyWord & kKeyDescending) != 0;
  return size_t(component) < m_components.size() && (m_components[size_t(component)].flags & kKeyDescending) != 0;
}

void CItemDescription::SetKeyWord(uint16_t word) noexcept { m_keyWord = word; }

void CItemDescription::AddComponent(uint32_t n, CItemDescription* item, uint32_t length) {
  if (n >= m_components.size()) m_components.resize(n + 1);
  m_components[n].item = item;
  m_components[n].length = length ? length : (item ? item->nGetKeySize() : 0);
}

uint32_t CItemDescription::nGetKeySize() const noexcept {
  if (bIsComposite()) {
    uint32_t sum = 0;
    for (const SKeyComponent& component : m_components) sum += component.length;
    return sum;
  }
  if (m_kind == kKindBinary) return m_elementSize >= 2 ? (m_elementSize - 2) * 2 : 0;
  return nItemSize();
}

uint32_t CItemDescription::nGetBoundLength(const uint8_t* bound, int32_t length) const noexcept {
  const uint32_t keySize = nGetKeySize();
  if (length >= 0) return bIsMemo() ? uint32_t(length) : std::min(uint32_t(length), keySize);
  if (!bound) return 0;
  switch (m_kind) {
    case kKindText:
      return nTextLength(bound, keySize ? keySize - 1 : 0);
    case kKindUnicode:
      return nWideTextLength(bound, keySize / 2);
    case kKindBinary:
      return std::min<uint32_t>(uint32_t(bound[0] | bound[1] << 8), keySize);
    default:
      return keySize;
  }
}

uint32_t CItemDescription::nGetCompareLength(const uint8_t* value, int32_t length) const noexcept {
  const uint32_t keySize = nGetKeySize();
  if (length >= 0) return std::min(uint32_t(length), keySize);
  if (!value || bIsComposite()) return keySize;
  if (m_kind == kKindText) return nTextLength(value, keySize);
  if (m_kind == kKindUnicode) return nWideTextLength(value, keySize / 2);
  return keySize;
}

void CItemDescription::SetPlace(uint32_t offset, int32_t bitIndex, int32_t rank) noexcept {
  m_offset = offset;
  m_bitIndex = bitIndex;
  m_rank = rank;
}
