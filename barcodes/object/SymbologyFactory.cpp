/*
 * Two switches over the same type numbers: one builds the matching symbology, the other tells
 * whether there is one without building it. Their case lists must stay equal, so a new type has to
 * be added to both.
 */
#include "barcodes/object/SymbologyFactory.h"

#include <new>

#include "barcodes/symbologies/Code128.h"
#include "barcodes/symbologies/Code39And93.h"
#include "barcodes/symbologies/EanUpc.h"
#include "barcodes/symbologies/DataMatrix.h"
#include "barcodes/symbologies/NumericLinear.h"

// Null has two causes: a type without a case, or no memory for the object. For a type that
// bIsKnownType accepts, null means the allocation failed.
std::unique_ptr<CBarcodeSymbology> pCreateSymbology(int32_t type, CBarcodeOwner* owner) {
  CBarcodeSymbology* symbology = nullptr;
  switch (type) {
    // The nothrow form turns a failed allocation into null instead of an exception, which would
    // end the process if it reached one of the barcode's noexcept methods.
    case kTypeUpcA: symbology = new (std::nothrow) CUpcASymbology(owner); break;
    case kTypeUpcE: symbology = new (std::nothrow) CUpcESymbology(owner); break;
    case kTypeEan13: symbology = new (std::nothrow) CEan13Symbology(owner); break;
    case kTypeEan8: symbology = new (std::nothrow) CEan8Symbology(owner); break;
    case kTypeCode128: symbology = new (std::nothrow) CCode128Symbology(owner); break;
    case kTypeCode39: symbology = new (std::nothrow) CCode39Symbology(owner); break;
    case kTypeCode93: symbology = new (std::nothrow) CCode93Symbology(owner); break;
    case kTypeCode11: symbology = new (std::nothrow) CCode11Symbology(owner); break;
    case kTypeInterleaved25: symbology = new (std::nothrow) CInterleaved25Symbology(owner); break;
    case kTypeCodabar: symbology = new (std::nothrow) CCodabarSymbology(owner); break;
    case kTypeMsi: symbology = new (std::nothrow) CMsiSymbology(owner); break;
    case kTypeGs1128: symbology = new (std::nothrow) CGs1128Symbology(owner); break;
    case kTypeDataMatrix: symbology = new (std::nothrow) CDataMatrixSymbology(owner); break;
    default: return nullptr;
  }
  // A null from a failed allocation simply becomes an empty pointer here; otherwise ownership
  // passes to the caller.
  return std::unique_ptr<CBarcodeSymbology>(symbology);
}

bool bIsKnownType(int32_t type) noexcept {
  switch (type) {
    case kTypeUpcA: case kTypeUpcE: case kTypeEan13: case kTypeEan8: case kTypeCode128: case kTypeCode39:
    case kTypeCode93: case kTypeCode11: case kTypeInterleaved25: case kTypeCodabar: case kTypeMsi:
    case kTypeGs1128: case kTypeDataMatrix:
      return true;
    default:
      return false;
  }
}
