#pragma once
// CStreamWindow: a stream showing another stream from a 64-bit base on, so
// a file embedded in another reads as a file of its own. Positions are
// shifted by the base; the window has its own error object and holds one
// reference to the inner stream.
#include <cstdint>

#include "common/streams/StreamBase.h"

class CStreamWindow : public CStreamBase {
 public:
  CStreamWindow(IXStream* inner, int64_t base) noexcept;
  ~CStreamWindow() override;

  // Open, reopen and close leave the inner stream as it is.
  bool bOpen(const char16_t*, uint32_t, uint32_t, uint32_t, uint32_t, bool* created) noexcept override;
  bool Close() noexcept override { return true; }
  bool bReopen(uint32_t, uint32_t, uint32_t, uint32_t) noexcept override { return true; }
  bool bWrite(const void* buffer, uint32_t count, uint32_t* written) noexcept override;
  bool bWriteAt(int64_t position, const void* buffer, uint32_t count, uint32_t* written) noexcept override;
  bool bRead(void* buffer, uint32_t count, uint32_t* read) noexcept override;
  bool bReadAt(int64_t position, void* buffer, uint32_t count, uint32_t* read) noexcept override;
  bool bSeek(int64_t distance, uint32_t method) noexcept override;
  int64_t nGetLength() noexcept override;
  int64_t nSeekToEnd() noexcept override;
  bool bFlush() noexcept override;
  bool bSetLength(int64_t length, uint32_t method) noexcept override;
  bool bGrowBy(int64_t count) noexcept override;
  bool bWriteFormatVW(const char16_t* format, va_list arguments) noexcept override;
  bool bWriteFormatVA(const char* format, va_list arguments) noexcept override;
  bool bReadLineW(char16_t* buffer, uint32_t capacity, bool* truncated, uint32_t flags) noexcept override;
  bool bReadLineA(char* buffer, uint32_t capacity, bool* truncated, uint32_t flags) noexcept override;
  bool bLock(int64_t offset, int64_t length) noexcept override;
  bool bUnlock(int64_t offset, int64_t length) noexcept override;
  bool bLockPrimitive(int64_t offset, int64_t length) noexcept override;
  bool bUnlockPrimitive(int64_t offset, int64_t length) noexcept override;
  const char16_t* pszPath() noexcept override { return m_inner->pszPath(); }
  int64_t nGetPosition() noexcept override;
  bool bIsOpen() noexcept override { return m_inner->bIsOpen(); }
  bool bSetPath(const char16_t* path) noexcept override { return m_inner->bSetPath(path); }
  uint32_t nGetAccessMode() noexcept override { return m_inner->nGetAccessMode(); }

  int64_t nBase() const noexcept { return m_base; }

 private:
  // An inner value less the base; -1 when the inner failed or lies before it.
  int64_t nShifted(int64_t inner) const noexcept;

  IXStream* m_inner;
  int64_t m_base;
};
