/*
 * Passes the steps of a record write on to the data file, the key trees and the full-text indexes,
 * adding the context fixed at construction where the data file needs it. Key and full-text steps
 * do nothing when there are no keys or no full-text object. The store holds references and
 * pointers, so the objects behind them must outlive it. The key steps take the number from the
 * record itself, so it must be set before they run.
 */
#include "database/localfile/LocalRecordStore.h"

#include "database/foundation/EngineError.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/LocalFileFullText.h"
#include "database/localfile/LocalFileKeys.h"
#include "database/records/RecordBuffer.h"

void CLocalRecordStore::AddRecord(CRecordBuffer& record, uint32_t options) {
  m_dataFile.AddRecord(m_context, record, options);
}

void CLocalRecordStore::ModifyRecord(CRecordBuffer& old, CRecordBuffer& record) {
  const int64_t number = old.llGetRecordNumber();
  if (!m_dataFile.bSlotInFile(number, m_dataFile.Stream().nGetLength())) {
    m_dataFile.WriteRecordAt(m_context, number, m_autoIdItem, record, m_options);
    return;
  }
  uint16_t counter = 0;
  uint32_t time = 0;
  uint8_t state = 0;
  // The counter comes from the stored slot, not from the old image, and the new image gets the
  // next one; after 65535 the cast wraps it to 0. The state read here goes on to ReactivateRecord.
  m_dataFile.AccessHeaderStamps(number, &counter, &time, &state, kStampsRead);
  record.SetRecordNumber(number);
  record.SetCounterAndTouch(uint16_t(counter + 1));
  m_dataFile.ReactivateRecord(m_context, state, record);
}

void CLocalRecordStore::DeleteRecord(CRecordBuffer& record) { m_dataFile.DeleteRecord(m_context, record); }

void CLocalRecordStore::CrossOutRecord(CRecordBuffer& record) { m_dataFile.CrossOutRecord(m_context, record); }

void CLocalRecordStore::RestoreCrossedRecord(CRecordBuffer& record) { m_dataFile.RestoreRecord(m_context, record); }

void CLocalRecordStore::InsertKeys(const CRecordBuffer* old, const CRecordBuffer& record) {
  if (m_keys.bHasKeys()) m_keys.InsertKeys(record, record.llGetRecordNumber(), old);
}

void CLocalRecordStore::RemoveKeys(const CRecordBuffer& record, const CRecordBuffer* other) {
  if (m_keys.bHasKeys()) m_keys.RemoveKeys(record, record.llGetRecordNumber(), other);
}

void CLocalRecordStore::CheckUniqueKeys(const CRecordBuffer& record, const CRecordBuffer* old) {
  if (!m_keys.bHasKeys() || (m_options & kWriteNoDuplicateCheck)) return;
  try {
    m_keys.CheckUniqueKeys(record, old);
  } catch (_CXErrorModule7& error) {
    // Caught by reference, so the path is added to the same exception that goes on to the caller.
    error.Error().SetInfoItem(EIT_PATHFIC, m_dataFile.Path().c_str());
    throw;
  }
}

void CLocalRecordStore::AddFullText(CRecordBuffer& record) {
  if (m_fullText) m_fullText->AddFullText(record);
}

void CLocalRecordStore::RemoveFullText(CRecordBuffer& record) {
  if (m_fullText) m_fullText->RemoveFullText(record);
}

void CLocalRecordStore::UpdateFullText(CRecordBuffer& old, CRecordBuffer& record) {
  if (m_fullText) m_fullText->UpdateFullText(old, record);
}
