/*
 * Writes numbers through masks of digit positions, and checks and reads back what is typed under
 * them. Keywords are first resolved into real masks from the client's or the device's formats, and
 * resolved again whenever Attach or SetIntegerDigits changes what they depend on. Format then
 * chooses the section for the value, splits the number into digits and lets Writer walk the
 * section. On the way back, OnChar filters keys, IsValidText counts digits, and TextToValue gives
 * the plain number with a point. The separators written are members, apart from the fixed marks
 * used inside a mask.
 */
#include "controls/masks/numbers/NumberMask.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "controls/masks/numbers/NumberSettings.h"
#include "controls/masks/numbers/SizeText.h"
#include "controls/objectmodel/text/LocaleItems.h"

namespace {

// The marks inside a mask text, whatever the region: chDecimal and chThousands are what gets
// written in their place.
constexpr char16_t kMaskDecimal = u',', kMaskThousands = u' ';
// The regional formats when the device gives none: two currency decimals,
// none for numbers, the symbol after the amount with a space.
constexpr int32_t kCurrencyDecimals = 2, kNumberDecimals = 0, kSymbolAfterSpaced = 3;
// Attach options: keep the mask's currency symbol; a monetary field.
constexpr uint32_t kKeepSymbol = 0x1, kMonetaryField = 0x2;

// The mask of byte counts shown with a unit, the digit positions it is
// typed and checked with, and those of its edit text.
constexpr char16_t kDiskSizeMask[] = u"DiskSize";
constexpr char16_t kDiskSizeDigits[] = u"999 999 999 999 999 999 999";
constexpr char16_t kDiskSizeEditDigits[] = u"99 999 999 999 999 999";

bool bDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool bPosition(char16_t c) { return c == u'9' || c == u'0'; }

// Gives at least one section, even for an empty mask, so index 0 can be read without a check.
// Empty sections are kept, since their position carries the meaning: first, negative, zero.
std::vector<std::u16string> Sections(const std::u16string& mask) {
  std::vector<std::u16string> sections(1);
  for (char16_t c : mask) {
    if (c == u';') sections.emplace_back();
    else sections.back() += c;
  }
  return sections;
}

struct Number {
  bool negative = false;
  std::u16string whole, fraction;
};

// Stops at the first character that does not fit. "-007.50" gives a negative 7 with fraction "50":
// leading zeros go, trailing ones stay, and the whole part has at least one digit.
Number Split(const std::u16string& value) {
  Number n;
  size_t i = 0;
  if (i < value.size() && (value[i] == u'-' || value[i] == u'+')) n.negative = value[i++] == u'-';
  for (; i < value.size() && bDigit(value[i]); ++i) n.whole += value[i];
  if (i < value.size() && (value[i] == u'.' || value[i] == u',')) ++i;
  for (; i < value.size() && bDigit(value[i]); ++i) n.fraction += value[i];
  const size_t first = n.whole.find_first_not_of(u'0');
  n.whole = first == std::u16string::npos ? u"0" : n.whole.substr(first);
  return n;
}

// Compares the text and not the number: "0.00" is not a zero here.
bool bZeroText(const std::u16string& value) { return value.empty() || value == u"0" || value == u"0."; }

// The result holds red in the lowest byte and blue in the third, the reverse of the "#" notation:
// "#FF8000" becomes 0x0080FF, the same as the orange of the table.
uint32_t ColourOf(const std::u16string& name) {
  if (name.size() == 7 && name[0] == u'#') {
    uint32_t rgb = 0;
    for (size_t i = 1; i < 7; ++i) {
      const char16_t c = char16_t(u_toupper(name[i]));
      const int32_t digit = bDigit(c) ? c - u'0' : (c >= u'A' && c <= u'F') ? c - u'A' + 10 : -1;
      if (digit < 0) return CNumberMask::kNoColour;
      rgb = rgb * 16 + uint32_t(digit);
    }
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
  }
  if (name == u"transparent") return 0xFFFFFFFF;
  struct Named {
    const char16_t *french, *english;
    uint32_t colour;
  } static const kNames[] = {{u"rouge", u"red", 0x0000FF},     {u"vert", u"green", 0x00FF00},
                             {u"bleu", u"blue", 0xFF0000},     {u"noir", u"black", 0},
                             {u"blanc", u"white", 0xFFFFFF},   {u"jaune", u"yellow", 0x00FFFF},
                             {u"orange", u"orange", 0x0080FF}};
  std::u16string lower = name;
  for (char16_t& c : lower) c = char16_t(u_tolower(c));
  for (const Named& named : kNames)
    if (lower == named.french || lower == named.english) return named.colour;
  return CNumberMask::kNoColour;
}

// A section's colour part removed; its colour into `colour`.
std::u16string WithoutColour(const std::u16string& section, uint32_t* colour) {
  *colour = CNumberMask::kNoColour;
  // The closing bracket is sought from the opening one on, so a stray "]" before it does no harm.
  // A bracketed word that is no known colour is removed all the same.
  const size_t open = section.find(u'['), close = section.find(u']', open == std::u16string::npos ? 0 : open);
  if (open == std::u16string::npos || close == std::u16string::npos) return section;
  *colour = ColourOf(section.substr(open + 1, close - open - 1));
  return section.substr(0, open) + section.substr(close + 1);
}

int32_t nPositionsBeforeDecimal(const std::u16string& section) {
  int32_t count = 0;
  for (char16_t c : section) {
    if (c == kMaskDecimal) break;
    count += bPosition(c);
  }
  return count;
}

int32_t nPositionsAfterDecimal(const std::u16string& section) {
  const size_t at = section.find(kMaskDecimal);
  if (at == std::u16string::npos) return 0;
  int32_t count = 0;
  for (size_t i = at + 1; i < section.size(); ++i) count += bPosition(section[i]);
  return count;
}

// Parentheses stand for a negative sign only with a digit position between them: "(999)" does, "9
// (net)" does not.
bool bUsesParentheses(const std::u16string& section) {
  const size_t open = section.find(u'('), close = section.rfind(u')');
  if (open == std::u16string::npos || close == std::u16string::npos || close < open) return false;
  for (size_t i = open; i < close; ++i)
    if (bPosition(section[i])) return true;
  return false;
}

// The keyword a mask text is, compared exactly.
NumberKeyword KeywordOf(const std::u16string& text) {
  if (text == u"NumSystemMask") return NumberKeyword::kNumber;
  if (text == u"MoneySystemMask") return NumberKeyword::kMoney;
  if (text == u"MoneySystemMask$") return NumberKeyword::kMoneyWithSymbol;
  return NumberKeyword::kNone;
}

// The layout must contain "%s"; without it, replace would throw.
std::u16string Replace(const std::u16string& layout, const std::u16string& digits) {
  std::u16string mask = layout;
  return mask.replace(mask.find(u"%s"), 2, digits);
}

// The digits of a field's own format: six groups, then the decimals.
std::u16string FormatDigits(int32_t decimals) {
  std::u16string digits = u"99 999 999 999 999 999";
  if (decimals > 0) digits += kMaskDecimal + std::u16string(size_t(decimals), u'9');
  return digits;
}

std::u16string Without(std::u16string text, std::u16string_view removed) {
  std::erase_if(text, [&](char16_t c) { return removed.find(c) != std::u16string_view::npos; });
  return text;
}

// The length of the run of digit positions that starts at the first one.
size_t nFirstRun(const std::u16string& mask) {
  const size_t first = mask.find_first_of(u"90");
  size_t end = first;
  while (end < mask.size() && bPosition(mask[end])) ++end;
  return end - first;
}

// One pass over a section, copying the number's digits into its positions. It keeps references, so
// the section, number and currency must outlive it. For 1234.5 under "999 999,99", leading is 2:
// the first two positions write nothing, then come 1, the thousands separator, 234, the decimal
// separator and 50.
struct Writer {
  const std::u16string& section;
  const Number& number;
  bool editMode, negativeSection, sections;
  char16_t thousands, decimal;
  const std::u16string& currency;
  std::u16string out;
  bool signWritten = false, digitWritten = false, passedPosition = false, afterDecimal = false, skipDecimals = false;
  int32_t leading = 0;
  size_t nextWhole = 0, nextFraction = 0;

  bool bPositionAfter(size_t i) const {
    for (size_t k = i + 1; k < section.size(); ++k)
      if (section[k] == u'9' || (section[k] == u'0')) return true;
    return false;
  }
  bool bNineAfter(size_t i) const { return section.find(u'9', i + 1) != std::u16string::npos; }
  // Only room for a sign or a closing parenthesis is left after i.
  bool bOnlySignAfter(size_t i) const { return section.find_first_not_of(u" )+-", i + 1) == std::u16string::npos; }

  // Edit text holds the number alone, so the mask's own words are left out of it.
  void Literal(char16_t c) {
    if (!editMode) out += c;
  }

  void Position(char16_t c) {
    passedPosition = true;
    if (afterDecimal) {
      if (skipDecimals) return;
      // Fraction digits beyond the mask's positions are cut, not rounded. A missing digit becomes
      // 0 under a "9" and nothing under a "0": 5.2 ends in "20" with ",99" but in "2" with ",90".
      if (nextFraction < number.fraction.size()) out += number.fraction[nextFraction++];
      else if (c == u'9') out += u'0';
      return;
    }
    if (leading > 0) {
      --leading;
      // Spare positions in front show zeros when the mask has "0" there: 7 under "000" is "007",
      // under "999" just "7".
      if (c == u'0' && !editMode) out += u'0', digitWritten = true;
      return;
    }
    if (nextWhole < number.whole.size()) out += number.whole[nextWhole++], digitWritten = true;
  }

  // A mask space is a separator only between digits. Before the first position, or with no "9"
  // left after it, it is an ordinary space, as in front of a currency symbol. When just a sign
  // could follow, a positive number drops it so that no blank trails.
  void Thousands(size_t i) {
    if (!passedPosition) return Literal(section[i]);
    if (!number.negative && bOnlySignAfter(i)) return;
    if (!bNineAfter(i)) return Literal(u' ');
    if (digitWritten && !editMode) out += thousands;
  }

  void Write() {
    for (size_t i = 0; i < section.size(); ++i) {
      const char16_t c = section[i];
      const char16_t next = i + 1 < section.size() ? section[i + 1] : 0;
      if (bPosition(c)) {
        Position(c);
      } else if (c == kMaskDecimal) {
        afterDecimal = true;
        // A "0" right after the decimal mark makes the decimals optional: under "9,00" a plain 5
        // stays "5", while "9,99" gives it two zeros.
        skipDecimals = next == u'0' && number.fraction.empty();
        if (!skipDecimals) out += decimal;
      } else if (c == u'-' && next == u'-') {
        Literal(u'-'), ++i;
      } else if (c == u'+' || c == u'-') {
        // Either sign mark writes the minus of a negative number. A plus is shown just for a
        // positive number under a mask with several sections. Edit mode accepts the minus at the
        // very front alone and otherwise leaves it to the last line of Write.
        if (number.negative && (!editMode || out.empty())) out += u'-', signWritten = true;
        else if (c == u'+' && sections && !number.negative && !editMode) out += u'+';
      } else if ((c == u'(' || c == u')') && bUsesParentheses(section)) {
        // The parentheses take the place of the minus, and setting signWritten keeps one from
        // being added in front. Without a negative section they write nothing.
        if (number.negative && negativeSection && !editMode) out += c, signWritten = true;
      } else if (c == u'$') {
        if (next == u'$') Literal(u'$'), ++i;
        else if (!editMode) out += currency;
      } else if (c == u'%') {
        if (next == u'%') ++i;
        Literal(u'%');
      } else if (c == u'\\' && next) {
        Literal(next), ++i;
      } else if (c == kMaskThousands || (c == u'.' && kMaskDecimal != u'.')) {
        // A point in a mask groups digits like the space as long as positions follow it.
        if (c == u'.' && !bPositionAfter(i)) out += c;  // a plain point, in edit mode too
        else Thousands(i);
      } else {
        Literal(c);
      }
    }
    // A negative value must not look positive under a mask without a sign place, so the minus goes
    // in front of everything, currency included.
    if (number.negative && !signWritten) out.insert(out.begin(), u'-');
  }
};

}  // namespace

// Multiplies by 100 by moving two digits across the point, so the value stays exact: "0.125"
// becomes "12.5". A zero comes back as "0" without its sign.
std::u16string ShiftPercentText(const std::u16string& value) {
  Number n = Split(value);
  if (n.whole == u"0" && n.fraction.find_first_not_of(u'0') == std::u16string::npos) return u"0";
  while (n.fraction.size() < 2) n.fraction += u'0';
  std::u16string whole = n.whole + n.fraction.substr(0, 2);
  const size_t first = whole.find_first_not_of(u'0');
  whole = first == std::u16string::npos ? u"0" : whole.substr(first);
  const std::u16string fraction = n.fraction.substr(2);
  return (n.negative ? u"-" : u"") + whole + (fraction.empty() ? u"" : u"." + fraction);
}

// The inverse of ShiftPercentText: "12.5" becomes "0.125". Padding to three digits leaves a whole
// digit after two have moved to the fraction.
std::u16string UnshiftPercentText(const std::u16string& value) {
  Number n = Split(value);
  std::u16string whole = n.whole;
  while (whole.size() < 3) whole.insert(whole.begin(), u'0');
  std::u16string fraction = whole.substr(whole.size() - 2) + n.fraction;
  whole.resize(whole.size() - 2);
  const size_t first = whole.find_first_not_of(u'0');
  whole = first == std::u16string::npos ? u"0" : whole.substr(first);
  while (!fraction.empty() && fraction.back() == u'0') fraction.pop_back();
  return (n.negative ? u"-" : u"") + whole + (fraction.empty() ? u"" : u"." + fraction);
}

// Below 18, digit positions are struck from the left of a 17-digit pattern: 5 removes 12. For -1
// and 17 the pattern stays full, and other values under 1 leave a single position. From 18 on the
// groups are built up: 20 is "99" and six groups of three.
std::u16string BuildGroupedDigits(int32_t n, int32_t decimals) {
  std::u16string digits = u"+";
  if (n < 18) {
    digits += u"99 999 999 999 999 999";
    for (int32_t remove = n != -1 && n <= 16 ? 17 - std::max(n, 1) : 0; remove > 0; --remove)
      digits.erase(digits.find(u'9'), 1);
  } else {
    digits.append(size_t(n % 3), u'9');
    for (int32_t group = 0; group < n / 3; ++group) digits += kMaskThousands + std::u16string(u"999");
  }
  if (decimals > 0) digits += kMaskDecimal + std::u16string(size_t(decimals), u'9');
  return digits;
}

// The sign place is "+", which Writer turns into a minus for negative numbers and leaves blank for
// others, as the mask has one section. An unknown layout puts the sign in front.
std::u16string BuildNumberMaskFromFormat(int32_t decimals, int32_t negativeLayout) {
  static const char16_t* const kLayouts[] = {u"(%s)", u"+%s", u"+ %s", u"%s +", u"%s +"};
  const bool known = negativeLayout >= 0 && negativeLayout < int32_t(std::size(kLayouts));
  return Replace(known ? kLayouts[negativeLayout] : u"+%s", FormatDigits(decimals));
}

std::u16string BuildMoneyMaskFromFormat(int32_t decimals, int32_t positiveLayout, int32_t negativeLayout) {
  static const char16_t* const kNegative[] = {
      u"($%s)", u"-$%s",  u"$-%s",  u"$%s-",  u"(%s$)", u"-%s$",   u"%s-$",   u"%s$-",
      u"-%s $", u"-$ %s", u"%s $-", u"$ %s-", u"$ -%s", u"%s- $",  u"($ %s)", u"(%s $)"};
  const std::u16string digits = FormatDigits(decimals);
  const char16_t* positiveLayoutText = positiveLayout == 0   ? u"$%s"
                                       : positiveLayout == 1 ? u"%s$"
                                       : positiveLayout == 3 ? u"%s $"
                                                             : u"$ %s";
  const std::u16string positive = Replace(positiveLayoutText, digits);
  const bool known = negativeLayout >= 0 && negativeLayout < int32_t(std::size(kNegative));
  std::u16string negative = known ? Replace(kNegative[negativeLayout], digits) : u"";
  // The layouts' texts are ASCII: case and accents play no part.
  if (known && Without(negative, u"-)( ") == Without(positive, u" ")) {
    std::replace(negative.begin(), negative.end(), u'-', u'+');
    return negative;
  }
  // An unknown negative layout leaves the second section empty. Negative values are still allowed
  // then, and SectionFor writes them with the first section.
  return positive + u";" + negative;
}

// The client's own format has fixed digit groups, so n counts only on the regional way, which a
// null client takes too.
std::u16string BuildSystemMask(int32_t n, bool withSymbol, bool monetary, IMaskClient* client) {
  if (client && !(monetary ? client->bMoneyFollowsRegion() : client->bNumbersFollowRegion())) {
    SMaskCurrencyFormat currency;
    // Also read for an amount without its symbol, because the decimals come from the currency
    // format while the sign's place comes from the number format.
    if (withSymbol || monetary) client->GetCurrencyFormat(&currency);
    if (withSymbol)
      return BuildMoneyMaskFromFormat(currency.decimals, currency.positiveLayout, currency.negativeLayout);
    SMaskNumberFormat number;
    client->GetNumberFormat(&number);
    return BuildNumberMaskFromFormat(monetary ? currency.decimals : number.decimals, number.negativeLayout);
  }
  const int32_t decimals = monetary ? RegionalNumber(kLocaleCurrencyDigits, kCurrencyDecimals)
                                    : RegionalNumber(kLocaleDigits, kNumberDecimals);
  const std::u16string digits = BuildGroupedDigits(n, decimals);
  if (!withSymbol) return digits;
  static const char16_t* const kPlaces[] = {u"$%s", u"%s$", u"$ %s", u"%s $"};
  const int32_t place = RegionalNumber(kLocaleCurrencyPosition, kSymbolAfterSpaced);
  return Replace(kPlaces[place >= 0 && place < 4 ? place : kSymbolAfterSpaced], digits);
}

// The application's settings serve until Attach learns the field's own.
CNumberMask::CNumberMask(const std::u16string& mask) noexcept {
  const SNumberSettings& settings = ApplicationNumberSettings();
  chDecimal = settings.decimal, chThousands = settings.thousands, Currency = settings.currency;
  SetMaskText(mask);
}

// The result of a keyword depends on the symbol and money flags, the digit count and the client,
// so it has to be computed again after any of them changes. That is why the given texts are kept.
// Any other text is returned unchanged.
std::u16string CNumberMask::Resolve(const std::u16string& text, bool* keyword) const {
  const NumberKeyword kind = KeywordOf(text);
  *keyword = kind != NumberKeyword::kNone;
  if (!*keyword) return text;
  const bool withSymbol = keepSymbol_ || kind == NumberKeyword::kMoneyWithSymbol;
  return BuildSystemMask(integerDigits_, withSymbol, monetary_ || kind != NumberKeyword::kNumber, pClient);
}

void CNumberMask::SetMaskText(const std::u16string& text) noexcept {
  displayGiven_ = text;
  display_ = Resolve(text, &keyword_);
}

void CNumberMask::SetIntegerDigits(int32_t n) noexcept {
  // The masks are rebuilt from the given texts, since a keyword's digit groups depend on this
  // count.
  integerDigits_ = std::max(n, -2);
  SetMasks(editGiven_, displayGiven_);
}

// The order counts: the flags decide which format is read, the format sets the separators, and the
// application's overrides come after so that they win over both sources. The keywords are resolved
// last, when the flags they need are known. Without a client the separators and masks stay as they
// were.
void CNumberMask::Attach(IMaskClient* client, uint32_t options, uint32_t codePage) noexcept {
  CInputMask::Attach(client, options, codePage);
  if (!client) return;
  keepSymbol_ = options & kKeepSymbol;
  // Uses the mask as resolved so far: a "$" in it makes the field monetary even without the
  // option.
  monetary_ = (options & kMonetaryField) || display_.find(u'$') != std::u16string::npos || keepSymbol_;
  const SNumberSettings& settings = ApplicationNumberSettings();
  const bool regional = monetary_ ? client->bMoneyFollowsRegion() : client->bNumbersFollowRegion();
  if (regional) {
    chDecimal = settings.decimal, chThousands = settings.thousands;
    if (monetary_ && !keepSymbol_) {
      const std::u16string symbol = RegionalCurrencySymbol();
      Currency = symbol.empty() ? settings.currency : symbol;
    }
  } else {
    UseOwnFormat(client);
  }
  if (settings.thousandsOverridden) chThousands = settings.thousands;
  if (settings.decimalOverridden) chDecimal = settings.decimal;
  // An override replaces the symbol even where the option asked to keep it.
  if (settings.currencyOverridden) Currency = settings.currency;
  SetMasks(editGiven_, displayGiven_);
  // A format without a thousands separator leaves 0 here, which must not end up in a text.
  if (chThousands == 0) chThousands = u' ';
}

void CNumberMask::UseOwnFormat(IMaskClient* client) {
  std::u16string decimal, thousands;
  if (monetary_) {
    SMaskCurrencyFormat currency;
    client->GetCurrencyFormat(&currency);
    decimal = currency.decimalSeparator, thousands = currency.thousandsSeparator;
    if (!keepSymbol_) Currency = currency.symbol;
  } else {
    SMaskNumberFormat number;
    client->GetNumberFormat(&number);
    decimal = number.decimalSeparator, thousands = number.thousandsSeparator;
  }
  // A field without a decimal separator of its own keeps the one in use.
  if (!decimal.empty()) chDecimal = decimal[0];
  // Unlike the decimal separator, a missing thousands separator is stored as 0, which Attach
  // replaces by a space after the overrides had their turn.
  chThousands = thousands.empty() ? 0 : thousands[0];
  if (!monetary_ && chThousands == u' ' && client->bSpaceAsFFA0()) chThousands = u'\uFFA0';
}

// Counts what can be typed, without group separators: "+999 999,99" allows 6 digits, a separator,
// 2 decimals and a sign, 10 in all.
int32_t CNumberMask::GetInputLength() const {
  const int32_t decimals = DecimalCount();
  return decimals + (decimals > 0 ? 1 : 0) + nPositionsBeforeDecimal(Sections(Positions())[0]) +
         (AllowsNegative() ? 1 : 0);
}

// With decimals in the mask, filling them is enough, however few whole digits there are: "1.25" is
// complete under "999,99". Without decimals, all the whole positions must be filled.
bool CNumberMask::IsComplete(const std::u16string& text) const {
  const int32_t decimals = DecimalCount();
  const size_t separator = text.find_first_of(std::u16string{u'.', chDecimal});
  int32_t whole = 0, fraction = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (bDigit(text[i])) ++(separator != std::u16string::npos && i > separator ? fraction : whole);
  if (decimals > 0) return fraction >= decimals;
  return whole >= nPositionsBeforeDecimal(Sections(Positions())[0]);
}

// Makes room for six more whole digits than the display mask. The inserted text depends on the
// length of the first group, so that the groups still join up: "9 999,99" becomes "9 999 999
// 999,99". Masks with sections or with more than 16 whole positions are left alone.
std::u16string CNumberMask::GetEditMask() const {
  if (display_.find(u';') != std::u16string::npos) return display_;
  if (display_.empty()) return u"999 999 999 999 999";
  if (nPositionsBeforeDecimal(display_) > 16) return display_;
  const size_t run = nFirstRun(display_);
  const char16_t* groups = run == 1 ? u"9 999 99" : run == 2 ? u"99 999 9" : u"999 999 ";
  std::u16string mask = display_;
  return mask.insert(mask.find_first_of(u"90"), groups);
}

// Whatever form the negative sign has in the mask, the edit text gets one sign place at its front:
// "999;(999)" gives "+999".
void CNumberMask::GetEditMaskText(std::u16string* out) noexcept {
  const std::vector<std::u16string> sections = Sections(display_);
  uint32_t colour = kNoColour;
  std::u16string text = bIsDiskSize()          ? kDiskSizeEditDigits
                        : sections.size() > 1 ? WithoutColour(sections[1], &colour)
                                              : display_;
  std::erase(text, u'%');
  if (AllowsNegative()) {
    std::erase_if(text, [](char16_t c) { return c == u'(' || c == u')' || c == u'-' || c == u'+'; });
    text.insert(text.begin(), u'+');
  }
  const size_t first = text.find_first_not_of(u' '), last = text.find_last_not_of(u' ');
  *out = first == std::u16string::npos ? u"" : text.substr(first, last - first + 1);
}

bool CNumberMask::HasZeroSection() const {
  const std::vector<std::u16string> sections = Sections(display_);
  return sections.size() > 2 && !sections[2].empty();
}

bool CNumberMask::UsesParentheses() const {
  const std::vector<std::u16string> sections = Sections(display_);
  return sections.size() > 1 && bUsesParentheses(sections[1]);
}

// Attach and SetIntegerDigits pass the members themselves, so the parameters may be the very
// strings assigned here; a string assigned to itself keeps its text.
void CNumberMask::SetMasks(const std::u16string& edit, const std::u16string& display) noexcept {
  bool editKeyword = false;
  editGiven_ = edit;
  edit_ = Resolve(edit, &editKeyword);
  SetMaskText(display);
}

std::u16string CNumberMask::GetSection(int32_t n, uint32_t* colour) const {
  const std::vector<std::u16string> sections = Sections(display_);
  *colour = kNoColour;
  if (n < 0 || size_t(n) >= sections.size()) return {};
  // Brackets name a colour only in a mask of several sections; a single section is returned with
  // them.
  if (sections.size() == 1) return sections[0];
  return WithoutColour(sections[size_t(n)], colour);
}

uint32_t CNumberMask::nColourFor(const std::u16string& value) const {
  uint32_t colour = kNoColour;
  SectionFor(display_, value, &colour);
  return colour;
}

// A minus decides before the zero test, and an empty section hands the value back to the first
// one. Parentheses in the value count as negative only if the display mask writes negatives that
// way.
std::u16string CNumberMask::SectionFor(const std::u16string& mask, const std::u16string& value, uint32_t* colour) const {
  const std::vector<std::u16string> sections = Sections(mask);
  uint32_t ignored = kNoColour;
  if (!colour) colour = &ignored;
  *colour = kNoColour;
  if (sections.size() == 1) return sections[0];
  const bool negative = value.find(u'-') != std::u16string::npos ||
                        (UsesParentheses() && value.find(u'(') != std::u16string::npos &&
                         value.find(u')') != std::u16string::npos);
  size_t n = 0;
  if (negative && !sections[1].empty()) n = 1;
  else if (bZeroText(value) && sections.size() > 2 && !sections[2].empty()) n = 2;
  return WithoutColour(sections[n], colour);
}

// Looks at the first percent sign of the first section. Doubled or after a backslash it is plain
// text, and the value is not scaled by 100.
bool CNumberMask::bHasPercent() const {
  const std::u16string first = Sections(display_)[0];
  const size_t at = first.find(u'%');
  if (at == std::u16string::npos) return false;
  return !(at + 1 < first.size() && first[at + 1] == u'%') && !(at > 0 && first[at - 1] == u'\\');
}

// A second section is enough, even an empty one.
bool CNumberMask::AllowsNegative() const {
  const std::vector<std::u16string> sections = Sections(display_);
  return sections.size() > 1 || sections[0].find_first_of(u"+-") != std::u16string::npos;
}

int32_t CNumberMask::DecimalCount() const { return nPositionsAfterDecimal(Sections(display_)[0]); }

bool CNumberMask::bIsDiskSize() const { return display_ == kDiskSizeMask; }

std::u16string CNumberMask::Positions() const { return bIsDiskSize() ? kDiskSizeDigits : display_; }

uint16_t CNumberMask::ValueType() const {
  if (bIsDiskSize()) return 9;
  if (DecimalCount() > 0 || bHasPercent() || keyword_) return 12;
  return nPositionsBeforeDecimal(Sections(display_)[0]) <= 9 ? 8 : 9;
}

bool CNumberMask::HasSignOrSections() noexcept {
  return display_.find_first_of(u"+-%;") != std::u16string::npos;
}

// Runs Writer over the part before or after the digits with a zero, so that currency, escapes and
// doubled characters come out as they do in Format. "999 $" gives a space and the currency as its
// trailing part.
std::u16string CNumberMask::Affix(bool before) const {
  if (bIsDiskSize()) return {};
  const std::vector<std::u16string> sections = Sections(display_);
  uint32_t colour = kNoColour;
  const std::u16string section = sections.size() > 1 ? WithoutColour(sections[0], &colour) : sections[0];
  const size_t first = section.find_first_of(u"90"), last = section.find_last_of(u"90");
  if (first == std::u16string::npos) return {};
  std::u16string part = before ? section.substr(0, first) : section.substr(last + 1);
  // Parentheses around the digits write nothing for a positive value.
  if (bUsesParentheses(section)) part = Without(part, u"()");
  const Number zero;
  Writer writer{part, zero, false, false, sections.size() > 1, chThousands, chDecimal, Currency, {}};
  writer.Write();
  return writer.out;
}

// The checks run from special to general: the overflow text passes through untouched, so
// formatting it twice does no harm, and a zero section is shown as it stands, not filled with
// digits.
std::u16string CNumberMask::Format(const std::u16string& given, bool editMode) const {
  if (given == kOverflowText) return given;
  const std::u16string& mask = editMode && !edit_.empty() ? edit_ : display_;
  const std::vector<std::u16string> sections = Sections(mask);
  std::u16string section = SectionFor(mask, given);
  if (section.empty()) return given;
  const bool zeroSection = sections.size() > 2 && !sections[2].empty();
  if (bZeroText(given) && zeroSection) return editMode ? u"0" : section;
  // Scaled before the digits are counted, because the percentage is what has to fit: 1.5 under
  // "99%" is 150, one digit too many, and shows "++".
  const std::u16string value = bHasPercent() ? ShiftPercentText(given) : given;
  if (section == kDiskSizeMask) {
    if (!editMode) return FormatSize(value, kSizeAutomatic, chDecimal, pClient ? pClient->SizeUnitsText() : std::u16string());
    section = kDiskSizeEditDigits;
  }
  const Number number = Split(value.empty() ? u"0" : value);
  const int32_t positions = nPositionsBeforeDecimal(section);
  // A number that does not fit is never shown cut, as it would read as another value. Under five
  // positions each becomes a plus, so 12345 under "999" is "+++"; wider masks give the overflow
  // text.
  if (int32_t(number.whole.size()) > positions) {
    if (positions < 5) return std::u16string(size_t(positions), u'+');
    return kOverflowText;
  }
  const bool negativeSection = sections.size() > 1 && number.negative && !sections[1].empty();
  const SNumberSettings& settings = ApplicationNumberSettings();
  const char16_t decimal = settings.decimalOverridden ? settings.decimal : chDecimal;
  Writer writer{section, number, editMode, negativeSection, sections.size() > 1, chThousands, decimal, Currency, {}};
  // Cannot be negative, since longer numbers have returned above.
  writer.leading = positions - int32_t(number.whole.size());
  writer.Write();
  return writer.out;
}

void CNumberMask::FormatForDisplay(const std::u16string& value, std::u16string* out) noexcept {
  *out = Format(!value.empty() && value[0] == u'+' ? value.substr(1) : value, false);
}

void CNumberMask::FormatForEdit(const std::u16string& value, std::u16string* out) noexcept {
  *out = Format(value, true);
}

// Judges the key and the caret alone; the number of digits is left to IsValidText. Control
// characters pass, and group separators are refused.
bool CNumberMask::OnChar(char16_t* character, int32_t* selStart, int32_t* selEnd, std::u16string* text,
                         bool* changed) noexcept {
  *changed = false;
  const char16_t c = *character;
  if (bDigit(c) || c < 0x20) return true;
  if (c == u'-') {
    if (!AllowsNegative() || *selStart != 0) return false;
    // A second minus is accepted only when the selection covers the first one and so replaces it.
    return text->empty() || (*text)[0] != u'-' || *selEnd > 0;
  }
  if (c == chDecimal) return true;
  // The point is taken as the decimal key in every region and changed into the separator in use.
  if (c == u'.') return *character = chDecimal, true;
  return false;
}

// Drops group separators, currency and other text, but leaves the decimal separator as typed: with
// a comma in use, "-1 234,5" becomes "-1234,5". The output is cleared first, so it must not be the
// same string as the input.
void CNumberMask::ValueFromText(const std::u16string& text, std::u16string* out) noexcept {
  nKeyFlag = 1;
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (bDigit(c) || c == chDecimal || c == u'.' || (c == u'-' && i == 0 && AllowsNegative())) *out += c;
  }
  nKeyFlag = 0;
}

// A minus anywhere makes the value negative, so a sign behind the number is understood. The first
// separator becomes a point and later ones are dropped. Under a percent mask, "12,5" gives
// "0.125".
std::u16string CNumberMask::TextToValue(const std::u16string& text) const {
  std::u16string value = !text.empty() && text.find(u'-') != std::u16string::npos ? u"-" : u"";
  for (char16_t c : text) {
    if (bDigit(c)) value += c;
    else if ((c == chDecimal || c == u'.') && value.find(u'.') == std::u16string::npos) value += u'.';
  }
  return bHasPercent() ? UnshiftPercentText(value) : value;
}

// Takes text without group separators: digits, one decimal separator and a leading minus. An empty
// text is valid, as no minimum is asked.
bool CNumberMask::IsValidText(const std::u16string& text) noexcept {
  if (display_.empty()) return true;
  if (bZeroText(text) && HasZeroSection()) return true;
  size_t i = 0;
  if (!text.empty() && text[0] == u'-') {
    if (!AllowsNegative()) return false;
    ++i;
  }
  int32_t whole = 0, fraction = 0;
  bool separator = false;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'.' || c == chDecimal) {
      if (separator) return false;
      separator = true;
    } else if (!bDigit(c)) {
      return false;
    } else {
      ++(separator ? fraction : whole);
    }
  }
  // The limits come from the section the value would be shown with, so negative numbers may have
  // other digit counts than positive ones.
  const std::u16string section = SectionFor(Positions(), text);
  return whole <= nPositionsBeforeDecimal(section) && fraction <= nPositionsAfterDecimal(section);
}
