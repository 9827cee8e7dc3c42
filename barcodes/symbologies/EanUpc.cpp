/*
 * Turns a row of digits into the bars of an EAN or UPC symbol, fits them to a rectangle and paints
 * them with their digits. An EncodeSymbols override checks the length, emits guards and digits as
 * copies of table patterns, and reshapes the copy just added to get the other digit sets.
 * CheckLength has to run first, because the add-on flags and digit count it sets steer the add-on,
 * the check digit and the expected module count. Fitting then compares the encoded width with that
 * count and sets the module width, without which Paint refuses to draw. Digits are placed by
 * summing the widths of the symbols before them, so a change to the emitted sequence also moves
 * the text and must be matched in ModuleCounts.
 */
#include "barcodes/symbologies/EanUpc.h"

#include <algorithm>

namespace {

// The number before the comma is the height class, n is a bar module and b a space module. Digits
// are stored in one set only, seven modules each; ComplementLast derives the other two sets from
// it.
constexpr NamedPattern kEanTable[] = {
    {u"0", u"2,bbbnnbn"}, {u"1", u"2,bbnnbbn"}, {u"2", u"2,bbnbbnn"}, {u"3", u"2,bnnnnbn"},
    {u"4", u"2,bnbbbnn"}, {u"5", u"2,bnnbbbn"}, {u"6", u"2,bnbnnnn"}, {u"7", u"2,bnnnbnn"},
    {u"8", u"2,bnnbnnn"}, {u"9", u"2,bbbnbnn"}, {u"START", u"4,nbn"},  {u"STOP", u"4,nbn"},
    {u"CENTER", u"4,bnbnb"}, {u"ze", u"4,bnbnbn"}, {u"as", u"3,nbnn"}, {u"ba", u"3,bn"},
    {u"bs", u"3,bbbbbbbbb"},
};

// Indexed by the first digit, which has no bars of its own: the A and B choices for the next six
// digits carry it. A keeps the table pattern, B reverses its complement.
constexpr std::u16string_view kEan13Parity[] = {u"AAAAAA", u"AABABB", u"AABBAB", u"AABBBA", u"ABAABB",
                                                 u"ABBAAB", u"ABBBAA", u"ABABAB", u"ABABBA", u"ABBABA"};
// Indexed by the check digit, which UPC-E carries only through this choice of sets. Written for
// number system 0; system 1 swaps the roles of e and o.
constexpr std::u16string_view kUpcEParity[] = {u"eeeooo", u"eeoeoo", u"eeooeo", u"eeoooe", u"eoeeoo",
                                               u"eooeeo", u"eoooee", u"eoeoeo", u"eoeooe", u"eooeoe"};
// Indexed by the weighted checksum of the five add-on digits; e marks a digit drawn as the
// reversed complement.
constexpr std::u16string_view kAddOn5Parity[] = {u"eeooo", u"eoeoo", u"eooeo", u"eoooe", u"oeeoo",
                                                 u"ooeeo", u"oooee", u"oeoeo", u"oeooe", u"ooeoe"};
constexpr double kDigitRatio = 6.92;
constexpr double kOutsideDigitRatio = 8.871794871794872;
constexpr int32_t kFirstDigitModules = 9;
constexpr int32_t kDigitFontModules = 7;

// Callers subtract u'0' from the value, so this test has to come before any such arithmetic.
bool bIsDigit(const TextElement& element) noexcept {
  return element.kind == kElementCharacter && element.value >= u'0' && element.value <= u'9';
}

}  // namespace

std::span<const NamedPattern> CEanUpcSymbology::CharacterTable() const noexcept { return kEanTable; }

// Accepts n digits alone, or n digits, a plus and 2 or 5 more. For n = 12 that means 12, 15 or 18
// elements; 14 with a plus is too short and 16 is a bad length. Only the add-on digits are checked
// here, the first n are left to the emitting code.
int32_t CEanUpcSymbology::CheckLength(size_t n) noexcept {
  const size_t count = m_elements.size();
  // Cleared before any return, so a failed or plain text does not keep the add-on state of an
  // earlier one.
  m_addOn2 = m_addOn5 = false;
  m_digitCount = std::min(n, count);
  if (count < n) {
    m_owner->SetMessage(kMsgTooFewDigits, {DecimalText(int64_t(n)), DecimalText(int64_t(count))});
    return kBarcodeTooShort;
  }
  if (count == n) return kBarcodeOk;
  const bool plus = m_elements[n].kind == kElementCharacter && m_elements[n].value == u'+';
  // Cannot wrap, since count is above n once the two returns before it are passed.
  const size_t addOn = count - n - 1;
  if (plus && addOn <= 1) {
    m_owner->SetMessage(kMsgEanLength, {DecimalText(int64_t(n)), DecimalText(int64_t(count))});
    return kBarcodeTooShort;
  }
  if (!plus || (addOn != 2 && addOn != 5)) {
    m_owner->SetMessage(kMsgEanLength, {DecimalText(int64_t(n)), DecimalText(int64_t(count))});
    return kBarcodeBadLength;
  }
  for (size_t i = n + 1; i < count; ++i)
    if (!bIsDigit(m_elements[i])) return RaiseInvalid(m_elementStrings[i]);
  m_addOn2 = addOn == 2;
  m_addOn5 = addOn == 5;
  return kBarcodeOk;
}

// Weights alternate digits by 3 and takes the distance to the next multiple of ten. For EAN-13
// 400638133393 the odd indices sum to 23 and the even ones to 20, so 3 * 23 + 20 = 89 gives 1. The
// elements must already be known to be digits.
int32_t CEanUpcSymbology::nComputeCheckDigit(size_t count) const noexcept {
  int32_t odd = 0, even = 0;
  for (size_t i = 0; i < count && i < m_elements.size(); ++i) {
    if (m_elements[i].kind == kElementCharacter && m_elements[i].value == u'+') break;
    (i % 2 ? odd : even) += m_elements[i].value - u'0';
  }
  const int32_t first = bFirstSumOverOdd() ? odd : even;
  const int32_t second = bFirstSumOverOdd() ? even : odd;
  // The outer remainder turns 10 into 0 when the sum is already a multiple of ten.
  return (10 - (3 * first + second) % 10) % 10;
}

// Swaps bars and spaces in the last symbol, which gives the right-hand set; reversing as well
// gives the B or even set. Digit 0 goes from 0001101 to 1110010 and, reversed, to 0100111. It
// needs a symbol already emitted and changes only that copy, not the shared table.
void CEanUpcSymbology::ComplementLast(bool reverse) noexcept {
  std::vector<BarElement>& elements = m_symbols.back().elements;
  for (BarElement& element : elements) element.kind = element.kind == kBar ? kSpace : kBar;
  if (reverse) std::reverse(elements.begin(), elements.end());
}

void CEanUpcSymbology::SetLastClass(int32_t heightClass) noexcept {
  for (BarElement& element : m_symbols.back().elements) element.heightClass = heightClass;
}

int32_t CEanUpcSymbology::EmitDigit(size_t index, int32_t mode) noexcept {
  if (!bIsDigit(m_elements[index])) return RaiseInvalid(m_elementStrings[index]);
  return EmitCharacter(char16_t(m_elements[index].value), mode);
}

int32_t CEanUpcSymbology::AddCheckDigit(int32_t heightClass) noexcept {
  // nComputeCheckDigit subtracts u'0' without looking, so every digit is tested before the sum.
  for (size_t i = 0; i < m_digitCount; ++i)
    if (!bIsDigit(m_elements[i])) return RaiseInvalid(m_elementStrings[i]);
  const int32_t check = nComputeCheckDigit(m_digitCount);
  m_owner->SetCheckValue(check);
  const char16_t digit = char16_t(u'0' + check);
  m_owner->AppendCheckText(std::u16string_view(&digit, 1));
  if (int32_t code = EmitCharacter(digit, kEanCheckDigit)) return code;
  ComplementLast(false);
  // Zero keeps the table's height class; UPC-A passes 4 to lengthen the check digit's bars like
  // the guards.
  if (heightClass) SetLastClass(heightClass);
  return kBarcodeOk;
}

int32_t CEanUpcSymbology::EmitAddOn() noexcept {
  const bool barsOnly = bOption(kOptionBarsOnly);
  // Without an add-on the nine space modules of bs close the symbol as a right margin, unless only
  // bars are wanted.
  if (!m_addOn2 && !m_addOn5) return barsOnly ? kBarcodeOk : EmitByName(u"bs", kEanNoDigit);
  // Steps over the plus sign that CheckLength found at index m_digitCount.
  const size_t first = m_digitCount + 1;
  std::u16string parity;
  if (m_addOn2) {
    const int32_t v = (m_elements[first].value - u'0') * 10 + (m_elements[first + 1].value - u'0');
    constexpr std::u16string_view kTwo[] = {u"oo", u"oe", u"eo", u"ee"};
    // The two-digit value modulo 4 picks the sets: 53 % 4 = 1 gives oe, so the 5 stays as stored
    // and the 3 is reversed and complemented.
    parity = kTwo[v % 4];
  } else {
    int32_t d[5];
    for (int i = 0; i < 5; ++i) d[i] = m_elements[first + size_t(i)].value - u'0';
    // For 51234 this is 3 * (5 + 2 + 4) + 9 * (1 + 3) = 69, so entry 9, ooeoe, is used.
    parity = kAddOn5Parity[(3 * (d[0] + d[2] + d[4]) + 9 * (d[1] + d[3])) % 10];
  }
  if (int32_t code = EmitByName(u"bs", kEanNoDigit)) return code;
  if (int32_t code = EmitByName(u"as", kEanNoDigit)) return code;
  for (size_t i = 0; i < parity.size(); ++i) {
    // The two-module separator stands between add-on digits, not before the first, which follows
    // the add-on guard directly.
    if (i > 0)
      if (int32_t code = EmitByName(u"ba", kEanNoDigit)) return code;
    if (int32_t code = EmitDigit(first + i, kEanAddOnDigit)) return code;
    // Class 3 starts lower than the other bars, which leaves room for the add-on digits printed
    // above.
    SetLastClass(3);
    if (parity[i] == u'e') ComplementLast(true);
  }
  return kBarcodeOk;
}

void CEanUpcSymbology::GetModuleCounts(int32_t* horizontal, int32_t* vertical) const noexcept {
  int32_t sum = 0;
  for (const BarElement& element : m_bars) sum += element.width;
  *horizontal = sum;
  *vertical = kEanHeightModules;
  if (bVertical()) std::swap(*horizontal, *vertical);
}

// Finds the largest whole module width that fits, or accepts the owner's fixed one, then shrinks
// the rectangle to the symbol. Any failure leaves m_moduleWidth at 0, which Paint also rejects.
int32_t CEanUpcSymbology::FitToModuleWidth() noexcept {
  int32_t counts[3];
  ModuleCounts(counts);
  int32_t m = 0;
  for (const BarElement& element : m_bars) m += element.width;
  const int32_t expected = counts[m_addOn5 ? 2 : m_addOn2 ? 1 : 0];
  const int32_t width = m_right - m_left, height = m_bottom - m_top;
  const int32_t along = bVertical() ? height : width, across = bVertical() ? width : height;
  const bool freeHeight = bOption(kOptionFreeHeight);
  m_moduleWidth = 0;
  // A width that differs from the kind's ModuleCounts entry is treated as not fitting, so a change
  // in what is emitted needs the same change there.
  if (m == expected && m > 0) {
    const int32_t fixed = m_owner->nRowWidth();
    if (fixed >= 1) {
      if (m * fixed <= along && (freeHeight || kEanHeightModules * fixed <= across)) m_moduleWidth = fixed;
    } else if (freeHeight) {
      m_moduleWidth = along / m;
    } else {
      m_moduleWidth = along / m;
      // The height can force a smaller module: 113 modules in 300 by 100 pixels allow 2 by length,
      // but 78 * 2 = 156 exceeds 100, so the module drops to 1 and the symbol becomes 113 by 78.
      if (across < kEanHeightModules * m_moduleWidth) m_moduleWidth = across / kEanHeightModules;
      if (m_moduleWidth > 0) {
        const int32_t newAcross = kEanHeightModules * m_moduleWidth;
        if (bVertical())
          m_right = m_left + newAcross;
        else
          m_bottom = m_top + newAcross;
      }
    }
  }
  if (m_moduleWidth <= 0) {
    m_owner->SetMessage(kMsgDoesNotFit);
    return kBarcodeDoesNotFit;
  }
  if (bVertical())
    m_bottom = m_top + m * m_moduleWidth;
  else
    m_right = m_left + m * m_moduleWidth;
  return kBarcodeOk;
}

int32_t CEanUpcSymbology::DrawBars(IBarcodeCanvas* surface, double textRatio) noexcept {
  if (!bOption(kOptionBarsOnly)) return CLinearSymbology::DrawBars(surface, textRatio);
  // Full-height bars are needed for this drawing only, so the height classes are put back even
  // when drawing fails.
  const std::vector<BarElement> kept = m_bars;
  for (BarElement& element : m_bars) element.heightClass = 1;
  const int32_t code = CLinearSymbology::DrawBars(surface, textRatio);
  m_bars = kept;
  return code;
}

int32_t CEanUpcSymbology::Paint(IBarcodeCanvas* surface, double) noexcept {
  // FitToModuleWidth must have succeeded before painting, as positions and font size are multiples
  // of the module width.
  if (m_moduleWidth <= 0) {
    m_owner->SetMessage(kMsgDoesNotFit);
    return kBarcodeDoesNotFit;
  }
  if (!bOption(kOptionBarsOnly))
    if (int32_t code = DrawDigits(surface)) return code;
  return DrawBars(surface, 0.0);
}

// Sums m_symbols rather than m_bars, because merged runs in m_bars no longer show where a symbol
// begins. In EAN-13 with margins the first barred digit starts at 9 + 3 = 12.
int32_t CEanUpcSymbology::nAnchorModules(size_t symbol) const noexcept {
  int32_t modules = 0;
  for (size_t i = 0; i < symbol; ++i)
    for (const BarElement& element : m_symbols[i].elements) modules += element.width;
  return modules;
}

// Maps a pixel offset p along the symbol to the canvas. Vertical symbols run upwards from the
// bottom; a reversed symbol measures from the opposite end and swaps the edge that above selects.
void CEanUpcSymbology::DrawAt(IBarcodeCanvas* surface, IBarcodeFont* font, std::u16string_view text, int32_t p,
                              bool above, int32_t alignmentA, int32_t alignmentB) noexcept {
  int32_t x, y;
  if (!bVertical()) {
    x = bReversed() ? m_right - p : m_left + p;
    y = (above != bReversed()) ? m_top : m_bottom;
  } else {
    y = bReversed() ? m_top + p : m_bottom - p;
    x = (above != bReversed()) ? m_left : m_right;
  }
  DrawTextAt(surface, font, text, x, y, alignmentA, alignmentB);
}

// The mode stored at emission decides the place; guards and margins carry kEanNoDigit and match no
// branch, so they print nothing.
void CEanUpcSymbology::DrawDigit(IBarcodeCanvas* surface, IBarcodeFont* font, size_t symbol,
                                 int32_t position) noexcept {
  const SymbolRecord& record = m_symbols[symbol];
  const int32_t p = position * m_moduleWidth;
  if (record.mode == kEanDigitBelow || record.mode == kEanCheckDigit)
    DrawAt(surface, font, record.name, p, false, 0, 2);
  else if (record.mode == kEanAddOnDigit)
    DrawAt(surface, font, record.name, p, true, 0, 0);
  else if (record.mode == kEanDigitOutsideLeft)
    DrawAt(surface, font, record.name, 0, false, 2, 2);
}

int32_t CEanUpcSymbology::DrawDigits(IBarcodeCanvas* surface) noexcept {
  // Seven modules is the width of one digit pattern, so the text scales with the bars.
  IBarcodeFont* font = CreateTextFont(surface, kDigitRatio, u"0", kDigitFontModules * m_moduleWidth);
  if (!font) {
    m_owner->SetMessage(kMsgDigitFont);
    return kBarcodeNoFont;
  }
  for (size_t i = 0; i < m_symbols.size(); ++i) DrawDigit(surface, font, i, nAnchorModules(i));
  font->Release();
  return kBarcodeOk;
}

int32_t CEan13Symbology::EncodeSymbols() noexcept {
  // A thirteenth digit is taken as a check digit: it must match the computed one and is then
  // dropped, because AddCheckDigit adds it again. Both lists are shortened to keep their indices
  // in step.
  if (m_elements.size() == 13 && !(m_elements[12].kind == kElementCharacter && m_elements[12].value == u'+')) {
    m_digitCount = 12;
    for (size_t i = 0; i < 13; ++i)
      if (!bIsDigit(m_elements[i])) return RaiseInvalid(m_elementStrings[i]);
    if (m_elements[12].value - u'0' != nComputeCheckDigit(12)) {
      m_owner->SetMessage(kMsgEanLength, {u"12", u"13"});
      return kBarcodeBadLength;
    }
    m_elements.pop_back();
    m_elementStrings.pop_back();
  }
  if (int32_t code = CheckLength(12)) return code;
  if (!bIsDigit(m_elements[0])) return RaiseInvalid(m_elementStrings[0]);
  const bool barsOnly = bOption(kOptionBarsOnly);
  if (!barsOnly)
    if (int32_t code = EmitByName(u"bs", kEanNoDigit)) return code;
  if (int32_t code = EmitByName(u"START", kEanNoDigit)) return code;
  // A first digit of 4 selects ABAABB, so the digits at indices 2, 5 and 6 are reversed and
  // complemented.
  const std::u16string_view parity = kEan13Parity[m_elements[0].value - u'0'];
  for (size_t i = 1; i <= 6; ++i) {
    if (int32_t code = EmitDigit(i, kEanDigitBelow)) return code;
    if (parity[i - 1] == u'B') ComplementLast(true);
  }
  if (int32_t code = EmitByName(u"CENTER", kEanNoDigit)) return code;
  for (size_t i = 7; i <= 11; ++i) {
    if (int32_t code = EmitDigit(i, kEanDigitBelow)) return code;
    ComplementLast(false);
  }
  if (int32_t code = AddCheckDigit()) return code;
  if (int32_t code = EmitByName(u"STOP", kEanNoDigit)) return code;
  return EmitAddOn();
}

void CEan13Symbology::ModuleCounts(int32_t counts[3]) const noexcept {
  const bool barsOnly = bOption(kOptionBarsOnly);
  // 95 is two guards of 3, twelve digits of 7 and a centre of 5. Margins add 9 on each side; a
  // 2-digit add-on takes 9 + 4 + 7 + 2 + 7 = 29 and replaces the right margin, a 5-digit one takes
  // 56.
  counts[0] = barsOnly ? 95 : 113;
  counts[1] = barsOnly ? 124 : 133;
  counts[2] = barsOnly ? 151 : 160;
}

void CEan13Symbology::DrawDigit(IBarcodeCanvas* surface, IBarcodeFont* font, size_t symbol,
                                int32_t position) noexcept {
  // Digits are drawn only when margins are emitted, so symbol 0 is the left margin and stands in
  // for the first digit, which has no symbol.
  if (symbol == 0) {
    const char16_t first = char16_t(m_elements[0].value);
    DrawAt(surface, font, std::u16string_view(&first, 1), kFirstDigitModules * m_moduleWidth, false, 2, 2);
    return;
  }
  CEanUpcSymbology::DrawDigit(surface, font, symbol, position);
}

int32_t CEan8Symbology::EncodeSymbols() noexcept {
  if (int32_t code = CheckLength(7)) return code;
  if (int32_t code = EmitByName(u"START", kEanNoDigit)) return code;
  for (size_t i = 0; i < 4; ++i)
    if (int32_t code = EmitDigit(i, kEanDigitBelow)) return code;
  if (int32_t code = EmitByName(u"CENTER", kEanNoDigit)) return code;
  for (size_t i = 4; i < 7; ++i) {
    if (int32_t code = EmitDigit(i, kEanDigitBelow)) return code;
    ComplementLast(false);
  }
  if (int32_t code = AddCheckDigit()) return code;
  if (int32_t code = EmitByName(u"STOP", kEanNoDigit)) return code;
  // EmitAddOn would add a right margin here, and the expected 67 modules (3 + 28 + 5 + 28 + 3)
  // have no room for one.
  if (!m_addOn2 && !m_addOn5) return kBarcodeOk;
  return EmitAddOn();
}

void CEan8Symbology::ModuleCounts(int32_t counts[3]) const noexcept {
  counts[0] = 67;
  counts[1] = 96;
  counts[2] = 123;
}

int32_t CUpcASymbology::EncodeSymbols() noexcept {
  if (int32_t code = CheckLength(11)) return code;
  const bool barsOnly = bOption(kOptionBarsOnly);
  if (!barsOnly)
    if (int32_t code = EmitByName(u"bs", kEanNoDigit)) return code;
  if (int32_t code = EmitByName(u"START", kEanNoDigit)) return code;
  if (int32_t code = EmitDigit(0, kEanDigitOutsideLeft)) return code;
  // The first digit's bars reach down as far as the guards, its text being printed beside them.
  SetLastClass(4);
  for (size_t i = 1; i <= 5; ++i)
    if (int32_t code = EmitDigit(i, kEanDigitBelow)) return code;
  if (int32_t code = EmitByName(u"CENTER", kEanNoDigit)) return code;
  for (size_t i = 6; i <= 10; ++i) {
    if (int32_t code = EmitDigit(i, kEanDigitBelow)) return code;
    ComplementLast(false);
  }
  if (int32_t code = AddCheckDigit(4)) return code;
  if (int32_t code = EmitByName(u"STOP", kEanNoDigit)) return code;
  return EmitAddOn();
}

void CUpcASymbology::ModuleCounts(int32_t counts[3]) const noexcept {
  const bool barsOnly = bOption(kOptionBarsOnly);
  counts[0] = barsOnly ? 95 : 113;
  counts[1] = barsOnly ? 124 : 133;
  counts[2] = barsOnly ? 151 : 160;
}

void CUpcASymbology::DrawDigit(IBarcodeCanvas* surface, IBarcodeFont* font, size_t symbol,
                               int32_t position) noexcept {
  const SymbolRecord& record = m_symbols[symbol];
  if (record.mode != kEanCheckDigit) return CEanUpcSymbology::DrawDigit(surface, font, symbol, position);
  constexpr int32_t kStopModules = 3, kQuietModules = 9, kDigitModules = 7;
  // The check digit starts at module 9 + 3 + 42 + 5 + 35 = 94, and the added 19 reach 113, the
  // right end of a symbol without add-on.
  DrawAt(surface, font, record.name, (kStopModules + kQuietModules + kDigitModules + position) * m_moduleWidth, false,
         2, 2);
}

// Tries four zero-suppression forms, told apart later by the last of the six digits. The input
// must be digits already; out is written only on success.
bool CUpcESymbology::bCompress(const char16_t d[11], char16_t out[6]) noexcept {
  auto zero = [&](int i) { return d[i - 1] == u'0'; };
  std::u16string six;
  if (!zero(6)) {
    if (!(zero(7) && zero(8) && zero(9) && zero(10) && d[10] >= u'5')) return false;
    // 01234500005 becomes 123455: the last digit, 5 to 9, stays as it is.
    six = {d[1], d[2], d[3], d[4], d[5], d[10]};
  } else if (!zero(5)) {
    if (!(zero(7) && zero(8) && zero(9) && zero(10))) return false;
    // 01234000005 becomes 123454.
    six = {d[1], d[2], d[3], d[4], d[10], u'4'};
  } else if (d[3] <= u'2') {
    if (!(zero(7) && zero(8))) return false;
    // 01210000345 becomes 123451, the closing 0, 1 or 2 being the digit moved from index 3.
    six = {d[1], d[2], d[8], d[9], d[10], d[3]};
  } else {
    if (!(zero(7) && zero(8) && zero(9))) return false;
    // 01230000045 becomes 123453.
    six = {d[1], d[2], d[3], d[9], d[10], u'3'};
  }
  std::copy(six.begin(), six.end(), out);
  return true;
}

int32_t CUpcESymbology::EncodeSymbols() noexcept {
  if (int32_t code = CheckLength(11)) return code;
  char16_t digits[11];
  for (size_t i = 0; i < 11; ++i) {
    if (!bIsDigit(m_elements[i])) return RaiseInvalid(m_elementStrings[i]);
    digits[i] = char16_t(m_elements[i].value);
  }
  char16_t six[6];
  if (!bCompress(digits, six)) {
    m_owner->SetMessage(kMsgNotCompressible);
    return kBarcodeNotCompressible;
  }
  // Computed over the full eleven digits, not the six that are drawn.
  const int32_t check = nComputeCheckDigit(11);
  m_checkDigit = char16_t(u'0' + check);
  m_owner->SetCheckValue(check);
  m_owner->AppendCheckText(std::u16string_view(&m_checkDigit, 1));
  const bool barsOnly = bOption(kOptionBarsOnly);
  if (!barsOnly)
    if (int32_t code = EmitByName(u"bs", kEanNoDigit)) return code;
  if (int32_t code = EmitByName(u"START", kEanNoDigit)) return code;
  if (digits[0] != u'0' && digits[0] != u'1') {
    m_owner->SetMessage(kMsgNumberSystem, {m_elementStrings[0]});
    return kBarcodeBadNumberSystem;
  }
  // With check digit 0 the pattern is eeeooo: system 0 reverses and complements the first three
  // digits, system 1 the last three.
  const char16_t complemented = digits[0] == u'0' ? u'e' : u'o';
  for (size_t i = 0; i < 6; ++i) {
    if (int32_t code = EmitCharacter(six[i], kEanDigitBelow)) return code;
    if (kUpcEParity[check][i] == complemented) ComplementLast(true);
  }
  if (int32_t code = EmitByName(u"ze", kEanNoDigit)) return code;
  return EmitAddOn();
}

void CUpcESymbology::ModuleCounts(int32_t counts[3]) const noexcept {
  const bool barsOnly = bOption(kOptionBarsOnly);
  // A start guard of 3, six digits of 7 and an end guard of 6 make 51; margins and add-ons add the
  // same amounts as in EAN-13.
  counts[0] = barsOnly ? 51 : 69;
  counts[1] = barsOnly ? 80 : 89;
  counts[2] = barsOnly ? 107 : 116;
}

void CUpcESymbology::DrawDigit(IBarcodeCanvas* surface, IBarcodeFont* font, size_t symbol,
                               int32_t position) noexcept {
  if (symbol == 0) {
    const char16_t system = char16_t(m_elements[0].value);
    DrawAt(surface, font, std::u16string_view(&system, 1), 0, false, 2, 2);
    // Module 69 is the full width without an add-on, 9 + 51 + 9, so the check digit ends at the
    // outer edge of the right margin.
    DrawAt(surface, font, std::u16string_view(&m_checkDigit, 1), 69 * m_moduleWidth, false, 2, 2);
    return;
  }
  CEanUpcSymbology::DrawDigit(surface, font, symbol, position);
}
