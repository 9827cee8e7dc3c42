// Merged cells: a cell may span the next columns in display order or the
// next rows; the cells it covers keep their place but take no room.
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/cells/CellAttributes.h"
#include "controls/tables/table/Table.h"

namespace {

using Merge = SCellAttributes;

// A cell without attributes counts as having no flag, so callers pass the lookup's result straight
// in. With several flags given, one match is enough.
bool bHas(const SCellAttributes* cell, uint32_t flags) { return cell && (cell->mergeFlags & flags); }

}  // namespace

// The width follows display order, not column numbers. A chain of merges is held pairwise: each
// cell but the last has kSpansRight and each but the first has kCoveredFromLeft, so a middle cell
// carries both. The covered test therefore comes before the span test; otherwise a middle cell
// would claim room its origin already takes.
int32_t CTable::nMergedCellWidth(int32_t row, int32_t column, std::vector<STableCell>* cells) noexcept {
  const CTableColumn* own = pGetColumn(column);
  const int32_t width = own ? own->nWidth() : 0;
  const SCellAttributes* cell = pGetCellAttributes(row, column, cells);
  if (!cell) return width;
  const int32_t position = nFindInColumnOrder(column), count = int32_t(displayOrder.size());
  if (cell->mergeFlags & Merge::kCoveredFromLeft) {
    // Covered by a visible cell on the left; a hidden origin leaves the
    // cell its own width.
    for (int32_t at = position - 1; at >= 0; --at) {
      // The walk passes hidden covered cells until it meets a visible cell, which takes the room,
      // or a hidden cell that is not covered itself, the origin.
      const int32_t before = displayOrder[size_t(at)];
      if (pGetColumn(before)->visible) return 0;
      if (!bHas(pGetCellAttributes(row, before, cells), Merge::kCoveredFromLeft)) break;
    }
    return width;
  }
  if (!(cell->mergeFlags & Merge::kSpansRight)) return width;
  int32_t total = width;
  // Hidden columns add nothing but do not end the chain. With widths 80, 50 and 30 merged the
  // total is 160; with the middle column hidden it is 110.
  for (int32_t at = position + 1; at < count; ++at) {
    const int32_t next = displayOrder[size_t(at)];
    const SCellAttributes* covered = pGetCellAttributes(row, next, cells);
    if (!covered) break;
    if (pGetColumn(next)->visible) total += pGetColumn(next)->nWidth();
    if (!(covered->mergeFlags & Merge::kSpansRight)) break;
  }
  return total;
}

// The same pairwise chain, taken down the rows: three merged rows of height 20 give 60 for the top
// cell and 0 for the two below it.
int32_t CTable::nMergedCellHeight(int32_t row, int32_t column) noexcept {
  int32_t height = nRowHeightOf(row);
  const SCellAttributes* cell = pGetCellAttributes(row, column, nullptr);
  if (!cell) return height;
  if (cell->mergeFlags & Merge::kCoveredFromAbove) return 0;
  if (!(cell->mergeFlags & Merge::kSpansDown)) return height;
  for (int32_t below = row + 1; below < nGetRowCount(); ++below) {
    const SCellAttributes* covered = pGetCellAttributes(below, column, nullptr);
    if (!covered) break;
    height += nRowHeightOf(below);
    if (!(covered->mergeFlags & Merge::kSpansDown)) break;
  }
  return height;
}

// mergedCells is raised by MergeCell; while it is 0 the answer comes without an attribute lookup.
bool CTable::bCellCovered(int32_t row, int32_t column) noexcept {
  return mergedCells && bHas(pGetCellAttributes(row, column, nullptr), Merge::kCoveredFromLeft | Merge::kCoveredFromAbove);
}

bool CTable::bIsCoveredFromAbove(int32_t row, int32_t column) noexcept {
  return bHas(pGetCellAttributes(row, column, nullptr), Merge::kCoveredFromAbove);
}

bool CTable::bRowHasMergedCells(int32_t row) noexcept {
  for (int32_t c = 0; c < nColumnCount(); ++c)
    if (bHas(pGetCellAttributes(row, c, nullptr), Merge::kVerticalMerge)) return true;
  return false;
}

// The two directions are independent bits and may be answered together. A cell that is only
// covered by another answers 0, since the covered flags are not reported here.
int32_t CTable::nCellMergeState(int32_t row, int32_t column) noexcept {
  const SCellAttributes* cell = pGetCellAttributes(row, column, nullptr);
  if (!cell) return kNoMerge;
  return (cell->mergeFlags & Merge::kSpansRight ? kMergeRight : 0) | (cell->mergeFlags & Merge::kSpansDown ? kMergeDown : 0);
}

// The partner is the next cell in display order, or the cell below; a
// merge that cannot be made (no partner, no memory) changes nothing.
void CTable::MergeCell(int32_t row, int32_t column, int32_t how) noexcept {
  const int32_t position = nFindInColumnOrder(column);
  if (!pGetRowCells(row) || position < 0) return;
  const int32_t right = position + 1 < int32_t(displayOrder.size()) ? displayOrder[size_t(position) + 1] : -1;
  // Undoing releases only the direct partners. In a chain A-B-C, unmerging A leaves B still
  // spanning C. The cell's own flags tell which partners to release, so they are cleared last.
  if (how == kNoMerge) {
    SCellAttributes* cell = pGetCellAttributes(row, column, nullptr);
    if (!cell) return;
    if (cell->mergeFlags & Merge::kSpansRight)
      if (SCellAttributes* covered = pGetCellAttributes(row, right, nullptr)) covered->mergeFlags &= ~Merge::kCoveredFromLeft;
    if (cell->mergeFlags & Merge::kSpansDown)
      if (SCellAttributes* covered = pGetCellAttributes(row + 1, column, nullptr))
        covered->mergeFlags &= ~Merge::kCoveredFromAbove;
    cell->mergeFlags &= ~(Merge::kSpansRight | Merge::kSpansDown);
  } else {
    // A value other than kNoMerge and kMergeDown merges to the right. The flags are added, so an
    // earlier merge in the other direction stays.
    const bool down = how == kMergeDown;
    if (down ? !pGetRowCells(row + 1) : right < 0) return;
    SCellAttributes* cell = pMakeCellAttributes(row, column);
    SCellAttributes* covered = down ? pMakeCellAttributes(row + 1, column) : pMakeCellAttributes(row, right);
    // Both records must exist before a flag is set; a span without its covered partner would break
    // the pair that the width and height walks rely on.
    if (!cell || !covered) return;
    cell->mergeFlags |= down ? Merge::kSpansDown : Merge::kSpansRight;
    covered->mergeFlags |= down ? Merge::kCoveredFromAbove : Merge::kCoveredFromLeft;
  }
  mergedCells = 1;
  if (!bHasLiveWindow()) return;
  // A merge downwards also changes the next row, so the repainted area is the union of both row
  // rectangles.
  platform::ui::Rect rows = GetTableRowRect(row);
  const platform::ui::Rect next = GetTableRowRect(row + 1);
  rows = {std::min(rows.left, next.left), std::min(rows.top, next.top), std::max(rows.right, next.right),
          std::max(rows.bottom, next.bottom)};
  Invalidate(&rows, 0);
}

// Cuts the row loose on both sides: from the row above, then from the row below. In a merge over
// rows 2, 3 and 4, calling this for 3 leaves three single cells.
void CTable::UnmergeRowVertically(int32_t row) noexcept {
  if (!mergedCells || row < 0) return;
  SplitMergesAbove(row);
  SplitMergesAbove(row + 1);
}

// Cuts only the bond between this row and the one above, clearing both halves of each pair. A
// merge over rows 2 to 5 split at 4 becomes 2-3 and 4-5. Row 0 has nothing above it. Repainting is
// left to the caller.
void CTable::SplitMergesAbove(int32_t row) noexcept {
  if (!mergedCells || row <= 0) return;
  for (int32_t c = 0; c < nColumnCount(); ++c) {
    SCellAttributes* cell = pGetCellAttributes(row, c, nullptr);
    if (!cell || !(cell->mergeFlags & Merge::kCoveredFromAbove)) continue;
    cell->mergeFlags &= ~Merge::kCoveredFromAbove;
    if (SCellAttributes* above = pGetCellAttributes(row - 1, c, nullptr)) above->mergeFlags &= ~Merge::kSpansDown;
  }
}
