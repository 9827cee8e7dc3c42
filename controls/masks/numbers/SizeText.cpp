/*
 * Writes a byte count as a number and a unit name. FormatSize splits the names into a list, parses
 * the text to a double, then either writes whole bytes or divides by 1024 until the unit is
 * reached. The same index counts the divisions and picks the name, so the names must stay in
 * ascending order of size.
 */
#include "controls/masks/numbers/SizeText.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>
#include <vector>

#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/component/MessageTexts.h"

namespace {

constexpr double kUnitStep = 1024.0;
// Beyond it a count of bytes has no whole-number form.
constexpr double kLargestWhole = 9.0e18;
constexpr char16_t kPluralMark[] = u"(s)";

std::vector<std::u16string> UnitNames(const std::u16string& given) {
  std::vector<std::u16string> names(1);
  for (char16_t c : given.empty() ? ComponentText(kMessageSizeUnits) : given) {
    if (c == u';') names.emplace_back();
    else names.back() += c;
  }
  // Exactly five names remain, so each unit index is valid: missing ones become empty and extra
  // ones are dropped.
  names.resize(kSizeTerabytes);
  return names;
}

// "(s)" at the end of the bytes name becomes "s" from two bytes on.
std::u16string BytesName(std::u16string name, double bytes) {
  const size_t mark = std::char_traits<char16_t>::length(kPluralMark);
  if (name.size() >= mark && name.compare(name.size() - mark, mark, kPluralMark) == 0)
    name.replace(name.size() - mark, mark, bytes >= 2 ? u"s" : u"");
  return name;
}

double Parse(const std::u16string& text) {
  std::string ascii;
  for (char16_t c : text) ascii += c < 0x80 ? char(c) : '?';
  double value = 0;
  std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  // Text that does not start with a number, or is out of range for a double, leaves value at 0.
  return std::isfinite(value) ? value : 0;
}

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

}  // namespace

std::u16string FormatSize(const std::u16string& bytes, int32_t unit, char16_t decimal,
                          const std::u16string& unitNames) {
  if (unit < kSizeAutomatic || unit > kSizeTerabytes) return {};
  const std::vector<std::u16string> names = UnitNames(unitNames);
  double value = Parse(bytes);
  if (unit == kSizeBytes || (unit == kSizeAutomatic && std::fabs(value) < kUnitStep)) {
    // The cast to long long below is undefined from 2^63, about 9.22e18, so larger counts leave
    // before it.
    if (std::fabs(value) >= kLargestWhole) return bytes;
    const std::string whole = std::to_string(static_cast<long long>(std::trunc(value)));
    return Wide(whole) + u" " + BytesName(names[0], value);
  }
  size_t index = 0;
  const size_t last = unit == kSizeAutomatic ? kSizeTerabytes - 1 : size_t(unit) - 1;
  // A fixed unit divides `last` times whatever the value; automatic stops once the value is below
  // 1024. For example, 1572864 becomes 1536, then 1.5, and index 2 picks the third name.
  while (index < last && (unit != kSizeAutomatic || std::fabs(value) >= kUnitStep)) {
    value /= kUnitStep;
    ++index;
  }
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  // A number with too many digits for the buffer makes to_chars fail.
  if (written.ec != std::errc()) return bytes;
  std::u16string text = Wide(std::string(buffer, written.ptr));
  // to_chars writes '.' in any locale, so the mask's own separator is put in its place.
  if (const size_t point = text.find(u'.'); point != std::u16string::npos) text[point] = decimal;
  return text + u" " + names[index];
}
