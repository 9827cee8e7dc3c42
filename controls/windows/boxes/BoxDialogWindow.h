#pragma once
// The library's built-in dialog box window ("KelvaraDialogBox"): the
// message, an input field of the variable's type when the request has an
// input (InputField.h, made and sized when the box initialises), and one push
// button per caption in caption order (BTN_1 first), the default one a
// default push button. It runs modally; a click (or Enter on the default
// button, Escape for the cancel one) first copies the input back, then
// ends the box with the button's value.
#include <cstdint>

#include "platform/ui/Types.h"

struct CDialogRequest;

// Control ids: the buttons are kBoxButtonIdBase + their number (from 1).
inline constexpr uint32_t kBoxButtonIdBase = 100;
inline constexpr uint32_t kBoxInputId = 90;

// The box's result, or -1 when the window cannot be made; the default
// button's value at once when nobody answers boxes and no box delay is
// set.
int32_t nRunBoxDialogWindow(CDialogRequest& request, platform::ui::Hwnd owner) noexcept;

// The click on button number n (from 1): ignored (false) when n is outside
// 1 to the button count; else the input is read back and the box ends.
bool bPressBoxButton(platform::ui::Hwnd box, uint32_t number) noexcept;
