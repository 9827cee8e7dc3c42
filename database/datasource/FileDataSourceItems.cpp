// Item look-ups of a data file's data source: by name (case and accents
// ignored, aliases included), by a 1-based number written as text, by
// rank among the items, the memo items and the keys, and the default key.
#include <atomic>
#include <cstdint>
#include <string>

#include "database/datasource/FileDataSource.h"
#include "database/datasource/FileDataSourceErrors.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/LocalFile.h"
#include "database/records/SourceItem.h"
#include "database/records/SourceMemoItem.h"

namespace {

// The decimal number the whole text writes, -1 for any other text.
int64_t nDecimalOf(const std::u16string& text) noexcept {
  // Ten digits at most keep the sum, 9999999999 at its largest, well inside 64 bits.
  if (text.empty() || text.size() > 10) return -1;
  int64_t number = 0;
  for (const char16_t c : text) {
    // Signs and spaces are refused too, so a result of 0 or more means the text was digits
    // throughout.
    if (c < u'0' || c > u'9') return -1;
    // For "12" the number goes 0, 1, then 1 * 10 + 2 = 12.
    number = number * 10 + (c - u'0');
  }
  return number;
}

}  // namespace

CSourceItem* CFileDataSource::pFindItem(const std::u16string& name) const noexcept {
  const CFileDescription* description = pGetFileDescription();
  // The name is resolved by the file's description and then mapped to this source's own item, so
  // nothing is found while no description is set.
  const CItemDescription* item = description ? description->pFindItem(name) : nullptr;
  return item ? pGetSourceItem(*item) : nullptr;
}

CSourceItem* CFileDataSource::pGetItemAt(uint32_t n) const noexcept {
  return n < m_items.size() ? m_items[n] : nullptr;
}

CSourceMemoItem* CFileDataSource::pGetMemoItemAt(uint32_t n) const noexcept {
  return n < m_memoItems.size() ? m_memoItems[n] : nullptr;
}

const CItemDescription* CFileDataSource::pGetMemoItemDescription(uint32_t n) const noexcept {
  const CSourceMemoItem* memo = pGetMemoItemAt(n);
  return memo ? memo->pGetDescription() : nullptr;
}

uint32_t CFileDataSource::nGetKeyCount() const noexcept {
  const CPhysicalFile* file = pGetPhysicalFile();
  return file ? file->nKeyCount() : 0;
}

CSourceItem* CFileDataSource::pGetKeyItemAt(uint32_t n) const noexcept {
  const CPhysicalFile* file = pGetPhysicalFile();
  // The rank counts the physical file's keys, not m_items, so without a physical file no key is
  // found.
  const CItemDescription* key = file ? file->pKeyItem(n) : nullptr;
  return key ? pGetSourceItem(*key) : nullptr;
}

CSourceItem& CFileDataSource::pGetItemByNameOrNumber(const std::u16string& text) const {
  if (text.empty()) {
    // An empty text stands for the last item remembered here; with none yet, an error is raised.
    CSourceItem* last = m_pLastItem.load(std::memory_order_relaxed);
    if (!last) RaiseSourceError(kErrNoItemNamed, 6, LogicalName());
    return *last;
  }
  CSourceItem* item = pFindItem(text);
  // A name comes before a number: with an item named "2", the text "2" gives that item and not the
  // second one.
  const int64_t number = item ? -1 : nDecimalOf(text);
  // The range is checked in 64 bits before the narrowing; otherwise 4294967297 would wrap to rank
  // 0 and give the first item.
  if (!item && number >= 1 && number <= int64_t(m_items.size())) item = pGetItemAt(uint32_t(number - 1));
  if (!item) RaiseSourceError(kErrUnknownItem, 1, text, LogicalName());
  // Reached only by a successful look-up, so a failed one leaves the earlier item in place. The
  // atomic lets const callers on several threads store here without a data race; relaxed order
  // promises nothing about other memory.
  m_pLastItem.store(item, std::memory_order_relaxed);
  return *item;
}

CSourceItem* CFileDataSource::pGetDefaultKeyItem() const noexcept {
  if (m_items.empty()) return nullptr;
  // Any key will do here, composite or not, unlike in pChooseDefaultItem; after the keys comes the
  // first item that is no memo, then simply the first.
  for (CSourceItem* item : m_items)
    if (item->pGetDescription()->bIsKey()) return item;
  for (CSourceItem* item : m_items)
    if (!item->pGetDescription()->bIsMemo()) return item;
  return m_items.front();
}

CSourceItem* CFileDataSource::pGetAutoIdItem() const noexcept {
  for (CSourceItem* item : m_items)
    if (item->pGetDescription()->bIsAutomaticIdentifier()) return item;
  return nullptr;
}

const char16_t* CFileDataSource::pszGetDefaultItemName() const noexcept {
  const CSourceItem* item = pGetDefaultKeyItem();
  return item ? item->pGetDescription()->Name().c_str() : nullptr;
}
