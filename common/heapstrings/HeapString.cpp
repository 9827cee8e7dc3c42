/*
 * Edits zero-terminated text behind a single owning pointer, with the same templates serving
 * 16-bit and 8-bit units. Reserve resizes the block, and AssignN and AppendN fill it; HStrConcat3
 * builds a new block instead. Searches go through nFind, whose indexes HStrReplace uses in two
 * passes. Since realloc can move the block, a pointer taken from a holder must be read again after
 * a call that changes the text. Nothing here locks, so threads sharing a holder must take turns.
 */
#include "common/heapstrings/HeapString.h"

#include <cstdlib>
#include <cstring>

#include "common/text/FormatWide.h"
#include "common/text/TextCompare.h"
#include "common/text/WideText.h"

namespace {

template <class Char>
int32_t nLength(const Char* text) {
  int32_t n = 0;
  if (text)
    while (text[n]) ++n;
  return n;
}

// Keeps the old units that still fit but writes no terminator, so the caller must store one; n
// does not count it. On failure the old text is lost as well.
template <class Char>
Char* Reserve(Char** holder, int32_t n) {
  if (n < 0) n = 0;
  auto* block = static_cast<Char*>(realloc(*holder, (size_t(n) + 1) * sizeof(Char)));
  if (!block) free(*holder);  // a failed reserve leaves an empty holder
  *holder = block;
  return block;
}

template <class Char>
void Free(Char** holder) {
  free(*holder);
  *holder = nullptr;
}

// Copies at most n units and stops at a terminator. A length of 0 leaves a one-unit buffer with an
// empty text, where Assign would leave a null pointer.
template <class Char>
void AssignN(Char** holder, const Char* text, int32_t n) {
  if (!text) return Free(holder);
  int32_t length = 0;
  while (length < n && text[length]) ++length;
  if (*holder && text >= *holder && text <= *holder + nLength(*holder)) {
    // The text lies in the holder's own buffer: cut in place.
    memmove(*holder, text, size_t(length) * sizeof(Char));
    (*holder)[length] = 0;
    // Shrinking comes last, because it may move the block that text points into.
    Reserve(holder, length);
    return;
  }
  if (!Reserve(holder, length)) return;
  memcpy(*holder, text, size_t(length) * sizeof(Char));
  (*holder)[length] = 0;
}

template <class Char>
void Assign(Char** holder, const Char* text) {
  if (!text || !*text) return Free(holder);
  // The holder's own start is already the result; a pointer further in goes on to AssignN, which
  // moves the tail down.
  if (text == *holder) return;
  AssignN(holder, text, nLength(text));
}

template <class Char>
void AppendN(Char** holder, const Char* text, int32_t n) {
  if (!text || n <= 0) return;
  // The count may include a terminator: "ab" with n 3 has a zero at index 2 and is taken as 2
  // units. The last unit is read first, so n units must be readable.
  if (!text[n - 1]) n = nLength(text) < n ? nLength(text) : n - 1;
  if (n <= 0) return;
  int32_t old = nLength(*holder);
  // The text may lie inside the holder's buffer, which realloc can move.
  Char* copy = nullptr;
  if (*holder && text >= *holder && text <= *holder + old) {
    copy = static_cast<Char*>(malloc(size_t(n) * sizeof(Char)));
    if (!copy) return;
    memcpy(copy, text, size_t(n) * sizeof(Char));
    text = copy;
  }
  if (Reserve(holder, old + n)) {
    memcpy(*holder + old, text, size_t(n) * sizeof(Char));
    (*holder)[old + n] = 0;
  }
  free(copy);
}

}  // namespace

char16_t* HStrReserve(char16_t** holder, int32_t n) { return Reserve(holder, n); }
void HStrFree(char16_t** holder) { Free(holder); }
void HStrAssign(char16_t** holder, const char16_t* text) { Assign(holder, text); }
void HStrAssignN(char16_t** holder, const char16_t* text, int32_t n) { AssignN(holder, text, n); }
void HStrAppendN(char16_t** holder, const char16_t* text, int32_t n) { AppendN(holder, text, n); }

void HStrConcat3(char16_t** holder, const char16_t* a, const char16_t* b, const char16_t* c) {
  int32_t na = nLength(a), nb = nLength(b), nc = nLength(c);
  if (na + nb + nc == 0) return Free(holder);
  auto* result = static_cast<char16_t*>(malloc((size_t(na) + nb + nc + 1) * sizeof(char16_t)));
  // Failure drops the old text too, as in Reserve.
  if (!result) return Free(holder);
  // Built apart, since the parts may lie in the holder's own text.
  memcpy(result, a ? a : u"", size_t(na) * sizeof(char16_t));
  memcpy(result + na, b ? b : u"", size_t(nb) * sizeof(char16_t));
  memcpy(result + na + nb, c ? c : u"", size_t(nc) * sizeof(char16_t));
  result[na + nb + nc] = 0;
  free(*holder);
  *holder = result;
}

void HStrPrepend(char16_t** holder, const char16_t* text) {
  if (!text || !*text) return;
  if (!*holder) return HStrAssign(holder, text);
  // Passing the holder's own text as a part works because HStrConcat3 frees it only after copying.
  HStrConcat3(holder, text, *holder, nullptr);
}

void HStrAppendDot(char16_t** holder) { AppendN(holder, u".", 1); }

// The destination is set before it is read, so it may be uninitialised; one that owns a text must
// be freed first.
void HStrLeft(char16_t* const* source, char16_t** destination, int32_t n) {
  if (!*source || !**source) {
    *destination = nullptr;
    return;
  }
  *destination = nullptr;
  AssignN(destination, *source, n < 0 ? 0 : n);
}

// Answers the length before the cut. An n below 0 or past the end changes nothing, and 0 frees the
// text.
int32_t nHStrTruncate(char16_t** holder, int32_t n) {
  int32_t length = nLength(*holder);
  if (n >= 0 && n <= length && *holder) {
    if (n == 0) Free(holder);
    else {
      (*holder)[n] = 0;
      Reserve(holder, n);
    }
  }
  return length;
}

// "a.b.c" stores "a" and answers "b.c"; without a dot the holder is freed and the whole text comes
// back. The answer points into text, so text must not lie in the holder's own buffer.
const char16_t* pszSplitAtDot(char16_t** holder, const char16_t* text) {
  const char16_t* dot = text;
  while (dot && *dot && *dot != '.') ++dot;
  if (!dot || !*dot) {
    Free(holder);
    return text;
  }
  AssignN(holder, text, int32_t(dot - text));
  return dot + 1;
}

namespace {
// The search begins at start, which may equal the length, but the index answered counts from the
// beginning of the text.
int32_t nFind(const char16_t* text, const char16_t* pattern, int32_t start, bool ignoreCase) {
  int32_t length = nLength(text);
  if (!text || !pattern || start < 0 || start > length) return -1;
  const char16_t* found = ignoreCase ? pszFindNoCase(text + start, pattern) : pszWideFind(text + start, pattern);
  return found ? int32_t(found - text) : -1;
}
}  // namespace

int32_t nHStrFind(char16_t* const* holder, const char16_t* pattern, int32_t start) {
  return nFind(*holder, pattern, start, false);
}

int32_t nHStrFindNoCase(char16_t* const* holder, const char16_t* pattern, int32_t start) {
  return nFind(*holder, pattern, start, true);
}

void HStrReplace(char16_t** holder, const char16_t* pattern, const char16_t* replacement, bool ignoreCase) {
  int32_t patternLength = nLength(pattern), replacementLength = nLength(replacement);
  if (!patternLength || !*holder) return;
  int32_t occurrences = 0;
  // Counts matches that do not overlap, stepping exactly as the copying pass does so that the
  // computed size fits: "aaa" holds "aa" once.
  for (int32_t at = nFind(*holder, pattern, 0, ignoreCase); at >= 0;
       at = nFind(*holder, pattern, at + patternLength, ignoreCase))
    ++occurrences;
  if (!occurrences) return;
  int32_t oldLength = nLength(*holder);
  // "a.b.c" with "." replaced by "::" needs 5 + 2 * (2 - 1) = 7 units.
  int32_t newLength = oldLength + occurrences * (replacementLength - patternLength);
  char16_t onStack[1025];
  char16_t* work = newLength <= 1024 ? onStack
                                     : static_cast<char16_t*>(malloc((size_t(newLength) + 1) * sizeof(char16_t)));
  if (!work) return;
  char16_t* out = work;
  int32_t from = 0;
  // Copies the gap before each match and then the replacement, which is not searched again. The
  // holder is not changed until the work buffer is complete, so pattern and replacement may lie in
  // it.
  for (int32_t at = nFind(*holder, pattern, 0, ignoreCase); at >= 0;
       at = nFind(*holder, pattern, from, ignoreCase)) {
    memcpy(out, *holder + from, size_t(at - from) * sizeof(char16_t));
    out += at - from;
    if (replacementLength) memcpy(out, replacement, size_t(replacementLength) * sizeof(char16_t));
    out += replacementLength;
    from = at + patternLength;
  }
  memcpy(out, *holder + from, size_t(oldLength - from) * sizeof(char16_t));
  work[newLength] = 0;
  if (newLength == 0) Free(holder);
  else if (Reserve(holder, newLength)) memcpy(*holder, work, (size_t(newLength) + 1) * sizeof(char16_t));
  if (work != onStack) free(work);
}

// The index counts from 0, and adjacent separators enclose an empty token: "a,,b" gives "" for 1
// and "b" for 2. Past the last token the answer is false and the destination keeps its text.
bool bHStrExtractToken(char16_t* const* holder, int32_t index, const char16_t* separator, char16_t** destination) {
  const char16_t* text = *holder;
  int32_t separatorLength = nLength(separator);
  if (!text || !*text || index < 0 || !separatorLength) return false;
  for (int32_t i = 0; i < index; ++i) {
    const char16_t* next = pszWideFind(text, separator);
    if (!next) return false;
    text = next + separatorLength;
  }
  const char16_t* end = pszWideFind(text, separator);
  int32_t length = end ? int32_t(end - text) : nLength(text);
  // The length is fixed before anything is written, so the destination may be the same holder.
  AssignN(destination, text, length);
  return true;
}

bool bHStrEqualNoCase(char16_t* const* holder, const char16_t* text) {
  // Null and empty count as equal on either side.
  if (!*holder || !**holder) return !text || !*text;
  return nCompareText(*holder, text ? text : u"", 3) == 0;
}

int32_t HStrFormatV(char16_t** holder, const char16_t* format, va_list arguments) {
  // Counting uses up a copy, since a va_list cannot be read twice.
  va_list counting;
  va_copy(counting, arguments);
  int32_t length = nFormattedLength(format, counting);
  va_end(counting);
  // The old text is given up before formatting, so no argument may point into it.
  if (!Reserve(holder, length)) return -1;
  va_list again;
  // Copied before the first formatting uses up the arguments, because a second one needs a fresh
  // list.
  va_copy(again, arguments);
  int32_t written = nFormatWide(*holder, length + 1, format, arguments);
  // The estimate is an upper bound for the usual conversions; should a
  // conversion need more, the text is formatted again in a larger buffer.
  if (written > length && Reserve(holder, written)) written = nFormatWide(*holder, written + 1, format, again);
  va_end(again);
  // A failed second Reserve has emptied the holder, so the count no longer describes a text.
  return *holder ? written : -1;
}

int32_t HStrFormat(char16_t** holder, const char16_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int32_t result = HStrFormatV(holder, format, arguments);
  va_end(arguments);
  return result;
}

// The pointer is overwritten without being freed, so the holder must not own a text yet.
int32_t HStrNewFormat(char16_t** holder, const char16_t* format, ...) {
  *holder = nullptr;
  va_list arguments;
  va_start(arguments, format);
  int32_t result = HStrFormatV(holder, format, arguments);
  va_end(arguments);
  return result;
}

int32_t HStrAppendFormat(char16_t** holder, const char16_t* format, ...) {
  // Formatting apart lets the arguments point into the holder's text. An empty or failed result
  // leaves the holder unchanged, and the answer counts the formatted units, not the total length.
  char16_t* formatted = nullptr;
  va_list arguments;
  va_start(arguments, format);
  int32_t result = HStrFormatV(&formatted, format, arguments);
  va_end(arguments);
  if (result > 0) AppendN(holder, formatted, result);
  free(formatted);
  return result;
}

// The 8-bit forms run the same templates, so n counts bytes here.
char* HStrReserveAnsi(char** holder, int32_t n) { return Reserve(holder, n); }
void HStrFreeAnsi(char** holder) { Free(holder); }
void HStrAssignAnsi(char** holder, const char* text) { Assign(holder, text); }
void HStrAssignAnsiN(char** holder, const char* text, int32_t n) { AssignN(holder, text, n); }
void HStrAppendAnsiN(char** holder, const char* text, int32_t n) { AppendN(holder, text, n); }
