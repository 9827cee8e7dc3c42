/*
 * Runs small assembled programs through the interpreter and checks the value, type code and side
 * effects they leave. Tests that need nothing but a result go through Evaluate, which builds a
 * harness for one program, appends the return instruction and hands back a copy of the result
 * slot. Tests that look at locals, globals or reference counts after the run build their own
 * harness and add the locals before loading the code that names them. The last test calls the
 * value system's add and subtract on the same operands and expects the interpreter to agree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/project/GlobalStore.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/types/numeric/Decimal.h"
#include "vm/types/operators/StackOperators.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Runs "code; OP_RETURN_VALUE" and answers the result slot.
struct SResult {
  bool bRan = false;
  uint16_t nCode = 0;
  // Owns its own reference after Duplicate, so a test that gets a string or a decimal back clears
  // the slot itself. It passes a null context, since the harness that ran the code is gone by
  // then.
  CStackEntry slot{};
};

// The code must leave its answer on top of the stack, because the return instruction is added
// behind it. A label at the end of the code therefore lands on that return.
SResult Evaluate(const std::string& code, uint32_t nVersion = 600) {
  CInterpreterHarness h;
  h.Load(code + "\nOP_RETURN_VALUE", nVersion);
  SResult result;
  result.bRan = h.bRun();
  result.nCode = h.result.nCode();
  // The copy is made before the original is cleared, and the original is cleared while its context
  // still exists.
  result.slot.Duplicate(h.result);
  h.result.Clear(&h.context);
  // Holds for programs that fail as well: an aborted run has to unwind the slots it had pushed, as
  // the division by zero test relies on.
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  return result;
}

// The cast is unchecked, so the slot must already be known to hold a string. A null text pointer
// reads as the empty string.
std::u16string TextOf(const CStackEntry& slot) {
  const auto& text = *static_cast<const CRefString*>(slot.pValue());
  return text.pszGet() ? std::u16string(text.pszGet()) : std::u16string();
}

// Each row gives the kind the result must have as well as its value, because the integer forms
// change type: 2147483647 + 1 comes back as a 64-bit 2147483648, and 7 / 2 as the real 3.5.
TEST(InstructionsTest, IntegerArithmeticWidensAndReals) {
  struct SCase {
    const char* pszCode;
    uint16_t nCode;
    double dValue;
  };
  const SCase cases[] = {
      {"OP_PUSH_INT32 2147483647\nOP_PUSH_INT32 1\nOP_ADD_INT", kTypeInt64, 2147483648.0},
      {"OP_PUSH_INT32 -2147483648\nOP_PUSH_INT32 1\nOP_SUB_INT", kTypeInt64, -2147483649.0},
      {"OP_PUSH_INT32 65536\nOP_PUSH_INT32 65536\nOP_MUL_INT", kTypeInt64, 4294967296.0},
      // The extremes of 32 bits: no overflow, no trap.
      {"OP_PUSH_INT32 2147483647\nOP_PUSH_INT32 2147483647\nOP_MUL_INT", kTypeInt64, 4611686014132420609.0},
      {"OP_PUSH_INT32 -2147483648\nOP_PUSH_INT32 -1\nOP_MUL_INT", kTypeInt64, 2147483648.0},
      {"OP_PUSH_INT32 -2147483648\nOP_PUSH_INT32 -1\nOP_DIV_INT", kTypeReal64, 2147483648.0},
      {"OP_PUSH_INT32 -2147483648\nOP_PUSH_INT32 -1\nOP_MOD_INT", kTypeInt32, 0.0},
      {"OP_PUSH_INT32 7\nOP_PUSH_INT32 2\nOP_DIV_INT", kTypeReal64, 3.5},
      {"OP_PUSH_INT32 -7\nOP_PUSH_INT32 2\nOP_MOD_INT", kTypeInt32, -1.0},
      {"OP_PUSH_TYPED_CONST w:12 w:2 f64:1.5\nOP_PUSH_TYPED_CONST w:12 w:2 f64:2.25\nOP_ADD_REAL", kTypeReal64, 3.75},
      {"OP_PUSH_TYPED_CONST w:12 w:2 f64:1\nOP_PUSH_TYPED_CONST w:12 w:2 f64:4\nOP_DIV_REAL", kTypeReal64, 0.25},
      {"OP_PUSH_INT32 2\nOP_PUSH_INT32 10\nOP_POW", kTypeReal64, 1024.0},
      // A specialised form with other types runs the general operation.
      {"OP_PUSH_INT32 3\nOP_PUSH_TYPED_CONST w:12 w:2 f64:0.5\nOP_ADD_INT", kTypeReal64, 3.5},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszCode);
    SResult r = Evaluate(c.pszCode);
    ASSERT_TRUE(r.bRan);
    ASSERT_EQ(r.slot.nKind(), c.nCode);
    // Get must be asked for the type the slot really holds, so the row's code picks it before the
    // value is turned into a double. The largest product, 4611686014132420609, needs more than 53
    // bits; both sides round alike to 4611686014132420608.
    const double d = c.nCode == kTypeInt64 ? double(r.slot.Get<int64_t>())
                     : c.nCode == kTypeInt32 ? double(r.slot.Get<int32_t>())
                                             : r.slot.Get<double>();
    EXPECT_EQ(d, c.dValue);
  }
}

TEST(InstructionsTest, NullOperandsCarryTheNullBit) {
  // A null integer (type word 0x108) through the general add gives a null result.
  SResult general = Evaluate("OP_PUSH_RAW_CONST w:0x108 d:5\nOP_PUSH_INT32 1\nOP_ADD", 509);
  // The programs with raw constants in these tests run under version 509 instead of the default
  // 600.
  ASSERT_TRUE(general.bRan);
  EXPECT_TRUE(general.slot.bIsNull());
  // The integer comparison ignores it and compares the value words.
  SResult fast = Evaluate("OP_PUSH_RAW_CONST w:0x108 d:0\nOP_PUSH_INT32 0\nOP_EQ_INT", 509);
  EXPECT_EQ(fast.slot.nCode(), kTypeBoolean);
  EXPECT_EQ(fast.slot.Get<int32_t>(), 1);
  // The general comparison gives a null boolean and its jump form does not jump.
  SResult eq = Evaluate("OP_PUSH_RAW_CONST w:0x108 d:0\nOP_PUSH_INT32 0\nOP_EQ", 509);
  // This is the boolean code with the null bit 0x100 set, where the integer comparison above gave
  // the plain boolean code.
  EXPECT_EQ(eq.slot.nCode(), 0x0101);
  // The answer tells the path: 1 means execution fell through the compare-jump, 2 means it went to
  // the label. Both paths leave one slot for the return.
  SResult jump = Evaluate(R"(
    OP_PUSH_RAW_CONST w:0x108 d:0
    OP_PUSH_INT32 1
    OP_EQ_JUMP_IF_FALSE @skipped
    OP_PUSH_INT32 1
    OP_JUMP @out
  skipped:
    OP_PUSH_INT32 2
  out:)", 509);
  EXPECT_EQ(jump.slot.Get<int32_t>(), 1);
}

TEST(InstructionsTest, CurrencyAndDecimalArithmetic) {
  CInterpreterHarness h;
  h.AddLocal(kTypeCurrency);
  h.Load("OP_DEC_LOCAL_CURRENCY 0\nOP_DEC_LOCAL_CURRENCY 0\nOP_INC_LOCAL_CURRENCY 0\nOP_PUSH_LOCAL_CURRENCY 0\nOP_RETURN_VALUE", 600);
  ASSERT_TRUE(h.bRun());
  // A currency counts millionths in ten little-endian bytes. Two decrements and one increment from
  // zero give -1, stored as -1000000, whose low four bytes are 0xFFF0BDC0 and whose upper bytes
  // are filled with the sign.
  const uint8_t kMinusOne[10] = {0xC0, 0xBD, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(std::memcmp(h.pLocalStorage(0), kMinusOne, 10), 0);
  EXPECT_EQ(h.result.nKind(), kTypeCurrency);

  SResult sum = Evaluate("OP_PUSH_TYPED_CONST w:10 w:1 cy:1.25\nOP_PUSH_TYPED_CONST w:10 w:1 cy:2.5\nOP_ADD");
  ASSERT_TRUE(sum.bRan);
  ASSERT_EQ(sum.slot.nKind(), kTypeCurrency);
  int64_t nUnits = 0;
  // The low eight bytes are enough for a value this small: 1.25 + 2.5 = 3.75, which is 3750000
  // millionths.
  std::memcpy(&nUnits, sum.slot.m_abValue, 8);
  EXPECT_EQ(nUnits, 3750000);

  SResult decimal = Evaluate("OP_PUSH_TYPED_CONST w:13 w:0 dec:12.5\nOP_PUSH_INT32 3\nOP_MUL");
  ASSERT_TRUE(decimal.bRan);
  ASSERT_EQ(decimal.slot.nKind(), kTypeNumeric);
  // The slot holds a pointer to the decimal, so the number must be read before the slot is
  // cleared. The product is 37.5, and the conversion to an integer drops the fraction instead of
  // rounding up to 38.
  const auto* pNumeric = decimal.slot.Get<const CDecimal*>();
  int64_t nWhole = 0;
  ASSERT_EQ(pNumeric->nToInt64(&nWhole), 0);
  EXPECT_EQ(nWhole, 37);
  decimal.slot.Clear(nullptr);
}

TEST(InstructionsTest, DivisionByZeroIsAFatalError) {
  for (const char* pszOp : {"OP_DIV_INT", "OP_DIV_REAL", "OP_MOD_INT"}) {
    SCOPED_TRACE(pszOp);
    // The real division gets real operands because a specialised form given other types falls back
    // to the general operation, and the test would then miss the real form's own check.
    const std::string operands = std::string(pszOp) == "OP_DIV_REAL"
                                     ? "OP_PUSH_TYPED_CONST w:12 w:2 f64:1\nOP_PUSH_TYPED_CONST w:12 w:2 f64:0\n"
                                     : "OP_PUSH_INT32 1\nOP_PUSH_INT32 0\n";
    SResult r = Evaluate(operands + pszOp);
    EXPECT_FALSE(r.bRan);
  }
}

TEST(InstructionsTest, ComparisonsOfEveryForm) {
  struct SCase {
    const char* pszCode;
    bool bExpected;
  };
  // The first three rows pin the tolerance of real equality: 1 and 1.0000009 count as equal, while
  // 0.000001 and 0 do not. For OP_IN_LIST the value sought lies below the items and the operand
  // counts the items, so the last row searches an empty list and finds nothing.
  const SCase cases[] = {
      {"OP_PUSH_TYPED_CONST w:12 w:2 f64:0.30000000000000004\nOP_PUSH_TYPED_CONST w:12 w:2 f64:0.3\nOP_EQ_REAL", true},
      {"OP_PUSH_TYPED_CONST w:12 w:2 f64:1\nOP_PUSH_TYPED_CONST w:12 w:2 f64:1.0000009\nOP_EQ_REAL", true},
      {"OP_PUSH_TYPED_CONST w:12 w:2 f64:0.000001\nOP_PUSH_TYPED_CONST w:12 w:2 f64:0\nOP_EQ_REAL", false},
      {"OP_PUSH_INT32 -3\nOP_PUSH_INT32 2\nOP_LT_INT", true},
      {"OP_PUSH_INT32 5\nOP_PUSH_INT32 5\nOP_GE", true},
      {"OP_PUSH_TEXT t:\"abc\" d:0\nOP_PUSH_TEXT t:\"ABC\" d:0\nOP_EQ_STR", false},
      {"OP_PUSH_ANSI_TEXT n:\"abc\" d:0\nOP_PUSH_TEXT t:\"abc\" d:0\nOP_EQ_STR", true},
      {"OP_PUSH_TEXT t:\"abd\" d:0\nOP_PUSH_TEXT t:\"abc\" d:0\nOP_GT_STR", true},
      // x < a <= b with the middle operand evaluated once.
      {"OP_PUSH_INT32 5\nOP_PUSH_INT32 3\nOP_PUSH_INT32 9\nOP_CHAINED_COMPARE b:50 b:51", false},
      {"OP_PUSH_INT32 1\nOP_PUSH_INT32 3\nOP_PUSH_INT32 9\nOP_CHAINED_COMPARE b:50 b:51", true},
      {"OP_PUSH_INT32 2\nOP_PUSH_INT32 1\nOP_PUSH_INT32 2\nOP_PUSH_INT32 2\nOP_IN_LIST 3", true},
      {"OP_PUSH_INT32 2\nOP_IN_LIST 0", false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszCode);
    SResult r = Evaluate(c.pszCode);
    ASSERT_TRUE(r.bRan);
    // The full code is compared, not the kind, so a boolean carrying the null bit would fail here.
    EXPECT_EQ(r.slot.nCode(), kTypeBoolean);
    EXPECT_EQ(r.slot.Get<int32_t>() != 0, c.bExpected);
  }
}

TEST(InstructionsTest, FusedJumpsTakeTheBranchWhenFalse) {
  struct SCase {
    const char* pszCompare;
    int32_t nExpected;
  };
  // An expected 1 means the jump was not taken, 2 that it was. A NaN operand and a null condition
  // both fall through, as if the condition held. In the prefix rows the text lies below and the
  // prefix on top, so "abc" with "ab" holds and the reverse does not.
  const SCase cases[] = {
      {"OP_PUSH_INT32 1\nOP_PUSH_INT32 2\nOP_GT_INT_JUMP_IF_FALSE @no", 2},
      {"OP_PUSH_INT32 3\nOP_PUSH_INT32 2\nOP_GT_INT_JUMP_IF_FALSE @no", 1},
      {"OP_PUSH_TYPED_CONST w:12 w:2 f64:nan\nOP_PUSH_TYPED_CONST w:12 w:2 f64:1\nOP_LT_REAL_JUMP_IF_FALSE @no", 1},
      {"OP_PUSH_TEXT t:\"abc\" d:0\nOP_PUSH_TEXT t:\"ab\" d:0\nOP_STARTS_WITH_STR_JUMP_IF_FALSE @no", 1},
      {"OP_PUSH_TEXT t:\"ab\" d:0\nOP_PUSH_TEXT t:\"abc\" d:0\nOP_STARTS_WITH_STR_JUMP_IF_FALSE @no", 2},
      {"OP_PUSH_TEXT t:\"  Hello \" d:0\nOP_PUSH_TEXT t:\"hello\" d:0\nOP_LOOSE_EQ_STR_JUMP_IF_FALSE @no", 1},
      {"OP_PUSH_INT32 0\nOP_BRANCH_IF_FALSE @no", 2},
      {"OP_PUSH_RAW_CONST w:0x108 d:0\nOP_BRANCH_IF_FALSE @no", 1},
      {"OP_PUSH_INT32 1\nOP_PUSH_INT32 0\nOP_AND_JUMP_IF_FALSE @no", 2},
      {"OP_PUSH_INT32 1\nOP_PUSH_INT32 0\nOP_OR_JUMP_IF_FALSE @no", 1},
      {"OP_PUSH_INT32 1\nOP_NOT_JUMP_IF_FALSE @no", 2},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszCompare);
    const uint32_t nVersion = std::string(c.pszCompare).find("RAW") != std::string::npos ? 509 : 600;
    // The fall-through path pushes 1 and jumps over the other push, so either way exactly one slot
    // reaches the return.
    SResult r = Evaluate(std::string(c.pszCompare) + "\nOP_PUSH_INT32 1\nOP_JUMP @out\nno:\nOP_PUSH_INT32 2\nout:", nVersion);
    ASSERT_TRUE(r.bRan);
    EXPECT_EQ(r.slot.Get<int32_t>(), c.nExpected);
  }
}

TEST(InstructionsTest, StringsConcatenateAndMatch) {
  // One narrow and one wide operand give a single string whose text is read as wide characters.
  SResult mixed = Evaluate("OP_PUSH_ANSI_TEXT n:\"ab\" d:0\nOP_PUSH_TEXT t:\"cd\" d:0\nOP_ADD_STR");
  ASSERT_EQ(mixed.slot.nKind(), kTypeString);
  EXPECT_EQ(TextOf(mixed.slot), u"abcd");
  mixed.slot.Clear(nullptr);

  SResult loose = Evaluate("OP_PUSH_ANSI_TEXT n:\"Eleve \" d:0\nOP_PUSH_TEXT t:\"eleve\" d:0\nOP_LOOSE_EQ_STR");
  EXPECT_EQ(loose.slot.Get<int32_t>(), 1);
  // The exclamation mark separates the two forms of equality: the loose one is shown here ignoring
  // case and a trailing space, the very loose one ignoring punctuation as well.
  SResult veryLoose = Evaluate("OP_PUSH_TEXT t:\"Eleve!\" d:0\nOP_PUSH_TEXT t:\"eleve\" d:0\nOP_VERY_LOOSE_EQ");
  EXPECT_EQ(veryLoose.slot.Get<int32_t>(), 1);
  SResult starts = Evaluate("OP_PUSH_TEXT t:\"abc\" d:0\nOP_PUSH_TEXT t:\"\" d:0\nOP_STARTS_WITH_STR");
  EXPECT_EQ(starts.slot.Get<int32_t>(), 1);
}

TEST(InstructionsTest, DuplicatedOwningSlotsHoldTheirOwnReference) {
  CInterpreterHarness h;
  h.AddLocal(kTypeString);
  // Three slots hold the string after the two duplications. The store moves one into the local,
  // the pop drops one and the return takes the last, which leaves two references.
  h.Load(R"(
    OP_PUSH_TEXT t:"shared" d:0
    OP_DUP_AT 0
    OP_DUP_AT 1
    OP_STORE_LOCAL 0
    OP_POP
    OP_RETURN_VALUE
  )", 600);
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(TextOf(h.result), u"shared");
  const auto& text = *static_cast<const CRefString*>(h.result.pValue());
  EXPECT_EQ(text.nRefCount(), 2) << "the result and the variable";
  h.result.Clear(&h.context);
}

TEST(InstructionsTest, ListsGatherAndGiveBackTheirItems) {
  // The second OP_MAKE_LIST_139 takes in the items of the list below it, giving 1, 2, 3, and item
  // 2 counted from zero is 3. OP_STORE_DOWN puts that item into the slot reserved under the list,
  // so the list can be popped and the item returned.
  SResult second = Evaluate(R"(
    OP_RESERVE_SLOTS 1
    OP_PUSH_INT32 1
    OP_PUSH_INT32 2
    OP_MAKE_LIST_139 2
    OP_PUSH_INT32 3
    OP_MAKE_LIST_139 2
    OP_LIST_ITEM 2
    OP_STORE_DOWN 2
    OP_POP
  )");
  ASSERT_TRUE(second.bRan);
  EXPECT_EQ(second.slot.Get<int32_t>(), 3);
  // Two items have the indexes 0 and 1, so index 2 must stop the run.
  SResult beyond = Evaluate("OP_PUSH_INT32 1\nOP_PUSH_INT32 2\nOP_MAKE_LIST_139 2\nOP_LIST_ITEM 2");
  EXPECT_FALSE(beyond.bRan);
}

TEST(InstructionsTest, ReferencesReadAssignStepAndSwap) {
  CInterpreterHarness h;
  h.AddLocal(kTypeInt32);
  h.AddLocal(kTypeInt32);
  // Local 0 becomes 40 and then 41, local 1 becomes 5, and the swap exchanges them. Adding 2
  // through the reference to local 1 gives 43 and leaves local 0 at 5.
  h.Load(R"(
    OP_PUSH_INT32 40
    OP_REF_LOCAL 0
    OP_ASSIGN_REF
    OP_REF_LOCAL 0
    OP_INC_REF
    OP_PUSH_INT32 5
    OP_STORE_LOCAL 1
    OP_REF_LOCAL 0
    OP_REF_LOCAL 1
    OP_SWAP_REFS
    OP_PUSH_INT32 2
    OP_REF_LOCAL 1
    OP_ADD_ASSIGN_REF
    OP_REF_LOCAL 1
    OP_DEREF
    OP_RETURN_VALUE
  )", 600);
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(h.result.Get<int32_t>(), 43);
  EXPECT_EQ(h.nLocalInt32(0), 5);
  EXPECT_EQ(h.nLocalInt32(1), 43);
}

// A project variable store of one global.
class COneGlobal : public IGlobalStore {
 public:
  // Knows one address, 1 and 7. A lookup of another address sets the error and returns null.
  CVariable* pFindGlobal(CExecContext*, uint8_t a, uint16_t d, CXError* pError) noexcept override {
    if (a == 1 && d == 7) return pVariable;
    SetVmError(pError, kErrNoVariableOfName, u"?");
    return nullptr;
  }
  // Borrowed: the test points it at a local that the harness made.
  CVariable* pVariable = nullptr;
};

TEST(InstructionsTest, GlobalAccessFusesWithTheNextInstruction) {
  CInterpreterHarness h;
  COneGlobal globals;
  // The global and local 0 are the same variable, so a write through the global access can be read
  // back with nLocalInt32.
  globals.pVariable = h.AddLocal(kTypeInt32);
  h.context.m_pGlobalStore = &globals;
  // Taken before Load, since loading builds the variable table that adds one reference. A higher
  // count at the end would mean that a fused access kept the reference it pushed.
  const int32_t nReferences = globals.pVariable->nRefCount();
  h.Load(R"(
    OP_PUSH_INT32 9
    OP_GLOBAL_ACCESS 1 7 0
    OP_ASSIGN_REF
    OP_GLOBAL_ACCESS 1 7 0
    OP_INC_REF
    OP_GLOBAL_ACCESS 1 7 0
    OP_POP
    OP_GLOBAL_ACCESS 1 7 0
    OP_DEREF
    OP_RETURN_VALUE
  )", 600);
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(h.result.Get<int32_t>(), 10);
  EXPECT_EQ(h.nLocalInt32(0), 10);
  EXPECT_EQ(globals.pVariable->nRefCount(), nReferences + 1) << "only the code's variable table holds one more";
}

TEST(InstructionsTest, LocalFastFormsWrapWithoutErrors) {
  CInterpreterHarness h;
  h.AddLocal(kTypeInt32);
  h.AddLocal(kTypeReal64);
  // The increment passes the largest 32-bit value and wraps to the smallest. The integer 2 is
  // converted on its way into the real local, so the real decrement gives 1.0, and local 0 copied
  // onto itself must keep its value.
  h.Load(R"(
    OP_PUSH_INT32 2147483647
    OP_STORE_LOCAL 0
    OP_INC_LOCAL_INT32 0
    OP_PUSH_INT32 2
    OP_STORE_LOCAL 1
    OP_DEC_LOCAL_REAL8 1
    OP_COPY_LOCAL 0 0
    OP_PUSH_LOCAL_REAL8 1
    OP_RETURN_VALUE
  )", 600);
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(h.nLocalInt32(0), INT32_MIN);
  EXPECT_EQ(h.result.Get<double>(), 1.0);
}

}  // namespace

namespace {

// The general add and subtract of integers give what the value system gives.
TEST(InstructionsTest, GeneralIntegerArithmeticMatchesTheValueSystem) {
  struct SOperand {
    uint16_t nCode;
    int64_t n;
  };
  // Nine operands paired with one another under two operations make 162 programs. The extremes are
  // there for the results that leave 32 or 64 bits.
  const SOperand operands[] = {{8, 5}, {8, -7}, {14, 3}, {9, 1ll << 40}, {9, INT64_MAX}, {9, INT64_MIN}, {8, INT32_MIN}, {9, 3}, {9, -2}};
  for (const char* pszOp : {"OP_ADD", "OP_SUB"}) {
    for (const SOperand& a : operands) {
      for (const SOperand& b : operands) {
        SCOPED_TRACE(testing::Message() << pszOp << " " << a.nCode << ":" << a.n << " " << b.nCode << ":" << b.n);
        CInterpreterHarness h;
        auto push = [](const SOperand& o) {
          return o.nCode == 9 ? "OP_PUSH_TYPED_CONST w:9 w:2 i64:" + std::to_string(o.n)
                              : "OP_PUSH_TYPED_CONST w:" + std::to_string(o.nCode) + " w:2 i64:" + std::to_string(o.n);
        };
        h.Load(push(a) + "\n" + push(b) + "\n" + pszOp + "\nOP_RETURN_VALUE", 600);
        const bool bRan = h.bRun();
        CStackEntry left{}, right{}, expected{};
        // The operands are built directly from the same code and eight bytes that the program's
        // constants carry, so both sides start from equal slots.
        left.SetRaw(a.nCode, &a.n, 8, 0);
        right.SetRaw(b.nCode, &b.n, 8, 0);
        CXError error;
        const bool bAdd = std::string(pszOp) == "OP_ADD";
        const int nDone = bAdd ? bStackEntriesAdd(&h.context, left, right, &expected, &error)
                               : bStackEntriesSubtract(&h.context, left, right, &expected, &error);
        // Refusing is a valid outcome as long as both sides refuse; there is then no result to
        // compare.
        ASSERT_EQ(bRan, nDone != 0);
        if (!bRan) continue;
        EXPECT_EQ(h.result.nCode(), expected.nCode());
        EXPECT_EQ(std::memcmp(h.result.m_abValue, expected.m_abValue, 8), 0);
        if (expected.m_nOwns) expected.Clear(&h.context);
      }
    }
  }
}

}  // namespace
