/*
 * Runs the text functions as a program would: small pieces of bytecode push the arguments, call a
 * function by its element number and syntax, and leave the value in h.result. Wide, Ansi and Int
 * each write one push instruction, and bCall joins them to the call and clears earlier errors
 * first. Most tests are tables that check the kind of the result as well as its content, since the
 * width of the arguments often decides it. A few reach into the machine, the locals or the
 * evaluation stack to set up what bytecode alone does not give.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/values/TypeCodes.h"
#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/text/TextCharacters.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

using namespace builtincalls;

std::string Wide(const std::string& text) { return "OP_PUSH_TEXT t:\"" + text + "\" d:0\n"; }
std::string Ansi(const std::string& text) { return "OP_PUSH_ANSI_TEXT n:\"" + text + "\" d:0\n"; }
// Each of these helpers ends its instruction with a newline, so arguments are joined with + in the
// order in which they are pushed.
std::string Int(int32_t n) { return "OP_PUSH_INT32 " + std::to_string(n) + "\n"; }

class TextEditCallsTest : public CBuiltinCallTest {
 protected:
  // Runs one call; false when the run failed.
  bool bCall(uint32_t element, int syntax, const std::string& arguments, int count) {
    gRaised = SRaised{};
    if (auto* error = elements.library->pGetError()) error->Reset();
    return bRunReturning(CallCode(arguments, count, element, syntax));
  }
  // The error a call reported: raised (fatal) or kept as the last
  // non-fatal error of the context.
  int32_t nReportedError() { return gRaised.nCode ? gRaised.nCode : h.context.m_clError2.nCode; }
  // The cast holds only while the result is a string kind; on a number it would read the value as
  // a string object.
  std::string AnsiResult() {
    const auto* text = static_cast<const CRefString*>(h.result.pValue());
    return {text->pszGetA() ? text->pszGetA() : "", text->nByteLength()};
  }
};

// Rules the table fixes: padding uses only the first unit of the fill text ("*-" gives "ab***"), a
// text longer than the wanted size is cut, an insert position of 0 or past the end goes to the
// nearest end, and a replacement is not searched again, so "a" to "aa" in "banana" ends.
TEST_F(TextEditCallsTest, TextResultsOfTheWideForms) {
  struct SCase {
    uint32_t element;
    int syntax;
    std::string arguments;
    int count;
    std::u16string result;
  };
  // Element 318 raises the number at the end of a text and keeps its width ("abc009" to "abc010").
  // Without one it raises a number at the start, and without either it appends 1. With the extra
  // argument 1 a leading number is left alone and "12abc" becomes "12abc1".
  const SCase cases[] = {
      {24, 0, Wide("ab") + Int(5), 2, u"ab   "},
      {24, 1, Wide("ab") + Int(5) + Wide("*-"), 3, u"ab***"},
      {24, 0, Wide("abc") + Int(2), 2, u"ab"},
      {25, 0, Wide(" C:\\data "), 1, u"C:\\data\\"},
      {165, 0, Wide("C:/data/"), 1, u"C:/data"},
      {27, 0, Wide("  ab  "), 1, u"ab  "},
      {27, 1, Wide("abcd") + Int(2), 2, u"cd"},
      {27, 1, Wide("abcd") + Int(9), 2, u"abcd"},
      {29, 0, Wide("  ab  "), 1, u"  ab"},
      {29, 1, Wide("abcd") + Int(3), 2, u"abc"},
      {295, 2, Wide("abcd") + Int(1) + Int(0), 3, u"abc"},
      {295, 2, Wide("abcd") + Int(9) + Int(0), 3, u""},
      {295, 2, Wide("abcd") + Int(1) + Int(1), 3, u"a"},
      {37, 0, Wide("banana") + Wide("a") + Wide("aa"), 3, u"baanaanaa"},
      {37, 1, Wide("an ant") + Wide("an") + Wide("X") + Int(2), 4, u"X ant"},
      {37, 1, Wide("BaNaNa") + Wide("na") + Wide("-") + Int(4), 4, u"Ba--"},
      {37, 4, Wide("abcdef") + Int(2) + Int(3) + Wide("XY"), 4, u"aXYef"},
      {282, 2, Wide("abcdef") + Int(2) + Int(3), 3, u"aef"},
      {297, 0, Wide("abc") + Wide("X") + Int(0), 3, u"Xabc"},
      {297, 0, Wide("abc") + Wide("X") + Int(10), 3, u"abcX"},
      {40, 0, Wide("  a  b  "), 1, u"a  b"},
      {40, 1, Wide("  a  b  ") + Int(7), 2, u"ab"},
      {253, 0, Wide("xxaxx") + Wide("x"), 2, u"a"},
      {253, 1, Wide("xxaxx") + Wide("x") + Int(1), 3, u"axx"},
      {298, 0, Wide("..a.") + Wide("."), 2, u"a."},
      {299, 0, Wide("..a.") + Wide("."), 2, u"..a"},
      {298, 0, Ansi("...") + Ansi("."), 2, u""},
      {299, 0, Ansi("...") + Ansi("."), 2, u""},
      {281, 0, Wide("abc"), 1, u"cba"},
      {38, 0, Wide("ab") + Int(3), 2, u"ababab"},
      {38, 0, Wide("ab") + Int(-1), 2, u""},
      {318, 0, Wide("abc009"), 1, u"abc010"},
      {318, 0, Wide("12abc"), 1, u"13abc"},
      {318, 1, Wide("12abc") + Int(1), 2, u"12abc1"},
      {318, 0, Wide("abc"), 1, u"abc1"},
      {245, 0, Int(0x263A), 1, u"\u263A"},
      {32, 0, Wide("abc"), 1, u"ABC"},
      {34, 0, Wide("ABC"), 1, u"abc"},
  };
  for (const SCase& c : cases) {
    // After a failed run there is no new result to compare, so the test stops here.
    ASSERT_TRUE(bCall(c.element, c.syntax, c.arguments, c.count)) << c.element << " " << gRaised.nCode;
    EXPECT_EQ(h.result.nKind(), kTypeString) << c.element;
    EXPECT_EQ(ResultText(), c.result) << c.element << " " << c.arguments;
    // Every call has to take all its arguments off the stack, or later cases would start with
    // leftovers.
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

TEST_F(TextEditCallsTest, EightBitTextsStayEightBit) {
  struct SCase {
    uint32_t element;
    int syntax;
    std::string arguments;
    int count;
    std::string result;
  };
  // Editing an 8-bit text gives an 8-bit text, whereas the conversions 121, 110 and 302 give 8-bit
  // results whatever the input. Element 32 raises the case and keeps accents; element 39 removes
  // accents and keeps the case.
  const SCase cases[] = {
      {24, 0, Ansi("ab") + Int(4), 2, "ab  "},
      {40, 0, Ansi(" ab "), 1, "ab"},
      {281, 0, Ansi("abc"), 1, "cba"},
      {318, 0, Ansi("x99"), 1, "x100"},
      {37, 0, Ansi("banana") + Ansi("an") + Ansi("_"), 3, "b__a"},
      {121, 1, Ansi("\xE9") + Int(0), 2, "\xC3\xA9"},
      {121, 0, Wide("ab"), 1, "ab"},
      {110, 1, Wide("ab") + Int(0), 2, "ab"},
      {302, 1, Ansi("\xD0\x96") + Int(204), 2, "\xC6"},
      {32, 0, Ansi("\xE9t\xE9"), 1, "\xC9T\xC9"},
      {39, 0, Ansi("\xE9l\xE8ve"), 1, "eleve"},
  };
  for (const SCase& c : cases) {
    ASSERT_TRUE(bCall(c.element, c.syntax, c.arguments, c.count)) << c.element << " " << gRaised.nCode;
    EXPECT_EQ(h.result.nKind(), kTypeAnsiString) << c.element;
    EXPECT_EQ(AnsiResult(), c.result) << c.element;
  }
}

TEST_F(TextEditCallsTest, TextsOfBothWidthsAreBroughtToTheWideOne) {
  // Position 2 counts from 1, so the inserted text becomes the second unit and the widened 0xE9
  // moves to third place.
  ASSERT_TRUE(bCall(297, 0, Ansi("a\xE9") + Wide("X") + Int(2), 3));
  EXPECT_EQ(h.result.nKind(), kTypeString);
  EXPECT_EQ(ResultText(), u"aX\u00E9");
}

TEST_F(TextEditCallsTest, ConversionsRoundTrip) {
  // Byte 0x80 is U+20AC in the default code page, which takes three bytes in UTF-8.
  ASSERT_TRUE(bCall(121, 1, Ansi("a\xE9\x80") + Int(0), 2));
  EXPECT_EQ(AnsiResult(), "a\xC3\xA9\xE2\x82\xAC");
  ASSERT_TRUE(bCall(122, 0, Ansi("a\xC3\xA9"), 1));
  EXPECT_EQ(ResultText(), u"a\u00E9");
  ASSERT_TRUE(bCall(109, 1, Ansi("\xC6") + Int(204), 2));
  EXPECT_EQ(ResultText(), u"\u0416");
  // Bytes that are no UTF-8 give the error text.
  ASSERT_TRUE(bCall(300, 0, Ansi("\xFF"), 1));
  EXPECT_EQ(ResultText(), std::u16string(1, char16_t(4)));
}

TEST_F(TextEditCallsTest, MalformedUtf8IsConvertedWithReplacementCharacters) {
  // Plain conversions turn a bad byte into U+FFFD; the checked one refuses.
  ASSERT_TRUE(bCall(122, 0, Ansi("a\xFF" "b"), 1));
  EXPECT_EQ(h.result.nKind(), kTypeString);
  EXPECT_EQ(ResultText(), u"a\uFFFD" "b");
  // A lead byte with nothing after it counts as one bad sequence and gives one replacement
  // character.
  ASSERT_TRUE(bCall(122, 0, Ansi("\xC3"), 1));
  EXPECT_EQ(ResultText(), u"\uFFFD");
  // In 8-bit output the replacement character has no code of its own and appears as a question
  // mark.
  ASSERT_TRUE(bCall(302, 1, Ansi("a\xFF") + Int(0), 2));
  EXPECT_EQ(h.result.nKind(), kTypeAnsiString);
  EXPECT_EQ(AnsiResult(), "a?");
  // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
  // the escape.
  ASSERT_TRUE(bCall(300, 0, Ansi("a\xFF" "b"), 1));
  EXPECT_EQ(ResultText(), std::u16string(1, char16_t(4)));
}

TEST_F(TextEditCallsTest, TheProjectCharacterSetIsTheMachines) {
  CVM vm(nullptr);
  vm.nCharacterSet = 204;
  // From here on, calls without a character set, or with one that defers to the project, find set
  // 204 through the published machine.
  CVM::Publish(&vm);
  struct SCase {
    uint32_t element;
    int syntax;
    std::string arguments;
    int count;
    std::u16string wide;
    std::string ansi;
  };
  // Sets 255 and 3 defer to the machine, so 0xC6 is read under 1251 as U+0416. Set 0 is a choice
  // of its own and still reads it under 1252 as U+00C6.
  const SCase cases[] = {
      {109, 0, Ansi("\xC6"), 1, u"\u0416", ""},
      {109, 1, Ansi("\xC6") + Int(255), 2, u"\u0416", ""},
      {109, 1, Ansi("\xC6") + Int(3), 2, u"\u0416", ""},
      {109, 1, Ansi("\xC6") + Int(0), 2, u"\u00C6", ""},
      {121, 0, Ansi("\xC6"), 1, u"", "\xD0\x96"},
      {121, 1, Ansi("\xC6") + Int(255), 2, u"", "\xD0\x96"},
      {302, 0, Ansi("\xD0\x96"), 1, u"", "\xC6"},
      {302, 1, Ansi("\xD0\x96") + Int(3), 2, u"", "\xC6"},
  };
  for (const SCase& c : cases) {
    ASSERT_TRUE(bCall(c.element, c.syntax, c.arguments, c.count)) << c.element << " " << gRaised.nCode;
    // An empty ansi field marks the rows whose result is wide.
    if (c.ansi.empty()) EXPECT_EQ(ResultText(), c.wide) << c.element << " " << c.arguments;
    else EXPECT_EQ(AnsiResult(), c.ansi) << c.element << " " << c.arguments;
  }
  // The machine is a local of this test, so the global pointer must be withdrawn before it goes
  // out of scope.
  CVM::Publish(nullptr);
  // No machine: the default set is code page 1252.
  ASSERT_TRUE(bCall(109, 0, Ansi("\xC6"), 1));
  EXPECT_EQ(ResultText(), u"\u00C6");
}

TEST_F(TextEditCallsTest, ABufferIsNoTextToBringToUtf8) {
  // The push helpers only make texts, so the buffer value reaches the call through a local
  // variable, which the bytecode pushes by its index 0.
  CVariable* local = h.AddLocal(kTypeBuffer);
  CRefString bytes;
  bytes.nAssignBytes("ab", 2);
  CStackEntry value;
  value.SetString(bytes, kTypeBuffer);
  ASSERT_TRUE(local->bSetPropriete(value, &h.context, &h.context.m_clError, 0));
  value.Clear(&h.context);
  ASSERT_TRUE(bCall(121, 0, "OP_PUSH_LOCAL 0\n", 1));
  EXPECT_EQ(h.result.nKind(), kTypeAnsiString);
  // The refusal is the end text in 8-bit form, not a raised error: the run itself succeeds.
  EXPECT_EQ(AnsiResult(), "\x04");
  // The same bytes as 8-bit text convert.
  ASSERT_TRUE(bCall(121, 0, Ansi("ab"), 1));
  EXPECT_EQ(AnsiResult(), "ab");
}

TEST_F(TextEditCallsTest, IntegerResults) {
  struct SCase {
    uint32_t element;
    int syntax;
    std::string arguments;
    int count;
    int32_t result;
  };
  // Elements 20 and 284 look at the first character only and give 0 for an empty text. A byte is
  // read unsigned, so 0xE9 gives 233 and not a negative number. Element 290 counts the characters
  // whose class has the given bit: 0x400 matches B and D in "aB cD".
  const SCase cases[] = {
      {20, 0, Wide("za"), 1, 0x7A}, {20, 0, Wide(""), 1, 0},     {20, 0, Ansi("\xE9"), 1, 0xE9},
      {284, 0, Wide("A"), 1, 0x500},      {284, 0, Wide(""), 1, 0},     {284, 0, Wide("5"), 1, 0x10},
      {289, 0, Wide("  hello, world  42 "), 1, 3},                      {290, 0, Wide("aB cD") + Int(0x400), 2, 2},
      {290, 0, Wide("a1b2") + Int(0x10), 2, 2},
  };
  for (const SCase& c : cases) {
    ASSERT_TRUE(bCall(c.element, c.syntax, c.arguments, c.count)) << c.element << " " << gRaised.nCode;
    EXPECT_EQ(h.result.nKind(), kTypeInt32) << c.element;
    EXPECT_EQ(h.result.Get<int32_t>(), c.result) << c.element << " " << c.arguments;
  }
}

TEST_F(TextEditCallsTest, NumbersReadFromTexts) {
  struct SCase {
    int syntax;
    std::string arguments;
    int count;
    uint16_t type;
  };
  // Without a format or a base, the type follows the value: 9223372036854775808 is 2 to the power
  // 63, one more than a signed 64-bit integer holds, so it becomes unsigned. A given format or
  // base leads to a 32-bit integer here.
  const SCase cases[] = {
      {0, Wide("5"), 1, kTypeInt64},
      {0, Wide("1.5"), 1, kTypeReal64},
      {0, Wide("9223372036854775808"), 1, kTypeUInt64},
      {1, Wide("ff") + Wide("x"), 2, kTypeInt32},
      {2, Wide("ff") + Int(16), 2, kTypeInt32},
  };
  for (const SCase& c : cases) {
    ASSERT_TRUE(bCall(43, c.syntax, c.arguments, c.count)) << gRaised.nCode;
    EXPECT_EQ(h.result.nKind(), c.type) << c.arguments;
  }
  ASSERT_TRUE(bCall(43, 2, Wide("ff") + Int(16), 2));
  EXPECT_EQ(h.result.Get<int32_t>(), 255);
}

TEST_F(TextEditCallsTest, ErrorsOfPositionsCodesAndAddresses) {
  // A negative position: error 1101; a code past the mode's range: 2701.
  struct SCase {
    uint32_t element;
    int syntax;
    std::string arguments;
    int count;
    int32_t error;
  };
  // Code 300 is past the 255 of the 8-bit form, and 70000 is past the 65535 of the wide one.
  const SCase cases[] = {
      {37, 4, Wide("abc") + Int(-1) + Int(1) + Wide("X"), 4, 1101},
      {282, 2, Wide("abc") + Int(-2) + Int(1), 3, 1101},
      {21, 0, Int(300), 1, 2701},
      {245, 0, Int(70000), 1, 2701},
  };
  for (const SCase& c : cases) {
    // bCall does not clear this record, and the same error code comes up in neighbouring rows, so
    // an old one could hide a missing one.
    h.context.m_clError2.Reset();
    // The return value is ignored on purpose: a fatal error fails the run, while a non-fatal one
    // lets it finish.
    bCall(c.element, c.syntax, c.arguments, c.count);
    EXPECT_EQ(nReportedError(), c.error) << c.element;
  }
  // An address that is no text of the machine is not read.
  ASSERT_TRUE(bCall(83, 0, Int(0x1000) + Int(0), 2));
  EXPECT_EQ(ResultText(), std::u16string(1, char16_t(4)));
  ASSERT_TRUE(bCall(83, 0, Int(0) + Int(1), 2));
  EXPECT_EQ(ResultText(), std::u16string(1, char16_t(4)));
}

TEST_F(TextEditCallsTest, OnlyTextsOnTheEvaluationStackAreReadAtTheirAddress) {
  CRefString wide, ansi;
  // The zero unit in the middle shows where a read stops: of these five units only "ab" comes
  // back.
  wide.nAssignWide(u"ab\0cd", 5);
  ansi.nAssignAnsi("xy", 2);
  CStackEntry* slots = h.context.m_pStackTop;
  slots[0].SetString(wide);
  slots[1].SetString(ansi, kTypeAnsiString);
  // Raising the top by two puts both entries on the stack; an address is accepted only if it
  // belongs to a text held there.
  h.context.m_pStackTop += 2;
  struct SCase {
    uintptr_t address;
    int32_t width;
    uint16_t type;
    std::u16string text;
  };
  // The address has to be the exact start of a text: one byte further gives type 0, as do an
  // unknown width and a null address.
  const SCase cases[] = {
      {reinterpret_cast<uintptr_t>(wide.pText()), kAddressWide, kTypeString, u"ab"},
      {reinterpret_cast<uintptr_t>(wide.pText()), kAddressWideToo, kTypeString, u"ab"},
      {reinterpret_cast<uintptr_t>(ansi.pText()), kAddressAnsi, kTypeAnsiString, u"xy"},
      {reinterpret_cast<uintptr_t>(ansi.pText()) + 1, kAddressAnsi, 0, u""},
      {reinterpret_cast<uintptr_t>(wide.pText()), 3, 0, u""},
      {0, kAddressAnsi, 0, u""},
  };
  for (const SCase& c : cases) {
    CRefString out;
    EXPECT_EQ(TextFromAddress(h.context, c.address, c.width, &out), c.type);
    std::u16string read;
    if (c.type == kTypeString) read.assign(out.pszGet(), out.nWideLength());
    if (c.type == kTypeAnsiString) read.assign(out.pszGetA(), out.pszGetA() + out.nByteLength());
    EXPECT_EQ(read, c.text);
  }
  // The top goes back by the same two entries before they are cleared, so the stack is as deep as
  // it was before the test.
  h.context.m_pStackTop -= 2;
  slots[0].Clear(&h.context);
  slots[1].Clear(&h.context);
}

TEST_F(TextEditCallsTest, AModelTakesTheFurtherArgumentsAtItsMarkers) {
  // The count includes the model itself. All digits after a percent sign form one number, so "%12"
  // means argument 12 and not argument 1 followed by a 2. A percent sign without a number stays as
  // it is, and a doubled one gives a single sign.
  const struct {
    std::string arguments;
    int count;
    std::u16string result;
  } cases[] = {
      {Wide("%1-%2") + Wide("a") + Int(7), 3, u"a-7"},
      {Wide("%2%1") + Wide("x") + Wide("y"), 3, u"yx"},
      {Wide("%12 and %3") + Wide("a"), 2, u" and "},  // numbers past the arguments give nothing
      {Wide("100% of %") + Int(1), 2, u"100% of %"},
      {Wide("100%%") + Int(1), 2, u"100%"},
      {Wide("%1"), 1, u""},
      {Wide("") + Int(4), 2, u""},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(bCall(81, 0, c.arguments, c.count)) << nReportedError();
    EXPECT_EQ(h.result.nKind(), kTypeString);
    EXPECT_EQ(ResultText(), c.result);
  }
  // The model alone decides the width of the result; the number is written into it as 8-bit
  // digits.
  ASSERT_TRUE(bCall(81, 0, Ansi("n=%1;") + Int(12), 2));
  EXPECT_EQ(h.result.nKind(), 19) << "an 8-bit model gives an 8-bit text";
  EXPECT_EQ(AnsiResult(), "n=12;");
}

}  // namespace
