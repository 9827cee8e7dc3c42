#include "controls/tables/tree/TreeColumnPainter.h"

#include <algorithm>

#include "controls/appearance/base/PaintTarget.h"
#include "controls/appearance/text/TextPainter.h"
#include "controls/lists/companions/PaintContext.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/painting/TablePainter.h"
#include "controls/tables/tree/HierarchicalTable.h"

namespace ui = platform::ui;

int32_t CTreeColumnPainter::nPaintBeforeText(CPaintContext& context, int32_t row, const ui::Rect& cell) noexcept {
  const int32_t level = table_->nLevel(row);
  if (level < 0) return 0;
  const int32_t indent = std::min(table_->nRowIndent(row), cell.Width());
  // The indent takes the row's background, none when the row has none.
  if (const CTextStyle* style = table_->pGetRowTextStyle(row))
    context.FillColour(style->nBackColour, {cell.left, cell.top, cell.left + indent, cell.bottom});
  const int32_t saved = context.nClipTo({cell.left, cell.top, cell.left + indent, cell.bottom}, 0);
  if (level > 0 || table_->nRootMode() != CHierarchicalTable::kNoRootBox) {
    PaintLines(context, row, level, cell);
    PaintBox(context, row, level, cell);
  }
  PaintNodeImage(context, row, level, cell);
  context.RestoreClip(saved, 0);
  return indent;
}

bool CTreeColumnPainter::bHasNextSibling(int32_t row) noexcept {
  const int32_t next = row + table_->nDescendantCount(row) + 1;
  return next < table_->nGetRowCount() && table_->nLevel(next) == table_->nLevel(row);
}

// Top-level nodes are joined to each other only with lines at the root.
bool CTreeColumnPainter::bJoinedToNext(int32_t row, int32_t level, bool rootLines) noexcept {
  return (level > 0 || rootLines) && bHasNextSibling(row);
}

// The column line colour draws the lines, else the field's background;
// none without either.
uint32_t CTreeColumnPainter::nLineColour() noexcept {
  const uint32_t colour = CTablePainter::nColumnLineColour(table_->Appearance());
  return CTableAppearance::bUnset(colour) ? CTableAppearance::kNoColour : nColourToRgb(colour);
}

void CTreeColumnPainter::PaintLines(CPaintContext& context, int32_t row, int32_t level, const ui::Rect& cell) noexcept {
  const uint32_t colour = nLineColour();
  if (colour == CTableAppearance::kNoColour) return;
  const int32_t step = CHierarchicalTable::kLevelStep, mode = table_->nRootMode();
  const bool rootLines = mode == CHierarchicalTable::kRootLines;
  const int32_t x0 = cell.left + step / 2 + step * level - (mode == CHierarchicalTable::kNoRootBox ? step : 0);
  const int32_t height = cell.Height() + 1, middle = height / 2;
  const bool children = table_->bHasChildren(row);
  if (level > 0 || children || rootLines) DottedLine(context, colour, x0 + 1, cell.top + middle, 8, false);
  if (level > 0 || (rootLines && row > 0)) DottedLine(context, colour, x0 - 1, cell.top + 1, middle, true);
  if (bJoinedToNext(row, level, rootLines)) DottedLine(context, colour, x0 - 1, cell.top + middle, middle, true);
  int32_t ancestor = table_->nParentRow(row);
  for (int32_t k = 1; k <= level && ancestor >= 0; ++k, ancestor = table_->nParentRow(ancestor))
    if (bJoinedToNext(ancestor, level - k, rootLines))
      DottedLine(context, colour, x0 - step * k - 1, cell.top + 1, height, true);
  if (children && table_->bIsExpanded(row)) DottedLine(context, colour, x0 + step - 1, cell.top + middle, middle, true);
}

// The box's square is centred in the level's step, with its sign inside.
void CTreeColumnPainter::PaintBox(CPaintContext& context, int32_t row, int32_t level, const ui::Rect& cell) noexcept {
  if (!table_->bHasChildren(row)) return;
  const ui::Rect place = table_->GetTreeBoxRect(level, cell.left, cell);
  const int32_t left = place.left + (place.Width() - kBoxSide) / 2;
  const int32_t top = place.top + (place.Height() - kBoxSide) / 2;
  const int32_t right = left + kBoxSide, bottom = top + kBoxSide;
  context.FillColour(kBackColour, {left, top, right, bottom});
  context.FillColour(kBoxColour, {left, top, right, top + 1});
  context.FillColour(kBoxColour, {left, bottom - 1, right, bottom});
  context.FillColour(kBoxColour, {left, top, left + 1, bottom});
  context.FillColour(kBoxColour, {right - 1, top, right, bottom});
  const int32_t centreX = left + kBoxSide / 2, centreY = top + kBoxSide / 2;
  context.FillColour(kSignColour, {left + 2, centreY, right - 2, centreY + 1});
  if (!table_->bIsExpanded(row)) context.FillColour(kSignColour, {centreX, top + 2, centreX + 1, bottom - 2});
}

// The node's image in the step after its box; caption markup is drawn
// with the field's font over the node image width.
void CTreeColumnPainter::PaintNodeImage(CPaintContext& context, int32_t row, int32_t level,
                                        const ui::Rect& cell) noexcept {
  const int32_t step = CHierarchicalTable::kLevelStep;
  const int32_t left =
      cell.left + step * (level + 1) - (table_->nRootMode() == CHierarchicalTable::kNoRootBox ? step : 0);
  const std::u16string& name = table_->NodeImageName(row);
  if (CHierarchicalTable::bIsMarkupImage(name)) {
    CTextPainter painter(table_->Appearance().styles[CTableAppearance::kCellsStyle]);
    const SPaintTarget target{context.dc, context.xOffset, context.yOffset};
    painter.DrawMarkupText(target, name, table_->nGetWindowDpi(),
                           {left, cell.top, left + table_->nodeImageWidth, cell.bottom}, false, table_);
    return;
  }
  if (CImageInterface* image = table_->pNodeImage(row))
    CTablePainter::DrawCellImage(context, image, {left, cell.top, left + step, cell.bottom});
}

void CTreeColumnPainter::DottedLine(CPaintContext& context, uint32_t colour, int32_t x, int32_t y, int32_t length,
                                    bool down) noexcept {
  for (int32_t n = 0; n < length; n += 2)
    context.FillColour(colour, down ? ui::Rect{x, y + n, x + 1, y + n + 1} : ui::Rect{x + n, y, x + n + 1, y + 1});
}
