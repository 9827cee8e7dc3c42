#pragma once
// The built-in message box window ("KelvaraMessageBox"): a message box of
// the language opened modally as a window of the application, with the
// title, the message, the box kind and the default button as its
// parameters; its return value answers the box.
#include <cstdint>
#include <string>

#include "platform/ui/Types.h"

class CTypedValue;
class CXError;

inline constexpr char16_t kMessageBoxWindow[] = u"KelvaraMessageBox";

// What the message box window is told of a box's type.
struct BoxKind {
  enum : int32_t { kInformation = 0, kError = 1, kYesNo = 2, kSeveralButtons = 3, kWarning = 4, kOkCancel = 5 };
  int32_t kind = kInformation;
  int32_t defaultButton = 1;  // from 1
};

// The kind and the default button of a message box type word.
BoxKind BoxKindOf(int32_t type) noexcept;

// Whether the running project has the message box window, its own or the
// built-in one: asked of the machine once per application, after the
// built-in elements are attached (a box without a machine asks nothing).
bool bProjectUsesBoxWindows(void* machine) noexcept;

// The window's returned value as an integer, 0 when it returned nothing;
// -1 when the window cannot be run (the caller shows the system box).
int32_t nRunMessageBoxWindow(void* machine, const std::u16string& title, const std::u16string& message, int32_t type,
                             platform::ui::Hwnd owner) noexcept;

// A box window's answer: -1 when it did not open; else its returned value
// as an integer, 0 when it returned none or its run reported an error.
int32_t nBoxWindowResult(bool opened, CTypedValue& returned, const CXError& error) noexcept;
