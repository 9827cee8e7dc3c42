/*
 * Serves reads, writes and seeks from one memory block, with m_cursor as the position they share.
 * With bAttach followed by bOpen(OPEN_EXISTING) the block is the caller's and keeps its size; with
 * bOpen(CREATE_ALWAYS) the stream starts empty and bWrite grows a block it owns. The positioned
 * calls seek first and then run the plain ones. m_cursor stays at or below m_size throughout, and
 * the unsigned subtractions in bRead and bWrite rely on that.
 */
#include "common/streams/MemoryStream.h"

#include <cstdlib>
#include <cstring>

#include "common/heapstrings/HeapString.h"

CMemoryStream::~CMemoryStream() {
  FreeBlock();
  HStrFree(&m_name);
}

bool CMemoryStream::bOpen(const char16_t* name, uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags,
                          bool* created) noexcept {
  if (created) *created = false;
  uint8_t bits;
  // Access must be exactly read, write or both; 0 or an extra bit fails before the present block
  // is touched.
  switch (access) {
    case GENERIC_READ: bits = kRead; break;
    case GENERIC_WRITE: bits = kWrite; break;
    case GENERIC_READ | GENERIC_WRITE: bits = kRead | kWrite; break;
    default: return false;
  }
  if (disposition == CREATE_ALWAYS) {
    // A block the stream does not own stays the caller's: the stream only
    // forgets it and grows a block of its own from the first write.
    FreeBlock();
    m_block = nullptr;
    m_state = kCreated;
    m_accessBits = bits | kOwnsBlock;
    m_cursor = m_size = 0;
    if (created) *created = true;
  } else if (disposition == OPEN_EXISTING && m_state == kAttached) {
    m_state = kOpened;
    // Plain assignment loses no ownership here: bAttach has already freed an owned block and
    // cleared kOwnsBlock.
    m_accessBits = bits | kOpenedExisting;
  } else {
    return false;
  }
  HStrAssign(&m_name, name);
  return true;
}

// Block, size and cursor stay as they are; an owned block lives on until the next bAttach,
// CREATE_ALWAYS or destruction.
bool CMemoryStream::Close() noexcept {
  m_state = kClosed;
  return true;
}

bool CMemoryStream::bAttach(uint8_t* block, uint32_t size) noexcept {
  if (m_state != kClosed) return false;
  FreeBlock();
  m_block = block;
  m_size = size;
  m_cursor = 0;
  m_state = kAttached;
  return true;
}

// Clearing kOwnsBlock makes a repeated call harmless, and a caller's block is left alone.
void CMemoryStream::FreeBlock() noexcept {
  if (m_accessBits & kOwnsBlock) {
    std::free(m_block);
    m_block = nullptr;
    m_size = m_cursor = 0;
    m_accessBits &= ~kOwnsBlock;
  }
}

uint32_t CMemoryStream::nGetAccessMode() noexcept {
  return ((m_accessBits & kRead) ? GENERIC_READ : 0) | ((m_accessBits & kWrite) ? GENERIC_WRITE : 0);
}

bool CMemoryStream::bWrite(const void* buffer, uint32_t count, uint32_t* written) noexcept {
  if (written) *written = 0;
  if (!bIsOpen() || !(m_accessBits & kWrite)) return false;
  uint32_t room = m_size - m_cursor;
  if (count > room) {
    if (m_accessBits & kOwnsBlock) {
      // The sum is taken in 64 bits: cursor 4294967290 plus 10 would wrap to 4 in 32 bits and
      // shrink the block.
      uint64_t needed = uint64_t{m_cursor} + count;
      if (needed > UINT32_MAX) return false;
      // The result goes into its own variable because a failed realloc leaves the old block valid
      // and still owned.
      auto* grown = static_cast<uint8_t*>(std::realloc(m_block, static_cast<size_t>(needed)));
      if (!grown) return false;
      m_block = grown;
      m_size = static_cast<uint32_t>(needed);
    } else if (written) {
      // A block of fixed size takes what fits: size 10, cursor 8 and count 5 write 2 bytes.
      // Without an out count the same call fails and writes nothing.
      count = room;
    } else {
      return false;
    }
  }
  if (count) std::memcpy(m_block + m_cursor, buffer, count);
  m_cursor += count;
  if (written) *written = count;
  return true;
}

bool CMemoryStream::bRead(void* buffer, uint32_t count, uint32_t* read) noexcept {
  if (read) *read = 0;
  if (!bIsOpen() || !(m_accessBits & kRead)) return false;
  uint32_t left = m_size - m_cursor;
  if (count > left) {
    if (!read) return false;
    count = left;
  }
  if (count) std::memcpy(buffer, m_block + m_cursor, count);
  m_cursor += count;
  if (read) *read = count;
  return true;
}

bool CMemoryStream::bSeek(int64_t distance, uint32_t method) noexcept {
  int64_t target;
  switch (method) {
    case kSeekBegin: target = distance; break;
    case kSeekCurrent: target = int64_t{m_cursor} + distance; break;
    // Both signs count back from the end: with size 100, distances 10 and -10 both give 90.
    case kSeekEnd: target = distance <= 0 ? int64_t{m_size} + distance : int64_t{m_size} - distance; break;
    default: return false;
  }
  if (target < 0 || target > m_size) return false;
  m_cursor = static_cast<uint32_t>(target);
  return true;
}

bool CMemoryStream::bWriteAt(int64_t position, const void* buffer, uint32_t count, uint32_t* written) noexcept {
  if (position != m_cursor && !bSeek(position, kSeekBegin)) return false;
  return bWrite(buffer, count, written);
}

bool CMemoryStream::bReadAt(int64_t position, void* buffer, uint32_t count, uint32_t* read) noexcept {
  if (position != m_cursor && !bSeek(position, kSeekBegin)) return false;
  return bRead(buffer, count, read);
}
