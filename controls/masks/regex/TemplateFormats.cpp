/*
 * Chooses a telephone layout, tests text against it, lays numbers into it, and also groups digits
 * in dotted pairs and computes a check digit. In a layout '0' takes a literal zero, 'C' takes a
 * digit and other characters are separators. FormatPhone gets its layout from PhoneTemplate and
 * hands the value back unchanged when the digits do not fit.
 */
#include "controls/masks/regex/TemplateFormats.h"

namespace {

bool bDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool bStartsWithAnyOf(const std::u16string& text, std::initializer_list<const char16_t*> heads) {
  for (const char16_t* head : heads)
    if (text.compare(0, std::char_traits<char16_t>::length(head), head) == 0) return true;
  return false;
}

std::u16string DigitsOf(const std::u16string& text) {
  std::u16string digits;
  for (char16_t c : text)
    if (bDigit(c)) digits += c;
  return digits;
}

}  // namespace

std::u16string PhoneTemplate(int32_t id, const std::u16string& number) {
  if (id == 75) return u"0CC CCC CC CC";
  if (id == 77) return u"CCC CCC-CCCC";
  // Tested before the two-digit heads, because "04" would otherwise take 047, 048 and 049 as well.
  if (bStartsWithAnyOf(number, {u"047", u"048", u"049"})) return u"0CCC CC CC CC";
  if (bStartsWithAnyOf(number, {u"02", u"03", u"04", u"09"})) return u"0C CCC CC CC";
  return u"0CC CC CC CC";
}

PhoneMatch MatchPhoneTemplate(const std::u16string& pattern, const std::u16string& text, char16_t* separator) {
  *separator = 0;
  if (text.empty()) return PhoneMatch::kNoHelp;
  if (text.size() > pattern.size()) return PhoneMatch::kTooLong;
  if (text.size() == pattern.size()) return PhoneMatch::kComplete;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t slot = pattern[i], c = text[i];
    const bool fits = slot == u'0' ? c == u'0' : slot == u'C' ? bDigit(c) : !bDigit(c);
    if (!fits) return PhoneMatch::kMismatch;
  }
  const char16_t next = pattern[text.size()];
  if (next != u'0' && next != u'C') *separator = next;
  return PhoneMatch::kFits;
}

std::u16string FormatPhone(int32_t id, const std::u16string& value) {
  std::u16string digits = DigitsOf(value);
  const std::u16string pattern = PhoneTemplate(id, digits);
  size_t slots = 0;
  for (char16_t c : pattern) slots += (c == u'0' || c == u'C');
  // One digit short means the leading zero was left out: for id 75, 123456789 becomes 012 345 67
  // 89. The layout of id 77 has no '0' slot, so nothing can be added there.
  if (slots == digits.size() + 1) {
    if (id == 77) return value;
    digits.insert(digits.begin(), u'0');
  }
  if (slots != digits.size()) return value;
  std::u16string out;
  size_t next = 0;
  for (char16_t slot : pattern) {
    if (slot != u'0' && slot != u'C') {
      out += slot;
      continue;
    }
    const char16_t digit = digits[next++];
    if (slot == u'0' && digit != u'0') return value;
    out += digit;
  }
  return out;
}

std::u16string FormatDottedPairs(const std::u16string& value) {
  bool dotted = value.size() >= 2 && value.size() <= 10;
  for (size_t i = 0; dotted && i < value.size(); ++i) dotted = (i % 3 == 2) ? value[i] == u'.' : bDigit(value[i]);
  if (dotted) return value;
  const std::u16string digits = DigitsOf(value);
  std::u16string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // Pairs are counted from the right, so 12345 becomes 1.23.45.
    if (i > 0 && (digits.size() - i) % 2 == 0) out += u'.';
    out += digits[i];
  }
  return out;
}

char16_t LuhnCheckDigit(const std::u16string& digits) {
  int32_t sum = 0;
  bool doubled = true;
  for (size_t i = digits.size(); i-- > 0;) {
    const int32_t d = bDigit(digits[i]) ? digits[i] - u'0' : 0;
    // The last digit is doubled first, and 2 * d - 9 is the digit sum of a two-digit double: "18"
    // gives 7 + 1 = 8, so the check digit is 2.
    sum += doubled ? (d >= 5 ? 2 * d - 9 : 2 * d) : d;
    doubled = !doubled;
  }
  return char16_t(u'0' + (10 - sum % 10) % 10);
}
