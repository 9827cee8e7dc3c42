/*
 * Converts values to text for the debugger and texts back to values. FormatValueForDebugger picks
 * the null text, the detailed display or the plain text, then cuts the result to the maximum and
 * reports through flag bits. The two parse functions share nParse, where the type code chooses
 * between a boolean, a hexadecimal integer and text; they differ only in the three codes one of
 * them refuses. Exceptions are caught and answered with 0.
 */
#include "vm/native/debugger/DebugValueText.h"

#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "common/values/CTypedValue.h"
#include "vm/native/debugger/DebugRecords.h"
#include "vm/startup/messages/VmMessages.h"
#include "vm/types/display/ValueDisplay.h"

namespace debuglink {

namespace {

constexpr uint32_t kMsgFalseWord = 25209;
constexpr char16_t kFalseFallback[] = u"False";
// Codes of the texts ParseDebuggerValue refuses.
constexpr uint16_t kCodeWideText = 16, kCodeAnsiText = 19, kCodeBuffer = 28;
constexpr uint16_t kCodeBoolean = 1, kCodeInteger14 = 14;
// Digits of a 32-bit hexadecimal integer, and of a 64-bit one.
constexpr size_t kInt32Digits = 8, kInt64Digits = 16;
// The text functions answer below this on success.
constexpr int kTextFailed = 100;

// Folds only a to z, so accented letters must match exactly.
char16_t Upper(char16_t c) noexcept { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

bool bSameIgnoringCase(const std::u16string& a, const std::u16string& b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

// Only "0" and the false word, in either case, count as false; another text, such as "00", makes
// the boolean true.
bool bIsFalseText(const std::u16string& text) {
  std::u16string falseWord;
  if (!bVmMessageText(kMsgFalseWord, falseWord)) falseWord = kFalseFallback;
  return text == u"0" || bSameIgnoringCase(text, falseWord);
}

bool bIsIntegerCode(uint16_t code) noexcept { return (code >= 2 && code <= 9) || code == kCodeInteger14; }

int nHexDigit(char16_t c) noexcept {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// "0x" and hexadecimal digits: the value and the count of digits; false for
// another text, for no digit or for more significant digits than 64 bits
// hold.
bool bParseHex(const std::u16string& text, uint64_t* value, size_t* digits) noexcept {
  if (text.size() < 3 || text[0] != u'0' || (text[1] != u'x' && text[1] != u'X')) return false;
  uint64_t n = 0;
  size_t significant = 0;
  for (size_t i = 2; i < text.size(); ++i) {
    const int digit = nHexDigit(text[i]);
    if (digit < 0) return false;
    // Leading zeros are not significant, yet *digits counts them: 0x0000000001 gives the value 1
    // with 10 digits, which nParse stores as a 64-bit integer.
    if (n != 0 || digit != 0) ++significant;
    if (significant > kInt64Digits) return false;
    n = n << 4 | uint64_t(digit);
  }
  *value = n;
  *digits = text.size() - 2;
  return true;
}

int32_t nParse(CTypedValue* value, const std::u16string& text, uint16_t typeCode) noexcept {
  try {
    uint64_t number = 0;
    size_t digits = 0;
    if (typeCode == kCodeBoolean) {
      value->SetBoolean(bIsFalseText(text) ? 0 : 1);
    } else if (bIsIntegerCode(typeCode) && bParseHex(text, &number, &digits)) {
      // 0xFFFFFFFF has 8 digits and becomes the 32-bit -1; 0x0FFFFFFFF has 9 and becomes the
      // 64-bit 4294967295.
      if (digits <= kInt32Digits) value->SetInt32(int32_t(uint32_t(number)));
      else value->SetInt64(int64_t(number));
    } else {
      // A decimal text such as 42 is not taken by bParseHex, so even for an integer type it is
      // stored as text.
      value->SetString(text.c_str());
    }
  } catch (...) {
    return 0;
  }
  return 1;
}

}  // namespace

// Other bits of *flags, such as kExpandable, pass through unchanged. When the value gives no text,
// *out keeps what it held.
int32_t FormatValueForDebugger(const CTypedValue& value, std::u16string* out, uint32_t maximum, uint32_t* flags,
                               uint32_t displayMode) noexcept {
  *flags &= ~(kEvaluated | kRawCut);
  try {
    if (value.bIsNull()) {
      *out = kNullText;
    } else if (displayMode == kDisplayDetailed) {
      CRefString text;
      const int32_t shown = nValueDisplayText(value, &text, int32_t(maximum));
      if (shown == kDisplayUnavailable) return 0;
      *out = pszOrEmpty(text.pszGet());
      if (shown == kDisplayCut) *flags |= kRawCut;
    } else {
      CRefString text;
      if (value.nGetRefString(&text) >= kTextFailed) return 0;
      *out = pszOrEmpty(text.pszGet());
    }
    // Applies to all three sources, in UTF-16 units: a maximum of 3 cuts the 6 characters of
    // kNullText to 3 and sets kRawCut.
    if (out->size() > maximum) {
      out->resize(maximum);
      *flags |= kRawCut;
    }
  } catch (...) {
    *flags &= ~kRawCut;
    return 0;
  }
  *flags |= kEvaluated;
  return 1;
}

int32_t ParseDebuggerValue(CTypedValue* value, const std::u16string& text, uint16_t typeCode) noexcept {
  if (typeCode == kCodeWideText || typeCode == kCodeAnsiText || typeCode == kCodeBuffer) return 0;
  return nParse(value, text, typeCode);
}

int32_t ParseDebuggerValueText(CTypedValue* value, const std::u16string& text, uint16_t typeCode) noexcept {
  return nParse(value, text, typeCode);
}

}  // namespace debuglink
