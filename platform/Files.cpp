/*
 * Provides handle-based and path-based file operations, with sharing modes and byte-range locks,
 * on top of the host's file-system calls. Path functions turn a device path into a host path
 * first; handle functions look up the shared OpenFileState in gFiles. Failures are reported
 * through the last-error value plus a false or invalid result. Opening, deleting, moving and
 * swapping hold gOpenMutex, so a check against the open handles and the host change that follows
 * form one step within the process. The mutex in each open file guards its position and its list
 * of locks.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/DevicePaths.h"
#include "platform/FileMetadata.h"
#include "platform/FileSystemCalls.h"
#include "platform/HandleTable.h"
#include "platform/HostText.h"
#include "platform/LastError.h"

namespace platform {

namespace {

struct LockedRange {
  uint64_t offset;
  uint64_t length;
  bool exclusive;

  // Ranges are half-open: 0 to 100 and a range of 50 starting at 100 only touch, since 100 < 100
  // is false. The sums cannot wrap for ranges that passed ValidRange.
  bool Overlaps(uint64_t otherOffset, uint64_t otherLength) const {
    return offset < otherOffset + otherLength && otherOffset < offset + length;
  }
};

// Device and inode identify the file whatever name it was opened by, so two hard links count as
// one file. Everything except position and locks is set before the handle is registered and stays
// fixed, so it is read without the mutex.
struct OpenFileState {
  int fd = -1;
  uint32_t access = 0;
  uint32_t share = 0;
  dev_t device = 0;
  ino_t inode = 0;
  std::string hostPath;
  std::mutex mutex;  // guards position and locks
  uint64_t position = 0;
  std::vector<LockedRange> locks;

  bool Is(dev_t otherDevice, ino_t otherInode) const { return device == otherDevice && inode == otherInode; }
};

// Lookups hand out shared pointers, so the state outlives a handle that another thread removes in
// the middle of an operation.
HandleTable<OpenFileState> gFiles;
// Serialises opening so the sharing check and the registration of a handle
// happen together.
std::mutex gOpenMutex;

const FileSystemCalls& Calls() { return CurrentFileSystemCalls(); }

// Returns false so a caller can fail in one expression; functions that return a handle drop the
// false with the comma operator.
bool FailWith(uint32_t error) {
  SetLastError(error);
  return false;
}

// Call it directly after the failing host call, before anything else can change errno.
bool FailFromErrno() {
  SetLastErrorFromErrno(errno);
  return false;
}

bool StatHost(const std::string& path, struct statx* info) {
  return Calls().stat(AT_FDCWD, path.c_str(), 0, info) == 0;
}

// The empty path with AT_EMPTY_PATH queries the descriptor itself, so the answer holds even if the
// file's name has changed since it was opened.
bool StatOpen(int fd, struct statx* info) { return Calls().stat(fd, "", AT_EMPTY_PATH, info) == 0; }

dev_t DeviceOf(const struct statx& info) { return makedev(info.stx_dev_major, info.stx_dev_minor); }

// Whether a handle of this process that does not let its file be moved or
// deleted holds the file.
bool IsOpenInProcess(const struct statx& info) {
  // Callers hold gOpenMutex, so no handle can be registered between this check and their unlink or
  // rename.
  const dev_t device = DeviceOf(info);
  return gFiles.Any([&](const OpenFileState& file) {
    return file.Is(device, info.stx_ino) && !(file.share & kFileShareDelete);
  });
}

// Resolves a path that must name an existing entry: 3 / 2 otherwise.
bool ResolveExisting(std::u16string_view devicePath, HostPath* host) {
  if (!ResolveDevicePath(devicePath, host)) return false;
  // The parent comes first: in a missing folder the entry is missing too, and the caller should
  // learn which of the two it was.
  if (!host->parentExists) return FailWith(kErrorPathNotFound);
  if (!host->exists) return FailWith(kErrorFileNotFound);
  return true;
}

bool IsReadOnly(const std::string& hostPath) {
  EntryInfo info;
  // A failed query counts as not read-only, which leaves it to the host call that follows to
  // report the problem.
  return QueryEntryInfo(hostPath, &info) && (info.attributes & kFileAttributeReadOnly);
}

// Whether an existing handle and a new one may both be open. Handles that
// only query the file take no part in sharing.
bool SharesWith(const OpenFileState& open, uint32_t access, uint32_t share) {
  if (open.access == 0 || access == 0) return true;
  auto allows = [](uint32_t shareMode, uint32_t wanted) {
    return (!(wanted & kFileAccessRead) || (shareMode & kFileShareRead)) &&
           (!(wanted & kFileAccessWrite) || (shareMode & kFileShareWrite));
  };
  // Both directions must hold. If the open handle reads and shares only reading, a new handle that
  // wants to write is refused by the first test; if the new one reads but shares nothing, the
  // second test refuses it.
  return allows(open.share, access) && allows(share, open.access);
}

// Opens read-write when the host allows it, so byte-range locks of either
// kind work on any handle; the handle's access is enforced by this layer.
int OpenHost(const std::string& path, uint32_t access, int createFlags) {
  int fd = Calls().open(path.c_str(), O_RDWR | createFlags, 0666);
  // Only refusals that writing can cause are worth a second try: missing permission, a read-only
  // mount or a program that is running. Other errors are returned as they are.
  if (fd >= 0 || (errno != EACCES && errno != EROFS && errno != ETXTBSY)) return fd;
  // Access 0, a handle that only queries, falls to O_RDONLY because the host has no mode without
  // access.
  int exact = (access & kFileAccessWrite) ? ((access & kFileAccessRead) ? O_RDWR : O_WRONLY) : O_RDONLY;
  return Calls().open(path.c_str(), exact | createFlags, 0666);
}

bool ValidOpenArguments(uint32_t access, uint32_t share, uint32_t disposition) {
  if (access & ~(kFileAccessRead | kFileAccessWrite)) return false;
  if (share & ~(kFileShareRead | kFileShareWrite | kFileShareDelete)) return false;
  // Relies on the disposition constants being consecutive from kCreateNew to kTruncateExisting.
  if (disposition < kCreateNew || disposition > kTruncateExisting) return false;
  return disposition != kTruncateExisting || (access & kFileAccessWrite);
}

// The caller must hold gOpenMutex. Cheap checks on the resolved path come first, then the host
// open, then checks on the descriptor itself. Failures found after the open are collected in error
// instead of being returned at once, so that they share the one close near the end.
FileHandle OpenFileUnlocked(std::u16string_view devicePath, uint32_t access, uint32_t share,
                            uint32_t disposition, uint32_t attributes) {
  if (!ValidOpenArguments(access, share, disposition)) return FailWith(kErrorInvalidParameter), kInvalidFileHandle;
  HostPath host;
  if (!ResolveDevicePath(devicePath, &host)) return kInvalidFileHandle;
  if (!host.parentExists) return FailWith(kErrorPathNotFound), kInvalidFileHandle;
  bool mustExist = disposition == kOpenExisting || disposition == kTruncateExisting;
  if (mustExist && !host.exists) return FailWith(kErrorFileNotFound), kInvalidFileHandle;
  if (disposition == kCreateNew && host.exists) return FailWith(kErrorFileExists), kInvalidFileHandle;
  // O_TRUNC is never passed to the host, because the open would then empty a file before the
  // sharing check could refuse it. The ftruncate below does the work once sharing is settled, and
  // skips files that are already empty.
  bool truncates = disposition == kCreateAlways || disposition == kTruncateExisting;
  // Truncating counts as writing even if the handle asks only to read. The test is made here
  // because the host may let a privileged user open a file whose mode bits forbid writing.
  if (host.exists && (access & kFileAccessWrite || truncates) && IsReadOnly(host.path)) {
    return FailWith(kErrorAccessDenied), kInvalidFileHandle;
  }

  // O_EXCL lets the host refuse a name that another process created after the path was resolved;
  // the EEXIST it gives is reported like the check above.
  int createFlags = disposition == kCreateNew ? O_CREAT | O_EXCL : mustExist ? 0 : O_CREAT;
  int fd = OpenHost(host.path, access, createFlags);
  if (fd < 0) {
    SetLastError(errno == EEXIST ? kErrorFileExists : ErrorFromErrno(errno));
    return kInvalidFileHandle;
  }
  auto file = std::make_shared<OpenFileState>();
  file->fd = fd;
  file->access = access;
  file->share = share;
  file->hostPath = host.path;
  struct statx info;
  uint32_t error = kErrorSuccess;
  if (!StatOpen(fd, &info)) {
    error = ErrorFromErrno(errno);
  } else if (S_ISDIR(info.stx_mode)) {
    error = kErrorAccessDenied;
  } else {
    file->device = DeviceOf(info);
    file->inode = info.stx_ino;
    // The new state is not in gFiles yet, so the scan meets only earlier handles and cannot
    // conflict with itself.
    if (gFiles.Any([&](const OpenFileState& open) {
          return open.Is(file->device, file->inode) && !SharesWith(open, access, share);
        })) {
      error = kErrorSharingViolation;
    } else if (truncates && info.stx_size != 0 && Calls().ftruncate(fd, 0) != 0) {
      error = ErrorFromErrno(errno);
    }
  }
  if (error == kErrorSuccess && !host.exists && (attributes & kStoredAttributes)) {
    // The new file keeps its attributes even where the host cannot store them all.
    WriteStoredMetadata(host.path, {attributes & kStoredAttributes, 0});
    // Mode bits are checked when a file is opened, so the descriptor already held can still write
    // to the file just made read-only.
    if (attributes & kFileAttributeReadOnly) Calls().chmod(host.path.c_str(), 0444);
  }
  if (error != kErrorSuccess) {
    Calls().close(fd);
    return FailWith(error), kInvalidFileHandle;
  }
  // A successful open also sets the last error: kCreateAlways and kOpenAlways report that the file
  // was already there. Callers must judge success by the handle, not by this value.
  bool existed = host.exists && (disposition == kCreateAlways || disposition == kOpenAlways);
  SetLastError(existed ? kErrorAlreadyExists : kErrorSuccess);
  return gFiles.Add(std::move(file));
}

// Null means an unknown handle or one that lacks any of the requested bits. The host descriptor is
// often open for both reading and writing, so this test is what holds a handle to the access it
// was opened with.
std::shared_ptr<OpenFileState> FindWithAccess(FileHandle handle, uint32_t access) {
  std::shared_ptr<OpenFileState> file = gFiles.Find(handle);
  if (file && (file->access & access) != access) {
    SetLastError(kErrorAccessDenied);
    return nullptr;
  }
  return file;
}

bool ValidRange(uint64_t offset, uint64_t length) {
  // Zero is refused because to fcntl a length of 0 means up to the end of the file. Testing offset
  // first keeps INT64_MAX - offset from wrapping, and the sum then fits the signed off_t.
  return length != 0 && offset <= static_cast<uint64_t>(INT64_MAX) && length <= INT64_MAX - offset;
}

// F_OFD_SETLK locks belong to the open file description, not the process, so two handles of this
// process conflict with each other, and closing one leaves the locks of the other in place. The
// call does not wait: a conflict fails at once.
int ApplyLock(int fd, short type, uint64_t offset, uint64_t length) {
  // The braces zero the structure; these commands require l_pid to be 0.
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = static_cast<off_t>(offset);
  range.l_len = static_cast<off_t>(length);
  return Calls().lock(fd, F_OFD_SETLK, &range);
}

}  // namespace

FileHandle OpenFile(std::u16string_view devicePath, uint32_t access, uint32_t share, uint32_t disposition,
                    uint32_t attributes) noexcept {
  try {
    std::lock_guard lock(gOpenMutex);
    return OpenFileUnlocked(devicePath, access, share, disposition, attributes);
  } catch (...) {
    SetLastError(kErrorNotEnoughMemory);
    return kInvalidFileHandle;
  }
}

bool CloseFile(FileHandle handle) noexcept {
  // The handle leaves the table before the descriptor is closed, so later lookups no longer find
  // it.
  std::shared_ptr<OpenFileState> file = gFiles.Remove(handle);
  if (!file) return false;
  std::lock_guard lock(file->mutex);
  return Calls().close(file->fd) == 0 || FailFromErrno();
}

bool ReadFile(FileHandle handle, void* buffer, uint32_t size, uint32_t* bytesRead) noexcept {
  uint32_t done = 0;
  if (bytesRead) *bytesRead = 0;
  std::shared_ptr<OpenFileState> file = FindWithAccess(handle, kFileAccessRead);
  if (!file) return false;
  if (!buffer && size != 0) return FailWith(kErrorInvalidParameter);
  std::lock_guard lock(file->mutex);
  // A short read is not taken for the end; only a count of 0 is. With 40 bytes left and 100
  // requested, one pass gets 40, the next gets 0, and the call succeeds with 40. Reading at the
  // end succeeds with 0 bytes.
  while (done < size) {
    ssize_t count = Calls().pread(file->fd, static_cast<char*>(buffer) + done, size - done,
                                  static_cast<off_t>(file->position + done));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      // Bytes that arrived before the failure still count: the position moves past them and the
      // caller is told how many there were.
      file->position += done;
      if (bytesRead) *bytesRead = done;
      SetLastError(errno == EIO ? kErrorReadFault : ErrorFromErrno(errno));
      return false;
    }
    if (count == 0) break;
    done += static_cast<uint32_t>(count);
  }
  file->position += done;
  if (bytesRead) *bytesRead = done;
  return true;
}

bool WriteFile(FileHandle handle, const void* buffer, uint32_t size, uint32_t* bytesWritten) noexcept {
  uint32_t done = 0;
  if (bytesWritten) *bytesWritten = 0;
  std::shared_ptr<OpenFileState> file = FindWithAccess(handle, kFileAccessWrite);
  if (!file) return false;
  if (!buffer && size != 0) return FailWith(kErrorInvalidParameter);
  std::lock_guard lock(file->mutex);
  uint32_t error = kErrorSuccess;
  while (done < size) {
    ssize_t count = Calls().pwrite(file->fd, static_cast<const char*>(buffer) + done, size - done,
                                   static_cast<off_t>(file->position + done));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      // A write that makes no progress means the storage is full.
      error = count == 0 ? kErrorDiskFull : ErrorFromErrno(errno);
      break;
    }
    done += static_cast<uint32_t>(count);
  }
  // Runs after failures too. If 60 of 100 bytes are written from position 10 and the disk then
  // fills up, the position becomes 70, bytesWritten is 60 and the result is false.
  file->position += done;
  if (bytesWritten) *bytesWritten = done;
  return error == kErrorSuccess || FailWith(error);
}

bool bWriteWholeFile(std::u16string_view devicePath, const void* bytes, uint32_t size) noexcept {
  // Sharing nothing keeps other handles of this process from reading or writing the file while it
  // is half written.
  const FileHandle file = OpenFile(devicePath, kFileAccessWrite, 0, kCreateAlways, kFileAttributeNormal);
  if (file == kInvalidFileHandle) return false;
  uint32_t written = 0;
  const bool done = WriteFile(file, bytes, size, &written) && written == size;
  // CloseFile stands first so that the handle is closed even when the write failed. The file then
  // stays, with whatever was written.
  return CloseFile(file) && done;
}

bool SetFilePosition(FileHandle handle, int64_t distance, uint32_t origin, uint64_t* newPosition) noexcept {
  std::shared_ptr<OpenFileState> file = gFiles.Find(handle);
  if (!file) return false;
  std::lock_guard lock(file->mutex);
  int64_t base = 0;
  if (origin == kFileCurrent) {
    base = static_cast<int64_t>(file->position);
  } else if (origin == kFileEnd) {
    struct statx info;
    if (!StatOpen(file->fd, &info)) return FailFromErrno();
    base = static_cast<int64_t>(info.stx_size);
  } else if (origin != kFileBegin) {
    return FailWith(kErrorInvalidParameter);
  }
  int64_t target;
  // Positions past the end are allowed and do not change the file by themselves. Going back 10
  // from the end of a 4-byte file gives -6, which is refused and leaves the position as it was.
  if (__builtin_add_overflow(base, distance, &target) || target < 0) return FailWith(kErrorInvalidParameter);
  file->position = static_cast<uint64_t>(target);
  if (newPosition) *newPosition = file->position;
  return true;
}

bool GetFileSize(FileHandle handle, uint64_t* size) noexcept {
  std::shared_ptr<OpenFileState> file = gFiles.Find(handle);
  if (!file) return false;
  struct statx info;
  if (!StatOpen(file->fd, &info)) return FailFromErrno();
  *size = info.stx_size;
  return true;
}

bool FlushFile(FileHandle handle) noexcept {
  std::shared_ptr<OpenFileState> file = gFiles.Find(handle);
  if (!file) return false;
  if (Calls().fsync(file->fd) == 0) return true;
  // The host uses EIO for both directions; here it becomes a write fault, while ReadFile turns it
  // into a read fault.
  return FailWith(errno == EIO ? kErrorWriteFault : ErrorFromErrno(errno));
}

bool SetEndOfFile(FileHandle handle) noexcept {
  std::shared_ptr<OpenFileState> file = FindWithAccess(handle, kFileAccessWrite);
  if (!file) return false;
  std::lock_guard lock(file->mutex);
  if (file->position > static_cast<uint64_t>(INT64_MAX)) return FailWith(kErrorInvalidParameter);
  // Cuts the file at the current position or extends it with zeros up to there; the position
  // itself does not move.
  return Calls().ftruncate(file->fd, static_cast<off_t>(file->position)) == 0 || FailFromErrno();
}

bool LockFileRange(FileHandle handle, uint64_t offset, uint64_t length, bool exclusive) noexcept {
  try {
    std::shared_ptr<OpenFileState> file = gFiles.Find(handle);
    if (!file) return false;
    if (!ValidRange(offset, length)) return FailWith(kErrorInvalidParameter);
    std::lock_guard lock(file->mutex);
    // The handle's own ranges must be checked here, because the host never sees a conflict within
    // one open file and would simply convert the old lock. Shared ranges may overlap each other;
    // an overlap with an exclusive one on either side is refused.
    for (const LockedRange& own : file->locks) {
      if (own.Overlaps(offset, length) && (exclusive || own.exclusive)) return FailWith(kErrorLockViolation);
    }
    if (ApplyLock(file->fd, exclusive ? F_WRLCK : F_RDLCK, offset, length) != 0) {
      // POSIX allows either code for a range that someone else holds.
      return FailWith(errno == EAGAIN || errno == EACCES ? kErrorLockViolation : ErrorFromErrno(errno));
    }
    file->locks.push_back({offset, length, exclusive});
    return true;
  } catch (...) {
    return FailWith(kErrorNotEnoughMemory);
  }
}

bool UnlockFileRange(FileHandle handle, uint64_t offset, uint64_t length) noexcept {
  std::shared_ptr<OpenFileState> file = gFiles.Find(handle);
  if (!file) return false;
  std::lock_guard lock(file->mutex);
  // Only a range locked with exactly this offset and length can be unlocked; a part of it, or two
  // neighbours together, is reported as not locked.
  auto found = std::find_if(file->locks.begin(), file->locks.end(), [&](const LockedRange& own) {
    return own.offset == offset && own.length == length;
  });
  if (found == file->locks.end()) return FailWith(kErrorNotLocked);
  if (ApplyLock(file->fd, F_UNLCK, offset, length) != 0) return FailFromErrno();
  // Removed before the loop, or the loop would lock the range again. With shared ranges 0 to 100
  // and 50 to 150, unlocking the first also frees 50 to 100 on the host, and the loop locks 50 to
  // 150 anew.
  file->locks.erase(found);
  // The host merges overlapping shared ranges of one handle; take back the
  // parts of the handle's other ranges the unlock released.
  for (const LockedRange& own : file->locks) {
    if (own.Overlaps(offset, length)) ApplyLock(file->fd, own.exclusive ? F_WRLCK : F_RDLCK, own.offset, own.length);
  }
  return true;
}

bool GetFileIdentity(FileHandle handle, FileIdentity* identity) noexcept {
  std::shared_ptr<OpenFileState> file = gFiles.Find(handle);
  if (!file) return false;
  *identity = {uint64_t(file->device), uint64_t(file->inode)};
  return true;
}

bool GetPathIdentity(std::u16string_view devicePath, FileIdentity* identity) noexcept {
  try {
    HostPath host;
    struct statx info;
    if (!ResolveExisting(devicePath, &host)) return false;
    if (!StatHost(host.path, &info)) return FailFromErrno();
    *identity = {uint64_t(DeviceOf(info)), uint64_t(info.stx_ino)};
    return true;
  } catch (...) {
    return FailWith(kErrorNotEnoughMemory);
  }
}

bool GetFileTimes(FileHandle handle, uint64_t* creation, uint64_t* lastAccess, uint64_t* lastWrite) noexcept {
  std::shared_ptr<OpenFileState> file = gFiles.Find(handle);
  if (!file) return false;
  EntryInfo info;
  if (!QueryEntryInfo(file->hostPath, &info)) return FailFromErrno();
  if (creation) *creation = info.creationTime;
  if (lastAccess) *lastAccess = info.lastAccessTime;
  if (lastWrite) *lastWrite = info.lastWriteTime;
  return true;
}

bool SetFileTimes(FileHandle handle, const uint64_t* creation, const uint64_t* lastAccess,
                  const uint64_t* lastWrite) noexcept {
  std::shared_ptr<OpenFileState> file = FindWithAccess(handle, kFileAccessWrite);
  if (!file) return false;
  if (creation) {
    // The host has no call to set a creation time, so it goes into the stored metadata. Reading
    // that first keeps the stored attributes from being lost.
    StoredMetadata metadata = ReadStoredMetadata(file->hostPath);
    metadata.creationTime = *creation;
    if (!WriteStoredMetadata(file->hostPath, metadata)) return false;
  }
  if (!lastAccess && !lastWrite) return true;
  struct timespec times[2];
  // UTIME_OMIT leaves a time the caller did not pass unchanged.
  times[0] = lastAccess ? HostTimeFromFileTime(*lastAccess) : timespec{0, UTIME_OMIT};
  times[1] = lastWrite ? HostTimeFromFileTime(*lastWrite) : timespec{0, UTIME_OMIT};
  return Calls().setTimes(file->fd, nullptr, times) == 0 || FailFromErrno();
}

bool DeleteFile(std::u16string_view devicePath) noexcept {
  try {
    HostPath host;
    if (!ResolveExisting(devicePath, &host)) return false;
    struct statx info;
    if (!StatHost(host.path, &info)) return FailFromErrno();
    // Unlinking depends on the rights to the folder, not to the file, so the host would delete a
    // read-only file without complaint.
    if (S_ISDIR(info.stx_mode) || IsReadOnly(host.path)) return FailWith(kErrorAccessDenied);
    std::lock_guard lock(gOpenMutex);
    if (IsOpenInProcess(info)) return FailWith(kErrorSharingViolation);
    return Calls().unlink(host.path.c_str()) == 0 || FailFromErrno();
  } catch (...) {
    return FailWith(kErrorNotEnoughMemory);
  }
}

bool MoveFile(std::u16string_view from, std::u16string_view to) noexcept {
  try {
    HostPath source, target;
    if (!ResolveExisting(from, &source) || !ResolveDevicePath(to, &target)) return false;
    if (!target.parentExists) return FailWith(kErrorPathNotFound);
    struct statx sourceInfo, targetInfo;
    if (!StatHost(source.path, &sourceInfo)) return FailFromErrno();
    std::string targetPath = target.path;
    if (target.exists) {
      // An existing target is accepted only if it is the source itself, found under another
      // spelling.
      bool sameEntry = StatHost(target.path, &targetInfo) && targetInfo.stx_ino == sourceInfo.stx_ino &&
                       targetInfo.stx_dev_major == sourceInfo.stx_dev_major &&
                       targetInfo.stx_dev_minor == sourceInfo.stx_dev_minor;
      if (!sameEntry) return FailWith(kErrorAlreadyExists);
      // A change of case only: rename to the name as given.
      std::u16string normalized;
      NormalizeDevicePath(to, &normalized);
      HostPath folder;
      // Only the folder is resolved, and the last part is added as the caller spelled it. When the
      // only separator is at index 0, max keeps that one character, so the folder is the root and
      // not an empty path.
      ResolveDevicePath(normalized.substr(0, std::max<size_t>(normalized.rfind(u'\\'), 1)), &folder);
      targetPath = folder.path + "/" + ToHostText(normalized.substr(normalized.rfind(u'\\') + 1));
    }
    std::lock_guard lock(gOpenMutex);
    // The test applies to files only; a folder is not checked for open handles.
    if (!S_ISDIR(sourceInfo.stx_mode) && IsOpenInProcess(sourceInfo)) return FailWith(kErrorSharingViolation);
    // RENAME_NOREPLACE makes the host refuse a target that appeared after the path was resolved,
    // instead of overwriting it.
    if (Calls().rename(source.path.c_str(), targetPath.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return FailWith(kErrorAlreadyExists);
    return FailFromErrno();
  } catch (...) {
    return FailWith(kErrorNotEnoughMemory);
  }
}

bool SwapFiles(std::u16string_view first, std::u16string_view second) noexcept {
  try {
    HostPath a, b;
    if (!ResolveExisting(first, &a) || !ResolveExisting(second, &b)) return false;
    struct statx aInfo, bInfo;
    if (!StatHost(a.path, &aInfo) || !StatHost(b.path, &bInfo)) return FailFromErrno();
    if (S_ISDIR(aInfo.stx_mode) || S_ISDIR(bInfo.stx_mode)) return FailWith(kErrorAccessDenied);
    std::lock_guard lock(gOpenMutex);
    if (IsOpenInProcess(aInfo) || IsOpenInProcess(bInfo)) return FailWith(kErrorSharingViolation);
    // The exchange is a single step on the host, so neither name is missing at any moment.
    if (Calls().rename(a.path.c_str(), b.path.c_str(), RENAME_EXCHANGE) == 0) return true;
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) return FailWith(kErrorNotSupported);
    return FailFromErrno();
  } catch (...) {
    return FailWith(kErrorNotEnoughMemory);
  }
}

bool CopyFile(std::u16string_view from, std::u16string_view to, bool failIfExists) noexcept {
  try {
    // While this handle is open, copying a file onto itself fails before anything is truncated:
    // the target is opened sharing nothing, which conflicts with the read access held here.
    FileHandle source = OpenFile(from, kFileAccessRead, kFileShareRead | kFileShareWrite, kOpenExisting, 0);
    if (source == kInvalidFileHandle) return false;
    uint32_t attributes = GetFileAttributes(from) & kStoredAttributes;
    uint64_t lastWrite = 0;
    GetFileTimes(source, nullptr, nullptr, &lastWrite);
    FileHandle target = OpenFile(to, kFileAccessWrite, 0, failIfExists ? kCreateNew : kCreateAlways,
                                 attributes & ~kFileAttributeReadOnly);
    if (target == kInvalidFileHandle) {
      // Saved first, since closing the source may replace the last error.
      uint32_t error = GetLastError();
      CloseFile(source);
      return FailWith(error);
    }
    std::vector<char> buffer(64 * 1024);
    uint32_t count = 0;
    bool ok = true;
    // Ends on a successful read of 0 bytes. A file of 150 KiB takes reads of 65536, 65536 and
    // 22528 bytes, then the empty one.
    while (ok && (ok = ReadFile(source, buffer.data(), buffer.size(), &count)) && count != 0) {
      ok = WriteFile(target, buffer.data(), count, nullptr);
    }
    // Set after the last write, because each write would move the time forward again.
    ok = ok && SetFileTimes(target, nullptr, nullptr, &lastWrite);
    uint32_t error = GetLastError();
    CloseFile(source);
    CloseFile(target);
    if (!ok) {
      // Must follow the closing of target: that handle does not share deletion, so DeleteFile
      // would refuse with a sharing violation.
      DeleteFile(to);
      return FailWith(error);
    }
    // Read-only last, so the copy could be written.
    return !(attributes & kFileAttributeReadOnly) || SetFileAttributes(to, attributes);
  } catch (...) {
    return FailWith(kErrorNotEnoughMemory);
  }
}

uint32_t GetFileAttributes(std::u16string_view devicePath) noexcept {
  try {
    HostPath host;
    EntryInfo info;
    if (!ResolveExisting(devicePath, &host)) return kInvalidFileAttributes;
    if (!QueryEntryInfo(host.path, &info)) return SetLastErrorFromErrno(errno), kInvalidFileAttributes;
    return info.attributes;
  } catch (...) {
    SetLastError(kErrorNotEnoughMemory);
    return kInvalidFileAttributes;
  }
}

bool SetFileAttributes(std::u16string_view devicePath, uint32_t attributes) noexcept {
  try {
    HostPath host;
    if (!ResolveExisting(devicePath, &host)) return false;
    struct statx info;
    if (!StatHost(host.path, &info)) return FailFromErrno();
    // Read so that the stored creation time can be written back together with the new attributes.
    StoredMetadata metadata = ReadStoredMetadata(host.path);
    uint32_t stored = attributes & kStoredAttributes;
    // Without an extended attribute the mode bits still carry read-only.
    if (metadata.attributes != stored && !WriteStoredMetadata(host.path, {stored, metadata.creationTime}) &&
        (stored & ~kFileAttributeReadOnly)) {
      return false;
    }
    mode_t mode = info.stx_mode & 07777;
    // Setting read-only removes write permission for everyone, clearing it gives it back to the
    // owner alone: 0664 becomes 0444 and then 0644.
    mode = (attributes & kFileAttributeReadOnly) ? mode & ~0222 : mode | S_IWUSR;
    return Calls().chmod(host.path.c_str(), mode) == 0 || FailFromErrno();
  } catch (...) {
    return FailWith(kErrorNotEnoughMemory);
  }
}

}  // namespace platform
