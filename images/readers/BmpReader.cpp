/*
 * Turns BMP files and packed DIBs into a 40-byte header, a table of four-byte colours or the
 * masks, and uncompressed bottom-up rows. The two full readers only work out where header and
 * pixels lie, then both hand over to bBuildDib, which normalises the header, takes the row
 * geometry from ReadDibLayout and copies or decodes the rows. The target picture is set as the
 * last step of a build, so a failed read leaves it as it was. Nothing is kept between calls.
 */
#include "images/readers/BmpReader.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "common/bytebuffer/LittleEndian.h"
#include "images/image/DibData.h"
#include "images/readers/BmpRle.h"
#include "images/readers/PixelBuffer.h"
#include "platform/gdi/Bitmaps.h"

namespace images {
namespace {

using platform::gdi::BitmapInfoHeader;

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = sizeof(BitmapInfoHeader);
constexpr size_t kCoreHeaderBytes = 12;
constexpr size_t kMaskBytes = 12;
// Four more than the file search window, for the size word after the file header: 200 + 14 + 4 =
// 218 and 200 + 14 = 214, so both searches try offsets 0 to 200.
constexpr size_t kRecognitionWindow = 218;
constexpr size_t kFileSearchWindow = 214;

bool bIsHeaderSize(uint32_t size) noexcept {
  return size == 12 || size == 36 || size == 40 || size == 108 || size == 124;
}

// Reads two bytes unchecked; the callers' loop bounds keep them inside the data.
bool bSignatureAt(const uint8_t* data, size_t offset) noexcept {
  return data[offset] == 'B' && data[offset + 1] == 'M';
}

// The stored header, whatever its size, as a 40-byte header; false for a
// size this reader does not know or a header that does not fit in `room`.
bool bReadHeader(const uint8_t* p, size_t room, BitmapInfoHeader& header, size_t& stored, size_t& entryBytes) noexcept {
  if (room < 4) return false;
  stored = LoadU32(p);
  // This check bounds the reads below, as each takes at most `stored` bytes.
  if (!bIsHeaderSize(uint32_t(stored)) || room < stored) return false;
  // Fields a short header lacks must be zero: a 12-byte one has no compression or colour count,
  // and TableBytes reads both.
  header = {};
  entryBytes = 4;
  // The 12-byte header holds 16-bit sizes and is followed by three-byte colours instead of
  // four-byte ones.
  if (stored == kCoreHeaderBytes) {
    header.width = LoadU16(p + 4);
    header.height = LoadU16(p + 6);
    header.planes = LoadU16(p + 8);
    header.bitCount = LoadU16(p + 10);
    entryBytes = 3;
  } else {
    // A 124-byte header gives its first 40 bytes; a 36-byte one leaves the last field zero.
    std::memcpy(&header, p, std::min(stored, kInfoHeaderBytes));
  }
  header.size = kInfoHeaderBytes;
  return true;
}

// Bytes of the colour table (or masks) that follow a stored header.
size_t TableBytes(const BitmapInfoHeader& header, size_t stored, size_t entryBytes) noexcept {
  if (header.bitCount >= 1 && header.bitCount <= 8) {
    const uint32_t entries = 1u << header.bitCount;
    // A count of zero or one too large means the full table: at 4 bits, 10 used colours take 40
    // bytes, but 0 or 300 take 16 * 4 = 64.
    const uint32_t used = header.clrUsed != 0 && header.clrUsed < entries ? header.clrUsed : entries;
    return used * entryBytes;
  }
  // Longer headers hold the masks within themselves, so only after a 40-byte one do they take
  // extra room.
  return header.compression == platform::gdi::BI_BITFIELDS && stored == kInfoHeaderBytes ? kMaskBytes : 0;
}

// The 40-byte header and its full table (missing entries zero) or masks.
bool bNormalise(const uint8_t* p, size_t room, std::vector<uint8_t>& info) noexcept {
  BitmapInfoHeader header;
  size_t stored = 0, entryBytes = 4;
  if (!bReadHeader(p, room, header, stored, entryBytes)) return false;
  size_t table = TableBytes(header, stored, entryBytes);
  if (header.bitCount >= 1 && header.bitCount <= 8) {
    // Only the entries that lie before the pixels are taken; the rest are 0.
    table = std::min(table, (room - stored) / entryBytes * entryBytes);
    // The table is made full size whatever the file holds, so a pixel index of this depth finds an
    // entry.
    const size_t entries = size_t(1) << header.bitCount;
    if (!bResize(info, kInfoHeaderBytes + entries * 4)) return false;
    for (size_t i = 0; i < table / entryBytes; ++i)
      std::memcpy(&info[kInfoHeaderBytes + 4 * i], p + stored + i * entryBytes, 3);
    // Zero stands for a full table, which is what was just built; the file's own count could be
    // smaller.
    header.clrUsed = 0;
  } else if (header.compression == platform::gdi::BI_BITFIELDS) {
    // The masks follow the first 40 bytes in every header that has them.
    if (room < kInfoHeaderBytes + kMaskBytes || !bResize(info, kInfoHeaderBytes + kMaskBytes)) return false;
    std::memcpy(&info[kInfoHeaderBytes], p + kInfoHeaderBytes, kMaskBytes);
  } else if (!bResize(info, kInfoHeaderBytes)) {
    return false;
  }
  std::memcpy(info.data(), &header, sizeof header);
  return true;
}

// Checks the header and copies the rows, bottom-up, into `dib`.
bool bBuildDib(const uint8_t* header, size_t headerRoom, const uint8_t* pixels, size_t pixelBytes,
               CDibData& dib) noexcept {
  std::vector<uint8_t> info, rows;
  if (!bNormalise(header, headerRoom, info)) return false;
  // Points into the buffer of `info`, so the vector must not be resized while this is in use, and
  // writes through it must come before the move into `dib`.
  auto* stored = reinterpret_cast<BitmapInfoHeader*>(info.data());
  // Kept aside because the header's field is overwritten for run-length pictures, while the
  // decoder still needs to know which encoding it was.
  const uint32_t compression = stored->compression;
  const bool rle = (compression == kCompressionRle8 && stored->bitCount == 8) ||
                   (compression == kCompressionRle4 && stored->bitCount == 4);
  // Run-length rows are decoded into the uncompressed layout.
  if (rle) stored->compression = platform::gdi::BI_RGB;
  platform::gdi::DibLayout layout;
  if (!platform::gdi::ReadDibLayout(info.data(), info.size(), platform::gdi::DIB_RGB_COLORS, &layout)) return false;
  if (rle) {
    // The decoder counts rows from the bottom, so top-down is refused. The size limit is needed
    // because a few run-length bytes may claim a huge picture; uncompressed rows are bounded by
    // the bytes present.
    if (!layout.bottomUp || layout.imageBytes > kMaximumPixelBytes ||
        !bDecodeRle(pixels, pixelBytes, compression == kCompressionRle4, uint32_t(stored->width),
                    uint32_t(layout.height), size_t(layout.rowBytes), rows))
      return false;
    stored->sizeImage = uint32_t(layout.imageBytes);
    dib.Set(std::move(info), std::move(rows));
    return true;
  }
  if (layout.imageBytes > pixelBytes || !bResize(rows, layout.imageBytes)) return false;
  const size_t rowBytes = size_t(layout.rowBytes);
  for (size_t row = 0; row < size_t(layout.height); ++row) {
    // Top-down rows are turned over: with a height of 3, row 0 comes from stored row 2.
    const size_t from = layout.bottomUp ? row : size_t(layout.height) - 1 - row;
    std::memcpy(&rows[row * rowBytes], pixels + from * rowBytes, rowBytes);
  }
  // The rows are bottom-up now, so a negative height must not survive in the header.
  stored->height = layout.height;
  stored->sizeImage = uint32_t(layout.imageBytes);
  dib.Set(std::move(info), std::move(rows));
  return true;
}

// The first "BM" that starts a whole file header within the search window.
bool bFindFileHeader(const uint8_t* data, size_t size, size_t& start) noexcept {
  // A hit has all 14 file header bytes in the data, which lets callers read the offset field and
  // subtract 14 without checking again.
  const size_t window = std::min(size, kFileSearchWindow);
  for (start = 0; start + kFileHeaderBytes <= window; ++start)
    if (bSignatureAt(data, start)) return true;
  return false;
}

}  // namespace

bool bLooksLikeBmp(const uint8_t* data, size_t size) noexcept {
  const size_t window = std::min(size, kRecognitionWindow);
  for (size_t i = 0; i + kFileHeaderBytes + 4 <= window; ++i)
    if (bSignatureAt(data, i)) return bIsHeaderSize(LoadU32(data + i + kFileHeaderBytes));
  return false;
}

bool bReadBmpFile(const uint8_t* data, size_t size, CDibData& dib) noexcept {
  size_t start = 0;
  if (!bFindFileHeader(data, size, start)) return false;
  const uint8_t* body = data + start + kFileHeaderBytes;
  const size_t bodyBytes = size - start - kFileHeaderBytes;
  const uint32_t dataOffset = LoadU32(data + start + 10);
  // The lower bound comes first, since the unsigned subtraction would wrap for an offset under 14.
  if (dataOffset < kFileHeaderBytes || dataOffset - kFileHeaderBytes > bodyBytes) return false;
  // The stored offset counts from the "BM", the body from 14 bytes later: 1078 becomes 1064, a
  // 40-byte header and 256 four-byte colours.
  const size_t pixelOffset = dataOffset - kFileHeaderBytes;
  // The header's room ends where the pixels start, so a table that claims more is cut there.
  return bBuildDib(body, pixelOffset, body + pixelOffset, bodyBytes - pixelOffset, dib);
}

bool bReadPackedDib(const uint8_t* data, size_t size, CDibData& dib, size_t* rowsEnd) noexcept {
  BitmapInfoHeader header;
  size_t stored = 0, entryBytes = 4;
  if (!bReadHeader(data, size, header, stored, entryBytes)) return false;
  // A packed DIB stores no pixel offset, so it is worked out from the header and the table size it
  // declares.
  const size_t pixelOffset = stored + TableBytes(header, stored, entryBytes);
  if (pixelOffset > size || !bBuildDib(data, pixelOffset, data + pixelOffset, size - pixelOffset, dib)) return false;
  if (rowsEnd) *rowsEnd = pixelOffset + dib.pInfo()->header.sizeImage;
  return true;
}

// Rows, table and compression are not looked at, so success here does not promise that the picture
// can be read.
bool bReadBmpSize(const uint8_t* data, size_t size, bool packed, HeaderSize& header) noexcept {
  size_t start = 0;
  if (!packed) {
    if (!bFindFileHeader(data, size, start)) return false;
    start += kFileHeaderBytes;
  }
  BitmapInfoHeader info;
  size_t stored = 0, entryBytes = 4;
  if (!bReadHeader(data + start, size - start, info, stored, entryBytes)) return false;
  // Top-down rows give the same picture as bottom-up ones.
  header = {info.width, info.height == INT32_MIN ? INT32_MAX : std::abs(info.height), info.bitCount};
  return true;
}

}  // namespace images
