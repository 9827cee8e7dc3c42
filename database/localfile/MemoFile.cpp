// The memo file's header and free lists: reading and writing them, taking
// a free block, returning a chain, repairing the lists, trimming a chain
// and storing a memo value anew.
#include "database/localfile/MemoFile.h"

#include "common/errors/CXError.h"
#include "database/localfile/DataFileLayout.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/PartFileStream.h"
#include "platform/Files.h"

namespace {

// The memo word and 14 heads of 8 bytes make 116 bytes; from position 94 the area ends at 210,
// where the first block lies.
constexpr uint32_t kAreaSize = 4 + 8 * kMemoClassCount;
constexpr uint32_t kLowestMemoVersion = 0x20000;
constexpr uint32_t kHighestMemoVersion = 0x2FFFF;

uint32_t nBlockSize(uint32_t sizeClass) noexcept { return 1u << sizeClass; }

}  // namespace

void CMemoFile::Create(const std::u16string& path, const SIdentificationNames& names) {
  Close();
  m_path = path;
  m_names = names;
  OpenPartFileStream(m_stream, path, platform::kCreateAlways, false);
  // The lists are reset before the header is written, because WriteHeader stores the heads held in
  // memory.
  ResetFreeLists();
  m_memoWord = 0;
  m_largeFile = false;
  int64_t position = 0;
  WriteHeader(&position);
  // WriteHeader has moved the position past the free list area, so the file ends exactly where the
  // first block will go.
  if (!m_stream.bSetLength(position, 0) || !m_stream.bFlush()) RaiseStreamError(m_stream, m_path);
}

void CMemoFile::Open(const std::u16string& path, bool readOnly) {
  Close();
  m_path = path;
  OpenPartFileStream(m_stream, path, platform::kOpenExisting, readOnly);
  try {
    int64_t position = 0;
    ReadHeader(&position);
  } catch (...) {
    // A file whose header is refused does not stay open.
    Close();
    throw;
  }
}

void CMemoFile::Close() noexcept {
  // A block still held back is dropped, not written.
  m_pending.reset();
  m_failure = nullptr;
  m_expectedNext = -1;
  if (m_stream.bIsOpen()) m_stream.Close();
}

void CMemoFile::ReadHeader(int64_t* position) {
  _CXErrorModule7 refused(kErrDamagedHeader, m_path.c_str());
  if (!m_stream.bReadHeader(*position, kMemoFileType, nullptr, &refused.Error())) throw refused;
  uint8_t fileBlock[kFileBlockSize];
  uint8_t version[4];
  if (!bReadAt(*position + kFileBlockPosition, fileBlock, kFileBlockSize) ||
      !bReadAt(*position + kHeaderBlockPosition, version, sizeof version)) {
    RaiseDataFileError(kErrDamagedHeader, m_path);
  }
  // Without this flag new blocks must end within the first 0x7FFFFFFF bytes of the file.
  m_largeFile = (fileBlock[67] & kFileBlockLargeFile) != 0;
  m_names = LoadIdentificationNames(fileBlock);
  const uint32_t word = nLoad32(version);
  if (word < kLowestMemoVersion || word > kHighestMemoVersion) {
    _CXErrorModule7 error(u"##InternalError##", kErrMemoVersion, m_path.c_str());
    error.Error().SetInfoItem(EIT_PATHMMO, m_path.c_str());
    throw error;
  }
  // Later reads and writes of the free lists go to this remembered position, so a header must be
  // read or written before them.
  m_areaPosition = *position + kMemoAreaPosition;
  ReadArea();
  *position = m_areaPosition + kAreaSize;
}

void CMemoFile::WriteHeader(int64_t* position) {
  SFileHeader common;
  common.fileType = kMemoFileType;
  if (!m_stream.bWriteHeader(*position, common)) RaiseStreamError(m_stream, m_path);
  uint8_t fileBlock[kFileBlockSize] = {};
  StoreIdentificationNames(m_names, fileBlock);
  if (m_largeFile) fileBlock[67] = kFileBlockLargeFile;
  WriteRaw(*position + kFileBlockPosition, fileBlock, kFileBlockSize);
  uint8_t version[4];
  Store32(version, kMemoVersion);
  WriteRaw(*position + kHeaderBlockPosition, version, sizeof version);
  m_areaPosition = *position + kMemoAreaPosition;
  WriteArea();
  *position = m_areaPosition + kAreaSize;
}

void CMemoFile::TakeIdentificationNames(const SIdentificationNames& names) {
  if (names == m_names) return;
  uint8_t fileBlock[kFileBlockSize];
  // The block is read first so that bytes the names do not occupy, such as the large-file flag,
  // are not replaced by zeros.
  if (!bReadAt(kFileBlockPosition, fileBlock, kFileBlockSize)) RaiseDataFileError(kErrDamagedHeader, m_path);
  StoreIdentificationNames(names, fileBlock);
  WriteRaw(kFileBlockPosition, fileBlock, kFileBlockSize);
  if (!m_stream.bFlush()) RaiseStreamError(m_stream, m_path);
  // Set last: if the write or flush fails, the old names stay in memory and the next call tries
  // again.
  m_names = names;
}

// Replaces the heads in memory with those in the file, so changes not yet stored by WriteArea are
// lost.
void CMemoFile::ReadArea() {
  uint8_t area[kAreaSize];
  if (!bReadAt(m_areaPosition, area, kAreaSize)) RaiseDataFileError(kErrDamagedHeader, m_path);
  m_memoWord = nLoad32(area);
  for (uint32_t i = 0; i < kMemoClassCount; ++i) m_heads[i] = nLoad64(area + 4 + 8 * i);
}

void CMemoFile::WriteArea() {
  uint8_t area[kAreaSize];
  Store32(area, m_memoWord);
  for (uint32_t i = 0; i < kMemoClassCount; ++i) Store64(area + 4 + 8 * i, m_heads[i]);
  WriteRaw(m_areaPosition, area, kAreaSize);
}

void CMemoFile::Flush(const SAccessContext& context) {
  // With write mode 0 or 1 the data is left to the stream without a flush.
  if (context.writeMode > 1 && !m_stream.bFlush()) RaiseStreamError(m_stream, m_path);
}

void CMemoFile::ResetFreeLists() noexcept {
  for (int64_t& head : m_heads) head = -1;
}

// Names, memo word and large-file flag stay, since WriteHeader stores them again from memory.
void CMemoFile::EmptyFile() {
  m_pending.reset();
  ResetFreeLists();
  int64_t position = 0;
  WriteHeader(&position);
  if (!m_stream.bSetLength(position, 0) || !m_stream.bFlush()) RaiseStreamError(m_stream, m_path);
}

std::optional<CMemoBlock> CMemoFile::TakeFreeBlock(uint32_t sizeClass) {
  // A reference into the heads, so taking a block changes the list in memory; the file learns of
  // it at the next WriteArea, which StoreMemoValue does after the write.
  int64_t& head = m_heads[sizeClass - kSmallestMemoClass];
  if (head == -1) return std::nullopt;
  CMemoBlock block;
  // A head that is no free block of its class empties the list: the
  // caller then allocates at the end of the file.
  if (!ReadMemoBlockHeader(head, &block) || block.sizeClass != sizeClass || block.flags != 0 ||
      head > m_stream.nGetLength() - int64_t(nBlockSize(sizeClass))) {
    head = -1;
    return std::nullopt;
  }
  head = block.next;
  // Until now the link led to the next free block. Left in place, it would be written as the
  // successor of the value's last block.
  block.next = -1;
  block.nextClass = 0;
  block.appended = false;
  return block;
}

void CMemoFile::FreeChain(const SAccessContext& context, int64_t address) {
  // An address of -1, a value without a chain, or one past the end frees nothing.
  if (address < 0 || address >= m_stream.nGetLength()) return;
  ReadArea();
  const int64_t limit = llBlockLimit();
  for (int64_t at = address, count = 0; at != -1 && count < limit; ++count) {
    CMemoBlock block;
    // A block already free, or damaged, ends the walk: pushing it again
    // would tie its list into a loop.
    if (!ReadMemoBlockHeader(at, &block) || block.flags == 0) break;
    // The successor is saved before the same field is reused for the free list. With head 722 and
    // a class 8 chain 210 to 466, block 210 gets next 722 and becomes the head, then 466 gets next
    // 210 and becomes the head.
    const int64_t next = block.next;
    int64_t& head = m_heads[block.sizeClass - kSmallestMemoClass];
    block.next = head;
    block.flags = 0;
    block.storedLength = 0;
    block.dataLength = 0;
    block.nextClass = 0;
    RewriteMemoBlockHeader(block);
    // The head moves after the block's header is written, so it does not name a block still marked
    // in use.
    head = at;
    Flush(context);
    if (next == at) break;
    at = next;
  }
  // The heads are stored once, after the walk, also when a bad block ended it early.
  WriteArea();
  Flush(context);
}

void CMemoFile::RepairFreeLists() {
  ReadArea();
  const int64_t length = m_stream.nGetLength();
  const int64_t limit = llBlockLimit();
  for (uint32_t k = kSmallestMemoClass; k <= kLargestMemoClass; ++k) {
    int64_t& head = m_heads[k - kSmallestMemoClass];
    std::optional<CMemoBlock> previous;
    int64_t count = 0;
    for (int64_t at = head; at != -1; ++count) {
      CMemoBlock block;
      // The size test comes before the read, and a link to the block itself or to the one before
      // is caught at once; longer loops end at the count limit.
      const bool bad = at < 0 || at > length - int64_t(nBlockSize(k)) || !ReadMemoBlockHeader(at, &block) ||
                       block.sizeClass != k || block.flags != 0 || (previous && block.next == previous->position) ||
                       block.next == at || count >= limit;
      if (bad) {
        // The link to the bad block lies in the previous block's header, or in the free list area
        // when the head itself is bad. What lay behind the bad block leaves the list as well.
        if (previous) {
          previous->next = -1;
          RewriteMemoBlockHeader(*previous);
        } else {
          head = -1;
          WriteArea();
        }
        if (!m_stream.bFlush()) RaiseStreamError(m_stream, m_path);
        break;
      }
      previous = block;
      at = block.next;
    }
  }
}

int64_t CMemoFile::TrimChain(int64_t address) {
  const int64_t length = m_stream.nGetLength();
  const int64_t limit = llBlockLimit();
  std::optional<CMemoBlock> kept;
  uint8_t announced = 0;
  int64_t count = 0;
  for (int64_t at = address; at != -1; ++count) {
    CMemoBlock block;
    // The class announced by the block before tells how much room this block needs; for the first
    // block just the header can be asked for, and its full size is tested after the read.
    const int64_t reach = announced ? int64_t(nBlockSize(announced)) : kMemoBlockHeader;
    bool good = count < limit && at >= 0 && at <= length - reach && ReadMemoBlockHeader(at, &block) &&
                at <= length - int64_t(nBlockSize(block.sizeClass)) &&
                block.storedLength <= nBlockSize(block.sizeClass) - kMemoBlockHeader &&
                (announced == 0 || block.sizeClass == announced) && block.flags != 0;
    if (!good) {
      // No complete run came before the bad block, so nothing of the value can be kept.
      if (!kept) return -1;
      // The cut falls at the end of a complete run. If the first run has three blocks and the
      // second breaks at its second block, the chain ends after the third block, and the good
      // start of the second run goes too.
      kept->next = -1;
      kept->nextClass = 0;
      RewriteMemoBlockHeader(*kept);
      if (!m_stream.bFlush()) RaiseStreamError(m_stream, m_path);
      return address;
    }
    // Blocks in the middle of a run are passed over as cutting points.
    if (block.flags & kMemoBlockLastOfRun) kept = block;
    announced = block.nextClass;
    at = block.next;
  }
  return address;
}

int64_t CMemoFile::StoreMemoValue(const SAccessContext& context, const std::function<int64_t()>& write) {
  ReadArea();
  // An error left from an earlier value must not be raised for this one.
  m_failure = nullptr;
  int64_t address = -1;
  try {
    address = write();
  } catch (...) {
    // The lists lose the blocks taken even when the write failed half-way.
    m_pending.reset();
    // Blocks already taken may have been overwritten; with the old heads left in the file they
    // would be handed out again as free.
    WriteArea();
    throw;
  }
  m_pending.reset();
  WriteArea();
  Flush(context);
  return address;
}

int64_t CMemoFile::StoreMemoValue(const SAccessContext& context, CTextMemo& memo) {
  return StoreMemoValue(context, [&] {
    const bool written = memo.Write();
    // The kept error is raised before the result is looked at, so the real cause wins over the
    // general code below.
    RethrowFailure();
    if (!written) RaiseDataFileError(kErrDamagedHeader, m_path);
    return memo.llGetPosition();
  });
}
