/*
 * Scores a declared code against an argument code by two separate sets of rules, with no need of
 * the argument's value. nBuiltinTableCell reads a strict or a loose table, both parsed once from
 * the text rows; nProcedureCompatibility searches groups of code ranges and then applies the
 * conversion bit of the declared word. Both answer in the kMatch values of the overload choice: 0
 * refused, 2 exact, 4 conversion, 5 family.
 */
#include "vm/interpreter/procedures/OverloadTables.h"

#include <array>
#include <cstddef>
#include <vector>

namespace {

// Must agree with the highest answer of nColumnOf (10) and with the number of cells in each text
// row.
constexpr uint32_t kColumns = 11;
constexpr uint32_t kRows = 32;

// One row per argument code: the cells of the columns for the declared
// codes 1 | 8, 14 | 9 | 10 | 12 | 18, 110 | 16, 19 | 28 | 29 | 15 | 30, each
// "strict/loose" where the two tables differ. Rows 0, 21, 22, 23 and 31 are
// refused throughout.
struct SRow {
  uint16_t nArgument;
  const char* pszCells;
};
// The column shared by 8 and 14 holds 7 in row 14. nSimpleMatch answers equal codes before it
// reads a cell, so there the 7 serves declared 8 alone.
constexpr SRow kRowsText[] = {
    {1, "2 4/2 4/2 4/2 4/2 0/4 0/4 0 0 0 0"},
    {2, "4 2 5 5 5 0/4 0/4 0 0 5 0"},
    {3, "4 2 5 5 5 0/4 0/4 0 0 5 0"},
    {4, "4 4 2 5 5 0/4 0/4 0 0 5 0"},
    {5, "4 4 4 2 2 0/4 0/4 0 0 0 0"},
    {6, "4 2 5 5 5 0/4 0/4 0 0 5 0"},
    {7, "4 2 5 5 5 0/4 0/4 0 0 5 0"},
    {8, "4 2 5 5 5 0/4 0/4 0 0 5 0"},
    {9, "4 4 2 5 5 0/4 0/4 0 0 0 0"},
    {10, "4 4 4 2 5 0/4 0/4 0 0 0 0"},
    {11, "4 4 4 4 2 0/4 0/4 0 0 0 0"},
    {12, "4 4 4 4 2 0/4 0/4 0 0 0 0"},
    {13, "4 4 4 2 5 0/4 0/4 0 0 0 0"},
    {14, "4 7 2 5 5 0/4 0/4 0 0 0 0"},
    {15, "4 5 5 5 5 0/4 0/4 0 0 2 0"},
    {16, "0/4 0/4 0/4 0/4 0/4 2 2 0 0 0 2/0"},
    {17, "0 0/4 0/4 0/4 0/4 2 2 0 0 0 0"},
    {18, "0/4 0/4 0/4 0/4 0/4 2 2 0 0 0 0"},
    {19, "0/4 0/4 0/4 0/4 0/4 2 2 0 0 0 2"},
    {20, "0 0 0 0 0 2 2 0 0 0 0"},
    {24, "0 0/4 0/4 0/4 0/4 2 2 0 0 0 0"},
    {25, "0 0/4 0/4 0/4 0/4 2 2 0 0 0 0"},
    {26, "0 0/4 0/4 0/4 0/4 2 2 0 0 0 0"},
    {27, "0 0/4 0/4 0/4 0/4 2 2 0 0 0 0"},
    {28, "0 0 0 0 0 2 2 2 0 0 0"},
    {29, "0 0 0 0 0 0 0 0 2 0 0"},
    {30, "0 0 0 0 0 4 4 0/4 0 0 2"},
};

using Table = std::array<std::array<uint8_t, kColumns>, kRows>;
// Both tables start zeroed, so a row without text refuses every declared code.
struct STables {
  Table strict{};
  Table loose{};
};

// The parser trusts the rows: each needs eleven cells of one digit, or of two digits around a
// slash, since nothing stops it at the end of a string.
STables MakeTables() {
  STables tables;
  for (const SRow& row : kRowsText) {
    const char* p = row.pszCells;
    for (uint32_t nColumn = 0; nColumn < kColumns; ++nColumn) {
      while (*p == ' ') ++p;
      // A cell "0/4" puts 0 in the strict table and 4 in the loose one; a plain "2" goes into
      // both.
      const uint8_t nStrict = uint8_t(*p++ - '0');
      uint8_t nLoose = nStrict;
      if (*p == '/') {
        nLoose = uint8_t(p[1] - '0');
        p += 2;
      }
      tables.strict[row.nArgument][nColumn] = nStrict;
      tables.loose[row.nArgument][nColumn] = nLoose;
    }
  }
  return tables;
}

const STables& Tables() {
  // Built on the first call; the language guarantees a single initialization even when threads
  // arrive together.
  static const STables tables = MakeTables();
  return tables;
}

int nColumnOf(uint16_t nDeclared) noexcept {
  switch (nDeclared) {
    case 1: return 0;
    case 8: case 14: return 1;
    case 9: return 2;
    case 10: return 3;
    case 12: return 4;
    case 18: case 110: return 5;
    case 16: case 19: return 6;
    case 28: return 7;
    case 29: return 8;
    case 15: return 9;
    case 30: return 10;
    default: return -1;
  }
}

// The row of an argument code: the 8-bit date and time texts count as
// their wide forms, code 134 as 20.
uint16_t nRowOf(uint16_t nArgument) noexcept {
  // 128, 129 and 134 lie beyond the 32 rows and would be refused without this mapping.
  switch (nArgument) {
    case 128: return 24;
    case 129: return 25;
    case 134: return 20;
    default: return nArgument;
  }
}

}  // namespace

// Passing this test does not promise a table row: arguments 73, 81 and 110 have none, so
// nSimpleMatch accepts them only for an equal code or for declared 31 or 73.
bool bIsSimpleArgumentCode(uint16_t nCode) noexcept {
  if (nCode >= 1 && nCode <= 31) return true;
  return nCode == 73 || nCode == 81 || nCode == 110 || nCode == 128 || nCode == 129 || nCode == 134;
}

bool bIsTextArgumentCode(uint16_t nCode) noexcept {
  return (nCode >= 16 && nCode <= 23) || nCode == 81 || nCode == 110 || nCode == 134;
}

int nBuiltinTableCell(uint16_t nDeclared, uint16_t nArgument, bool bLoose) noexcept {
  const int nColumn = nColumnOf(nDeclared);
  // -1 tells a declared code without a column from a refusing cell, which is 0.
  if (nColumn < 0) return -1;
  const uint16_t nRow = nRowOf(nArgument);
  // Keeps codes such as 110 from indexing past the table.
  if (nRow >= kRows) return 0;
  return (bLoose ? Tables().loose : Tables().strict)[nRow][size_t(nColumn)];
}

namespace {

// A set of codes as closed ranges.
struct SRange {
  uint16_t nFirst;
  uint16_t nLast;
};
using CodeSet = std::vector<SRange>;

bool bInSet(const CodeSet& set, uint16_t nCode) noexcept {
  for (const SRange& range : set)
    if (nCode >= range.nFirst && nCode <= range.nLast) return true;
  return false;
}

// Codes known only at run time.
constexpr SRange kRunTimeCodes[] = {{31, 31},   {73, 73},   {82, 82},   {111, 111}, {133, 133},
                                    {135, 136}, {138, 138}, {4207, 4207}};
bool bIsRunTimeCode(uint16_t nCode) noexcept {
  for (const SRange& range : kRunTimeCodes)
    if (nCode >= range.nFirst && nCode <= range.nLast) return true;
  return false;
}

// The rules of a group of declared codes: the argument codes that fit
// exactly (besides the declared code itself), by conversion (besides the
// run-time codes when bRunTime) and by a conversion of the same family.
struct SRule {
  CodeSet declared;
  CodeSet exact;
  CodeSet conversion;
  CodeSet family;
  bool bRunTime;
};

// The declared sets do not overlap, so one group at most decides for a code; a code added to two
// groups would follow the earlier. The last group needs no bRunTime, as its conversion set already
// lists the run-time codes.
const SRule kRules[] = {
    {{{1, 7}, {9, 14}}, {}, {}, {{1, 15}, {64, 64}}, true},
    {{{8, 8}}, {}, {{24, 26}, {128, 129}}, {{1, 15}, {64, 64}}, true},
    {{{15, 15}}, {}, {}, {{1, 14}, {16, 16}, {20, 20}, {58, 58}, {64, 64}, {81, 81}, {110, 110}, {125, 125}}, true},
    {{{16, 16}, {20, 20}, {81, 81}, {110, 110}},
     {{16, 25}, {58, 58}, {81, 81}, {110, 110}, {125, 125}, {128, 129}, {134, 134}},
     {{26, 26}, {30, 30}, {69, 70}, {105, 106}},
     {{28, 28}},
     true},
    {{{24, 25}}, {{16, 25}, {58, 58}, {81, 81}, {110, 110}, {125, 125}, {128, 129}, {134, 134}}, {}, {{28, 28}}, true},
    {{{17, 19}, {21, 23}, {134, 134}},
     {{17, 19}, {21, 23}, {128, 129}, {134, 134}},
     {{24, 26}, {35, 35}},
     {{28, 28}},
     true},
    {{{128, 128}}, {{17, 19}, {21, 24}, {128, 129}, {134, 134}}, {}, {{28, 28}}, true},
    {{{129, 129}}, {{17, 19}, {21, 23}, {25, 25}, {128, 129}, {134, 134}}, {}, {{28, 28}}, true},
    {{{26, 27}, {29, 29}}, {}, {}, {}, true},
    {{{28, 28}}, {}, {{35, 35}}, {}, true},
    {{{30, 30}}, {}, {{16, 16}, {20, 20}, {28, 28}, {58, 58}, {81, 81}, {110, 110}, {125, 125}}, {}, true},
    {{{31, 31}, {73, 73}},
     {},
     {{1, 31}, {34, 37}, {58, 58}, {62, 62}, {64, 64}, {73, 73}, {81, 82}, {110, 111}, {113, 113}, {125, 125},
      {128, 129}, {133, 136}, {138, 138}, {4130, 4130}, {4132, 4133}, {4207, 4207}},
     {},
     false},
};

// Argument codes that a declared word with bit 15 converts from.
const CodeSet kConvertible = {{1, 30}, {58, 58}, {64, 64}, {81, 81}, {110, 110},
                                                        {125, 125}, {128, 129}, {134, 134}};
const CodeSet kRefusedByAnsiTexts = {{16, 16}, {20, 20}, {58, 58},
                                                               {81, 81}, {110, 110}, {125, 125}};

int nStrictCompatibility(uint16_t nDeclared, uint16_t nArgument) noexcept {
  if (nArgument == nDeclared) return 2;
  // Argument code 50 is answered before the groups are searched, so it fits even a declared code
  // that no group contains.
  if (nArgument == 50) return 8;
  for (const SRule& rule : kRules) {
    if (!bInSet(rule.declared, nDeclared)) continue;
    // The sets are tried from best to worst. Declared 16 gives 2 for argument 17, 4 for argument
    // 26 and 5 for argument 28.
    if (bInSet(rule.exact, nArgument)) return 2;
    if (bInSet(rule.conversion, nArgument) || (rule.bRunTime && bIsRunTimeCode(nArgument))) return 4;
    if (bInSet(rule.family, nArgument)) return 5;
    return 0;
  }
  return 0;
}

}  // namespace

// Bit 15 is split off the declared word before the strict rules run, and without it their result
// stands.
int nProcedureCompatibility(uint32_t nDeclaredWord, uint16_t nArgumentCode) noexcept {
  const uint16_t nDeclared = uint16_t(nDeclaredWord & 0x7fff);
  const int nResult = nStrictCompatibility(nDeclared, nArgumentCode);
  if (!(nDeclaredWord & 0x8000)) return nResult;
  // Must come before the test for a nonzero result: the strict rules call these two pairs exact,
  // and the bit lowers them to a conversion.
  if ((nDeclared == 128 && nArgumentCode == 24) || (nDeclared == 129 && nArgumentCode == 25)) return 4;
  // Otherwise the bit only turns refusals into conversions: declared 8 with argument 16 goes from
  // 0 to 4, while a 2 or 5 is kept.
  if (nResult != 0 || !bInSet(kConvertible, nArgumentCode)) return nResult;
  // Declared 18 and 19 stay closed to these texts even with the bit: argument 16 gives 0 for 18
  // but 4 for 17.
  if ((nDeclared == 18 || nDeclared == 19) && bInSet(kRefusedByAnsiTexts, nArgumentCode)) return 0;
  return 4;
}
