/*
 * Turns a table's position record into a three-line text and back, and puts a record's selection
 * on a table. Format and Parse mirror each other and never touch a table; Parse cuts the text at
 * line ends, then at commas. ApplySelection alone works on the table and may make it load rows.
 */
#include "controls/tables/savedstate/TablePositionText.h"

#include <cstdint>

#include "controls/tables/table/Table.h"

namespace {

constexpr char16_t kLineEnd[] = u"\r\n";

std::u16string Number(int32_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

bool bIsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Yields at least one piece, an empty one for an empty text: "3,,5" gives "3", "" and "5". The
// separator must not be empty, or the start would never advance.
std::vector<std::u16string> Split(const std::u16string& text, const std::u16string& separator) {
  std::vector<std::u16string> pieces;
  size_t start = 0;
  for (size_t end; (end = text.find(separator, start)) != std::u16string::npos; start = end + separator.size())
    pieces.push_back(text.substr(start, end - start));
  pieces.push_back(text.substr(start));
  return pieces;
}

// A piece that begins with a digit, read as far as its digits go; false
// for any other piece or a number past the rows' range.
bool bReadNumber(const std::u16string& piece, int32_t* number) {
  if (piece.empty() || !bIsDigit(piece[0])) return false;
  int64_t value = 0;
  for (size_t i = 0; i < piece.size() && bIsDigit(piece[i]); ++i) {
    value = value * 10 + (piece[i] - u'0');
    // Checked at each digit, so the 64-bit value cannot overflow however long the piece is.
    if (value > INT32_MAX) return false;
  }
  *number = int32_t(value);
  return true;
}

// A row that exists once rows are fetched up to it, or -1.
int32_t nFetchedRow(CTable& table, int32_t row) noexcept {
  if (row >= table.nGetRowCount()) table.LoadRowsUpTo(row);
  return row >= 0 && row < table.nGetRowCount() ? row : -1;
}

}  // namespace

void TablePositionText::Format(const TablePositionText& record, std::u16string* text) {
  *text = std::u16string(kMarker) + kLineEnd + Number(record.firstRow) + u"," + Number(record.secondPosition) +
          kLineEnd;
  // Without rows the third line stays empty but still exists, as Parse requires three lines.
  for (size_t i = 0; i < record.rows.size(); ++i) *text += (i ? u"," : u"") + Number(record.rows[i]);
}

bool TablePositionText::ParseNumber(const std::u16string& line, size_t item, int32_t* number) {
  const std::vector<std::u16string> pieces = Split(line, u",");
  return item < pieces.size() && bReadNumber(pieces[item], number);
}

bool TablePositionText::Parse(TablePositionText& record, const std::u16string& text) {
  const std::vector<std::u16string> lines = Split(text, kLineEnd);
  // On failure the record may already hold a new firstRow.
  if (lines.size() < 3 || lines[0] != kMarker || !ParseNumber(lines[1], 0, &record.firstRow) ||
      !ParseNumber(lines[1], 1, &record.secondPosition))
    return false;
  record.rows.clear();
  for (const std::u16string& piece : Split(lines[2], u",")) {
    int32_t row = 0;
    // "3,5,x,7" keeps 3 and 5; an empty line keeps none.
    if (!bReadNumber(piece, &row)) break;
    record.rows.push_back(row);
  }
  return true;
}

void TablePositionText::ApplySelection(const TablePositionText& record, CTable& table) noexcept {
  if (!table.bMultipleSelection()) {
    if (record.rows.empty()) return;
    table.SetCurrentAndSelect(nFetchedRow(table, record.rows.front()));
    return;
  }
  table.ClearSelectionMarks();
  bool first = true;
  for (int32_t listed : record.rows) {
    const int32_t row = nFetchedRow(table, listed);
    if (row < 0) continue;
    // With 50 rows, the list 90,4,7 skips 90, makes 4 current and adds 7.
    if (first) table.SetCurrentAndSelect(row);
    else table.AddToSelection(row);
    first = false;
  }
}
