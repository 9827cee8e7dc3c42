/*
 * Does decimal arithmetic on the characters of a number, so that rounding works on the digits as
 * written and not on a binary approximation. RoundNumberText works on a string copy: it removes
 * spaces, sign and exponent, cuts at the wanted digit, carries through Increment and tidies the
 * zeros before copying back. IncrementDigitText offers the same carry to callers that hold a raw
 * buffer. nMulDiv stands apart and scales integers.
 */
#include "common/charsets/NumberText.h"

#include <cstdlib>
#include <cstring>
#include <string>

// The error value -1 is also a proper result, for example of -1 * 1 / 1, so a caller that must
// tell them apart has to check its arguments first.
int32_t nMulDiv(int32_t a, int32_t b, int32_t c) noexcept {
  if (c == 0) return -1;
  int64_t p = int64_t(a) * b;
  bool bNegative = (p < 0) != (c < 0);
  // Adding half the divisor to the absolute values rounds halves away from zero: 7 * 1 / 2 gives
  // (7 + 1) / 2 = 4, and -7 gives -4 once the sign is put back.
  int64_t q = (std::llabs(p) + std::llabs(int64_t(c)) / 2) / std::llabs(int64_t(c));
  if (bNegative) q = -q;
  if (q > INT32_MAX || q < INT32_MIN) return -1;
  return int32_t(q);
}

namespace {

bool bDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Adds one to the digit at index i of s, carrying left; inserts "1" before
// the leftmost digit when the carry passes the start.
void Increment(std::u16string& s, size_t i) {
  // Nines turn to 0 and pass the carry on, and separators are stepped over: "1.99" becomes "2.00".
  for (size_t k = i + 1; k-- > 0;) {
    if (!bDigit(s[k])) continue;
    if (s[k] != u'9') {
      ++s[k];
      return;
    }
    s[k] = u'0';
  }
  // Looking for the first digit puts the new 1 behind a minus sign: "-99" has become "-00" and
  // ends as "-100".
  size_t first = 0;
  while (first < s.size() && !bDigit(s[first])) ++first;
  s.insert(first, 1, u'1');
}

void TrimSpaces(std::u16string& s) {
  size_t a = s.find_first_not_of(u' ');
  if (a == std::u16string::npos) {
    s.clear();
    return;
  }
  s = s.substr(a, s.find_last_not_of(u' ') - a + 1);
}

// Only zeros behind a separator go, then a separator left bare: "2.50" gives "2.5", "2.00" gives
// "2", and "200" stays.
void DropTrailingZeros(std::u16string& s, bool bBothSeparators) {
  size_t sep = bBothSeparators ? s.find_first_of(u".,") : s.find(u'.');
  if (sep == std::u16string::npos) return;
  while (s.size() > sep + 1 && s.back() == u'0') s.pop_back();
  if (s.size() == sep + 1) s.pop_back();
}

// Moves the decimal point n places (exponent), padding with zeros.
void ApplyExponent(std::u16string& s, long n) {
  // The sign is set aside and the separator taken out, so the shift is plain counting. "1.5" with
  // exponent -3 has its point at 1 - 3 = -2; two zeros in front make "0015" with the point at 0,
  // and the result is "0.0015".
  bool bNeg = !s.empty() && s[0] == u'-';
  std::u16string digits = s.substr(bNeg ? 1 : 0);
  size_t sep = digits.find_first_of(u".,");
  long point = long(sep == std::u16string::npos ? digits.size() : sep);
  if (sep != std::u16string::npos) digits.erase(sep, 1);
  point += n;
  while (point < 0 && digits.size() < 50) {
    digits.insert(0, 1, u'0');
    ++point;
  }
  if (point < 0) point = 0;
  while (long(digits.size()) < point && digits.size() < 50) digits.push_back(u'0');
  if (point > long(digits.size())) point = long(digits.size());
  if (point < long(digits.size())) digits.insert(size_t(point), 1, u'.');
  if (point == 0 && digits[0] == u'.') digits.insert(0, 1, u'0');
  s = (bNeg ? u"-" : u"") + digits;
}

}  // namespace

void IncrementDigitText(char16_t* pStart, char16_t* pLastDigit) noexcept {
  std::u16string s(pStart, size_t(pLastDigit - pStart) + 1);
  std::u16string tail(pLastDigit + 1);
  Increment(s, s.size() - 1);
  // The text behind the last digit is put back, one place further right when the carry added a
  // digit.
  s += tail;
  std::memcpy(pStart, s.c_str(), (s.size() + 1) * sizeof(char16_t));
}

void RoundNumberText(char16_t* pText, int32_t nDigits) noexcept {
  // The caller's buffer is written only by the final copy, so an exception before it leaves the
  // text as it was. The result can be longer than the input, as "1E10" becomes eleven digits, and
  // the buffer must have room for it.
  try {
    std::u16string s(pText);
    if (s.size() > 80) return;
    TrimSpaces(s);
    size_t e = s.find_first_of(u"Ee");
    std::u16string exponent;
    if (e != std::u16string::npos) {
      exponent = s.substr(e + 1);
      s.erase(e);
    }
    if (!s.empty() && s[0] == u'+') s.erase(0, 1);
    if (!exponent.empty()) {
      std::string narrow(exponent.begin(), exponent.end());
      ApplyExponent(s, std::strtol(narrow.c_str(), nullptr, 10));
    }
    // Leading zeros are not significant, so counting starts at the first other digit: "0.01256" to
    // 3 digits keeps 1, 2 and 5, and the 6 rounds it to "0.0126".
    size_t first = s.find_first_of(u"123456789");
    if (first != std::u16string::npos) {
      int32_t kept = 0;
      size_t i = first;
      for (; i < s.size() && kept < nDigits; ++i)
        if (bDigit(s[i])) ++kept;
      while (i < s.size() && !bDigit(s[i])) ++i;
      if (i < s.size()) {
        bool bUp = s[i] >= u'5';
        // Dropped digits become zeros instead of being erased, which keeps the place value: "1256"
        // to 2 digits is "1300".
        for (size_t k = i; k < s.size(); ++k)
          if (bDigit(s[k])) s[k] = u'0';
        if (bUp) {
          // Only reached when no digit is kept and the text starts with the deciding one, so there
          // is no character to its left to carry into: "7" to 0 digits gives "10".
          if (i == 0) s.insert(0, 1, u'1');
          else Increment(s, i - 1);
        }
      }
    }
    DropTrailingZeros(s, true);
    // A negative number that ends up with no digit but zeros loses its sign, so "-0.00" reads "0".
    if (s.find_first_of(u"123456789") == std::u16string::npos && !s.empty() && s[0] == u'-') s.erase(0, 1);
    DropTrailingZeros(s, false);
    std::memcpy(pText, s.c_str(), (s.size() + 1) * sizeof(char16_t));
  } catch (...) {
  }
}
