#include "controls/standard/slider/SliderField.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "common/values/CTypedValue.h"
#include "controls/appearance/descriptions/ImageSetStyleDesc.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Paint.h"

namespace ui = platform::ui;

namespace {

constexpr int32_t kFailed = int32_t(0x80004005);
constexpr int32_t kSideWidening = 7;

}  // namespace

void InstallSliderKind() noexcept { SetKindCreator(CSliderField::kControlType, nCreateFieldOfKind<CSliderField>); }

CSliderField::CSliderField() noexcept {
  track_.SetAnimate(true);
  thumb_.SetAnimate(true);
}

MadeAppearance CSliderField::CreateAppearance() noexcept { return pMakeDescAppearance<CImageSetStyleDesc>(&style_); }

int32_t CSliderField::nInitialise() noexcept { return CField::nInitialise() < 0 || !style_ ? kFailed : 0; }

bool CSliderField::StoreRememberedValue() noexcept {
  if (!CField::StoreRememberedValue()) return false;
  bRunEvent(kEventUserValue);
  return true;
}

// The quotient is kept within the travel, so that a value outside the range
// gives an end of the travel rather than a number beyond it.
int32_t CSliderField::ValueToPixel(int32_t number, int32_t low, int32_t high, int32_t start, int32_t end) noexcept {
  if (high == low || start >= end) return start;
  const float travel = float(int64_t(end) - start);
  const float offset = float(travel * float(int64_t(number) - low)) / float(int64_t(high) - low);
  const double pixels = std::clamp(std::ceil(double(offset)), 0.0, double(travel));
  return start + int32_t(pixels);
}

int32_t CSliderField::PixelToValue(int32_t pixel, int32_t low, int32_t high, int32_t start, int32_t end) noexcept {
  if (end == start) return low;
  const double offset =
      std::floor(double(int64_t(high) - low) * double(int64_t(pixel) - start) / double(int64_t(end) - start) + 0.5);
  const double lowest = std::min(0.0, double(int64_t(high) - low)), highest = std::max(0.0, double(int64_t(high) - low));
  return int32_t(int64_t(low) + int64_t(std::clamp(offset, lowest, highest)));
}

int32_t CSliderField::Clamped(int32_t number) const noexcept { return std::clamp(number, minimum, std::max(minimum, maximum)); }

// Along the slider: the field's length L and the thumb's length t give the
// travel from t/2 + 2 to L - (t/2 + 3); across: a track 5 pixels thick
// in the middle, moved by the side words.
void CSliderField::Relayout() noexcept {
  const int32_t length = vertical ? nClientHeight : nClientWidth, thickness = vertical ? nClientWidth : nClientHeight;
  if (length <= 0 || thickness <= 0) return;
  const int32_t half = GetThumbExtent().along / 2;
  travelStart = half + 2;
  travelEnd = length - (half + 3);
  const int32_t shift = (sideWord2 == 0 ? kSideWidening : 0) - (sideWord1 == 0 ? kSideWidening : 0);
  const int32_t across = (shift + thickness - kTrackThickness) / 2;
  const int32_t along = half + 1;
  trackRect = vertical ? ui::Rect{across, along, across + kTrackThickness, travelEnd}
                       : ui::Rect{along, across, travelEnd, across + kTrackThickness};
  PlaceThumb();
}

void CSliderField::PlaceThumb() noexcept {
  const int32_t pixel = ValueToPixel(value, minimum, maximum, travelStart, travelEnd);
  const ThumbExtent thumb = GetThumbExtent();
  const int32_t along = pixel - thumb.along / 2;
  const int32_t across = (vertical ? trackRect.left : trackRect.top) + (kTrackThickness - thumb.across) / 2;
  thumbRect = vertical ? ui::Rect{across, along, across + thumb.across, along + thumb.along}
                       : ui::Rect{along, across, along + thumb.along, across + thumb.across};
}

void CSliderField::PaintContent(ui::Hdc dc) noexcept {
  Relayout();
  PaintPictures(dc);
}

void CSliderField::SetValue(int32_t number) noexcept {
  value = Clamped(number);
  PlaceThumb();
  InvalidateField(nullptr, 0);
}

void CSliderField::SetValueFromUser(int32_t number) noexcept {
  const int32_t clamped = Clamped(number);
  if (clamped == value) return;
  value = clamped;
  nAddReference();
  bRunEvent(kEventUserValue);
  if (hWnd()) {
    PlaceThumb();
    InvalidateField(nullptr, 0);
  }
  nReleaseReference();
}

void CSliderField::SetMinimum(int32_t number) noexcept {
  minimum = number;
  maximum = std::max(maximum, minimum);
  SetValue(value);
  Relayout();
}

void CSliderField::SetMaximum(int32_t number) noexcept {
  maximum = number;
  minimum = std::min(minimum, maximum);
  SetValue(value);
  Relayout();
}

ILanguageObject* CSliderField::SetProperty1(CTypedValue* number) noexcept {
  SetValue(IntOf(number));
  return this;
}

ILanguageObject* CSliderField::GetProperty1(CTypedValue* out) noexcept {
  out->SetInt32(value);
  return this;
}

// A picture that does not load leaves the built-in thumb or track.
ILanguageObject* CSliderField::SetProperty49(CTypedValue* name) noexcept {
  thumbPicture = TextOf(name);
  LoadPicture(thumb_, thumbPicture);
  Relayout();
  if (hWnd()) InvalidateField(nullptr, 0);
  return this;
}

ILanguageObject* CSliderField::GetProperty49(CTypedValue* out) noexcept {
  out->SetString(thumbPicture.c_str());
  return this;
}

ILanguageObject* CSliderField::SetProperty50(CTypedValue* mode) noexcept {
  thumbMode = IntOf(mode) > 1 ? 2 : 1;
  return this;
}

ILanguageObject* CSliderField::GetProperty50(CTypedValue* out) noexcept {
  out->SetInt32(thumbMode);
  return this;
}

ILanguageObject* CSliderField::SetProperty51(CTypedValue* name) noexcept {
  trackPicture = TextOf(name);
  if (hWnd()) LoadPicture(track_, trackPicture);
  InvalidateField(nullptr, 0);
  return this;
}

ILanguageObject* CSliderField::GetProperty51(CTypedValue* out) noexcept {
  out->SetString(trackPicture.c_str());
  return this;
}

ILanguageObject* CSliderField::SetProperty53(CTypedValue* number) noexcept {
  SetMinimum(IntOf(number));
  return this;
}

ILanguageObject* CSliderField::GetProperty53(CTypedValue* out) noexcept {
  out->SetInt32(minimum);
  return this;
}

ILanguageObject* CSliderField::SetProperty54(CTypedValue* number) noexcept {
  SetMaximum(IntOf(number));
  return this;
}

ILanguageObject* CSliderField::GetProperty54(CTypedValue* out) noexcept {
  out->SetInt32(maximum);
  return this;
}

ILanguageObject* CSliderField::SetProperty57(CTypedValue* on) noexcept {
  vertical = IntOf(on) != 0 ? 1 : 0;
  Relayout();
  InvalidateField(nullptr, 0);
  return this;
}

ILanguageObject* CSliderField::GetProperty57(CTypedValue* out) noexcept {
  out->SetBoolean(vertical);
  return this;
}
