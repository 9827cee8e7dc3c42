/*
 * Exercises the search and part functions as a program would, by running assembled instructions
 * instead of calling the operations directly. Wide, Ansi and Int write the lines that push
 * arguments, CallCode adds the call for an element and syntax number, and bRun executes the whole.
 * The outcome is then read from h.result, or from the context for an error that does not stop the
 * run. This covers the choice of handler, the argument order and the result type.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "vm/builtins/tables/BuiltinTables.h"

namespace {

using namespace builtincalls;

// Each helper ends its instruction with a line feed, so arguments are joined with + in the order
// they are pushed. The text is not escaped and must be fit to stand between the quotes.
std::string Wide(const std::string& text) { return "OP_PUSH_TEXT t:\"" + text + "\" d:0\n"; }
std::string Ansi(const std::string& text) { return "OP_PUSH_ANSI_TEXT n:\"" + text + "\" d:0\n"; }
std::string Int(int64_t n) { return "OP_PUSH_INT32 " + std::to_string(n) + "\n"; }

class TextSearchFamilyTest : public CBuiltinCallTest {
 protected:
  bool bRun(const std::string& code) {
    const bool bRan = bRunReturning(code);
    // A fatal assertion inside bRunReturning leaves only that function, so it is asked for here as
    // well; otherwise a test could go on to read a result that was never produced.
    return bRan && !HasFatalFailure();
  }
};

TEST_F(TextSearchFamilyTest, IntegerResultsOfTheSearchFunctions) {
  struct SCase {
    const char* name;
    std::string arguments;
    int nArgs;
    // Element picks the function and syntax the form of its argument list, so both have to agree
    // with nArgs. For position, element 36, two, three and four arguments go with syntax 0, 1 and
    // 2.
    uint32_t element, syntax;
    int32_t expected;
  };
  // Positions count from 1, and 0 means not found. "starts with" answers the length matched in the
  // text rather than a truth value: with blanks ignored, "  ab" gives 4, two blanks and two
  // letters. Counting allows overlaps, so "aaaa" holds "aa" three times.
  const SCase cases[] = {
      {"count", Wide("aaaa") + Wide("aa"), 2, 22, 0, 3},
      {"count 8-bit with options", Ansi("aAa") + Ansi("a") + Int(4), 3, 22, 1, 3},
      {"position", Wide("abcb") + Wide("b"), 2, 36, 0, 2},
      {"position from a start", Wide("abcb") + Wide("b") + Int(3), 3, 36, 1, 4},
      {"position beyond the end", Wide("abcb") + Wide("b") + Int(9), 3, 36, 1, 0},
      {"last position", Wide("abcb") + Wide("b") + Int(0) + Int(1), 4, 36, 2, 4},
      {"length", Wide("abcd"), 1, 41, 0, 4},
      {"8-bit length", Ansi("abc"), 1, 41, 0, 3},
      {"comparison", Wide("abc") + Wide("abd"), 2, 79, 0, -1},
      {"comparison ignoring case", Wide("ABC") + Wide("abc") + Int(0x10), 3, 79, 1, 0},
      {"occurrence", Wide("aaaa") + Wide("aa") + Int(2), 3, 85, 0, 2},
      {"occurrence backwards", Wide("aaaa") + Wide("aa") + Int(1) + Int(1), 4, 85, 1, 3},
      {"common length", Wide("hello world") + Wide("hello there"), 2, 163, 0, 6},
      {"common length to a word", Wide("hello world") + Wide("hello there") + Int(2), 3, 163, 1, 5},
      {"starts with", Wide("abc") + Wide("ab"), 2, 216, 0, 2},
      {"starts with blanks ignored", Wide("  ab") + Wide("ab") + Int(1), 3, 216, 1, 4},
      {"ends with", Ansi("abc") + Ansi("bc"), 2, 217, 0, 2},
      // The assembler's texts hold no line feed: the lines' cases are the
      // operations' own tests.
      {"line start", Wide("abc") + Int(1), 2, 285, 0, 1},
      {"missing line", Wide("abc") + Int(2), 2, 285, 0, 0},
      {"line of a position", Wide("abc") + Int(3), 2, 286, 0, 1},
  };
  for (const SCase& c : cases) {
    ASSERT_TRUE(bRun(CallCode(c.arguments, c.nArgs, c.element, c.syntax))) << c.name << " " << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), c.expected) << c.name;
  }
}

TEST_F(TextSearchFamilyTest, TextResultsOfThePartFunctions) {
  struct SCase {
    const char* name;
    std::string arguments;
    int nArgs;
    uint32_t element, syntax;
    std::u16string expected;
    // 16 is the kind of a 16-bit text result and 19 that of an 8-bit one. The expected text is
    // 16-bit in either case, so only this field tells the widths apart.
    uint16_t nType;
  };
  // Empty fields count: "a;b;;c" has four, so field 4 is c, and the third from the end is b. A
  // field out of range gives an empty text, whereas a missing line gives the end mark \x04.
  const SCase cases[] = {
      {"middle to the end", Wide("abcdef") + Int(3), 2, 33, 0, u"cdef", 16},
      {"middle of a length", Ansi("abcdef") + Int(2) + Int(2), 3, 33, 1, u"bc", 19},
      {"field by tabulation", Wide("x\ty\tz") + Int(2), 2, 28, 0, u"y", 16},
      {"field by a separator", Wide("a;b;;c") + Int(4) + Wide(";"), 3, 28, 1, u"c", 16},
      {"field from the end", Wide("a;b;;c") + Int(3) + Wide(";") + Int(1), 4, 28, 2, u"b", 16},
      // A number beyond the last field answers the empty text of the width.
      {"field beyond the last", Wide("a;b") + Int(3) + Wide(";"), 3, 28, 1, u"", 16},
      {"field beyond the last by tabulation", Wide("x\ty") + Int(5), 2, 28, 0, u"", 16},
      {"8-bit field beyond the last", Ansi("a;b") + Int(3) + Ansi(";"), 3, 28, 1, u"", 19},
      {"field beyond the first from the end", Wide("a;b") + Int(3) + Wide(";") + Int(1), 4, 28, 2, u"", 16},
      {"the last field itself", Wide("a;b") + Int(2) + Wide(";"), 3, 28, 1, u"b", 16},
      {"8-bit field", Ansi("a;b") + Int(2) + Ansi(";"), 3, 28, 1, u"b", 19},
      {"line", Wide("abc") + Int(1), 2, 296, 0, u"abc", 16},
      {"missing line", Wide("abc") + Int(2), 2, 296, 0, u"\x04", 16},
      {"normalised", Wide("  Ab ") + Int(1), 2, 80, 1, u"Ab", 16},
      {"normalised, case option not taken", Wide("  Ab ") + Int(0x11), 2, 80, 1, u"Ab", 16},
  };
  for (const SCase& c : cases) {
    ASSERT_TRUE(bRun(CallCode(c.arguments, c.nArgs, c.element, c.syntax))) << c.name << " " << gRaised.nCode;
    EXPECT_EQ(h.result.nKind(), c.nType) << c.name;
    EXPECT_EQ(ResultText(), c.expected) << c.name;
  }
}

TEST_F(TextSearchFamilyTest, AFieldWalkReturnsEachFieldThenTheEndOfText) {
  std::string code;
  // Each result is appended to a text that the code returns.
  const std::string text = Wide("x\ty\tz");
  // This number starts the walk and yields the first field. The cast makes it negative, so that
  // the pushed number fits 32 bits.
  code += CallCode(text + Int(int32_t(0x80000000)), 2, 28, 0) + "\n";
  // The low bit asks for the next field, so the position must carry over from one call to the
  // next. The three calls add y, z and then the end mark \x04 to the x already on the stack.
  for (int i = 0; i < 3; ++i) code += CallCode(text + Int(int32_t(0x80000001)), 2, 28, 0) + "\nOP_ADD_STR\n";
  ASSERT_TRUE(bRun(code)) << gRaised.nCode;
  EXPECT_EQ(ResultText(), u"xyz\x04");
}

TEST_F(TextSearchFamilyTest, TheFamilyReplacesThePlaceholderRows) {
  size_t field = 0;
  for (const SBuiltinSyntaxRow& row : BuiltinSyntaxRows())
    if (row.element == 28 && row.handler) ++field;
  EXPECT_EQ(field, 5u);
}

}  // namespace

namespace {

TEST_F(TextSearchFamilyTest, ANegativeStartIsReportedAfterTheCall) {
  // The run itself succeeds and the call answers 0; the negative start shows up only in the
  // context, which is read afterwards.
  ASSERT_TRUE(bRun(CallCode(Wide("abc") + Wide("b") + Int(-1), 3, 36, 1)));
  EXPECT_EQ(h.result.Get<int32_t>(), 0);
  EXPECT_EQ(h.context.m_clError2.nCode, 1101) << "kept as the last non-fatal error";
}

}  // namespace
