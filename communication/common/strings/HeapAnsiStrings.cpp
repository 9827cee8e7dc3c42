/*
 * Edits byte texts in place through the address of their pointer, leaving allocation to the
 * HStr...Ansi functions of the common library. Operations that can lengthen a text reserve room
 * first and give up without a report when that fails; trimming, case changes and truncation work
 * inside the existing buffer. Lengths are not stored but measured up to the terminator on each
 * call, so an edit has to leave the terminator in the right place. Wide text is converted in two
 * passes, one to measure and one to write.
 */
#include "communication/common/strings/HeapAnsiStrings.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/heapstrings/HeapString.h"
#include "common/text/CodePages.h"

namespace {

int32_t Length(const char* text) noexcept { return text ? int32_t(std::strlen(text)) : 0; }

// The cast matters: isspace and toupper are undefined for negative values other than EOF, which
// bytes above 0x7F give where char is signed.
bool bSpace(char c) noexcept { return std::isspace(static_cast<unsigned char>(c)) != 0; }

char Upper(char c) noexcept { return char(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

// For a slot that holds nothing yet: the null keeps HStrAssignAnsi from taking leftover memory for
// an old text. On a slot in use it would leak that text.
char** HAStrInitFrom(char** holder, const char* text) noexcept {
  *holder = nullptr;
  HStrAssignAnsi(holder, text);
  return holder;
}

char** HAStrSet(char** holder, const char* text) noexcept {
  HStrAssignAnsi(holder, text);
  return holder;
}

void HAStrAssignChar(char** holder, char byte) noexcept {
  // A zero byte stands for the empty text, so the holder is freed rather than given a buffer.
  if (!byte) return HStrFreeAnsi(holder);
  const char text[2] = {byte, 0};
  HStrAssignAnsi(holder, text);
}

void HAStrAssignWide(char** holder, const char16_t* text, int32_t length, uint32_t codePage) noexcept {
  if (!text || !*text || length == 0) return HStrFreeAnsi(holder);
  // A negative length means up to the terminator; a positive one is taken as given, so that many
  // characters must be readable.
  if (length < 0) length = int32_t(std::char_traits<char16_t>::length(text));
  // The size needed is in bytes and can differ from the character count, so it is measured before
  // reserving. The terminator goes behind what the second pass really wrote.
  const int32_t needed = nWideToMultiByte(codePage, text, length, nullptr, 0);
  if (needed <= 0 || !HStrReserveAnsi(holder, needed)) return;
  const int32_t written = nWideToMultiByte(codePage, text, length, *holder, needed);
  (*holder)[written > 0 ? written : 0] = 0;
}

void HAStrAppendWide(char** holder, const char16_t* text, uint32_t codePage) noexcept {
  if (!text || !*text) return;
  const int32_t length = int32_t(std::char_traits<char16_t>::length(text));
  const int32_t needed = nWideToMultiByte(codePage, text, length, nullptr, 0);
  // Kept as an offset, not a pointer, because reserving may move the buffer; the holder is read
  // again afterwards.
  const int32_t used = nHAStrLen(holder);
  if (needed <= 0 || !HStrReserveAnsi(holder, used + needed)) return;
  const int32_t written = nWideToMultiByte(codePage, text, length, *holder + used, needed);
  (*holder)[used + (written > 0 ? written : 0)] = 0;
}

void HAStrAppendChar(char** holder, char byte) noexcept {
  if (!nHAStrLen(holder)) return HAStrAssignChar(holder, byte);
  HStrAppendAnsiN(holder, &byte, 1);
}

void HAStrPrependChar(char** holder, char byte) noexcept {
  const int32_t length = nHAStrLen(holder);
  if (!length) return HAStrAssignChar(holder, byte);
  if (!HStrReserveAnsi(holder, length + 1)) return;
  // Moves length + 1 bytes so the terminator travels too; the ranges overlap, hence memmove.
  std::memmove(*holder + 1, *holder, size_t(length) + 1);
  (*holder)[0] = byte;
}

int32_t nHAStrLen(char* const* holder) noexcept { return holder ? Length(*holder) : 0; }

// The byte comes back sign-extended: 0xE9 gives -23, not 233. The position is not checked and must
// lie in the text or on its terminator.
int32_t nHAStrCharAt(char* const* holder, int32_t position) noexcept {
  return holder && *holder ? int32_t(static_cast<signed char>((*holder)[position])) : 0;
}

char** HAStrSetCharAt(char** holder, int32_t position, char byte) noexcept {
  if (*holder) (*holder)[position] = byte;
  return holder;
}

// Returns the length before the cut, even when n is negative or beyond the text and nothing
// changes.
int32_t nHAStrTruncate(char** holder, int32_t n) noexcept {
  const int32_t length = nHAStrLen(holder);
  if (length >= n && n >= 0 && *holder) (*holder)[n] = 0;
  return length;
}

// Strips spaces alone, not tabs or line ends as HAStrTrim does, and returns the length before
// trimming.
int32_t nHAStrTrimRight(char** holder) noexcept {
  const int32_t length = nHAStrLen(holder);
  int32_t n = length;
  while (n > 0 && (*holder)[n - 1] == ' ') --n;
  if (length) (*holder)[n] = 0;
  return length;
}

void HAStrTrim(char** holder) noexcept {
  int32_t n = nHAStrLen(holder);
  if (!n) return;
  // The right end is cut first, so the move is shorter and an all-blank text ends at n = 0. For "
  // ab " n becomes 4 and skip 2, and 3 bytes move: "ab" and its terminator.
  char* text = *holder;
  while (n > 0 && bSpace(text[n - 1])) --n;
  text[n] = 0;
  int32_t skip = 0;
  while (skip < n && bSpace(text[skip])) ++skip;
  if (skip) std::memmove(text, text + skip, size_t(n - skip) + 1);
}

void HAStrTrimLeftChar(char** holder, char byte) noexcept {
  const int32_t n = nHAStrLen(holder);
  if (!n) return;
  int32_t skip = 0;
  while (skip < n && (*holder)[skip] == byte) ++skip;
  if (skip) std::memmove(*holder, *holder + skip, size_t(n - skip) + 1);
}

void HAStrToUpper(char** holder) noexcept {
  for (char* c = holder ? *holder : nullptr; c && *c; ++c) *c = Upper(*c);
}

void HAStrToLower(char** holder) noexcept {
  for (char* c = holder ? *holder : nullptr; c && *c; ++c) *c = char(std::tolower(static_cast<unsigned char>(*c)));
}

// A search for the zero byte finds the terminator and so returns the length.
int32_t nHAStrFindLastChar(char* const* holder, char byte) noexcept {
  if (!nHAStrLen(holder)) return -1;
  const char* found = std::strrchr(*holder, byte);
  return found ? int32_t(found - *holder) : -1;
}

int32_t nHAStrFind(char* const* holder, const char* text, int32_t start) noexcept {
  const int32_t length = nHAStrLen(holder);
  // A start equal to the length is allowed, which lets HAStrReplaceAll search on behind a match at
  // the very end. The result counts from the beginning of the text, not from start.
  if (!length || !text || start < 0 || start > length) return -1;
  const char* found = std::strstr(*holder + start, text);
  return found ? int32_t(found - *holder) : -1;
}

int32_t nHAStrFindNoCase(char* const* holder, const char* text, int32_t start) noexcept {
  const int32_t length = nHAStrLen(holder), n = Length(text);
  if (!length || !text || start < 0) return -1;
  // An empty pattern matches at once at start, as long as start is not past the end.
  for (int32_t i = start; i + n <= length; ++i) {
    int32_t k = 0;
    while (k < n && Upper((*holder)[i + k]) == Upper(text[k])) ++k;
    if (k == n) return i;
  }
  return -1;
}

bool bHAStrEqualsNoCase(char* const* holder, const char* text) noexcept {
  const char* own = holder && *holder ? *holder : "";
  return strcasecmp(own, text ? text : "") == 0;
}

void HAStrFormatV(char** holder, const char* format, va_list arguments) noexcept {
  va_list measure;
  // vsnprintf uses up the argument list it is given, so the measuring pass runs on a copy and the
  // original serves the second pass. No argument may point into the holder's own text, which that
  // pass overwrites.
  va_copy(measure, arguments);
  const int needed = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (needed < 0 || !HStrReserveAnsi(holder, needed)) return;
  std::vsnprintf(*holder, size_t(needed) + 1, format, arguments);
}

void HAStrFormat(char** holder, const char* format, ...) noexcept {
  va_list arguments;
  va_start(arguments, format);
  HAStrFormatV(holder, format, arguments);
  va_end(arguments);
}

void HAStrReplaceAll(char** holder, const char* pattern, const char* replacement) noexcept {
  const int32_t length = nHAStrLen(holder), m = Length(pattern), r = Length(replacement);
  if (!length || !m) return;
  // Computes the final length first: "a,b,c" with "," replaced by "--" gives 5 + 2 * (2 - 1) = 7.
  int32_t result = length;
  for (int32_t at = nHAStrFind(holder, pattern, 0); at >= 0; at = nHAStrFind(holder, pattern, at + m)) result += r - m;
  std::string work;
  try {
    // Reserving the whole result here keeps the later appends from allocating, and a failure
    // leaves the text unchanged.
    work.reserve(size_t(result));
  } catch (...) {
    return;
  }
  const char* from = *holder;
  for (const char* at = std::strstr(from, pattern); at; at = std::strstr(from, pattern)) {
    work.append(from, size_t(at - from));
    work.append(replacement ? replacement : "", size_t(r));
    // The search goes on behind the match in the old text, so inserted replacements are not
    // searched again.
    from = at + m;
  }
  work.append(from);
  if (!HStrReserveAnsi(holder, result)) return;
  std::memcpy(*holder, work.c_str(), work.size() + 1);
}

// The result slot is nulled before the source is read, so the two must be different slots. The
// count is cut to what remains: position 4, count 10 of "abcdef" gives "ef". A count of 0 or less
// leaves null.
char** HAStrMid(char* const* source, char** result, int32_t position, int32_t count) noexcept {
  *result = nullptr;
  const int32_t length = nHAStrLen(source);
  if (!length || position < 0 || length < position) return result;
  const int32_t n = count < length - position ? count : length - position;
  if (n > 0) HStrAssignAnsiN(result, *source + position, n);
  return result;
}

char** HAStrLeft(char* const* source, char** result, int32_t n) noexcept { return HAStrMid(source, result, 0, n); }

char** HAStrRight(char* const* source, char** result, int32_t n) noexcept {
  *result = nullptr;
  const int32_t length = nHAStrLen(source);
  if (!n || !length) return result;
  const int32_t take = n < length ? n : length;
  return HAStrMid(source, result, length - take, take);
}
