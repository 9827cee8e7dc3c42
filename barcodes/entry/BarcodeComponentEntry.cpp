// The entry points of the barcode component library (component 40): the
// component glue's, and the C interface around the barcode object for
// native hosts.
#include <algorithm>
#include <new>

#include "barcodes/component/BarcodeComponent.h"
#include "barcodes/component/BarcodeMessages.h"
#include "barcodes/component/BarcodeModule.h"
#include "barcodes/object/Barcode.h"
#include "barcodes/text/PackedText.h"
#include "common/component/ComponentExports.h"

namespace {

// The glue reaches the component through this record: pCreate makes the library object,
// pQueryBarcodeObject the objects by class id, and nBarcodeInfo answers the queries.
const ComponentDescription kBarcodeComponent = {
    BarcodeModuleInfo(), &BarcodeMessageTable(), kBarcodeElementCount, nullptr, CBarcodeComponent::pCreate,
    pQueryBarcodeObject,
    nBarcodeInfo,        nullptr, 0, nullptr, 0, false};

}  // namespace

KP_COMPONENT_ENTRY_POINTS(kBarcodeComponent)

KP_EXPORT int32_t nInit(IBarcode** barcode, int32_t type, const char16_t* text, const int32_t* rect,
                        uint32_t options, int32_t rows, int32_t columns) noexcept {
  if (!barcode) return kBarcodeNoMemory;
  *barcode = new (std::nothrow) CBarcode(kBarcodeForCallers);
  if (!*barcode) return kBarcodeNoMemory;
  // The object stays in *barcode even when Init fails, so the caller can still ask it for the
  // error message and has to release it in either case.
  return (*barcode)->Init(type, text, rect, options, rows, columns);
}

KP_EXPORT int32_t nPaint(IBarcode* barcode, void* deviceContext, float textRatio) noexcept {
  // A null handle is answered with kBarcodeNotReady, here and in the setters below, so a host may
  // pass on the result of a failed creation.
  return barcode ? barcode->Paint(deviceContext, textRatio) : kBarcodeNotReady;
}

// Makes a new barcode object on each call and overwrites *barcode without releasing what it held.
// The caller owns the new object, even when no text comes back. A null result can also mean that
// the object could not be allocated.
KP_EXPORT const char16_t* pszLire(IBarcode** barcode, int32_t type, const int32_t* pixels, int32_t height,
                                  int32_t width, uint32_t options, int32_t withNames) noexcept {
  if (!barcode) return nullptr;
  *barcode = new (std::nothrow) CBarcode(kBarcodeForCallers);
  if (!*barcode) return nullptr;
  return (*barcode)->Read(type, pixels, height, width, options, withNames != 0);
}

KP_EXPORT int32_t nSetRatio(IBarcode* barcode, double ratio) noexcept {
  return barcode ? barcode->SetRatio(ratio) : kBarcodeNotReady;
}

KP_EXPORT int32_t nSetErrorCorrectionLevel(IBarcode* barcode, int32_t level) noexcept {
  return barcode ? barcode->SetErrorCorrectionLevel(level) : kBarcodeNotReady;
}

KP_EXPORT int32_t nSetRowHeight(IBarcode* barcode, double height) noexcept {
  return barcode ? barcode->SetRowHeight(height) : kBarcodeNotReady;
}

KP_EXPORT int32_t nSetRowWidth(IBarcode* barcode, int32_t width) noexcept {
  return barcode ? barcode->SetRowWidth(width) : kBarcodeNotReady;
}

// A null handle gives an empty string, not a null pointer.
KP_EXPORT const char16_t* pszGetLastErrorMessage(IBarcode* barcode) noexcept {
  return barcode ? barcode->GetLastErrorMessage() : u"";
}

KP_EXPORT void Release(IBarcode* barcode) noexcept {
  if (barcode) barcode->Release();
}

// The answer depends on the type alone, so a temporary object serves. The buffer's size is not
// passed in: the caller must provide room for the whole text and its terminator. With a null
// buffer the call just returns the code.
KP_EXPORT int32_t nGetTypePossibleMatrixDimensions(char16_t* buffer, int32_t type) noexcept {
  CBarcode temporary(kBarcodeForCallers);
  const char16_t* text = nullptr;
  const int32_t code = temporary.GetTypePossibleMatrixDimensions(&text, type);
  // Copied before the return, while temporary still exists; the + 1 takes the terminator along.
  if (code == kBarcodeOk && buffer) std::copy(text, text + std::char_traits<char16_t>::length(text) + 1, buffer);
  return code;
}

KP_EXPORT uint32_t nGetTypeOptionsMask(int32_t type) noexcept {
  CBarcode temporary(kBarcodeForCallers);
  return temporary.GetTypeOptionsMask(type);
}

KP_EXPORT int32_t nStringDeCompress(uint8_t* out, int32_t* length, const uint8_t* packed,
                                    int32_t packedLength) noexcept {
  return nStringDeCompressText(out, length, packed, packedLength);
}
