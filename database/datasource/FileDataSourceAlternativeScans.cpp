// The alternative filter scans of a data file's data source, which a join
// puts in force in turn and then gives back.
#include "database/datasource/FileDataSource.h"
#include "database/localfile/LocalFile.h"

void CFileDataSource::SelectAlternativeScan(uint32_t which) {
  CFileLock lock(File());
  const std::shared_ptr<const CFilterScan>& target =
      which == 0 ? m_pFilterScan3 : which == 1 ? m_pFilterScan1 : m_pFilterScan2;
  if (target == m_pFilterScan) return;
  RestoreActiveScan();
  m_pSavedFilterScan = m_pFilterScan;
  SetFilterScan(target);
  m_alternativeSelected = true;
}

void CFileDataSource::RestoreActiveScan() {
  CFileLock lock(File());
  if (!m_alternativeSelected) return;
  const std::shared_ptr<const CFilterScan> saved = std::move(m_pSavedFilterScan);
  m_pSavedFilterScan.reset();
  m_alternativeSelected = false;
  SetFilterScan(saved);
}

void CFileDataSource::ReleaseAlternativeScans() {
  CFileLock lock(File());
  RestoreActiveScan();
  m_pFilterScan2.reset();
  m_pFilterScan3.reset();
  m_pFilterScan1.reset();
}
