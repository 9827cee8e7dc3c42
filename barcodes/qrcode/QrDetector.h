#pragma once
// Finds a QR Code in a binarized image and samples its module grid: the
// three finder patterns, the symbol's dimension, the alignment pattern and
// a perspective transform from the grid to the image.
#include <cstdint>
#include <vector>

#include "barcodes/qrcode/BitMatrix.h"
#include "barcodes/qrcode/QrFinderPatterns.h"

struct QrDetection {
  CBitMatrix grid;  // dimension × dimension modules
  // Bottom-left, top-left, top-right and, when found, the alignment centre.
  std::vector<QrAlignmentPattern> centres;
};

// kQrOk, kQrBadDimension or kQrNotFound.
int32_t DetectQRCode(const CBitMatrix& image, QrDetection* detection) noexcept;

// The same from three finder patterns chosen by the caller, the dimension
// being the one nearest to the estimate moved by `versionShift` versions
// (for a module size estimated slightly wrong).
int32_t DetectFromPatterns(const CBitMatrix& image, const std::vector<QrFinderPattern>& patterns,
                           int32_t versionShift, QrDetection* detection) noexcept;
