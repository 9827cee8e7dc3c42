// The slide of the stacked-header container when another page opens: the
// page area slides up or down over the headers between the two pages, one
// frame every 20 ms, faster at each frame. The repaint that follows the
// selection draws the final state.
#include <algorithm>

#include "controls/appearance/tabs/StackedHeaderAppearance.h"
#include "controls/lists/companions/PaintContext.h"
#include "controls/lists/tabs/ContainerPane63.h"
#include "controls/lists/tabs/PaneContainer29.h"
#include "controls/lists/tabs/painter/ContainerPainter29.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/fields/Field.h"
#include "platform/Threads.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/RasterOps.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

constexpr uint32_t kFrameMs = 20;

// A memory image of a size, filled with a colour.
class COffscreenImage {
 public:
  COffscreenImage(ui::Hdc like, int32_t width, int32_t height, uint32_t rgb) noexcept
      : dc_(gdi::CreateMemoryDc(like)), bitmap_(gdi::CreateCompatibleBitmap(like, width, height)) {
    old_ = gdi::SelectObject(dc_, bitmap_);
    CPaintContext context;
    context.dc = dc_;
    context.FillColour(rgb, {0, 0, width, height});
  }
  ~COffscreenImage() {
    gdi::SelectObject(dc_, old_);
    gdi::DeleteObject(bitmap_);
    gdi::DeleteDc(dc_);
  }
  COffscreenImage(const COffscreenImage&) = delete;
  COffscreenImage& operator=(const COffscreenImage&) = delete;
  ui::Hdc dc() const noexcept { return dc_; }

 private:
  ui::Hdc dc_;
  ui::Hgdi bitmap_, old_ = 0;
};

ui::Rect Extended(ui::Rect rect, int32_t down, int32_t up) {
  rect.bottom = Saturated(int64_t(rect.bottom) + down);
  rect.top = Saturated(int64_t(rect.top) - up);
  return rect;
}

}  // namespace

// The headers of the shown pages after `first` up to `last`, stacked from
// the top, then the body of `last` with its fields.
void CPaneContainer29::BuildImage(ui::Hdc image, const ui::Rect& rect, int32_t last, int32_t first) noexcept {
  auto* painter = static_cast<CContainerPainter29*>(pPainter());
  CContainerPane63* pane = pContainerPaneAt(last);
  if (!painter || !pane) return;
  CPaintContext context;
  context.dc = image;
  int32_t y = 0;
  if (first >= 0)
    for (int32_t i = first + 1; i <= last; ++i)
      if (CContainerPane63* header = pContainerPaneAt(i); header && header->bShown) {
        painter->PaintHeader(context, {0, y, rect.Width(), y + nHeaderHeight}, i);
        y += nHeaderHeight;
      }
  const ui::Rect& body = pane->rcBody;
  context.xOffset = -body.left, context.yOffset = y - body.top;
  painter->PaintPaneBody(context, *pane);
  const ui::Hwnd window = pane->hGetPaneWindow();
  for (uint32_t i = 0; i < pane->nCount(); ++i) {
    CField* field = pane->pFieldAt(i);
    if (!field || !field->hWnd() || !window || !ui::IsWindowVisible(field->hWnd())) continue;
    ui::Point at{0, 0};
    ui::MapPoints(field->hWnd(), window, &at, 1);
    const ui::Point origin{at.x + pane->rcContent.left - body.left, at.y + y + pane->rcContent.top - body.top};
    field->PaintInto(image, CField::kPaintSelf | CField::kPaintBackground | CField::kPaintChildren, &origin);
  }
}

int32_t CPaneContainer29::nAnimate(int32_t from, int32_t to) noexcept {
  const int32_t lo = std::min(from, to), hi = std::max(from, to);
  CContainerPane63* p = pContainerPaneAt(hi);
  CContainerPane63* q = pContainerPaneAt(lo);
  if (!bAnimate || !hWnd() || !p || !q || from == to) return 0;
  const int32_t d = Saturated((int64_t(hi) - lo) * nDescHeaderHeight);
  const bool down = to > from;
  const ui::Rect a = Extended(p->rcBody, d, 0), b = q->rcBody;
  const ui::Rect c = down ? Extended(q->rcBody, d, 0) : Extended(p->rcBody, 0, d);
  if (a.Height() < 1 || b.Height() < 1 || c.Height() < 1 || c.Width() < 1) return 0;
  const ui::Hdc screen = ui::ClientDc(hWnd());
  if (!screen) return 0;
  int32_t frames = 0;
  const uint32_t fill = nColourToRgb(Look().BodyFrame.nBackground);
  {
    COffscreenImage imageA(screen, a.Width(), a.Height(), fill), imageB(screen, b.Width(), b.Height(), fill);
    BuildImage(imageA.dc(), a, hi, lo);
    BuildImage(imageB.dc(), b, lo, -1);
    frames = nSlide(screen, c, imageA.dc(), imageB.dc(), d, down);
  }
  ui::ReleaseDc(hWnd(), screen);
  return frames;
}

// Each frame shows m rows more of the moving image; the steps grow by
// 1.6 and end past the travel.
int32_t CPaneContainer29::nSlide(ui::Hdc screen, const ui::Rect& area, ui::Hdc a, ui::Hdc b, int32_t overlap,
                                 bool down) noexcept {
  const int32_t w = area.Width(), h = area.Height();
  if (w < 1 || h < 1) return 0;
  int32_t frames = 0;
  const int32_t travel = h - overlap, limit = travel + travel / 10;
  COffscreenImage work(screen, w, h, nColourToRgb(Look().BodyFrame.nBackground));
  for (int32_t step = 0; step < limit;) {
    const int32_t m = std::min(step, travel);
    if (down) {
      gdi::Blit(work.dc(), 0, 0, w, travel - m, b, 0, 0, gdi::SRCCOPY);
      gdi::Blit(work.dc(), 0, travel - m, w, m + overlap, a, 0, 0, gdi::SRCCOPY);
    } else {
      gdi::Blit(work.dc(), 0, 0, w, m, b, 0, 0, gdi::SRCCOPY);
      gdi::Blit(work.dc(), 0, m, w, h - m, a, 0, 0, gdi::SRCCOPY);
    }
    gdi::Blit(screen, area.left, area.top, w, h, work.dc(), 0, 0, gdi::SRCCOPY);
    ++frames;
    platform::Sleep(kFrameMs);
    step = std::max(m + 1, m == 0 ? w / 50 + 2 : int32_t(m * 1.6));
  }
  return frames;
}
