// The record buffers of a file data source: which one is current, how a
// record read reaches the working record, and the versions of a record
// kept after a modification conflict.
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/LocalFile.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordStamp.h"
#include "database/records/SourceItem.h"
#include "database/records/SourceMemoItem.h"
#include "common/values/CTypedValue.h"

namespace {

// Copy modes: memos, number and whole image; number and whole image;
// number and the fixed part.
constexpr uint32_t kCopyWithMemos = kCloneMemos | kCloneNumbers | kCloneData;
// Leaves the memos out; CommitReadBuffer uses it for the read image, while the working record gets
// them too.
constexpr uint32_t kCopyWhole = kCloneNumbers | kCloneData;
constexpr uint32_t kCopyFixed = kCloneNumbers;

// Conflict version codes.
enum : uint32_t {
  kVersionAsRead = 2010,
  kVersionInFile = 2011,
  kVersionToWrite = 2012,
};

// The pointer is taken by reference and nulled, so a second Drop of the same member does nothing
// and no released buffer stays reachable through it.
void Drop(CRecordBuffer*& buffer) noexcept {
  if (buffer) buffer->Release();
  buffer = nullptr;
}

}  // namespace

// While an override is set, code that asks for the current buffer sees it in place of the working
// record; dropping it brings the working record back.
CRecordBuffer* CFileDataSource::pGetCurrentRecordBuffer() const noexcept {
  return m_pOverrideBuffer ? m_pOverrideBuffer : m_pRecordBuffer;
}

// The order of the array is the meaning of the index: 0 is the working record, 1 the read image, 2
// to 4 the conflict versions. An index past the end gives null, as does a buffer not held. No
// reference is added for the caller.
CRecordBuffer* CFileDataSource::pGetRecordImage(uint32_t index) const noexcept {
  CRecordBuffer* const images[kRecordImageCount] = {m_pRecordBuffer, m_pReadImage, m_pConflictReadRecord,
                                                    m_pConflictFileRecord, m_pConflictWrittenRecord};
  return index < kRecordImageCount ? images[index] : nullptr;
}

void CFileDataSource::SetOverrideBuffer(CRecordBuffer* buffer) noexcept {
  // The new reference is taken before the old one goes. If the buffer passed is the override
  // already set and this source holds its last reference, dropping first would destroy it.
  if (buffer) buffer->AddRef();
  Drop(m_pOverrideBuffer);
  m_pOverrideBuffer = buffer;
}

// Takes a reference of its own on the new buffer and returns the count left on the old one, 0 when
// there was none. A result above 0 means that others still hold the old buffer.
uint32_t CFileDataSource::pReplaceRecordBuffer(CRecordBuffer* buffer) noexcept {
  if (buffer) buffer->AddRef();
  const uint32_t left = m_pRecordBuffer ? m_pRecordBuffer->Release() : 0;
  m_pRecordBuffer = buffer;
  return left;
}

// Ends a read that went into the override buffer: its record is copied to the working record and
// the read image, then the override is dropped. Without an override there is nothing to commit.
// Both destinations must exist.
void CFileDataSource::CommitReadBuffer(bool full) {
  if (!m_pOverrideBuffer) return;
  // The override goes also when a copy fails: no read leaves it behind.
  struct SDropOverride {
    CRecordBuffer*& buffer;
    ~SDropOverride() { Drop(buffer); }
  } drop{m_pOverrideBuffer};
  const CRecordBuffer& read = *m_pOverrideBuffer;
  // A record with flag 80 set, a deleted one, passes on just its number and fixed part, so the
  // items last held stay in both buffers. With full set, its whole image is copied like that of
  // other records.
  if (read.bIsFlag80() && !full) {
    CopyRecordBuffer(read, *m_pRecordBuffer, kCopyFixed);
    CopyRecordBuffer(read, *m_pReadImage, kCopyFixed);
  } else {
    CopyRecordBuffer(read, *m_pRecordBuffer, kCopyWithMemos);
    CopyRecordBuffer(read, *m_pReadImage, kCopyWhole);
  }
}

void CFileDataSource::CopyIntoWorkingRecord(const CRecordBuffer& buffer) {
  CopyRecordBuffer(buffer, *m_pRecordBuffer, kCopyWithMemos);
}

void CFileDataSource::CopyRecordBuffer(const CRecordBuffer& source, CRecordBuffer& destination, uint32_t mode) {
  destination.CopyFrom(source, mode);
}

CRecordBuffer* CFileDataSource::pCloneRecordBuffer(const CRecordBuffer& source, uint32_t mode) {
  return source.pClone(mode);
}

void CFileDataSource::ReleaseConflictVersions() noexcept {
  Drop(m_pConflictReadRecord);
  Drop(m_pConflictFileRecord);
  Drop(m_pConflictWrittenRecord);
}

void CFileDataSource::ReleaseRecordBuffers() noexcept {
  Drop(m_pOverrideBuffer);
  ReleaseConflictVersions();
  Drop(m_pReadImage);
  Drop(m_pRecordBuffer);
}

// Replaces the three versions together, so that none is left from an earlier conflict. Without a
// record as read, that version stays null and pConflictVersion answers null for it. The version in
// the file is the one that also has its memos loaded here.
void CFileDataSource::SetConflictVersions(const CRecordBuffer* asRead, const CRecordBuffer& inFile,
                                          const CRecordBuffer& toWrite) {
  ReleaseConflictVersions();
  if (asRead) m_pConflictReadRecord = pCloneRecordBuffer(*asRead, kCopyWithMemos);
  SetConflictFileRecord(inFile);
  m_pConflictWrittenRecord = pCloneRecordBuffer(toWrite, kCopyWithMemos);
}

uint32_t CFileDataSource::SetConflictFileRecord(const CRecordBuffer& record) {
  // Cloned before the held version is dropped, so the record passed may be that version itself,
  // and a clone that throws leaves the old one in place.
  CRecordBuffer* copy = pCloneRecordBuffer(record, kCopyWithMemos);
  Drop(m_pConflictFileRecord);
  m_pConflictFileRecord = copy;
  return LoadMemos(*m_pConflictFileRecord);
}

// For a conflict where just the number of the file's record is kept: pConflictVersion then gives a
// buffer with that number and no item values from the record passed.
void CFileDataSource::SetConflictFileRecordNumber(const CRecordBuffer& record) {
  // A fresh image of the layout: its items reset.
  CRecordBuffer* fresh = CRecordBuffer::pCreate(*File().pGetDescription(), pRecordFile());
  fresh->SetRecordNumber(record.llGetRecordNumber());
  Drop(m_pConflictFileRecord);
  m_pConflictFileRecord = fresh;
}

CRecordBuffer* CFileDataSource::pConflictVersion(uint32_t code) const noexcept {
  switch (code) {
    case kVersionAsRead: return m_pConflictReadRecord;
    case kVersionInFile: return m_pConflictFileRecord;
    case kVersionToWrite: return m_pConflictWrittenRecord;
    default: return nullptr;
  }
}

bool CFileDataSource::bGetConflictItemValue(CTypedValue& out, const std::u16string& itemName, int32_t element,
                                            uint32_t code) {
  CSourceItem& item = pGetItemByNameOrNumber(itemName);
  // A binary memo answers an empty string for whatever code is asked, before the version is looked
  // up.
  if (item.pGetDescription()->nKind() == kKindBinaryMemo) {
    out.SetString(u"");
    return true;
  }
  CRecordBuffer* version = pConflictVersion(code);
  // A version not held, or an unknown code, answers true and leaves out untouched; a caller that
  // needs to tell this apart must set out beforehand.
  return !version || bGetItemValueIn(item, *version, out, element);
}

// Items read from the source's current buffer, so the record is set as the override for the time
// of one bGetValue. The destructor puts the previous override back, also when the read throws.
bool CFileDataSource::bGetItemValueIn(CSourceItem& item, CRecordBuffer& record, CTypedValue& out, int32_t element) {
  // The record stands in for the current one while the item reads it.
  struct SStandIn {
    CFileDataSource& source;
    CRecordBuffer* previous;
    ~SStandIn() {
      source.SetOverrideBuffer(previous);
      if (previous) previous->Release();
    }
  } standIn{*this, m_pOverrideBuffer};
  // SetOverrideBuffer drops the source's reference to the previous override; this extra one keeps
  // it alive until the destructor has set it again and releases it.
  if (standIn.previous) standIn.previous->AddRef();
  SetOverrideBuffer(&record);
  return item.bGetValue(out, element, nullptr);
}

// The state is written when a version is held and the caller gave a pointer; otherwise it keeps
// its value. Flag 80 is tested before flag 40, so a record with both counts as deleted. The buffer
// returned stays the source's, with no reference added.
CRecordBuffer* CFileDataSource::pGetConflictRecord(uint32_t* state, uint32_t code) {
  CRecordBuffer* version = pConflictVersion(code);
  if (version && state)
    *state = version->bIsFlag80() ? kStateDeleted : version->bIsFlag40() ? kStateCrossedOut : kStateActive;
  return version;
}

uint32_t CFileDataSource::LoadMemos(CRecordBuffer& buffer) {
  // Held over the whole loop, so that the memos are loaded under one lock of the file.
  CFileLock lock(File());
  for (CSourceMemoItem* memo : m_memoItems) pLoadMemo(buffer, *memo->pGetDescription());
  return nGetMemoItemCount();
}

// Finds the first source with this one's folded name and stores the current record's stamp at base
// plus its index. With base 3 and a match at index 2 the stamp goes to stamps[5], and a shorter
// vector grows to 6 entries, the new ones 0. Returns 1 when stored, 0 without a match; null
// sources are passed over.
int32_t CFileDataSource::nStoreRecordStamp(const std::vector<CDataSource*>& sources, std::vector<uint64_t>& stamps,
                                           uint32_t base) {
  for (size_t i = 0; i < sources.size(); ++i) {
    if (!sources[i] || sources[i]->FoldedName() != FoldedName()) continue;
    const size_t at = base + i;
    if (stamps.size() <= at) stamps.resize(at + 1);
    stamps[at] = wRecordStamp(*pGetCurrentRecordBuffer());
    return 1;
  }
  return 0;
}
