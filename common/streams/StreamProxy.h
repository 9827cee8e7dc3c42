/*
 * Declares a wrapper that offers the stream interface before a stream exists and lets derived
 * classes change single operations or the kind of stream created. Callers open it first, or
 * construct it around an existing stream, and then use it like a stream. Whichever way the inner
 * stream arrived, the proxy holds exactly one reference to it and gives that up in ReleaseInner or
 * on destruction.
 */
#pragma once
// CStreamProxy: forwards the stream operations to an inner IXStream that it
// creates on the first open (a CFileStream unless a derived class supplies
// another in CreateDefaultStream). Not reference-counted. Operations that
// need the inner stream fail (0, -1 or null) while there is none.
#include <cstdarg>
#include <cstdint>

#include "common/streams/IXStream.h"

// Stands beside IXStream rather than deriving from it, so a proxy cannot be passed where an
// IXStream pointer is wanted; pInner gives the stream for such calls.
class CStreamProxy {
 public:
  // Starts without an inner stream; the first bOpen supplies it.
  CStreamProxy() noexcept = default;
  // Works on a stream given by the caller (one reference taken).
  explicit CStreamProxy(IXStream* inner) noexcept;
  // Copying is barred because a memberwise copy would hold the same pointer without a reference of
  // its own, and the two destructors would release it twice.
  CStreamProxy(const CStreamProxy&) = delete;
  CStreamProxy& operator=(const CStreamProxy&) = delete;
  // Virtual, so deleting a derived proxy through a CStreamProxy pointer runs the derived
  // destructor as well.
  virtual ~CStreamProxy();                                                                        // 0

  // The one operation that may create the inner stream. False means either that no stream could be
  // created or that the stream's own open failed; pGetError gives null in the first case.
  virtual bool bOpen(const char16_t* path, uint32_t access, uint32_t share, uint32_t disposition,
                     uint32_t flags, bool* created) noexcept;                                     // 1
  virtual bool Close() noexcept;                                                                  // 2
  virtual bool bReopen(uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags) noexcept;  // 3
  virtual bool bWrite(const void* buffer, uint32_t count, uint32_t* written) noexcept;            // 4
  virtual bool bWriteAt(int64_t position, const void* buffer, uint32_t count, uint32_t* written) noexcept;  // 5
  virtual bool bRead(void* buffer, uint32_t count, uint32_t* read) noexcept;                      // 6
  virtual bool bReadAt(int64_t position, void* buffer, uint32_t count, uint32_t* read) noexcept;  // 7
  virtual bool bSeek(int64_t distance, uint32_t method) noexcept;                                 // 8
  // Answers -1 without an inner stream, because 0 is a real length. A copy with a negative count
  // relies on this: it stops with false when the length is below 0.
  virtual int64_t nGetLength() noexcept;                                                          // 9
  virtual int64_t nSeekToEnd() noexcept;                                                          // 10
  virtual bool bFlush() noexcept;                                                                 // 11
  virtual bool bSetLength(int64_t length, uint32_t method) noexcept;                              // 12
  virtual bool bGrowBy(int64_t count) noexcept;                                                   // 13
  virtual bool bWriteFormatW(const char16_t* format, ...) noexcept;                              // 14
  virtual bool bWriteFormatA(const char* format, ...) noexcept;                                  // 15
  virtual bool bWriteFormatVW(const char16_t* format, va_list arguments) noexcept;               // 16
  virtual bool bWriteFormatVA(const char* format, va_list arguments) noexcept;                   // 17
  virtual bool bReadLineW(char16_t* buffer, uint32_t capacity, bool* truncated, uint32_t flags) noexcept;  // 18
  virtual bool bReadLineA(char* buffer, uint32_t capacity, bool* truncated, uint32_t flags) noexcept;      // 19
  // Takes a proxy as target, where IXStream::bCopyTo takes a stream. A null target gives false. A
  // negative count copies from the current position to the end, and a count of 0 succeeds without
  // touching either side.
  virtual bool bCopyTo(CStreamProxy* target, int64_t count) noexcept;                             // 20
  virtual bool bLock(int64_t offset, int64_t length) noexcept;                                    // 21
  virtual bool bUnlock(int64_t offset, int64_t length) noexcept;                                  // 22
  virtual bool bLockPrimitive(int64_t offset, int64_t length) noexcept;                           // 23
  virtual bool bUnlockPrimitive(int64_t offset, int64_t length) noexcept;                         // 24
  // Null without an inner stream, so test the result before reading it as text.
  virtual const char16_t* pszPath() noexcept;                                                     // 25
  virtual int64_t nGetPosition() noexcept;                                                        // 26
  virtual bool bIsOpen() noexcept;                                                                // 27
  virtual CXError* pGetError() noexcept;                                                          // 28, 31
  // Forgets the inner stream; answers its release's result (0 without one).
  virtual int32_t ReleaseInner() noexcept;                                                        // 29
  // The inner stream made by the first open (one reference for the proxy).
  virtual IXStream* CreateDefaultStream() noexcept;                                               // 30
  bool bReadLine(char16_t* buffer, uint32_t capacity, bool* truncated) noexcept;                  // 32
  virtual uint32_t nGetAccessMode() noexcept;                                                     // 33

  // Hands out the pointer without adding a reference. It can be null, and it must not be used
  // after ReleaseInner or the proxy's end unless the caller took a reference of its own.
  IXStream* pInner() const noexcept { return m_inner; }
  // Tells a stream created by bOpen from one given to the constructor. It does not decide whether
  // to release: ReleaseInner drops one reference in both cases.
  bool bOwnsInner() const noexcept { return m_ownsInner; }

 private:
  // Null until the first bOpen or after ReleaseInner; otherwise it carries the proxy's one
  // reference.
  IXStream* m_inner = nullptr;
  // Set in bOpen once creation has succeeded and reset together with m_inner.
  bool m_ownsInner = false;
};
