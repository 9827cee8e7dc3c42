#pragma once
// nShowBox: where every box of the language ends. It starts the countdown
// of a timed box, chooses the title and the owner, keeps the application's
// current window and pending input error across the box, shows a message
// box (the system box when no built-in message box window can be used) or
// the built-in dialog box, and gives the keyboard focus back afterwards.
#include <cstdint>
#include <string>

#include "platform/ui/Types.h"

class CWindow;
struct CDialogRequest;

// The language call a box belongs to: the machine's execution context and
// the one-shot title for the next box (consumed by it).
struct BoxCall {
  void* machineContext = nullptr;
  std::u16string oneShotTitle;
};

inline constexpr size_t kBoxMessageLimit = 4096;

// The box result (the button code, or the dialog button's value); -1 when
// nothing could be shown. A null request shows a message box of the type.
int32_t nShowBox(BoxCall& call, std::u16string message, int32_t type, platform::ui::Hwnd explicitOwner,
                 CWindow* windowContext, CDialogRequest* request, const char16_t* explicitTitle) noexcept;

// The built-in dialog box window, run by the machine context given: -1
// without one or when the window cannot be made.
int32_t nRunDialogBoxWindow(void* machine, const std::u16string& title, const std::u16string& message,
                            platform::ui::Hwnd owner, CDialogRequest& request) noexcept;

// Another open window of the application that is a popup owned by the
// window (through popup parents), or 0.
platform::ui::Hwnd hFindOwnedPopup(platform::ui::Hwnd window) noexcept;
