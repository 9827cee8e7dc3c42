#pragma once
// What the application keeps for its boxes: the box delay, the owner set
// for the next boxes, the box in progress and the built-in box windows on
// display (by handle, with their names).
#include <cstdint>

#include "platform/ui/Types.h"

struct BoxState {
  int32_t delay = 0;  // milliseconds, for every following box
  platform::ui::Hwnd boxParent = 0;
  bool boxInProgress = false;
};

BoxState& TheBoxState() noexcept;

// For the time of one box window's run: the owner, when given, is the box
// parent, and a box is in progress; both are cleared afterwards.
class BoxInProgress {
 public:
  explicit BoxInProgress(platform::ui::Hwnd owner) noexcept;
  ~BoxInProgress();
  BoxInProgress(const BoxInProgress&) = delete;
  BoxInProgress& operator=(const BoxInProgress&) = delete;

 private:
  platform::ui::Hwnd previousParent_;
};

// The box delay functions of the language, in hundredths of a second: the
// reading one answers the delay and resets it; the setting one stores its
// argument and answers the previous delay.
int32_t nTakeBoxDelay() noexcept;
int32_t nSetBoxDelay(int32_t hundredths) noexcept;

// The name of the library's own dialog box window.
inline constexpr char16_t kDialogBoxWindow[] = u"KelvaraDialogBox";

// The built-in box windows on display.
void RegisterBoxWindow(platform::ui::Hwnd window, const char16_t* name) noexcept;
void UnregisterBoxWindow(platform::ui::Hwnd window) noexcept;
// The name of a box window on display, null for any other window.
const char16_t* pszBoxWindowName(platform::ui::Hwnd window) noexcept;
