#include "controls/standard/masks/MaskHost.h"

CMask* pBuildMask(IMaskHost&, const CTypedValue&, uint32_t* error) noexcept {
  *error = 0;
  return nullptr;
}

void ReleaseMask(CMask*) noexcept {}

std::u16string FormatThroughMask(const CMask*, const std::u16string& text) noexcept { return text; }

std::u16string FilterPaste(const CMask*, const std::u16string& text) noexcept { return text; }
