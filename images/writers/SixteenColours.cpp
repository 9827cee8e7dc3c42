/*
 * Builds a 4-bit bitmap in one zero-filled buffer: a header copied from the source and adjusted,
 * the 16-entry table, then the rows. Each source pixel is resolved to three colour bytes, through
 * the source's own table at 8 bits, and Nearest turns them into a table index. A bitmap that does
 * not parse, another depth or a failed allocation gives an empty vector.
 */
#include "images/writers/SixteenColours.h"

#include <cstring>
#include <new>

#include "images/writers/PackedDib.h"
#include "platform/gdi/Records.h"

namespace images {

namespace {

// Blue, green, red, 0.
constexpr uint8_t kTable[16][4] = {
    {0, 0, 0, 0},       {0, 0, 128, 0},   {0, 128, 0, 0},   {0, 128, 128, 0}, {128, 0, 0, 0},    {128, 0, 128, 0},
    {128, 128, 0, 0},   {128, 128, 128, 0}, {192, 192, 192, 0}, {0, 0, 255, 0}, {0, 255, 0, 0},    {0, 255, 255, 0},
    {255, 0, 0, 0},     {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 0}};

// Compares squared distances, at most 3 * 255 * 255 = 195075, so int32_t is wide enough. The
// strict comparison keeps the first of equals: grey 64, 64, 64 lies 12288 from both entry 0 and
// entry 7, and gets 0.
uint8_t Nearest(const uint8_t* bgr) {
  uint8_t best = 0;
  int32_t bestDistance = INT32_MAX;
  for (uint8_t i = 0; i < 16; ++i) {
    const int32_t b = bgr[0] - kTable[i][0], g = bgr[1] - kTable[i][1], r = bgr[2] - kTable[i][2];
    const int32_t distance = r * r + g * g + b * b;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

}  // namespace

std::vector<uint8_t> ReduceToSixteenColours(const uint8_t* dib, size_t size) noexcept {
  PackedDib layout;
  if (!bParsePackedDib(dib, size, layout) || (layout.bits != 8 && layout.bits != 24)) return {};
  static constexpr uint8_t kBlack[4] = {0, 0, 0, 0};
  try {
    const size_t rowBytes = size_t(nDibRowBytes(uint64_t(layout.width), 4));
    std::vector<uint8_t> out(sizeof(platform::gdi::BitmapInfoHeader) + sizeof kTable + rowBytes * size_t(layout.height));
    platform::gdi::BitmapInfoHeader header{};
    std::memcpy(&header, dib, sizeof header);
    // The other fields, the width among them, stay as copied; those set here must match the new
    // buffer. A clrUsed of 0 stands for the full 16 entries at this depth.
    header.size = sizeof header;
    header.height = layout.height;
    header.bitCount = 4;
    header.compression = platform::gdi::BI_RGB;
    header.clrUsed = 0;
    header.sizeImage = uint32_t(rowBytes * size_t(layout.height));
    std::memcpy(out.data(), &header, sizeof header);
    std::memcpy(out.data() + sizeof header, kTable, sizeof kTable);
    uint8_t* rows = out.data() + sizeof header + sizeof kTable;
    for (int32_t y = 0; y < layout.height; ++y) {
      const uint8_t* from = layout.Row(y);
      // A positive height means rows stored bottom first, so row 0 goes last: with 10 rows it
      // lands in slot 9.
      uint8_t* to = rows + size_t(layout.height - 1 - y) * rowBytes;
      for (int32_t x = 0; x < layout.width; ++x) {
        const uint8_t* bgr = from + size_t(x) * 3;
        if (layout.bits == 8) {
          // An index past the end of a short table reads as black instead of running into the
          // pixels: with 40 table bytes, index 10 would need bytes 40 to 43.
          const size_t entry = size_t(from[x]) * 4;
          bgr = entry + 4 <= layout.tableBytes ? layout.table + entry : kBlack;
        }
        // The even pixel takes the high half of the byte, the odd one the low half: x = 5 goes
        // into the low half of byte 2. The OR relies on the buffer starting as zeros.
        to[size_t(x) / 2] |= uint8_t(Nearest(bgr) << (x % 2 ? 0 : 4));
      }
    }
    return out;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace images
