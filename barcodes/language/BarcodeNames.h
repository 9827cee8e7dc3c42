#pragma once
// The names block of the barcode component: its three functions (1-3), its
// 52 constants (4-55), its type (56) and the type's properties (57-62), in
// the sealed form the virtual machine opens.
#include <cstdint>
#include <span>

namespace barcodes {

inline constexpr uint32_t kBarcodeNameCount = 62;
inline constexpr uint32_t kFirstConstantName = 4;

// The name of an element by number; empty for a number without one.
const char16_t* pszBarcodeElementName(uint32_t number) noexcept;

// Built once; empty when it could not be built.
std::span<const uint8_t> BarcodeNamesBlock() noexcept;

}  // namespace barcodes
