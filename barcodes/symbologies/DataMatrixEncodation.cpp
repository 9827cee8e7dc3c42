// The data codewords of a DataMatrix symbol: the six encodations, the
// look-ahead that chooses among them, the manual latches, and the end-of-data
// rules that save the last unlatch.
#include <cmath>

#include "barcodes/symbologies/DataMatrix.h"
#include "barcodes/symbologies/DataMatrixCodewords.h"
#include "barcodes/symbologies/SpecialNames.h"

namespace {

// An element of kind kElementSpecial carries its number negated, so nSpecialOf turns the sign
// before comparing with these values. 16 to 21 select an encodation; the others stand for a
// codeword that only the ASCII step writes.
enum SpecialOfDataMatrix : int32_t {
  kSpecialAscii = 16,
  kSpecialC40 = 17,
  kSpecialText = 18,
  kSpecialX12 = 19,
  kSpecialEdifact = 20,
  kSpecialBase256 = 21,
  kSpecialPad = 22,
  kSpecialStructuredAppend = 23,
  kSpecialReaderProgramming = 24,
  kSpecialMacro05 = 25,
  kSpecialMacro06 = 26,
  kSpecialEci = 27,
};

// Indexed by DataMatrixEncodation, so the order must follow that enum. Entry 0 is a filler: ASCII
// is reached by an unlatch, and the main loop never looks its latch up.
constexpr int32_t kLatches[] = {0, kLatchC40, kLatchText, kLatchX12, kLatchEdifact, kLatchBase256};
// EDIFACT packs the low six bits of values 32 to 94, which gives 32 to 63 and 0 to 30. That leaves
// 31 free to mean the unlatch.
constexpr int32_t kEdifactUnlatch = 31;
constexpr int32_t kShift2 = 1;
// Follows a kShift2 value in a C40 or Text triple and adds 128 to the character that comes next.
constexpr int32_t kUpperShiftValue = 30;

// Returns 0 for every element that is not special, so callers can compare the result without
// testing the kind first.
int32_t nSpecialOf(const TextElement& element) noexcept {
  return element.kind == kElementSpecial ? -element.value : 0;
}

// Functions exist only as ASCII codewords, so the look-ahead must end a run in front of one. The
// specials that select an encodation are not counted here.
bool bIsFunction(const TextElement& element) noexcept {
  switch (nSpecialOf(element)) {
    case kSpecialFnc1: case kSpecialPad: case kSpecialStructuredAppend: case kSpecialReaderProgramming:
    case kSpecialMacro05: case kSpecialMacro06: case kSpecialEci:
      return true;
    default:
      return false;
  }
}

bool bIsDigitElement(const TextElement& element) noexcept {
  return element.kind == kElementCharacter && element.value >= u'0' && element.value <= u'9';
}

// Such a character takes two codewords in ASCII, an upper shift and the rest, which is what the
// end-of-data test has to know.
bool bIsHighCharacter(const TextElement& element) noexcept {
  return element.kind == kElementCharacter && element.value > 127;
}

// Gives the X12 value 0 to 39, or -1 when the element has none. Digits start at 4 and letters at
// 14, so '7' is 11 and 'Z' is 39; lower case has no value.
int32_t nX12Value(const TextElement& element) noexcept {
  const int32_t v = element.value;
  if (v == 13) return 0;
  if (v == '*') return 1;
  if (v == '>') return 2;
  if (v == ' ') return 3;
  if (element.kind != kElementCharacter) return -1;
  if (v >= '0' && v <= '9') return v - '0' + 4;
  if (v >= 'A' && v <= 'Z') return v - 'A' + 14;
  return -1;
}

bool bIsX12Value(const TextElement& element) noexcept { return nX12Value(element) >= 0; }

}  // namespace

// Characters go through CharacterToByte, whose error code is passed on; the other kinds hand over
// their number as it is, which for a special is negative.
int32_t CDataMatrixSymbology::ElementValue(const TextElement& element, int32_t* value) noexcept {
  if (element.kind != kElementCharacter) {
    *value = element.value;
    return kBarcodeOk;
  }
  uint8_t byte = 0;
  if (int32_t code = CharacterToByte(&byte, element)) return code;
  *value = byte;
  return kBarcodeOk;
}

// Splits one element into its C40 or Text values, one to four of them. The basic set needs one
// value, the three shift sets need a shift (0, 1 or 2) and a value, and a byte from 128 up puts 1,
// 30 in front. Byte 233 becomes 1, 30 and then 105 ('i'): in C40 that adds 2, 9, in Text only 22.
int32_t CDataMatrixSymbology::Classify(const TextElement& element, bool text, int32_t values[4],
                                       int32_t* count) noexcept {
  int32_t v = 0;
  if (int32_t code = ElementValue(element, &v)) return code;
  *count = 0;
  if (v >= 128) {
    values[(*count)++] = kShift2;
    values[(*count)++] = kUpperShiftValue;
    v -= 128;
  }
  // C40 and Text differ only in which letter case has the one-value codes 14 to 39; the other case
  // costs a shift 3.
  const char16_t letterFirst = text ? u'a' : u'A';
  if (v == ' ') {
    values[(*count)++] = 3;
  } else if (v >= '0' && v <= '9') {
    values[(*count)++] = v - '0' + 4;
  } else if (element.kind == kElementCharacter && v >= letterFirst && v < letterFirst + 26) {
    values[(*count)++] = v - letterFirst + 14;
  } else if (element.kind != kElementCharacter || v < 32) {
    values[(*count)++] = 0;
    values[(*count)++] = v;
  } else if ((v >= 33 && v <= 47) || (v >= 58 && v <= 64) || (v >= 91 && v <= 95)) {
    values[(*count)++] = 1;
    // The three punctuation ranges are closed up into 0 to 26: '!' is 0, '/' is 14, ':' is 15, '@'
    // is 21, '[' is 22 and '_' is 26.
    values[(*count)++] = v <= 47 ? v - 33 : v <= 64 ? v - 58 + 15 : v - 91 + 22;
  } else {
    values[(*count)++] = 2;
    // C40 takes 96 to 127 straight down to 0 to 31. Text has the capitals in place of the small
    // letters, so 'A' is 1, while '{' is 27 in both.
    if (!text)
      values[(*count)++] = v - 96;
    else
      values[(*count)++] = v == 96 ? 0 : (v >= 'A' && v <= 'Z') ? v - 'A' + 1 : v - 123 + 27;
  }
  return kBarcodeOk;
}

// Tells how many data codewords would stay unused after n more, which decides whether a closing
// unlatch can be dropped. A size set by the owner is used if the data fits it; otherwise the
// smallest fitting square is assumed. With 5 codewords written and n = 1, the square of 8 applies
// and 2 are free.
int32_t CDataMatrixSymbology::FreeCodewordsAfter(int32_t n, int32_t* free) noexcept {
  const int32_t count = int32_t(m_codewords.size());
  int32_t rows = 0, columns = 0;
  m_owner->GetMatrixDimensions(&rows, &columns);
  if (rows > 0) {
    const DataMatrixSize* size = pFindDataMatrixSize(rows, columns);
    if (size && size->dataCodewords - count - n >= 0) {
      *free = size->dataCodewords - count - n;
      return kBarcodeOk;
    }
  }
  // Checked before the lookup, because nSmallestSquareCapacity answers -1 for a count that no
  // square holds.
  if (count + n <= kLargestCapacity) {
    *free = nSmallestSquareCapacity(count + n) - (count + n);
    return kBarcodeOk;
  }
  m_owner->SetMessage(kMsgDataMatrixTooLong, {DecimalText(kLargestCapacity), DecimalText(count + n)});
  return kBarcodeBadLength;
}

// Whether the elements from index on can leave EDIFACT without an unlatch. This holds only when at
// most two codewords of the symbol remain and ASCII fits the rest into them. More than two
// elements, or a failed capacity lookup, give false.
bool CDataMatrixSymbology::CanEndInAscii(size_t index) noexcept {
  const size_t r = m_elements.size() - index;
  int32_t one = 0, two = 0;
  if (FreeCodewordsAfter(1, &one) || FreeCodewordsAfter(2, &two)) return false;
  if (r == 1) {
    const TextElement& e = m_elements[index];
    // A high character needs both of the last two codewords, hence exactly two left. Another
    // element needs one, so one or two left will do.
    return bIsHighCharacter(e) ? two == 0 : one < 2;
  }
  if (r == 2) {
    const TextElement& a = m_elements[index];
    const TextElement& b = m_elements[index + 1];
    if (!bIsHighCharacter(a) && !bIsHighCharacter(b) && two == 0) return true;
    // Two digits share one ASCII codeword, so they may also end with only one codeword left.
    return bIsDigitElement(a) && bIsDigitElement(b) && one <= 1;
  }
  return false;
}

// Looks ahead from element a and adds up, for each encodation, the codewords the text would cost,
// in fractions. It stops as soon as one leads clearly, or compares rounded totals at the end of
// the data. runEnd matters to the caller for Base 256, whose field length must be known before its
// first byte.
int32_t CDataMatrixSymbology::ChooseEncodation(size_t a, int32_t current, int32_t* next, size_t* runEnd) noexcept {
  double c[6];
  if (current == kEncodationAscii) {
    // The starting counts are the price of getting there: nothing to stay, one codeword for a
    // latch from ASCII, and in the other table one to return to ASCII and two for an unlatch plus
    // a latch. Base 256 carries an extra quarter for its length.
    const double start[6] = {0, 1, 1, 1, 1, 1.25};
    std::copy(start, start + 6, c);
  } else {
    const double start[6] = {1, 2, 2, 2, 2, 2.25};
    std::copy(start, start + 6, c);
    c[current] = 0;
  }
  auto allBelow = [&](int32_t k, double margin, bool orEqual, std::initializer_list<int32_t> others) {
    for (int32_t o : others)
      if (orEqual ? !(c[k] + margin <= c[o]) : !(c[k] + margin < c[o])) return false;
    return true;
  };
  const size_t n = m_elements.size();
  *runEnd = n;
  for (size_t d = 0; a + d < n; ++d) {
    const TextElement& e = m_elements[a + d];
    // With a function at a itself nothing has been added yet and no encodation can be more than 2
    // below ASCII, so the answer is ASCII and the function reaches EncodeAsciiStep.
    if (bIsFunction(e)) {
      int32_t best = kEncodationAscii;
      double bestCount = c[kEncodationAscii];
      for (int32_t k = kEncodationC40; k <= kEncodationBase256; ++k)
        if (c[k] + 2 < bestCount) best = k, bestCount = c[k];
      *next = best;
      *runEnd = a + d;
      return kBarcodeOk;
    }
    int32_t v = 0;
    if (int32_t code = ElementValue(e, &v)) return code;
    // Digits cost half a codeword because pairs share one. Anything else first rounds up, since an
    // odd digit fills a codeword alone: three digits and a letter count 1.5, then 2 + 1 = 3.
    if (e.kind != kElementCharacter) c[kEncodationAscii] = std::ceil(c[kEncodationAscii]) + 1;
    else if (bIsDigitElement(e)) c[kEncodationAscii] += 0.5;
    else if (e.value <= 127) c[kEncodationAscii] = std::ceil(c[kEncodationAscii]) + 1;
    else c[kEncodationAscii] = std::ceil(c[kEncodationAscii]) + 2;
    for (int32_t k : {kEncodationC40, kEncodationText}) {
      int32_t values[4], count = 0;
      if (int32_t code = Classify(e, k == kEncodationText, values, &count)) return code;
      // Three values fill two codewords, so a value costs 2/3 and a shifted character 4/3. Three
      // or four values, the upper shift case, are both charged 8/3.
      c[k] += count == 1 ? 2.0 / 3 : count == 2 ? 4.0 / 3 : 8.0 / 3;
    }
    // A character that X12 or EDIFACT cannot hold is not excluded but charged heavily, so one
    // stray character can still be outweighed by a long run.
    c[kEncodationX12] += bIsX12Value(e) ? 2.0 / 3 : v >= 128 ? 13.0 / 3 : 10.0 / 3;
    c[kEncodationEdifact] += (v >= 32 && v <= 94) ? 0.75 : v < 128 ? 3.25 : 4.25;
    c[kEncodationBase256] += 1;
    // No decision before four elements are counted, so that a short stretch does not trigger a
    // latch.
    if (d < 3) continue;
    using E = DataMatrixEncodation;
    // ASCII may win with a lead of exactly one codeword; the encodations tested further down need
    // more than one over their rivals, with Base 256 against ASCII the exception.
    if (allBelow(E::kEncodationAscii, 1, true, {kEncodationC40, kEncodationText, kEncodationX12, kEncodationEdifact,
                                                kEncodationBase256})) {
      *next = kEncodationAscii;
      return kBarcodeOk;
    }
    if (c[kEncodationBase256] + 1 <= c[kEncodationAscii] ||
        allBelow(kEncodationBase256, 1, false, {kEncodationC40, kEncodationText, kEncodationX12, kEncodationEdifact})) {
      *next = kEncodationBase256;
      *runEnd = a + d;
      return kBarcodeOk;
    }
    for (int32_t k : {kEncodationEdifact, kEncodationText, kEncodationX12}) {
      bool below = true;
      for (int32_t o = 0; o < 6; ++o)
        if (o != k && !(c[k] + 1 < c[o])) below = false;
      if (below) {
        *next = k;
        return kBarcodeOk;
      }
    }
    if (allBelow(kEncodationC40, 1, false, {kEncodationAscii, kEncodationBase256, kEncodationEdifact, kEncodationText})) {
      // X12 was left out of the test above because it charges capitals and digits the same as C40,
      // so the two often run level and are compared on their own.
      if (c[kEncodationC40] < c[kEncodationX12]) {
        *next = kEncodationC40;
        return kBarcodeOk;
      }
      if (c[kEncodationC40] == c[kEncodationX12]) {
        bool terminator = false;
        for (size_t i = a; i < a + d; ++i) {
          const int32_t value = m_elements[i].value;
          // Reading element i + 1 stays in range: i is below a + d, and a + d is below n.
          if ((value == 13 || value == '*' || value == '>') && !bIsX12Value(m_elements[i + 1])) terminator = true;
        }
        *next = terminator ? kEncodationX12 : kEncodationC40;
        return kBarcodeOk;
      }
    }
  }
  // At the end of the data only whole codewords count, and ASCII wins a tie. "ABCD" from ASCII
  // costs 4 there and 1 + 8/3, rounded up to 4, in C40, so it stays in ASCII.
  for (double& count : c) count = std::ceil(count);
  *runEnd = n;
  const int32_t order[] = {kEncodationBase256, kEncodationEdifact, kEncodationText, kEncodationX12};
  bool asciiBest = true;
  for (int32_t o = 1; o < 6; ++o)
    if (!(c[0] <= c[o])) asciiBest = false;
  if (asciiBest) {
    *next = kEncodationAscii;
    return kBarcodeOk;
  }
  // Only a strict minimum is taken, so at most one encodation can pass and the order does not
  // affect the result. A tie, such as C40 with X12, falls through to C40.
  for (int32_t k : order) {
    bool below = true;
    for (int32_t o = 0; o < 6; ++o)
      if (o != k && !(c[k] < c[o])) below = false;
    if (below) {
      *next = k;
      return kBarcodeOk;
    }
  }
  *next = kEncodationC40;
  return kBarcodeOk;
}

// Writes the length and then the bytes of a Base 256 field, each one randomised. The latch must
// already be written, because the randomising depends on the position in the codeword list.
int32_t CDataMatrixSymbology::EncodeBase256Field(size_t position, size_t count) noexcept {
  auto randomised = [&](int32_t value) {
    // The position counts from 1 and is that of the codeword about to be appended. A length of 2
    // written as the second codeword gives 149 * 2 % 255 + 1 = 44, so 46 is stored.
    const int32_t p = int32_t(m_codewords.size()) + 1;
    return AppendCodeword((value + ((149 * p) % 255) + 1) % 256);
  };
  int32_t code = kBarcodeOk;
  // Lengths up to 249 take one codeword, longer ones two: 600 is written as 600 / 250 + 249 = 251
  // and 600 % 250 = 100.
  if (count < 250) {
    code = randomised(int32_t(count));
  } else {
    code = randomised(int32_t(count / 250 + 249));
    if (!code) code = randomised(int32_t(count % 250));
  }
  for (size_t i = position; !code && i < position + count && i < m_elements.size(); ++i) {
    int32_t v = 0;
    code = ElementValue(m_elements[i], &v);
    if (!code) code = randomised(v & 0xFF);
  }
  return code;
}

// Encodes one element, or two digits together, and moves position past what it took. A manual
// latch also changes current, so that the main loop calls another step next.
int32_t CDataMatrixSymbology::EncodeAsciiStep(size_t* position, int32_t* current) noexcept {
  const size_t p = *position;
  const TextElement& element = m_elements[p];
  if (bIsDigitElement(element) && p + 1 < m_elements.size() && bIsDigitElement(m_elements[p + 1])) {
    *position += 2;
    // "47" becomes 130 + 4 * 10 + 7 = 177.
    return AppendCodeword(kDigitPairs + (element.value - u'0') * 10 + (m_elements[p + 1].value - u'0'));
  }
  *position += 1;
  // An index element is a codeword given by number and goes in unchanged.
  if (element.kind == kElementIndex) return AppendCodeword(element.value);
  if (element.kind == kElementSpecial) {
    switch (nSpecialOf(element)) {
      case kSpecialFnc1: return AppendCodeword(kFnc1);
      case kSpecialPad: return AppendCodeword(kPad);
      case kSpecialStructuredAppend: return AppendCodeword(kStructuredAppend);
      case kSpecialReaderProgramming: return AppendCodeword(kReaderProgramming);
      case kSpecialMacro05: return AppendCodeword(kMacro05);
      case kSpecialMacro06: return AppendCodeword(kMacro06);
      case kSpecialEci: return AppendCodeword(kEci);
      case kSpecialC40: *current = kEncodationC40; return AppendCodeword(kLatchC40);
      case kSpecialText: *current = kEncodationText; return AppendCodeword(kLatchText);
      case kSpecialX12: *current = kEncodationX12; return AppendCodeword(kLatchX12);
      case kSpecialEdifact: *current = kEncodationEdifact; return AppendCodeword(kLatchEdifact);
      case kSpecialBase256: {
        if (int32_t code = AppendCodeword(kLatchBase256)) return code;
        // The length comes first, so the whole run up to the next special element is written here
        // in one go. The length also ends the field, so current stays ASCII and no unlatch
        // follows.
        size_t end = *position;
        while (end < m_elements.size() && m_elements[end].kind != kElementSpecial) ++end;
        const int32_t code = EncodeBase256Field(*position, end - *position);
        *position = end;
        return code;
      }
      case kSpecialAscii:
        // Selecting ASCII changes nothing at the very start and writes no codeword. Anywhere else
        // in ASCII it is reported as a character error.
        if (p == 0) return kBarcodeOk;
        [[fallthrough]];
      default:
        return RaiseCharacterError(element.kind, element.value);
    }
  }
  uint8_t byte = 0;
  if (int32_t code = CharacterToByte(&byte, element)) return code;
  // ASCII codewords are the byte plus 1, so 'A' (65) is 66. From 128 up, the upper shift comes
  // first and the rest is (byte - 128) + 1: byte 233 gives 235, 106.
  if (byte <= 127) return AppendCodeword(byte + 1);
  if (int32_t code = AppendCodeword(kUpperShift)) return code;
  return AppendCodeword(byte - 127);
}

// Takes elements until their values fill whole triples, and returns only at a triple boundary or
// at the end of a run. The main loop therefore changes encodation only where an unlatch may stand.
// At the end of the data it may give elements back by moving position, for ASCII to encode.
int32_t CDataMatrixSymbology::EncodeC40TextStep(size_t* position, int32_t* current) noexcept {
  if (bManualCodeSets() && nSpecialOf(m_elements[*position]) == kSpecialAscii) {
    *current = kEncodationAscii;
    *position += 1;
    return AppendCodeword(kUnlatch);
  }
  // At most two values wait when an element adds up to four, so six places are enough.
  int32_t pending[6], count = 0, lastCount = 0;
  while (*position < m_elements.size()) {
    // A text that returns to ASCII inside a triple: two values are filled
    // with a shift 1; a lone value of one character goes back to ASCII.
    if (count > 0 && bManualCodeSets() && nSpecialOf(m_elements[*position]) == kSpecialAscii) {
      // The element before is written again, this time in ASCII after the unlatch. The digit
      // pairing cannot run on, because the element behind it is the ASCII special.
      if (count == 1 && lastCount == 1) {
        size_t back = *position - 1;
        int32_t ascii = kEncodationAscii;
        if (int32_t code = AppendCodeword(kUnlatch)) return code;
        if (int32_t code = EncodeAsciiStep(&back, &ascii)) return code;
        *position = back + 1;  // past the ASCII element
        *current = kEncodationAscii;
        return kBarcodeOk;
      }
      while (count < 3) pending[count++] = 0;
      const int32_t packed = 1600 * pending[0] + 40 * pending[1] + pending[2] + 1;
      if (int32_t code = AppendCodeword(packed >> 8)) return code;
      // Neither position nor current is changed here, so the next call meets the same ASCII
      // special at a triple boundary and writes the unlatch.
      return AppendCodeword(packed & 0xFF);
    }
    int32_t values[4], n = 0;
    if (int32_t code = Classify(m_elements[*position], *current == kEncodationText, values, &n)) return code;
    *position += 1;
    lastCount = n;
    for (int32_t i = 0; i < n; ++i) pending[count++] = values[i];
    while (count >= 3) {
      // Three values of 0 to 39 go into 16 bits. "ABC" in C40 is 14, 15, 16, packed as 22400 + 600
      // + 16 + 1 = 23017, or 89 and 233. The largest sum is 64000, whose high byte is 250, so a
      // pair never begins with the unlatch 254.
      const int32_t packed = 1600 * pending[0] + 40 * pending[1] + pending[2] + 1;
      if (int32_t code = AppendCodeword(packed >> 8)) return code;
      if (int32_t code = AppendCodeword(packed & 0xFF)) return code;
      count -= 3;
      for (int32_t i = 0; i < count; ++i) pending[i] = pending[i + 3];
    }
    if (count == 0) return kBarcodeOk;
  }
  // The end of the elements with values pending.
  int32_t free = 0;
  if (count == 2) {
    if (int32_t code = FreeCodewordsAfter(2, &free)) return code;
    *current = kEncodationAscii;
    // When the last pair exactly fills the symbol, a shift 1 completes the triple and no unlatch
    // is needed. Otherwise the waiting elements are given back: one if it was a shifted '!' (1,
    // 0), two if they were 'A' and 'B' (14, 15).
    if (free == 0) {
      const int32_t packed = 1600 * pending[0] + 40 * pending[1] + 0 + 1;
      if (int32_t code = AppendCodeword(packed >> 8)) return code;
      return AppendCodeword(packed & 0xFF);
    }
    *position -= pending[0] <= 2 ? 1 : 2;
    return AppendCodeword(kUnlatch);
  }
  // For a lone value the last element goes back to ASCII. If exactly one codeword is left it
  // belongs to that element, and the unlatch is left out.
  if (int32_t code = FreeCodewordsAfter(1, &free)) return code;
  *current = kEncodationAscii;
  *position -= 1;
  return free == 0 ? kBarcodeOk : AppendCodeword(kUnlatch);
}

// Encodes exactly three elements or none. With fewer, position stays put and the elements are left
// to ASCII after the return.
int32_t CDataMatrixSymbology::EncodeX12Step(size_t* position, int32_t* current) noexcept {
  if (bManualCodeSets() && nSpecialOf(m_elements[*position]) == kSpecialAscii) {
    *current = kEncodationAscii;
    *position += 1;
    return AppendCodeword(kUnlatch);
  }
  int32_t values[3], taken = 0;
  while (taken < 3 && *position + size_t(taken) < m_elements.size() &&
         bIsX12Value(m_elements[*position + size_t(taken)])) {
    values[taken] = nX12Value(m_elements[*position + size_t(taken)]);
    ++taken;
  }
  if (taken == 3) {
    *position += 3;
    const int32_t packed = 1600 * values[0] + 40 * values[1] + values[2] + 1;
    if (int32_t code = AppendCodeword(packed >> 8)) return code;
    return AppendCodeword(packed & 0xFF);
  }
  const bool atEnd = *position + size_t(taken) >= m_elements.size();
  // With manual code sets the run is not cut short silently: within the data it must come in whole
  // triples, and the element that breaks one is named in the error.
  if (!atEnd && bManualCodeSets()) {
    m_owner->SetMessage(kMsgManualSetC, {m_elementStrings[*position + size_t(taken)], u"X12"});
    return kBarcodeInvalidCharacter;
  }
  *current = kEncodationAscii;
  int32_t free = 0;
  if (atEnd && taken == 1) {
    if (int32_t code = FreeCodewordsAfter(1, &free)) return code;
    if (free == 0) return kBarcodeOk;  // the element goes into the last codeword
  }
  return AppendCodeword(kUnlatch);
}

// Packs up to four elements of six bits into three codewords. A shorter group is closed by the
// unlatch value, unless the data ends where ASCII can finish without one.
int32_t CDataMatrixSymbology::EncodeEdifactStep(size_t* position, int32_t* current) noexcept {
  int32_t values[4] = {}, taken = 0;
  while (taken < 4 && *position < m_elements.size()) {
    int32_t v = 0;
    if (int32_t code = ElementValue(m_elements[*position], &v)) return code;
    // The bounds also protect the unlatch: 95 & 63 would be 31.
    if (v < 32 || v > 94) break;
    values[taken++] = v & 63;
    *position += 1;
  }
  if (taken < 4) {
    if (*position >= m_elements.size()) {
      // The elements already taken are given back, and the main loop encodes them in ASCII.
      if (CanEndInAscii(*position - size_t(taken))) {
        *position -= size_t(taken);
        *current = kEncodationAscii;
        return kBarcodeOk;
      }
    } else if (bManualCodeSets()) {
      // Only the ASCII special may end a manual EDIFACT run. It is consumed here, because the
      // unlatch below does its work.
      if (nSpecialOf(m_elements[*position]) != kSpecialAscii) {
        m_owner->SetMessage(kMsgManualSetC, {m_elementStrings[*position], u"EDIFACT"});
        return kBarcodeInvalidCharacter;
      }
      *position += 1;
    }
    values[taken] = kEdifactUnlatch;
    *current = kEncodationAscii;
  }
  const uint32_t group = uint32_t(values[0]) << 18 | uint32_t(values[1]) << 12 | uint32_t(values[2]) << 6 | uint32_t(values[3]);
  // The unlatch counts as one more six-bit value and only the bytes it reaches are written. "A"
  // gives 1, 31 and two bytes, 5 and 240; "AB" gives 1, 2, 31 and three, 4, 39 and 192.
  const int32_t bytes = taken == 4 ? 3 : std::min(taken + 1, 3);
  for (int32_t i = 0; i < bytes; ++i)
    if (int32_t code = AppendCodeword(int32_t(group >> (16 - 8 * i)) & 0xFF)) return code;
  return kBarcodeOk;
}

// Turns m_elements into m_codewords and then has the symbol size chosen. Each pass picks an
// encodation, unless the text selects it by hand, writes the unlatch and latch for a change, and
// runs one step, which advances p and may set current back to ASCII. The first error code ends the
// work.
int32_t CDataMatrixSymbology::EncodeDataCodewords() noexcept {
  m_codewords.clear();
  m_codewords.reserve(kBufferSize);
  const bool manual = bManualCodeSets();
  size_t p = 0;
  int32_t current = kEncodationAscii;
  bool forceAscii = false;
  while (p < m_elements.size()) {
    size_t runEnd = m_elements.size();
    if (!manual) {
      int32_t next = kEncodationAscii;
      if (forceAscii) {
        next = kEncodationAscii;
      } else if (int32_t code = ChooseEncodation(p, current, &next, &runEnd)) {
        return code;
      }
      if (next == kEncodationBase256) {
        // The look-ahead stops as soon as Base 256 leads, usually well before the run ends. It is
        // repeated from there, so that one field with one length covers the stretch instead of a
        // latch and length for each piece.
        while (runEnd < m_elements.size()) {
          int32_t further = kEncodationAscii;
          size_t end = runEnd;
          if (int32_t code = ChooseEncodation(runEnd, kEncodationBase256, &further, &end)) return code;
          if (further != kEncodationBase256 || end <= runEnd) break;
          runEnd = end;
        }
        if (runEnd <= p) next = kEncodationAscii;
      }
      if (next != current) {
        int32_t code = kBarcodeOk;
        // A change between two encodations passes through ASCII, so the old one is closed before
        // the new latch. Base 256 needs no closing, as its length ends it.
        if (current == kEncodationC40 || current == kEncodationText || current == kEncodationX12)
          code = AppendCodeword(kUnlatch);
        else if (current == kEncodationEdifact && !CanEndInAscii(p))
          code = AppendCodeword(124);  // a lone unlatch at a group boundary
        if (!code && next != kEncodationAscii) code = AppendCodeword(kLatches[next]);
        if (code) return code;
        current = next;
      }
    }
    // Lasts for one pass only. Without it the look-ahead could pick the encodation that has just
    // given the same elements back, and the loop would not advance.
    forceAscii = false;
    const size_t before = p;
    const int32_t was = current;
    int32_t code = kBarcodeOk;
    switch (current) {
      case kEncodationAscii: code = EncodeAsciiStep(&p, &current); break;
      case kEncodationC40:
      case kEncodationText: code = EncodeC40TextStep(&p, &current); break;
      case kEncodationX12: code = EncodeX12Step(&p, &current); break;
      case kEncodationEdifact: code = EncodeEdifactStep(&p, &current); break;
      default:
        code = EncodeBase256Field(p, runEnd - p);
        // The field took the whole run, and the reader is back in ASCII after its last byte.
        p = runEnd;
        current = kEncodationAscii;
    }
    if (code) return code;
    // A run that gave up without taking an element goes on in ASCII.
    if (p <= before && was != kEncodationAscii) forceAscii = true;
  }
  // Must come before the closing unlatch, which is written only if the chosen size has a data
  // codeword left for it.
  if (int32_t code = ChooseSymbolSize()) return code;
  // The unlatch of a run still open at the end, when room is left for it.
  if (current != kEncodationAscii && current != kEncodationBase256 &&
      m_codewords.size() < size_t(m_size->dataCodewords)) {
    // EDIFACT has its own unlatch: the six bits of 31 at the top of a byte, 31 << 2 = 124.
    if (current == kEncodationEdifact)
      m_codewords.push_back(124);
    else
      m_codewords.push_back(kUnlatch);
  }
  return kBarcodeOk;
}
