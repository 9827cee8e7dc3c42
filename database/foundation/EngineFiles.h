#pragma once
// The engine's path and file routines. Paths are device paths: they are
// completed against the program's folder or normalised by the platform,
// which keeps every one inside the device root. Each failure fills the
// error object given (none: the answer alone tells) with the engine's
// message and the paths as information items 1 and 2.
#include <cstdint>
#include <string>

class CXError;

inline constexpr uint32_t kEnginePathChars = 261;  // buffers of paths, with the terminator

// A path beginning with a backslash or holding a colon is copied; any other
// goes after the program's folder; "\..\" drops the folder before it and
// "\.\" is dropped. False (error 28131 with the path) when the result would
// pass 261 characters or the program's folder cannot be read.
bool bCompletePath(char16_t out[kEnginePathChars], const char16_t* path, uint32_t flags, CXError* error) noexcept;
// The absolute, normalised device path (relative paths against the current
// device folder); false with error 28131 and the path.
bool bMakeFullPath(char16_t out[kEnginePathChars], const char16_t* path, uint32_t flags, CXError* error) noexcept;
// The canonical long form of a path: absolute, each existing name spelt as
// the device stores it; false (no error) when it cannot be formed.
bool bGetCanonicalLongPath(char16_t out[kEnginePathChars], const char16_t* path) noexcept;
// True when the two paths name the same file: their normalised forms equal
// without regard to case.
bool bSameFileName(const char16_t* a, const char16_t* b) noexcept;
// Creates the folder and every missing parent; an existing folder is fine.
bool bCreateDirectoryTree(const char16_t* folder, CXError* error) noexcept;
// Moves source to destination (error 28124).
bool bMoveFile(const char16_t* destination, const char16_t* source, CXError* error) noexcept;
// Copies source over destination; without overwrite an existing destination
// refuses (error 28125).
bool bCopyFile(const char16_t* destination, const char16_t* source, bool overwrite, CXError* error) noexcept;
// The device's temporary folder ("\Temp\", made when missing), with a
// trailing backslash.
bool bGetTempFolder(std::u16string* out, CXError* error) noexcept;
// A new empty file in the folder (none: the temporary folder) whose name
// starts with the first three characters of the prefix; its path in out.
// Up to 100 names are tried (error 28134 with the folder).
bool bCreateTempFileName(std::u16string* out, const char16_t* folder, const char16_t* prefix, CXError* error) noexcept;
// The size of a file opened for reading with shared read and write; -1
// when it cannot be opened.
int64_t nGetFileSize(const char16_t* path) noexcept;

// True when five bytes are the signature of an engine file of the older
// format: "*" or "R", then "0" or "1", and "!" as the fifth byte.
bool bIsFileSignature(const uint8_t bytes[5]) noexcept;
// True when the file's first five bytes carry that signature.
bool bTestFileSignature(const char16_t* path) noexcept;
// The file's last-write time in seconds since 1970; -1 when it cannot be read.
int64_t nGetFileTime(const char16_t* path) noexcept;

// The space of the disk of a device path available to the caller; false
// (error 28138 with the path, size 0) when it cannot be read.
bool bGetDiskFreeSpace(const char16_t* path, uint64_t* available, CXError* error) noexcept;

// Memory of the system: the memory available to this process (bounded by
// what a 32-bit address space leaves), the physical memory still free and
// the device's whole physical memory.
struct SMemoryStatus {
  uint64_t available = 0;
  uint64_t physicalFree = 0;
  uint64_t physicalTotal = 0;
};
void GetMemoryStatus(SMemoryStatus* out) noexcept;
