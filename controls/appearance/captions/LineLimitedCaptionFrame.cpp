/*
 * Cuts a caption to its first lines before drawing it; the line count, the placement and the final
 * draw work on the same cut text, so they agree on what shows.
 */
#include <string>

#include "controls/appearance/captions/CaptionedFrame.h"

namespace {

// The text before the limit-th "\r\n"; a limit below 1 keeps it whole.
std::u16string KeptText(const std::u16string& text, int32_t limit) {
  if (limit < 1) return text;
  size_t at = std::u16string::npos, from = 0;
  // Stepping 2 past a break skips both its characters: with limit 2, "a\r\nb\r\nc" has breaks at 1
  // and 4 and keeps "a\r\nb".
  for (int32_t breaks = 0; breaks < limit; ++breaks, from = at + 2) {
    at = text.find(u"\r\n", from);
    if (at == std::u16string::npos) return text;
  }
  return text.substr(0, at);
}

}  // namespace

void CLineLimitedCaptionFrame::DrawWithCaption(const SPaintTarget& paint, const std::u16string& text,
                                               bool disabled) noexcept {
  const std::u16string kept = KeptText(text, nLineLimit);
  if (bCaption && !kept.empty()) {
    UpdateCaptionHeight();
    LayoutCaption();
    SetCaptionLines(nLineLimit > 0 ? nLineLimit : nCaptionTextLines(kept));
    PlaceCaption(paint, kept);
  }
  DrawMeasured(paint, kept, disabled, kLineLimitedCaption);
}
