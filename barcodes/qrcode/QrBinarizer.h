#pragma once
// Luminance to dark and light pixels: one threshold from the histogram of
// the whole image, or thresholds of 8 × 8 blocks from their neighbourhood.
#include <cstdint>

#include "barcodes/qrcode/BitMatrix.h"
#include "barcodes/qrcode/QrLuminance.h"

// kQrOk, or kQrNoContrast when the histogram has no two peaks far enough
// apart.
int32_t BinarizeGlobal(const QrLuminance& image, CBitMatrix* bits) noexcept;
// Block thresholds for images of at least 40 × 40 pixels; smaller ones are
// binarized globally.
int32_t BinarizeLocal(const QrLuminance& image, CBitMatrix* bits) noexcept;
