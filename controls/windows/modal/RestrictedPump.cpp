#include "controls/windows/modal/RestrictedPump.h"

#include <cstring>

#include "controls/objectmodel/windows/HwndMap.h"
#include "controls/standard/button/Button.h"
#include "controls/windows/modal/MessagePumps.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kMouseWheel = 0x020A;
constexpr uint32_t kKeyF4 = 0x73;
constexpr uint32_t kAltContextBit = 1u << 29;

bool bUsable(CField* field) noexcept { return field && field->hWnd() && field->bVisible && !field->bIsDisabled(); }

bool bIsInput(uint32_t message) noexcept {
  return (message >= ui::WM_KEYFIRST && message <= ui::WM_KEYLAST) ||
         (message >= ui::WM_MOUSEMOVE && message <= kMouseWheel);
}

// The keys that leave a window pass wherever they are typed; Space and
// every other input only on the default button.
bool bAllowed(const ui::Message& message, ui::Hwnd button) noexcept {
  const bool onButton = button && message.window == button;
  if (message.message != ui::WM_KEYDOWN && message.message != ui::WM_SYSKEYDOWN) return onButton;
  switch (message.wParam) {
    case ui::VK_ESCAPE:
    case ui::VK_RETURN: return true;
    case kKeyF4: return (uint32_t(message.lParam) & kAltContextBit) != 0;
    case ui::VK_SPACE: return onButton;
    default: return false;
  }
}

bool bTakeNext(ui::Message* message, ui::Hwnd button) noexcept {
  const uint32_t ranges[][2] = {{ui::WM_ERASEBKGND, ui::WM_ERASEBKGND},
                                {ui::WM_PAINT, ui::WM_PAINT},
                                {ui::WM_KEYFIRST, ui::WM_KEYLAST},
                                {ui::WM_MOUSEMOVE, kMouseWheel}};
  for (const auto& range : ranges)
    if (ui::PeekMessage(message, 0, range[0], range[1], ui::PM_REMOVE)) return true;
  return button && ui::PeekMessage(message, button, ui::WM_TIMER, ui::WM_TIMER, ui::PM_REMOVE);
}

}  // namespace

ui::Hwnd hRestrictedWaitButton(CWindow* window) noexcept {
  if (!window) return 0;
  if (bUsable(window->pDefaultButton)) return window->pDefaultButton->hWnd();
  for (CField* field : window->Fields) {
    auto* button = dynamic_cast<CButton*>(field);
    if (button && button->nButtonKind == CButton::kCancelButton && bUsable(button)) return button->hWnd();
  }
  return 0;
}

void PumpRestrictedMessages(ui::Hwnd button) noexcept {
  ui::Message previous{};
  for (uint32_t count = 0; count < kPumpMessageLimit; ++count) {
    ui::Message message{};
    if (!bTakeNext(&message, button) || std::memcmp(&message, &previous, sizeof message) == 0) return;
    previous = message;
    if (!bIsInput(message.message)) {
      TranslateAndDispatch(message);
      continue;
    }
    // Input of windows that are no field of this library is dropped.
    if (pFieldFromHwnd(message.window) && bAllowed(message, button)) TranslateAndDispatch(message);
  }
}
