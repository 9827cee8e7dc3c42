// The caption's layout around the content of a captioned frame, its
// measuring and its drawing with the frame.
#include <algorithm>
#include <string>

#include "controls/appearance/captions/CaptionedFrame.h"
#include "controls/appearance/colours/Shades.h"
#include "controls/appearance/text/TextPainter.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace gdi = platform::gdi;
namespace ui = platform::ui;
using platform::ui::Rect;

namespace {

// The outer rectangle loses the line spacing beside a middle line, the border indent comes on top
// of the border width, and the inside indent is measured from the frame's inner rectangle.
constexpr int32_t kAroundLineSpacing = 4, kBorderCaptionIndent = 5, kInsideIndent = 2;

// The part of `outer` that `inner` leaves when that part is a rectangle,
// else `outer` itself.
Rect Subtracted(const Rect& outer, const Rect& inner) noexcept {
  // With outer (0,0,100,50) and inner (0,20,100,50), inner spans the full width and reaches the
  // bottom, so the strip (0,0,100,20) is left. An inner equal to outer gives an empty part, its
  // top moved to the bottom edge.
  Rect part = outer;
  if (inner.left <= outer.left && inner.right >= outer.right) {
    if (inner.top <= outer.top) part.top = std::max(outer.top, inner.bottom);
    else if (inner.bottom >= outer.bottom) part.bottom = std::min(outer.bottom, inner.top);
  } else if (inner.top <= outer.top && inner.bottom >= outer.bottom) {
    if (inner.left <= outer.left) part.left = std::max(outer.left, inner.right);
    else if (inner.right >= outer.right) part.right = std::min(outer.right, inner.left);
  }
  return part;
}

Rect Shifted(Rect rect, int32_t dx, int32_t dy) noexcept {
  return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

// An apostrophe counts as a break point as well as the white space.
bool bHasBreakPoint(const std::u16string& text) noexcept {
  return text.find_first_of(u" \t\n\r'") != std::u16string::npos;
}

}  // namespace

int32_t CCaptionedFrame::nMeasuredLineHeight() noexcept {
  CTextPainter painter(CaptionStyle);
  const ui::Hwnd desktop = ui::DesktopWindow();
  const ui::Hdc dc = ui::ClientDc(desktop);
  const gdi::Hgdi previous = gdi::SelectObject(dc, painter.Font.hGetFont());
  gdi::TextMetric metrics{};
  gdi::TextMetrics(dc, &metrics);
  // The former font goes back before the context is released, so the context does not keep the
  // painter's font selected.
  gdi::SelectObject(dc, previous);
  ui::ReleaseDc(desktop, dc);
  return metrics.height;
}

void CCaptionedFrame::UpdateCaptionHeight() noexcept { nCaptionLineHeight = bCaption ? nMeasuredLineHeight() : 0; }

int32_t CCaptionedFrame::nCaptionHeight() noexcept {
  int32_t line = nCaptionLineHeight;
  // The line height -1 means not measured yet. The value measured here is not stored, so
  // MeasureCaption still finds -1 and does its first layout.
  if (line == -1) {
    if (!bCaption) return 0;
    line = nMeasuredLineHeight();
  }
  return line * nCaptionLines;
}

// Cuts the caption's room from the side its alignment names, 0 for left or top and 2 for right or
// bottom; any other alignment leaves the rectangle whole. Both LayoutCaption and GetInnerRect use
// it, so the frame and its content give way by the same amount.
void CCaptionedFrame::AdjustForCaption(Rect* r) noexcept {
  const uint32_t horizontal = CaptionStyle.nHorizontalAlignment, vertical = CaptionStyle.nVerticalAlignment;
  if (nCaptionPosition == kBeside) {
    if (horizontal == 0) r->left += nCaptionWidth;
    else if (horizontal == 2) r->right -= nCaptionWidth;
  } else if (nCaptionPosition == kAbove) {
    if (vertical == 0) r->top += nCaptionHeight() + (nShape == kBottomLine ? 1 : 0);
    else if (vertical == 2) r->bottom -= nCaptionHeight();
  }
}

void CCaptionedFrame::LayoutAroundLine() noexcept {
  CaptionStyle.rcArea = rcOuter;
  // The text width comes from PlaceCaption, so this layout is right only after the text was
  // placed. With an outer width of 200, a text of 60 and no extra caption width, a left-aligned
  // caption starts the line's rectangle at 64.
  const int32_t beside = nCaptionTextWidth + nCaptionWidth + kAroundLineSpacing;
  if (CaptionStyle.nHorizontalAlignment == 0) rect.left = rcOuter.left + beside;
  else if (CaptionStyle.nHorizontalAlignment == 2) rect.right = rcOuter.right - beside;
  if (CaptionStyle.nVerticalAlignment == 0) rect.bottom = rect.top + nCaptionHeight();
  else if (CaptionStyle.nVerticalAlignment == 2) rect.top = rect.bottom - nCaptionHeight();
}

void CCaptionedFrame::LayoutCaption() noexcept {
  rect = rcOuter;
  if (!bCaption) return;
  // Tested before the position, so a middle line is laid out even when the position is negative.
  if (nShape == kMiddleLine) return LayoutAroundLine();
  // A negative position gives the frame the whole outer rectangle and leaves the caption style's
  // area as the caller set it.
  if (nCaptionPosition < 0) return;
  const uint32_t horizontal = CaptionStyle.nHorizontalAlignment, vertical = CaptionStyle.nVerticalAlignment;
  Rect& area = CaptionStyle.rcArea;
  switch (nCaptionPosition) {
    case kAbove:
    case kBeside:
      AdjustForCaption(&rect);
      area = Subtracted(rcOuter, rect);
      return;
    case kOnBorder:
      area = rcOuter;
      if (horizontal == 0) area.left += nBorderWidth() + kBorderCaptionIndent;
      else if (horizontal == 2) area.right -= nBorderWidth() + kBorderCaptionIndent;
      // Moving the frame by half the caption's height lets its border run through the middle of
      // the text: a caption 14 high moves the top edge down by 7.
      if (vertical == 0) rect.top += nCaptionHeight() / 2;
      else if (vertical == 2) rect.bottom -= nCaptionHeight() / 2;
      return;
    default: {
      Rect inner{};
      // The base class is named on purpose: this class's own GetInnerRect would already take off
      // the margins and the caption's room.
      CFrameStyle::GetInnerRect(rect, &inner);
      area = inner;
      if (nCaptionPosition == kInsideMargins) area.top += nMarginTop, area.bottom -= nMarginBottom;
      if (horizontal == 0) area.left = inner.left + kInsideIndent;
      else if (horizontal == 2) area.left = inner.left - kInsideIndent;
      if (vertical == 0) area.top += nCaptionGap;
    }
  }
}

void CCaptionedFrame::GetInnerRect(const Rect& r, Rect* out) noexcept {
  CFrameStyle::GetInnerRect(r, out);
  // The margins come off first and apply even without a caption or with a negative position.
  out->left += nMarginLeft, out->top += nMarginTop, out->right -= nMarginRight, out->bottom -= nMarginBottom;
  if (!bCaption || nCaptionPosition < 0) return;
  switch (nCaptionPosition) {
    case kAbove:
    case kBeside: AdjustForCaption(out); return;
    // The content gives up the full caption height, not the half by which LayoutCaption moves the
    // border, so that it starts below a caption set on the top edge.
    case kOnBorder: out->top += nCaptionHeight(); return;
    default:
      if (CaptionStyle.nHorizontalAlignment == 2) {
        out->right -= nCaptionWidth;
      } else if (CaptionStyle.nHorizontalAlignment == 0) {
        if (nCaptionPosition == kInsideMargins) out->left += nCaptionWidth;
        else out->top += nCaptionHeight();
      }
  }
}

// Measures the text on one line first and again with wrapping only when that is wider than the
// caption area, word breaking is on and the text can be broken. An unbreakable text keeps its
// one-line size, even if it is too wide. An empty text gives 0 by 0.
void CCaptionedFrame::MeasureCaptionText(ui::Hdc dc, const std::u16string& text, int32_t* width,
                                         int32_t* height) noexcept {
  *width = 0, *height = 0;
  if (text.empty()) return;
  const ui::Hwnd desktop = ui::DesktopWindow();
  // Without a context the desktop's is borrowed, and only a borrowed one is released below; the
  // caller's stays with the caller.
  const ui::Hdc used = dc ? dc : ui::ClientDc(desktop);
  CTextPainter painter(CaptionStyle);
  gdi::Size size{};
  painter.MeasureText(used, text, 0, 0, &size);
  const int32_t areaWidth = CaptionStyle.rcArea.right - CaptionStyle.rcArea.left;
  if (CaptionStyle.bWordBreak && size.cx > areaWidth && bHasBreakPoint(text))
    painter.MeasureText(used, text, CTextPainter::kWrap, areaWidth, &size);
  if (!dc) ui::ReleaseDc(desktop, used);
  *width = size.cx, *height = size.cy;
}

int32_t nCaptionTextLines(const std::u16string& text) noexcept {
  int32_t lines = 1;
  // Steps over both characters of each break, so "a\r\nb\r\n" counts 3 lines, the last one empty.
  // A lone "\n" does not count.
  for (size_t at = text.find(u"\r\n"); at != std::u16string::npos; at = text.find(u"\r\n", at + 2)) ++lines;
  return lines;
}

void CCaptionedFrame::MeasureCaption(const SPaintTarget& paint, const std::u16string& text, bool) noexcept {
  // The first layout is done here because SetCaptionLines returns at once when the line count
  // stays the same, which would leave the rectangles without it.
  if (nCaptionLineHeight == -1) {
    UpdateCaptionHeight();
    LayoutCaption();
  }
  SetCaptionLines(CaptionStyle.bMultiLine ? nCaptionTextLines(text) : 1);
  // Comes last because the text is placed with the caption style, whose area the layouts above
  // have just set.
  PlaceCaption(paint, text);
}

void CCaptionedFrame::SetCaptionLines(int32_t lines) noexcept {
  if (lines == nCaptionLines) return;
  nCaptionLines = lines;
  LayoutCaption();
}

void CCaptionedFrame::PlaceCaption(const SPaintTarget& paint, const std::u16string& text) noexcept {
  Rect placed{};
  CTextPainter(CaptionStyle).PlaceText(paint.dc, text, &placed, nShape != kMiddleLine);
  nCaptionTextWidth = placed.right - placed.left;
  // Only the middle line's layout depends on the text width, so only that shape is laid out again
  // once the width is known.
  if (nShape == kMiddleLine) LayoutCaption();
}

void CCaptionedFrame::FillOuterPart(const SPaintTarget& paint, const Rect& part) const noexcept {
  const uint32_t rgb = nColourToRgb(nBackground);
  if (rgb == kNothingToPaint) return;
  const gdi::Hgdi brush = gdi::CreateSolidBrush(rgb);
  FillRectWithBrush(paint, part, brush);
  gdi::DeleteObject(brush);
}

void CCaptionedFrame::DrawCaptionText(const SPaintTarget& paint, const std::u16string& text, bool disabled,
                                      bool imageClearsBackground) noexcept {
  if (!bCaption || text.empty()) return;
  int32_t saved = 0;
  if (bExclusion) {
    saved = gdi::SaveDc(paint.dc);
    Rect content{};
    GetOwnInnerRect(&content);
    // The clip call takes coordinates of the context, so the paint offset must be added by hand.
    content = Shifted(content, paint.x, paint.y);
    gdi::ExcludeClipRect(paint.dc, content.left, content.top, content.right, content.bottom);
  }
  // This changes the style itself, so the transparent back colour remains after the drawing.
  if (imageClearsBackground && nShape == kImage) CaptionStyle.nBackColour = kColourTransparent;
  CTextPainter(CaptionStyle).DrawText(paint, text, disabled);
  if (saved) gdi::RestoreDc(paint.dc, saved);
}

void CCaptionedFrame::DrawWithCaption(const SPaintTarget& paint, const std::u16string& text, bool disabled) noexcept {
  // An empty text skips the measuring and, further on, the caption, so such a call draws the frame
  // alone.
  if (bCaption && !text.empty()) MeasureCaption(paint, text, disabled);
  DrawMeasured(paint, text, disabled, kPlainCaption);
}

void CCaptionedFrame::DrawMeasured(const SPaintTarget& paint, const std::u16string& text, bool disabled,
                                   CaptionForm form) noexcept {
  if (!paint.dc) return;
  const bool caption = bCaption && !text.empty();
  int32_t saved = 0;
  if (caption && nCaptionPosition == kOnBorder) {
    // Filled before the clip below is set, so that the gap left for the text also gets the
    // background.
    FillOuterPart(paint, rcOuter);
    Rect placed{};
    CTextPainter(CaptionStyle).PlaceText(paint.dc, text, &placed, false);
    saved = gdi::SaveDc(paint.dc);
    placed = Shifted(placed, paint.x, paint.y);
    // Keeps the border from crossing the text, with 2 pixels to spare on each side: a text from 10
    // to 60 leaves a gap from 8 to 62.
    gdi::ExcludeClipRect(paint.dc, placed.left - kGroupBoxGap, placed.top, placed.right + kGroupBoxGap, placed.bottom);
  }
  const bool band = nCaptionPosition == kAbove || (form == kPlainCaption && nShape == kMiddleLine);
  // Must come before Draw: for a middle line the frame usually leaves no single rectangle, so
  // Subtracted returns the whole outer one and the fill would cover a line already drawn.
  if (caption && band) FillOuterPart(paint, Subtracted(rcOuter, rect));
  Draw(paint);
  // The clip is lifted before the caption is drawn, or the text would fall into its own excluded
  // gap.
  if (saved) gdi::RestoreDc(paint.dc, saved);
  DrawCaptionText(paint, text, disabled, form == kPlainCaption);
}
