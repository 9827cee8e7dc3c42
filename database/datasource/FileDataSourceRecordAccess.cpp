// The entries every kind offers, answered by the data file from its items
// and its records.
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/PhysicalFile.h"
#include "database/records/SourceItem.h"
#include "database/records/SourceMemoItem.h"

CSourceItem* CFileDataSource::pGetItemValueAt(uint32_t n) { return n < nGetSourceItemCount() ? pGetItemAt(n) : nullptr; }

bool CFileDataSource::bGetItemValueOfRecordEx(const std::u16string& itemName, int64_t recordNumber,
                                              CTypedValue& out) {
  return bGetItemValueOfRecord(itemName, recordNumber, out);
}

bool CFileDataSource::bIsOrderServedByKey(const std::vector<std::u16string>& sortItems, int32_t* order) const {
  int32_t browseMode = kBrowseAscending;
  const bool served = nGetSortOrderOfKey(sortItems, &browseMode) != 0;
  if (order) *order = served ? browseMode : kBrowseAscending;
  return served;
}

int32_t CFileDataSource::nSetKeyAndScan(const char16_t* keyName) {
  SetCurrentKey(keyName, kBrowseAscending);
  return 1;
}

uint32_t CFileDataSource::nGetMemoMode(uint32_t n) noexcept {
  CSourceItem* item = n < nGetSourceItemCount() ? pGetItemAt(n) : nullptr;
  return item && item->nGetMemoSlot() >= 0 ? item->nGetMemoMode() : kMemoModeIgnored;
}

bool CFileDataSource::bDelete(int64_t recordNumber) {
  PrepareRecordAccess();
  CFileLock lock(File());
  return bDeleteAt(recordNumber);
}

bool CFileDataSource::bModify(int64_t recordNumber, uint32_t options) {
  PrepareRecordAccess();
  return bModifyRecord(recordNumber, options);
}

const CItemDescription* CFileDataSource::pGetKeyItemDescription(uint32_t n) const noexcept {
  const CSourceItem* key = n < nGetKeyCount() ? pGetKeyItemAt(n) : nullptr;
  return key ? key->pGetDescription() : nullptr;
}
