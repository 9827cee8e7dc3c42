#pragma once
// What the application keeps for its boxes: the box delay, the owner set
// for the next boxes, the box in progress and the built-in box windows on
// display (by handle, with the name the countdown looks them up by).
#include <cstdint>

#include "platform/ui/Types.h"

struct BoxCountdown;

struct BoxState {
  int32_t delay = 0;  // milliseconds, for every following box
  platform::ui::Hwnd boxParent = 0;
  bool boxInProgress = false;
  BoxCountdown* shownCountdown = nullptr;  // of the box being shown
  // The project's box windows are the library's own: the message boxes
  // then are plain system boxes (no built-in message box window).
  bool projectUsesBoxWindows = false;
};

BoxState& TheBoxState() noexcept;

// The box delay functions of the language, in hundredths of a second: the
// reading one answers the delay and resets it; the setting one stores its
// argument and answers the previous delay.
int32_t nTakeBoxDelay() noexcept;
int32_t nSetBoxDelay(int32_t hundredths) noexcept;

// Box window names the countdown knows.
inline constexpr char16_t kMessageBoxWindow[] = u"KelvaraMessageBox";
inline constexpr char16_t kDialogBoxWindow[] = u"KelvaraDialogBox";
inline constexpr char16_t kQuestionWindow[] = u"KelvaraQuestionDefaut";

// The built-in box windows on display.
void RegisterBoxWindow(platform::ui::Hwnd window, const char16_t* name) noexcept;
void UnregisterBoxWindow(platform::ui::Hwnd window) noexcept;
// The name of a box window on display, null for any other window.
const char16_t* pszBoxWindowName(platform::ui::Hwnd window) noexcept;
