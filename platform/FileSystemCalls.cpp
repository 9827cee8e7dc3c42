/*
 * Holds a table of host file calls that can be replaced as a whole. Small adapters fix the
 * arguments that the table's signatures leave out, and library functions that already fit are
 * entered directly. CurrentFileSystemCalls hands out a reference to the live table, while
 * InstallFileSystemCalls returns the former one by value, for putting back later.
 */
#include "platform/FileSystemCalls.h"

#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace platform {

namespace {

// O_CLOEXEC keeps the descriptor from being inherited by programs started with exec.
int HostOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags | O_CLOEXEC, mode); }
int HostLock(int fd, int command, struct flock* range) { return ::fcntl(fd, command, range); }
// Birth time is extra to the basic set; stx_mask in the result tells whether the host supplied it.
int HostStat(int dirFd, const char* path, int flags, struct statx* result) {
  return ::statx(dirFd, path, flags, STATX_BASIC_STATS | STATX_BTIME, result);
}
int HostRename(const char* from, const char* to, unsigned flags) {
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
}
int HostMkdir(const char* path, mode_t mode) { return ::mkdir(path, mode); }
int HostChmod(const char* path, mode_t mode) { return ::chmod(path, mode); }
int HostSetTimes(int fd, const char* path, const struct timespec times[2]) {
  return path ? ::utimensat(AT_FDCWD, path, times, 0) : ::futimens(fd, times);
}
ssize_t HostGetAttribute(const char* path, const char* name, void* value, size_t size) {
  return ::getxattr(path, name, value, size);
}
int HostSetAttribute(const char* path, const char* name, const void* value, size_t size) {
  return ::setxattr(path, name, value, size, 0);
}

// Filled by position, so the order must match the struct's members; entries of equal type, such as
// unlink and rmdir, could be swapped without a compile error.
const FileSystemCalls kHostCalls = {
    HostOpen,   ::close, ::pread,     ::pwrite,       ::fsync,           ::ftruncate, HostLock,
    ::flock,    HostStat, HostRename, ::unlink,       HostMkdir,         ::rmdir,     HostChmod,
    HostSetTimes, HostGetAttribute, HostSetAttribute, ::opendir, ::readdir, ::closedir,
};

std::mutex gCallsMutex;
FileSystemCalls gCurrent = kHostCalls;

}  // namespace

const FileSystemCalls& HostFileSystemCalls() noexcept { return kHostCalls; }

const FileSystemCalls& CurrentFileSystemCalls() noexcept { return gCurrent; }

FileSystemCalls InstallFileSystemCalls(const FileSystemCalls& calls) noexcept {
  std::lock_guard lock(gCallsMutex);
  FileSystemCalls previous = gCurrent;
  gCurrent = calls;
  return previous;
}

}  // namespace platform
