/*
 * Creates and removes single folders through the replaceable host calls. Both functions resolve
 * the device path first and let the resolver's own error stand; the checks that follow run in an
 * order that decides which error is reported. Exceptions stop at the noexcept boundary and become
 * the out-of-memory error.
 */
#include "platform/Directories.h"

#include <cerrno>

#include "platform/DevicePaths.h"
#include "platform/FileSystemCalls.h"
#include "platform/LastError.h"

namespace platform {

namespace {

bool FailWith(uint32_t error) {
  SetLastError(error);
  return false;
}

}  // namespace

bool CreateDirectory(std::u16string_view devicePath) noexcept {
  try {
    HostPath host;
    if (!ResolveDevicePath(devicePath, &host)) return false;
    if (!host.parentExists) return FailWith(kErrorPathNotFound);
    if (host.exists) return FailWith(kErrorAlreadyExists);
    return CurrentFileSystemCalls().mkdir(host.path.c_str(), 0777) == 0 || FailWith(ErrorFromErrno(errno));
  } catch (...) {
    return FailWith(kErrorNotEnoughMemory);
  }
}

bool RemoveDirectory(std::u16string_view devicePath) noexcept {
  try {
    std::u16string normalized;
    HostPath host;
    if (!NormalizeDevicePath(devicePath, &normalized) || !ResolveDevicePath(normalized, &host)) return false;
    // Compared after normalizing, so "\A\.." is refused as the root too.
    if (normalized == u"\\") return FailWith(kErrorAccessDenied);
    if (!host.parentExists) return FailWith(kErrorPathNotFound);
    if (!host.exists) return FailWith(kErrorFileNotFound);
    const FileSystemCalls& calls = CurrentFileSystemCalls();
    struct statx info;
    // Not following links makes a link to a folder fail as not a folder.
    if (calls.stat(AT_FDCWD, host.path.c_str(), AT_SYMLINK_NOFOLLOW, &info) != 0) return FailWith(ErrorFromErrno(errno));
    if (!S_ISDIR(info.stx_mode)) return FailWith(kErrorDirectoryName);
    return calls.rmdir(host.path.c_str()) == 0 || FailWith(ErrorFromErrno(errno));
  } catch (...) {
    return FailWith(kErrorNotEnoughMemory);
  }
}

}  // namespace platform
