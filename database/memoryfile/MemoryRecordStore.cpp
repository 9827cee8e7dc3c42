/*
 * Changes the record objects of a memory file and the entries of its indexes, as separate steps.
 * Record writes go through Stored to the object the file holds under the number, or append one;
 * InsertKeys and RemoveKeys change the entries. Both skip an index whose key is equal in the old
 * and the new image, so they must be given the same pair of images, or a number could end up in an
 * index twice or not at all.
 */
#include "database/memoryfile/MemoryRecordStore.h"

#include <algorithm>
#include <vector>

#include "common/errors/CXError.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/KeyImages.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/memoryfile/MemoryFile.h"
#include "database/records/KeyComparison.h"
#include "database/records/RecordBuffer.h"

namespace {

// Whether two records hold the same key value of the item.
bool bSameValue(const CItemDescription& item, const CRecordBuffer& a, const CRecordBuffer& b) {
  std::vector<uint8_t> left(std::max<uint32_t>(item.nGetKeySize(), 1), 0);
  std::vector<uint8_t> right(left.size(), 0);
  BuildCompositeKeyFromRecord(item, left.data(), a);
  BuildCompositeKeyFromRecord(item, right.data(), b);
  return nCompareKeyValues(item, left.data(), right.data()) == 0;
}

// Whether an index need not change between two images of a record.
bool bSameKey(const CMemoryIndex& index, const CRecordBuffer* other, const CRecordBuffer& record) {
  // Without another image nothing counts as equal, so every index is changed.
  return other && !index.Item().bIsMemo() && bSameValue(index.Item(), *other, record);
}

}  // namespace

CRecordBuffer& CMemoryRecordStore::Stored(const CRecordBuffer& record) const {
  return m_file.RequireRecord(record.llGetRecordNumber());
}

void CMemoryRecordStore::AddRecord(CRecordBuffer& record, uint32_t) {
  record.SetCounter(0);
  record.SetTimeStamp(0);
  // The file's list holds a use of its own, given back when the record is dropped; the caller
  // keeps its use.
  record.AddRef();
  m_file.Append(&record);
}

void CMemoryRecordStore::ModifyRecord(CRecordBuffer& old, CRecordBuffer& record) {
  const int64_t number = old.llGetRecordNumber();
  if (number <= int64_t(m_file.m_records.size())) {
    Stored(old).CopyFrom(record, kCloneMemos | kCloneNumbers | kCloneData);
    return;
  }
  // With 3 records stored and number 6, empty records 4 and 5 are appended first, so that a
  // record's number stays its place in the list plus one.
  for (int64_t gap = int64_t(m_file.m_records.size()) + 1; gap < number; ++gap) {
    CRecordBuffer* empty = CRecordBuffer::pCreate(*m_file.pGetDescription());
    empty->SetRecordNumber(gap);
    empty->SetFlag80();
    AddRecord(*empty, 0);
    // Gives back the creator's use; the one AddRecord took remains.
    empty->Release();
  }
  record.SetRecordNumber(number);
  AddRecord(record, 0);
}

void CMemoryRecordStore::DeleteRecord(CRecordBuffer& record) {
  CRecordBuffer& stored = Stored(record);
  // Must come before SetFlag80, as it clears that flag together with flag 40.
  stored.ClearFlags80And40();
  stored.ClearFlag10();
  stored.SetFlag80();
}

void CMemoryRecordStore::CrossOutRecord(CRecordBuffer& record) {
  CRecordBuffer& stored = Stored(record);
  // Flag 80 is left as it is, so that RestoreCrossedRecord can bring a deleted record back as
  // deleted.
  stored.ClearFlag10();
  stored.SetFlag40();
}

void CMemoryRecordStore::RestoreCrossedRecord(CRecordBuffer& record) {
  CRecordBuffer& stored = Stored(record);
  const bool deleted = stored.bIsFlag80();
  stored.ClearFlags80And40();
  if (deleted) stored.SetFlag80();
}

void CMemoryRecordStore::InsertKeys(const CRecordBuffer* old, const CRecordBuffer& record) {
  std::vector<CMemoryIndex*> inserted;
  try {
    for (const auto& index : m_file.m_indexes) {
      if (bSameKey(*index, old, record)) continue;
      // The key comes from the index's own record lookup by number, not from the record passed in,
      // so the new values must be readable there by now.
      index->nAdd(record.llGetRecordNumber());
      inserted.push_back(index.get());
    }
  } catch (...) {
    // If the third changed index throws on insertion, the entries made in the first two go.
    for (CMemoryIndex* index : inserted) index->bRemove(record.llGetRecordNumber());
    throw;
  }
}

void CMemoryRecordStore::RemoveKeys(const CRecordBuffer& record, const CRecordBuffer* other) {
  for (const auto& index : m_file.m_indexes)
    if (!bSameKey(*index, other, record)) index->bRemove(record.llGetRecordNumber());
}

void CMemoryRecordStore::CheckUniqueKeys(const CRecordBuffer& record, const CRecordBuffer* old) {
  const CFileDescription& description = *m_file.pGetDescription();
  for (uint32_t i = 0; i < description.nGetItemCount(); ++i) {
    const CItemDescription& item = *description.pGetItem(i);
    if (!item.bIsKey() || !(item.nKeyWord() & (kKeyUnique | kKeyPrimary))) continue;
    // On a change, a value the record already had needs no search.
    if (old && bSameValue(item, *old, record)) continue;
    const CMemoryIndex* index = m_file.pFindMemoryIndex(item);
    const bool used = index ? m_file.bKeyUsedByOther(*index, record, item) : m_file.bKeyUsedByOtherScan(record, item);
    if (!used) continue;
    _CXErrorModule7 error(u"##InternalError##", kErrDuplicateKey, item.Name().c_str(), m_file.Name().c_str());
    error.Error().SetInfoItem(EIT_LOGICALTABLENAME, m_file.Name().c_str());
    error.Error().SetInfoItem(EIT_ITEMNAME, item.Name().c_str());
    throw error;
  }
}
