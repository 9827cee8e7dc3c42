#include "controls/windows/modal/MessagePumps.h"

#include <atomic>
#include <cstring>

#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "platform/Clock.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

// The window under the cursor when a window last handled a button press;
// the mouse move that follows the press is not dispatched.
std::atomic<ui::Hwnd> gSkipMouseMoveOf{0};

constexpr uint32_t kAltContextBit = 1u << 29;
constexpr uint32_t kFirstKeypadDigit = 0x60, kLastKeypadDigit = 0x69;

bool bIsKeyMessage(uint32_t message) noexcept {
  return message == ui::WM_KEYDOWN || message == ui::WM_KEYUP || message == ui::WM_SYSKEYDOWN ||
         message == ui::WM_SYSKEYUP;
}

// The first window from the message's own up through its parents that has
// a field, until the desktop.
CField* pKeyField(ui::Hwnd window) noexcept {
  const ui::Hwnd desktop = ui::DesktopWindow();
  for (ui::Hwnd at = window; at && at != desktop; at = ui::ParentOf(at))
    if (CField* field = pFieldFromHwnd(at)) return field;
  return nullptr;
}

bool bTranslates(const ui::Message& message) noexcept {
  if (!bIsKeyMessage(message.message)) return true;
  CField* field = pKeyField(message.window);
  if (!field || !field->bTakesKeysUntranslated() || !pObjectFromHwnd(message.window)) return true;
  const uint32_t key = message.wParam;
  const bool altDigit = (uint32_t(message.lParam) & kAltContextBit) && key >= kFirstKeypadDigit &&
                        key <= kLastKeypadDigit;
  return key == ui::VK_MENU || altDigit;
}

bool bSameMessage(const ui::Message& a, const ui::Message& b) noexcept {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

int32_t TranslateAndDispatch(const ui::Message& message) noexcept {
  if (bTranslates(message)) ui::TranslateMessage(message);
  if (message.message == ui::WM_MOUSEMOVE && gSkipMouseMoveOf.exchange(0)) return 1;
  ui::DispatchMessage(message);
  return 1;
}

void SkipNextMouseMove(ui::Hwnd windowUnderCursor) noexcept { gSkipMouseMoveOf = windowUnderCursor; }

void PumpMessagesFor(uint32_t budget) noexcept {
  const uint32_t start = platform::TickCount();
  ui::Message previous{}, message{};
  if (!ui::PeekMessage(&message, 0, 0, 0, ui::PM_REMOVE)) return;
  for (uint32_t count = 0;; ++count) {
    if (!TranslateAndDispatch(message) || bSameMessage(message, previous) || count >= kPumpMessageLimit) return;
    previous = message;
    if (budget != kPumpNoTimeLimit && platform::TickCount() - start > budget && message.message != kMsgListWorkGoesOn)
      return;
    if (!ui::PeekMessage(&message, 0, 0, 0, ui::PM_REMOVE)) return;
  }
}

void PumpPaintMessages() noexcept {
  ui::Message previous{};
  for (uint32_t count = 0;; ++count) {
    ui::Message message{};
    bool taken = false;
    for (uint32_t kind : {ui::WM_ERASEBKGND, ui::WM_PAINT, ui::WM_TIMER})
      if (!taken) taken = ui::PeekMessage(&message, 0, kind, kind, ui::PM_REMOVE);
    if (taken && !TranslateAndDispatch(message)) return;
    if (bSameMessage(message, previous) || count >= kPumpMessageLimit || !taken) return;
    previous = message;
  }
}
