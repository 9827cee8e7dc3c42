/*
 * These functions edit, search and split heap strings, mostly by looking at the text through a
 * view and assigning a newly built result to a holder. Two small overloads turn a null string into
 * an empty view, so the searches need no null checks of their own. The second half works on plain
 * terminated text: it trims, recognises RTF and extracts what stands between markers. The
 * stored-value and named-value readers are built on that extraction, each with its own
 * escape-character marker.
 */
#include "controls/objectmodel/text/HeapStringExtras.h"

#include <string>
#include <string_view>

#include <cstdarg>

#include "common/errors/MessageFormat.h"
#include "common/heapstrings/HeapString.h"
#include "common/values/CTypedValue.h"

namespace {

// The view points into the holder's own string, so it must not be used after that holder is
// assigned or freed.
std::u16string_view View(char16_t* const* holder) { return *holder ? std::u16string_view(*holder) : std::u16string_view(); }
std::u16string_view View(const char16_t* text) { return text ? std::u16string_view(text) : std::u16string_view(); }

void Assign(char16_t** holder, std::u16string_view text) { HStrAssignN(holder, text.data(), int32_t(text.size())); }

// Besides the ASCII white space this covers the no-break space and the ideographic space.
bool bIsSpace(char16_t c) { return c == u' ' || (c >= 9 && c <= 13) || c == 0xA0 || c == 0x3000; }

// Both markers are two characters long, the escape character and a letter; the named-value reader
// counts on that length.
constexpr char16_t kStoredValueMarker[] = u"\033K";
constexpr char16_t kNamedValueMarker[] = u"\033V";

}  // namespace

void HStrAppendChar(char16_t** holder, char16_t character) {
  if (character == 0) {
    if (!*holder) HStrFree(holder);
    return;
  }
  HStrAppendN(holder, &character, 1);
}

void HStrPrependChar(char16_t** holder, char16_t character) {
  // With an empty holder, or with character 0, the front and the end are the same, so appending
  // does the work.
  if (!*holder || character == 0) return HStrAppendChar(holder, character);
  char16_t text[2] = {character, 0};
  HStrPrepend(holder, text);
}

void HStrAppendInt(char16_t** holder, int32_t value) {
  std::string digits = std::to_string(value);
  std::u16string wide(digits.begin(), digits.end());
  HStrAppendN(holder, wide.data(), int32_t(wide.size()));
}

// A start outside the text or a count below 1 frees the result. "abcdef" from 4 with count 5 gives
// "ef", because the view cuts the count at the end.
void HStrMid(char16_t* const* holder, char16_t** out, int32_t start, int32_t count) {
  std::u16string_view text = View(holder);
  if (start < 0 || count <= 0 || size_t(start) >= text.size()) return HStrFree(out);
  Assign(out, text.substr(size_t(start), size_t(count)));
}

void HStrFrom(char16_t* const* holder, char16_t** out, int32_t start) {
  std::u16string_view text = View(holder);
  if (start < 0 || size_t(start) >= text.size()) return HStrFree(out);
  Assign(out, text.substr(size_t(start)));
}

void HStrLastChar(char16_t* const* holder, char16_t** out) {
  std::u16string_view text = View(holder);
  if (text.empty()) return HStrFree(out);
  Assign(out, text.substr(text.size() - 1));
}

int32_t nHStrFindChar(char16_t* const* holder, char16_t character) {
  size_t at = View(holder).find(character);
  return at == std::u16string_view::npos ? -1 : int32_t(at);
}

int32_t nHStrFindLast(char16_t* const* holder, const char16_t* text) {
  std::u16string_view string = View(holder), pattern = View(text);
  // Without this check an empty pattern would be found at the end of the string instead of being
  // reported as -1.
  if (string.empty() || pattern.empty()) return -1;
  size_t at = string.rfind(pattern);
  return at == std::u16string_view::npos ? -1 : int32_t(at);
}

int32_t nHStrCount(char16_t* const* holder, const char16_t* text) {
  std::u16string_view string = View(holder), pattern = View(text);
  // An empty pattern would match without moving forward, and the loop would not end.
  if (pattern.empty()) return 0;
  int32_t count = 0;
  // Stepping over the whole match keeps occurrences apart: "aa" is counted twice in "aaaa".
  for (size_t at = string.find(pattern); at != std::u16string_view::npos; at = string.find(pattern, at + pattern.size()))
    ++count;
  return count;
}

bool bHStrEqual(char16_t* const* holder, const char16_t* text) { return View(holder) == View(text); }

// The search goes on behind each match in the old text, so inserted text is not searched again:
// "a" replaced by "aa" turns "aab" into "aaaab". The result is built apart because the views point
// into the holder until the final assignment.
void HStrReplaceAll(char16_t** holder, const char16_t* text, const char16_t* replacement) {
  std::u16string_view string = View(holder), pattern = View(text), with = View(replacement);
  if (pattern.empty() || string.find(pattern) == std::u16string_view::npos) return;
  std::u16string result;
  size_t from = 0;
  for (size_t at = string.find(pattern); at != std::u16string_view::npos; at = string.find(pattern, from)) {
    result.append(string.substr(from, at - from)).append(with);
    from = at + pattern.size();
  }
  result.append(string.substr(from));
  Assign(holder, result);
}

// A start equal to the length appends, and a count beyond the end removes the rest. "abcdef" with
// start 2, count 3 and "X" becomes "abXf". An empty string stays as it is.
void HStrReplaceRange(char16_t** holder, int32_t start, int32_t count, const char16_t* text) {
  std::u16string_view string = View(holder);
  if (string.empty() || start < 0 || size_t(start) > string.size() || count < 0) return;
  std::u16string result(string.substr(0, size_t(start)));
  result.append(View(text));
  if (size_t(start) + size_t(count) < string.size()) result.append(string.substr(size_t(start) + size_t(count)));
  Assign(holder, result);
}

// Adjacent separators enclose an empty field, which is still found: field 2 of "a;b;;c" is empty
// and gives true. When there are too few fields the result is false and out is left alone.
bool bHStrFieldByChar(char16_t* const* holder, int32_t index, char16_t separator, char16_t** out) {
  std::u16string_view text = View(holder);
  if (text.empty() || index < 0) return false;
  size_t from = 0;
  for (int32_t field = 0; field < index; ++field) {
    size_t at = text.find(separator, from);
    if (at == std::u16string_view::npos) return false;
    from = at + 1;
  }
  // For the last field the search gives npos; the length is then far too large and is cut at the
  // end of the text.
  Assign(out, text.substr(from, text.find(separator, from) - from));
  return true;
}

// The receiver gets pointers into the holder's string with a length and no terminator, so it must
// not change that string during the walk. "a,b," split at "," gives "a", "b" and an empty third
// field; an empty separator gives the whole text as field 0.
void HStrForEachMatch(char16_t* const* holder, const char16_t* separator, IFieldReceiver& receiver) {
  std::u16string_view text = View(holder), cut = View(separator);
  size_t from = 0;
  int32_t index = 0;
  if (!cut.empty())
    for (size_t at = text.find(cut); at != std::u16string_view::npos; at = text.find(cut, from)) {
      if (!receiver.TakeField(index++, text.data() + from, int32_t(at - from))) return;
      from = at + cut.size();
    }
  receiver.TakeField(index, text.data() + from, int32_t(text.size() - from));
}

int32_t HStrFormatMessage(char16_t** holder, const char16_t* format, ...) {
  if (!format) return 0;
  va_list arguments;
  va_start(arguments, format);
  int32_t done = 0;
  try {
    // Formatting finishes before the holder is touched, so an insert may point to the holder's
    // present text. Exceptions are caught here so that va_end still runs.
    std::u16string text = FormatMessageInserts(format, arguments);
    Assign(holder, text);
    done = 1;
  } catch (...) {
  }
  va_end(arguments);
  return done;
}

// Conversion changes the value itself, and is tried when the direct request fails or gives no
// text. The length counts characters up to the terminator, may be null, and is not set on an
// error.
int32_t nGetString(CTypedValue& value, const char16_t** text, uint32_t* length) {
  *text = nullptr;
  if (value.nGetTextW(text) != 0 || !*text) {
    int32_t code = value.nConvert(kTypeString, 0, nullptr);
    if (code != 0) return code;
    if (value.nGetTextW(text) != 0 || !*text) return kResultNotConvertible;
  }
  if (length) *length = uint32_t(View(*text).size());
  return 0;
}

void TrimSpaces(char16_t* text) {
  if (!text) return;
  size_t length = View(text).size();
  while (length > 0 && bIsSpace(text[length - 1])) --length;
  text[length] = 0;
  size_t lead = 0;
  while (lead < length && bIsSpace(text[lead])) ++lead;
  // The regions overlap, hence a move and not a copy; the extra character carries the terminator
  // along.
  if (lead) std::char_traits<char16_t>::move(text, text + lead, length - lead + 1);
}

bool bIsRtf(const char16_t* text) {
  std::u16string_view head = View(text).substr(0, 6);
  if (head.size() < 6) return false;
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
  std::u16string folded;
  for (char16_t c : head) folded.push_back(lower(c));
  return folded == u"{\\rtf1" || folded == u"{\\rtf{";
}

// The end marker is sought behind the start marker, so both may be the same text. When either is
// missing, out is not changed.
bool bExtractBetween(const char16_t* text, char16_t** out, const char16_t* start, const char16_t* end) {
  std::u16string_view string = View(text), open = View(start), close = View(end);
  size_t first = string.find(open);
  if (first == std::u16string_view::npos) return false;
  first += open.size();
  size_t last = string.find(close, first);
  if (last == std::u16string_view::npos) return false;
  Assign(out, string.substr(first, last - first));
  return true;
}

bool bGetStoredValueText(const char16_t* text, char16_t** out) {
  char16_t* raw = nullptr;
  if (!bExtractBetween(text, &raw, kStoredValueMarker, kStoredValueMarker)) return false;
  std::u16string value;
  for (std::u16string_view rest = View(raw); !rest.empty();) {
    char16_t c = rest.front();
    rest.remove_prefix(1);
    // A backslash at the very end has no partner and is kept as a character. Unknown pairs further
    // down keep both characters, so "\q" stays "\q".
    if (c != u'\\' || rest.empty()) {
      value.push_back(c);
      continue;
    }
    char16_t next = rest.front();
    rest.remove_prefix(1);
    if (next == u'0') value.push_back(0);
    else if (next == u'\\') value.push_back(u'\\');
    else if (next == u'n') value.push_back(u'\n');
    else value.append({c, next});
  }
  HStrFree(&raw);
  HStrFree(out);
  // A value holding character 0 keeps its whole length.
  HStrAssignN(out, value.data(), int32_t(value.size()));
  return true;
}

// Writing M for the marker, "MaM;MaMM5M" first gives the name "a"; the second "MaM" is then found,
// and the "5" between the next two markers is appended, so out becomes "a5". A name without a
// later value still gives true, with the name alone.
bool bGetNamedValue(const char16_t* text, char16_t** out) {
  if (!bExtractBetween(text, out, kNamedValueMarker, kNamedValueMarker)) return false;
  std::u16string_view string = View(text);
  std::u16string tag = std::u16string(kNamedValueMarker) + std::u16string(View(out)) + kNamedValueMarker;
  // Skips the length of two markers and the name, so a tag at the very start of the text does not
  // find itself.
  size_t named = string.find(tag, 2 * 2 + View(out).size());
  if (named == std::u16string_view::npos) return true;
  char16_t* value = nullptr;
  std::u16string after(string.substr(named + tag.size()));
  if (bExtractBetween(after.c_str(), &value, kNamedValueMarker, kNamedValueMarker)) {
    std::u16string_view v = View(&value);
    HStrAppendN(out, v.data(), int32_t(v.size()));
  }
  HStrFree(&value);
  return true;
}

bool bGetStoredValue(const char16_t* text, CTypedValue* value) {
  char16_t* stored = nullptr;
  if (!bGetStoredValueText(text, &stored)) return false;
  // An empty stored text can leave a null string, which is passed on as an empty one.
  value->SetString(stored ? stored : u"");
  HStrFree(&stored);
  return true;
}
