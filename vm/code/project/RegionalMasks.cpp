#include "vm/code/project/RegionalMasks.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "vm/code/containers/LibraryContainer.h"

namespace {

// "99 999 999 999 999 999" and, with a digit count, "," and that many "9"
// (none for a negative count).
std::u16string MaskBase(uint32_t digits) {
  std::u16string base = u"99 999 999 999 999 999";
  if (digits != 0) base += u',';
  if (digits < 0x80000000u) base.append(digits, u'9');
  return base;
}

std::u16string Apply(const char16_t* form, const std::u16string& base) {
  std::u16string text(form);
  const size_t at = text.find(u"%s");
  return at == std::u16string::npos ? text : text.replace(at, 2, base);
}

std::u16string Without(std::u16string text, const std::u16string& removed) {
  std::erase_if(text, [&](char16_t c) { return removed.find(c) != std::u16string::npos; });
  return text;
}

// The places of the sign (as "+" in a mask) and of the currency symbol ("$")
// by the formats' orders.
constexpr const char16_t* kNumberNegative[] = {u"(%s)", u"+%s", u"+ %s", u"%s+", u"%s +"};
constexpr const char16_t* kPositive[] = {u"$%s", u"%s$", u"$ %s", u"%s $"};
constexpr const char16_t* kNegative[] = {
    u"($%s)", u"-$%s",  u"$-%s",  u"$%s-",  u"(%s$)",  u"-%s$",   u"%s-$",   u"%s$-",
    u"-%s $", u"-$ %s", u"%s $-", u"$ %s-", u"$ -%s",  u"%s- $",  u"($ %s)", u"(%s $)"};

// The digits of a number text ("-1234.5": sign, integer and fraction
// digits) rounded to the digit count, half away from zero; false when the
// text is no number.
struct SDigits {
  bool negative = false;
  std::u16string integer;
  std::u16string fraction;
};

bool bParseNumber(const char16_t* text, uint32_t digits, SDigits& out) {
  std::u16string_view rest(text ? text : u"");
  if (!rest.empty() && (rest[0] == u'-' || rest[0] == u'+')) {
    out.negative = rest[0] == u'-';
    rest.remove_prefix(1);
  }
  const size_t point = rest.find(u'.');
  out.integer = std::u16string(rest.substr(0, point));
  out.fraction = point == std::u16string_view::npos ? std::u16string() : std::u16string(rest.substr(point + 1));
  const auto digitsOnly = [](const std::u16string& part) {
    return std::all_of(part.begin(), part.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
  };
  if ((out.integer.empty() && out.fraction.empty()) || !digitsOnly(out.integer) || !digitsOnly(out.fraction))
    return false;
  const bool roundUp = out.fraction.size() > digits && out.fraction[digits] >= u'5';
  out.fraction.resize(digits, u'0');
  std::u16string all = out.integer + out.fraction;
  if (roundUp) {
    size_t i = all.size();
    while (i > 0 && all[i - 1] == u'9') all[--i] = u'0';
    if (i == 0) all.insert(all.begin(), u'1');
    else ++all[i - 1];
  }
  out.integer = all.substr(0, all.size() - digits);
  out.fraction = all.substr(all.size() - digits);
  out.integer.erase(0, std::min(out.integer.find_first_not_of(u'0'), out.integer.size()));
  if (std::all_of(all.begin(), all.end(), [](char16_t c) { return c == u'0'; })) out.negative = false;
  return true;
}

// The integer digits in groups: the grouping's decimal digits give the
// group sizes from the right, the last one repeating unless it is 0.
std::u16string Grouped(const std::u16string& integer, uint32_t grouping, const std::u16string& separator) {
  std::vector<uint32_t> sizes;
  for (const char16_t c : std::to_string(grouping)) sizes.push_back(uint32_t(c - u'0'));
  const bool repeat = sizes.back() != 0;
  if (!repeat) sizes.pop_back();
  std::u16string out;
  size_t end = integer.size();
  for (size_t group = 0; end > 0;) {
    const uint32_t size = group < sizes.size() ? sizes[group] : (repeat && !sizes.empty() ? sizes.back() : 0);
    const size_t start = size == 0 || size >= end ? 0 : end - size;
    out.insert(0, integer.substr(start, end - start));
    end = start;
    if (end > 0) out.insert(0, separator);
    ++group;
  }
  return out;
}

std::u16string Body(const SDigits& number, uint32_t leadingZero, uint32_t grouping, const std::u16string& decimal,
                    const std::u16string& thousand) {
  std::u16string body = number.integer.empty() ? (leadingZero ? u"0" : u"") : Grouped(number.integer, grouping, thousand);
  if (!number.fraction.empty()) body += decimal + number.fraction;
  return body;
}

std::u16string WithSymbol(const char16_t* form, const std::u16string& body, const std::u16string& symbol) {
  std::u16string text = Apply(form, body);
  const size_t at = text.find(u'$');
  return at == std::u16string::npos ? text : text.replace(at, 1, symbol);
}

constexpr size_t kLongestFormatted = 4096;

std::u16string Limited(std::u16string text) {
  if (text.size() > kLongestFormatted) text.resize(kLongestFormatted);
  return text;
}

}  // namespace

std::optional<std::u16string> FormatRegionalNumber(const SNumberFormat& format, const char16_t* text) {
  SDigits number;
  if (!bParseNumber(text, format.digits > 9 ? 9 : format.digits, number)) return std::nullopt;
  const std::u16string body =
      Body(number, format.leadingZero, format.grouping, format.decimalSeparator, format.thousandSeparator);
  if (!number.negative) return Limited(body);
  std::u16string form = format.negativeOrder < 5 ? kNumberNegative[format.negativeOrder] : u"+%s";
  std::replace(form.begin(), form.end(), u'+', u'-');
  return Limited(Apply(form.c_str(), body));
}

std::optional<std::u16string> FormatRegionalCurrency(const SCurrencyFormat& format, const char16_t* text) {
  SDigits number;
  if (!bParseNumber(text, format.digits > 9 ? 9 : format.digits, number)) return std::nullopt;
  const std::u16string body =
      Body(number, format.leadingZero, format.grouping, format.decimalSeparator, format.thousandSeparator);
  if (!number.negative)
    return Limited(WithSymbol(format.positiveOrder < 4 ? kPositive[format.positiveOrder] : u"$ %s", body, format.symbol));
  if (format.negativeOrder >= 16) return std::nullopt;
  return Limited(WithSymbol(kNegative[format.negativeOrder], body, format.symbol));
}

std::u16string NumberMask(const SNumberFormat& number) {
  const char16_t* form = number.negativeOrder < 5 ? kNumberNegative[number.negativeOrder] : u"+%s";
  return Apply(form, MaskBase(number.digits));
}

std::u16string CurrencyMask(const SCurrencyFormat& currency) {
  const std::u16string base = MaskBase(currency.digits);
  const std::u16string positive = Apply(currency.positiveOrder < 4 ? kPositive[currency.positiveOrder] : u"$ %s", base);
  const std::u16string negative = currency.negativeOrder < 16 ? Apply(kNegative[currency.negativeOrder], base) : u"";
  const std::u16string positiveCopy = Without(positive, u" ");
  const std::u16string negativeCopy = Without(negative, u"-)( ");
  if (!bSameText(positiveCopy.c_str(), negativeCopy.c_str())) return positive + u";" + negative;
  std::u16string mask = negative;
  std::replace(mask.begin(), mask.end(), u'-', u'+');
  return mask;
}

void ResetRegionalPart(SRegionalSettings& record, uint32_t part) {
  const bool all = part == kRegionalAll;
  if (all || part == kRegionalNumber) {
    record.number = {};
    record.blockFlags[0] = 0;
  }
  if (all || part == kRegionalCurrency) {
    record.currency = {};
    record.blockFlags[1] = 0;
  }
  if (all || part == kRegionalBlockC) {
    record.c1.clear();
    record.c2.clear();
    record.c3.clear();
    record.listC.clear();
    record.blockFlags[2] = 0;
  }
  if (all || part == kRegionalDate) {
    record.date = {};
    record.blockFlags[3] = 0;
  }
  if (all || part == kRegionalGeneral) {
    record.characterSet = 1;
    record.wordG1 = 1;
    record.sizeUnits.clear();
    record.blockFlags[4] = 0;
  }
  if (all || part == kRegionalBlockE) record.e1.clear();
  record.numberedTexts.clear();
  record.loaded = true;
}
