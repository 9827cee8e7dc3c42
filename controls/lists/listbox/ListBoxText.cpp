// Row texts of the list box: their markup (embedded and named values),
// visible and value texts, linear and binary search, typed search, and
// the rows as one multi-line text and back.
#include <algorithm>

#include "common/text/TextCompare.h"
#include "common/text/TextService.h"
#include "controls/lists/listbox/ListBox.h"
#include "platform/Clock.h"

namespace {

constexpr char16_t kEscape = CListBox::kEscape;
constexpr uint32_t kTypedFirstSearch = 0x0A, kTypedNextSearch = 0x2A;
constexpr uint32_t kSearchRaw = 0x4, kSearchRendered = 0x8;
constexpr uint32_t kTextDisplay = 0x2, kTextRendered = 0x4;
// Comparison options: case and accents ignored; the list's default sort
// order; the sort order of texts cut to a length; visible texts compared.
constexpr uint32_t kIgnoreCaseAndAccents = 3, kDefaultSortOptions = 0x10001003, kCaseSensitiveSort = 0x1000;
constexpr uint32_t kPrefixSortOrder = 0x10000000, kCompareVisibleTexts = 0x1000000;
constexpr uint32_t kNoSortOptions = uint32_t(-1);

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

// White space by the library's own character table below 256, the
// no-break space excepted, and the space, line and paragraph separators
// above it.
constexpr char16_t kNoBreakSpace = 0xA0;
bool bSpace(char16_t c) {
  if (c < 256) return c != kNoBreakSpace && (CTextService::BuiltInTables().classes[c] & kClassWhiteSpace);
  return c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// The text between the first ESC code and the next one (the section's
// n-th part for n > 0); false when the section is absent or unclosed.
bool bSection(const std::u16string& text, char16_t code, int part, std::u16string* out) {
  const std::u16string mark{kEscape, code};
  size_t start = text.find(mark);
  if (start == std::u16string::npos) return false;
  for (int i = 0; i <= part; ++i) {
    start += 2;
    const size_t end = text.find(mark, start);
    if (end == std::u16string::npos) return false;
    if (i == part) *out = text.substr(start, end - start);
    start = end;
  }
  return true;
}

// An embedded value: "\0" stands for nothing, "\\" for a backslash, "\n"
// for a line feed.
std::u16string Unescaped(const std::u16string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char16_t next = text[++i];
    if (next == u'n') out += u'\n';
    else if (next != u'0') out += next;
  }
  return out;
}

// The visible text: value sections go, other codes are dropped with
// their letter.
std::u16string Visible(const std::u16string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != kEscape) {
      out += text[i];
      continue;
    }
    const char16_t code = i + 1 < text.size() ? text[i + 1] : 0;
    const int marks = code == u'K' ? 2 : code == u'V' ? 3 : 1;
    const std::u16string mark{kEscape, code};
    size_t end = i;
    for (int m = 1; m < marks && end != std::u16string::npos; ++m) end = text.find(mark, end + 2);
    if (end == std::u16string::npos) break;
    i = end + 1;
  }
  return out;
}

std::u16string TextOfValue(const CTypedValue& value) {
  CTypedValue copy(value);
  const char16_t* text = nullptr;
  return copy.nGetTextW(&text) == 0 && text ? text : u"";
}

}  // namespace

void CListBox::TrimBlanks(std::u16string& text) noexcept {
  size_t end = text.size();
  while (end > 0 && bSpace(text[end - 1])) --end;
  size_t start = 0;
  while (start < end && bSpace(text[start])) ++start;
  text = text.substr(start, end - start);
}

void CListBox::GetRowVisibleText(int32_t row, std::u16string& out, uint32_t markupFlags, bool* hadMarkup) noexcept {
  const std::u16string* text = row < 0 ? nullptr : pszGetRowText(row);
  out = text ? *text : u"";
  const bool markup = out.find(kEscape) != std::u16string::npos;
  if (hadMarkup) *hadMarkup = markup;
  if (markup && !(markupFlags & kMarkupRaw)) out = Visible(out);
}

void CListBox::GetMarkupValue(const std::u16string& text, CTypedValue& out, bool raw, uint32_t) noexcept {
  std::u16string value = text, section;
  if (searchOption && !raw && bSection(text, u'K', 0, &section)) value = Unescaped(section);
  else if (bSection(text, u'V', 1, &section)) value = section;
  if (value.find(kEscape) != std::u16string::npos) value = Visible(value);
  out.SetString(value.c_str());
}

void CListBox::GetMarkupValueText(const std::u16string& text, std::u16string& out, bool raw,
                                  uint32_t markupFlags) noexcept {
  CTypedValue value;
  GetMarkupValue(text, value, raw, markupFlags);
  out = TextOfValue(value);
}

void CListBox::GetRowDisplayText(int32_t row, std::u16string& out) noexcept { GetRowVisibleText(row, out, 0, nullptr); }

void CListBox::GetRowTextByFlags(int32_t row, std::u16string& out, uint32_t flags) noexcept {
  const std::u16string* text = pszGetRowText(row);
  out = text ? *text : u"";
  if (flags & kTextStored) return;
  if (flags & kTextDisplay) GetRowVisibleText(row, out, flags & kTextRendered ? kMarkupRender : 0, nullptr);
  else GetMarkupValueText(out, out, false, flags & kTextRendered ? kMarkupRender : 0);
}

int32_t CListBox::nAddRowsFromText(const std::u16string& text, int32_t row) noexcept {
  std::u16string lines = text;
  for (size_t at; (at = lines.find(u"\r\n")) != std::u16string::npos;) lines.erase(at, 1);
  int32_t added = 0;
  for (size_t start = 0;; ++added) {
    const size_t end = lines.find(u'\n', start);
    const std::u16string piece = lines.substr(start, end == std::u16string::npos ? end : end - start);
    if (row == -1) nAddRowText(piece, 2);
    else nInsertRowText(piece, row + added);
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  RowsChanged();
  return added + 1;
}

// The rows are walked as an enumeration: a browsing list reads every
// record, not only those its cache holds, and keeps its file's place.
std::u16string CListBox::GetAllRowsText(uint32_t flags) noexcept {
  std::u16string all, text;
  if (!BeginEnumeration()) return all;
  try {
    do {
      GetRowTextByFlags(enumeration_.row, text, flags);
      all += enumeration_.row ? u"\r\n" + text : text;
    } while (bNextEnumeratedRow());
  } catch (...) {
    all.clear();
  }
  EndEnumeration();
  return all;
}

std::u16string CListBox::GetSelectedRowsText(uint32_t flags) noexcept {
  std::u16string all, text;
  for (int32_t n = 0, row; (row = nGetSelectedRowInOrder(n)) >= 0; ++n) {
    GetRowTextByFlags(row, text, flags);
    all += n ? u"\r\n" + text : text;
  }
  return all;
}

// Finding rows.

int32_t CListBox::nFindText(const std::u16string& text, uint32_t flags, int32_t first) noexcept {
  if (sorted && !searchOption && !(flags & kSearchRendered) && (flags & kSearchWhole))
    return nBisectText(text, flags, first, false);
  std::u16string wanted = text, rowText;
  if (flags & kSearchTrim) TrimBlanks(wanted);
  const uint32_t options = (flags & kSearchCaseSensitive) ? 0 : kIgnoreCaseAndAccents;
  const int32_t count = nGetRowCount();
  for (int32_t row = std::max(first, 0); row < count; ++row) {
    const std::u16string* stored = pszGetRowText(row);
    if (!stored) continue;
    rowText = *stored;
    if (rowText.find(kEscape) != std::u16string::npos)
      GetMarkupValueText(*stored, rowText, flags & kSearchRaw, flags & kSearchRendered ? kMarkupRender : 0);
    if (flags & kSearchTrim) TrimBlanks(rowText);
    const int32_t compared = (flags & kSearchWhole)
                                 ? nCompareText(rowText.c_str(), wanted.c_str(), options)
                                 : nCompareTextN(rowText.c_str(), wanted.c_str(), int32_t(wanted.size()), options);
    if (compared == 0) return row;
  }
  return -1;
}

uint32_t CListBox::nSortComparisonOptions(uint32_t flags) const noexcept {
  const uint32_t own = uint32_t(nGetSortOptions());
  if (own == kNoSortOptions) return (flags & kSearchCaseSensitive) ? kCaseSensitiveSort : kDefaultSortOptions;
  return (flags & kSearchCaseSensitive) ? own & ~0x14u : own;
}

int32_t CListBox::nCompareSortTexts(const std::u16string& a, const std::u16string& b, uint32_t options) noexcept {
  return nCompareText(a.c_str(), b.c_str(), options & ~kCompareVisibleTexts);
}

int32_t CListBox::nBisectText(const std::u16string& text, uint32_t flags, int32_t first, bool insert) noexcept {
  const uint32_t options = nSortComparisonOptions(flags);
  const bool visible = options & kCompareVisibleTexts;
  // The wanted text and each row text are compared as they are seen.
  const auto seen = [this, visible](const std::u16string& raw) {
    if (visible) return Visible(raw);
    std::u16string shown = raw;
    if (raw.find(kEscape) != std::u16string::npos) GetMarkupValueText(raw, shown, false, 0);
    return shown;
  };
  const std::u16string wanted = seen(text);
  int32_t low = std::max(first, 0), high = nGetRowCount() - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const std::u16string* stored = pszGetRowText(middle);
    const std::u16string rowText = seen(stored ? *stored : u"");
    const int32_t compared =
        (flags & kSearchWhole)
            ? nCompareSortTexts(wanted, rowText, options)
            : nCompareTextN(wanted.c_str(), rowText.c_str(), int32_t(wanted.size()), kPrefixSortOrder);
    if (compared == 0) return middle;
    if (compared < 0) high = middle - 1;
    else low = middle + 1;
  }
  return insert ? low : -1;
}

int32_t CListBox::nFindValue(const CTypedValue& value, uint32_t flags, int32_t first) noexcept {
  CTypedValue copy(value);
  const char16_t* text = nullptr;
  if (copy.nGetTextW(&text) != 0 || !text) return -1;
  if (bBrowsing()) {
    int32_t firstRow = 0;
    // A browsing list seeks its records in the displayed item for a raw search.
    const std::u16string& item = flags & kSearchRaw && !displayedItem.empty() ? displayedItem : browseItem;
    const int32_t row = content_.nSeek(item, copy, CListContent::kSeekGenericMode, &firstRow);
    return row >= 0 && extraFirstRow ? row + 1 : row;
  }
  return nFindText(text, flags, first);
}

int32_t CListBox::nFindRowByValue(const std::u16string& text, uint32_t flags, int32_t first) noexcept {
  CTypedValue value;
  value.SetString(text.c_str());
  return nFindValue(value, flags, first);
}

// Finds a row by its text (after the current row with kSearchAfterCurrent)
// and makes it the selected, current and visible row.
int32_t CListBox::nFindAndSelect(const std::u16string& text, uint32_t flags) noexcept {
  if (text.empty()) return -1;
  const int32_t first = (flags & kSearchAfterCurrent) && !bBrowsing() ? nGetCurrentRow() + 1 : 0;
  LoadRowsUpTo(-1);
  const uint32_t searchFlags = (flags & ~kSearchAfterCurrent) | kSearchRaw | kSearchRendered;
  int32_t row = nFindRowByValue(text, searchFlags, first);
  if (row < 0 && !(flags & kSearchCaseSensitive)) {
    std::u16string swapped = text;
    char16_t& last = swapped.back();
    last = Upper(last) != last ? Upper(last) : (last >= u'A' && last <= u'Z' ? char16_t(last + 32) : last);
    if (swapped != text) row = nFindRowByValue(swapped, searchFlags, first);
  }
  if (row < 0) return -1;
  if (bIsRowLocked(row)) row = nNextRow(row);
  if (row < 0) return -1;
  SetCurrentAndSelect(row);
  return row;
}

int32_t CListBox::TypedSearch(char16_t character) noexcept {
  const uint32_t now = platform::TickCount();
  if (typedOnce_ && now - lastKeyTick_ > kTypedSearchPauseMs) {
    typedPrefix_.clear();
    typedKeys_.clear();
  }
  std::u16string search = typedPrefix_;
  typedKeys_ += character;
  uint32_t flags = kTypedFirstSearch;
  if (search.size() == 1 && Upper(search[0]) == Upper(character) && !bBrowsing()) {
    flags = kTypedNextSearch;
  } else {
    search += character;
  }
  int32_t row = nFindAndSelect(search, flags);
  if (row < 0 && typedKeys_ != search) {
    row = nFindAndSelect(typedKeys_, kTypedFirstSearch);
    if (row >= 0) search = typedKeys_;
  }
  lastKeyTick_ = now;
  typedOnce_ = true;
  if (row < 0) {
    typedPrefix_.clear();
    return -1;
  }
  GetRowVisibleText(row, typedPrefix_, 0, nullptr);
  typedPrefix_.resize(std::min(typedPrefix_.size(), search.size()));
  return bRunSelectionEvent() ? row : -1;
}
