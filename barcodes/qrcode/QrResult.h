#pragma once
// What reading a QR Code gives, and the reader's result codes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct QrResult {
  std::u16string text;
  std::vector<uint8_t> raw;  // the data codewords after correction
  int32_t level = -1;        // L 0, M 1, Q 2, H 3
};

enum QrReaderCode : int32_t {
  kQrOk = 0,
  kQrBadDimension = -3,
  kQrNoContrast = -31,
  kQrNotFound = -32,
  kQrFormatError = -33,
  kQrTooManyErrors = -34,
};
