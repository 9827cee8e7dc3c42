// The gauge's properties and its three private messages.
#include <cstring>
#include <utility>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/appearance/utilities/ValueReaders.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/standard/gauge/Gauge.h"

namespace {

constexpr int32_t kTakeBarColour = -3;

void PutReal(CTypedValue* out, double x) {
  uint8_t data[kTypedValueDataSize] = {};
  std::memcpy(data, &x, sizeof x);
  out->AttachRaw(kTypeReal64, data);
}

int32_t OnSetMinimum(CWindowObject* object, uint32_t wParam, int32_t) {
  if (auto* gauge = dynamic_cast<CGauge*>(object->pOwningField())) gauge->SetMinimumValue(double(int32_t(wParam)));
  return 0;
}
int32_t OnSetMaximum(CWindowObject* object, uint32_t wParam, int32_t) {
  if (auto* gauge = dynamic_cast<CGauge*>(object->pOwningField())) gauge->SetMaximumValue(double(int32_t(wParam)));
  return 0;
}
int32_t OnSetValue(CWindowObject* object, uint32_t wParam, int32_t) {
  if (auto* gauge = dynamic_cast<CGauge*>(object->pOwningField())) gauge->SetValue(int32_t(wParam));
  return 0;
}

constexpr std::pair<uint32_t, WindowHandler> kHandlers[] = {
    {CGauge::kMsgSetMinimum, OnSetMinimum}, {CGauge::kMsgSetMaximum, OnSetMaximum}, {CGauge::kMsgSetValue, OnSetValue}};

}  // namespace

WindowHandler CGauge::pGetWindowHandlerFor(uint32_t message) noexcept {
  for (const auto& [number, handler] : kHandlers)
    if (number == message) return handler;
  return CInteractiveField::pGetWindowHandlerFor(message);
}

ILanguageObject* CGauge::SetProperty1(CTypedValue* number) noexcept {
  SetRealValue(dGetValueReal(*number));
  return this;
}

ILanguageObject* CGauge::GetProperty1(CTypedValue* out) noexcept {
  PutReal(out, value);
  return this;
}

ILanguageObject* CGauge::SetProperty16(CTypedValue* mask) noexcept {
  displayMask = TextOf(mask);
  return this;
}

ILanguageObject* CGauge::GetProperty16(CTypedValue* out) noexcept {
  out->SetString(displayMask.c_str());
  return this;
}

ILanguageObject* CGauge::SetProperty56(CTypedValue* number) noexcept {
  SetMinimumValue(dGetValueReal(*number));
  return this;
}

ILanguageObject* CGauge::GetProperty56(CTypedValue* out) noexcept {
  PutReal(out, minimum);
  return this;
}

ILanguageObject* CGauge::SetProperty57(CTypedValue* number) noexcept {
  const double x = dGetValueReal(*number);
  if (x != maximum) SetMaximumValue(x);
  return this;
}

ILanguageObject* CGauge::GetProperty57(CTypedValue* out) noexcept {
  PutReal(out, maximum);
  return this;
}

ILanguageObject* CGauge::SetProperty60(CTypedValue* number) noexcept {
  orientation = IntOf(number);
  Repaint();
  return this;
}

ILanguageObject* CGauge::GetProperty60(CTypedValue* out) noexcept {
  out->SetInt32(orientation);
  return this;
}

ILanguageObject* CGauge::SetProperty78(CTypedValue* number) noexcept {
  dialWord2 = IntOf(number);
  return this;
}

ILanguageObject* CGauge::GetProperty78(CTypedValue* out) noexcept {
  out->SetInt32(dialWord2);
  return this;
}

ILanguageObject* CGauge::SetProperty82(CTypedValue* number) noexcept {
  dialWord3 = IntOf(number);
  return this;
}

ILanguageObject* CGauge::GetProperty82(CTypedValue* out) noexcept {
  out->SetInt32(dialWord3);
  return this;
}

ILanguageObject* CGauge::SetProperty165(CTypedValue* format) noexcept {
  textFormat = TextOf(format);
  if (!(byFlags & kFlagFrozen)) showText = textFormat.empty() ? 0 : 1;
  return this;
}

ILanguageObject* CGauge::GetProperty165(CTypedValue* out) noexcept {
  out->SetString(textFormat.c_str());
  return this;
}

// -3 keeps the colour the bar shows now; both colours take the value.
ILanguageObject* CGauge::SetProperty175(CTypedValue* colour) noexcept {
  const int32_t number = IntOf(colour);
  const uint32_t taken = number == kTakeBarColour ? (percent >= 0 ? positiveColour : negativeColour) : uint32_t(number);
  positiveColour = negativeColour = taken;
  Repaint();
  return this;
}

ILanguageObject* CGauge::GetProperty175(CTypedValue* out) noexcept {
  out->SetInt32(int32_t(positiveColour));
  return this;
}

ILanguageObject* CGauge::SetProperty183(CTypedValue* number) noexcept {
  const int32_t wanted = IntOf(number);
  if ((wanted == kBar || wanted == kDial) && wanted != renderer) {
    renderer = wanted;
    Repaint();
  }
  return this;
}

ILanguageObject* CGauge::GetProperty183(CTypedValue* out) noexcept {
  out->SetInt32(renderer);
  return this;
}
