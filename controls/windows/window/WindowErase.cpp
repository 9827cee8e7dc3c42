// The window's background erase: the background colour is filled only where
// the background image leaves the client area uncovered (nowhere for a
// stretched or tiled image, the bands beside a proportionally fitted one),
// and never over the status bar; and the repaint a resize needs when the
// image's place or size follows the client area.
#include <algorithm>

#include "common/component/ImageInterfaces.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/windows/window/Window.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

// How the display modes cover the client area.
constexpr uint32_t kModeBits = 0xFFFF;
constexpr uint32_t kNormal = 1, kCentred = 2, kStretched = 3, kTiled = 4, kProportionalCentred = 6;

}  // namespace

uint32_t CWindow::nBackgroundPictureKind() noexcept {
  BackgroundShowing showing;
  return pImage && bGetBackgroundShowing(&showing) ? showing.mode & kModeBits : 0;
}

bool CWindow::bPictureCoversClient() noexcept {
  int32_t size[2] = {0, 0};
  if (pImage) pImage->GetSize(size);
  return size[0] >= nClientWidth && size[1] >= nClientHeight;
}

bool CWindow::bNeedsErase() noexcept {
  if (!pImage || (bScrollAreaActive() && bVerticalBarShown)) return true;
  const uint32_t kind = nBackgroundPictureKind();
  if (kind == kStretched || kind == kTiled) return false;
  if (kind == kNormal || kind == kCentred) return !bPictureCoversClient();
  return true;
}

void CWindow::FillBackground(ui::Hdc dc, const ui::Rect& rect) noexcept {
  const uint32_t colour = nBackgroundColour();
  if (colour == kColourNone || colour == kColourUnresolved) return;
  if (rect.right <= rect.left || rect.bottom <= rect.top || !gdi::RectVisible(dc, rect)) return;
  const ui::Hgdi brush = hCreateColourBrush(colour);
  gdi::FillRect(dc, rect, brush);
  gdi::DeleteObject(brush);
}

// The bands are those of the area the image is fitted into: the client
// area above the status bar.
void CWindow::PaintImageBands(ui::Hdc dc) noexcept {
  int32_t size[2] = {0, 0};
  if (pImage) pImage->GetSize(size);
  const int32_t W = nClientWidth, H = nClientHeight - nStatusBarHeight(), w = size[0], h = size[1];
  if (W <= 0 || H <= 0 || w <= 0 || h <= 0) return;
  const double r = double(w) / double(h), s = 1.0 / r, q = (double(W) / double(H)) * s;
  if (q == 1.0) return;
  if (q > 1.0) {
    const auto b = int32_t((W - H * r) * 0.5);
    FillBackground(dc, {0, 0, b, H});
    FillBackground(dc, {W - b - 1, 0, W, H});
  } else {
    const auto b = int32_t((H - W * s) * 0.5);
    FillBackground(dc, {0, 0, W, b});
    FillBackground(dc, {0, H - b, W, H});
  }
}

void CWindow::PaintAppearance(ui::Hdc dc) noexcept {
  const uint32_t kind = nBackgroundPictureKind();
  if (kind == kStretched || kind == kTiled) return;
  if ((kind == kNormal || kind == kCentred) && bPictureCoversClient()) {
    if (bScrollAreaActive() && bVerticalBarShown) {
      int32_t size[2] = {0, 0};
      pImage->GetSize(size);
      FillBackground(dc, {0, size[1] - nScrollY, nClientWidth, nClientHeight});
    }
    return;
  }
  if (kind == kProportionalCentred) return PaintImageBands(dc);
  FillBackground(dc, {0, 0, nClientWidth, nClientHeight - nStatusBarHeight()});
}

// Only an image drawn at its size from the top-left corner, or tiled from
// it, keeps its pixels where they were when the client area changes.
bool CWindow::bBackgroundRepaintRect(int32_t dw, int32_t dh, ui::Rect* rect) noexcept {
  BackgroundShowing showing;
  if (!pImage || !bGetBackgroundShowing(&showing)) return false;
  const uint32_t kind = showing.mode & kModeBits;
  const bool aligned = (showing.mode & ~kModeBits) != 0;
  if (!aligned && (kind == kNormal || kind == kTiled)) return false;
  *rect = {0, 0, nClientWidth + std::max(dw, 0), nClientHeight + std::max(dh, 0)};
  return true;
}

void CWindow::OnFieldsResized(int32_t dw, int32_t dh) noexcept {
  ui::Rect rect{};
  if (bBackgroundRepaintRect(dw, dh, &rect)) Invalidate(&rect, kInvalidateWithErase);
}
