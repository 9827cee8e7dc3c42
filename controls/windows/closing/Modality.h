#pragma once
// Modality around a child window: the windows it disables when it opens
// and enables again when it closes, from any thread.
#include "platform/ui/Types.h"

// A window of another thread that belongs to this library is enabled or
// disabled by its own thread, through the enable request message.
void EnableWindowAnyThread(platform::ui::Hwnd window, bool enable) noexcept;
// Whether walking up from `window` through popup windows (not child
// windows) reaches `owner`; false for no window or for the owner itself.
bool bIsPopupOwnedBy(platform::ui::Hwnd window, platform::ui::Hwnd owner) noexcept;
