/*
 * Maps the language's operation codes to GDI raster operations and copies areas between device
 * contexts with them. A copy is first tried directly; when that is refused, both areas are brought
 * into memory bitmaps, combined there, and the result is written back to the target. The bitmaps
 * and their contexts live only for that one call.
 */
#include "controls/windows/functions/RasterCopies.h"

#include <iterator>

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/RasterOps.h"

namespace gdi = platform::gdi;

namespace {

// The position in this table is the language code, so reordering or inserting an entry changes
// what existing codes do.
constexpr uint32_t kOperations[] = {
    gdi::BLACKNESS, gdi::DSTINVERT, gdi::MERGECOPY, gdi::MERGEPAINT, gdi::NOTSRCCOPY,
    gdi::NOTSRCERASE, gdi::PATCOPY, gdi::PATINVERT, gdi::PATPAINT, gdi::SRCAND,
    gdi::SRCCOPY, gdi::SRCERASE, gdi::SRCINVERT, gdi::SRCPAINT, gdi::WHITENESS,
};

bool bCopy(gdi::Hdc target, const BlitArea& to, gdi::Hdc source, const BlitArea& from, uint32_t operation) noexcept {
  if (to.width == from.width && to.height == from.height)
    return gdi::Blit(target, to.x, to.y, to.width, to.height, source, from.x, from.y, operation);
  return gdi::StretchBlit(target, to.x, to.y, to.width, to.height, source, from.x, from.y, from.width, from.height,
                          operation);
}

// A memory context holding a 24-bit bitmap of a size; empty when either
// cannot be made.
class BitmapContext {
 public:
  // Each step runs only when the one before it succeeded, so a nonzero before_ proves that the
  // bitmap, the context and the selection all exist. A width or height of 0 or less makes nothing.
  BitmapContext(int32_t width, int32_t height) noexcept {
    gdi::BitmapInfo info{};
    info.header = {sizeof(gdi::BitmapInfoHeader), width, height, 1, 24, gdi::BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_ = width > 0 && height > 0 ? gdi::CreateDibSection(0, &info, gdi::DIB_RGB_COLORS, &bits) : 0;
    dc_ = bitmap_ ? gdi::CreateMemoryDc(0) : 0;
    before_ = dc_ ? gdi::SelectObject(dc_, bitmap_) : 0;
  }
  ~BitmapContext() {
    // The earlier bitmap goes back first, because GDI does not delete a bitmap that is still
    // selected into a context.
    if (before_) gdi::SelectObject(dc_, before_);
    if (dc_) gdi::DeleteDc(dc_);
    if (bitmap_) gdi::DeleteObject(bitmap_);
  }
  // A copy would release the same handles a second time.
  BitmapContext(const BitmapContext&) = delete;
  BitmapContext& operator=(const BitmapContext&) = delete;
  gdi::Hdc dc() const noexcept { return before_ ? dc_ : 0; }

 private:
  gdi::Hgdi bitmap_ = 0, before_ = 0;
  gdi::Hdc dc_ = 0;
};

}  // namespace

uint32_t nRasterOperationOf(int32_t code) noexcept {
  // Codes -1 and 15 both fall outside the fifteen entries and give SRCCOPY.
  return code >= 0 && code < int32_t(std::size(kOperations)) ? kOperations[code] : gdi::SRCCOPY;
}

bool bBlitWithRop(gdi::Hdc target, const BlitArea& to, gdi::Hdc source, const BlitArea& from,
                  uint32_t operation) noexcept {
  if (bCopy(target, to, source, from, operation)) return true;
  const BitmapContext sourceCopy(from.width, from.height), targetCopy(to.width, to.height);
  if (!sourceCopy.dc() || !targetCopy.dc()) return false;
  gdi::Blit(sourceCopy.dc(), 0, 0, from.width, from.height, source, from.x, from.y, gdi::SRCCOPY);
  // The target's present pixels are needed too, since operations such as SRCAND combine them with
  // the source.
  gdi::Blit(targetCopy.dc(), 0, 0, to.width, to.height, target, to.x, to.y, gdi::SRCCOPY);
  const bool stretched = bCopy(targetCopy.dc(), {0, 0, to.width, to.height}, sourceCopy.dc(),
                               {0, 0, from.width, from.height}, operation);
  gdi::Blit(target, to.x, to.y, to.width, to.height, targetCopy.dc(), 0, 0, gdi::SRCCOPY);
  return stretched;
}
