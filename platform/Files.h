#pragma once
#include <cstdint>
#include <string_view>

#include "platform/Export.h"

namespace platform {

// An open file, valid in every deliverable of the process. Failing calls set
// the last error (platform/LastError.h) and answer false or the invalid value.
using FileHandle = uint32_t;
inline constexpr FileHandle kInvalidFileHandle = 0xFFFFFFFFu;

// Access rights (combinable); 0 opens for querying only.
inline constexpr uint32_t kFileAccessRead = 0x80000000u;
inline constexpr uint32_t kFileAccessWrite = 0x40000000u;

// What other handles may do while this one is open (combinable; 0 denies
// both). Enforced between the handles of this process.
inline constexpr uint32_t kFileShareRead = 1;
inline constexpr uint32_t kFileShareWrite = 2;
// The file may be renamed, exchanged or deleted while this handle is open.
inline constexpr uint32_t kFileShareDelete = 4;

enum FileDisposition : uint32_t {
  kCreateNew = 1,         // fails with 80 when the file exists
  kCreateAlways = 2,      // creates or truncates; last error 183 when it existed
  kOpenExisting = 3,      // fails with 2 when missing
  kOpenAlways = 4,        // opens or creates; last error 183 when it existed
  kTruncateExisting = 5,  // truncates; needs write access; 2 when missing
};

// Attributes; only read-only, hidden, system and archive are stored.
inline constexpr uint32_t kFileAttributeReadOnly = 0x01;
inline constexpr uint32_t kFileAttributeHidden = 0x02;
inline constexpr uint32_t kFileAttributeSystem = 0x04;
inline constexpr uint32_t kFileAttributeDirectory = 0x10;
inline constexpr uint32_t kFileAttributeArchive = 0x20;
inline constexpr uint32_t kFileAttributeNormal = 0x80;  // reported when no other attribute is set
inline constexpr uint32_t kInvalidFileAttributes = 0xFFFFFFFFu;

enum FileOrigin : uint32_t { kFileBegin = 0, kFileCurrent = 1, kFileEnd = 2 };

// File times are the device's: 100 ns ticks since 1601-01-01 UTC.
inline constexpr uint64_t kFileTimeUnixEpoch = 116444736000000000ull;

// Errors: 2 file not found, 3 path not found, 5 access denied (read-only
// file opened for writing, a folder, the registry folder), 32 sharing
// violation, 80 file exists, 87 invalid parameter, 123 invalid name, 161 bad
// path name. Attributes apply when the file is created.
KP_PLATFORM_API FileHandle OpenFile(std::u16string_view devicePath, uint32_t access, uint32_t share,
                                    uint32_t disposition, uint32_t attributes) noexcept;
KP_PLATFORM_API bool CloseFile(FileHandle file) noexcept;

// Reads at the file position and advances it; fewer bytes only at the end.
KP_PLATFORM_API bool ReadFile(FileHandle file, void* buffer, uint32_t size, uint32_t* bytesRead) noexcept;
// Writes everything at the file position (repeating short writes) and
// advances it. On failure `bytesWritten` tells what was written; 112 disk full.
KP_PLATFORM_API bool WriteFile(FileHandle file, const void* buffer, uint32_t size,
                               uint32_t* bytesWritten) noexcept;
// Creates or replaces the file with the bytes; true when every byte was written.
KP_PLATFORM_API bool bWriteWholeFile(std::u16string_view devicePath, const void* bytes, uint32_t size) noexcept;

// Moves the file position; a position before the start fails with 87.
// `newPosition` may be null.
KP_PLATFORM_API bool SetFilePosition(FileHandle file, int64_t distance, uint32_t origin,
                                     uint64_t* newPosition) noexcept;
KP_PLATFORM_API bool GetFileSize(FileHandle file, uint64_t* size) noexcept;
// Writes the file's data through to the storage.
KP_PLATFORM_API bool FlushFile(FileHandle file) noexcept;
// Truncates or extends the file to the file position.
KP_PLATFORM_API bool SetEndOfFile(FileHandle file) noexcept;

// Non-blocking byte-range locks; a range held by another handle (in this or
// another process) fails with 33. A handle cannot lock over its own
// exclusive range, nor exclusively over its own shared one (33). Unlocking
// needs exactly a locked range (else 158). Closing releases the handle's locks.
KP_PLATFORM_API bool LockFileRange(FileHandle file, uint64_t offset, uint64_t length, bool exclusive) noexcept;
KP_PLATFORM_API bool UnlockFileRange(FileHandle file, uint64_t offset, uint64_t length) noexcept;

// What tells files apart on the host: the device and the node a handle
// or a path reaches. Two names or handles with the same identity reach
// one file, whatever was renamed or exchanged since.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t node = 0;
  bool operator==(const FileIdentity&) const = default;
};
KP_PLATFORM_API bool GetFileIdentity(FileHandle file, FileIdentity* identity) noexcept;
// Errors of the path, 2 when nothing is there.
KP_PLATFORM_API bool GetPathIdentity(std::u16string_view devicePath, FileIdentity* identity) noexcept;

// Times of an open file; null pointers are skipped. Setting needs write access.
KP_PLATFORM_API bool GetFileTimes(FileHandle file, uint64_t* creation, uint64_t* lastAccess,
                                  uint64_t* lastWrite) noexcept;
KP_PLATFORM_API bool SetFileTimes(FileHandle file, const uint64_t* creation, const uint64_t* lastAccess,
                                  const uint64_t* lastWrite) noexcept;

// Errors of the path plus 5 for a folder or read-only file, 32 when open.
KP_PLATFORM_API bool DeleteFile(std::u16string_view devicePath) noexcept;
// Moves or renames a file or folder; 183 when the destination exists, 32
// when the file is open.
KP_PLATFORM_API bool MoveFile(std::u16string_view from, std::u16string_view to) noexcept;
// Exchanges the names of two existing files in one step, so that neither
// name is ever free for another process to take; 32 when either is open,
// 50 when the host file system cannot exchange names.
KP_PLATFORM_API bool SwapFiles(std::u16string_view first, std::u16string_view second) noexcept;
// Copies content, attributes and last write time; 80 when the destination
// exists and `failIfExists`.
KP_PLATFORM_API bool CopyFile(std::u16string_view from, std::u16string_view to, bool failIfExists) noexcept;

// Attributes of a file or folder, kInvalidFileAttributes on failure. Setting
// ignores the directory and normal bits.
KP_PLATFORM_API uint32_t GetFileAttributes(std::u16string_view devicePath) noexcept;
KP_PLATFORM_API bool SetFileAttributes(std::u16string_view devicePath, uint32_t attributes) noexcept;

}  // namespace platform
