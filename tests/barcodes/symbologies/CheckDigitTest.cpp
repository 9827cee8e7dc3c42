// Check characters and symbol sequences of the linear kinds, computed by a
// barcode object made as the language's check-digit function makes it (no
// rectangle, no layout).
#include <gtest/gtest.h>

#include "barcodes/object/Barcode.h"
#include "barcodes/symbologies/Code128.h"
#include "common/text/Utf8.h"

namespace {

struct CheckCase {
  int32_t type;
  const char* text;
  uint32_t options;
  const char* check;
  const char* why;
};

class CheckDigits : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckDigits, AreThoseOfTheStandard) {
  const CheckCase& c = GetParam();
  CBarcode barcode(kBarcodeForLanguage);
  ASSERT_EQ(barcode.Init(c.type, Utf8ToUtf16(c.text).c_str(), nullptr, c.options, 0, 0), 0)
      << Utf16ToUtf8(barcode.GetLastErrorMessage());
  EXPECT_EQ(Utf16ToUtf8(barcode.GetCheckDigitText()), c.check) << c.why;
}

// EAN-13 weights its digits 1 and 3 in turn from the left: 20 + 3 * 23 = 89, so 1 fills it up to
// 90. EAN-8 starts with 3: 86, so 4. Code 93 weights from the right: TEST93 gives 464 mod 47 = 41
// for C, and with C included 617 mod 47 = 6 for K. Code 128 adds the start symbol: 103 + 33 + 2 *
// 34 + 3 * 35 + 4 * 17 + 5 * 18 + 6 * 19 = 581.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckDigits,
    ::testing::Values(CheckCase{kTypeEan13, "400638133393", 0, "1", "EAN-13"},
                      CheckCase{kTypeEan13, "4006381333931", 0, "1", "EAN-13 with its own right check digit"},
                      CheckCase{kTypeEan8, "9638507", 0, "4", "EAN-8"},
                      CheckCase{kTypeUpcA, "03600029145", 0, "2", "UPC-A"},
                      CheckCase{kTypeUpcE, "04210000526", 0, "4", "UPC-E from its UPC-A number"},
                      CheckCase{kTypeCode39, "CODE39", kOptionCheckCharacter, "W", "75 mod 43 = 32"},
                      CheckCase{kTypeCode39, "CODE39", 0, "", "no check character unless asked"},
                      CheckCase{kTypeCode93, "TEST93", kOptionCheckCharacter, "+6", "C = + (41), K = 6"},
                      CheckCase{kTypeMsi, "1234", 0, "4", "24 doubled: 4 + 8 + 3 + 1 = 16"},
                      CheckCase{kTypeMsi, "1234", kOptionOpenEnd, "", "open end: no check digit"},
                      CheckCase{kTypeCodabar, "A123A", kOptionCheckCharacter, "-", "16+1+2+3+16 = 38: 10"},
                      CheckCase{kTypeCode11, "123-45", 0, "5", "71 mod 11"},
                      CheckCase{kTypeInterleaved25, "123", kOptionCheckCharacter, "6", "3x(3+1)+2 = 14"},
                      CheckCase{kTypeCode128, "ABC123", 0, "\x02", "581 mod 103 = 66, named by set A"}));

struct RefusedCase {
  int32_t type;
  const char* text;
  uint32_t options;
  int32_t code;
  // Looked for anywhere in the message, so despite the name it need not stand at the end.
  const char* messageEnd;
};

class RefusedTexts : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTexts, FailWithTheirCodeAndMessage) {
  const RefusedCase& c = GetParam();
  CBarcode barcode(kBarcodeForLanguage);
  EXPECT_EQ(barcode.Init(c.type, Utf8ToUtf16(c.text).c_str(), nullptr, c.options, 0, 0), c.code);
  const std::string message = Utf16ToUtf8(barcode.GetLastErrorMessage());
  EXPECT_NE(message.find(c.messageEnd), std::string::npos) << message;
  EXPECT_FALSE(barcode.bReady());
}

// Code 7 covers both a wrong check digit (4006381333932 should end in 1) and a 3-digit add-on,
// while a 1-digit add-on gives 6. The lengths count the plus sign: 12 digits, + and 1 make 14.
// Lower-case letters are refused for Code 39 and Codabar, not raised to capitals. <NUL> is parsed
// as the character 0, which Code 128 refuses here; <nul> is the special element that it takes.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedTexts,
    ::testing::Values(RefusedCase{kTypeEan13, "4006381333932", 0, 7, "13 characters"},
                      RefusedCase{kTypeEan13, "40063813339", 0, 6, "at least 12 digits (11 given)"},
                      RefusedCase{kTypeEan13, "400638133393+1", 0, 6, "(14 characters"},
                      RefusedCase{kTypeEan13, "400638133393+123", 0, 7, "(16 characters"},
                      RefusedCase{kTypeEan13, "40063813339A", 0, 2, "<A>"},
                      RefusedCase{kTypeUpcE, "01234567890", 0, 15, "cannot be written as a UPC-E"},
                      RefusedCase{kTypeUpcE, "24210000526", 0, 5, "0 or 1, not 2"},
                      RefusedCase{kTypeCode39, "abc", 0, 2, "<a>"},
                      RefusedCase{kTypeCodabar, "a1", 0, 2, "<a>"},
                      RefusedCase{kTypeCode128, "<FNC1", kOptionEscapes, 2, "<FNC1>"},
                      RefusedCase{kTypeCode128, "<256>", kOptionEscapes, 2, "<256>"},
                      RefusedCase{kTypeCode128, "<asc=1000>", kOptionEscapes, 2, "<asc=1000>"},
                      RefusedCase{kTypeCode128, "<NUL>", kOptionEscapes, 2, "<NUL>"},
                      RefusedCase{kTypeMsi, "1234567890123456789", 0, 17, "19 characters, at most 18"},
                      RefusedCase{7, "1", 0, 1, "Unknown barcode type"},
                      RefusedCase{kTypeQrCode, "1", 0, 1, "Unknown barcode type"}));

TEST(TextLength, ALongerTextThanTheSymbologyTakesIsRefusedNotCut) {
  CBarcode barcode(kBarcodeForLanguage);
  const std::u16string longest(kMaximumTextLength, u'1');
  // The limit itself is still accepted; the refusal begins one character later.
  EXPECT_EQ(barcode.Init(kTypeCode128, longest.c_str(), nullptr, 0, 0, 0), 0);
  const std::u16string tooLong(kMaximumTextLength + 1, u'1');
  EXPECT_EQ(barcode.Init(kTypeCode128, tooLong.c_str(), nullptr, 0, 0, 0), kBarcodeTextTooLong);
  EXPECT_NE(Utf16ToUtf8(barcode.GetLastErrorMessage()).find("4097 characters, at most 4096"), std::string::npos);
}

// The Code 128 symbol names (set A names) of a text.
std::string Code128Values(const char* text, uint32_t options = 0) {
  CBarcode barcode(kBarcodeForLanguage);
  // A refusal comes back as text, so a failed comparison shows its reason.
  if (barcode.Init(kTypeCode128, Utf8ToUtf16(text).c_str(), nullptr, options, 0, 0) != 0)
    return "refused: " + Utf16ToUtf8(barcode.GetLastErrorMessage());
  std::string values;
  for (const SymbolRecord& symbol : static_cast<CLinearSymbology*>(barcode.pSymbology())->Symbols())
    values += (values.empty() ? "" : " ") + std::to_string(symbol.value);
  return values;
}

TEST(Code128, ChoosesItsCodeSets) {
  // 103 START A, 101 CODE A, 100 CODE B, 99 CODE C, 104 START B, 105 START C.
  EXPECT_EQ(Code128Values("ABC123"), "103 33 34 35 17 18 19 66 106") << "a run of three digits stays in A";
  // Four digits in a row are enough for set C. The 101 before the STOP is the check symbol, not
  // CODE A: 103 + 33 + 2 * 34 + 3 * 99 + 4 * 12 + 5 * 34 = 719, and 719 mod 103 = 101.
  EXPECT_EQ(Code128Values("AB1234"), "103 33 34 99 12 34 101 106");
  // The pairs 12 and 34 take one symbol each in set C. The 5 left over is 16 + 5 = 21 in set A,
  // and 57 is the check symbol, 572 mod 103.
  EXPECT_EQ(Code128Values("12345"), "105 12 34 101 21 57 106") << "the odd digit goes to A";
  // Lower case needs set B and the tab set A, so the sets change there and back. 73 is the tab,
  // and 84 the check symbol, 1320 mod 103.
  EXPECT_EQ(Code128Values("a\tb"), "104 65 101 73 100 66 84 106");
  EXPECT_EQ(Code128Values("<START B>123", kOptionEscapes), "104 17 18 19 8 106");
  EXPECT_EQ(Code128Values("AB", kOptionOpenEnd), "33 34") << "open end: the text gives the start, none is added";
  EXPECT_EQ(Code128Values("<START A>AB", kOptionOpenEnd), "103 33 34") << "no check character, no STOP";
  // The second 64 is the check symbol: 103 + 64 = 167, and 167 mod 103 = 64.
  EXPECT_EQ(Code128Values("<nul>", kOptionEscapes), "103 64 64 106") << "the special NUL is value 64 of set A";
}

// Init() succeeds in all four cases; whether the fields can be grouped is told by
// bApplicationIdentifierText() alone. 01 takes exactly 14 digits and 3103 takes six, while 10 has
// a variable length and needs an FNC1 before the next field.
TEST(Code128, Gs1TextIsGroupedByApplicationIdentifier) {
  struct Case {
    const char* text;
    bool read;
    const char* grouped;
  } cases[] = {
      {"0112345678901231", true, "(01)12345678901231"},
      {"0112345678901231<FNC1>10ABC", false, ""},  // FNC1 after a fixed-length field
      {"10ABC<FNC1>3103123456", true, "(10)ABC(3103)123456"},
      {"011234", false, ""},  // fixed field cut short
  };
  for (const Case& c : cases) {
    CBarcode barcode(kBarcodeForLanguage);
    ASSERT_EQ(barcode.Init(kTypeGs1128, Utf8ToUtf16(c.text).c_str(), nullptr, kOptionEscapes, 0, 0), 0) << c.text;
    std::u16string grouped;
    auto* symbology = static_cast<CGs1128Symbology*>(barcode.pSymbology());
    EXPECT_EQ(symbology->bApplicationIdentifierText(&grouped), c.read) << c.text;
    if (c.read) EXPECT_EQ(Utf16ToUtf8(grouped), c.grouped);
  }
}

TEST(Code128, ParenthesesAroundIdentifiersAreShownButNotEncoded) {
  CBarcode plain(kBarcodeForLanguage), shown(kBarcodeForLanguage);
  ASSERT_EQ(plain.Init(kTypeGs1128, u"0112345678901231", nullptr, 0, 0, 0), 0);
  ASSERT_EQ(shown.Init(kTypeGs1128, u"(01)12345678901231", nullptr, kOptionDisplayOnly, 0, 0), 0);
  // The parentheses must add no symbol; they come back in the display text alone.
  EXPECT_EQ(static_cast<CLinearSymbology*>(plain.pSymbology())->SymbolNames(),
            static_cast<CLinearSymbology*>(shown.pSymbology())->SymbolNames());
  EXPECT_EQ(Utf16ToUtf8(shown.pSymbology()->DisplayText()), "(01)12345678901231");
}

// Entries of a character table are found by their exact name only.
TEST(CharacterTable, EntriesAreFoundByTheirExactName) {
  CBarcode barcode(kBarcodeForLanguage);
  ASSERT_EQ(barcode.Init(kTypeCode128, u"AB", nullptr, 0, 0, 0), 0);
  const auto* symbology = static_cast<const CLinearSymbology*>(barcode.pSymbology());
  const SymbolRecord* startB = symbology->FindEntry(u"START B");
  ASSERT_NE(startB, nullptr);
  EXPECT_EQ(Utf16ToUtf8(std::u16string(startB->name)), "START B");
  // Near misses: other case, a mere beginning of the name, one letter too many, an empty name and
  // a letter outside Latin-1.
  for (const char16_t* name : {u"start b", u"START ", u"START BB", u"", u"Ź"})
    EXPECT_EQ(symbology->FindEntry(name), nullptr) << Utf16ToUtf8(name);
  EXPECT_EQ(symbology->FindEntry(std::u16string(252, u'A')), nullptr);
}

TEST(Escapes, AreParsedOnlyWhenAsked) {
  struct Case {
    const char* text;
    uint32_t options;
    // A character holds its code, an index the number between the brackets, a special element a
    // negative number. FNC1 is found in either case, but NUL is a character in capitals and a
    // special element in lower case. <asc=> without digits gives 0.
    std::vector<TextElement> elements;
  } cases[] = {
      {"<<", kOptionEscapes, {{kElementCharacter, '<'}}},
      {"<<", 0, {{kElementCharacter, '<'}, {kElementCharacter, '<'}}},
      {"<123>", kOptionEscapes, {{kElementIndex, 123}}},
      {"<fnc1><FNC1>", kOptionEscapes, {{kElementSpecial, -5}, {kElementSpecial, -5}}},
      {"<NUL><nul>", kOptionEscapes, {{kElementCharacter, 0}, {kElementSpecial, -4}}},
      {"<asc=65><asc=>", kOptionEscapes, {{kElementCharacter, 'A'}, {kElementCharacter, 0}}},
  };
  for (const Case& c : cases) {
    CBarcode barcode(kBarcodeForLanguage);
    // The result is not checked, because Code 128 refuses a text with <NUL>; the parsed elements
    // must stay readable after such a refusal.
    barcode.Init(kTypeCode128, Utf8ToUtf16(c.text).c_str(), nullptr, c.options, 0, 0);
    ASSERT_NE(barcode.pSymbology(), nullptr);
    const std::vector<TextElement>& elements = barcode.pSymbology()->Elements();
    ASSERT_EQ(elements.size(), c.elements.size()) << c.text;
    for (size_t i = 0; i < elements.size(); ++i) {
      EXPECT_EQ(elements[i].kind, c.elements[i].kind) << c.text;
      EXPECT_EQ(elements[i].value, c.elements[i].value) << c.text;
    }
  }
}

TEST(Options, DefaultsAndMasksApplyWhenTheTypeIsChosen) {
  CBarcode barcode(kBarcodeForLanguage);
  EXPECT_EQ(barcode.GetTypeOptionsMask(kTypeCode39), 0x7fd88000u);
  EXPECT_EQ(barcode.GetTypeOptionsMask(7), 1u);
  ASSERT_EQ(barcode.Init(kTypeCode39, u"A", nullptr, 0, 0, 0), 0);
  // With no options given the type's defaults are set; both bits lie within the mask above.
  EXPECT_EQ(barcode.nOptions(), 0x2400000u);
  EXPECT_EQ(barcode.dRatio(), 3.0);
  // The same object changes its kind here. An option that the new kind lacks is dropped without an
  // error.
  ASSERT_EQ(barcode.Init(kTypeCode128, u"A", nullptr, kOptionCheckCharacter, 0, 0), 0);
  EXPECT_EQ(barcode.nOptions() & kOptionCheckCharacter, 0u) << "dropped by Code 128's mask";
}

TEST(Layout, EmptyRectanglesAndFits) {
  CBarcode forCallers;
  const int32_t none[4] = {};
  EXPECT_EQ(forCallers.Init(kTypeEan13, u"400638133393", none, 0, 0, 0), kBarcodeDoesNotFit);
  EXPECT_NE(Utf16ToUtf8(forCallers.GetLastErrorMessage()).find("does not fit"), std::string::npos);
  CBarcode forLanguage(kBarcodeForLanguage);
  EXPECT_EQ(forLanguage.Init(kTypeEan13, u"400638133393", none, 0, 0, 0), 0);

  // Bars only: 95 modules; otherwise 113 with the quiet zones.
  const int32_t wide[4] = {0, 0, 1000, 1000};
  ASSERT_EQ(forCallers.Init(kTypeEan13, u"400638133393", wide, kOptionBarsOnly | kOptionAlignLeft | kOptionAlignTop,
                            0, 0), 0);
  // 1000 / 95 = 10 a module, with the remainder left over; with the quiet zones it is 1000 / 113 =
  // 8.
  EXPECT_EQ(forCallers.pSymbology()->nModuleWidth(), 1000 / 95);
  ASSERT_EQ(forCallers.Init(kTypeEan13, u"400638133393", wide, 0, 0, 0), 0);
  EXPECT_EQ(forCallers.pSymbology()->nModuleWidth(), 1000 / 113);
  // Proportional: a wide flat rectangle gives height / 78, centred.
  const int32_t flat[4] = {0, 0, 2000, 156};
  ASSERT_EQ(forCallers.Init(kTypeEan13, u"400638133393", flat, 0, 0, 0), 0);
  // The smaller limit wins: the height allows 156 / 78 = 2, the width 2000 / 113 = 17. At 2 the
  // symbol is 226 wide, which leaves 887 on its left.
  EXPECT_EQ(forCallers.pSymbology()->nModuleWidth(), 2);
  EXPECT_EQ(forCallers.pSymbology()->nLeft(), (2000 - 226) / 2);
  // A fixed module width that does not fit.
  const int32_t narrow[4] = {0, 0, 100, 100};
  ASSERT_EQ(forCallers.Init(kTypeCode128, u"ABC", narrow, 0, 0, 0), 0);
  // START, three letters and the check symbol take 11 modules each and the STOP 13, together 68:
  // at 10 a module that is 680, far over 100. The failed call leaves the object usable for the
  // next one.
  EXPECT_EQ(forCallers.SetRowWidth(10), kBarcodeDoesNotFit);
  EXPECT_EQ(forCallers.SetRowWidth(1), 0);
}

TEST(Ratio, IsLaidOutAgainOnlyForKindsWithARatio) {
  CBarcode gate;
  EXPECT_EQ(gate.SetRatio(2.0), kBarcodeNotReady);
  EXPECT_NE(Utf16ToUtf8(gate.GetLastErrorMessage()).find("no valid text"), std::string::npos);
  const int32_t rect[4] = {0, 0, 400, 50};
  ASSERT_EQ(gate.Init(kTypeCode39, u"AB", rect, kOptionAlignLeft, 0, 0), 0);
  const int32_t before = gate.pSymbology()->GetWidth();
  EXPECT_EQ(gate.SetRatio(2.0), 0);
  // A Code 39 character has 6 narrow and 3 wide elements: 15 narrow widths at the default ratio of
  // 3, but 12 at ratio 2.
  EXPECT_LT(gate.pSymbology()->GetWidth(), before) << "narrower wide elements, laid out again";
  ASSERT_EQ(gate.Init(kTypeCode128, u"AB", rect, 0, 0, 0), 0);
  // Code 128 has no wide elements to change, yet setting a ratio is not an error. The correction
  // level below is likewise accepted and stored for a linear kind.
  EXPECT_EQ(gate.SetRatio(2.0), 0);
  EXPECT_EQ(gate.SetErrorCorrectionLevel(3), 0);
  EXPECT_EQ(gate.nErrorCorrectionLevel(), 3);
}

TEST(Messages, AMissingMessageSaysSo) {
  CBarcode barcode;
  // No message has this number, so the text becomes the one that names the missing resource.
  barcode.SetMessage(12345);
  EXPECT_EQ(Utf16ToUtf8(barcode.GetLastErrorMessage()), "Impossible de charger la ressource 12345");
}

}  // namespace
