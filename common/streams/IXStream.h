#pragma once
// IXStream: the byte-stream interface of the common library (files, memory
// blocks, container elements, windows on other streams). Failures answer 0
// (or -1 for the 64-bit results) and are reported into the stream's own error
// object (pGetError); callers copy that error into theirs. The operations are
// an interface of fixed order (slot numbers in the comments); an
// implementation's own operations follow slot 36.
#include <cstdarg>
#include <cstdint>

#include "common/errors/CXError.h"
#include "common/errors/KVUnknown.h"

// Access rights, share modes, dispositions and flags of bOpen.
inline constexpr uint32_t GENERIC_READ = 0x80000000u;
inline constexpr uint32_t GENERIC_WRITE = 0x40000000u;
inline constexpr uint32_t FILE_SHARE_READ = 1;
inline constexpr uint32_t FILE_SHARE_WRITE = 2;
inline constexpr uint32_t CREATE_NEW = 1;
inline constexpr uint32_t CREATE_ALWAYS = 2;
inline constexpr uint32_t OPEN_EXISTING = 3;
inline constexpr uint32_t OPEN_ALWAYS = 4;
inline constexpr uint32_t TRUNCATE_EXISTING = 5;
inline constexpr uint32_t FILE_FLAG_RANDOM_ACCESS = 0x10000000u;
inline constexpr uint32_t FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000u;

// Seek methods.
enum : uint32_t { kSeekBegin = 0, kSeekCurrent = 1, kSeekEnd = 2 };
// bReadLineW/bReadLineA flag: only CR LF ends a line.
inline constexpr uint32_t kLineCrLfOnly = 1;

class IXStream : public CKVUnknown {
 public:
  // 0 deleting destructor, 1 Release (CKVUnknown).
  virtual bool bOpen(const char16_t* path, uint32_t access, uint32_t share, uint32_t disposition,
                     uint32_t flags, bool* created) noexcept = 0;                                   // 2
  virtual bool Close() noexcept = 0;                                                                 // 3
  virtual bool bReopen(uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags) noexcept = 0;  // 4
  virtual bool bWrite(const void* buffer, uint32_t count, uint32_t* written) noexcept = 0;           // 5
  virtual bool bWriteAt(int64_t position, const void* buffer, uint32_t count, uint32_t* written) noexcept = 0;  // 6
  // Without an out count the read is exact: fewer bytes than asked fail.
  virtual bool bRead(void* buffer, uint32_t count, uint32_t* read) noexcept = 0;                     // 7
  virtual bool bReadAt(int64_t position, void* buffer, uint32_t count, uint32_t* read) noexcept = 0;  // 8
  virtual bool bSeek(int64_t distance, uint32_t method) noexcept = 0;                                // 9
  virtual int64_t nGetLength() noexcept = 0;                                                         // 10
  virtual int64_t nSeekToEnd() noexcept = 0;                                                         // 11
  virtual bool bFlush() noexcept = 0;                                                                // 12
  // method 0 from the beginning, 1 from the end; others fail without error.
  virtual bool bSetLength(int64_t length, uint32_t method) noexcept = 0;                             // 13
  virtual bool bGrowBy(int64_t count) noexcept = 0;                                                  // 14
  // Formatted text: the format is the caller's literal, never outside data.
  virtual bool bWriteFormatW(const char16_t* format, ...) noexcept = 0;                             // 15
  virtual bool bWriteFormatA(const char* format, ...) noexcept = 0;                                 // 16
  virtual bool bWriteFormatVW(const char16_t* format, va_list arguments) noexcept = 0;              // 17
  virtual bool bWriteFormatVA(const char* format, va_list arguments) noexcept = 0;                  // 18
  // A line without its end into buffer (capacity counts the terminator).
  virtual bool bReadLineW(char16_t* buffer, uint32_t capacity, bool* truncated, uint32_t flags) noexcept = 0;  // 19
  virtual bool bReadLineA(char* buffer, uint32_t capacity, bool* truncated, uint32_t flags) noexcept = 0;      // 20
  // A negative count copies up to the end.
  virtual bool bCopyTo(IXStream* target, int64_t count) noexcept = 0;                                // 21
  virtual bool bLock(int64_t offset, int64_t length) noexcept = 0;                                   // 22
  virtual bool bUnlock(int64_t offset, int64_t length) noexcept = 0;                                 // 23
  virtual bool bLockPrimitive(int64_t offset, int64_t length) noexcept = 0;                          // 24
  virtual bool bUnlockPrimitive(int64_t offset, int64_t length) noexcept = 0;                        // 25
  virtual const char16_t* pszPath() noexcept = 0;                                                    // 26
  virtual int64_t nGetPosition() noexcept = 0;                                                       // 27
  virtual bool bIsOpen() noexcept = 0;                                                               // 28
  virtual CXError* pGetError() noexcept = 0;                                                         // 29, 30
  // The path shown in errors becomes a copy of the text (null: the stream's own).
  virtual bool bSetPath(const char16_t* path) noexcept = 0;                                          // 31
  virtual uint32_t nGetAccessMode() noexcept = 0;                                                    // 32
  // Lines of wide text ended by the separator (null: CR LF, CR or LF). The
  // result is the caller's buffer when the line fits, else *heapText; null at
  // the end.
  virtual const char16_t* pszReadLineBySeparator(char16_t* buffer, uint32_t capacity, char16_t** heapText,
                                                 const char16_t* separator) noexcept = 0;            // 35
  virtual bool bSetLengthAndTouch(int64_t length) noexcept = 0;                                      // 36
};

// DeleteFileW of a path, reporting a failure into the error (may be null).
bool bDeleteFile(const char16_t* path, CXError* error) noexcept;
