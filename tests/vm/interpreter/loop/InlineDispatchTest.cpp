// The dispatch loop's inline forms against the opcode table's handlers: the
// same program run by the loop and run one instruction at a time through
// the table leaves the same stack, locals and instruction pointer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/loop/DispatchLoop.h"
#include "vm/interpreter/loop/HotPaths.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loop/OpcodeTables.h"
#include "vm/interpreter/operators/StackOperations.h"

namespace {

struct SSlot {
  uint16_t nCode;
  uint32_t nParameters;
  std::vector<uint8_t> value;  // the bytes the code's value occupies
  int32_t nOwns;
  bool operator==(const SSlot&) const = default;
};

struct SOutcome {
  uint32_t nPosition = 0;
  int32_t nState = 0;
  std::vector<SSlot> stack;
  std::vector<uint8_t> locals;
  bool bResultStored = false;
  bool operator==(const SOutcome&) const = default;
};

// The run's result slot: none, or an empty one below the code's stack with
// the code's declared return type.
struct SResultSlot {
  bool bPresent = false;
  uint16_t nDeclaredCode = 0;  // 0: no declared type
};

// Runs the program with locals int32, int64 and real: through the loop's
// inline forms, or instruction by instruction through the table. The slots
// the program may push start filled with a pattern, so that a push leaving
// a byte of its slot unwritten shows. With a room, the stack ends that many
// slots above the program's first slot and has no page left to grow by.
SOutcome RunProgram(const std::string& text, bool bInline, SResultSlot resultSlot = {}, uint32_t nStackRoom = 0) {
  CInterpreterHarness h;
  h.AddLocal(kTypeInt32);
  h.AddLocal(kTypeInt64);
  h.AddLocal(kTypeReal64);
  h.Load(text, 600);
  SOutcome outcome;
  if (!h.code) return outcome;
  CExecContext& c = h.context;
  CRunningCode& code = *h.code;
  c.m_pCodeInstance = &code;
  code.m_pContext = &c;
  c.m_pOpcodeTable = pOpcodeTableForVersion(600);
  CStackEntry* pBase = c.m_pStackTop;
  CStackEntry* const pEnd = c.m_pStackEnd;
  EXPECT_GE(pEnd - pBase, 16);
  std::memset(static_cast<void*>(pBase), 0xa5, 16 * sizeof(CStackEntry));
  const uint32_t nPagesLeft = c.m_nStackPagesLeft;
  if (nStackRoom) {
    c.m_pStackEnd = pBase + nStackRoom;
    c.m_nStackPagesLeft = 0;
  }
  if (resultSlot.bPresent) {
    h.block.returnType = CValueType(resultSlot.nDeclaredCode, 0);
    c.m_pArgBase = c.m_pStackTop;
    c.m_pStackTop++->SetEmpty();
  }
  if (bInline)
    RunDispatchLoop(&c, &code, ELoopEnd::kStateReturn);
  else
    while (c.m_nState < kStateReturn) DispatchOne(&c, &code);
  outcome.nPosition = code.nPosition();
  outcome.nState = c.m_nState;
  outcome.bResultStored = code.m_bResultStored;
  for (const CStackEntry* pSlot = pBase; pSlot < c.m_pStackTop; ++pSlot) {
    const auto* pValue = static_cast<const uint8_t*>(pSlot->pValue());
    outcome.stack.push_back({pSlot->nCode(), pSlot->m_type.nParameters(),
                             {pValue, pValue + hot::nPlainBytes(pSlot->nKind())}, pSlot->m_nOwns});
  }
  for (uint32_t i = 0; i < 3; ++i)
    outcome.locals.insert(outcome.locals.end(), h.pLocalStorage(i), h.pLocalStorage(i) + 8);
  while (c.m_pStackTop > pBase) c.Pop();
  c.m_pStackEnd = pEnd;
  c.m_nStackPagesLeft = nPagesLeft;
  c.m_pCodeInstance = nullptr;
  c.m_pArgBase = nullptr;
  return outcome;
}

double dTop(const SOutcome& outcome) {
  if (outcome.stack.empty()) return -999;
  const SSlot& top = outcome.stack.back();
  switch (top.nCode & 0xfeff) {
    case kTypeReal64: {
      double d;
      std::memcpy(&d, top.value.data(), 8);
      return d;
    }
    case kTypeInt64: {
      int64_t n;
      std::memcpy(&n, top.value.data(), 8);
      return double(n);
    }
    default: {
      int32_t n;
      std::memcpy(&n, top.value.data(), 4);
      return n;
    }
  }
}

// A comparison that leaves 1 when it holds and 0 when it jumps.
std::string Compare(const std::string& push, const std::string& opcode) {
  return push + opcode + " @no\nOP_PUSH_INT32 1\nOP_RETURN\nno:\nOP_PUSH_INT32 0\nOP_RETURN";
}
std::string Ints(int a, int b) {
  return "OP_PUSH_INT32 " + std::to_string(a) + "\nOP_PUSH_INT32 " + std::to_string(b) + "\n";
}
std::string Reals(const char* a, const char* b) {
  return std::string("OP_PUSH_TYPED_CONST w:12 w:2 f64:") + a + "\nOP_PUSH_TYPED_CONST w:12 w:2 f64:" + b + "\n";
}
// An integer of the given code (a 32-bit one: wide, null; or 64-bit) as a
// typed constant of eight value bytes.
std::string Typed(uint16_t nCode, int64_t n) {
  return "OP_PUSH_TYPED_CONST w:" + std::to_string(nCode) + " w:2 d:" + std::to_string(int32_t(n)) +
         " d:" + std::to_string(int32_t(n >> 32)) + "\n";
}

struct SCase {
  std::string text;
  double dExpectedTop;
  uint16_t nExpectedCode = 0;  // 0: not checked
};

std::vector<SCase> Cases() {
  std::vector<SCase> cases = {
      {"OP_PUSH_INT32 7\nOP_PUSH_INT32 5\nOP_SUB\nOP_PUSH_INT32 3\nOP_ADD\nOP_RETURN", 5},
      // Two 32-bit integers whose sum or difference leaves the 32-bit range.
      {"OP_PUSH_INT32 2147483647\nOP_PUSH_INT32 1\nOP_ADD\nOP_RETURN", 2147483648.0, kTypeInt64},
      {"OP_PUSH_INT32 -2147483648\nOP_PUSH_INT32 1\nOP_SUB\nOP_RETURN", -2147483649.0, kTypeInt64},
      // The typed integer forms give 64-bit results, past the 32-bit range too.
      {"OP_PUSH_INT32 7\nOP_PUSH_INT32 5\nOP_ADD_INT\nOP_RETURN", 12, kTypeInt64},
      {"OP_PUSH_INT32 -2147483648\nOP_PUSH_INT32 1\nOP_SUB_INT\nOP_RETURN", -2147483649.0, kTypeInt64},
      // A 64-bit operand takes the general addition's form: narrowed when it fits.
      {"OP_PUSH_INT32 7\nOP_PUSH_INT32 5\nOP_SUB_INT\nOP_PUSH_INT32 1\nOP_ADD_INT\nOP_RETURN", 3, kTypeInt32},
      {"OP_PUSH_INT32 7\nOP_PUSH_INT32 5\nOP_SUB_INT\nOP_PUSH_INT32 2147483647\nOP_SUB_INT\nOP_RETURN",
       -2147483645.0, kTypeInt32},
      // Operands neither integer form takes.
      {"OP_PUSH_INT32 6\nOP_PUSH_TYPED_CONST w:12 w:2 f64:0.5\nOP_ADD_INT\nOP_RETURN", 6.5},
      // The other 32-bit codes, wide and null, on either side: 64-bit results.
      {Typed(kTypeInt32Wide, 7) + "OP_PUSH_INT32 5\nOP_ADD_INT\nOP_RETURN", 12, kTypeInt64},
      {"OP_PUSH_INT32 7\n" + Typed(kTypeInt32Wide, -5) + "OP_SUB_INT\nOP_RETURN", 12, kTypeInt64},
      {"OP_PUSH_INT32 7\n" + Typed(kSlotNullInt32, 5) + "OP_ADD_INT\nOP_RETURN", 12, kTypeInt64},
      {Typed(kSlotNullInt32, 7) + "OP_PUSH_INT32 5\nOP_SUB_INT\nOP_RETURN", 2, kTypeInt64},
      // A call's empty result slot below a value.
      {"OP_PUSH_EMPTY\nOP_PUSH_INT32 4\nOP_RETURN", 4},
      // A 64-bit local leaving the 32-bit range.
      {"OP_PUSH_INT32 2147483647\nOP_STORE_LOCAL 1\nOP_PUSH_LOCAL 1\nOP_PUSH_INT32 1\nOP_ADD\nOP_RETURN", 2147483648.0,
       kTypeInt64},
      {"OP_PUSH_TYPED_CONST w:12 w:2 f64:1.5\nOP_STORE_LOCAL 2\nOP_PUSH_LOCAL_REAL8 2\n"
       "OP_PUSH_TYPED_CONST w:12 w:2 f64:4\nOP_MUL_REAL\nOP_PUSH_LOCAL 2\nOP_SUB_REAL\n"
       "OP_PUSH_TYPED_CONST w:12 w:2 f64:0.25\nOP_ADD_REAL\nOP_RETURN",
       4.75, kTypeReal64},
      // Real results stored into a real local, then into a 64-bit one.
      {"OP_PUSH_TYPED_CONST w:12 w:2 f64:1.5\nOP_PUSH_TYPED_CONST w:12 w:2 f64:2\nOP_MUL_REAL\nOP_STORE_LOCAL 2\n"
       "OP_PUSH_TYPED_CONST w:12 w:2 f64:7\nOP_PUSH_LOCAL_REAL8 2\nOP_SUB_REAL\nOP_STORE_LOCAL 1\n"
       "OP_PUSH_LOCAL_REAL8 2\nOP_PUSH_LOCAL 1\nOP_ADD_REAL\nOP_RETURN",
       7},
      // A null real stays null through the real forms.
      {"OP_PUSH_TYPED_CONST w:268 w:2 f64:1\nOP_PUSH_TYPED_CONST w:12 w:2 f64:2\nOP_ADD_REAL\nOP_RETURN", 3, 268},
      // Operands the inline real form declines.
      {"OP_PUSH_INT32 6\nOP_PUSH_TYPED_CONST w:12 w:2 f64:0.5\nOP_ADD_REAL\nOP_RETURN", 6.5},
      // A constant subtracted, and one of another real code, from a real.
      {"OP_PUSH_TYPED_CONST w:12 w:2 f64:2\nOP_PUSH_TYPED_CONST w:12 w:2 f64:0.5\nOP_SUB_REAL\nOP_RETURN", 1.5,
       kTypeReal64},
      {"OP_PUSH_TYPED_CONST w:12 w:2 f64:2\nOP_PUSH_TYPED_CONST w:268 w:2 f64:0.5\nOP_MUL_REAL\nOP_RETURN", 1,
       kTypeReal64},
      // Stores: a 64-bit integer into the 64-bit local as it is; a 32-bit
      // one of another code than the local's converted by the handler.
      {Typed(kTypeInt64, -5000000000LL) + "OP_STORE_LOCAL 1\nOP_PUSH_LOCAL 1\nOP_RETURN", -5000000000.0, kTypeInt64},
      {"OP_PUSH_INT32 -9\nOP_STORE_LOCAL 1\nOP_PUSH_LOCAL 1\nOP_RETURN", -9, kTypeInt64},
      {Typed(kTypeInt32Wide, 6) + "OP_STORE_LOCAL 0\nOP_PUSH_LOCAL 0\nOP_RETURN", 6, kTypeInt32},
      {"OP_PUSH_INT32 -4\nOP_STORE_LOCAL 0\nOP_PUSH_LOCAL 0\nOP_RETURN", -4, kTypeInt32},
      {"OP_PUSH_INT32 5\nOP_STORE_LOCAL 0\nOP_INC_LOCAL_INT32 0\nOP_INC_LOCAL_INT32 0\nOP_DEC_LOCAL_INT32 0\n"
       "OP_PUSH_LOCAL_INT32 0\nOP_RETURN",
       6},
      {"OP_JUMP @x\nOP_PUSH_INT32 1\nx:\nOP_PUSH_INT32 2\nOP_RETURN", 2},
      {"OP_PUSH_INT32 3\nOP_FOR_START b:1 b:1 b:1 j:@done\npass:\nOP_INC_LOCAL_INT32 0\nOP_FOR_STEP_INT @pass\n"
       "done:\nOP_PUSH_LOCAL_INT32 0\nOP_RETURN",
       3},
  };
  struct SCompare {
    const char* pszName;
    bool abHolds[3];  // for less, equal, greater
  };
  const SCompare compares[] = {{"NE", {true, false, true}}, {"LT", {true, false, false}},
                               {"LE", {true, true, false}}, {"EQ", {false, true, false}},
                               {"GE", {false, true, true}}, {"GT", {false, false, true}}};
  for (const SCompare& k : compares) {
    const std::string name = k.pszName;
    const int anRight[3] = {5, 3, 1};
    const char* apszRight[3] = {"4.5", "3", "1"};
    for (int i = 0; i < 3; ++i) {
      cases.push_back({Compare(Ints(3, anRight[i]), "OP_" + name + "_INT_JUMP_IF_FALSE"), k.abHolds[i] ? 1.0 : 0.0});
      cases.push_back(
          {Compare(Reals("3", apszRight[i]), "OP_" + name + "_REAL_JUMP_IF_FALSE"), k.abHolds[i] ? 1.0 : 0.0});
    }
  }
  // The integer forms over the other integer codes: wide and null 32-bit
  // ones compared as they are, a 64-bit one and a real by the handler.
  const struct {
    std::string push;
    bool bLess;
  } others[] = {{Typed(kTypeInt32Wide, 3) + "OP_PUSH_INT32 5\n", true},
                {"OP_PUSH_INT32 3\n" + Typed(kTypeInt32Wide, -5), false},
                {Typed(kSlotNullInt32, 3) + Typed(kTypeInt32Wide, 5), true},
                {"OP_PUSH_INT32 3\n" + Typed(kSlotNullInt32, 1), false},
                {Typed(kTypeInt64, 3) + "OP_PUSH_INT32 5\n", true},
                {"OP_PUSH_INT32 3\n" + Typed(kTypeInt64, 5000000000LL), true},
                {"OP_PUSH_TYPED_CONST w:12 w:2 f64:2.5\nOP_PUSH_INT32 2\n", false}};
  for (const auto& other : others) {
    cases.push_back({Compare(other.push, "OP_LT_INT_JUMP_IF_FALSE"), other.bLess ? 1.0 : 0.0});
    cases.push_back({Compare(other.push, "OP_GE_INT_JUMP_IF_FALSE"), other.bLess ? 0.0 : 1.0});
  }
  // Reals equal within the tolerance.
  cases.push_back({Compare(Reals("3", "3.0000001"), "OP_EQ_REAL_JUMP_IF_FALSE"), 1});
  cases.push_back({Compare(Reals("3", "3.0000001"), "OP_NE_REAL_JUMP_IF_FALSE"), 0});
  return cases;
}

TEST(InlineDispatchTest, InlineFormsAgreeWithTheTableHandlers) {
  for (const SCase& c : Cases()) {
    SCOPED_TRACE(c.text);
    const SOutcome inlined = RunProgram(c.text, true);
    const SOutcome table = RunProgram(c.text, false);
    EXPECT_EQ(inlined.nState, kStateReturn);
    EXPECT_DOUBLE_EQ(dTop(inlined), c.dExpectedTop);
    EXPECT_TRUE(inlined == table);
    // Every plain number left has no parameter and owns nothing.
    for (const SSlot& slot : inlined.stack)
      if (hot::nPlainBytes(slot.nCode & 0xfeff)) {
        EXPECT_EQ(slot.nParameters, 0u);
        EXPECT_EQ(slot.nOwns, 0);
      }
    ASSERT_FALSE(inlined.stack.empty());
    if (c.nExpectedCode) {
      EXPECT_EQ(inlined.stack.back().nCode, c.nExpectedCode);
    }
  }
}

// A returned value goes into the call's result slot as the table's handler
// stores it: plain numbers of the declared type or of none inline, the
// others converted or refused by the handler.
TEST(InlineDispatchTest, ReturnedValuesAgreeWithTheTableHandler) {
  struct SReturn {
    const char* pszText;
    uint16_t nDeclaredCode;
    double dExpected;
    uint16_t nExpectedCode;
  };
  const SReturn returns[] = {
      {"OP_PUSH_INT32 7\nOP_RETURN_VALUE", 0, 7, kTypeInt32},
      {"OP_PUSH_INT32 7\nOP_RETURN_VALUE", kTypeInt32, 7, kTypeInt32},
      {"OP_PUSH_INT32 7\nOP_PUSH_INT32 5\nOP_ADD_INT\nOP_RETURN_VALUE", kTypeInt64, 12, kTypeInt64},
      {"OP_PUSH_TYPED_CONST w:12 w:2 f64:2.5\nOP_RETURN_VALUE", 0, 2.5, kTypeReal64},
      // Converted to the declared type by the handler.
      {"OP_PUSH_INT32 7\nOP_RETURN_VALUE", kTypeReal64, 7, kTypeReal64},
      // Not a plain number: the handler's store.
      {"OP_PUSH_INT32 3\nOP_PUSH_EMPTY\nOP_RETURN_VALUE", 0, -999, 0},
      // A result slot that owns a text already: the handler frees it first.
      {"OP_PUSH_TEXT t:\"held\" d:0\nOP_PUSH_TEXT t:\" text\" d:0\nOP_ADD\nOP_SET_RESULT\n"
       "OP_PUSH_INT32 7\nOP_RETURN_VALUE",
       0, 7, kTypeInt32},
  };
  for (const SReturn& r : returns) {
    SCOPED_TRACE(r.pszText + std::string(" declared ") + std::to_string(r.nDeclaredCode));
    const SResultSlot slot{true, r.nDeclaredCode};
    const SOutcome inlined = RunProgram(r.pszText, true, slot);
    const SOutcome table = RunProgram(r.pszText, false, slot);
    EXPECT_TRUE(inlined == table);
    EXPECT_EQ(inlined.nState, kStateReturn);
    EXPECT_TRUE(inlined.bResultStored);
    ASSERT_FALSE(inlined.stack.empty());
    // The value is popped: the result slot is the top, over the code's other values.
    EXPECT_EQ(inlined.stack.front().nCode, r.nExpectedCode);
    if (r.nExpectedCode) {
      EXPECT_DOUBLE_EQ(dTop(SOutcome{0, 0, {inlined.stack.front()}, {}, false}), r.dExpected);
    }
  }
}

// The inline integer add and subtract give what the value system's
// operators give: code and value, at the 32-bit and 64-bit edges, for
// every pair of integer codes the inline form takes.
TEST(InlineDispatchTest, IntegerSumsAgreeWithTheValueSystem) {
  struct SOperand {
    uint16_t nCode;
    int64_t n;
  };
  const SOperand operands[] = {{kTypeInt32, 0},          {kTypeInt32, INT32_MAX},     {kTypeInt32, INT32_MIN},
                               {kTypeInt32, -1},         {kTypeInt32Wide, INT32_MAX}, {kTypeInt32Wide, INT32_MIN},
                               {kTypeInt64, INT32_MAX},  {kTypeInt64, -2147483649LL}, {kTypeInt64, INT64_MAX}};
  auto Slot = [](const SOperand& o) {
    CStackEntry slot{};
    if (o.nCode == kTypeInt64)
      slot.SetRaw(o.nCode, &o.n, 8, 0);
    else {
      const int32_t n = int32_t(o.n);
      slot.SetRaw(o.nCode, &n, 4, 0);
    }
    return slot;
  };
  CInterpreterHarness h;
  for (const bool bSubtract : {false, true})
    for (const SOperand& a : operands)
      for (const SOperand& b : operands) {
        SCOPED_TRACE(std::to_string(a.nCode) + ":" + std::to_string(a.n) + (bSubtract ? " - " : " + ") +
                     std::to_string(b.nCode) + ":" + std::to_string(b.n));
        CStackEntry inlined[2] = {Slot(a), Slot(b)};
        CStackEntry* pTop = inlined + 2;
        if (!hot::bAddIntegers64(pTop, bSubtract)) {
          // Declined only on a 64-bit overflow, which the general path wraps.
          int64_t nResult;
          EXPECT_TRUE(bSubtract ? __builtin_sub_overflow(a.n, b.n, &nResult) : __builtin_add_overflow(a.n, b.n, &nResult));
          continue;
        }
        EXPECT_EQ(pTop, inlined + 1);
        CStackEntry left = Slot(a), right = Slot(b), general{};
        CXError error;
        ASSERT_TRUE(bSubtract ? bStackSubtract(&h.context, left, right, &general, &error)
                              : bStackAdd(&h.context, left, right, &general, &error));
        ASSERT_EQ(inlined[0].nCode(), general.nCode());
        EXPECT_EQ(inlined[0].m_nOwns, general.m_nOwns);
        EXPECT_EQ(std::memcmp(inlined[0].pValue(), general.pValue(), hot::nPlainBytes(general.nCode())), 0);
      }
}

using InlineStackEndTest = CRaisedErrorsTest;

// With room for two slots and no page left, the second of three pushes
// refuses as its handler does: error 1058, the slot at the end dropped,
// the run stopped at the same place.
TEST_F(InlineStackEndTest, PushesAtTheStacksEndAgreeWithTheTableHandlers) {
  for (const char* pszPush : {"OP_PUSH_INT32 5", "OP_PUSH_EMPTY", "OP_PUSH_LOCAL_INT32 0", "OP_PUSH_LOCAL 1",
                              "OP_PUSH_LOCAL_REAL8 2", "OP_PUSH_TYPED_CONST w:12 w:2 f64:0.5"}) {
    SCOPED_TRACE(pszPush);
    const std::string text = std::string(pszPush) + "\n" + pszPush + "\n" + pszPush + "\nOP_RETURN";
    gRaised = SRaised{};
    const SOutcome inlined = RunProgram(text, true, {}, 2);
    EXPECT_EQ(gRaised.nCode, int32_t(kErrStackExhausted));
    EXPECT_EQ(gRaised.nCount, 1);
    gRaised = SRaised{};
    const SOutcome table = RunProgram(text, false, {}, 2);
    EXPECT_EQ(gRaised.nCode, int32_t(kErrStackExhausted));
    EXPECT_EQ(gRaised.nCount, 1);
    EXPECT_TRUE(inlined == table);
    EXPECT_EQ(inlined.stack.size(), 1u);
    EXPECT_NE(inlined.nState, kStateReturn);
  }
}

// A constant whose push would reach the stack's end is pushed alone, and
// refused there, also when the instruction after it would take it.
TEST_F(InlineStackEndTest, ConstantsAtTheStacksEndAgreeWithTheTableHandlers) {
  for (const char* pszPair : {"OP_PUSH_INT32 2\nOP_LT_INT_JUMP_IF_FALSE @x",
                              "OP_PUSH_TYPED_CONST w:12 w:2 f64:2\nOP_ADD_REAL"}) {
    SCOPED_TRACE(pszPair);
    const std::string text = std::string("OP_PUSH_INT32 1\n") + pszPair + "\nx:\nOP_RETURN";
    gRaised = SRaised{};
    const SOutcome inlined = RunProgram(text, true, {}, 2);
    EXPECT_EQ(gRaised.nCode, int32_t(kErrStackExhausted));
    const SOutcome table = RunProgram(text, false, {}, 2);
    EXPECT_TRUE(inlined == table);
    EXPECT_NE(inlined.nState, kStateReturn);
  }
}

using InlineFrameTest = CRaisedErrorsTest;

// With no slot of the code's own below a constant, the instruction after
// it refuses its operands (1001) as its handler does.
TEST_F(InlineFrameTest, ConstantsWithNothingBelowAgreeWithTheTableHandlers) {
  for (const char* pszPair : {"OP_PUSH_INT32 2\nOP_LT_INT_JUMP_IF_FALSE @x",
                              "OP_PUSH_TYPED_CONST w:12 w:2 f64:2\nOP_MUL_REAL"}) {
    SCOPED_TRACE(pszPair);
    const std::string text = std::string(pszPair) + "\nx:\nOP_RETURN";
    gRaised = SRaised{};
    const SOutcome inlined = RunProgram(text, true);
    EXPECT_EQ(gRaised.nCode, int32_t(kErrInvalidInstruction));
    gRaised = SRaised{};
    const SOutcome table = RunProgram(text, false);
    EXPECT_EQ(gRaised.nCode, int32_t(kErrInvalidInstruction));
    EXPECT_TRUE(inlined == table);
  }
}

// A text comparison hands any negative or positive order, not only -1 and 1.
TEST(CompareOrder, EveryOperatorTakesTheSignOfAnyOrder) {
  struct Row {
    hot::Op k;
    bool abHolds[3];  // for less, equal, greater
  };
  const Row rows[] = {{hot::kNe, {true, false, true}},  {hot::kLt, {true, false, false}},
                      {hot::kLe, {true, true, false}},  {hot::kEq, {false, true, false}},
                      {hot::kGe, {false, true, true}},  {hot::kGt, {false, false, true}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.k));
    for (const int nLess : {-1, -2, -300, INT32_MIN}) EXPECT_EQ(hot::bHolds(row.k, nLess), row.abHolds[0]);
    EXPECT_EQ(hot::bHolds(row.k, 0), row.abHolds[1]);
    for (const int nGreater : {1, 2, 300, INT32_MAX}) EXPECT_EQ(hot::bHolds(row.k, nGreater), row.abHolds[2]);
  }
}

// A jump kept in the memo goes where its offset leads: taken again from the
// same place, after its offset was rewritten in place, and from another
// place; a target outside the code is refused, the position and the memo
// left as they were.
TEST(JumpMemo, AJumpTakenAgainGoesWhereItsOffsetLeads) {
  uint8_t code[32] = {};
  const SCodeSpan span{code, sizeof code};
  hot::SJumpMemo memo;
  const auto jump = [&](uint32_t nAt, int32_t nOffset) -> int64_t {
    std::memcpy(code + nAt, &nOffset, 4);
    const uint8_t* pIp = code + nAt;
    if (hot::bJump(span, pIp, memo)) return pIp - code;
    EXPECT_EQ(pIp, code + nAt);
    return -1;
  };
  const struct {
    uint32_t nAt;
    int32_t nOffset;
    int64_t nTarget;  // -1: refused
  } steps[] = {{20, -20, 4},  {20, -20, 4},  {20, -10, 14}, {8, 2, 14},    {20, 100, -1},
               {20, -25, -1}, {8, 2, 14},    {8, 19, 31},   {8, 20, -1},   {8, 19, 31}};
  for (const auto& step : steps) {
    SCOPED_TRACE(std::to_string(step.nAt) + " by " + std::to_string(step.nOffset));
    EXPECT_EQ(jump(step.nAt, step.nOffset), step.nTarget);
  }
}

}  // namespace
