#include "controls/windows/opening/OpenText.h"

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <vector>

#include "controls/windows/window/Window.h"

namespace {

// Removes the first occurrence of the marker: whether there was one.
bool bTakeMarker(std::u16string& text, char16_t marker) {
  const size_t at = text.find(marker);
  if (at == std::u16string::npos) return false;
  text.erase(at, 1);
  return true;
}

std::vector<std::u16string> Items(const std::u16string& text) {
  std::vector<std::u16string> items;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(u',', start);
    items.push_back(text.substr(start, comma == std::u16string::npos ? std::u16string::npos : comma - start));
    if (comma == std::u16string::npos) return items;
    start = comma + 1;
  }
}

std::u16string WithoutTrailingSpace(std::u16string text) {
  while (!text.empty() && std::iswspace(wint_t(text.back()))) text.pop_back();
  return text;
}

// The decimal text as a C long (leading spaces and a sign allowed, the
// value saturated to 32 bits).
int32_t DecimalOf(const std::u16string& item) {
  std::string narrow;
  for (char16_t unit : item) narrow.push_back(unit < 0x80 ? char(unit) : '?');
  const long long value = std::strtoll(narrow.c_str(), nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return int32_t(value);
}

}  // namespace

ParsedOpenText ParseWindowOpenText(std::u16string_view source) {
  ParsedOpenText parsed;
  WindowOpenParameters& parameters = parsed.parameters;
  std::u16string text(source);
  if (bTakeMarker(text, u'\x01')) parameters.flags |= WindowOpenParameters::kToTop;
  if (bTakeMarker(text, u'\x02')) parameters.flags |= WindowOpenParameters::kTopmost;
  if (bTakeMarker(text, u'\x05')) parameters.flags |= WindowOpenParameters::kNoActivation;
  const std::vector<std::u16string> items = Items(text);
  if (items.size() > 2) {
    parameters.flags |= WindowOpenParameters::kLeft;
    parameters.left = DecimalOf(items[2]);
  }
  if (items.size() > 1) {
    parameters.flags |= WindowOpenParameters::kTop;
    parameters.top = DecimalOf(items[1]);
  }
  const std::u16string& first = items[0];
  const size_t equals = first.find(u'=');
  if (equals == std::u16string::npos) {
    parsed.name = first;
    return parsed;
  }
  parameters.flags |= WindowOpenParameters::kAlias;
  parameters.alias = WithoutTrailingSpace(first.substr(0, equals));
  parsed.name = WithoutTrailingSpace(first.substr(equals + 1));
  return parsed;
}

int32_t nBoundedWindowPlace(int32_t value) noexcept {
  return std::clamp(value, -CWindow::kNoMaximumSize, CWindow::kNoMaximumSize);
}

void ApplyWindowOpenParameters(CWindow& window, const WindowOpenParameters& parameters) noexcept {
  const uint32_t flags = parameters.flags;
  if (flags & WindowOpenParameters::kLeft) window.nDescX = nBoundedWindowPlace(parameters.left);
  if (flags & WindowOpenParameters::kTop) window.nDescY = nBoundedWindowPlace(parameters.top);
  if ((flags & (WindowOpenParameters::kLeft | WindowOpenParameters::kTop)) &&
      window.nOpenPosition != CWindow::kOffsetFromParent)
    window.nOpenPosition = CWindow::kAtStoredPosition;
  if (flags & WindowOpenParameters::kAlias) {
    try {
      window.pszAliasName = parameters.alias;
    } catch (...) {
    }
  }
  if (flags & WindowOpenParameters::kToTop) window.nZOrder = 1;
  if (flags & WindowOpenParameters::kTopmost) window.nZOrder = 2;
  if (flags & WindowOpenParameters::kNoActivation) window.bNoActivate = 1;
}
