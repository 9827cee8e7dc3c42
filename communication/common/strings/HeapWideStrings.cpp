/*
 * Builds, reads and edits UTF-16 texts held through the address of their pointer, on top of the
 * common library's assign, append and reserve functions. Reading functions treat a null holder, a
 * null pointer and an empty text alike, while many changing functions need a valid holder address.
 * Lengths are found by scanning to the terminator, and sizes are doubled wherever memory is
 * copied, since each unit takes two bytes. Replacement measures its result, builds it in a
 * separate buffer and then assigns it back.
 */
#include "communication/common/strings/HeapWideStrings.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/heapstrings/HeapString.h"
#include "common/text/CodePages.h"
#include "communication/common/text/TextUtilities.h"

namespace {

const char16_t kEmptyWide[] = u"";
const char kEmptyAnsi[] = "";
// In characters without the terminator; longer replacement results are built on the heap.
constexpr int32_t kStackWork = 1024;

int32_t Length(const char16_t* text) noexcept {
  return text ? int32_t(std::char_traits<char16_t>::length(text)) : 0;
}

// The place of the next occurrence at or after `from`, with the one
// comparison both passes of a replacement use.
const char16_t* pNext(const char16_t* from, const char16_t* pattern, bool ignoreCase) noexcept {
  if (ignoreCase) return pszFindNoCaseMapped(from, pattern);
  const std::u16string_view text(from), wanted(pattern);
  const size_t at = text.find(wanted);
  return at == std::u16string_view::npos ? nullptr : from + at;
}

// Letters count from 10, so 'f' is 15 and 'z' is 35. 99 lies above each base these digits can
// serve, so any other character ends the number.
int32_t nDigitValue(char16_t c) noexcept {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'z') return c - u'a' + 10;
  if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
  return 99;
}

}  // namespace

char16_t** HStrInit(char16_t** holder) noexcept {
  *holder = nullptr;
  return holder;
}

char16_t** HStrInitFrom(char16_t** holder, const char16_t* text) noexcept {
  *holder = nullptr;
  HStrAssign(holder, text);
  return holder;
}

// Like the other init functions it nulls the slot before assigning, so a text already held there
// would be lost without being freed.
char16_t** HStrInitFromN(char16_t** holder, const char16_t* text, int32_t n) noexcept {
  *holder = nullptr;
  HStrAssignN(holder, text, n);
  return holder;
}

char16_t** HStrInitCopy(char16_t** holder, char16_t* const* other) noexcept {
  *holder = nullptr;
  HStrAssign(holder, other ? *other : nullptr);
  return holder;
}

char16_t** HStrInitAnsi(char16_t** holder, const char* text) noexcept {
  *holder = nullptr;
  HStrAssignMultiByte(holder, text, -1, kCodePage1252);
  return holder;
}

// The result slot is nulled before the source is read, so it must not be the source's own slot.
char16_t** HStrInitConcat(char16_t* const* source, char16_t** result, const char16_t* text) noexcept {
  *result = nullptr;
  HStrAssign(result, source ? *source : nullptr);
  if (text) HStrAppend(result, text);
  return result;
}

// The holder keeps the freed pointer, so it must be initialised again before any other use.
void HStrDestroy(char16_t** holder) noexcept { std::free(*holder); }
void HAStrDestroy(char** holder) noexcept { FreeIfSet(*holder); }
void HAStrDestroy(char16_t** holder) noexcept { FreeIfSet(*holder); }
void HStrClear(char16_t** holder) noexcept { HStrFree(holder); }

// Never returns null: an empty holder yields a static empty text, which must not be freed. A
// pointer into the holder's own text lasts only until the text is changed or freed.
const char16_t* HStrGet(char16_t* const* holder) noexcept { return holder && *holder ? *holder : kEmptyWide; }
const char* HStrGet(char* const* holder) noexcept { return holder && *holder ? *holder : kEmptyAnsi; }
int32_t nHStrLen(char16_t* const* holder) noexcept { return holder ? Length(*holder) : 0; }
bool bHStrIsEmpty(char* const* holder) noexcept { return !holder || !*holder || !**holder; }
bool bHStrIsEmpty(char16_t* const* holder) noexcept { return !holder || !*holder || !**holder; }
char16_t nHStrCharAt(char16_t* const* holder, int32_t position) noexcept {
  return holder && *holder ? (*holder)[position] : 0;
}

bool bHStrEqualHolder(char16_t* const* holder, char16_t* const* other) noexcept {
  return std::u16string_view(HStrGet(holder)) == std::u16string_view(HStrGet(other));
}

// Steps over n separators, then measures to the next one or the end. In "a;bc;d" field 1 has start
// 2 and length 2; field 3 gives false, and start and length stay unset. An empty text still has a
// field 0 of length 0.
bool bHStrFindFieldByChar(char16_t* const* holder, int32_t n, char16_t separator, int32_t* start,
                          int32_t* length) noexcept {
  const char16_t* text = HStrGet(holder);
  const char16_t* field = text;
  for (int32_t i = 0; i < n; ++i) {
    const char16_t* found = std::char_traits<char16_t>::find(field, size_t(Length(field)), separator);
    if (!found) return false;
    field = found + 1;
  }
  const char16_t* end = std::char_traits<char16_t>::find(field, size_t(Length(field)), separator);
  *start = int32_t(field - text);
  *length = end ? int32_t(end - field) : Length(field);
  return true;
}

// Nulls the result slot first, so it must differ from the source slot. Position 4 with count 10 of
// "abcdef" yields the last two characters.
char16_t** HStrMid(char16_t* const* source, char16_t** result, int32_t position, int32_t count) noexcept {
  *result = nullptr;
  const int32_t length = nHStrLen(source);
  if (position < 0 || position >= length || count <= 0) return result;
  HStrAssignN(result, *source + position, count < length - position ? count : length - position);
  return result;
}

int64_t nHStrToInt64(char16_t* const* holder, int32_t base, int32_t position, int32_t count) noexcept {
  char16_t* range = nullptr;
  // Works on a temporary copy of the range, freed below. A negative count passes the full length,
  // which HStrMid cuts to what remains after position. Signs and blanks are not digits, so "-5"
  // gives 0, while "1F" in base 16 gives 1 * 16 + 15 = 31.
  HStrMid(holder, &range, position, count < 0 ? nHStrLen(holder) : count);
  int64_t value = 0;
  for (const char16_t* c = range; c && *c; ++c) {
    const int32_t digit = nDigitValue(*c);
    if (digit >= base) break;
    // Digits past the range wrap round rather than overflow.
    value = int64_t(uint64_t(value) * uint64_t(base) + uint64_t(digit));
  }
  std::free(range);
  return value;
}

char16_t** HStrSet(char16_t** holder, char16_t* const* other) noexcept {
  // Assigning a holder to itself is skipped, so its text is never both the source and the buffer
  // being replaced.
  if (holder != other) HStrAssign(holder, other ? *other : nullptr);
  return holder;
}

char16_t** HStrSet(char16_t** holder, const char16_t* text) noexcept {
  HStrAssign(holder, text);
  return holder;
}

// Copies by count, not up to a terminator, so n characters must be readable at text. The text must
// not lie in the holder's own buffer, which may be moved by the reservation and is then
// overwritten. A negative n leaves an empty text.
void HStrAssignCount(char16_t** holder, const char16_t* text, int32_t n) noexcept {
  if (!text) return HStrFree(holder);
  if (n < 0) n = 0;
  if (!HStrReserve(holder, n)) return;
  std::memcpy(*holder, text, size_t(n) * 2);
  (*holder)[n] = 0;
}

void HStrAssignChar(char16_t** holder, char16_t character) noexcept {
  if (!character) return HStrFree(holder);
  const char16_t text[2] = {character, 0};
  HStrAssign(holder, text);
}

void HStrAssignMultiByte(char16_t** holder, const char* text, int32_t length, uint32_t codePage) noexcept {
  if (!text) return HStrFree(holder);
  if (length < 0) length = int32_t(std::strlen(text));
  // Reserves one UTF-16 unit for each input byte, and the conversion is given the same limit. The
  // terminator goes behind the units actually written, so a failed conversion leaves an empty
  // text.
  if (!HStrReserve(holder, length)) return;
  const int32_t written = length ? nMultiByteToWide(codePage, text, length, *holder, length) : 0;
  (*holder)[written > 0 ? written : 0] = 0;
}

char16_t** HStrAppend(char16_t** holder, const char16_t* text) noexcept {
  if (text) nHStrAppendN(holder, text, Length(text));
  return holder;
}

// The length returned is measured afresh, so it stops at a terminator inside the appended
// characters.
int32_t nHStrAppendN(char16_t** holder, const char16_t* text, int32_t n) noexcept {
  HStrAppendN(holder, text, n);
  return nHStrLen(holder);
}

void HStrAppendChar(char16_t** holder, char16_t character) noexcept {
  if (!nHStrLen(holder)) return HStrAssignChar(holder, character);
  const char16_t text[2] = {character, 0};
  HStrAppendN(holder, text, 1);
}

char16_t** HStrSetCharAt(char16_t** holder, int32_t position, char16_t character) noexcept {
  if (*holder) (*holder)[position] = character;
  return holder;
}

// Returns the length of the text before the change, not the number of replacements. A negative
// start counts as 0.
int32_t nHStrReplaceChar(char16_t** holder, char16_t from, char16_t to, int32_t start) noexcept {
  const int32_t length = nHStrLen(holder);
  for (int32_t i = start < 0 ? 0 : start; i < length; ++i)
    if ((*holder)[i] == from) (*holder)[i] = to;
  return length;
}

void HStrToLower(char16_t** holder) noexcept {
  if (nHStrLen(holder)) WcsLowerInPlace(*holder);
}

void HStrDeleteLeft(char16_t** holder, int32_t n) noexcept {
  const int32_t length = nHStrLen(holder);
  if (!length || n <= 0) return;
  if (n >= length) return HStrFree(holder);
  // The extra unit carries the terminator: dropping 2 of 6 characters moves 5 units, which is 10
  // bytes.
  std::memmove(*holder, *holder + n, size_t(length - n + 1) * 2);
}

void HStrReplaceFromEx(char16_t** holder, const char16_t* pattern, const char16_t* replacement, bool ignoreCase,
                       int32_t start) noexcept {
  const int32_t length = nHStrLen(holder), patternLength = Length(pattern), replacementLength = Length(replacement);
  // An empty pattern must be refused here: the loops step on by its length and would stay at the
  // same match forever.
  if (!patternLength || !length || start < 0 || start > length) return;
  const char16_t* text = *holder;
  // First pass, length only: "a.b.c" with "." replaced by "::" gives 5 + 2 * 1 = 7.
  int32_t resultLength = length;
  for (const char16_t* at = pNext(text + start, pattern, ignoreCase); at;
       at = pNext(at + patternLength, pattern, ignoreCase))
    resultLength += replacementLength - patternLength;
  // Without a match the holder keeps its buffer and nothing is copied.
  if (!pNext(text + start, pattern, ignoreCase)) return;
  char16_t stackWork[kStackWork + 1];
  std::vector<char16_t> heapWork;
  char16_t* work = stackWork;
  if (resultLength > kStackWork) {
    try {
      // If this allocation fails, the text stays as it was.
      heapWork.resize(size_t(resultLength) + 1);
    } catch (...) {
      return;
    }
    work = heapWork.data();
  }
  char16_t* out = work;
  // Everything before start is copied unchanged, even where the pattern occurs in it.
  std::memcpy(out, text, size_t(start) * 2);
  out += start;
  const char16_t* from = text + start;
  // Must find the same matches as the measuring pass, or the buffer would not fit. Both go on
  // behind each match in the old text, so replacements are not searched again.
  for (const char16_t* at = pNext(from, pattern, ignoreCase); at; at = pNext(from, pattern, ignoreCase)) {
    std::memcpy(out, from, size_t(at - from) * 2);
    out += at - from;
    if (replacementLength) std::memcpy(out, replacement, size_t(replacementLength) * 2);
    out += replacementLength;
    from = at + patternLength;
  }
  std::memcpy(out, from, size_t(Length(from) + 1) * 2);
  // The holder is changed last, because text and from point into its buffer until now.
  HStrAssignCount(holder, work, resultLength);
}

void HStrReplaceFrom(char16_t** holder, const char16_t* pattern, const char16_t* replacement, int32_t start) noexcept {
  HStrReplaceFromEx(holder, pattern, replacement, false, start);
}

void HStrReplaceFromNoCase(char16_t** holder, const char16_t* pattern, const char16_t* replacement,
                           int32_t start) noexcept {
  HStrReplaceFromEx(holder, pattern, replacement, true, start);
}

// Unlike HStrMid, it assigns to the result without nulling it, so result must already be an
// initialised holder. An empty text gives false even for field 0, and on false the result is
// untouched.
bool bHStrExtractFieldByChar(char16_t* const* holder, int32_t n, char16_t separator, char16_t** result) noexcept {
  int32_t start = 0, length = 0;
  if (!nHStrLen(holder) || !bHStrFindFieldByChar(holder, n, separator, &start, &length)) return false;
  HStrAssignN(result, *holder + start, length);
  return true;
}
