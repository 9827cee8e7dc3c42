/*
 * Creates language settings holding one reference, destroys them when the last is released, and
 * passes day names through.
 */
#include "controls/masks/dates/LanguageSettings.h"

#include <new>

#include "controls/masks/dates/DateNames.h"

CLanguageSettings* CLanguageSettings::pCreate(uint32_t languageCode) noexcept {
  return new (std::nothrow) CLanguageSettings(languageCode);
}

void CLanguageSettings::Release() noexcept {
  if (--references_ == 0) delete this;
}

std::u16string CLanguageSettings::DayName(int32_t day) { return ::DayName(this, day); }
