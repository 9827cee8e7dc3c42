#pragma once
// The text a window is opened with: "[alias =] name [, top [, left]]",
// with up to three one-character markers anywhere in it (U+0001 brings the
// window to the top of the z-order each time it is shown, U+0002 makes it
// topmost, U+0005 shows it without activating it).
#include <cstdint>
#include <string>
#include <string_view>

class CWindow;

struct WindowOpenParameters {
  static constexpr uint32_t kLeft = 0x1, kTop = 0x2, kAlias = 0x4, kToTop = 0x100, kTopmost = 0x200,
                            kNoActivation = 0x800;
  uint32_t flags = 0;
  int32_t left = 0;
  int32_t top = 0;
  std::u16string alias;
};

struct ParsedOpenText {
  std::u16string name;  // the description's name
  WindowOpenParameters parameters;
};

ParsedOpenText ParseWindowOpenText(std::u16string_view text);

// A place a window is given from outside (its open text, the code) stays
// within the largest window size, so that its rectangles' arithmetic
// cannot overflow.
int32_t nBoundedWindowPlace(int32_t value) noexcept;

// The parameters become the window's stored position (bounded by the
// largest window size), alias, z-order mode and activation flag.
void ApplyWindowOpenParameters(CWindow& window, const WindowOpenParameters& parameters) noexcept;
