// Property 80 of every language object: the object's font as a font value
// (type 65) of the machine's own layout, read and applied whole.
//
// The machine's font value has a weight word and no angle word, so the
// font's weight is kept in the weight word and its orientation is not kept.
// A value that is neither a font value nor a font's handle is refused with
// the machine's conversion failure, as the machine refuses it before a write.
#include <cmath>
#include <cstring>
#include <new>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/errors/VmErrorTable.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/appearance/utilities/FontValue.h"
#include "controls/objectmodel/language/FontDescription.h"
#include "controls/objectmodel/language/ILanguageObject.h"
#include "platform/gdi/Objects.h"

namespace {

// The style bits of a font value.
constexpr int32_t kUnderlineBit = 0x2, kItalicBit = 0x4, kBoldBit = 0x8, kStrikeOutBit = 0x10;
constexpr int32_t kBoldFrom = 700;
// The colour word's default, which leaves the object's colour unchanged.
constexpr int32_t kValueColourOmitted = -3;

// A description colour that stands for no colour of its own reads as 0.
int32_t nValueColour(uint32_t colour) {
  return colour == kColourUnresolved || colour == kColourNone || colour == kColourNoneAlt ? 0 : int32_t(colour);
}

// The object's current font with its colour, or the system font with
// colour 0 when it has none.
void CurrentFontOrSystem(ILanguageObject* object, LogFontRecord* font, uint32_t* colour) {
  uint32_t resolution = 0;
  *colour = 0;
  if (bGetLogFont(object, font, &resolution)) {
    *colour = static_cast<const FontDescription*>(object->pGetFont())->colour;
    return;
  }
  platform::gdi::ObjectInfo(platform::gdi::StockObject(platform::gdi::SYSTEM_FONT), sizeof *font, font);
}

int32_t nStyleBits(const LogFontRecord& font) {
  int32_t bits = 0;
  if (font.metrics[kFontUnderline]) bits |= kUnderlineBit;
  if (font.metrics[kFontItalic]) bits |= kItalicBit;
  if (nFontWeight(font) >= kBoldFrom) bits |= kBoldBit;
  if (font.metrics[kFontStrikeOut]) bits |= kStrikeOutBit;
  return bits;
}

void FillFontValue(CFontDesc& value, const LogFontRecord& font, uint32_t colour) {
  constexpr size_t kRoom = sizeof value.szFace / sizeof value.szFace[0];
  size_t n = 0;
  for (; n + 1 < kRoom && font.faceName[n]; ++n) value.szFace[n] = font.faceName[n];
  for (; n < kRoom; ++n) value.szFace[n] = 0;
  value.nOne1 = nFontWeight(font);
  value.nZero1 = nStyleBits(font);
  value.nSize = int32_t(std::lround(-nFontHeight(font) * 72.0 / kScreenResolution));
  value.nOne2 = font.metrics[kFontCharSet];  // a fresh value: its other bits are 0
  value.nMinus3 = nValueColour(colour);
}

// The value as a 32-bit number (type 14); false when it converts to none.
bool bHandleNumber(const CTypedValue& value, uint32_t* number) {
  int32_t whole = 0;
  if (value.nGetInt32(&whole) == 0) {
    *number = uint32_t(whole);
    return true;
  }
  CTypedValue handle(value);
  if (handle.nConvert(kTypeInt32Wide, 0, nullptr) != 0 || handle.nGetInt32(&whole) != 0) return false;
  *number = uint32_t(whole);
  return true;
}

// The logical font of a font handle; false when the value is no font's handle.
bool bFontOfHandle(const CTypedValue& value, LogFontRecord* font) {
  uint32_t number = 0;
  if (!bHandleNumber(value, &number) || platform::gdi::ObjectType(number) != platform::gdi::OBJ_FONT) return false;
  return platform::gdi::ObjectInfo(platform::gdi::Hgdi(number), sizeof *font, font) == int32_t(sizeof *font);
}

// Leaves the write's error: the value does not convert to a font.
void RefuseAsNoFont(const CTypedValue& value) {
  CXError* failure = pNewModuleError(VmModuleInfo(), kErrVmValueNotConverted, int(value.nLowType()), int(kTypeFont));
  SetPendingErrorCopy(failure);
  if (failure) failure->Release();
}

}  // namespace

ILanguageObject* ILanguageObject::GetProperty80(CTypedValue* out) noexcept {
  auto* value = new (std::nothrow) CFontDesc;
  if (!value) return this;
  LogFontRecord font;
  uint32_t colour = 0;
  CurrentFontOrSystem(this, &font, &colour);
  FillFontValue(*value, font, colour);
  ICountedObject* object = value;
  uint8_t data[kTypedValueDataSize] = {};
  std::memcpy(data, &object, sizeof object);
  out->AttachRaw(kTypeFont, data);  // the value takes the new font's one reference
  out->ClearMarkerBits();
  return this;
}

ILanguageObject* ILanguageObject::SetProperty80(CTypedValue* value) noexcept {
  static_assert(sizeof(platform::gdi::LogFont) == sizeof(LogFontRecord));
  if (value->nLowType() == kTypeFont) {
    const CFontDesc* font = nullptr;
    std::memcpy(&font, value->pData(), sizeof font);
    if (!font) return this;
    platform::gdi::LogFont logical;
    FontValueToLogFont(*font, &logical);
    const uint32_t colour = font->nMinus3 == kValueColourOmitted ? kColourOmitted : uint32_t(font->nMinus3);
    SetFont(&logical, colour, 0);
    return this;
  }
  LogFontRecord font;
  if (bFontOfHandle(*value, &font))
    SetFont(&font, kColourOmitted, kScreenResolution);
  else
    RefuseAsNoFont(*value);
  return this;
}
