#pragma once
#include <cerrno>
#include <cstddef>

#include "platform/Export.h"
#include "platform/FileSystemCalls.h"

namespace platform {

// Test helper: while alive, routes the file-system calls through a layer that
// injects faults into the calls of the table it replaced, then restores it.
// One injector at a time.
class KP_PLATFORM_API FileSystemFaultInjector {
 public:
  FileSystemFaultInjector();
  ~FileSystemFaultInjector();
  FileSystemFaultInjector(const FileSystemFaultInjector&) = delete;
  FileSystemFaultInjector& operator=(const FileSystemFaultInjector&) = delete;

  // After `successfulWrites` more writes succeed, every write fails with `error`.
  void FailWrites(int successfulWrites, int error = ENOSPC);
  // Each write transfers at most `maxBytes` bytes (0: no limit).
  void LimitWriteSize(size_t maxBytes);
  // After `successfulSyncs` more syncs succeed, every sync fails with `error`.
  void FailSyncs(int successfulSyncs, int error = EIO);
  // Every lock call (byte ranges and whole-file locks) fails with `error`.
  void FailLocks(int error = EIO);
  // After `successfulCalls` more calls, every call fails with EIO, as after a
  // power cut. Closing still releases the host descriptor.
  void CrashAfter(int successfulCalls);
  bool Crashed() const;
  // Calls seen since the injector was installed.
  int CallCount() const;

 private:
  FileSystemCalls previous_;
};

}  // namespace platform
