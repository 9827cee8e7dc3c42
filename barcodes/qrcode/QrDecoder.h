#pragma once
// A sampled QR Code grid to its text: version and format information, data
// mask, codewords, blocks, error correction and the bit stream.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "barcodes/qrcode/BitMatrix.h"
#include "barcodes/qrcode/QrResult.h"
#include "barcodes/qrcode/QrVersionTable.h"

struct QrFormat {
  int32_t level;  // L 0, M 1, Q 2, H 3
  int32_t mask;   // 0-7
};

struct QrDataBlock {
  int32_t dataCount;
  std::vector<uint8_t> codewords;
};

// kQrOk, kQrFormatError or kQrTooManyErrors; the grid is not changed.
int32_t DecodeQRCode(const CBitMatrix& grid, QrResult* result) noexcept;

// The steps, each false (or null) when it finds nothing.
const QrVersion* ReadVersion(const CBitMatrix& grid) noexcept;
bool ReadFormatInformation(const CBitMatrix& grid, QrFormat* format) noexcept;
// Unmasks the grid and collects its codewords; false when there are more
// than the version holds.
bool ReadCodewords(CBitMatrix* grid, const QrVersion& version, int32_t mask, std::vector<uint8_t>* codewords);
std::vector<QrDataBlock> GetDataBlocks(const std::vector<uint8_t>& codewords, const QrVersion& version,
                                       int32_t level);

// The 18-bit version information of versions 7-40 and the masked 15-bit
// format information of a 5-bit content (level bits, then mask).
uint32_t nQrVersionInformation(int32_t version) noexcept;
uint32_t nQrFormatInformation(uint32_t content) noexcept;
// The modules of the function pattern of a version.
CBitMatrix QrFunctionPattern(const QrVersion& version);
