#pragma once
// A QR Code read from the luminance of an image: the block-threshold
// binarization first, the histogram one when that fails; each is followed
// by detection and decoding.
#include <cstdint>

#include "barcodes/qrcode/QrLuminance.h"
#include "barcodes/qrcode/QrResult.h"

// kQrOk or the code of the second attempt.
int32_t ReadQRCodeFromLuminance(const QrLuminance& image, QrResult* result) noexcept;
