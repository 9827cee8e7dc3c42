#pragma once
// The barcode component's identity for its error objects.
struct ModuleInfo;

inline constexpr unsigned kBarcodeComponentNumber = 40;

const ModuleInfo* BarcodeModuleInfo() noexcept;
