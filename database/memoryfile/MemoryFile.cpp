/*
 * Keeps a file's records as reference-counted buffers in an array, with record number n at index n
 * - 1, and counts the active, crossed-out and deleted ones. A record's state lies in the flags of
 * its buffer, so flags and counters have to change together. The writing methods take the file
 * lock, work on copies, run their steps through a CMemoryRecordStore and adjust the counters only
 * after success. AddRecord and WriteRecord charge the memory budget before the array grows and
 * give the charge back on failure. Deleted records keep their entries, so the numbers of the
 * others never shift.
 */
#include "database/memoryfile/MemoryFile.h"

#include <new>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/localfile/BinaryMemo.h"
#include "database/localfile/BufferHolder.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/ThumbnailChoice.h"
#include "database/localfile/WriteSequences.h"
#include "database/memoryfile/MemoryRecordStore.h"
#include "database/records/RecordBuffer.h"

namespace {

constexpr uint32_t kCopyWhole = kCloneMemos | kCloneNumbers | kCloneData;

// A copy of the buffer made active, for a new record object.
CRecordBuffer* pActiveCopy(const CRecordBuffer& buffer) {
  // The stored record must not share the caller's buffer, which the caller may go on changing. The
  // new copy belongs to the caller, here a BufferHolder.
  CRecordBuffer* copy = buffer.pClone(kCopyWhole);
  copy->ClearFlags80And40();
  copy->ClearFlag10();
  return copy;
}

// The buffer made active and marked as written.
void MarkWritten(CRecordBuffer& buffer) noexcept {
  buffer.ClearFlags80And40();
  buffer.SetFlag10();
}

}  // namespace

// Gives null for a kind that is not held in memory; otherwise the caller owns the new file.
CPhysicalFile* pCreateMemoryFile(const std::u16string& name, int32_t kind, uint32_t contextNumber,
                                 SMemoryBudget* budget) {
  switch (kind) {
    case kPhysicalMemory:
    case kPhysicalServerPaged:
    case kPhysicalServerCache:
      return new CMemoryFile(name, kind, contextNumber, budget);
    default:
      return nullptr;
  }
}

CMemoryFile::CMemoryFile(const std::u16string& name, int32_t kind, uint32_t contextNumber, SMemoryBudget* budget)
    : CPhysicalFile(name, kind), m_contextNumber(contextNumber), m_budget(budget) {
  m_records.reserve(kRecordGrowthStep);
  const std::string number = std::to_string(contextNumber);
  // The context number sets apart files of the same name: context 7 and name "A" give "7", a line
  // break and "A".
  m_fullName = std::u16string(number.begin(), number.end()) + u"\r\n" + name;
}

CMemoryFile::~CMemoryFile() { Clear(); }

// Lists the key items by rank. The list is emptied even for a null description, so no pointer into
// an earlier description remains.
void CMemoryFile::Initialize(CFileDescription* description) {
  CFileLock lock(*this);
  CPhysicalFile::Initialize(description);
  m_keyItems.clear();
  if (!description) return;
  m_keyItems.assign(description->nGetKeyCount(), nullptr);
  for (uint32_t i = 0; i < description->nGetItemCount(); ++i) {
    // A memo item's rank is its memo slot, not a key rank.
    if (description->pGetItem(i)->bIsMemo()) continue;
    const int32_t rank = description->nGetKeyRank(i);
    if (rank >= 0 && uint32_t(rank) < m_keyItems.size()) m_keyItems[size_t(rank)] = description->pGetItem(i);
  }
  // Ranks that no item filled are removed, so users of the list meet no null pointers.
  std::erase(m_keyItems, nullptr);
}

void CMemoryFile::Open(IRecordImages* source, uint32_t access, const char16_t*, uint32_t) {
  CFileLock lock(*this);
  // A data source joining the file keeps its access.
  if (source && bIsOpenFor(access)) return;
  m_accessMode = access;
}

// ChargeRecords and ReturnRecords both read this bit when they are called, so a change affects
// later charges and returns alike.
void CMemoryFile::SetBudgetCharging(bool charging) noexcept {
  if (charging) m_flags |= 1;
  else m_flags &= uint8_t(~1);
}

// Throws when the budget refuses, and counts nothing then. Callers therefore charge before they
// touch the array and have nothing to undo if this fails.
void CMemoryFile::ChargeRecords(int64_t count) {
  if (!(m_flags & 1) || !m_budget || !m_description) return;
  int64_t bytes = count * int64_t(m_description->nGetStoredRecordSize());
  if (!m_indexes.empty() && m_indexes.front()->nCapacity() - m_indexes.front()->nCount() < size_t(count))
    bytes += int64_t(m_indexes.size()) * int64_t(CMemoryIndex::kGrowthStep) * count * 8;
  if (!m_budget->bCharge(bytes)) throw _CXErrorModule7(u"##InternalError##", kErrMemoryBudget);
}

void CMemoryFile::ReturnRecords(int64_t count) noexcept {
  if ((m_flags & 1) && m_budget && m_description) m_budget->Return(count * int64_t(m_description->nGetStoredRecordSize()));
}

int64_t CMemoryFile::nIndexCharge() const noexcept {
  const int64_t count = int64_t(m_records.size());
  // 44 bytes plus 512 for each started block of 64 records: 64 records give 556, 65 give 1068.
  return count == 0 ? 44 : (count + 63) / 64 * 512 + 44;
}

// Fills up with empty entries, which is why an entry may be null and loops over m_records test for
// it. A count already reached changes nothing.
void CMemoryFile::GrowTo(int64_t count) {
  if (count > kMaxRecords) throw _CXErrorModule7(u"##InternalError##", kErrMemoryBudget);
  while (int64_t(m_records.size()) < count) Append(nullptr);
}

// Stores the pointer without adding a reference. The array must own one for each object, because
// ReleaseRecords gives one up.
void CMemoryFile::Append(CRecordBuffer* object) {
  if (m_records.size() == m_records.capacity()) m_records.reserve(m_records.size() + kRecordGrowthStep);
  m_records.push_back(object);
}

void CMemoryFile::ReleaseRecords() noexcept {
  for (CRecordBuffer* record : m_records)
    if (record) record->Release();
  m_records.clear();
}

void CMemoryFile::Clear() noexcept {
  DropMemoryIndexes();
  // The number of records is read from the array, so this has to precede ReleaseRecords, which
  // empties it.
  ReturnRecords(int64_t(m_records.size()));
  ReleaseRecords();
  m_active = m_crossedOut = m_deleted = m_loaded = 0;
}

void CMemoryFile::CreateWithPassword(const char16_t*) {
  CFileLock lock(*this);
  Clear();
}

void CMemoryFile::ResetFiles() { CreateWithPassword(nullptr); }

// Null means either a number outside 1 to the array size or an entry that is still empty.
const CRecordBuffer* CMemoryFile::pRecord(int64_t recordNumber) const noexcept {
  if (recordNumber < 1 || recordNumber > int64_t(m_records.size())) return nullptr;
  return m_records[size_t(recordNumber - 1)];
}

// Expects the caller to hold the file lock. Flag 80 is tested first, so a record that carries both
// flags counts as deleted.
uint32_t CMemoryFile::nRecordState(int64_t recordNumber) {
  const CRecordBuffer& record = RequireRecord(recordNumber);
  if (record.bIsFlag80()) return kStateDeleted;
  return record.bIsFlag40() ? kStateCrossedOut : kStateActive;
}

uint32_t CMemoryFile::GetRecordState(int64_t recordNumber) {
  CFileLock lock(*this);
  return nRecordState(recordNumber);
}

int64_t CMemoryFile::llGetLastRecordNumber() {
  CFileLock lock(*this);
  return int64_t(m_records.size());
}

// Gives the array size, so deleted, crossed-out and empty entries are included.
int64_t CMemoryFile::llGetCachedActiveCount() { return llGetLastRecordNumber(); }

int64_t CMemoryFile::nGetRecordCount(uint32_t selector) {
  CFileLock lock(*this);
  // Has to run before the counters are read, as they are only used once the fill is complete.
  CompleteFill();
  // Bit 0x20 replaces the selector by crossed-out plus deleted, and bit 0x08 adds all three
  // groups. With 5 active, 2 crossed-out and 1 deleted records, 0x20 gives 3 and 0x08 gives 8.
  selector = (selector & 0x20) ? 0x06 : (selector & 0xFF);
  if (selector & 0x08) selector |= 0x07;
  return ((selector & 0x11) ? m_active : 0) + ((selector & 0x02) ? m_crossedOut : 0) +
         ((selector & 0x04) ? m_deleted : 0);
}

// Adds up the memory in use: a fixed 4 bytes, 8 bytes per place an index has reserved plus 44 per
// index, and the size of each loaded record.
int64_t CMemoryFile::nReserved1() {
  CFileLock lock(*this);
  int64_t bytes = 4;
  for (const auto& index : m_indexes) bytes += int64_t(index->nCapacity()) * 8 + 44;
  for (const CRecordBuffer* record : m_records)
    if (record) bytes += record->nGetMemorySize();
  return bytes;
}

// Hands out a copy, never the stored object. Without a buffer the copy is new and belongs to the
// caller.
CRecordBuffer* CMemoryFile::ReadRecord(int64_t recordNumber, CRecordBuffer* buffer) {
  CFileLock lock(*this);
  const CRecordBuffer& stored = RequireRecord(recordNumber);
  if (!buffer) return stored.pClone(kCopyWhole);
  buffer->CopyFrom(stored, kCopyWhole);
  return buffer;
}

void CMemoryFile::AddRecord(CRecordBuffer& buffer, uint32_t options) {
  CFileLock lock(*this);
  const int64_t number = int64_t(m_records.size()) + 1;
  if (number > kMaxRecords) throw _CXErrorModule7(u"##InternalError##", kErrMemoryBudget);
  buffer.SetRecordNumber(number);
  // Stands outside the try block: if the charge is refused, the handler must not return bytes that
  // were never counted.
  ChargeRecords(1);
  BufferHolder copy{nullptr};
  try {
    copy.reset(pActiveCopy(buffer));
    CMemoryRecordStore store(*this);
    RunAddSequence(store, *copy, options);
  } catch (...) {
    // The size tells how far the sequence came. If it equals the new number, the record was
    // already appended and is taken off again; otherwise the array is unchanged.
    if (int64_t(m_records.size()) == number) {
      m_records.back()->Release();
      m_records.pop_back();
    }
    ReturnRecords(1);
    throw;
  }
  ++m_active;
  MarkWritten(buffer);
}

// A number past the end extends the file; an existing number is modified when active and added
// anew when crossed out or deleted.
void CMemoryFile::WriteRecord(CRecordBuffer& buffer, int64_t recordNumber, uint32_t options) {
  CFileLock lock(*this);
  if (recordNumber < 1) throw CXException_EOF();
  const int64_t count = int64_t(m_records.size());
  CMemoryRecordStore store(*this);
  if (recordNumber > count) {
    if (recordNumber > kMaxRecords) throw _CXErrorModule7(u"##InternalError##", kErrMemoryBudget);
    buffer.SetRecordNumber(recordNumber);
    ChargeRecords(recordNumber - count);
    try {
      BufferHolder copy{pActiveCopy(buffer)};
      // A record that did not exist has no old image, so a blank one with the same number stands
      // in for it in the sequence.
      BufferHolder blank{CRecordBuffer::pCreate(*m_description)};
      blank->SetRecordNumber(recordNumber);
      RunReAddSequence(store, *blank, *copy);
    } catch (...) {
      // Cuts the array back to its former size, so that it agrees with the whole charge being
      // returned below.
      while (int64_t(m_records.size()) > count) {
        m_records.back()->Release();
        m_records.pop_back();
      }
      ReturnRecords(recordNumber - count);
      throw;
    }
    ++m_active;
    // The skipped numbers count as deleted. Writing record 8 into a file of 5 charges 3 records
    // and adds 8 - 5 - 1 = 2 to the deleted ones, for numbers 6 and 7.
    m_deleted += int32_t(recordNumber - count - 1);
    MarkWritten(buffer);
    return;
  }
  // State and old image are taken before the sequence runs, because it replaces what is stored;
  // the old state is needed below to pick the counter.
  const uint32_t state = nRecordState(recordNumber);
  BufferHolder old{RequireRecord(recordNumber).pClone(kCopyWhole)};
  buffer.SetRecordNumber(recordNumber);
  buffer.ClearFlags80And40();
  if (state == kStateActive) {
    old->SetFlag10();
    RunModifySequence(store, *old, buffer);
  } else {
    old->ClearFlag10();
    RunReAddSequence(store, *old, buffer);
    ++m_active;
    // The record leaves the group it was in, so the sum of the three counters stays the same.
    --(state == kStateDeleted ? m_deleted : m_crossedOut);
  }
  MarkWritten(buffer);
}

void CMemoryFile::DeleteRecord(CRecordBuffer& buffer, uint32_t) {
  CFileLock lock(*this);
  const int64_t number = buffer.llGetRecordNumber();
  const uint32_t state = nRecordState(number);
  // Deleting twice does nothing, which keeps the counters from moving a second time.
  if (state == kStateDeleted) return;
  BufferHolder stored{RequireRecord(number).pClone(kCopyWhole)};
  if (state == kStateActive) {
    stored->SetFlag10();
    CMemoryRecordStore store(*this);
    RunDeleteSequence(store, *stored);
    --m_active;
  } else {
    // A crossed-out record skips the full delete sequence; its keys are put back only by restoring
    // or writing it.
    CMemoryRecordStore(*this).DeleteRecord(*stored);
    --m_crossedOut;
  }
  ++m_deleted;
  buffer.ClearFlag10();
  buffer.SetFlag80();
}

void CMemoryFile::CrossRecord(CRecordBuffer& buffer, uint32_t) {
  CFileLock lock(*this);
  const int64_t number = buffer.llGetRecordNumber();
  // Only an active record can be crossed out; in another state the call returns without an error
  // and leaves the buffer alone.
  if (nRecordState(number) != kStateActive) return;
  BufferHolder stored{RequireRecord(number).pClone(kCopyWhole)};
  stored->SetFlag10();
  CMemoryRecordStore store(*this);
  RunCrossOutSequence(store, *stored);
  --m_active;
  ++m_crossedOut;
  buffer.ClearFlag10();
  buffer.SetFlag40();
}

void CMemoryFile::RestoreRecord(CRecordBuffer& buffer) {
  CFileLock lock(*this);
  const int64_t number = buffer.llGetRecordNumber();
  if (nRecordState(number) != kStateCrossedOut) return;
  CMemoryRecordStore store(*this);
  BufferHolder stored{RequireRecord(number).pClone(kCopyWhole)};
  stored->ClearFlags80And40();
  // Another record may have taken a unique key while this one was crossed out, so the check comes
  // before anything is changed.
  store.CheckUniqueKeys(*stored, nullptr);
  store.RestoreCrossedRecord(*stored);
  try {
    store.InsertKeys(nullptr, *stored);
  } catch (...) {
    // If the keys cannot be inserted, the record is crossed out again, so that no record stays
    // active without its keys; the counters have not moved yet.
    store.CrossOutRecord(*stored);
    throw;
  }
  ++m_active;
  --m_crossedOut;
  buffer.ClearFlags80And40();
}

// Turns crossed-out records into deleted ones by changing flags in place; the entries and their
// memory stay.
void CMemoryFile::FreeCrossedRecords() {
  CFileLock lock(*this);
  for (CRecordBuffer* record : m_records) {
    // Ends the walk as soon as the last crossed-out record has been converted, and at once when
    // there is none.
    if (m_crossedOut <= 0) break;
    if (!record || record->bIsFlag80() || !record->bIsFlag40()) continue;
    record->ClearFlags80And40();
    record->SetFlag80();
    --m_crossedOut;
    ++m_deleted;
  }
}

void CMemoryFile::GetItemValueOfRecord(const CItemDescription& item, int64_t recordNumber, CRecordBuffer* current,
                                       CTypedValue& out) {
  CFileLock lock(*this);
  // Number 0 means the caller's current buffer, which may hold values not yet written. Without
  // such a buffer 0 is looked up like any other number.
  const CRecordBuffer& record = recordNumber == 0 && current ? *current : RequireRecord(recordNumber);
  SetStoredItemValue(record, item, out);
}

void CMemoryFile::GetMemoThumbnailOfRecord(const CItemDescription& item, int64_t recordNumber, CRecordBuffer* current,
                                           uint32_t mode, int32_t width, int32_t height, CTypedValue& out) {
  CFileLock lock(*this);
  CRecordBuffer& record = recordNumber == 0 && current ? *current : RequireRecord(recordNumber);
  // Set before the early returns, so the result has the buffer type even when there is no
  // thumbnail.
  out.SetType(kTypeBuffer);
  const int32_t index = pGetDescription()->nIndexOf(&item);
  if (index < 0 || item.nKind() != kKindObjectMemo) return;
  // For a memo item the key rank is its memo slot.
  const int32_t slot = pGetDescription()->nGetKeyRank(uint32_t(index));
  // The cast gives null for a missing memo as well as for one of another class; both end without
  // content.
  const auto* memo = dynamic_cast<const CBinaryMemo*>(record.pGetMemo(slot, item.nKind(), false));
  if (!memo) return;
  const std::vector<uint8_t> best = BestThumbnail(memo->Thumbnails(), width, height, mode);
  if (out.nSetContent(best.data(), uint32_t(best.size())) != kResultOk) throw std::bad_alloc();
}
