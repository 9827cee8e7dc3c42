/*
 * Turns the character behind a caption's first ampersand into a key code, so "&File" gives
 * 0x40000000 + 0x46 = 0x40000046.
 */
#include "controls/appearance/utilities/AcceleratorKey.h"

#include <cwctype>

namespace {

struct DigitKey {
  char16_t letter;
  char16_t digit;
};
// The French keyboard's digit row.
constexpr DigitKey kFrenchDigits[] = {{0xE0, u'0'}, {0xE7, u'9'}, {0xE8, u'7'}, {0xE9, u'2'}};

}  // namespace

uint32_t nGetAcceleratorKey(const char16_t* caption) noexcept {
  if (!caption) return 0;
  while (*caption && *caption != u'&') ++caption;
  if (!*caption) return 0;
  // A caption that ends in its ampersand reads the terminator here, which is neither digit nor
  // capital and so gives 0.
  char16_t key = caption[1];
  bool mapped = false;
  for (const DigitKey& french : kFrenchDigits)
    if (french.letter == key) key = french.digit, mapped = true;
  if (!mapped) key = char16_t(std::towupper(wint_t(key)));
  const bool digit = key >= u'0' && key <= u'9', capital = key >= u'A' && key <= u'Z';
  return digit || capital ? kAcceleratorMark + key : 0;
}
