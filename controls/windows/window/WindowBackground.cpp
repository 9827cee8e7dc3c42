// The window's background image: loaded by name through the field image
// loader, shown as the window's appearance settings say (or through the
// window's image frame), drawn by the window's own paint and under the
// transparent fields that paint their window's background behind them.
#include <algorithm>

#include "common/component/ImageInterfaces.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/appearance/imageframes/ImageFrame.h"
#include "controls/appearance/utilities/DeviceKind.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/images/ClippedImageDrawing.h"
#include "controls/windows/window/Window.h"
#include "platform/controls/CommonControls.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

ui::Rect Intersection(const ui::Rect& a, const ui::Rect& b) noexcept {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool bEmptyRect(const ui::Rect& r) noexcept { return r.right <= r.left || r.bottom <= r.top; }

// A value this long or shorter is a name, never a picture.
constexpr uint32_t kLongestImageName = 520;

// Where the background image starts: below the command bar that takes the
// top of the client area on a standard-shell device, else at 0.
int32_t nBackgroundTop(ui::Hwnd commandBar) noexcept {
  return commandBar && ui::IsWindow(commandBar) && bIsGenericCE() ? ui::CommandBarHeight(commandBar) : 0;
}

}  // namespace

// The image takes the appearance's display mode and cells.
void CWindow::ApplyBackgroundSettings() noexcept {
  BackgroundShowing showing;
  CImageSettings* settings = pImage && bGetBackgroundShowing(&showing) ? pImage->pSettings() : nullptr;
  if (!settings) return;  // else a reference added
  settings->SetDisplayMode(showing.mode);
  settings->SetSecondMode(showing.secondMode);
  settings->SetCellCounts(showing.columns, showing.rows);
  settings->Release();
}

void CWindow::ReleaseBackgroundImage() noexcept {
  if (bHasImageFrame && ImageFrame) ImageFrame->SetImageObject(nullptr);
  if (pImage) pImage->Release();
  pImage = nullptr;
}

void CWindow::LoadBackgroundImage() noexcept {
  CImageInterface* image = nullptr;
  if (!pszImageName.empty()) LoadImageFile(pszImageName.c_str(), &image, nullptr, nullptr);
  UseBackgroundImage(image);
}

void CWindow::UseBackgroundImage(CImageInterface* image) noexcept {
  ReleaseBackgroundImage();
  pImage = image;
  if (pImage) {
    int32_t size[2] = {0, 0};
    pImage->GetSize(size);
    const gdi::Rect whole{0, 0, size[0], size[1]}, display{0, 0, nClientWidth, nClientHeight};
    pImage->SetSourceRect(&whole);
    pImage->SetDestRect(&display);
    ApplyBackgroundSettings();
  }
  if (bHasImageFrame && ImageFrame) ImageFrame->SetImageObject(pImage);
}

// A picture of more than 520 bytes given in memory: null when the value is
// none or no image can be made of it.
CImageInterface* CWindow::pBackgroundPictureOf(CTypedValue& value) noexcept {
  uint32_t size = 0;
  const void* bytes = nullptr;
  if (bBareWindow || value.nType() != kTypeBuffer || value.nGetContentSize(&size) != 0 || size <= kLongestImageName ||
      value.nGetContentPtr(&bytes) != 0 || !bytes)
    return nullptr;
  CApplication* application = pTheApplication();
  CImageInterface* picture = nullptr;
  if (application)
    application->bLoadImageBlockThroughModule(static_cast<const uint8_t*>(bytes), size, &picture, nullptr, nullptr);
  return picture;
}

bool CWindow::SetBackgroundImageAndMode(const std::u16string& name, uint32_t mode) noexcept {
  pszImageName = name;
  LoadBackgroundImage();
  if (!pImage) return false;
  SetBackgroundDisplayMode(mode);
  ApplyBackgroundSettings();
  InvalidateAll(kInvalidateWithErase);
  return true;
}

void CWindow::DrawBackgroundImage(ui::Hdc dc, int32_t dx, int32_t dy, const ui::Rect* clip) noexcept {
  if (!pImage) return;
  int32_t width = nClientWidth, height = nClientHeight;
  if (bScrollAreaActive()) {
    if (bVerticalBarShown) height = nClientHeight2;
    dx -= nScrollX;
    dy -= nScrollY;
  }
  height -= nStatusBarHeight();
  if (bHasImageFrame && ImageFrame) {
    SPaintTarget paint;
    paint.dc = dc;
    ImageFrame->DrawAt(paint, dx, dy, width, height, nBackgroundColour());
    return;
  }
  const ui::Rect area{dx, dy, dx + width, dy + height};
  ui::Rect limit{};
  if (clip) limit = *clip;
  else gdi::ClipBox(dc, &limit);
  const ui::Rect shown = Intersection(area, limit);
  if (bEmptyRect(shown)) return;
  DrawImageClipped(pImage, dc, area, shown);
}

void CWindow::PaintBackgroundUnder(ui::Hdc dc, const ui::Rect& rect) noexcept {
  if (bNeedsErase()) FillBackground(dc, {0, 0, rect.right - rect.left, rect.bottom - rect.top});
  DrawBackgroundImage(dc, -rect.left, nBackgroundTop(hMenuBar) - rect.top, nullptr);
}

void CWindow::PaintContent(ui::Hdc dc) noexcept {
  bPainted = 1;
  ui::Rect box{};
  gdi::ClipBox(dc, &box);
  const ui::Rect visible = Intersection(box, {0, 0, nClientWidth, nClientHeight});
  if (bEmptyRect(visible)) return;
  DrawBackgroundImage(dc, 0, nBackgroundTop(hMenuBar), &visible);
}

// A picture given in memory becomes the background image and the name is
// cleared; any other value (or a picture that makes no image) names it.
ILanguageObject* CWindow::SetProperty51(CTypedValue* value) noexcept {
  if (CImageInterface* picture = pBackgroundPictureOf(*value)) {
    pszImageName.clear();
    UseBackgroundImage(picture);
  } else {
    pszImageName = TextOf(value);
    if (!hWnd()) return this;
    LoadBackgroundImage();
  }
  if (hWnd()) InvalidateAll(kInvalidateWithErase);
  return this;
}

ILanguageObject* CWindow::GetProperty51(CTypedValue* out) noexcept {
  out->SetString(pszImageName.c_str());
  return this;
}
