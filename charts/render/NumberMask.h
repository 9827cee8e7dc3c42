#pragma once
// The charts' own copy of a number display mask ("999 999 999", "999,99",
// "999%"): its decimals, whether it shows a percent sign, and the text of a
// number written through it. Digit positions are '9'; the last ',' or '.'
// followed by a '9' is the decimal separator, another character between
// digit positions separates groups of three, and '%' shows the value as a
// percentage. A number with more integer digits than the mask shows them
// all.
#include <cstdint>
#include <memory>
#include <string>

namespace charts {

class CChart;

class CNumberMask {
 public:
  explicit CNumberMask(const std::u16string& mask);
  bool bShowsPercent() const noexcept { return m_bPercent; }
  int32_t nDecimals() const noexcept { return m_decimals; }
  // The number text (as FormatNumberText writes it) through the mask.
  std::u16string Format(const std::u16string& number) const;

 private:
  std::u16string m_prefix, m_suffix;
  char16_t m_group = 0;
  char16_t m_decimal = u'.';
  int32_t m_decimals = 0;
  bool m_bPercent = false;
};

// The value through the mask: a percent mask takes value x 0.01 with two
// more decimals, which the mask shows again as a percentage.
std::u16string FormatWithMask(double value, const CNumberMask& mask);
// The text of a value with the mask of the parameters, or the default text
// (six decimals, trailing zeros and separator dropped) when it is empty.
std::u16string ValueText(double value, const std::u16string& mask);

// The mask of the chart's effective parameters, number 7 (values) or 8
// (percentages); null when that mask is empty (or another number is asked).
std::unique_ptr<CNumberMask> MakeNumberMask(const CChart& chart, uint32_t number);
// The value through the chart's mask, or in the default text without one.
std::u16string ValueText(const CChart& chart, double value, uint32_t number);

}  // namespace charts
