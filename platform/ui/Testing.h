#pragma once
// Helpers for tests of the window system and of the code above it: pumping
// the calling thread's queue, moving a test clock, input through the same
// router as a back end's, and a spy of window messages.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/Clock.h"
#include "platform/Export.h"
#include "platform/ui/Types.h"

namespace platform::ui {

// Dispatches the calling thread's messages until none is left; each due
// timer fires at most once per call (a timer of elapse 0 once). Answers
// the messages dispatched.
KP_PLATFORM_API int32_t RunUntilIdle() noexcept;
// Moves a test clock on and wakes every waiting thread.
KP_PLATFORM_API void AdvanceClock(TestClock& clock, uint32_t milliseconds) noexcept;

// Input at screen points, as a person would give it.
KP_PLATFORM_API void Tap(Point screen) noexcept;
KP_PLATFORM_API void Drag(Point from, Point to, int32_t steps = 4) noexcept;
// Presses, holds still for kHoldMs on the clock, dispatches (so the pressed
// window sees the hold), then lifts.
KP_PLATFORM_API void Hold(Point screen, TestClock& clock) noexcept;
KP_PLATFORM_API void Key(uint32_t key, char16_t character = 0) noexcept;
// Types text: each character as a key press with its character.
KP_PLATFORM_API void TypeText(const char16_t* text) noexcept;

// Records the messages of windows made with its class (from their first
// message) and of windows it watches, in order. One spy is active at a time:
// the one made last.
class KP_PLATFORM_API MessageSpy {
 public:
  struct Entry {
    Hwnd window;
    uint32_t message;
    uint32_t wParam;
    int32_t lParam;
  };
  // A handler may answer a message instead of the default procedure.
  using Handler = std::function<std::optional<int32_t>(const Entry&)>;

  MessageSpy();
  ~MessageSpy();
  MessageSpy(const MessageSpy&) = delete;
  MessageSpy& operator=(const MessageSpy&) = delete;

  // The class whose windows this spy records ("KPSpy").
  static const char16_t* ClassName();
  void SetHandler(Handler handler) { handler_ = std::move(handler); }
  // Subclasses a window to record its messages before they go on.
  void Watch(Hwnd window);

  std::vector<Entry> Entries() const;
  // The message numbers, of one window or (0) of all, without the ones in
  // `ignored`.
  std::vector<uint32_t> Messages(Hwnd window = 0, const std::vector<uint32_t>& ignored = {}) const;
  size_t Count(Hwnd window, uint32_t message) const;
  void Clear();

  // For the spy's procedures.
  std::optional<int32_t> Record(const Entry& entry);

 private:
  mutable std::mutex lock_;
  std::vector<Entry> entries_;
  Handler handler_;
  MessageSpy* previous_;
};

}  // namespace platform::ui
