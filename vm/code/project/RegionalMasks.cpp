#include "vm/code/project/RegionalMasks.h"

#include <algorithm>

#include "vm/code/containers/LibraryContainer.h"

namespace {

// "99 999 999 999 999 999" and, with digits, "," and that many "9".
std::u16string MaskBase(uint32_t digits) {
  std::u16string base = u"99 999 999 999 999 999";
  if (digits != 0 && digits < 0x80000000u) base += u"," + std::u16string(digits, u'9');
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

}  // namespace

std::u16string NumberMask(const SNumberFormat& number) {
  static constexpr const char16_t* kForms[] = {u"(%s)", u"+%s", u"+ %s", u"%s+", u"%s +"};
  const char16_t* form = number.negativeOrder < 5 ? kForms[number.negativeOrder] : u"+%s";
  return Apply(form, MaskBase(number.digits));
}

std::u16string CurrencyMask(const SCurrencyFormat& currency) {
  static constexpr const char16_t* kPositive[] = {u"$%s", u"%s$", u"$ %s", u"%s $"};
  static constexpr const char16_t* kNegative[] = {
      u"($%s)", u"-$%s",  u"$-%s",  u"$%s-",  u"(%s$)",  u"-%s$",   u"%s-$",   u"%s$-",
      u"-%s $", u"-$ %s", u"%s $-", u"$ %s-", u"$ -%s",  u"%s- $",  u"($ %s)", u"(%s $)"};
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
