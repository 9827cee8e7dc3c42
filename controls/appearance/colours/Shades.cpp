/*
 * Finds the next darker or lighter shade of a colour. RGB colours have their channels shifted by a
 * fixed step, while the named ones move one place along a ladder ordered from light to dark.
 */
#include "controls/appearance/colours/Shades.h"

#include "platform/gdi/Objects.h"
#include "platform/ui/Metrics.h"

namespace {

constexpr uint32_t kLadder[] = {kColourLight3D, kColourHighlight3D, kColourButtonFace, kColourButtonShadow,
                                kColourDarkShadow};
constexpr int kLadderSize = int(sizeof kLadder / sizeof kLadder[0]);
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kShadeStep = 64;

int nLadderPlace(uint32_t colour) noexcept {
  for (int i = 0; i < kLadderSize; ++i)
    if (kLadder[i] == colour) return i;
  return -1;
}

// Each channel stops at 0 or 255 by itself, so none carries into its neighbour: 0x204080 darkened
// by 64 gives 0x000040.
uint32_t nShiftChannels(uint32_t colour, int step) noexcept {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    int channel = int((colour >> shift) & 0xFF) + step;
    channel = channel < 0 ? 0 : channel > 255 ? 255 : channel;
    out |= uint32_t(channel) << shift;
  }
  return out;
}

}  // namespace

uint32_t nDarkerShade(uint32_t colour) noexcept {
  if (bIsRgbColour(colour)) return nShiftChannels(colour, -kShadeStep);
  const int place = nLadderPlace(colour);
  // A colour that is neither RGB nor on the ladder comes back unchanged.
  if (place < 0) return colour;
  return place + 1 < kLadderSize ? kLadder[place + 1] : kBlack;
}

uint32_t nLighterShade(uint32_t colour) noexcept {
  if (bIsRgbColour(colour)) return nShiftChannels(colour, kShadeStep);
  const int place = nLadderPlace(colour);
  if (place < 0) return colour;
  return place > 0 ? kLadder[place - 1] : kWhite;
}

