// The slider's input: a press on the thumb drags it; a press beside it
// steps the value towards the pressed point, once at once and then on a
// repeating timer until the value under the pointer is reached; the arrow,
// home, end and page keys move the value.
#include <algorithm>
#include <climits>
#include <utility>

#include "controls/standard/interactive/InteractiveField.h"
#include "controls/standard/slider/SliderField.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Types.h"

namespace ui = platform::ui;

namespace {

int32_t Timer(CWindowObject* object, uint32_t id, int32_t lParam) {
  auto* slider = dynamic_cast<CSliderField*>(object->pOwningField());
  if (slider && id == CSliderField::kRepeatTimer) return Route<&CSliderField::OnRepeatTimer>(object, id, lParam);
  WindowHandler base = slider ? slider->CField::pGetWindowHandlerFor(ui::WM_TIMER) : nullptr;
  return base ? base(object, id, lParam) : 0;
}

constexpr std::pair<uint32_t, WindowHandler> kHandlers[] = {
    {ui::WM_LBUTTONDOWN, Route<&CSliderField::OnButtonDown>},
    {ui::WM_MOUSEMOVE, Route<&CSliderField::OnMouseMove>},
    {ui::WM_LBUTTONUP, Route<&CSliderField::OnButtonUp>},
    {ui::WM_TIMER, Timer},
};

}  // namespace

WindowHandler CSliderField::pGetWindowHandlerFor(uint32_t message) noexcept {
  for (const auto& [number, handler] : kHandlers)
    if (number == message) return handler;
  return CField::pGetWindowHandlerFor(message);
}

bool CSliderField::bAcceptsPointer() noexcept { return nState == kActive && !bIsDisabled() && hWnd(); }

int32_t CSliderField::nPointerPixel(int32_t lParam) const noexcept {
  return vertical ? int16_t(ui::HighWord(lParam)) : int16_t(ui::LowWord(lParam));
}

void CSliderField::MoveBy(int64_t delta) noexcept {
  SetValueFromUser(int32_t(std::clamp<int64_t>(value + delta, INT32_MIN, INT32_MAX)));
}

int32_t CSliderField::nValueAt(int32_t pixel) const noexcept {
  return PixelToValue(pixel, minimum, maximum, travelStart, travelEnd);
}

int32_t CSliderField::OnButtonDown(uint32_t, int32_t lParam) noexcept {
  if (!bAcceptsPointer() || !bShowContextMenu(lParam, false) || !bTakeFocusForPress()) return 0;
  ui::SetCapture(hWnd());
  Relayout();
  const int32_t at = nPointerPixel(lParam);
  const ui::Point point{int16_t(ui::LowWord(lParam)), int16_t(ui::HighWord(lParam))};
  const int32_t thumb = ValueToPixel(value, minimum, maximum, travelStart, travelEnd);
  if (thumbRect.Contains(point)) {
    dragging_ = true;
    grabOffset_ = at - thumb;
  } else {
    const int32_t pressed = nValueAt(at);
    if (at < thumb && pressed < value) direction_ = -1, MoveBy(-1);
    else if (at >= thumb && pressed > value) direction_ = 1, MoveBy(1);
    target_ = pressed;
    ui::KillTimer(hWnd(), kRepeatTimer);
    ui::SetTimer(hWnd(), kRepeatTimer, uint32_t(std::max(repeatDelay, 0)), nullptr);
    repeating_ = true;
  }
  InvalidateField(nullptr, kInvalidateFlags);
  return 0;
}

int32_t CSliderField::OnMouseMove(uint32_t, int32_t lParam) noexcept {
  if (!bAcceptsPointer()) return 0;
  const int32_t at = nPointerPixel(lParam);
  if (repeating_) {
    target_ = nValueAt(at);
    if ((direction_ > 0 && target_ < value) || (direction_ < 0 && target_ > value)) direction_ = -direction_;
  }
  if (dragging_) {
    const int32_t place = at - grabOffset_;
    SetValueFromUser(place <= travelStart ? minimum : place < travelEnd ? nValueAt(place) : maximum);
  }
  return 0;
}

int32_t CSliderField::OnButtonUp(uint32_t, int32_t) noexcept {
  if (!bAcceptsPointer()) return 0;
  if (ui::GetCapture() == hWnd()) ui::ReleaseCapture();
  dragging_ = false;
  StopRepeating();
  InvalidateField(nullptr, kInvalidateFlags);
  return 0;
}

void CSliderField::StopRepeating() noexcept {
  if (repeating_ && hWnd()) ui::KillTimer(hWnd(), kRepeatTimer);
  repeating_ = false;
}

// Each tick moves one step while the target is a step away or more, the
// last tick puts the value on the target; a release ends the repeat.
int32_t CSliderField::OnRepeatTimer(uint32_t, int32_t) noexcept {
  if (!bAcceptsPointer()) return StopRepeating(), 0;
  if (!repeating_) return 0;
  if (ui::GetCapture() != hWnd() || !(ui::AsyncKeyState(ui::VK_LBUTTON) & 0x8000)) return OnButtonUp(0, 0);
  if ((direction_ > 0 && target_ >= value + 1) || (direction_ < 0 && target_ <= value - 1) || direction_ == 0) {
    ui::SetTimer(hWnd(), kRepeatTimer, uint32_t(std::max(repeatInterval, 0)), nullptr);
    MoveBy(direction_);
  } else {
    SetValueFromUser(target_);
  }
  return 0;
}

int32_t CSliderField::nOnKey(uint32_t key, int32_t lParam, uint32_t message) noexcept {
  if (message == ui::WM_KEYDOWN) {
    const uint32_t back = vertical ? ui::VK_UP : ui::VK_LEFT, forth = vertical ? ui::VK_DOWN : ui::VK_RIGHT;
    if (key == back) MoveBy(-1);
    else if (key == forth) MoveBy(1);
    else if (key == ui::VK_HOME) SetValueFromUser(minimum);
    else if (key == ui::VK_END) SetValueFromUser(maximum);
    else if (key == ui::VK_PRIOR) MoveBy(-int64_t(step));
    else if (key == ui::VK_NEXT) MoveBy(step);
  }
  return CField::nOnKey(key, lParam, message);
}
