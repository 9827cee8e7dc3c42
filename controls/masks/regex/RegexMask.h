#pragma once
// CRegexMask: the mask of text fields, built from up to four expressions
// (input, edit, final and display) or from a predefined row; some rows
// have key helpers that fill in separators and check digits.
#include <memory>
#include <string>

#include "controls/masks/base/InputMask.h"
#include "controls/masks/regex/RegexEngine.h"

class CRegexMask : public CInputMask {
 public:
  static constexpr uint32_t kErrorBadExpression = 10138;

  CRegexMask() noexcept = default;
  CRegexMask(const std::u16string& input, const std::u16string& edit, const std::u16string& editFormat,
             const std::u16string& final, const std::u16string& display, const std::u16string& displayFormat,
             int32_t maxLength, uint32_t message) noexcept;

  // The mask of a predefined row (the empty mask for an id without row).
  static std::unique_ptr<CRegexMask> CreatePredefinedMask(int32_t id) noexcept;
  // The mask of a custom expression; null with error 10138 in `error`
  // when the expression is empty or does not compile.
  static std::unique_ptr<CRegexMask> CreateCustomRegexMask(const std::u16string& expression,
                                                           uint32_t* error) noexcept;

  bool IsInactive() noexcept override;
  bool IsValidText(const std::u16string& text) noexcept override;
  bool IsAcceptable(const std::u16string& text) noexcept override;
  void FormatForEdit(const std::u16string& value, std::u16string* out) noexcept override;
  void Normalize(const std::u16string& text, std::u16string* out) noexcept override { FormatForEdit(text, out); }
  void FormatForDisplay(const std::u16string& value, std::u16string* out) noexcept override;
  void ValueFromText(const std::u16string& text, std::u16string* out) noexcept override;
  bool OnChar(char16_t* character, int32_t* selStart, int32_t* selEnd, std::u16string* text,
              bool* changed) noexcept override;
  void Attach(IMaskClient* client, uint32_t options, uint32_t codePage) noexcept override;
  bool HasKeyHelper() noexcept override;
  bool UsesTemplateFormat() noexcept override;
  int32_t GetPredefinedId() noexcept override { return nId; }

  int32_t nId = 0;

 protected:
  bool bMatchesWhole(CRegex& expression, const std::u16string& text) noexcept;

  CRegex input_, edit_, final_, display_;
  std::u16string editFormat_, displayFormat_;
};
