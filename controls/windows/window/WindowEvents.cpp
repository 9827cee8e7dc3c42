// A window's messages reach its event handler before the field base's.
#include <new>

#include "controls/standard/windowhandler/WindowEventHandler.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Messages.h"

CWindowEventHandler* CWindow::pEventHandler() noexcept {
  if (!eventHandler_) eventHandler_.reset(new (std::nothrow) CWindowEventHandler(this));
  return eventHandler_.get();
}

WindowHandler CWindow::pGetWindowHandlerFor(uint32_t message) noexcept {
  if (message == platform::ui::WM_DESTROY) return &CWindow::OnDestroyMessage;
  if (message == kMsgEnableRequest) return &CWindow::OnEnableRequestMessage;
  if (message == platform::ui::WM_COMMAND) return &CWindow::OnCommandMessage;
  if (message == platform::ui::WM_ACTIVATE) return &CWindow::OnActivateMessage;
  if (WindowHandler handler = CWindowEventHandler::GetMessageHandler(message)) return handler;
  return CField::pGetWindowHandlerFor(message);
}

int32_t CWindow::OnEnableRequestMessage(CWindowObject* object, uint32_t wParam, int32_t) {
  auto* window = dynamic_cast<CWindow*>(object);
  return window ? window->OnEnableRequest(wParam) : 0;
}

int32_t CWindow::OnCommandMessage(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  auto* window = dynamic_cast<CWindow*>(object);
  if (window && window->bIsOkCommand(wParam)) {
    window->CloseByUser();
    return 0;
  }
  WindowHandler base = window ? window->CField::pGetWindowHandlerFor(platform::ui::WM_COMMAND) : nullptr;
  return base ? base(object, wParam, lParam) : 0;
}
