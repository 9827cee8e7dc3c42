// The record slots of a data file: numbers and offsets, the free chain,
// the states and their counts, and the automatic identifiers.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/EngineTime.h"
#include "database/localfile/BufferHolder.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/records/RecordBuffer.h"

namespace {

constexpr int64_t kSmallFileLimit = 2147483647;  // 2^31 - 1

uint32_t nNow() noexcept { return uint32_t(nGetUnixTime()); }

void DecrementNotBelowZero(int64_t& count) noexcept {
  if (count > 0) --count;
}

}  // namespace

int64_t CDataFile::nSlotOffset(int64_t recordNumber) const noexcept {
  if (recordNumber == kNoRecord) return kNoRecord;
  return m_dataStart + (recordNumber - 1) * int64_t(m_slotSize);
}

int64_t CDataFile::nRecordNumber(int64_t offset) const noexcept {
  if (offset == kNoRecord) return kNoRecord;
  return (offset - m_dataStart) / int64_t(m_slotSize) + 1;
}

bool CDataFile::bSlotInFile(int64_t recordNumber, int64_t fileLength) const noexcept {
  if (recordNumber < 1 || recordNumber > (INT64_MAX - m_dataStart) / int64_t(m_slotSize)) return false;
  return nSlotOffset(recordNumber) + int64_t(m_slotSize) <= fileLength;
}

CRecordBuffer* CDataFile::ReadRecord(const SAccessContext&, int64_t recordNumber, CRecordBuffer* buffer) {
  if (recordNumber < 1 || !bSlotInFile(recordNumber, m_stream.nGetLength())) throw CXException_EOF();
  BufferHolder created(buffer ? nullptr : CRecordBuffer::pCreate(*m_description));
  CRecordBuffer* target = buffer ? buffer : created.get();
  if (!target->ReadAt(RecordStream(), nSlotOffset(recordNumber), *m_description)) {
    RaiseRecordError(kErrDamagedHeader, m_path, recordNumber);
  }
  target->SetRecordNumber(recordNumber);
  created.release();
  return target;
}

void CDataFile::WriteSlot(const SAccessContext& context, const CRecordBuffer& buffer, uint32_t length) {
  uint32_t headerLength = 0;
  const uint8_t* image = buffer.pGetHeader(&headerLength);
  const int64_t number = buffer.llGetRecordNumber();
  uint32_t written = 0;
  if (!m_stream.bWriteAt(nSlotOffset(number), image, length, &written) || written != length) {
    RaiseRecordError(kErrDamagedHeader, m_path, number);
  }
  Flush(&context);
}

uint8_t CDataFile::nReadStateByte(int64_t recordNumber) {
  if (!bSlotInFile(recordNumber, m_stream.nGetLength())) throw CXException_EOF();
  uint8_t state = 0;
  ReadAt(nSlotOffset(recordNumber), &state, 1, &RecordStream());
  return state;
}

int64_t CDataFile::nReadLink(int64_t recordNumber) {
  uint8_t link[8];
  ReadAt(nSlotOffset(recordNumber) + nPlainPrefix(), link, sizeof link);
  return nLoad64(link);
}

int64_t CDataFile::nAllocateSlot(uint16_t* counter, uint32_t* time) {
  if (m_counters.firstFree != kNoRecord) {
    const int64_t number = m_counters.firstFree;
    if (!bSlotInFile(number, m_stream.nGetLength())) RaiseDataFileError(kErrFreeChain, m_path);
    uint8_t header[kRecordHeaderSize];
    ReadAt(nSlotOffset(number), header, sizeof header);
    const int64_t next = nReadLink(number);
    if (next != kNoRecord && !bSlotInFile(next, m_stream.nGetLength())) RaiseDataFileError(kErrFreeChain, m_path);
    m_counters.firstFree = next;
    DecrementNotBelowZero(m_counters.deleted);
    m_countersChanged = true;
    *counter = uint16_t(header[1] | header[2] << 8);
    *time = nLoad32(header + 3);
    return number;
  }
  const int64_t end = m_stream.nGetLength();
  const int64_t limit = m_largeFile ? INT64_MAX : kSmallFileLimit;
  if (end < m_dataStart || end > limit - int64_t(m_slotSize)) RaiseDataFileError(kErrFileTooLarge, m_path);
  *counter = 0;
  *time = 0;
  // A short last slot left by an interrupted write is written over.
  return (end - m_dataStart) / int64_t(m_slotSize) + 1;
}

void CDataFile::AddRecord(const SAccessContext& context, CRecordBuffer& buffer, uint32_t flags) {
  buffer.ClearFlags80And40();
  uint16_t counter = 0;
  uint32_t time = 0;
  const int64_t number = nAllocateSlot(&counter, &time);
  if (flags & kWriteKeepCounter) {
    buffer.SetCounter(counter);
  } else if (!(flags & kWriteKeepStamp)) {
    buffer.SetCounterAndTouch(uint16_t(counter + 1));
  }
  buffer.SetRecordNumber(number);
  // The slot before the counters that count it: a write cut short leaves
  // a slot past the counted ones, which the next writer's open drops.
  WriteSlot(context, buffer, m_slotSize);
  ++m_counters.active;
  m_countersChanged = true;
  WriteCounters(nullptr);
}

void CDataFile::ExtendBy(const SAccessContext& context, int64_t slots) {
  BufferHolder free(CRecordBuffer::pCreate(*m_description));
  free->SetFlag80();
  free->SetTimeStamp(nNow());
  for (uint32_t i = 0; i < m_description->nGetItemCount(); ++i) {
    const CItemDescription& item = *m_description->pGetItem(i);
    if (item.bIsMemo()) free->ClearMemoAddress(item);
  }
  const int64_t first = (m_stream.nGetLength() - m_dataStart) / int64_t(m_slotSize) + 1;
  for (int64_t k = 0; k < slots; ++k) {
    const int64_t link = k + 1 < slots ? first + k + 1 : m_counters.firstFree;
    uint8_t bytes[8];
    Store64(bytes, link);
    std::memcpy(free->pGetDataAt(0), bytes, sizeof bytes);
    free->SetRecordNumber(first + k);
    WriteSlot(SAccessContext{}, *free, m_slotSize);
  }
  Flush(&context);
  m_counters.firstFree = first;
  m_counters.deleted += slots;
  m_countersChanged = true;
}

bool CDataFile::WriteRecordAt(const SAccessContext& context, int64_t recordNumber, const CItemDescription* autoIdItem,
                              CRecordBuffer& buffer, uint32_t flags) {
  if (recordNumber < 1) throw CXException_EOF();
  const int64_t length = m_stream.nGetLength();
  if (bSlotInFile(recordNumber, length)) {
    ReadRecord(context, recordNumber, &buffer);
    return false;
  }
  const int64_t limit = m_largeFile ? INT64_MAX : kSmallFileLimit;
  if (recordNumber > (limit - m_dataStart) / int64_t(m_slotSize)) RaiseDataFileError(kErrFileTooLarge, m_path);
  const int64_t endNumber = (length - m_dataStart) / int64_t(m_slotSize) + 1;
  if (recordNumber > endNumber) ExtendBy(context, recordNumber - endNumber);
  const bool deleted = buffer.bIsFlag80();
  buffer.SetRecordNumber(recordNumber);
  buffer.SetCounterAndTouch(1);
  if (autoIdItem) AssignAutoId(*autoIdItem, buffer, flags);
  if (deleted) {
    // A free slot written here joins the chain on disk as well.
    uint8_t link[8];
    Store64(link, m_counters.firstFree);
    std::memcpy(buffer.pGetDataAt(0), link, sizeof link);
    m_counters.firstFree = recordNumber;
    ++m_counters.deleted;
  } else if (buffer.bIsFlag40()) {
    ++m_counters.crossedOut;
  } else {
    ++m_counters.active;
  }
  WriteSlot(context, buffer, m_slotSize);
  m_countersChanged = true;
  WriteCounters(nullptr);
  return true;
}

void CDataFile::UnlinkFreeSlot(const SAccessContext& context, int64_t recordNumber) {
  const int64_t length = m_stream.nGetLength();
  if (m_counters.firstFree == recordNumber) {
    m_counters.firstFree = nReadLink(recordNumber);
  } else {
    int64_t previous = m_counters.firstFree;
    int64_t steps = 0;
    const int64_t slots = (length - m_dataStart) / int64_t(m_slotSize);
    while (previous != kNoRecord) {
      if (!bSlotInFile(previous, length) || ++steps > slots) RaiseDataFileError(kErrFreeChain, m_path);
      const int64_t link = nReadLink(previous);
      if (link == recordNumber) {
        uint8_t bytes[8];
        Store64(bytes, nReadLink(recordNumber));
        const uint8_t state = uint8_t((nReadStateByte(previous) & ~kRecordFlag40) | kRecordFlag80);
        WriteAt(nSlotOffset(previous), &state, 1);
        WriteAt(nSlotOffset(previous) + nPlainPrefix(), bytes, sizeof bytes);
        Flush(&context);
        break;
      }
      previous = link;
    }
    if (previous == kNoRecord) return;
  }
  DecrementNotBelowZero(m_counters.deleted);
  m_countersChanged = true;
  WriteCounters(nullptr);
}

void CDataFile::ReactivateRecord(const SAccessContext& context, uint8_t oldState, CRecordBuffer& buffer) {
  const bool wasDeleted = (oldState & kRecordFlag80) != 0;
  const bool wasCrossedOut = !wasDeleted && (oldState & kRecordFlag40) != 0;
  if (wasDeleted && !(oldState & kRecordFlag20)) UnlinkFreeSlot(context, buffer.llGetRecordNumber());
  if (wasCrossedOut) DecrementNotBelowZero(m_counters.crossedOut);
  if (wasDeleted || wasCrossedOut) ++m_counters.active;
  buffer.ClearFlags80And40();
  WriteSlot(context, buffer, m_slotSize);
  m_countersChanged = true;
  WriteCounters(nullptr);
}

void CDataFile::DeleteRecord(const SAccessContext& context, CRecordBuffer& buffer) {
  const int64_t number = buffer.llGetRecordNumber();
  if (!bSlotInFile(number, m_stream.nGetLength())) throw CXException_EOF();
  if (buffer.bIsActive()) {
    DecrementNotBelowZero(m_counters.active);
  } else {
    DecrementNotBelowZero(m_counters.crossedOut);
  }
  BufferHolder work(buffer.pClone(kCloneData | kCloneNumbers));
  uint8_t link[8];
  Store64(link, m_counters.firstFree);
  std::memcpy(work->pGetDataAt(0), link, sizeof link);
  work->ClearFlags80And40();
  work->SetFlag80();
  WriteSlot(context, *work, m_slotSize);
  buffer.ClearFlags80And40();
  buffer.SetFlag80();
  uint32_t headerLength = 0;
  if (!(buffer.pGetHeader(&headerLength)[0] & kRecordFlag20)) {
    ++m_counters.deleted;
    m_counters.firstFree = number;
  }
  m_countersChanged = true;
  WriteCounters(nullptr);
}

void CDataFile::CrossOutRecord(const SAccessContext& context, CRecordBuffer& buffer) {
  if (!bSlotInFile(buffer.llGetRecordNumber(), m_stream.nGetLength())) throw CXException_EOF();
  buffer.SetFlag40();
  WriteSlot(context, buffer, nPlainPrefix());
  ++m_counters.crossedOut;
  DecrementNotBelowZero(m_counters.active);
  m_countersChanged = true;
  WriteCounters(nullptr);
}

void CDataFile::RestoreRecord(const SAccessContext& context, CRecordBuffer& buffer) {
  if (!buffer.bIsFlag40() || buffer.bIsFlag80()) return;
  if (!bSlotInFile(buffer.llGetRecordNumber(), m_stream.nGetLength())) throw CXException_EOF();
  buffer.ClearFlags80And40();
  WriteSlot(context, buffer, nPlainPrefix());
  DecrementNotBelowZero(m_counters.crossedOut);
  ++m_counters.active;
  m_countersChanged = true;
  WriteCounters(nullptr);
}

void CDataFile::PurgeCrossedOut(const SAccessContext& context) {
  const int64_t length = m_stream.nGetLength();
  // The counters come from the file and may be damaged; the file's length
  // bounds the walk whatever they say.
  int64_t last = 0;
  for (const int64_t count : {m_counters.active, m_counters.deleted, m_counters.crossedOut})
    if (__builtin_add_overflow(last, count, &last)) last = count > 0 ? INT64_MAX : INT64_MIN;
  for (int64_t n = 1; n <= last && m_counters.crossedOut > 0 && bSlotInFile(n, length); ++n) {
    const uint8_t state = nReadStateByte(n);
    if (!(state & kRecordFlag40) || (state & kRecordFlag80)) continue;
    uint8_t link[8];
    Store64(link, m_counters.firstFree);
    const uint8_t freed = uint8_t((state & ~kRecordFlag40) | kRecordFlag80);
    WriteAt(nSlotOffset(n), &freed, 1);
    WriteAt(nSlotOffset(n) + nPlainPrefix(), link, sizeof link);
    m_counters.firstFree = n;
    ++m_counters.deleted;
    DecrementNotBelowZero(m_counters.crossedOut);
    m_countersChanged = true;
    if (context.writeMode > 1) WriteCounters(&context);
  }
  m_countersChanged = true;
  WriteCounters(&context);
}

bool CDataFile::bIsActive(int64_t recordNumber) {
  const uint8_t state = nReadStateByte(recordNumber);
  return (state & (kRecordFlag80 | kRecordFlag40 | kRecordFlag20)) == 0;
}

uint32_t CDataFile::nRecordState(int64_t recordNumber) {
  const uint8_t state = nReadStateByte(recordNumber);
  if (state & kRecordFlag80) return kStateDeleted;
  if (state & kRecordFlag40) return kStateCrossedOut;
  return kStateActive;
}

int64_t CDataFile::nSlotCount() {
  return std::max<int64_t>(0, (m_stream.nGetLength() - m_dataStart) / int64_t(m_slotSize));
}

int64_t CDataFile::nNearestActive(int64_t recordNumber) {
  const int64_t slots = nSlotCount();
  if (slots <= 0) return kNoRecord;
  const int64_t start = std::clamp<int64_t>(recordNumber, 1, slots);
  for (int64_t n = start; n <= slots; ++n) {
    if (nRecordState(n) == kStateActive) return n;
  }
  for (int64_t n = start - 1; n >= 1; --n) {
    if (nRecordState(n) == kStateActive) return n;
  }
  return kNoRecord;
}

void CDataFile::CheckFreeChain() {
  const int64_t length = m_stream.nGetLength();
  const int64_t slots = (length - m_dataStart) / int64_t(m_slotSize);
  int64_t steps = 0;
  for (int64_t n = m_counters.firstFree; n != kNoRecord; n = nReadLink(n)) {
    // A link outside the file, or a chain longer than the file (a loop).
    if (!bSlotInFile(n, length) || ++steps > slots) {
      _CXErrorModule7 error(u"##InternalError##", kErrFreeChain, m_path.c_str());
      error.Error().SetInfoItem(EIT_PATHFIC, m_path.c_str());
      if (m_description) error.Error().SetInfoItem(EIT_LOGICALTABLENAME, m_description->Name().c_str());
      throw error;
    }
  }
}

void CDataFile::AccessHeaderStamps(int64_t recordNumber, uint16_t* counter, uint32_t* time, uint8_t* state,
                                   uint32_t mode) {
  if (!counter && !time) return;
  if (recordNumber < 1 || !bSlotInFile(recordNumber, m_stream.nGetLength())) throw CXException_EOF();
  const int64_t offset = nSlotOffset(recordNumber);
  uint8_t header[kRecordHeaderSize];
  ReadAt(offset, header, sizeof header);
  const uint16_t oldCounter = uint16_t(header[1] | header[2] << 8);
  const uint32_t oldTime = nLoad32(header + 3);
  if (mode != kStampsRead) {
    if (counter) {
      header[1] = uint8_t(*counter);
      header[2] = uint8_t(*counter >> 8);
    }
    if (time) Store32(header + 3, *time);
    WriteAt(offset, header, sizeof header);
    if (!m_stream.bFlush()) RaiseStreamError(m_stream, m_path);
  }
  if (mode == kStampsWrite) return;
  if (counter) *counter = oldCounter;
  if (time) *time = oldTime;
  if (state) *state = header[0];
}

void CDataFile::CopyHeaderStamps(CDataFile& source, int64_t recordNumber) {
  uint8_t from[kRecordHeaderSize], to[kRecordHeaderSize];
  source.ReadAt(source.nSlotOffset(recordNumber), from, sizeof from);
  ReadAt(nSlotOffset(recordNumber), to, sizeof to);
  // Byte 0 is the slot's state; the counter and time follow.
  std::memcpy(to + 1, from + 1, 6);
  WriteAt(nSlotOffset(recordNumber), to, sizeof to);
}

void CDataFile::CopyFreeChain(const SAccessContext& context, CDataFile& source) {
  const int64_t slots = source.nSlotCount();
  const int64_t end = nSlotCount();
  if (slots > end) ExtendBy(context, slots - end);
  for (int64_t n = 1; n <= slots; ++n) {
    if (!(source.nReadStateByte(n) & kRecordFlagDeleted)) continue;
    uint8_t header[kRecordHeaderSize];
    source.ReadAt(source.nSlotOffset(n), header, sizeof header);
    uint8_t link[8];
    Store64(link, source.nReadLink(n));
    WriteAt(nSlotOffset(n), header, sizeof header);
    WriteAt(nSlotOffset(n) + nPlainPrefix(), link, sizeof link);
  }
  Flush(&context);
  m_counters.firstFree = source.m_counters.firstFree;
  m_counters.deleted = source.m_counters.deleted;
  m_countersChanged = true;
  WriteCounters(nullptr);
}

int64_t CDataFile::nNextAutoId() {
  ++m_counters.lastAutoId;
  m_countersChanged = true;
  return m_counters.lastAutoId;
}

void CDataFile::AssignAutoId(const CItemDescription& item, CRecordBuffer& buffer, uint32_t flags) {
  if ((flags & (kWriteKeepIdentifier | kWriteTakeIdentifier)) && !(flags & kWriteForceIdentifier)) {
    if (flags & kWriteKeepIdentifier) RaiseAutoId(item, buffer);
    return;
  }
  const int64_t next = nNextAutoId();
  uint8_t bytes[8];
  Store64(bytes, next);
  buffer.WriteRawValue(item, bytes, item.nItemType() == 24 ? 8 : 4, 0);
}

void CDataFile::RaiseAutoId(const CItemDescription& item, const CRecordBuffer& buffer) {
  const uint8_t* value = buffer.pGetItemValue(item, 0);
  if (!value) return;
  if (item.nItemType() == 24) {
    const int64_t id = nLoad64(value);
    if (id > m_counters.lastAutoId) m_counters.lastAutoId = id;
  } else {
    const int32_t id = int32_t(nLoad32(value));
    if (id > int32_t(uint32_t(m_counters.lastAutoId))) m_counters.lastAutoId = id;
  }
  m_countersChanged = true;
}

void CDataFile::SetIdentifierRange(int64_t first, int64_t last, int64_t reservation) {
  if (m_header.reserve - m_header.used < kIdentifierTrailerSize) return;
  uint8_t trailer[kIdentifierTrailerSize];
  Store64(trailer, reservation);
  Store64(trailer + 8, first);
  Store64(trailer + 16, last);
  if (reservation != 0) {
    WriteAt(m_countersPosition - kIdentifierTrailerSize, trailer, kIdentifierTrailerSize);
    m_reservation = reservation;
  } else {
    WriteAt(m_countersPosition - 16, trailer + 8, 16);
  }
  if (!m_stream.bFlush()) RaiseStreamError(m_stream, m_path);
  m_rangeFirst = first;
  m_rangeLast = last;
  if (last != 0 && first < last && first >= 0) {
    RereadCounters();
    if (first > m_counters.lastAutoId) {
      m_counters.lastAutoId = first - 1;
      m_countersChanged = true;
      WriteCounters(nullptr);
    }
  } else {
    m_rangeFirst = 0;
    m_rangeLast = 0;
  }
}
