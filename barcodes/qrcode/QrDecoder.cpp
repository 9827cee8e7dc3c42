/*
 * Takes a sampled grid to text in a fixed order. The version comes from the grid's size and, from
 * 7 up, its version blocks; the format bits give level and mask. With these ReadCodewords unmasks
 * the grid and walks its data modules, GetDataBlocks undoes the interleaving, each block is
 * corrected, and the joined data goes to the bit stream decoder. Version and format words are
 * matched against freshly computed codes, which tolerates a few wrong bits.
 */
#include "barcodes/qrcode/QrDecoder.h"

#include <bit>
#include <new>

#include "barcodes/qrcode/QrBitStream.h"
#include "barcodes/qrcode/QrReedSolomon.h"

namespace {

constexpr uint32_t kFormatMask = 0x5412;
constexpr int32_t kMaxBitErrors = 3;
// The level of the format's two level bits: 0 M, 1 L, 2 H, 3 Q.
constexpr int32_t kLevelOfBits[4] = {kQrLevelM, kQrLevelL, kQrLevelH, kQrLevelQ};

// The remainder of value × x^(degree of generator) by the generator.
uint32_t BchCode(uint32_t value, uint32_t generator) noexcept {
  const int32_t degree = int32_t(std::bit_width(generator)) - 1;
  // Long division without carries: each step clears the top bit until the rest is shorter than the
  // generator. Version 7 starts as 0x7000 and leaves 0xC94, so its code is 0x7C94.
  uint32_t code = value << degree;
  while (int32_t(std::bit_width(code)) > degree) code ^= generator << (int32_t(std::bit_width(code)) - 1 - degree);
  return (value << degree) | code;
}

// The version whose code differs least from `bits` (at most 3 bits), 0 when none.
int32_t DecodeVersionBits(uint32_t bits) noexcept {
  // Starting one above the limit lets only distances of 0 to 3 win. Valid version codes differ in
  // at least 8 bits, so at most one can be that near.
  int32_t best = 0, bestDistance = kMaxBitErrors + 1;
  for (int32_t v = 7; v <= kQrMaxVersion; ++v) {
    const int32_t distance = std::popcount(bits ^ nQrVersionInformation(v));
    if (distance < bestDistance) {
      best = v;
      bestDistance = distance;
    }
  }
  return best;
}

uint32_t ReadVersionBlock(const CBitMatrix& grid, bool bottomLeft) noexcept {
  const int32_t dimension = grid.nWidth();
  uint32_t bits = 0;
  // Most significant bit first. The two copies mirror each other across the diagonal, so swapping
  // x and y reads either one.
  for (int32_t a = 5; a >= 0; --a)
    for (int32_t b = dimension - 9; b >= dimension - 11; --b)
      bits = (bits << 1) | (bottomLeft ? grid.bGet(a, b) : grid.bGet(b, a));
  return bits;
}

// The content of the entry nearest to the copies (exact first), -1 when
// more than 3 bits differ.
int32_t MatchFormat(uint32_t first, uint32_t second) noexcept {
  int32_t best = -1, bestDistance = kMaxBitErrors + 1;
  for (uint32_t content = 0; content < 32; ++content) {
    const uint32_t code = nQrFormatInformation(content);
    // An exact match of either copy ends the search, even if the other copy is damaged.
    if (code == first || code == second) return int32_t(content);
    for (uint32_t copy : {first, second}) {
      const int32_t distance = std::popcount(copy ^ code);
      if (distance < bestDistance) {
        best = int32_t(content);
        bestDistance = distance;
      }
    }
  }
  return best;
}

// i is the row and j the column. Mask 5 at row 2, column 3 gives 6 % 2 + 6 % 3 = 0, so that module
// is flipped.
bool Masked(int32_t mask, int32_t i, int32_t j) noexcept {
  switch (mask) {
    case 0: return (i + j) % 2 == 0;
    case 1: return i % 2 == 0;
    case 2: return j % 3 == 0;
    case 3: return (i + j) % 3 == 0;
    case 4: return (i / 2 + j / 3) % 2 == 0;
    case 5: return (i * j) % 2 + (i * j) % 3 == 0;
    case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
  }
}

int32_t Decode(const CBitMatrix& source, QrResult* result) {
  // A copy, because ReadCodewords flips modules in place and the caller's grid must stay as it is.
  CBitMatrix grid = source;
  const QrVersion* version = ReadVersion(grid);
  QrFormat format;
  if (!version || !ReadFormatInformation(grid, &format)) return kQrFormatError;
  std::vector<uint8_t> codewords;
  if (!ReadCodewords(&grid, *version, format.mask, &codewords) ||
      int32_t(codewords.size()) != nQrTotalCodewords(*version, format.level))
    return kQrFormatError;
  std::vector<uint8_t> data;
  for (QrDataBlock& block : GetDataBlocks(codewords, *version, format.level)) {
    // Whatever follows a block's data is its correction codewords. One block beyond repair fails
    // the symbol, as its data would leave a gap in the stream.
    if (!CorrectErrors(&block.codewords, int32_t(block.codewords.size()) - block.dataCount)) return kQrTooManyErrors;
    data.insert(data.end(), block.codewords.begin(), block.codewords.begin() + block.dataCount);
  }
  return DecodeBitStream(data, version->version, format.level, result);
}

}  // namespace

uint32_t nQrVersionInformation(int32_t version) noexcept { return BchCode(uint32_t(version), 0x1F25); }
uint32_t nQrFormatInformation(uint32_t content) noexcept { return BchCode(content, 0x537) ^ kFormatMask; }

const QrVersion* ReadVersion(const CBitMatrix& grid) noexcept {
  const int32_t dimension = grid.nWidth();
  if (dimension != grid.nHeight() || dimension < 21 || dimension > 177 || dimension % 4 != 1) return nullptr;
  const int32_t provisional = (dimension - 17) / 4;
  // Versions 1 to 6 carry no version blocks, so the size alone decides.
  if (provisional <= 6) return pQrVersion(provisional);
  for (bool bottomLeft : {false, true}) {
    const int32_t version = DecodeVersionBits(ReadVersionBlock(grid, bottomLeft));
    // A decoded version must also fit the grid's size; if not, the second copy gets its chance.
    if (version != 0 && nQrDimension(version) == dimension) return pQrVersion(version);
  }
  return nullptr;
}

bool ReadFormatInformation(const CBitMatrix& grid, QrFormat* format) noexcept {
  const int32_t dimension = grid.nWidth();
  if (dimension < 21 || grid.nHeight() != dimension) return false;
  uint32_t first = 0, second = 0;
  auto append = [&grid](uint32_t* bits, int32_t x, int32_t y) { *bits = (*bits << 1) | grid.bGet(x, y); };
  // The first copy bends around the top-left finder and steps over row and column 6, which belong
  // to the timing patterns: 6 + 3 + 6 = 15 bits.
  for (int32_t x = 0; x < 6; ++x) append(&first, x, 8);
  append(&first, 7, 8);
  append(&first, 8, 8);
  append(&first, 8, 7);
  for (int32_t y = 5; y >= 0; --y) append(&first, 8, y);
  // The second copy, most significant bit first: up the column below the
  // top-left finder's format area, then along the row to the right edge.
  for (int32_t y = dimension - 1; y >= dimension - 7; --y) append(&second, 8, y);
  for (int32_t x = dimension - 8; x < dimension; ++x) append(&second, x, 8);
  int32_t content = MatchFormat(first, second);
  // A second try that also accepts format bits written without the mask.
  if (content < 0) content = MatchFormat(first ^ kFormatMask, second ^ kFormatMask);
  if (content < 0) return false;
  // Content 13 is 01 101: level bits 1 for L, mask 5.
  format->level = kLevelOfBits[(content >> 3) & 3];
  format->mask = content & 7;
  return true;
}

CBitMatrix QrFunctionPattern(const QrVersion& version) {
  const int32_t dimension = nQrDimension(version.version);
  CBitMatrix pattern(dimension, dimension);
  // Each finder region takes in the separator and the format modules beside it, hence 9 instead of
  // 7.
  pattern.SetRegion(0, 0, 9, 9);
  pattern.SetRegion(dimension - 8, 0, 8, 9);
  pattern.SetRegion(0, dimension - 8, 9, 8);
  const int32_t count = nQrAlignmentCount(version);
  for (int32_t a = 0; a < count; ++a)
    for (int32_t b = 0; b < count; ++b) {
      // Alignment centres form a full square of pairs, but three of its corners fall on the
      // finders and have no pattern.
      const bool nearFinder = (a == 0 && (b == 0 || b == count - 1)) || (a == count - 1 && b == 0);
      if (!nearFinder)
        pattern.SetRegion(version.alignmentCentres[b] - 2, version.alignmentCentres[a] - 2, 5, 5);
    }
  pattern.SetRegion(6, 9, 1, dimension - 17);
  pattern.SetRegion(9, 6, dimension - 17, 1);
  if (version.version >= 7) {
    pattern.SetRegion(dimension - 11, 0, 3, 6);
    pattern.SetRegion(0, dimension - 11, 6, 3);
  }
  return pattern;
}

bool ReadCodewords(CBitMatrix* grid, const QrVersion& version, int32_t mask, std::vector<uint8_t>* codewords) {
  const int32_t dimension = grid->nWidth();
  // Function modules are flipped as well, which does no harm since the walk skips them. A second
  // call on the same grid would put the mask back.
  for (int32_t y = 0; y < dimension; ++y)
    for (int32_t x = 0; x < dimension; ++x)
      if (Masked(mask, y, x)) grid->Flip(x, y);
  const CBitMatrix function = QrFunctionPattern(version);
  const size_t total = size_t(nQrTotalCodewords(version, kQrLevelL));
  codewords->clear();
  uint32_t current = 0;
  int32_t bits = 0;
  bool upwards = true;
  for (int32_t right = dimension - 1; right > 0; right -= 2) {
    // Column 6 is the vertical timing pattern; stepping over it makes the pairs after 8-7 run 5-4,
    // 3-2, 1-0.
    if (right == 6) --right;
    for (int32_t step = 0; step < dimension; ++step) {
      const int32_t y = upwards ? dimension - 1 - step : step;
      for (int32_t x = right; x > right - 2; --x) {
        if (function.bGet(x, y)) continue;
        current = (current << 1) | grid->bGet(x, y);
        // Bits left at the end that do not fill a byte are dropped; version 2 has 7 of them.
        if (++bits < 8) continue;
        if (codewords->size() == total) return false;
        codewords->push_back(uint8_t(current));
        current = 0;
        bits = 0;
      }
    }
    upwards = !upwards;
  }
  return true;
}

std::vector<QrDataBlock> GetDataBlocks(const std::vector<uint8_t>& codewords, const QrVersion& version,
                                       int32_t level) {
  const QrBlockLevel& l = version.levels[level];
  std::vector<QrDataBlock> blocks;
  for (int32_t i = 0; i < l.blocks1 + l.blocks2; ++i) {
    const int32_t data = i < l.blocks1 ? l.data1 : l.data2;
    blocks.push_back({data, std::vector<uint8_t>(size_t(data + l.correctionPerBlock))});
  }
  const size_t count = blocks.size();
  size_t next = 0;
  // A list that runs short is filled up with zeros instead of being read past its end.
  auto take = [&]() { return next < codewords.size() ? codewords[next++] : uint8_t(0); };
  // Codewords are dealt out in turn, one per block. With data counts of 15, 15, 16, 16 the first
  // 60 fill all four blocks evenly.
  for (int32_t i = 0; i < l.data1; ++i)
    for (QrDataBlock& block : blocks) block.codewords[size_t(i)] = take();
  // Blocks of the second group are one data codeword longer; in that example codewords 60 and 61
  // go to blocks 2 and 3.
  for (size_t j = l.blocks1; j < count; ++j) blocks[j].codewords[l.data1] = take();
  for (int32_t i = 0; i < l.correctionPerBlock; ++i)
    for (QrDataBlock& block : blocks) block.codewords[size_t(block.dataCount + i)] = take();
  return blocks;
}

int32_t DecodeQRCode(const CBitMatrix& grid, QrResult* result) noexcept {
  try {
    return Decode(grid, result);
  } catch (const std::bad_alloc&) {
    return kQrFormatError;
  }
}
