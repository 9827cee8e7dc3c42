// The font properties every language object inherits: they read and change
// one field of the object's current font description and apply it again.
#include <cmath>
#include <cstring>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/language/FontDescription.h"
#include "controls/objectmodel/language/ILanguageObject.h"

namespace {

constexpr int32_t kBoldWeight = 700, kNormalWeight = 400;
constexpr int32_t kSymbolCharSet = 2;
constexpr uint32_t kUtf8CodePage = 65001;
// Preset sizes of properties 113, 114 and 117, and the size of false.
constexpr int32_t kSmallPreset = 60, kLargePreset = 120, kVeryLargePreset = 140, kNormalPreset = 100;

// The metrics are plain bytes; copying them out avoids any demand on their alignment.
int32_t LoadI32(const uint8_t* p) {
  int32_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

void StoreI32(uint8_t* p, int32_t value) { std::memcpy(p, &value, sizeof value); }

// The product is formed in double, so it cannot overflow 32 bits, and halves round away from zero.
// A height of -16 taken from 96 to 144 dots per inch gives -24. The denominator must not be 0,
// which the callers check.
int32_t MulDivRounded(int32_t value, int32_t numerator, int32_t denominator) {
  return int32_t(std::lround(double(value) * numerator / denominator));
}

// `size` is a percentage of 8 points, turned into pixels at 96 dots per inch: 60 gives 6.4 and so
// -6, 100 gives -11, 120 gives -13 and 140 gives -15. The minus sign marks a character height, as
// opposed to a cell height, in a logical font.
int32_t PresetHeight(int32_t size) { return -int32_t(std::lround(size * 8.0 * 96.0 / 7200.0)); }

bool bCurrentFont(ILanguageObject* object, LogFontRecord* font, uint32_t* resolution) {
  return bGetLogFont(object, font, resolution);
}

// Changes one field of the current font and applies it; the height is
// given back in the description's own resolution.
template <class Change>
void ChangeFont(ILanguageObject* object, Change change) {
  LogFontRecord font;
  uint32_t resolution = 0;
  // An object without a font description ignores the write: nothing is applied and no error is set
  // here.
  if (!bCurrentFont(object, &font, &resolution)) return;
  change(font);
  // bGetLogFont delivered the height at 96 dots per inch, so it has to go back before SetFont is
  // told the original resolution. At 120, a height of -16 becomes -20 again. Skipping this would
  // shrink the font on every write.
  if (resolution && resolution != kScreenResolution)
    SetFontHeight(font, MulDivRounded(nFontHeight(font), int32_t(resolution), kScreenResolution));
  object->SetFont(&font, kColourOmitted, resolution);
}

bool bFlag(CTypedValue* value) {
  int32_t flag = 0;
  // The status is not looked at: `flag` starts at 0, so a value that stores no number counts as
  // false.
  value->nGetInt32(&flag);
  return flag != 0;
}

void GetBoolean(ILanguageObject* object, CTypedValue* out, bool (*test)(const LogFontRecord&)) {
  LogFontRecord font;
  uint32_t resolution = 0;
  // The test runs only when there is a font; without one the property reads false.
  out->SetBoolean(bCurrentFont(object, &font, &resolution) && test(font));
}

void SetByte(ILanguageObject* object, uint32_t at, uint8_t byte) {
  ChangeFont(object, [at, byte](LogFontRecord& font) { font.metrics[at] = byte; });
}

void SetPreset(ILanguageObject* object, CTypedValue* value, int32_t preset) {
  // False does not bring back an earlier height; it sets the 100 percent size, -11.
  int32_t height = PresetHeight(bFlag(value) ? preset : kNormalPreset);
  ChangeFont(object, [height](LogFontRecord& font) { SetFontHeight(font, height); });
}

void GetPreset(ILanguageObject* object, CTypedValue* out, int32_t preset) {
  LogFontRecord font;
  uint32_t resolution = 0;
  // Only the exact height counts, whoever set it. A 10 point font has height -13 and therefore
  // reads true for the 120 preset.
  out->SetBoolean(bCurrentFont(object, &font, &resolution) && nFontHeight(font) == PresetHeight(preset));
}

}  // namespace

bool bGetLogFont(ILanguageObject* object, LogFontRecord* font, uint32_t* resolution) noexcept {
  // Cleared before the lookup, so a caller that gets false still holds a font of zeros.
  // `resolution` is not written in that case, which is why callers start it at 0.
  std::memset(font, 0, sizeof *font);
  const auto* description = object ? static_cast<const FontDescription*>(object->pGetFont()) : nullptr;
  if (!description) return false;
  *font = description->logFont;
  *resolution = description->resolution;
  // A height of -20 at 120 dots per inch comes out as -16. A resolution of 0 means no scaling,
  // which also keeps the division from meeting a zero.
  if (*resolution && *resolution != kScreenResolution)
    SetFontHeight(*font, MulDivRounded(nFontHeight(*font), kScreenResolution, int32_t(*resolution)));
  return true;
}

int32_t nFontHeight(const LogFontRecord& font) noexcept { return LoadI32(font.metrics); }
void SetFontHeight(LogFontRecord& font, int32_t height) noexcept { StoreI32(font.metrics, height); }
// The weight stands at byte 16, after the four 32-bit words for height, width, escapement and
// orientation.
int32_t nFontWeight(const LogFontRecord& font) noexcept { return LoadI32(font.metrics + 16); }
void SetFontWeight(LogFontRecord& font, int32_t weight) noexcept { StoreI32(font.metrics + 16, weight); }

ILanguageObject* ILanguageObject::GetProperty112(CTypedValue* out) noexcept {
  GetBoolean(this, out, [](const LogFontRecord& f) { return f.metrics[kFontStrikeOut] != 0; });
  return this;
}
ILanguageObject* ILanguageObject::SetProperty112(CTypedValue* value) noexcept {
  SetByte(this, kFontStrikeOut, bFlag(value));
  return this;
}
ILanguageObject* ILanguageObject::GetProperty113(CTypedValue* out) noexcept {
  GetPreset(this, out, kSmallPreset);
  return this;
}
ILanguageObject* ILanguageObject::SetProperty113(CTypedValue* value) noexcept {
  SetPreset(this, value, kSmallPreset);
  return this;
}
ILanguageObject* ILanguageObject::GetProperty114(CTypedValue* out) noexcept {
  GetPreset(this, out, kLargePreset);
  return this;
}
ILanguageObject* ILanguageObject::SetProperty114(CTypedValue* value) noexcept {
  SetPreset(this, value, kLargePreset);
  return this;
}
ILanguageObject* ILanguageObject::GetProperty115(CTypedValue* out) noexcept {
  // Any weight from 700 up reads as bold, so 800 does too.
  GetBoolean(this, out, [](const LogFontRecord& f) { return nFontWeight(f) >= kBoldWeight; });
  return this;
}
ILanguageObject* ILanguageObject::SetProperty115(CTypedValue* value) noexcept {
  // Only two weights are ever written: a light font of 300 that is set to not bold ends up at 400.
  int32_t weight = bFlag(value) ? kBoldWeight : kNormalWeight;
  ChangeFont(this, [weight](LogFontRecord& font) { SetFontWeight(font, weight); });
  return this;
}
ILanguageObject* ILanguageObject::GetProperty116(CTypedValue* out) noexcept {
  GetBoolean(this, out, [](const LogFontRecord& f) { return f.metrics[kFontItalic] != 0; });
  return this;
}
ILanguageObject* ILanguageObject::SetProperty116(CTypedValue* value) noexcept {
  SetByte(this, kFontItalic, bFlag(value));
  return this;
}
ILanguageObject* ILanguageObject::GetProperty117(CTypedValue* out) noexcept {
  GetPreset(this, out, kVeryLargePreset);
  return this;
}
ILanguageObject* ILanguageObject::SetProperty117(CTypedValue* value) noexcept {
  SetPreset(this, value, kVeryLargePreset);
  return this;
}
ILanguageObject* ILanguageObject::GetProperty118(CTypedValue* out) noexcept {
  LogFontRecord font;
  uint32_t resolution = 0;
  out->SetString(bCurrentFont(this, &font, &resolution) ? font.faceName : u"");
  return this;
}
ILanguageObject* ILanguageObject::SetProperty118(CTypedValue* value) noexcept {
  const char16_t* face = nullptr;
  // A conversion to text happens in this copy, not in the caller's value, and the copy stays in
  // scope until ChangeFont has read `face`.
  CTypedValue text(*value);
  if (text.nGetTextW(&face) != 0 || !face) return this;
  ChangeFont(this, [face](LogFontRecord& font) {
    // Counting stops one short of the array's length, so the zero fill below always leaves a
    // terminator; longer names are cut.
    size_t n = 0;
    while (face[n] && n < kFaceNameLength - 1) ++n;
    std::memset(font.faceName, 0, sizeof font.faceName);
    std::memcpy(font.faceName, face, n * sizeof(char16_t));
    // With the symbol character set kept, the font mapper could choose a symbol font instead of
    // the face just named.
    if (font.metrics[kFontCharSet] == kSymbolCharSet) font.metrics[kFontCharSet] = 0;
  });
  return this;
}
ILanguageObject* ILanguageObject::GetProperty119(CTypedValue* out) noexcept {
  GetBoolean(this, out, [](const LogFontRecord& f) { return f.metrics[kFontUnderline] != 0; });
  return this;
}
ILanguageObject* ILanguageObject::SetProperty119(CTypedValue* value) noexcept {
  SetByte(this, kFontUnderline, bFlag(value));
  return this;
}
ILanguageObject* ILanguageObject::GetProperty120(CTypedValue* out) noexcept {
  LogFontRecord font;
  uint32_t resolution = 0;
  // The points are not rounded: height -16 reads as 12, and -13 as 9.75.
  double points = bCurrentFont(this, &font, &resolution) ? nFontHeight(font) * 72.0 * (-1.0 / 96.0) : 0.0;
  uint8_t data[kTypedValueDataSize] = {};
  std::memcpy(data, &points, sizeof points);
  out->AttachRaw(kTypeReal64, data);
  return this;
}
ILanguageObject* ILanguageObject::SetProperty120(CTypedValue* value) noexcept {
  double points = 0;
  CTypedValue real(*value);
  if (real.nLowType() != kTypeReal64 && real.nConvert(kTypeReal64, 0, nullptr) != 0) {
    int32_t whole = 0;
    // The fallback asks the caller's value, since the failed conversion ran on the copy. If this
    // fails as well, the font stays unchanged.
    if (value->nGetInt32(&whole) != 0) return this;
    points = whole;
  } else {
    std::memcpy(&points, real.pData(), sizeof points);
  }
  // 12 points give -16. 10 points give 13.33 and so -13, which GetProperty120 then reads as 9.75,
  // not 10.
  int32_t height = -int32_t(std::floor(points * 96.0 / 72.0 + 0.5));
  ChangeFont(this, [height](LogFontRecord& font) { SetFontHeight(font, height); });
  return this;
}
ILanguageObject* ILanguageObject::GetProperty121(CTypedValue* out) noexcept {
  LogFontRecord font;
  uint32_t resolution = 0;
  out->SetInt32(bCurrentFont(this, &font, &resolution) ? font.metrics[kFontCharSet] : 0);
  return this;
}
ILanguageObject* ILanguageObject::SetProperty121(CTypedValue* value) noexcept {
  int32_t charset = 0;
  if (value->nGetInt32(&charset) != 0) charset = 0;
  // 65001 is a code page and does not fit the one-byte field; cut to its low byte it would be
  // stored as 233.
  if (uint32_t(charset) == kUtf8CodePage) return this;
  SetByte(this, kFontCharSet, uint8_t(charset));
  return this;
}
