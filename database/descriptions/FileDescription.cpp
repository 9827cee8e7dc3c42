/*
 * Holds the description of a data file: its items in order, the record layout derived from them,
 * lookup by name, copying and comparison. Adding an item or changing the leading bytes runs
 * FinishLayout, which recomputes offsets, ranks, counts and the data size together. Names are
 * matched in folded form except in pFindItemExact. The item list owns one use of each item, which
 * the destructor releases.
 */
#include "database/descriptions/FileDescription.h"

#include <algorithm>
#include <cstring>

#include "common/errors/CXError.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/CloneMap.h"
#include "database/foundation/EngineTime.h"
#include "database/foundation/TextFolding.h"

std::u16string FoldedName(const std::u16string& name) {
  // The buffer allows three units for each source unit plus two, so 26 for a name of 8, and is
  // then cut to the length nMapString returns.
  std::u16string folded(name.size() * 3 + 2, u'\0');
  folded.resize(size_t(nMapString(kMapFoldAll, folded.data(), int32_t(folded.size()), name.c_str())));
  return folded;
}

CFileDescription::~CFileDescription() {
  for (CItemDescription* item : m_items) item->Release();
}

void CFileDescription::TakeStoredFields(const CFileDescription& file) {
  m_stored = file.m_stored;
  // Items are paired by exact name, not by position; an item without a counterpart in the other
  // file keeps its own stored fields.
  for (CItemDescription* item : m_items) {
    if (const CItemDescription* stored = file.pFindItemExact(item->Name())) item->Stored() = stored->Stored();
  }
}

CFileDescription* CFileDescription::pCopy() const {
  auto* copy = new CFileDescription;
  copy->m_name = m_name;
  copy->m_physicalName = m_physicalName;
  copy->m_extension = m_extension;
  copy->m_folder = m_folder;
  copy->m_shortCode = m_shortCode;
  copy->m_options = m_options;
  copy->m_generation = m_generation;
  std::memcpy(copy->m_identity, m_identity, sizeof m_identity);
  copy->m_identificationName1 = m_identificationName1;
  copy->m_identificationName2 = m_identificationName2;
  copy->m_aliases = m_aliases;
  copy->m_stored = m_stored;
  copy->m_leadingBytes = m_leadingBytes;
  for (const CItemDescription* item : m_items) {
    // No AddRef here, unlike in AddItem: the list takes over the new copy itself.
    copy->m_items.push_back(item->pCopy());
  }
  // Components point at the copy's own items.
  for (size_t i = 0; i < m_items.size(); ++i)
    for (size_t n = 0; n < m_items[i]->Components().size(); ++n) {
      const SKeyComponent& part = m_items[i]->Components()[n];
      const int32_t index = nIndexOf(part.item);
      copy->m_items[i]->AddComponent(uint32_t(n), index >= 0 ? copy->m_items[size_t(index)] : nullptr, part.length);
      copy->m_items[i]->SetKeyOrder((part.flags & kKeyDescending) == 0, int32_t(n));
    }
  // The items were pushed without AddItem, so the layout has not been computed yet.
  copy->FinishLayout();
  // The full-text indexes cover the copy's own items.
  CCloneMap items;
  for (size_t i = 0; i < m_items.size(); ++i) items.Add(m_items[i], copy->m_items[i]);
  for (const CFullTextDescription& index : m_fullTextIndexes) copy->m_fullTextIndexes.emplace_back().CopyWithContext(index, items);
  return copy;
}

void CFileDescription::AddFullTextIndex(const CFullTextDescription& description) {
  m_fullTextIndexes.push_back(description);
}

void CFileDescription::SetName(const std::u16string& name) {
  m_name = name;
  // Only an empty physical name is filled: SetName with Client and then with Customer leaves the
  // physical name Client.
  if (m_physicalName.empty()) m_physicalName = name;
}

void CFileDescription::SetExtension(const std::u16string& extension) {
  if (extension.empty())
    m_extension = u".fic";
  else
    m_extension = extension[0] == u'.' ? extension : u"." + extension;
}

void CFileDescription::SetFolder(const std::u16string& folder) {
  m_folder = folder;
  std::replace(m_folder.begin(), m_folder.end(), u'/', u'\\');
}

void CFileDescription::CompleteDefaults() {
  // The reverse of SetName, for a description that was given only its physical name. Fields
  // already set are left alone, so a second call changes nothing.
  if (m_name.empty()) m_name = m_physicalName;
  if (m_extension.empty()) SetExtension(u"");
  if (m_folder.empty()) m_folder = u".\\";
}

void CFileDescription::SetIdentity(const uint8_t identity[16]) noexcept { std::memcpy(m_identity, identity, 16); }

void CFileDescription::PrepareCreationStamp() noexcept {
  MakeFileIdentity(m_identity);
  m_stored.creationTime = nGetUnixTime();
}

void CFileDescription::AddItem(CItemDescription* item, int32_t position) {
  if (!item) return;
  // Room is reserved before AddRef: if the allocation throws, no use has been taken, and the
  // insertion below then has no need to allocate.
  m_items.reserve(m_items.size() + 1);
  item->AddRef();
  // A negative position or one at or past the end appends.
  if (position < 0 || size_t(position) >= m_items.size())
    m_items.push_back(item);
  else
    m_items.insert(m_items.begin() + position, item);
  FinishLayout();
}

void CFileDescription::FinishLayout() noexcept {
  // Summed in 64 bits, so that items too large for a record are seen.
  uint64_t offset = m_leadingBytes;
  m_keyCount = m_memoCount = m_nullableCount = 0;
  for (size_t i = 0; i < m_items.size(); ++i) {
    CItemDescription* item = m_items[i];
    // Memos and keys are ranked separately from 0, and other items get -1. The memo test comes
    // first, so an item that is both counts as a memo only.
    int32_t rank = -1;
    if (item->bIsMemo())
      rank = int32_t(m_memoCount++);
    else if (item->bIsKey())
      rank = int32_t(m_keyCount++);
    item->PrepareComparison();
    if (item->bIsNullable()) ++m_nullableCount;
    // A composite item takes no room of its own and gets offset 0. With 8 leading bytes, a 4-byte
    // item, a composite and a 10-byte item of dimension 3 get offsets 8, 0 and 12, and the sum
    // ends at 42.
    item->SetPlace(item->bIsComposite() ? 0 : uint32_t(offset), int32_t(i), rank);
    if (!item->bIsComposite()) offset += uint64_t(item->nElementSize()) * item->nDimension();
  }
  // The most data that still leaves room for the record header and the null bitmap within a 32-bit
  // size. Beyond it the data size is capped instead of wrapping; the offsets set above are cut to
  // 32 bits, so they mean something only while m_layoutFits is true.
  const uint64_t largest = UINT32_MAX - kRecordHeaderSize - nGetNullBitmapSize();
  m_layoutFits = offset <= largest;
  m_dataSize = uint32_t(std::max<uint64_t>(std::min(offset, largest), kMinimumDataSize));
}

void CFileDescription::SetLeadingBytes(uint32_t bytes) noexcept {
  m_leadingBytes = bytes;
  FinishLayout();
}

void CFileDescription::AddAlias(const std::u16string& alias, const std::u16string& itemName) {
  // The item name is stored as given and looked up only in pFindItem, so an alias may be added
  // before its item. Adding the same alias again, in whatever case, replaces the earlier one.
  m_aliases[FoldedName(alias)] = itemName;
}

CItemDescription* CFileDescription::pFindItemByName(const std::u16string& name) const noexcept {
  const std::u16string folded = FoldedName(name);
  for (CItemDescription* item : m_items)
    if (FoldedName(item->Name()) == folded) return item;
  return nullptr;
}

CItemDescription* CFileDescription::pFindItem(const std::u16string& name) const noexcept {
  // Aliases come first, so an alias hides an item of the same name. Only one step is followed: the
  // alias's target is searched among the items, not among the aliases.
  const auto alias = m_aliases.find(FoldedName(name));
  return pFindItemByName(alias == m_aliases.end() ? name : alias->second);
}

CItemDescription* CFileDescription::pFindItemExact(const std::u16string& name) const noexcept {
  for (CItemDescription* item : m_items)
    if (item->Name() == name) return item;
  return nullptr;
}

int32_t CFileDescription::nIndexOf(const CItemDescription* item) const noexcept {
  // Compares pointers, not names, so an item of another description gives -1 even when it is named
  // alike.
  const auto at = std::find(m_items.begin(), m_items.end(), item);
  return at == m_items.end() ? -1 : int32_t(at - m_items.begin());
}

int32_t CFileDescription::nGetKeyRank(uint32_t itemIndex) const noexcept {
  const CItemDescription* item = pGetItem(itemIndex);
  // The rank counts among memos for a memo and among keys for a key; -1 means either no such item
  // or an item that is neither.
  return item ? item->nRank() : -1;
}

// The comparison goes on after a difference, so the error collects a line for each one found; with
// a null error only the result is given. Items are paired by folded name, so a different order
// alone is no difference.
bool CFileDescription::bCompare(const CFileDescription& other, uint32_t parts, CXError* error) const {
  bool equal = true;
  const auto differ = [&](const std::u16string& line) {
    equal = false;
    if (error) error->AddText(line.c_str());
  };
  if ((parts & kCompareNames) && FoldedName(m_name) != FoldedName(other.m_name))
    differ(u"name: " + m_name + u" / " + other.m_name);
  if (parts & (kCompareItems | kCompareKeys)) {
    for (const CItemDescription* item : m_items) {
      const CItemDescription* match = other.pFindItemByName(item->Name());
      if (!match) {
        // When only keys are compared, a missing item is passed over and the result stays equal.
        if (parts & kCompareItems) differ(u"item missing: " + item->Name());
        continue;
      }
      if ((parts & kCompareItems) && (match->nItemType() != item->nItemType() ||
                                      match->nItemSize() != item->nItemSize() ||
                                      match->nDimension() != item->nDimension()))
        differ(u"item changed: " + item->Name());
      if ((parts & kCompareKeys) && match->nKeyWord() != item->nKeyWord()) differ(u"key changed: " + item->Name());
    }
    // The loop above sees only this file's items, so a second one looks for those that just the
    // other file has. A renamed item is therefore reported twice, as missing and as added.
    if (parts & kCompareItems)
      for (const CItemDescription* item : other.m_items)
        if (!pFindItemByName(item->Name())) differ(u"item added: " + item->Name());
  }
  return equal;
}
