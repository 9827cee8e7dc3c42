/*
 * Walks a mask from left to right and offers each position to a table of token handlers; the first
 * that matches moves the mask on and does its work. When none matches, the formatter copies the
 * mask character and the parser skips one character of the text. Writing picks fixed positions out
 * of YYYYMMDD, while reading collects year, month and day in SReader and stores them at the end.
 */
#include "common/datetime/DateMask.h"

#include "common/datetime/DateText.h"
#include "common/text/WideText.h"

namespace {

char16_t nAsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

// Whether the mask at its position starts with the token (upper case).
bool bAt(const char16_t* pMask, const char16_t* pToken) {
  // The mask's terminator differs from the token's characters, so a mask that ends early stops the
  // loop.
  for (; *pToken; ++pMask, ++pToken)
    if (nAsciiUpper(*pMask) != *pToken) return false;
  return true;
}

// Each family answers whether its token stands at the mask position and
// then does its work; the position moves past the token.
struct SWriter {
  const char16_t* pDate;
  int32_t nDate;
  char16_t* pOut;
  int32_t nSize;
  int32_t nWritten;

  void Put(int32_t nFrom, int32_t n) {
    // Positions beyond the end of the date text write nothing, so a short date gives a shorter
    // result.
    for (int32_t i = nFrom; i < nFrom + n && i < nDate; ++i) PutChar(pDate[i]);
  }
  void PutChar(char16_t c) {
    // Holds back one place for the terminator; characters that don't fit are dropped while the
    // mask is still walked to its end.
    if (nWritten + 1 < nSize) pOut[nWritten++] = c;
  }
};

struct SReader {
  const char16_t* pText;
  int32_t nText;
  int32_t iText;
  int32_t nYear, nMonth, nDay;

  // The value of n characters at the text position, which moves past them.
  int32_t nTake(int32_t n) {
    // A field that runs past the end of the text gives 0, yet the position still moves on by n.
    const int32_t nValue = nSubstringToInt(pText, iText, n, false);
    iText += n;
    return nValue;
  }
  bool bDigitsAhead(int32_t n) const {
    if (iText + n > nText) return false;
    for (int32_t i = iText; i < iText + n; ++i)
      if (pText[i] < u'0' || pText[i] > u'9') return false;
    return true;
  }
};

using PFN_bWriteToken = bool (*)(const char16_t** ppMask, SWriter& w);
using PFN_bReadToken = bool (*)(const char16_t** ppMask, SReader& r, bool* pbFailed);

// Moves the mask past n characters when either spelling of a token stands there.
bool bMatch(const char16_t** ppMask, const char16_t* pA, const char16_t* pB, int32_t n) {
  // Both spellings must be n characters long, as the mask moves by n whichever matched.
  if (!bAt(*ppMask, pA) && !bAt(*ppMask, pB)) return false;
  *ppMask += n;
  return true;
}

// The four-letter year must come before the two-letter one, or YYYY would be taken as two short
// years. Each Put names an offset in YYYYMMDD: 20240315 with the mask DD/MM/YY gives 15/03/24.
const PFN_bWriteToken kWriters[] = {
    [](const char16_t** m, SWriter& w) { return bMatch(m, u"AAAA", u"YYYY", 4) && (w.Put(0, 4), true); },
    [](const char16_t** m, SWriter& w) { return bMatch(m, u"AA", u"YY", 2) && (w.Put(2, 2), true); },
    [](const char16_t** m, SWriter& w) { return bMatch(m, u"MM", u"MM", 2) && (w.Put(4, 2), true); },
    [](const char16_t** m, SWriter& w) { return bMatch(m, u"JJ", u"DD", 2) && (w.Put(6, 2), true); },
};

// Longer year tokens come first for the same reason as in kWriters. A handler that fails still
// returns true, and the caller looks at the failure flag first.
const PFN_bReadToken kReaders[] = {
    [](const char16_t** m, SReader& r, bool*) {
      if (!bMatch(m, u"AAAA", u"YYYY", 4)) return false;
      r.nYear = r.nTake(4);
      return true;
    },
    [](const char16_t** m, SReader& r, bool*) {
      if (!bMatch(m, u"AAA", u"YYY", 3)) return false;
      ++r.iText;
      return true;
    },
    [](const char16_t** m, SReader& r, bool* pbFailed) {
      if (!bMatch(m, u"AA", u"YY", 2)) return false;
      // The digit test is left out when the month follows directly, as in YYMMDD.
      if (!bAt(*m, u"MM") && !r.bDigitsAhead(2)) {
        *pbFailed = true;
        return true;
      }
      const int32_t n = r.nTake(2);
      // 50 becomes 2050 and 51 becomes 1951.
      r.nYear = n <= 50 ? 2000 + n : 1900 + n;
      return true;
    },
    [](const char16_t** m, SReader& r, bool*) {
      if (!bMatch(m, u"MM", u"MM", 2)) return false;
      r.nMonth = r.nTake(2);
      return true;
    },
    [](const char16_t** m, SReader& r, bool* pbFailed) {
      // The length is tested before the day is taken. A day that doesn't start with a number reads
      // as 0 and so fails too.
      if (!bMatch(m, u"JJ", u"DD", 2)) return false;
      *pbFailed = r.iText + 2 > r.nText || (r.nDay = r.nTake(2)) == 0;
      return true;
    },
};

}  // namespace

int32_t nFormatDateByMask(const char16_t* pDateText, const char16_t* pMask, char16_t* pOut, int32_t nSize) noexcept {
  if (!pOut || nSize <= 0) return 0;
  SWriter w{pDateText, nWideLength(pDateText), pOut, nSize, 0};
  for (const char16_t* m = pMask; m && *m;) {
    bool bToken = false;
    for (PFN_bWriteToken write : kWriters)
      if ((bToken = write(&m, w))) break;
    if (!bToken) w.PutChar(*m++);
  }
  pOut[w.nWritten] = 0;
  return w.nWritten;
}

bool bParseDateByMask(const char16_t* pText, const char16_t* pMask, SPackedDate* pDate) noexcept {
  SReader r{pText, nWideLength(pText), 0, 0, 0, 0};
  for (const char16_t* m = pMask; m && *m;) {
    bool bToken = false, bFailed = false;
    for (PFN_bReadToken read : kReaders)
      if ((bToken = read(&m, r, &bFailed))) break;
    // Leaves *pDate untouched.
    if (bFailed) return false;
    if (!bToken) {
      ++m;
      ++r.iText;
    }
  }
  // A field whose token is not in the mask is stored as 0, even the day, whose test runs just when
  // its token is met.
  pDate->nYear = uint16_t(r.nYear);
  pDate->nMonth = uint8_t(r.nMonth);
  pDate->nDay = uint8_t(r.nDay);
  return true;
}
