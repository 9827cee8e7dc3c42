/*
 * Turns the elements of a Code 128 text into symbol values, and turns bar patterns back into
 * names. EncodeSymbols takes one of two routes: automatic, where look-ahead over the elements
 * picks the code sets and inserts the switches, or manual, where starts and switches come from the
 * text itself. Both routes carry the current set in a local variable and end in Finish, which
 * computes the check over m_symbols and so has to run after the last data symbol. GS1-128 hooks
 * its FNC1 in through the virtual EmitStart and parses the same elements a second time to build
 * the printed text.
 */
#include "barcodes/symbologies/Code128.h"

#include "barcodes/symbologies/SpecialNames.h"

namespace {

// The character table by value, named by the set A characters.
constexpr NamedPattern kCode128Table[] = {
    {u" ", u"nnbnnbbnnbb"},
    {u"!", u"nnbbnnbnnbb"},
    {u"\"", u"nnbbnnbbnnb"},
    {u"#", u"nbbnbbnnbbb"},
    {u"$", u"nbbnbbbnnbb"},
    {u"%", u"nbbbnbbnnbb"},
    {u"&", u"nbbnnbbnbbb"},
    {u"'", u"nbbnnbbbnbb"},
    {u"(", u"nbbbnnbbnbb"},
    {u")", u"nnbbnbbnbbb"},
    {u"*", u"nnbbnbbbnbb"},
    {u"+", u"nnbbbnbbnbb"},
    {u",", u"nbnnbbnnnbb"},
    {u"-", u"nbbnnbnnnbb"},
    {u".", u"nbbnnbbnnnb"},
    {u"/", u"nbnnnbbnnbb"},
    {u"0", u"nbbnnnbnnbb"},
    {u"1", u"nbbnnnbbnnb"},
    {u"2", u"nnbbnnnbbnb"},
    {u"3", u"nnbbnbnnnbb"},
    {u"4", u"nnbbnbbnnnb"},
    {u"5", u"nnbnnnbbnbb"},
    {u"6", u"nnbbnnnbnbb"},
    {u"7", u"nnnbnnbnnnb"},
    {u"8", u"nnnbnbbnnbb"},
    {u"9", u"nnnbbnbnnbb"},
    {u":", u"nnnbbnbbnnb"},
    {u";", u"nnnbnnbbnbb"},
    {u"<", u"nnnbbnnbnbb"},
    {u"=", u"nnnbbnnbbnb"},
    {u">", u"nnbnnbnnbbb"},
    {u"?", u"nnbnnbbbnnb"},
    {u"@", u"nnbbbnnbnnb"},
    {u"A", u"nbnbbbnnbbb"},
    {u"B", u"nbbbnbnnbbb"},
    {u"C", u"nbbbnbbbnnb"},
    {u"D", u"nbnnbbbnbbb"},
    {u"E", u"nbbbnnbnbbb"},
    {u"F", u"nbbbnnbbbnb"},
    {u"G", u"nnbnbbbnbbb"},
    {u"H", u"nnbbbnbnbbb"},
    {u"I", u"nnbbbnbbbnb"},
    {u"J", u"nbnnbnnnbbb"},
    {u"K", u"nbnnbbbnnnb"},
    {u"L", u"nbbbnnbnnnb"},
    {u"M", u"nbnnnbnnbbb"},
    {u"N", u"nbnnnbbbnnb"},
    {u"O", u"nbbbnnnbnnb"},
    {u"P", u"nnnbnnnbnnb"},
    {u"Q", u"nnbnbbbnnnb"},
    {u"R", u"nnbbbnbnnnb"},
    {u"S", u"nnbnnnbnbbb"},
    {u"T", u"nnbnnnbbbnb"},
    {u"U", u"nnbnnnbnnnb"},
    {u"V", u"nnnbnbnnbbb"},
    {u"W", u"nnnbnbbbnnb"},
    {u"X", u"nnnbbbnbnnb"},
    {u"Y", u"nnnbnnbnbbb"},
    {u"Z", u"nnnbnnbbbnb"},
    {u"[", u"nnnbbbnnbnb"},
    {u"\\", u"nnnbnnnnbnb"},
    {u"]", u"nnbbnbbbbnb"},
    {u"^", u"nnnnbbbnbnb"},
    {u"_", u"nbnbbnnbbbb"},
    {u"NUL", u"nbnbbbbnnbb"},
    {u"\x01" u"", u"nbbnbnnbbbb"},
    {u"\x02" u"", u"nbbnbbbbnnb"},
    {u"\x03" u"", u"nbbbbnbnnbb"},
    {u"\x04" u"", u"nbbbbnbbnnb"},
    {u"\x05" u"", u"nbnnbbnbbbb"},
    {u"\x06" u"", u"nbnnbbbbnbb"},
    {u"\x07" u"", u"nbbnnbnbbbb"},
    {u"\x08" u"", u"nbbnnbbbbnb"},
    {u"\x09" u"", u"nbbbbnnbnbb"},
    {u"\x0a" u"", u"nbbbbnnbbnb"},
    {u"\x0b" u"", u"nnbbbbnbbnb"},
    {u"\x0c" u"", u"nnbbnbnbbbb"},
    {u"\x0d" u"", u"nnnnbnnnbnb"},
    {u"\x0e" u"", u"nnbbbbnbnbb"},
    {u"\x0f" u"", u"nbbbnnnnbnb"},
    {u"\x10" u"", u"nbnbbnnnnbb"},
    {u"\x11" u"", u"nbbnbnnnnbb"},
    {u"\x12" u"", u"nbbnbbnnnnb"},
    {u"\x13" u"", u"nbnnnnbbnbb"},
    {u"\x14" u"", u"nbbnnnnbnbb"},
    {u"\x15" u"", u"nbbnnnnbbnb"},
    {u"\x16" u"", u"nnnnbnbbnbb"},
    {u"\x17" u"", u"nnnnbbnbnbb"},
    {u"\x18" u"", u"nnnnbbnbbnb"},
    {u"\x19" u"", u"nnbnnbnnnnb"},
    {u"\x1a" u"", u"nnbnnnnbnnb"},
    {u"\x1b" u"", u"nnnnbnnbnnb"},
    {u"\x1c" u"", u"nbnbnnnnbbb"},
    {u"\x1d" u"", u"nbnbbbnnnnb"},
    {u"\x1e" u"", u"nbbbnbnnnnb"},
    {u"\x1f" u"", u"nbnnnnbnbbb"},
    {u"FNC3", u"nbnnnnbbbnb"},
    {u"FNC2", u"nnnnbnbnbbb"},
    {u"SHIFT", u"nnnnbnbbbnb"},
    {u"CODE C", u"nbnnnbnnnnb"},
    {u"CODE B", u"nbnnnnbnnnb"},
    {u"FNC4", u"nnnbnbnnnnb"},
    {u"FNC1", u"nnnnbnbnnnb"},
    {u"START A", u"nnbnbbbbnbb"},
    {u"START B", u"nnbnbbnbbbb"},
    {u"START C", u"nnbnbbnnnbb"},
    {u"STOP", u"nnbbbnnnbnbnn"},};
// The row number is the symbol value, so rows must not be added, dropped or moved: IndexInCodeSet,
// Finish and NameOfPattern all take the position as the value.
static_assert(sizeof(kCode128Table) / sizeof(kCode128Table[0]) == 107);

// Names of values 96 to 106 in set B, indexed by value - 96. A value changes its meaning with the
// set: 100 is FNC4 here but CODE B in sets A and C.
constexpr std::u16string_view kSetBControls[] = {u"FNC3", u"FNC2", u"SHIFT", u"CODE C", u"FNC4", u"CODE A",
                                                 u"FNC1", u"START A", u"START B", u"START C", u"STOP"};
// Names of values 100 to 106 in set C, indexed by value - 100; the values below are the digit
// pairs 00 to 99.
constexpr std::u16string_view kSetCControls[] = {u"CODE B", u"CODE A", u"FNC1", u"START A", u"START B", u"START C",
                                                 u"STOP"};
// Keeps the check within 0 to 102, below the starts at 103 to 105 and STOP at 106.
constexpr int32_t kCheckModulus = 103;

// The kind is tested first because value holds something else for specials and indexes: a negated
// code or a raw symbol value.
bool bIsDigitElement(const TextElement& element) noexcept {
  return element.kind == kElementCharacter && element.value >= u'0' && element.value <= u'9';
}

// The name of a value in a code set.
std::u16string SetName(int32_t set, int32_t value) {
  // The caller has to keep value within 0 to 106; the control name arrays end there.
  if (set == kSetB) {
    // Value 33 gives character 65, "A"; value 95 gives character 127.
    if (value < 96) return std::u16string(1, char16_t(32 + value));
    return std::u16string(kSetBControls[value - 96]);
  }
  if (set == kSetC) {
    // The leading zero stays, so value 7 is named "07".
    if (value < 100) return std::u16string{char16_t(u'0' + value / 10), char16_t(u'0' + value % 10)};
    return std::u16string(kSetCControls[value - 100]);
  }
  return std::u16string(kCode128Table[value].name);
}

// Gives the set in force after the named symbol. START and CODE names count alike; any other name
// gives kSetNone, which the callers take as "no change".
int32_t SetOfSwitch(std::u16string_view name) noexcept {
  if (name == u"CODE A" || name == u"START A") return kSetA;
  if (name == u"CODE B" || name == u"START B") return kSetB;
  if (name == u"CODE C" || name == u"START C") return kSetC;
  return kSetNone;
}

// Both name arrays are indexed by CodeSet; the empty first entry stands in for kSetNone.
constexpr std::u16string_view kSwitchNames[] = {u"", u"CODE A", u"CODE B", u"CODE C"};
constexpr std::u16string_view kStartNames[] = {u"", u"START A", u"START B", u"START C"};

// One row covers a range of identifiers with the same layout. The number of digits is part of the
// key, because the value alone loses leading zeros: 1 with two digits is "01". The length counts
// the data after the identifier, without the extra digit.
struct ApplicationIdentifier {
  int32_t first, last;  // value range
  int32_t digits;
  int32_t length;       // 0: variable, up to FNC1 or the end
  bool extraDigit;      // one more digit belongs to the identifier
};

// Identifiers are matched shortest first, so no row may begin with the digits of a shorter row.
// "310" is reachable because "31" has no row of its own.
constexpr ApplicationIdentifier kIdentifiers[] = {
    {0, 0, 2, 18, false},      {1, 2, 2, 14, false},      {10, 10, 2, 0, false},     {11, 11, 2, 6, false},
    {13, 13, 2, 6, false},     {15, 15, 2, 6, false},     {17, 17, 2, 6, false},     {20, 20, 2, 2, false},
    {21, 22, 2, 0, false},     {23, 23, 2, 0, true},      {30, 30, 2, 0, false},     {37, 37, 2, 0, false},
    {90, 99, 2, 0, false},     {240, 240, 3, 0, false},   {250, 250, 3, 0, false},   {310, 316, 3, 6, true},
    {320, 336, 3, 6, true},    {340, 356, 3, 6, true},    {360, 369, 3, 6, true},    {400, 400, 3, 0, false},
    {410, 412, 3, 13, false},  {420, 421, 3, 0, false},   {8001, 8001, 4, 14, false}, {8002, 8004, 4, 0, false},
    {8005, 8005, 4, 6, false}, {8100, 8100, 4, 6, false}, {8101, 8101, 4, 10, false}, {8102, 8102, 4, 2, false},
};

// The result points into the constant table and is not to be freed; null means that no identifier
// of exactly this many digits has the value.
const ApplicationIdentifier* pFindIdentifier(int32_t value, int32_t digits) noexcept {
  for (const ApplicationIdentifier& identifier : kIdentifiers)
    if (identifier.digits == digits && value >= identifier.first && value <= identifier.last) return &identifier;
  return nullptr;
}

bool bIsDigitCharacter(char16_t c) noexcept { return c >= u'0' && c <= u'9'; }

}  // namespace

std::span<const NamedPattern> CCode128Symbology::CharacterTable() const noexcept { return kCode128Table; }

// Writes *value only when it returns true. Set A maps "A" to 65 - 32 = 33 and character 1 to 1 +
// 64 = 65; set C maps "42" to 42.
bool CCode128Symbology::IndexInCodeSet(std::u16string_view name, int32_t set, int32_t* value) noexcept {
  if (set < kSetA || set > kSetC || name.empty()) return false;
  // Characters and digit pairs by their code; control names by table.
  if (set == kSetA && name.size() == 1 && name[0] >= 1 && name[0] <= 95) {
    *value = name[0] >= 32 ? name[0] - 32 : name[0] + 64;
    return true;
  }
  if (set == kSetB && name.size() == 1 && name[0] >= 32 && name[0] <= 127) {
    *value = name[0] - 32;
    return true;
  }
  if (set == kSetC && name.size() == 2 && name[0] >= u'0' && name[0] <= u'9' && name[1] >= u'0' && name[1] <= u'9') {
    *value = (name[0] - u'0') * 10 + (name[1] - u'0');
    return true;
  }
  // The shortest control name is "NUL" with three characters, so a shorter name that got this far
  // is not in the set.
  if (name.size() < 3) return false;
  // The first value that can carry a control name: NUL is 64 in set A, FNC3 is 96 in set B, CODE B
  // is 100 in set C.
  const int32_t first = set == kSetA ? 64 : set == kSetB ? 96 : 100;
  for (int32_t v = first; v < 107; ++v)
    if (SetName(set, v) == name) {
      *value = v;
      return true;
    }
  return false;
}

// Emits a symbol by its name in the given set. Without a valid set the value would be ambiguous,
// so that case gets an error of its own instead of "invalid character".
int32_t CCode128Symbology::EmitInCodeSet(int32_t set, std::u16string_view name) noexcept {
  if (set < kSetA || set > kSetC) {
    m_owner->SetMessage(kMsgNotReady, {name});
    return kBarcodeNotReady;
  }
  int32_t value = 0;
  if (!IndexInCodeSet(name, set, &value)) return RaiseInvalid(name);
  return EmitIndex(value);
}

// Gives the key that IndexInCodeSet looks up. Specials store their code negated, hence the minus
// sign. Index elements have no name and are handled before this is called.
std::u16string CCode128Symbology::ElementName(size_t index) const {
  const TextElement& element = m_elements[index];
  if (element.kind == kElementSpecial) return std::u16string(SpecialName(-element.value));
  return std::u16string(1, char16_t(element.value));
}

// Counts the consecutive digit elements from start on; 0 when start is not a digit or lies past
// the end.
size_t CCode128Symbology::nDigitRun(size_t start) const noexcept {
  size_t end = start;
  while (end < m_elements.size() && bIsDigitElement(m_elements[end])) ++end;
  return end - start;
}

// Looks ahead from start and strikes out the sets that cannot hold an element, until one set is
// left, a digit run worth set C appears, or the elements end. "ab" gives set B at its first
// letter; "AB" fits both A and B to the end and gives A unless B is preferred. kSetNone means that
// an element fits no set.
int32_t CCode128Symbology::ChooseCodeSet(size_t start, int32_t preferred) const {
  // An empty text still needs a start symbol, and this check also keeps the next line from reading
  // m_elements[start].
  if (m_elements.empty()) return kSetA;
  // A raw symbol value fits any set, so there is no reason to leave the current one.
  if (m_elements[start].kind == kElementIndex) return preferred != kSetNone ? preferred : kSetA;
  bool inA = true, inB = true, inC = true;
  int32_t value = 0;
  bool decideC = false;
  for (size_t i = start; i < m_elements.size(); ++i) {
    if (m_elements[i].kind == kElementIndex) continue;
    const size_t run = nDigitRun(i);
    // The same thresholds as in EncodeAutomatic: at the start or in set C a pair is enough, while
    // from A or B it takes an even run of at least four. The two places have to agree, or a set
    // would be chosen that the main loop does not use.
    if (((preferred == kSetNone || preferred == kSetC) && run >= 2) ||
        ((preferred == kSetA || preferred == kSetB) && run >= 4 && run % 2 == 0)) {
      decideC = true;
      break;
    }
    const std::u16string name = ElementName(i);
    inA = inA && IndexInCodeSet(name, kSetA, &value);
    inB = inB && IndexInCodeSet(name, kSetB, &value);
    inC = inC && IndexInCodeSet(name, kSetC, &value);
    // As soon as one set remains there is nothing left to weigh; later elements get their own
    // switch.
    if (inA && !inB && !inC) return kSetA;
    if (inB && !inA && !inC) return kSetB;
    // With A and B both out, only set C can still hold what was seen so far.
    if (!inA && !inB) return inC ? kSetC : kSetNone;
    // The symbol changes the set, so the elements behind it say nothing about the set needed here.
    if (m_elements[i].kind == kElementSpecial && name.substr(0, 4) == u"CODE") break;
  }
  if (decideC) {
    // Set C is still possible only if everything before the digit run fits it too, for example
    // FNC1 followed by "12". In "A12" the letter rules it out and the result is A.
    if (inC) return kSetC;
    if (preferred == kSetB && inB) return kSetB;
    // At least one of A and B is still possible here, because the loop returns when both are out.
    return inA ? kSetA : kSetB;
  }
  if (preferred == kSetB && inB) return kSetB;
  if (preferred == kSetC && inC) return kSetC;
  if (inA) return kSetA;
  return inB ? kSetB : kSetNone;
}

// Virtual so that GS1-128 can add its FNC1. Only the automatic route calls it; the nonzero result
// for a bad set is passed on as an error.
int32_t CCode128Symbology::EmitStart(int32_t set) noexcept {
  if (set < kSetA || set > kSetC) return -1;
  return EmitByName(kStartNames[set]);
}

// Emits one element, preceded by a switch symbol if the current set lacks it, and keeps *set up to
// date. In set A, "a" becomes CODE B followed by value 65.
int32_t CCode128Symbology::EncodeElement(size_t index, int32_t* set) noexcept {
  const TextElement& element = m_elements[index];
  if (element.kind == kElementIndex) return EmitIndex(element.value);
  const std::u16string name = ElementName(index);
  int32_t value = 0;
  if (!IndexInCodeSet(name, *set, &value)) {
    const int32_t next = ChooseCodeSet(index, *set);
    if (next == kSetNone) return RaiseInvalid(name);
    int32_t switchValue = 0;
    // The switch is looked up in the old set, since that is the set in which it will be read. A
    // set has no switch to itself, so choosing the current set again ends here as an error.
    if (!IndexInCodeSet(kSwitchNames[next], *set, &switchValue)) {
      m_owner->SetMessage(kMsgNoSwitch);
      return kBarcodeNoSwitch;
    }
    if (int32_t code = EmitIndex(switchValue)) return code;
    *set = next;
    // The value found has to belong to the new set, so the lookup is repeated after the switch.
    if (!IndexInCodeSet(name, *set, &value)) return RaiseInvalid(name);
  }
  if (int32_t code = EmitIndex(value)) return code;
  // A switch written in the text has been emitted like any other symbol; from here on the elements
  // are read in its set.
  if (element.kind == kElementSpecial && SetOfSwitch(name) != kSetNone) *set = SetOfSwitch(name);
  return kBarcodeOk;
}

// Adds the check symbol and STOP. The start counts once and each later symbol is weighted by its
// position: START B (104) and "A" (33) give 104 + 33 = 137, and 137 % 103 = 34.
int32_t CCode128Symbology::Finish(int32_t set) noexcept {
  // An open-ended symbol gets neither check nor STOP, and no check value is reported.
  if (bOption(kOptionOpenEnd)) return kBarcodeOk;
  // The sum is 64 bits wide because the position weights make it grow with the square of the
  // length.
  int64_t sum = m_symbols.empty() ? 0 : m_symbols[0].value;
  for (size_t i = 1; i < m_symbols.size(); ++i) sum += int64_t(i) * m_symbols[i].value;
  const int32_t check = int32_t(sum % kCheckModulus);
  m_owner->SetCheckValue(check);
  // The check is reported under its set A name, whatever set is in force: 34 appears as "B".
  m_owner->AppendCheckText(kCode128Table[check].name);
  // Emitted after the sum is complete, so the check does not count itself.
  if (int32_t code = EmitIndex(check)) return code;
  return EmitInCodeSet(set, u"STOP");
}

// Picks the start set, then alternates between digit pairs in set C and single elements through
// EncodeElement. "A12345" becomes START A, "A", "1", CODE C, "23", "45".
int32_t CCode128Symbology::EncodeAutomatic() noexcept {
  size_t i = 0;
  int32_t set = kSetNone;
  if (!m_elements.empty() && m_elements[0].kind == kElementSpecial) {
    const std::u16string name = ElementName(0);
    // A START special at the head of the text overrides the choice. It is skipped in the loop
    // because EmitStart writes it.
    if (name.substr(0, 5) == u"START" && SetOfSwitch(name) != kSetNone) {
      set = SetOfSwitch(name);
      i = 1;
    }
  }
  if (set == kSetNone) set = ChooseCodeSet(0, kSetNone);
  if (set == kSetNone) return RaiseInvalid(m_elementStrings.empty() ? u"" : m_elementStrings[0]);
  if (int32_t code = EmitStart(set)) return code;
  while (i < m_elements.size()) {
    const size_t run = bIsDigitElement(m_elements[i]) ? nDigitRun(i) : 0;
    // From A or B, four digits cost CODE C plus two pairs, three symbols instead of four; two
    // digits would gain nothing. An odd run waits one step: its first digit goes out singly and
    // the rest is then even.
    if (run > 0 && ((set == kSetC && run >= 2) || (set != kSetC && run >= 4 && run % 2 == 0))) {
      if (set != kSetC) {
        if (int32_t code = EmitInCodeSet(set, u"CODE C")) return code;
        set = kSetC;
      }
      // The division drops an odd last digit. In "12345" the 5 stays behind, and EncodeElement
      // leaves set C for it on the next pass.
      for (size_t pair = 0; pair < run / 2; ++pair, i += 2)
        if (int32_t code = EmitIndex((m_elements[i].value - u'0') * 10 + (m_elements[i + 1].value - u'0')))
          return code;
      continue;
    }
    if (int32_t code = EncodeElement(i, &set)) return code;
    ++i;
  }
  return Finish(set);
}

// Encodes exactly what the text says and inserts no start and no switch. Set A is only assumed
// until the first START; the START names have the same value in all three sets, so that does not
// affect them.
int32_t CCode128Symbology::EncodeManual() noexcept {
  if (m_elements.empty()) return kBarcodeTooShort;
  int32_t set = kSetA;
  for (size_t i = 0; i < m_elements.size(); ++i) {
    const TextElement& element = m_elements[i];
    int32_t code = kBarcodeOk;
    if (element.kind == kElementSpecial) {
      const std::u16string name = ElementName(i);
      code = EmitInCodeSet(set, name);
      // The switch itself is read in the old set, so the set changes only after it was emitted.
      if (code == kBarcodeOk && SetOfSwitch(name) != kSetNone) set = SetOfSwitch(name);
    } else if (element.kind == kElementIndex) {
      code = EmitIndex(element.value);
    } else if (set != kSetC) {
      // In sets A and B one character is one symbol; a character outside the set is an error here,
      // not a cause to switch.
      code = EmitInCodeSet(set, ElementName(i));
    } else if (i + 1 >= m_elements.size()) {
      // Set C consumes two elements at a time, so a lone last character cannot be written. This
      // test also protects the access to i + 1 in the branches below.
      m_owner->SetMessage(kMsgManualSetC, {m_elementStrings[i], u"CODE C"});
      code = kBarcodeInvalidCharacter;
    } else if (!bIsDigitElement(element) || !bIsDigitElement(m_elements[i + 1])) {
      m_owner->SetMessage(kMsgManualSetC, {m_elementStrings[i] + m_elementStrings[i + 1], u"CODE C"});
      code = kBarcodeInvalidCharacter;
    } else {
      code = EmitIndex((element.value - u'0') * 10 + (m_elements[i + 1].value - u'0'));
      // The second digit of the pair is used up as well.
      ++i;
    }
    if (code) return code;
  }
  return Finish(set);
}

int32_t CCode128Symbology::EncodeSymbols() noexcept {
  return bManualCodeSets() ? EncodeManual() : EncodeAutomatic();
}

// Names one pattern in the set that the earlier patterns left in force. m_readSet carries over
// between calls, so patterns have to arrive in symbol order: after CODE C, value 33 reads as "33"
// and no longer as "A". An unknown pattern gives an empty name and leaves the set alone.
std::u16string CCode128Symbology::NameOfPattern(std::u16string_view pattern) noexcept {
  int32_t value = -1;
  for (int32_t v = 0; v < 107; ++v)
    if (kCode128Table[v].pattern == pattern) value = v;
  if (value < 0) return {};
  std::u16string name = SetName(m_readSet == kSetNone ? kSetA : m_readSet, value);
  // kSetNone is 0, so names that do not switch leave m_readSet as it is.
  if (int32_t next = SetOfSwitch(name)) m_readSet = next;
  return name;
}

// FNC1 directly follows the start and is a symbol like the others, so it enters the check sum with
// weight 1.
int32_t CGs1128Symbology::EmitStart(int32_t set) noexcept {
  if (int32_t code = CCode128Symbology::EmitStart(set)) return code;
  return EmitByName(u"FNC1");
}

// Flattens the elements to one string, then cuts it into identifier and data. "01", fourteen
// digits, "10" and "AB" come out as "(01)", the digits, "(10)AB". On false, *text may hold the
// groups read so far and is not to be used.
bool CGs1128Symbology::bApplicationIdentifierText(std::u16string* text) const {
  // The data characters, with FNC1 kept as a field end (0).
  std::u16string data;
  for (const TextElement& element : m_elements) {
    if (element.kind == kElementCharacter) {
      data += char16_t(element.value);
      continue;
    }
    const int32_t code = -element.value;
    if (element.kind != kElementSpecial) return false;
    // These specials only steer the code sets and carry no data, so they leave no trace in the
    // text.
    if (code >= kSpecialCodeA && code <= kSpecialStartC) continue;
    if (code != kSpecialFnc1) return false;
    data += char16_t(0);
  }
  text->clear();
  size_t i = 0;
  while (i < data.size()) {
    int32_t value = 0;
    int32_t digits = 0;
    const ApplicationIdentifier* identifier = nullptr;
    while (!identifier) {
      // Four digits is the longest identifier in the table; a field end or a letter inside one
      // also means that the text is not made of groups.
      if (digits == 4 || i >= data.size() || !bIsDigitCharacter(data[i])) return false;
      value = value * 10 + (data[i++] - u'0');
      // The lookup starts at two digits and grows: "3102" fails as 31, matches as 310, and then
      // takes the 2 as its extra digit.
      if (++digits >= 2) identifier = pFindIdentifier(value, digits);
    }
    if (identifier->extraDigit) {
      if (i >= data.size() || !bIsDigitCharacter(data[i])) return false;
      value = value * 10 + (data[i++] - u'0');
      ++digits;
    }
    // The number lost its leading zeros on the way: value 1 with two digits is printed as "(01)".
    std::u16string number = DecimalText(value);
    while (int32_t(number.size()) < digits) number.insert(number.begin(), u'0');
    *text += u"(" + number + u")";
    if (identifier->length > 0) {
      // i never passes data.size(), so the subtraction cannot wrap around.
      if (data.size() - i < size_t(identifier->length)) return false;
      for (int32_t n = 0; n < identifier->length; ++n, ++i) {
        // A field end inside a fixed-length field means that the field is too short.
        if (data[i] == 0) return false;
        *text += data[i];
      }
      continue;
    }
    while (i < data.size() && data[i] != 0) *text += data[i++];
    if (i < data.size()) ++i;  // the FNC1 that ends the field
  }
  return true;
}

// The base class draws m_text, so the wanted text is put there for the call and the old one is
// restored whatever code comes back. Text that does not read as groups is drawn unchanged;
// otherwise the option decides between the groups and m_displayText.
int32_t CGs1128Symbology::DrawText(IBarcodeCanvas* surface, IBarcodeFont* font, double textRatio) noexcept {
  std::u16string grouped;
  const bool read = bApplicationIdentifierText(&grouped);
  const std::u16string kept = m_text;
  m_text = !read ? kept : bOption(kOptionGs1Text) ? grouped : m_displayText;
  const int32_t code = CBarcodeSymbology::DrawText(surface, font, textRatio);
  m_text = kept;
  return code;
}
