#pragma once
// The push button's painting in the look of its visual state (the frame
// and text style of that state): the content rectangle inside the frame,
// the image of its state, the caption (marked-up captions through the
// caption renderer; pressed 3D frames move it by a pixel), a one-pixel
// border round a flat face, the default button's ring and the focus.
#include "platform/ui/Types.h"

class CButton;
class CFrameStyle;
class CTextStyle;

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
  void DrawRing(platform::ui::Hdc dc) noexcept;
  CFrameStyle& StateFrame() noexcept;
  CTextStyle& StateText() noexcept;
  CButton* button_;
  platform::ui::Rect face_{};
};
