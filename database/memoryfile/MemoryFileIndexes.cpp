// The memory indexes of a memory file: found or made when an item is first
// used as a key, the key-uniqueness checks, and the compactions that
// remove duplicates and purge the records that are not active.
#include <algorithm>
#include <vector>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/memoryfile/MemoryFile.h"
#include "database/records/RecordBuffer.h"

const CItemDescription& CMemoryFile::KeyItem(uint32_t key) const {
  // The rank comes from the caller; one past the last key is raised as an error, so callers can
  // use the reference without a test.
  if (const CItemDescription* item = pKeyItem(key)) return *item;
  throw _CXErrorModule7(u"##InternalError##", kErrNotAKey, u"", m_name.c_str());
}

KeyMemoReader CMemoryFile::KeyMemos() const {
  // The records keep their memos in their slots: nothing is read.
  return [this](const CRecordBuffer& record, const CItemDescription& item) -> const IRecordMemo* {
    // The description is asked for at each call and not captured, so a reader made earlier sees
    // the current one. The reader holds a pointer to this file and must not outlive it.
    const CFileDescription* description = pGetDescription();
    return description ? pSlotMemo(const_cast<CRecordBuffer&>(record), *description, item) : nullptr;
  };
}

CMemoryIndex* CMemoryFile::pFindMemoryIndex(const CItemDescription& item) noexcept {
  // Items are matched by address, not by name or content: an equal copy of an item would not find
  // the index and would get a second one.
  for (const auto& index : m_indexes)
    if (&index->Item() == &item) return index.get();
  return nullptr;
}

CMemoryIndex* CMemoryFile::pCreateMemoryIndex(const CItemDescription& item, uint32_t option) {
  CFileLock lock(*this);
  // The wait gives the lock up, so another thread may build the same index meanwhile. The search
  // for an existing one must therefore come after it.
  CompleteFill();
  if (CMemoryIndex* existing = pFindMemoryIndex(item)) return existing;
  const int64_t charge = nIndexCharge();
  // Kept in a local so that the catch block returns the charge exactly when it was taken.
  const bool charging = (m_flags & 1) && m_budget;
  if (charging && !m_budget->bCharge(charge)) throw _CXErrorModule7(u"##InternalError##", kErrMemoryBudget);
  try {
    auto index =
        std::make_unique<CMemoryIndex>([this](int64_t number) { return pRecord(number); }, KeyMemos(), item, option);
    std::vector<int64_t> active;
    active.reserve(m_records.size());
    for (size_t i = 0; i < m_records.size(); ++i)
      if (m_records[i] && m_records[i]->bIsActive()) active.push_back(int64_t(i) + 1);
    index->Fill(std::move(active));
    // The index joins the list only once it is filled, so a failure leaves no half-built index for
    // pFindMemoryIndex to return.
    m_indexes.push_back(std::move(index));
  } catch (...) {
    if (charging) m_budget->Return(charge);
    throw;
  }
  return m_indexes.back().get();
}

CMemoryIndex& CMemoryFile::IndexForRead(const CItemDescription& item, bool descending) {
  CMemoryIndex* index = pCreateMemoryIndex(item, kMemoryIndexOption);
  index->SetDirection(descending);
  return *index;
}

bool CMemoryFile::bCountKeyEntries(const CItemDescription& item, int64_t* entries, int64_t* duplicates,
                                   int64_t* inRange, const uint8_t*, uint32_t, const uint8_t*, uint32_t, bool, bool) {
  CFileLock lock(*this);
  // A range estimate is refused, as is an item that is not one of the description's keys, before
  // an index is built for it.
  if (inRange || std::find(m_keyItems.begin(), m_keyItems.end(), &item) == m_keyItems.end()) return false;
  const CMemoryIndex& index = IndexForRead(item, false);
  // Equal keys are neighbours in the index, so comparing each entry with the one before is enough:
  // keys 5, 5, 5, 8 give 2 repeats.
  int64_t repeats = 0;
  for (size_t position = 1; position < index.nCount(); ++position)
    if (index.nCompareRecords(index.llEntry(position - 1), index.llEntry(position)) == 0) ++repeats;
  if (entries) *entries = int64_t(index.nCount());
  if (duplicates) *duplicates = repeats;
  return true;
}

void CMemoryFile::DropMemoryIndexes() noexcept {
  // The charge is returned once per index, so this must run before the list is cleared.
  if ((m_flags & 1) && m_budget) m_budget->Return(int64_t(m_indexes.size()) * nIndexCharge());
  m_indexes.clear();
}

bool CMemoryFile::bKeyUsedByOther(const CMemoryIndex& index, const CRecordBuffer& record,
                                  const CItemDescription&) {
  // The probe's reader answers any number with the given record, so KeyOf(0) builds its key even
  // if it is not stored yet.
  CMemoryIndex probe([&record](int64_t) { return &record; }, KeyMemos(), index.Item(), 0);
  probe.SetDirection(index.bDescending());
  const std::vector<uint8_t> key = probe.KeyOf(0);
  const int64_t first = index.llSeek(key, false);
  if (first < 0) return false;
  // Walks the run of equal keys. The record's own entry does not count: with entries for records 4
  // and 9, a check for record 4 passes over 4 and answers true at 9.
  for (size_t position = size_t(first); position < index.nCount() && index.nCompareAt(key, position) == 0;
       ++position)
    if (index.llEntry(position) != record.llGetRecordNumber()) return true;
  return false;
}

bool CMemoryFile::bKeyUsedByOtherScan(const CRecordBuffer& record, const CItemDescription& item) {
  // Number 0, which no stored record has, stands for the given buffer; other numbers read the
  // file. The probe is never filled and serves only to build comparable key images.
  CMemoryIndex probe([this, &record](int64_t number) { return number == 0 ? &record : pRecord(number); }, KeyMemos(),
                     item, 0);
  const std::vector<uint8_t> key = probe.KeyOf(0);
  for (size_t i = 0; i < m_records.size(); ++i) {
    const CRecordBuffer* other = m_records[i];
    const int64_t number = int64_t(i) + 1;
    if (!other || !other->bIsActive() || number == record.llGetRecordNumber()) continue;
    if (key == probe.KeyOf(number)) return true;
  }
  return false;
}

void CMemoryFile::RemoveDuplicates(const CItemDescription& item, bool descending) {
  CFileLock lock(*this);
  CMemoryIndex& index = IndexForRead(item, descending);
  bool marked = false;
  std::vector<uint8_t> kept;
  for (size_t position = 0; position < index.nCount(); ++position) {
    std::vector<uint8_t> key = index.KeyOf(index.llEntry(position));
    auto* record = const_cast<CRecordBuffer*>(pRecord(index.llEntry(position)));
    // Each entry is compared with the first of its run, which is kept. The records are only marked
    // here, as purging inside the loop would renumber them and rebuild the index being walked.
    if (position > 0 && index.nCompareAt(kept, position) == 0 && record && record->bIsActive()) {
      record->SetFlag80();
      --m_active;
      ++m_deleted;
      marked = true;
      continue;
    }
    kept = std::move(key);
  }
  // Purge drops every record that is not active, so ones crossed out or deleted earlier go too,
  // but only when a duplicate was found.
  if (marked) Purge();
}

void CMemoryFile::Purge() {
  CFileLock lock(*this);
  // Entries are record numbers, which the moves below change, so the indexes are emptied first and
  // filled again once the numbers are final.
  for (const auto& index : m_indexes) index->Clear();
  size_t i = 0;
  while (i < m_records.size()) {
    CRecordBuffer* record = m_records[i];
    if (record && record->bIsActive()) {
      ++i;
      continue;
    }
    if (record) {
      record->Release();
      ReturnRecords(1);
    }
    // The last record fills the gap and i stays put, so that the moved record is tested in turn.
    // From A, x, C, D the result is A, D, C: record order is not kept. When the gap is itself the
    // last entry, the array just shrinks, hence the bounds test below.
    m_records[i] = m_records.back();
    m_records.pop_back();
    if (i < m_records.size() && m_records[i]) m_records[i]->SetRecordNumber(int64_t(i) + 1);
  }
  for (const auto& index : m_indexes)
    for (size_t n = 0; n < m_records.size(); ++n) index->nAdd(int64_t(n) + 1);
  m_crossedOut = m_deleted = 0;
  // Empty entries were dropped along with the inactive records, so what is left is all active and
  // the array's size is the count.
  m_active = int32_t(m_records.size());
  m_records.shrink_to_fit();
}
