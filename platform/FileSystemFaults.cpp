/*
 * Wraps a table of file-system calls in functions that can fail on demand. The injector copies the
 * table in use into the shared gState and installs kFaultCalls. From then on a call enters its
 * wrapper, passes Proceed, which counts it and applies the simulated power cut, meets the write,
 * sync or lock faults where they apply, and then reaches the copied table. Destroying the injector
 * puts the earlier table back.
 */
#include "platform/FileSystemFaults.h"

#include <algorithm>
#include <atomic>

namespace platform {

namespace {

// A countdown that lets `remaining` calls pass, then fails them all; -1 never fails.
struct Countdown {
  std::atomic<int> remaining{-1};
  std::atomic<int> error{0};

  // With remaining at 2, two calls pass (2 to 1, 1 to 0) and the third finds 0 and fails. A failed
  // compare-exchange reloads value, so two threads cannot use up the same pass.
  bool Fails() {
    int value = remaining.load();
    while (value > 0 && !remaining.compare_exchange_weak(value, value - 1)) {
    }
    return value == 0;
  }
};

struct FaultState {
  FileSystemCalls inner;
  Countdown writes, syncs, crash;
  std::atomic<size_t> writeLimit{0};
  std::atomic<int> lockError{0};
  std::atomic<int> calls{0};
  std::atomic<bool> crashed{false};

  void Reset(const FileSystemCalls& calls_) {
    inner = calls_;
    for (Countdown* countdown : {&writes, &syncs, &crash}) countdown->remaining = -1;
    writeLimit = 0;
    lockError = 0;
    calls = 0;
    crashed = false;
  }
};

// Global because plain function pointers carry no context. A second injector would therefore store
// the wrappers themselves as inner, and they would call each other without end.
FaultState gState;

// Counts the call; false (errno EIO) once the simulated power cut happened.
bool Proceed() {
  ++gState.calls;
  // The crash latches: once crashed is set, a new countdown does not bring the calls back, only
  // Reset does.
  if (gState.crashed || gState.crash.Fails()) {
    gState.crashed = true;
    errno = EIO;
    return false;
  }
  return true;
}

template <typename Result>
Result Fail(int error, Result value) {
  errno = error;
  return value;
}

int FaultOpen(const char* path, int flags, mode_t mode) {
  return Proceed() ? gState.inner.open(path, flags, mode) : -1;
}
int FaultClose(int fd) {
  bool alive = Proceed();
  int result = gState.inner.close(fd);
  // EIO is set again here because the inner close may have changed errno.
  return alive ? result : Fail(EIO, -1);
}
ssize_t FaultPread(int fd, void* buffer, size_t count, off_t offset) {
  return Proceed() ? gState.inner.pread(fd, buffer, count, offset) : -1;
}
ssize_t FaultPwrite(int fd, const void* buffer, size_t count, off_t offset) {
  if (!Proceed()) return -1;
  if (gState.writes.Fails()) return Fail<ssize_t>(gState.writes.error, -1);
  size_t limit = gState.writeLimit;
  // The write countdown counts calls, not bytes: with a limit of 4096, a WriteFile of 10000 bytes
  // arrives as 4096, 4096 and 1808 and uses up three passes.
  if (limit != 0) count = std::min(count, limit);
  return gState.inner.pwrite(fd, buffer, count, offset);
}
int FaultFsync(int fd) {
  if (!Proceed()) return -1;
  if (gState.syncs.Fails()) return Fail(gState.syncs.error.load(), -1);
  return gState.inner.fsync(fd);
}
int FaultFtruncate(int fd, off_t length) { return Proceed() ? gState.inner.ftruncate(fd, length) : -1; }
int FaultLock(int fd, int command, struct flock* range) {
  if (!Proceed()) return -1;
  if (gState.lockError != 0) return Fail(gState.lockError.load(), -1);
  return gState.inner.lock(fd, command, range);
}
int FaultFlock(int fd, int operation) {
  if (!Proceed()) return -1;
  if (gState.lockError != 0) return Fail(gState.lockError.load(), -1);
  return gState.inner.flock(fd, operation);
}
int FaultStat(int dirFd, const char* path, int flags, struct statx* result) {
  return Proceed() ? gState.inner.stat(dirFd, path, flags, result) : -1;
}
int FaultRename(const char* from, const char* to, unsigned flags) {
  return Proceed() ? gState.inner.rename(from, to, flags) : -1;
}
int FaultUnlink(const char* path) { return Proceed() ? gState.inner.unlink(path) : -1; }
int FaultMkdir(const char* path, mode_t mode) { return Proceed() ? gState.inner.mkdir(path, mode) : -1; }
int FaultRmdir(const char* path) { return Proceed() ? gState.inner.rmdir(path) : -1; }
int FaultChmod(const char* path, mode_t mode) { return Proceed() ? gState.inner.chmod(path, mode) : -1; }
int FaultSetTimes(int fd, const char* path, const struct timespec times[2]) {
  return Proceed() ? gState.inner.setTimes(fd, path, times) : -1;
}
ssize_t FaultGetAttribute(const char* path, const char* name, void* value, size_t size) {
  return Proceed() ? gState.inner.getAttribute(path, name, value, size) : -1;
}
int FaultSetAttribute(const char* path, const char* name, const void* value, size_t size) {
  return Proceed() ? gState.inner.setAttribute(path, name, value, size) : -1;
}
DIR* FaultOpendir(const char* path) { return Proceed() ? gState.inner.opendir(path) : nullptr; }
// Null with errno set marks a failure; at the end of a folder readdir returns null and leaves
// errno alone.
struct dirent* FaultReaddir(DIR* folder) { return Proceed() ? gState.inner.readdir(folder) : nullptr; }
int FaultClosedir(DIR* folder) {
  bool alive = Proceed();
  int result = gState.inner.closedir(folder);
  return alive ? result : Fail(EIO, -1);
}

// Positional, so the order must match the fields of FileSystemCalls. Entries with equal
// signatures, such as unlink and rmdir, would compile even if swapped.
const FileSystemCalls kFaultCalls = {
    FaultOpen,  FaultClose,  FaultPread, FaultPwrite,   FaultFsync, FaultFtruncate, FaultLock,
    FaultFlock, FaultStat,   FaultRename, FaultUnlink,  FaultMkdir, FaultRmdir,     FaultChmod,
    FaultSetTimes, FaultGetAttribute, FaultSetAttribute, FaultOpendir, FaultReaddir, FaultClosedir,
};

}  // namespace

FileSystemFaultInjector::FileSystemFaultInjector() : previous_(CurrentFileSystemCalls()) {
  // Filled before the install, so the first wrapped call already finds a table to forward to.
  gState.Reset(previous_);
  InstallFileSystemCalls(kFaultCalls);
}

FileSystemFaultInjector::~FileSystemFaultInjector() { InstallFileSystemCalls(previous_); }

void FileSystemFaultInjector::FailWrites(int successfulWrites, int error) {
  // The error goes in first, so a write that sees the new countdown also finds its code.
  gState.writes.error = error;
  gState.writes.remaining = successfulWrites;
}

void FileSystemFaultInjector::LimitWriteSize(size_t maxBytes) { gState.writeLimit = maxBytes; }

void FileSystemFaultInjector::FailSyncs(int successfulSyncs, int error) {
  gState.syncs.error = error;
  gState.syncs.remaining = successfulSyncs;
}

void FileSystemFaultInjector::FailLocks(int error) { gState.lockError = error; }

void FileSystemFaultInjector::CrashAfter(int successfulCalls) { gState.crash.remaining = successfulCalls; }

bool FileSystemFaultInjector::Crashed() const { return gState.crashed; }

int FileSystemFaultInjector::CallCount() const { return gState.calls; }

}  // namespace platform
