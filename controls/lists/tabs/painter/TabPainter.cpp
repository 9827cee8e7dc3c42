#include "controls/lists/tabs/painter/TabPainter.h"

#include <algorithm>

#include "controls/appearance/tabs/TabAppearance.h"
#include "controls/lists/companions/PaintContext.h"
#include "controls/lists/tabs/Tab.h"
#include "controls/lists/tabs/TabPane.h"
#include "controls/objectmodel/colours/Colours.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Records.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

CTabPainter::CTabPainter(CTab* tab) noexcept : CFieldPainter(tab), tab_(tab) {}

void CTabPainter::Paint(CPaintContext& context) noexcept {
  PaintBodyAtPaneArea(context);
  PaintStrip(context);
}

// The body: the appearance's body frame around the pane area, filled with
// the current page's background when the page has one of its own.
void CTabPainter::PaintBody(CPaintContext& context) noexcept {
  context.FillColour(nColourToRgb(tab_->nStripBackground()), tab_->ClientArea());
  const ui::Rect area = tab_->GetPaneArea();
  const int32_t border = tab_->nStripInset();
  CFrameStyle& frame = tab_->Look().BodyFrame;
  const uint32_t described = frame.nBackground;
  if (auto* pane = static_cast<CTabPane*>(tab_->pCurrentPane()); pane && pane->clrBackground != CTabPane::kNotSet)
    frame.nBackground = pane->clrBackground;
  frame.SetRectFromRect(
      context.Moved({area.left - border, area.top - border, area.right + border, area.bottom + border}));
  frame.Draw({context.dc});
  frame.nBackground = described;
}

void CTabPainter::PaintStrip(CPaintContext& context) noexcept {
  if (tab_->nTabStyle() == CTab::kNoStrip) return;
  nWalkTabs(&context, 0, 0, kPaintOthers);
  nWalkTabs(&context, 0, 0, kPaintSelected);
}

// The selected tab grows by the strip inset on every side; a body frame
// that joins the tabs (a ring, no tab image) takes it one pixel towards
// the body only.
ui::Rect CTabPainter::RaisedRect(ui::Rect rect) noexcept {
  if (!tab_->bUsesTabImage() && tab_->bBodyJoinsTabs()) {
    switch (tab_->nOrientation) {
      case CTab::kBottom: --rect.top; break;
      case CTab::kLeft: ++rect.right; break;
      case CTab::kRight: --rect.left; break;
      default: ++rect.bottom; break;
    }
    return rect;
  }
  const int32_t r = tab_->nStripInset();
  return {rect.left - r, rect.top - r, rect.right + r, rect.bottom + r};
}

int32_t CTabPainter::nWalkTabs(CPaintContext* context, int32_t x, int32_t y, int32_t mode) noexcept {
  const ui::Rect strip = tab_->GetStripRect();
  const int32_t e = tab_->nStripInset(), rowHeight = tab_->nTabHeight(), end = tab_->nVisibleTabEnd();
  const int32_t orientation = tab_->nOrientation, rows = tab_->nRowCount;
  int32_t offset = e;
  if (tab_->nTabStyle() == CTab::kScrollingStrip)
    offset += (tab_->nCurrentPane > 0 ? -1 : 1) * (strip.Width() / 4);
  int32_t previousRow = -1;
  for (int32_t i = std::max(0, tab_->nFirstVisibleTab); i < end; ++i) {
    auto* pane = static_cast<CTabPane*>(tab_->pPaneAt(i));
    if (!pane) continue;
    if (previousRow >= 0 && pane->nTabRow != previousRow) offset = e;
    previousRow = pane->nTabRow;
    if (!tab_->bIsCountedTab(i)) continue;
    ui::Rect rect{};
    if (orientation == CTab::kLeft || orientation == CTab::kRight) {
      const int32_t left = orientation == CTab::kLeft ? strip.left + pane->nTabRow * rowHeight + e
                                                      : strip.left + (rows - pane->nTabRow - 1) * rowHeight;
      rect = {left, strip.top + offset, left + rowHeight, strip.top + offset + pane->nTabWidth};
    } else {
      const int32_t top = strip.top + pane->nTabRow * rowHeight + (orientation == CTab::kTop ? e : 0);
      rect = {strip.left + offset, top, strip.left + offset + pane->nTabWidth, top + rowHeight};
    }
    const bool selected = i == tab_->nCurrentPane;
    if (selected) rect = RaisedRect(rect);
    if (mode == kFindAt) {
      if (rect.Contains({x, y})) return i;
    } else if (context && selected == (mode == kPaintSelected)) {
      PaintTab(*context, rect, i);
    }
    offset += pane->nTabWidth;
  }
  return -1;
}

// A tab of a side strip ends at the tab control's bottom.
void CTabPainter::PaintTab(CPaintContext& context, const ui::Rect& tabRect, int32_t index) noexcept {
  auto* pane = static_cast<CTabPane*>(tab_->pPaneAt(index));
  if (!pane || !context.bRectVisible(&tabRect)) return;
  ui::Rect rect = tabRect;
  if (tab_->nOrientation == CTab::kLeft || tab_->nOrientation == CTab::kRight)
    rect.bottom = std::min(rect.bottom, tab_->ClientArea().bottom);
  const bool selected = index == tab_->nCurrentPane;
  const bool grayed = pane->nState == CField::kGreyed || tab_->nState == CField::kGreyed;
  PaintTabFrame(context, rect, selected);
  if (!context.dc) return;
  const ui::Rect text =
      PaintCaption(context, *pane, GetCaptionRect(rect, tab_->nOrientation, selected), selected, grayed, index);
  if (selected) DrawFocus(context, rect, text);
}

// A tab drawn from the tab image shows the image's cell of its state. The
// tab frame draws at device coordinates, on the side of the strip; with a
// ring body it takes the flat look that joins the body's outline. The
// selected tab is told whether it reaches the end of the strip.
// The page's caption colour, when set, and a caption of several lines
// change the caption style for this drawing only.
ui::Rect CTabPainter::PaintCaption(CPaintContext& context, const CTabPane& pane, const ui::Rect& caption,
                                   bool selected, bool grayed, int32_t index) noexcept {
  CTextImageStyle& style = selected ? tab_->Look().SelectedTabStyle : tab_->Look().OtherTabStyle;
  const uint32_t colour = style.nFontColour, multiLine = style.bMultiLine;
  const ui::Rect area = style.rcArea;
  if (pane.clrCaption != CTabPane::kNotSet && pane.clrCaption != kColourNoneAlt) style.nFontColour = pane.clrCaption;
  if (pane.Caption.find(u'\n') != std::u16string::npos) style.bMultiLine = 1;
  style.rcArea = caption;
  style.Draw({context.dc, context.xOffset, context.yOffset}, pane.Caption, pane.pLoadedImage, grayed,
             index == tab_->nHotTab, selected);
  // Only the focus mark of a tab drawn from its image uses the caption's extent.
  ui::Rect text{};
  if (selected && tab_->bUsesTabImage()) style.MeasureBlock(context.dc, pane.Caption, nullptr, &text);
  style.nFontColour = colour, style.bMultiLine = multiLine, style.rcArea = area;
  return text;
}

void CTabPainter::PaintTabFrame(CPaintContext& context, const ui::Rect& rect, bool selected) noexcept {
  if (tab_->bUsesTabImage() && tab_->bHasLoadedTabImage()) return DrawTabImage(context, rect, selected);
  CTabFrame& frame = tab_->Look().TabFrame;
  frame.SetRectFromRect(context.Moved(rect));
  frame.nSide = tab_->nOrientation;
  frame.bFlat = tab_->bBodyJoinsTabs() ? 1 : 0;
  const SPaintTarget target{context.dc};
  if (!selected) return frame.Draw3D(target);
  const ui::Rect client = tab_->ClientArea();
  const bool sideStrip = tab_->nOrientation == CTab::kLeft || tab_->nOrientation == CTab::kRight;
  frame.DrawSelected(target, sideStrip ? rect.bottom >= client.bottom : rect.right >= client.right);
}

// Four pixels in from the left and the top; the right edge comes in by 2
// for a top strip, by 4 for a bottom or right one, not for a left one; the
// bottom by 4 except for a top strip. Captions centred vertically keep the
// selected one centred on its raised tab: half the inset up and left.
ui::Rect CTabPainter::GetCaptionRect(const ui::Rect& rect, int32_t orientation, bool selected) noexcept {
  constexpr uint32_t kCentred = 1;
  const int32_t right = orientation == CTab::kTop ? 2 : orientation == CTab::kLeft ? 0 : 4;
  const int32_t bottom = orientation == CTab::kTop ? 0 : 4;
  const int32_t shift = selected && tab_->Look().OtherTabStyle.nVerticalAlignment == kCentred ? tab_->nStripInset() / 2 : 0;
  const int32_t left = rect.left + 4 - shift, top = rect.top + 4 - shift;
  return {left, top, std::max(left, rect.right - right - shift), std::max(top, rect.bottom - bottom - shift)};
}

// On a tab drawn from the tab image the focus hugs the caption's text (one
// more pixel at the right on a side strip); otherwise it lies 2 pixels
// inside the tab.
void CTabPainter::DrawFocus(CPaintContext& context, const ui::Rect& rect, const ui::Rect& text) noexcept {
  if (!context.dc || !tab_->bDrawsFocus() || !tab_->hWnd() || ui::GetFocus() != tab_->hWnd()) return;
  ui::Rect focus{rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2};
  if (tab_->bUsesTabImage()) {
    const bool side = tab_->nOrientation == CTab::kLeft || tab_->nOrientation == CTab::kRight;
    focus = {text.left - 1, text.top - 1, text.right + (side ? 2 : 1), text.bottom + 1};
  }
  gdi::DrawFocusRect(context.dc, context.Moved(focus));
}
