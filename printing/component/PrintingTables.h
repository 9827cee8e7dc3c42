#pragma once
// The language elements of the printing component: the function that
// chooses where documents are printed (iDestination, a file whose
// extension names the format, and the page layout), its three layout
// constants, and the names block.
#include <cstdint>

namespace printing {

inline constexpr uint32_t kPrintingFunctionCount = 1;
inline constexpr uint32_t kPrintingConstantCount = 3;
inline constexpr uint32_t kPrintingElementCount = kPrintingFunctionCount + kPrintingConstantCount;

// InfoComposante's answers beyond the glue's own (0 for any other query).
uintptr_t nPrintingInfo(uint32_t query, uint32_t index) noexcept;

}  // namespace printing
