#include "controls/appearance/utilities/FontValue.h"

#include <cstring>

#include "common/charsets/NumberText.h"
#include "common/values/CTypedValue.h"

namespace {

// The style flags of a font value.
constexpr uint32_t kUnderline = 0x2, kItalic = 0x4, kBold = 0x8, kStrikeOut = 0x10;
constexpr int32_t kBoldWeight = 700, kPlainWeight = 500;
constexpr size_t kMostFaceCharacters = 31;

}  // namespace

void FontValueToLogFont(const CFontDesc& font, platform::gdi::LogFont* lf) noexcept {
  std::memset(lf, 0, sizeof *lf);
  // The value's words: style flags in nZero1, character set in the low byte of nOne2.
  const auto flags = uint32_t(font.nZero1);
  lf->height = -nMulDiv(font.nSize, 96, 72);
  lf->italic = uint8_t(flags & kItalic);
  lf->underline = uint8_t(flags & kUnderline);
  lf->strikeOut = uint8_t(flags & kStrikeOut);
  lf->weight = (flags & kBold) ? kBoldWeight : kPlainWeight;
  lf->charSet = uint8_t(font.nOne2);
  for (size_t i = 0; i < kMostFaceCharacters && font.szFace[i]; ++i) lf->faceName[i] = font.szFace[i];
}
