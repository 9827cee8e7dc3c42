#pragma once
// The engine's file streams. CEngineFileStream is the common file stream
// with the versioned 20-byte header at a 64-bit position, the base of the
// engine's data, index and memo files. CReadAheadFileStream is a second,
// read-only view of an open file with one read buffer, for long forward
// scans. ReadFromStream and WriteToStream move a byte-buffer stream (a
// page or record buffer) to and from a file at a 64-bit position, in its
// stored form when the buffer enciphers or packs.
#include <cstdint>
#include <memory>

#include "common/kvfile/FileHeader.h"
#include "common/streams/StreamProxy.h"

class CBinaryStream;
class CXError;

class CEngineFileStream : public CStreamProxy {
 public:
  // Reads the header at the position and checks it against the requested
  // type (0: any); false with the error filled (message of the refusal,
  // the file's path) when it is short or refused.
  bool bReadHeader(int64_t position, uint32_t requestedType, SFileHeader* header, CXError* error) noexcept;
  bool bWriteHeader(int64_t position, const SFileHeader& header) noexcept;
};

class CReadAheadFileStream : public CStreamProxy {
 public:
  explicit CReadAheadFileStream(uint32_t bufferSize) noexcept;
  ~CReadAheadFileStream() override;

  // Opens the file of the other stream for reading (shared) at its position.
  bool bOpenCopyOf(CStreamProxy& other) noexcept;
  // With forward-only, every refill starts at the position asked.
  void SetForwardOnly(bool forwardOnly) noexcept { m_forwardOnly = forwardOnly; }

  bool bRead(void* buffer, uint32_t count, uint32_t* read) noexcept override;
  bool bReadAt(int64_t position, void* buffer, uint32_t count, uint32_t* read) noexcept override;
  bool bSeek(int64_t distance, uint32_t method) noexcept override;
  int64_t nGetPosition() noexcept override { return m_position; }

 private:
  bool bRefill(int64_t position) noexcept;

  std::unique_ptr<uint8_t[]> m_buffer;
  uint32_t m_bufferSize;
  int64_t m_bufferStart = 0;
  uint32_t m_bufferFilled = 0;
  int64_t m_position = 0;
  bool m_forwardOnly = false;
};

// Fills the buffer with n bytes read at the position, taken as stored
// (enciphered or packed) when the buffer's modes are on; cursor at the
// start. False when the read fails or gives fewer bytes.
bool ReadFromStream(CBinaryStream& buffer, CStreamProxy& stream, uint32_t n, int64_t position) noexcept;
// Writes the whole buffer at the position, encoded first when its modes
// are on and it is plain.
bool WriteToStream(CBinaryStream& buffer, CStreamProxy& stream, int64_t position) noexcept;
