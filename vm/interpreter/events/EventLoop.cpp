// The event loop of an execution context.
#include "vm/interpreter/events/EventLoop.h"

#include <atomic>

#include "platform/Threads.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"
#include "vm/interpreter/context/ExecContext.h"

namespace {

// The thread whose event loop runs (0: none).
std::atomic<uint32_t> gLoopThread{0};

// The context runs, or the exception handler it found in its child goes on
// there.
bool bContextGoesOn(const CExecContext& context) noexcept {
  if (!context.m_bHalted && context.m_nState <= kStateRunning) return true;
  const CExecContext* child = context.m_pChild;
  return child && child != &context && child->m_nState == kStatePendingException;
}

}  // namespace

int32_t nRunEventLoop(CExecContext& context) noexcept {
  namespace ui = platform::ui;
  const uint32_t thread = platform::CurrentThreadId();
  const uint32_t outer = gLoopThread.exchange(thread);
  int32_t result = kEventLoopEnded;
  ui::Message message{};
  while (bContextGoesOn(context) && ui::TopLevelWindowCount(thread) > 0) {
    const int32_t taken = ui::GetMessage(&message, 0, 0, 0);
    if (taken <= 0) {
      if (taken < 0) result = kEventLoopFailed;
      break;
    }
    ui::TranslateMessage(message);
    ui::DispatchMessage(message);
  }
  gLoopThread.store(outer);
  // A quit posted while the loop ended on its own is not left to the
  // message boxes and pumps that follow.
  ui::PeekMessage(&message, 0, ui::WM_QUIT, ui::WM_QUIT, ui::PM_REMOVE);
  return result;
}

void EndEventLoop() noexcept {
  if (const uint32_t thread = gLoopThread.load()) platform::ui::PostThreadMessage(thread, platform::ui::WM_QUIT, 0, 0);
}
