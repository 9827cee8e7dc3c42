#pragma once
// The window of a running first instance: among its top-level windows, top
// first, each stands for its owner when it has one; the first that is
// visible and of the application window class is brought forward.
#include <cstdint>
#include <vector>

#include "platform/ui/WindowService.h"

namespace launcher {

// The window to bring forward (0: none) among a process's top-level windows.
uint32_t FindInstanceWindow(const std::vector<platform::ui::TopLevelWindowInfo>& windows);
// True when a window of the process was found and brought forward.
bool bBringInstanceForward(uint32_t processId);

}  // namespace launcher
