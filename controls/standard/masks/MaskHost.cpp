/*
 * Builds a mask from the value that names it and attaches it with options chosen by its predefined
 * id. The caller receives a raw pointer it owns and gives back through ReleaseMask.
 */
#include "controls/standard/masks/MaskHost.h"

#include "controls/masks/factory/MaskFactory.h"

namespace {

// Attach option word of edit and static fields.
constexpr uint32_t kFieldAttachOptions = 0x4;
constexpr int32_t kRelativeDateId = 74;

}  // namespace

CInputMask* pBuildMask(IMaskHost& host, const CTypedValue& mask, uint32_t* error) noexcept {
  return pBuildMask(host, mask, host.MaskStorageFormat(), error);
}

CInputMask* pBuildMask(IMaskHost& host, const CTypedValue& mask, const std::u16string& storage,
                       uint32_t* error) noexcept {
  // The unique_ptr owns the mask until release() hands it over; a null from the factory skips the
  // attachment and is passed on.
  std::unique_ptr<CInputMask> made = CreateMask(host.nMaskKind(), mask, storage, error);
  // A relative-date mask is attached with no options.
  if (made) made->Attach(nullptr, made->GetPredefinedId() == kRelativeDateId ? 0 : kFieldAttachOptions, 0);
  return made.release();
}

void ReleaseMask(CInputMask* mask) noexcept { delete mask; }

std::u16string FormatThroughMask(CInputMask* mask, const std::u16string& text) noexcept {
  // Without a mask the text comes back unchanged.
  if (!mask) return text;
  std::u16string shown;
  mask->FormatForDisplay(text, &shown);
  return shown;
}
