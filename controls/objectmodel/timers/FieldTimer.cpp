#include "controls/objectmodel/timers/FieldTimer.h"

#include "controls/objectmodel/library/StaticObjects.h"
#include "platform/ui/Input.h"

namespace {

constexpr uint32_t kFirstTimerId = 1400;
uint32_t gNextTimerId = kFirstTimerId;

}  // namespace

void CFieldTimer::Stop() noexcept {
  if (activeId == 0) return;
  TimerMap().bRemove(activeId);
  platform::ui::KillTimer(window, activeId);
  activeId = 0;
}

void CFieldTimer::Start() noexcept {
  Stop();
  period = kPeriod;
  requestedId = gNextTimerId++;
  argument = 0;
  platform::ui::TimerProc procedure = (callback || tick) ? FieldTimerProc : nullptr;
  uint32_t given = platform::ui::SetTimer(window, requestedId, period, procedure);
  activeId = window ? requestedId : given;
  CWordHashMap& map = TimerMap();
  if (map.bAllocBuckets()) map.bAdd(activeId, reinterpret_cast<uintptr_t>(this));
}

void FieldTimerProc(platform::ui::Hwnd, uint32_t, uint32_t id, uint32_t) {
  if (id == 0) return;
  uintptr_t found = 0;
  if (!TimerMap().bFindInt(id, &found) || !found) return;
  auto* timer = reinterpret_cast<CFieldTimer*>(found);
  if (timer->tick) timer->tick->Tick();
  if (timer->context && timer->callback) timer->callback(timer->context, timer->argument);
}
