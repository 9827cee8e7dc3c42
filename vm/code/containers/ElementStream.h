#pragma once
// CXKVLElement: a read-only stream over one byte range of a container's file
// (main part 0 of an element) or over a whole file kept beside it.
// Positions count from the start of the range; reads and seeks never leave
// it. A stream whose container has closed all its element streams, or one
// over an element without parts, holds no data and answers error 1109.
#include <cstdint>
#include <string>

#include "common/streams/ContainerElement.h"

class CLibraryContainer;
class IXStream;

class CXKVLElement final : public IContainerElement {
 public:
  // Over [base, base + size) of the file at path, or of the memory block
  // when one is given.
  CXKVLElement(CLibraryContainer* container, const std::u16string& containerPath, const std::u16string& path,
               const uint8_t* memory, uint32_t memorySize, uint64_t base, int64_t size) noexcept;
  ~CXKVLElement() override;

  void Reserved2() noexcept override {}
  void Reserved3() noexcept override {}
  bool bOpen(CXError* error, const char16_t* path, uint32_t access, uint32_t share, uint32_t disposition,
             uint32_t flags, uint32_t reserved) noexcept override;
  bool Close(CXError* error) noexcept override;
  bool bReopen(CXError* error, uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags,
               uint32_t reserved) noexcept override;
  bool bRead(CXError* error, void* buffer, uint32_t count, uint32_t* read) noexcept override;
  bool bReadAt(CXError* error, int64_t position, void* buffer, uint32_t count, uint32_t* read) noexcept override;
  bool bSeek(CXError* error, int64_t offset, uint32_t origin) noexcept override;
  int64_t nGetLength(CXError* error) noexcept override;
  int64_t nSeekToEnd(CXError* error) noexcept override { return nGetLength(error); }
  // Passed to the file unchanged (not bounded by the range).
  bool bReadLineW(CXError* error, char16_t* buffer, uint32_t capacity, bool* truncated,
                  uint32_t flags) noexcept override;
  const char16_t* pszPath(CXError* error) noexcept override { return m_openPath.c_str(); }
  int64_t nGetPosition(CXError* error) noexcept override;
  bool bIsOpen(CXError* error) noexcept override;

  // Called by the container when it closes all its element streams: the
  // file closes, the stream holds no data any more and forgets the
  // container, and the container's reference is dropped.
  void Invalidate() noexcept;
  int64_t nSize() const noexcept { return m_size; }

 private:
  bool bOpenFile(CXError* error) noexcept;
  bool bNoData(CXError* error) noexcept;
  bool bReadRange(CXError* error, int64_t position, void* buffer, uint32_t count, uint32_t* read) noexcept;
  void CopyFileError(CXError* error) noexcept;

  CLibraryContainer* m_container;
  std::u16string m_openPath;
  std::u16string m_containerPath;
  std::u16string m_filePath;
  const uint8_t* m_memory;
  uint32_t m_memorySize;
  uint64_t m_base;
  int64_t m_size;  // 0: no data; -1: the file could not be measured
  IXStream* m_file = nullptr;
};
