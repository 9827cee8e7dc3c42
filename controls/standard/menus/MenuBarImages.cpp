#include "controls/standard/menus/MenuBarImages.h"

#include "common/component/ImageInterfaces.h"
#include "drawing/pictures/PictureInterface.h"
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
constexpr uint32_t kStretched = 3;
constexpr int32_t kGrowth = 2;

// The picture stretched over the bitmap (its display mode given back).
bool bDrawStretched(CImageInterface* image, ui::Hdc dc, int32_t size) noexcept {
  CImageSettings* settings = image->pSettings();
  const uint32_t mode = settings ? settings->nDisplayMode() : 0;
  if (settings) settings->SetDisplayMode(kStretched);
  const gdi::Rect whole{0, 0, size, size};
  image->SetDestRect(&whole);
  const bool drawn = image->bDraw(dc);
  if (settings) {
    settings->SetDisplayMode(mode);
    settings->Release();
  }
  return drawn;
}

}  // namespace

CMenuBarImages::CMenuBarImages(int32_t size) noexcept
    : list_(ui::CreateImageList(size, size, ui::ILC_COLORDDB | ui::ILC_MASK, 0, kGrowth)), size_(size) {}

CMenuBarImages::~CMenuBarImages() {
  if (list_) ui::DestroyImageList(list_);
}

int32_t CMenuBarImages::nAdd(IPicture* picture) noexcept {
  CImageInterface* image = picture ? picture->GetImage() : nullptr;
  if (!list_ || !image) return -1;
  const ui::Hdc screen = ui::ClientDc(0);
  const gdi::Hgdi bitmap = gdi::CreateCompatibleBitmap(screen, size_, size_);
  const ui::Hdc dc = bitmap ? gdi::CreateMemoryDc(screen) : 0;
  int32_t index = -1;
  if (dc) {
    const gdi::Hgdi old = gdi::SelectObject(dc, bitmap);
    const gdi::Hgdi key = gdi::CreateSolidBrush(kKeyColour);
    gdi::FillRect(dc, gdi::Rect{0, 0, size_, size_}, key);
    gdi::DeleteObject(key);
    const bool drawn = bDrawStretched(image, dc, size_);
    gdi::SelectObject(dc, old);
    gdi::DeleteDc(dc);
    if (drawn) index = ui::AddMaskedToImageList(list_, bitmap, kKeyColour);
  }
  if (bitmap) gdi::DeleteObject(bitmap);
  ui::ReleaseDc(0, screen);
  return index;
}
