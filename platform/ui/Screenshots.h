#pragma once
// Screenshots of a run's windows (KP_SCREENSHOT_DIR names a folder): the
// screen is saved as a PNG when a top-level window is first seen shown
// with the thread's queue empty (it has painted) and again just before a
// shown top-level window is destroyed (with what was typed into it). The
// files are numbered in order and named for the window's title:
//   <folder>/<nn>-<title>-opened.png, <folder>/<nn>-<title>-closing.png
#include <string>

#include "platform/Export.h"
#include "platform/ui/Types.h"

namespace platform::ui {

// Saves the screen for each shown top-level window of the thread not yet
// saved (called where the thread would wait for messages).
KP_PLATFORM_API void CaptureShownWindows() noexcept;
// Saves the screen, painted up to date, before `window` goes.
KP_PLATFORM_API void CaptureClosingWindow(Hwnd window) noexcept;

// The file name part a title gives: letters and digits kept, the rest
// becomes '_' (at most 40 characters; "window" for an empty title).
KP_PLATFORM_API std::string ScreenshotName(const std::u16string& title);

}  // namespace platform::ui
