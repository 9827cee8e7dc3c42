#pragma once
// The push button's painting: the content rectangle inside the look's
// frame, the image of its state, the caption (marked-up captions through
// the caption renderer; pressed 3D frames move it by a pixel) and a
// one-pixel border in the look's frame colour.
#include "platform/ui/Types.h"

class CButton;

class CButtonPainter {
 public:
  explicit CButtonPainter(CButton* button) noexcept : button_(button) {}
  void Paint(platform::ui::Hdc dc) noexcept;

  platform::ui::Rect rcImage{}, rcCaption{}, rcFocus{}, rcContent{};

 private:
  void ComputeContentRect(platform::ui::Hdc dc) noexcept;
  void DrawStateImage(platform::ui::Hdc dc) noexcept;
  void DrawCaption(platform::ui::Hdc dc) noexcept;
  void DrawPictogram(platform::ui::Hdc dc) noexcept;
  void DrawBorder(platform::ui::Hdc dc) noexcept;
  CButton* button_;
};
