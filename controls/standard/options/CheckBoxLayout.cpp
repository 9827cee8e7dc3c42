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
// The margin around and between options a size request keeps.
constexpr int32_t kExtentMargin = 5;
// With one option in a client lower than this much more than the option,
// the option is centred vertically.
constexpr int32_t kSingleOptionSlack = 8;

// The number of options of column `column`: the first `remainder` columns
// hold `rows`, the others one fewer.
int32_t RowsInColumn(int32_t column, int32_t count, int32_t columns, int32_t rows) {
  const int32_t remainder = count % columns;
  return remainder == 0 || column < remainder ? rows : rows - 1;
}

}  // namespace

// The options that take a place, each with its measured size.
std::vector<CCheckBox::Placed> CCheckBox::MeasureOptions(ui::Hdc dc) noexcept {
  std::vector<Placed> placed;
  for (COption* option : options_) {
    if (skipHidden && !option->bTakesPlace()) {
      option->optionRect = option->hitRect = {};
      continue;
    }
    const gdi::Size size = option->Measure(dc, kUnconstrained, 1);
    placed.push_back({option, {size.cx, option->heightSetting > 0 ? std::max(size.cy, option->heightSetting) : size.cy}});
  }
  return placed;
}

CCheckBox::Columns CCheckBox::ColumnsOf(const std::vector<Placed>& placed) const noexcept {
  const int32_t count = int32_t(placed.size());
  Columns result;
  result.count = std::max(columnCount, 1);
  result.rows = (count + result.count - 1) / result.count;
  result.widths.assign(size_t(result.count), 0);
  result.heights.assign(size_t(result.count), 0);
  result.firsts.assign(size_t(result.count), 0);
  for (int32_t column = 0, at = 0; column < result.count; ++column) {
    result.firsts[size_t(column)] = at;
    for (int32_t row = 0; row < RowsInColumn(column, count, result.count, result.rows) && at < count; ++row, ++at) {
      result.widths[size_t(column)] = std::max(result.widths[size_t(column)], placed[size_t(at)].size.cx);
      result.heights[size_t(column)] += placed[size_t(at)].size.cy;
    }
  }
  return result;
}

void CCheckBox::PlaceOptions(ui::Hdc dc) noexcept {
  const std::vector<Placed> placed = MeasureOptions(dc);
  const int32_t count = int32_t(placed.size());
  if (count == 0) return;
  const Columns layout = ColumnsOf(placed);
  const int32_t columns = layout.count, rows = layout.rows;
  const std::vector<int32_t>&widths = layout.widths, &heights = layout.heights, &firsts = layout.firsts;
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

// The needed width: each column's widest option and a margin after it,
// with a margin before the first; the needed height: the tallest column's
// options, each with a margin, and a margin more; the frame added to both.
void CCheckBox::AdjustToMinimumExtent(ui::Rect& rect) noexcept {
  const std::vector<Placed> placed = MeasureOptions(0);
  const int32_t count = int32_t(placed.size());
  const Columns layout = ColumnsOf(placed);
  int64_t width = 0, height = 0;
  for (int32_t column = 0; column < layout.count; ++column) {
    width += layout.widths[size_t(column)] + kExtentMargin;
    const int32_t inColumn = RowsInColumn(column, count, layout.count, layout.rows);
    height = std::max<int64_t>(height, int64_t(layout.heights[size_t(column)]) + int64_t(inColumn) * kExtentMargin);
  }
  height += kExtentMargin;
  const ui::Rect client = ClientRectOf(rect);
  width += (rect.right - rect.left) - (client.right - client.left);
  height += (rect.bottom - rect.top) - (client.bottom - client.top);
  if (rect.right - rect.left < width) rect.right = Saturated(int64_t(rect.left) + width);
  if (rect.bottom - rect.top < height) rect.bottom = Saturated(int64_t(rect.top) + height);
}

CField* CCheckBox::UpdateLayoutFromParent() noexcept {
  CField* parent = CInteractiveField::UpdateLayoutFromParent();
  const bool shown = parent && (parent->hWnd() ? ui::IsWindowVisible(parent->hWnd()) : parent->bIsVisibleInPlane());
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
