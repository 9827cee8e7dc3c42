#include "controls/windows/window/CommandBarHook.h"

#include <new>

#include "controls/objectmodel/windows/HwndMap.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"

namespace ui = platform::ui;

namespace {

int32_t OnMenuCharMessage(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  return static_cast<CCommandBarHook*>(object)->OnMenuChar(wParam, lParam);
}

}  // namespace

void CCommandBarHook::HookCommandBar(CWindow* window, ui::Hwnd bar) noexcept {
  if (!bar || pObjectFromHwnd(bar)) return;
  auto* hook = new (std::nothrow) CCommandBarHook(window);
  if (!hook) return;
  hook->Attach(bar);
  hook->SetReleaseOnDestroy(true);
}

WindowHandler CCommandBarHook::pGetWindowHandlerFor(uint32_t message) noexcept {
  return message == ui::WM_MENUCHAR ? &OnMenuCharMessage : nullptr;
}

int32_t CCommandBarHook::OnMenuChar(uint32_t wParam, int32_t lParam) noexcept {
  return window_->hWnd() ? ui::SendMessage(window_->hWnd(), ui::WM_MENUCHAR, wParam, lParam) : 0;
}
