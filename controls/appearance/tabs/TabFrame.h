#pragma once
// CTabFrame: the button of one tab of a tabbed pane: a 3D or flat outline
// whose side facing the pane stays open, with a cut corner and another
// background when selected. It draws at the device coordinates it is given.
#include <cstdint>

#include "controls/appearance/frames/FrameStyle.h"

class CTabFrame : public CFrameStyle {
 public:
  enum Side : int32_t { kAbove = 0, kBelow = 1, kLeftOf = 2, kRightOf = 3 };

  CTabFrame() noexcept : CFrameStyle(kBackgroundOnly) {}

  void GetInnerRect(const platform::ui::Rect& r, platform::ui::Rect* out) const noexcept;
  void FillTab(const SPaintTarget& paint) noexcept;
  void DrawFlat(const SPaintTarget& paint) noexcept;
  void Draw3D(const SPaintTarget& paint) noexcept;
  void DrawSelected(const SPaintTarget& paint, bool last) noexcept;

  uint32_t nSelectedBackground = 0xF4800000;
  int32_t nSide = kAbove;
  uint32_t bFlat = 0;

 private:
  void DrawLine(const SPaintTarget& paint, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) noexcept;
};
