#pragma once
// The system window classes: "EDIT", "STATIC", "BUTTON", "LISTBOX",
// "ComboBox", "ComboLBox", the status window, the progress bar, the command
// bar, the menu bar and "Dialog". They keep their default behaviour when a
// caller subclasses them (GWL_WNDPROC and CallWindowProcedure).
#include "platform/Export.h"

namespace platform::ui {

// Registers the system classes once; every class lookup does it first.
KP_PLATFORM_API void RegisterSystemClasses() noexcept;

}  // namespace platform::ui
