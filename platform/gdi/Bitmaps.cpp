/*
 * Checks bitmap headers from callers, builds pixel surfaces and registers them as bitmap objects.
 * ReadDibLayout turns a raw header into a DibLayout, and SurfaceOfDib allocates from that layout;
 * CreateDibSection chains the two and hands out a pointer into the surface. Plain bitmaps need no
 * header and are made from their dimensions. The colour table calls work on the palette of the
 * bitmap currently selected into a memory DC. Refused headers and dimensions set the last error.
 */
#include "platform/gdi/Bitmaps.h"

#include <cstring>

#include "platform/gdi/DcStore.h"

namespace platform::gdi {

namespace {

constexpr size_t kMaximumImageBytes = 256u << 20;
constexpr uint32_t kMask565Red = 0xF800, kMask565Green = 0x07E0, kMask565Blue = 0x001F;

// Works byte by byte, so the value may lie at any address. The cast keeps a top byte of 0x80 or
// more from shifting into the sign bit of an int.
uint32_t ReadU32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

bool Refuse() {
  SetLastError(kErrorInvalidParameter);
  return false;
}

Hgdi AddBitmap(std::shared_ptr<Surface> surface, bool dib) {
  return AddObject(std::make_shared<BitmapObject>(std::move(surface), dib));
}

std::shared_ptr<BitmapObject> SelectedDib(Hdc handle) {
  auto dc = FindDc(handle);
  if (!dc || dc->kind != DcKind::kMemory) return nullptr;
  return FindObjectOf<BitmapObject>(dc->state.bitmap, OBJ_BITMAP);
}

}  // namespace

// Fills a local layout and moves it out at the end, so *layout is untouched when a check fails.
bool ReadDibLayout(const void* info, size_t size, uint32_t usage, DibLayout* layout) noexcept {
  if (!info || !layout || size < sizeof(BitmapInfoHeader)) return Refuse();
  BitmapInfoHeader header;
  std::memcpy(&header, info, sizeof(header));
  if (header.size < sizeof(BitmapInfoHeader) || header.size > size || header.planes != 1) return Refuse();
  uint16_t bpp = header.bitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return Refuse();
  if (header.compression != BI_RGB && !(header.compression == BI_BITFIELDS && (bpp == 16 || bpp == 32)))
    return Refuse();
  // INT32_MIN is refused because the negation below would overflow.
  if (header.width <= 0 || header.height == 0 || header.height == INT32_MIN) return Refuse();
  if (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) return Refuse();
  DibLayout parsed;
  parsed.width = header.width;
  parsed.height = header.height > 0 ? header.height : -header.height;
  parsed.bottomUp = header.height > 0;
  parsed.bitsPerPixel = bpp;
  parsed.compression = header.compression;
  parsed.rowBytes = DibRowBytes(parsed.width, bpp);
  // Multiplied in 64 bits, so that a huge height cannot wrap around and slip under the limit.
  if (parsed.rowBytes == 0 || static_cast<uint64_t>(parsed.rowBytes) * static_cast<uint64_t>(parsed.height) >
                                  kMaximumImageBytes)
    return Refuse();
  parsed.imageBytes = static_cast<size_t>(parsed.rowBytes) * static_cast<size_t>(parsed.height);
  const auto* bytes = static_cast<const uint8_t*>(info);
  size_t table = header.size;
  if (header.compression == BI_BITFIELDS) {
    if (table + 12 > size) return Refuse();
    uint32_t red = ReadU32(bytes + table), green = ReadU32(bytes + table + 4), blue = ReadU32(bytes + table + 8);
    bool supported = bpp == 16 ? (red == kMask565Red && green == kMask565Green && blue == kMask565Blue)
                               : (red == 0xFF0000 && green == 0xFF00 && blue == 0xFF);
    if (!supported) return Refuse();
    table += 12;
  } else if (bpp <= 8) {
    uint32_t maximum = 1u << bpp;
    // A count of 0 means a full table. With 4 bits and clrUsed 10, 40 bytes of RGB entries are
    // read and six black ones added, so that every pixel value from 0 to 15 has a colour.
    uint32_t count = header.clrUsed == 0 ? maximum : header.clrUsed;
    if (count > maximum) return Refuse();
    size_t entry = usage == DIB_PAL_COLORS ? 2 : 4;
    if (table + count * entry > size) return Refuse();
    for (uint32_t i = 0; i < count; ++i) {
      if (usage == DIB_PAL_COLORS) {
        // These entries are 16-bit palette indices, not colours; odd ones become white and even
        // ones black.
        uint16_t index = static_cast<uint16_t>(bytes[table + 2 * i] | bytes[table + 2 * i + 1] << 8);
        parsed.palette.push_back(index & 1 ? 0xFFFFFF : 0x000000);
      } else {
        const uint8_t* q = bytes + table + 4 * i;
        parsed.palette.push_back(static_cast<uint32_t>(q[2]) << 16 | q[1] << 8 | q[0]);
      }
    }
    while (parsed.palette.size() < maximum) parsed.palette.push_back(0);
    table += count * entry;
  }
  parsed.headerBytes = table;
  *layout = std::move(parsed);
  return true;
}

std::shared_ptr<Surface> SurfaceOfDib(const DibLayout& layout, const void* bits) noexcept {
  auto surface = std::make_shared<Surface>(layout.width, layout.height, layout.bitsPerPixel, layout.bottomUp,
                                           layout.palette);
  // One copy serves for the whole image, so bits must hold imageBytes bytes in the surface's own
  // row order and padding.
  if (bits) std::memcpy(surface->Bits(), bits, layout.imageBytes);
  return surface;
}

Hgdi CreateDibSection(Hdc dc, const BitmapInfo* info, uint32_t usage, void** bits) noexcept {
  if (bits) *bits = nullptr;
  DibLayout layout;
  // The caller's record is as long as its header and table say.
  size_t size = info ? sizeof(BitmapInfoHeader) + 12 + 256 * 4 : 0;
  if (info && info->header.size > sizeof(BitmapInfoHeader)) size += info->header.size - sizeof(BitmapInfoHeader);
  if (!ReadDibLayout(info, size, usage, &layout)) return 0;
  std::shared_ptr<Surface> surface = SurfaceOfDib(layout, nullptr);
  Hgdi bitmap = AddBitmap(surface, true);
  // The pointer leads into the surface, which the bitmap object shares; it is good while that
  // surface exists.
  if (bitmap && bits) *bits = surface->Bits();
  return bitmap;
}

Hgdi CreateBitmap(int32_t width, int32_t height, uint32_t planes, uint32_t bitsPerPixel, const void* bits) noexcept {
  if (width <= 0 || height <= 0 || planes != 1 ||
      (bitsPerPixel != 1 && bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) ||
      static_cast<uint64_t>(DibRowBytes(width, static_cast<uint16_t>(bitsPerPixel))) * static_cast<uint64_t>(height) >
          kMaximumImageBytes) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  auto surface = std::make_shared<Surface>(width, height, static_cast<uint16_t>(bitsPerPixel), false);
  if (bits) {
    // Device bitmaps take rows of an even byte count, top row first.
    size_t sourceRow = static_cast<size_t>((width * static_cast<int32_t>(bitsPerPixel) + 15) / 16 * 2);
    const auto* source = static_cast<const uint8_t*>(bits);
    // Source rows are padded to 2 bytes, surface rows to 4: ten pixels of 24 bits take 30 bytes in
    // the source and 32 in the surface, so the smaller count is copied.
    size_t copy = std::min(sourceRow, static_cast<size_t>(surface->RowBytes()));
    for (int32_t y = 0; y < height; ++y) std::memcpy(surface->Row(y), source + sourceRow * y, copy);
  }
  return AddBitmap(surface, false);
}

Hgdi CreateCompatibleBitmap(Hdc handle, int32_t width, int32_t height) noexcept {
  auto dc = FindDc(handle);
  if (!dc) return 0;
  uint16_t bpp = dc->kind == DcKind::kMemory ? dc->surface->BitsPerPixel() : 32;
  // An empty or negative size yields a 1 by 1 bitmap, not a failure.
  if (width <= 0 || height <= 0) {
    width = 1;
    height = 1;
  }
  return CreateBitmap(width, height, 1, bpp, nullptr);
}

uint32_t DibColourTable(Hdc dc, uint32_t start, uint32_t count, RgbQuad* colours) noexcept {
  auto bitmap = SelectedDib(dc);
  if (!bitmap || !colours) return 0;
  const auto& palette = bitmap->surface->Palette();
  uint32_t copied = 0;
  // Stops at whichever ends first: with 256 entries, start 250 and count 10 copies 6. A start past
  // the table, or a bitmap without one, gives 0.
  for (uint32_t i = start; i < palette.size() && copied < count; ++i, ++copied) {
    uint32_t p = palette[i];
    colours[copied] = {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p >> 16), 0};
  }
  return copied;
}

uint32_t SetDibColourTable(Hdc dc, uint32_t start, uint32_t count, const RgbQuad* colours) noexcept {
  auto bitmap = SelectedDib(dc);
  if (!bitmap || !colours) return 0;
  std::vector<uint32_t> palette = bitmap->surface->Palette();
  uint32_t set = 0;
  for (uint32_t i = start; i < palette.size() && set < count; ++i, ++set)
    palette[i] = static_cast<uint32_t>(colours[set].red) << 16 | colours[set].green << 8 | colours[set].blue;
  bitmap->surface->SetPalette(std::move(palette));
  return set;
}

}  // namespace platform::gdi
