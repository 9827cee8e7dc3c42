#include "platform/LastError.h"

#include <cerrno>

namespace platform {

namespace {
thread_local uint32_t tLastError = kErrorSuccess;
}

uint32_t GetLastError() noexcept { return tLastError; }

void SetLastError(uint32_t error) noexcept { tLastError = error; }

uint32_t ErrorFromErrno(int errnoValue) noexcept {
  switch (errnoValue) {
    case 0: return kErrorSuccess;
    case ENOENT: return kErrorFileNotFound;
    case ENOTDIR: return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return kErrorAccessDenied;
    case EEXIST: return kErrorAlreadyExists;
    case ENOTEMPTY: return kErrorDirNotEmpty;
    case EMFILE:
    case ENFILE: return kErrorTooManyOpenFiles;
    case EBADF: return kErrorInvalidHandle;
    case ENOMEM: return kErrorNotEnoughMemory;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kErrorDiskFull;
    case ENAMETOOLONG: return kErrorInvalidName;
    case EINVAL: return kErrorInvalidParameter;
    case EAGAIN: return kErrorLockViolation;
    case ETIMEDOUT: return kErrorTimeout;
    case ENOSYS:
    case EOPNOTSUPP: return kErrorNotSupported;
    case EIO: return kErrorWriteFault;
    default: return kErrorInvalidFunction;
  }
}

uint32_t SetLastErrorFromErrno(int errnoValue) noexcept {
  uint32_t error = ErrorFromErrno(errnoValue);
  SetLastError(error);
  return error;
}

}  // namespace platform
