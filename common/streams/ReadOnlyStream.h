/*
 * Declares the adapter that lets code written for IXStream read a container element. It adds one
 * field to the base class, the element pointer, and leaves position, length and path to the
 * element. Operations it does not override, such as the 8-bit line reader and the formatted
 * writes, run in CStreamBase and come back through the virtual bRead, bSeek and bWrite, so
 * formatted writes are refused too.
 */
#pragma once
// CReadOnlyStream: a library container element as a read-only IXStream.
#include <cstdint>

#include "common/streams/ContainerElement.h"
#include "common/streams/StreamBase.h"

class CReadOnlyStream : public CStreamBase {
 public:
  // Takes one reference on the element.
  explicit CReadOnlyStream(IContainerElement* element) noexcept;
  ~CReadOnlyStream() override;

  // Refuses write access (message 28996); opens the element for reading.
  bool bOpen(const char16_t* path, uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags,
             bool* created) noexcept override;
  bool Close() noexcept override;
  bool bReopen(uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags) noexcept override;
  // Writing operations fail with message 28881.
  bool bWrite(const void* buffer, uint32_t count, uint32_t* written) noexcept override;
  bool bWriteAt(int64_t position, const void* buffer, uint32_t count, uint32_t* written) noexcept override;
  bool bRead(void* buffer, uint32_t count, uint32_t* read) noexcept override;
  bool bReadAt(int64_t position, void* buffer, uint32_t count, uint32_t* read) noexcept override;
  bool bSeek(int64_t distance, uint32_t method) noexcept override;
  int64_t nGetLength() noexcept override;
  int64_t nSeekToEnd() noexcept override;
  // There is never anything to flush, because no write gets through.
  bool bFlush() noexcept override { return true; }
  bool bSetLength(int64_t length, uint32_t method) noexcept override;
  bool bGrowBy(int64_t count) noexcept override;
  // Wide lines are read by the element itself, not by the base class's block reader.
  bool bReadLineW(char16_t* buffer, uint32_t capacity, bool* truncated, uint32_t flags) noexcept override;
  bool bCopyTo(IXStream* target, int64_t count) noexcept override { return false; }
  bool bLock(int64_t offset, int64_t length) noexcept override { return true; }
  bool bUnlock(int64_t offset, int64_t length) noexcept override { return true; }
  const char16_t* pszPath() noexcept override;
  int64_t nGetPosition() noexcept override;
  bool bIsOpen() noexcept override;
  bool bSetPath(const char16_t* path) noexcept override { return true; }
  // Constant, because bOpenElement opens the element with no other access.
  uint32_t nGetAccessMode() noexcept override { return GENERIC_READ; }

 private:
  bool bOpenElement(const char16_t* path, uint32_t access, uint32_t disposition, bool reopen) noexcept;
  bool bRefuseWrite() noexcept;

  // May be null. The reference taken in the constructor is held until the destructor, and Close
  // does not give it up.
  IContainerElement* m_element;
};
