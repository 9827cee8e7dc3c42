#include "vm/builtins/collections/ArrayTexts.h"

#include <algorithm>
#include <vector>

#include "common/strings/CRefString.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/text/TextCharacters.h"
#include "vm/types/operators/StackOperators.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Rows and columns of a one- or two-dimension array; false (2301, 2310)
// for anything else.
bool bShape(CArray* pArray, uint32_t* pRows, uint32_t* pColumns, CXError* pError) {
  if (!pArray || pArray->nDimensions() == 0) {
    SetVmError(pError, kErrArrayNotDimensioned);
    return false;
  }
  if (pArray->nDimensions() > 2) {
    SetVmError(pError, kErrArrayOneOrTwoDimensions);
    return false;
  }
  *pRows = uint32_t(pArray->nSize(0));
  *pColumns = pArray->nDimensions() == 2 ? uint32_t(pArray->nSize(1)) : 1;
  return true;
}

std::vector<std::u16string_view> Split(std::u16string_view text, std::u16string_view separator) {
  std::vector<std::u16string_view> pieces;
  size_t start = 0;
  while (!separator.empty()) {
    const size_t end = text.find(separator, start);
    if (end == std::u16string_view::npos)
      break;
    pieces.push_back(text.substr(start, end - start));
    start = end + separator.size();
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace

bool ArrayToText(CArray* pArray, std::u16string_view columnSeparator, std::u16string_view lineSeparator,
                 std::u16string* pOut, CExecContext* pContext, CXError* pError) noexcept {
  uint32_t rows = 0, columns = 0;
  if (!bShape(pArray, &rows, &columns, pError))
    return false;
  pOut->clear();
  for (uint32_t row = 0; row < rows; ++row) {
    if (row)
      pOut->append(lineSeparator);
    for (uint32_t column = 0; column < columns; ++column) {
      if (column)
        pOut->append(columnSeparator);
      CStackEntry element{};
      CRefString text;
      const bool read = pArray->bGetElementValue(row * columns + column, &element, pContext, pError) &&
                        element.nToRefString(&text, 0) == 0;
      element.Clear(pContext);
      if (!read)
        return false;
      if (const char16_t* pszText = text.pszGet())
        pOut->append(pszText);
    }
  }
  return true;
}

namespace {

// Sizes the array to the lines (and, for two dimensions, to the widest
// line) and stores the pieces as texts.
bool bStoreLines(const std::vector<std::vector<std::u16string_view>>& lines, CArray* pArray, CExecContext* pContext,
                 CXError* pError) {
  size_t width = 1;
  for (const auto& line : lines)
    width = std::max(width, line.size());
  const int32_t sizes[2] = {int32_t(lines.size()), int32_t(width)};
  if (!pArray->bRedimension(pArray->nDimensions(), sizes, pContext, pError))
    return false;
  for (size_t row = 0; row < lines.size(); ++row) {
    for (size_t column = 0; column < lines[row].size(); ++column) {
      CRefString piece;
      piece.nAssignWide(lines[row][column].data(), int32_t(lines[row][column].size()));
      CStackEntry value{};
      value.SetString(piece);
      const bool stored = pArray->bSetElementValue(uint32_t(row * width + column), value, pContext, pError);
      value.Clear(pContext);
      if (!stored)
        return false;
    }
  }
  return true;
}

// Collects the words of a text, one line each.
class CWordLines final : public IWordReceiver {
 public:
  bool bWord(const char16_t* word, uint32_t length) noexcept override {
    lines.push_back({std::u16string_view(word, length)});
    return true;
  }
  std::vector<std::vector<std::u16string_view>> lines;
};

}  // namespace

bool TextToArray(std::u16string_view text, CArray* pArray, std::u16string_view columnSeparator,
                 std::u16string_view lineSeparator, CExecContext* pContext, CXError* pError) noexcept {
  uint32_t rows = 0, columns = 0;
  if (!bShape(pArray, &rows, &columns, pError))
    return false;
  const bool bTable = pArray->nDimensions() == 2;
  std::vector<std::vector<std::u16string_view>> lines;
  for (std::u16string_view line : Split(text, lineSeparator))
    lines.push_back(bTable ? Split(line, columnSeparator) : std::vector<std::u16string_view>{line});
  if (text.empty())
    lines.clear();
  return bStoreLines(lines, pArray, pContext, pError);
}

bool WordsToArray(std::u16string_view text, CArray* pArray, CExecContext* pContext, CXError* pError) noexcept {
  uint32_t rows = 0, columns = 0;
  if (!bShape(pArray, &rows, &columns, pError))
    return false;
  CWordLines words;
  TextForEachWord(words, text.data(), uint32_t(text.size()));
  return bStoreLines(words.lines, pArray, pContext, pError);
}

bool ArrayFind(CArray* pArray, CStackEntry& value, int32_t* pIndex, CExecContext* pContext, CXError* pError) noexcept {
  uint32_t rows = 0, columns = 0;
  if (!bShape(pArray, &rows, &columns, pError))
    return false;
  *pIndex = -1;
  for (uint32_t i = 0; i < rows * columns; ++i) {
    CStackEntry element{};
    int32_t equal = 0;
    bool bNull = false;
    const bool compared = pArray->bGetElementValue(i, &element, pContext, pError) &&
                          bStackEntriesEqual(pContext, element, value, &equal, u"=", &bNull, pError);
    element.Clear(pContext);
    if (!compared)
      return false;
    if (equal) {
      *pIndex = int32_t(i / columns) + 1;
      return true;
    }
  }
  return true;
}
