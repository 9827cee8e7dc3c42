#include "controls/windows/boxes/ShowBox.h"

#include <memory>
#include <vector>

#include "controls/appearance/markup/CaptionRenderer.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/windows/boxes/BoxCountdown.h"
#include "controls/windows/boxes/BoxDialogWindow.h"
#include "controls/windows/boxes/BoxState.h"
#include "controls/windows/boxes/BoxWindowEvents.h"
#include "controls/windows/boxes/BuiltInElements.h"
#include "controls/windows/boxes/DialogRequest.h"
#include "controls/windows/boxes/MessageBoxWindow.h"
#include "controls/windows/window/Window.h"
#include "platform/MessageBox.h"
#include "platform/Threads.h"
#include "platform/ui/Input.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

// Added to a system box's type: foreground and topmost.
constexpr uint32_t kForegroundTopmost = 0x50000;

bool bIsPopup(ui::Hwnd window) noexcept {
  const uint32_t style = ui::WindowWord(window, ui::GWL_STYLE);
  return (style & ui::WS_POPUP) && !(style & ui::WS_CHILD);
}

// The box's title: the window's caption (its native window's text when it
// has one) shown without its markup, else the application's title.
std::u16string TitleOf(CWindow* window) {
  if (!window) {
    CApplication* application = pTheApplication();
    const char16_t* name = application ? application->pszGetProjectName() : nullptr;
    return name ? name : u"";
  }
  const std::u16string title = window->hWnd() ? ui::WindowTextOf(window->hWnd()) : window->pszTitle;
  return title.find(kMarkupEscape) == std::u16string::npos ? title : pszStripMarkup(title, kStripPlain);
}

// A hidden child window in a handheld mode keeps its parent disabled for
// the time of the box.
class HiddenChildParent {
 public:
  explicit HiddenChildParent(CWindow* window) noexcept {
    if (!window || !window->hWnd() || ui::IsWindowVisible(window->hWnd())) return;
    if (!window->bOpenedAsChild || window->nHandheldMode == 0) return;
    const ui::Hwnd parent = ui::ParentOf(window->hWnd());
    if (!parent || !ui::IsWindowEnabled(parent)) return;
    ui::EnableWindow(parent, false);
    parent_ = parent;
  }
  ~HiddenChildParent() { Enable(); }
  void Enable() noexcept {
    if (parent_) ui::EnableWindow(parent_, true);
    parent_ = 0;
  }

 private:
  ui::Hwnd parent_ = 0;
};

// A box is drawn over windows that draw again: no open window, nor any of
// its fields, stays with its redrawing suspended.
void ClearRedrawSuspended() noexcept {
  for (CWindow* window : ApplicationWindows()) window->SetFreeze(false);
}

// Step 13: the focus goes back to the window that had it, unless its top
// window is disabled: then to a popup that window owns.
void GiveFocusBack(ui::Hwnd focus) noexcept {
  if (!focus || !ui::IsWindow(focus)) return;
  ui::Hwnd top = focus;
  while (top && (ui::WindowWord(top, ui::GWL_STYLE) & ui::WS_CHILD) && !bIsPopup(top)) {
    const ui::Hwnd parent = ui::ParentOf(top);
    if (!parent || parent == ui::DesktopWindow()) break;
    top = parent;
  }
  if (!top || ui::IsWindowEnabled(top))
    ui::SetFocus(focus);
  else if (const ui::Hwnd popup = hFindOwnedPopup(top))
    ui::SetFocus(popup);
}

// The application's current window, kept across the box and made current
// again when it still has its native window.
class CurrentWindowKeeper {
 public:
  explicit CurrentWindowKeeper(CWindow* context) noexcept : application_(pTheApplication()) {
    if (!application_) return;
    if (context && !context->bRunsModally) {
      previous_ = application_->pCurrentWindow();
      if (previous_) previous_->nAddReference();
      application_->SetCurrentWindow(context);
      changed_ = true;
    }
    inputError_ = application_->pInputErrorField;
    application_->pInputErrorField = nullptr;
    held_ = application_->pCurrentWindow();
    if (held_) held_->nAddReference();
  }
  ~CurrentWindowKeeper() {
    if (!application_) return;
    application_->pInputErrorField = inputError_;
    if (auto* window = dynamic_cast<CWindow*>(held_); window && window->hWnd()) application_->SetCurrentWindow(held_);
    if (held_) held_->nReleaseReference();
    if (changed_) application_->SetCurrentWindow(previous_);
    if (previous_) previous_->nReleaseReference();
  }
  bool bChanged() const noexcept { return changed_; }

 private:
  CApplication* application_;
  ILanguageObject* previous_ = nullptr;
  ILanguageObject* held_ = nullptr;
  ILanguageObject* inputError_ = nullptr;
  bool changed_ = false;
};

// The window's code context runs its box, unless the box is asked from
// another thread than the window's: then the caller's own context does.
void* pBoxMachine(const BoxCall& call, CWindow* window) noexcept {
  if (!window || !window->pCodeContext) return call.machineContext;
  CApplication* application = pTheApplication();
  const uint32_t thread = platform::CurrentThreadId();
  if (application && application->nUiThread() != thread) return call.machineContext;
  if (window->hWnd() && ui::WindowThread(window->hWnd()) != thread) return call.machineContext;
  return window->pCodeContext;
}

}  // namespace

int32_t nRunDialogBoxWindow(void* machine, const std::u16string& title, const std::u16string& message,
                            ui::Hwnd owner, CDialogRequest& request) noexcept {
  if (!machine) return -1;
  try {
    request.title = title;
    request.message = message;
  } catch (...) {
    return -1;
  }
  request.machine = machine;
  // A box window (the project's own or the built-in one) shows the box;
  // the library's own dialog window when the built-in elements are
  // refused.
  bLoadBuiltInElements(machine);
  if (const int32_t answer = nRunBoxWindowOfProject(machine, request, owner); answer != -1) return answer;
  const BoxInProgress inProgress(owner);
  return nRunBoxDialogWindow(request, owner);
}

int32_t nShowBox(BoxCall& call, std::u16string message, int32_t type, ui::Hwnd explicitOwner, CWindow* windowContext,
                 CDialogRequest* request, const char16_t* explicitTitle) noexcept {
  try {
    BoxState& state = TheBoxState();
    const ui::Hwnd focus = ui::GetFocus();
    CApplication* application = pTheApplication();
    CWindow* window = windowContext;
    if (!window && application) window = dynamic_cast<CWindow*>(application->pCurrentWindow());
    std::u16string title = TitleOf(window);
    HiddenChildParent disabledParent(window);
    ui::Hwnd owner = explicitOwner;
    const bool hadBoxParent = state.boxParent != 0;
    if (!owner) owner = hadBoxParent ? state.boxParent : window ? window->hWnd() : 0;
    if (!call.oneShotTitle.empty()) title = call.oneShotTitle;
    if (explicitTitle) title = explicitTitle;
    if (message.size() > kBoxMessageLimit) message.resize(kBoxMessageLimit);

    std::unique_ptr<BoxCountdown> countdown;
    if (state.delay != 0) {
      countdown = std::make_unique<BoxCountdown>();
      StartBoxCountdown(*countdown, state.delay, type);
    }
    int32_t result = -1;
    bool changedCurrent = false;
    {
      CurrentWindowKeeper keeper(windowContext);
      changedCurrent = keeper.bChanged();
      ClearRedrawSuspended();
      void* machine = pBoxMachine(call, window);
      if (request)
        result = nRunDialogBoxWindow(machine, title, message, owner, *request);
      else
        result = nRunMessageBoxWindow(machine, title, message, type, owner);
    }
    if (hadBoxParent) state.boxParent = 0;
    // A message box the box window could not show is the system's.
    if (!request && result == -1)
      result = platform::ShowMessageBox(owner ? owner : ui::DesktopWindow(), message, title,
                                        uint32_t(type) | kForegroundTopmost);
    if (countdown)
      if (const int32_t forced = StopBoxCountdown(*countdown)) result = forced;
    disabledParent.Enable();
    call.oneShotTitle.clear();
    if (!changedCurrent) GiveFocusBack(focus);
    return result;
  } catch (...) {
    return -1;
  }
}

ui::Hwnd hFindOwnedPopup(ui::Hwnd window) noexcept {
  CApplication* application = pTheApplication();
  if (!application || !window) return 0;
  std::vector<ILanguageObject*> windows;
  application->CollectWindows(windows);
  ui::Hwnd found = 0;
  for (ILanguageObject* object : windows) {
    auto* open = dynamic_cast<CWindow*>(object);
    const ui::Hwnd handle = open ? open->hWnd() : 0;
    if (!found && handle && handle != window)
      for (ui::Hwnd climb = handle; climb && climb != ui::DesktopWindow() && bIsPopup(climb);) {
        climb = ui::ParentOf(climb);
        if (climb == window) {
          found = handle;
          break;
        }
      }
  }
  return found;
}
