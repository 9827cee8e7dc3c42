// The blocks of a memo file: size classes, choosing a block (a free list
// first, else the end of the file), writing a run with the deferred link
// to its successor, and reading a run back with its checks.
#include <algorithm>
#include <cstring>

#include "database/localfile/DataFileLayout.h"
#include "database/localfile/DescriptionBlock.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/MemoFile.h"

namespace {

// The checksum covers bytes 0 to 18, the fields 1 + 1 + 4 + 4 + 1 + 8, and is itself stored in
// bytes 19 and 20.
constexpr uint32_t kChecksummed = 19;
constexpr uint32_t kStepDownWaste = 107;
constexpr int64_t kSmallLimit = 0x7FFFFFFF;

uint32_t nBlockSize(uint32_t sizeClass) noexcept { return 1u << sizeClass; }

}  // namespace

// The header counts towards the size: 107 bytes make 128 and fit class 7, 108 need class 8.
// Anything too long for one block gets the largest class, and the run writer splits it.
uint32_t nMemoSizeClass(uint64_t n) noexcept {
  const uint64_t size = n + kMemoBlockHeader;
  if (size > 0xFFFFF) return kLargestMemoClass;
  uint32_t k = kSmallestMemoClass;
  while (nBlockSize(k) < size) ++k;
  return k;
}

void CMemoBlock::Encode(uint8_t header[kMemoBlockHeader]) const noexcept {
  header[0] = sizeClass;
  header[1] = flags;
  Store32(header + 2, storedLength);
  Store32(header + 6, dataLength);
  header[10] = nextClass;
  Store64(header + 11, next);
  const uint16_t sum = wChecksum16(header, kChecksummed);
  header[19] = uint8_t(sum);
  header[20] = uint8_t(sum >> 8);
}

// The fields are filled before the checksum is compared, so after false they hold unchecked values
// and must not be used.
bool CMemoBlock::bDecode(const uint8_t header[kMemoBlockHeader]) noexcept {
  sizeClass = header[0];
  flags = header[1];
  storedLength = nLoad32(header + 2);
  dataLength = nLoad32(header + 6);
  nextClass = header[10];
  next = nLoad64(header + 11);
  return wChecksum16(header, kChecksummed) == uint16_t(header[19] | header[20] << 8);
}

void CMemoFile::RaiseBrokenBlock() const {
  _CXErrorModule7 error(u"##InternalError##", kErrBrokenMemoChain, m_path.c_str());
  error.Error().SetInfoItem(EIT_PATHMMO, m_path.c_str());
  if (m_ownerRecord != -1) error.Error().SetInfoItem(EIT_RECNUM, &m_ownerRecord);
  throw error;
}

// No block is smaller than 128 bytes, so a walk that meets more blocks than this has met one
// twice. A file of 1280 bytes gives 11.
int64_t CMemoFile::llBlockLimit() noexcept { return m_stream.nGetLength() / nBlockSize(kSmallestMemoClass) + 1; }

CMemoBlock CMemoFile::pAllocateMemoBlock(uint32_t n) {
  uint32_t k = nMemoSizeClass(n);
  const uint32_t capacity = nBlockSize(k) - kMemoBlockHeader;
  // A block that would waste 107 bytes or more is swapped for one of half the size, and the rest
  // goes to a further block. For 300 bytes class 9 holds 491 and wastes 191, so class 8 takes 235
  // and the other 65 follow in class 7. For 400 bytes the waste is 91 and class 9 stays.
  if (k > 8 && capacity > n && capacity - n >= kStepDownWaste) --k;
  if (std::optional<CMemoBlock> reused = TakeFreeBlock(k)) return *reused;
  CMemoBlock block;
  block.sizeClass = uint8_t(k);
  block.position = m_stream.nGetLength();
  // A pending block at the end of the file is not written yet, so the file length does not count
  // it. With length 1000 and a pending block of class 8 there, the new block goes to 1256; without
  // this step both would share one position.
  if (m_pending && m_pending->position == block.position) block.position += nBlockSize(m_pending->sizeClass);
  const int64_t limit = m_largeFile ? INT64_MAX : kSmallLimit;
  // The size is subtracted from the limit rather than added to the position, which could overflow
  // near INT64_MAX.
  if (block.position > limit - int64_t(nBlockSize(k))) {
    _CXErrorModule7 error(u"##InternalError##", kErrFileTooLarge, m_path.c_str());
    error.Error().SetInfoItem(EIT_PATHMMO, m_path.c_str());
    throw error;
  }
  block.appended = true;
  return block;
}

void CMemoFile::WriteRaw(int64_t position, const void* bytes, uint32_t n) {
  uint32_t written = 0;
  if (!m_stream.bWriteAt(position, bytes, n, &written) || written != n) RaiseStreamError(m_stream, m_path);
}

void CMemoFile::WriteMemoBlock(const CMemoBlock& block) {
  CMemoBlock stored = block;
  // The stored length is taken from the data here, so callers need not set it.
  stored.storedLength = uint32_t(block.data.size());
  std::vector<uint8_t> image(kMemoBlockHeader + block.data.size());
  stored.Encode(image.data());
  std::copy(block.data.begin(), block.data.end(), image.begin() + kMemoBlockHeader);
  // An appended block is padded with zeros to its full size, so that the next append starts right
  // behind it. A reused block already has its space, and the bytes after its new data stay as they
  // were.
  if (block.appended) image.resize(nBlockSize(block.sizeClass), 0);
  WriteRaw(block.position, image.data(), uint32_t(image.size()));
}

void CMemoFile::RewriteMemoBlockHeader(const CMemoBlock& block) {
  uint8_t header[kMemoBlockHeader];
  block.Encode(header);
  WriteRaw(block.position, header, kMemoBlockHeader);
}

// A block's header names its successor, whose place is unknown until that one is allocated. So one
// block is held back and written when the next arrives; it may wait across two runs, which is how
// the runs of a value are linked.
void CMemoFile::SubmitMemoBlock(CMemoBlock block) {
  if (m_pending) {
    CMemoBlock pending = std::move(*m_pending);
    m_pending.reset();
    pending.next = block.position;
    pending.nextClass = block.sizeClass;
    WriteMemoBlock(pending);
  }
  // The last block of the tail run has no successor and is written at once with next at -1.
  if ((block.flags & kMemoBlockTailRun) && (block.flags & kMemoBlockLastOfRun)) {
    WriteMemoBlock(block);
  } else {
    m_pending = std::move(block);
  }
}

// The loop runs at least once, so a run of zero bytes still stores one empty block and has an
// address. A value that fits one block as both head and tail carries the flags 0xF4.
int64_t CMemoFile::llWriteMemoRun(const uint8_t* bytes, uint32_t n, bool head, bool tail) {
  int64_t first = -1;
  uint32_t done = 0;
  do {
    CMemoBlock block = pAllocateMemoBlock(n - done);
    if (head) block.flags |= kMemoBlockHeadRun;
    if (tail) block.flags |= kMemoBlockTailRun;
    if (first == -1) {
      block.flags |= kMemoBlockFirstOfRun;
      first = block.position;
    }
    // The block may be smaller than the rest asked for, after a step down or at the largest class;
    // the loop then allocates again for what remains.
    const uint32_t chunk = std::min(n - done, nBlockSize(block.sizeClass) - kMemoBlockHeader);
    block.data.assign(bytes + done, bytes + done + chunk);
    block.dataLength = chunk;
    done += chunk;
    if (done == n) block.flags |= kMemoBlockLastOfRun;
    block.flags |= kMemoBlockInUse;
    SubmitMemoBlock(std::move(block));
  } while (done < n);
  return first;
}

bool CMemoFile::ReadMemoBlockHeader(int64_t position, CMemoBlock* block) {
  uint8_t header[kMemoBlockHeader];
  uint32_t read = 0;
  if (position < 0 || !m_stream.bReadAt(position, header, kMemoBlockHeader, &read) || read != kMemoBlockHeader) {
    return false;
  }
  block->position = position;
  // The class range matters as much as the checksum: callers shift by the class and index the free
  // list heads with it.
  return block->bDecode(header) && block->sizeClass >= kSmallestMemoClass && block->sizeClass <= kLargestMemoClass;
}

CMemoBlock CMemoFile::ReadMemoBlock(int64_t position, uint8_t knownClass) {
  CMemoBlock block;
  std::vector<uint8_t> image;
  uint32_t read = 0;
  if (knownClass != 0) {
    // Its class known from the block before, a block is read whole at once.
    if (knownClass < kSmallestMemoClass || knownClass > kLargestMemoClass || position < 0) RaiseBrokenBlock();
    image.resize(nBlockSize(knownClass));
    // A read shorter than the block is accepted here if it has the header; whether the stored data
    // came in full is checked below.
    if (!m_stream.bReadAt(position, image.data(), uint32_t(image.size()), &read) || read < kMemoBlockHeader ||
        !block.bDecode(image.data()) || block.sizeClass != knownClass) {
      RaiseBrokenBlock();
    }
    block.position = position;
  } else if (!ReadMemoBlockHeader(position, &block)) {
    RaiseBrokenBlock();
  }
  // The lengths must lie inside the block.
  if (block.storedLength > nBlockSize(block.sizeClass) - kMemoBlockHeader || block.dataLength > block.storedLength) {
    RaiseBrokenBlock();
  }
  if (knownClass == 0) {
    image.resize(kMemoBlockHeader + block.storedLength);
    if (!m_stream.bReadAt(position, image.data(), uint32_t(image.size()), &read)) RaiseBrokenBlock();
  }
  if (read < kMemoBlockHeader + block.storedLength) RaiseBrokenBlock();
  // Bytes between the data length and the stored length are not part of the value.
  block.data.assign(image.begin() + kMemoBlockHeader, image.begin() + kMemoBlockHeader + block.dataLength);
  return block;
}

int64_t CMemoFile::llReadMemoRun(std::vector<uint8_t>& out, int64_t address, uint8_t* nextClass) {
  out.clear();
  const int64_t limit = llBlockLimit();
  for (int64_t at = address;;) {
    // The count is a member and goes on over the runs of one value, so a loop that spans several
    // runs is found too.
    if (++m_blocksRead > limit) RaiseBrokenBlock();  // a chain that comes back on itself
    CMemoBlock block = ReadMemoBlock(at, *nextClass);
    out.insert(out.end(), block.data.begin(), block.data.end());
    // Flags of zero mark a free block, so the bytes gathered for this run are dropped.
    if (block.flags == 0 && !out.empty()) {
      out.clear();
      return block.next;
    }
    if (block.next == at) RaiseBrokenBlock();
    *nextClass = block.nextClass;
    if ((block.flags & kMemoBlockLastOfRun) || block.flags == 0) return block.next;
    if (block.next == -1) return -1;
    at = block.next;
  }
}

int64_t CMemoFile::nGetSize() noexcept { return m_stream.bIsOpen() ? m_stream.nGetLength() : 0; }

bool CMemoFile::bReadChain(int64_t position, std::vector<uint8_t>* bytes, int64_t* next) noexcept {
  // A read that goes on where the last one ended keeps the announced class and the block count;
  // any other position starts a new walk, with the class read from the block's own header.
  if (position != m_expectedNext) {
    m_expectedClass = 0;
    m_blocksRead = 0;
  }
  try {
    *next = llReadMemoRun(*bytes, position, &m_expectedClass);
    m_expectedNext = *next;
    // A link without a class would make the next read treat the block as the start of a walk, so
    // it counts as a broken chain.
    if (*next != -1 && m_expectedClass == 0) RaiseBrokenBlock();
    return true;
  } catch (...) {
    // Nothing may leave a noexcept method, so the error is kept for RethrowFailure and the caller
    // sees just false.
    m_failure = std::current_exception();
    m_expectedNext = -1;
    *next = -1;
    return false;
  }
}

// The size class argument is ignored; the allocation picks the class from the length.
int64_t CMemoFile::nWriteChain(const uint8_t* bytes, uint32_t n, uint32_t, bool first, bool last) noexcept {
  try {
    return llWriteMemoRun(bytes, n, first, last);
  } catch (...) {
    m_failure = std::current_exception();
    // A held-back block of the failed value must not be linked to the first block of a later one.
    m_pending.reset();
    return -1;
  }
}

bool CMemoFile::bWriteAt(int64_t position, const void* bytes, uint32_t n) noexcept {
  uint32_t written = 0;
  return m_stream.bWriteAt(position, bytes, n, &written) && written == n;
}

bool CMemoFile::bReadAt(int64_t position, void* bytes, uint32_t n) noexcept {
  uint32_t read = 0;
  return m_stream.bReadAt(position, bytes, n, &read) && read == n;
}

void CMemoFile::RethrowFailure() {
  if (!m_failure) return;
  std::exception_ptr failure = m_failure;
  // Cleared before the throw, so one failure is raised once.
  m_failure = nullptr;
  std::rethrow_exception(failure);
}
