#pragma once
// CPictureMask: a mask text of one character per position, each a class
// ('9' a digit, 'L' an upper-case letter ...) the user types into, or a
// literal the mask writes itself.
#include <string>

#include "controls/masks/regex/RegexMask.h"

class CPictureMask : public CRegexMask {
 public:
  explicit CPictureMask(const std::u16string& picture) noexcept;

  bool IsValidText(const std::u16string&) noexcept override { return true; }
  void FormatForEdit(const std::u16string& value, std::u16string* out) noexcept override;
  void Normalize(const std::u16string& text, std::u16string* out) noexcept override { FormatForEdit(text, out); }
  bool OnChar(char16_t* character, int32_t* selStart, int32_t* selEnd, std::u16string* text,
              bool* changed) noexcept override;
  bool WantsDeleteKeys() noexcept override { return true; }
  bool OnDelete(bool backspace, int32_t* selStart, int32_t* selEnd, std::u16string* text) noexcept override;
  bool HandlesAllKeys() noexcept override { return true; }
  bool HasKeyHelper() noexcept override { return false; }

  // The expression of a picture: each position its class or its literal,
  // or the placeholder '_'.
  static std::u16string BuildExpression(const std::u16string& picture);
  std::u16string RestoreLiterals(const std::u16string& text) const;

 private:
  bool bLiteralAt(int32_t position) const noexcept;
  void WriteAt(std::u16string& text, int32_t position, char16_t character) const;

  std::u16string picture_;
};
