/*
 * Encodes Code 39 and Code 93 texts as symbol values between start and stop characters. The row of
 * a character in its table is also its value in the check sums, which are taken over m_symbols and
 * therefore depend on the order of the Emit calls: start, data, checks, stop. In full-ASCII mode
 * both encoders first pass each element through nAsciiOf and FullAsciiText, which yield one or two
 * table characters; an empty result marks an element that cannot be written. The two differ in how
 * a shift is emitted and in how the sums are weighted.
 */
#include "barcodes/symbologies/Code39And93.h"

#include <array>

namespace {

// Narrow elements of 1 module, wide of 3, a space of 1 after each character.
constexpr NamedPattern kCode39Table[] = {
    {u"0", u"nbnbbbnnnbnnnbnb"},
    {u"1", u"nnnbnbbbnbnbnnnb"},
    {u"2", u"nbnnnbbbnbnbnnnb"},
    {u"3", u"nnnbnnnbbbnbnbnb"},
    {u"4", u"nbnbbbnnnbnbnnnb"},
    {u"5", u"nnnbnbbbnnnbnbnb"},
    {u"6", u"nbnnnbbbnnnbnbnb"},
    {u"7", u"nbnbbbnbnnnbnnnb"},
    {u"8", u"nnnbnbbbnbnnnbnb"},
    {u"9", u"nbnnnbbbnbnnnbnb"},
    {u"A", u"nnnbnbnbbbnbnnnb"},
    {u"B", u"nbnnnbnbbbnbnnnb"},
    {u"C", u"nnnbnnnbnbbbnbnb"},
    {u"D", u"nbnbnnnbbbnbnnnb"},
    {u"E", u"nnnbnbnnnbbbnbnb"},
    {u"F", u"nbnnnbnnnbbbnbnb"},
    {u"G", u"nbnbnbbbnnnbnnnb"},
    {u"H", u"nnnbnbnbbbnnnbnb"},
    {u"I", u"nbnnnbnbbbnnnbnb"},
    {u"J", u"nbnbnnnbbbnnnbnb"},
    {u"K", u"nnnbnbnbnbbbnnnb"},
    {u"L", u"nbnnnbnbnbbbnnnb"},
    {u"M", u"nnnbnnnbnbnbbbnb"},
    {u"N", u"nbnbnnnbnbbbnnnb"},
    {u"O", u"nnnbnbnnnbnbbbnb"},
    {u"P", u"nbnnnbnnnbnbbbnb"},
    {u"Q", u"nbnbnbnnnbbbnnnb"},
    {u"R", u"nnnbnbnbnnnbbbnb"},
    {u"S", u"nbnnnbnbnnnbbbnb"},
    {u"T", u"nbnbnnnbnnnbbbnb"},
    {u"U", u"nnnbbbnbnbnbnnnb"},
    {u"V", u"nbbbnnnbnbnbnnnb"},
    {u"W", u"nnnbbbnnnbnbnbnb"},
    {u"X", u"nbbbnbnnnbnbnnnb"},
    {u"Y", u"nnnbbbnbnnnbnbnb"},
    {u"Z", u"nbbbnnnbnnnbnbnb"},
    {u"-", u"nbbbnbnbnnnbnnnb"},
    {u".", u"nnnbbbnbnbnnnbnb"},
    {u" ", u"nbbbnnnbnbnnnbnb"},
    {u"$", u"nbbbnbbbnbbbnbnb"},
    {u"/", u"nbbbnbbbnbnbbbnb"},
    {u"+", u"nbbbnbnbbbnbbbnb"},
    {u"%", u"nbnbbbnbbbnbbbnb"},
    {u"*", u"nbbbnbnnnbnnnbnb"},
};
// Rows 0 to 42 are the check values; "*" in row 43 is the start and stop and lies outside the
// modulus, so it cannot come out as a check.
static_assert(sizeof(kCode39Table) / sizeof(kCode39Table[0]) == 44);

constexpr NamedPattern kCode93Table[] = {
    {u"0", u"nbbbnbnbb"},
    {u"1", u"nbnbbnbbb"},
    {u"2", u"nbnbbbnbb"},
    {u"3", u"nbnbbbbnb"},
    {u"4", u"nbbnbnbbb"},
    {u"5", u"nbbnbbnbb"},
    {u"6", u"nbbnbbbnb"},
    {u"7", u"nbnbnbbbb"},
    {u"8", u"nbbbnbbnb"},
    {u"9", u"nbbbbnbnb"},
    {u"A", u"nnbnbnbbb"},
    {u"B", u"nnbnbbnbb"},
    {u"C", u"nnbnbbbnb"},
    {u"D", u"nnbbnbnbb"},
    {u"E", u"nnbbnbbnb"},
    {u"F", u"nnbbbnbnb"},
    {u"G", u"nbnnbnbbb"},
    {u"H", u"nbnnbbnbb"},
    {u"I", u"nbnnbbbnb"},
    {u"J", u"nbbnnbnbb"},
    {u"K", u"nbbbnnbnb"},
    {u"L", u"nbnbnnbbb"},
    {u"M", u"nbnbbnnbb"},
    {u"N", u"nbnbbbnnb"},
    {u"O", u"nbbnbnnbb"},
    {u"P", u"nbbbnbnnb"},
    {u"Q", u"nnbnnbnbb"},
    {u"R", u"nnbnnbbnb"},
    {u"S", u"nnbnbnnbb"},
    {u"T", u"nnbnbbnnb"},
    {u"U", u"nnbbnbnnb"},
    {u"V", u"nnbbnnbnb"},
    {u"W", u"nbnnbnnbb"},
    {u"X", u"nbnnbbnnb"},
    {u"Y", u"nbbnnbnnb"},
    {u"Z", u"nbbnnnbnb"},
    {u"-", u"nbbnbnnnb"},
    {u".", u"nnnbnbnbb"},
    {u" ", u"nnnbnbbnb"},
    {u"$", u"nnnbbnbnb"},
    {u"/", u"nbnnbnnnb"},
    {u"+", u"nbnnnbnnb"},
    {u"%", u"nnbnbnnnb"},
    {u"($", u"nbbnbbnnb"},
    {u"(%", u"nnnbnnbnb"},
    {u"(/", u"nnnbnbnnb"},
    {u"(+", u"nbbnnbbnb"},
    {u"[]", u"nbnbnnnnb"},
    {u"zz", u"n"},
};
// Rows 0 to 46 take part in the check sums. The four names beginning with "(" are the shift
// characters, distinct from the plain "$", "%", "/" and "+". "[]" is start and stop, and "zz" is
// the single closing bar.
static_assert(sizeof(kCode93Table) / sizeof(kCode93Table[0]) == 49);

// Each modulus equals the number of rows that may serve as a check, so the remainder can be used
// directly as a row number.
constexpr int32_t kCode39Modulus = 43;
constexpr int32_t kCode93Modulus = 47;

// The full-ASCII texts, built once from the rules of the extension.
const std::array<std::u16string, 128>& FullAsciiTable() {
  // Built on the first call. Views into these strings stay valid for the rest of the run, which
  // FullAsciiText relies on.
  static const std::array<std::u16string, 128> table = [] {
    std::array<std::u16string, 128> rows;
    auto pair = [](char16_t shift, int32_t letter) { return std::u16string{shift, char16_t(u'A' + letter)}; };
    rows[0] = u"%U";
    for (int32_t c = 1; c <= 26; ++c) rows[size_t(c)] = pair(u'$', c - 1);
    for (int32_t c = 27; c <= 31; ++c) rows[size_t(c)] = pair(u'%', c - 27);
    rows[32] = u" ";
    // "!" (33) becomes "/A" and "/" (47) becomes "/O". The characters that act as shifts are
    // themselves written as pairs, "$" as "/D" for example, so a shift in the output is
    // unambiguous.
    for (int32_t c = 33; c <= 47; ++c) rows[size_t(c)] = pair(u'/', c - 33);
    for (int32_t c = 48; c <= 57; ++c) rows[size_t(c)] = std::u16string(1, char16_t(c));
    rows[58] = u"/Z";
    // The "%" letters run on across the gaps between the ranges: 27 to 31 use A to E, 59 to 63 use
    // F to J, 91 to 95 use K to O and 123 to 127 use P to T. U, V and W serve 0, 64 and 96.
    for (int32_t c = 59; c <= 63; ++c) rows[size_t(c)] = pair(u'%', c - 59 + 5);
    rows[64] = u"%V";
    for (int32_t c = 65; c <= 90; ++c) rows[size_t(c)] = std::u16string(1, char16_t(c));
    for (int32_t c = 91; c <= 95; ++c) rows[size_t(c)] = pair(u'%', c - 91 + 10);
    rows[96] = u"%W";
    // Lower case is "+" and the capital: "a" (97) becomes "+A".
    for (int32_t c = 97; c <= 122; ++c) rows[size_t(c)] = pair(u'+', c - 97);
    for (int32_t c = 123; c <= 127; ++c) rows[size_t(c)] = pair(u'%', c - 123 + 15);
    return rows;
  }();
  return table;
}

}  // namespace

// An empty view means "out of range". Every code from 0 to 127 has a text, so the callers can use
// emptiness as their error test. The -1 from nAsciiOf ends up here.
std::u16string_view FullAsciiText(int32_t code) noexcept {
  if (code < 0 || code > 127) return {};
  return FullAsciiTable()[size_t(code)];
}

std::span<const NamedPattern> CCode39Symbology::CharacterTable() const noexcept { return kCode39Table; }
std::span<const NamedPattern> CCode93Symbology::CharacterTable() const noexcept { return kCode93Table; }

namespace {

// The ASCII code a text element stands for in full ASCII; -1 for none.
int32_t nAsciiOf(const TextElement& element) noexcept {
  // Characters from 128 on have no full-ASCII text; raw symbol values fall through to the -1 at
  // the end.
  if (element.kind == kElementCharacter) return element.value < 128 ? element.value : -1;
  if (element.kind == kElementSpecial && -element.value == 4) return 0;  // the special NUL
  return -1;
}

}  // namespace

// Emits start, data, optional check and stop. The check is the plain sum of the data values modulo
// 43: "ZZ" gives 35 + 35 = 70, and 70 % 43 = 27, the row of "R".
int32_t CCode39Symbology::EncodeSymbols() noexcept {
  const bool fullAscii = bOption(kOptionFullAscii);
  const bool check = bOption(kOptionCheckCharacter);
  const size_t n = m_elements.size();
  auto isStar = [&](size_t i) { return m_elements[i].kind == kElementCharacter && m_elements[i].value == u'*'; };
  // A text already written as "*ABC*" supplies its own start and stop. That works only without a
  // check, which has to stand before the closing star, and without full ASCII, where "*" is data
  // and becomes "/J". Two elements are required so that a lone star does not count as both ends.
  const bool ownDelimiters = n >= 2 && isStar(0) && isStar(n - 1) && !fullAscii && !check;
  if (!ownDelimiters)
    if (int32_t code = EmitByName(u"*")) return code;
  for (size_t i = 0; i < n; ++i) {
    if (!fullAscii) {
      if (int32_t code = EmitTextElement(m_elements[i])) return code;
      continue;
    }
    // In full-ASCII mode every element has to stand for an ASCII code; specials other than NUL and
    // raw values are refused.
    const std::u16string_view row = FullAsciiText(nAsciiOf(m_elements[i]));
    if (row.empty()) return RaiseInvalid(m_elementStrings[i]);
    for (char16_t c : row)
      if (int32_t code = EmitCharacter(c)) return code;
  }
  if (check) {
    int32_t sum = 0;
    // Starts at 1 to leave out the start character; the stop has not been emitted yet. Both
    // characters of a full-ASCII pair count.
    for (size_t i = 1; i < m_symbols.size(); ++i) sum += m_symbols[i].value;
    const int32_t value = sum % kCode39Modulus;
    m_owner->SetCheckValue(value);
    m_owner->AppendCheckText(kCode39Table[value].name);
    if (int32_t code = EmitIndex(value)) return code;
  }
  if (!ownDelimiters) return EmitByName(u"*");
  return kBarcodeOk;
}

// Emits start, data, up to two checks, stop and the closing bar. Unlike Code 39, the delimiters
// are always added and are not taken from the text.
int32_t CCode93Symbology::EncodeSymbols() noexcept {
  const bool fullAscii = bOption(kOptionFullAscii);
  if (int32_t code = EmitByName(u"[]")) return code;
  for (size_t i = 0; i < m_elements.size(); ++i) {
    if (!fullAscii) {
      if (int32_t code = EmitTextElement(m_elements[i])) return code;
      continue;
    }
    const std::u16string_view row = FullAsciiText(nAsciiOf(m_elements[i]));
    if (row.empty()) return RaiseInvalid(m_elementStrings[i]);
    for (size_t k = 0; k < row.size(); ++k) {
      const char16_t c = row[k];
      // The first character of a two-character row is a shift and has its own symbol: "a" becomes
      // "(+" and "A". Emitting the plain "+" instead would give row 41 where row 46 is meant.
      const bool shift = row.size() == 2 && k == 0 && (c == u'$' || c == u'%' || c == u'/' || c == u'+');
      const char16_t shiftName[2] = {u'(', c};
      const int32_t code = shift ? EmitByName(std::u16string_view(shiftName, 2)) : EmitCharacter(c);
      if (code) return code;
    }
  }
  if (bOption(kOptionCheckCharacter)) {
    // The second check covers the first, so the rounds cannot be swapped or merged. For "AB" the
    // first is 11 * 1 + 10 * 2 = 31, "V"; the second is 31 * 1 + 11 * 2 + 10 * 3 = 83, and 83 % 47
    // = 36, "-".
    for (int32_t round = 0; round < 2; ++round) {
      // The weights count from the right and start again at 1 after 20 symbols in the first round
      // and after 15 in the second.
      const int32_t weightLimit = round == 0 ? 20 : 15;
      int64_t sum = 0;
      // The start is already in m_symbols, so the subtraction cannot go below zero.
      const size_t count = m_symbols.size() - 1;  // the data after the start, and C in the second round
      for (size_t i = 0; i < count; ++i) sum += int64_t(m_symbols[m_symbols.size() - 1 - i].value) * int64_t(i % weightLimit + 1);
      const int32_t value = int32_t(sum % kCode93Modulus);
      // Only the first check is reported as the check value, while the check text receives both.
      if (round == 0) m_owner->SetCheckValue(value);
      m_owner->AppendCheckText(kCode93Table[value].name);
      if (int32_t code = EmitIndex(value)) return code;
    }
  }
  if (int32_t code = EmitByName(u"[]")) return code;
  // The closing bar belongs after the stop, so that the last space of the stop is bounded by a
  // bar.
  return EmitByName(u"zz");
}
