#pragma once
// CFileDescription: the description of a data file: its names, extension
// and folder, option word, identity, and its items in order with the
// layout of a record image (header, one has-value bit per item, the items'
// bytes). It is reference-counted; each holder keeps one use. Items are
// found by name ignoring case and accents, after an alias is resolved.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "database/descriptions/StoredFields.h"
#include "database/foundation/RefCounted.h"
#include "database/localfile/fulltext/FullTextDescription.h"

class CItemDescription;
class CXError;

// Bits of the option word.
enum : uint32_t {
  kOptionNullsManaged = 1u << 23,
  kOptionNullsManagedToo = 1u << 24,
  kOptionReplication = 1u << 25,
  kOptionNeverCurrent = 1u << 26,
  kOptionTextsPadded = 1u << 27,
  kOptionPassword = 1u << 28,
  kOptionAttachedDescription = 1u << 29,
  kOptionLargeFile = 1u << 31,
};

// Parts compared by bCompare.
enum : uint32_t {
  kCompareNames = 1,
  kCompareItems = 4,
  kCompareKeys = 8,
};

inline constexpr uint32_t kRecordHeaderSize = 8;
inline constexpr uint32_t kMinimumDataSize = 8;

class CFileDescription : public CRefCounted<CFileDescription> {
 public:
  CFileDescription() noexcept = default;
  CFileDescription(const CFileDescription&) = delete;
  CFileDescription& operator=(const CFileDescription&) = delete;

  // A copy with one use; its items are copies.
  CFileDescription* pCopy() const;

  // Sets the logical name and, when it has none, the physical name.
  void SetName(const std::u16string& name);
  void SetPhysicalName(const std::u16string& name) { m_physicalName = name; }
  // An empty extension becomes ".fic"; a missing dot is added.
  void SetExtension(const std::u16string& extension);
  void SetFolder(const std::u16string& folder);
  // The first two characters are kept.
  void SetShortCode(const std::u16string& code) { m_shortCode = code.substr(0, 2); }
  // A missing logical name from the physical one, a missing extension
  // ".fic", a missing folder ".\".
  void CompleteDefaults();

  const std::u16string& Name() const noexcept { return m_name; }
  const std::u16string& PhysicalName() const noexcept { return m_physicalName; }
  const std::u16string& Extension() const noexcept { return m_extension; }
  const std::u16string& Folder() const noexcept { return m_folder; }
  const std::u16string& ShortCode() const noexcept { return m_shortCode; }

  uint32_t nOptions() const noexcept { return m_options; }
  // The file stores its 8-bit texts padded with blanks.
  bool bPadsTexts() const noexcept { return (m_options & kOptionTextsPadded) != 0; }
  void SetOptions(uint32_t options) noexcept { m_options = options; }
  bool bManagesNulls() const noexcept { return (m_options & (kOptionNullsManaged | kOptionNullsManagedToo)) != 0; }
  uint32_t nGeneration() const noexcept { return m_generation; }
  void SetGeneration(uint32_t generation) noexcept { m_generation = generation; }
  const uint8_t* pIdentity() const noexcept { return m_identity; }
  void SetIdentity(const uint8_t identity[16]) noexcept;
  // Before a data file is made: a fresh identity, which tells the file
  // apart from the others made from the description, and the time now.
  void PrepareCreationStamp() noexcept;
  // The two names that every part file of the table carries in its file
  // block, written at creation and checked at open.
  const std::u16string& IdentificationName1() const noexcept { return m_identificationName1; }
  const std::u16string& IdentificationName2() const noexcept { return m_identificationName2; }
  void SetIdentificationNames(const std::u16string& first, const std::u16string& second) {
    m_identificationName1 = first;
    m_identificationName2 = second;
  }

  // Takes one use of the item; position -1 (or past the end) appends.
  // The layout is made again.
  void AddItem(CItemDescription* item, int32_t position = -1);
  // Places every item: offsets in order (composite keys take no bytes),
  // bit index = item number, memo slots in memo order, key ranks; and
  // prepares each item's comparison.
  void FinishLayout() noexcept;
  // False when the items' bytes do not fit a stored record of 32-bit size:
  // such a description cannot be laid out, and its readers refuse it.
  bool bLayoutFits() const noexcept { return m_layoutFits; }
  void AddAlias(const std::u16string& alias, const std::u16string& itemName);
  // The bytes a record keeps before its first item (the rows of views and
  // results keep there the numbers of the source records behind them);
  // the layout is made again.
  void SetLeadingBytes(uint32_t bytes) noexcept;
  uint32_t nLeadingBytes() const noexcept { return m_leadingBytes; }

  uint32_t nGetItemCount() const noexcept { return uint32_t(m_items.size()); }
  CItemDescription* pGetItem(uint32_t n) const noexcept { return n < m_items.size() ? m_items[n] : nullptr; }
  // By name ignoring case and accents, after resolving an alias; null when unknown.
  CItemDescription* pFindItem(const std::u16string& name) const noexcept;
  CItemDescription* pFindItemByName(const std::u16string& name) const noexcept;
  CItemDescription* pFindItemExact(const std::u16string& name) const noexcept;
  // The number of an item in the description, -1 when it is not there.
  int32_t nIndexOf(const CItemDescription* item) const noexcept;

  // For a memo item its memo slot, for a key its rank among the keys, -1
  // otherwise.
  int32_t nGetKeyRank(uint32_t itemIndex) const noexcept;
  uint32_t nGetKeyCount() const noexcept { return m_keyCount; }
  uint32_t nGetMemoCount() const noexcept { return m_memoCount; }
  uint32_t nGetNullableCount() const noexcept { return m_nullableCount; }
  uint32_t nGetNullBitmapSize() const noexcept { return (nGetItemCount() + 7) / 8; }
  // The bytes of the items (at least 8).
  uint32_t nGetDataSize() const noexcept { return m_dataSize; }
  // Header, bitmap and data of a stored record.
  uint32_t nGetStoredRecordSize() const noexcept {
    return kRecordHeaderSize + nGetNullBitmapSize() + nGetDataSize();
  }

  // The full-text indexes of the file, in their order (each one's tree is
  // the entry of the same position in the full-text file's root table).
  // The header settings carried unchanged for the file.
  const SStoredFileFields& Stored() const noexcept { return m_stored; }
  SStoredFileFields& Stored() noexcept { return m_stored; }
  // Takes the header settings of a description read from the file, for
  // the description itself and for each item of the same name.
  void TakeStoredFields(const CFileDescription& file);

  const std::vector<CFullTextDescription>& FullTextIndexes() const noexcept { return m_fullTextIndexes; }
  void AddFullTextIndex(const CFullTextDescription& description);

  // True when equal in the parts asked; each difference adds a line to the
  // error object.
  bool bCompare(const CFileDescription& other, uint32_t parts, CXError* error) const;

 private:
  friend class CRefCounted<CFileDescription>;
  ~CFileDescription();

  std::u16string m_name;
  std::u16string m_physicalName;
  std::u16string m_extension;
  std::u16string m_folder;
  std::u16string m_shortCode;
  uint32_t m_options = 0;
  uint32_t m_generation = 0;
  uint8_t m_identity[16] = {};
  std::u16string m_identificationName1;
  std::u16string m_identificationName2;
  std::vector<CItemDescription*> m_items;
  std::vector<CFullTextDescription> m_fullTextIndexes;
  SStoredFileFields m_stored;
  std::map<std::u16string, std::u16string> m_aliases;  // folded alias -> item name
  uint32_t m_dataSize = kMinimumDataSize;
  uint32_t m_leadingBytes = 0;
  uint32_t m_keyCount = 0;
  uint32_t m_memoCount = 0;
  uint32_t m_nullableCount = 0;
  bool m_layoutFits = true;
};

// Folded form of a name for lookups (case and accents ignored).
std::u16string FoldedName(const std::u16string& name);
