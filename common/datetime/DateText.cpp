/*
 * Converts dates, times and durations to and from digit texts with fixed positions: eight digits
 * for a date, nine for a time, and for a duration an optional sign and the days before nine time
 * digits. The work is done by templates shared by char and char16_t, and most public functions
 * just choose the character type. Writing rests on PutDigits, reading on nReadInteger, mostly
 * through nSubstringValue, which turns missing fields into 0. Few readers check ranges;
 * bParseDateText is the strict one.
 */
#include "common/datetime/DateText.h"

#include <type_traits>

#include "common/strings/CRefString.h"

namespace {

constexpr int64_t kMsPerHour = 3600000;
constexpr int64_t kMsPerMinute = 60000;
constexpr int64_t kMsPerSecond = 1000;
// One digit for the days and nine for the time, without the sign.
constexpr uint32_t kDurationMinLength = 10;
// Room for a sign, 14 digits of days and the nine time digits.
constexpr uint32_t kDurationMaxRead = 24;
constexpr uint32_t kFirstDurationLetterMessage = 28577;

template <typename Char>
int32_t nLength(const Char* p) {
  int32_t n = 0;
  // A null text counts as empty, which the callers rely on.
  if (p)
    while (p[n]) ++n;
  return n;
}

bool bIsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Writes n digits of value (zero-padded, most significant first).
template <typename Char>
void PutDigits(Char* p, uint32_t nValue, int32_t n) {
  // Higher digits are lost: 1234 written in two places gives 34.
  for (int32_t i = n - 1; i >= 0; --i) {
    p[i] = static_cast<Char>('0' + nValue % 10);
    nValue /= 10;
  }
}

// Reads characters the way atoi does: spaces, a sign, then digits.
template <typename Char>
int64_t nReadInteger(const Char* p, int32_t n) {
  int32_t i = 0;
  while (i < n && p[i] == ' ') ++i;
  bool bNegative = false;
  if (i < n && (p[i] == '-' || p[i] == '+')) bNegative = p[i++] == '-';
  // Unsigned, so that a long run of digits wraps around instead of overflowing a signed value.
  uint64_t nValue = 0;
  // Stops at the first character that is no digit, so 12x4 reads as 12. Leading spaces and the
  // sign use up part of the n characters.
  for (; i < n && bIsDigit(static_cast<char16_t>(p[i])); ++i) nValue = nValue * 10 + static_cast<uint64_t>(p[i] - '0');
  return static_cast<int64_t>(bNegative ? 0 - nValue : nValue);
}

// Reads the n characters at nStart as a number. A field that doesn't fit in the text gives 0,
// unless bAllowShort is set and at least one character of it is present.
template <typename Char>
int32_t nSubstringValue(const Char* pText, int32_t nStart, int32_t n, bool bAllowShort) {
  const int32_t nTextLength = nLength(pText);
  if (nTextLength == 0 || nStart < 0 || n <= 0) return 0;
  if (nStart + n <= nTextLength) return static_cast<int32_t>(nReadInteger(pText + nStart, n));
  if (!bAllowShort || nStart >= nTextLength) return 0;
  const int32_t nPresent = nTextLength - nStart;
  int32_t nValue = static_cast<int32_t>(nReadInteger(pText + nStart, nPresent));
  // Missing digits count as zeros on the right: 1 read as a field of three gives 100.
  for (int32_t i = nPresent; i < n; ++i) nValue *= 10;
  return nValue;
}

// Writes the first n digits of YYYYMMDD, so 6 gives year and month. The buffer needs n + 1
// characters, at most nine.
template <typename Char>
void FormatDate(Char* p, int32_t nYear, int32_t nMonth, int32_t nDay, uint32_t n) {
  Char digits[8];
  PutDigits(digits, static_cast<uint32_t>(nYear), 4);
  PutDigits(digits + 4, static_cast<uint32_t>(nMonth), 2);
  PutDigits(digits + 6, static_cast<uint32_t>(nDay), 2);
  if (n > 8) n = 8;
  for (uint32_t i = 0; i < n; ++i) p[i] = digits[i];
  p[n] = 0;
}

// Writes HHMMSS and three digits of milliseconds; the buffer must hold ten characters.
template <typename Char>
void FormatTime(Char* p, int32_t nHours, int32_t nMinutes, int32_t nSeconds, int32_t nMs) {
  PutDigits(p, static_cast<uint32_t>(nHours), 2);
  PutDigits(p + 2, static_cast<uint32_t>(nMinutes), 2);
  PutDigits(p + 4, static_cast<uint32_t>(nSeconds), 2);
  PutDigits(p + 6, static_cast<uint32_t>(nMs), 3);
  p[9] = 0;
}

// Splits milliseconds since midnight: 3723004 gives 010203004.
template <typename Char>
void FormatTimeOfDayDigits(Char* p, uint32_t nTimeMs) {
  FormatTime(p, static_cast<int32_t>(nTimeMs / kMsPerHour), static_cast<int32_t>(nTimeMs / kMsPerMinute % 60),
             static_cast<int32_t>(nTimeMs / kMsPerSecond % 60), static_cast<int32_t>(nTimeMs % kMsPerSecond));
}

template <typename Char>
void FormatDateTime(const SDateTime& value, Char* p) {
  FormatDate(p, value.date.nYear, value.date.nMonth, value.date.nDay, 8);
  // The time's first digit replaces the terminator written after the date, which joins the two
  // into one text of 17 digits.
  FormatTimeOfDayDigits(p + 8, value.nTimeMs);
}

// Checks nothing: 202403 gives year 2024, month 3 and day 0, and it is left to the caller to
// reject that.
template <typename Char>
void ReadDate(SPackedDate* pDate, const Char* pText) {
  pDate->nYear = static_cast<uint16_t>(nSubstringValue(pText, 0, 4, false));
  pDate->nMonth = static_cast<uint8_t>(nSubstringValue(pText, 4, 2, false));
  pDate->nDay = static_cast<uint8_t>(nSubstringValue(pText, 6, 2, false));
}

// Expects HHMMSS and milliseconds from the start of pText. Hours, minutes and seconds must be
// complete to count, so 123 reads as 12 hours and no minutes.
template <typename Char>
void ReadTime(SDateTime* pValue, const Char* pText) {
  const int64_t nHours = nSubstringValue(pText, 0, 2, false);
  const int64_t nMinutes = nSubstringValue(pText, 2, 2, false);
  const int64_t nSeconds = nSubstringValue(pText, 4, 2, false);
  // A shorter millisecond tail is scaled: "12" reads as 120.
  const int64_t nMs = nSubstringValue(pText, 6, 3, true);
  pValue->nTimeMs = static_cast<uint32_t>((nHours * 3600 + nMinutes * 60 + nSeconds) * 1000 + nMs);
}

template <typename Char>
void ReadDateTime(SDateTime* pValue, const Char* pText) {
  // A text with no time part then means midnight.
  pValue->nTimeMs = 0;
  ReadDate(&pValue->date, pText);
  // The length test also keeps the pointer from being moved past the end of a short text.
  if (nLength(pText) > static_cast<int32_t>(kDateTextLength)) ReadTime(pValue, pText + kDateTextLength);
}

// Copies at most nMax characters of a string's text, terminated.
template <typename Char>
void CopyPrefix(Char* pOut, const Char* pText, uint32_t nAvailable, uint32_t nMax) {
  const uint32_t n = nAvailable < nMax ? nAvailable : nMax;
  uint32_t i = 0;
  // Stops at a zero inside the string as well, and a null text gives an empty one. pOut needs nMax
  // + 1 characters.
  for (; pText && i < n && pText[i]; ++i) pOut[i] = pText[i];
  pOut[i] = 0;
}

// Compares just the length both texts share, so 20240315 equals 20240315120000000. An empty or
// null text is the exception: it comes before any other and equals just another empty one.
template <typename Char>
int nCompareTexts(const Char* a, const Char* b) {
  const int32_t nA = nLength(a), nB = nLength(b);
  if (nA == 0 || nB == 0) return nA == nB ? 0 : (nA == 0 ? -1 : 1);
  const int32_t n = nA < nB ? nA : nB;
  for (int32_t i = 0; i < n; ++i) {
    // Without the unsigned type, char values above 127 would sort before the digits where char is
    // signed.
    const auto cA = static_cast<std::make_unsigned_t<Char>>(a[i]);
    const auto cB = static_cast<std::make_unsigned_t<Char>>(b[i]);
    if (cA != cB) return cA < cB ? -1 : 1;
  }
  return 0;
}

// Overwrites one field of a nine-digit time text in place; pText must hold ten characters.
template <typename Char>
void SetTimeField(Char* pText, int32_t nPosition, int32_t n, int32_t nValue) {
  // A field reaching position 10 or beyond asks for the rest to be cleared: position 4 with length
  // 6 zeroes seconds and milliseconds. The normal fields end at 9 at the latest, as the
  // milliseconds do with 6 + 3.
  if (nPosition + n >= 10) {
    for (int32_t i = nPosition; i < 9; ++i) pText[i] = '0';
  } else {
    PutDigits(pText + nPosition, static_cast<uint32_t>(nValue), n);
  }
  pText[9] = 0;
}

// The duration's text in the millisecond or hundredths form into a buffer
// of kDurationTextSize characters; answers the length.
uint32_t nDurationDigits(int64_t nDuration, EDurationForm form, char* pOut) {
  // Negating in unsigned arithmetic also gives the right magnitude for the smallest int64_t, which
  // has no positive counterpart.
  uint64_t nMagnitude = nDuration < 0 ? 0 - static_cast<uint64_t>(nDuration) : static_cast<uint64_t>(nDuration);
  // Hundredths are rounded on the whole magnitude so that a carry reaches
  // the seconds instead of giving a three-digit field.
  const uint64_t nUnitsPerSecond = form == kDurationFormHundredths ? 100 : 1000;
  // 1995 ms become 200 hundredths, which the division below turns into 2 seconds and a fraction of
  // 00.
  if (form == kDurationFormHundredths) nMagnitude = nMagnitude / 10 + (nMagnitude % 10 >= 5 ? 1 : 0);
  const uint64_t nFraction = nMagnitude % nUnitsPerSecond;
  const uint64_t nSeconds = nMagnitude / nUnitsPerSecond;
  char days[24];
  int32_t nDayDigits = 0;
  // Collects the digits of the day count from the last to the first, to be written in reverse
  // below. The second condition gives a duration under one day its single 0.
  for (uint64_t nDays = nSeconds / 86400; nDays != 0 || nDayDigits == 0; nDays /= 10)
    days[nDayDigits++] = static_cast<char>('0' + nDays % 10);
  uint32_t n = 0;
  if (nDuration < 0) pOut[n++] = '-';
  while (nDayDigits > 0) pOut[n++] = days[--nDayDigits];
  // In the milliseconds form 90061001 ms give 1 for the day, 010101 for the time and 001, together
  // 1010101001.
  PutDigits(pOut + n, static_cast<uint32_t>(nSeconds / 3600 % 24), 2);
  PutDigits(pOut + n + 2, static_cast<uint32_t>(nSeconds / 60 % 60), 2);
  PutDigits(pOut + n + 4, static_cast<uint32_t>(nSeconds % 60), 2);
  n += 6;
  const int32_t nFractionDigits = form == kDurationFormHundredths ? 2 : 3;
  PutDigits(pOut + n, static_cast<uint32_t>(nFraction), nFractionDigits);
  n += static_cast<uint32_t>(nFractionDigits);
  pOut[n] = 0;
  return n;
}

// Answers 0, or 112 with *pDuration untouched when fewer than ten characters follow the sign. Null
// text ends the same way.
template <typename Char>
int nParseDuration(int64_t* pDuration, const Char* pText) {
  static const Char kEmpty[1] = {0};
  const Char* p = pText ? pText : kEmpty;
  bool bNegative = false;
  const auto c = static_cast<char16_t>(*p);
  // The second character in each test is the full-width form of the sign.
  if (c == u'+' || c == u'\uFF0B') {
    ++p;
  } else if (c == u'-' || c == u'\uFF0D') {
    bNegative = true;
    ++p;
  }
  const int32_t n = nLength(p);
  if (n < static_cast<int32_t>(kDurationMinLength)) return 112;
  // The last nine characters are the time and all before them the days, so 12010203004 means 12
  // days, 1 hour, 2 minutes, 3 seconds and 4 ms. The fields have no upper limit: 25 hours simply
  // add up to a day and an hour.
  const int32_t nDays = n - 9;
  const uint64_t nTotal = static_cast<uint64_t>(nReadInteger(p, nDays)) * kMsPerDay +
                          static_cast<uint64_t>(nReadInteger(p + nDays, 2) * kMsPerHour +
                                                nReadInteger(p + nDays + 2, 2) * kMsPerMinute +
                                                nReadInteger(p + nDays + 4, 2) * kMsPerSecond +
                                                nReadInteger(p + nDays + 6, 3));
  *pDuration = static_cast<int64_t>(bNegative ? 0 - nTotal : nTotal);
  return 0;
}

}  // namespace

void FormatDateDigits(char16_t* pBuffer, int32_t nYear, int32_t nMonth, int32_t nDay, uint32_t n) noexcept {
  FormatDate(pBuffer, nYear, nMonth, nDay, n);
}
void FormatDateDigitsA(char* pBuffer, int32_t nYear, int32_t nMonth, int32_t nDay, uint32_t n) noexcept {
  FormatDate(pBuffer, nYear, nMonth, nDay, n);
}
void FormatDateYYYYMMDD(char16_t* pBuffer, SPackedDate date) noexcept {
  FormatDate(pBuffer, date.nYear, date.nMonth, date.nDay, 8);
}
void FormatDateTextA(char* pBuffer, SPackedDate date) noexcept {
  FormatDate(pBuffer, date.nYear, date.nMonth, date.nDay, 8);
}
void FormatTimeTextW(char16_t* pBuffer, int32_t nHours, int32_t nMinutes, int32_t nSeconds, int32_t nMs) noexcept {
  FormatTime(pBuffer, nHours, nMinutes, nSeconds, nMs);
}
void FormatTimeText(char* pBuffer, int32_t nHours, int32_t nMinutes, int32_t nSeconds, int32_t nMs) noexcept {
  FormatTime(pBuffer, nHours, nMinutes, nSeconds, nMs);
}
void FormatTimeOfDay(char* pBuffer, uint32_t nTimeMs) noexcept { FormatTimeOfDayDigits(pBuffer, nTimeMs); }
void FormatDateTimeDigits(const SDateTime& value, char16_t* pBuffer) noexcept { FormatDateTime(value, pBuffer); }

// Answers what the string's assignment returns. The narrow or wide text is chosen by kDateFlagWide
// alone, so reading it back needs the same flag.
int nDateTimeToRefString(const SDateTime& value, CRefString* pString, uint32_t nFlags) noexcept {
  if (nFlags & kDateFlagWide) {
    char16_t text[kDateTimeTextLength + 1];
    FormatDateTime(value, text);
    return pString->nAssignWide(text, kDateTimeTextLength);
  }
  char text[kDateTimeTextLength + 1];
  FormatDateTime(value, text);
  return pString->nAssignAnsi(text, kDateTimeTextLength);
}

void TextToDate(SPackedDate* pDate, const char* pText) noexcept { ReadDate(pDate, pText); }
void TextToDate(SPackedDate* pDate, const char16_t* pText) noexcept { ReadDate(pDate, pText); }
void TextToTime(SDateTime* pValue, const char* pText) noexcept { ReadTime(pValue, pText); }
void TextToTime(SDateTime* pValue, const char16_t* pText) noexcept { ReadTime(pValue, pText); }
void TextToDateTime(SDateTime* pValue, const char16_t* pText) noexcept { ReadDateTime(pValue, pText); }

// Answers 0 whatever the text holds; missing or unreadable fields become 0, so the result needs
// its own check.
int nRefStringToDateTime(SDateTime* pValue, const CRefString& string, uint32_t nFlags) noexcept {
  if (nFlags & kDateFlagWide) {
    char16_t text[kDateTimeTextLength + 1] = {};
    // Characters beyond a full date and time are ignored, and a shorter text stays terminated.
    CopyPrefix(text, string.pszGet(), string.nWideLength(), kDateTimeTextLength);
    ReadDateTime(pValue, text);
  } else {
    char text[kDateTimeTextLength + 1] = {};
    CopyPrefix(text, string.pszGetA(), string.nByteLength(), kDateTimeTextLength);
    ReadDateTime(pValue, text);
  }
  return 0;
}

void FormatDurationText(int64_t nDuration, char16_t* pBuffer, EDurationForm form, uint32_t nBufferSize) noexcept {
  // With no room for even the terminator, nothing is written, and nBufferSize - 1 below can't wrap
  // around.
  if (nBufferSize == 0) return;
  char text[kDurationTextSize];
  const uint32_t n = nDurationDigits(nDuration, form, text);
  // A text that is too long loses its last characters, so a cut duration can't be read back as the
  // same value.
  const uint32_t nCopy = n < nBufferSize - 1 ? n : nBufferSize - 1;
  for (uint32_t i = 0; i < nCopy; ++i) pBuffer[i] = static_cast<char16_t>(text[i]);
  pBuffer[nCopy] = 0;
}

int nDurationToRefString(int64_t nDuration, CRefString* pString, uint32_t nFlags) noexcept {
  char text[kDurationTextSize];
  const uint32_t n = nDurationDigits(nDuration, kDurationFormMs, text);
  if (!(nFlags & kDateFlagWide)) return pString->nAssignAnsi(text, static_cast<int32_t>(n));
  char16_t wide[kDurationTextSize];
  // Runs up to and including n to copy the terminator.
  for (uint32_t i = 0; i <= n; ++i) wide[i] = static_cast<char16_t>(text[i]);
  return pString->nAssignWide(wide, static_cast<int32_t>(n));
}

int ParseDurationText(int64_t* pDuration, const char16_t* pText) noexcept { return nParseDuration(pDuration, pText); }

int nRefStringToDuration(int64_t* pDuration, const CRefString& string, uint32_t nFlags) noexcept {
  if (nFlags & kDateFlagWide) {
    char16_t text[kDurationMaxRead + 1] = {};
    CopyPrefix(text, string.pszGet(), string.nWideLength(), kDurationMaxRead);
    return nParseDuration(pDuration, text);
  }
  char text[kDurationMaxRead + 1] = {};
  CopyPrefix(text, string.pszGetA(), string.nByteLength(), kDurationMaxRead);
  return nParseDuration(pDuration, text);
}

// Takes the letters for days, hours, minutes, seconds and milliseconds, in that order, from five
// consecutive messages. A letter whose message can't be loaded keeps its default, as do all five
// when pLoad is null.
void ParseDurationByMask(int64_t* pDuration, const char16_t* pText, PFN_nLoadMessageText pLoad) noexcept {
  char16_t letters[5] = {u'J', u'H', u'M', u'S', u'L'};
  for (uint32_t i = 0; i < 5 && pLoad; ++i) {
    char16_t text[5] = {};
    if (pLoad(kFirstDurationLetterMessage + i, text, 5) > 0) letters[i] = text[0];
  }
  ParseDurationByPattern(pDuration, pText, u"JHHMMSSLLL", letters);
}

// Reads pattern and text from right to left, because the day count at the front has no fixed
// width. The entries of letters stand for days, hours, minutes, seconds and milliseconds, in the
// order of kUnit.
void ParseDurationByPattern(int64_t* pDuration, const char16_t* pText, const char16_t* pPattern,
                            const char16_t letters[5]) noexcept {
  constexpr int64_t kUnit[5] = {kMsPerDay, kMsPerHour, kMsPerMinute, kMsPerSecond, 1};
  int32_t iMask = nLength(pPattern) - 1;
  int32_t iText = nLength(pText);  // characters before iText are still unread
  uint64_t nTotal = 0;
  bool bNegative = false;
  // Ends when either side runs out, so units the text is too short for add nothing.
  while (iMask >= 0 && iText > 0) {
    int32_t nLetter = 0;
    while (nLetter < 5 && letters[nLetter] != pPattern[iMask]) ++nLetter;
    // Any other pattern character stands for one character of the text, whatever that is. A + in
    // the pattern marks the place of the sign, and a minus found there makes the result negative.
    if (nLetter == 5) {
      if (pPattern[iMask] == u'+' && pText[iText - 1] == u'-') bNegative = true;
      --iMask;
      --iText;
      continue;
    }
    // A run of the same letter, at most three long, sets how many characters the field takes.
    int32_t nRun = 1;
    while (nRun < 3 && iMask - nRun >= 0 && pPattern[iMask - nRun] == pPattern[iMask]) ++nRun;
    iMask -= nRun;
    // With the pattern JHHMMSSLLL, the text 12010203004 gives up 004, 03, 02 and 01 first, and the
    // single J then takes both digits of 12.
    if (nLetter == 0)  // the days take every digit before
      for (nRun = 0; nRun < iText && bIsDigit(pText[iText - 1 - nRun]);) ++nRun;
    // The first field of a short text gets what is left, which also keeps iText from going
    // negative.
    if (nRun > iText) nRun = iText;
    iText -= nRun;
    int64_t nValue = nReadInteger(pText + iText, nRun);
    // Fewer than three digits are read as a decimal fraction of a second: 5 means 500 ms and 25
    // means 250 ms.
    if (nLetter == 4) nValue *= nRun == 3 ? 1 : (nRun == 2 ? 10 : 100);
    // Added up unsigned, so large values wrap instead of overflowing.
    nTotal += static_cast<uint64_t>(nValue) * static_cast<uint64_t>(kUnit[nLetter]);
  }
  *pDuration = static_cast<int64_t>(bNegative ? 0 - nTotal : nTotal);
}

int32_t nSubstringToInt(const char16_t* pText, int32_t nStart, int32_t n, bool bAllowShort) noexcept {
  return nSubstringValue(pText, nStart, n, bAllowShort);
}
int32_t nSubstringToIntAnsi(const char* pText, int32_t nStart, int32_t n, bool bAllowShort) noexcept {
  return nSubstringValue(pText, nStart, n, bAllowShort);
}

void SetTimeTextField(char* pText, int32_t nPosition, int32_t n, int32_t nValue) noexcept {
  SetTimeField(pText, nPosition, n, nValue);
}
void SetTimeTextFieldW(char16_t* pText, int32_t nPosition, int32_t n, int32_t nValue) noexcept {
  SetTimeField(pText, nPosition, n, nValue);
}

// Accepts exactly eight digits that form an existing date; the three outputs are written just on
// success.
bool bParseDateText(const char16_t* pText, int32_t* pYear, int32_t* pMonth, int32_t* pDay) noexcept {
  if (nLength(pText) != static_cast<int32_t>(kDateTextLength)) return false;
  // Needed because nReadInteger would let spaces and signs through inside a field.
  for (uint32_t i = 0; i < kDateTextLength; ++i)
    if (!bIsDigit(pText[i])) return false;
  const int32_t nYear = nSubstringValue(pText, 0, 4, false);
  const int32_t nMonth = nSubstringValue(pText, 4, 2, false);
  const int32_t nDay = nSubstringValue(pText, 6, 2, false);
  // Takes the day first, while the reform-gap test below takes the year first.
  if (!bIsValidDate(nDay, nMonth, nYear)) return false;
  if (bInCalendarReformGap(nYear, nMonth, nDay)) return false;
  *pYear = nYear;
  *pMonth = nMonth;
  *pDay = nDay;
  return true;
}

int nCompareDateText(const char16_t* a, const char16_t* b) noexcept { return nCompareTexts(a, b); }
int nCompareDateTextA(const char* a, const char* b) noexcept { return nCompareTexts(a, b); }

// Compares through the text form, so pText may be shorter: a plain date equals any time on that
// day. Against a null or empty text the value counts as greater.
int nCompareDateTimeWithText(const SDateTime& value, const char16_t* pText) noexcept {
  char16_t text[kDateTimeTextLength + 1];
  FormatDateTime(value, text);
  return nCompareTexts(text, pText);
}
