#pragma once
// The window service: a process that runs the window system answers other
// processes of the same user about its top-level windows, over a local
// socket named after its process id in a per-user folder that only the user
// may enter. Two requests: the list of its top-level windows in z-order
// (top first), and bringing one of them forward. Each request is served on a
// window thread of the answering process (the list on the thread that
// started the service, the forward on the window's own thread); the
// listener itself never touches a window. A process without the service
// answers nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Export.h"

namespace platform::ui {

// What a request gets back.
enum class WindowServiceAnswer : uint32_t {
  kDone = 0,
  kRefused = 1,        // a damaged request
  kUnknownWindow = 2,  // no top-level window of that identifier: nothing done
  kNotServed = 3,      // not served in time (a forward may still be carried out later)
  kNoAnswer = 4,       // no service there, or a damaged reply
};

struct TopLevelWindowInfo {
  uint32_t window = 0;  // opaque identifier, valid in its process
  uint32_t owner = 0;   // 0: none
  bool visible = false;
  std::u16string className;  // at most kMaxServiceClassName characters
};

inline constexpr size_t kMaxServiceClassName = 512;
inline constexpr size_t kMaxServiceWindows = 4096;

// Starts the service of this process (the thread of the outermost start
// serves the list); starts nest, each matched by a stop. False when no safe
// folder or socket could be made.
KP_PLATFORM_API bool StartWindowService() noexcept;
KP_PLATFORM_API void StopWindowService() noexcept;

// The per-user folder of the sockets: $XDG_RUNTIME_DIR/kp-windows, else
// /tmp/kp-windows-<uid>; made with mode 0700 and refused ("") unless it is a
// real folder of the user that no one else may enter.
KP_PLATFORM_API std::string WindowServiceFolder() noexcept;

// The requests to the service of another process.
KP_PLATFORM_API WindowServiceAnswer ListProcessWindows(uint32_t processId,
                                                       std::vector<TopLevelWindowInfo>* windows) noexcept;
// Foreground, top of the z-order without moving or resizing, then shown
// with `showCommand`.
KP_PLATFORM_API WindowServiceAnswer BringProcessWindowForward(uint32_t processId, uint32_t window,
                                                              int32_t showCommand) noexcept;
// One raw exchange: sends `request`, reads the whole reply (bounded).
KP_PLATFORM_API bool ExchangeWithWindowService(uint32_t processId, const std::vector<uint8_t>& request,
                                               std::vector<uint8_t>* reply) noexcept;

}  // namespace platform::ui
