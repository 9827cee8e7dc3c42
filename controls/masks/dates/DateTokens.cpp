/*
 * Cuts a date or time mask into tokens by trying a table of token texts at each position; a
 * character that starts no match becomes a literal. RowsFor picks which part of the table applies,
 * ReadRaw does the cutting, and ReadDateTokens can add a second pass that rewrites or drops tokens
 * for editing. Nothing is kept between calls.
 */
#include "controls/masks/dates/DateTokens.h"

namespace {

struct TokenRow {
  const char16_t* text;
  int32_t code, width;
};

// Date rows 0-28, then time rows 29-38; the first that matches wins.
constexpr TokenRow kRows[] = {
    {u"AAAA", 20, 4}, {u"AA", 19, 2}, {u"YYYY", 20, 4}, {u"YY", 19, 2},
    {u"MMMM", 16, 2}, {u"Mmmm", 17, 2}, {u"mmmm", 18, 2}, {u"MMM", 13, 2}, {u"Mmm", 14, 2}, {u"mmm", 15, 2},
    {u"MM", 12, 2}, {u"M", 11, 2},
    {u"JJJJ", 8, 0}, {u"Jjjj", 9, 0}, {u"jjjj", 10, 0}, {u"JJJ", 5, 0}, {u"Jjj", 6, 0}, {u"jjj", 7, 0},
    {u"JJ", 3, 2}, {u"J", 2, 2},
    {u"DDDD", 8, 0}, {u"Dddd", 9, 0}, {u"dddd", 10, 0}, {u"DDD", 5, 0}, {u"Ddd", 6, 0}, {u"ddd", 7, 0},
    {u"DD", 3, 2}, {u"D", 2, 2},
    {u"L", 4, 1},
    {u"HH", 21, 2}, {u"H", 22, 2}, {u"MM", 23, 2}, {u"mm", 23, 2}, {u"SS", 24, 2}, {u"CCC", 26, 3},
    {u"CC", 25, 2}, {u"AM", 27, 2}, {u"AP", 27, 2}, {u"PM", 27, 2},
};
// The index of "HH" in kRows. It has to move with every date row added or removed, because ReadRaw
// splits the table here.
constexpr size_t kFirstTimeRow = 29, kRowCount = sizeof(kRows) / sizeof(kRows[0]);
constexpr char16_t kKeptLiteral = 0x65E5;

// compare() shortens the stretch at the end of the mask, so a token text longer than what is left
// just doesn't match. The position itself must not lie past the end.
bool bAt(const std::u16string& mask, size_t at, const char16_t* text) {
  return mask.compare(at, std::char_traits<char16_t>::length(text), text) == 0;
}

// "L" is a token alone, or before the end, a space or '|'.
bool bLetterToken(const std::u16string& mask, size_t at) {
  if (mask == u"L") return true;
  return at + 1 == mask.size() || mask[at + 1] == u' ' || mask[at + 1] == u'|';
}

std::vector<DateToken> ReadRaw(const std::u16string& mask, DateRows rows) {
  // With kAll the date rows are tried first, so "MM" is a month and "mm" a minute. With kTime the
  // date rows are out of reach and "MM" is a minute.
  const size_t first = rows == DateRows::kTime ? kFirstTimeRow : 0;
  const size_t last = rows == DateRows::kDate ? kFirstTimeRow : kRowCount;
  std::vector<DateToken> tokens;
  for (size_t at = 0; at < mask.size();) {
    const TokenRow* found = nullptr;
    if (mask[at] != u'\\')
      for (size_t r = first; r < last && !found; ++r)
        if (bAt(mask, at, kRows[r].text) && (kRows[r].code != kTokDayLetter || bLetterToken(mask, at)))
          found = &kRows[r];
    if (found) {
      const size_t length = std::char_traits<char16_t>::length(found->text);
      // Start and length count mask characters, while width counts characters of edit text: "J"
      // has length 1 and width 2.
      tokens.push_back({found->code, found->width, at, length, 0});
      at += length;
    } else {
      tokens.push_back({kTokLiteral, 1, at, 1, mask[at]});
      ++at;
    }
  }
  return tokens;
}

bool bEditable(int32_t code) { return code != kTokLiteral && code != kTokDayLetter && !bIsDayName(code); }

bool bNumericMonthAfter(const std::vector<DateToken>& tokens, size_t i) {
  for (size_t k = i + 1; k < tokens.size(); ++k)
    if (tokens[k].code == kTokMonth || tokens[k].code == kTokMonth2) return true;
  return false;
}

void LeaveOut(DateToken& token) {
  token.code = kTokLeftOut;
  token.width = 0;
}

}  // namespace

bool bIsDateTimeStorageMask(const std::u16string& mask) noexcept {
  for (const char16_t* known : {u"YYYYMMDDHHmmSS", u"YYYYMMDDHHmmSSCC", u"AAAAMMJJHHmmSSCC", u"YYYYMMDDHHmmSSCCC",
                                u"AAAAMMJJHHmmSSCCC", u"AAAAMMJJHHmmSS"})
    if (mask == known) return true;
  return false;
}

DateRows RowsFor(int32_t mode, const std::u16string& storageMask) noexcept {
  if (bIsDateTimeStorageMask(storageMask)) return DateRows::kAll;
  return mode == 1 ? DateRows::kDate : DateRows::kTime;
}

std::vector<DateToken> ReadDateTokens(const std::u16string& mask, DateRows rows, bool forEdit) {
  std::vector<DateToken> tokens = ReadRaw(mask, rows);
  if (!forEdit) return tokens;
  std::vector<bool> editable(tokens.size());
  // Noted before the loop below rewrites codes, since bEditable would take a token already left
  // out (code 28) for an editable one.
  for (size_t i = 0; i < tokens.size(); ++i) editable[i] = bEditable(tokens[i].code);
  for (size_t i = 0; i < tokens.size(); ++i) {
    DateToken& token = tokens[i];
    if (token.code == kTokLiteral) {
      bool before = false, after = false;
      for (size_t k = 0; k < i; ++k) before = before || editable[k];
      for (size_t k = i + 1; k < tokens.size(); ++k) after = after || editable[k];
      // In "Jjjj J Mmmm" the first space has no editable token before it and goes; the second
      // stands between day and month and stays.
      if (!(before && after) && token.literal != kKeptLiteral) LeaveOut(token);
    } else if (token.code == kTokDayLetter || bIsDayName(token.code)) {
      LeaveOut(token);
    } else if (bIsMonthName(token.code)) {
      // Month name rows already have width 2, so becoming "MM" changes the code alone.
      if (bNumericMonthAfter(tokens, i)) LeaveOut(token);
      else token.code = kTokMonth2;
    } else if (token.code == kTokDay) {
      token.code = kTokDay2;
    } else if (token.code == kTokMonth) {
      token.code = kTokMonth2;
    }
  }
  return tokens;
}

bool bHasDesignator(const std::u16string& mask) noexcept {
  const size_t am = mask.find(u"AM");
  // In "AAMMJJ" the "AM" found at 1 is the end of the year and the start of the month; the M after
  // it tells them apart.
  if (am != std::u16string::npos && !(am + 2 < mask.size() && mask[am + 2] == u'M')) return true;
  return mask.find(u"AP") != std::u16string::npos || mask.find(u"PM") != std::u16string::npos;
}
