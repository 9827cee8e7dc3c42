/*
 * Creates, opens, checks and rewrites a data file whose fixed-size record slots follow a chain of
 * header blocks. On disk the file block and header block come first, then the encoded description
 * with spare room up to the reserve, the counters, one default record and the slots. Create writes
 * this chain and Open reads it back, both deriving m_countersPosition and m_dataStart from the
 * reserve and the slot size. The counters live in m_counters and reach the disk through
 * WriteCounters. RewriteHeader renews the chain in place and moves the records when the
 * description outgrows its room. Failures are thrown.
 */
#include "database/localfile/DataFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/foundation/BlockScrambler.h"
#include "database/foundation/EngineFiles.h"
#include "database/localfile/DescriptionBlock.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/PartFileStream.h"
#include "database/records/RecordBuffer.h"
#include "platform/Files.h"

namespace {

// The level the full-text indexes need: option blocks (options 5 to 7) and
// word levels above 1 are only stored from the levels that know them.
uint32_t nFullTextLevel(const CFileDescription& description) {
  // Without an index the answer 0 leaves the caller's maximum alone. An index with none of the
  // three options and a word level that is absent or 1 needs level 7.
  if (description.FullTextIndexes().empty()) return 0;
  for (const CFullTextDescription& index : description.FullTextIndexes()) {
    for (int32_t option : {kFullTextOption5, kFullTextOption6, kFullTextOption7}) {
      if (index.pFindOption(option)) return 12;
    }
    const SFullTextOption* words = index.pFindOption(kFullTextWordLevel);
    if (words && words->value > 1) return 13;
  }
  return 7;
}

}  // namespace

// The description may be null. One that is given gets a use of its own here, which the destructor
// gives back.
CDataFile::CDataFile(CFileDescription* description) {
  if (description) description->AddRef();
  m_description = description;
  if (m_description) m_header.generation = m_description->nGeneration();
  m_slotSize = nComputeSlotSize();
  ResetCounters();
}

CDataFile::~CDataFile() {
  Close();
  if (m_description) m_description->Release();
}

void CDataFile::RaiseDamaged() const { RaiseDataFileError(kErrDamagedHeader, m_path); }

// Slot positions are multiples of this size, so m_slotSize has to be computed again whenever
// m_description is replaced or takes over stored fields.
uint32_t CDataFile::nComputeSlotSize() const noexcept {
  return m_description ? m_description->nGetStoredRecordSize() : kRecordHeaderSize + kMinimumDataSize;
}

uint32_t CDataFile::nPlainPrefix() const noexcept {
  return kRecordHeaderSize + (m_description ? m_description->nGetNullBitmapSize() : 0);
}

// The new description gains its use before the old one loses its own, so setting the description
// already held cannot destroy it in between.
void CDataFile::SetDescription(CFileDescription* description) {
  if (description) description->AddRef();
  if (m_description) m_description->Release();
  m_description = description;
  if (m_description) m_header.generation = m_description->nGeneration();
  m_slotSize = nComputeSlotSize();
}

// The missing description is refused before the stream is opened, so nothing on disk is touched in
// that case. The creation stamp, the password check and the names must be ready before
// WriteHeader, which stores them.
void CDataFile::Create(const std::u16string& path, const uint8_t recordKey[kRecordKeySize]) {
  Close();
  m_path = path;
  if (!m_description) RaiseDamaged();
  m_description->PrepareCreationStamp();
  OpenPartFileStream(m_stream, path, platform::kCreateAlways, false);
  JoinUsers();
  std::memcpy(m_recordKey, recordKey, kRecordKeySize);
  PasswordCheckOf(recordKey, m_passwordCheck);
  ResetCounters();
  m_names = IdentificationNamesOf(*m_description);
  int64_t position = 0;
  WriteHeader(&position);
}

void CDataFile::PasswordCheckOf(const uint8_t key[kRecordKeySize], uint8_t out[kRecordKeySize]) const noexcept {
  // A protected file keeps a fixed text scrambled with its key; any other
  // keeps the key itself.
  static constexpr uint8_t kCheckText[kRecordKeySize] = {'c', 'h', 'e', 'c', 'k', ' ', 't', 'h',
                                                         'e', ' ', 'r', 'e', 'c', 'o', 'r', 'd'};
  if (!bIsProtected()) {
    std::memcpy(out, key, kRecordKeySize);
    return;
  }
  std::memcpy(out, kCheckText, kRecordKeySize);
  ScrambleBlock16(out, kRecordKeySize, key);
}

// The candidate goes through the same transformation as the real key and the results are compared,
// so the stored check never has to be turned back into a key. Whether the file is protected comes
// from the description, which must be loaded first.
bool CDataFile::bCheckPassword(const uint8_t candidate[kRecordKeySize]) const noexcept {
  uint8_t check[kRecordKeySize];
  PasswordCheckOf(candidate, check);
  return std::memcmp(check, m_passwordCheck, kRecordKeySize) == 0;
}

bool CDataFile::bIsProtected() const noexcept {
  return m_description && (m_description->nOptions() & kOptionPassword) != 0;
}

// The header is read before the key is judged, because both the password option and the check
// value are stored in the description block. When `check` is set, a protected file opened without
// a key is refused just like one opened with a wrong key. Any failure closes the file again before
// the error goes on.
void CDataFile::Open(const std::u16string& path, bool readOnly, const uint8_t* recordKey, bool check) {
  Close();
  m_path = path;
  OpenPartFileStream(m_stream, path, platform::kOpenExisting, readOnly);
  try {
    JoinUsers();
    int64_t position = 0;
    ReadHeader(&position);
    // The slot of an add that was cut short is dropped, so that the
    // record in flight is wholly absent.
    if (!readOnly) DropUncountedSlots();
    if (recordKey) std::memcpy(m_recordKey, recordKey, kRecordKeySize);
    if (check && bIsProtected() && (!recordKey || !bCheckPassword(recordKey))) {
      _CXErrorModule7 refused(u"##InternalError##", kErrWrongPassword, m_path.c_str());
      refused.Error().SetInfoItem(EIT_LOGICALTABLENAME, m_description->Name().c_str());
      throw refused;
    }
  } catch (...) {
    Close();
    throw;
  }
}

// The division drops an incomplete slot at the end: a data start of 1000, slots of 100 bytes and a
// length of 1550 give 5 slots. More slots than the counters count are accepted, since a writer may
// be between its two writes.
void CDataFile::CheckSlotCount() {
  // The length read after the counters: a writer writes a slot before the
  // counters that count it.
  const int64_t slots = (m_stream.nGetLength() - m_dataStart) / int64_t(m_slotSize);
  // A file cut short, or counters that do not belong to it (each count is
  // checked first, so that their sum cannot overflow).
  const SCounters& c = m_counters;
  if (c.active > slots || c.deleted > slots || c.crossedOut > slots) RaiseDamaged();
  const int64_t total = c.active + c.deleted + c.crossedOut;
  if (total > slots || (c.firstFree != kNoRecord && c.firstFree > total)) RaiseDamaged();
}

// The write turn keeps other writers out between reading the counters and cutting the file;
// otherwise a slot just written by one of them, but not counted yet, would be lost. The counters
// are read again because those from ReadHeader were taken before the turn.
void CDataFile::DropUncountedSlots() {
  const CWriteTurn turn(*this);
  RereadCounters();
  const int64_t counted = m_dataStart + (m_counters.active + m_counters.deleted + m_counters.crossedOut) *
                                            int64_t(m_slotSize);
  // Only the one add a writer can have in flight: more is left as it is.
  const int64_t length = m_stream.nGetLength();
  // With a counted end of 2000 and slots of 100 bytes, lengths from 2001 to 2100 are cut back to
  // 2000, while 2101 is left alone.
  if (length <= counted || length > counted + int64_t(m_slotSize)) return;
  if (!m_stream.bSetLength(counted, 0)) RaiseStreamError(m_stream, m_path);
}

// Create, Open and the destructor call this whether or not a stream is open, so it has to work on
// a file that was never opened.
void CDataFile::Close() noexcept {
  // Closing the stream gives its locks back.
  m_reindexHeld = false;
  m_writeTurns = 0;
  LeaveUsers();
  if (m_stream.bIsOpen()) m_stream.Close();
}

// The level starts at the lowest one and is only ever raised: a numeric item asks for 6 and a
// nullable item under managed nulls for 8, so the two together give at least 8. The result is a
// version word, not the bare level.
uint32_t CDataFile::GetFeatureLevel() const noexcept {
  uint32_t level = kLowestFeatureLevel;
  if (m_description) {
    for (uint32_t i = 0; i < m_description->nGetItemCount(); ++i) {
      const CItemDescription& item = *m_description->pGetItem(i);
      const bool wide = item.nKind() == kKindUnicode || item.nKind() == kKindTextMemo;
      if (wide || item.nKind() == kKindNumeric) level = std::max(level, 6u);
      if (m_description->bManagesNulls() && item.bIsNullable()) level = std::max(level, 8u);
      // Wide texts sorted fast or in binary order need level 11; later items
      // cannot raise it further. Converted items need level 14.
      if (wide && (item.nKeyWord() & (kKeyFastWideText | kKeyBinaryWideText))) {
        level = std::max(level, 11u);
        break;
      }
      if (item.nKind() == kKindConverted23 || item.nKind() == kKindConverted24) level = std::max(level, 14u);
    }
    level = std::max(level, nFullTextLevel(*m_description));
    if (bNeedsLevel10(*m_description)) level = std::max(level, 10u);
  }
  return nVersionWord(level);
}

void CDataFile::WriteAt(int64_t position, const void* bytes, uint32_t length) {
  uint32_t written = 0;
  if (!m_stream.bWriteAt(position, bytes, length, &written) || written != length) {
    RaiseStreamError(m_stream, m_path);
  }
}

// A failed read raises the error of the stream it went through, while a read that succeeds but
// comes up short means the file ends too early and counts as damage. `through` lets a caller read
// by another stream than the file's own.
void CDataFile::ReadAt(int64_t position, void* bytes, uint32_t length, CStreamProxy* through) {
  CStreamProxy& stream = through ? *through : m_stream;
  uint32_t read = 0;
  if (!stream.bReadAt(position, bytes, length, &read)) RaiseStreamError(stream, m_path);
  if (read != length) RaiseDamaged();
}

// A null context or a write mode of 0 or 1 flushes nothing. Methods here that pass no context and
// need the bytes on disk flush the stream themselves.
void CDataFile::Flush(const SAccessContext* context) {
  if (context && context->writeMode > 1 && !m_stream.bFlush()) RaiseStreamError(m_stream, m_path);
}

// m_header.version must be final before this call, as it decides the form of the block. ReadHeader
// sets up its decoding stream from the same header position, so the position passed here has to be
// the one the header is written at.
void CDataFile::BuildEncodedDescription(int64_t headerPosition, CBinaryStream& encoded) {
  SDescriptionBlock block;
  block.description = m_description;
  std::memcpy(block.passwordCheck, m_passwordCheck, kRecordKeySize);
  block.userWord = m_userWord;
  CBinaryStream plain;
  if (!BuildDescriptionBlock(block, m_header.version, plain)) RaiseDamaged();
  if (!bInitHeaderStream(encoded, headerPosition)) RaiseDamaged();
  encoded.WriteBytes(plain.pData(), plain.nSize());
  // The encoded length is kept, not the plain one, because it is the number of bytes ReadHeader
  // fetches. WriteHeaderBlock must therefore run after this.
  m_header.used = encoded.nGetEncoded();
}

// The whole of m_header is encoded, so `used`, `reserve`, the version and the generations all have
// to be final by now.
void CDataFile::WriteHeaderBlock(int64_t headerPosition) {
  uint8_t headerBytes[kHeaderBlockSize];
  EncodeHeaderBlock(m_header, headerBytes);
  CBinaryStream header;
  if (!bInitHeaderStream(header, headerPosition)) RaiseDamaged();
  header.WriteBytes(headerBytes, kHeaderBlockSize);
  if (!WriteToStream(header, m_stream, headerPosition)) RaiseStreamError(m_stream, m_path);
}

// The file block is built from zeros rather than from what the file holds, so the names and the
// replication flag are set anew and the reindex progress byte is not carried over.
void CDataFile::WriteCommonBlocks(int64_t position) {
  uint8_t fileBlock[kFileBlockSize] = {};
  StoreIdentificationNames(m_names, fileBlock);
  if (m_description && (m_description->nOptions() & kOptionReplication)) fileBlock[67] = kFileBlockReplication;
  SFileHeader common;
  common.fileType = kDataFileType;
  if (!m_stream.bWriteHeader(position, common)) RaiseStreamError(m_stream, m_path);
  WriteAt(position + kFileBlockPosition, fileBlock, kFileBlockSize);
}

uint8_t CDataFile::nReadReindexProgress() {
  uint8_t fileBlock[kFileBlockSize];
  ReadAt(kFileBlockPosition, fileBlock, kFileBlockSize);
  const uint8_t progress = fileBlock[kFileBlockReindexProgress];
  // The lock is tried only for a nonzero byte that this object did not set itself; trying it
  // during an own reindex could end with the unlock below giving up the lock that reindex relies
  // on. A failed try means another holder is alive, so its progress is answered.
  if (progress == 0 || m_reindexHeld || !m_stream.bLock(kReindexLockByte, 1)) return progress;
  // Nobody holds the lock byte: the reindex that set the byte is dead.
  m_stream.bUnlock(kReindexLockByte, 1);
  // The byte in the file stays as the dead reindex left it; only the answer is 0.
  return 0;
}

// Both generations go out in one header block write, followed by a flush. The other header fields
// are written as they stand in memory, so the header must have been read or written before.
void CDataFile::WriteRebuildGenerations(uint32_t index, uint32_t memo) {
  m_header.indexGeneration = index;
  m_header.memoGeneration = memo;
  WriteHeaderBlock(kHeaderBlockPosition);
  if (!m_stream.bFlush()) RaiseStreamError(m_stream, m_path);
}

void CDataFile::WriteReindexProgress(uint8_t progress) {
  // The first nonzero value takes the lock byte and later ones keep it until 0 gives it back: the
  // calls 10, 50, 0 lock once and unlock once. When the lock is refused, the error is raised
  // before the progress byte is touched.
  if (progress != 0 && !m_reindexHeld) {
    if (!m_stream.bLock(kReindexLockByte, 1)) {
      const std::u16string name = m_description ? m_description->Name() : m_path;
      _CXErrorModule7 running(u"##InternalError##", kErrReindexRunning, m_path.c_str(), name.c_str());
      running.Error().SetInfoItem(EIT_PATHFIC, m_path.c_str());
      throw running;
    }
    m_reindexHeld = true;
  }
  if (progress == 0 && m_reindexHeld) {
    m_stream.bUnlock(kReindexLockByte, 1);
    m_reindexHeld = false;
  }
  // The block is read, changed in one byte and written back, because the names and flags beside
  // the progress byte must survive.
  uint8_t fileBlock[kFileBlockSize];
  ReadAt(kFileBlockPosition, fileBlock, kFileBlockSize);
  fileBlock[kFileBlockReindexProgress] = progress;
  WriteAt(kFileBlockPosition, fileBlock, kFileBlockSize);
  if (!m_stream.bFlush()) RaiseStreamError(m_stream, m_path);
}

void CDataFile::WriteDefaultRecord(int64_t headerPosition) {
  // The default record, enciphered whole with the header key.
  CRecordBuffer* defaults = CRecordBuffer::pCreate(*m_description);
  CBinaryStream slot;
  bInitHeaderStream(slot, headerPosition);
  uint32_t length = 0;
  slot.WriteBytes(defaults->pGetHeader(&length), defaults->nGetImageSize());
  // The buffer is given back before the write, whose failure raises an error and would skip a
  // later release.
  defaults->Release();
  if (!WriteToStream(slot, m_stream, m_countersPosition + kCountersBlockSize)) {
    RaiseStreamError(m_stream, m_path);
  }
  m_dataStart = m_countersPosition + kCountersBlockSize + m_slotSize;
}

// The description is encoded first because its length gives `used`, from which the reserve, the
// counters position and finally the data start follow.
void CDataFile::WriteHeader(int64_t* position) {
  m_header.version = GetFeatureLevel();
  m_header.indexGeneration = 0;
  m_header.memoGeneration = 0;
  WriteCommonBlocks(*position);
  const int64_t headerPosition = *position + kHeaderBlockPosition;
  CBinaryStream description;
  BuildEncodedDescription(headerPosition, description);
  if (!WriteToStream(description, m_stream, headerPosition + kHeaderBlockSize)) RaiseStreamError(m_stream, m_path);
  // The reserve counts the description and the spare room after it. That room lets RewriteHeader
  // store a longer description without moving records, and its end is where the identifier trailer
  // goes.
  m_header.reserve = m_header.used + kReserveRoom;
  WriteHeaderBlock(headerPosition);
  const std::vector<uint8_t> room(kReserveRoom, 0);
  WriteAt(headerPosition + kHeaderBlockSize + m_header.used, room.data(), kReserveRoom);

  m_countersPosition = headerPosition + kHeaderBlockSize + m_header.reserve;
  // Without this flag WriteCounters would write only the first 4 bytes of the block.
  m_countersChanged = true;
  WriteCounters(nullptr);
  WriteDefaultRecord(headerPosition);
  *position = m_countersPosition + kCountersBlockSize;
}

// Works only for a data start above the present one, since it copies from the end. m_dataStart
// itself stays unchanged here; WriteDefaultRecord sets it once the new counters position is known.
void CDataFile::MoveRecordsUp(int64_t newDataStart) {
  constexpr int64_t kChunk = 65536;
  std::vector<uint8_t> chunk(kChunk);
  const int64_t shift = newDataStart - m_dataStart;
  // From the end backwards, so that no byte is overwritten before it moved.
  for (int64_t end = m_stream.nGetLength(); end > m_dataStart;) {
    // With a data start of 1000, a length of 100000 and a shift of 500, the bytes from 34464 to
    // 100000 move first, landing at 34964, then those from 1000 to 34464.
    const int64_t start = std::max(m_dataStart, end - kChunk);
    ReadAt(start, chunk.data(), uint32_t(end - start));
    WriteAt(start + shift, chunk.data(), uint32_t(end - start));
    end = start;
  }
  // The moved records are flushed before RewriteHeader writes the header that leads to them.
  if (!m_stream.bFlush()) RaiseStreamError(m_stream, m_path);
}

// Only whether `creationFlags` is null matters; the value it points to is not read. Given, the
// level is computed anew and the creation stamp and names are renewed; null keeps the file's
// level.
void CDataFile::RewriteHeader(const uint32_t* creationFlags) {
  // The description block is always written in its newest form: a file of
  // an older minor version keeps its feature level and takes the newest
  // minor, or it would be read back as its older form.
  if (creationFlags || m_header.version == 0) {
    m_header.version = GetFeatureLevel();
  } else {
    m_header.version = nVersionWord(nFeatureLevel(m_header.version));
  }
  // Counters in memory may be older than those another writer stored, and the full block is
  // written below, so they are refreshed first.
  if (!creationFlags) RereadCounters();
  m_countersChanged = true;
  if (creationFlags) {
    m_description->PrepareCreationStamp();
    m_names = IdentificationNamesOf(*m_description);
  }
  const int64_t headerPosition = kHeaderBlockPosition;
  CBinaryStream description;
  BuildEncodedDescription(headerPosition, description);
  // A range trailer to keep needs its room as well, or the range is lost.
  const bool ranged = m_rangeFirst != 0 && m_rangeLast != 0;
  const bool keepsTrailer = (m_description->nOptions() & kOptionReplication) || ranged || m_reservation != 0;
  const int64_t fixed = kHeaderBlockPosition + kHeaderBlockSize + kCountersBlockSize + int64_t(m_slotSize);
  // Say `fixed` is 1000, `used` is 300 and no trailer is kept, so 1300 is needed. A data start of
  // 1500 stays and the reserve becomes 500; a data start of 1200 is too low, so the records move
  // up to 1300 plus kReserveRoom. Either way the reserve is at least `used`, which the subtraction
  // for the room below depends on.
  const int64_t needed = fixed + int64_t(m_header.used) + (keepsTrailer ? kIdentifierTrailerSize : 0);
  if (m_dataStart < needed) {
    m_header.reserve = m_header.used + kReserveRoom;
    MoveRecordsUp(fixed + int64_t(m_header.reserve));
  } else {
    m_header.reserve = uint32_t(m_dataStart - fixed);
  }
  WriteCommonBlocks(0);
  if (!WriteToStream(description, m_stream, headerPosition + kHeaderBlockSize)) RaiseStreamError(m_stream, m_path);
  // Nothing of an older, longer block stays to be read as a range trailer.
  const std::vector<uint8_t> room(m_header.reserve - m_header.used, 0);
  WriteAt(headerPosition + kHeaderBlockSize + m_header.used, room.data(), uint32_t(room.size()));
  WriteHeaderBlock(headerPosition);
  m_countersPosition = headerPosition + kHeaderBlockSize + m_header.reserve;
  WriteCounters(nullptr);
  WriteDefaultRecord(headerPosition);
  // Zeroing the room has wiped the trailer, so it is written back from the values in memory.
  if (keepsTrailer) SetIdentifierRange(m_rangeFirst, m_rangeLast, m_reservation);
  if (!m_stream.bFlush()) RaiseStreamError(m_stream, m_path);
}

// A description set beforehand is held aside as `expected` while the file's own is read into
// m_description. If the two agree, the expected one stays and takes over the stored fields; if
// there was none, the file's own is kept.
void CDataFile::ReadHeader(int64_t* position) {
  CFileDescription* expected = m_description;
  m_description = nullptr;
  try {
    const int64_t length = m_stream.nGetLength();
    // Built before the header is read, because bReadHeader adds its reasons to this error, and an
    // older file's marker adds one more.
    _CXErrorModule7 refused(kErrDamagedHeader, m_path.c_str());
    if (!m_stream.bReadHeader(*position, kDataFileType, nullptr, &refused.Error())) {
      if (bHasOlderFormatMarker(*position)) AddMessage(refused.Error(), kErrOlderFormat, m_path.c_str());
      throw refused;
    }
    uint8_t fileBlock[kFileBlockSize];
    ReadAt(*position + kFileBlockPosition, fileBlock, kFileBlockSize);
    if (fileBlock[67] & kFileBlockLargeFile) RaiseDataFileError(kErrLargeFileFlag, m_path);
    const SIdentificationNames names = LoadIdentificationNames(fileBlock);
    const int64_t headerPosition = *position + kHeaderBlockPosition;

    CBinaryStream header;
    if (!bInitHeaderStream(header, headerPosition) ||
        !ReadFromStream(header, m_stream, kHeaderBlockSize, headerPosition)) {
      RaiseDamaged();
    }
    uint8_t headerBytes[kHeaderBlockSize];
    if (!header.ReadBytes(headerBytes, kHeaderBlockSize)) RaiseDamaged();
    const SHeaderBlock read = DecodeHeaderBlock(headerBytes);
    if (const uint32_t refusal = nCheckVersionWord(read.version)) RaiseDataFileError(refusal, m_path);
    // Every size is checked against the file before it is used.
    const int64_t blocksEnd = headerPosition + kHeaderBlockSize + int64_t(read.reserve) + kCountersBlockSize;
    // `used` may not exceed `reserve`, or the unsigned difference taken in ReadIdentifierRange
    // would wrap round to a huge number. The end of the blocks is summed in 64 bits, so a large
    // reserve cannot overflow it.
    if (read.used > read.reserve || blocksEnd > length) RaiseDamaged();

    CBinaryStream description;
    if (!bInitHeaderStream(description, headerPosition) ||
        !ReadFromStream(description, m_stream, read.used, headerPosition + kHeaderBlockSize) ||
        (read.used > 0 && description.nRewind() == 0)) {
      RaiseDamaged();
    }
    SDescriptionBlock block;
    if (const uint32_t refusal =
            ReadDescriptionBlock(description.pData(), description.nSize(), read.version, &block)) {
      RaiseDataFileError(refusal, m_path);
    }
    m_description = block.description;
    m_header = read;
    std::memcpy(m_passwordCheck, block.passwordCheck, kRecordKeySize);
    m_userWord = block.userWord;
    m_slotSize = nComputeSlotSize();
    m_countersPosition = blocksEnd - kCountersBlockSize;
    uint8_t counters[kCountersBlockSize];
    ReadAt(m_countersPosition, counters, kCountersBlockSize);
    if (!bDecodeCounters(counters, &m_counters)) RaiseDamaged();
    m_countersChanged = false;
    if (m_countersPosition + kCountersBlockSize + m_slotSize > length) RaiseDamaged();
    m_dataStart = m_countersPosition + kCountersBlockSize + m_slotSize;

    if (expected) {
      // The expected description takes the file's identity before the comparison, which covers
      // items and keys.
      expected->SetIdentity(m_description->pIdentity());
      _CXErrorModule7 differs(u"##InternalError##", kErrDescriptionDiffers, m_path.c_str());
      if (!expected->bCompare(*m_description, kCompareItems | kCompareKeys, &differs.Error())) {
        differs.Error().SetInfoItem(EIT_LOGICALTABLENAME, expected->Name().c_str());
        differs.Error().SetInfoItem(EIT_PATHFIC, m_path.c_str());
        throw differs;
      }
      expected->TakeStoredFields(*m_description);
      // The file's description is let go and the use held in `expected` passes back to
      // m_description. Clearing `expected` tells the handler below that nothing is left to restore
      // if a later check fails.
      m_description->Release();
      m_description = expected;
      expected = nullptr;
      m_slotSize = nComputeSlotSize();
    }
    // Needs the final slot size, data start and counters, so it cannot come earlier.
    CheckSlotCount();
    m_description->SetGeneration(m_header.generation);
    // Held in a local until now, so a refusal before this point leaves m_names as it was.
    m_names = names;
    SetDescriptionNames(*m_description, m_names);
    ReadIdentifierRange();
    *position = m_countersPosition + kCountersBlockSize;
  } catch (...) {
    // The caller's description is put back with its slot size, and the one read from the file, if
    // it got that far, is released.
    if (expected) {
      if (m_description) m_description->Release();
      m_description = expected;
      m_slotSize = nComputeSlotSize();
    }
    throw;
  }
}

// Reads the stream directly instead of through ReadAt, which would throw out of this noexcept
// method. A file too short for the marker is simply not an older one.
bool CDataFile::bHasOlderFormatMarker(int64_t position) noexcept {
  uint8_t marker[5];
  uint32_t read = 0;
  if (!m_stream.bReadAt(position, marker, sizeof marker, &read) || read != sizeof marker) return false;
  return bIsFileSignature(marker);
}

void CDataFile::ReadIdentifierRange() {
  m_rangeFirst = 0;
  m_rangeLast = 0;
  m_reservation = 0;
  // The trailer sits at the end of the reserve, right before the counters. Without enough room
  // behind the description, those bytes would belong to the description itself.
  if (m_header.reserve - m_header.used >= kIdentifierTrailerSize) {
    uint8_t trailer[kIdentifierTrailerSize];
    ReadAt(m_countersPosition - kIdentifierTrailerSize, trailer, kIdentifierTrailerSize);
    m_reservation = nLoad64(trailer);
    m_rangeFirst = nLoad64(trailer + 8);
    m_rangeLast = nLoad64(trailer + 16);
  }
  // Zeroed room or an empty range means no limit: 500 to 500 becomes 1 to INT64_MAX, while 500 to
  // 900 is kept. The reservation is not affected.
  if (m_rangeLast == 0 || m_rangeLast <= m_rangeFirst) {
    m_rangeFirst = 1;
    m_rangeLast = INT64_MAX;
  }
}

// The write counter outlives the reset, so it goes on from its last value instead of repeating
// earlier ones.
void CDataFile::ResetCounters() noexcept {
  const uint32_t writeCounter = m_counters.writeCounter;
  m_counters = SCounters();
  m_counters.writeCounter = writeCounter;
  m_countersChanged = true;
}

// `value` is the next identifier to give out: 1001 stores 1000 as the last one used. The other
// file's write counter is taken over too and goes up by one in the write.
void CDataFile::CopyCounters(const CDataFile& other, int64_t value) {
  m_counters = other.m_counters;
  m_counters.lastAutoId = value - 1;
  m_countersChanged = true;
  WriteCounters(nullptr);
}

// WriteCounters adds one before storing, so passing 41 leaves 42 in the file.
void CDataFile::ContinueWriteCounter(uint32_t value) {
  m_counters.writeCounter = value;
  m_countersChanged = true;
  WriteCounters(nullptr);
}

void CDataFile::SetLastAutoId(int64_t value) {
  m_counters.lastAutoId = value;
  m_countersChanged = true;
  WriteCounters(nullptr);
}

// The write counter fills the first 4 bytes of the block, so a write that changed no other counter
// stores only those. Code that changes another counter must set m_countersChanged, or the change
// stays in memory. The flag is cleared only after the write succeeded.
void CDataFile::WriteCounters(const SAccessContext* context) {
  ++m_counters.writeCounter;
  uint8_t bytes[kCountersBlockSize];
  EncodeCounters(m_counters, bytes);
  WriteAt(m_countersPosition, bytes, m_countersChanged ? kCountersBlockSize : 4);
  m_countersChanged = false;
  Flush(context);
}

void CDataFile::RereadCounters() {
  uint8_t bytes[kCountersBlockSize];
  ReadAt(m_countersPosition, bytes, kCountersBlockSize);
  if (!bDecodeCounters(bytes, &m_counters)) RaiseDamaged();
}

// Cutting at the data start keeps the header blocks and the default record, so the file remains
// usable with its description. The last automatic identifier is reset along with the counts.
void CDataFile::EmptyFile() {
  if (!m_stream.bSetLength(m_dataStart, 0)) RaiseStreamError(m_stream, m_path);
  ResetCounters();
  WriteCounters(nullptr);
  if (!m_stream.bFlush()) RaiseStreamError(m_stream, m_path);
}

// An unchanged value costs no write. The word is stored inside the description block, so a new one
// means rewriting the whole header.
void CDataFile::SetUserWord(uint32_t value) {
  if (value == m_userWord) return;
  // Comes before the minor version test, so a file at 0x50009 is lifted to 0x5000A rather than
  // judged by its old number.
  if (m_header.version == 0x50009) m_header.version = 0x5000A;
  if (nMinorVersion(m_header.version) < 10) RaiseDataFileError(kErrUserWordMinor, m_path);
  m_userWord = value;
  RewriteHeader(nullptr);
}
