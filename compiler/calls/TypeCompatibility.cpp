/*
 * Rates how well an argument's type fits a parameter's type: exact, by conversion, by weak
 * conversion, from an unknown type, or not at all. The rules are written as short text lists in
 * kRows, which BuildRows parses into bit sets when pRowOf is first called; later calls only test
 * bits. nTypeCompatibility settles the special cases first, then consults the parameter's row from
 * the strictest set to the loosest, and finally tries the unknown type and the widened rating. The
 * order matters because the sets of a row may overlap.
 */
#include "compiler/calls/TypeCompatibility.h"

#include <array>
#include <bitset>
#include <cstdlib>
#include <cstring>

namespace {

// Type code 132 carries a subtype in the high 16 bits of a parameter code;
// its rows follow the 256 plain ones.
constexpr uint32_t kSubtypedCode = 132;
// Subtype n has row 256 + n, so subtype 6 is row 262 and the last row is 271.
constexpr uint32_t kSubtypes = 16;
constexpr uint32_t kRowCount = 256 + kSubtypes;
constexpr uint8_t kUnknownType = 50;
constexpr uint8_t kValueListType = 83;
constexpr uint8_t kTaggedTextRow = 77;
constexpr uint8_t kWideTaggedTextRow = 79;
constexpr uint8_t kPlainRow138 = 138;

using CodeSet = std::bitset<256>;

// What one row accepts. The sets of codes exist for each text mode (0: wide
// texts are the default family S, 1: 8-bit texts are).
struct Row {
  // Tells a code without a row from a row whose sets are empty: pRowOf returns null for the first.
  bool defined = false;
  CodeSet exact[2], conversion[2], weak[2];
  // Kinds are matched against the argument's kind, not its type code, and do not vary with the
  // text mode.
  CodeSet exactKinds, conversionKinds;
};

// One line of the rows' table. Codes are numbers, ranges a-b and the groups
// N (numbers), O (objects and variants), W (wide texts), A (8-bit texts),
// S (the default text family), X (the other one) and own (the row's code);
// a code written m:code counts only in text mode m. Rows are numbers,
// ranges, or 132/n for the subtype n of code 132.
struct RowText {
  // Words are separated by spaces and must be under 16 characters, or EachWord drops them. If two
  // lines name the same row, their codes add up, but the kinds of the later line replace the
  // earlier ones.
  const char* rows;
  const char* exact;
  const char* conversion;
  const char* weak;
  const char* exactKinds;
  const char* conversionKinds;
};

constexpr const char* kRow16Exact = "W A 24 25 128 129";
constexpr const char* kRow16Conversion = "O 26 0:30 0:69 0:70 0:105 0:106";
constexpr const char* kRow17Conversion = "O 24 25 26 35 1:30 1:69 1:70 1:105 1:106";

// As an example, the line for row 39 accepts code 39 exactly, converts from group O, and converts
// weakly from the default texts: 16, 20, 58, 81, 110 and 125 in mode 0. A weak range may include
// the row's own code, as 1-15 does for row 1, because the exact set is tested first.
constexpr RowText kRows[] = {
    {"0", "0", "", "", "", ""},
    {"1-7 9-14", "own", "O", "1-15 64", "", ""},
    {"8", "own", "O 24 25 26 128 129", "1-15 64", "", ""},
    {"15", "15", "O", "S 1-14 64", "35 37 57 167", ""},
    {"16 81 110", kRow16Exact, kRow16Conversion, "28", "", ""},
    {"17 18 19", "A 128 129", kRow17Conversion, "28", "", ""},
    {"20", kRow16Exact, kRow16Conversion, "28", "24 45 217 218", ""},
    {"24 25", "S X 24 25 128 129", "O", "28", "", ""},
    {"26 27 29", "own", "O", "", "", ""},
    {"28", "28", "O 35", "", "", ""},
    {"30", "30", "O S 28", "", "26 27", ""},
    {"31", "31", "N S X 24-30 34-37 62 73 82 111 113 128 129 133 135 136 138", "", "", ""},
    {"34", "34", "", "", "", ""},
    {"35 65 71 72 76 92 113 124 135 136 137 139 141-144 146-149", "own", "", "", "", ""},
    {"36 37", "own", "", "", "", ""},
    {"38", "38", "O S", "", "", "15 35 37 41 42 57 93 167 214"},
    {"39 41 42 91 102", "own", "O", "S", "41", ""},
    {"40", "40", "O", "S", "43", ""},
    {"43 44 57", "own 138", "31 73 82 135 136", "S", "35 37 41 57 167", ""},
    {"45 46 132/6", "own 138", "31 73 82 135 136", "S", "35 37 57 167", ""},
    {"47", "47", "O", "S 2-9 14 64", "24 45 125 217 218", ""},
    {"48", "48", "O", "S", "45", ""},
    {"49", "49", "O", "S", "28", ""},
    {"50", "50", "", "", "", ""},
    {"53", "53", "", "", "31", ""},
    {"54", "54", "", "", "32", ""},
    {"55", "55", "", "", "33", ""},
    {"56", "56", "O", "S", "29", ""},
    {"58", "34 58", "", "", "", ""},
    {"59", "59", "O", "S", "", "121"},
    {"61", "61 141", "O", "S", "15 17 20 22 93 214", ""},
    {"63", "63", "S", "O", "43", ""},
    {"64", "34 64", "", "", "", ""},
    {"66", "66", "", "S", "35 37 57 167", ""},
    {"67", "61 67 141", "O", "S", "15 17 20 22 93 214", ""},
    {"68", "68", "O S", "", "", "15 17 20 22 41 42 93 212 214"},
    {"69", "69 70", "O", "S X", "30", ""},
    {"70", "69 70", "O", "S", "34", ""},
    {"77", "S X 24 25 28 30 77 128 129", "O 26 35", "", "", ""},
    {"78", "A 28 30 78 128 129", "O 24 25 26 35", "", "", ""},
    {"79", "W 24 25 28 30 79", "O 26 35 128 129", "", "", ""},
    {"80", "S X 24 25 80 128 129", "O 26 35 69 70 105 106", "28 30", "", ""},
    {"82", "34 82", "", "", "", ""},
    {"83", "83", "", "", "", ""},
    {"84", "70 84", "O", "S", "24 30 217 218", ""},
    {"85", "85", "O", "S", "99", ""},
    {"88 100", "own", "", "", "8-11 51 106", ""},
    {"89", "S X 24 25 89 128 129", "O", "", "8-11 51 106", ""},
    {"95 145", "own", "N O X 24-30 128 129", "S", "", "15 17 20 22 93 212 214"},
    {"98", "98", "O", "S", "", "15 17 20 22 93 212 214"},
    {"101", "101", "O", "S", "118", ""},
    {"103", "34 62 103", "", "", "", ""},
    {"105", "105", "O", "S", "124", ""},
    {"106", "106", "O", "S", "125", ""},
    {"111", "111", "31 73 82 133 135 136 138", "", "", ""},
    {"112", "112", "34", "", "", ""},
    {"114", "114", "O", "S", "162", ""},
    {"115", "115", "S", "O", "35", ""},
    {"116", "116", "O S 2-9 14 64", "", "", "24 45 125 217 218"},
    {"117", "117", "O", "S", "", "165"},
    {"118", "118", "O", "S", "", "166"},
    {"120", "120", "O", "S", "168", ""},
    {"123", "123 138", "31 73 82 135 136", "S 2-15 64", "35 37 41 57 167", ""},
    {"125", "34 125", "", "", "", ""},
    {"128", "A 24 128 129", "O", "28", "", ""},
    {"129", "A 25 128 129", "O", "28", "", ""},
    {"133", "133", "31 73 82 111 135 136 138", "", "", ""},
    {"134", "A 128 129", kRow17Conversion, "28", "24 45 217 218", ""},
    {"138", "138", "", "", "35 37 41 42 57 167", ""},
    {"132/0 132/12 132/14 132/15", "0", "", "", "", ""},
    {"132/13", "1", "O", "1-15 64", "", ""},
    {"132/1", "132", "O", "S", "", "179"},
    {"132/2 132/3 132/4 132/5", "132", "", "", "", ""},
    {"132/7", "132", "O", "S", "217", ""},
    {"132/8", "132", "O", "S", "218", ""},
    {"132/9", "132", "O", "S", "45 218", ""},
    {"132/10", "132", "O", "S 2-9 14 64", "24 125", ""},
    {"132/11", "132", "O", "S", "217 218", ""},
};

// Both ends are included. Codes above 255 are cut off, and a range whose first exceeds its last
// adds nothing.
void AddRange(CodeSet& set, unsigned first, unsigned last) noexcept {
  for (unsigned code = first; code <= last && code < 256; ++code) set.set(code);
}

// The groups of source codes.
CodeSet Group(char name) noexcept {
  // A letter without a case gives an empty set. S and X are among those, because they depend on
  // the text mode; AddWord turns them into W or A.
  CodeSet set;
  switch (name) {
    case 'N':
      AddRange(set, 1, 15);
      set.set(64);
      break;
    case 'O':
      for (unsigned code : {31, 73, 82, 111, 133, 135, 136, 138}) set.set(code);
      break;
    case 'W':
      for (unsigned code : {16, 20, 58, 81, 110, 125}) set.set(code);
      break;
    case 'A':
      for (unsigned code : {17, 18, 19, 21, 22, 23, 134}) set.set(code);
      break;
    default:
      break;
  }
  return set;
}

// Reads one word of a code list into the set of each text mode.
void AddWord(CodeSet (&sets)[2], const char* word, unsigned own) noexcept {
  int onlyMode = -1;
  // The prefix is a single digit and a colon: "1:30" sets onlyMode to 1 and leaves "30" to be
  // read.
  if (word[1] == ':') {
    onlyMode = word[0] - '0';
    word += 2;
  }
  for (int mode = 0; mode < 2; ++mode) {
    if (onlyMode >= 0 && mode != onlyMode) continue;
    CodeSet& set = sets[mode];
    if (std::strcmp(word, "own") == 0) {
      set.set(own);
    } else if (word[0] == 'S' || word[0] == 'X') {
      // S means A in mode 1 and W in mode 0, and X the reverse. In mode 0, S compares true with
      // false, so it takes W; X compares false with false, so it takes A.
      const bool eightBit = (word[0] == 'S') == (mode == 1);
      set |= Group(eightBit ? 'A' : 'W');
    } else if (word[0] >= 'A' && word[0] <= 'Z') {
      set |= Group(word[0]);
    } else {
      char* end = nullptr;
      // strtoul stops at the first character that is not a digit and leaves end on it: "24-30"
      // gives 24, then reads 30 after the dash, while "64" gives the range 64 to 64.
      const unsigned long first = std::strtoul(word, &end, 10);
      const unsigned long last = *end == '-' ? std::strtoul(end + 1, nullptr, 10) : first;
      AddRange(set, unsigned(first), unsigned(last));
    }
  }
}

// Calls visit on each space-separated word of the text.
template <class Visit>
void EachWord(const char* text, Visit visit) noexcept {
  char word[16];
  while (*text) {
    while (*text == ' ') ++text;
    size_t length = 0;
    while (text[length] && text[length] != ' ') ++length;
    // A length of zero comes from trailing spaces. The strict limit keeps a byte for the
    // terminator.
    if (length && length < sizeof word) {
      std::memcpy(word, text, length);
      word[length] = '\0';
      visit(word);
    }
    text += length;
  }
}

void ReadCodes(CodeSet (&sets)[2], const char* text, unsigned own) noexcept {
  EachWord(text, [&](const char* word) { AddWord(sets, word, own); });
}

void ReadKinds(CodeSet& set, const char* text) noexcept {
  // Shares the parser of the code lists, then keeps only the set of mode 0, so a mode prefix has
  // no use in a kind list.
  CodeSet sets[2];
  ReadCodes(sets, text, 0);
  set = sets[0];
}

// The row of each line's rows, keyed by code (subtypes of 132 after 255).
std::array<Row, kRowCount> BuildRows() noexcept {
  std::array<Row, kRowCount> rows{};
  for (const RowText& line : kRows) {
    EachWord(line.rows, [&](const char* word) {
      unsigned first = 0, last = 0, own = 0;
      char* end = nullptr;
      const unsigned long code = std::strtoul(word, &end, 10);
      // "132/6" becomes key 262 with own code 132, so the word own in that line stands for 132 and
      // not for the key, which would not fit in a set of 256 codes.
      if (*end == '/') {
        first = last = 256 + unsigned(std::strtoul(end + 1, nullptr, 10));
        own = kSubtypedCode;
      } else {
        first = unsigned(code);
        last = *end == '-' ? unsigned(std::strtoul(end + 1, nullptr, 10)) : first;
      }
      for (unsigned key = first; key <= last && key < kRowCount; ++key) {
        Row& row = rows[key];
        const unsigned rowCode = key < 256 ? key : own;
        row.defined = true;
        ReadCodes(row.exact, line.exact, rowCode);
        ReadCodes(row.conversion, line.conversion, rowCode);
        ReadCodes(row.weak, line.weak, rowCode);
        ReadKinds(row.exactKinds, line.exactKinds);
        ReadKinds(row.conversionKinds, line.conversionKinds);
      }
    });
  }
  return rows;
}

const Row* pRowOf(uint32_t row, uint32_t subtype) noexcept {
  // Built once, on the first call; C++ makes this initialisation thread-safe. The returned
  // pointers stay valid because the array is never changed afterwards.
  static const std::array<Row, kRowCount> rows = BuildRows();
  // A subtype of 16 or more is mapped to kRowCount, which fails the bound test below and yields
  // null instead of reading past the array.
  const uint32_t key = row == kSubtypedCode ? (subtype < kSubtypes ? 256 + subtype : kRowCount) : row;
  return key < kRowCount && rows[key].defined ? &rows[key] : nullptr;
}

// The range is tested first because bitset::test throws on a position out of range, which would
// end the process in a noexcept function.
bool bKind(const CodeSet& kinds, int32_t kind) noexcept { return kind >= 0 && kind < 256 && kinds.test(size_t(kind)); }

// A value list fits the rows of texts and sequences that take one.
int32_t nValueListFit(uint32_t row, uint32_t flags) noexcept {
  switch (row) {
    case 34: case 58: case 64: case 82: case 112: case 125:
      return kFitExact;
    case 36: case 37:
      // Only bit 0x80 of the parameter's flag byte is tolerated: flags 0x80 still fit exactly,
      // flags 0x01 do not fit.
      return (flags & ~0x80u) == 0 ? kFitExact : kFitNone;
    case kUnknownType:
      return kFitConversion;
    default:
      return kFitNone;
  }
}

// The widened set: numbers, objects, texts, 24-30, 128 and 129.
bool bWidenable(uint8_t source) noexcept {
  static const CodeSet widened = [] {
    CodeSet set = Group('N') | Group('O') | Group('W') | Group('A');
    AddRange(set, 24, 30);
    set.set(128);
    set.set(129);
    return set;
  }();
  return widened.test(source);
}

// The rating a widened parameter gives a source no rule rated.
int32_t nWidenedFit(uint32_t row, uint8_t source) noexcept {
  if (!bWidenable(source)) return kFitNone;
  switch (row) {
    case 18: case 19: case 78:
      if (Group('W').test(source)) return kFitNone;
      break;
    case kWideTaggedTextRow:
      if (Group('A').test(source)) return kFitNone;
      break;
    case 43: case 44: case 45: case 46: case 57: case 123:
      if (source == 111 || source == 133) return kFitNone;
      break;
    case 125:
      // Row 125 rates these sources as exact; other widenable ones, such as number 5, fall through
      // to a conversion.
      if ((source >= 16 && source <= 25) || source == 28 || source == 58 || source == 81 || source == 110 ||
          source == 128 || source == 129 || source == 134)
        return kFitExact;
      break;
    default:
      break;
  }
  return kFitConversion;
}

}  // namespace

// The row comes from the low byte of mapped, while flags and subtype come from parameter:
// 0x00060084 has subtype 6 and flags 0. The eight-bit mode is on for any nonzero value, but
// oneTargetGroup counts only when it is exactly 1.
int32_t nTypeCompatibility(uint32_t parameter, uint32_t mapped, uint16_t source, int32_t argumentKind,
                           uint32_t eightBitTexts, uint32_t oneTargetGroup) noexcept {
  const uint8_t code = uint8_t(source & 0xff);
  uint32_t row = mapped & 0xff;
  const uint32_t flags = (parameter >> 8) & 0xff;
  const uint32_t subtype = parameter >> 16;
  const bool widened = (parameter & kParameterWidened) != 0;
  const int mode = eightBitTexts ? 1 : 0;
  // Equal codes fit before any row is read, so even a code without a row accepts itself.
  if (row == code) return kFitExact;
  // In this setting row 79 is judged by the rules of row 77, but source 77 is refused. Source 79
  // has already been accepted above.
  if (mode == 1 && oneTargetGroup == 1 && row == kWideTaggedTextRow) {
    row = kTaggedTextRow;
    if (code == kTaggedTextRow) return kFitNone;
  }
  // The whole parameter is compared, so a flag bit set on it disables this match and the next.
  if (parameter == (kSubtypedCode | 2u << 16) && code == 135 && argumentKind == 173) return kFitExact;
  if (parameter == (kSubtypedCode | 3u << 16) && code == 136 && argumentKind == 175) return kFitExact;
  if (row == kValueListType) return code == kUnknownType ? kFitConversion : kFitNone;
  if (code == kValueListType) return nValueListFit(row, flags);
  const Row* rule = pRowOf(row, subtype);
  // Without a row nothing more is tried: neither an unknown source nor a widened parameter gets a
  // rating.
  if (!rule) return kFitNone;
  // Rows of subtypes and row 138 take their kinds, and the subtypes their
  // conversions, only for the plain parameter code.
  const bool plain = row == kSubtypedCode ? parameter == (kSubtypedCode | subtype << 16)
                                          : row != kPlainRow138 || parameter == kPlainRow138;
  // Subtypes 1 to 11 lose both conversion sets when a flag bit is set on the parameter, but keep
  // their exact codes. Subtype 0 and those from 12 up keep them all.
  const bool conversions = row != kSubtypedCode || subtype < 1 || subtype > 11 || plain;
  if (plain && bKind(rule->exactKinds, argumentKind)) return kFitExact;
  if (rule->exact[mode].test(code)) {
    // Widening lowers two matches of the exact set: source 24 for row 128 and 25 for row 129
    // become conversions.
    const bool narrowed = widened && ((row == 128 && code == 24) || (row == 129 && code == 25));
    return narrowed ? kFitConversion : kFitExact;
  }
  if (conversions && rule->conversion[mode].test(code)) return kFitConversion;
  if (conversions && rule->weak[mode].test(code)) return kFitWeakConversion;
  if (bKind(rule->conversionKinds, argumentKind)) return kFitConversion;
  // Comes after the row's sets, so a listed rule wins over this rating, and before the widened
  // one, so an unknown source is not tested against the widened set.
  if (row == kUnknownType || code == kUnknownType) return kFitFromUnknown;
  return widened ? nWidenedFit(row, code) : kFitNone;
}
