/*
 * Classifies single characters, splits texts into words, maps case and removes accents, builds the
 * string of a character code and reads a text by its address. Classification asks the text service
 * how a character maps alone, and word splitting rests on those classes. Case is mapped either by
 * fixed 256-entry tables or by the text service. The mapping functions build their result in a
 * local string and assign it to out last, so an error code leaves out as it was; TextCharFromCode
 * and TextFromAddress empty out first.
 */
#include "vm/builtins/text/TextCharacters.h"

#include <algorithm>

#include "common/strings/CRefString.h"
#include "common/strings/RefStringOperations.h"
#include "common/text/CodePages.h"
#include "common/text/TextCompare.h"
#include "common/text/TextService.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/frame/BuiltinFrame.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"

namespace {

constexpr uint32_t kLargestWideCode = 0xFFFF;
constexpr uint32_t kLargestAnsiCode = 0xFF;
constexpr uint32_t kLast1252Code = 0xFF;
constexpr char16_t kFirstFullWidthDigit = 0xFF10, kLastFullWidthDigit = 0xFF19;

// Codes 9 to 13 run from tab to carriage return; other spaces, such as U+00A0, are not blank here.
bool bIsBlank(char16_t c) noexcept { return c == u' ' || (c >= 9 && c <= 13); }
bool bIsDecimalDigit(char16_t c) noexcept {
  return (c >= u'0' && c <= u'9') || (c >= kFirstFullWidthDigit && c <= kLastFullWidthDigit);
}

// Whether the text service maps the character alone, in the text's own
// locale, to one other character; symbol removal also counts a result that
// is not exactly one character.
bool bMapsOtherwise(char16_t c, uint32_t flags, bool bFailureCounts) noexcept {
  char16_t mapped[4] = {};
  const int32_t n = nMapText(flags | kTextCurrentLocale, mapped, 4, &c, 1);
  if (n != 1) return bFailureCounts;
  return mapped[0] != c;
}

// Starts as the identity, so a byte without a rule maps to itself. The accented small letters
// listed lose their accent: 0xE9 gives 'E' (0x45), while 0xE3 is in no list and stays 0xE3.
CaseTable MakeUpperCaseTable() noexcept {
  CaseTable table{};
  for (uint32_t i = 0; i < table.size(); ++i) table[i] = uint8_t(i);
  for (uint32_t c = 'a'; c <= 'z'; ++c) table[c] = uint8_t(c - 'a' + 'A');
  for (uint32_t c : {0xE0, 0xE2, 0xE4}) table[c] = 'A';
  table[0xE7] = 'C';
  for (uint32_t c = 0xE8; c <= 0xEB; ++c) table[c] = 'E';
  for (uint32_t c = 0xEC; c <= 0xEF; ++c) table[c] = 'I';
  for (uint32_t c = 0xF4; c <= 0xF6; ++c) table[c] = 'O';
  for (uint32_t c : {0xF9, 0xFB, 0xFC}) table[c] = 'U';
  return table;
}

// Changes 'A' to 'Z' alone, so accented capitals keep their code. It does not undo the upper-case
// table: 0xE9 becomes 'E' there and 'E' becomes 'e' here.
CaseTable MakeLowerCaseTable() noexcept {
  CaseTable table{};
  for (uint32_t i = 0; i < table.size(); ++i) table[i] = uint8_t(i);
  for (uint32_t c = 'A'; c <= 'Z'; ++c) table[c] = uint8_t(c - 'A' + 'a');
  return table;
}

// The string of the stack slot whose text starts at address, null when no
// slot of the context holds one.
const CRefString* pStackTextAt(const CExecContext& context, uintptr_t address, uint16_t* type) noexcept {
  if (!address || !context.m_pStackBase) return nullptr;
  for (const CStackEntry* slot = context.m_pStackBase; slot < context.m_pStackTop; ++slot) {
    const uint16_t kind = slot->nKind();
    if (kind != kTypeString && kind != kTypeAnsiString && kind != kTypeBuffer) continue;
    const auto* text = static_cast<const CRefString*>(slot->pValue());
    // The address must equal the start of the text; one that points into the middle of a string
    // matches nothing. It is compared as a number and not dereferenced.
    if (reinterpret_cast<uintptr_t>(text->pText()) != address) continue;
    *type = kind;
    return text;
  }
  return nullptr;
}

// Whether the flags ask for case mapping alone (the same length out).
bool bIsCaseMapping(uint32_t flags) noexcept {
  // The locale bit is masked out, then the rest must equal one case flag exactly; with any further
  // mapping flag TextMapWide hands the service the whole text.
  const uint32_t mapping = flags & ~kTextCurrentLocale;
  return mapping == kTextUpperCase || mapping == kTextLowerCase;
}

// Case mapping of length units: runs of ASCII mapped here, every other run
// by the text service. Answers the units written.
int32_t nMapCaseInRuns(uint32_t flags, char16_t* mapped, const char16_t* source, int32_t length) noexcept {
  // Each unit is written at the offset it was read from. For "aÉÈb" in lower case the ASCII loop
  // writes 'a', the service gets the two units at offset 1 in one call with room for two, and the
  // ASCII loop ends with 'b'.
  const bool bUpper = (flags & kTextUpperCase) != 0;
  int32_t at = 0;
  while (at < length) {
    for (; at < length && source[at] < 0x80; ++at) {
      const char16_t c = source[at];
      mapped[at] = bUpper ? (c >= u'a' && c <= u'z' ? char16_t(c - 0x20) : c)
                          : (c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c);
    }
    const int32_t start = at;
    while (at < length && source[at] >= 0x80) ++at;
    // A run must come back with its own length, or the units after it would stand at wrong
    // offsets. Any other count makes the whole mapping answer 0, which TextMapWide turns into an
    // empty text.
    if (at > start && nMapText(flags, mapped + start, at - start, source + start, at - start) != at - start)
      return 0;
  }
  return length;
}

}  // namespace

bool bUnicodeStringMode(const CExecContext* context) noexcept {
  if (!context || !context->m_pCodeInstance || !context->m_pCodeInstance->m_pInstance) return false;
  const CCodeModule* module = context->m_pCodeInstance->m_pInstance->pModule();
  if (!module) return false;
  const uint32_t mode = module->StringMode().nCharacterMode;
  return mode == 1 || mode == 2;
}

// An out-of-range code leaves out empty but still answers the mode's type, so the failure shows in
// the error set on library and not in the return value.
uint16_t TextCharFromCode(bool bUnicode, uint32_t code, CComponentBase* library, CRefString* out) noexcept {
  out->Release();
  if (bUnicode) {
    if (code > kLargestWideCode) {
      SetHeldError(library, kErrCharacterCodeOutOfRange, code, kLargestWideCode);
      return kTypeString;
    }
    // Code page 1252 differs from Unicode between 0x80 and 0x9F: code 0x80 gives the euro sign
    // U+20AC. From 0x100 on the code is the unit itself.
    const char16_t unit = code <= kLast1252Code ? nAnsi1252ToWideChar(uint8_t(code)) : char16_t(code);
    InitWideChar(out, unit);
    return kTypeString;
  }
  if (code > kLargestAnsiCode) {
    SetHeldError(library, kErrCharacterCodeOutOfRange, code, kLargestAnsiCode);
    return kTypeAnsiString;
  }
  InitAnsiChar(out, char(code));
  return kTypeAnsiString;
}

// Zero, blank and decimal digit return early and exclude every other class; the later tests add
// up. 'a' changes only under the upper-case mapping of the two case tests, which gives
// kClassLowerCase | kClassLetterOrOther (0x300) plus what the last two tests add. A character that
// no mapping changes falls to kClassLetterOrOther and so counts as part of a word.
uint32_t nCharClass(char16_t c) noexcept {
  if (c == 0) return 0;
  if (bIsBlank(c)) return kClassBlank;
  if (bIsDecimalDigit(c)) return kClassDecimalDigit;
  uint32_t classes = 0;
  if (bMapsOtherwise(c, kTextLowerCase, false)) classes |= kClassUpperCase | kClassLetterOrOther;
  if (bMapsOtherwise(c, kTextUpperCase, false)) classes |= kClassLowerCase | kClassLetterOrOther;
  if (bMapsOtherwise(c, kTextIgnoreAccents, false)) classes |= kClassAccentedLetter | kClassLetterOrOther;
  if (bMapsOtherwise(c, kTextIgnoreIgnorable, true)) classes |= kClassSymbol;
  return classes ? classes : kClassLetterOrOther;
}

// The receiver gets a pointer into text and a length, without a terminator. "ab c1" gives offset
// 0, length 2 and offset 3, length 2. A zero unit has class 0 and splits words as a blank does.
bool TextForEachWord(IWordReceiver& receiver, const char16_t* text, uint32_t length) noexcept {
  const auto bInWord = [](char16_t c) { return (nCharClass(c) & (kClassLetterOrOther | kClassDecimalDigit)) != 0; };
  uint32_t at = 0;
  while (at < length) {
    while (at < length && !bInWord(text[at])) ++at;
    const uint32_t start = at;
    while (at < length && bInWord(text[at])) ++at;
    if (at > start && !receiver.bWord(text + start, at - start)) return false;
  }
  return true;
}

const CaseTable& UpperCaseTable() noexcept {
  static const CaseTable table = MakeUpperCaseTable();
  return table;
}

const CaseTable& LowerCaseTable() noexcept {
  static const CaseTable table = MakeLowerCaseTable();
  return table;
}

int TextMapAnsiByTable(const CRefString& text, const CaseTable& table, CRefString* out) noexcept {
  const uint32_t length = text.nByteLength();
  CRefString result;
  if (length == 0) return *out = result, 0;
  if (const int r = result.nAssignAnsi(text.pText(), int32_t(length))) return r;
  // The cast to uint8_t matters because char may be signed: byte 0xE9 could otherwise become a
  // negative index.
  for (uint32_t i = 0; i < length; ++i) result.pText()[i] = char(table[uint8_t(result.pText()[i])]);
  *out = result;
  return 0;
}

int TextMapWideByTable(const CRefString& text, const CaseTable& table, CRefString* out) noexcept {
  const uint32_t length = text.nWideLength();
  CRefString result;
  if (length == 0) return *out = result, 0;
  if (const int r = result.nAssignWide(text.pszGet(), int32_t(length))) return r;
  auto* units = reinterpret_cast<char16_t*>(result.pText());
  for (uint32_t i = 0; i < length; ++i)
    if (units[i] <= 0xFF) units[i] = table[units[i]];
  *out = result;
  return 0;
}

int TextMapAnsi(const CRefString& text, uint32_t flags, CRefString* out) noexcept {
  const int32_t length = int32_t(text.nByteLength());
  CRefString result;
  if (length == 0) return *out = result, 0;
  // The service writes a terminator after the mapped text.
  if (const int r = result.nAllocAnsi(length + 1, nullptr, 0)) return r;
  const int32_t written = nMapTextAnsi(flags, result.pText(), length + 1, text.pText(), length);
  // Cuts the room of length + 1 down to what was written. A count of 0 or less gives an empty
  // text, and the function still answers 0.
  if (const int r = result.nSetLength(written > 0 ? written : 0)) return r;
  *out = result;
  return 0;
}

int TextMapWide(const CRefString& text, uint32_t flags, CRefString* out) noexcept {
  const int32_t length = int32_t(text.nWideLength());
  CRefString result;
  if (length == 0) return *out = result, 0;
  if (const int r = result.nAllocWide(length + 1, nullptr, 0)) return r;
  auto* mapped = reinterpret_cast<char16_t*>(result.pText());
  const int32_t written = bIsCaseMapping(flags) ? nMapCaseInRuns(flags, mapped, text.pszGet(), length)
                                                : nMapText(flags, mapped, length + 1, text.pszGet(), length);
  if (const int r = result.nSetLengthWide(uint32_t(written > 0 ? written : 0))) return r;
  *out = result;
  return 0;
}

int TextRemoveAccents(const CRefString& text, bool wide, CRefString* out) noexcept {
  return wide ? TextMapWide(text, kTextIgnoreAccents, out) : TextMapAnsi(text, kTextIgnoreAccents, out);
}

uint16_t TextFromAddress(const CExecContext& context, uintptr_t address, int32_t width, CRefString* out) noexcept {
  out->Release();
  if (width != kAddressAnsi && width != kAddressWide && width != kAddressWideToo) return 0;
  uint16_t type = 0;
  const CRefString* text = pStackTextAt(context, address, &type);
  if (!text) return 0;
  const uint32_t bytes = text->nByteLength();
  if (width == kAddressAnsi) {
    const char* units = text->pText();
    const uint32_t length = uint32_t(std::find(units, units + bytes, '\0') - units);
    return out->nAssignAnsi(units, int32_t(length)) == 0 ? kTypeAnsiString : 0;
  }
  const auto* units = reinterpret_cast<const char16_t*>(text->pText());
  // Half the byte count, rounded down, bounds the search: 5 bytes allow 2 units. A text without a
  // zero unit is taken up to that bound.
  const uint32_t length = uint32_t(std::find(units, units + bytes / 2, u'\0') - units);
  return out->nAssignWide(units, int32_t(length)) == 0 ? kTypeString : 0;
}
