/*
 * Creates the component's library object and its barcode objects, and passes information queries
 * on to the language side, except availability, which is answered here with 0.
 */
#include "barcodes/component/BarcodeComponent.h"

#include <new>

#include "barcodes/language/BarcodeElementTables.h"
#include "barcodes/object/Barcode.h"

namespace {

enum : uint32_t {
  kInfoAvailability = 13,
};

}  // namespace

uintptr_t nBarcodeInfo(uint32_t query, uint32_t) noexcept {
  switch (query) {
    case kInfoAvailability:
      return 0;
    default:
      return barcodes::nBarcodeLanguageInfo(query);
  }
}

CComponentBase* CBarcodeComponent::pCreate() noexcept {
  auto* object = new (std::nothrow) CBarcodeComponent;
  // An object that cannot get its error object is destroyed, never returned half made.
  if (object && !object->TakeErrorObject()) {
    object->Destroy(1);
    return nullptr;
  }
  return object;
}

void CBarcodeComponent::Destroy(uint32_t flags) noexcept {
  ReleaseErrorObject(flags);
  if (flags & 1) delete this;
}

void* pQueryBarcodeObject(uint32_t classId) noexcept {
  if (classId != kClassBarcode) return nullptr;
  // Converted to IBarcode first, because the caller receives an untyped pointer and must find that
  // interface at its address.
  return static_cast<IBarcode*>(new (std::nothrow) CBarcode(kBarcodeForCallers));
}
