// The options' places: in columns filled top to bottom, each column as
// wide as its widest option; columns and rows spread over the client area
// as the field's settings ask; then the options painted. Each layout from
// the parent notes whether the parent is shown.
#include <algorithm>
#include <vector>

#include "controls/standard/options/CheckBox.h"
#include "controls/standard/options/Option.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

constexpr int32_t kLeft = 3, kTop = 4, kColumnGap = 2, kRowGap = 5, kUnconstrained = 10000;
// With one option in a client lower than this much more than the option,
// the option is centred vertically.
constexpr int32_t kSingleOptionSlack = 8;

struct Placed {
  COption* option;
  gdi::Size size;
};

// The number of options of column `column`: the first `remainder` columns
// hold `rows`, the others one fewer.
int32_t RowsInColumn(int32_t column, int32_t count, int32_t columns, int32_t rows) {
  const int32_t remainder = count % columns;
  return remainder == 0 || column < remainder ? rows : rows - 1;
}

}  // namespace

void CCheckBox::PlaceOptions(ui::Hdc dc) noexcept {
  std::vector<Placed> placed;
  for (COption* option : options_) {
    if (skipHidden && !option->bTakesPlace()) {
      option->optionRect = option->hitRect = {};
      continue;
    }
    const gdi::Size size = option->Measure(dc, kUnconstrained, 1);
    placed.push_back({option, {size.cx, option->heightSetting > 0 ? std::max(size.cy, option->heightSetting) : size.cy}});
  }
  const int32_t count = int32_t(placed.size());
  if (count == 0) return;
  const int32_t columns = std::max(columnCount, 1), rows = (count + columns - 1) / columns;
  std::vector<int32_t> widths(size_t(columns), 0), heights(size_t(columns), 0), firsts(size_t(columns), 0);
  for (int32_t column = 0, at = 0; column < columns; ++column) {
    firsts[size_t(column)] = at;
    for (int32_t row = 0; row < RowsInColumn(column, count, columns, rows) && at < count; ++row, ++at) {
      widths[size_t(column)] = std::max(widths[size_t(column)], placed[size_t(at)].size.cx);
      heights[size_t(column)] += placed[size_t(at)].size.cy;
    }
  }
  int32_t total = 0;
  for (int32_t width : widths) total += width;
  int32_t columnGap = kColumnGap;
  if (alignColumns && columns > 1) columnGap = std::max(0, (nClientWidth - rightMargin - kLeft - total) / (columns - 1));
  const bool singleRow = rows == 1 && spreadSingleRow && alignColumns && count > 1;
  if (singleRow) columnGap = std::max(0, (nClientWidth - kLeft - total) / (count - 1));
  int32_t top = kTop;
  if (count == 1 && nClientHeight < placed[0].size.cy + kSingleOptionSlack)
    top = std::max(0, (nClientHeight - placed[0].size.cy) / 2);
  int32_t x = kLeft;
  for (int32_t column = 0; column < columns; ++column) {
    const int32_t inColumn = RowsInColumn(column, count, columns, rows);
    int32_t rowGap = kRowGap;
    if (spreadRows && inColumn > 1)
      rowGap = std::max(0, (nClientHeight - bottomMargin - heights[size_t(column)] - kTop) / (inColumn - 1));
    int32_t y = top;
    for (int32_t row = 0, at = firsts[size_t(column)]; row < inColumn && at < count; ++row, ++at) {
      const Placed& item = placed[size_t(at)];
      const int32_t width = singleRow ? item.size.cx : widths[size_t(column)];
      item.option->Layout(dc, {x, y, x + width, y + item.size.cy}, 0);
      y += item.size.cy + rowGap;
    }
    x += widths[size_t(column)] + columnGap;
  }
}

CField* CCheckBox::UpdateLayoutFromParent() noexcept {
  CField* parent = CInteractiveField::UpdateLayoutFromParent();
  const bool shown = parent && (parent->hWnd() ? ui::IsWindowVisible(parent->hWnd()) : parent->bIsShown());
  ancestorHidden = parent && !shown ? 1 : 0;
  return ancestorHidden ? nullptr : parent;
}

void CCheckBox::Relayout() noexcept {
  PlaceOptions(0);
  if (!(byFlags & kFlagFrozen)) Repaint();
}

void CCheckBox::PaintContent(ui::Hdc dc) noexcept {
  PlaceOptions(dc);
  const bool disabled = bIsDisabled() || nState == kGreyed || nState == kReadOnlyGreyed;
  for (COption* option : options_) option->Paint(dc, disabled);
}
