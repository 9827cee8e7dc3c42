#pragma once
// CMemoryRecordStore: the write sequences' way into a memory file: the
// record writes on its record objects and the key updates of its memory
// indexes. A memory file keeps no full-text indexes.
#include <cstdint>

#include "database/localfile/RecordStore.h"

class CMemoryFile;

class CMemoryRecordStore final : public IRecordStore {
 public:
  explicit CMemoryRecordStore(CMemoryFile& file) noexcept : m_file(file) {}

  // Appends the record object (one use taken), write counter and time 0.
  void AddRecord(CRecordBuffer& record, uint32_t options) override;
  // At a stored number the stored object copies the record; past the end
  // empty deleted records fill the gap and the record object is appended.
  void ModifyRecord(CRecordBuffer& old, CRecordBuffer& record) override;
  void DeleteRecord(CRecordBuffer& record) override;
  void CrossOutRecord(CRecordBuffer& record) override;
  void RestoreCrossedRecord(CRecordBuffer& record) override;
  // Every memory index, an index skipped when the other image holds the
  // same key value (memos always count as changed); a failed insertion
  // takes the record's entries out again.
  void InsertKeys(const CRecordBuffer* old, const CRecordBuffer& record) override;
  void RemoveKeys(const CRecordBuffer& record, const CRecordBuffer* other) override;
  void AddFullText(CRecordBuffer&) override {}
  void RemoveFullText(CRecordBuffer&) override {}
  void UpdateFullText(CRecordBuffer&, CRecordBuffer&) override {}
  // Refuses (70907) a value of a unique or primary key that another
  // record holds, found through the key's index or by a scan.
  void CheckUniqueKeys(const CRecordBuffer& record, const CRecordBuffer* old) override;

 private:
  CRecordBuffer& Stored(const CRecordBuffer& record) const;

  CMemoryFile& m_file;
};
