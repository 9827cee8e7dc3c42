// The colour an image frame shows in its centre: the middle pixel of the
// centre part of the third state image, drawn over the background.
#include <algorithm>

#include "common/component/ImageInterfaces.h"
#include "controls/appearance/colours/Shades.h"
#include "controls/appearance/colours/SolidFill.h"
#include "controls/appearance/imageframes/ImageFrame.h"
#include "controls/appearance/utilities/Offscreen.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace gdi = platform::gdi;
namespace ui = platform::ui;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kModeNormal = 1;

}  // namespace

// A centre without room has no pixel to read: 0, as without image.
uint32_t CImageFrame::nCentreColour(uint32_t background) noexcept {
  if (!pImage) return 0;
  int32_t size[2] = {0, 0};
  pImage->GetSize(size);
  const int32_t cw = size[0] / std::max(nStateColumns, 1), ch = size[1] / std::max(nStateRows, 1);
  const int32_t width = cw - nLeft - nRight, height = ch - nTop - nBottom;
  if (width <= 0 || height <= 0) return 0;
  const ui::Hwnd desktop = ui::DesktopWindow();
  const gdi::Hdc screen = ui::ClientDc(desktop);
  COffscreen offscreen;
  offscreen.hDc = screen ? gdi::CreateMemoryDc(screen) : 0;
  const bool made = offscreen.hDc && offscreen.bCreateBitmap(screen, width, height);
  uint32_t colour = 0;
  CImageSettings* settings = made ? pImage->pSettings() : nullptr;  // a reference added
  if (settings) {
    const gdi::Hdc buffer = offscreen.hDc;
    FillSolidRect(buffer, {0, 0, width, height}, bIsTransparentColour(background) ? kWhite : background);
    const gdi::Rect source{2 * cw + nLeft, nCurrentRow * ch + nTop, 2 * cw + nLeft + width, nCurrentRow * ch + nTop + height};
    const gdi::Rect destination{0, 0, width, height};
    const uint32_t mode = settings->SetDisplayMode(kModeNormal);
    pImage->SetSourceRect(&source);
    pImage->SetDestRect(&destination);
    pImage->bDraw(buffer);
    settings->SetDisplayMode(mode);
    settings->Release();
    colour = gdi::GetPixel(buffer, width / 2, height / 2);
  }
  offscreen.Release();
  if (screen) ui::ReleaseDc(desktop, screen);
  return colour;
}
