/*
 * Turns data codewords into the module matrix of a Data Matrix symbol and draws it. Encode runs a
 * fixed chain in which each step needs the one before: data codewords, padding to the capacity of
 * m_size, error correction, mapping dimensions, and placement of the bits in m_cells. m_cells
 * holds only the data area; bDark adds the borders of the regions when a module is asked for. The
 * size comes from a table of permitted symbols, picked by the requested dimensions or as the
 * smallest square that holds the data.
 */
#include "barcodes/symbologies/DataMatrix.h"

#include "barcodes/symbologies/DataMatrixCodewords.h"
#include "barcodes/symbologies/SpecialNames.h"

namespace {

// Each row gives the symbol rows and columns, the rows and columns of one data region without its
// border, the data and correction codewords, and the number of blocks. The squares come first in
// rising capacity, because the searches stop at the first one that fits; the rectangles follow.
constexpr DataMatrixSize kSizes[] = {
    {10, 10, 8, 8, 3, 5, 1},           {12, 12, 10, 10, 5, 7, 1},        {14, 14, 12, 12, 8, 10, 1},
    {16, 16, 14, 14, 12, 12, 1},       {18, 18, 16, 16, 18, 14, 1},      {20, 20, 18, 18, 22, 18, 1},
    {22, 22, 20, 20, 30, 20, 1},       {24, 24, 22, 22, 36, 24, 1},      {26, 26, 24, 24, 44, 28, 1},
    {32, 32, 14, 14, 62, 36, 1},       {36, 36, 16, 16, 86, 42, 1},      {40, 40, 18, 18, 114, 48, 1},
    {44, 44, 20, 20, 144, 56, 1},      {48, 48, 22, 22, 174, 68, 1},     {52, 52, 24, 24, 204, 84, 2},
    {64, 64, 14, 14, 280, 112, 2},     {72, 72, 16, 16, 368, 144, 4},    {80, 80, 18, 18, 456, 192, 4},
    {88, 88, 20, 20, 576, 224, 4},     {96, 96, 22, 22, 696, 272, 4},    {104, 104, 24, 24, 816, 336, 6},
    {120, 120, 18, 18, 1050, 408, 6},  {132, 132, 20, 20, 1304, 496, 8}, {144, 144, 22, 22, 1558, 620, 10},
    {8, 18, 6, 16, 5, 7, 1},           {8, 32, 6, 14, 10, 11, 1},        {12, 26, 10, 24, 16, 14, 1},
    {12, 36, 10, 16, 22, 18, 1},       {16, 36, 14, 16, 32, 24, 1},      {16, 48, 14, 22, 49, 28, 1},
};
// Ends the automatic searches before the rectangles, which are used only when their dimensions are
// requested.
constexpr int32_t kSquareCount = 24;



// GF(256) with the polynomial x^8 + x^5 + x^3 + x^2 + 1.
struct GaloisField {
  // The powers are stored twice over, because the sum of two logarithms reaches 254 + 254 = 508;
  // Multiply then needs no modulo.
  uint8_t exp[512];
  uint8_t log[256];
  GaloisField() {
    int32_t x = 1;
    for (int32_t i = 0; i < 255; ++i) {
      exp[i] = uint8_t(x);
      log[x] = uint8_t(i);
      x <<= 1;
      // Brings the product back into eight bits: 128 doubled is 0x100, which becomes 0x2D.
      if (x & 0x100) x ^= 0x12D;
    }
    for (int32_t i = 255; i < 512; ++i) exp[i] = exp[i - 255];
    // Zero has no logarithm. This entry is only a filler, and Multiply tests for zero before it
    // uses the table.
    log[0] = 0;
  }
  uint8_t Multiply(uint8_t a, uint8_t b) const noexcept { return a && b ? exp[log[a] + log[b]] : 0; }
};

const GaloisField& Field() {
  static const GaloisField field;
  return field;
}

std::u16string SizeText(const DataMatrixSize& size) {
  return DecimalText(size.rows) + u"*" + DecimalText(size.columns);
}

}  // namespace

// Needs an exact match of rows and columns; 18 by 8 does not find the 8 by 18 symbol. The result
// points into the constant table.
const DataMatrixSize* pFindDataMatrixSize(int32_t rows, int32_t columns) noexcept {
  for (const DataMatrixSize& size : kSizes)
    if (size.rows == rows && size.columns == columns) return &size;
  return nullptr;
}

// Gives the capacity, not the count: 4 codewords give 5, the capacity of the 12 by 12 symbol. More
// than the largest square holds gives -1.
int32_t nSmallestSquareCapacity(int32_t count) noexcept {
  for (int32_t i = 0; i < kSquareCount; ++i)
    if (kSizes[i].dataCodewords >= count) return kSizes[i].dataCodewords;
  return -1;
}

// Computes the Reed-Solomon correction codewords of one block as the remainder of a polynomial
// division, highest power first. count has to be at least 1, because remainder[0] is read for
// every data codeword.
std::vector<uint8_t> DataMatrixCorrection(const std::vector<uint8_t>& data, int32_t count) {
  const GaloisField& field = Field();
  // The generator polynomial with the roots a^1 ... a^count.
  std::vector<uint8_t> generator(size_t(count) + 1, 0);
  // generator[j] is the coefficient of x^j. The product starts as 1 and gains one factor per pass;
  // after the first pass it is x + 2.
  generator[0] = 1;
  for (int32_t i = 1; i <= count; ++i) {
    // Runs downwards because each coefficient needs the old value of its lower neighbour.
    for (int32_t j = i; j >= 1; --j)
      generator[size_t(j)] = generator[size_t(j - 1)] ^ field.Multiply(generator[size_t(j)], field.exp[i]);
    generator[0] = field.Multiply(generator[0], field.exp[i]);
  }
  std::vector<uint8_t> remainder(size_t(count), 0);
  for (uint8_t value : data) {
    // One step of the division as a shift register: the factor clears the leading term, and the
    // rest moves up one place. The leading coefficient of the generator is 1, so it needs no
    // multiplication. With count 1, the data 3 leaves 3 * 2 = 6.
    const uint8_t factor = value ^ remainder[0];
    for (int32_t j = 0; j + 1 < count; ++j)
      remainder[size_t(j)] = remainder[size_t(j + 1)] ^ field.Multiply(factor, generator[size_t(count - 1 - j)]);
    remainder[size_t(count - 1)] = field.Multiply(factor, generator[0]);
  }
  return remainder;
}

std::u16string CDataMatrixSymbology::PossibleMatrixDimensions() const {
  std::u16string text;
  for (const DataMatrixSize& size : kSizes) {
    if (!text.empty()) text += u"\r\n";
    text += SizeText(size);
  }
  return text;
}

// Refuses to grow m_codewords past kBufferSize, whatever symbol size is chosen. Only the low eight
// bits of value are kept.
int32_t CDataMatrixSymbology::AppendCodeword(int32_t value) noexcept {
  if (m_codewords.size() >= size_t(kBufferSize)) {
    m_owner->SetMessage(kMsgDataMatrixTooLong, {DecimalText(kLargestCapacity), DecimalText(int64_t(m_codewords.size()))});
    return kBarcodeBadLength;
  }
  m_codewords.push_back(uint8_t(value));
  return kBarcodeOk;
}

int32_t CDataMatrixSymbology::RaiseNoSuchSize(int32_t rows, int32_t columns) noexcept {
  std::u16string list;
  for (const DataMatrixSize& size : kSizes)
    list += u"<" + DecimalText(size.rows) + u"," + DecimalText(size.columns) + u">,";
  m_owner->SetMessage(kMsgDataMatrixNoSuchSize, {DecimalText(rows), DecimalText(columns), list});
  return kBarcodeNoSuchSize;
}

// Sets m_size for the codewords collected so far. A failed request leaves it null, which
// GetModuleCounts reports as 0 by 0.
int32_t CDataMatrixSymbology::ChooseSymbolSize() noexcept {
  const int32_t count = int32_t(m_codewords.size());
  int32_t rows = 0, columns = 0;
  m_owner->GetMatrixDimensions(&rows, &columns);
  m_size = nullptr;
  // One given dimension is enough to count as a request. With the other left at 0 no table row
  // matches, and the call ends in RaiseNoSuchSize.
  if (rows > 0 || columns > 0) {
    m_size = pFindDataMatrixSize(rows, columns);
    if (!m_size) return RaiseNoSuchSize(rows, columns);
    // A requested size is binding: data that does not fit is an error and does not move on to a
    // larger symbol.
    if (m_size->dataCodewords < count) {
      m_owner->SetMessage(kMsgDataMatrixTooLongForSize, {DecimalText(count), DecimalText(m_size->dataCodewords),
                                                         DecimalText(rows), DecimalText(columns)});
      m_size = nullptr;
      return kBarcodeTooLongForSize;
    }
    return kBarcodeOk;
  }
  if (count > kLargestCapacity) {
    m_owner->SetMessage(kMsgDataMatrixTooLong, {DecimalText(kLargestCapacity), DecimalText(count)});
    return kBarcodeBadLength;
  }
  for (int32_t i = 0; i < kSquareCount; ++i)
    if (kSizes[i].dataCodewords >= count) {
      m_size = &kSizes[i];
      break;
    }
  return kBarcodeOk;
}

// Fills the symbol up to its data capacity; a full one stays as it is. m_size has to be set by
// now.
void CDataMatrixSymbology::AppendPadding() noexcept {
  for (size_t first = m_codewords.size(); m_codewords.size() < size_t(m_size->dataCodewords);) {
    // The first pad is written plainly and marks the end of the data; the following ones are
    // varied by position so that they do not form a regular pattern.
    if (m_codewords.size() == first) {
      m_codewords.push_back(kPad);
      continue;
    }
    // Positions count from 1. Position 3 adds 149 * 3 % 253 + 1 = 195 to kPad, and a result above
    // 254 is brought back by 254.
    const int32_t position = int32_t(m_codewords.size()) + 1;
    int32_t pad = kPad + ((149 * position) % 253) + 1;
    if (pad > 254) pad -= 254;
    m_codewords.push_back(uint8_t(pad));
  }
}

// Appends the correction codewords behind the data. m_codewords has to be padded to exactly the
// data capacity first, because the blocks read that many entries.
void CDataMatrixSymbology::AddCorrection() noexcept {
  const int32_t blocks = m_size->blocks;
  const int32_t data = m_size->dataCodewords;
  const int32_t perBlock = m_size->correctionCodewords / blocks;
  std::vector<uint8_t> all(size_t(data + m_size->correctionCodewords));
  std::copy(m_codewords.begin(), m_codewords.end(), all.begin());
  for (int32_t b = 0; b < blocks; ++b) {
    std::vector<uint8_t> block;
    // The blocks are interleaved: with two blocks, block 0 takes codewords 0, 2, 4 and so on. The
    // largest symbol spreads 1558 codewords over ten blocks, so eight blocks have 156 and two have
    // 155.
    for (int32_t i = b; i < data; i += blocks) block.push_back(m_codewords[size_t(i)]);
    const std::vector<uint8_t> correction = DataMatrixCorrection(block, perBlock);
    // The correction is interleaved in the same way; in the 52 by 52 symbol, item j of block b
    // goes to 204 + 2 * j + b.
    for (int32_t j = 0; j < perBlock; ++j) all[size_t(data + j * blocks + b)] = correction[size_t(j)];
  }
  m_codewords = std::move(all);
}

// Says for each module of the data area which bit it shows, stored as 10 * chr + bit with both
// counted from 1 and bit 1 the most significant. 0 is a module without a bit and 1 a fixed dark
// one. The result depends only on the dimensions, not on the data.
std::vector<int32_t> DataMatrixPlacement(int32_t nrow, int32_t ncol) {
  std::vector<int32_t> placed(size_t(nrow) * ncol, 0);
  auto module = [&](int32_t row, int32_t col, int32_t chr, int32_t bit) {
    // Shapes that stick out at the top or left continue at the opposite side, shifted so that they
    // interlock there. With 10 rows the column shift is 4 - 14 % 8 = -2; with 8 rows it is 0.
    if (row < 0) {
      row += nrow;
      col += 4 - ((nrow + 4) % 8);
    }
    if (col < 0) {
      col += ncol;
      row += 4 - ((ncol + 4) % 8);
    }
    placed[size_t(row) * ncol + col] = 10 * chr + bit;
  };
  // The normal shape of a codeword: eight modules with (row, col) at the lower right, holding bit
  // 8.
  auto utah = [&](int32_t row, int32_t col, int32_t chr) {
    module(row - 2, col - 2, chr, 1);
    module(row - 2, col - 1, chr, 2);
    module(row - 1, col - 2, chr, 3);
    module(row - 1, col - 1, chr, 4);
    module(row - 1, col, chr, 5);
    module(row, col - 2, chr, 6);
    module(row, col - 1, chr, 7);
    module(row, col, chr, 8);
  };
  using Corner = int32_t[8][2];
  auto corner = [&](const Corner& cells, int32_t chr) {
    for (int32_t b = 0; b < 8; ++b) module(cells[b][0], cells[b][1], chr, b + 1);
  };
  // Four special shapes for codewords that are split between corners of the area. The sweep below
  // decides from the dimensions which of them occur.
  const Corner corner1 = {{nrow - 1, 0}, {nrow - 1, 1}, {nrow - 1, 2}, {0, ncol - 2},
                          {0, ncol - 1}, {1, ncol - 1}, {2, ncol - 1}, {3, ncol - 1}};
  const Corner corner2 = {{nrow - 3, 0}, {nrow - 2, 0}, {nrow - 1, 0}, {0, ncol - 4},
                          {0, ncol - 3}, {0, ncol - 2}, {0, ncol - 1}, {1, ncol - 1}};
  const Corner corner3 = {{nrow - 3, 0}, {nrow - 2, 0}, {nrow - 1, 0}, {0, ncol - 2},
                          {0, ncol - 1}, {1, ncol - 1}, {2, ncol - 1}, {3, ncol - 1}};
  const Corner corner4 = {{nrow - 1, 0}, {nrow - 1, ncol - 1}, {0, ncol - 3}, {0, ncol - 2},
                          {0, ncol - 1}, {1, ncol - 3},        {1, ncol - 2}, {1, ncol - 1}};
  int32_t chr = 1, row = 4, col = 0;
  // Sweeps the area in diagonals, up to the right and then back down to the left. The order of the
  // calls numbers the codewords, so the tests must not be rearranged.
  do {
    if (row == nrow && col == 0) corner(corner1, chr++);
    if (row == nrow - 2 && col == 0 && ncol % 4) corner(corner2, chr++);
    if (row == nrow - 2 && col == 0 && ncol % 8 == 4) corner(corner3, chr++);
    if (row == nrow + 4 && col == 2 && !(ncol % 8)) corner(corner4, chr++);
    do {
      // A module that is already taken belongs to a corner or wrapped shape, and its position is
      // passed over.
      if (row < nrow && col >= 0 && !placed[size_t(row) * ncol + col]) utah(row, col, chr++);
      row -= 2;
      col += 2;
    } while (row >= 0 && col < ncol);
    row += 1;
    col += 3;
    do {
      if (row >= 0 && col < ncol && !placed[size_t(row) * ncol + col]) utah(row, col, chr++);
      row += 2;
      col -= 2;
    } while (row < nrow && col >= 0);
    row += 3;
    col += 1;
  } while (row < nrow || col < ncol);
  // Some areas leave a 2 by 2 square at the lower right. A 10 by 10 area has 100 modules, but 12
  // codewords fill only 96. Two modules on its diagonal are set dark and the other two stay 0,
  // which is light.
  if (!placed[size_t(nrow) * ncol - 1]) placed[size_t(nrow) * ncol - 1] = placed[size_t(nrow) * ncol - ncol - 2] = 1;
  return placed;
}

// Removes the two border modules of every region: 32 rows with regions of 14 are 32 / 16 * 14 = 28
// mapping rows. PlaceModules and bDark rely on these numbers.
void CDataMatrixSymbology::SetUpMatrix() noexcept {
  m_mappingRows = m_size->rows / (m_size->regionRows + 2) * m_size->regionRows;
  m_mappingColumns = m_size->columns / (m_size->regionColumns + 2) * m_size->regionColumns;
}

void CDataMatrixSymbology::PlaceModules() noexcept {
  const std::vector<int32_t> placed = DataMatrixPlacement(m_mappingRows, m_mappingColumns);
  // Codeword bits become module colours.
  m_cells.assign(placed.size(), 0);
  for (size_t i = 0; i < placed.size(); ++i) {
    const int32_t cell = placed[i];
    if (cell == 1) {
      m_cells[i] = 1;
    } else if (cell >= 10) {
      // Cell 25 is codeword 2, bit 5: entry 1 of m_codewords, shifted right by 3.
      const int32_t codeword = cell / 10 - 1, bit = cell % 10;
      if (size_t(codeword) < m_codewords.size()) m_cells[i] = (m_codewords[size_t(codeword)] >> (8 - bit)) & 1;
    }
  }
}

// m_encoded is raised only at the very end, so a failure in the data leaves it false.
// EncodeDataCodewords has to leave m_size set when it succeeds, since all later steps read it.
int32_t CDataMatrixSymbology::Encode() noexcept {
  m_encoded = false;
  if (int32_t code = EncodeDataCodewords()) return code;
  AppendPadding();
  AddCorrection();
  SetUpMatrix();
  PlaceModules();
  m_encoded = true;
  return kBarcodeOk;
}

// Answers for row i and column j of the whole symbol, borders included. It needs a finished
// PlaceModules.
bool CDataMatrixSymbology::bDark(int32_t i, int32_t j) const noexcept {
  const int32_t blockRows = m_size->regionRows + 2, blockColumns = m_size->regionColumns + 2;
  const int32_t bi = i % blockRows, bj = j % blockColumns;
  // Left column and bottom row of each region are solid. This test comes first because it also
  // settles the corners they share with the dotted sides.
  if (bj == 0 || bi == blockRows - 1) return true;
  // Top row and right column alternate. Region sizes with their borders are even, so the parity of
  // i and j is the same in every region.
  if (bi == 0) return j % 2 == 0;
  if (bj == blockColumns - 1) return i % 2 == 1;
  // Takes off the borders of the regions passed and the one of this region. In the 32 by 32
  // symbol, row 17 is the first data row of the second region: 17 - 2 - 1 = 14.
  const int32_t row = i - 2 * (i / blockRows) - 1, column = j - 2 * (j / blockColumns) - 1;
  return m_cells[size_t(row) * m_mappingColumns + column] == 1;
}

void CDataMatrixSymbology::GetModuleCounts(int32_t* horizontal, int32_t* vertical) const noexcept {
  *horizontal = m_size ? m_size->columns : 0;
  *vertical = m_size ? m_size->rows : 0;
  // A vertical symbol is turned by a quarter, so its rows run along the horizontal.
  if (bVertical()) std::swap(*horizontal, *vertical);
}

// Chooses the module width in whole units and shrinks the rectangle to the symbol, keeping its
// left and top edges. A 20 by 20 symbol in 300 by 200 gets min(15, 10) = 10 and ends up 200 by
// 200.
int32_t CDataMatrixSymbology::FitToModuleWidth() noexcept {
  const int32_t width = m_right - m_left, height = m_bottom - m_top;
  const int32_t along = bVertical() ? m_size->rows : m_size->columns;
  const int32_t across = bVertical() ? m_size->columns : m_size->rows;
  // A width of 1 or more is taken as it is or refused, without being reduced to fit.
  const int32_t fixed = m_owner->nRowWidth();
  if (fixed >= 1)
    m_moduleWidth = along * fixed <= width && across * fixed <= height ? fixed : 0;
  else
    m_moduleWidth = std::min(width / along, height / across);
  // The integer division gives 0 when there is less than one unit per module, so both ways of
  // failing arrive here.
  if (m_moduleWidth <= 0) {
    m_owner->SetMessage(kMsgDoesNotFit);
    return kBarcodeDoesNotFit;
  }
  m_right = m_left + m_moduleWidth * along;
  m_bottom = m_top + m_moduleWidth * across;
  return kBarcodeOk;
}

// Draws each dark module as a square of its own and leaves light ones untouched. The coordinates
// are those of the unrotated symbol, with columns along and rows across.
int32_t CDataMatrixSymbology::DrawBars(IBarcodeCanvas* surface, double) noexcept {
  const int32_t m = m_moduleWidth;
  const int32_t length = GetBarFrame(0.0).barLength;
  for (int32_t i = 0; i < m_size->rows; ++i)
    for (int32_t j = 0; j < m_size->columns; ++j)
      if (bDark(i, j)) FillBar(surface, j * m, (j + 1) * m, i * m, (i + 1) * m, length, 0);
  return kBarcodeOk;
}
