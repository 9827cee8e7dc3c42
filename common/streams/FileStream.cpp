#include "common/streams/FileStream.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "common/errors/ModuleMessages.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathHelpers.h"
#include "platform/LastError.h"

namespace {

enum : uint32_t {
  kMsgOpenAlways = 28002,
  kMsgRead = 28003,
  kMsgSetLength = 28004,
  kMsgSeek = 28005,
  kMsgWrite = 28008,
  kMsgFlush = 28001,
  kMsgOpenExisting = 28139,
  kMsgCreateAlways = 28140,
  kMsgLock = 28145,
  kMsgUnlock = 28146,
  kMsgDelete = 28123,
};

// Only the attributes the device stores apply to a created file.
constexpr uint32_t kCreationAttributes = 0x27;

uint32_t nOpenMessage(uint32_t disposition) {
  switch (disposition) {
    case CREATE_ALWAYS: return kMsgCreateAlways;
    case OPEN_EXISTING: return kMsgOpenExisting;
    case OPEN_ALWAYS: return kMsgOpenAlways;
    default: return 0;
  }
}

}  // namespace

CFileStream::CFileStream() noexcept : m_shownPath(m_path) {}

CFileStream::~CFileStream() {
  if (bIsOpen()) platform::CloseFile(m_handle);
  FreeShownPath();
}

void CFileStream::FreeShownPath() noexcept {
  if (m_shownPath != m_path) std::free(m_shownPath);
  m_shownPath = m_path;
}

bool CFileStream::bOpen(const char16_t* path, uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags,
                        bool* created) noexcept {
  if (created) *created = false;
  BeginOperation();
  // A second open would lose the first handle: close it first.
  if (bIsOpen() && platform::CloseFile(m_handle)) m_handle = platform::kInvalidFileHandle;
  if (path && *path && path != m_path) {
    char16_t absolute[kPathBuffer];
    if (nMakeAbsolutePath(path, absolute) > kPathChars) {
      size_t n = std::char_traits<char16_t>::length(path);
      if (n > kMaxPathChars) n = kMaxPathChars;
      std::memcpy(m_path, path, n * sizeof(char16_t));
      m_path[n] = 0;
      ReportFailure(nOpenMessage(disposition), m_handle, platform::kErrorBadPathName);
      platform::SetLastError(platform::kErrorBadPathName);
      return false;
    }
    std::memcpy(m_path, absolute, sizeof absolute);
  }
  m_access = access;
  if (flags == FILE_FLAG_SEQUENTIAL_SCAN) flags = 0;
  const uint32_t attributes = flags & kCreationAttributes;
  platform::FileHandle handle;
  if (disposition == OPEN_ALWAYS) {
    handle = platform::OpenFile(m_path, access, share, OPEN_EXISTING, attributes);
    if (handle != platform::kInvalidFileHandle) {
      platform::SetLastError(platform::kErrorAlreadyExists);
    } else {
      handle = platform::OpenFile(m_path, access, share, OPEN_ALWAYS, attributes);
      if (handle != platform::kInvalidFileHandle && created) *created = true;
    }
  } else {
    handle = platform::OpenFile(m_path, access, share, disposition, attributes);
    if (handle != platform::kInvalidFileHandle && disposition == CREATE_ALWAYS && created) *created = true;
  }
  if (handle == platform::kInvalidFileHandle) {
    uint32_t error = platform::GetLastError();
    ReportFailure(nOpenMessage(disposition), m_handle, error);
    platform::SetLastError(error);
    return false;
  }
  m_handle = handle;
  m_position = 0;
  return true;
}

bool CFileStream::Close() noexcept {
  if (!bIsOpen()) return true;
  if (!platform::CloseFile(m_handle)) return false;
  m_handle = platform::kInvalidFileHandle;
  m_position = 0;
  m_access = 0;
  FreeShownPath();
  return true;
}

bool CFileStream::bReopen(uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags) noexcept {
  Close();
  return bOpen(m_path, access, share, disposition, flags, nullptr);
}

bool CFileStream::bWrite(const void* buffer, uint32_t count, uint32_t* written) noexcept {
  BeginOperation();
  if (written) *written = 0;
  if (count == 0) return true;
  uint32_t done = 0;
  bool ok = platform::WriteFile(m_handle, buffer, count, &done);
  m_position += done;
  if (written) *written = done;
  if (!ok) {
    ReportFailure(kMsgWrite, m_handle);
    if (m_error) m_error->AddFormattedText(u"##(IXStream)-Access=<%x>##", m_access);
  }
  return ok;
}

bool CFileStream::bWriteAt(int64_t position, const void* buffer, uint32_t count, uint32_t* written) noexcept {
  if (position != m_position && !bSeek(position, kSeekBegin)) return false;
  return bWrite(buffer, count, written);
}

bool CFileStream::bRead(void* buffer, uint32_t count, uint32_t* read) noexcept {
  BeginOperation();
  const bool exact = read == nullptr;
  if (read) *read = 0;
  uint32_t got = 0;
  bool ok = platform::ReadFile(m_handle, buffer, count, &got);
  m_position += got;
  if (read) *read = got;
  if (ok && (!exact || got == count)) return true;
  ReportFailure(kMsgRead, m_handle, ok ? 0 : platform::GetLastError());
  if (m_error) {
    m_error->AddFormattedText(u"##(IXStream)-bExact=<%d>##", exact ? 1 : 0);
    m_error->AddFormattedText(u"##(IXStream)-A lire=<%u>, lu=<%u>##", count, got);
  }
  return false;
}

bool CFileStream::bReadAt(int64_t position, void* buffer, uint32_t count, uint32_t* read) noexcept {
  if (position != m_position && !bSeek(position, kSeekBegin)) return false;
  return bRead(buffer, count, read);
}

bool CFileStream::bFileSeek(int64_t distance, uint32_t method, int64_t* newPosition) noexcept {
  BeginOperation();
  uint64_t position = 0;
  if (!platform::SetFilePosition(m_handle, distance, method, &position)) {
    ReportFailure(kMsgSeek, m_handle);
    return false;
  }
  m_position = static_cast<int64_t>(position);
  if (newPosition) *newPosition = m_position;
  return true;
}

bool CFileStream::bSeek(int64_t distance, uint32_t method) noexcept { return bFileSeek(distance, method, nullptr); }

int64_t CFileStream::nGetLength() noexcept {
  BeginOperation();
  uint64_t size = 0;
  if (!platform::GetFileSize(m_handle, &size)) {
    ReportFailure(kMsgSeek, m_handle);
    return -1;
  }
  return static_cast<int64_t>(size);
}

int64_t CFileStream::nSeekToEnd() noexcept {
  int64_t position = -1;
  return bFileSeek(0, kSeekEnd, &position) ? position : -1;
}

bool CFileStream::bFlush() noexcept {
  BeginOperation();
  if (platform::FlushFile(m_handle)) return true;
  ReportFailure(kMsgFlush, m_handle);
  return false;
}

bool CFileStream::bSetLength(int64_t length, uint32_t method) noexcept {
  if (method != kSeekBegin && method != 1) return false;
  if (!bFileSeek(length, method == 0 ? kSeekBegin : kSeekEnd, nullptr)) return false;
  if (platform::SetEndOfFile(m_handle)) return true;
  ReportFailure(kMsgSetLength, m_handle);
  return false;
}

bool CFileStream::bGrowBy(int64_t count) noexcept {
  const uint8_t zero = 0;
  return bSeek(count - 1, kSeekEnd) && bWrite(&zero, 1, nullptr);
}

bool CFileStream::bLock(int64_t offset, int64_t length) noexcept {
  BeginOperation();
  if (bLockPrimitive(offset, length)) return true;
  ReportFailure(0, m_handle);
  if (m_error)
    m_error->PrependResourceError(VmModuleInfo(), kMsgLock, m_shownPath, static_cast<uintptr_t>(offset & 0xFFFFFFFF),
                                  static_cast<uintptr_t>(length & 0xFFFFFFFF));
  return false;
}

bool CFileStream::bUnlock(int64_t offset, int64_t length) noexcept {
  BeginOperation();
  if (bUnlockPrimitive(offset, length)) return true;
  ReportFailure(0, m_handle);
  if (m_error)
    m_error->PrependResourceError(VmModuleInfo(), kMsgUnlock, m_shownPath,
                                  static_cast<uintptr_t>(offset & 0xFFFFFFFF),
                                  static_cast<uintptr_t>(length & 0xFFFFFFFF));
  return false;
}

bool CFileStream::bLockPrimitive(int64_t offset, int64_t length) noexcept {
  if (offset < 0 || length <= 0) return false;
  // A file open only for reading can hold a shared range, which still
  // keeps every writer out.
  const bool exclusive = (m_access & platform::kFileAccessWrite) != 0;
  return platform::LockFileRange(m_handle, uint64_t(offset), uint64_t(length), exclusive);
}

bool CFileStream::bUnlockPrimitive(int64_t offset, int64_t length) noexcept {
  if (offset < 0 || length <= 0) return false;
  return platform::UnlockFileRange(m_handle, uint64_t(offset), uint64_t(length));
}

bool CFileStream::bSetPath(const char16_t* path) noexcept {
  FreeShownPath();
  if (!path) return true;
  size_t n = std::char_traits<char16_t>::length(path);
  auto* copy = static_cast<char16_t*>(std::malloc((n + 1) * sizeof(char16_t)));
  if (!copy) return false;
  std::memcpy(copy, path, (n + 1) * sizeof(char16_t));
  m_shownPath = copy;
  return true;
}

bool CFileStream::bCopyRangeToNewFile(const char16_t* path, int64_t position, int64_t count) noexcept {
  if (!bSeek(position, kSeekBegin)) return false;
  auto* target = new (std::nothrow) CFileStream();
  if (!target) return false;
  bool ok = target->bOpen(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, CREATE_ALWAYS,
                          FILE_FLAG_RANDOM_ACCESS, nullptr);
  if (ok && !bCopyTo(target, count)) {
    ok = false;
    if (m_error && target->pGetError() && target->pGetError()->bIsError()) m_error->Assign(target->pGetError());
    target->Close();
    bDeleteFile(target->pszPath(), nullptr);
  } else if (!ok && m_error && target->pGetError()) {
    m_error->Assign(target->pGetError());
  }
  target->Release();
  return ok;
}

bool CFileStream::bAppendRangeOfFile(const char16_t* path, int64_t position, int64_t count) noexcept {
  if (nSeekToEnd() < 0) return false;
  auto* source = new (std::nothrow) CFileStream();
  if (!source) return false;
  bool ok = source->bOpen(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                          FILE_FLAG_RANDOM_ACCESS, nullptr) &&
            source->bSeek(position, kSeekBegin) && source->bCopyTo(this, count);
  if (!ok && m_error && source->pGetError() && source->pGetError()->bIsError()) m_error->Assign(source->pGetError());
  source->Release();
  return ok;
}

bool bDeleteFile(const char16_t* path, CXError* error) noexcept {
  bool ok = path && platform::DeleteFile(path);
  if (!bBeginSystemError(ok, error)) return ok;
  error->SetModule(VmModuleInfo(), true);
  error->SetResourceError(VmModuleInfo(), kMsgDelete, path ? path : u"");
  error->SetInfoItem(EIT_SRCFILE, path ? path : u"");
  return false;
}
