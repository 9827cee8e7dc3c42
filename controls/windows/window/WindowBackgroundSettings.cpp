// How the window's appearance shows the background image: its first image
// settings (display mode, second mode, cells).
#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/windows/window/Window.h"

namespace {

CImageSettings* pAppearanceImageSettings(IFieldAppearance* appearance) noexcept {
  auto* own = dynamic_cast<CDescAppearance*>(appearance);
  auto* description = own ? dynamic_cast<CImagePairStyleDesc*>(own->Description) : nullptr;
  return description ? &description->FirstImage : nullptr;
}

}  // namespace

bool CWindow::bGetBackgroundShowing(BackgroundShowing* out) noexcept {
  const CImageSettings* settings = pAppearanceImageSettings(pAppearance);
  if (!settings) return false;
  *out = {settings->nDisplayMode, settings->nSecondMode, settings->nCells1, settings->nCells2};
  return true;
}

void CWindow::SetBackgroundDisplayMode(uint32_t mode) noexcept {
  if (CImageSettings* settings = pAppearanceImageSettings(pAppearance)) settings->nDisplayMode = mode;
}
