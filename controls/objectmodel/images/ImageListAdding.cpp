/*
 * Renders a picture into a temporary bitmap and appends that bitmap to an image list. The bitmap
 * is first flooded with a key colour, so places the picture leaves unpainted can become
 * transparent. Drawing happens in a memory context that is gone before the bitmap is added.
 */
#include "controls/objectmodel/images/ImageListAdding.h"

#include "common/component/ImageInterfaces.h"
#include "platform/controls/CommonControls.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Paint.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

constexpr uint32_t kKeyColour = 0xFF00FF;
constexpr int32_t kNoTransparency = 1;

// The picture painted over the key colour in the whole of `dc`'s bitmap.
bool bPaint(const ImageListRecord& record, CImageInterface* painter, ui::Hdc dc) noexcept {
  const gdi::Rect whole{0, 0, record.width, record.height};
  const gdi::Hgdi key = gdi::CreateSolidBrush(kKeyColour);
  gdi::FillRect(dc, whole, key);
  gdi::DeleteObject(key);
  painter->SetDestRect(&whole);
  return painter->bDraw(dc);
}

// The mode the picture is drawn with: its settings', or its own when they
// leave the choice to it.
int32_t nAdd(const ImageListRecord& record, CImageInterface* painter, gdi::Hgdi bitmap) noexcept {
  // Without transparency, pixels that happen to have the key colour stay part of the picture;
  // otherwise they are masked out.
  if (painter->nTransparencyMode() == kNoTransparency)
    return ui::AddToImageList(record.list, bitmap);
  return ui::AddMaskedToImageList(record.list, bitmap, kKeyColour);
}

}  // namespace

int32_t nAddToImageList(const ImageListRecord& record, CImageInterface* painter) noexcept {
  if (!record.list || !painter) return -1;
  const ui::Hdc screen = ui::ClientDc(0);
  const gdi::Hgdi bitmap = gdi::CreateCompatibleBitmap(screen, record.width, record.height);
  const ui::Hdc dc = bitmap ? gdi::CreateMemoryDc(screen) : 0;
  // Stays -1 when the bitmap, the context or the painting fails.
  int32_t index = -1;
  if (dc) {
    const gdi::Hgdi old = gdi::SelectObject(dc, bitmap);
    const bool painted = bPaint(record, painter, dc);
    // The bitmap must leave the context before it is added, since an image list cannot take one
    // that is still selected.
    gdi::SelectObject(dc, old);
    gdi::DeleteDc(dc);
    if (painted) index = nAdd(record, painter, bitmap);
  }
  if (bitmap) gdi::DeleteObject(bitmap);
  ui::ReleaseDc(0, screen);
  return index;
}
