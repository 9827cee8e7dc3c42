#pragma once
// The control library's start and end: the state every window and field
// needs (module handle, field heap, application object, window-handle map,
// window-creation slot), made in this order when the library is loaded and
// taken down in reverse when it leaves.
#include <cstdint>

#include "platform/Modules.h"
#include "platform/ThreadLocal.h"

class CFieldHeap;

// 1 success, 0 failure (the application object could not be made).
int32_t nStartControlsLibrary(platform::ModuleHandle module) noexcept;
// Always 1.
int32_t nEndControlsLibrary() noexcept;

platform::ModuleHandle ControlsModuleHandle() noexcept;
CFieldHeap* pFieldHeap() noexcept;
// The thread-local slot through which a window's creator hands the object
// being given the window to the creation hook.
platform::ThreadSlot nCreationSlot() noexcept;
