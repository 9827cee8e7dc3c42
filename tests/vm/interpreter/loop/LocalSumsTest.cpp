// A sum of locals stored into a local, and a local compared with a
// constant before a jump, each in one step of the dispatch loop, against
// the same instructions run one at a time through the opcode table: the
// same stack, locals, errors, state and instruction pointer, whether the
// step takes them or declines.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loop/ConstantSums.h"
#include "vm/interpreter/loop/DispatchLoop.h"
#include "vm/interpreter/loop/LocalCompareJumps.h"
#include "vm/interpreter/loop/LocalSums.h"
#include "vm/interpreter/loop/OpcodeTables.h"

namespace {

using namespace inline_opcodes;

// Locals: 0 and 2 32-bit integers, 1 a 64-bit integer, 3 a real.
struct SLocals {
  // With these defaults local 0 plus local 2 is 12 and local 0 minus local 2 is -2. The real local
  // is not set here: RunProgram gives it 2.5.
  int32_t n0 = 5;
  int64_t n1 = 1000;
  int32_t n2 = 7;
};

// A copy of a slot's or local's bytes, so that two runs can be compared after their harnesses are
// gone.
struct SSlot {
  uint16_t nCode;
  std::vector<uint8_t> value;
  // Code and bytes must both match: a 32-bit 12 and a 64-bit 12 are different outcomes.
  bool operator==(const SSlot&) const = default;
};

// What a run leaves behind. The inline and the table run must agree in all of these fields,
// including how often an error was raised.
struct SOutcome {
  uint32_t nPosition = 0;
  // The context's state after a full run; for kFusedOnly, non-zero when the step took the
  // instructions.
  int32_t nState = 0;
  std::vector<SSlot> stack;
  std::vector<SSlot> locals;
  int32_t nRaised = 0;
  int nRaisedCount = 0;
  bool operator==(const SOutcome&) const = default;
};

// kInline is the dispatch loop with its combined steps, kTable the reference that runs one handler
// at a time, and kFusedOnly asks a step's own function whether it accepts.
enum class ERun { kInline, kTable, kFusedOnly };

// The type code decides how many bytes are copied, so pValue must point to at least that many.
SSlot SlotOf(uint16_t nCode, const void* pValue) {
  const auto* p = static_cast<const uint8_t*>(pValue);
  return {nCode, {p, p + hot::nPlainBytes(nCode)}};
}

// With a room, the stack ends that many slots above the program's first
// slot with no page left; nCut bytes are taken off the code's end.
// kFusedOnly runs the code through the table up to the first opcode
// nFused, then answers in nState whether the one step takes it.
SOutcome RunProgram(const std::string& text, const SLocals& values, ERun run, uint8_t nFused, uint32_t nRoom,
                    uint32_t nCut) {
  // The raised error is kept in a global, so it has to be reset or an earlier run's error would
  // show up in this outcome.
  gRaised = SRaised{};
  CInterpreterHarness h;
  // The order of these calls fixes the indexes 0 to 3 that the programs use. The values go
  // straight into storage before any code runs.
  std::memcpy(h.AddLocal(kTypeInt32)->m_pStorage, &values.n0, 4);
  std::memcpy(h.AddLocal(kTypeInt64)->m_pStorage, &values.n1, 8);
  std::memcpy(h.AddLocal(kTypeInt32)->m_pStorage, &values.n2, 4);
  const double dReal = 2.5;
  std::memcpy(h.AddLocal(kTypeReal64)->m_pStorage, &dReal, 8);
  h.Load(text, 600);
  SOutcome outcome;
  // A program that does not load gives the default outcome, with no locals in it.
  if (!h.code) return outcome;
  // Only the size shrinks, after loading, so the end of the code falls in the middle of an
  // instruction that was assembled whole.
  h.block.nSize -= nCut;
  CExecContext& c = h.context;
  CRunningCode& code = *h.code;
  c.m_pCodeInstance = &code;
  code.m_pContext = &c;
  c.m_pOpcodeTable = pOpcodeTableForVersion(600);
  // The stack may not start empty for the program, so this base, not the stack's first slot, marks
  // where its own slots begin. The end and the page count are kept to be put back later.
  CStackEntry* pBase = c.m_pStackTop;
  CStackEntry* const pEnd = c.m_pStackEnd;
  const uint32_t nPagesLeft = c.m_nStackPagesLeft;
  if (nRoom) {
    // A push may not bring the top up to the end. Two pushes therefore need a room of 3; with a
    // room of 2 the second one is refused. Without pages left the stack cannot grow its way out.
    c.m_pStackEnd = pBase + nRoom;
    c.m_nStackPagesLeft = 0;
  }
  if (run == ERun::kInline) {
    // Both full runs stop on the same condition, a state of at least kStateReturn, so their final
    // positions can be compared.
    RunDispatchLoop(&c, &code, ELoopEnd::kStateReturn);
  } else if (run == ERun::kTable) {
    while (c.m_nState < kStateReturn) DispatchOne(&c, &code);
  } else {
    while (*code.m_pIp != nFused) DispatchOne(&c, &code);
    // The step expects the pointer just behind the opcode that was found. It works on copies of
    // the pointer and the stack top, so the context still describes the stack as it was before the
    // step.
    const uint8_t* pIp = code.m_pIp + 1;
    CStackEntry* pTop = c.m_pStackTop;
    const SCodeSpan span = CodeSpan(h.block);
    // Fresh memos, so nothing remembered from an earlier run takes part in the answer.
    hot::SLocalSumMemo sums;
    hot::SCompareJumpMemo compares;
    // The opcode that starts the sequence tells which step to ask: a pushed constant belongs to
    // the constant sum, kPushLocal to the stored sum, and the remaining case to the compare and
    // jump.
    if (nFused == kPushInt32)
      outcome.nState = hot::bConstantSum(pIp, pTop, c.pRunFloor() + 1, c.m_pStackEnd);
    else
      outcome.nState = nFused == kPushLocal
                           ? hot::bLocalSumStored(code, nCodeEnd(span), pIp, pTop, c.m_pStackEnd, sums)
                           : hot::nLocalConstantJump(code, span, nCodeEnd(span), pIp, pTop, c.m_pStackEnd,
                                                     compares) != hot::kDeclined;
  }
  // After kFusedOnly nState already holds the step's answer and must not be overwritten.
  if (run != ERun::kFusedOnly) {
    outcome.nPosition = code.nPosition();
    outcome.nState = c.m_nState;
  }
  // The slots above the base are recorded before they are popped, since popping releases them.
  for (const CStackEntry* pSlot = pBase; pSlot < c.m_pStackTop; ++pSlot)
    outcome.stack.push_back(SlotOf(pSlot->nCode(), pSlot->pValue()));
  for (uint32_t i = 0; i < 4; ++i) {
    const CVariable* pLocal = code.pLocal(i);
    // The code is read from the variable as it is now, so a store that changed a local's type
    // would show as well as one that wrote a wrong value.
    outcome.locals.push_back(SlotOf(pLocal->m_type.nCode(), pLocal->m_pStorage));
  }
  outcome.nRaised = gRaised.nCode;
  outcome.nRaisedCount = gRaised.nCount;
  while (c.m_pStackTop > pBase) c.Pop();
  // The true end and page count go back once the program's slots are gone, so the harness is torn
  // down with the stack it set up.
  c.m_pStackEnd = pEnd;
  c.m_nStackPagesLeft = nPagesLeft;
  // The code instance belongs to the harness and dies with it on return, so the context must let
  // go of it first.
  c.m_pCodeInstance = nullptr;
  return outcome;
}

// One program with its starting locals and the outcome expected of it. bFused is checked only in
// groups that name an opcode for the step, so in groups that pass 0 it has no effect.
struct SCase {
  const char* pszName;
  std::string text;
  SLocals locals;
  bool bFused;         // whether the one step takes it
  int32_t nRaised;     // the error both roads raise (0: none)
  uint32_t nRoom = 0;  // the stack's room (0: as it is)
  uint32_t nCut = 0;   // bytes cut from the code's end
};

// Builds d = a op right as four instructions and a return. The right operand is a whole push
// instruction, so it can be a local or a constant.
std::string Sum(const std::string& a, const std::string& right, const char* pszOp, const std::string& d) {
  return "OP_PUSH_LOCAL " + a + "\n" + right + "\n" + pszOp + "\nOP_STORE_LOCAL " + d + "\nOP_RETURN";
}
const std::string kLocal2 = "OP_PUSH_LOCAL_INT32 2";

// nFused 0: the step has no function of its own to ask.
void ExpectRoadsAgree(const std::vector<SCase>& cases, uint8_t nFused) {
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    if (nFused) {
      const SOutcome fused = RunProgram(c.text, c.locals, ERun::kFusedOnly, nFused, c.nRoom, c.nCut);
      // Pins which sequences are taken in one step. Without it a step that always declined would
      // still pass the comparison of the two runs.
      EXPECT_EQ(fused.nState != 0, c.bFused);
    }
    const SOutcome inlined = RunProgram(c.text, c.locals, ERun::kInline, nFused, c.nRoom, c.nCut);
    const SOutcome table = RunProgram(c.text, c.locals, ERun::kTable, nFused, c.nRoom, c.nCut);
    EXPECT_TRUE(inlined == table);
    // Both runs are also held to the expected error, because two equal outcomes could still share
    // a wrong one.
    EXPECT_EQ(inlined.nRaised, c.nRaised);
    EXPECT_EQ(table.nRaised, c.nRaised);
    EXPECT_EQ(inlined.nRaisedCount, table.nRaisedCount);
  }
}

using LocalSumsTest = CRaisedErrorsTest;

TEST_F(LocalSumsTest, TheOneStepAgreesWithTheFourInstructions) {
  const SLocals wide{INT32_MAX, int64_t(1) << 40, 7};
  const SLocals top64{5, INT64_MAX, 7};
  const SLocals low64{5, INT64_MIN, 7};
  // The step may take a sum when the result fits the target: INT32_MAX + 1 goes into 64-bit local
  // 1 but is declined for 32-bit local 0. Subtracting -2147483648 adds 2147483648, so INT64_MAX -
  // 2147483648 just reaches the limit and one more passes it. In the last two rows the cut first
  // removes the one-byte return, then one or both bytes of the store's operand.
  ExpectRoadsAgree(
      {
          {"32-bit sum into a 32-bit local", Sum("0", kLocal2, "OP_ADD", "0"), {}, true, 0},
          {"difference into another local", Sum("0", kLocal2, "OP_SUB", "2"), {}, true, 0},
          {"a constant", Sum("0", "OP_PUSH_INT32 -9", "OP_ADD", "0"), {}, true, 0},
          {"the same local twice", Sum("2", kLocal2, "OP_ADD", "2"), {}, true, 0},
          {"64-bit sum into the 64-bit local", Sum("1", kLocal2, "OP_ADD", "1"), wide, true, 0},
          {"32 bits overflowed into the 64-bit local", Sum("0", "OP_PUSH_INT32 1", "OP_ADD", "1"), wide, true, 0},
          {"32 bits overflowed into a 32-bit local", Sum("0", "OP_PUSH_INT32 1", "OP_ADD", "0"), wide, false,
           0},
          {"32 bits underflowed", Sum("0", "OP_PUSH_INT32 2", "OP_SUB", "1"), {INT32_MIN, 0, 0}, true, 0},
          {"a fitting result into the 64-bit local", Sum("0", kLocal2, "OP_ADD", "1"), {}, true, 0},
          {"a negative fitting result into the 64-bit local", Sum("0", "OP_PUSH_INT32 9", "OP_SUB", "1"), {},
           true, 0},
          {"64-bit overflow", Sum("1", "OP_PUSH_INT32 1", "OP_ADD", "1"), top64, false, 0},
          {"64-bit underflow", Sum("1", "OP_PUSH_INT32 1", "OP_SUB", "1"), low64, false, 0},
          // A difference is taken as the sum with the operand negated.
          {"minus the smallest constant, fitting", Sum("1", "OP_PUSH_INT32 -2147483648", "OP_SUB", "1"),
           {5, INT64_MAX - (int64_t(1) << 31), 7}, true, 0},
          {"minus the smallest constant, overflowing", Sum("1", "OP_PUSH_INT32 -2147483648", "OP_SUB", "1"),
           {5, INT64_MAX - (int64_t(1) << 31) + 1, 7}, false, 0},
          {"real left operand", Sum("3", kLocal2, "OP_ADD", "3"), {}, false, 0},
          {"64-bit right local", Sum("0", "OP_PUSH_LOCAL_INT32 1", "OP_ADD", "1"), {}, false, 0},
          {"real target", Sum("0", kLocal2, "OP_ADD", "3"), {}, false, 0},
          {"no store", "OP_PUSH_LOCAL 0\n" + kLocal2 + "\nOP_ADD\nOP_POP\nOP_RETURN", {}, false, 0},
          {"a left local the code lacks", Sum("9", kLocal2, "OP_ADD", "0"), {}, false, kErrInvalidInstruction},
          {"a target the code lacks", Sum("0", kLocal2, "OP_ADD", "9"), {}, false, kErrInvalidInstruction},
          {"room for both pushes", Sum("0", kLocal2, "OP_ADD", "0"), {}, true, 0, 3},
          {"room for one push", Sum("0", kLocal2, "OP_ADD", "0"), {}, false, kErrStackExhausted, 2},
          {"code one byte short", Sum("0", kLocal2, "OP_ADD", "0"), {}, false, kErrInvalidInstruction, 0, 2},
          {"code one field short", Sum("0", kLocal2, "OP_ADD", "0"), {}, false, kErrInvalidInstruction, 0, 3},
      },
      kPushLocal);
}

// The sum lands in the target with the code the add gives it.
TEST_F(LocalSumsTest, TheSumLandsInTheTarget) {
  // Agreement between the two roads does not show that the number is right, so the results are
  // read here: 5 - 7 = -2 in local 2.
  const SOutcome small = RunProgram(Sum("0", kLocal2, "OP_SUB", "2"), {}, ERun::kInline, kPushLocal, 0, 0);
  // The locals are indexed below, and a program that did not load would have left the vector
  // empty.
  ASSERT_EQ(small.locals.size(), 4u);
  int32_t n = 0;
  std::memcpy(&n, small.locals[2].value.data(), 4);
  EXPECT_EQ(n, -2);
  // The 32-bit sum passes its range, and the 64-bit target must receive 2147483648 instead of a
  // wrapped value.
  const SOutcome wide = RunProgram(Sum("0", "OP_PUSH_INT32 1", "OP_ADD", "1"), {INT32_MAX, 0, 0}, ERun::kInline,
                                   kPushLocal, 0, 0);
  int64_t n64 = 0;
  std::memcpy(&n64, wide.locals[1].value.data(), 8);
  EXPECT_EQ(n64, int64_t(INT32_MAX) + 1);
  EXPECT_TRUE(wide.stack.empty());
  // A result that fits 32 bits is widened into the 64-bit local.
  const SOutcome widened = RunProgram(Sum("0", "OP_PUSH_INT32 9", "OP_SUB", "1"), {}, ERun::kInline, kPushLocal, 0, 0);
  // 5 - 9 = -4 has to be sign-extended over all eight bytes. Writing just the low four would leave
  // the upper half of the old value 1000 in place and read as a large positive number.
  std::memcpy(&n64, widened.locals[1].value.data(), 8);
  EXPECT_EQ(n64, -4);
  EXPECT_EQ(widened.locals[1].nCode, kTypeInt64);
}

// A local pushed, then a constant and the arithmetic after it.
std::string ConstantSum(const std::string& push, const char* pszConstant, const char* pszOp) {
  // Nothing stores the sum, so it is still on the stack when the program returns and is compared
  // there as a slot with its code.
  return push + "\nOP_PUSH_INT32 " + pszConstant + "\n" + pszOp + "\nOP_RETURN";
}

TEST_F(LocalSumsTest, AConstantAndItsArithmeticAgreeWithTheTwoInstructions) {
  const SLocals top{INT32_MAX, 0, 0}, bottom{INT32_MIN, 0, 0};
  const std::string kLocal0 = "OP_PUSH_LOCAL_INT32 0";
  // Without a return behind it, the addition is the last instruction. The step takes it, and the
  // error comes afterwards, when execution runs off the end.
  const std::string last = kLocal0 + "\nOP_PUSH_INT32 1\nOP_ADD";
  // The limits are tried from both sides: INT32_MAX + 0 stays in range and is taken, INT32_MAX + 1
  // is left to the table. A 64-bit or real value below the constant, or the typed OP_ADD_INT,
  // makes the step decline without an error. The local already occupies one slot, so the constant
  // needs a room of 3.
  ExpectRoadsAgree(
      {
          {"x + c", ConstantSum(kLocal0, "3", "OP_ADD"), {}, true, 0},
          {"x - c", ConstantSum(kLocal0, "3", "OP_SUB"), {}, true, 0},
          {"x + a negative c", ConstantSum(kLocal0, "-9", "OP_ADD"), {}, true, 0},
          {"to the largest", ConstantSum(kLocal0, "0", "OP_ADD"), top, true, 0},
          {"past the largest", ConstantSum(kLocal0, "1", "OP_ADD"), top, false, 0},
          {"down to the smallest", ConstantSum(kLocal0, "0", "OP_SUB"), bottom, true, 0},
          {"past the smallest", ConstantSum(kLocal0, "1", "OP_SUB"), bottom, false, 0},
          {"a 64-bit value", ConstantSum("OP_PUSH_LOCAL 1", "1", "OP_ADD"), {}, false, 0},
          {"a real value", ConstantSum("OP_PUSH_LOCAL_REAL8 3", "1", "OP_ADD"), {}, false, 0},
          {"the typed addition", ConstantSum(kLocal0, "1", "OP_ADD_INT"), {}, false, 0},
          {"nothing below", "OP_PUSH_INT32 1\nOP_ADD\nOP_RETURN", {}, false, kErrInvalidInstruction},
          {"room for the push", ConstantSum(kLocal0, "1", "OP_ADD"), {}, true, 0, 3},
          {"no room for the push", ConstantSum(kLocal0, "1", "OP_ADD"), {}, false, kErrStackExhausted, 2},
          // Code that ends early is followed by the guard, which the step
          // reads as no arithmetic.
          {"the arithmetic last", last, {}, true, kErrInvalidInstruction},
          {"code one byte short", kLocal0 + "\nOP_PUSH_INT32 1", {}, false, kErrInvalidInstruction},
          {"code one field short", kLocal0 + "\nOP_PUSH_INT32 1", {}, false, kErrInvalidInstruction, 0, 1},
      },
      kPushInt32);
}

// Local 0 against the constant; the code that falls through sets local 2.
std::string Compare(const char* pszJump, const std::string& local = "0", const std::string& target = "@done") {
  // Local 2 shows which way the jump went: it becomes 1 when the comparison holds and keeps its
  // value when the jump skips the store.
  return "OP_PUSH_LOCAL_INT32 " + local + "\nOP_PUSH_INT32 3\n" + pszJump + " " + target +
         "\nOP_PUSH_INT32 1\nOP_STORE_LOCAL 2\ndone:\nOP_RETURN";
}

TEST_F(LocalSumsTest, TheOneStepAgreesWithTheCompareAndJump) {
  // One below, equal to and one above the constant 3, which separates the strict comparisons from
  // those that include equality. Local 2 starts at 0 so that the 1 stands out.
  const SLocals below{2, 0, 0}, at{3, 0, 0}, above{4, 0, 0};
  // The target matters only when the jump is taken. With j:4000 the value 2 satisfies < 3 and runs
  // on normally, while 3 has to jump, so the step declines and the instruction raises the error.
  ExpectRoadsAgree(
      {
          {"below: < holds", Compare("OP_LT_INT_JUMP_IF_FALSE"), below, true, 0},
          {"at: < jumps", Compare("OP_LT_INT_JUMP_IF_FALSE"), at, true, 0},
          {"at: <= holds", Compare("OP_LE_INT_JUMP_IF_FALSE"), at, true, 0},
          {"above: <= jumps", Compare("OP_LE_INT_JUMP_IF_FALSE"), above, true, 0},
          {"at: = holds", Compare("OP_EQ_INT_JUMP_IF_FALSE"), at, true, 0},
          {"below: <> holds", Compare("OP_NE_INT_JUMP_IF_FALSE"), below, true, 0},
          {"below: >= jumps", Compare("OP_GE_INT_JUMP_IF_FALSE"), below, true, 0},
          {"above: > holds", Compare("OP_GT_INT_JUMP_IF_FALSE"), above, true, 0},
          {"at: > jumps", Compare("OP_GT_INT_JUMP_IF_FALSE"), at, true, 0},
          {"at: >= holds", Compare("OP_GE_INT_JUMP_IF_FALSE"), at, true, 0},
          {"at: <> jumps", Compare("OP_NE_INT_JUMP_IF_FALSE"), at, true, 0},
          {"above: = jumps", Compare("OP_EQ_INT_JUMP_IF_FALSE"), above, true, 0},
          {"above: < jumps", Compare("OP_LT_INT_JUMP_IF_FALSE"), above, true, 0},
          {"a 64-bit local", Compare("OP_LT_INT_JUMP_IF_FALSE", "1"), at, false, 0},
          {"a local the code lacks", Compare("OP_LT_INT_JUMP_IF_FALSE", "9"), at, false, kErrInvalidInstruction},
          {"a real compare-jump", Compare("OP_LT_REAL_JUMP_IF_FALSE"), at, false, 0},
          {"a jump out of the code", Compare("OP_LT_INT_JUMP_IF_FALSE", "0", "j:4000"), at, false,
           kErrInvalidInstruction},
          {"out of the code, not taken", Compare("OP_LT_INT_JUMP_IF_FALSE", "0", "j:4000"), below, true, 0},
          {"room for both pushes", Compare("OP_LT_INT_JUMP_IF_FALSE"), at, true, 0, 3},
          {"room for one push", Compare("OP_LT_INT_JUMP_IF_FALSE"), at, false, kErrStackExhausted, 2},
      },
      kPushLocalInt32);
}

// The compare-jump as the code's last instruction, one byte and one field
// short: the step declines and the instructions refuse as they do alone.
TEST_F(LocalSumsTest, ACompareJumpCutShortIsLeftToTheInstructions) {
  // The comparison 2 < 3 holds, so even the whole jump falls through and runs off the end of the
  // code, which is the error in the first row. The target is the last four bytes, so a cut of 1
  // splits it and a cut of 4 removes it.
  const std::string text = "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 3\nOP_LT_INT_JUMP_IF_FALSE j:0";
  ExpectRoadsAgree(
      {
          {"whole", text, {2, 0, 0}, true, kErrInvalidInstruction},
          {"one byte short", text, {2, 0, 0}, false, kErrInvalidInstruction, 0, 1},
          {"one field short", text, {2, 0, 0}, false, kErrInvalidInstruction, 0, 4},
      },
      kPushLocalInt32);
}

// A step of a 32-bit local with the jump after it, taken at once: back
// to the loop's test (which ends it here), out of the code, cut short.
TEST_F(LocalSumsTest, AStepAndItsJumpAgreeWithTheTwoInstructions) {
  // From 0, the test passes for 0, 1 and 2, so locals 0 and 2 both end at 3. Starting local 0 at 3
  // leaves the loop at the first test and changes nothing.
  const std::string loop =
      "top:\nOP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 3\nOP_LT_INT_JUMP_IF_FALSE @done\n"
      "OP_INC_LOCAL_INT32 0\nOP_INC_LOCAL_INT32 2\nOP_JUMP @top\ndone:\nOP_RETURN";
  // The increment is valid and the jump is not, so local 0 must show the step even though the run
  // ends in an error.
  const std::string out = "OP_INC_LOCAL_INT32 0\nOP_JUMP j:4000\nOP_RETURN";
  const std::string last = "OP_INC_LOCAL_INT32 0\nOP_JUMP j:0";
  // Passing 0 means that the step is not asked directly; the rows are checked by comparing the two
  // full runs.
  ExpectRoadsAgree(
      {
          {"the loop's passes", loop, {0, 0, 0}, true, 0},
          {"no pass", loop, {3, 0, 0}, true, 0},
          {"a step of a 64-bit local", "OP_INC_LOCAL_INT32 1\nOP_JUMP j:0\nOP_RETURN", {}, false, 0},
          {"a jump out of the code", out, {}, false, kErrInvalidInstruction},
          {"the jump one byte short", last, {}, false, kErrInvalidInstruction, 0, 1},
          {"the jump one field short", last, {}, false, kErrInvalidInstruction, 0, 4},
      },
      0);
}

}  // namespace

// A real local pushed with a real constant and its arithmetic after it,
// in one step or one by one: the same outcome, taken or declined.
TEST_F(LocalSumsTest, ARealLocalWithAConstantAgreesWithTheThreeInstructions) {
  // Adds no return of its own: what follows the arithmetic comes from the caller, so a row can end
  // the code right behind it.
  auto Real = [](const std::string& local, const char* pszConstant, const char* pszOp, const std::string& after) {
    return "OP_PUSH_LOCAL_REAL8 " + local + "\nOP_PUSH_TYPED_CONST " + pszConstant + "\n" + pszOp + after;
  };
  const char* const kHalf = "w:12 w:2 f64:0.5";
  // Continues a chain with one more constant and its addition. From 2.5 * 0.5 = 1.25 one such link
  // gives 4.25 and two give 7.25.
  const std::string kThenThree = "\nOP_PUSH_TYPED_CONST w:12 w:2 f64:3\nOP_ADD_REAL";
  const std::string last = Real("3", kHalf, "OP_MUL_REAL", "");
  // The type word 268 is the real's 12 with the null bit 256 added, so those rows bring in a null
  // constant. A cut of 1 removes the final arithmetic opcode, and a cut of 9 also takes the eight
  // bytes of the constant before it, leaving the push without its value.
  ExpectRoadsAgree(
      {
          {"x * c", Real("3", kHalf, "OP_MUL_REAL", "\nOP_RETURN"), {}, true, 0},
          {"x + c stored", Real("3", kHalf, "OP_ADD_REAL", "\nOP_STORE_LOCAL 3\nOP_RETURN"), {}, true, 0},
          {"x - c into a 64-bit local", Real("3", kHalf, "OP_SUB_REAL", "\nOP_STORE_LOCAL 1\nOP_RETURN"), {}, true,
           0},
          {"then another constant", Real("3", kHalf, "OP_MUL_REAL", kThenThree + "\nOP_STORE_LOCAL 3\nOP_RETURN"), {},
           true, 0},
          {"then two more, left on the stack", Real("3", kHalf, "OP_MUL_REAL", kThenThree + kThenThree + "\nOP_RETURN"),
           {}, true, 0},
          {"then one of a null real", Real("3", kHalf, "OP_SUB_REAL", "\nOP_PUSH_TYPED_CONST w:268 w:2 f64:3\nOP_ADD_REAL\nOP_RETURN"),
           {}, true, 0},
          {"then one the stack has no room for", "OP_PUSH_INT32 1\n" + Real("3", kHalf, "OP_MUL_REAL", kThenThree + "\nOP_RETURN"),
           {}, false, kErrStackExhausted, 3},
          {"then one with its arithmetic cut off", Real("3", kHalf, "OP_MUL_REAL", kThenThree), {}, true,
           kErrInvalidInstruction, 0, 1},
          {"then one cut a field short", Real("3", kHalf, "OP_MUL_REAL", kThenThree), {}, true,
           kErrInvalidInstruction, 0, 9},
          {"a null real constant", Real("3", "w:268 w:2 f64:0.5", "OP_MUL_REAL", "\nOP_RETURN"), {}, false, 0},
          {"a real compare after", Real("3", kHalf, "OP_LT_REAL_JUMP_IF_FALSE", " @x\nx:\nOP_RETURN"), {}, false, 0},
          {"an integer local", Real("0", kHalf, "OP_MUL_REAL", "\nOP_RETURN"), {}, false, 0},
          {"a local the code lacks", Real("9", kHalf, "OP_MUL_REAL", "\nOP_RETURN"), {}, false,
           kErrInvalidInstruction},
          {"room for both pushes", Real("3", kHalf, "OP_MUL_REAL", "\nOP_RETURN"), {}, true, 0, 3},
          {"room for one push", Real("3", kHalf, "OP_MUL_REAL", "\nOP_RETURN"), {}, false, kErrStackExhausted, 2},
          {"the arithmetic last", last, {}, true, kErrInvalidInstruction},
          {"code one byte short", last, {}, false, kErrInvalidInstruction, 0, 1},
          {"code one field short", last, {}, false, kErrInvalidInstruction, 0, 9},
      },
      0);
}

namespace {

// A loop of `s = s + i` and `i < 3` whose handler between the two moves
// the locals to other storage or changes a local's code at the first
// pass: the passes after it reach the locals as they are then, as the
// instructions one by one do.
struct SMoved {
  // Differs from what the original storage holds, so a pass that still used the old address would
  // end with other numbers. After the move i steps from 1 to 2, the next pass makes s = 100 + 2 =
  // 102, i becomes 3 and the loop ends.
  int32_t nI = 1;
  int64_t nS = 100;
};
SMoved gMoved;
// An opcode handler receives nothing but the context, so the change to make, the code to make it
// on and the number of passes reach it through globals.
void (*gpfnChange)(CRunningCode& code) = nullptr;
CRunningCode* gpCode = nullptr;
int gnPasses = 0;
// A loop that misses the change would not end: the tenth pass ends the run.
void KP_OPCODE_CALL ChangeTheLocalsOnce(CExecContext* p) noexcept {
  // The change happens in the first pass, after s was stored and before i is stepped, so the rest
  // of that pass already meets the changed locals.
  if (gnPasses++ == 0) gpfnChange(*gpCode);
  // Raising the return state ends the dispatch loop and the one-by-one loop alike, so a run that
  // misses the change fails the comparison instead of hanging.
  if (gnPasses == 10) p->RaiseState(kStateReturn);
}

}  // namespace

// Runs the loop once per change on both roads. An address or type that the loop remembered from
// the first pass must not be used in the second.
TEST_F(LocalSumsTest, AHandlerBetweenPassesReachesTheNextPass) {
  struct SChange {
    const char* pszName;
    void (*pfnChange)(CRunningCode& code);
  } const changes[] = {
      {"nothing changed", [](CRunningCode&) {}},
      {"the locals moved",
       [](CRunningCode& code) {
         // Only the storage pointers change; the types stay, so a check of the type codes alone
         // would not notice the move.
         code.pLocal(0)->m_pStorage = &gMoved.nI;
         code.pLocal(1)->m_pStorage = &gMoved.nS;
       }},
      {"s made a 32-bit integer", [](CRunningCode& code) { code.pLocal(1)->m_type = CValueType(kTypeInt32, 0); }},
      {"i made a 64-bit integer", [](CRunningCode& code) { code.pLocal(0)->m_type = CValueType(kTypeInt64, 0); }},
  };
  // The table is copied so that the replaced handler stays within this test and the shared table
  // keeps its own.
  std::vector<OpcodeHandler> table(pOpcodeTableForVersion(600), pOpcodeTableForVersion(600) + kOpcodeTableSize);
  // Assembling a lone OP_NOP gives the byte that stands for it in version 600, which is the index
  // of the table entry to replace.
  CInterpreterHarness assembler;
  assembler.Load("OP_NOP\n", 600);
  table[assembler.block.pCode[0]].pfnHandler = ChangeTheLocalsOnce;
  for (const SChange& change : changes) {
    SCOPED_TRACE(change.pszName);
    std::vector<int64_t> outcomes[2];
    for (int nInline = 0; nInline < 2; ++nInline) {
      // The handler changes these globals during a run, so both roads must start from the same
      // values.
      gRaised = SRaised{};
      gMoved = SMoved{};
      gpfnChange = change.pfnChange;
      gnPasses = 0;
      CInterpreterHarness h;
      h.AddLocal(kTypeInt32);
      h.AddLocal(kTypeInt64);
      h.Load("loop:\nOP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 3\nOP_LT_INT_JUMP_IF_FALSE @done\n"
             "OP_PUSH_LOCAL 1\nOP_PUSH_LOCAL_INT32 0\nOP_ADD\nOP_STORE_LOCAL 1\nOP_NOP\n"
             "OP_INC_LOCAL_INT32 0\nOP_JUMP @loop\ndone:\nOP_RETURN",
             600);
      ASSERT_TRUE(h.code);
      gpCode = h.code.get();
      CExecContext& c = h.context;
      c.m_pCodeInstance = gpCode;
      gpCode->m_pContext = &c;
      // Both roads use the patched table, because the change has to come from the same handler at
      // the same point of the loop.
      c.m_pOpcodeTable = table.data();
      if (nInline)
        RunDispatchLoop(&c, gpCode, ELoopEnd::kStateReturn);
      else
        while (c.m_nState < kStateReturn) DispatchOne(&c, gpCode);
      int64_t nS = 0;
      // All eight bytes are read even when s was made a 32-bit integer, so a store that writes too
      // many bytes would show in the upper half.
      std::memcpy(&nS, h.pLocalStorage(1), 8);
      // Includes the replacement storage as well as the harness's locals, so a write that goes to
      // the wrong one of the two is noticed.
      outcomes[nInline] = {h.nLocalInt32(0), nS, gMoved.nI, gMoved.nS, gpCode->pLocal(0)->m_type.nCode(),
                           gRaised.nCode, gpCode->nPosition()};
      c.m_pCodeInstance = nullptr;
    }
    // Index 1 is the dispatch loop and index 0 the instructions one by one, which serve as the
    // reference.
    EXPECT_EQ(outcomes[1], outcomes[0]);
  }
}
