// The combo's drawing for the cells of a table column it edits: a cell
// shows its value as the combo's list shows the row holding it, and the
// row whose combo can be opened shows the drop-down button.

#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/combo/painter/ComboPainter.h"
#include "controls/lists/companions/PaintContext.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/text/SelectedFont.h"
#include "controls/objectmodel/text/TextStyle.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Text.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

constexpr int32_t kCellTextMargin = 3, kArrowHalfWidth = 4;
// Two values both stand for "no colour set"; TextColour falls back to black (0) for either, as it
// does for a missing style.
constexpr uint32_t kNoColour = 0xFF000000, kNoColourAlt = 0xFFFFFFFF;
constexpr uint32_t kGreyText = 0x808080, kButtonFace = 0xC0C0C0, kButtonLight = 0xFFFFFF, kButtonDark = 0x808080;
constexpr uint32_t kArrowColour = 0x000000, kEmbossLight = 0xFFFFFF;

bool bGreyedState(int32_t state) { return state == CField::kGreyed || state == CField::kReadOnlyGreyed; }

// A greyed state wins over the style's colour, so a styled cell still looks inactive.
uint32_t TextColour(const CTextStyle* style, int32_t state) {
  if (bGreyedState(state)) return kGreyText;
  if (!style || style->nFontColour == kNoColour || style->nFontColour == kNoColourAlt) return 0;
  return nColourToRgb(style->nFontColour);
}

// A downward arrow of rows narrowing from its top at (cx, top).
void DrawArrow(CPaintContext& context, int32_t cx, int32_t top, uint32_t colour) {
  // Each row loses one pixel at both ends: with a half width of 4 the rows are 7, 5, 3 and 1
  // pixels wide, all centred on cx. Row 0 runs from cx - 3 up to but not including cx + 4.
  for (int32_t line = 0; line < kArrowHalfWidth; ++line)
    context.FillColour(colour, {cx - kArrowHalfWidth + 1 + line, top + line, cx + kArrowHalfWidth - line, top + line + 1});
}

}  // namespace

std::u16string CComboPainter::pszItemText(const CTypedValue& value) noexcept {
  // TextOf takes a pointer it could write through, so it gets a copy and the caller's value stays
  // const.
  CTypedValue copy(value);
  const std::u16string own = value.bIsEmpty() ? std::u16string() : TextOf(&copy);
  // A list browsing its file would seek it for every cell painted.
  CListBox* list = combo_->pListPart();
  if (!list || list->fillMode == CListBox::kFillBrowse) return own;
  // Empty text is never looked up. It counts as not found, which gives an empty cell in both kinds
  // of combo.
  const int32_t row = own.empty() ? -1 : combo_->nFindRowForText(own);
  if (row < 0) return combo_->bEditable ? own : std::u16string();
  // The row's own text is returned, not the searched one, so the cell reads exactly as the list
  // shows that row.
  std::u16string text;
  combo_->GetRowText(row, &text);
  return text;
}

void CComboPainter::DrawValue(CPaintContext& context, const CTypedValue& value, const ui::Rect& rect,
                              const CTextStyle* style, int32_t state) noexcept {
  const std::u16string text = pszItemText(value);
  // DrawText goes straight to the device context, so the rectangle has to pass through Moved
  // first; FillColour in DrawButton takes its rectangles as they are. The margin comes off both
  // sides.
  ui::Rect place = context.Moved({rect.left + kCellTextMargin, rect.top, rect.right - kCellTextMargin, rect.bottom});
  if (text.empty() || place.right <= place.left) return;
  // The font stays selected for the lifetime of this object, so it must be declared before
  // DrawText and live past it.
  const CSelectedFont selected(context.dc, style ? &style->font : nullptr);
  gdi::SetBackMode(context.dc, gdi::TRANSPARENT);
  gdi::SetTextColour(context.dc, TextColour(style, state));
  gdi::DrawText(context.dc, text.data(), int32_t(text.size()), &place,
                gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_NOPREFIX);
}

void CComboPainter::DrawButton(CPaintContext& context, const ui::Rect& rect, bool inactive) noexcept {
  // The button width only decides whether there is a button at all; its size and place come from
  // the caller's rectangle.
  if (combo_->nButtonWidth <= 0 || rect.right <= rect.left || rect.bottom <= rect.top) return;
  const bool pushed = !inactive && (combo_->bPressed || combo_->bPushedState);
  // Swapping the two edge colours is what turns the raised face into a sunken one.
  const uint32_t light = pushed ? kButtonDark : kButtonLight, dark = pushed ? kButtonLight : kButtonDark;
  context.FillColour(kButtonFace, rect);
  context.FillColour(light, {rect.left, rect.top, rect.right, rect.top + 1});
  context.FillColour(light, {rect.left, rect.top, rect.left + 1, rect.bottom});
  // The dark edges are filled after the light ones and so own the corners they share, top right
  // and bottom left.
  context.FillColour(dark, {rect.left, rect.bottom - 1, rect.right, rect.bottom});
  context.FillColour(dark, {rect.right - 1, rect.top, rect.right, rect.bottom});
  const int32_t shift = pushed ? 1 : 0;
  // Centres the arrow's four rows: for a rectangle from (0, 0) to (16, 20) cx is 8 and top is 10 -
  // 2 = 8, so the rows are 8 to 11. A pushed button moves both by one pixel.
  const int32_t cx = (rect.left + rect.right) / 2 + shift, top = (rect.top + rect.bottom) / 2 - kArrowHalfWidth / 2 + shift;
  if (!inactive) return DrawArrow(context, cx, top, kArrowColour);
  // The light copy goes first, one pixel down and right; the grey arrow then covers all but its
  // rim, which gives the embossed look.
  DrawArrow(context, cx + 1, top + 1, kEmbossLight);
  DrawArrow(context, cx, top, kGreyText);
}
