#pragma once
// CHexMask: a numeric field's value shown in hexadecimal where the mask
// text has "0x" and its 'F's ("0xFFFF", "Code 0xFF"); the field stores
// decimal numbers.
#include <string>

#include "controls/masks/regex/RegexMask.h"

class CHexMask : public CRegexMask {
 public:
  static constexpr int32_t kId = 73;

  explicit CHexMask(const std::u16string& mask, const std::u16string& second = u"") noexcept;

  bool IsInactive() noexcept override { return false; }
  void FormatForDisplay(const std::u16string& value, std::u16string* out) noexcept override;
  void FormatForEdit(const std::u16string& value, std::u16string* out) noexcept override;
  void Normalize(const std::u16string& text, std::u16string* out) noexcept override { *out = text; }
  int32_t GetPredefinedId() noexcept override { return kId; }
  // The stored decimal text of an edit text, read by the digit count.
  std::u16string HexToDecimalText(const std::u16string& text) const;
  int32_t nDigits() const noexcept { return digits_; }

 private:
  // The prefix, the digit count and the suffix of a mask text.
  void SplitMask(const std::u16string& text);

  int32_t digits_ = 0;
  std::u16string prefix_, suffix_;
};

// Where the digits stand in a mask text and how many there are (0: none).
void FindHexDigits(const std::u16string& text, size_t* start, int32_t* count, size_t* end);
// A decimal value text in upper-case hexadecimal, without leading zeros
// (negative values as their 64-bit two's complement).
std::u16string DecimalToHexText(const std::u16string& value);
