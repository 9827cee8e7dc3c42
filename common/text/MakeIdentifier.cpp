/*
 * Turns any text into a name by folding it, judging each position by its folded character and
 * writing back either the original character or a marker. Markers at the ends are then dropped and
 * inner ones become '_'. With a forbidden list the test is looser, so inner spaces can stay.
 */
#include "common/text/MakeIdentifier.h"

#include <unicode/uchar.h>

#include "common/charsets/CharacterSets.h"
#include "common/text/TextCompare.h"
#include "common/text/WideText.h"

namespace {

// U+FFFF is a Unicode noncharacter, so ordinary text does not contain it.
constexpr char16_t kPlaceholder = 0xFFFF;  // marks a position to be replaced

bool bWordCharacter(char16_t c) {
  if (c <= 0xFF || c >= 0xFF00) return bIsIdentifierChar(c);
  return !(c >= 0x2000 && c <= 0x209F) && !(c >= 0x3000 && c <= 0x303F);
}

bool bForbidden(char16_t c, const char16_t* forbidden, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (uint8_t(forbidden[i]) == uint8_t(c)) return true;
  return false;
}

bool bKept(char16_t folded, const char16_t* forbidden, int32_t count) {
  if (folded > 0xFF && bWordCharacter(folded)) return true;
  if (forbidden) return folded <= 0xFF && folded >= 32 && !bForbidden(folded, forbidden, count);
  if (u_isalpha(folded) || u_isupper(folded) || u_islower(folded) || u_isdigit(folded)) return true;
  return folded == '!' || folded == '#' || folded == '$' || folded == '@' || folded == '_';
}

}  // namespace

int32_t nMakeIdentifier(char16_t* destination, const char16_t* source, const char16_t* forbidden,
                        int32_t forbiddenCount) {
  int32_t n = nWideLength(source);
  if (n > kIdentifierSize - 1) n = kIdentifierSize - 1;
  int32_t folded = nMapText(3, destination, kIdentifierSize, source, n);
  for (int32_t i = 0; i < folded; ++i)
    destination[i] = bKept(destination[i], forbidden, forbiddenCount) ? source[i] : kPlaceholder;
  if (forbidden) {
    // Written as a real '_' so that the trimming of placeholders below does not remove it.
    if (folded && destination[0] == kPlaceholder) destination[0] = '_';
    while (folded && destination[folded - 1] == ' ') --folded;
  } else if (folded && destination[0] >= '0' && destination[0] <= '9') {
    // The digit is overwritten, not prefixed: "1abc" becomes "_abc".
    destination[0] = '_';
  }
  // Drop the placeholders at both ends, then turn the others into '_'
  // without doubling an '_' before them.
  int32_t start = 0;
  while (start < folded && destination[start] == kPlaceholder) ++start;
  while (folded > start && destination[folded - 1] == kPlaceholder) --folded;
  // Compacting in place works because length never passes i. Without a forbidden list "a  b" gives
  // "a_b", while "a _b" gives "a__b" because an '_' from the source is copied as it is.
  int32_t length = 0;
  for (int32_t i = start; i < folded; ++i) {
    char16_t c = destination[i];
    if (c == kPlaceholder) {
      if (length && destination[length - 1] == '_') continue;
      c = '_';
    }
    destination[length++] = c;
  }
  // When no character survives, the name is "_" rather than empty.
  if (!length) destination[length++] = '_';
  destination[length] = 0;
  return length;
}
