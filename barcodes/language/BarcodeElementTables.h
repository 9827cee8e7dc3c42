#pragma once
// The language elements the barcode component declares to the virtual
// machine through InfoComposante: three functions with their syntaxes, 52
// integer constants and the names block. Compiled code names a function by
// its number and a syntax by its position, so the tables keep their order.
#include <cstdint>

namespace barcodes {

// One function or constant record (32 bytes in the 32-bit data model).
struct BarcodeElementRecord {
  uintptr_t number;
  uintptr_t word4;  // constants: the identifier
  uintptr_t word8;
  uint32_t word12;
  uint32_t flags;
  uint32_t word20;  // functions: 1
  uint32_t id;      // functions: syntax count << 24 | 40 << 16 | index; constants: the value
  uintptr_t word28;  // functions: the first syntax; constants: the type word
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(BarcodeElementRecord) == 32);

// One syntax: its handler (0: not available), its signature (result,
// parameters, 0) and its parameter count.
struct BarcodeSyntax {
  uintptr_t handler;
  uint32_t reserved[3];
  uintptr_t signature;
  uint32_t parameterCount;
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(BarcodeSyntax) == 24);

inline constexpr uint32_t kBarcodeFunctionCount = 3;
inline constexpr uint32_t kBarcodeConstantCount = 52;

// The tables, built on first use; null when memory ran out.
const BarcodeElementRecord* BarcodeFunctionTable() noexcept;
const BarcodeElementRecord* BarcodeConstantTable() noexcept;

// InfoComposante's answers about the language elements (0 for any other query).
uintptr_t nBarcodeLanguageInfo(uint32_t query) noexcept;

}  // namespace barcodes
