// The slider's pen: a press on the field captures the pointer and puts the
// value at the pixel under it; a drag follows the pointer; a release ends.
#include <utility>

#include "controls/standard/slider/SliderField.h"
#include "platform/ui/Input.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kMouseMove = 0x0200, kLeftButtonDown = 0x0201, kLeftButtonUp = 0x0202;

template <int32_t (CSliderField::*kOperation)(uint32_t, int32_t)>
int32_t Route(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  auto* field = dynamic_cast<CSliderField*>(object->pOwningField());
  if (!field) return 0;
  field->nAddReference();
  const int32_t result = (field->*kOperation)(wParam, lParam);
  field->nReleaseReference();
  return result;
}

constexpr std::pair<uint32_t, WindowHandler> kHandlers[] = {
    {kLeftButtonDown, Route<&CSliderField::OnButtonDown>},
    {kMouseMove, Route<&CSliderField::OnMouseMove>},
    {kLeftButtonUp, Route<&CSliderField::OnButtonUp>},
};

}  // namespace

WindowHandler CSliderField::pGetWindowHandlerFor(uint32_t message) noexcept {
  for (const auto& [number, handler] : kHandlers)
    if (number == message) return handler;
  return CField::pGetWindowHandlerFor(message);
}

int32_t CSliderField::nPointerPixel(int32_t lParam) const noexcept {
  return vertical ? int16_t(uint32_t(lParam) >> 16) : int16_t(lParam & 0xFFFF);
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
