/*
 * Maps file extensions to image kinds and builds the dialog texts, with the wording fetched by
 * message number rather than kept here. One table serves both the lookup and the extension list,
 * so a new row shows up in both; the open filters have a list of their own. ExtensionOf yields the
 * dotted form that the lookup accepts.
 */
#include "images/library/ImageExtensions.h"

#include "images/component/ImageMessages.h"

namespace images {
namespace {

struct ExtensionRow {
  uint32_t message;  // its text is the extension
  int32_t kind;
};

// Searched in this order (two JPEG extensions come first).
constexpr ExtensionRow kExtensions[] = {
    {317, 2},  {320, 2},  {322, 3},   {309, 4},   {1389, 15}, {311, 5},  {313, 6},  {315, 7},   {319, 8},
    {499, 1},  {1005, 9}, {1007, 10}, {1009, 11}, {1012, 13}, {1011, 12}, {1400, 16}, {5239, 102},
};

constexpr uint32_t kOpenFilters[] = {885, 25022, 25021, 25023, 308, 1390, 310, 312, 314, 25024, 1008, 25043, 1010, 5642};

char16_t Lower(char16_t c) noexcept { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }

bool bSameIgnoringCase(std::u16string_view a, std::u16string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

}  // namespace

int32_t nKindFromExtension(std::u16string_view extension) noexcept {
  for (const ExtensionRow& row : kExtensions) {
    const std::u16string_view text = ImageMessageText(row.message);
    // An empty text must not reach substr(1), which would throw and end the program in a noexcept
    // function.
    if (bSameIgnoringCase(text, extension) || (!text.empty() && bSameIgnoringCase(text.substr(1), extension)))
      return row.kind;
  }
  return 0;
}

std::u16string ExtensionListText() {
  std::u16string text;
  for (const ExtensionRow& row : kExtensions) text.append(ImageMessageText(row.message)).push_back(u'\t');
  return text;
}

std::u16string OpenFilterText() {
  std::u16string text;
  for (uint32_t message : kOpenFilters) {
    if (!text.empty()) text += u"\r\n";
    for (const char16_t* c = ImageMessageText(message); *c; ++c)
      if (*c != u'\r' && *c != u'\n') text.push_back(*c);
  }
  return text;
}

std::u16string_view ExtensionOf(std::u16string_view path) noexcept {
  // The folder part goes first so that its dots do not count: C:\a.b\pic has no extension, while
  // x.tar.gz has .gz.
  const size_t slash = path.find_last_of(u"\\/:");
  const std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind(u'.');
  return dot == std::u16string_view::npos ? std::u16string_view{} : name.substr(dot);
}

}  // namespace images
