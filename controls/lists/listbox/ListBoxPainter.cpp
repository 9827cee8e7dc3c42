// The list box's painter: every visible row in its own rectangle, rows
// flowing into columns in a multi-column layout, tab-separated texts at
// the list's tab stops.
#include <algorithm>

#include "controls/appearance/descriptions/TextPairStyleDesc.h"
#include "controls/appearance/markup/CaptionRenderer.h"
#include "controls/lists/companions/PaintContext.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/lists/listbox/ListBoxCompanions.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/language/FontDescription.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Input.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {
constexpr int32_t kTextMargin = 2;
constexpr uint32_t kUnresolved = 0xFFFFFFFF;
// The selected rows' background as a new appearance has it.
constexpr uint32_t kDefaultSelection = 0xF5000000;

// A style's colour as RGB; the fallback when it names none.
uint32_t nStyleColour(uint32_t colour, uint32_t fallback) noexcept {
  const uint32_t rgb = nColourToRgb(colour);
  return rgb == kUnresolved ? fallback : rgb;
}

bool bRgb(uint32_t colour) noexcept { return colour <= 0xFFFFFF; }

bool bHasMarkup(std::u16string_view text) noexcept { return text.find(kMarkupEscape) != text.npos; }

// A row with markup is drawn by the caption renderer, its blocks aligned
// unless the text shows an image.
void DrawMarkup(std::u16string_view text, platform::ui::Hdc dc, const ui::Rect& place, uint32_t colour) noexcept {
  const std::u16string markup(text);
  CCaptionRenderer renderer(nullptr, markup);
  renderer.Style.nFontColour = colour;
  renderer.Style.rcArea = place;
  const bool image = markup.find(u"\x1B" u"B") != std::u16string::npos;
  renderer.DrawOnDC(dc, 0, image ? 0 : CCaptionRenderer::kAlignBlock);
}
}  // namespace

CListBoxPainter::CListBoxPainter(CListBox* list) noexcept : CFieldPainter(list), list_(list) {}

void CListBoxPainter::Paint(CPaintContext& context) noexcept {
  const CListBox::CRowsAsShown shown(list_);
  const ui::Rect field{0, 0, list_->nClientWidth ? list_->nClientWidth : list_->nWidth,
                       list_->nClientHeight ? list_->nClientHeight : list_->nHeight};
  const int32_t saved = context.nClipTo(field, 0);
  context.FillColour(nRowBack({}), field);
  PaintRows(context);
  context.RestoreClip(saved, 0);
}

int32_t CListBoxPainter::nRowWidth() const noexcept { return list_->nColumnWidth(); }

int32_t CListBoxPainter::nRowMargin() const noexcept {
  const CTextPairStyleDesc* styles = list_->pRowStyles();
  return styles ? std::max(styles->nGetMargin(), 0) : 0;
}

uint32_t CListBoxPainter::nListRowColour(CListBox* list, bool text) noexcept {
  const CTextPairStyleDesc* styles = list->pRowStyles();
  if (text) return styles ? nStyleColour(styles->Pair.First.nFontColour, kTextColour) : kTextColour;
  return styles ? nStyleColour(styles->Pair.First.nBackColour, kBackColour) : kBackColour;
}

// A selected row shows the selection's colours over its own.
uint32_t CListBoxPainter::nRowText(RowState state) const noexcept {
  if (!state.selected) return bRgb(state.text) ? state.text : nListRowColour(list_, true);
  const CTextPairStyleDesc* styles = list_->pRowStyles();
  return styles ? nStyleColour(styles->Pair.Second.nFontColour, kSelectedText) : kSelectedText;
}

// A selected row takes the selected rows' background; the default
// selection colour is the list's own, deeper while the list has the focus.
uint32_t CListBoxPainter::nRowBack(RowState state) const noexcept {
  if (!state.selected) return bRgb(state.back) ? state.back : nListRowColour(list_, false);
  const CTextPairStyleDesc* styles = list_->pRowStyles();
  const uint32_t colour = styles ? styles->Pair.Second.nBackColour : kDefaultSelection;
  if (colour == kDefaultSelection) return state.focused ? kFocusedSelectedBack : kSelectedBack;
  return nStyleColour(colour, kSelectedBack);
}

void CListBoxPainter::PaintRows(CPaintContext& context) noexcept {
  if (list_->columnsPerLine > 1) return PaintColumns(context);
  const int32_t band = PaintHistoryBand(context);
  const int32_t fieldHeight = list_->nClientHeight ? list_->nClientHeight : list_->nHeight;
  const int32_t saved = context.nClipTo({0, band, nRowWidth(), fieldHeight}, 0);
  int32_t y = band - list_->nTopPixelOffset();
  const int32_t first = list_->nFirstVisibleRow();
  for (int32_t row = first; row < first + list_->nVisibleRows() && y < fieldHeight; ++row) {
    // A hidden row takes no place.
    const int32_t height = list_->nRowExtent(row);
    if (height == 0) continue;
    const ui::Rect rect{0, y, nRowWidth(), int32_t(std::min<int64_t>(int64_t(y) + height, INT32_MAX))};
    if (context.bRectVisible(&rect)) PaintRow(row, context, 0, y, rect.bottom - y);
    y = rect.bottom;
  }
  context.RestoreClip(saved, 0);
}

// The shown band from the top; answers its height.
int32_t CListBoxPainter::PaintHistoryBand(CPaintContext& context) noexcept {
  int32_t y = 0;
  if (list_->bHistoryBandShown()) list_->HistoryBand().Paint(context, *this, &y);
  return y;
}

void CListBoxPainter::PaintColumns(CPaintContext& context) noexcept {
  const int32_t first = list_->nFirstVisibleRow();
  for (int32_t row = first; row < first + list_->nVisibleRows(); ++row) {
    const ui::Rect rect = list_->GetRowRect(row);
    if (context.bRectVisible(&rect)) PaintRow(row, context, rect.left, rect.top, rect.Height());
  }
}

void CListBoxPainter::PaintRow(int32_t row, CPaintContext& context, int32_t x, int32_t y, int32_t height) noexcept {
  CListRow* record = list_->pGetRowRecord(row);
  if (!record) return;
  // A row with markup keeps it for the caption renderer.
  std::u16string text;
  const std::u16string* stored = list_->pszGetRowText(row);
  if (stored && bHasMarkup(*stored)) text = *stored;
  else list_->GetRowDisplayText(row, text);
  RowState state;
  state.focused = (list_->hWnd() && ui::GetFocus() == list_->hWnd()) || (record->flags & kRowAlwaysFocused);
  state.selected = list_->bIsRowShownSelected(row);
  state.text = record->textColour;
  state.back = record->backColour;
  state.height = height;
  // A row's own font for its text alone, else the list's once written.
  const gdi::Hgdi font = !context.dc ? 0 : record->font ? hDescriptionFont(*record->font) : list_->hWrittenRowsFont();
  const gdi::Hgdi previous = font ? gdi::SelectObject(context.dc, font) : 0;
  PaintRowText(text, context, x, y, nRowWidth(), state);
  if (font) gdi::SelectObject(context.dc, previous);
}

void CListBoxPainter::PaintRowText(const std::u16string& text, CPaintContext& context, int32_t x, int32_t y,
                                   int32_t width, RowState state) noexcept {
  const std::vector<int32_t>& stops = list_->TabStops();
  if (text.find(u'\t') == std::u16string::npos || stops.empty() || bHasMarkup(text)) {
    // A row without tabs or with markup is drawn whole; an empty one still
    // shows its state.
    PaintTextSegment(text, context, x, y, width, 0, state);
    return;
  }
  int32_t offset = 0;
  size_t start = 0;
  for (size_t column = 0;; ++column) {
    const size_t tab = text.find(u'\t', start);
    const std::u16string_view piece(text.data() + start, (tab == text.npos ? text.size() : tab) - start);
    const int32_t columnWidth = column < stops.size() ? stops[column] : 0;
    PaintTextSegment(piece, context, x + offset, y, width - offset, columnWidth, state);
    if (tab == text.npos || column >= stops.size()) return;
    offset += stops[column];
    start = tab + 1;
  }
}

// The row text's alignment as drawing flags.
uint32_t CListBoxPainter::nAlignmentFormat() const noexcept {
  const int32_t across = list_->rowHorizontalAlignment, down = list_->rowVerticalAlignment;
  const uint32_t horizontal = across == 1 ? gdi::DT_CENTER : across == 2 ? gdi::DT_RIGHT : 0;
  const uint32_t vertical = down == 0 ? gdi::DT_TOP : down == 2 ? gdi::DT_BOTTOM : gdi::DT_VCENTER;
  return horizontal | vertical;
}

void CListBoxPainter::PaintTextSegment(std::u16string_view text, CPaintContext& context, int32_t x, int32_t y,
                                       int32_t width, int32_t columnWidth, RowState state) noexcept {
  if (width <= 0) return;
  const int32_t shift = list_->nHorizontalOffset();
  const ui::Rect rect{x - shift, y, x - shift + width + shift, int32_t(std::min<int64_t>(int64_t(y) + state.height, INT32_MAX))};
  if (!context.bRectVisible(&rect)) return;
  context.FillColour(nRowBack(state), rect);
  if (!context.dc || text.empty()) return;
  if (bHasMarkup(text)) {
    ui::Rect place = context.Moved(rect);
    place.left += kTextMargin;
    gdi::SetBackMode(context.dc, 1);
    return DrawMarkup(text, context.dc, place, nRowText(state));
  }
  uint32_t format = gdi::DT_SINGLELINE | gdi::DT_NOPREFIX | nAlignmentFormat();
  if (text.front() == kRightAlign) {
    text.remove_prefix(1);
    format = (format & ~gdi::DT_CENTER) | gdi::DT_RIGHT;
  }
  // A right-aligned piece keeps to its own column (the rest of the row
  // without a width).
  ui::Rect place = context.Moved(rect);
  if (format & gdi::DT_RIGHT) {
    if (columnWidth > 0 && columnWidth < width) place.right = place.left + columnWidth;
    place.right -= kTextMargin;
  } else if (!(format & gdi::DT_CENTER)) {
    place.left += kTextMargin + nRowMargin();
  } else {
    place.left += kTextMargin;
  }
  gdi::SetBackMode(context.dc, 1);
  gdi::SetTextColour(context.dc, nRowText(state));
  gdi::DrawText(context.dc, text.data(), int32_t(text.size()), &place, format);
}
