#pragma once
// The handlers of the barcode component's language functions. Each
// receives the machine's call record, the component's library object
// (whose error object takes the call's error) and one pointer per declared
// parameter, and hands its result to the call's execution context.
#include <cstdint>

class CComponentBase;
struct CElementCallRecord;

namespace barcodes {

using BarcodeHandler = void (*)(CElementCallRecord* call, CComponentBase* library, void** arguments);

// Function 1 (every syntax): not available in this build; message 32 and an
// empty CodeBarres value.
void CreateBarcodeHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Function 2: the QR Code read from an image (a file path, or image data).
void ReadQRCodeHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Function 3: the check-digit text of a CodeBarres value (its type, level,
// options and content), or of (type, text[, options]).
void CheckDigitOfValueHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
template <uint32_t Count>
void CheckDigitHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);

}  // namespace barcodes
