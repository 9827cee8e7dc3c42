#pragma once
// DataMatrix ECC 200 (type 21): the text becomes data codewords (ASCII
// encodation with its digit pairs, upper shift and special functions), the
// symbol size is chosen or checked, the pads are randomised, Reed-Solomon
// correction is added block by block and interleaved, the codewords are
// placed by the standard's diagonal sweep and the modules drawn with their
// finder and alignment patterns.
#include <cstdint>
#include <vector>

#include "barcodes/symbologies/BarcodeSymbology.h"

struct DataMatrixSize {
  int32_t rows, columns;            // of the whole symbol
  int32_t regionRows, regionColumns;  // of one data region
  int32_t dataCodewords, correctionCodewords, blocks;
};

// The 30 sizes, squares ascending, then the six rectangles; null when
// (rows, columns) is none of them.
const DataMatrixSize* pFindDataMatrixSize(int32_t rows, int32_t columns) noexcept;
// The data capacity of the smallest square that holds `count` codewords, -1
// when none does.
int32_t nSmallestSquareCapacity(int32_t count) noexcept;
// The standard's placement of codeword bits in a mapping matrix: each cell
// holds 10 x codeword number (from 1) + bit number (1 = most significant), or
// 1 for the fixed dark cell of the corner, 0 for the fixed light one.
std::vector<int32_t> DataMatrixPlacement(int32_t rows, int32_t columns);
// The Reed-Solomon correction codewords of a block.
std::vector<uint8_t> DataMatrixCorrection(const std::vector<uint8_t>& data, int32_t count);

// The encodations of the data codewords.
enum DataMatrixEncodation : int32_t {
  kEncodationAscii = 0,
  kEncodationC40 = 1,
  kEncodationText = 2,
  kEncodationX12 = 3,
  kEncodationEdifact = 4,
  kEncodationBase256 = 5,
};

class CDataMatrixSymbology final : public CBarcodeSymbology {
 public:
  using CBarcodeSymbology::CBarcodeSymbology;

  uint32_t nOptionsMask() const noexcept override { return 0x0FDF0000; }
  int32_t Encode() noexcept override;
  void GetModuleCounts(int32_t* horizontal, int32_t* vertical) const noexcept override;
  int32_t FitToModuleWidth() noexcept override;
  int32_t DrawBars(IBarcodeCanvas* surface, double textRatio) noexcept override;
  std::u16string PossibleMatrixDimensions() const override;
  // Read-back of a drawn symbol into the listing of its codewords
  // (DataMatrixReadBack.cpp).
  int32_t MeasureModule(int32_t* module, const ReadImage& image) noexcept override;
  int32_t CorrectErrors(const ReadImage& image) noexcept override;
  int32_t DecodeData(const ReadImage& image) noexcept override;
  int32_t FormatValues(std::u16string* text, bool withNames) noexcept override;

  const std::vector<uint8_t>& Codewords() const noexcept { return m_codewords; }
  const DataMatrixSize* pSize() const noexcept { return m_size; }
  // Whether symbol module (row, column) is dark, 0 at the top left.
  bool bDark(int32_t row, int32_t column) const noexcept;

 private:
  // The steps of the encodations (DataMatrixEncodation.cpp).
  int32_t EncodeDataCodewords() noexcept;
  int32_t AppendCodeword(int32_t value) noexcept;
  int32_t ChooseEncodation(size_t position, int32_t current, int32_t* next, size_t* runEnd) noexcept;
  int32_t EncodeAsciiStep(size_t* position, int32_t* current) noexcept;
  int32_t EncodeC40TextStep(size_t* position, int32_t* current) noexcept;
  int32_t EncodeX12Step(size_t* position, int32_t* current) noexcept;
  int32_t EncodeEdifactStep(size_t* position, int32_t* current) noexcept;
  int32_t EncodeBase256Field(size_t position, size_t count) noexcept;
  int32_t FreeCodewordsAfter(int32_t n, int32_t* free) noexcept;
  bool CanEndInAscii(size_t index) noexcept;
  int32_t ElementValue(const TextElement& element, int32_t* value) noexcept;
  int32_t Classify(const TextElement& element, bool text, int32_t values[4], int32_t* count) noexcept;
  int32_t ChooseSymbolSize() noexcept;
  void AppendPadding() noexcept;
  void AddCorrection() noexcept;
  // The mapping matrix's extent for the size: the symbol less its patterns.
  void SetUpMatrix() noexcept;
  void PlaceModules() noexcept;
  int32_t RaiseNoSuchSize(int32_t rows, int32_t columns) noexcept;

  std::vector<uint8_t> m_codewords;
  const DataMatrixSize* m_size = nullptr;
  int32_t m_mappingRows = 0, m_mappingColumns = 0;
  std::vector<int32_t> m_cells;  // the mapping matrix: 1 dark, 0 light
  int32_t m_readCorrection = 0;  // correction codewords of the size read back
};
