// The fatal error box of the run: an error object in full, with the product
// name as title and the error icon; the machine's own errors and those the
// interpreter reports while the application runs.
#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "platform/MessageBox.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/errors/ErrorWindows.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/messages/ErrorSummary.h"
#include "vm/startup/run/RunRoad.h"

namespace {

constexpr int kFatalErrorShown = 1;

// The machine's numbered query tells whether the box is on display.
void ShowErrorBox(CVM& vm, CXError& error) noexcept {
  char16_t* text = nullptr;
  error.BuildFullText(&text, kFullTextAll);
  const bool wasShown = vm.bFatalBoxShown;
  vm.bFatalBoxShown = true;
  platform::ShowMessageBox(0, text ? text : u"", vm.productName, platform::kMessageBoxIconError);
  vm.bFatalBoxShown = wasShown;
  HStrFree(&text);
}

// The interpreter's fatal errors go to the exception window, which may
// offer the debugger and an automatic restart.
int nShowInterpreterError(CExecContext* context, CXError* error, bool allowRestart, bool) noexcept {
  CVM* vm = CVM::pGet();
  if (!error || !vm) return kFatalErrorShown;
  CExceptionWindow window;
  window.m_title = vm->productName;
  window.m_pError = error;
  try {
    window.m_message = ErrorSummaryText(*error);
  } catch (...) {
  }
  const bool debugger = context && pActiveDebuggerLink(context->m_pProjectLink);
  const bool wasShown = vm->bFatalBoxShown;
  vm->bFatalBoxShown = true;
  window.Show(context, 0, debugger, allowRestart);
  vm->bFatalBoxShown = wasShown;
  if (window.m_nResult == kExceptionWindowDebug) return kFatalShownDebugger;
  return window.m_nResult == kExceptionWindowRestart ? kFatalShownRestart : kFatalErrorShown;
}

// The machine's error observer. A run without a user interface shows no
// exception window: an error no handler took goes to the run's log as the
// box would have shown it, so that a program that stops on an error does
// not end in silence.
void ObserveFatalError(CXError* error, bool handled) noexcept {
  CVM* vm = CVM::pGet();
  if (handled || !error || !vm || !InterpreterHooks().bNoUserInterface) return;
  ShowErrorBox(*vm, *error);
}

}  // namespace

void CVM::ShowFatalError() noexcept { ShowErrorBox(*this, Error()); }

void InstallErrorDisplay() noexcept {
  InterpreterHooks().nShowFatalError = nShowInterpreterError;
  InterpreterHooks().NotifyFatalError = ObserveFatalError;
}
