#pragma once
// CNumberMask: the mask of numeric fields. A mask such as "+99 999 999,99"
// places the digits, the sign and the separators; "$" the currency symbol,
// "%" a percentage; up to four sections separated by ';' lay out positive,
// negative, zero and null values, each with an optional colour in '['
// and ']'. "DiskSize" shows a byte count with its unit.
#include <cstdint>
#include <string>

#include "controls/masks/base/InputMask.h"

// The keywords whose masks are built from the regional settings or from
// the field's own formats.
enum class NumberKeyword { kNone, kNumber, kMoney, kMoneyWithSymbol };

class CNumberMask : public CInputMask {
 public:
  static constexpr uint32_t kNoColour = 0xFBADC0DE;
  // Shown for a number that does not fit its mask.
  static constexpr char16_t kOverflowText[] = u"+++++";

  // Takes the application-wide separators and currency symbol.
  explicit CNumberMask(const std::u16string& mask) noexcept;
  // The display mask: a text, or a keyword replaced by the mask it names.
  void SetMaskText(const std::u16string& text) noexcept;

  bool IsInactive() noexcept override { return display_.empty(); }
  void SetMasks(const std::u16string& edit, const std::u16string& display) noexcept override;
  // Option bit 0 keeps the currency symbol, bit 1 marks a monetary field;
  // the separators and the symbol then come from the regional settings or
  // from the client's own formats, and keyword masks are built again.
  void Attach(IMaskClient* client, uint32_t options, uint32_t codePage) noexcept override;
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
  // The colour the display mask's section for a value gives it
  // (kNoColour when none).
  uint32_t nColourFor(const std::u16string& value) const;
  bool AllowsNegative() const;
  // The texts the positive section writes before its first and after its
  // last digit position: literals, the currency symbol, the percent sign.
  std::u16string GetPrefix() const { return Affix(true); }
  std::u16string GetSuffix() const { return Affix(false); }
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
  // The mask a text names: itself, or the mask built for its keyword.
  std::u16string Resolve(const std::u16string& text, bool* keyword) const;
  void UseOwnFormat(IMaskClient* client);
  std::u16string SectionFor(const std::u16string& mask, const std::u16string& value, uint32_t* colour = nullptr) const;
  bool bHasPercent() const;
  // "DiskSize" shows a byte count with its unit; it is typed as a number
  // of up to 21 digits.
  bool bIsDiskSize() const;
  std::u16string Positions() const;
  std::u16string Affix(bool before) const;

  std::u16string display_, edit_;
  // The texts as given, for keyword masks rebuilt with other digits.
  std::u16string displayGiven_, editGiven_;
  int32_t integerDigits_ = -1;
  bool keyword_ = false;
  // Found at Attach: the symbol is kept, the field is monetary.
  bool keepSymbol_ = false, monetary_ = false;
};

// The digit positions of a keyword mask: n digits (-1: 17) in groups of
// three, then the decimals.
std::u16string BuildGroupedDigits(int32_t n, int32_t decimals);

// Keyword masks: from the regional settings, or with a client that does
// not follow them from its currency format (with symbol) or number format.
std::u16string BuildSystemMask(int32_t n, bool withSymbol, bool monetary, IMaskClient* client);
// The masks of a field's own formats, their sign and symbol placed by the
// layouts.
std::u16string BuildNumberMaskFromFormat(int32_t decimals, int32_t negativeLayout);
std::u16string BuildMoneyMaskFromFormat(int32_t decimals, int32_t positiveLayout, int32_t negativeLayout);

// A decimal text multiplied and divided by 100 by moving its point.
std::u16string ShiftPercentText(const std::u16string& value);
std::u16string UnshiftPercentText(const std::u16string& value);
