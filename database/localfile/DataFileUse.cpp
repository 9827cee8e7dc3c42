// The use byte of a data file: every open data file object holds it
// shared through a handle of its own, so that a reindex by copy, which
// rebuilds the file under another name and exchanges it, can take the
// file for itself against every other program, and no program opens the
// file while it is being copied.
#include "common/errors/CXError.h"
#include "common/streams/FileStream.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "platform/LastError.h"

namespace {

[[noreturn]] void RaiseSystemError(const std::u16string& path, uint32_t systemError, int32_t level) {
  _CXErrorModule7 error;
  error.Error().SetSystemError(systemError);
  error.Error().FormatSystemMessage();
  error.Error().nLevel = level;
  error.Error().SetInfoItem(EIT_PATHFIC, path.c_str());
  throw error;
}

bool bLockUse(platform::FileHandle handle, bool exclusive) noexcept {
  return platform::LockFileRange(handle, uint64_t(kUseLockByte), 1, exclusive);
}

// A handle that only queries the file takes no part in the sharing of
// this process's handles; the one that holds the byte for sole use leaves
// the file free to be exchanged.
platform::FileHandle OpenUseHandle(const std::u16string& path, uint32_t share = 0) noexcept {
  return platform::OpenFile(path, 0, platform::kFileShareRead | platform::kFileShareWrite | share,
                            platform::kOpenExisting, 0);
}

}  // namespace

void CDataFile::JoinUsers() {
  m_useHandle = OpenUseHandle(m_path);
  uint32_t failure = platform::GetLastError();
  if (m_useHandle != platform::kInvalidFileHandle) {
    if (bLockUse(m_useHandle, false)) {
      if (bReachesOneFile()) return;
      // A reindex by copy exchanged the file while it was being opened.
      failure = platform::kErrorSharingViolation;
    } else {
      failure = platform::GetLastError();
      LeaveUsers();
      // A host that cannot lock leaves the file unguarded, as its records are.
      if (failure != platform::kErrorLockViolation) return;
      failure = platform::kErrorSharingViolation;
    }
  }
  Close();
  RaiseSystemError(m_path, failure, kErrorLevelError);
}

// The stream and the use handle are opened by name one after the other,
// and the byte is taken after both: the stream, the use handle and the
// name must still reach one file once the byte is held, or this object
// would be left on old data that an exchange is about to delete. The
// name is looked at last, so an exchange after it sees the byte held.
bool CDataFile::bReachesOneFile() const noexcept {
  const auto* file = dynamic_cast<const CFileStream*>(m_stream.pInner());
  if (!file) return true;
  platform::FileIdentity stream, use, named;
  return platform::GetFileIdentity(file->Handle(), &stream) && platform::GetFileIdentity(m_useHandle, &use) &&
         platform::GetPathIdentity(m_path, &named) && stream == use && use == named;
}

void CDataFile::LeaveUsers() noexcept {
  if (m_useHandle == platform::kInvalidFileHandle) return;
  platform::CloseFile(m_useHandle);
  m_useHandle = platform::kInvalidFileHandle;
}

void CDataFile::TakeSoleUse() {
  // Without a use byte (a host that cannot lock) there is nothing to take.
  if (m_useHandle == platform::kInvalidFileHandle) return;
  platform::UnlockFileRange(m_useHandle, uint64_t(kUseLockByte), 1);
  if (bLockUse(m_useHandle, true)) return;
  bLockUse(m_useHandle, false);
  RaiseInUse(m_path);
}

bool CDataFile::bHasUsers(const std::u16string& path) noexcept {
  const platform::FileHandle handle = OpenUseHandle(path);
  if (handle == platform::kInvalidFileHandle) return false;
  const bool held = !bLockUse(handle, true) && platform::GetLastError() == platform::kErrorLockViolation;
  platform::CloseFile(handle);
  return held;
}

platform::FileHandle CDataFile::HoldSoleUse(const std::u16string& path) noexcept {
  const platform::FileHandle handle = OpenUseHandle(path, platform::kFileShareDelete);
  if (handle == platform::kInvalidFileHandle || bLockUse(handle, true)) return handle;
  platform::CloseFile(handle);
  return platform::kInvalidFileHandle;
}

void CDataFile::RaiseInUse(const std::u16string& path) {
  RaiseSystemError(path, platform::kErrorSharingViolation, kErrorLevelWarning);
}

void CDataFile::EndSoleUse() noexcept {
  if (m_useHandle == platform::kInvalidFileHandle) return;
  platform::UnlockFileRange(m_useHandle, uint64_t(kUseLockByte), 1);
  bLockUse(m_useHandle, false);
}
