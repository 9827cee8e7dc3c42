#pragma once
// Turns a barcode type number into its symbology object, and answers what a
// type supports: its option mask and its possible matrix sizes.
#include <memory>

#include "barcodes/symbologies/BarcodeSymbology.h"

// The symbology of a type, null for a type that is unknown (or has no
// symbology, as the read-only QR Code).
std::unique_ptr<CBarcodeSymbology> pCreateSymbology(int32_t type, CBarcodeOwner* owner);
// Whether the factory makes a symbology for the type.
bool bIsKnownType(int32_t type) noexcept;
