#pragma once
// CKVFile: a stream proxy over a file that starts with the versioned 20-byte
// header (FileHeader.h). Opening verifies the header of an existing file or
// writes the header of a new one; the header's fields are kept. Refusals go
// to the inner stream's error object and answer false.
#include <cstdint>

#include "common/kvfile/FileHeader.h"
#include "common/streams/StreamProxy.h"

class CKVFile : public CStreamProxy {
 public:
  // requestedType 0 accepts any type.
  explicit CKVFile(uint32_t requestedType = 0) noexcept : m_requestedType(requestedType) {}
  // Works on a stream given by the caller (one reference taken).
  CKVFile(IXStream* inner, uint32_t requestedType) noexcept : CStreamProxy(inner), m_requestedType(requestedType) {}

  // Opens through the proxy; then a created file (CREATE_ALWAYS, or
  // OPEN_ALWAYS that made the file) gets a new header with content version
  // 0, any other has its header read and checked. A failed header step
  // closes the stream.
  bool bOpen(const char16_t* path, uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags,
             bool* created = nullptr) noexcept override;

  // Reads and checks the header at the position; moves it past the header.
  virtual bool bReadHeader(int64_t& position) noexcept;
  // Writes the header at the position; moves it by 20.
  virtual bool bWriteHeader(int64_t& position) noexcept;
  // The same, also giving the 20-byte image written.
  virtual bool bWriteHeaderTo(int64_t& position, uint8_t image[kFileHeaderSize]) noexcept;

  uint32_t nRequestedType() const noexcept { return m_requestedType; }
  void SetRequestedType(uint32_t type) noexcept { m_requestedType = type; }
  uint8_t nProductCode() const noexcept { return m_productCode; }
  uint8_t nProductVersion() const noexcept { return m_productVersion; }
  uint16_t nProductSubVersion() const noexcept { return m_productSubVersion; }
  uint32_t nHeaderSize() const noexcept { return m_headerSize; }
  uint16_t nContentVersion() const noexcept { return m_contentVersion; }
  void SetContentVersion(uint16_t version) noexcept { m_contentVersion = version; }
  uint16_t nLanguage() const noexcept { return m_language; }

 protected:
  // Fills the inner stream's error object with the level, the virtual
  // machine's module and the path as EIT_SRCFILE (the caller adds the
  // messages); null when there is no error object.
  CXError* pReportError(int32_t level) noexcept;
  // The inner stream's path, empty without one.
  const char16_t* pszShownPath() noexcept;

 private:
  void RefuseHeader(const SHeaderRefusal& refusal) noexcept;

  uint32_t m_requestedType;
  uint8_t m_productCode = kProductCode;
  uint8_t m_productVersion = kProductVersion;
  uint16_t m_productSubVersion = 0;
  uint32_t m_headerSize = kFileHeaderSize;
  uint16_t m_contentVersion = 0;
  uint16_t m_language = 0;
};

// The file type at the start of the stream: the type when the signature
// matches, 0 otherwise (also for fewer than 20 bytes). With a path the stream
// is first opened for reading (-1 when that fails); it stays open.
int64_t nGetFileType(CStreamProxy& stream, const char16_t* path = nullptr) noexcept;
