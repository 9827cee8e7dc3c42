// The memo items of a data source: found by the name or number of an
// item, their memo mode, and their memos loaded into the working record
// and given back.
#include "database/datasource/FileDataSource.h"
#include "database/datasource/FileDataSourceErrors.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/LocalFile.h"
#include "database/records/RecordBuffer.h"
#include "database/records/SourceMemoItem.h"

CSourceMemoItem& CFileDataSource::pGetMemoItem(const std::u16string& nameOrNumber) const {
  CSourceItem& item = pGetItemByNameOrNumber(nameOrNumber);
  auto* memo = dynamic_cast<CSourceMemoItem*>(&item);
  if (!memo) RaiseSourceError(kErrNotAMemo, 27, LogicalName(), item.pGetDescription()->Name());
  return *memo;
}

uint32_t CFileDataSource::nGetMemoState(const std::u16string& nameOrNumber) const {
  return pGetMemoItem(nameOrNumber).nGetMemoMode();
}

IRecordMemo* CFileDataSource::pLoadItemMemo(const CSourceMemoItem& item) {
  if (!m_pRecordBuffer) return nullptr;
  return pLoadMemo(*m_pRecordBuffer, *item.pGetDescription());
}

void CFileDataSource::ReleaseItemMemo(const CSourceMemoItem& item) {
  CFileLock lock(File());
  if (m_pRecordBuffer) m_pRecordBuffer->ReleaseMemo(item.nGetMemoSlot(), false);
}

void CFileDataSource::RefreshMemos() {
  CFileLock lock(File());
  if (!m_pRecordBuffer) return;
  for (CSourceMemoItem* memo : m_memoItems) {
    m_pRecordBuffer->ReleaseMemo(memo->nGetMemoSlot(), true);
    pLoadItemMemo(*memo);
  }
}
