#pragma once
// CFieldTimer: a 250 ms system timer that calls a routine of its owner (and
// the third operation of a tick interface) instead of sending a window
// message. The library's timer map finds the timer again from the
// identifier the system passes to FieldTimerProc. User-interface thread only.
#include <cstdint>

#include "platform/ui/Types.h"

// The interface whose third operation runs at every tick.
class ITickTarget {
 public:
  virtual void Reserved0() noexcept {}
  virtual void Reserved1() noexcept {}
  virtual void Tick() noexcept = 0;  // 2

 protected:
  ~ITickTarget() = default;
};

struct CFieldTimer {
  using Callback = void (*)(void* context, uint32_t argument) noexcept;
  static constexpr uint32_t kPeriod = 250;

  platform::ui::Hwnd window = 0;
  uint32_t requestedId = 0;
  uint32_t activeId = 0;  // 0 when not running
  uint32_t period = 0;
  void* context = nullptr;
  Callback callback = nullptr;
  uint32_t argument = 0;
  ITickTarget* tick = nullptr;

  // (Re)starts the timer under a new identifier; the owner fills window,
  // context, callback and tick interface first.
  void Start() noexcept;
  // Stops it; owners stop their timer before they go.
  void Stop() noexcept;
};

// The procedure the system calls for a field timer.
void FieldTimerProc(platform::ui::Hwnd window, uint32_t message, uint32_t id, uint32_t time);
