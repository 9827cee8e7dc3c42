// Decimal numbers of up to 38 digits against the table that
// make_decimal_table.py computes with Python's decimal module.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "vm/types/numeric/Decimal.h"
#include "vm/types/numeric/DecimalText.h"

namespace {

// One line of the table, as five fields parted by blanks. For "round", b holds the decimals and
// the mode as "n:mode"; for "fmt", it holds the precision and a grouping digit, where 1 turns
// grouping on.
struct SRow {
  std::string op, a, b, expected;
  int nFlags = 0;
};

CDecimal Parse(const std::string& text) {
  CDecimal value;
  value.nSetFromText(text.c_str());
  return value;
}

// Blanks become underscores because the table's fields are split at blanks, so a grouped number
// could not be written there otherwise.
std::string Wide(const char16_t* p) {
  std::string s;
  for (; *p; ++p) s += *p == u' ' ? '_' : char(*p);
  return s;
}

// Runs one row; answers the text and flags the machine gives.
std::pair<std::string, int> RunRow(const SRow& row) {
  CDecimal a = Parse(row.a);
  if (row.op == "parse") {
    // Read a second time because Parse drops the flags, which are part of the answer here.
    CDecimal parsed;
    const int nFlags = parsed.nSetFromText(row.a.c_str());
    return {DecimalToText(parsed), nFlags};
  }
  if (row.op == "round") {
    const int n = std::stoi(row.b.substr(0, row.b.find(':')));
    const int mode = std::stoi(row.b.substr(row.b.find(':') + 1));
    const int nFlags = a.nRoundMode(n, EDecimalRounding(mode));
    return {DecimalToText(a), nFlags};
  }
  if (row.op == "fmt") {
    SDecimalFormat format;
    format.nPrecision = std::stoi(row.b.substr(0, row.b.find(':')));
    if (row.b.back() == '1') format.nFlags = kFormatGroupThousands;
    char16_t buffer[100];
    const int nFlags = a.nFormat(buffer, format, 100);
    return {Wide(buffer), nFlags};
  }
  // Parsed only now, since for the operations above b is not a plain number.
  const CDecimal b = Parse(row.b);
  if (row.op == "cmp") return {std::to_string(CDecimal::nCompare(a, b)), 0};
  CDecimal r = Parse("42");
  int nFlags = 0;
  if (row.op == "add") nFlags = CDecimal::nAdd(a, b, &r);
  if (row.op == "sub") nFlags = CDecimal::nSubtract(a, b, &r);
  if (row.op == "mul") nFlags = CDecimal::nMultiply(a, b, &r);
  if (row.op == "div") nFlags = CDecimal::nDivide(a, b, &r);
  if (row.op == "mod") nFlags = CDecimal::nModulo(a, b, &r);
  if (nFlags & kDecimalInvalid) return {DecimalToText(r) == "42" ? "-" : "changed", nFlags};
  // The table has no field for the precision, so a wrong one is answered as a word that no
  // expected number matches. Zero results are exempt.
  if (r.m_nPrecision != kDecimalMaxDigits && !r.bIsZero()) return {"precision", nFlags};
  return {DecimalToText(r), nFlags};
}

TEST(DecimalTable, MatchesPythonDecimal) {
  std::ifstream in(std::string(KP_SOURCE_DIR) + "/tests/vm/types/numeric/decimal_cases.txt");
  ASSERT_TRUE(in.good());
  std::string line;
  int nRows = 0, nFailures = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    SRow row;
    fields >> row.op >> row.a >> row.b >> row.expected >> row.nFlags;
    // All five fields must be present, even for operations without a second operand; a short or
    // blank line ends the test.
    ASSERT_FALSE(fields.fail()) << line;
    ++nRows;
    const auto [text, nFlags] = RunRow(row);
    // An expected "-" compares the flags alone.
    const bool bOk = nFlags == row.nFlags && (row.expected == "-" || text == row.expected);
    // The counter goes up for each failing row, but just the first 20 are printed, so a broad
    // failure stays readable.
    if (!bOk && ++nFailures <= 20) ADD_FAILURE() << line << "\n  gives " << text << " " << nFlags;
  }
  EXPECT_EQ(nFailures, 0);
  // Guards against a table that was cut short and would pass with few rows.
  EXPECT_GT(nRows, 2000);
}

}  // namespace
