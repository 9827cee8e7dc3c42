#pragma once
// The fixed layouts of the telephone masks and of numbers shown in dotted
// pairs, and the check digits of the key helpers.
#include <cstdint>
#include <string>

// The telephone template of a mask id (76 by the number's first digits).
std::u16string PhoneTemplate(int32_t id, const std::u16string& number);
enum class PhoneMatch { kNoHelp, kTooLong, kComplete, kMismatch, kFits };
// How a text fits a template; with kFits, `separator` is the template's
// next character when it is a separator (0 otherwise).
PhoneMatch MatchPhoneTemplate(const std::u16string& pattern, const std::u16string& text, char16_t* separator);
// A telephone number laid into its template, or the value as it is.
std::u16string FormatPhone(int32_t id, const std::u16string& value);
// A number written in pairs separated by '.', an odd first digit alone.
std::u16string FormatDottedPairs(const std::u16string& value);
// The check digit of a run of digits: every other digit from the right
// doubled.
char16_t LuhnCheckDigit(const std::u16string& digits);
