#pragma once
#include <cstdint>

#include "platform/Export.h"

namespace platform {

// Error numbers of the device's operating system, kept per thread like its
// last-error value, so code that reports them keeps the device's meaning.
enum SystemError : uint32_t {
  kErrorSuccess = 0,
  kErrorInvalidFunction = 1,
  kErrorFileNotFound = 2,
  kErrorPathNotFound = 3,
  kErrorTooManyOpenFiles = 4,
  kErrorAccessDenied = 5,
  kErrorInvalidHandle = 6,
  kErrorNotEnoughMemory = 8,
  kErrorInvalidData = 13,
  kErrorNoMoreFiles = 18,
  kErrorWriteFault = 29,
  kErrorReadFault = 30,
  kErrorSharingViolation = 32,
  kErrorLockViolation = 33,
  kErrorHandleEof = 38,
  kErrorNotSupported = 50,
  kErrorFileExists = 80,
  kErrorInvalidParameter = 87,
  kErrorDiskFull = 112,
  kErrorInsufficientBuffer = 122,
  kErrorInvalidName = 123,
  kErrorModNotFound = 126,
  kErrorProcNotFound = 127,
  kErrorDirNotEmpty = 145,
  kErrorNotLocked = 158,
  kErrorBadPathName = 161,
  kErrorAlreadyExists = 183,
  kErrorBadExeFormat = 193,
  kErrorDirectoryName = 267,
  kErrorMoreData = 234,
  kErrorNoMoreItems = 259,
  kErrorKeyDeleted = 1018,
  kErrorTooManyPosts = 298,
  kErrorNotOwner = 288,
  kErrorTimeout = 1460,
};

KP_PLATFORM_API uint32_t GetLastError() noexcept;
KP_PLATFORM_API void SetLastError(uint32_t error) noexcept;

// Turns an errno value into the nearest device error number.
KP_PLATFORM_API uint32_t ErrorFromErrno(int errnoValue) noexcept;

// Sets the last error from errno and returns it.
KP_PLATFORM_API uint32_t SetLastErrorFromErrno(int errnoValue) noexcept;

}  // namespace platform
