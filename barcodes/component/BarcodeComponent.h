#pragma once
// What the barcode component answers the virtual machine: its
// InfoComposante queries beyond the glue's, and its objects by class id.
#include <cstdint>

// Class id 1: a fresh barcode object (the one behind the gate "CodeBarre").
inline constexpr uint32_t kClassBarcode = 1;
// InfoComposante 2 and the library object's element count.
inline constexpr uint32_t kBarcodeElementCount = 79;

uintptr_t nBarcodeInfo(uint32_t query, uint32_t index) noexcept;
void* pQueryBarcodeObject(uint32_t classId) noexcept;
