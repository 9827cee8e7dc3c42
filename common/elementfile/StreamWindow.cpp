#include "common/elementfile/StreamWindow.h"

CStreamWindow::CStreamWindow(IXStream* inner, int64_t base) noexcept : m_inner(inner), m_base(base) {
  m_inner->AddRef();
}

CStreamWindow::~CStreamWindow() { m_inner->Release(); }

int64_t CStreamWindow::nShifted(int64_t inner) const noexcept {
  return inner < 0 || inner < m_base ? -1 : inner - m_base;
}

bool CStreamWindow::bOpen(const char16_t*, uint32_t, uint32_t, uint32_t, uint32_t, bool* created) noexcept {
  if (created) *created = false;
  return true;
}

bool CStreamWindow::bWrite(const void* buffer, uint32_t count, uint32_t* written) noexcept {
  return m_inner->bWrite(buffer, count, written);
}
bool CStreamWindow::bWriteAt(int64_t position, const void* buffer, uint32_t count, uint32_t* written) noexcept {
  return m_inner->bWriteAt(m_base + position, buffer, count, written);
}
bool CStreamWindow::bRead(void* buffer, uint32_t count, uint32_t* read) noexcept {
  return m_inner->bRead(buffer, count, read);
}
bool CStreamWindow::bReadAt(int64_t position, void* buffer, uint32_t count, uint32_t* read) noexcept {
  return m_inner->bReadAt(m_base + position, buffer, count, read);
}
bool CStreamWindow::bSeek(int64_t distance, uint32_t method) noexcept {
  return m_inner->bSeek(method == kSeekBegin ? m_base + distance : distance, method);
}
int64_t CStreamWindow::nGetLength() noexcept { return nShifted(m_inner->nGetLength()); }
int64_t CStreamWindow::nSeekToEnd() noexcept { return nShifted(m_inner->nSeekToEnd()); }
int64_t CStreamWindow::nGetPosition() noexcept { return m_inner->nGetPosition() - m_base; }
bool CStreamWindow::bFlush() noexcept { return m_inner->bFlush(); }
bool CStreamWindow::bSetLength(int64_t length, uint32_t method) noexcept {
  return m_inner->bSetLength(method == kSeekBegin ? m_base + length : length, method);
}
bool CStreamWindow::bGrowBy(int64_t count) noexcept { return m_inner->bGrowBy(count); }
bool CStreamWindow::bWriteFormatVW(const char16_t* format, va_list arguments) noexcept {
  return m_inner->bWriteFormatVW(format, arguments);
}
bool CStreamWindow::bWriteFormatVA(const char* format, va_list arguments) noexcept {
  return m_inner->bWriteFormatVA(format, arguments);
}
bool CStreamWindow::bReadLineW(char16_t* buffer, uint32_t capacity, bool* truncated, uint32_t flags) noexcept {
  return m_inner->bReadLineW(buffer, capacity, truncated, flags);
}
bool CStreamWindow::bReadLineA(char* buffer, uint32_t capacity, bool* truncated, uint32_t flags) noexcept {
  return m_inner->bReadLineA(buffer, capacity, truncated, flags);
}
bool CStreamWindow::bLock(int64_t offset, int64_t length) noexcept { return m_inner->bLock(m_base + offset, length); }
bool CStreamWindow::bUnlock(int64_t offset, int64_t length) noexcept {
  return m_inner->bUnlock(m_base + offset, length);
}
bool CStreamWindow::bLockPrimitive(int64_t offset, int64_t length) noexcept {
  return m_inner->bLockPrimitive(m_base + offset, length);
}
bool CStreamWindow::bUnlockPrimitive(int64_t offset, int64_t length) noexcept {
  return m_inner->bUnlockPrimitive(m_base + offset, length);
}
