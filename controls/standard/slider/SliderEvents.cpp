// The slider's pen: a press on the field captures the pointer and puts the
// value at the pixel under it; a drag follows the pointer; a release ends.
#include <utility>

#include "controls/standard/interactive/InteractiveField.h"
#include "controls/standard/slider/SliderField.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Types.h"

namespace ui = platform::ui;

namespace {

constexpr std::pair<uint32_t, WindowHandler> kHandlers[] = {
    {ui::WM_LBUTTONDOWN, Route<&CSliderField::OnButtonDown>},
    {ui::WM_MOUSEMOVE, Route<&CSliderField::OnMouseMove>},
    {ui::WM_LBUTTONUP, Route<&CSliderField::OnButtonUp>},
};

}  // namespace

WindowHandler CSliderField::pGetWindowHandlerFor(uint32_t message) noexcept {
  for (const auto& [number, handler] : kHandlers)
    if (number == message) return handler;
  return CField::pGetWindowHandlerFor(message);
}

int32_t CSliderField::nPointerPixel(int32_t lParam) const noexcept {
  return vertical ? ui::HighWord(lParam) : ui::LowWord(lParam);
}

int32_t CSliderField::OnButtonDown(uint32_t, int32_t lParam) noexcept {
  if (nState != kActive || bIsDisabled() || !hWnd()) return 0;
  ui::SetCapture(hWnd());
  Relayout();
  SetValueFromUser(PixelToValue(nPointerPixel(lParam), minimum, maximum, travelStart, travelEnd));
  return 0;
}

int32_t CSliderField::OnMouseMove(uint32_t, int32_t lParam) noexcept {
  if (!hWnd() || ui::GetCapture() != hWnd()) return 0;
  SetValueFromUser(PixelToValue(nPointerPixel(lParam), minimum, maximum, travelStart, travelEnd));
  return 0;
}

int32_t CSliderField::OnButtonUp(uint32_t, int32_t) noexcept {
  if (hWnd() && ui::GetCapture() == hWnd()) ui::ReleaseCapture();
  return 0;
}
