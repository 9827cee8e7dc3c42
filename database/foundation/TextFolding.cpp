#include "database/foundation/TextFolding.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <string>

#include "common/heapstrings/HeapString.h"
#include "common/text/CodePages.h"
#include "common/text/Utf8.h"
#include "common/text/WideFold.h"

namespace {

const char* LocaleName(uint32_t locale) noexcept { return locale == kFoldingLocale ? "fr" : ""; }

// The text without its non-spacing marks (decomposed, marks dropped,
// composed again).
std::u16string WithoutMarks(const std::u16string& text) noexcept {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  if (U_FAILURE(status)) return text;
  std::u16string decomposed(text.size() * 4 + 4, u'\0');
  int32_t n = unorm2_normalize(nfd, text.data(), int32_t(text.size()), decomposed.data(),
                               int32_t(decomposed.size()), &status);
  if (U_FAILURE(status)) return text;
  decomposed.resize(size_t(n));
  std::u16string kept;
  for (char16_t c : decomposed)
    if (u_charType(c) != U_NON_SPACING_MARK) kept.push_back(c);
  std::u16string composed(kept.size() + 4, u'\0');
  n = unorm2_normalize(nfc, kept.data(), int32_t(kept.size()), composed.data(), int32_t(composed.size()), &status);
  if (U_FAILURE(status)) return kept;
  composed.resize(size_t(n));
  return composed;
}

std::u16string Upper(const std::u16string& text, uint32_t locale) noexcept {
  UErrorCode status = U_ZERO_ERROR;
  std::u16string out(text.size() * 3 + 4, u'\0');
  const int32_t n = u_strToUpper(out.data(), int32_t(out.size()), text.data(), int32_t(text.size()),
                                 LocaleName(locale), &status);
  if (U_FAILURE(status)) return text;
  out.resize(size_t(n));
  return out;
}

std::u16string Folded(const char16_t* text, uint32_t flags, uint32_t locale = kFoldingLocale) noexcept {
  std::u16string folded = text ? std::u16string(text) : std::u16string();
  if (flags & kMapIgnoreNonSpacing) folded = WithoutMarks(folded);
  if (flags & kMapIgnoreCase) folded = Upper(folded, locale);
  return folded;
}

void MapCase8(char* text, bool upper) noexcept {
  if (!text) return;
  for (char* p = text; *p; ++p) {
    const char16_t wide = nAnsi1252ToWideChar(uint8_t(*p));
    const UChar32 mapped = upper ? u_toupper(wide) : u_tolower(wide);
    uint8_t byte = 0;
    if (mapped <= 0xFFFF && bWideCharTo1252(char16_t(mapped), &byte)) *p = char(byte);
  }
}

}  // namespace

int32_t nMapString(uint32_t flags, char16_t* out, int32_t size, const char16_t* text) noexcept {
  if (!out || size <= 0) return 0;
  return nWideCopy(out, size, Folded(text, flags).c_str(), -1);
}

char16_t nMapCharLocale(char16_t character, uint32_t locale, uint32_t flags) noexcept {
  const char16_t text[2] = {character, 0};
  const std::u16string folded = Folded(text, flags, locale);
  return folded.empty() ? character : folded[0];
}

uint32_t nHashNameNoCase(const char16_t* text) noexcept {
  uint32_t hash = 5381;
  for (char16_t c : Folded(text, kMapFoldAll)) hash = hash * 33 + c;
  return hash;
}

uint32_t HashFoldedName(const char16_t* text) noexcept {
  uint32_t sum = 0;
  for (char16_t c : Folded(text, kMapFoldAll)) sum += c;
  return sum;
}

int32_t CompareFoldedName(const char16_t* a, const char16_t* b) noexcept {
  const int result = Folded(a, kMapFoldAll).compare(Folded(b, kMapFoldAll));
  return result < 0 ? -1 : result > 0 ? 1 : 0;
}

uint32_t nHashTextNoCase(const char16_t* text) noexcept {
  uint32_t sum = 0;
  for (char16_t c : Folded(text, kMapIgnoreCase)) sum += c;
  return sum;
}

void UpperCase8(char* text) noexcept { MapCase8(text, true); }
void LowerCase8(char* text) noexcept { MapCase8(text, false); }

void TrimRightSpaces(char16_t* text) noexcept {
  if (!text) return;
  size_t n = std::char_traits<char16_t>::length(text);
  while (n > 0 && u_isUWhiteSpace(text[n - 1])) text[--n] = 0;
}

int32_t nWideCopy(char16_t* destination, int32_t capacity, const char16_t* source, int32_t length) noexcept {
  if (!destination || capacity <= 0) return 0;
  int32_t n = 0;
  if (source)
    while (n < capacity - 1 && (length < 0 ? source[n] != 0 : n < length)) {
      destination[n] = source[n];
      ++n;
    }
  destination[n] = 0;
  return n;
}

void HStrAppendChar(char16_t** holder, char16_t character) noexcept { HStrAppendN(holder, &character, 1); }

void FoldUtf8(std::string* out, std::string_view text, uint32_t flags) {
  const std::u16string wide = Utf8ToUtf16(text);
  std::u16string folded;
  folded.reserve(wide.size());
  const WideCase caseMode = (flags & kMapIgnoreCase) ? kToUpper : kKeepCase;
  for (char16_t unit : wide) {
    const char16_t mapped = nFoldUnit(unit, (flags & kMapIgnoreNonSpacing) != 0, caseMode);
    if (mapped != 0) folded.push_back(mapped);
  }
  *out = Utf16ToUtf8(folded);
}
