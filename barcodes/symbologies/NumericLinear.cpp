/*
 * Turns the parsed elements of a text into the symbols of four numeric barcode kinds. Each kind
 * pairs a table of module patterns with an EncodeSymbols that adds start, data, check characters
 * and stop to m_symbols in printing order and returns the first nonzero code it meets. Codabar and
 * Code 11 compute their checks from table indexes, Interleaved 2 of 5 and MSI from the digits
 * themselves. A check value goes to m_owner as number and text before its symbol is emitted.
 */
#include "barcodes/symbologies/NumericLinear.h"

namespace {

// Wide elements of 2 modules, a space of 1 after each character.
constexpr NamedPattern kCodabarTable[] = {
    {u"0", u"nbnbnbbnnb"},
    {u"1", u"nbnbnnbbnb"},
    {u"2", u"nbnbbnbnnb"},
    {u"3", u"nnbbnbnbnb"},
    {u"4", u"nbnnbnbbnb"},
    {u"5", u"nnbnbnbbnb"},
    {u"6", u"nbbnbnbnnb"},
    {u"7", u"nbbnbnnbnb"},
    {u"8", u"nbbnnbnbnb"},
    {u"9", u"nnbnbbnbnb"},
    {u"-", u"nbnbbnnbnb"},
    {u"$", u"nbnnbbnbnb"},
    {u":", u"nnbnbnnbnnb"},
    {u"/", u"nnbnnbnbnnb"},
    {u".", u"nnbnnbnnbnb"},
    {u"+", u"nbnnbnnbnnb"},
    {u"A", u"nbnnbbnbbnb"},
    {u"B", u"nbbnbbnbnnb"},
    {u"C", u"nbnbbnbbnnb"},
    {u"D", u"nbnbbnnbbnb"},
};

// The row index is the character's value in the check sum, 10 for the hyphen, so rows must not
// move. START at 11 lies beyond the reach of a sum modulo 11. Every pattern ends in three space
// modules, which part it from the next character.
constexpr NamedPattern kCode11Table[] = {
    {u"0", u"nbnbnbnbnnbbb"},  {u"1", u"nnbnbnbnbnnbbb"}, {u"2", u"nbnnbnbnbnnbbb"},  {u"3", u"nnbnnbnbnbnbbb"},
    {u"4", u"nbnbnnbnbnnbbb"}, {u"5", u"nnbnbnnbnbnbbb"}, {u"6", u"nbnnbnnbnbnbbb"},  {u"7", u"nbnbnbnnbnnbbb"},
    {u"8", u"nnbnbnbnnbnbbb"}, {u"9", u"nnbnbnbnbnbbb"},  {u"-", u"nbnbnnbnbnbbb"},   {u"START", u"nbnbnnnbnnnbnbbb"},
};

// Each digit is its five bars, each followed by a space of 1 module.
constexpr NamedPattern kInterleaved25Table[] = {
    {u"0", u"nbnbnnbnnbnb"},
    {u"1", u"nnbnbnbnbnnb"},
    {u"2", u"nbnnbnbnbnnb"},
    {u"3", u"nnbnnbnbnbnb"},
    {u"4", u"nbnbnnbnbnnb"},
    {u"5", u"nnbnbnnbnbnb"},
    {u"6", u"nbnnbnnbnbnb"},
    {u"7", u"nbnbnbnnbnnb"},
    {u"8", u"nnbnbnbnnbnb"},
    {u"9", u"nbnnbnbnnbnb"},
    {u"START", u"nbnb"},
    {u"STOP", u"nnbn"},
};

// Four bits, most significant first: "nbb" for 0, "nnb" for 1.
constexpr NamedPattern kMsiTable[] = {
    {u"0", u"nbbnbbnbbnbb"},
    {u"1", u"nbbnbbnbbnnb"},
    {u"2", u"nbbnbbnnbnbb"},
    {u"3", u"nbbnbbnnbnnb"},
    {u"4", u"nbbnnbnbbnbb"},
    {u"5", u"nbbnnbnbbnnb"},
    {u"6", u"nbbnnbnnbnbb"},
    {u"7", u"nbbnnbnnbnnb"},
    {u"8", u"nnbnbbnbbnbb"},
    {u"9", u"nnbnbbnbbnnb"},
    {u"START", u"nnb"},
    {u"STOP", u"nbbn"},
};

// Only upper-case A to D count; a lower-case letter at either end gets an A put beside it.
bool bIsStartStop(const TextElement& element) noexcept {
  return element.kind == kElementCharacter && element.value >= u'A' && element.value <= u'D';
}

// Leaves at most 9 digits in the odd positions, so nCheckDigit doubles a number no larger than
// 999999999.
constexpr size_t kMaximumMsiDigits = 18;

// Answers -1 for a special element or any character other than 0 to 9.
int32_t nDigitValue(const TextElement& element) noexcept {
  return element.kind == kElementCharacter && element.value >= u'0' && element.value <= u'9' ? element.value - u'0'
                                                                                             : -1;
}

}  // namespace

// The tables are constants with static storage, so these spans stay valid for the whole run.
std::span<const NamedPattern> CCodabarSymbology::CharacterTable() const noexcept { return kCodabarTable; }
std::span<const NamedPattern> CCode11Symbology::CharacterTable() const noexcept { return kCode11Table; }
std::span<const NamedPattern> CInterleaved25Symbology::CharacterTable() const noexcept { return kInterleaved25Table; }
std::span<const NamedPattern> CMsiSymbology::CharacterTable() const noexcept { return kMsiTable; }

int32_t CCodabarSymbology::EncodeSymbols() noexcept {
  // A missing start letter becomes A. Both lists grow together, so that one index still means the
  // same element in each.
  if (m_elements.empty() || !bIsStartStop(m_elements.front())) {
    m_elements.insert(m_elements.begin(), {kElementCharacter, u'A'});
    m_elementStrings.insert(m_elementStrings.begin(), u"A");
  }
  // The size test catches a lone letter, which cannot be start and stop at once: A becomes AA, and
  // 12 becomes A12A.
  if (m_elements.size() < 2 || !bIsStartStop(m_elements.back())) {
    m_elements.push_back({kElementCharacter, u'A'});
    m_elementStrings.emplace_back(u"A");
  }
  // The last element, the stop letter, is held back so that the check character can go in before
  // it.
  for (size_t i = 0; i + 1 < m_elements.size(); ++i)
    if (int32_t code = EmitTextElement(m_elements[i])) return code;
  if (bOption(kOptionCheckCharacter)) {
    int32_t sum = 0;
    for (const SymbolRecord& symbol : m_symbols) sum += symbol.value;
    // The stop counts in the sum but is not yet in m_symbols, so its index is looked up here.
    const int32_t stop = IndexOfEntry(std::u16string(1, char16_t(m_elements.back().value)));
    sum += stop;
    // Brings the whole sum to a multiple of 16. A123A gives 16 + 1 + 2 + 3 + 16 = 38, remainder 6,
    // so the check is 10, the hyphen. The outer modulo turns 16 into 0, which keeps the check
    // within the first 16 rows and off the letters.
    const int32_t check = (16 - sum % 16) % 16;
    m_owner->SetCheckValue(check);
    m_owner->AppendCheckText(kCodabarTable[check].name);
    if (int32_t code = EmitIndex(check)) return code;
  }
  return EmitTextElement(m_elements.back());
}

// For 123-45 and limit 10 the sum is 5*1 + 4*2 + 10*3 + 3*4 + 2*5 + 1*6 = 71, and 71 % 11 gives 5.
// `count` must not exceed the symbols already emitted. A count of 0 yields the check character 0.
int32_t CCode11Symbology::EmitCheck(size_t count, int32_t limit) noexcept {
  // Over the last `count` symbols, weights 1, 2 ... `limit` from the right.
  int32_t sum = 0;
  // Past `limit` the weights start over: with limit 10 the eleventh symbol from the right weighs 1
  // again.
  for (size_t i = 0; i < count; ++i) sum += m_symbols[m_symbols.size() - 1 - i].value * int32_t(i % size_t(limit) + 1);
  const int32_t check = sum % 11;
  m_owner->SetCheckValue(check);
  m_owner->AppendCheckText(kCode11Table[check].name);
  return EmitIndex(check);
}

int32_t CCode11Symbology::EncodeSymbols() noexcept {
  if (int32_t code = EmitByName(u"START")) return code;
  for (const TextElement& element : m_elements)
    if (int32_t code = EmitTextElement(element)) return code;
  // Leaves out the START already at the front of m_symbols, so the sums cover data only.
  const size_t n = m_elements.size();
  if (int32_t code = EmitCheck(n, 10)) return code;
  // The second check character runs over the data and C, weights up to 9.
  if (n > 10)
    if (int32_t code = EmitCheck(n + 1, 9)) return code;
  // Code 11 closes with the same pattern that opens it.
  return EmitByName(u"START");
}

// Folds two digits into one symbol that keeps the first one's name and bars. For 3 and 8 the bars
// 2 2 1 1 1 take the spaces 2 1 1 2 1, giving 2 2 2 1 1 1 1 2 1 1 in bar, space order.
int32_t CInterleaved25Symbology::EmitPair(char16_t first, char16_t second) noexcept {
  if (int32_t code = EmitCharacter(first)) return code;
  if (int32_t code = EmitCharacter(second)) return code;
  // The spaces of the first character take the widths of the second's bars.
  SymbolRecord secondSymbol = std::move(m_symbols.back());
  // Must come before `pair` is taken, so that back() is the first character.
  m_symbols.pop_back();
  SymbolRecord& pair = m_symbols.back();
  size_t bar = 0;
  for (BarElement& element : pair.elements) {
    if (element.kind != kSpace) continue;
    while (bar < secondSymbol.elements.size() && secondSymbol.elements[bar].kind != kBar) ++bar;
    if (bar < secondSymbol.elements.size()) element.width = secondSymbol.elements[bar++].width;
  }
  return kBarcodeOk;
}

int32_t CInterleaved25Symbology::EncodeSymbols() noexcept {
  const bool check = bOption(kOptionCheckCharacter);
  std::u16string digits;
  for (size_t i = 0; i < m_elements.size(); ++i) {
    // All elements are checked before the first symbol is emitted, so a refused text adds none.
    if (nDigitValue(m_elements[i]) < 0) return RaiseInvalid(m_elementStrings[i]);
    digits += char16_t(m_elements[i].value);
  }
  if (check) {
    int32_t sum = 0;
    // Weight 3 falls on the rightmost data digit. 12345 gives 15 + 4 + 9 + 2 + 3 = 33, so the
    // check digit is 7.
    for (size_t i = 0; i < digits.size(); ++i) sum += (digits[digits.size() - 1 - i] - u'0') * (i % 2 == 0 ? 3 : 1);
    const int32_t value = (10 - sum % 10) % 10;
    m_owner->SetCheckValue(value);
    const char16_t digit = char16_t(u'0' + value);
    m_owner->AppendCheckText(std::u16string_view(&digit, 1));
    digits += digit;
  }
  // Has to follow the check digit, which changes the parity: 12345 becomes 012345 without a check
  // and 123457 with one. The loop below relies on an even count.
  if (digits.size() % 2) digits.insert(digits.begin(), u'0');
  if (int32_t code = EmitByName(u"START")) return code;
  for (size_t i = 0; i < digits.size(); i += 2)
    if (int32_t code = EmitPair(digits[i], digits[i + 1])) return code;
  return EmitByName(u"STOP");
}

// Expects digits only. In 1234567 the odd positions from the right form 1357, doubled 2714, whose
// digits add up to 14; the others add 2 + 4 + 6 = 12. The total of 26 gives the check digit 4.
int32_t CMsiSymbology::nCheckDigit(std::u16string_view digits) noexcept {
  int64_t odd = 0;
  int32_t sum = 0;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    const int32_t d = digits[i] - u'0';
    if ((n - i) % 2 == 1)
      odd = odd * 10 + d;
    else
      sum += d;
  }
  for (odd *= 2; odd > 0; odd /= 10) sum += int32_t(odd % 10);
  return (10 - sum % 10) % 10;
}

int32_t CMsiSymbology::EncodeSymbols() noexcept {
  // The check digit's arithmetic holds the odd-position digits of at most
  // 18 digits; a longer text is refused rather than given a wrong check.
  if (m_elements.size() > kMaximumMsiDigits) {
    m_owner->SetMessage(kMsgTextTooLong,
                        {DecimalText(int64_t(m_elements.size())), DecimalText(int64_t(kMaximumMsiDigits))});
    return kBarcodeTextTooLong;
  }
  if (int32_t code = EmitByName(u"START")) return code;
  std::u16string digits;
  for (size_t i = 0; i < m_elements.size(); ++i) {
    if (int32_t code = EmitTextElement(m_elements[i])) return code;
    digits += char16_t(m_elements[i].value);
  }
  // The check digit is the default here; the option leaves it out, and then no check value is
  // reported either.
  if (!bOption(kOptionOpenEnd)) {
    const int32_t check = nCheckDigit(digits);
    m_owner->SetCheckValue(check);
    const char16_t digit = char16_t(u'0' + check);
    m_owner->AppendCheckText(std::u16string_view(&digit, 1));
    if (int32_t code = EmitCharacter(digit)) return code;
  }
  if (bOption(kOptionNoStop)) return kBarcodeOk;
  return EmitByName(u"STOP");
}
