/*
 * Scans the parameters that follow a markup element's letter. The number, colour and closing
 * readers advance the caller's position; the image and text box readers work on their own copy and
 * return an end position that counts only when complete is set. Parameter lists are read by
 * repeated calls of the number reader, which swallows one comma after each value.
 */
#include "controls/appearance/markup/MarkupParsing.h"

#include <cctype>

namespace markup {

namespace {

struct LetterColour {
  char16_t letter;
  uint32_t colour;
};
constexpr LetterColour kLetterColours[] = {
    {u'B', 0xFF0000}, {u'b', 0x800000}, {u'C', 0xFFFF00}, {u'c', 0x808000}, {u'G', 0xC0C0C0}, {u'g', 0x808080},
    {u'J', 0x00FFFF}, {u'j', 0x008080}, {u'M', 0xFF00FF}, {u'm', 0x800080}, {u'N', 0x000000}, {u'R', 0x0000FF},
    {u'r', 0x000080}, {u'S', 0xF4000000}, {u'T', 0xFF000000}, {u'V', 0x00FF00}, {u'v', 0x008000}, {u'W', 0xFFFFFF},
};

bool bDigit(char16_t c) noexcept { return c >= u'0' && c <= u'9'; }

// The prefix must be in capitals, since only the text is raised. The test against 127 comes before
// toupper, which is defined only for unsigned char values and EOF.
bool bPrefixAt(const std::u16string& text, size_t at, const char* prefix) noexcept {
  for (size_t i = 0; prefix[i]; ++i)
    if (at + i >= text.size() || text[at + i] > 127 || std::toupper(int(text[at + i])) != prefix[i]) return false;
  return true;
}

}  // namespace

int32_t nReadNumber(const std::u16string& text, size_t* at, int32_t fallback) noexcept {
  if (*at >= text.size() || !bDigit(text[*at])) {
    // A missing number still uses up its comma: on ",5" the first call gives the fallback, the
    // second 5.
    if (*at < text.size() && text[*at] == u',') ++*at;
    return fallback;
  }
  int32_t value = 0;
  // Digits beyond the cap are consumed but not added. The largest value multiplied is 999999, so
  // the sum stays below ten million and cannot overflow before it is cut.
  for (; *at < text.size() && bDigit(text[*at]); ++*at)
    if (value < kLargestNumber) value = value * 10 + (text[*at] - u'0');
  if (value > kLargestNumber) value = kLargestNumber;
  if (*at < text.size() && text[*at] == u',') ++*at;
  return value;
}

void SkipClosing(const std::u16string& text, size_t* at, char16_t closing) noexcept {
  if (*at < text.size() && text[*at] == closing) ++*at;
}

uint32_t nReadColour(const std::u16string& text, size_t* at, uint32_t baseText, uint32_t baseBack) noexcept {
  if (*at >= text.size()) return 0;
  // Tested before the single letters, because R alone is a colour too.
  if (bPrefixAt(text, *at, "RGB(") || bPrefixAt(text, *at, "RVB(")) {
    *at += 4;
    // The declarators are evaluated in order, so the calls read r, g and b as written. Each keeps
    // its low byte: 256 becomes 0.
    const uint32_t r = uint32_t(nReadNumber(text, at, 0)) & 0xFF, g = uint32_t(nReadNumber(text, at, 0)) & 0xFF,
                   b = uint32_t(nReadNumber(text, at, 0)) & 0xFF;
    SkipClosing(text, at, u')');
    // Red is the lowest byte: "RGB(255,128,0)" gives 255 + 32768 = 33023.
    return r + 256 * g + 65536 * b;
  }
  const char16_t letter = text[(*at)++];
  if (letter == u'1') return baseText;
  if (letter == u'2') return baseBack;
  for (const LetterColour& entry : kLetterColours)
    if (entry.letter == letter) return entry.colour;
  return 0;
}

ImageElement ReadImage(const std::u16string& text, size_t at) noexcept {
  ImageElement image;
  // M is tried before T, so both are read only in that order. A mode letter without digits gives
  // 0, not -1.
  for (char16_t mode : {u'M', u'T'})
    if (at < text.size() && text[at] == mode) {
      ++at;
      (mode == u'M' ? image.mode : image.secondMode) = nReadNumber(text, &at, 0);
    }
  if (at < text.size() && text[at] == u'N') {
    const size_t close = text.find(u"[]", at + 1);
    if (close == std::u16string::npos) return image;
    image.name = text.substr(at + 1, close - at - 1);
    image.reference = image.name;
    at = close + 2;
    SkipClosing(text, &at, u']');
    image.complete = true, image.end = at;
    return image;
  }
  const size_t start = at;
  while (at < text.size() && bDigit(text[at])) ++at;
  image.reference = text.substr(start, at - start);
  if (at > start) {
    // A separate cursor, because nReadNumber would also take a comma and the position must stay
    // right after the digits. "12[3]]" gives index 12, cell 3 and reference "12,3".
    size_t digits = start;
    image.index = nReadNumber(text, &digits, 0);
  }
  if (at < text.size() && text[at] == u'[') {
    const size_t cellStart = ++at;
    while (at < text.size() && bDigit(text[at])) ++at;
    image.reference += u"," + text.substr(cellStart, at - cellStart);
    size_t cellAt = cellStart;
    image.cell = nReadNumber(text, &cellAt, 0);
    SkipClosing(text, &at, u']');
  }
  if (at >= text.size() || text[at] != u']') return image;
  image.complete = true, image.end = at + 1;
  return image;
}

TextBoxElement ReadTextBox(const std::u16string& text, size_t at) noexcept {
  TextBoxElement box;
  if (at < text.size() && (text[at] == u'G' || text[at] == u'C' || text[at] == u'D')) box.horizontal = text[at++];
  if (at < text.size() && (text[at] == u'H' || text[at] == u'V' || text[at] == u'B')) box.vertical = text[at++];
  if (at + 1 >= text.size() || text[at] != u'(' || (text[at + 1] != u'"' && text[at + 1] != u'\x1E')) return box;
  const char16_t quote = text[at + 1];
  const size_t close = text.find(quote, at + 2);
  if (close == std::u16string::npos) return box;
  box.text = text.substr(at + 2, close - at - 2);
  at = close + 1;
  SkipClosing(text, &at, u',');
  // With ",10,20,110)" after the quote the values are 10, 20, 110 and -1, and rightGiven is set.
  // The closing parenthesis may be absent.
  box.values[0] = nReadNumber(text, &at, 0);
  box.values[1] = nReadNumber(text, &at, 0);
  box.rightGiven = at < text.size() && bDigit(text[at]);
  box.values[2] = nReadNumber(text, &at, -1);
  box.values[3] = nReadNumber(text, &at, -1);
  SkipClosing(text, &at, u')');
  box.complete = true, box.end = at;
  return box;
}

}  // namespace markup
