#include "controls/tables/repeater/RepeaterPainter.h"

#include <algorithm>

#include "controls/lists/companions/PaintContext.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/painting/TablePainter.h"
#include "controls/tables/repeater/Repeater.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/RasterOps.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

constexpr uint32_t kPlainBack = 0xFFFFFF;

// The field's background, white when it has none of its own.
uint32_t nAreaColour(CRepeater& repeater) noexcept {
  const uint32_t colour = repeater.nBackgroundColour();
  return colour == CPaintContext::kTransparent || colour == CPaintContext::kTransparentAlt ? kPlainBack : colour;
}

ui::Rect Turned(const ui::Rect& r) noexcept { return {r.top, r.left, r.bottom, r.right}; }

}  // namespace

CRepeaterPainter::CRepeaterPainter(CRepeater* repeater) noexcept
    : CFieldPainter(repeater), repeater_(repeater), rowFrames_(repeater) {}

// The repeater is held while the template fields repaint: their events
// may run meanwhile. A nested request (a template field's own repaint
// while the template's state is saved) paints only the item backgrounds.
void CRepeaterPainter::Paint(CPaintContext& context) noexcept {
  if (!repeater_) return;
  if (inPaint_) {
    if (repeater_->savingTemplateState) PaintItemBackgrounds(context);
    return;
  }
  CRepeater* repeater = repeater_;
  repeater->nAddReference();
  inPaint_ = 1;
  const ui::Rect client{0, 0, repeater->nTableWidth(), repeater->nTableHeight()};
  const int32_t saved = context.nClipTo(client, 0);
  repeater->savingTemplateState = 1;
  const CRepeater::STemplateState state = repeater->SaveTemplateState();
  repeater->savingTemplateState = 0;
  const bool turned = repeater->horizontal != 0;
  const int32_t extentAcross = turned ? client.bottom : client.right;
  const int32_t extentAlong = turned ? client.right : client.bottom;
  const int32_t along = nWalkItems(
      [&](int32_t row, const ui::Rect& item, int32_t length) { PaintItem(row, context, item.left, item.top, length); },
      [&](int32_t across, int32_t lineAlong, int32_t length) {
        if (across < extentAcross) FillLineRest(context, across, lineAlong, length);
      }, context);
  if (along < extentAlong) {
    const ui::Rect rest{0, along, extentAcross, extentAlong};
    context.FillColour(nAreaColour(*repeater), turned ? Turned(rest) : rest);
  }
  repeater->RestoreTemplateState(state);
  context.RestoreClip(saved, 0);
  inPaint_ = 0;
  repeater->nReleaseReference();
}

void CRepeaterPainter::PaintItemBackgrounds(CPaintContext& context) noexcept {
  const int32_t saved = context.nClipTo({0, 0, repeater_->nTableWidth(), repeater_->nTableHeight()}, 0);
  nWalkItems(
      [&](int32_t row, const ui::Rect& item, int32_t) { context.FillColour(repeater_->GetItemBackground(row), item); },
      [](int32_t, int32_t, int32_t) {}, context);
  context.RestoreClip(saved, 0);
}

// Each visible item's rectangle, line by line, then each line's end
// (its position across after the last item); answers the position along
// after the last line.
template <typename ItemVisit, typename LineEnd>
int32_t CRepeaterPainter::nWalkItems(ItemVisit visit, LineEnd lineEnd, CPaintContext& context) noexcept {
  CRepeater* repeater = repeater_;
  const bool turned = repeater->horizontal != 0;
  const int32_t extentAlong = turned ? repeater->nTableWidth() : repeater->nTableHeight();
  const int32_t n = std::max(repeater->nItemsPerLine(), 1);
  const int32_t count = repeater->nItemCount();
  int32_t along = -repeater->nTopPixelOffset();
  for (int32_t line = std::max(repeater->nFirstVisibleRow(), 0); line < count && along < extentAlong; line += n) {
    const int32_t length = repeater->nItemLengthOf(line);
    int32_t across = -repeater->nHorizontalOffset();
    for (int32_t row = line; row < std::min(line + n, count); ++row) {
      const int32_t breadth = repeater->nItemBreadth(row);
      ui::Rect item{across, along, across + breadth, along + length};
      if (turned) item = Turned(item);
      if (context.bRectVisible(&item)) visit(row, item, length);
      across += breadth;
    }
    lineEnd(across, along, length);
    along += length;
  }
  return along;
}

void CRepeaterPainter::FillLineRest(CPaintContext& context, int32_t across, int32_t along, int32_t length) noexcept {
  const bool turned = repeater_->horizontal != 0;
  const int32_t edge = turned ? repeater_->nTableHeight() : repeater_->nTableWidth();
  if (across >= edge || length < 1) return;
  const ui::Rect rest{across, along, edge, along + length};
  context.FillColour(nAreaColour(*repeater_), turned ? Turned(rest) : rest);
}

void CRepeaterPainter::PaintRow(int32_t row, CPaintContext& context, int32_t x, int32_t y) noexcept {
  PaintItem(row, context, x, y, repeater_->nItemLengthOf(row));
}

void CRepeaterPainter::PaintItem(int32_t row, CPaintContext& context, int32_t x, int32_t y, int32_t length) noexcept {
  if (row >= 0 && repeater_->bRowDisplayPending(row) && !repeater_->bRunRowDisplayEvent(row, 0)) return;
  const int32_t breadth = repeater_->nItemBreadth(row);
  if (length < 1 || breadth < 1) return;
  const bool turned = repeater_->horizontal != 0;
  const int32_t width = turned ? length : breadth, height = turned ? breadth : length;
  const ui::Hdc buffer = gdi::CreateMemoryDc(context.dc);
  const gdi::Hgdi bitmap = buffer ? gdi::CreateCompatibleBitmap(context.dc, width, height) : 0;
  if (!bitmap) {
    if (buffer) gdi::DeleteDc(buffer);
    return;
  }
  const gdi::Hgdi previous = gdi::SelectObject(buffer, bitmap);
  const ui::Rect place = context.Moved({x, y, x + width, y + height});
  // An item without a background of its own, or under the selection's
  // image frame, shows what lies under it.
  const bool selected = row >= 0 && repeater_->bIsRowShownSelected(row);
  const bool behind = bCopiesBehind(row, selected);
  const uint32_t background = repeater_->GetItemBackground(row);
  if (behind || CTableAppearance::bUnset(background))
    gdi::Blit(buffer, 0, 0, width, height, context.dc, place.left, place.top, gdi::SRCCOPY);
  CPaintContext item;
  item.dc = buffer;
  if (!behind) item.FillColour(background, {0, 0, width, height});
  const bool focus = !selected && row >= 0 && row == repeater_->nCaretRow() && repeater_->bHasFocus();
  if (selected || focus) rowFrames_.PaintRowFrames(item, row, {0, 0, width, height}, selected, focus);
  ComposeItem(row, item, width, height);
  gdi::Blit(context.dc, place.left, place.top, width, height, buffer, 0, 0, gdi::SRCCOPY);
  gdi::SelectObject(buffer, previous);
  gdi::DeleteObject(bitmap);
  gdi::DeleteDc(buffer);
}

// A selected item under the selection's image frame shows the frame over
// what lies under it, but for the current row while its template is live.
bool CRepeaterPainter::bCopiesBehind(int32_t row, bool selected) noexcept {
  if (!selected || !repeater_->Appearance().selectionFrame.bIsImage()) return false;
  const bool live = repeater_->editing || repeater_->nSelectionMode() == CTable::kNoSelectionWithInput;
  return !live || row != repeater_->nCaretRow() || repeater_->nCaretRow() < 0;
}

// The item's row values in the template fields (the row under edit shows
// its live fields instead), then its separators: a line along its end
// and, when items share a line, one at its side.
void CRepeaterPainter::ComposeItem(int32_t row, CPaintContext& item, int32_t width, int32_t height) noexcept {
  repeater_->paintedRow = row;
  if (row >= 0 && row != repeater_->shownRow) {
    repeater_->LoadRowIntoTemplate(row, -1);
    repeater_->PlaceTemplateForRow(row, repeater_->variableItemSizes != 0);
    PaintTemplateFields(item);
  }
  repeater_->paintedRow = -1;
  // The row line at the item's end, then, when items share a line, the
  // column line at its side.
  const CTableAppearance& look = repeater_->Appearance();
  const bool turned = repeater_->horizontal != 0;
  const bool bottom = turned ? repeater_->bSeveralPerLine() && look.columnLines : look.rowLines;
  const bool right = turned ? look.rowLines : repeater_->bSeveralPerLine() && look.columnLines;
  if (bottom) CTablePainter::DrawRowLine(item, look, 0, height - 1, width);
  if (right) CTablePainter::DrawColumnLine(item, look, width, 0, height);
}

void CRepeaterPainter::PaintTemplateFields(CPaintContext& context) noexcept {
  for (uint32_t i = 0; i < repeater_->Template().nCount(); ++i) {
    CField* field = repeater_->Template().pFieldAt(i);
    if (!field || !field->hWnd() || !field->bIsVisibleInPlane()) continue;
    const ui::Rect place = repeater_->PlaceInItem(field);
    const ui::Point origin{context.xOffset + place.left, context.yOffset + place.top};
    field->PaintInto(context.dc, CField::kPaintSelf | CField::kPaintChildren | CField::kPaintSkipVisibleTest, &origin);
  }
}
