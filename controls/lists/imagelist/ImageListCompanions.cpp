/*
 * Paints the image list and routes its window messages, choosing between the grid and the plain
 * list box by the grid mode at the moment of the call. The painter runs the pending row events,
 * then fills the field and draws the shown cells from the list's layout. The handler keeps no grid
 * state: keys, presses, moves, scrolling and image ticks go to methods of the list, which hold the
 * first item, the offsets and the selection. Outside grid mode the list box's own code answers.
 */
#include "controls/lists/imagelist/ImageListCompanions.h"

#include "common/component/ImageInterfaces.h"
#include "controls/lists/companions/FieldEvent.h"
#include "controls/lists/companions/PaintContext.h"
#include "controls/lists/imagelist/ImageListBox27.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

constexpr uint32_t kLeftButton = 0x1;

CImageListBox27& ListOf(CWindowObject* object) { return *static_cast<CImageListBox27*>(object->pOwningField()); }

// The scroll bars' messages: the bar of the scrolling direction scrolls by
// lines, the other one across them.
template <bool kVerticalBar>
int32_t Scroll(CWindowObject* object, uint32_t wParam, int32_t) {
  CImageListBox27& list = ListOf(object);
  // The low word is the scroll code and the high word the position: 0x00780005 gives code 5 and
  // position 120.
  const int32_t code = int32_t(wParam & 0xFFFF), position = int32_t(wParam >> 16);
  if (!list.bGridMode()) {
    if (kVerticalBar) list.OnVerticalScroll(code, position);
    else list.OnHorizontalScroll(code, position);
    return 0;
  }
  if (list.nGetRowCount() == 0) return 0;
  // Equality covers both directions: with horizontal scrolling the horizontal bar compares false
  // with false and scrolls by lines, while the vertical bar scrolls across.
  if (kVerticalBar == list.bVertical()) list.OnScroll(code, position);
  else list.OnCrossScroll(code, position);
  return 0;
}

}  // namespace

CImageListPainter::CImageListPainter(CImageListBox27* list) noexcept
    : CFieldPainter(list), list_(list), rows_(list) {}

// A row is not painted before its row event has run.
void CImageListPainter::Paint(CPaintContext& context) noexcept {
  // The events may end with the field's window gone; false then stops the painting before the
  // list's layout is used.
  if (!list_->bRunPendingRowEvents()) return;
  if (list_->bGridMode()) PaintGrid(context);
  else rows_.Paint(context);
}

void CImageListPainter::PaintGrid(CPaintContext& context) noexcept {
  // A client size of 0 falls back to the field's full size, as the list does for its grid extents.
  const ui::Rect field{0, 0, list_->nClientWidth ? list_->nClientWidth : list_->nWidth,
                       list_->nClientHeight ? list_->nClientHeight : list_->nHeight};
  const int32_t saved = context.nClipTo(field, 0);
  context.FillColour(CListBoxPainter::kBackColour, field);
  const int32_t first = list_->nFirstItem();
  for (int32_t item = first; item < first + list_->nShownCount(); ++item) {
    const ui::Rect cell = list_->MovedByOffsets(list_->GetItemRect(item));
    if (context.bRectVisible(&cell)) PaintCell(item, context, cell);
  }
  context.RestoreClip(saved, 0);
}

// The cell's background and its caption at the bottom, under the image's
// place. A row's own colours show unless it is selected.
void CImageListPainter::PaintCell(int32_t item, CPaintContext& context, const ui::Rect& cell) noexcept {
  const bool focused = list_->hWnd() && ui::GetFocus() == list_->hWnd();
  const bool selected = list_->bIsRowShownSelected(item);
  const CListRow* record = list_->pGetRowRecord(item);
  const auto own = [record](bool text, uint32_t fallback) {
    // A colour above 0xFFFFFF is no plain colour and stands for the fallback: 0x0000FF is painted
    // as it is, 0x1000000 gives the list's colour.
    const uint32_t colour = !record ? CListRow::kListColour : text ? record->textColour : record->backColour;
    return colour <= 0xFFFFFF ? colour : fallback;
  };
  const uint32_t back = !selected ? own(false, CListBoxPainter::kBackColour)
                        : focused ? CListBoxPainter::kFocusedSelectedBack
                                  : CListBoxPainter::kSelectedBack;
  const uint32_t text = selected ? kSelectedCaption : own(true, kCaptionColour);
  context.FillColour(back, cell);
  if (!context.dc) return;
  // Limited the same way as in nCellWidth and nCellHeight, so the inner place is exactly the
  // content size the layout computed; a stored margin of -5 counts as 0 in both.
  const int32_t margin = CImageListBox27::nLayoutSide(list_->cellMargin);
  const ui::Rect inner{cell.left + margin, cell.top + margin, cell.right - margin, cell.bottom - margin};
  std::u16string caption;
  list_->GetRowDisplayText(item, caption);
  ui::Rect captionPlace = context.Moved(inner);
  // Mode 1 is transparent: the cell's own fill stays visible behind the letters.
  gdi::SetBackMode(context.dc, 1);
  gdi::SetTextColour(context.dc, text);
  gdi::DrawText(context.dc, caption.data(), int32_t(caption.size()), &captionPlace,
                gdi::DT_SINGLELINE | gdi::DT_CENTER | gdi::DT_BOTTOM | gdi::DT_NOPREFIX | gdi::DT_END_ELLIPSIS);
  if (CImageInterface* image = list_->pCellImage(item)) {
    const int32_t left = inner.left + list_->nImageLeft(), top = inner.top + list_->nImageTop();
    const ui::Rect place = context.Moved({left, top, left + CImageListBox27::nLayoutSide(list_->imageWidth),
                                          top + CImageListBox27::nLayoutSide(list_->imageHeight)});
    int32_t size[2] = {0, 0};
    image->GetSize(size);
    const platform::gdi::Rect whole{0, 0, size[0], size[1]}, shown{place.left, place.top, place.right, place.bottom};
    // Both rectangles are set for every cell because rows without a loadable image share the
    // default one, which would otherwise keep the place of the cell drawn before.
    image->SetSourceRect(&whole);
    image->SetDestRect(&shown);
    image->bDraw(context.dc);
  }
  if (focused && item == list_->nCaretRow()) gdi::DrawFocusRect(context.dc, context.Moved(inner));
}

CImageListHandler::CImageListHandler(CImageListBox27* list) noexcept : CListBoxHandler(list), list_(list) {}

int32_t CImageListHandler::OnKeyDown(CFieldEvent& event) noexcept {
  if (!list_->bGridMode()) return CListBoxHandler::OnKeyDown(event);
  list_->OnGridKeyDown(event.wParam, uint32_t(event.lParam));
  return 0;
}

int32_t CImageListHandler::OnButtonDown(CFieldEvent& event) noexcept {
  // A list that belongs to a combo leaves presses to the list box even in grid mode.
  if (!list_->bGridMode() || list_->owningCombo) return CListBoxHandler::OnButtonDown(event);
  // Asked before the selection is touched: a false answer ends the press here.
  if (!list_->bShowContextMenu(event.lParam, false)) return 0;
  list_->OnButtonDown(event.x, event.y, event.modifiers | event.modifier);
  return 0;
}

// Over the grid a move follows the hot item; with the button held it
// drags through the cells.
int32_t CImageListHandler::OnPointerMove(CFieldEvent& event) noexcept {
  if (!list_->bGridMode()) return CListBoxHandler::OnPointerMove(event);
  if (event.wParam & kLeftButton) list_->OnDragMove(event.x, event.y, event.modifiers | event.modifier);
  else list_->OnGridPointerMove(event.x, event.y);
  return 0;
}

void CImageListHandler::FollowDragEdge(int32_t x, int32_t y) noexcept {
  // 64 bits keep the subtraction and the negation below from overflowing. With an extent of 300, a
  // stylus at 340 scrolls forward with the period for 40 and one at -15 scrolls back with the
  // period for 15. From 0 to 300, or once the grid has reached the edge in question, the scrolling
  // stops.
  const int64_t along = list_->bVertical() ? y : x, extent = list_->nClientExtent();
  if (along > extent && !list_->bGridAtBottom()) return StartAutoScroll(nAutoScrollPeriod(along - extent), false);
  if (along >= 0 || list_->bGridAtTop()) return StopAutoScroll();
  StartAutoScroll(nAutoScrollPeriod(-along), true);
}

bool CImageListHandler::bAutoScrollStep(bool up, bool scrollOnly) noexcept {
  if (!list_->bGridMode()) return CListBoxHandler::bAutoScrollStep(up, scrollOnly);
  list_->DragScrollStep(up ? -1 : 1, scrollOnly);
  // Tested after the step, so the answer turns false with the very step that reaches the edge.
  return up ? !list_->bGridAtTop() : !list_->bGridAtBottom();
}

// The image timer runs one tick at a time; other timers are the list box's.
int32_t CImageListHandler::OnTimer(CFieldEvent& event) noexcept {
  // A tick that arrives after the timer was stopped fails the second test and is left to the list
  // box.
  if (uint32_t(event.x) != CImageListBox27::kImageTimer || !list_->bImageTimerRunning())
    return CListBoxHandler::OnTimer(event);
  // Stopped first, so a slow image load gathers no further ticks; another tick needs the timer
  // started again.
  list_->StopImageTimer();
  list_->OnImageTimer();
  return 0;
}

WindowHandler CImageListHandler::pRoutineFor(uint32_t message) noexcept {
  // Scroll is returned in both modes and tests the grid mode on each message, so the mode can
  // change while the window lives.
  if (message == ui::WM_VSCROLL) return Scroll<true>;
  if (message == ui::WM_HSCROLL) return Scroll<false>;
  return CListBoxHandler::pRoutineFor(message);
}
