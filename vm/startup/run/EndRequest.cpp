// The end request: records that the program ends, with which value and
// message, and whether it starts again after the teardown; the running
// code and the event loop of the main context stop, the main thread's
// waits end, the end hook is told and, on the main thread, the
// application's windows close.
#include <mutex>

#include "platform/MessageBox.h"
#include "vm/interpreter/events/EventLoop.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/startup/threads/LanguageThread.h"

namespace {

constexpr uint32_t kEndWithRestart = 1;

void (*gpfnPreviousEnd)(uint32_t) noexcept = nullptr;

// The interpreter's end: 1 asks for a restart.
void EndFromInterpreter(uint32_t exitValue) noexcept {
  if (gpfnPreviousEnd) gpfnPreviousEnd(exitValue);
  if (CVM* vm = CVM::pGet()) vm->EndProgram(nullptr, 0, exitValue == kEndWithRestart);
}

// The end of the application that running code asks for, with its value
// and message.
void EndApplicationFromInterpreter(uint32_t code, const char16_t* text) noexcept {
  if (CVM* vm = CVM::pGet()) vm->EndProgram(text, code, false);
}

}  // namespace

void InstallEndRequest() noexcept {
  SInterpreterHooks& hooks = InterpreterHooks();
  hooks.EndApplication = EndApplicationFromInterpreter;
  if (hooks.EndProgram == EndFromInterpreter) return;
  gpfnPreviousEnd = hooks.EndProgram;
  hooks.EndProgram = EndFromInterpreter;
}

void CVM::EndProgram(const char16_t* message, uint32_t endValue, bool restart) noexcept {
  // Recorded first: the main thread, once stopped, reads the request.
  bRestartRequested = restart;
  bool first = false;
  {
    const std::lock_guard<std::mutex> hold(m_endLock);
    if (!bEnding.load()) {
      nEndValue = endValue;
      try {
        endMessage = message ? message : u"";
      } catch (...) {
        endMessage.clear();
      }
      bEnding.store(true);
      first = true;
    }
  }
  // The fatal error box on display closes: the program it reports on ends.
  if (first && bFatalBoxShown.load()) platform::CloseMessageBoxes();
  // The end is the main thread's stop: its waits end.
  SetMainThreadStop(true);
  SRunRoad* run = m_run.get();
  if (run && run->project) run->project->StopMainContext();
  // The main context's events stop, wherever the request came from.
  EndEventLoop();
  if (run && run->endHook) run->endHook(message, endValue, run->endHookContext);
  // The windows belong to the main thread: an end asked on another thread
  // leaves them to the close of the project that follows.
  if (bCallerIsMainThread()) CloseApplicationWindows();
}
