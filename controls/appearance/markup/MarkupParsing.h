#pragma once
// The readers of markup element parameters: numbers, colours, the extent
// of image and text box elements. Each takes the text and a position and
// moves the position past what it read; none reads past the text's end.
#include <cstdint>
#include <string>

namespace markup {

inline constexpr int32_t kLargestNumber = 1000000;

// Decimal digits (capped), then a comma when one follows; `fallback` when
// no digit stands at the position.
int32_t nReadNumber(const std::u16string& text, size_t* at, int32_t fallback) noexcept;
// "RGB(" or "RVB(" r, g, b ")", or one letter; `base` gives colours 1 and 2.
uint32_t nReadColour(const std::u16string& text, size_t* at, uint32_t baseText, uint32_t baseBack) noexcept;
// Consumes a closing character when it stands at the position.
void SkipClosing(const std::u16string& text, size_t* at, char16_t closing) noexcept;

struct ImageElement {
  bool complete = false;  // the closing "]" was found
  std::u16string reference;  // the name, or the index (and ",cell")
  std::u16string name;       // the name form
  // The index form: the entry (-1: none given) and its state cell (0: the
  // first); the display and second modes it draws with (-1: its own).
  int32_t index = -1, cell = 0;
  int32_t mode = -1, secondMode = -1;
  size_t end = 0;
};
ImageElement ReadImage(const std::u16string& text, size_t at) noexcept;

struct TextBoxElement {
  bool complete = false;
  char16_t horizontal = u'G', vertical = u'H';
  std::u16string text;
  int32_t values[4] = {0, 0, -1, -1};  // x1, y1, x2, y2; -1: not given
  bool rightGiven = false;
  size_t end = 0;
};
TextBoxElement ReadTextBox(const std::u16string& text, size_t at) noexcept;

}  // namespace markup
