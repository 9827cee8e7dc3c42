/*
 * Trims, compares and classifies cell texts for the tables, keeping no state of its own. The value
 * trimmers test the type first, copy the text out of the value, and write it back only when a
 * space is really removed. No trimmer asks for the application's option itself, so a caller that
 * must respect it calls bTrimOptionOn first.
 */
#include "controls/tables/text/CellTextRules.h"

#include <charconv>

#include "common/text/TextCompare.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/standard/tablecolumn/TableColumn.h"

namespace tabletext {

namespace {

// The library's loose order (case and accents aside) and its exact-case one.
constexpr uint32_t kLooseOrder = 0x10000001, kExactCaseOrder = 0x10000000;

}  // namespace

void TrimTrailingSpaces(std::u16string& text) noexcept {
  // With no character other than a space, everything is erased; otherwise the cut falls just after
  // the last one kept: "ab  " finds index 1 and erases from 2.
  const size_t end = text.find_last_not_of(u' ');
  text.erase(end == std::u16string::npos ? 0 : end + 1);
}

bool bTrimOptionOn() noexcept {
  const CApplication* application = pTheApplication();
  return application && application->bTrimTrailingBlanks;
}

// The number is meaningful only when the answer is true: "12-3" passes the character test, stores
// 12, then fails because the parse stopped before the end.
bool bReadNumber(const std::u16string& text, double* number) noexcept {
  if (text.empty() || text.size() > 64) return false;
  std::string narrow;
  for (const char16_t c : text) {
    // This also keeps out "inf" and "nan", which from_chars would accept, and makes the narrowing
    // to char lossless.
    if ((c < u'0' || c > u'9') && c != u'-' && c != u'+' && c != u'.') return false;
    narrow += char(c);
  }
  // One sign at most: "+-3" is no number.
  if (narrow[0] == '+' && narrow.size() > 1 && narrow[1] == '-') return false;
  const char* end = narrow.data() + narrow.size();
  // from_chars takes a leading minus but no plus, so the plus is stepped over.
  const char* first = narrow.data() + (narrow[0] == '+' ? 1 : 0);
  const auto [last, failure] = std::from_chars(first, end, *number, std::chars_format::fixed);
  return failure == std::errc() && last == end;
}

std::u16string WithoutLeadingBlanks(const std::u16string& text) {
  const size_t first = text.find_first_not_of(u' ');
  return first == std::u16string::npos ? std::u16string() : text.substr(first);
}

bool bMatches(const std::u16string& text, const std::u16string& wanted, uint32_t match) {
  const int32_t length = int32_t(wanted.size());
  switch (match) {
    case kMatchStarts: return nCompareTextN(text.c_str(), wanted.c_str(), length, kLooseOrder) == 0;
    case kMatchEqual: return nCompareText(text.c_str(), wanted.c_str(), kLooseOrder) == 0;
    case kMatchStartsExactCase: return nCompareTextN(text.c_str(), wanted.c_str(), length, kExactCaseOrder) == 0;
    // Any other code, such as 2, matches nothing.
    default: return false;
  }
}

bool bIsTextType(uint16_t type) noexcept { return type <= 0xff && IsTextTypeCode(type); }

bool bIsNumberType(uint16_t type) noexcept { return type >= 2 && type <= 15; }

void TrimValueLeft(CTypedValue& value) noexcept {
  // A null value stays null instead of becoming an empty text.
  if (!bIsTextType(value.nLowType()) || value.bIsNull()) return;
  const std::u16string text = CTableColumn::TextOf(value);
  if (!text.empty() && text.front() == u' ') value.SetString(WithoutLeadingBlanks(text).c_str());
}

void TrimValueRight(CTypedValue& value) noexcept {
  if (!bIsTextType(value.nLowType()) || value.bIsNull()) return;
  std::u16string text = CTableColumn::TextOf(value);
  if (text.empty() || text.back() != u' ') return;
  TrimTrailingSpaces(text);
  value.SetString(text.c_str());
}

int32_t nReplaceCharWithUnderscore(std::u16string& text, char16_t character) noexcept {
  // Replacing "_" by itself would count changes that change nothing.
  if (character == u'_') return 0;
  int32_t replaced = 0;
  for (char16_t& c : text)
    if (c == character) {
      c = u'_';
      ++replaced;
    }
  return replaced;
}

}  // namespace tabletext
