// The language function that gives the colours of the library's two
// palettes: eleven colours each, then shades of them, lighter first and
// darker after, for the indexes beyond.
#include <algorithm>
#include <cstdint>

#include "controls/appearance/utilities/ColourModels.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/windows/functions/FunctionCall.h"

namespace {

constexpr int32_t kPaletteSize = 11;
constexpr uint32_t kPalettes[2][kPaletteSize] = {
    {0x69BFFF, 0xC79DFF, 0xF89DD7, 0xFFA3B2, 0xE8AF67, 0xE6C365, 0xCBD75E, 0x71E388, 0x33E4B0, 0x2BEBD8, 0x40D4FF},
    {0x2DBF8E, 0xE3BC6A, 0xCC8433, 0x8F8F8F, 0xFB5DAB, 0xF0298D, 0x66B3FF, 0x2F90D6, 0x40D4FF, 0xB164D7, 0xAD33CC},
};
// The light palette: the second one's colours, always shaded light.
constexpr int32_t kLightPalette = 2;
// The index the next colour asked with -1 takes.
int32_t nextPaletteIndex = 0;

// The colour of the 0-based index: the palette's own colour, else its
// shade of step (index / 11) mod 11, the lightness moved by 4.5 points a
// step.
uint32_t nPaletteColour(int32_t index, int32_t palette) noexcept {
  const uint32_t* colours = kPalettes[palette == 1 || palette == kLightPalette ? 1 : 0];
  const uint32_t base = colours[index % kPaletteSize];
  const int32_t step = index / kPaletteSize % kPaletteSize;
  if (palette != kLightPalette && step == 0) return base;
  HslColour hsl{};
  RgbToHsl(&hsl, base);
  constexpr double kStepLightness = 4.5;
  double lightness = step > 2 ? hsl.lightness - (step - 2) * kStepLightness : hsl.lightness + step * kStepLightness;
  lightness = palette == kLightPalette ? std::clamp(lightness * 1.5, 80.0, 99.0) : std::clamp(lightness, 10.0, 92.0);
  uint8_t rgb[3] = {};
  HslToRgb(rgb, hsl.hue, lightness, hsl.saturation);
  return uint32_t(rgb[0]) | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]) << 16;
}

// The index from 1; -1 takes the next colour of the library's count.
void nGetPaletteColour(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const int32_t given = call.nInteger(0);
  int32_t index = std::max(given - 1, 0);
  if (given == -1) {
    index = nextPaletteIndex;
    nextPaletteIndex = index == INT32_MAX ? 0 : index + 1;
  }
  call.ReturnInteger(int32_t(nPaletteColour(index, call.nInteger(1))));
}

constexpr uint32_t kColour[] = {kSigInteger, kSigInteger, 0};
constexpr uint32_t kColourOfPalette[] = {kSigInteger, kSigInteger, kSigInteger, 0};
constexpr ControlsSyntaxRow kColours[] = {{nGetPaletteColour, kColour}, {nGetPaletteColour, kColourOfPalette}};

constexpr ControlsFunctionRow kRows[] = {
    {413, u"CouleurPalette", u"PaletteColour", kColours},
};

}  // namespace

std::span<const ControlsFunctionRow> PaletteFunctionRows() noexcept { return kRows; }
