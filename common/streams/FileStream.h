#pragma once
// CFileStream: an IXStream on one device file (platform/Files.h).
#include <cstdint>

#include "common/streams/StreamBase.h"
#include "platform/Files.h"

inline constexpr uint32_t kMaxPathChars = 260;

class CFileStream : public CStreamBase {
 public:
  CFileStream() noexcept;
  ~CFileStream() override;

  bool bOpen(const char16_t* path, uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags,
             bool* created) noexcept override;
  bool Close() noexcept override;
  bool bReopen(uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags) noexcept override;
  bool bWrite(const void* buffer, uint32_t count, uint32_t* written) noexcept override;
  bool bWriteAt(int64_t position, const void* buffer, uint32_t count, uint32_t* written) noexcept override;
  bool bRead(void* buffer, uint32_t count, uint32_t* read) noexcept override;
  bool bReadAt(int64_t position, void* buffer, uint32_t count, uint32_t* read) noexcept override;
  bool bSeek(int64_t distance, uint32_t method) noexcept override;
  int64_t nGetLength() noexcept override;
  int64_t nSeekToEnd() noexcept override;
  bool bFlush() noexcept override;
  bool bSetLength(int64_t length, uint32_t method) noexcept override;
  bool bGrowBy(int64_t count) noexcept override;
  bool bLock(int64_t offset, int64_t length) noexcept override;
  bool bUnlock(int64_t offset, int64_t length) noexcept override;
  // Byte-range locks of the open file, held against every other handle (of
  // this or another process): exclusive when the file is open for writing.
  bool bLockPrimitive(int64_t offset, int64_t length) noexcept override;
  bool bUnlockPrimitive(int64_t offset, int64_t length) noexcept override;
  const char16_t* pszPath() noexcept override { return m_path; }
  int64_t nGetPosition() noexcept override { return m_position; }
  bool bIsOpen() noexcept override { return m_handle != platform::kInvalidFileHandle; }
  bool bSetPath(const char16_t* path) noexcept override;
  uint32_t nGetAccessMode() noexcept override { return m_access; }
  platform::FileHandle Handle() const noexcept { return m_handle; }

  // 51: the count bytes from the position into a new file at path.
  virtual bool bCopyRangeToNewFile(const char16_t* path, int64_t position, int64_t count) noexcept;
  // 52: appends count bytes of the file at path, from its position, to this one.
  virtual bool bAppendRangeOfFile(const char16_t* path, int64_t position, int64_t count) noexcept;

 protected:
  const char16_t* pszErrorPath() noexcept override { return m_shownPath; }

 private:
  bool bFileSeek(int64_t distance, uint32_t method, int64_t* newPosition) noexcept;
  void FreeShownPath() noexcept;

  char16_t m_path[kMaxPathChars + 2] = {};
  platform::FileHandle m_handle = platform::kInvalidFileHandle;
  int64_t m_position = 0;
  uint32_t m_access = 0;
  char16_t* m_shownPath;
};
