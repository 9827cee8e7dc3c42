/*
 * Splits a display mask into prefix, suffix, separators and decimal count, and writes numbers
 * through those parts. The constructor parses the mask; Format then takes number text, so callers
 * first pass the value through FormatNumberText. For percent masks two steps belong together:
 * FormatWithMask scales by 0.01 and Format scales by 100 again. Without a mask, both ValueText
 * functions fall back to the default text.
 */
#include "charts/render/NumberMask.h"

#include <cmath>

#include "charts/chart/Chart.h"
#include "charts/render/ChartColours.h"

namespace charts {

namespace {

constexpr int32_t kDefaultDecimals = 6;
// Numbers are never written with more decimals than this.
constexpr int32_t kMostDecimals = 15;

}  // namespace

CNumberMask::CNumberMask(const std::u16string& mask) {
  const size_t first = mask.find(u'9');
  const size_t last = mask.rfind(u'9');
  if (first == std::u16string::npos) {
    m_prefix = mask;
    return;
  }
  m_prefix = mask.substr(0, first);
  m_suffix = mask.substr(last + 1);
  const std::u16string body = mask.substr(first, last - first + 1);
  size_t decimalAt = std::u16string::npos;
  // Searched from the end so that the last separator wins: "999.999,99" takes ',' with two
  // decimals and leaves '.' for the groups, while "999.999" reads as three decimals and no group.
  for (size_t i = body.size(); i-- > 0;) {
    if ((body[i] == u',' || body[i] == u'.') && i + 1 < body.size() && body[i + 1] == u'9') {
      decimalAt = i;
      break;
    }
  }
  const std::u16string integer = body.substr(0, decimalAt);
  if (decimalAt != std::u16string::npos) {
    m_decimal = body[decimalAt];
    for (size_t i = decimalAt + 1; i < body.size(); ++i) m_decimals += body[i] == u'9';
    if (m_decimals > kMostDecimals) m_decimals = kMostDecimals;
  }
  for (char16_t c : integer)
    if (c != u'9') {
      m_group = c;
      break;
    }
  m_bPercent = mask.find(u'%') != std::u16string::npos;
}

std::u16string CNumberMask::Format(const std::u16string& number) const {
  // Back to a double: the mask writes the value as it shows it.
  std::string narrow(number.begin(), number.end());
  double value = std::strtod(narrow.c_str(), nullptr);
  if (m_bPercent) value *= 100.0;
  const bool bNegative = value < 0;
  std::u16string digits = FormatNumberText(std::fabs(value), m_decimals);
  if (!std::isfinite(value)) return m_prefix + digits + m_suffix;
  // FormatNumberText drops trailing zeros: put the mask's decimals back.
  size_t point = digits.find(u'.');
  std::u16string integer = point == std::u16string::npos ? digits : digits.substr(0, point);
  std::u16string fraction = point == std::u16string::npos ? std::u16string() : digits.substr(point + 1);
  while (int32_t(fraction.size()) < m_decimals) fraction += u'0';
  std::u16string grouped;
  for (size_t i = 0; i < integer.size(); ++i) {
    // The digits still to come decide: "1234567" gets a separator at i = 1 (6 left) and i = 4 (3
    // left), giving "1 234 567". The test i > 0 keeps "123456" from starting with one.
    if (m_group && i > 0 && (integer.size() - i) % 3 == 0) grouped += m_group;
    grouped += integer[i];
  }
  std::u16string out = m_prefix;
  if (bNegative) out += u'-';
  out += grouped;
  if (m_decimals > 0) out += m_decimal + fraction;
  out += m_suffix;
  return out;
}

std::u16string FormatWithMask(double value, const CNumberMask& mask) {
  const bool bPercent = mask.bShowsPercent();
  const double shown = bPercent ? value * 0.01 : value;
  // With "999,9%" the value 12.5 becomes 0.125 and needs 1 + 2 decimals to reach Format whole,
  // which then writes "12,5%".
  const int32_t decimals = mask.nDecimals() + (bPercent ? 2 : 0);
  return mask.Format(FormatNumberText(shown, decimals));
}

std::u16string ValueText(double value, const std::u16string& mask) {
  // An empty mask parses to zero decimals and would round the value to a whole number, so it is
  // answered here.
  if (mask.empty()) return FormatNumberText(value, kDefaultDecimals);
  return FormatWithMask(value, CNumberMask(mask));
}

std::unique_ptr<CNumberMask> MakeNumberMask(const CChart& chart, uint32_t number) {
  if (number != kTextValueMask && number != kTextPercentMask) return nullptr;
  const std::u16string& text = chart.EffectiveParams.aStrings[number];
  if (text.empty()) return nullptr;
  return std::make_unique<CNumberMask>(text);
}

std::u16string ValueText(const CChart& chart, double value, uint32_t number) {
  const std::unique_ptr<CNumberMask> mask = MakeNumberMask(chart, number);
  return mask ? FormatWithMask(value, *mask) : FormatNumberText(value, kDefaultDecimals);
}

}  // namespace charts
