/*
 * Draws a check box into table cells by way of a field with a single option. PaintCellBox stores
 * the cell's value in option 0 through SetCellValue, then draws the square where PlaceCellBox
 * aligns it. The option thus keeps the value painted last, while the cell's place is passed on to
 * the drawing without being stored.
 */
#include "controls/standard/options/CheckBoxCell.h"

#include <algorithm>

#include "controls/appearance/text/AlignRect.h"
#include "controls/standard/options/Option.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

int32_t Aligned(int32_t alignment) { return alignment < 0 ? 0 : alignment; }

}  // namespace

CCheckBoxCell::CCheckBoxCell() noexcept : CCheckBox(1, 1) {
  nWidth = nHeight = nClientWidth = nClientHeight = kCellSide;
}

CCheckBoxCell* CCheckBoxCell::pMake() noexcept {
  IFieldWindowPart* cell = nullptr;
  nCreateFieldOfKind<CCheckBoxCell>(&cell);
  return static_cast<CCheckBoxCell*>(cell);
}

ui::Rect CCheckBoxCell::PlaceCellBox(const ui::Rect& cell, ui::Rect* box) noexcept {
  const int32_t side = nScaleMetric(COption::kSquareMetric);
  const ui::Rect square = AlignRect(cell, Aligned(horizontalAlign), Aligned(verticalAlign), side, side);
  if (box) {
    box->left = std::min(box->left, square.left);
    box->top = std::min(box->top, square.top);
    box->right = std::max(box->right, square.right);
    box->bottom = std::max(box->bottom, square.bottom);
  }
  return square;
}

void CCheckBoxCell::Relayout() noexcept {
  COption* option = pOption(0);
  if (!option) return;
  ui::Rect box = PlaceCellBox({0, 0, nClientWidth, nClientHeight}, nullptr);
  option->Layout(0, box, 0);
  // Set after Layout, so that the square is exactly the aligned box whatever place Layout worked
  // out for it.
  option->squareRect = box;
}

void CCheckBoxCell::SetCellValue(bool checked) noexcept {
  COption* option = pOption(0);
  if (!option) return;
  option->checkValue = checked ? COption::kChecked : COption::kUnchecked;
  ui::Point cursor = ui::CursorPosition();
  // optionRect is in client coordinates, so the screen position must be converted before the test.
  // Without a window it stays unconverted, and the result is dropped below.
  if (hWnd()) ui::ScreenToClient(hWnd(), &cursor);
  const bool over = cursor.x >= option->optionRect.left && cursor.x < option->optionRect.right &&
                    cursor.y >= option->optionRect.top && cursor.y < option->optionRect.bottom;
  option->UpdateLook(hWnd() && over, false, false);
}

void CCheckBoxCell::PaintCellBox(ui::Hdc dc, const ui::Rect& cell, CTypedValue* value) noexcept {
  COption* option = pOption(0);
  if (!option) return;
  SetCellValue(COption::CheckValueOf(value) == COption::kChecked);
  option->DrawSquare(dc, PlaceCellBox(cell, nullptr), nState == kGreyed || nState == kReadOnlyGreyed);
}
