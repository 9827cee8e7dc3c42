// The options and answers the language reaches through the table's
// language object: the fill column, the table menu, the calculation rows
// and their captions, the band, the extension flag, and the rectangles and
// counts it reads.
#include <algorithm>
#include <string>

#include "controls/appearance/text/TextPainter.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/table/Table.h"
#include "controls/windows/window/Window.h"

namespace ui = platform::ui;

namespace {

constexpr int32_t kCalculationKinds = 3;
constexpr int32_t kSmallestLineHeight = 4;

bool bIsCalculationKind(int32_t kind) { return kind >= 0 && kind < kCalculationKinds; }

}  // namespace

void CTable::RelayoutIfShown() noexcept {
  if (!bHasLiveWindow()) return;
  OnClientSize(nClientWidth, nClientHeight);
  PlaceEditors(false);
  Invalidate(nullptr, 0);
}

void CTable::SetFillColumn(int32_t column) noexcept {
  if (column != -1 && !pGetColumn(column)) return;
  fillColumn = column;
  RelayoutIfShown();
}

void CTable::SetTableMenuOption(int32_t option) noexcept {
  tableMenu = option;
  UpdateHeaderRect();
  RelayoutIfShown();
}

void CTable::SetCalculationRowsFlag(int32_t flag) noexcept {
  calculationRows = flag;
  for (STableCalculationRow& row : calculation) {
    if (flag) ResizeCellArray(row.cells, columnCount);
    else FreeCellArray(row.cells);
  }
  RelayoutIfShown();
}

void CTable::SetBandSeparate(int32_t flag) noexcept {
  bandSeparate = flag;
  RelayoutIfShown();
}

void CTable::SetExtensionFlag(int32_t flag) noexcept {
  extension = flag;
  UpdateHeaderHeight();
}

void CTable::SetCalculationCaption(int32_t kind, const std::u16string& caption) noexcept {
  if (bIsCalculationKind(kind)) calculation[kind].caption = caption;
}

const char16_t* CTable::pszCalculationCaption(int32_t kind) const noexcept {
  return bIsCalculationKind(kind) ? calculation[kind].caption.c_str() : u"";
}

int32_t CTable::nActiveCalculationRows() noexcept {
  if (!calculationRows || !bHasLiveWindow()) return 0;
  return int32_t(std::count_if(std::begin(calculation), std::end(calculation),
                               [](const STableCalculationRow& row) { return (row.flags & kCalculationActive) != 0; }));
}

bool CTable::bWindowBeingBuilt() noexcept {
  auto* window = dynamic_cast<CWindow*>(pWindow);
  return !window || !window->hWnd() || window->bCreating();
}

int32_t CTable::nLanguageColumnCount() noexcept {
  if (nGetControlType() == control_types::kTable && bWindowBeingBuilt()) return nCountStoredColumns();
  return columnCount;
}

ui::Rect CTable::RowsAreaRect() noexcept {
  const int32_t along = horizontal ? nTableWidth() : nTableHeight();
  return Oriented(ui::Rect{nFixedAreaWidth(), headerHeight, nAcross(), std::max(along, headerHeight)});
}

ui::Rect CTable::TitleContentRect(int32_t column) noexcept {
  if (headerHeight == 0) UpdateHeaderHeight();
  ui::Rect title = Oriented(GetColumnRect(column, kColumnWithHeader | kColumnScrolled));
  title.bottom = title.top + headerHeight;
  return Oriented(title);
}

int32_t CTable::nStyleLineHeight() noexcept {
  CTextPainter painter(Appearance().styles[CTableAppearance::kCellsStyle]);
  return std::max(painter.nGetLineHeight(ui::Hdc{}) - 2, kSmallestLineHeight);
}
