#pragma once
// The window's place, size and display state as the language functions
// read and change them.
#include <cstdint>
#include <string>

class CWindow;
class CXError;

// The main window's alias (else name), upper-cased; empty without one.
std::u16string pszMainWindowName();

// Moves (a -1 coordinate stays) and resizes (-1 keeps the requested size,
// negative sizes count as 0) the window; places and sizes are bounded by
// the largest window size.
void SetWindowRect(CWindow& window, int32_t left, int32_t top, int32_t width, int32_t height) noexcept;

// What the getters of the window answer.
enum class WindowMeasure { kHeight, kWidth, kScreenLeft, kScreenTop, kInteriorHeight, kInteriorWidth,
                           kInteriorLeft, kInteriorTop };
int32_t nWindowMeasure(CWindow& window, WindowMeasure measure) noexcept;
inline int32_t nWindowHeight(CWindow& window) noexcept { return nWindowMeasure(window, WindowMeasure::kHeight); }
inline int32_t nWindowWidth(CWindow& window) noexcept { return nWindowMeasure(window, WindowMeasure::kWidth); }
inline int32_t nWindowScreenLeft(CWindow& window) noexcept {
  return nWindowMeasure(window, WindowMeasure::kScreenLeft);
}
inline int32_t nWindowScreenTop(CWindow& window) noexcept { return nWindowMeasure(window, WindowMeasure::kScreenTop); }
inline int32_t nWindowInteriorHeight(CWindow& window) noexcept {
  return nWindowMeasure(window, WindowMeasure::kInteriorHeight);
}
inline int32_t nWindowInteriorWidth(CWindow& window) noexcept {
  return nWindowMeasure(window, WindowMeasure::kInteriorWidth);
}
inline int32_t nWindowInteriorLeft(CWindow& window) noexcept {
  return nWindowMeasure(window, WindowMeasure::kInteriorLeft);
}
inline int32_t nWindowInteriorTop(CWindow& window) noexcept {
  return nWindowMeasure(window, WindowMeasure::kInteriorTop);
}

// State values of the language.
inline constexpr int32_t kStateNormal = 0, kStateMinimised = 2, kStateClosed = 8, kStateParked = 16,
                         kStateToTop = 256, kStateTopmost = 512, kStateNotTopmost = 1024, kStateBroughtUp = 2048;
// The state of the window (null: not found): 8 when it is not open, 16
// when it is parked, else its own state value.
int32_t nWindowState(CWindow* window) noexcept;
// Applies a state value; any other value raises 10059.
void SetWindowStateOf(CWindow& window, int32_t state, CXError* error) noexcept;

// The window is painted now, unless its painting is held.
void RefreshWindow(CWindow& window) noexcept;
// "0\t0\t<screen width>\t<screen height>".
std::u16string pszScreenSize();
