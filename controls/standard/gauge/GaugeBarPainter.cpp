/*
 * Draws the gauge as a filled bar with an optional text. Paint takes the frame's inner rectangle,
 * lets BuildText shorten it to make room for the text, fills the gauge's share of what is left and
 * draws the text last, so that it lies over the bar. The text has to be built before the fill is
 * computed, because the fill is measured in the shortened rectangle.
 */
#include "controls/standard/gauge/GaugeBarPainter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "controls/masks/numbers/NumberMask.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/standard/gauge/Gauge.h"
#include "controls/standard/gauge/GaugeAppearance.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Text.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

constexpr int32_t kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2;
constexpr char16_t kValueMark[] = u"%1";

// A real as "%f" writes it: six decimals, in the C locale.
std::u16string FixedText(double x) {
  // Large enough for the longest double: 309 digits, a sign, the point and six decimals.
  char digits[400];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, x, std::chars_format::fixed, 6);
  if (error != std::errc()) return {};
  return std::u16string(digits, end);
}

bool bIsEmpty(const ui::Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

uint32_t DrawTextFlags(int32_t horizontal, int32_t vertical) {
  // DrawText honours the vertical centre and bottom flags only for a single line, and without the
  // no-prefix flag an ampersand in the text would be taken as an underline mark.
  uint32_t flags = gdi::DT_SINGLELINE | gdi::DT_NOPREFIX;
  flags |= horizontal == kAlignRight ? gdi::DT_RIGHT : horizontal == kAlignLeft ? gdi::DT_LEFT : gdi::DT_CENTER;
  flags |= vertical == kAlignRight ? gdi::DT_BOTTOM : vertical == kAlignLeft ? gdi::DT_TOP : gdi::DT_VCENTER;
  return flags;
}

}  // namespace

std::u16string CGaugeBarPainter::BuildText(ui::Hdc dc, ui::Rect* content) noexcept {
  const double range = gauge_.maximum - gauge_.minimum;
  if (!(range != 0) || !std::isfinite(range)) return {};
  double shown = std::min(gauge_.value / range, 100.0);
  const double lowest = gauge_.symmetric ? -100.0 : 0.0;
  // The negated comparison also turns a NaN into the lowest value.
  if (!(shown >= lowest)) shown = lowest;
  if (gauge_.hideTextAtZero && shown == 0) return {};
  try {
    CNumberMask mask(gauge_.displayMask.empty() ? std::u16string(kDefaultMask) : gauge_.displayMask);
    std::u16string text;
    mask.FormatForDisplay(FixedText(shown), &text);
    if (!text.empty() && text.front() == u'+') text.erase(0, 1);
    gdi::TextMetric metrics{};
    gdi::TextMetrics(dc, &metrics);
    const int32_t fontHeight = std::abs(metrics.height);
    // Room for the text: with a font height of 16 it is 64 without a format, while a format 60
    // wide that holds the mark takes 60 + 32 = 92.
    int32_t reserved = 4 * fontHeight;
    if (!gauge_.textFormat.empty()) {
      gdi::Size size;
      gdi::TextExtent(dc, gauge_.textFormat.c_str(), int32_t(gauge_.textFormat.size()), &size);
      reserved = size.cx;
      std::u16string framed = gauge_.textFormat;
      // Only the first mark is replaced; a format without one is shown as it stands, without the
      // number.
      if (const size_t at = framed.find(kValueMark); at != std::u16string::npos) {
        framed.replace(at, 2, text);
        reserved += 2 * fontHeight;
      }
      text = std::move(framed);
    }
    // With continuous update the bar keeps the whole rectangle and runs beneath the text, which is
    // why DrawText then uses two colours for side-aligned text too.
    if (gauge_.pStyle()->bContinuousUpdate) return text;
    const int32_t alignment = int32_t(gauge_.pStyle()->Text.nHorizontalAlignment);
    if (alignment == kAlignRight) content->right -= reserved;
    else if (alignment == kAlignLeft) content->left += reserved;
    // A right-aligned text taking 92 of 120 pixels would leave 28, so the bar is widened to 50 and
    // may reach under the text.
    if (content->right - content->left < kLeastContentWidth) content->right = content->left + kLeastContentWidth;
    return text;
  } catch (...) {
    return {};
  }
}

void CGaugeBarPainter::Paint(ui::Hdc dc) noexcept {
  ui::Rect content{0, 0, gauge_.nClientWidth, gauge_.nClientHeight};
  gauge_.pStyle()->Frame.CFrameStyle::GetInnerRect(content, &content);
  // Copied before BuildText shortens the rectangle, so that the text is aligned within the full
  // inner area.
  const ui::Rect textRect = content;
  const std::u16string text = gauge_.showText ? BuildText(dc, &content) : std::u16string();
  const int32_t percent = gauge_.percent;
  const ui::Rect filled = percent == 0            ? ui::Rect{}
                          : gauge_.symmetric ? gauge_.FillRectSymmetric(percent, content)
                                             : gauge_.FillRect(percent, content);
  if (!bIsEmpty(filled)) {
    const gdi::Hgdi brush = gdi::CreateSolidBrush(gauge_.pStyle()->nBarRgb(percent, gauge_.symmetric != 0));
    gdi::FillRect(dc, filled, brush);
    gdi::DeleteObject(brush);
  }
  if (!text.empty()) DrawText(dc, text, textRect, filled);
}

// Centred over the bar the text shows in the complementary colour where
// the bar is filled.
void CGaugeBarPainter::DrawText(ui::Hdc dc, const std::u16string& text, const ui::Rect& content,
                                const ui::Rect& filled) noexcept {
  const uint32_t colour = nColourToRgb(gauge_.pStyle()->Frame.CaptionStyle.nFontColour) & 0xFFFFFF;
  const CGaugeAppearance& look = *gauge_.pStyle();
  const int32_t alignment = int32_t(look.Text.nHorizontalAlignment);
  const uint32_t flags = DrawTextFlags(alignment, int32_t(look.Text.nVerticalAlignment));
  const int32_t saved = gdi::SaveDc(dc);
  gdi::SetBackMode(dc, gdi::TRANSPARENT);
  auto draw = [&](uint32_t ink) {
    // A fresh copy for each pass keeps both at the same place, so the two halves of a letter meet
    // at the bar's edge.
    ui::Rect rect = content;
    gdi::SetTextColour(dc, ink);
    gdi::DrawText(dc, text.c_str(), int32_t(text.size()), &rect, flags);
  };
  // One pass is enough when inversion is off, when the text has its own room beside the bar, or
  // when nothing is filled.
  if (!look.bInvertedText || (alignment != kAlignCentre && !look.bContinuousUpdate) || bIsEmpty(filled)) {
    draw(colour);
  } else {
    const int32_t inFilled = gdi::SaveDc(dc);
    gdi::IntersectClipRect(dc, filled.left, filled.top, filled.right, filled.bottom);
    draw(colour ^ 0xFFFFFF);
    // The clip must be restored first: excluding the filled part from a clip already narrowed to
    // it would leave nothing to draw in.
    gdi::RestoreDc(dc, inFilled);
    gdi::ExcludeClipRect(dc, filled.left, filled.top, filled.right, filled.bottom);
    draw(colour);
  }
  gdi::RestoreDc(dc, saved);
}
