// The gauge's properties.
#include <cstring>
#include <utility>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/appearance/utilities/ValueReaders.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/standard/gauge/Gauge.h"
#include "controls/standard/gauge/GaugeAppearance.h"

namespace {

constexpr int32_t kTakeBarColour = -3;

// The real is copied into the start of a zeroed data area, so the bytes behind it are defined when
// the whole area is handed over.
void PutReal(CTypedValue* out, double x) {
  uint8_t data[kTypedValueDataSize] = {};
  std::memcpy(data, &x, sizeof x);
  out->AttachRaw(kTypeReal64, data);
}

}  // namespace

ILanguageObject* CGauge::SetProperty1(CTypedValue* number) noexcept {
  // Goes through SetRealValue rather than assigning value; the window message for the value uses
  // SetValue with a whole number instead.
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

ILanguageObject* CGauge::SetProperty40(CTypedValue* number) noexcept {
  // The number is stored unchecked; a negative one wraps to unsigned here and comes back unchanged
  // from the getter's cast.
  style_->Text.nHorizontalAlignment = uint32_t(IntOf(number));
  Repaint();
  return this;
}

ILanguageObject* CGauge::GetProperty40(CTypedValue* out) noexcept {
  out->SetInt32(int32_t(style_->Text.nHorizontalAlignment));
  return this;
}

ILanguageObject* CGauge::SetProperty41(CTypedValue* number) noexcept {
  style_->Text.nVerticalAlignment = uint32_t(IntOf(number));
  Repaint();
  return this;
}

ILanguageObject* CGauge::GetProperty41(CTypedValue* out) noexcept {
  out->SetInt32(int32_t(style_->Text.nVerticalAlignment));
  return this;
}

ILanguageObject* CGauge::SetProperty52(CTypedValue* name) noexcept {
  barImageName = TextOf(name);
  // The result of the load is not looked at, so the name stays as given, and is what the getter
  // returns, even when no image could be loaded.
  bLoadImage(barImageName.c_str(), nullptr, &barImage, &barImageSize, nullptr);
  Repaint();
  return this;
}

ILanguageObject* CGauge::GetProperty52(CTypedValue* out) noexcept {
  out->SetString(barImageName.c_str());
  return this;
}

ILanguageObject* CGauge::SetProperty54(CTypedValue* name) noexcept {
  backgroundImageName = TextOf(name);
  // Works as for the bar image, on the background's own name, image and size.
  bLoadImage(backgroundImageName.c_str(), nullptr, &backgroundImage, &backgroundImageSize, nullptr);
  Repaint();
  return this;
}

ILanguageObject* CGauge::GetProperty54(CTypedValue* out) noexcept {
  out->SetString(backgroundImageName.c_str());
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
  // Setting the present maximum again does nothing, while the minimum's setter passes each value
  // on. NaN compares unequal to everything and so is passed on.
  if (x != maximum) SetMaximumValue(x);
  return this;
}

ILanguageObject* CGauge::GetProperty57(CTypedValue* out) noexcept {
  PutReal(out, maximum);
  return this;
}

ILanguageObject* CGauge::SetProperty60(CTypedValue* number) noexcept {
  // Assigned without a range check; the repaint makes the new orientation show.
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
  // Only stored, with no repaint; bWriteDescription saves this word in the sub-record.
  dialWord3 = IntOf(number);
  return this;
}

ILanguageObject* CGauge::GetProperty82(CTypedValue* out) noexcept {
  out->SetInt32(dialWord3);
  return this;
}

ILanguageObject* CGauge::SetProperty165(CTypedValue* format) noexcept {
  textFormat = TextOf(format);
  // Unless the gauge is frozen, the format also switches the text: a non-empty one shows it, an
  // empty one hides it. The new format must be stored before this test.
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
  // Read before the assignment below overwrites both colours. At percent -20 with -3 given, the
  // negative colour is the one shown, and it becomes the positive colour as well.
  const uint32_t shown = percent >= 0 ? style_->nPositiveColour : style_->nNegativeColour;
  style_->nPositiveColour = style_->nNegativeColour = number == kTakeBarColour ? shown : uint32_t(number);
  Repaint();
  return this;
}

ILanguageObject* CGauge::GetProperty175(CTypedValue* out) noexcept {
  // Reports the positive colour alone; after SetProperty175 the two are equal, but a style may
  // hold different ones.
  out->SetInt32(int32_t(style_->nPositiveColour));
  return this;
}

ILanguageObject* CGauge::SetProperty183(CTypedValue* number) noexcept {
  const int32_t wanted = IntOf(number);
  // Other numbers are ignored without an error, and the getter keeps reporting the old renderer.
  // The present renderer is skipped too, so its painter is not rebuilt for nothing.
  if ((wanted == kBar || wanted == kDial) && wanted != renderer) {
    renderer = wanted;
    // The painter must be replaced before the repaint, which draws the content through it.
    CreatePainter();
    Repaint();
  }
  return this;
}

ILanguageObject* CGauge::GetProperty183(CTypedValue* out) noexcept {
  out->SetInt32(renderer);
  return this;
}
