#pragma once
// CNumberMask: the mask of numeric fields. A mask such as "+99 999 999,99"
// places the digits, the sign and the separators; "$" the currency symbol,
// "%" a percentage; up to four sections separated by ';' lay out positive,
// negative, zero and null values, each with an optional colour in '['
// and ']'. "DiskSize" shows a byte count with its unit.
#include <cstdint>
#include <string>

#include "controls/masks/base/InputMask.h"

class CNumberMask : public CInputMask {
 public:
  static constexpr uint32_t kNoColour = 0xFBADC0DE;
  // Shown for a number that does not fit its mask.
  static constexpr char16_t kOverflowText[] = u"+++++";

  explicit CNumberMask(const std::u16string& mask) noexcept;
  // The display mask: a text, or a keyword replaced by the mask it names.
  void SetMaskText(const std::u16string& text) noexcept;

  bool IsInactive() noexcept override { return display_.empty(); }
  void SetMasks(const std::u16string& edit, const std::u16string& display) noexcept override;
  void FormatForDisplay(const std::u16string& value, std::u16string* out) noexcept override;
  void FormatForEdit(const std::u16string& value, std::u16string* out) noexcept override;
  bool IsValidText(const std::u16string& text) noexcept override;
  bool OnChar(char16_t* character, int32_t* selStart, int32_t* selEnd, std::u16string* text,
              bool* changed) noexcept override;
  void ValueFromText(const std::u16string& text, std::u16string* out) noexcept override;
  bool HasSignOrSections() noexcept override;
  void GetMaskText(std::u16string* out) noexcept override { *out = display_; }
  // The edit text's longest length: decimals, their separator, integer
  // positions and a sign.
  int32_t GetMaxLength() noexcept override { return display_.empty() ? kNoLimit : GetInputLength(); }
  // The text the user edits: the negative section without sign, percent
  // and parentheses, a '+' in front when negatives are allowed.
  void GetEditMaskText(std::u16string* out) noexcept override;

  // Digits of the keyword masks (-1: 17; at least -2); rebuilds them.
  void SetIntegerDigits(int32_t n) noexcept;
  int32_t GetInputLength() const;
  // The text holds the mask's decimals, or without decimals its digits
  // fill the integer positions.
  bool IsComplete(const std::u16string& text) const;
  // The mask with room for two more digit groups in front.
  std::u16string GetEditMask() const;

  // The stored decimal text ("-1234.5") of an edit text.
  std::u16string TextToValue(const std::u16string& text) const;
  // Section n (0 positive, 1 negative, 2 zero, 3 null) without its colour,
  // and the colour ("" and kNoColour when there is none).
  std::u16string GetSection(int32_t n, uint32_t* colour) const;
  bool AllowsNegative() const;
  // The mask has a zero section; its negative section writes negative
  // values between parentheses.
  bool HasZeroSection() const;
  bool UsesParentheses() const;
  int32_t DecimalCount() const;
  // The mask shows its value as a percentage.
  bool bIsPercent() const { return bHasPercent(); }
  // 8 (4-byte integer), 9 (8-byte integer) or 12 (real).
  uint16_t ValueType() const;

  char16_t chThousands = u' ', chDecimal = u',';
  std::u16string Currency = u"\u0080";

 private:
  std::u16string Format(const std::u16string& value, bool editMode) const;
  std::u16string SectionFor(const std::u16string& mask, const std::u16string& value) const;
  bool bHasPercent() const;
  // "DiskSize" shows a byte count with its unit; it is typed as a number
  // of up to 21 digits.
  bool bIsDiskSize() const;
  std::u16string Positions() const;

  std::u16string display_, edit_;
  // The texts as given, for keyword masks rebuilt with other digits.
  std::u16string displayGiven_, editGiven_;
  int32_t integerDigits_ = -1;
  bool keyword_ = false;
};

// The digit positions of a keyword mask: n digits (-1: 17) in groups of
// three, then the decimals.
std::u16string BuildGroupedDigits(int32_t n, int32_t decimals);

// A decimal text multiplied and divided by 100 by moving its point.
std::u16string ShiftPercentText(const std::u16string& value);
std::u16string UnshiftPercentText(const std::u16string& value);
