#pragma once
#include <cstdint>
#include <string_view>

#include "platform/Export.h"

namespace platform {

// Button sets (flags bits 0-3) and default buttons (bits 8-9).
inline constexpr uint32_t kMessageBoxOk = 0x0;
inline constexpr uint32_t kMessageBoxOkCancel = 0x1;
inline constexpr uint32_t kMessageBoxAbortRetryIgnore = 0x2;
inline constexpr uint32_t kMessageBoxYesNoCancel = 0x3;
inline constexpr uint32_t kMessageBoxYesNo = 0x4;
inline constexpr uint32_t kMessageBoxRetryCancel = 0x5;
inline constexpr uint32_t kMessageBoxIconError = 0x10;
inline constexpr uint32_t kMessageBoxIconQuestion = 0x20;
inline constexpr uint32_t kMessageBoxDefaultButton2 = 0x100;
inline constexpr uint32_t kMessageBoxDefaultButton3 = 0x200;

// The answers: the button chosen.
enum MessageBoxResult : int32_t {
  kMessageBoxResultOk = 1,
  kMessageBoxResultCancel = 2,
  kMessageBoxResultAbort = 3,
  kMessageBoxResultRetry = 4,
  kMessageBoxResultIgnore = 5,
  kMessageBoxResultYes = 6,
  kMessageBoxResultNo = 7,
};

// Shows a message box (owner: a window handle, 0 for none) and answers the
// button chosen. Without a hook the run is taken as non-interactive: the
// caption and text are written to stderr and the default button answers.
KP_PLATFORM_API int32_t ShowMessageBox(uint32_t owner, std::u16string_view text, std::u16string_view caption,
                                       uint32_t flags) noexcept;

// Whether a person answers the boxes (a hook shows them); false on a
// non-interactive run, where the default button answers.
KP_PLATFORM_API bool bMessageBoxesAnswered() noexcept;

// The answer of a non-interactive run: the default button of the set.
KP_PLATFORM_API int32_t DefaultMessageBoxAnswer(uint32_t flags) noexcept;

// What shows message boxes instead (a test, the windowing layer), and
// closes those it has on display.
struct MessageBoxHook {
  int32_t (*show)(void* context, uint32_t owner, std::u16string_view text, std::u16string_view caption,
                  uint32_t flags) = nullptr;
  void* context = nullptr;
  void (*close)(void* context) = nullptr;
};

// Closes the message boxes on display, from any thread: each answers 0, no
// button chosen. A non-interactive run has none on display.
KP_PLATFORM_API void CloseMessageBoxes() noexcept;

// Installs a hook (an empty one restores the default) and answers the one it
// replaces, so it can be restored.
KP_PLATFORM_API MessageBoxHook InstallMessageBoxHook(MessageBoxHook hook) noexcept;

}  // namespace platform
