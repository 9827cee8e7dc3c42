#pragma once
// CGaugeBarPainter: a gauge as a bar that fills its content rectangle for
// its percentage, in its positive or negative colour, with the percentage
// as a text over it (drawn in the complementary colour over the filled part
// when the text is centred).
#include <string>

#include "controls/standard/gauge/GaugePainter.h"

class CGauge;

class CGaugeBarPainter final : public IGaugePainter {
 public:
  // The least width the content keeps beside the text.
  static constexpr int32_t kLeastContentWidth = 50;
  static constexpr char16_t kDefaultMask[] = u"999,9 %";

  explicit CGaugeBarPainter(CGauge& gauge) noexcept : gauge_(gauge) {}
  void Paint(platform::ui::Hdc dc) noexcept override;
  // The text the bar shows (empty: none); a left or right aligned text
  // takes its room out of the content rectangle.
  std::u16string BuildText(platform::ui::Hdc dc, platform::ui::Rect* content) noexcept;

 private:
  void DrawText(platform::ui::Hdc dc, const std::u16string& text, const platform::ui::Rect& content,
                const platform::ui::Rect& filled) noexcept;
  CGauge& gauge_;
};
