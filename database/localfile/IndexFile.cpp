/*
 * Guards an index file that several programs share, by a header block with a checksum, a change
 * counter and a mark for a change in progress. A change takes the writer's lock byte, writes the
 * mark, and clears it at the end before the byte is freed; whoever meets the mark waits, or finds
 * the writer gone and refuses the file. The header also points to the table of key roots, which is
 * appended to the file first and published by rewriting the header. Modification brackets nest by
 * a depth count, so only the outermost one takes the lock and sets or clears the mark.
 */
#include "database/localfile/IndexFile.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "database/component/EngineManager.h"
#include "database/descriptions/FileDescription.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/DataFileLayout.h"
#include "database/localfile/DescriptionBlock.h"
#include "database/localfile/IndexTree.h"
#include "database/localfile/fulltext/FullTextDescription.h"
#include "database/localfile/LocalFileErrors.h"
#include "platform/Files.h"

namespace {

// Offsets in the header block.
constexpr uint32_t kBuildFlag = 2;
// The fields are packed without padding: the counter takes bytes 5 to 8, the index word 9 to 12,
// the key count 13 and 14. Bytes 0 and 1 hold the checksum of the rest of the block.
constexpr uint32_t kModificationState = 4;
constexpr uint32_t kModificationCounter = 5;
constexpr uint32_t kIndexWord = 9;
constexpr uint32_t kKeyCountField = 13;
constexpr uint32_t kRootsChecksum = 15;
constexpr uint32_t kRootsOffset = 17;

constexpr uint32_t kLowestIndexVersion = 0x40000;
constexpr uint32_t kHighestIndexVersion = 0x4FFFF;
// With waits averaging about 50 ms, this many attempts last well over an hour, the few attempts
// about half a second.
constexpr uint32_t kManyAttempts = 100000;
constexpr uint32_t kFewAttempts = 10;
// The byte a writer holds locked for the whole of a modification bracket,
// far past any key page: a header marked mid-modification whose byte is
// free was left by a writer that died.
constexpr int64_t kWriterLockByte = (int64_t(1) << 60) - 1;

uint16_t nLoad16(const uint8_t* bytes) noexcept { return uint16_t(bytes[0] | bytes[1] << 8); }
void Store16(uint8_t* bytes, uint16_t value) noexcept {
  bytes[0] = uint8_t(value);
  bytes[1] = uint8_t(value >> 8);
}

// Access denied, sharing violation, lock violation, lock failed.
bool bIsLockConflict(int32_t systemError) noexcept {
  return systemError == 5 || systemError == 32 || systemError == 33 || systemError == 167;
}

}  // namespace

uint32_t nLockRetryDelay(int32_t random) noexcept {
  // Gives 1 to 101 ms and never 0: a random value of 0 gives 1, RAND_MAX gives 101.
  return uint32_t(double(random) / RAND_MAX * 100) + 1;
}

namespace {

void RandomWait() { std::this_thread::sleep_for(std::chrono::milliseconds(nLockRetryDelay(std::rand()))); }

}  // namespace

CIndexFile::CIndexFile(uint32_t keyCount, bool fullText) : m_keyRoots(keyCount, kNoRecord), m_fullText(fullText) {
  Store16(m_block + kKeyCountField, uint16_t(keyCount));
  Store64(m_block + kRootsOffset, kNoRecord);
}

CIndexFile::~CIndexFile() {
  if (CEngineManager* manager = pEngineManager()) manager->PageCache().DropFilePages(this);
}

void CIndexFile::RaiseDamaged() const {
  _CXErrorModule7 error(u"##InternalError##", kErrDamagedIndexHeader, m_path.c_str());
  error.Error().SetInfoItem(EIT_PATHNDX, m_path.c_str());
  throw error;
}

void CIndexFile::WriteAt(int64_t position, const void* bytes, uint32_t length) {
  uint32_t written = 0;
  if (!m_stream.bWriteAt(position, bytes, length, &written) || written != length) RaiseStreamError(m_stream, m_path);
}

uint32_t CIndexFile::GetIndexWord() const noexcept { return nLoad32(m_block + kIndexWord); }
void CIndexFile::SetIndexWord(uint32_t word) noexcept { Store32(m_block + kIndexWord, word); }
uint32_t CIndexFile::nModificationCounter() const noexcept { return nLoad32(m_block + kModificationCounter); }

// The counter goes on from its old value instead of starting over. From 7 the header gets 8, and 9
// waits in m_pending for WriteKeyRoots. Only memory changes here.
void CIndexFile::ResetHeader() noexcept {
  const uint32_t counter = nModificationCounter() + 1;
  Store32(m_block + kModificationCounter, counter);
  m_pending = counter + 1;
  m_block[kModificationState] = 0;
  Store64(m_block + kRootsOffset, kNoRecord);
}

// Cuts the file back to its header. If a later step fails, m_keepMark stops PublishLeftMark from
// clearing the mark, and the index is refused afterwards instead of being read without its trees.
void CIndexFile::DropTrees() {
  // Until its end is published, an emptying leaves trees that no longer
  // match the records.
  m_keepMark = true;
  m_block[kModificationState] = 1;
  WriteHeaderBlock();
  if (CEngineManager* manager = pEngineManager()) manager->PageCache().DropFilePages(this);
  if (!m_stream.bSetLength(m_versionPosition + 4 + kIndexHeaderBlockSize, 0)) RaiseStreamError(m_stream, m_path);
  Store64(m_block + kRootsOffset, kNoRecord);
  m_keyRoots.assign(m_keyRoots.size(), kNoRecord);
  m_changed = true;
}

void CIndexFile::EmptyTrees(const std::vector<CIndexTree*>& trees) {
  CIndexModification bracket(*this);
  // The tree headers must be in memory before DropTrees, which cuts them off the file.
  for (CIndexTree* tree : trees) tree->ReadHeader();
  DropTrees();
  for (uint32_t k = 0; k < trees.size(); ++k) SetKeyRoot(k, trees[k]->llReset());
  WriteKeyRoots();
  bracket.End();
}

void CIndexFile::SetKeyCount(const CFileDescription& description) {
  m_keyRoots.assign(m_fullText ? description.FullTextIndexes().size() : description.nGetKeyCount(), kNoRecord);
  Store16(m_block + kKeyCountField, uint16_t(m_keyRoots.size()));
}

void CIndexFile::CreateIndexFile(const std::u16string& path, const CFileDescription& description,
                                 const CDataFile& dataFile) {
  Close();
  m_path = path;
  SetKeyCount(description);
  SetIndexWord(dataFile.GetStructureGeneration());
  m_names = dataFile.IdentificationNames();
  if (description.nOptions() & kOptionLargeFile) RaiseDataFileError(kErrLargeFileFlag, path);
  ResetHeader();
  OpenStream(path, platform::kOpenAlways, false);
  m_versionPosition = -1;
  int64_t position = 0;
  WriteHeader(&position);
  // Opening keeps the bytes of a file that already existed, so everything behind the version word
  // is cut off. The header written above has no roots offset yet, so an Open by another program in
  // this gap fails in ReadKeyRoots.
  if (!m_stream.bSetLength(m_versionPosition + 4, 0)) RaiseStreamError(m_stream, m_path);
  m_block[kModificationState] = 1;
  m_createdHere = true;
  m_block[kBuildFlag] = 1;
  WriteHeaderBlock();
}

// The roots are written while the build flag still stands, and a second header write clears it. A
// build that stops before that leaves a file that ReadHeaderBlock refuses.
void CIndexFile::EndBuild() {
  WriteKeyRoots();
  m_block[kBuildFlag] = 0;
  m_block[kModificationState] = 0;
  m_createdHere = false;
  WriteHeaderBlock();
  if (!m_stream.bFlush()) RaiseStreamError(m_stream, m_path);
}

void CIndexFile::Open(const std::u16string& path, bool readOnly) {
  Close();
  m_path = path;
  OpenStream(path, platform::kOpenExisting, readOnly);
  try {
    int64_t position = 0;
    ReadHeader(&position);
  } catch (...) {
    Close();
    throw;
  }
}

void CIndexFile::OpenStream(const std::u16string& path, uint32_t disposition, bool readOnly) {
  const uint32_t access = platform::kFileAccessRead | (readOnly ? 0 : platform::kFileAccessWrite);
  m_stream.OpenOrCreate(path, WideIdentificationName(m_names.first), WideIdentificationName(m_names.second), false, 0,
                        0, 0, access, platform::kFileShareRead | platform::kFileShareWrite, disposition);
}

void CIndexFile::Close() noexcept {
  // The order matters: the mark is published while the stream is open, and the lock byte is freed
  // before the stream closes.
  PublishLeftMark();
  ReleaseWriterLock();
  if (m_stream.bIsOpen()) m_stream.Close();
  m_modificationDepth = m_readDepth = 0;
}

void CIndexFile::WriteHeader(int64_t* position) {
  SFileHeader common;
  common.fileType = kIndexFileType;
  int64_t behind = *position;
  m_stream.WriteHeader(&behind, common);
  if (m_versionPosition < 0) m_versionPosition = behind;
  uint8_t version[4];
  Store32(version, kIndexVersionWritten);
  WriteAt(m_versionPosition, version, sizeof version);
  WriteHeaderBlock();
  *position = m_versionPosition + 4 + kIndexHeaderBlockSize;
}

void CIndexFile::ReadHeader(int64_t* position) {
  int64_t behind = *position;
  m_stream.ReadHeader(&behind, kIndexFileType);
  m_names = {StoredIdentificationName(m_stream.pszName1()), StoredIdentificationName(m_stream.pszName2())};
  m_versionPosition = behind;
  uint8_t version[4];
  uint32_t read = 0;
  if (!m_stream.bReadAt(m_versionPosition, version, sizeof version, &read)) RaiseStreamError(m_stream, m_path);
  if (read != sizeof version) RaiseDamaged();
  const uint32_t word = nLoad32(version);
  if (word < kLowestIndexVersion || word > kHighestIndexVersion) {
    _CXErrorModule7 error(u"##InternalError##", kErrIndexVersion, m_path.c_str());
    error.Error().SetInfoItem(EIT_PATHNDX, m_path.c_str());
    throw error;
  }
  // Opening neither waits for a running change nor tests the checksum; BeginAccess does both
  // before the trees are used. A file still being built is refused even here.
  ReadHeaderBlock(0, true);
  m_keyRoots.assign(nLoad16(m_block + kKeyCountField), kNoRecord);
  ReadKeyRoots();
  *position = m_versionPosition + 4 + kIndexHeaderBlockSize;
}

void CIndexFile::WriteHeaderBlock() {
  Store16(m_block, wChecksum16(m_block + 2, kIndexHeaderBlockSize - 2));
  WriteAt(m_versionPosition + 4, m_block, kIndexHeaderBlockSize);
}

bool CIndexFile::bReadBlockOnce(uint8_t block[kIndexHeaderBlockSize], int32_t* systemError) {
  uint32_t read = 0;
  if (m_stream.bReadAt(m_versionPosition + 4, block, kIndexHeaderBlockSize, &read)) {
    if (read != kIndexHeaderBlockSize) RaiseDamaged();
    return true;
  }
  const CXError* cause = m_stream.pGetError();
  *systemError = cause ? cause->nSystemError : 0;
  return false;
}

void CIndexFile::ReadHeaderBlock(uint32_t accessFlags, bool noCheck) {
  uint32_t attempts = (accessFlags & kAccessFewRetries) ? kFewAttempts : kManyAttempts;
  uint8_t block[kIndexHeaderBlockSize];
  int32_t systemError = 0;
  // Ends when the block is readable and unmarked, or when its writer is gone. With few retries the
  // block is read up to 11 times with 10 waits between; after that a read error is raised as such,
  // and a mark still standing as damage.
  for (;;) {
    // Another program holds the header for a moment, or is in the middle of
    // a modification: wait and read again.
    const bool read = bReadBlockOnce(block, &systemError);
    if (!read && !bIsLockConflict(systemError)) RaiseStreamError(m_stream, m_path);
    if (read && (noCheck || !bInterrupted(block) || !bWriterAlive(block))) break;
    if (attempts == 0) {
      if (!read) RaiseStreamError(m_stream, m_path);
      RaiseDamaged();
    }
    --attempts;
    RandomWait();
  }
  if (block[kBuildFlag] && !m_createdHere) RaiseDamaged();
  if (!noCheck) {
    if (wChecksum16(block + 2, kIndexHeaderBlockSize - 2) != nLoad16(block)) RaiseDamaged();
    // Reached with the mark still set only when the lock byte was free, so nobody is left to
    // finish the change. m_block is replaced only after these tests, so a refused read leaves the
    // last good header.
    if (bInterrupted(block)) RaiseDamaged();
  }
  std::memcpy(m_block, block, kIndexHeaderBlockSize);
}

bool CIndexFile::bInterrupted(const uint8_t block[kIndexHeaderBlockSize]) const noexcept {
  if (m_markLeft && !m_keepMark) return false;  // this object's own, its pages whole
  // While this object holds the writer's byte the mark is its own and no reason to wait.
  return block[kModificationState] == 1 && !m_writerHeld && m_buildCounters[0] + m_buildCounters[1] <= 1;
}

void CIndexFile::PublishLeftMark() noexcept {
  const bool publish = m_markLeft && !m_keepMark && m_stream.bIsOpen();
  m_markLeft = m_keepMark = false;
  if (!publish) return;
  // The pages of a change whose end could not be written are whole: the
  // end is written once more before the file is left.
  try {
    m_block[kModificationState] = 0;
    WriteHeaderBlock();
  } catch (...) {
  }
}

bool CIndexFile::bWriterAlive(uint8_t block[kIndexHeaderBlockSize]) {
  // A failed lock means that somebody holds the byte. Once it is taken, no new writer can start
  // before the block is read again; that fresh copy goes back to the caller, which decides by its
  // mark. If the read fails, the writer counts as alive and the caller tries again.
  if (!m_stream.bLock(kWriterLockByte, 1)) return true;
  // The byte is free: the mark read again under it tells whether the
  // writer ended meanwhile or died.
  int32_t systemError = 0;
  const bool read = bReadBlockOnce(block, &systemError);
  m_stream.bUnlock(kWriterLockByte, 1);
  return !read;
}

void CIndexFile::TakeWriterLock(uint32_t accessFlags) {
  uint32_t attempts = (accessFlags & kAccessFewRetries) ? kFewAttempts : kManyAttempts;
  while (!m_stream.bLock(kWriterLockByte, 1)) {
    if (attempts == 0) RaiseStreamError(m_stream, m_path);
    --attempts;
    RandomWait();
  }
  m_writerHeld = true;
}

void CIndexFile::ReleaseWriterLock() noexcept {
  if (!std::exchange(m_writerHeld, false)) return;
  m_stream.bUnlock(kWriterLockByte, 1);
}

void CIndexFile::ReadKeyRoots() {
  const int64_t offset = nLoad64(m_block + kRootsOffset);
  const uint32_t count = nLoad16(m_block + kKeyCountField);
  if (offset == kNoRecord || count == 0 || count != m_keyRoots.size()) RaiseDamaged();
  const int64_t length = m_stream.nGetLength();
  // The table must lie behind the header block and end within the file: 3 keys need 24 bytes, so
  // in a file of 1000 bytes the offset is at most 976.
  if (offset < m_versionPosition + 4 + kIndexHeaderBlockSize || offset > length - int64_t(count) * 8) RaiseDamaged();
  std::vector<uint8_t> bytes(size_t(count) * 8);
  uint32_t read = 0;
  if (!m_stream.bReadAt(offset, bytes.data(), uint32_t(bytes.size()), &read)) RaiseStreamError(m_stream, m_path);
  if (read != bytes.size()) RaiseDamaged();
  if (wChecksum16(bytes.data(), uint32_t(bytes.size())) != nLoad16(m_block + kRootsChecksum)) RaiseDamaged();
  for (uint32_t k = 0; k < count; ++k) m_keyRoots[k] = nLoad64(bytes.data() + 8 * k);
}

void CIndexFile::WriteKeyRoots() {
  Store32(m_block + kModificationCounter, m_pending);
  std::vector<uint8_t> bytes(m_keyRoots.size() * 8);
  for (size_t k = 0; k < m_keyRoots.size(); ++k) Store64(bytes.data() + 8 * k, m_keyRoots[k]);
  // The new table goes to the end of the file and leaves the old one untouched, so the header on
  // file points to a complete table both before and after it is rewritten. Inside a bracket the
  // rewritten header still carries the mark.
  const int64_t offset = m_stream.nGetLength();
  if (!bytes.empty()) WriteAt(offset, bytes.data(), uint32_t(bytes.size()));
  Store16(m_block + kRootsChecksum, wChecksum16(bytes.data(), uint32_t(bytes.size())));
  Store64(m_block + kRootsOffset, offset);
  WriteHeaderBlock();
}

void CIndexFile::BeginAccess(uint32_t mode, uint32_t accessFlags) {
  if (mode == kAccessModeRead) {
    // Inside this object's own change the header in memory is the current one, so a nested read
    // does not fetch it again.
    if (m_modificationDepth == 0) {
      ReadHeaderBlock(accessFlags, false);
      m_pending = nModificationCounter();
    }
    ++m_readDepth;
    return;
  }
  if (m_modificationDepth == 0) BeginModification(accessFlags);
  ++m_modificationDepth;
}

// The mark of a change in progress reaches the file before any key page
// does, under the writer's lock byte.
void CIndexFile::BeginModification(uint32_t accessFlags) {
  // The byte is taken before the header is read, so no other writer can change the header between
  // this read and the mark.
  TakeWriterLock(accessFlags);
  try {
    ReadHeaderBlock(accessFlags, false);
    // From counter 7 the pending value is 8; EndModification stores it if something changed, and
    // otherwise returns to 7.
    m_pending = nModificationCounter() + 1;
    m_changed = false;
    m_block[kModificationState] = 1;
    WriteHeaderBlock();
  } catch (...) {
    ReleaseWriterLock();
    throw;
  }
}

void CIndexFile::EndModification() {
  if (m_modificationDepth == 0 || --m_modificationDepth > 0) return;
  // Frees the writer's byte on leaving, after the header is written and also when that write
  // throws.
  struct SReleased {
    CIndexFile& index;
    ~SReleased() { index.ReleaseWriterLock(); }
  } released{*this};
  if (m_changed) {
    Store32(m_block + kModificationCounter, m_pending);
    m_changed = false;
  } else {
    --m_pending;
  }
  m_block[kModificationState] = 0;
  try {
    WriteHeaderBlock();
  } catch (...) {
    // The file still shows the mark although the change is complete. This flag lets the object
    // itself go on reading, and Close tries once more to clear the mark unless m_keepMark forbids
    // it.
    m_markLeft = true;
    throw;
  }
  m_markLeft = m_keepMark = false;
}

void CIndexFile::EndRead() noexcept {
  if (m_readDepth > 0) --m_readDepth;
}
