#pragma once
// What the barcode component answers the virtual machine: its
// InfoComposante queries beyond the glue's, and its objects by class id.
#include <cstdint>

#include "common/component/ComponentBase.h"

// The component's library object (class 60): the common base's answers,
// with the component's number and element count from its description.
class CBarcodeComponent final : public CComponentBase {
 public:
  static CComponentBase* pCreate() noexcept;
  void Destroy(uint32_t flags) noexcept override;

 private:
  CBarcodeComponent() noexcept = default;
};

// Class id 1: a fresh barcode object (the one behind the gate "CodeBarre").
inline constexpr uint32_t kClassBarcode = 1;
// InfoComposante 2 and the library object's element count.
inline constexpr uint32_t kBarcodeElementCount = 79;

uintptr_t nBarcodeInfo(uint32_t query, uint32_t index) noexcept;
void* pQueryBarcodeObject(uint32_t classId) noexcept;
