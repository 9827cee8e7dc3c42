#pragma once
// Reading a QR Code from an image value (a file path as its text, or the
// image's bytes as its data): the image is loaded through the drawing
// component's gate "MainPnt", turned into luminance, read, and the text
// put into a new barcode value.
#include <cstdint>

#include "barcodes/qrcode/QrLuminance.h"

class CBarcodeValue;
class CTypedValue;
class CXError;

// Fills the luminance from the image; false when it cannot be loaded (the
// drawing component's error, if any, is in `error`).
bool LoadLuminance(const CTypedValue& image, CXError* error, QrLuminance* luminance) noexcept;

// A new barcode value: filled with the text, level, type 23 and content of
// the QR Code read; empty when the image does not load (no message of this
// component) or the reading fails (its message in `error`). Null only when
// memory runs out.
CBarcodeValue* ReadQRCode(const CTypedValue& image, CXError* error) noexcept;

// The message the language raises for a reader code (0 for success).
uint32_t nQrReaderMessage(int32_t code) noexcept;
