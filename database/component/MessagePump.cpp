// The engine's message pump: long loops of the engine let the user
// interface repaint at most once a second, without taking the messages
// the control library's own loops wait for.
#include <cstdint>

#include "database/component/EngineManager.h"
#include "platform/Clock.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"

namespace {

namespace ui = platform::ui;

constexpr uint32_t kPumpInterval = 1000;  // ms
constexpr int kMostMessagesPerPump = 50;
// The engine's own messages, which its waits post to its windows.
constexpr uint32_t kFirstEngineMessage = 1834, kLastEngineMessage = 1836;
// Asked of a message's window before it is dispatched; the control
// library answers kLoopQueryDrop to keep it from the engine's pump.
constexpr uint32_t kLoopQueryMessage = 1871;
constexpr int32_t kLoopQueryDrop = 1413055043;

// Wrapped (now before last) or more than the interval since the last pump.
bool bPumpIsDue(uint32_t now, uint32_t last) {
  return now < last || uint64_t(now) > uint64_t(last) + kPumpInterval;
}

bool bTakeOneOf(ui::Message* message, uint32_t first, uint32_t last) {
  return ui::PeekMessage(message, 0, first, last, ui::PM_REMOVE);
}

// The next message the pump may take, in the order it looks for them.
bool bTakeNext(ui::Message* message) {
  return bTakeOneOf(message, ui::WM_PAINT, ui::WM_PAINT) || bTakeOneOf(message, ui::WM_ERASEBKGND, ui::WM_ERASEBKGND) ||
         bTakeOneOf(message, ui::WM_ACTIVATE, ui::WM_ACTIVATE) ||
         bTakeOneOf(message, kFirstEngineMessage, kLastEngineMessage);
}

void DispatchWaiting() {
  ui::Message message{};
  if (!ui::PeekMessage(&message, 0, 0, 0, ui::PM_NOREMOVE)) return;
  for (int taken = 0; taken < kMostMessagesPerPump && bTakeNext(&message); ++taken) {
    const uint32_t record = uint32_t(reinterpret_cast<uintptr_t>(&message));
    if (ui::SendMessage(message.window, kLoopQueryMessage, record, 0) == kLoopQueryDrop) return;
    ui::TranslateMessage(message);
    ui::DispatchMessage(message);
  }
}

bool bTakePaintOrEngine(ui::Message* message) {
  return bTakeOneOf(message, ui::WM_PAINT, ui::WM_PAINT) || bTakeOneOf(message, ui::WM_ERASEBKGND, ui::WM_ERASEBKGND) ||
         bTakeOneOf(message, kFirstEngineMessage, kLastEngineMessage);
}

}  // namespace

void CEngineManager::PumpPaintMessages(uint32_t most) noexcept {
  if (m_runWithoutInterface) return;
  ui::Message message{};
  for (uint32_t taken = 0; taken < most && bTakePaintOrEngine(&message); ++taken) {
    ui::TranslateMessage(message);
    ui::DispatchMessage(message);
  }
}

uintptr_t CEngineManager::nPumpingMessages() noexcept { return m_pumpDepth.load() > 0 ? 1 : 0; }

void CEngineManager::PumpMessages() noexcept {
  if (m_runWithoutInterface) return;
  // Most calls come within the interval: they leave without the lock.
  if (!bPumpIsDue(platform::TickCount(), m_lastPumpTick.load(std::memory_order_relaxed))) return;
  {
    std::lock_guard<std::mutex> hold(m_pumpLock);
    if (!bPumpIsDue(platform::TickCount(), m_lastPumpTick.load(std::memory_order_relaxed))) return;
    ++m_pumpDepth;
  }
  DispatchWaiting();
  std::lock_guard<std::mutex> hold(m_pumpLock);
  --m_pumpDepth;
  m_lastPumpTick.store(platform::TickCount(), std::memory_order_relaxed);
}

void PumpEngineMessages() noexcept {
  if (CEngineManager* manager = pEngineManager()) manager->PumpMessages();
}
