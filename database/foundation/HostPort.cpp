#include "database/foundation/HostPort.h"

#include <charconv>

namespace {

bool bIsHexDigit(char16_t c) noexcept {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool bIsBlank(char16_t c) noexcept { return c == u' ' || c == u'\t'; }

}  // namespace

bool bIsBareIpv6(const std::u16string& text) noexcept {
  uint32_t colons = 0, doubles = 0, digits = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u':') {
      ++colons;
      if (i > 0 && text[i - 1] == u':') ++doubles;
      digits = 0;
    } else if (bIsHexDigit(c)) {
      if (++digits > 4) return false;
    } else {
      return false;
    }
  }
  return colons <= 7 && doubles <= 1 && (doubles == 1 || colons == 7);
}

void SplitHostPort(const std::u16string& address, uint32_t defaultPort, std::u16string* host, uint32_t* port) {
  size_t first = 0, last = address.size();
  while (first < last && bIsBlank(address[first])) ++first;
  while (last > first && bIsBlank(address[last - 1])) --last;
  std::u16string text = address.substr(first, last - first);
  *port = defaultPort;
  if (!bIsBareIpv6(text)) {
    const size_t colon = text.rfind(u':');
    const size_t bracket = text.rfind(u']');
    if (colon != std::u16string::npos && (bracket == std::u16string::npos || colon > bracket)) {
      std::string digits;
      for (char16_t c : text.substr(colon + 1)) digits += c < 128 ? char(c) : '?';
      uint32_t value = 0;
      const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
      if (failure == std::errc() && end == digits.data() + digits.size() && !digits.empty()) *port = value;
      text.resize(colon);
    }
    if (text.size() >= 2 && text.front() == u'[' && text.back() == u']') text = text.substr(1, text.size() - 2);
  }
  if (text.size() > kHostNameLimit) text.resize(kHostNameLimit);
  *host = text;
}
