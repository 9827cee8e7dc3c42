/*
 * Turns stored date and time texts into numbers: a day number, or hundredths of a second since
 * midnight. One template serves both character widths, and the exported functions only choose the
 * width. Fields are cut out by position with nField, which reads short texts without passing their
 * end.
 */
#include "vm/variables/storage/StorageDateText.h"

#include <string_view>

#include "common/datetime/DateTime.h"

namespace {

constexpr int kInvalidDateText = 110;

// The decimal number in characters [nFirst, nFirst + nCount) of the text;
// reading stops at the end of the text or at a character that is no digit.
template <class Ch>
int32_t nField(std::basic_string_view<Ch> text, size_t nFirst, size_t nCount) {
  int32_t n = 0;
  for (size_t i = nFirst; i < nFirst + nCount && i < text.size(); ++i) {
    if (text[i] < Ch('0') || text[i] > Ch('9')) break;
    n = n * 10 + int32_t(text[i] - Ch('0'));
  }
  return n;
}

template <class Ch>
int nDateToDay(const Ch* pszText, int32_t* pnDay) {
  // A view cannot be built from a null pointer, so null is replaced by an empty text, whose fields
  // all read 0.
  std::basic_string_view<Ch> text = pszText ? pszText : std::basic_string_view<Ch>();
  const int32_t nYear = nField(text, 0, 4);
  const int32_t nMonth = nField(text, 4, 2);
  const int32_t nDay = nField(text, 6, 2);
  if (!bIsValidDate(nDay, nMonth, nYear)) return kInvalidDateText;
  *pnDay = nDayNumber(nYear, nMonth, nDay);
  return 0;
}

template <class Ch>
int nTimeToHundredths(const Ch* pszText, int32_t* pnHundredths) {
  std::basic_string_view<Ch> text = pszText ? pszText : std::basic_string_view<Ch>();
  // Seven characters carry a single fraction digit, worth tenths: "1230455" gives 4320000 + 180000
  // + 4500 + 50 = 4504550. With nine characters the last digit is not read, so a fraction of 678
  // counts as 67.
  const int32_t nFraction = text.size() == 7 ? nField(text, 6, 1) * 10 : nField(text, 6, 2);
  *pnHundredths = nField(text, 0, 2) * 360000 + nField(text, 2, 2) * 6000 + nField(text, 4, 2) * 100 + nFraction;
  return 0;
}

}  // namespace

int nDateTextToDay(const char16_t* pszText, int32_t* pnDay) noexcept { return nDateToDay(pszText, pnDay); }
int nDateTextToDayA(const char* pszText, int32_t* pnDay) noexcept { return nDateToDay(pszText, pnDay); }
int nTimeTextToHundredths(const char16_t* pszText, int32_t* pnHundredths) noexcept {
  return nTimeToHundredths(pszText, pnHundredths);
}
int nTimeTextToHundredthsA(const char* pszText, int32_t* pnHundredths) noexcept {
  return nTimeToHundredths(pszText, pnHundredths);
}
