/*
 * Turns colour values into pens, brushes and device settings, and steps them darker or lighter for
 * reliefs. Pens, brushes and the background first filter out the no-colour marks, then resolve the
 * value to RGB. The shade functions move along kRamp for its system codes and otherwise shift each
 * RGB byte by 64.
 */
#include "controls/objectmodel/colours/Colours.h"

#include <algorithm>
#include <array>

#include "common/colours/SystemColours.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"

namespace gdi = platform::gdi;

namespace {

// The ramp from light to dark; black ends it.
constexpr std::array<uint32_t, 7> kRamp{kColourWhite,      kColourButtonHighlightLight, kColourButtonHighlight,
                                        kColourButtonFace, kColourButtonShadow,         kColourDarkShadow,
                                        kColourBlack};

bool bMeansNone(uint32_t colour) { return colour == kColourNone || colour == kColourUnresolved; }

template <class Step>
uint32_t EachByte(uint32_t rgb, Step step) {
  uint32_t out = 0;
  // Bits 24 to 31 are dropped from the result. Darkening 0xC04010 by 64 gives 0x800000, as the
  // lowest byte stops at 0.
  for (int shift : {0, 8, 16}) out |= uint32_t(step(int32_t(rgb >> shift & 0xFF))) << shift;
  return out;
}

// The neighbour of a system code on the ramp (white and black are plain
// colours there, not codes), or 0 when the value is not a code of the ramp.
const uint32_t* RampPlace(uint32_t colour) {
  // Both ends are left out of the search, so a place that is found has a neighbour on each side
  // and callers may read place[-1] and place[1].
  auto at = std::find(kRamp.begin() + 1, kRamp.end() - 1, colour);
  return at == kRamp.end() - 1 ? nullptr : &*at;
}

}  // namespace

int32_t nSystemColourIndex(uint32_t colour) noexcept { return colours::nSystemColourIndex(colour); }

uint32_t nColourToRgb(uint32_t colour) noexcept { return colours::nColourToRgb(colour); }

platform::ui::Hgdi hCreateColourPen(uint32_t colour, uint32_t style, int32_t width) noexcept {
  // Width 0 draws nothing here, whereas GDI itself makes such a pen one pixel wide.
  if (bMeansNone(colour) || width == 0) return gdi::StockObject(gdi::NULL_PEN);
  return gdi::CreatePen(style, width, nColourToRgb(colour));
}

platform::ui::Hgdi hCreateColourBrush(uint32_t colour) noexcept {
  if (bMeansNone(colour)) return gdi::StockObject(gdi::NULL_BRUSH);
  return gdi::CreateSolidBrush(nColourToRgb(colour));
}

void SetBackgroundColour(uint32_t colour, platform::ui::Hdc dc) noexcept {
  if (!bMeansNone(colour)) gdi::SetBackColour(dc, nColourToRgb(colour));
}

uint32_t nConfiguredColourOf(uint32_t colour) noexcept {
  if (colour == kColourNone) return colour;
  // The button face gives the button shadow, still as a system code and not as RGB.
  if (const uint32_t* place = RampPlace(colour)) return place[1];
  return EachByte(nColourToRgb(colour), [](int32_t byte) { return std::max(byte - 64, 0); });
}

uint32_t nDefaultColourOf(uint32_t colour) noexcept {
  if (colour == kColourNone) return colour;
  if (const uint32_t* place = RampPlace(colour)) return place[-1];
  // Bytes from 192 up become 255, so 0xC04010 gives 0xFF8050.
  return EachByte(nColourToRgb(colour), [](int32_t byte) { return byte < 192 ? byte + 64 : 255; });
}
