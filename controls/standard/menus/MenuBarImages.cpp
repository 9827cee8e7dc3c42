#include "controls/standard/menus/MenuBarImages.h"

#include "common/component/ImageInterfaces.h"
#include "controls/objectmodel/images/ImageListAdding.h"
#include "drawing/pictures/PictureInterface.h"
#include "platform/controls/CommonControls.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kStretched = 3;
constexpr int32_t kGrowth = 2;

}  // namespace

CMenuBarImages::CMenuBarImages(int32_t size) noexcept
    : list_(ui::CreateImageList(size, size, ui::ILC_COLORDDB | ui::ILC_MASK, 0, kGrowth)), size_(size) {}

CMenuBarImages::~CMenuBarImages() {
  if (list_) ui::DestroyImageList(list_);
}

// The picture is drawn stretched over the square (its display mode given
// back afterwards).
int32_t CMenuBarImages::nAdd(IPicture* picture) noexcept {
  CImageInterface* image = picture ? picture->GetImage() : nullptr;
  if (!list_ || !image) return -1;
  CImageSettings* settings = image->pSettings();
  const uint32_t mode = settings ? settings->nDisplayMode() : 0;
  if (settings) settings->SetDisplayMode(kStretched);
  const int32_t index = nAddToImageList(ImageListRecord{list_, size_, size_}, image);
  if (settings) {
    settings->SetDisplayMode(mode);
    settings->Release();
  }
  return index;
}
