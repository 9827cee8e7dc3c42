#pragma once
// The text a table keeps its position and selection in: a marker line,
// the first visible row and the sideways scroll ("%d,%d"), then the
// selected rows in selection order, joined by "," (empty for none); the
// lines end with CR LF.
#include <cstdint>
#include <string>
#include <vector>

class CTable;

struct TablePositionText {
  static constexpr char16_t kMarker[] = u"<POS & SEL KX>";

  int32_t firstRow = 0;
  int32_t secondPosition = 0;
  std::vector<int32_t> rows;

  // The text of the record, in place of what *text held.
  static void Format(const TablePositionText& record, std::u16string* text);
  // True when the text is well formed; the row list stops at the first
  // piece that does not begin with a digit.
  static bool Parse(TablePositionText& record, const std::u16string& text);
  // The comma piece `item` of a line read as far as its digits go; false
  // when there is no such piece, it does not begin with a digit, or its
  // number passes the rows' range.
  static bool ParseNumber(const std::u16string& line, size_t item, int32_t* number);
  // Selects the listed rows (only the first without multiple selection),
  // fetching rows on demand up to each; rows still past the end are
  // skipped (a single selection then selects none).
  static void ApplySelection(const TablePositionText& record, CTable& table) noexcept;
};
