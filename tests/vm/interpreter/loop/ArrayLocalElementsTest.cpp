// An array local's element read or assigned at an integer local in one
// step of the dispatch loop, against the three instructions run one at a
// time through the opcode table: the same stack, locals, elements, errors
// and instruction pointer, whether the step takes the access or declines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loop/ArrayLocalElements.h"
#include "vm/interpreter/loop/DispatchLoop.h"
#include "vm/interpreter/loop/OpcodeTables.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayErrors.h"

namespace {

// The array in local 1: its element code, its sizes (none: the local holds
// no array) and its elements: element i of numbers holds i * 10 (reals
// i * 10 + 0.5), texts are empty.
struct SArray {
  uint16_t nElement = kTypeInt32;
  std::vector<int32_t> sizes = {3};
};

struct SSlot {
  uint16_t nCode;
  std::vector<uint8_t> value;
  int32_t nOwns;
  bool operator==(const SSlot&) const = default;
};

struct SOutcome {
  uint32_t nPosition = 0;
  int32_t nState = 0;
  std::vector<SSlot> stack;
  std::vector<uint8_t> elements;
  int32_t nSize = 0;
  int32_t nRaised = 0;
  int nRaisedCount = 0;
  bool operator==(const SOutcome&) const = default;
};

enum class ERun { kInline, kTable, kFusedOnly };

CArray* pFilledArray(const SArray& shape, CExecContext* pContext) {
  if (shape.sizes.empty()) return nullptr;
  CArray* pArray = pNewArray(kArrayWorkingCopy, CValueType(shape.nElement, 0));
  CXError error;
  EXPECT_TRUE(pArray->bInitDimensions(uint32_t(shape.sizes.size()), shape.sizes.data(), kArrayWorkingCopy, nullptr,
                                      pContext, &error));
  const bool bNumbers = shape.nElement == kTypeInt32 || shape.nElement == kTypeInt64 || shape.nElement == kTypeReal64;
  for (uint32_t i = 0; bNumbers && i < pArray->nCount(); ++i) {
    uint8_t* pElement = pArray->pData() + i * pArray->nElementSize();
    const int64_t n = int64_t(i + 1) * 10;
    const double d = double(n) + 0.5;
    if (shape.nElement == kTypeReal64)
      std::memcpy(pElement, &d, 8);
    else
      std::memcpy(pElement, &n, pArray->nElementSize());
  }
  return pArray;
}

// Locals: 0 the index (int32), 1 the array, 2 an int64. The slots the
// program may push start filled with a pattern. With a room, the stack
// ends that many slots above the program's first slot with no page left.
// kFusedOnly runs the code up to its first OP_PUSH_LOCAL through the
// table, then answers in nState whether the one step takes the access.
SOutcome RunProgram(const std::string& text, const SArray& shape, int32_t nIndex, ERun run, uint32_t nStackRoom = 0) {
  gRaised = SRaised{};
  CInterpreterHarness h;
  CArray* pArray = pFilledArray(shape, &h.context);
  std::memcpy(h.AddLocal(kTypeInt32)->m_pStorage, &nIndex, 4);
  h.AddObjectLocal(kVtDynamicArray, pArray);
  h.AddLocal(kTypeInt64);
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
  std::memset(static_cast<void*>(pBase), 0xa5, 8 * sizeof(CStackEntry));
  const uint32_t nPagesLeft = c.m_nStackPagesLeft;
  if (nStackRoom) {
    c.m_pStackEnd = pBase + nStackRoom;
    c.m_nStackPagesLeft = 0;
  }
  if (run == ERun::kInline) {
    RunDispatchLoop(&c, &code, ELoopEnd::kStateReturn);
  } else if (run == ERun::kTable) {
    while (c.m_nState < kStateReturn) DispatchOne(&c, &code);
  } else {
    while (*code.m_pIp != inline_opcodes::kPushLocal) DispatchOne(&c, &code);
    const uint8_t* pIp = code.m_pIp + 1;
    CStackEntry* pTop = c.m_pStackTop;
    outcome.nState = hot::bArrayLocalElement(code, CodeSpan(h.block), pIp, pTop, c.pRunFloor() + 1, c.m_pStackEnd);
    c.m_pStackTop = pTop;
  }
  if (run != ERun::kFusedOnly) {
    outcome.nPosition = code.nPosition();
    outcome.nState = c.m_nState;
  }
  for (const CStackEntry* pSlot = pBase; pSlot < c.m_pStackTop; ++pSlot) {
    const auto* pValue = static_cast<const uint8_t*>(pSlot->pValue());
    outcome.stack.push_back({pSlot->nCode(), {pValue, pValue + hot::nPlainBytes(pSlot->nKind())}, pSlot->m_nOwns});
  }
  if (pArray) {
    outcome.elements.assign(pArray->pData(), pArray->pData() + pArray->nCount() * pArray->nElementSize());
    outcome.nSize = pArray->nSize(0);
  }
  outcome.nRaised = gRaised.nCode;
  outcome.nRaisedCount = gRaised.nCount;
  while (c.m_pStackTop > pBase) c.Pop();
  c.m_pStackEnd = pEnd;
  c.m_nStackPagesLeft = nPagesLeft;
  c.m_pCodeInstance = nullptr;
  if (pArray) pArray->Release(&c);
  return outcome;
}

constexpr const char* kRead = "OP_PUSH_LOCAL 1\nOP_PUSH_LOCAL_INT32 0\nOP_INDEX_READ b:1\nOP_RETURN";
constexpr const char* kAssignInt32 =
    "OP_PUSH_INT32 7\nOP_PUSH_LOCAL 1\nOP_PUSH_LOCAL_INT32 0\nOP_INDEX_ASSIGN b:1\nOP_RETURN";
constexpr const char* kAssignReal =
    "OP_PUSH_TYPED_CONST w:12 w:2 f64:2.25\nOP_PUSH_LOCAL 1\nOP_PUSH_LOCAL_INT32 0\nOP_INDEX_ASSIGN b:1\nOP_RETURN";

struct SCase {
  const char* pszName;
  std::string text;
  SArray array;
  int32_t nIndex;
  bool bFused;        // whether the one step takes it
  int32_t nRaised;    // the error both roads raise (0: none)
  uint32_t nRoom = 0;  // the stack's room (0: as it is)
};

std::vector<SCase> Cases() {
  const SArray int64s{kTypeInt64, {3}}, reals{kTypeReal64, {3}};
  return {
      {"first element", kRead, {}, 1, true, 0},
      {"last element", kRead, {}, 3, true, 0},
      {"64-bit element", kRead, int64s, 2, true, 0},
      {"real element", kRead, reals, 3, true, 0},
      {"index 0", kRead, {}, 0, false, kErrArrayNegative},
      {"index past the end", kRead, {}, 4, false, kErrArrayIndexRange},
      {"two dimensions", kRead, {kTypeInt32, {2, 2}}, 1, false, kErrArrayIndexCount},
      {"no array", kRead, {kTypeInt32, {}}, 1, false, kErrArrayNotDimensioned},
      {"text elements", kRead, {kTypeString, {3}}, 2, false, 0},
      {"index local of another code",
       "OP_PUSH_LOCAL 1\nOP_PUSH_LOCAL_INT32 2\nOP_INDEX_READ b:1\nOP_RETURN", {}, 1, false, kErrArrayNegative},
      {"two indexes", "OP_PUSH_LOCAL 1\nOP_PUSH_LOCAL_INT32 0\nOP_INDEX_READ b:2\nOP_RETURN", {}, 1, false,
       kErrInvalidInstruction},
      {"no element instruction", "OP_PUSH_LOCAL 1\nOP_PUSH_LOCAL_INT32 0\nOP_POP\nOP_POP\nOP_RETURN", {}, 1, false, 0},
      {"read, room for both pushes", kRead, {}, 2, true, 0, 3},
      {"read, room for one push", kRead, {}, 2, false, kErrStackExhausted, 2},
      {"assign of the element's code", kAssignInt32, {}, 3, true, 0},
      {"assign of the element's code, real", kAssignReal, reals, 1, true, 0},
      {"assign converted", kAssignInt32, reals, 2, false, 0},
      {"assign converted to an integer", kAssignReal, {}, 2, false, 0},
      {"assign past the end", kAssignInt32, {}, 4, false, kErrArrayIndexRange},
      {"assign at index 0", kAssignInt32, {}, 0, false, kErrArrayNegative},
      {"assign with no value below",
       "OP_PUSH_LOCAL 1\nOP_PUSH_LOCAL_INT32 0\nOP_INDEX_ASSIGN b:1\nOP_RETURN", {}, 1, false, kErrInvalidInstruction},
  };
}

using ArrayLocalElementsTest = CRaisedErrorsTest;

TEST_F(ArrayLocalElementsTest, TheOneStepAgreesWithTheThreeInstructions) {
  for (const SCase& c : Cases()) {
    SCOPED_TRACE(c.pszName);
    const SOutcome fused = RunProgram(c.text, c.array, c.nIndex, ERun::kFusedOnly, c.nRoom);
    EXPECT_EQ(fused.nState != 0, c.bFused);
    const SOutcome inlined = RunProgram(c.text, c.array, c.nIndex, ERun::kInline, c.nRoom);
    const SOutcome table = RunProgram(c.text, c.array, c.nIndex, ERun::kTable, c.nRoom);
    EXPECT_TRUE(inlined == table);
    EXPECT_EQ(inlined.nRaised, c.nRaised);
    EXPECT_EQ(table.nRaised, c.nRaised);
    EXPECT_EQ(inlined.nRaisedCount, table.nRaisedCount);
  }
}

// The element's value is the one read, and an assigned value lands in the
// element at the index.
TEST_F(ArrayLocalElementsTest, TheElementAtTheIndexIsReadAndAssigned) {
  const SOutcome read = RunProgram(kRead, {}, 3, ERun::kInline);
  ASSERT_EQ(read.stack.size(), 1u);
  int32_t n = 0;
  std::memcpy(&n, read.stack[0].value.data(), 4);
  EXPECT_EQ(n, 30);
  EXPECT_EQ(read.stack[0].nCode, kTypeInt32);
  const SOutcome assigned = RunProgram(kAssignInt32, {}, 2, ERun::kInline);
  EXPECT_TRUE(assigned.stack.empty());
  const std::vector<int32_t> expected = {10, 7, 30};
  ASSERT_EQ(assigned.elements.size(), 12u);
  EXPECT_EQ(std::memcmp(assigned.elements.data(), expected.data(), 12), 0);
}

// The code cut before the element instruction's count: the step declines
// and the instructions refuse as they do alone.
TEST_F(ArrayLocalElementsTest, CodeOneByteShortIsLeftToTheInstructions) {
  for (uint32_t nCut : {1u, 2u}) {
    SCOPED_TRACE(nCut);
    auto run = [&](ERun how) {
      gRaised = SRaised{};
      CInterpreterHarness h;
      CArray* pArray = pFilledArray({}, &h.context);
      int32_t nIndex = 1;
      std::memcpy(h.AddLocal(kTypeInt32)->m_pStorage, &nIndex, 4);
      h.AddObjectLocal(kVtDynamicArray, pArray);
      h.Load("OP_PUSH_LOCAL 1\nOP_PUSH_LOCAL_INT32 0\nOP_INDEX_READ b:1", 600);
      h.block.nSize -= nCut;
      CExecContext& c = h.context;
      c.m_pCodeInstance = h.code.get();
      h.code->m_pContext = &c;
      c.m_pOpcodeTable = pOpcodeTableForVersion(600);
      CStackEntry* pBase = c.m_pStackTop;
      if (how == ERun::kInline)
        RunDispatchLoop(&c, h.code.get(), ELoopEnd::kStateReturn);
      else
        while (c.m_nState < kStateReturn) DispatchOne(&c, h.code.get());
      const auto answer = std::make_pair(h.code->nPosition(), c.m_pStackTop - pBase);
      while (c.m_pStackTop > pBase) c.Pop();
      c.m_pCodeInstance = nullptr;
      pArray->Release(&c);
      return std::make_pair(answer, gRaised.nCode);
    };
    const auto inlined = run(ERun::kInline);
    const auto table = run(ERun::kTable);
    EXPECT_EQ(inlined, table);
    EXPECT_EQ(inlined.second, int32_t(kErrInvalidInstruction));
  }
}

}  // namespace
