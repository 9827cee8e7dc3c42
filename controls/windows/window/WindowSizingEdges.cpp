// A scrolled window dragged larger by its bottom or right edge scrolls back
// first, so that the content never leaves a gap under or beside itself; and
// the topmost field of a window (the one a Smartphone scrolls to the top for).
#include <limits>

#include "controls/windows/window/Window.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr int32_t kEdgeRight = 2, kEdgeBottom = 6;

// The position after the window grew to `size`, or the old one; the shift
// to scroll by is set.
int32_t nPositionAfterGrowth(int64_t area, int32_t position, int32_t client, int32_t outer, int64_t size,
                             int32_t* shift) noexcept {
  const int64_t room = area - position - client + outer - 1;
  *shift = 0;
  if (size <= room) return position;
  const int64_t back = size - room;
  if (position - back < 0) {
    *shift = position;
    return 0;
  }
  *shift = int32_t(back);
  return int32_t(position - back);
}

}  // namespace

void CWindow::OnSizingRight(const ui::Rect& rect, int32_t edge) noexcept {
  if (edge != kEdgeRight || !bScrollAreaActive() || !bHasLiveWindow() ||
      !(ui::WindowWord(hWnd(), ui::GWL_STYLE) & ui::WS_HSCROLL))
    return;
  int32_t shift = 0;
  const int32_t position = nPositionAfterGrowth(nClientWidth2, nScrollX, nClientWidth, nWidth,
                                                int64_t(rect.right) - rect.left, &shift);
  if (!shift) return;
  ui::SetScrollPosition(hWnd(), ui::SB_HORZ, position, true);
  ScrollContent(-shift, 0);
  nScrollX = position;
}

void CWindow::OnSizingBottom(const ui::Rect& rect, int32_t edge) noexcept {
  OnSizingRight(rect, edge);
  if (edge != kEdgeBottom || !bScrollAreaActive() || !bVerticalBarShown || !bHasLiveWindow()) return;
  int32_t shift = 0;
  const int32_t position = nPositionAfterGrowth(nClientHeight2, nScrollY, nClientHeight, nHeight,
                                                int64_t(rect.bottom) - rect.top, &shift);
  if (!shift) return;
  ui::SetScrollPosition(hWnd(), ui::SB_VERT, position, true);
  ScrollContent(0, -shift);
  nScrollY = position;
}

bool CWindow::bIsTopmostField(CField* field) noexcept {
  CField* topmost = nullptr;
  int64_t top = std::numeric_limits<int64_t>::max();
  for (CField* candidate : Fields) {
    if (!candidate->bVisible || !candidate->bCanTakeFocus()) continue;
    const int64_t candidateTop = int64_t(candidate->nY) - candidate->nFrameDY;
    if (candidateTop < top) top = candidateTop, topmost = candidate;
  }
  return field && field == topmost;
}
