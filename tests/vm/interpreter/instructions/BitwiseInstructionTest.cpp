// The bitwise instruction (opcode 83 of the version-7 and version-8 code):
// OR, exclusive OR, AND, NOT, the shifts and the bit ranges.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/errors/InterpreterErrors.h"

namespace {

// A 32-bit, 64-bit, code-14 or text operand.
struct SOperand {
  uint16_t nCode;  // 0: the text
  // The number pushed when nCode is not 0; a text operand leaves it 0 and it is not read.
  int64_t n;
  // Must be set when nCode is 0, since PushOf builds a std::string from it; numeric operands leave
  // it null.
  const char* pszText = nullptr;
};

// Texts are pushed by their address up to version 509.
std::string PushOf(const SOperand& o, uint32_t nVersion = 600) {
  if (o.nCode == 0 && nVersion <= 509) return "OP_PUSH_TEXT_ADDR t:\"" + std::string(o.pszText) + "\"";
  if (o.nCode == 0) return "OP_PUSH_TEXT t:\"" + std::string(o.pszText) + "\" d:0";
  return "OP_PUSH_TYPED_CONST w:" + std::to_string(o.nCode) + " w:2 i64:" + std::to_string(o.n);
}

// Reads 64 bits only from a slot of the 64-bit kind and otherwise widens the 32-bit value with its
// sign, so one int64_t column can hold the expected results of both widths.
int64_t ValueOf(const CStackEntry& slot) {
  return slot.nKind() == kTypeInt64 ? slot.Get<int64_t>() : int64_t(slot.Get<int32_t>());
}

// Runs the pushes and OP_BITWISE with its operand bytes; the result slot.
struct SRun {
  bool bRan;
  uint16_t nCode;
  int64_t n;
  // The stack depth after the run; 0 shows that the instruction took its operands and
  // OP_RETURN_VALUE took the result.
  uint32_t nDepth;
};
// Uses a new harness for each run, so no stack slot or result passes from one case to the next.
// The pushes come in stack order, the left operand or the value first.
SRun RunBitwise(const std::string& pushes, const std::string& operands, uint32_t nVersion = 600) {
  CInterpreterHarness h;
  h.Load(pushes + "\nOP_BITWISE " + operands + "\nOP_RETURN_VALUE", nVersion);
  // The members of a braced initializer are evaluated from left to right, so bRun() has finished
  // before the result and the depth are read. Keep bRan first in SRun.
  SRun run{h.bRun(), h.result.nCode(), ValueOf(h.result), h.context.nStackDepth()};
  // The result is cleared while its context still exists; the copies in run stay valid after the
  // harness is gone.
  h.result.Clear(&h.context);
  return run;
}

// Operations 0, 1 and 2 are OR, exclusive OR and AND, as the rows show: 5 | 3 = 7, 6 ^ 3 = 5, 12 &
// 4 = 4. The result code is checked apart from the number, because 13 comes out as 32-bit for a
// text with a 32-bit integer but as 64-bit for two texts.
TEST(BitwiseInstructionTest, OrXorAndCombineByTheClassesOfTheirOperands) {
  struct SCase {
    uint8_t nOperation;
    SOperand left, right;
    uint16_t nCode;
    int64_t n;
  } const cases[] = {
      {0, {8, 5}, {8, 3}, kTypeInt32, 7},
      {0, {8, -1}, {9, 0}, kTypeInt64, -1},          // the left sign-extended
      {2, {9, 0xFF00}, {8, -1}, kTypeInt64, 0xFF00},  // the right sign-extended
      {1, {14, 6}, {8, 3}, 14, 5},                    // the left's type word stays
      {0, {0, 0, "12"}, {8, 1}, kTypeInt32, 13},       // the text made a 32-bit integer
      {0, {8, 1}, {0, 0, "2"}, kTypeInt32, 3},
      {1, {9, 1ll << 40}, {0, 0, "3"}, kTypeInt64, (1ll << 40) ^ 3},
      {2, {0, 0, "12"}, {9, 4}, kTypeInt64, 4},
      {0, {0, 0, "12"}, {0, 0, "1"}, kTypeInt64, 13},  // both texts: a new 64-bit result
  };
  // One version on each side of the 509 limit in PushOf: 510 pushes texts with OP_PUSH_TEXT, 103
  // by address. Both must give the same results.
  for (uint32_t nVersion : {510u, 103u}) {
    for (const SCase& c : cases) {
      SCOPED_TRACE(testing::Message() << PushOf(c.left) << " op " << int(c.nOperation) << " " << PushOf(c.right));
      const SRun run = RunBitwise(PushOf(c.left, nVersion) + "\n" + PushOf(c.right, nVersion),
                                  "b:" + std::to_string(c.nOperation), nVersion);
      ASSERT_TRUE(run.bRan);
      EXPECT_EQ(run.nCode, c.nCode);
      EXPECT_EQ(run.n, c.n);
      EXPECT_EQ(run.nDepth, 0u);
    }
  }
}

// The complement of 0 reads as -1 at either width, so only the result code tells the first three
// rows apart. The text "5" gives ~5 = -6 as a 64-bit integer.
TEST(BitwiseInstructionTest, NotKeepsOnlyThe32BitCodeNarrow) {
  struct SCase {
    SOperand operand;
    uint16_t nCode;
    int64_t n;
  } const cases[] = {
      {{8, 0}, kTypeInt32, -1},
      {{9, 0}, kTypeInt64, -1},
      {{14, 0}, kTypeInt64, -1},  // code 14 is not 32-bit here
      {{0, 0, "5"}, kTypeInt64, ~int64_t(5)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(PushOf(c.operand));
    const SRun run = RunBitwise(PushOf(c.operand), "b:3");
    ASSERT_TRUE(run.bRan);
    EXPECT_EQ(run.nCode, c.nCode);
    EXPECT_EQ(run.n, c.n);
  }
}

// Counts past the width and negative counts give 0 (compared unsigned);
// right shifts copy the sign bit.
TEST(BitwiseInstructionTest, ShiftsGiveZeroForCountsPastTheWidth) {
  struct SCase {
    SOperand value;
    uint8_t nOperation;  // 4 left, 5 right
    // Pushed above the value as a 32-bit integer, also when the value is 64-bit. Taken as
    // unsigned, -1 is 4294967295 and so past both widths.
    int32_t nCount;
    uint16_t nCode;
    int64_t n;
  } const cases[] = {
      {{8, 1}, 4, 0, kTypeInt32, 1},
      {{8, 1}, 4, 31, kTypeInt32, INT32_MIN},
      {{8, 1}, 4, 32, kTypeInt32, 0},
      {{8, 1}, 4, -1, kTypeInt32, 0},
      {{8, 1}, 4, INT32_MIN, kTypeInt32, 0},
      {{8, -8}, 5, 1, kTypeInt32, -4},
      {{8, -8}, 5, 31, kTypeInt32, -1},
      {{8, -8}, 5, 40, kTypeInt32, 0},
      {{8, -8}, 5, -1, kTypeInt32, 0},
      {{14, 3}, 4, 1, kTypeInt64, 6},  // code 14 is not 32-bit here
      {{9, 1}, 4, 63, kTypeInt64, INT64_MIN},
      {{9, 1}, 4, 64, kTypeInt64, 0},
      {{9, -8}, 5, 1, kTypeInt64, -4},
      {{9, -8}, 5, 63, kTypeInt64, -1},
      {{9, -8}, 5, 64, kTypeInt64, 0},
      {{9, 1}, 4, -1, kTypeInt64, 0},
      {{0, 0, "3"}, 4, 2, kTypeInt64, 12},
      {{0, 0, "3"}, 4, 64, kTypeInt64, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << PushOf(c.value) << " shift " << int(c.nOperation) << " by " << c.nCount);
    // The value goes first and the count on top of it; the instruction takes both.
    const SRun run = RunBitwise(PushOf(c.value) + "\nOP_PUSH_INT32 " + std::to_string(c.nCount),
                         "b:" + std::to_string(c.nOperation));
    ASSERT_TRUE(run.bRan);
    EXPECT_EQ(run.nCode, c.nCode);
    EXPECT_EQ(run.n, c.n);
    EXPECT_EQ(run.nDepth, 0u);
  }
}

// Positions count from 1, so position 1 is bit 0 and position 64 is bit 63. Kind 1 takes one bit,
// 2 from a position to the end, 3 a width from bit 0, 4 a start and a length, 5 a start and an
// inclusive end, 7 the n-th unit of a size. For example, 6 is 110 in binary, and positions 2 to 3
// of it give 11, which is 3.
TEST(BitwiseInstructionTest, BitRangesReadTheirBitsFromAValue) {
  struct SCase {
    const char* pszWhat;
    SOperand value;
    // Kinds 1 to 3 take one number, the others two. For kind 7 the second number is a code for the
    // unit: 6 for 8 bits, 7 for 16 and 8 for 32. In 0x123456789 the second 16-bit unit is
    // therefore 0x2345.
    const char* pszNumbers;  // pushed after the value
    uint8_t nKind;
    uint16_t nCode;
    int64_t n;
  } const cases[] = {
      {"bit 0", {8, 5}, "OP_PUSH_INT32 1", 1, kTypeInt32, 1},
      {"bit 31 of a 32-bit value: arithmetic shift", {8, -1}, "OP_PUSH_INT32 32", 1, kTypeInt32, -1},
      {"bit 31 of a 64-bit value", {9, -1}, "OP_PUSH_INT32 32", 1, kTypeInt64, 1},
      {"bit 63", {9, INT64_MIN}, "OP_PUSH_INT32 64", 1, kTypeInt64, 1},
      {"bit 64 is past the end", {9, -1}, "OP_PUSH_INT32 65", 1, kTypeInt64, 0},
      {"bit before bit 0", {9, -1}, "OP_PUSH_INT32 0", 1, kTypeInt64, 0},
      {"a very negative position", {8, -1}, "OP_PUSH_INT32 -2147483648", 1, kTypeInt32, 0},
      {"width 32 from bit 0, 32-bit", {8, -1}, "OP_PUSH_INT32 32", 3, kTypeInt32, -1},
      {"width 32 from bit 0, 64-bit", {9, -1}, "OP_PUSH_INT32 32", 3, kTypeInt64, 0xFFFFFFFFll},
      {"width 0", {8, -1}, "OP_PUSH_INT32 0", 3, kTypeInt32, 0},
      {"from bit 63 to the end", {9, -1}, "OP_PUSH_INT32 63", 2, kTypeInt64, 3},
      {"start and length", {8, 0xF0}, "OP_PUSH_INT32 5\nOP_PUSH_INT32 4", 4, kTypeInt32, 0xF},
      {"start and end", {8, 6}, "OP_PUSH_INT32 2\nOP_PUSH_INT32 3", 5, kTypeInt32, 3},
      {"the second 8-bit unit", {8, 0x1234}, "OP_PUSH_INT32 2\nOP_PUSH_INT32 6", 7, kTypeInt32, 0x12},
      {"the second 16-bit unit", {9, 0x123456789ll}, "OP_PUSH_INT32 2\nOP_PUSH_INT32 7", 7, kTypeInt64, 0x2345},
      {"the second 32-bit unit", {9, 0x700000000ll}, "OP_PUSH_INT32 2\nOP_PUSH_INT32 8", 7, kTypeInt64, 7},
      {"a text is read as a 64-bit value", {0, 0, "6"}, "OP_PUSH_INT32 2\nOP_PUSH_INT32 3", 5, kTypeInt64, 3},
  };
  // On a plain value, operation 8 gives the same bits as operation 6; the tests at the end show it
  // making a reference when the target is a variable.
  for (const char* pszOperation : {"b:6", "b:8"}) {
    for (const SCase& c : cases) {
      SCOPED_TRACE(testing::Message() << pszOperation << ": " << c.pszWhat);
      const SRun run = RunBitwise(PushOf(c.value) + "\n" + c.pszNumbers,
                           std::string(pszOperation) + " b:" + std::to_string(c.nKind));
      ASSERT_TRUE(run.bRan);
      EXPECT_EQ(run.nCode, c.nCode);
      EXPECT_EQ(run.n, c.n);
      EXPECT_EQ(run.nDepth, 0u);
    }
  }
}

class BitwiseErrorsTest : public CRaisedErrorsTest {};

// Unknown sub-operations, range kinds and units are code newer than the
// engine; a range written into a plain value is refused. All stop the code.
TEST_F(BitwiseErrorsTest, UnknownFormsAndPlainTargetsStopTheCode) {
  struct SCase {
    const char* pszCode;
    int32_t nError;
    // A part of the raised details. The empty text is found in any string, so the 1053 row checks
    // only the error number.
    const char16_t* pszDetail;
  } const cases[] = {
      {"OP_PUSH_INT32 1\nOP_BITWISE b:9", int32_t(kErrCodeNewer), u"UEL = 24"},
      {"OP_PUSH_INT32 1\nOP_BITWISE b:255", int32_t(kErrCodeNewer), u"UEL = 24"},
      {"OP_PUSH_INT32 1\nOP_PUSH_INT32 1\nOP_BITWISE b:6 b:6", int32_t(kErrCodeNewer), u"UEL = 46"},
      {"OP_PUSH_INT32 1\nOP_PUSH_INT32 1\nOP_PUSH_INT32 9\nOP_BITWISE b:6 b:7", int32_t(kErrCodeNewer),
       u"UEL = 47"},
      {"OP_PUSH_INT32 7\nOP_PUSH_INT32 1\nOP_PUSH_INT32 1\nOP_BITWISE b:7 b:1", 1053, u""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszCode);
    // The record is shared by all rows; without the reset, the error of an earlier row could
    // satisfy the checks of this one.
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.Load(std::string(c.pszCode) + "\nOP_RETURN_VALUE", 600);
    EXPECT_FALSE(h.bRun());
    EXPECT_EQ(gRaised.nCode, c.nError);
    EXPECT_NE(gRaised.details.find(c.pszDetail), std::u16string::npos);
    // Drops whatever operands the stopped code left on the stack.
    h.context.PopN(h.context.nStackDepth());
  }
}

// A 32-bit local (the value object's variable) and the instruction run on
// a stack the test fills.
class CBitTarget {
 public:
  // The local starts as 0x0F, bits 0 to 3 set, and the expected values below build on that. The
  // loaded OP_RETURN is never run; it only supplies a code object, whose instruction pointer Run()
  // moves.
  CBitTarget() {
    pObject = h.AddLocal(kTypeInt32);
    h.Load("OP_RETURN", 600);
    CStackEntry value;
    value.SetInt32(0x0F);
    EXPECT_TRUE(pObject->bSetPropriete(value, &h.context, &h.context.m_clError, 0));
    // Counted before any push, so a test that ends with the same count has given back every
    // reference it took.
    nReferences = pObject->nRefCount();
    // OpBitwise is called directly and not through bRun(), so the running code is set by hand.
    h.context.m_pCodeInstance = h.code.get();
  }
  // Takes the next slot and moves the top past it, with no check of the stack's size. The slot is
  // made empty before the caller fills it.
  CStackEntry& Push() {
    CStackEntry& slot = *h.context.m_pStackTop++;
    slot.SetEmpty();
    return slot;
  }
  void PushObject() {
    // The slot stores the bytes of this pointer, and the tests read them back as an IVariable*, so
    // the conversion from CVariable* has to happen before the copy.
    IVariable* p = pObject;
    // This reference belongs to the slot; the tests expect it to be released once the slot is
    // consumed.
    p->AddRef();
    Push().SetRaw(kSlotValueObject, &p, sizeof p, 1);
  }
  // The local's reference, as compiled code pushes it.
  void PushReference() { SetVariableSlot(&Push(), pObject, kSlotVariableRef); }
  // Points the code at the operand bytes alone, as if the loop had already read the opcode. The
  // bytes are a member because the instruction pointer still refers to them after this method
  // returns.
  void Run(uint8_t nOperation, uint8_t nKind) {
    m_operands[0] = nOperation;
    m_operands[1] = nKind;
    h.code->m_pIp = m_operands;
    OpBitwise(&h.context);
  }
  int32_t nValue() { return h.nLocalInt32(0); }

  CInterpreterHarness h;
  CVariable* pObject = nullptr;
  int32_t nReferences = 0;

 private:
  uint8_t m_operands[2] = {0, 0};
};

// A write takes, from the bottom up, the new bits, the target and then the numbers of the range.
// Of 0x7 only binary 11 fits, so 0x0F becomes 0x0F | 0x30 = 0x3F; a third bit let through would
// give 0x7F.
TEST(BitwiseInstructionTest, ARangeWrittenThroughAValueObjectReplacesOnlyItsBits) {
  CBitTarget t;
  t.Push().SetInt32(0x7);  // only the low two bits fit
  t.PushObject();
  t.Push().SetInt32(5);  // bits 4 and 5
  t.Push().SetInt32(2);
  t.Run(7, 4);
  EXPECT_EQ(t.h.context.nStackDepth(), 0u);
  EXPECT_EQ(t.nValue(), 0x3F);
  EXPECT_EQ(t.pObject->nRefCount(), t.nReferences);
}

// Writing 0 over the first two bits turns 0x0F into 0x0C. Position 3 is then the bit of weight 4,
// which is still set, so the reference made by operation 8 reads 1.
TEST(BitwiseInstructionTest, ARangeIsWrittenAndReferredToThroughALocalsReference) {
  CBitTarget t;
  t.Push().SetInt32(0);
  t.PushReference();
  t.Push().SetInt32(2);  // the first two bits
  t.Run(7, 3);
  EXPECT_EQ(t.h.context.nStackDepth(), 0u);
  EXPECT_EQ(t.nValue(), 0x0C);
  t.PushReference();
  t.Push().SetInt32(3);  // bit 3
  t.Run(8, 1);
  ASSERT_EQ(t.h.context.nStackDepth(), 1u);
  CStackEntry& top = t.h.context.m_pStackTop[-1];
  // The result keeps the kind of slot the target came in: a variable reference here, a value
  // object in the next test.
  EXPECT_EQ(top.nCode(), kSlotVariableRef);
  auto* pBits = static_cast<IVariable*>(top.pPointer());
  CStackEntry value;
  value.SetEmpty();
  ASSERT_TRUE(pBits->bGetPropriete(&value, &t.h.context, nullptr, 0));
  EXPECT_EQ(value.Get<int32_t>(), 1);
  // The range reference has to go before the count is compared, since it may hold the variable
  // while it lives.
  t.h.context.Pop();
  EXPECT_EQ(t.pObject->nRefCount(), t.nReferences);
}

TEST(BitwiseInstructionTest, ARangeReferenceStandsForTheBitsOfTheVariable) {
  CBitTarget t;
  t.PushObject();
  t.Push().SetInt32(2);  // bits 0 and 1
  t.Run(8, 3);
  ASSERT_EQ(t.h.context.nStackDepth(), 1u);
  CStackEntry& top = t.h.context.m_pStackTop[-1];
  ASSERT_EQ(top.nCode(), kSlotValueObject);
  auto* pBits = static_cast<IVariable*>(top.pPointer());
  // The slot holds a separate object for the range and not the variable itself.
  ASSERT_NE(pBits, static_cast<IVariable*>(t.pObject));
  CStackEntry value;
  value.SetEmpty();
  ASSERT_TRUE(pBits->bGetPropriete(&value, &t.h.context, nullptr, 0));
  EXPECT_EQ(value.Get<int32_t>(), 3);
  // Writing through the range changes the variable at once: clearing bits 0 and 1 of 0x0F leaves
  // 0x0C.
  value.SetInt32(0);
  ASSERT_TRUE(pBits->bSetPropriete(value, &t.h.context, &t.h.context.m_clError, 0));
  EXPECT_EQ(t.nValue(), 0x0C);
  t.h.context.Pop();
  EXPECT_EQ(t.pObject->nRefCount(), t.nReferences);
}

}  // namespace
