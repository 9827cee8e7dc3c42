// A window's messages reach its event handler before the field base's.
#include <new>

#include "controls/appearance/utilities/DeviceKind.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/focus/FocusChange.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "controls/objectmodel/tooltip/ToolTipPopup.h"
#include "controls/standard/windowhandler/WindowEventHandler.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace {

// Both lists are handed out as bare pointers without a length; -1 is the last entry of each. Being
// static, they outlive any window.
constexpr int32_t kEventList0[] = {34, 0, 2, 40, 234, 177, -1};
constexpr int32_t kEventList1[] = {13, 11, 12, 17, 238, -1};

}  // namespace

const int32_t* CWindow::pElementList0() noexcept { return kEventList0; }
const int32_t* CWindow::pElementList1() noexcept { return kEventList1; }

// Null means either another kind or a failed allocation.
CWindowEventHandler* CWindow::pCreateCompanion(int32_t kind) noexcept {
  return kind == kEventHandlerKind ? new (std::nothrow) CWindowEventHandler(this) : nullptr;
}

CWindowEventHandler* CWindow::pEventHandler() noexcept {
  // The handler is made on first use and owned by the window. If creation fails, null is returned
  // and the next call tries again.
  if (!eventHandler_) eventHandler_.reset(pCreateCompanion(kEventHandlerKind));
  return eventHandler_.get();
}

// The first match wins: the window's own handlers, then the event handler's, then the field
// base's. A message added at the top therefore hides the later handlers unless its own handler
// calls them, as those for position changes and notices do.
WindowHandler CWindow::pGetWindowHandlerFor(uint32_t message) noexcept {
  if (message == platform::ui::WM_DESTROY) return &CWindow::OnDestroyMessage;
  if (message == kMsgEnableRequest) return &CWindow::OnEnableRequestMessage;
  if (message == kMsgFocusLater) return &CWindow::OnFocusLaterMessage;
  if (message == platform::ui::WM_COMMAND) return &CWindow::OnCommandMessage;
  if (message == platform::ui::WM_ACTIVATE) return &CWindow::OnActivateMessage;
  if (message == platform::ui::WM_WINDOWPOSCHANGED) return &CWindow::OnPositionChangedMessage;
  if (message == platform::ui::WM_NOTIFY) return &CWindow::OnNotifyMessage;
  if (WindowHandler handler = CWindowEventHandler::GetMessageHandler(message)) return handler;
  return CField::pGetWindowHandlerFor(message);
}

int32_t CWindow::OnEnableRequestMessage(CWindowObject* object, uint32_t wParam, int32_t) {
  auto* window = dynamic_cast<CWindow*>(object);
  return window ? window->OnEnableRequest(wParam) : 0;
}

int32_t CWindow::OnFocusLaterMessage(CWindowObject* object, uint32_t wParam, int32_t) {
  auto* window = dynamic_cast<CWindow*>(object);
  FocusRequest request;
  // Taking the request empties the pending place, so a request that does not fit this message must
  // be put back, or the field it was meant for would lose it.
  TakePendingFocusRequest(&request);
  // The field is still the one of that system window, in this window.
  CField* field = pFieldFromHwnd(platform::ui::Hwnd(wParam));
  if (!window || request.kind != kFocusRequestLater || !field || field != request.object || field->pWindow != window) {
    PutPendingFocusRequest(request);
    return 0;
  }
  // The request is already taken here, so this message uses it up.
  GiveRequestedFocus(*field);
  return 0;
}

int32_t CWindow::OnCommandMessage(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  auto* window = dynamic_cast<CWindow*>(object);
  if (window && window->bIsOkCommand(wParam)) {
    window->CloseByUser();
    return 0;
  }
  // The call is qualified with CField on purpose. The window's own lookup would return this same
  // function for WM_COMMAND, and it would call itself without end.
  WindowHandler base = window ? window->CField::pGetWindowHandlerFor(platform::ui::WM_COMMAND) : nullptr;
  return base ? base(object, wParam, lParam) : 0;
}

// The tooltip stays above the window; a window that hides itself has the
// windows it uncovers repainted at once.
int32_t CWindow::OnPositionChangedMessage(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  namespace ui = platform::ui;
  auto* window = dynamic_cast<CWindow*>(object);
  if (!window || window->bDestroyed) return 0;
  WindowHandler base = CWindowEventHandler::GetMessageHandler(ui::WM_WINDOWPOSCHANGED);
  if (!base) base = window->CField::pGetWindowHandlerFor(ui::WM_WINDOWPOSCHANGED);
  // Handling the message may release the window, and its members are still used afterwards. The
  // reference keeps it alive until the result is ready to return.
  window->nAddReference();
  const int32_t result = base ? base(object, wParam, lParam) : 0;
  // The popup object can outlast its system window, so the handle is tested before it is moved.
  if (window->pToolTipPopup && ui::IsWindow(window->pToolTipPopup->hWnd()))
    ui::SetWindowPosition(window->pToolTipPopup->hWnd(), ui::Hwnd(ui::HWND_TOP), 0, 0, 0, 0,
                          ui::SWP_NOSIZE | ui::SWP_NOMOVE | ui::SWP_NOACTIVATE | ui::SWP_NOOWNERZORDER);
  const auto* position = reinterpret_cast<const ui::WindowPos*>(uintptr_t(uint32_t(lParam)));
  if (position && (position->flags & ui::SWP_HIDEWINDOW) && !window->bIsHiddenByOwnFlag())
    if (CApplication* application = pTheApplication()) application->UpdateVisibleWindows();
  window->nReleaseReference();
  return result;
}

// Notices of the window's controls: one code is only answered; a notice
// without a sender is the window's own; the menu bar draws itself on a
// device of the standard shell only.
int32_t CWindow::OnNotifyMessage(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  namespace ui = platform::ui;
  constexpr int32_t kIgnoredNotice = -723, kSkipDefaultDrawing = 4;
  auto* window = dynamic_cast<CWindow*>(object);
  // Going through uint32_t keeps the address from being sign-extended: 0x80001000 stays that value
  // on a 64-bit build instead of becoming 0xFFFFFFFF80001000.
  const auto* header = reinterpret_cast<const ui::NotifyHeader*>(uintptr_t(uint32_t(lParam)));
  if (!window || !header) return 0;
  if (header->code == kIgnoredNotice) return 0;
  // A notice without a sender goes straight to the default procedure, past both the event handler
  // and the field base.
  if (!header->from) return window->CallDefaultProc(ui::WM_NOTIFY, wParam, lParam);
  // For custom drawing, 0 lets the control draw itself and 4 tells it not to. Notices from any
  // other control go on to the handlers below.
  if (header->code == ui::NM_CUSTOMDRAW && window->hMenuBar && header->from == window->hMenuBar)
    return bIsStandardShellDevice() ? 0 : kSkipDefaultDrawing;
  WindowHandler base = CWindowEventHandler::GetMessageHandler(ui::WM_NOTIFY);
  if (!base) base = window->CField::pGetWindowHandlerFor(ui::WM_NOTIFY);
  return base ? base(object, wParam, lParam) : 0;
}

// The window is found through the field, and nothing happens for a null field or one without a
// window. A window that is closing is not told either.
void CWindow::TellFieldChangedByUser(CField* field) noexcept {
  constexpr int32_t kChangedByUser = 1;
  auto* window = field ? dynamic_cast<CWindow*>(field->pWindow) : nullptr;
  if (window && !(window->byFlags & kFlagClosing)) window->OnFieldChanged(field, kChangedByUser);
}
