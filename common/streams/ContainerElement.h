#pragma once
// The element of a library container that CReadOnlyStream presents as a
// stream. Operations from 4 on take the caller's error object first; results
// are those of the IXStream operations of the same names.
#include <cstdint>

#include "common/errors/CXError.h"
#include "common/errors/KVUnknown.h"

class IContainerElement : public CKVUnknown {
 public:
  virtual void Reserved2() noexcept = 0;                                                          // 2
  virtual void Reserved3() noexcept = 0;                                                          // 3
  virtual bool bOpen(CXError* error, const char16_t* path, uint32_t access, uint32_t share,
                     uint32_t disposition, uint32_t flags, uint32_t reserved) noexcept = 0;       // 4
  virtual bool Close(CXError* error) noexcept = 0;                                                // 5
  virtual bool bReopen(CXError* error, uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags,
                       uint32_t reserved) noexcept = 0;                                           // 6
  virtual bool bRead(CXError* error, void* buffer, uint32_t count, uint32_t* read) noexcept = 0;  // 7
  virtual bool bReadAt(CXError* error, int64_t position, void* buffer, uint32_t count,
                       uint32_t* read) noexcept = 0;                                              // 8
  virtual bool bSeek(CXError* error, int64_t offset, uint32_t origin) noexcept = 0;               // 9
  virtual int64_t nGetLength(CXError* error) noexcept = 0;                                        // 10
  virtual int64_t nSeekToEnd(CXError* error) noexcept = 0;                                        // 11
  virtual bool bReadLineW(CXError* error, char16_t* buffer, uint32_t capacity, bool* truncated,
                          uint32_t flags) noexcept = 0;                                           // 12
  virtual const char16_t* pszPath(CXError* error) noexcept = 0;                                   // 13
  virtual int64_t nGetPosition(CXError* error) noexcept = 0;                                      // 14
  virtual bool bIsOpen(CXError* error) noexcept = 0;                                              // 15
};
