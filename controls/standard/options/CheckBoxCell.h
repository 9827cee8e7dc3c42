#pragma once
// CCheckBoxCell: the check box that table columns of check-box cells
// hold: one option in one column, no window, 20 by 20 pixels. It places
// its square in a cell by its alignments and draws it there.
#include <cstdint>

#include "controls/standard/options/CheckBox.h"

class CCheckBoxCell : public CCheckBox {
 public:
  static constexpr int32_t kCellSide = 20;
  // Between the square and a label a cell shows after it.
  static constexpr int32_t kLabelGap = 6;
  // Alignments: 0 left or top, 1 centred, 2 right or bottom (-1 as 0).
  enum Alignment : int32_t { kStart = 0, kCentre = 1, kEnd = 2 };

  // A cell field with one reference; null without memory.
  static CCheckBoxCell* pMake() noexcept;

  // The square of the cell's box placed in a cell rectangle; the box
  // rectangle widens to it where the square is larger.
  platform::ui::Rect PlaceCellBox(const platform::ui::Rect& cell, platform::ui::Rect* box) noexcept;
  // The single option placed in the box over the client rectangle.
  void Relayout() noexcept override;
  void SetCellValue(bool checked) noexcept;
  // Draws the square of a cell's value in a cell rectangle of a device
  // context: checked for a value the option reads as checked.
  void PaintCellBox(platform::ui::Hdc dc, const platform::ui::Rect& cell, CTypedValue* value) noexcept;

  int32_t horizontalAlign = kCentre;
  int32_t verticalAlign = kCentre;

 private:
  friend int32_t nCreateFieldOfKind<CCheckBoxCell>(IFieldWindowPart** out) noexcept;
  CCheckBoxCell() noexcept;
};
