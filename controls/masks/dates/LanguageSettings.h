#pragma once
// CLanguageSettings: the language a window writes its dates in: the day
// and month names (the library's own, which follow the regional settings)
// and the language's code. A window keeps one; the fields that draw dates
// with it (the calendar) hold a reference of their own.
#include <cstdint>
#include <string>

#include "controls/masks/base/InputMask.h"

class CLanguageSettings final : public IMaskClient {
 public:
  // Languages whose day initials the calendar writes in its own letters.
  static constexpr uint32_t kHebrew = 40;

  explicit CLanguageSettings(uint32_t languageCode) noexcept : languageCode_(languageCode) {}
  // Made with one reference; null without room.
  static CLanguageSettings* pCreate(uint32_t languageCode) noexcept;

  void AddReference() noexcept { ++references_; }
  void Release() noexcept;
  uint32_t nLanguageCode() const noexcept { return languageCode_; }
  // The name of a day, 0 Sunday to 6 Saturday.
  std::u16string DayName(int32_t day);

 private:
  ~CLanguageSettings() override = default;
  uint32_t languageCode_;
  int32_t references_ = 1;
};
