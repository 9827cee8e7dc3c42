#pragma once
// Where the screen surface is shown. The headless back end (the default,
// used by every test) only gathers what changed; the SDL2 back end
// (KP_DISPLAY=sdl) shows the screen in a window at an integer scale
// (KP_DISPLAY_SCALE, default 2 at 96 dpi and 1 at 192) and turns the mouse
// and keyboard into the layer's raw input: the left button is the stylus,
// the right button a hold, keys become virtual keys with the character
// typed.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Export.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"

namespace platform::display {

enum class BackendKind { kHeadless, kSdl };

// Starts the back end KP_DISPLAY names (or `kind`); false when it cannot
// start (the headless one then serves). Stopping returns to headless.
KP_PLATFORM_API bool StartDisplay() noexcept;
KP_PLATFORM_API bool StartDisplay(BackendKind kind) noexcept;
KP_PLATFORM_API void StopDisplay() noexcept;
// Starts the back end KP_DISPLAY names once per process, when the first
// window is made (unless one was started explicitly before).
void StartConfiguredDisplay() noexcept;
KP_PLATFORM_API BackendKind CurrentBackend() noexcept;

// The screen area drawn since the last call (and forgets it).
KP_PLATFORM_API gdi::Region TakeDrawnArea() noexcept;
// How many frames the SDL back end has shown (0 headless).
KP_PLATFORM_API uint64_t PresentedFrames() noexcept;

// A copy of the screen's pixels (for tests and screenshots).
KP_PLATFORM_API std::shared_ptr<gdi::Surface> ScreenCopy() noexcept;

// The screen as an 8-bit RGB PNG without time or gamma chunks.
KP_PLATFORM_API bool WriteScreenshot(const std::string& path) noexcept;
// What the SDL window shows, read back from it (false headless).
KP_PLATFORM_API bool WriteWindowScreenshot(const std::string& path) noexcept;

}  // namespace platform::display
