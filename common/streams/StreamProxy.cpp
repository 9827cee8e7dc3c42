/*
 * Holds one reference to an inner IXStream and passes the stream calls on to it. The stream comes
 * either from the constructor or from the first bOpen, which calls CreateDefaultStream when none
 * is attached; from then on the same object serves closing, reopening and further opens until
 * ReleaseInner lets it go. Each forwarder tests m_inner first, so a call before the first open
 * answers with a plain failure value. Two kinds of method do more than forward: the variadic
 * writes pack their arguments first, and bCopyTo runs its own block loop over both proxies.
 */
#include "common/streams/StreamProxy.h"

#include <new>

#include "common/streams/FileStream.h"
#include "common/streams/StreamCopy.h"

// The caller keeps its own reference; the one taken here is given back by ReleaseInner.
// m_ownsInner stays false because the stream was not created by the proxy.
CStreamProxy::CStreamProxy(IXStream* inner) noexcept : m_inner(inner) {
  if (m_inner) m_inner->AddRef();
}

// During destruction the virtual call resolves to CStreamProxy::ReleaseInner, so an override in a
// derived class does not run here.
CStreamProxy::~CStreamProxy() { ReleaseInner(); }

// With nothrow a failed allocation gives null, which bOpen turns into false.
IXStream* CStreamProxy::CreateDefaultStream() noexcept { return new (std::nothrow) CFileStream(); }

bool CStreamProxy::bOpen(const char16_t* path, uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags,
                         bool* created) noexcept {
  // Only a missing stream is created. If the inner open then fails, the stream stays attached, so
  // its error object can still be read through pGetError and the next bOpen uses it again.
  if (!m_inner) {
    m_inner = CreateDefaultStream();
    if (!m_inner) return false;
    m_ownsInner = true;
  }
  return m_inner->bOpen(path, access, share, disposition, flags, created);
}

// The fields are cleared before Release is called, so the proxy already counts as empty while the
// inner stream may be destroying itself. A later bOpen then creates a new default stream.
int32_t CStreamProxy::ReleaseInner() noexcept {
  IXStream* inner = m_inner;
  m_inner = nullptr;
  m_ownsInner = false;
  return inner ? inner->Release() : 0;
}

// Nothing to close counts as success, unlike the other calls. Closing does not detach the inner
// stream.
bool CStreamProxy::Close() noexcept { return m_inner ? m_inner->Close() : true; }
// Does not create a stream: without an earlier bOpen or a stream given to the constructor it
// fails.
bool CStreamProxy::bReopen(uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags) noexcept {
  return m_inner && m_inner->bReopen(access, share, disposition, flags);
}
bool CStreamProxy::bWrite(const void* buffer, uint32_t count, uint32_t* written) noexcept {
  return m_inner && m_inner->bWrite(buffer, count, written);
}
bool CStreamProxy::bWriteAt(int64_t position, const void* buffer, uint32_t count, uint32_t* written) noexcept {
  return m_inner && m_inner->bWriteAt(position, buffer, count, written);
}
bool CStreamProxy::bRead(void* buffer, uint32_t count, uint32_t* read) noexcept {
  return m_inner && m_inner->bRead(buffer, count, read);
}
bool CStreamProxy::bReadAt(int64_t position, void* buffer, uint32_t count, uint32_t* read) noexcept {
  return m_inner && m_inner->bReadAt(position, buffer, count, read);
}
bool CStreamProxy::bSeek(int64_t distance, uint32_t method) noexcept {
  return m_inner && m_inner->bSeek(distance, method);
}
int64_t CStreamProxy::nGetLength() noexcept { return m_inner ? m_inner->nGetLength() : -1; }
int64_t CStreamProxy::nSeekToEnd() noexcept { return m_inner ? m_inner->nSeekToEnd() : -1; }
bool CStreamProxy::bFlush() noexcept { return m_inner && m_inner->bFlush(); }
bool CStreamProxy::bSetLength(int64_t length, uint32_t method) noexcept {
  return m_inner && m_inner->bSetLength(length, method);
}
bool CStreamProxy::bGrowBy(int64_t count) noexcept { return m_inner && m_inner->bGrowBy(count); }

// Variadic arguments cannot be handed on directly, so they travel as a va_list. The call goes
// through the virtual bWriteFormatVW, so an override of that method covers this one too.
bool CStreamProxy::bWriteFormatW(const char16_t* format, ...) noexcept {
  va_list arguments;
  va_start(arguments, format);
  bool ok = bWriteFormatVW(format, arguments);
  va_end(arguments);
  return ok;
}
bool CStreamProxy::bWriteFormatA(const char* format, ...) noexcept {
  va_list arguments;
  va_start(arguments, format);
  bool ok = bWriteFormatVA(format, arguments);
  va_end(arguments);
  return ok;
}
bool CStreamProxy::bWriteFormatVW(const char16_t* format, va_list arguments) noexcept {
  return m_inner && m_inner->bWriteFormatVW(format, arguments);
}
bool CStreamProxy::bWriteFormatVA(const char* format, va_list arguments) noexcept {
  return m_inner && m_inner->bWriteFormatVA(format, arguments);
}
bool CStreamProxy::bReadLineW(char16_t* buffer, uint32_t capacity, bool* truncated, uint32_t flags) noexcept {
  return m_inner && m_inner->bReadLineW(buffer, capacity, truncated, flags);
}
bool CStreamProxy::bReadLineA(char* buffer, uint32_t capacity, bool* truncated, uint32_t flags) noexcept {
  return m_inner && m_inner->bReadLineA(buffer, capacity, truncated, flags);
}
// Copies through the methods of the two proxies, so overrides in derived classes take part. For a
// count of 100000, the first block takes 65536 bytes and leaves 34464; if the second read again
// gets 65536, only 34464 are written and the source is moved back by 31072. A source that ends
// early still gives true.
bool CStreamProxy::bCopyTo(CStreamProxy* target, int64_t count) noexcept {
  return target && bCopyStreamRange(*this, *target, count);
}
bool CStreamProxy::bLock(int64_t offset, int64_t length) noexcept { return m_inner && m_inner->bLock(offset, length); }
bool CStreamProxy::bUnlock(int64_t offset, int64_t length) noexcept {
  return m_inner && m_inner->bUnlock(offset, length);
}
bool CStreamProxy::bLockPrimitive(int64_t offset, int64_t length) noexcept {
  return m_inner && m_inner->bLockPrimitive(offset, length);
}
bool CStreamProxy::bUnlockPrimitive(int64_t offset, int64_t length) noexcept {
  return m_inner && m_inner->bUnlockPrimitive(offset, length);
}
const char16_t* CStreamProxy::pszPath() noexcept { return m_inner ? m_inner->pszPath() : nullptr; }
int64_t CStreamProxy::nGetPosition() noexcept { return m_inner ? m_inner->nGetPosition() : -1; }
bool CStreamProxy::bIsOpen() noexcept { return m_inner && m_inner->bIsOpen(); }
CXError* CStreamProxy::pGetError() noexcept { return m_inner ? m_inner->pGetError() : nullptr; }
// Flags 0 are passed to the virtual bReadLineW, so an override of that method is used here as
// well.
bool CStreamProxy::bReadLine(char16_t* buffer, uint32_t capacity, bool* truncated) noexcept {
  return bReadLineW(buffer, capacity, truncated, 0);
}
uint32_t CStreamProxy::nGetAccessMode() noexcept { return m_inner ? m_inner->nGetAccessMode() : 0; }
