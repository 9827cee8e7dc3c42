#pragma once
// IRecordStore: what the write sequences do to a file that keeps its
// records itself: the record writes and the key updates, each on record
// images whose in-indexes mark says whether their keys (and full-text
// words) are in the trees.
#include <cstdint>

class CRecordBuffer;

class IRecordStore {
 public:
  virtual ~IRecordStore() = default;
  // A new record; it receives its number and stamps.
  virtual void AddRecord(CRecordBuffer& record, uint32_t options) = 0;
  // The new image written over the stored record at its number.
  virtual void ModifyRecord(CRecordBuffer& old, CRecordBuffer& record) = 0;
  virtual void DeleteRecord(CRecordBuffer& record) = 0;
  virtual void CrossOutRecord(CRecordBuffer& record) = 0;
  // A crossed-out record made active again (no sequence runs it).
  virtual void RestoreCrossedRecord(CRecordBuffer& record) = 0;
  // The record's key entries; with the other image only those whose value
  // differs from the other's.
  virtual void InsertKeys(const CRecordBuffer* old, const CRecordBuffer& record) = 0;
  virtual void RemoveKeys(const CRecordBuffer& record, const CRecordBuffer* other) = 0;
  // The record's words in the full-text indexes: added, removed, or moved
  // from the old image's words to the new image's.
  virtual void AddFullText(CRecordBuffer& record) = 0;
  virtual void RemoveFullText(CRecordBuffer& record) = 0;
  virtual void UpdateFullText(CRecordBuffer& old, CRecordBuffer& record) = 0;
  // Refuses (70907) a unique key value that another record than the old
  // one (none for a new record) holds.
  virtual void CheckUniqueKeys(const CRecordBuffer& record, const CRecordBuffer* old) = 0;
};
