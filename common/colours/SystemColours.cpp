/*
 * Translates the language's reserved colour codes through a constant table into system colour
 * indexes, and asks the display platform for the current colour behind an index. Ordinary colours
 * pass through unchanged.
 */
#include "common/colours/SystemColours.h"

#include "platform/display/DeviceProfile.h"

namespace colours {

namespace {

struct SystemColourCode {
  uint32_t code;
  int32_t index;
};

constexpr SystemColourCode kSystemColours[] = {
    {0xF1000000, 20}, {0xF1800000, 20}, {0xF2000000, 15}, {0xF3000000, 16}, {0xF3800000, 21}, {0xF4000000, 18},
    {0xF4800000, 5},  {0xF5000000, 13}, {0xF5800000, 14}, {0xF6000000, 8},  {0xF6800000, 0},  {0xF7000000, 7},
    {0xF7000001, 4},  {0xF7800000, 12}, {0xF7900001, 24}, {0xF7900002, 23},
};

constexpr uint32_t kNoColour = 0xFF000000, kNoColour2 = 0xFF000001, kOmitted = 0xFBADC0DE;
constexpr uint32_t kUnresolved = 0xFFFFFFFF;

}  // namespace

int32_t nSystemColourIndex(uint32_t colour) noexcept {
  for (const SystemColourCode& entry : kSystemColours)
    if (entry.code == colour) return entry.index;
  return -1;
}

uint32_t nColourToRgb(uint32_t colour) noexcept {
  // These values are not in the table, so without this test they would be returned as if they were
  // ordinary colours.
  if (colour == kNoColour || colour == kNoColour2 || colour == kOmitted) return kUnresolved;
  const int32_t index = nSystemColourIndex(colour);
  // Index 0 is a real entry, that of 0xF6800000, so only negative values mean that no code
  // matched.
  return index >= 0 ? platform::display::SystemColour(index) : colour;
}

}  // namespace colours
