#include "controls/windows/modal/Waits.h"

#include "controls/objectmodel/application/Application.h"
#include "controls/windows/modal/MessagePumps.h"
#include "controls/windows/modal/RestrictedPump.h"
#include "controls/windows/window/Window.h"
#include "platform/Clock.h"
#include "platform/Threads.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"

namespace ui = platform::ui;

namespace {

void RunDueTimers() noexcept {
  if (CApplication* application = pTheApplication()) application->RunDueTimers();
}

// Dispatches every waiting message until `limit` ms have passed since
// `start`; false when a WM_QUIT ended it (posted again).
bool bDispatchWaiting(uint32_t start, uint32_t limit) noexcept {
  ui::Message message{};
  for (uint32_t count = 0; count < kPumpMessageLimit && ui::PeekMessage(&message, 0, 0, 0, ui::PM_REMOVE); ++count) {
    if (message.message == ui::WM_QUIT) {
      ui::PostQuitMessage(int32_t(message.wParam));
      return false;
    }
    TranslateAndDispatch(message);
    if (platform::TickCount() - start > limit) break;
  }
  return true;
}

uint32_t Milliseconds(int32_t hundredths) noexcept { return uint32_t(hundredths) * 10u; }

}  // namespace

void PumpFor(int32_t hundredths) noexcept {
  const uint32_t duration = Milliseconds(hundredths < 0 ? 0 : hundredths);
  const uint32_t start = platform::TickCount();
  for (;;) {
    RunDueTimers();
    if (!bDispatchWaiting(start, duration) || hundredths <= 1) return;
    platform::Sleep(1);
    if (platform::TickCount() - start > duration) return;
  }
}

void PumpMessages(int32_t n) noexcept {
  if (n == 0) {
    RunDueTimers();
    bDispatchWaiting(platform::TickCount(), kPumpNoTimeLimit);
  } else if (n == -1) {
    RunDueTimers();
    bDispatchWaiting(platform::TickCount(), 20);
    platform::Sleep(0);
  } else {
    PumpFor(n < 0 ? -n : n);
  }
}

void WaitWithMessages(int32_t n) noexcept {
  if (n < 0) return;
  PumpFor(n < 1 ? 1 : n);
}

bool WaitWithPolicy(int32_t n, int32_t policy) noexcept {
  if (n < 0) return true;
  switch (policy) {
    case kWaitPump: PumpFor(n); return true;
    case kWaitPumpAtLeastOnce: WaitWithMessages(n); return true;
    case kWaitTimersAndMessages:
      for (const uint32_t start = platform::TickCount(); platform::TickCount() - start < Milliseconds(n);) {
          RunDueTimers();
          bDispatchWaiting(platform::TickCount(), kPumpNoTimeLimit);
          platform::Sleep(1);
        }
      return true;
    case kWaitSleep: platform::Sleep(Milliseconds(n)); return true;
    case kWaitRestricted: {
      CApplication* application = pTheApplication();
      const ui::Hwnd button =
          hRestrictedWaitButton(application ? dynamic_cast<CWindow*>(application->pCurrentWindow()) : nullptr);
      for (const uint32_t start = platform::TickCount();;) {
        PumpRestrictedMessages(button);
        if (n == 0 || platform::TickCount() - start >= Milliseconds(n)) break;
        platform::Sleep(1);
      }
      return true;
    }
    default: return false;
  }
}

void SetHourglass(bool on) noexcept {
  CApplication* application = pTheApplication();
  if (!application) return;
  if (on)
    application->BeginBusy();
  else
    application->EndBusy();
}
