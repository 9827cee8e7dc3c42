// Typing into a date or time mask's edit text: each token of the edit mask
// covers a part of the text; digits fill the part under the caret, which
// then moves to the next part, and deleting blanks characters out.
#include <unicode/uchar.h>

#include <algorithm>
#include <vector>

#include "controls/masks/dates/DateMask.h"

namespace {

// Start and width are positions in the edit text, not in the mask. Parts follow one another from 0
// without gaps.
struct EditPart {
  int32_t code, start, width;
};

// What a typed character did to its part, which decides the caret: refused, part finished, wait on
// the part's last character, or go on by one or two characters.
enum class Move { kRefused, kComplete, kStay, kOne, kTwo };

bool bDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::vector<EditPart> PartsOf(const std::u16string& mask, DateRows rows) {
  std::vector<EditPart> parts;
  int32_t at = 0;
  for (const DateToken& token : ReadDateTokens(mask, rows, true)) {
    // Tokens left out for editing take no room in the text. "J/M/AAAA" gives parts at 0, 2, 3, 5
    // and 6, ten characters in all.
    if (token.width == 0) continue;
    parts.push_back({token.code, at, token.width});
    at += token.width;
  }
  return parts;
}

// The pointer leads into the vector, so it is good only as long as the vector is. Null means a
// position before the first part or past the last.
const EditPart* pPartAt(const std::vector<EditPart>& parts, int32_t position) {
  for (const EditPart& part : parts)
    if (position >= part.start && position < part.start + part.width) return &part;
  return nullptr;
}

int32_t nValue(const std::u16string& digits) {
  int32_t value = 0;
  // A blank counts as 0, so "_5" is 5.
  for (char16_t c : digits) value = value * 10 + (bDigit(c) ? c - u'0' : 0);
  return value;
}

// Fills from the right and drops digits that don't fit: 850 in width 4 gives "0850".
std::u16string Padded(int32_t value, int32_t width) {
  std::u16string text = std::u16string(size_t(width), u'0');
  for (int32_t i = width - 1; i >= 0 && value > 0; --i, value /= 10) text[size_t(i)] = char16_t(u'0' + value % 10);
  return text;
}

// A part of digits between a lowest and a highest text of its width.
Move DigitRange(std::u16string& part, int32_t offset, char16_t digit, const std::u16string& low,
                const std::u16string& high) {
  const int32_t width = int32_t(part.size());
  if (offset > 0) {
    // The characters after the caret are tried as zeros, the smallest way to finish the number.
    // Texts of equal width compare like numbers, so with a highest of "23" a 4 after "2" is
    // refused. A blank before the caret sorts above the digits and makes the trial too high as
    // well.
    std::u16string trial = part;
    trial[size_t(offset)] = digit;
    for (int32_t i = offset + 1; i < width; ++i) trial[size_t(i)] = u'0';
    if (trial > high) return Move::kRefused;
    part[size_t(offset)] = digit;
    if (offset == width - 1) return Move::kComplete;
    for (int32_t i = offset + 1; i < width; ++i) part[size_t(i)] = u'_';
    return Move::kOne;
  }
  // A first digit within the range of leading digits is placed there and the rest blanked: for
  // minutes up to "59", 5 gives "5_".
  if (digit >= low[0] && digit <= high[0]) {
    part = digit + std::u16string(size_t(width - 1), u'_');
    return width == 1 ? Move::kComplete : Move::kOne;
  }
  if (width == 1) return Move::kRefused;
  // Any other digit is taken as the second one, behind the lowest leading digit: 7 in the minutes
  // gives "07" and finishes the part. In a year from "0850" to "1200", 5 gives "05__" and the
  // caret skips two places.
  part = std::u16string(1, low[0]) + digit + std::u16string(size_t(width - 2), u'_');
  return width == 2 ? Move::kComplete : Move::kTwo;
}

// Day and month: a first digit that may start a larger number waits for
// the second one.
Move TwoDigitPart(std::u16string& part, int32_t offset, char16_t digit, char16_t waitUpTo, int32_t highest) {
  if (offset == 0) {
    // For a day, 3 gives "3_" and waits, since 30 or 31 may follow; 4 can't start a valid day and
    // becomes "04" at once.
    if (digit <= waitUpTo) {
      part = std::u16string(1, digit) + u'_';
      return Move::kStay;
    }
    part = std::u16string(u"0") + digit;
    return Move::kComplete;
  }
  // Both digits are judged together: after "3" a 2 makes 32 and is refused, and so is a 0 after
  // "0".
  const int32_t value = nValue(std::u16string(1, part[0]) + digit);
  if (value < 1 || value > highest) return Move::kRefused;
  part[1] = digit;
  return Move::kComplete;
}

Move YearPart(std::u16string& part, int32_t offset, char16_t digit, int32_t lowest, int32_t highest) {
  // The bounds choose between two ways of typing. Limits outside 1000 to 2999 need digit-by-digit
  // checks; otherwise the shortcuts below apply.
  if (lowest < 1000 || highest >= 3000) return DigitRange(part, offset, digit, Padded(lowest, 4), Padded(highest, 4));
  if (offset > 0) {
    part[size_t(offset)] = digit;
    return offset == 3 ? Move::kComplete : Move::kOne;
  }
  // Shortcuts for recent years: 0 gives "200_" and 7 gives "197_", each waiting for the last
  // digit, while 1 and 2 begin a year typed in full.
  if (digit == u'0') {
    part = u"200_";
    return Move::kStay;
  }
  if (digit <= u'2') {
    part = digit + std::u16string(u"___");
    return Move::kOne;
  }
  part = std::u16string(u"19") + digit + u'_';
  return Move::kStay;
}

bool bStartsWith(const std::u16string& text, char16_t letter) {
  return !text.empty() && u_tolower(text[0]) == u_tolower(letter);
}

// The caret and the selection after a part was written.
void PlaceCaret(const std::vector<EditPart>& parts, const EditPart& part, Move move, int32_t position,
                int32_t length, int32_t* selStart, int32_t* selEnd) {
  // The new selection covers the characters to be typed next. The position passed in is the caret
  // before the character was written.
  switch (move) {
    case Move::kStay:
      *selStart = part.start + part.width - 1, *selEnd = part.start + part.width;
      return;
    case Move::kOne:
      *selStart = position + 1, *selEnd = position + 2;
      return;
    case Move::kTwo:
      *selStart = position + 2, *selEnd = position + 4;
      return;
    default:
      break;
  }
  // A finished part hands over to the next one that isn't a separator, selected whole. After the
  // last part the caret goes to the end of the text.
  for (const EditPart& next : parts)
    if (next.start >= part.start + part.width && next.code != kTokLiteral) {
      *selStart = next.start, *selEnd = next.start + next.width;
      return;
    }
  *selStart = *selEnd = length;
}

}  // namespace

bool CDateMask::OnChar(char16_t* character, int32_t* selStart, int32_t* selEnd, std::u16string* text,
                       bool* changed) noexcept {
  *changed = false;
  const std::vector<EditPart> parts = PartsOf(EditMask(), Context().rows);
  const char16_t c = *character;
  const bool designator = bHasDesignator(EditMask());
  if (c == u' ' || c == u'/' || c == u':') {
    const EditPart* part = pPartAt(parts, *selStart);
    // A separator key leaves a part only once the caret is inside it. After "05" the caret already
    // stands at the start of the month, so a "/" typed out of habit doesn't skip the month.
    if (!part || *selStart == part->start) return false;
    PlaceCaret(parts, *part, Move::kComplete, *selStart, int32_t(text->size()), selStart, selEnd);
    *changed = true;
    return true;
  }
  // The letters a and p count only when the mask shows a designator.
  const bool letter = designator && (u_tolower(c) == u'a' || u_tolower(c) == u'p');
  if (!bDigit(c) && !letter) return false;
  // Typing over the whole text starts from the display of an empty value
  // when it lines up with the edit text.
  if (*selStart == 0 && *selEnd >= int32_t(text->size()) && !text->empty()) {
    std::u16string blank;
    FormatForDisplay(u"", &blank);
    if (blank.size() == text->size()) *text = blank;
  }
  const EditPart* part = pPartAt(parts, *selStart);
  // The part must lie fully inside the text, because substr and replace throw when they start past
  // its end and this method is noexcept.
  if (!part || part->code == kTokLiteral || size_t(part->start + part->width) > text->size()) return false;
  // The helpers work on a copy of the part, which goes back into the text only after the character
  // is accepted. They keep its width, so the other parts stay where they are.
  std::u16string piece = text->substr(size_t(part->start), size_t(part->width));
  const int32_t offset = *selStart - part->start;
  Move move = Move::kRefused;
  switch (part->code) {
    case kTokDay: case kTokDay2: move = TwoDigitPart(piece, offset, c, u'3', 31); break;
    case kTokMonth: case kTokMonth2: move = TwoDigitPart(piece, offset, c, u'1', 12); break;
    case kTokYear2: case kTokHundredths: move = DigitRange(piece, offset, c, u"00", u"99"); break;
    case kTokMinute: case kTokSecond: move = DigitRange(piece, offset, c, u"00", u"59"); break;
    case kTokMillis: move = DigitRange(piece, offset, c, u"000", u"999"); break;
    case kTokYear4: move = YearPart(piece, offset, c, lowestYear_, highestYear_); break;
    case kTokHour2: case kTokHour:
      // Hours run from 0 to 23 without a designator and from 1 to 12 with one.
      if (!designator) move = DigitRange(piece, offset, c, u"00", u"23");
      else if (part->code == kTokHour2) move = DigitRange(piece, offset, c, u"01", u"12");
      else move = TwoDigitPart(piece, offset, c, u'1', 12);
      break;
    case kTokDesignator: {
      std::u16string morning, afternoon;
      Designators(pClient, &morning, &afternoon);
      // The afternoon text is tried first and wins if both begin with the same letter.
      const std::u16string& chosen = bStartsWith(afternoon, c) ? afternoon : morning;
      if (!bStartsWith(chosen, c)) return false;
      // Cut or filled with blanks to the width of the part, so "PM" fits as it is and a single "p"
      // becomes "p_".
      piece = (chosen.substr(0, 3) + u"__").substr(0, size_t(part->width));
      move = Move::kComplete;
      break;
    }
    default: return false;
  }
  if (move == Move::kRefused) return false;
  text->replace(size_t(part->start), size_t(part->width), piece);
  PlaceCaret(parts, *part, move, *selStart, int32_t(text->size()), selStart, selEnd);
  *changed = true;
  return true;
}

// Characters are blanked rather than removed, so that the parts keep their positions. A full
// selection is replaced by the empty edit text.
bool CDateMask::OnDelete(bool backspace, int32_t* selStart, int32_t* selEnd, std::u16string* text) noexcept {
  const std::vector<EditPart> parts = PartsOf(EditMask(), Context().rows);
  const int32_t length = int32_t(text->size());
  if (*selStart == *selEnd) {
    int32_t at = *selStart;
    // Backspace acts on the character before the caret, delete on the one after it.
    if (backspace) {
      if (at <= 0) return false;
      --at;
    }
    const EditPart* part = pPartAt(parts, at);
    if (!part || at >= length) return false;
    if (part->code == kTokLiteral) {
      // Backspace steps over a separator without changing it; delete stops in front of one.
      if (!backspace) return false;
    } else {
      (*text)[size_t(at)] = u'_';
    }
    *selStart = *selEnd = at;
    return true;
  }
  // The new text is left fully selected, so the next character typed starts again from its
  // beginning.
  if (*selStart <= 0 && *selEnd >= length) {
    *text = EmptyEditText();
    *selStart = 0;
    *selEnd = int32_t(text->size());
    return true;
  }
  // Separators inside the selection survive: with 1 to 4 selected, "12/05/2024" becomes
  // "1_/_5/2024".
  for (int32_t i = std::max(*selStart, 0); i < std::min(*selEnd, length); ++i) {
    const EditPart* part = pPartAt(parts, i);
    if (part && part->code != kTokLiteral) (*text)[size_t(i)] = u'_';
  }
  *selEnd = *selStart;
  return true;
}
