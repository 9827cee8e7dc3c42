// Window and thread timers (declared in Input.h).
#include <algorithm>

#include "platform/Clock.h"
#include "platform/ui/Input.h"
#include "platform/ui/QueueStore.h"
#include "platform/ui/WindowManager.h"

namespace platform::ui {

namespace {

constexpr uint32_t kFirstThreadTimer = 0x7FFF0001;

std::shared_ptr<ThreadQueue> QueueForTimer(Hwnd window) {
  if (window == 0) return CurrentQueue();
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w) return nullptr;
  uint32_t thread;
  {
    std::lock_guard lock(WmLock());
    thread = w->thread;
  }
  return QueueOf(thread);
}

}  // namespace

uint32_t SetTimer(Hwnd window, uint32_t id, uint32_t elapseMs, TimerProc procedure) noexcept {
  std::shared_ptr<ThreadQueue> queue = QueueForTimer(window);
  if (!queue) return 0;
  std::lock_guard lock(QueueLock());
  if (window == 0) id = kFirstThreadTimer + queue->nextThreadTimer++;
  Timer timer{window, id, elapseMs, procedure, TickCount() + elapseMs};
  auto& timers = queue->timers;
  auto found = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == window && t.id == id; });
  if (found != timers.end()) {
    *found = timer;
  } else {
    timers.push_back(timer);
  }
  Notify(*queue, 0);
  return id;
}

bool KillTimer(Hwnd window, uint32_t id) noexcept {
  std::shared_ptr<ThreadQueue> queue = QueueForTimer(window);
  if (!queue) return false;
  std::lock_guard lock(QueueLock());
  auto& timers = queue->timers;
  auto found = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == window && t.id == id; });
  if (found == timers.end()) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  timers.erase(found);
  return true;
}

}  // namespace platform::ui
