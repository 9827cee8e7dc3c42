#pragma once
// CItemDescription: the description of one item (column) of a data file:
// its names, item type and record kind, element size and count, place in
// the record image, key attributes (the 16-bit key word), option bits, the
// components of a composite key and the links it takes part in. It is
// reference-counted; the file description that holds it keeps one use.
#include <cstdint>
#include <string>
#include <vector>

#include "database/descriptions/StoredFields.h"
#include "database/foundation/RefCounted.h"

// The 16-bit key word.
enum : uint16_t {
  kKeyFastWideText = 0x0001,
  kKeyBinaryWideText = 0x0002,
  kKeyOptionA = 0x0020,
  kKeyOptionB = 0x0040,
  kKeyOptionC = 0x0080,
  kKeyDescending = 0x0400,
  kKeyAscending = 0x0800,
  kKeyComposite = 0x1000,
  kKeyWithDuplicates = 0x2000,
  kKeyUnique = 0x4000,
  kKeyPrimary = 0x8000,
  kKeyFirstFlag = 4096,  // a key word at or above it marks a key
};

// The attribute word.
enum : uint32_t {
  kAttributeNotNullable = 1u << 28,
  kAttributeAttachedFile = 1u << 30,
  kAttributeThumbnails = 0x40000000u,
};

class CItemDescription;

// Compares two key images of one length by a collation; negative, 0 or
// positive.
using KeyCollator = int (*)(const uint8_t* a, const uint8_t* b, uint32_t length);

// A link the item takes part in: the first pair (file, item) and the second.
struct SItemLink {
  std::u16string firstFile, firstItem;
  std::u16string secondFile, secondItem;
};

struct SKeyComponent {
  uint32_t flags = 0;  // the component's order flags (kKeyAscending, kKeyDescending)
  CItemDescription* item = nullptr;
  uint32_t length = 0;
};

class CItemDescription : public CRefCounted<CItemDescription> {
 public:
  CItemDescription() noexcept = default;
  // An item of the type with its declared size (the element size follows
  // the type's storage rule) and element count.
  CItemDescription(std::u16string name, uint32_t itemType, uint32_t declaredSize, uint32_t dimension = 1,
                   uint16_t keyWord = 0) noexcept;
  CItemDescription(const CItemDescription&) = delete;
  CItemDescription& operator=(const CItemDescription&) = delete;


  // A copy with one use, without components and links.
  CItemDescription* pCopy() const;
  void CopyFrom(const CItemDescription& other);

  const std::u16string& Name() const noexcept { return m_name; }
  void SetName(std::u16string name) { m_name = std::move(name); }
  // Renames the item to prefix "_" name.
  void SetQualifiedName(const std::u16string& prefix);
  void SetType(uint32_t itemType, uint32_t declaredSize) noexcept;

  uint32_t nItemType() const noexcept { return m_itemType; }
  uint32_t nKind() const noexcept { return m_kind; }
  uint32_t nValueType() const noexcept { return m_valueType; }
  uint32_t nDeclaredSize() const noexcept { return m_declaredSize; }
  uint32_t nElementSize() const noexcept { return m_elementSize; }
  uint32_t nDimension() const noexcept { return m_dimension; }
  uint32_t nItemSize() const noexcept { return m_elementSize * m_dimension; }
  uint32_t nOffset() const noexcept { return m_offset; }
  int32_t nBitIndex() const noexcept { return m_bitIndex; }
  int32_t nRank() const noexcept { return m_rank; }
  uint16_t nKeyWord() const noexcept { return m_keyWord; }
  uint32_t nAttributes() const noexcept { return m_attributes; }
  void SetAttributes(uint32_t attributes) noexcept { m_attributes = attributes; }
  uint8_t nPrecision() const noexcept { return m_precision; }
  uint8_t nScale() const noexcept { return m_scale; }
  void SetPrecision(uint8_t precision, uint8_t scale) noexcept;
  int32_t nConvertedIndex() const noexcept { return m_convertedIndex; }
  void SetConvertedIndex(int32_t index) noexcept { m_convertedIndex = index; }

  bool bIsKey() const noexcept { return m_keyWord >= kKeyFirstFlag; }
  bool bIsComposite() const noexcept { return (m_keyWord & kKeyComposite) != 0; }
  bool bRefusesDuplicates() const noexcept { return (m_keyWord & (kKeyUnique | kKeyPrimary)) != 0; }
  bool bIsMemo() const noexcept;
  bool bIsAutomaticIdentifier() const noexcept { return m_itemType == 24 || m_itemType == 38; }
  // Not an array, not an automatic identifier, not a composite key, and
  // without the not-nullable attribute.
  bool bIsNullable() const noexcept;

  // Order flag 0x800 (ascending) or 0x400 (descending) on the whole item
  // (component -1) or on one component; false for a missing component.
  bool SetKeyOrder(bool ascending, int32_t component) noexcept;
  bool bHasKeyOrderFlag(int32_t component) const noexcept;
  void SetKeyWord(uint16_t word) noexcept;
  // Component n of a composite key (the array grows to it).
  void AddComponent(uint32_t n, CItemDescription* item, uint32_t length);
  const std::vector<SKeyComponent>& Components() const noexcept { return m_components; }
  // The key size: the sum of the components for a composite key, (size - 2)
  // x 2 for the length-prefixed kind, else the item size.
  uint32_t nGetKeySize() const noexcept;
  // The effective length of a key bound: with length -1 the 8-bit text's
  // length (at most the key size - 1), twice a wide text's, a length-
  // prefixed key's stored length, else the key size; a given length is
  // capped at the key size, except for the memo kinds.
  uint32_t nGetBoundLength(const uint8_t* bound, int32_t length) const noexcept;
  // The number of value bytes a search compares: with a negative length
  // the 8-bit text's length, twice a wide text's, else the key size (a
  // length-prefixed key compares its whole image: its stored length comes
  // first); a given length is capped at the key size.
  uint32_t nGetCompareLength(const uint8_t* value, int32_t length) const noexcept;

  // The names of the links: the one arriving (member link) and those
  // leaving (owner links).
  const std::u16string& MemberLink() const noexcept { return m_memberLink; }
  void SetMemberLink(std::u16string link) { m_memberLink = std::move(link); }
  const std::vector<std::u16string>& OwnerLinks() const noexcept { return m_ownerLinks; }
  void AddOwnerLink(std::u16string link) { m_ownerLinks.push_back(std::move(link)); }

  // The links of the item and its current one (-1 for none).
  void AddLink(SItemLink link) { m_links.push_back(std::move(link)); }
  void SetCurrentLink(int32_t index) noexcept { m_currentLink = index; }
  const std::vector<SItemLink>& Links() const noexcept { return m_links; }
  int32_t nCurrentLink() const noexcept { return m_currentLink; }

  // A Unicode text key compared by collation (not a fast-sort or a
  // binary-order text).
  bool bIsCollatedText() const noexcept;
  KeyCollator pGetCollation() const noexcept { return m_collator; }
  void SetCollation(KeyCollator collator) noexcept { m_collator = collator; }
  // Before a key's index tree is built or values are compared: a collated
  // text, and each collated part of a composite key, takes the engine's
  // key collation unless it has one already.
  void PrepareComparison() noexcept;
  void PrepareComparisonPart(const SKeyComponent& part) noexcept;
  // The item's own collation alone, its parts left as they are.
  void PrepareOwnComparison() noexcept;

  // The header settings of the item carried unchanged for the file.
  const SStoredItemFields& Stored() const noexcept { return m_stored; }
  SStoredItemFields& Stored() noexcept { return m_stored; }

  // Set by the file description's layout.
  void SetPlace(uint32_t offset, int32_t bitIndex, int32_t rank) noexcept;

 private:
  friend class CRefCounted<CItemDescription>;
  ~CItemDescription() = default;

  std::u16string m_name;
  uint32_t m_itemType = 0;
  uint32_t m_kind = 0;
  uint32_t m_valueType = 0;
  uint32_t m_declaredSize = 0;
  uint32_t m_elementSize = 0;
  uint32_t m_dimension = 1;
  uint32_t m_offset = 0;
  int32_t m_bitIndex = -1;
  int32_t m_rank = -1;
  uint16_t m_keyWord = 0;
  uint32_t m_attributes = 0;
  uint8_t m_precision = 0;
  uint8_t m_scale = 0;
  int32_t m_convertedIndex = -1;
  std::vector<SKeyComponent> m_components;
  std::u16string m_memberLink;
  std::vector<SItemLink> m_links;
  int32_t m_currentLink = -1;
  KeyCollator m_collator = nullptr;
  std::vector<std::u16string> m_ownerLinks;
  SStoredItemFields m_stored;
};
