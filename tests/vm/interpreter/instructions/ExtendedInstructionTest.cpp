// The extended instruction (opcode 233 of the version-7 and version-8
// code): parts of local string variables and the matching operators.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/errors/InterpreterErrors.h"

namespace {

// Runs the extended instruction on string locals and on pairs of pushed texts, and compares the
// outcome as plain 8-bit strings. CStringLocals sets up three locals with the same text, so a row
// picks the string kind by local number; its Local method reads a local back and checks that
// nothing else still holds its text. BytesOf and TextOf bring the string kinds to one form for
// comparison. A result must be cleared before Local is called, because a shared text would raise
// the count it checks.
std::string BytesOf(const CRefString& text) {
  return text.bIsNull() ? std::string() : std::string(text.pszGetA(), text.nByteLength());
}
// The text of a string, as 8-bit characters (UTF-16 narrowed).
std::string TextOf(const CRefString& text, uint16_t nCode) {
  if (nCode != kTypeString) return BytesOf(text);
  std::string narrow;
  // The cast keeps the low byte of each UTF-16 unit, which is enough for the ASCII texts used
  // here.
  for (uint32_t i = 0; i < text.nWideLength(); ++i) narrow += char(text.pszGet()[i]);
  return narrow;
}

// Three locals holding "abcd": 8-bit (0), UTF-16 (1) and a buffer (2).
class CStringLocals {
 public:
  // The order of the codes decides the local numbers and must match kCodes in Local.
  CStringLocals() {
    for (uint16_t nCode : {uint16_t(kTypeAnsiString), uint16_t(kTypeString), uint16_t(kTypeBuffer)}) {
      CVariable* pLocal = h.AddLocal(nCode);
      CRefString text;
      if (nCode == kTypeString) text.nAssignWideZ(u"abcd");
      else text.nAssignBytes("abcd", 4);
      CStackEntry value;
      value.SetString(text, nCode);
      EXPECT_TRUE(pLocal->bSetPropriete(value, &h.context, &h.context.m_clError, 0));
      // Once this slot gives up its reference the local is the sole holder, as Local expects.
      value.Clear(&h.context);
    }
  }
  // The local's text; the local keeps its reference.
  std::string Local(uint32_t i) const {
    static constexpr uint16_t kCodes[] = {kTypeAnsiString, kTypeString, kTypeBuffer};
    CRefString text;
    // The string object is copied byte by byte, so no reference is counted and text merely borrows
    // the one the local owns.
    std::memcpy(static_cast<void*>(&text), h.pLocalStorage(i), sizeof text);
    const std::string copy = TextOf(text, kCodes[i]);
    EXPECT_EQ(text.nRefCount(), 1);
    // Zeroing the borrowed copy keeps its destructor from releasing the local's reference.
    std::memset(static_cast<void*>(&text), 0, sizeof text);
    return copy;
  }

  CInterpreterHarness h;
};

TEST(ExtendedInstructionTest, ReadsTakeAPartOfTheLocalAndLeaveItUnchanged) {
  // Positions count from 1. Sub-operation 27 with 2 and 2 takes two characters from the second,
  // "bc"; sub-operation 31 with 3 and 2 takes the second up to the third, also "bc".
  struct SCase {
    const char* pszNumbers;  // two numbers: the count or end first, the start last
    int nSubOperation;
    uint16_t nLocal;
    uint16_t nCode;
    const char* pszPart;
  } const cases[] = {
      {"2", 15, 0, kTypeAnsiString, "b"},
      {"2", 16, 1, kTypeString, "b"},
      {"2", 17, 1, kTypeString, "b"},
      {"1", 18, 2, kTypeBuffer, "a"},  // the byte at n, at both ends and one past
      {"4", 18, 2, kTypeBuffer, "d"},
      {"5", 18, 2, kTypeBuffer, ""},
      {"0", 18, 2, kTypeBuffer, ""},
      {"3", 19, 0, kTypeAnsiString, "cd"},
      {"3", 22, 2, kTypeBuffer, "cd"},
      {"0", 23, 0, kTypeAnsiString, ""},
      {"2", 23, 0, kTypeAnsiString, "ab"},
      {"4", 26, 2, kTypeBuffer, "abcd"},  // the first n bytes
      {"5", 26, 2, kTypeBuffer, "abcd"},
      {"0", 26, 2, kTypeBuffer, ""},
      {"2\nOP_PUSH_INT32 2", 27, 0, kTypeAnsiString, "bc"},
      {"2\nOP_PUSH_INT32 3", 30, 2, kTypeBuffer, "cd"},
      {"3\nOP_PUSH_INT32 2", 31, 0, kTypeAnsiString, "bc"},
      {"4\nOP_PUSH_INT32 2", 32, 1, kTypeString, "bcd"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "sub-operation " << c.nSubOperation << " with " << c.pszNumbers);
    CStringLocals s;
    // The numbers are spliced in after one OP_PUSH_INT32, which is why a row with two numbers
    // carries the second push in its own text.
    s.h.Load("OP_PUSH_INT32 " + std::string(c.pszNumbers) + "\nOP_EXTENDED b:" + std::to_string(c.nSubOperation) +
                 " w:" + std::to_string(c.nLocal) + "\nOP_RETURN_VALUE",
             600);
    ASSERT_TRUE(s.h.bRun());
    EXPECT_EQ(s.h.result.nCode(), c.nCode);
    // The string is looked at inside the result slot, without taking a reference; the slot still
    // owns it until the Clear below.
    EXPECT_EQ(TextOf(*static_cast<const CRefString*>(s.h.result.pValue()), c.nCode), c.pszPart);
    EXPECT_EQ(s.h.context.nStackDepth(), 0u);
    // This comes before Local, which fails if the result still shares the local's text.
    s.h.result.Clear(&s.h.context);
    EXPECT_EQ(s.Local(c.nLocal), "abcd");
  }
}

TEST(ExtendedInstructionTest, ReplacementsChangeThePartOfTheLocal) {
  // With start 2, sub-operation 35 replaces only the "b" of "abcd", giving "aXYcd"; 51 with end 3
  // replaces "bc", giving "aXYd". In the buffer rows of 38, position 0 puts the byte in front and
  // -1 replaces the whole content.
  struct SCase {
    const char* pszNumbers;  // pushed after the new text, the start last
    int nSubOperation;
    uint16_t nLocal;
    // A std::string with a given length, because one expected value contains zero bytes that would
    // end a C string early.
    std::string after;
  } const cases[] = {
      {"2", 35, 0, "aXYcd"},
      {"1", 36, 1, "XYbcd"},
      {"2", 38, 2, "aXcd"},  // one byte: the first byte of the new text
      {"4", 38, 2, "abcX"},
      {"0", 38, 2, "Xabcd"},
      {"-1", 38, 2, "X"},
      {"3", 39, 0, "abXY"},
      {"2", 43, 0, "XYcd"},
      {"2\nOP_PUSH_INT32 2", 47, 0, "aXYd"},
      {"3\nOP_PUSH_INT32 2", 51, 0, "aXYd"},
      {"3\nOP_PUSH_INT32 2", 54, 2, std::string("aX\0Y\0d", 6)},  // the UTF-16 text's bytes
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "sub-operation " << c.nSubOperation << " with " << c.pszNumbers);
    CStringLocals s;
    // The code ends in OP_RETURN because a replacement leaves no value on the stack; its outcome
    // is in the local.
    s.h.Load("OP_PUSH_TEXT t:\"XY\" d:0\nOP_PUSH_INT32 " + std::string(c.pszNumbers) + "\nOP_EXTENDED b:" +
                 std::to_string(c.nSubOperation) + " w:" + std::to_string(c.nLocal) + "\nOP_RETURN",
             600);
    ASSERT_TRUE(s.h.bRun());
    EXPECT_EQ(s.h.context.nStackDepth(), 0u);
    EXPECT_EQ(s.Local(c.nLocal), c.after);
  }
}

TEST(ExtendedInstructionTest, MatchingOperatorsTestTheirStrings) {
  // The left text is pushed first. "abc" ends with "bc" but not with the longer "abcd", and "ABC"
  // matches "ab" because this operator ignores case.
  struct SCase {
    const char* pszLeft;
    const char* pszRight;
    int nSubOperation;
    bool bExpected;
  } const cases[] = {
      {"abc", "b", 55, true},      // [=], general
      {"abc", "b", 56, true},      // [=], strings
      {"abc", "abcd", 71, false},  // =], strings
      {"abc", "bc", 70, true},
      {"ABC", "ab", 6, true},      // [~, strings
      {"abc", "x", 61, false},     // [~], strings
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nSubOperation);
    CInterpreterHarness h;
    h.Load("OP_PUSH_TEXT t:\"" + std::string(c.pszLeft) + "\" d:0\nOP_PUSH_TEXT t:\"" + c.pszRight +
               "\" d:0\nOP_EXTENDED b:" + std::to_string(c.nSubOperation) + "\nOP_RETURN_VALUE",
           600);
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(h.result.nKind(), kTypeBoolean);
    // True is accepted as any non-zero number, not just 1.
    EXPECT_EQ(h.result.Get<int32_t>() != 0, c.bExpected);
  }
}

// The jump forms: b + 2 and b + 3 jump when false, b + 4 when true.
TEST(ExtendedInstructionTest, JumpFormsJumpOnTheirOutcome) {
  // Here b is 55, so 57 and 58 jump on false and 59 on true. With "x" the test is false: 57 jumps
  // to the label and returns 2, while 59 falls through and returns 1.
  struct SCase {
    int nSubOperation;
    const char* pszRight;
    int32_t nExpected;  // 1 when the jump was not taken
  } const cases[] = {
      {57, "b", 1}, {57, "x", 2}, {58, "b", 1}, {58, "x", 2}, {59, "b", 2}, {59, "x", 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nSubOperation << " " << c.pszRight);
    CInterpreterHarness h;
    h.Load("OP_PUSH_TEXT t:\"abc\" d:0\nOP_PUSH_TEXT t:\"" + std::string(c.pszRight) + "\" d:0\nOP_EXTENDED b:" +
               std::to_string(c.nSubOperation) + " j:@jumped\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\njumped:\n"
               "OP_PUSH_INT32 2\nOP_RETURN_VALUE",
           600);
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(h.result.Get<int32_t>(), c.nExpected);
    // Both texts must be gone whether or not the jump was taken.
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

class ExtendedErrorsTest : public CRaisedErrorsTest {};

TEST_F(ExtendedErrorsTest, SubOperationsOutside5To84AreCodeNewerThanTheEngine) {
  // The values next to the valid range on both sides, and the two ends of a byte.
  for (int nSubOperation : {0, 4, 85, 255}) {
    SCOPED_TRACE(nSubOperation);
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.Load("OP_EXTENDED b:" + std::to_string(nSubOperation) + "\nOP_RETURN", 600);
    EXPECT_FALSE(h.bRun());
    EXPECT_EQ(gRaised.nCode, int32_t(kErrCodeNewer));
    EXPECT_NE(gRaised.details.find(u"UEL = 24"), std::u16string::npos);
  }
}

// A variable number that names a local of another kind is refused.
TEST_F(ExtendedErrorsTest, APartOfALocalOfAnotherKindStopsTheCode) {
  // Sub-operation 15 reads the 8-bit local 0 in the table of reads above; here it is given local
  // 1, which is UTF-16.
  CStringLocals s;
  s.h.Load("OP_PUSH_INT32 1\nOP_EXTENDED b:15 w:1\nOP_RETURN_VALUE", 600);
  EXPECT_FALSE(s.h.bRun());
  EXPECT_EQ(gRaised.nCode, 1053);
  EXPECT_EQ(s.Local(1), "abcd");
  // The stopped run may leave slots on the stack, so whatever is there is popped by hand.
  s.h.context.PopN(s.h.context.nStackDepth());
}

}  // namespace
