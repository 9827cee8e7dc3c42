#include "controls/lists/tabs/painter/ContainerPainter29.h"

#include <algorithm>

#include "controls/appearance/tabs/StackedHeaderAppearance.h"
#include "controls/lists/companions/PaintContext.h"
#include "controls/lists/tabs/ContainerPane63.h"
#include "controls/lists/tabs/PaneContainer29.h"
#include "controls/objectmodel/colours/Colours.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Records.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Input.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

CContainerPainter29::CContainerPainter29(CPaneContainer29* container) noexcept
    : CFieldPainter(container), container_(container) {}

void CContainerPainter29::Paint(CPaintContext& context) noexcept {
  PaintBody(context);
  for (int32_t i = 0; i < container_->nPaneCount; ++i)
    if (CContainerPane63* pane = container_->pContainerPaneAt(i); pane && pane->bShown)
      PaintHeader(context, pane->rcHeader, i);
}

void CContainerPainter29::PaintBody(CPaintContext& context) noexcept {
  if (CContainerPane63* pane = container_->pContainerPaneAt(container_->nCurrentPane)) PaintPaneBody(context, *pane);
}

void CContainerPainter29::PaintPaneBody(CPaintContext& context, const CContainerPane63& pane) noexcept {
  if (!context.dc || pane.rcBody.IsEmpty()) return;
  CFrameStyle& frame = container_->Look().BodyFrame;
  frame.SetRectFromRect(context.Moved(pane.rcBody));
  frame.Draw({context.dc});
}

void CContainerPainter29::PaintHeader(CPaintContext& context, const ui::Rect& rect, int32_t index) noexcept {
  CContainerPane63* pane = container_->pContainerPaneAt(index);
  if (!pane || !context.dc || !context.bRectVisible(&rect)) return;
  const bool current = index == container_->nCurrentPane;
  const bool grayed = pane->nState == CField::kGreyed || container_->bIsGrayed();
  const bool imageBackground = bPaintHeaderImage(context, rect, index);
  if (!imageBackground) {
    CStackedHeaderAppearance& look = container_->Look();
    CFrameStyle& frame = current ? look.SelectedHeaderFrame : look.OtherHeaderFrame;
    frame.SetRectFromRect(context.Moved(rect));
    frame.Draw({context.dc});
  }
  PaintCaption(context, *pane, rect, current, grayed, imageBackground);
}

// Four pixels inside the header; the open page's caption one pixel up and
// to the left when the captions are centred vertically.
void CContainerPainter29::PaintCaption(CPaintContext& context, const CContainerPane63& pane, const ui::Rect& header,
                                       bool current, bool grayed, bool imageBackground) noexcept {
  constexpr uint32_t kCentred = 1;
  constexpr int32_t kInset = 4, kMostFocusedImageStates = 3;
  CStackedHeaderAppearance& look = container_->Look();
  const int32_t shift = current && look.OtherHeaderStyle.nVerticalAlignment == kCentred ? 1 : 0;
  CTextImageStyle& style = current ? look.SelectedHeaderStyle : look.OtherHeaderStyle;
  style.rcArea = {header.left + kInset - shift, header.top + kInset - shift, header.right - kInset - shift,
                  header.bottom - kInset - shift};
  style.nMinImageWidth = std::max(-1, container_->nWidestPaneImage);
  style.Draw({context.dc, context.xOffset, context.yOffset}, pane.Caption, pane.pLoadedImage, grayed, false, current);
  if (!current) return;
  if (imageBackground && container_->bStretchHeaderImage && container_->nImageStates > kMostFocusedImageStates) return;
  ui::Rect caption{};
  style.MeasureBlock(context.dc, pane.Caption, pane.pLoadedImage, &caption);
  DrawFocus(context, header, caption);
}

bool CContainerPainter29::bPaintHeaderImage(CPaintContext& context, const ui::Rect& rect, int32_t index) noexcept {
  return context.dc && container_->bDrawHeaderImage(context.dc, context.Moved(rect), index);
}

void CContainerPainter29::DrawFocus(CPaintContext& context, const ui::Rect& header, const ui::Rect& caption) noexcept {
  if (!context.dc || !container_->Look().bFocusFlag || !container_->hWnd() || ui::GetFocus() != container_->hWnd())
    return;
  const ui::Rect mark = container_->pHeaderImage
                            ? ui::Rect{caption.left - 1, caption.top - 1, caption.right + 1, caption.bottom + 1}
                            : ui::Rect{header.left + 2, header.top + 2, header.right - 2, header.bottom - 2};
  gdi::DrawFocusRect(context.dc, context.Moved(mark));
}
