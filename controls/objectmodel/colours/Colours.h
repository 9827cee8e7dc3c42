#pragma once
// Colour values of the control library: a 32-bit word that is a plain RGB
// colour, a code standing for a system colour (resolved when used, so it
// follows the device's scheme) or a mark meaning no colour; the pens and
// brushes made from them, and the lighter and darker shades of reliefs.
#include <cstdint>

#include "platform/ui/Types.h"

inline constexpr uint32_t kColourNone = 0xFF000000;
inline constexpr uint32_t kColourNoneAlt = 0xFF000001;
inline constexpr uint32_t kColourOmitted = 0xFBADC0DE;
inline constexpr uint32_t kColourUnresolved = 0xFFFFFFFF;
inline constexpr uint32_t kColourWhite = 0x00FFFFFF;
inline constexpr uint32_t kColourBlack = 0x00000000;
// The default text colour of descriptions: the fonts' own, black (the
// library keeps no configured text colour).
inline constexpr uint32_t kColourDefaultText = kColourBlack;
// System colour codes that the relief ramp walks.
inline constexpr uint32_t kColourButtonHighlight = 0xF1000000;
inline constexpr uint32_t kColourButtonHighlightLight = 0xF1800000;
inline constexpr uint32_t kColourButtonFace = 0xF2000000;
inline constexpr uint32_t kColourButtonShadow = 0xF3000000;
inline constexpr uint32_t kColourDarkShadow = 0xF3800000;
inline constexpr uint32_t kColourInfoBackground = 0xF7900001;
inline constexpr uint32_t kColourInfoText = 0xF7900002;

// The system colour index of a code, or -1 when the value is no code.
int32_t nSystemColourIndex(uint32_t colour) noexcept;
// RGB of a value: system codes resolved, the no-colour marks 0xFFFFFFFF,
// every other value unchanged (the shared rule of colours::nColourToRgb).
uint32_t nColourToRgb(uint32_t colour) noexcept;
// The caller deletes what these make; stock objects need no deleting.
platform::ui::Hgdi hCreateColourPen(uint32_t colour, uint32_t style, int32_t width) noexcept;
platform::ui::Hgdi hCreateColourBrush(uint32_t colour) noexcept;
void SetBackgroundColour(uint32_t colour, platform::ui::Hdc dc) noexcept;
// One step darker and one step lighter on the relief ramp.
uint32_t nConfiguredColourOf(uint32_t colour) noexcept;
uint32_t nDefaultColourOf(uint32_t colour) noexcept;
