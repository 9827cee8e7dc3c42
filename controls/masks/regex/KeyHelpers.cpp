/*
 * Completes what a user types into a predefined mask with separators, check digits and address
 * endings. bRunKeyHelper picks the helper by mask id, and the helper works on the one
 * KeyHelperState it is given. Returning false refuses the character. After true with `changed`
 * unset the text does not hold the character yet; with `changed` set it already does, and the
 * selection is final.
 */
#include "controls/masks/regex/KeyHelpers.h"

#include <unicode/uchar.h>

#include <vector>

#include "controls/masks/regex/TemplateFormats.h"

namespace {

constexpr char16_t kBackspace = 8;

bool bDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int32_t nLength(const std::u16string& text) { return int32_t(text.size()); }

// The text rewritten with the caret and the selection at its end.
bool Append(KeyHelperState& s, const std::u16string& added) {
  s.text += added;
  s.selStart = s.selEnd = nLength(s.text);
  s.changed = true;
  return true;
}

std::u16string WithoutSpaces(const std::u16string& text) {
  std::u16string out;
  for (char16_t c : text)
    if (c != u' ') out += c;
  return out;
}

void UpperCase(std::u16string& text) {
  for (char16_t& c : text) c = char16_t(u_toupper(c));
}

std::vector<std::u16string> SplitAtDashes(const std::u16string& text) {
  std::vector<std::u16string> groups(1);
  for (char16_t c : text) {
    if (c == u'-') groups.emplace_back();
    else groups.back() += c;
  }
  return groups;
}

int32_t nSize(const std::u16string& text) { return int32_t(text.size()); }

// Adds the dot after the second digit of a pair: "0" and a typed '1' become "01.". The limit of 12
// leaves the fifth pair, which ends at 14 characters, without one.
bool DottedPairs(KeyHelperState& s) {
  const bool atEnd = s.selStart == nLength(s.text) && s.selEnd == s.selStart;
  if (atEnd && !s.text.empty() && bDigit(s.text.back()) && bDigit(s.character) && s.text.size() <= 12)
    return Append(s, std::u16string(1, s.character) + u".");
  return true;
}

bool Address(KeyHelperState& s) {
  if (!bDigit(s.character) && s.character != u'.') return true;
  if (s.character == u'.' && s.selStart == nLength(s.text) && !s.text.empty() && s.text.back() == u'.')
    return false;
  const char16_t* filled = nullptr;
  if (s.text == u"12" && s.character == u'7') filled = u"127.0.0.1";
  if (s.text == u"19" && s.character == u'2') filled = u"192.168.";
  if (!filled) return true;
  s.text = filled;
  // Selects what was filled in behind the typed part, ".0.0.1" or ".168.", so that further typing
  // replaces it.
  s.selStart = 3;
  s.selEnd = nLength(s.text);
  s.changed = true;
  return true;
}

// The text and the typed digit are the base of the check digit, which is appended and left
// selected, so that typing on overwrites it.
bool CheckDigitAt(KeyHelperState& s, int32_t caret) {
  const std::u16string digits = s.text + s.character;
  s.text = digits + LuhnCheckDigit(digits);
  s.selStart = caret;
  s.selEnd = caret + 1;
  s.changed = true;
  return true;
}

bool LuhnNine(KeyHelperState& s) {
  if (bDigit(s.character) && nLength(s.text) == 7) return CheckDigitAt(s, 8);
  return true;
}

// The check digit after 8 digits is provisional: a ninth digit typed over it carries on to 13,
// where the last one is added.
bool LuhnFourteen(KeyHelperState& s) {
  if (bDigit(s.character) && nLength(s.text) == 7) return CheckDigitAt(s, 8);
  if (bDigit(s.character) && nLength(s.text) == 12) return CheckDigitAt(s, 13);
  return true;
}

bool BankNumber(KeyHelperState& s) {
  const int32_t count = nSize(WithoutSpaces(s.text));
  if (s.character == u' ' && count % 4 != 0) return false;
  // count leaves out the typed character, so 3, 7 and so on up to 31 mean that it completes a
  // group of four. Backspace must be kept out, or it would be appended as text.
  if (count % 4 == 3 && count <= 32 && s.character != kBackspace) {
    Append(s, std::u16string(1, s.character) + u" ");
    if (!bDigit(s.character)) UpperCase(s.text);
  }
  return true;
}

bool AccountNumber(KeyHelperState& s) {
  const int32_t count = nSize(WithoutSpaces(s.text));
  // A digit after 4, 9 or 20 others ends groups of 5, 5 and 11.
  if ((bDigit(s.character) || s.character == u' ') && (count == 4 || count == 9 || count == 20)) {
    Append(s, std::u16string(1, s.character) + u" ");
    if (!bDigit(s.character)) UpperCase(s.text);
  }
  return true;
}

// Weights run from 10 down to 2 over nine digits, and dashes are skipped. "123456789" sums to 210,
// which leaves 1 modulo 11; the check value is then 10, written 'X'.
char16_t BookCheck10(const std::u16string& digits) {
  int32_t sum = 0, weight = 10;
  for (char16_t c : digits)
    if (bDigit(c)) sum += (c - u'0') * weight--;
  const int32_t remainder = sum % 11;
  if (remainder == 1) return u'X';
  if (remainder == 0) return u'0';
  return char16_t(u'0' + 11 - remainder);
}

// Weights alternate between 1 and 3. "123456789012" sums to 92 and gives '8'; the outer modulo
// turns 10 into 0 when the sum ends in 0.
char16_t BookCheck13(const std::u16string& digits) {
  int32_t sum = 0, weight = 1;
  for (char16_t c : digits)
    if (bDigit(c)) sum += (c - u'0') * weight, weight = 4 - weight;
  return char16_t(u'0' + (10 - sum % 10) % 10);
}

// A group that is full refuses all but '-'; one short of full takes the
// digit and a '-' (and the check character after the last group).
bool GroupStep(KeyHelperState& s, int32_t length, int32_t full, bool last, char16_t (*check)(const std::u16string&)) {
  if (length == full) return s.character == u'-';
  if (bDigit(s.character) && length == full - 1) {
    std::u16string added = std::u16string(1, s.character) + u"-";
    if (last) added += check(s.text + s.character);
    return Append(s, added);
  }
  return true;
}

bool Book10(KeyHelperState& s) {
  if (!bDigit(s.character) && s.character != u'-') return true;
  const auto g = SplitAtDashes(s.text);
  switch (g.size()) {
    case 1: return GroupStep(s, nSize(g[0]), 5, false, BookCheck10);
    // 8 minus the first group leaves at least one of the nine digits for the third: after "2-" the
    // second group takes up to 7.
    case 2: return GroupStep(s, nSize(g[1]), 8 - nSize(g[0]), false, BookCheck10);
    case 3: return GroupStep(s, nSize(g[2]), 9 - nSize(g[0]) - nSize(g[1]), true, BookCheck10);
    default: return bDigit(s.character) || s.character == u'X';
  }
}

bool Book13(KeyHelperState& s) {
  if (!bDigit(s.character) && s.character != u'-') return true;
  const auto g = SplitAtDashes(s.text);
  switch (g.size()) {
    // The first group of 3 is outside the sums below: the next three share 9 digits, which makes
    // 12 before the check digit.
    case 1: return GroupStep(s, nSize(g[0]), 3, false, BookCheck13);
    case 2: return GroupStep(s, nSize(g[1]), 5, false, BookCheck13);
    case 3: return GroupStep(s, nSize(g[2]), 8 - nSize(g[1]), false, BookCheck13);
    case 4: return GroupStep(s, nSize(g[3]), 9 - nSize(g[1]) - nSize(g[2]), true, BookCheck13);
    default: return bDigit(s.character);
  }
}

bool Telephone(int32_t id, KeyHelperState& s) {
  const bool atEnd = s.selStart > 0 && s.selStart == nLength(s.text) && s.selEnd == s.selStart;
  if (s.character == kBackspace || !atEnd) return true;
  const std::u16string typed = s.text + s.character;
  char16_t separator = 0;
  const PhoneMatch match = MatchPhoneTemplate(PhoneTemplate(id, typed), typed, &separator);
  if (match == PhoneMatch::kTooLong) return false;
  if (match == PhoneMatch::kFits && separator) return Append(s, std::u16string(1, s.character) + separator);
  return true;
}

}  // namespace

// These are the ids whose helper may rewrite the text; 18, which changes just the character, is
// not listed.
bool bHasKeyHelper(int32_t id) noexcept {
  switch (id) {
    case 21: case 22: case 24: case 25: case 30: case 35: case 44: case 60: case 61: case 75: case 76: case 77:
      return true;
    default:
      return false;
  }
}

bool bRunKeyHelper(int32_t id, KeyHelperState& s) noexcept {
  switch (id) {
    case 18:
      if (s.character > 0x7E) s.character = char16_t(u_toupper(s.character));
      return true;
    case 21: return DottedPairs(s);
    case 22: return Address(s);
    case 24: case 35: return LuhnNine(s);
    case 25: return LuhnFourteen(s);
    case 30: return BankNumber(s);
    case 44: return Book10(s);
    case 60: return Book13(s);
    case 61: return AccountNumber(s);
    case 75: case 76: case 77: return Telephone(id, s);
    default: return true;
  }
}
