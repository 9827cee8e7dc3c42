#pragma once
// The service objects through which other components read zip archives and
// inflate buffers without the language layer: the archive reader, the
// factory handed out as class 3 (gate "MainZip"), and the buffer inflater.
// Their operations are interfaces of fixed order (slot numbers in the
// comments); references are counted with interlocked operations.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class CXError;

namespace archives {

class CArchiveBase;

class IArchiveReader {
 public:
  virtual uint32_t nKind() noexcept = 0;                                       // 0: 1
  virtual uint32_t nVersion() noexcept = 0;                                    // 1: 1
  virtual uint32_t nComponent() noexcept = 0;                                  // 2: 42
  virtual void Reserved3() noexcept = 0;                                       // 3
  virtual void Reserved4() noexcept = 0;                                       // 4
  virtual void Reserved5() noexcept = 0;                                       // 5
  virtual int32_t AddRef() noexcept = 0;                                       // 6
  virtual int32_t Release() noexcept = 0;                                      // 7
  virtual bool bCreate(CXError* error, const char16_t* path) noexcept = 0;     // 8
  virtual bool bOpen(CXError* error, const char16_t* path, uint32_t flags, uint32_t offsetLow,
                     uint32_t offsetHigh) noexcept = 0;                        // 9
  virtual void Close() noexcept = 0;                                           // 10
  virtual uint32_t nEntryCount() noexcept = 0;                                 // 11
  virtual const char16_t* pszEntryName(uint32_t index) noexcept = 0;           // 12
  virtual uint32_t nFolderCount(const char16_t* folder) noexcept = 0;          // 13
  virtual const char16_t* pszNextEntry(const char16_t* folder, uint32_t* cursor) noexcept = 0;  // 14
  virtual bool bExtract(CXError* error, const char16_t* entry, const char16_t* destination,
                        uint32_t option) noexcept = 0;                         // 15

 protected:
  ~IArchiveReader() = default;
};

// The first operations of the archive manager, as other components hold it.
class IArchiveManagerHandle {
 public:
  virtual uint32_t nKind() noexcept = 0;       // 0: 3
  virtual uint32_t nVersion() noexcept = 0;    // 1: 3
  virtual uint32_t nComponent() noexcept = 0;  // 2: 42
  virtual void Reserved3() noexcept = 0;       // 3
  virtual void Reserved4() noexcept = 0;       // 4
  virtual void Reserved5() noexcept = 0;       // 5
  virtual int32_t AddRef() noexcept = 0;       // 6
  virtual int32_t Release() noexcept = 0;      // 7: at 0 the manager is destroyed

 protected:
  ~IArchiveManagerHandle() = default;
};

class IBufferInflater {
 public:
  virtual uint32_t nKind() noexcept = 0;   // 0: 1
  virtual int32_t AddRef() noexcept = 0;   // 1
  virtual int32_t Release() noexcept = 0;  // 2
  // A zlib stream (with its header) inflated in one call, as uncompress
  // does: 0 with the produced length, or zlib's status.
  virtual int32_t nInflate(uint8_t* destination, uint32_t* destinationSize, const uint8_t* source,
                           uint32_t sourceSize) noexcept = 0;  // 3

 protected:
  ~IBufferInflater() = default;
};

class IArchiveServiceFactory {
 public:
  virtual uint32_t nKind() noexcept = 0;                    // 0: 1
  virtual uint32_t nVersion() noexcept = 0;                 // 1: 1
  virtual uint32_t nComponent() noexcept = 0;               // 2: 42
  virtual void Reserved3() noexcept = 0;                    // 3
  virtual void Reserved4() noexcept = 0;                    // 4
  virtual void Reserved5() noexcept = 0;                    // 5
  virtual int32_t AddRef() noexcept = 0;                    // 6
  virtual int32_t Release() noexcept = 0;                   // 7
  virtual IBufferInflater* pCreateInflater() noexcept = 0;  // 8
  virtual IArchiveReader* pCreateReader() noexcept = 0;     // 9

 protected:
  ~IArchiveServiceFactory() = default;
};

// New objects with one reference (null when memory runs out).
IArchiveReader* pCreateArchiveReader() noexcept;
IArchiveServiceFactory* pCreateArchiveServiceFactory() noexcept;
IBufferInflater* pCreateBufferInflater() noexcept;

}  // namespace archives
