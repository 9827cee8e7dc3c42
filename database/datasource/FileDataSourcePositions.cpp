// Saved positions of a data file's data source, and its copy.
#include "database/datasource/FileDataSource.h"
#include "database/datasource/FileDataSourceErrors.h"
#include "database/foundation/CloneMap.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/records/RecordBuffer.h"

std::unique_ptr<CFilePosition> CFileDataSource::pSavePosition(const char16_t* keyName) {
  CFileLock lock(LocalFile());
  auto position = std::make_unique<CFilePosition>();
  const bool all = !keyName || !*keyName || std::u16string_view(keyName) == u"*";
  position->key = all ? -1 : nResolveKey(keyName);
  for (size_t key = 0; key < m_keys.size(); ++key) {
    if (!all && int32_t(key) != position->key) continue;
    position->AddKeyPosition({m_keys[key].cursor, m_keys[key].positioned});
  }
  position->recordNumber = wGetCurrentRecordNumber();
  position->out = m_out;
  position->found = m_found;
  return position;
}

void CFileDataSource::RestorePosition(const CFilePosition* position) {
  if (!position) return;
  CFileLock lock(LocalFile());
  const bool all = position->key < 0;
  const size_t count = position->pGetKeyPositionCount();
  if (all ? count != m_keys.size() : size_t(position->key) >= m_keys.size() || count != 1)
    RaiseSourceError(kErrSourceNotOpen, 40, LogicalName());
  for (size_t n = 0; n < count; ++n) {
    SKeyState& state = m_keys[all ? n : size_t(position->key)];
    const CFilePosition::SKeyPosition& saved = *position->pGetKeyPosition(n);
    state.cursor = saved.cursor;
    state.positioned = saved.positioned;
  }
  if (!all) m_currentKey = position->key;
  int64_t record = -1;
  if (position->recordNumber != -1 && !position->out) {
    try {
      record = LocalFile().RestorePosition(position->key, all ? nullptr : &m_keys[size_t(position->key)],
                                           position->recordNumber);
    } catch (const CXException_EOF&) {
    }
  }
  if (record == -1 || !bReadRecord(record, 0, 0, true)) {
    SetOut(true);
    SetFound(false);
    return;
  }
  SetFound(position->found && record == position->recordNumber);
}

CFileDataSource* CFileDataSource::pDuplicate(CCloneMap& map) {
  void* known = nullptr;
  if (map.bFind(this, &known)) return static_cast<CFileDataSource*>(known);
  CFileLock lock(LocalFile());
  auto* copy = new CFileDataSource(Core(), LogicalName(), Settings());
  copy->AddReference();
  try {
    copy->AttachPhysicalFile(pGetPhysicalFile(), 0);
    copy->SetDescription(pGetDescription());
    copy->m_pRecordBuffer->CopyFrom(*m_pRecordBuffer, kCloneNumbers | kCloneData);
    copy->m_pReadImage->CopyFrom(*m_pReadImage, kCloneNumbers | kCloneData);
  } catch (...) {
    copy->ReleaseReference();
    throw;
  }
  copy->m_keys = m_keys;
  copy->m_currentKey = m_currentKey;
  copy->m_nBrowseMode = m_nBrowseMode;
  copy->m_filterKey = m_filterKey;
  copy->m_suspendedKey = m_suspendedKey;
  copy->m_condition = m_condition;
  copy->m_conditionOn = m_conditionOn;
  copy->m_ranges = m_ranges;
  copy->m_rangeIndex = m_rangeIndex;
  copy->m_out = m_out;
  copy->m_found = m_found;
  map.Add(this, copy);
  return copy;
}
