#pragma once
// CStreamBase: what every stream implementation shares on top of its own
// read, write and seek: the error object, the formatted writes, the line
// readers, the copy and the failure report.
#include <cstdint>

#include "common/streams/IXStream.h"

class CStreamBase : public IXStream {
 public:
  CStreamBase() noexcept;
  ~CStreamBase() override;

  bool bWriteFormatW(const char16_t* format, ...) noexcept override;
  bool bWriteFormatA(const char* format, ...) noexcept override;
  bool bWriteFormatVW(const char16_t* format, va_list arguments) noexcept override;
  bool bWriteFormatVA(const char* format, va_list arguments) noexcept override;
  bool bReadLineW(char16_t* buffer, uint32_t capacity, bool* truncated, uint32_t flags) noexcept override;
  bool bReadLineA(char* buffer, uint32_t capacity, bool* truncated, uint32_t flags) noexcept override;
  bool bCopyTo(IXStream* target, int64_t count) noexcept override;
  bool bLockPrimitive(int64_t offset, int64_t length) noexcept override { return true; }
  bool bUnlockPrimitive(int64_t offset, int64_t length) noexcept override { return true; }
  CXError* pGetError() noexcept override { return m_error; }
  const char16_t* pszReadLineBySeparator(char16_t* buffer, uint32_t capacity, char16_t** heapText,
                                         const char16_t* separator) noexcept override;
  bool bSetLengthAndTouch(int64_t length) noexcept override;

 protected:
  // Resets the error object when it holds an error (every fallible operation
  // starts with it).
  void BeginOperation() noexcept;
  // The common failure report: level 3, the virtual machine's module, the
  // system error (from the last error unless given), "##(IXStream)-Handle=<%p>##",
  // the message in front with the path as parameter (0: none) and EIT_SRCFILE.
  void ReportFailure(uint32_t message, uintptr_t handle, uint32_t systemError) noexcept;
  void ReportFailure(uint32_t message, uintptr_t handle) noexcept;
  // Makes n unread characters available to the separator line reader.
  bool bEnsureLineUnits(uint32_t n) noexcept;
  // The path named by failure reports.
  virtual const char16_t* pszErrorPath() noexcept { return pszPath(); }

  CXError* m_error;
  // Line buffer of pszReadLineBySeparator (64 K + 1 characters).
  char16_t* m_lineBuffer = nullptr;
  uint32_t m_lineCursor = 0;
  uint32_t m_lineEnd = 0;
};
