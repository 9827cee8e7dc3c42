// The options a data file's data source reads for its items and its file
// from its settings, and the memo modes of its memo items.
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/records/SourceMemoItem.h"
#include "database/settings/FileSettings.h"

namespace {

// Answers option queries from the data source's settings, looked up by item name or for the whole
// file. The variants that take a rank first turn it into an item description and answer 0 when the
// rank names no item. The memo functions use the same settings to tell whether memos matter at
// all, and pass a new mode on to the memo items of the working record.
constexpr uint32_t kItemOption0 = 0;
constexpr uint32_t kItemOptionPadding = 15;

}  // namespace

int32_t CFileDataSource::nGetItemOption0(const CItemDescription* item) const {
  // A null item asks for the file-wide option, not for "no item".
  if (!item) return Settings().nGetFileOption(kItemOption0);
  // The item's own setting counts only when it refuses duplicates; other items answer 0 whatever
  // the settings hold.
  return item->bRefusesDuplicates() ? Settings().nItemOption(item->Name(), kItemOption0) : 0;
}

int32_t CFileDataSource::nGetItemOption0At(uint32_t n) const {
  const CItemDescription* item = pGetItemDescriptionAt(n);
  // Tested here because a null passed on would be answered with the file's option instead of 0.
  return item ? nGetItemOption0(item) : 0;
}

int32_t CFileDataSource::nGetItemOption15(const CItemDescription& item) const {
  return Settings().nItemOption(item.Name(), kItemOptionPadding);
}

int32_t CFileDataSource::nGetItemOption15At(uint32_t n) const {
  const CItemDescription* item = pGetItemDescriptionAt(n);
  return item ? nGetItemOption15(*item) : 0;
}

uint32_t CFileDataSource::nGetFileMemoMode() const {
  return uint32_t(Settings().nGetFileOption(kItemMemoModeOption));
}

bool CFileDataSource::bUsesMemos() const noexcept {
  // The file's mode decides first; the items are looked at only when it is kMemoModeIgnored, and
  // one memo item with another mode is then enough.
  if (nGetFileMemoMode() != kMemoModeIgnored) return true;
  const CFileDescription* description = pGetFileDescription();
  // Without a description memos cannot be ruled out, so the answer is true.
  if (!description) return true;
  try {
    for (uint32_t i = 0; i < description->nGetItemCount(); ++i) {
      const CItemDescription* item = description->pGetItem(i);
      if (item->bIsMemo() && uint32_t(Settings().nItemOption(item->Name(), kItemMemoModeOption)) != kMemoModeIgnored)
        return true;
    }
  } catch (...) {
    // The method is noexcept, so a failed settings look-up must end here; it counts as memos in
    // use.
    return true;
  }
  return false;
}

void CFileDataSource::SetAllMemoModes(uint32_t mode) {
  if (!m_pRecordBuffer) return;
  for (CSourceMemoItem* memo : m_memoItems) memo->nSetMemoMode(*m_pRecordBuffer, mode);
}

int32_t CFileDataSource::nSetFileSetting(uint32_t setting, int32_t value) {
  return Settings().nSetFileOptionNotify(setting, value);
}

bool CFileDataSource::bUsesTextPadding() const noexcept {
  const CFileDescription* description = pGetFileDescription();
  return description && description->bPadsTexts();
}
