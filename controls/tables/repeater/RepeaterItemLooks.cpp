// An item's looks: its text style and background, and the clips that
// keep the repeater's painting off the items the template fields cover.
#include <algorithm>

#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/cells/CellAttributes.h"
#include "controls/tables/repeater/Repeater.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

// Chooses the style and background of an item and cuts item areas out of the clip region before
// the table paints its own appearance. GetItemBackground builds on pGetItemStyle, so selection
// enters the colour through the style. PaintAppearance joins the two exclusion methods and undoes
// their clips with a single restore.
constexpr int32_t kSelectionModeKeepsLook = 5;

bool bNoColour(uint32_t colour) noexcept { return CTableAppearance::bUnset(colour); }

}  // namespace

// A style set on the row itself replaces the row's text style, and the selection style replaces
// both. Flag 0x1 asks for the look without selection; the selection mode that keeps the look and
// rows out of range get the same treatment.
const CTextStyle* CRepeater::pGetItemStyle(int32_t row, uint32_t flags) noexcept {
  const CTextStyle* style = pGetRowTextStyle(row);
  const bool valid = row >= 0 && row < nGetRowCount();
  if (valid && nColumnCount() > 0)
    if (CTableRowData* data = pRowData(row, false); data && data->rowStyle) style = &data->rowStyle->style;
  if ((flags & 0x1) || nSelectionMode() == kSelectionModeKeepsLook || !valid || !bIsRowSelected(row)) return style;
  return &Appearance().styles[CTableAppearance::kSelectionStyle];
}

uint32_t CRepeater::GetItemBackground(int32_t row) noexcept {
  const CTextStyle* style = pGetItemStyle(row, 0);
  uint32_t colour = style ? style->nBackColour : CTableAppearance::kNoColour;
  if (bNoColour(colour) && !bNoColour(Appearance().fieldBackColour)) colour = Appearance().fieldBackColour;
  // Reached with no colour when neither the selection style nor the table's field background gives
  // one; a selected row then falls back to its own background.
  if (bNoColour(colour) && row >= 0 && row < nGetRowCount() && bIsRowSelected(row))
    if (const CTextStyle* own = pGetItemStyle(row, 0x1)) colour = own->nBackColour;
  return colour;
}

// Returns the saved state the caller must restore, or 0 when none was saved. Without kExcludeSave
// the item is still cut out, and undoing that is left to the caller.
int32_t CRepeater::ExcludeCurrentItem(ui::Hdc dc, uint32_t flags, ui::Point offset) noexcept {
  const int32_t row = nCaretRow();
  if (!dc || !editing || row < 0 || row >= nGetRowCount() || (flags & kExcludeNot)) return 0;
  const int32_t saved = (flags & kExcludeSave) ? gdi::SaveDc(dc) : 0;
  ui::Rect item = GetItemRect(row);
  if (Appearance().rowLines) --item.bottom;
  gdi::ExcludeClipRect(dc, item.left + offset.x, item.top + offset.y, item.right + offset.x, item.bottom + offset.y);
  return saved;
}

int32_t CRepeater::ExcludeItems(ui::Hdc dc) noexcept {
  // The items are cut out just when both a text colour and a field background are set.
  if (!dc || bNoColour(Appearance().nTextColour()) || bNoColour(Appearance().fieldBackColour)) return 0;
  const int32_t saved = gdi::SaveDc(dc);
  const int32_t count = nGetRowCount();
  for (int32_t row = std::max(nFirstVisibleRow(), 0); row < count; ++row) {
    const ui::Rect item = GetItemRect(row);
    // Items follow one another along the flow, so the first one that starts past the table's end
    // finishes the loop.
    if ((horizontal ? item.left : item.top) >= (horizontal ? nTableWidth() : nTableHeight())) break;
    gdi::ExcludeClipRect(dc, item.left, item.top, item.right, item.bottom);
  }
  return saved;
}

void CRepeater::PaintAppearance(ui::Hdc dc) noexcept {
  int32_t saved = ExcludeItems(dc);
  // When ExcludeItems has saved the state, a second save is not asked for: restoring the first one
  // takes off both clips.
  const int32_t own = ExcludeCurrentItem(dc, saved ? 0 : kExcludeSave, {0, 0});
  if (!saved) saved = own;
  CTable::PaintAppearance(dc);
  if (saved) gdi::RestoreDc(dc, saved);
}
