/*
 * Declares a stream whose whole state is a block pointer, a size, a cursor, a state and a set of
 * access bits. The state decides which calls are accepted: attaching needs kClosed, opening an
 * existing block needs kAttached, and reading or writing needs kCreated or kOpened. The kOwnsBlock
 * bit alone decides whether the block may be grown and freed.
 */
#pragma once
// CMemoryStream: an IXStream over a memory block, attached by the caller or
// owned (and grown) by the stream.
#include <cstdint>

#include "common/streams/StreamBase.h"

class CMemoryStream : public CStreamBase {
 public:
  enum State : uint8_t { kClosed = 0, kAttached = 1, kCreated = 2, kOpened = 3 };
  // Bits that are combined in m_accessBits: a block created for reading and writing has 1 + 2 + 8
  // = 11, an attached one opened for reading has 1 + 4 = 5.
  enum Access : uint8_t { kRead = 1, kWrite = 2, kOpenedExisting = 4, kOwnsBlock = 8 };

  CMemoryStream() noexcept = default;
  ~CMemoryStream() override;

  // Disposition CREATE_ALWAYS makes an owned block; OPEN_EXISTING opens an
  // attached one.
  bool bOpen(const char16_t* name, uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags,
             bool* created) noexcept override;
  bool Close() noexcept override;
  bool bReopen(uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags) noexcept override { return true; }
  bool bWrite(const void* buffer, uint32_t count, uint32_t* written) noexcept override;
  bool bWriteAt(int64_t position, const void* buffer, uint32_t count, uint32_t* written) noexcept override;
  bool bRead(void* buffer, uint32_t count, uint32_t* read) noexcept override;
  bool bReadAt(int64_t position, void* buffer, uint32_t count, uint32_t* read) noexcept override;
  bool bSeek(int64_t distance, uint32_t method) noexcept override;
  int64_t nGetLength() noexcept override { return m_size; }
  int64_t nSeekToEnd() noexcept override { return m_size; }
  bool bFlush() noexcept override { return true; }
  bool bSetLength(int64_t length, uint32_t method) noexcept override { return true; }
  bool bGrowBy(int64_t count) noexcept override { return true; }
  bool bCopyTo(IXStream* target, int64_t count) noexcept override { return true; }
  bool bLock(int64_t offset, int64_t length) noexcept override { return true; }
  bool bUnlock(int64_t offset, int64_t length) noexcept override { return true; }
  const char16_t* pszPath() noexcept override { return m_name ? m_name : u""; }
  int64_t nGetPosition() noexcept override { return m_cursor; }
  // An attached block does not count as open until bOpen has set its access bits.
  bool bIsOpen() noexcept override { return m_state == kCreated || m_state == kOpened; }
  bool bSetPath(const char16_t* path) noexcept override { return true; }
  uint32_t nGetAccessMode() noexcept override;

  // 51: attaches a block (only while closed); the caller keeps owning it.
  virtual bool bAttach(uint8_t* block, uint32_t size) noexcept;
  // 52
  virtual uint8_t* pBlock() noexcept { return m_block; }
  // 53: frees the block when the stream owns it.
  virtual void FreeBlock() noexcept;

  uint8_t nState() const noexcept { return m_state; }

 private:
  uint8_t m_state = kClosed;
  uint8_t m_accessBits = 0;
  uint8_t* m_block = nullptr;
  // Byte offset of the next read or write, from 0 to m_size inclusive; at m_size a read has
  // nothing left and a write needs growth.
  uint32_t m_cursor = 0;
  // Bytes in the block; for an owned block this is also the exact allocated size, as no spare room
  // is kept.
  uint32_t m_size = 0;
  char16_t* m_name = nullptr;
};
