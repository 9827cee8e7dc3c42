// Measuring, placing and painting one option: the platform square, then
// the caption 6 pixels to its right, and the description text under it.
#include <algorithm>

#include "controls/appearance/base/PaintTarget.h"
#include "controls/appearance/text/AlignRect.h"
#include "controls/appearance/text/TextPainter.h"
#include "controls/standard/options/CheckBox.h"
#include "controls/standard/options/Option.h"
#include "platform/gdi/Draw.h"
#include "platform/ui/Input.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

// Measure asks for 10 pixels where Layout leaves a gap of 6, so a cell of the measured width has 4
// to spare.
constexpr int32_t kCaptionGap = 6, kMeasureGap = 10, kTextHeightLimit = 10000;
constexpr int32_t kLineGap = 2;

gdi::Size TextSize(CTextStyle& style, const std::u16string& text, int32_t limit) {
  gdi::Size size{};
  CTextPainter(style).MeasureText(0, text, CTextPainter::kWrap, std::max(limit, 1), &size);
  return size;
}

ui::Rect Union(const ui::Rect& a, const ui::Rect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The frame-control state of a look.
uint32_t SquareState(int32_t look) {
  // Hot looks draw like those at rest (4 as 1, and 8 as 5 by the default), and the indeterminate
  // looks 9 to 12 all draw as an inactive square without a check.
  switch (look) {
    case 1: case 4: return gdi::DFCS_CHECKED;
    case 2: return gdi::DFCS_CHECKED | gdi::DFCS_PUSHED;
    case 3: return gdi::DFCS_CHECKED | gdi::DFCS_INACTIVE;
    case 6: return gdi::DFCS_PUSHED;
    case 7: case 9: case 10: case 11: case 12: return gdi::DFCS_INACTIVE;
    default: return 0;
  }
}

}  // namespace

gdi::Size COption::Measure(ui::Hdc, int32_t widthLimit, int32_t mode) noexcept {
  // Mode 1 takes the square's side afresh; with an owner, other modes use the side Layout last
  // gave it, which a small cell may have cut.
  const int32_t square = mode == 1 || !owner_ ? nSquareSide() : squareRect.right - squareRect.left;
  if (!owner_) return {square, square};
  const int32_t limit = widthLimit - square - kMeasureGap;
  const gdi::Size text = TextSize(owner_->CaptionStyle(), caption, limit);
  int32_t height = text.cy;
  if (!descriptionText.empty()) height += TextSize(owner_->CaptionStyle(), descriptionText, limit).cy + kLineGap;
  // With a square of 13, a width limit of 200 and a caption of 60 by 15 alone, the text may take
  // up to 177 and the option asks for 83 by 15.
  return {square + text.cx + kMeasureGap, std::max(height, square)};
}

void COption::Layout(ui::Hdc, const ui::Rect& cell, int32_t offset) noexcept {
  if (owner_) SetName(FullName().c_str());
  const int32_t vertical = owner_ ? int32_t(owner_->CaptionStyle().nVerticalAlignment) : 0;
  const int32_t side = std::max(0, std::min({nSquareSide(), cell.right - cell.left, cell.bottom - cell.top}));
  ui::Rect frame = cell;
  if (vertical == 0) frame.top += offset;
  squareRect = AlignRect(frame, 0, vertical, side, side);
  // Capped at the cell's right edge so that the width left for text does not go negative.
  const int32_t captionLeft = std::min(squareRect.right + kCaptionGap, cell.right);
  const int32_t limit = cell.right - captionLeft;
  gdi::Size text{}, description{};
  if (owner_) {
    text = TextSize(owner_->CaptionStyle(), caption, limit);
    if (!descriptionText.empty()) description = TextSize(owner_->CaptionStyle(), descriptionText, limit);
  }
  // A caption 15 high and a description 12 high make a block of 29, the gap of 2 included; from
  // top 4 the caption ends at 19 and the description runs from 21 to 33.
  const int32_t blockHeight = text.cy + (description.cy ? description.cy + kLineGap : 0);
  const ui::Rect block = AlignRect({captionLeft, frame.top, cell.right, frame.bottom}, 0, vertical,
                                   std::min(std::max(text.cx, description.cx), limit), blockHeight);
  captionRect = {block.left, block.top, block.left + std::min(text.cx, limit), block.top + text.cy};
  descriptionRect = {block.left, captionRect.bottom + kLineGap, block.left + std::min(description.cx, limit),
                     captionRect.bottom + kLineGap + description.cy};
  ui::Rect covered = Union(squareRect, captionRect);
  // An empty description is left out, since its rectangle would still stretch the union by the
  // line gap.
  if (description.cy) covered = Union(covered, descriptionRect);
  optionRect = {cell.left + 1, covered.top, cell.right - 1, covered.bottom};
  // Copied before optionRect grows, so each rectangle is widened by one pixel only once. A height
  // setting above zero stretches the hit area, not the painted one, down to the cell's bottom.
  hitRect = optionRect;
  if (heightSetting > 0) hitRect.bottom = std::max(hitRect.bottom, cell.bottom);
  optionRect = {optionRect.left - 1, optionRect.top - 1, optionRect.right + 1, optionRect.bottom + 1};
  hitRect = {hitRect.left - 1, hitRect.top - 1, hitRect.right + 1, hitRect.bottom + 1};
}

void COption::Paint(ui::Hdc dc, bool disabled) noexcept {
  if (!bTakesPlace() || !owner_ || optionRect.right <= optionRect.left) return;
  SPaintTarget context;
  context.dc = dc;
  const bool greyed = disabled || state == kGreyed;
  CTextPainter painter(owner_->CaptionStyle());
  if (!caption.empty()) painter.DrawTextInRect(context, caption, captionRect, greyed);
  if (!descriptionText.empty()) painter.DrawTextInRect(context, descriptionText, descriptionRect, greyed);
  DrawSquare(dc, squareRect, greyed);
  // The option keeps its focus mark while the window lacks the keyboard focus; only the drawing of
  // the rectangle depends on it.
  if (focus && owner_->hWnd() && ui::GetFocus() == owner_->hWnd() && !caption.empty())
    gdi::DrawFocusRect(dc, {captionRect.left - 1, captionRect.top, captionRect.right + 1, captionRect.bottom});
}

void COption::DrawSquare(ui::Hdc dc, const ui::Rect& rect, bool disabled) noexcept {
  int32_t look = look_;
  // A disabled field borrows the greyed looks 3, 7 and 11 for this drawing and leaves look_ alone,
  // so the option's own look returns once it is enabled.
  if (disabled) look = checkValue == kChecked ? 3 : checkValue == kUnchecked ? 7 : 11;
  const uint32_t kind = radio_ ? gdi::DFCS_BUTTONRADIO : gdi::DFCS_BUTTONCHECK;
  gdi::DrawFrameControl(dc, rect, gdi::DFC_BUTTON, kind | SquareState(look));
}
