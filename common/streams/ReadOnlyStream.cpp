/*
 * Passes the reading operations on to a container element and refuses the writing ones. The
 * element holds the open state and the position, while this class adds the reference that keeps it
 * alive and hands it m_error to report into. bOpen and bReopen share bOpenElement, and the refused
 * operations share bRefuseWrite. With a null element the forwarded calls answer false, -1 or null.
 */
#include "common/streams/ReadOnlyStream.h"

#include "common/errors/ModuleMessages.h"
#include "platform/LastError.h"

namespace {

constexpr uint32_t kMsgReadOnly = 28881;
constexpr uint32_t kMsgWriteAccessRefused = 28996;

}  // namespace

CReadOnlyStream::CReadOnlyStream(IContainerElement* element) noexcept : m_element(element) {
  if (m_element) m_element->AddRef();
}

CReadOnlyStream::~CReadOnlyStream() {
  if (m_element) m_element->Release();
}

// Checks the access before touching the element, so a refused reopen leaves it as it was.
bool CReadOnlyStream::bOpenElement(const char16_t* path, uint32_t access, uint32_t disposition, bool reopen) noexcept {
  BeginOperation();
  // Tests the one bit, so read and write together (0xC0000000) are refused as well.
  if (access & GENERIC_WRITE) {
    // m_error is null when the base constructor could not allocate it; the refusal then still
    // holds, just without a message.
    if (m_error) {
      m_error->nLevel = kErrorLevelError;
      m_error->SetModule(VmModuleInfo(), true);
      m_error->PrependResourceError(VmModuleInfo(), kMsgWriteAccessRefused, path ? path : u"");
    }
    return false;
  }
  if (!m_element) return false;
  // The caller's share mode and flags are not used: the element is opened with these fixed values,
  // whatever was asked for.
  const uint32_t share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  bool ok = reopen ? m_element->bReopen(m_error, GENERIC_READ, share, OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS, 0)
                   : m_element->bOpen(m_error, path, GENERIC_READ, share, OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS, 0);
  // Follows the CreateFile convention, where OPEN_ALWAYS on an existing file succeeds and leaves
  // "already exists" as the last error. It is set after the open so that the open cannot overwrite
  // it.
  if (ok && disposition == OPEN_ALWAYS) platform::SetLastError(platform::kErrorAlreadyExists);
  return ok;
}

bool CReadOnlyStream::bOpen(const char16_t* path, uint32_t access, uint32_t share, uint32_t disposition,
                            uint32_t flags, bool* created) noexcept {
  if (created) *created = false;
  return bOpenElement(path, access, disposition, false);
}

bool CReadOnlyStream::bReopen(uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags) noexcept {
  // The path serves only the refusal message here, since the element's bReopen takes none.
  return bOpenElement(pszPath(), access, disposition, true);
}

// The result is always false, so callers can return it directly.
bool CReadOnlyStream::bRefuseWrite() noexcept {
  BeginOperation();
  if (m_error) {
    m_error->nLevel = kErrorLevelError;
    m_error->SetModule(VmModuleInfo(), true);
    // pszPath is null without an element, hence the empty text in its place below.
    const char16_t* path = pszPath();
    m_error->PrependResourceError(VmModuleInfo(), kMsgReadOnly, path ? path : u"");
  }
  return false;
}

bool CReadOnlyStream::bWrite(const void*, uint32_t, uint32_t* written) noexcept {
  if (written) *written = 0;
  return bRefuseWrite();
}
bool CReadOnlyStream::bWriteAt(int64_t, const void*, uint32_t, uint32_t* written) noexcept {
  if (written) *written = 0;
  return bRefuseWrite();
}
bool CReadOnlyStream::bSetLength(int64_t, uint32_t) noexcept { return bRefuseWrite(); }
bool CReadOnlyStream::bGrowBy(int64_t) noexcept { return bRefuseWrite(); }

// The null test comes first in this and the following forwards, so the element is called only when
// there is one.
bool CReadOnlyStream::Close() noexcept { return m_element && m_element->Close(m_error); }
bool CReadOnlyStream::bRead(void* buffer, uint32_t count, uint32_t* read) noexcept {
  return m_element && m_element->bRead(m_error, buffer, count, read);
}
bool CReadOnlyStream::bReadAt(int64_t position, void* buffer, uint32_t count, uint32_t* read) noexcept {
  return m_element && m_element->bReadAt(m_error, position, buffer, count, read);
}
bool CReadOnlyStream::bSeek(int64_t distance, uint32_t method) noexcept {
  return m_element && m_element->bSeek(m_error, distance, method);
}
int64_t CReadOnlyStream::nGetLength() noexcept { return m_element ? m_element->nGetLength(m_error) : -1; }
int64_t CReadOnlyStream::nSeekToEnd() noexcept { return m_element ? m_element->nSeekToEnd(m_error) : -1; }
bool CReadOnlyStream::bReadLineW(char16_t* buffer, uint32_t capacity, bool* truncated, uint32_t flags) noexcept {
  return m_element && m_element->bReadLineW(m_error, buffer, capacity, truncated, flags);
}
const char16_t* CReadOnlyStream::pszPath() noexcept { return m_element ? m_element->pszPath(m_error) : nullptr; }
int64_t CReadOnlyStream::nGetPosition() noexcept { return m_element ? m_element->nGetPosition(m_error) : -1; }
bool CReadOnlyStream::bIsOpen() noexcept { return m_element && m_element->bIsOpen(m_error); }
