#include "controls/standard/masks/MaskHost.h"

#include "controls/masks/factory/MaskFactory.h"

namespace {

// Attach option word of edit and static fields.
constexpr uint32_t kFieldAttachOptions = 0x4;

}  // namespace

CInputMask* pBuildMask(IMaskHost& host, const CTypedValue& mask, uint32_t* error) noexcept {
  std::unique_ptr<CInputMask> made = CreateMask(host.nMaskKind(), mask, host.MaskStorageFormat(), error);
  if (made) made->Attach(nullptr, kFieldAttachOptions, 0);
  return made.release();
}

void ReleaseMask(CInputMask* mask) noexcept { delete mask; }

std::u16string FormatThroughMask(CInputMask* mask, const std::u16string& text) noexcept {
  if (!mask) return text;
  std::u16string shown;
  mask->FormatForDisplay(text, &shown);
  return shown;
}
