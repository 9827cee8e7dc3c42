/*
 * Checks where a number mask gets its separators, currency symbol, decimals and sign place: the
 * field's client, the device's locale or an application-wide override. The builder functions are
 * tested first as plain mask texts, then CNumberMask through Attach and FormatForDisplay. A
 * client's formats count only while it does not follow the region, and an override beats both.
 * Since application values belong to the whole process, the tests that change them run in child
 * processes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "controls/masks/numbers/NumberMask.h"
#include "controls/masks/numbers/NumberSettings.h"

namespace {

std::u16string Display(CNumberMask& mask, const std::u16string& value) {
  std::u16string out;
  mask.FormatForDisplay(value, &out);
  return out;
}

std::u16string MaskText(CNumberMask& mask) {
  std::u16string out;
  mask.GetMaskText(&out);
  return out;
}

// A field with its own number and currency formats.
class OwnFormats : public IMaskClient {
 public:
  bool bNumbersFollowRegion() noexcept override { return regional; }
  bool bMoneyFollowsRegion() noexcept override { return regional; }
  // The separators differ from those of the currency format and from the usual ones, so a shown
  // text tells which format it came from.
  void GetNumberFormat(SMaskNumberFormat* format) noexcept override {
    format->decimals = 3, format->decimalSeparator = u"#", format->thousandsSeparator = thousands;
    format->negativeLayout = 3;
  }
  void GetCurrencyFormat(SMaskCurrencyFormat* format) noexcept override {
    format->decimals = 1, format->decimalSeparator = u"!", format->thousandsSeparator = u"'";
    format->positiveLayout = 0, format->negativeLayout = 1, format->symbol = u"CHF";
  }
  bool bSpaceAsFFA0() noexcept override { return ffa0; }
  std::u16string SizeUnitsText() noexcept override { return sizeUnits; }

  bool regional = false, ffa0 = false;
  std::u16string thousands = u"_", sizeUnits;
};

TEST(NumberMaskRegional, MasksOfTheFieldsOwnFormats) {
  // Layout 0 gives parentheses, 1 a sign in front and 2 a sign with a space; 3 and 4 both put it
  // behind with a space. Any other number tried here, 5 or -1, falls back to layout 1.
  EXPECT_EQ(BuildNumberMaskFromFormat(2, 0), u"(99 999 999 999 999 999,99)");
  EXPECT_EQ(BuildNumberMaskFromFormat(0, 1), u"+99 999 999 999 999 999");
  EXPECT_EQ(BuildNumberMaskFromFormat(1, 2), u"+ 99 999 999 999 999 999,9");
  EXPECT_EQ(BuildNumberMaskFromFormat(0, 3), u"99 999 999 999 999 999 +");
  EXPECT_EQ(BuildNumberMaskFromFormat(0, 4), u"99 999 999 999 999 999 +");
  EXPECT_EQ(BuildNumberMaskFromFormat(0, 5), u"+99 999 999 999 999 999");
  EXPECT_EQ(BuildNumberMaskFromFormat(0, -1), u"+99 999 999 999 999 999");
  const std::u16string d = u"99 999 999 999 999 999,99";
  struct Row {
    // When the two layouts keep the symbol on the same side, one mask serves both signs, with + as
    // the place of the sign. Otherwise the negative layout gets a section of its own behind the
    // semicolon. In the row 1, 15 the space comes from the negative layout.
    int32_t positive, negative;
    std::u16string mask;
  } rows[] = {
      {3, 8, u"+" + d + u" $"},               // one layout with the sign in front
      {1, 5, u"+" + d + u"$"},
      {0, 1, u"+$" + d},
      {0, 0, u"($" + d + u")"},             // spaces and parentheses aside, the same
      {0, 3, u"$" + d + u"+"},
      {0, 5, u"$" + d + u";-" + d + u"$"},  // the symbol on the other side: two sections
      {2, 9, u"+$ " + d},
      {1, 15, u"(" + d + u" $)"},
      {3, 4, u"(" + d + u"$)"},
      {3, 16, d + u" $;"},                   // an unknown layout: no negative mask
      {3, -1, d + u" $;"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(BuildMoneyMaskFromFormat(2, row.positive, row.negative), row.mask) << row.positive << " " << row.negative;
}

TEST(NumberMaskRegional, KeywordMasksComeFromTheRegionalSettingsOrTheClientsFormats) {
  EXPECT_EQ(BuildSystemMask(-1, false, false, nullptr), u"+99 999 999 999 999 999");
  EXPECT_EQ(BuildSystemMask(-1, false, true, nullptr), u"+99 999 999 999 999 999,99");
  // With regional settings the 3 leaves three places for whole digits and blanks the others. The
  // client's own formats below keep all seventeen places in spite of the same 3.
  EXPECT_EQ(BuildSystemMask(3, true, true, nullptr), u"+     999,99 $");
  OwnFormats own;
  EXPECT_EQ(BuildSystemMask(3, false, false, &own), u"99 999 999 999 999 999,999 +");
  EXPECT_EQ(BuildSystemMask(3, false, true, &own), u"99 999 999 999 999 999,9 +") << "the currency's decimals";
  // The symbol stays a $ in the mask; the client's CHF comes in only when a value is shown.
  EXPECT_EQ(BuildSystemMask(3, true, true, &own), u"+$99 999 999 999 999 999,9");
  own.regional = true;
  EXPECT_EQ(BuildSystemMask(3, true, true, &own), u"+     999,99 $");
}

// A size shows the field's own unit names when it gives them.
TEST(NumberMaskRegional, ASizeTakesTheUnitNamesOfTheClient) {
  OwnFormats client;
  client.sizeUnits = u"octet(s);Ko;Mo;Go;To";
  CNumberMask mask(u"DiskSize");
  mask.Attach(&client, 0, 0);
  std::u16string shown;
  mask.FormatForDisplay(u"1536", &shown);
  // 1536 / 1024 is 1.5, written with two decimals and the client's decimal separator.
  EXPECT_EQ(shown, u"1#50 Ko");
  mask.FormatForDisplay(u"2", &shown);
  EXPECT_EQ(shown, u"2 octets");
  // The mask is not attached again, so the names must be asked for on each formatting, and the
  // client has to outlive the mask's use.
  client.sizeUnits.clear();
  mask.FormatForDisplay(u"1", &shown);
  EXPECT_NE(shown, u"1 octet") << "without names of its own: the library's";
}

TEST(NumberMaskRegional, AttachTakesTheClientsSeparatorsAndSymbol) {
  OwnFormats own;
  struct Row {
    const char16_t* mask;
    uint32_t options;
    const char16_t* value;
    // A keyword mask also takes the client's decimals and layout: -1234 gets three decimals and
    // its sign behind, -12.5 one decimal and the sign before the symbol. The written masks keep
    // their own two decimals.
    const char16_t* shown;
  } rows[] = {
      {u"999 999,99", 0x4, u"1234.5", u"1_234#50"},
      {u"999 999,99", 0x6, u"1234.5", u"1'234!50"},     // a monetary field
      {u"999 999,99 $", 0x4, u"1234.5", u"1'234!50 CHF"},  // the '$' makes it monetary
      {u"999 999,99 $", 0x5, u"1234.5", u"1'234!50 \u20AC"},  // bit 0 keeps the symbol
      {u"MoneySystemMask$", 0x4, u"-12.5", u"-CHF12!5"},
      {u"NumSystemMask", 0x4, u"-1234", u"1_234#000 -"},
  };
  for (const Row& row : rows) {
    CNumberMask mask(row.mask);
    mask.Attach(&own, row.options, 0);
    EXPECT_EQ(Display(mask, row.value), row.shown) << int(row.options);
  }
  CNumberMask numbers(u"999 999");
  numbers.Attach(nullptr, 0x4, 0);
  EXPECT_EQ(Display(numbers, u"1234"), u"1 234") << "without client the application's values";
  own.thousands = u" ", own.ffa0 = true;
  // Attached again after each change of the client, because that is when its separators are taken
  // over.
  numbers.Attach(&own, 0x4, 0);
  EXPECT_EQ(Display(numbers, u"1234"), u"1\uFFA0234");
  own.thousands = u"";
  // The flag ffa0 is still set, yet the space used for a missing separator is a plain one.
  numbers.Attach(&own, 0x4, 0);
  EXPECT_EQ(Display(numbers, u"1234"), u"1 234") << "no thousands separator: a space";
  own.regional = true;
  own.thousands = u"_";
  numbers.Attach(&own, 0x4, 0);
  EXPECT_EQ(Display(numbers, u"1234"), u"1 234");
}

// The application-wide values are the process's: these run in a process of
// their own, with the device's locale set for it.
class RegionalProcess : public testing::Test {
 protected:
  // In this style the child starts the test program afresh instead of forking from it, so it
  // inherits no settings that the parent has already worked out.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  // The body is a plain function pointer, so the lambdas passed in cannot capture anything.
  static void Run(const char* locale, bool (*body)()) {
    const char* saved = std::getenv("KP_DEVICE_LOCALE");
    // Copied because setenv may invalidate the pointer from getenv; after that the pointer serves
    // only as a null test.
    const std::string previous = saved ? saved : "";
    // Must come before the child is started, since the child gets its locale from the environment.
    setenv("KP_DEVICE_LOCALE", locale, 1);
    // The exit code is the only result that comes back: 0 when the body returned true.
    EXPECT_EXIT(std::exit(body() ? 0 : 1), testing::ExitedWithCode(0), "");
    if (saved) setenv("KP_DEVICE_LOCALE", previous.c_str(), 1);
    else unsetenv("KP_DEVICE_LOCALE");
  }
};

// Expectations failing in the child would not reach the parent, so this returns a bool and writes
// the code units to stderr, where separators that look alike can be told apart.
bool bSame(const std::u16string& got, const std::u16string& expected) {
  if (got == expected) return true;
  std::fprintf(stderr, "got:");
  for (char16_t c : got) std::fprintf(stderr, " %04X", unsigned(c));
  std::fprintf(stderr, "\n");
  return false;
}

TEST_F(RegionalProcess, TheDevicesLocaleGivesTheSeparatorsSymbolDecimalsAndPlace) {
  Run("en-US", [] {
    CNumberMask plain(u"999 999,99"), money(u"MoneySystemMask$");
    const SNumberSettings& settings = ApplicationNumberSettings();
    return settings.decimal == u'.' && settings.thousands == u',' && settings.currency == u"$" &&
           bSame(Display(plain, u"1234.5"), u"1,234.50") && bSame(Display(money, u"1234.5"), u"$1,234.50") &&
           bSame(MaskText(money), u"$+99 999 999 999 999 999,99");
  });
  Run("ja-JP", [] {
    CNumberMask money(u"MoneySystemMask$");
    // The yen sign is the full-width one, and this currency has no decimals, hence no comma in the
    // mask.
    return bSame(Display(money, u"1234"), u"\uFFE51,234") && bSame(MaskText(money), u"$+99 999 999 999 999 999");
  });
  Run("de-DE", [] {
    CNumberMask money(u"MoneySystemMask");
    // The keyword without $ shows no symbol but keeps the currency's two decimals.
    return bSame(Display(money, u"-1234.5"), u"-1.234,50");
  });
}

TEST_F(RegionalProcess, AnOverriddenValueWinsOverTheFieldsOwn) {
  Run("fr-FR", [] {
    OverrideDecimalSeparator(u'.');
    OverrideThousandsSeparator(u'\'');
    // Only the first 31 characters are kept, up to the ch.
    OverrideCurrencySymbol(u"EUR-and-more-than-thirty-one-characters");
    OwnFormats own;
    CNumberMask mask(u"999 999,99 $");
    mask.Attach(&own, 0x4, 0);
    CNumberMask later(u"999,99");
    // Set after both masks exist and still shown by both, so the override is looked up when a
    // value is formatted.
    OverrideDecimalSeparator(u':');
    return bSame(Display(mask, u"1234.5"), u"1'234:50 EUR-and-more-than-thirty-one-ch") &&
           bSame(Display(later, u"1.5"), u"1:50");
  });
}

}  // namespace
