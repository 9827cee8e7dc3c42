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
  if (place < 0) return colour;
  return place + 1 < kLadderSize ? kLadder[place + 1] : kBlack;
}

uint32_t nLighterShade(uint32_t colour) noexcept {
  if (bIsRgbColour(colour)) return nShiftChannels(colour, kShadeStep);
  const int place = nLadderPlace(colour);
  if (place < 0) return colour;
  return place > 0 ? kLadder[place - 1] : kWhite;
}

namespace {

struct SystemColourCode {
  uint32_t code;
  int32_t index;
};
constexpr SystemColourCode kSystemColours[] = {
    {0xF1000000, 20}, {0xF1800000, 20}, {0xF2000000, 15}, {0xF3000000, 16}, {0xF3800000, 21}, {0xF4000000, 18},
    {0xF4800000, 5},  {0xF5000000, 13}, {0xF5800000, 14}, {0xF6000000, 8},  {0xF6800000, 0},  {0xF7000000, 6},
    {0xF7000001, 4},  {0xF7800000, 12}, {0xF7900001, 24}, {0xF7900002, 23}};
constexpr uint32_t kAutomaticColour = 0xFF000001;

}  // namespace

uint32_t nColourToRgb(uint32_t colour) noexcept {
  if (colour == kColourTransparent || colour == kAutomaticColour || colour == kColourNotSet) return kNothingToPaint;
  for (const SystemColourCode& system : kSystemColours)
    if (system.code == colour)
      return platform::gdi::ObjectColour(platform::ui::SystemColourBrush(system.index));
  return colour;
}
