// The spin button's reactions: a press in a button captures the pointer,
// steps once and starts the repeat timer; each tick restarts it with the
// repeat delay and steps while the button shows pressed; leaving the
// button stops its steps until the pointer comes back; a release ends it.
#include <tuple>
#include <utility>

#include "controls/standard/spin/SpinButton.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Types.h"

namespace ui = platform::ui;

namespace {

// A quick second press arrives as WM_LBUTTONDBLCLK, not as WM_LBUTTONDOWN, in a window that takes
// double clicks, so both lead to OnButtonDown. Without that entry every second press of a fast
// series would not step.
constexpr std::pair<uint32_t, WindowHandler> kHandlers[] = {
    {ui::WM_KEYDOWN, Route<&CSpinButton::OnKeyDown>},         {ui::WM_KEYUP, Route<&CSpinButton::OnKeyUp>},
    {ui::WM_TIMER, Route<&CSpinButton::OnTimer>},             {ui::WM_MOUSEMOVE, Route<&CSpinButton::OnMouseMove>},
    {ui::WM_LBUTTONDOWN, Route<&CSpinButton::OnButtonDown>}, {ui::WM_LBUTTONDBLCLK, Route<&CSpinButton::OnButtonDown>},
    {ui::WM_LBUTTONUP, Route<&CSpinButton::OnButtonUp>},
};

// The right and bottom edges lie outside: with left 0 and right 16, x from 0 to 15 is inside. Two
// buttons that share an edge therefore never both claim the same point.
bool bInside(const CArrowGlyphStyle& button, int32_t lParam) {
  const int32_t x = ui::LowWord(lParam), y = ui::HighWord(lParam);
  return x >= button.rect.left && x < button.rect.right && y >= button.rect.top && y < button.rect.bottom;
}

}  // namespace

WindowHandler CSpinButton::pGetWindowHandlerFor(uint32_t message) noexcept {
  for (const auto& [number, handler] : kHandlers)
    if (number == message) return handler;
  // Messages without an entry in the table get the handler of the base class, so an entry replaces
  // the base's handler outright.
  return CInteractiveField::pGetWindowHandlerFor(message);
}

bool CSpinButton::bAcceptsPress() noexcept {
  if (nState != kActive || bIsDisabled()) return false;
  if (hWnd() && ui::GetFocus() != hWnd() && bCanTakeFocus()) bTakeFocus(kReasonEnter, nullptr);
  // The window is asked for again because taking the focus runs other handlers, which can destroy
  // it.
  return hWnd() != 0;
}

void CSpinButton::StartTimer(int32_t delay) noexcept {
  // The running timer is stopped first, so a new delay counts from now and one timer at most is
  // active.
  StopTimer();
  timerId = ui::SetTimer(hWnd(), kRepeatTimer, uint32_t(delay), nullptr);
  timerRunning = timerId != 0;
}

void CSpinButton::StopTimer() noexcept {
  if (timerRunning && hWnd()) ui::KillTimer(hWnd(), kRepeatTimer);
  timerRunning = 0;
  timerId = 0;
}

int32_t CSpinButton::OnButtonDown(uint32_t, int32_t lParam) noexcept {
  if (!bAcceptsPress()) return 0;
  // The button rectangles are brought up to date before the hit test reads them.
  Relayout();
  ui::SetCapture(hWnd());
  // A press outside both buttons still captures the pointer, but starts no timer and steps nothing
  // until the release.
  const bool first = bInside(firstButton, lParam), second = !first && bInside(secondButton, lParam);
  if (first || second) {
    (first ? firstCaptured : secondCaptured) = 1;
    (first ? firstPressed : secondPressed) = 1;
    StartTimer(effectiveFirstDelay);
    Step(first);
  }
  Repaint();
  return 0;
}

int32_t CSpinButton::OnTimer(uint32_t id, int32_t) noexcept {
  if (id != kRepeatTimer) return 0;
  // The first tick comes after effectiveFirstDelay and the later ones after effectiveRepeatDelay.
  // The timer goes on while the pointer is outside, when neither pressed flag is set, so steps
  // resume at the first tick after it returns.
  StartTimer(effectiveRepeatDelay);
  if (secondPressed) Step(false);
  if (firstPressed) Step(true);
  return 0;
}

// With a timer, a captured button shows pressed only under the pointer.
int32_t CSpinButton::OnMouseMove(uint32_t wParam, int32_t lParam) noexcept {
  CInteractiveField::OnMouseMove(wParam, lParam);
  if (!timerRunning) {
    firstHot = secondHot = 0;
    return 0;
  }
  bool changed = false;
  for (auto [captured, pressed, button] : {std::tuple{&firstCaptured, &firstPressed, &firstButton},
                                           std::tuple{&secondCaptured, &secondPressed, &secondButton}}) {
    // The captured flag stays set until the release and remembers which button was pressed; only
    // the pressed flag follows the pointer. Sliding onto the other button thus does not press it.
    if (!*captured) continue;
    const int32_t inside = bInside(*button, lParam) ? 1 : 0;
    if (*pressed != inside) *pressed = inside, changed = true;
  }
  if (changed) Repaint();
  return 0;
}

int32_t CSpinButton::OnButtonUp(uint32_t, int32_t) noexcept {
  if (ui::GetCapture() == hWnd()) ui::ReleaseCapture();
  StopTimer();
  firstPressed = secondPressed = firstCaptured = secondCaptured = 0;
  Repaint();
  return 0;
}

// The key goes on to the window whatever it did here.
int32_t CSpinButton::OnKeyDown(uint32_t key, int32_t lParam) noexcept {
  const uint32_t upKey = vertical ? ui::VK_UP : ui::VK_RIGHT, downKey = vertical ? ui::VK_DOWN : ui::VK_LEFT;
  if (key == upKey || key == downKey) {
    int32_t& pressed = key == upKey ? firstPressed : secondPressed;
    // A held key sends WM_KEYDOWN repeatedly: each one steps, but only the first changes the look
    // and repaints.
    if (!pressed) Repaint();
    pressed = 1;
    Step(key == upKey);
  }
  nOnKey(key, lParam, ui::WM_KEYDOWN);
  return 0;
}

int32_t CSpinButton::OnKeyUp(uint32_t key, int32_t lParam) noexcept {
  const uint32_t upKey = vertical ? ui::VK_UP : ui::VK_RIGHT, downKey = vertical ? ui::VK_DOWN : ui::VK_LEFT;
  if (key == upKey || key == downKey) {
    (key == upKey ? firstPressed : secondPressed) = 0;
    Repaint();
  }
  return nDefaultProcessing(hWnd(), ui::WM_KEYUP, key, lParam);
}
