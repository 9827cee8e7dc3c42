#pragma once
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

#include "platform/Export.h"

namespace platform {

// Every host file-system call of the platform layer goes through this table,
// so tests can replace entries to simulate short writes, full disks, failed
// syncs, failed locks or a power cut. Entries follow POSIX conventions:
// failure is -1 (or null) with errno set.
struct FileSystemCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  int (*close)(int fd);
  ssize_t (*pread)(int fd, void* buffer, size_t count, off_t offset);
  ssize_t (*pwrite)(int fd, const void* buffer, size_t count, off_t offset);
  int (*fsync)(int fd);
  int (*ftruncate)(int fd, off_t length);
  // fcntl with a struct flock argument (F_OFD_SETLK, F_OFD_GETLK...).
  int (*lock)(int fd, int command, struct flock* range);
  int (*flock)(int fd, int operation);
  // statx(dirFd, path, flags, STATX_BASIC_STATS | STATX_BTIME, result).
  int (*stat)(int dirFd, const char* path, int flags, struct statx* result);
  // renameat2 relative to the current folder; flags 0, RENAME_NOREPLACE or
  // RENAME_EXCHANGE.
  int (*rename)(const char* from, const char* to, unsigned flags);
  int (*unlink)(const char* path);
  int (*mkdir)(const char* path, mode_t mode);
  int (*rmdir)(const char* path);
  int (*chmod)(const char* path, mode_t mode);
  // utimensat relative to the current folder, or futimens when path is null.
  int (*setTimes)(int fd, const char* path, const struct timespec times[2]);
  ssize_t (*getAttribute)(const char* path, const char* name, void* value, size_t size);
  int (*setAttribute)(const char* path, const char* name, const void* value, size_t size);
  DIR* (*opendir)(const char* path);
  struct dirent* (*readdir)(DIR* folder);
  int (*closedir)(DIR* folder);
};

// The host's own calls.
KP_PLATFORM_API const FileSystemCalls& HostFileSystemCalls() noexcept;

// The table in use (the host's unless replaced).
KP_PLATFORM_API const FileSystemCalls& CurrentFileSystemCalls() noexcept;

// Installs a table (copied) and returns the one it replaces. Meant for tests;
// install before the calls that should see it, not while other threads use
// the file system.
KP_PLATFORM_API FileSystemCalls InstallFileSystemCalls(const FileSystemCalls& calls) noexcept;

// Installs a table for the life of the object and restores the previous one.
class ScopedFileSystemCalls {
 public:
  explicit ScopedFileSystemCalls(const FileSystemCalls& calls) : previous_(InstallFileSystemCalls(calls)) {}
  ~ScopedFileSystemCalls() { InstallFileSystemCalls(previous_); }
  ScopedFileSystemCalls(const ScopedFileSystemCalls&) = delete;
  ScopedFileSystemCalls& operator=(const ScopedFileSystemCalls&) = delete;

 private:
  FileSystemCalls previous_;
};

}  // namespace platform
