/*
 * Cuts one item out of a comma-separated text as a view, without copying, and reads its number
 * digit by digit.
 */
#include "controls/appearance/utilities/ListItems.h"

#include <limits>

namespace {

// Skips one comma for each step of the index. In "12,,7" item 1 is empty, and so is item 3, which
// is past the end.
std::u16string_view ItemAt(std::u16string_view text, int32_t index) noexcept {
  for (; index > 0; --index) {
    const size_t comma = text.find(u',');
    if (comma == std::u16string_view::npos) return {};
    text.remove_prefix(comma + 1);
  }
  return text.substr(0, text.find(u','));
}

}  // namespace

int32_t nListItemAsInt(std::u16string_view text, int32_t index) noexcept {
  if (index < 0) return 0;
  std::u16string_view item = ItemAt(text, index);
  while (!item.empty() && (item.front() == u' ' || item.front() == u'\t')) item.remove_prefix(1);
  bool negative = false;
  if (!item.empty() && (item.front() == u'-' || item.front() == u'+')) {
    negative = item.front() == u'-';
    item.remove_prefix(1);
  }
  int64_t value = 0;
  // The limit is 2147483648, one above the largest int32_t, so that -2147483648 survives the
  // negation. Holding the value there after each digit also keeps long numbers from overflowing.
  constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
  for (char16_t c : item) {
    if (c < u'0' || c > u'9') break;
    value = value * 10 + (c - u'0');
    if (value > kLimit) value = kLimit;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
  return int32_t(value);
}
