// A drawn DataMatrix symbol read back from its pixels: the module size from
// the first dark run of the top row, the size from the bounds, every module
// sampled at its centre and the codeword bits gathered by the placement. The
// codewords are listed, not corrected nor decoded.
#include <string_view>

#include "barcodes/symbologies/DataMatrix.h"
#include "barcodes/symbologies/DataMatrixCodewords.h"

namespace {

// Pairs a codeword value with the name FormatValues prints for it; the view points at a literal.
struct CodewordName {
  int32_t value;
  std::u16string_view name;
};

constexpr CodewordName kCodewordNames[] = {
    {0, u"Shift1"},         {1, u"Shift2"},
    {2, u"Shift3"},         {27, u"C40 FNC1"},
    {30, u"C40 Upper Shift"}, {129, u"PAD"},
    {230, u"C40"},          {231, u"BASE256"},
    {232, u"FNC1"},         {233, u"STRUCTURED APPEND"},
    {234, u"READER PROGRAMMING"}, {235, u"SHIFT"},
    {236, u"05 MACRO"},     {237, u"06 MACRO"},
    {238, u"X12"},          {239, u"TEXT"},
    {240, u"EDIFACT"},      {241, u"ECI"},
    {254, u"ASCII"},
};

// Returns an empty view for a value without a name, which makes FormatValues print the bare
// number.
std::u16string_view CodewordNameOf(int32_t value) noexcept {
  for (const CodewordName& entry : kCodewordNames)
    if (entry.value == value) return entry.name;
  return {};
}

}  // namespace

int32_t CDataMatrixSymbology::MeasureModule(int32_t* module, const ReadImage& image) noexcept {
  const Bounds& bounds = image.bounds;
  if (bounds.firstRow < 0) return CBarcodeSymbology::MeasureModule(module, image);
  const int32_t* row = image.pixels + size_t(bounds.firstRow) * image.columns;
  // The top row alternates dark and light from a dark corner, so its first dark run is one module
  // wide.
  int32_t run = 0;
  while (bounds.firstColumn + run < image.columns && row[bounds.firstColumn + run] == bounds.barValue) ++run;
  if (bounds.firstColumn + run < image.columns) {
    *module = run;
    return kBarcodeOk;
  }
  // One dark run to the right edge: the bounds may still name a size.
  const int32_t height = bounds.lastRow - bounds.firstRow + 1, width = bounds.lastColumn - bounds.firstColumn + 1;
  // Without a light pixel there is no run to measure, so the bounds are looked up as if a module
  // were one pixel; *module stays unset.
  const DataMatrixSize* size = pFindDataMatrixSize(height, width);
  if (!size) return RaiseNoSuchSize(height, width);
  m_owner->SetMessage(kMsgSizeNotFilled, {u"0", DecimalText(size->dataCodewords + size->correctionCodewords),
                                          DecimalText(height), DecimalText(width)});
  return kBarcodeSizeNotFilled;
}

int32_t CDataMatrixSymbology::CorrectErrors(const ReadImage& image) noexcept {
  const Bounds& bounds = image.bounds;
  // Whole division turns pixels into modules: 40 pixels at a module of 4 give 10. m_readModule
  // must be above zero, and DecodeData needs the m_size found here.
  const int32_t columns = (bounds.lastColumn - bounds.firstColumn + 1) / m_readModule;
  const int32_t rows = (bounds.lastRow - bounds.firstRow + 1) / m_readModule;
  m_size = pFindDataMatrixSize(rows, columns);
  if (!m_size) return RaiseNoSuchSize(rows, columns);
  m_readCorrection = m_size->correctionCodewords;
  return kBarcodeOk;
}

int32_t CDataMatrixSymbology::DecodeData(const ReadImage& image) noexcept {
  const int32_t m = m_readModule, left = image.bounds.firstColumn, top = image.bounds.firstRow;
  auto dark = [&](int32_t i, int32_t j) {
    // Half a module moves the sample to the centre: with m = 4, column 3 is read at left + 2 + 12.
    // A point past the image counts as light.
    const int32_t x = left + m / 2 + j * m, y = top + m / 2 + i * m;
    return x < image.columns && y < image.rows && image.pixels[size_t(y) * image.columns + x] == image.bounds.barValue;
  };
  SetUpMatrix();
  const int32_t blockRows = m_size->regionRows + 2, blockColumns = m_size->regionColumns + 2;
  m_cells.assign(size_t(m_mappingRows) * m_mappingColumns, 0);
  for (int32_t i = 0; i < m_size->rows; ++i)
    for (int32_t j = 0; j < m_size->columns; ++j) {
      const int32_t bi = i % blockRows, bj = j % blockColumns;
      // The one-module frame around each data region holds finder and timing patterns, not
      // codeword bits.
      if (bi == 0 || bi == blockRows - 1 || bj == 0 || bj == blockColumns - 1) continue;
      // Takes out the frames passed so far: with regionRows 14, symbol row 17 maps to 17 - 2 - 1 =
      // 14, right after rows 0 to 13 of the first region.
      const int32_t row = i - 2 * (i / blockRows) - 1, column = j - 2 * (j / blockColumns) - 1;
      m_cells[size_t(row) * m_mappingColumns + column] = dark(i, j) ? 1 : 0;
    }
  const size_t count = size_t(m_size->dataCodewords + m_size->correctionCodewords);
  m_elements.assign(count, TextElement{kElementCharacter, 0});
  const std::vector<int32_t> placed = DataMatrixPlacement(m_mappingRows, m_mappingColumns);
  for (size_t k = 0; k < placed.size(); ++k) {
    // An entry is ten times the 1-based codeword number plus the bit number, bit 1 being the
    // highest: 23 is the second codeword, bit 3, so 1 << 5. Entries below 10 name no codeword.
    const int32_t codeword = placed[k] / 10 - 1, bit = placed[k] % 10;
    if (placed[k] >= 10 && m_cells[k] && size_t(codeword) < count) m_elements[size_t(codeword)].value |= 1 << (8 - bit);
  }
  return kBarcodeOk;
}

int32_t CDataMatrixSymbology::FormatValues(std::u16string* text, bool withNames) noexcept {
  text->clear();
  // Correction codewords are the last m_readCorrection entries, so the list must be at least that
  // long; DecodeData sizes it as data plus correction.
  const size_t dataCount = m_elements.size() - size_t(m_readCorrection);
  int32_t pads = 0;
  for (size_t i = 0; i < m_elements.size(); ++i) {
    const std::u16string value = DecimalText(m_elements[i].value);
    if (!withNames) {
      *text += u"<" + value + u">";
    } else if (i >= dataCount) {
      *text += u"<ECC_" + DecimalText(int64_t(i - dataCount + 1)) + u"=" + value + u">";
    } else if (const std::u16string_view name = CodewordNameOf(m_elements[i].value); !name.empty()) {
      *text += u"<" + std::u16string(name) + u"=" + value + u">";
      // Correction codewords never get here, so one that equals kPad is not counted.
      pads += m_elements[i].value == kPad;
    } else {
      *text += u"<" + value + u">";
    }
  }
  *text += u"\r\nData=" + DecimalText(int64_t(m_elements.size())) + u", PAD=" + DecimalText(pads) +
           u", ECC=" + DecimalText(m_readCorrection);
  return kBarcodeOk;
}
