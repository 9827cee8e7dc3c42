#pragma once
// The QR Code version table: for each of the 40 versions, the centres of
// its alignment patterns and the block structure of its four
// error-correction levels. Built when the library loads; read-only after.
#include <cstdint>

enum QrLevel : int32_t { kQrLevelL = 0, kQrLevelM = 1, kQrLevelQ = 2, kQrLevelH = 3 };

struct QrBlockLevel {
  uint8_t correctionPerBlock;
  uint8_t blocks1, data1;  // first group: blocks and data codewords per block
  uint8_t blocks2, data2;  // second group (0, 0 when there is none)
};

struct QrVersion {
  int32_t version;
  uint8_t alignmentCentres[7];  // ascending, then zeros
  QrBlockLevel levels[4];       // L, M, Q, H
};

inline constexpr int32_t kQrMinVersion = 1;
inline constexpr int32_t kQrMaxVersion = 40;

// The record of version v (1-40); null outside.
const QrVersion* pQrVersion(int32_t version) noexcept;
// 4v + 17.
inline int32_t nQrDimension(int32_t version) noexcept { return 4 * version + 17; }
// The number of alignment centres listed for a version.
int32_t nQrAlignmentCount(const QrVersion& version) noexcept;
// Blocks × (data + correction) over both groups of a level.
int32_t nQrTotalCodewords(const QrVersion& version, int32_t level) noexcept;
