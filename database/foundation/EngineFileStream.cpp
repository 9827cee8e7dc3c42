/*
 * Reads and writes file headers, serves reads through a single read-ahead buffer, and moves whole
 * byte buffers between memory and a file. In the read-ahead stream, bRead goes through bReadAt,
 * which copies from the buffer, refills it, or bypasses it for large requests. The stream keeps
 * its own position, so bOpenCopyOf must succeed before reading and seeking merely changes a
 * number.
 */
#include "database/foundation/EngineFileStream.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "database/component/DatabaseModule.h"
#include "platform/Files.h"

bool CEngineFileStream::bReadHeader(int64_t position, uint32_t requestedType, SFileHeader* header,
                                    CXError* error) noexcept {
  uint8_t bytes[kFileHeaderSize] = {};
  uint32_t read = 0;
  SHeaderRefusal refusal;
  SFileHeader parsed;
  const bool readOk = bReadAt(position, bytes, kFileHeaderSize, &read);
  // The count read goes into the check so that a short header can be refused; header is filled on
  // success alone.
  if (readOk && bCheckFileHeader(bytes, requestedType, parsed, refusal, read)) {
    if (header) *header = parsed;
    return true;
  }
  if (error) {
    error->SetError(DatabaseModuleInfo(), kErrFileHeader, pszPath() ? pszPath() : u"");
    // The debug line stays empty when the read itself failed, because the check never ran.
    if (!refusal.debugLine.empty()) error->AddText(refusal.debugLine.c_str());
  }
  return false;
}

bool CEngineFileStream::bWriteHeader(int64_t position, const SFileHeader& header) noexcept {
  uint8_t bytes[kFileHeaderSize];
  BuildFileHeader(header, bytes);
  uint32_t written = 0;
  return bWriteAt(position, bytes, kFileHeaderSize, &written) && written == kFileHeaderSize;
}

// At least one byte is asked for, so the block arithmetic in bReadAt never divides by zero. If the
// allocation fails, the size becomes 0 and bOpenCopyOf refuses. The size initializer tests
// m_buffer, so m_buffer must stay declared before m_bufferSize.
CReadAheadFileStream::CReadAheadFileStream(uint32_t bufferSize) noexcept
    : m_buffer(new (std::nothrow) uint8_t[std::max<uint32_t>(bufferSize, 1)]),
      m_bufferSize(m_buffer ? std::max<uint32_t>(bufferSize, 1) : 0) {}

CReadAheadFileStream::~CReadAheadFileStream() = default;

bool CReadAheadFileStream::bOpenCopyOf(CStreamProxy& other) noexcept {
  const char16_t* path = other.pszPath();
  if (!path || !m_bufferSize) return false;
  if (!bOpen(path, platform::kFileAccessRead, platform::kFileShareRead | platform::kFileShareWrite,
             platform::kOpenExisting, 0, nullptr))
    return false;
  m_position = other.nGetPosition();
  // Drops bytes buffered from a file opened earlier, which would otherwise be served as this
  // file's.
  m_bufferFilled = 0;
  return true;
}

bool CReadAheadFileStream::bRefill(int64_t position) noexcept {
  m_bufferStart = position;
  m_bufferFilled = 0;
  // The qualified call reaches the file; the plain name would call this class's override, which
  // calls bRefill again.
  return CStreamProxy::bReadAt(position, m_buffer.get(), m_bufferSize, &m_bufferFilled);
}

bool CReadAheadFileStream::bReadAt(int64_t position, void* buffer, uint32_t count, uint32_t* read) noexcept {
  auto* out = static_cast<uint8_t*>(buffer);
  uint32_t done = 0;
  bool ok = true;
  while (ok && done < count) {
    const int64_t at = position + done;
    if (at < m_bufferStart || at >= m_bufferStart + m_bufferFilled) {
      if (count - done >= m_bufferSize) {  // larger than the buffer: straight from the file
        uint32_t direct = 0;
        ok = CStreamProxy::bReadAt(at, out + done, count - done, &direct);
        done += direct;
        break;
      }
      // Refills start at the position asked, or at its buffer-sized block.
      ok = bRefill(m_forwardOnly ? at : at - at % m_bufferSize);
      // At the end of the file ok stays true, so callers must compare the count read with the
      // count asked.
      if (!ok || at >= m_bufferStart + m_bufferFilled) break;  // failed, or the end of the file
    }
    const uint32_t offset = uint32_t(at - m_bufferStart);
    const uint32_t n = std::min(count - done, m_bufferFilled - offset);
    std::memcpy(out + done, m_buffer.get() + offset, n);
    done += n;
  }
  if (read) *read = done;
  // A positioned read also moves the position that the next bRead uses.
  m_position = position + done;
  return ok;
}

bool CReadAheadFileStream::bRead(void* buffer, uint32_t count, uint32_t* read) noexcept {
  return bReadAt(m_position, buffer, count, read);
}

bool CReadAheadFileStream::bSeek(int64_t distance, uint32_t method) noexcept {
  int64_t target = distance;
  if (method == platform::kFileCurrent) target = m_position + distance;
  if (method == platform::kFileEnd) target = nGetLength() + distance;
  // A target before the start is refused with the position unchanged; one past the end is accepted
  // and later reads give 0 bytes.
  if (target < 0) return false;
  m_position = target;
  return true;
}

bool ReadFromStream(CBinaryStream& buffer, CStreamProxy& stream, uint32_t n, int64_t position) noexcept {
  if (buffer.nCipherMode() != 0 || buffer.nPackMode() != 0) {
    uint32_t count = 0;
    return buffer.bLoadEncoded(stream, n, position, &count) && count == n;
  }
  buffer.Clear();
  if (!buffer.SetSize(n)) return false;
  uint32_t read = 0;
  // Zero bytes succeed without touching the file. A short read counts as failure, and the buffer
  // is then cleared so that no partial page is left in it.
  const bool ok = n == 0 || (stream.bReadAt(position, buffer.pData(), n, &read) && read == n);
  if (!ok) buffer.Clear();
  buffer.nRewind();
  return ok;
}

bool WriteToStream(CBinaryStream& buffer, CStreamProxy& stream, int64_t position) noexcept {
  // Encoding must come before pData and nSize are taken, as both describe the stored form; a
  // buffer already encoded is not encoded twice.
  if ((buffer.nCipherMode() != 0 || buffer.nPackMode() != 0) && !buffer.bIsEncoded() && !buffer.Encode())
    return false;
  uint32_t written = 0;
  return stream.bWriteAt(position, buffer.pData(), buffer.nSize(), &written) && written == buffer.nSize();
}
