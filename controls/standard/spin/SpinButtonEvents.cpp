// The spin button's reactions: a press in a button captures the pointer,
// steps once and starts the repeat timer; each tick restarts it with the
// repeat delay and steps while the button shows pressed; leaving the
// button stops its steps until the pointer comes back; a release ends it.
#include <tuple>
#include <utility>

#include "controls/standard/spin/SpinButton.h"
#include "platform/ui/Input.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kKeyDown = 0x0100, kKeyUp = 0x0101, kTimer = 0x0113, kMouseMove = 0x0200,
                   kLeftButtonDown = 0x0201, kLeftButtonUp = 0x0202, kLeftButtonDouble = 0x0203;

template <int32_t (CSpinButton::*kOperation)(uint32_t, int32_t)>
int32_t Route(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  auto* field = dynamic_cast<CSpinButton*>(object->pOwningField());
  if (!field) return 0;
  field->nAddReference();
  const int32_t result = (field->*kOperation)(wParam, lParam);
  field->nReleaseReference();
  return result;
}

constexpr std::pair<uint32_t, WindowHandler> kHandlers[] = {
    {kKeyDown, Route<&CSpinButton::OnKeyDown>},         {kKeyUp, Route<&CSpinButton::OnKeyUp>},
    {kTimer, Route<&CSpinButton::OnTimer>},             {kMouseMove, Route<&CSpinButton::OnMouseMove>},
    {kLeftButtonDown, Route<&CSpinButton::OnButtonDown>}, {kLeftButtonDouble, Route<&CSpinButton::OnButtonDown>},
    {kLeftButtonUp, Route<&CSpinButton::OnButtonUp>},
};

bool bInside(const CArrowGlyphStyle& button, int32_t lParam) {
  const int32_t x = int16_t(lParam & 0xFFFF), y = int16_t(uint32_t(lParam) >> 16);
  return x >= button.rect.left && x < button.rect.right && y >= button.rect.top && y < button.rect.bottom;
}

}  // namespace

WindowHandler CSpinButton::pGetWindowHandlerFor(uint32_t message) noexcept {
  for (const auto& [number, handler] : kHandlers)
    if (number == message) return handler;
  return CInteractiveField::pGetWindowHandlerFor(message);
}

bool CSpinButton::bAcceptsPress() noexcept {
  if (nState != kActive || bIsDisabled()) return false;
  if (hWnd() && ui::GetFocus() != hWnd() && bCanTakeFocus()) bTakeFocus(kReasonEnter, nullptr);
  return hWnd() != 0;
}

void CSpinButton::StartTimer(int32_t delay) noexcept {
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
  Relayout();
  ui::SetCapture(hWnd());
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
    if (!pressed) Repaint();
    pressed = 1;
    Step(key == upKey);
  }
  nOnKey(key, lParam, kKeyDown);
  return 0;
}

int32_t CSpinButton::OnKeyUp(uint32_t key, int32_t lParam) noexcept {
  const uint32_t upKey = vertical ? ui::VK_UP : ui::VK_RIGHT, downKey = vertical ? ui::VK_DOWN : ui::VK_LEFT;
  if (key == upKey || key == downKey) {
    (key == upKey ? firstPressed : secondPressed) = 0;
    Repaint();
  }
  return nDefaultProcessing(hWnd(), kKeyUp, key, lParam);
}
