#include "images/writers/BmpWriter.h"

#include <cstring>

#include "common/streams/IXStream.h"
#include "images/writers/PackedDib.h"
#include "images/writers/StreamWrite.h"

namespace images {

bool bWriteBmp(const uint8_t* dib, size_t size, IXStream& stream) noexcept {
  PackedDib layout;
  if (!bParsePackedDib(dib, size, layout)) return false;
  // The pixels follow the table actually present (a full table gives the
  // usual 62, 118 and 1078 for 1, 4 and 8 bits, 54 without a table).
  const uint64_t offset = 14 + uint64_t(layout.headerBytes) + layout.tableBytes;
  const uint64_t total = offset + uint64_t(layout.rowBytes) * uint32_t(layout.height);
  if (total > UINT32_MAX) return false;
  uint8_t header[14] = {'B', 'M'};
  const uint32_t fileSize = uint32_t(total), dataOffset = uint32_t(offset);
  std::memcpy(header + 2, &fileSize, 4);
  std::memcpy(header + 10, &dataOffset, 4);
  return bWriteAll(stream, header, sizeof header) && bWriteAll(stream, dib, layout.nBytes()) && stream.bFlush();
}

}  // namespace images
