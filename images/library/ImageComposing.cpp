// The image library's composition of several images into one: their cells
// drawn one after the other on a canvas, then made an image of the first
// one's kind.
#include <algorithm>
#include <cstdint>

#include "common/component/ImageInterfaces.h"
#include "images/image/Image.h"
#include "images/library/ImageLibrary.h"
#include "images/writers/PngWriter.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"

using platform::gdi::Rect;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uintptr_t kComposedJpegQuality = 80;

// Sizes are summed in 64 bits: fewer than 2^31 cells, each under 2^31 wide, stay below 2^62, so
// the sum cannot wrap before ComposeImages compares it with INT32_MAX.
struct Canvas {
  int64_t width = 0, height = 0;
  bool alpha = false;
};

// Sizes add up along the stacking direction, and the largest one counts across it. Cells of 10x20
// and 30x5 need 30x25 when vertical and 40x20 when not. One image with alpha is enough to make the
// whole canvas 32-bit.
Canvas MeasureCanvas(CImageInterface* const* images, int32_t count, bool vertical) noexcept {
  Canvas canvas;
  for (int32_t i = 0; i < count; ++i) {
    const int64_t width = images[i]->nCellWidth(), height = images[i]->nCellHeight();
    canvas.width = vertical ? std::max(canvas.width, width) : canvas.width + width;
    canvas.height = vertical ? canvas.height + height : std::max(canvas.height, height);
    canvas.alpha = canvas.alpha || images[i]->bHasAlpha();
  }
  return canvas;
}

// A 32-bit canvas: bottom-up rows of its width.
struct AlphaRows {
  uint8_t* bits;
  int32_t width, height;
};

// Pictures drawn without an alpha channel or transparent pixels cover
// their place: the plain drawing leaves the canvas's alpha bytes as they
// were.
void MarkOpaque(const AlphaRows& rows, const Rect& place) noexcept {
  for (int32_t y = place.top; y < place.bottom && y < rows.height; ++y) {
    // Row 0 of the picture is last in memory: with a height of 3, y = 0 gives row 2 and y = 2
    // gives row 0. Four bytes a pixel need no padding at the row's end.
    uint8_t* row = rows.bits + size_t(rows.height - 1 - y) * size_t(rows.width) * 4;
    for (int32_t x = place.left; x < place.right && x < rows.width; ++x) row[size_t(x) * 4 + 3] = 255;
  }
}

// Draws each image at its own size from the top-left corner onwards; on a
// 32-bit canvas (alpha rows given) every opaque picture covers its place.
void DrawCells(platform::gdi::Hdc dc, CImageInterface* const* images, int32_t count, bool vertical,
               const AlphaRows* alpha) noexcept {
  int32_t x = 0, y = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t width = images[i]->nCellWidth(), height = images[i]->nCellHeight();
    if (alpha)
      images[i]->SetAlphaOptions2(0, 0x10000);
    else
      images[i]->SetAlphaOptions2(1, 0x101FE);
    const Rect place{x, y, x + width, y + height};
    images[i]->SetDestRect(&place);
    // A failed draw leaves its place unmarked, and pictures with alpha or transparent pixels are
    // skipped because marking them would turn their see-through parts solid.
    if (images[i]->bDraw(dc) && alpha && !images[i]->bHasAlpha() && !images[i]->bIsTransparent()) {
      MarkOpaque(*alpha, place);
    }
    if (vertical)
      y += height;
    else
      x += width;
  }
}

}  // namespace

CImageInterface* CImageLibrary::ComposeImages(CImageSettings* settings, CImageInterface* const* images,
                                              int32_t count, int32_t vertical, const Rect* rect) noexcept {
  using namespace platform::gdi;
  if (!images || count <= 0) return nullptr;
  for (int32_t i = 0; i < count; ++i)
    if (!images[i]) return nullptr;
  Canvas canvas = MeasureCanvas(images, count, vertical != 0);
  if (rect) {
    // The rectangle can only enlarge the canvas; the cells still start at its top-left corner. If
    // they need 40x20, a width of 50 leaves ten columns of fill at the right, and a width of 39
    // gives null.
    if (rect->Width() < canvas.width || rect->Height() < canvas.height) return nullptr;
    canvas.width = rect->Width();
    canvas.height = rect->Height();
  }
  if (canvas.width <= 0 || canvas.height <= 0 || canvas.width > INT32_MAX || canvas.height > INT32_MAX) return nullptr;
  const uint32_t fill = canvas.alpha ? kWhite : kMagenta;
  BitmapInfo info{};
  // A positive height makes the DIB bottom-up, which is the row order MarkOpaque counts on.
  info.header = {sizeof(BitmapInfoHeader), int32_t(canvas.width), int32_t(canvas.height), 1,
                 uint16_t(canvas.alpha ? 32 : 24), BI_RGB, 0, 0, 0, 0, 0};
  void* rows = nullptr;
  const Hdc dc = CreateMemoryDc(0);
  const Hgdi bitmap = dc ? CreateDibSection(dc, &info, DIB_RGB_COLORS, &rows) : 0;
  CImageInterface* composed = nullptr;
  if (bitmap && rows) {
    const Hgdi old = SelectObject(dc, bitmap);
    const Rect whole{0, 0, int32_t(canvas.width), int32_t(canvas.height)};
    const Hgdi brush = CreateSolidBrush(fill);
    FillRect(dc, whole, brush);
    DeleteObject(brush);
    const AlphaRows alphaRows{static_cast<uint8_t*>(rows), int32_t(canvas.width), int32_t(canvas.height)};
    DrawCells(dc, images, count, vertical != 0, canvas.alpha ? &alphaRows : nullptr);
    // GDI does not delete a bitmap that is still selected into a device context, so the old one
    // goes back before the bitmap is read and deleted.
    SelectObject(dc, old);
    const int32_t kind = images[0]->nKind();
    images::PngOptions png{1, canvas.alpha ? 0 : 1, fill, canvas.alpha ? 1 : 0};
    // The meaning of the option word follows the kind: a plain quality number for JPEG, the
    // address of png for PNG. That record lives until the end of this block, past the call that
    // receives it.
    const uintptr_t options = kind == kSaveJpeg  ? kComposedJpegQuality
                              : kind == kSavePng ? reinterpret_cast<uintptr_t>(&png)
                                                 : 0;
    composed = CreateImageFromBitmap(bitmap, settings, kind, options);
    if (composed) composed->SetDestRect(&whole);
  }
  if (bitmap) DeleteObject(bitmap);
  if (dc) DeleteDc(dc);
  return composed;
}
