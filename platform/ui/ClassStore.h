#pragma once
// The registered window classes, for the files of the window system.
#include <memory>

#include "platform/ui/WindowManager.h"

namespace platform::ui {

// The class of a name or atom (without regard to case), or null.
std::shared_ptr<WindowClass> ClassByName(const char16_t* className);
// Registers a class of the layer itself (edit, button, dialog...); it is
// found like any other and cannot be unregistered.
void RegisterSystemClass(const char16_t* name, uint32_t style, WindowProc procedure, int32_t windowExtra,
                         Hgdi background);
// True for a value that is an atom rather than a text.
inline bool IsAtom(const char16_t* name) { return reinterpret_cast<uintptr_t>(name) < 0x10000; }

}  // namespace platform::ui
