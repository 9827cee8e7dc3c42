// The window's code context: the machine's context in which its event code
// and its fields' event code run, made below the context of the code that
// opens the window.
#include "common/errors/CXError.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/events/ExecContext.h"
#include "controls/windows/window/Window.h"
#include "platform/Threads.h"

namespace {

// Modes of a new code context.
constexpr int32_t kChildWindowContext = 1;
constexpr int32_t kWindowContext = 2;
constexpr int32_t kOtherThreadBuiltInContext = 8;

// The machine's preview and wait windows, opened by another thread than
// the user interface's.
bool bBuiltInOfAnotherThread(CWindow& window) noexcept {
  CApplication* application = pTheApplication();
  if (!application || platform::CurrentThreadId() == application->nUiThread()) return false;
  return window.bIsNamed(u"Apercu") || window.bIsNamed(u"Patience");
}

constexpr char16_t kNoCodeContextText[] = u"no code context";

}  // namespace

bool CWindow::bCreateCodeContext(void* machine, bool child, CXError* error) noexcept {
  if (pCodeContext) {
    exec_context::Release(pCodeContext);
    pCodeContext = nullptr;
  }
  if (bIsBare()) return true;
  void* parent = pParentWindow && pParentWindow->pCodeContext ? pParentWindow->pCodeContext : machine;
  if (!parent) return true;
  int32_t mode = child || bPopup ? kChildWindowContext : kWindowContext;
  if (bBuiltInOfAnotherThread(*this)) mode = kOtherThreadBuiltInContext;
  pCodeContext = exec_context::pNewChildContext(parent, mode);
  if (pCodeContext) return true;
  RaiseControlsError(error, kErrWindowNotCreated, pszGetName(), kNoCodeContextText);
  return false;
}

void CWindow::RefreshCodeContextFields() noexcept {
  if (pCodeContext) exec_context::ClearNamedObjects(pCodeContext);
  for (CField* field : Fields) {
    void* own = pCodeContextOf(field);
    if (own && own != pCodeContext) exec_context::ClearNamedObjects(own);
  }
}
