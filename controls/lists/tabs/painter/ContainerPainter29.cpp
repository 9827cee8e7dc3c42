#include "controls/lists/tabs/painter/ContainerPainter29.h"

#include <algorithm>

#include "common/component/ImageInterfaces.h"
#include "controls/lists/companions/PaintContext.h"
#include "controls/lists/tabs/ContainerPane63.h"
#include "controls/lists/tabs/PaneContainer29.h"
#include "controls/lists/tabs/painter/PageImage.h"
#include "controls/objectmodel/colours/Colours.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Records.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Input.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

void Line(CPaintContext& context, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour) {
  context.FillColour(colour, {left, top, std::max(right, left + 1), std::max(bottom, top + 1)});
}

// A raised outline: light on the top and the left, dark on the other sides.
void Outline(CPaintContext& context, const ui::Rect& r) {
  const uint32_t light = nColourToRgb(kColourButtonHighlight), dark = nColourToRgb(kColourDarkShadow);
  Line(context, r.left, r.top, r.right, r.top + 1, light);
  Line(context, r.left, r.top, r.left + 1, r.bottom, light);
  Line(context, r.left, r.bottom - 1, r.right, r.bottom, dark);
  Line(context, r.right - 1, r.top, r.right, r.bottom, dark);
}

}  // namespace

CContainerPainter29::CContainerPainter29(CPaneContainer29* container) noexcept
    : CFieldPainter(container), container_(container) {}

void CContainerPainter29::Paint(CPaintContext& context) noexcept {
  context.FillColour(nColourToRgb(kColourButtonFace), container_->ClientArea());
  PaintBody(context);
  for (int32_t i = 0; i < container_->nPaneCount; ++i)
    if (CContainerPane63* pane = container_->pContainerPaneAt(i); pane && pane->bShown)
      PaintHeader(context, pane->rcHeader, i);
}

void CContainerPainter29::PaintBody(CPaintContext& context) noexcept {
  if (CContainerPane63* pane = container_->pContainerPaneAt(container_->nCurrentPane)) PaintPaneBody(context, *pane);
}

void CContainerPainter29::PaintPaneBody(CPaintContext& context, const CContainerPane63& pane) noexcept {
  if (pane.rcBody.IsEmpty()) return;
  context.FillColour(nColourToRgb(kColourButtonFace), pane.rcBody);
  Outline(context, pane.rcBody);
}

void CContainerPainter29::PaintHeader(CPaintContext& context, const ui::Rect& rect, int32_t index) noexcept {
  CContainerPane63* pane = container_->pContainerPaneAt(index);
  if (!pane || !context.bRectVisible(&rect)) return;
  const bool current = index == container_->nCurrentPane;
  const bool grayed = pane->nState == CField::kGreyed || container_->nState == CField::kGreyed;
  if (!bPaintHeaderImage(context, rect, index)) {
    context.FillColour(nColourToRgb(current ? kColourButtonHighlightLight : kColourButtonFace), rect);
    Outline(context, rect);
  }
  const ui::Rect captionArea =
      DrawPageImage(context, pane->pLoadedImage, {rect.left + 4, rect.top + 4, rect.right - 4, rect.bottom - 4});
  if (context.dc && !pane->Caption.empty()) {
    gdi::SetBackMode(context.dc, gdi::TRANSPARENT);
    gdi::SetTextColour(context.dc, nColourToRgb(grayed ? kColourButtonShadow : kColourDarkShadow));
    ui::Rect caption = context.Moved(captionArea);
    gdi::DrawText(context.dc, pane->Caption.c_str(), int32_t(pane->Caption.size()), &caption,
                  gdi::DT_SINGLELINE | gdi::DT_VCENTER);
  }
  if (current) DrawFocus(context, rect);
}

// The header image's cell of the header's state, its states stacked from
// the top, drawn over the header.
bool CContainerPainter29::bPaintHeaderImage(CPaintContext& context, const ui::Rect& rect, int32_t index) noexcept {
  CImageInterface* image = container_->pHeaderImage;
  if (!image || !context.dc) return false;
  int32_t size[2] = {0, 0};
  image->GetSize(size);
  const int32_t cell = size[1] / container_->nImageStates;
  if (size[0] <= 0 || cell <= 0) return false;
  const int32_t state = container_->HeaderState(index);
  const ui::Rect source{0, (state - 1) * cell, size[0], state * cell};
  const ui::Rect target = context.Moved(rect);
  image->SetSourceRect(&source);
  image->SetDestRect(&target);
  return image->bDraw(context.dc);
}

// Two pixels inside the current page's header, while the container has
// the focus.
void CContainerPainter29::DrawFocus(CPaintContext& context, const ui::Rect& rect) noexcept {
  if (!context.dc || !container_->hWnd() || ui::GetFocus() != container_->hWnd()) return;
  gdi::DrawFocusRect(context.dc, context.Moved({rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2}));
}
