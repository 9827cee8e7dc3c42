/*
 * Walks an icon file from its directory to its pictures without copying until a picture is
 * decoded. The entry list is built first, with each record's range and header checked; one entry
 * is then decoded, either through the PNG reader or as a packed DIB whose trailing mask is
 * attached to the result.
 */
#include "images/readers/IconReader.h"

#include <algorithm>
#include <new>

#include "common/bytebuffer/LittleEndian.h"
#include "images/image/DibData.h"
#include "images/readers/BmpReader.h"
#include "images/readers/PixelBuffer.h"
#include "images/readers/PngReader.h"
#include "platform/gdi/Records.h"

namespace images {
namespace {

constexpr size_t kDirectoryBytes = 6;
constexpr size_t kEntryBytes = 16;
constexpr uint16_t kIconType = 1;
constexpr size_t kInfoHeaderBytes = sizeof(platform::gdi::BitmapInfoHeader);

// Bytes of a 1-bit mask of that size, rows padded to 4 bytes.
uint64_t MaskBytes(int32_t width, int32_t height) noexcept {
  // Widths round up to whole 32-bit words: 33 pixels give (33 + 31) / 32 * 4 = 8 bytes a row. The
  // 64-bit arithmetic keeps large sizes from wrapping before the caller compares them with the
  // bytes left.
  return (uint64_t(width) + 31) / 32 * 4 * uint64_t(height);
}

// The size from the entry's own header; a PNG entry is known by its signature.
bool bDescribe(IconEntry& entry) noexcept {
  const uint8_t* p = entry.data;
  entry.png = bLooksLikePng(p, entry.size);
  // Width and height stay 0 for a PNG entry.
  if (entry.png) return true;
  // The size test comes first, so the header fields are loaded only when all their bytes are
  // present.
  if (entry.size < kInfoHeaderBytes || LoadU32(p) < kInfoHeaderBytes) return false;
  entry.width = int32_t(LoadU32(p + 4));
  // A stored height of 64 means 32 picture rows and 32 mask rows. Negative heights fail the test
  // below.
  entry.height = int32_t(LoadU32(p + 8)) / 2;
  return entry.width > 0 && entry.height > 0;
}

}  // namespace

bool bLooksLikeIcon(const uint8_t* data, size_t size) noexcept {
  return size >= kDirectoryBytes && LoadU16(data) == 0 && LoadU16(data + 2) == kIconType;
}

int32_t nReadIconDirectory(const uint8_t* data, size_t size) noexcept {
  return bLooksLikeIcon(data, size) ? LoadU16(data + 4) : -1;
}

bool bReadIconEntries(const uint8_t* data, size_t size, std::vector<IconEntry>& entries) noexcept {
  const int32_t count = nReadIconDirectory(data, size);
  // A count of 0 or more proves that the directory's 6 bytes exist, so the subtraction cannot
  // wrap.
  if (count < 0 || size - kDirectoryBytes < size_t(count) * kEntryBytes) return false;
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* record = data + kDirectoryBytes + size_t(i) * kEntryBytes;
    const uint32_t bytes = LoadU32(record + 8), offset = LoadU32(record + 12);
    // Testing the offset first keeps size - offset from wrapping; adding offset and bytes instead
    // could overflow where size_t is 32 bits.
    if (offset > size || bytes > size - offset) return false;
    IconEntry entry;
    entry.data = data + offset;
    entry.size = bytes;
    if (!bDescribe(entry)) return false;
    try {
      entries.push_back(entry);
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  return true;
}

bool bReadIconEntry(const IconEntry& entry, CDibData& dib, bool* alpha) noexcept {
  if (entry.png) return bReadPng(entry.data, entry.size, dib, alpha);
  // The colour part alone: half the height, its own image size.
  std::vector<uint8_t> colour;
  if (!bResize(colour, entry.size)) return false;
  // The header is changed below, so the work is done on a copy and the file's bytes stay as they
  // were.
  std::copy(entry.data, entry.data + entry.size, colour.begin());
  auto* header = reinterpret_cast<platform::gdi::BitmapInfoHeader*>(colour.data());
  header->height = entry.height;
  header->sizeImage = 0;
  size_t rowsEnd = 0;
  if (!bReadPackedDib(colour.data(), colour.size(), dib, &rowsEnd)) return false;
  const uint64_t maskBytes = MaskBytes(entry.width, entry.height);
  if (maskBytes > colour.size() - rowsEnd) return false;
  *alpha = false;
  return dib.bAttachMask(colour.data() + rowsEnd, size_t(maskBytes));
}

}  // namespace images
