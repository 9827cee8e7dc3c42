#include "controls/objectmodel/fieldproperties/PropertyValues.h"

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/properties/PropertyTable.h"

int32_t IntOf(CTypedValue* value) noexcept {
  int32_t n = 0;
  if (value->nGetInt32(&n) != 0) return 0;
  return n;
}

bool BoolOf(CTypedValue* value) noexcept { return IntOf(value) == 1; }

void SetBitOf(CTypedValue* out, int32_t bit, bool on) noexcept {
  const int32_t word = IntOf(out);
  out->SetInt32(on ? word | bit : word & ~bit);
}

std::u16string TextOf(CTypedValue* value) noexcept {
  try {
    CTypedValue text(*value);
    const char16_t* chars = nullptr;
    if (text.nGetTextW(&chars) == 0 && chars) return chars;
    const uint32_t westernCodePage = 1252;
    if (text.nConvert(kTypeOwnWideText, 0, &westernCodePage) != 0 || text.nGetTextW(&chars) != 0 || !chars) return {};
    return chars;
  } catch (...) {
    return {};
  }
}

void RefuseValue(uint32_t property) noexcept {
  try {
    const std::u16string name = pszPropertyName(property, nRunLanguage());
    SetPendingError(kErrPropertyReadOnly, name.c_str());
  } catch (...) {
    SetPendingError(kErrPropertyReadOnly, u"");
  }
}
