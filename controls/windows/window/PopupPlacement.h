#pragma once
// Where a popup window opens beside the field it was opened for: below or
// above it, left- or right-aligned, kept on the screen unless asked not to.
#include <cstdint>

#include "platform/ui/Types.h"

// Placement flags: three requests, two answers (the answers are cleared on
// every placement; every other bit is kept).
inline constexpr uint32_t kPopupAlignRight = 0x01;
inline constexpr uint32_t kPopupAbove = 0x02;
inline constexpr uint32_t kPopupAnywhere = 0x04;
inline constexpr uint32_t kPopupPlacedRight = 0x10;
inline constexpr uint32_t kPopupPlacedAbove = 0x20;

struct PopupPlacement {
  platform::ui::Rect rect;  // in screen coordinates
  uint32_t flags;           // the request with its answers
};

// The popup's rectangle (only its size counts) placed at the anchor's screen
// rectangle on a screen of width x height. A popup that fits neither below
// nor above is shortened to no less than `shrinkTo` when that is not
// negative (a resizable window whose minimum height is below its design).
PopupPlacement PlacePopupAt(const platform::ui::Rect& anchor, const platform::ui::Rect& popup, uint32_t flags,
                            int32_t screenWidth, int32_t screenHeight, int32_t shrinkTo) noexcept;
