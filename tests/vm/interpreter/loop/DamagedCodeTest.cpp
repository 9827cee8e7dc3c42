// Damaged code: an instruction cut short at the code's end reads the zero
// guard that follows every accepted code and is refused with error 1001 at
// the next opcode; a jump whose target lies outside the code is refused
// with 1001 by every jump form, inline or in its handler, and never runs
// the bytes there. Under the address sanitizer a read past the code or a
// jump outside it stops the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/errors/InterpreterErrors.h"

namespace {

constexpr uint16_t kReal = 12;

// Bytes as the assembler's raw form.
std::string Raw(const std::string& hex) { return ".bytes " + hex + "\n"; }

class DamagedCodeTest : public CRaisedErrorsTest {
 protected:
  // Runs the text with a real local 0 and an integer local 1, both zero.
  void Run(CInterpreterHarness& h, const std::string& text, uint32_t nVersion = 600) {
    h.AddLocal(kReal);
    h.AddLocal(kTypeInt32);
    h.Load(text, nVersion);
    gRaised = SRaised{};
    h.bRun();
  }
  void ExpectRefused() {
    EXPECT_EQ(gRaised.nCount, 1);
    EXPECT_EQ(gRaised.nCode, int32_t(kErrInvalidInstruction));
  }
};

// One instruction and its operands, whole; the code before it leaves what
// it takes on the stack.
struct SCut {
  const char* pszName;
  const char* pszBefore;  // assembly text
  const char* pszHex;     // the instruction
  uint32_t nVersion;
};

const SCut kCuts[] = {
    {"a byte operand and a jump (OP_JUMP_KIND)", "", "8301" "00000000", 600},
    {"a word (OP_PUSH_LOCAL_INT32)", "", "A20100", 600},
    {"a word, written (OP_INC_LOCAL_INT32)", "", "D80100", 600},
    {"two words (OP_COPY_LOCAL)", "", "9A0100" "0100", 600},
    {"a double word (OP_PUSH_INT32)", "", "A307000000", 600},
    {"a jump offset (OP_JUMP)", "", "1400000000", 600},
    {"a fused compare-jump", "OP_PUSH_INT32 1\nOP_PUSH_INT32 2\n", "BF00000000", 600},
    {"a loop step with no loop (OP_FOR_STEP_INT)", "", "7000000000", 600},
    {"a typed constant of 8 bytes", "", "4B0C000200" "000000000000F83F", 600},
    {"a typed constant of 10 bytes", "", "4B0A000100" "00000000000000000000", 600},
    {"a jump offset in the base table", "", "1400000000", 102},
};

TEST_F(DamagedCodeTest, AnInstructionExactlyCompleteRuns) {
  for (const SCut& cut : kCuts) {
    SCOPED_TRACE(cut.pszName);
    CInterpreterHarness h;
    Run(h, cut.pszBefore + Raw(cut.pszHex) + "OP_RETURN\n", cut.nVersion);
    EXPECT_EQ(gRaised.nCount, 0);
  }
}

TEST_F(DamagedCodeTest, AnInstructionOneByteShortAtTheEndIsRefused) {
  for (const SCut& cut : kCuts) {
    SCOPED_TRACE(cut.pszName);
    const std::string hex = cut.pszHex;
    CInterpreterHarness h;
    Run(h, cut.pszBefore + Raw(hex.substr(0, hex.size() - 2)), cut.nVersion);
    ExpectRefused();
  }
}

TEST_F(DamagedCodeTest, CodeThatRunsOffItsEndIsRefused) {
  CInterpreterHarness h;
  Run(h, "OP_PUSH_INT32 7\nOP_POP\n");
  ExpectRefused();
}

// The jump forms, each taken: the code before the jump and its mnemonic.
struct SJumpForm {
  const char* pszName;
  const char* pszBefore;
  uint32_t nBeforeBytes;
  const char* pszJump;
};

const SJumpForm kJumpForms[] = {
    {"plain", "", 0, "OP_JUMP"},
    {"fused integer compare", "OP_PUSH_INT32 2\nOP_PUSH_INT32 1\n", 10, "OP_LT_INT_JUMP_IF_FALSE"},
    {"fused real compare", "OP_PUSH_LOCAL_REAL8 0\nOP_PUSH_LOCAL_REAL8 0\n", 6, "OP_LT_REAL_JUMP_IF_FALSE"},
    {"general compare", "OP_PUSH_LOCAL_REAL8 0\nOP_PUSH_INT32 1\n", 8, "OP_GT_INT_JUMP_IF_FALSE"},
    {"on a zero", "OP_PUSH_INT32 0\n", 5, "OP_JUMP_IF_ZERO"},
    {"counted loop step",
     "OP_PUSH_INT32 1\nOP_PUSH_INT32 10\nOP_PUSH_INT32 1\nOP_FOR_START b:3 b:1 b:1 w:1 j:@body\nbody:\n", 25,
     "OP_FOR_STEP_INT"},
};

// The jump under test lands at a position of this code (A: the first byte
// after the jump):
//   A      OP_PUSH_INT32 9
//   A+5    OP_RETURN_VALUE
//   A+6    OP_JUMP back to A
//   A+11   OP_RETURN, the last byte
std::string JumpCode(const SJumpForm& form, int64_t nTarget) {
  const int64_t nAfter = form.nBeforeBytes + 5;
  return std::string(form.pszBefore) + form.pszJump + " j:" + std::to_string(nTarget - nAfter) +
         "\nback:\nOP_PUSH_INT32 9\nOP_RETURN_VALUE\nOP_JUMP @back\nOP_RETURN\n";
}

TEST_F(DamagedCodeTest, JumpsInsideTheCodeRun) {
  for (const SJumpForm& form : kJumpForms) {
    SCOPED_TRACE(form.pszName);
    const uint32_t nAfter = form.nBeforeBytes + 5;
    {
      CInterpreterHarness h;  // forward to the back jump, back to the result
      Run(h, JumpCode(form, nAfter + 6));
      EXPECT_EQ(gRaised.nCount, 0);
      EXPECT_EQ(h.result.Get<int32_t>(), 9);
    }
    {
      CInterpreterHarness h;  // to the last byte: the end instruction
      Run(h, JumpCode(form, nAfter + 11));
      EXPECT_EQ(gRaised.nCount, 0);
    }
  }
}

TEST_F(DamagedCodeTest, JumpsOutsideTheCodeAreRefused) {
  for (const SJumpForm& form : kJumpForms) {
    const int64_t nEnd = form.nBeforeBytes + 5 + 12;
    const struct {
      const char* pszName;
      int64_t nTarget;
    } targets[] = {
        {"one before the start", -1},
        {"to the end", nEnd},
        {"one past the end", nEnd + 1},
        {"past the guard", nEnd + 4096},
        {"the lowest offset", int64_t(INT32_MIN) + form.nBeforeBytes + 5},
        {"the highest offset", int64_t(INT32_MAX) + form.nBeforeBytes + 5},
    };
    for (const auto& target : targets) {
      SCOPED_TRACE(std::string(form.pszName) + ": " + target.pszName);
      CInterpreterHarness h;
      Run(h, JumpCode(form, target.nTarget));
      ExpectRefused();
    }
  }
}

TEST_F(DamagedCodeTest, ABackwardJumpBeforeTheStartIsRefused) {
  CInterpreterHarness h;
  Run(h, "OP_JUMP @back\nOP_RETURN\nback:\nOP_JUMP j:-12\n");
  ExpectRefused();
}

// Instructions whose entry count the code gives, the count far past the
// code's end and the guard (255 entries, none there): refused without
// reading a byte past the guard. The member forms stop at once; the forms
// that pick one entry by character mode go on with none, and fail on what
// the guard gives them.
TEST_F(DamagedCodeTest, ATableCountPastTheCodesEndIsRefused) {
  const struct {
    const char* pszName;
    const char* pszBefore;
    const char* pszHex;
    int32_t nError;
  } kTables[] = {
      {"member numbers by kind", "OP_PUSH_INT32 1\n", "4AFF", int32_t(kErrInvalidInstruction)},
      {"a member path", "OP_PUSH_INT32 1\n", "6B00000000FF", int32_t(kErrInvalidInstruction)},
      {"a member's offsets by character mode (no current object)", "", "5DFF", 2418},
      // Its class name 0 is refused once the values are read.
      {"an unresolved class call's values by character mode (class name 0)", "",
       "5B" "000000000000000000000000" "00000000" "00000000" "FF", int32_t(kErrInvalidInstruction)},
  };
  for (const auto& table : kTables) {
    SCOPED_TRACE(table.pszName);
    CInterpreterHarness h;
    Run(h, table.pszBefore + Raw(table.pszHex), 300);
    EXPECT_EQ(gRaised.nCount, 1);
    EXPECT_EQ(gRaised.nCode, table.nError);
  }
}

// Inline data whose length the code gives, 256 bytes where none follow
// (past the code's end and the guard): refused before a byte is read.
TEST_F(DamagedCodeTest, InlineDataPastTheCodesEndIsRefused) {
  const struct {
    const char* pszName;
    const char* pszHex;
    uint32_t nVersion;
  } kInline[] = {
      {"a text constant", "4B1C000000" "00010000", 600},
      {"an inline type object (service 65)", "0741" "00010000", 600},
      {"a structure from its description (OP_NEW)", "1F2400" "00010000", 300},
      {"a structure from its description (OP_NEW_EX2)", "DE2400" "00010000", 600},
  };
  for (const auto& data : kInline) {
    SCOPED_TRACE(data.pszName);
    CInterpreterHarness h;
    Run(h, Raw(data.pszHex), data.nVersion);
    ExpectRefused();
  }
}

// Service 26 goes back by a distance from the end of its operand (at 17):
// to the result at 5; one before the start and any distance past 2 GB are
// refused.
TEST_F(DamagedCodeTest, TheBackwardDistanceOfServiceStaysInTheCode) {
  const struct {
    const char* pszDistance;
    bool bRefused;
  } kDistances[] = {{"0C000000", false}, {"12000000", true}, {"00000080", true}, {"FFFFFFFF", true}};
  for (const auto& d : kDistances) {
    SCOPED_TRACE(d.pszDistance);
    CInterpreterHarness h;
    Run(h, "OP_JUMP @service\nOP_PUSH_INT32 9\nOP_RETURN_VALUE\nservice:\n" + Raw(std::string("071A") + d.pszDistance));
    if (d.bRefused) {
      ExpectRefused();
    } else {
      EXPECT_EQ(gRaised.nCount, 0);
      EXPECT_EQ(h.result.Get<int32_t>(), 9);
    }
  }
}

// Service 50 on the value 1 takes the table's first entry, an offset from
// the table's start (the table is 8 bytes, the end instruction follows it
// at 8 and the code ends at 9; the table begins 11 bytes into the code).
TEST_F(DamagedCodeTest, AJumpTableEntryOutsideTheCodeIsRefused) {
  const struct {
    const char* pszEntry;
    bool bRefused;
  } kEntries[] = {{"08000000", false}, {"09000000", true}, {"F4FFFFFF", true}, {"00100000", true}};
  for (const auto& e : kEntries) {
    SCOPED_TRACE(e.pszEntry);
    CInterpreterHarness h;
    Run(h, "OP_PUSH_INT32 1\n" + Raw(std::string("0732" "01000000") + e.pszEntry + "08000000") + "OP_RETURN\n");
    if (e.bRefused) {
      ExpectRefused();
    } else {
      EXPECT_EQ(gRaised.nCount, 0);
    }
  }
}

// A switch table that reaches past the code's end is refused before any
// entry is read.
TEST_F(DamagedCodeTest, AJumpTableCutShortIsRefused) {
  CInterpreterHarness h;
  // Service 50 (the computed jump) on the value 1: a count of 2^28
  // entries, and one entry only, to the end instruction that follows it.
  Run(h, "OP_PUSH_INT32 1\n" + Raw("0732" "00000010" "04000000") + "OP_RETURN\n");
  ExpectRefused();
}

// The instructions that take a number of stack slots the code gives, run
// on a stack of three: the run's result slot and the two integers the code
// pushed, its own slots. A count that reaches the result slot, or below the
// stack's base, is refused before any slot is read.
TEST_F(DamagedCodeTest, ACountOfStackSlotsPastTheDepthIsRefused) {
  const struct {
    const char* pszName;
    std::string instruction;
    bool bRefused;
  } kCounts[] = {
      {"in list, the code's own slots", "OP_IN_LIST 1\n", false},
      {"in list, reaching the result slot", "OP_IN_LIST 2\n", true},
      {"in list, past the stack's base", "OP_IN_LIST 3\n", true},
      {"in list, the largest", "OP_IN_LIST 4294967295\n", true},
      {"typed value list, the code's own slots", Raw("0704" "02000000"), false},
      {"typed value list, reaching the result slot", Raw("0704" "03000000"), true},
      {"typed value list, past the stack's base", Raw("0704" "04000000"), true},
      {"typed value list, the largest", Raw("0704" "FFFFFFFF"), true},
      {"list of slots, the code's own slots", "OP_MAKE_LIST_139 2\n", false},
      {"list of slots, reaching the result slot", "OP_MAKE_LIST_146 3\n", true},
      {"list of slots, past the stack's base", "OP_MAKE_LIST_139 4\n", true},
      {"list of slots, the largest", "OP_MAKE_LIST_146 255\n", true},
      {"copy of a slot, the deepest of its own", "OP_DUP_AT 1\n", false},
      {"copy of a slot, the result slot", "OP_DUP_AT 2\n", true},
      {"copy of a slot, past the stack's base", "OP_DUP_AT 3\n", true},
      {"copy of a slot, the largest", "OP_DUP_AT 255\n", true},
  };
  for (const auto& count : kCounts) {
    SCOPED_TRACE(count.pszName);
    CInterpreterHarness h;
    Run(h, "OP_PUSH_INT32 2\nOP_PUSH_INT32 2\n" + count.instruction + "OP_RETURN\n");
    if (count.bRefused) {
      ExpectRefused();
    } else {
      EXPECT_EQ(gRaised.nCount, 0);
    }
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    h.result.Clear(&h.context);
  }
}

// A list of three on the run's result slot and two values, then a return:
// the list would hold the result slot and the return would move it onto
// itself and free it. A list stored as the result, then returned with no
// value of the run's own on top, is the same move. Both are refused; the
// slots are given back.
TEST_F(DamagedCodeTest, AReturnNeverMovesTheResultSlotOntoItself) {
  const struct {
    const char* pszName;
    const char* pszText;
  } kRuns[] = {
      {"a list reaching the result slot", "OP_MAKE_LIST_146 3\nOP_RETURN_VALUE\n"},
      {"the stored result returned again", "OP_MAKE_LIST_146 2\nOP_SET_RESULT\nOP_RETURN_VALUE\n"},
  };
  for (const auto& run : kRuns) {
    SCOPED_TRACE(run.pszName);
    CInterpreterHarness h;
    Run(h, std::string("OP_PUSH_INT32 2\nOP_PUSH_INT32 2\n") + run.pszText);
    ExpectRefused();
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    h.result.Clear(&h.context);
  }
}

// A run with no frame below it (as an event with no argument and no
// result slot runs, on an empty stack): a value stored or returned that
// the code never pushed is refused with 1001, never read below the stack.
TEST_F(DamagedCodeTest, AValueTheCodeNeverPushedIsNeitherStoredNorReturned) {
  for (const char* pszText : {"OP_SET_RESULT\nOP_RETURN\n", "OP_RETURN_VALUE\n"}) {
    SCOPED_TRACE(pszText);
    CInterpreterHarness h;
    h.Load(pszText, 600);
    gRaised = SRaised{};
    h.Execute();
    ExpectRefused();
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    EXPECT_EQ(h.context.m_pRunFloor, nullptr);
  }
}

}  // namespace

// Instructions whose operands (a count from the code, or their fixed
// slots) reach below the running frame: each is refused, and the slots
// below the frame (the caller's) are left as they were.
TEST_F(DamagedCodeTest, InstructionsTakingBelowTheFrameAreRefused) {
  const struct {
    const char* pszName;
    const char* pszCode;
  } cases[] = {
      {"store down past the frame", "OP_PUSH_INT32 7\nOP_STORE_DOWN 2\n"},
      {"store down onto the result slot", "OP_PUSH_INT32 7\nOP_STORE_DOWN 1\n"},
      {"store down far below the stack", "OP_PUSH_INT32 7\nOP_STORE_DOWN 255\n"},
      {"pop of an empty frame", "OP_POP\n"},
      {"pop of an unused value of an empty frame", "OP_POP_UNUSED\n"},
      {"pop one more than the frame holds", "OP_PUSH_INT32 7\nOP_POP\nOP_POP\n"},
      {"conversion of an empty frame", "OP_CONVERT_TOP w:16\n"},
      {"list item of an empty frame", "OP_LIST_ITEM 0\n"},
      {"inline integer add with one operand", "OP_PUSH_INT32 7\nOP_ADD_INT\n"},
      {"general add of an empty frame", "OP_ADD\n"},
      {"negation of an empty frame", "OP_NEG\n"},
      {"inline compare-jump with one operand", "OP_PUSH_INT32 7\nOP_LT_INT_JUMP_IF_FALSE j:0\n"},
      {"inline store of an empty frame", "OP_STORE_LOCAL 1\n"},
      {"reference store with one operand", "OP_PUSH_INT32 7\nOP_ASSIGN_REF\n"},
      {"bitwise and with one operand", "OP_PUSH_INT32 7\nOP_BITWISE b:2\n"},
      {"bitwise not of an empty frame", "OP_BITWISE b:3\n"},
      {"shift with its count only", "OP_PUSH_INT32 7\nOP_BITWISE b:4\n"},
      {"bit range read with its numbers only", "OP_PUSH_INT32 3\nOP_PUSH_INT32 4\nOP_BITWISE b:6 b:4\n"},
      {"bit range write with one slot under its number", "OP_PUSH_INT32 7\nOP_PUSH_INT32 1\nOP_BITWISE b:7 b:1\n"},
      {"bit range reference with its number only", "OP_PUSH_INT32 1\nOP_BITWISE b:8 b:1\n"},
      {"variable set-up of an empty frame", "OP_INIT_VAR 0\n"},
      {"pending key of an empty frame", ".bytes 0700\n"},
      {"current object from an empty frame", "OP_SLOT_TO_CURRENT\n"},
      {"instance test of an empty frame", ".bytes 6F0800\n"},
      {"join with a separator, two of its three slots", "OP_PUSH_INT32 7\nOP_PUSH_INT32 7\n.bytes 0716\n"},
      {"join onto a member with its object only", "OP_PUSH_INT32 7\n.bytes 071C\n"},
      {"counted loop from an empty frame", ".bytes 071F" "00000000" "00000000\n"},
      {"assignment to a value object with no value under it", "OP_PUSH_INT32 7\n.bytes 0734\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    CInterpreterHarness h;
    CXError error;
    ASSERT_TRUE(h.context.bPushInt32(42, &error));  // the caller's slot
    Run(h, std::string(c.pszCode) + "OP_PUSH_INT32 1\nOP_RETURN_VALUE\n");
    ExpectRefused();
    ASSERT_EQ(h.context.nStackDepth(), 1u);
    EXPECT_EQ(h.context.m_pStackTop[-1].nKind(), kTypeInt32);
    EXPECT_EQ(h.context.m_pStackTop[-1].Get<int32_t>(), 42);
    h.context.Pop();
  }
}

// The exact boundary: operands that the frame holds run.
TEST_F(DamagedCodeTest, InstructionsTakingTheWholeFrameRun) {
  const struct {
    const char* pszName;
    const char* pszCode;
    int32_t nResult;
  } cases[] = {
      {"store down onto the frame's first slot", "OP_PUSH_INT32 1\nOP_PUSH_INT32 7\nOP_STORE_DOWN 1\n", 7},
      {"pop of the frame's last slot", "OP_PUSH_INT32 7\nOP_POP\nOP_PUSH_INT32 3\n", 3},
      {"add of the frame's two slots", "OP_PUSH_INT32 7\nOP_PUSH_INT32 2\nOP_ADD_INT\n", 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    CInterpreterHarness h;
    Run(h, std::string(c.pszCode) + "OP_RETURN_VALUE\n");
    EXPECT_EQ(gRaised.nCount, 0);
    EXPECT_EQ(h.result.Get<int32_t>(), c.nResult);
  }
}

// Loop instructions that take their operands from the stack, run with the
// caller's slot below the frame: a counted loop or a data-file browse whose
// operands reach below the frame is refused (1001); a walk whose collection
// or text operands reach below it holds no collection (1135). The caller's
// slot is left as it was.
TEST_F(DamagedCodeTest, LoopsTakingBelowTheFrameLeaveTheCallersSlots) {
  const struct {
    const char* pszName;
    const char* pszCode;
    int32_t nError;
  } cases[] = {
      {"browse by key, one of its two slots", "OP_PUSH_INT32 7\nOP_LOOP_NEXT b:0 j:0\n", int32_t(kErrInvalidInstruction)},
      {"browse between bounds, one of its four", "OP_PUSH_INT32 7\nOP_LOOP_NEXT b:5 j:0\n",
       int32_t(kErrInvalidInstruction)},
      {"browse by value of an empty frame", "OP_LOOP_NEXT b:6 j:0\n", int32_t(kErrInvalidInstruction)},
      {"counted loop, two of its three slots", "OP_PUSH_INT32 1\nOP_PUSH_INT32 10\nOP_FOR_START b:3 b:1 b:1 w:1 j:0\n",
       int32_t(kErrInvalidInstruction)},
      {"own counter's limit of an empty frame", "OP_FOR_START b:1 b:1 b:1 j:0\n", int32_t(kErrInvalidInstruction)},
      {"real loop's step of an empty frame", "OP_FOR_START b:4 b:1 b:1 w:0 j:0\n", int32_t(kErrInvalidInstruction)},
      {"real loop's step by reference of an empty frame", "OP_FOR_START b:4 b:1 b:3 w:0 j:0\n",
       int32_t(kErrInvalidInstruction)},
      {"walk of a collection of an empty frame", "OP_LOOP_NEXT b:11 j:0\n", int32_t(kErrNotIterable)},
      {"walk of a text, one of its three slots", "OP_PUSH_INT32 7\nOP_LOOP_NEXT b:21 j:0\n",
       int32_t(kErrNotIterable)},
      {"walk of characters, two of its three", "OP_PUSH_INT32 7\nOP_PUSH_INT32 7\nOP_LOOP_NEXT b:25 j:0\n",
       int32_t(kErrNotIterable)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    CInterpreterHarness h;
    CXError error;
    ASSERT_TRUE(h.context.bPushInt32(42, &error));  // the caller's slot
    Run(h, std::string(c.pszCode) + "OP_PUSH_INT32 1\nOP_RETURN_VALUE\n");
    EXPECT_EQ(gRaised.nCount, 1);
    EXPECT_EQ(gRaised.nCode, c.nError);
    ASSERT_EQ(h.context.nStackDepth(), 1u);
    EXPECT_EQ(h.context.m_pStackTop[-1].Get<int32_t>(), 42);
    h.context.Pop();
  }
}

// The exact boundary: a browse whose slots the frame holds is not refused
// as damaged code (it fails later, with no data-file context here).
TEST_F(DamagedCodeTest, ABrowseOnTheFramesOwnSlotsIsNotRefused) {
  CInterpreterHarness h;
  Run(h, "OP_PUSH_INT32 7\nOP_PUSH_INT32 7\nOP_LOOP_NEXT b:0 j:0\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n");
  EXPECT_EQ(gRaised.nCount, 1);
  EXPECT_NE(gRaised.nCode, int32_t(kErrInvalidInstruction));
}
