#pragma once
// The data codewords of a QR Code as a bit stream of segments (numeric,
// alphanumeric, byte, Kanji, with ECI, FNC1 and structured append) and the
// text they hold.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "barcodes/qrcode/QrResult.h"

// kQrOk with the text, raw bytes and level in `result`, or kQrFormatError
// (the result is then cleared).
int32_t DecodeBitStream(const std::vector<uint8_t>& data, int32_t version, int32_t level, QrResult* result) noexcept;

// The code page of a byte segment without ECI; `defaultCodePage` is the
// run's current one.
uint32_t nGuessCodePage(const uint8_t* bytes, size_t count, uint32_t defaultCodePage) noexcept;
// The code page of an ECI value, 0 when the value is not supported.
uint32_t nEciCodePage(uint32_t eci) noexcept;
