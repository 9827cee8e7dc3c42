/*
 * Turns a value into a one-line text by choosing a branch on its low type code. Each branch
 * gathers characters in a local string, and nFinish then cuts it, adds quotes and stores it in the
 * caller's CRefString. Texts and buffers pass through AppendUnits, which hands each unit and its
 * successor to an append function so that a pair can become one name. The hexadecimal form writes
 * digits for integers, texts and buffers and hands codes it has no rule for to the readable form.
 * Both entry points turn an exception into kDisplayUnavailable.
 */
#include "vm/types/display/ValueDisplay.h"

#include <cstring>

#include "common/errors/ModuleMessages.h"
#include "common/text/CodePages.h"
#include "common/text/TextService.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"

namespace {

// Message numbers of the display texts, with the text shown when the
// virtual machine's message table has none.
struct SDisplayMessage {
  uint32_t number;
  const char16_t* fallback;
};
constexpr SDisplayMessage kTrue{25223, u"True"};
constexpr SDisplayMessage kFalse{25209, u"False"};
constexpr SDisplayMessage kEndOfText{25206, u"EOT"};
constexpr SDisplayMessage kTab{25221, u"TAB"};
constexpr SDisplayMessage kNewLine{25220, u"CRLF"};
constexpr SDisplayMessage kEscape{25208, u"ESC"};

void AppendMessage(std::u16string& text, const SDisplayMessage& message) {
  std::u16string found;
  if (bGetModuleMessage(VmModuleInfo(), message.number, found))
    text += found;
  else
    text += message.fallback;
}

// Looks at the type code alone, so the hexadecimal digits of a text with one of these codes are
// quoted as well.
bool bQuoted(uint8_t code) noexcept {
  return (code >= 16 && code <= 23) || code == kTypeWideChar || code == kTypeOwnWideText || code == 134;
}

// Uses code page 1252 when there is no text service. A byte that does not convert to exactly one
// character, such as a lone lead byte of a double-byte code page, is read as 1252 too.
char16_t ByteToChar(uint8_t byte) noexcept {
  char16_t c = 0;
  const char in = char(byte);
  CTextService* service = pTextService();
  const uint32_t codePage = service ? uint32_t(service->nCodePage()) : kCodePage1252;
  if (nMultiByteToWide(codePage, &in, 1, &c, 1) != 1) c = nAnsi1252ToWideChar(byte);
  return c;
}

// The bytes of an 8-bit text or a buffer (codes 19 and 28 hold a CRefString).
bool bGetBytes(const CTypedValue& value, CRefString* bytes) noexcept {
  // Answers up to 99 count as success here, and the tests for more than 99 elsewhere are the same
  // limit.
  return value.pOps()->nGetRaw(&value, bytes) <= 99;
}

bool bGetWideText(const CTypedValue& value, CRefString* text) noexcept { return value.nGetRefString(text) <= 99; }

int32_t nFinish(std::u16string& text, uint8_t code, int32_t maximum, CRefString* out) {
  int32_t answer = kDisplayComplete;
  // The limit counts units of the built text, where a tab already takes the five of <TAB>. Quotes
  // come after the cut: abcde with maximum 3 becomes "abc", five characters in all. Zero or a
  // negative maximum cuts nothing.
  if (maximum > 0 && text.size() > size_t(maximum)) {
    text.resize(size_t(maximum));
    answer = kDisplayCut;
  }
  if (bQuoted(code)) text = u"\"" + text + u"\"";
  // A failed store outranks the answer that the text was cut.
  if (out->nAssignWide(text.data(), int32_t(text.size())) > 99) return kDisplayUnavailable;
  return answer;
}

// The last unit is given 0 as its successor. When append answers true it has used the successor as
// well, and the index steps over it.
template <class Unit, class Append>
void AppendUnits(std::u16string& text, const Unit* units, uint32_t count, Append append) {
  for (uint32_t i = 0; i < count; ++i)
    if (append(text, units[i], i + 1 < count ? units[i + 1] : Unit(0))) ++i;
}

bool bBooleanText(const CTypedValue& value, std::u16string& text) {
  int32_t truth = 0;
  // A null is not converted; it shows the text for false.
  if (!value.bIsNull() && value.nGetInt32(&truth) > 99) return false;
  AppendMessage(text, !value.bIsNull() && truth ? kTrue : kFalse);
  return true;
}

void AppendHex(std::u16string& text, uint64_t value, uint32_t digits) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  // Runs from the highest wanted digit down and drops what lies above: 0x1F gives 001F with four
  // digits and F with one.
  for (uint32_t i = digits; i-- > 0;) text += kDigits[(value >> (4 * i)) & 0xF];
}

// Two digits for each byte of the display type. The width does not depend on the value's own code.
uint32_t nHexDigits(uint16_t displayType) noexcept {
  switch (displayType) {
    case 2: case 6: return 2;
    case 3: case 7: return 4;
    case 4: case 8: case 14: return 8;
    default: return 16;
  }
}

}  // namespace

bool AppendCharDisplay(std::u16string& text, char16_t c, char16_t next) noexcept {
  try {
    if (c > 31) {
      text += c;
      return false;
    }
    bool consumed = false;
    text += u'<';
    switch (c) {
      case 4: AppendMessage(text, kEndOfText); break;
      case 9: AppendMessage(text, kTab); break;
      case 13:
        if (next == 10) {
          AppendMessage(text, kNewLine);
          // Without this answer AppendUnits would show the line feed again as <10>.
          consumed = true;
        }
        break;
      case 27: AppendMessage(text, kEscape); break;
      default:
        // Codes here are below 32, so two decimal digits are enough: 7 gives <7> and 10 gives
        // <10>.
        if (c >= 10) text += char16_t(u'0' + c / 10);
        text += char16_t(u'0' + c % 10);
        break;
    }
    text += u'>';
    return consumed;
  } catch (...) {
    return false;
  }
}

bool AppendByteDisplay(std::u16string& text, uint8_t c, uint8_t next) noexcept {
  // The following byte is converted too, because the test for 13 followed by 10 is made on
  // characters.
  return AppendCharDisplay(text, ByteToChar(c), ByteToChar(next));
}

int32_t nValueDisplayText(const CTypedValue& value, CRefString* out, int32_t maximum) noexcept {
  try {
    const uint8_t code = value.nLowType();
    std::u16string text;
    CRefString content;
    if (code == kTypeBoolean) {
      if (!bBooleanText(value, text)) return kDisplayUnavailable;
    } else if (code == kTypeInt32 && value.bIsNull()) {
      // A null of another code goes to the branch of that code; a null Boolean, for example, shows
      // as false.
      text = u"Null";
    } else if (code == kTypeString) {
      if (!bGetWideText(value, &content)) return kDisplayUnavailable;
      AppendUnits(text, content.pszGet(), content.nWideLength(), AppendCharDisplay);
    } else if (code == kTypeAnsiString || code == kTypeBuffer) {
      if (!bGetBytes(value, &content)) return kDisplayUnavailable;
      AppendUnits(text, content.pBytes(), content.nByteLength(), AppendByteDisplay);
    } else {
      if (!bGetWideText(value, &content)) return kDisplayUnavailable;
      // Taken as it comes, without naming control characters; nFinish may still quote it.
      text.assign(content.pszGet(), content.nWideLength());
    }
    return nFinish(text, code, maximum, out);
  } catch (...) {
    return kDisplayUnavailable;
  }
}

int32_t nValueHexText(const CTypedValue& value, uint16_t displayType, CRefString* out, int32_t maximum) noexcept {
  try {
    const uint8_t code = value.nLowType();
    std::u16string text;
    CRefString content;
    if (code == kTypeBoolean) {
      if (!bBooleanText(value, text)) return kDisplayUnavailable;
    } else if ((code >= kTypeUInt8 && code <= kTypeInt64) || code == kTypeInt32Wide) {
      // nConvert changes the value it is called on, so it works on a copy and the caller's value
      // stays as it was.
      CTypedValue copy(value);
      if (copy.nConvert(kTypeUInt64, 0, nullptr) > 99) return kDisplayUnavailable;
      uint64_t number = 0;
      std::memcpy(&number, copy.pData(), sizeof number);
      text = u"0x";
      AppendHex(text, number, nHexDigits(displayType));
    } else if (code == kTypeString) {
      if (!bGetWideText(value, &content)) return kDisplayUnavailable;
      for (uint32_t i = 0; i < content.nWideLength(); ++i) {
        if (i) text += u' ';
        // Four digits for each UTF-16 unit with a space between units: AB gives 0041 0042.
        AppendHex(text, content.pszGet()[i], 4);
      }
    } else if (code == kTypeAnsiString || code == kTypeBuffer) {
      if (!bGetBytes(value, &content)) return kDisplayUnavailable;
      for (uint32_t i = 0; i < content.nByteLength(); ++i) {
        if (i) text += u' ';
        AppendHex(text, content.pBytes()[i], 2);
      }
    } else {
      // Returned directly because that function has already cut and quoted its text; going on to
      // nFinish would do it twice.
      return nValueDisplayText(value, out, maximum);
    }
    return nFinish(text, code, maximum, out);
  } catch (...) {
    return kDisplayUnavailable;
  }
}
