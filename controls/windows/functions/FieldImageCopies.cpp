#include "controls/windows/functions/FieldImageCopies.h"

#include <cstdlib>
#include <cstring>

#include "common/component/ImageInterfaces.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/standard/image/ImageLikeField.h"
#include "controls/windows/functions/RasterCopies.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Records.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Paint.h"

namespace gdi = platform::gdi;
namespace ui = platform::ui;

namespace {

// How a field paints itself onto another picture: itself, its background
// and its child fields, without buffering or visibility tests.
constexpr uint32_t kCopyPaintFlags = 0x0A20001C;

// A memory context over a copy of a field's image pixels (24 or 32 bits a
// pixel), written back into the image when it ends unless it is only read:
// empty for a field without such an image.
class FieldImageDc {
 public:
  enum Use { kRead, kWrite };
  FieldImageDc(CField& field, Use use) noexcept : writes_(use == kWrite) {
    auto* shown = dynamic_cast<CImageLikeField*>(&field);
    CImageInterface* image = shown ? shown->pGetImagePart() : nullptr;
    if (!image || !image->bBitmapDescription(&pixels_) || !pixels_.bits || pixels_.width <= 0 ||
        pixels_.height == 0 || (pixels_.bitsPerPixel != 24 && pixels_.bitsPerPixel != 32))
      return;
    gdi::BitmapInfo info{};
    info.header = {sizeof(gdi::BitmapInfoHeader), pixels_.width, pixels_.height, 1, pixels_.bitsPerPixel,
                   gdi::BI_RGB, 0, 0, 0, 0, 0};
    bitmap_ = gdi::CreateDibSection(0, &info, gdi::DIB_RGB_COLORS, &rows_);
    dc_ = bitmap_ && rows_ ? gdi::CreateMemoryDc(0) : 0;
    before_ = dc_ ? gdi::SelectObject(dc_, bitmap_) : 0;
    if (before_) std::memcpy(rows_, pixels_.bits, nBytes());
  }
  ~FieldImageDc() {
    if (before_) {
      if (writes_) WriteBack();
      gdi::SelectObject(dc_, before_);
    }
    if (dc_) gdi::DeleteDc(dc_);
    if (bitmap_) gdi::DeleteObject(bitmap_);
  }
  FieldImageDc(const FieldImageDc&) = delete;
  FieldImageDc& operator=(const FieldImageDc&) = delete;
  gdi::Hdc dc() const noexcept { return before_ ? dc_ : 0; }

 private:
  size_t nBytes() const noexcept { return size_t(pixels_.rowSize) * size_t(std::abs(pixels_.height)); }
  // The colours go back into the image; 32-bit pixels keep their alpha,
  // which the copies do not draw.
  void WriteBack() noexcept {
    if (pixels_.bitsPerPixel != 32) return void(std::memcpy(pixels_.bits, rows_, nBytes()));
    auto* to = static_cast<uint8_t*>(pixels_.bits);
    const auto* from = static_cast<const uint8_t*>(rows_);
    for (size_t at = 0; at < nBytes(); at += 4) std::memcpy(to + at, from + at, 3);
  }

  const bool writes_;
  ImageBitmapDescription pixels_;
  gdi::Hgdi bitmap_ = 0, before_ = 0;
  gdi::Hdc dc_ = 0;
  void* rows_ = nullptr;
};

// The size of the bitmap selected in the context; 0 x 0 without one.
void SelectedBitmapSize(gdi::Hdc dc, int32_t* width, int32_t* height) noexcept {
  gdi::BitmapRecord record{};
  const gdi::Hgdi bitmap = gdi::CurrentObject(dc, gdi::OBJ_BITMAP);
  const bool known = bitmap && gdi::ObjectInfo(bitmap, sizeof record, &record) == int32_t(sizeof record);
  *width = known ? record.width : 0;
  *height = known ? record.height : 0;
}

int32_t nOr(int32_t number, int32_t omitted) noexcept { return number == -1 ? omitted : number; }

bool bCopyOnto(gdi::Hdc source, int32_t sourceWidth, int32_t sourceHeight, CField& target, gdi::Hdc targetDc,
               int32_t code, const CopyNumbers& n) noexcept {
  int32_t targetWidth = 0, targetHeight = 0;
  SelectedBitmapSize(targetDc, &targetWidth, &targetHeight);
  const BlitArea from{nOr(n.sourceX, 0), nOr(n.sourceY, 0), nOr(n.sourceWidth, sourceWidth),
                      nOr(n.sourceHeight, sourceHeight)};
  const BlitArea to{nOr(n.targetX, 0), nOr(n.targetY, 0), nOr(n.targetWidth, targetWidth),
                    nOr(n.targetHeight, targetHeight)};
  const bool copied = bBlitWithRop(targetDc, to, source, from, nRasterOperationOf(code));
  target.Invalidate(nullptr, 1);
  return copied;
}

bool bPaintsItself(uint32_t type) noexcept { return type == 8 || type == 33 || type == 24 || type == 26; }

}  // namespace

bool bCopyImageToField(gdi::Hdc source, CField& target, int32_t code, const CopyNumbers& numbers) noexcept {
  const FieldImageDc targetDc(target, FieldImageDc::kWrite);
  if (!targetDc.dc()) return false;
  if (source != kScreenSource) {
    int32_t width = 0, height = 0;
    SelectedBitmapSize(source, &width, &height);
    return bCopyOnto(source, width, height, target, targetDc.dc(), code, numbers);
  }
  const gdi::Hdc screen = ui::ClientDc(0);
  if (!screen) return false;
  const bool copied = bCopyOnto(screen, ui::SystemMetric(ui::SM_CXSCREEN), ui::SystemMetric(ui::SM_CYSCREEN),
                                target, targetDc.dc(), code, numbers);
  ui::ReleaseDc(0, screen);
  return copied;
}

bool bCopyFieldImage(CField& source, CField& target, int32_t code, const CopyNumbers& numbers) noexcept {
  const FieldImageDc sourceDc(source, FieldImageDc::kRead);
  if (!sourceDc.dc()) return false;
  if (code != kCopyByPainting) return bCopyImageToField(sourceDc.dc(), target, code, numbers);
  if (!bPaintsItself(source.nGetControlType())) return false;
  const FieldImageDc targetDc(target, FieldImageDc::kWrite);
  if (!targetDc.dc()) return false;
  const ui::Point at{nOr(numbers.targetX, 0), nOr(numbers.targetY, 0)};
  source.PaintInto(targetDc.dc(), kCopyPaintFlags, &at);
  target.Invalidate(nullptr, 1);
  return true;
}
