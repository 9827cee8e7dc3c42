/*
 * Checks the elements that give a value's type, its type number, its size and whether it converts,
 * mostly through short programs made by CallCode. nCall pushes the arguments, runs the element and
 * reads its result as a 32-bit integer. The fixture's 2 by 3 array is local 0, so the locals a
 * test adds start at 1. Two tests build the stack by hand instead: the one for several values and
 * the one for value objects.
 */
#include <gtest/gtest.h>

#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "vm/builtins/tables/BuiltinTables.h"
#include "vm/builtins/values/ValueFunctions.h"
#include "vm/types/state/StackEntry.h"

namespace {

using namespace builtincalls;
using arraytest::CHeldArray;

constexpr uint32_t kTypeNumber = 7, kValueType = 13, kValueSize = 8;
// 4130 is 0x1022; its low byte, 0x22 or 34, is the type the element gives for the array.
constexpr uint16_t kDynamicArrayCode = 4130;

class ValueFunctionsTest : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    table.SetInts({1, 2, 3, 4, 5, 6});
    h.AddObjectLocal(kDynamicArrayCode, table.get());
  }
  int32_t nCall(uint32_t element, const std::string& arguments, int count) {
    // EXPECT is used because a gtest ASSERT cannot return from a function that has a result. After
    // a failed run the number returned means nothing, and the message carries the raised code.
    EXPECT_TRUE(bRunReturning(CallCode(arguments, count, element, 0))) << arguments << " " << gRaised.nCode;
    return h.result.Get<int32_t>();
  }

  CHeldArray table{8, {2, 3}};
};

TEST_F(ValueFunctionsTest, TheTypeIsTheOneTheProgramSees) {
  struct SCase {
    const char* value;
    uint32_t textMode;
    int32_t type;
  } cases[] = {
      {"OP_PUSH_INT32 3", 0, 8},
      {"OP_PUSH_TEXT t:\"abc\" d:0", 0, 16},
      {"OP_PUSH_TEXT t:\"abc\" d:0", 1, 19},
      {"OP_PUSH_TEXT t:\"abc\" d:0", 2, 19},
      {"OP_PUSH_TEXT t:\"abc\" d:0", 3, 16},
      {"OP_PUSH_ANSI_TEXT n:\"abc\" d:0", 0, 19},
      {"OP_REF_LOCAL 0", 0, 34},  // a dynamic array (0x1022)
  };
  for (const SCase& c : cases) {
    // The mode changes what the same text answers: 16 in modes 0 and 3, 19 in modes 1 and 2. The
    // ANSI text gives 19 even in mode 0.
    h.context.m_CallCompare[0] = c.textMode;
    EXPECT_EQ(nCall(kValueType, c.value, 1), c.type) << c.value << " mode " << c.textMode;
  }
  h.context.m_CallCompare[0] = 0;
}

TEST_F(ValueFunctionsTest, TheTypeOfNoValueIsZero) {
  EXPECT_EQ(nCall(kValueType, "", 0), 0);
  EXPECT_EQ(nCall(kTypeNumber, "", 0), 0);
}

TEST_F(ValueFunctionsTest, TheTypeNumberOfAValueComesFromItsCode) {
  const struct {
    uint16_t code;
    int32_t number;
  } cases[] = {
      {1, 17}, {2, 17}, {3, 2},   {7, 1},   {8, 3},    {9, 0},    {11, 6},
      {12, 8}, {16, 0}, {17, 12}, {25, 12}, {26, 0},   {27, 0},   {128, 12},
  };
  for (const auto& c : cases) h.AddLocal(c.code);  // locals 1, 2, ...
  for (uint32_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(nCall(kTypeNumber, "OP_PUSH_LOCAL " + std::to_string(i + 1), 1), cases[i].number) << cases[i].code;
  }
  EXPECT_EQ(nCall(kTypeNumber, "OP_PUSH_TEXT t:\"abc\" d:0", 1), 0);
  EXPECT_EQ(nCall(kTypeNumber, "OP_PUSH_ANSI_TEXT n:\"abc\" d:0", 1), 12);
  EXPECT_EQ(nCall(kTypeNumber, "OP_REF_LOCAL 0", 1), 0) << "a dynamic array";
}

// Several values (code 140, with the null bit 396) as a component's result
// leaves them: the type number is its main value's, the first one.
TEST_F(ValueFunctionsTest, TheTypeNumberOfSeveralValuesIsTheFirstOnes) {
  // 396 is 140 plus the null bit 256. The first value decides: an integer gives 3 and a boolean
  // 17, as codes 8 and 1 do alone in the test before.
  const struct {
    uint16_t code;
    bool firstIsInteger;
    int32_t number;
  } cases[] = {{140, true, 3}, {140, false, 17}, {396, true, 3}, {396, false, 17}};
  for (const auto& c : cases) {
    ASSERT_TRUE(h.context.bPushInt32(0, nullptr));
    CStackEntry* several = h.context.pMakeListSlot140(0, 2);
    ASSERT_NE(several, nullptr);
    auto* values = several->Get<CStackEntry*>();
    if (c.firstIsInteger) {
      values[0].SetInt32(5), values[1].SetBoolean(1);
    } else {
      values[0].SetBoolean(1), values[1].SetInt32(5);
    }
    several->m_type.SetCode(c.code);
    CStackEntry result{};
    SElementArgs call{1, 0, &result, 0};
    ASSERT_TRUE(h.context.bCallElementWithArgs(0, kTypeNumber, 0, &call)) << h.context.m_clError.nCode;
    EXPECT_EQ(result.Get<int32_t>(), c.number) << c.code << " " << c.firstIsInteger;
    EXPECT_EQ(h.context.nStackDepth(), 0u) << "the values are taken off";
  }
}

// With no dimension given the whole array is counted, 2 by 3 giving 6 elements. Dimension numbers
// start at 1, and 3 gives 0 without an error.
TEST_F(ValueFunctionsTest, TheSizeOfAValue) {
  EXPECT_EQ(nCall(kValueSize, "OP_PUSH_INT32 3", 1), 4);
  EXPECT_EQ(nCall(kValueSize, "OP_REF_LOCAL 0", 1), 6) << "the elements of an array";
  EXPECT_EQ(nCall(kValueSize, "OP_REF_LOCAL 0\nOP_PUSH_INT32 1", 2), 2) << "along the first dimension";
  EXPECT_EQ(nCall(kValueSize, "OP_REF_LOCAL 0\nOP_PUSH_INT32 2", 2), 3);
  EXPECT_EQ(nCall(kValueSize, "OP_REF_LOCAL 0\nOP_PUSH_INT32 3", 2), 0) << "past the dimensions";
}

TEST_F(ValueFunctionsTest, ADimensionOfAValueThatIsNoArrayIsRefused) {
  EXPECT_FALSE(bRunReturning(CallCode("OP_PUSH_INT32 3\nOP_PUSH_INT32 1", 2, kValueSize, 0)));
  EXPECT_EQ(gRaised.nCode, int32_t(kErrSizeNotDynamic));
}

constexpr uint32_t kValueConvertible = 67;

// A value that is not a value object converts, whatever the type.
TEST_F(ValueFunctionsTest, APlainValueIsAlwaysConvertible) {
  for (const char* type : {"OP_PUSH_INT32 16", "OP_PUSH_INT32 9999"}) {
    ASSERT_TRUE(bRunReturning(CallCode(std::string("OP_PUSH_INT32 5\n") + type, 2, kValueConvertible, 0)));
    EXPECT_EQ(h.result.Get<int32_t>(), 1) << type;
  }
}

// A value object answers whether the value it holds converts to the type;
// the handler is the one the machine's table gives the element.
TEST_F(ValueFunctionsTest, AValueObjectAnswersWhetherItsValueConverts) {
  const SElementRecord& record = BuiltinFunctionRecords()[kValueConvertible];
  ASSERT_EQ(nElementOverloadCount(record.id), 1u);
  const auto handler = reinterpret_cast<BuiltinHandlerFn>(reinterpret_cast<const SOverloadEntry*>(record.word28)->handler);
  CVariable* variable = h.AddLocal(8);
  CStackEntry fifteen;
  fifteen.SetInt32(15);
  ASSERT_TRUE(variable->bSetPropriete(fifteen, &h.context, &h.context.m_clError, 0));
  CComponentBase* library = pNewVMLibraryObject();
  // 0x10010 has 16 in its low 16 bits, and 16 converts, so the expected 0 shows that the type is
  // not cut to 16 bits before it is judged.
  const struct {
    int32_t type;
    int32_t convertible;
  } cases[] = {{16, 1}, {12, 1}, {8, 1}, {9999, 0}, {-1, 0}, {0x10010, 0}};
  for (const auto& c : cases) {
    // The handler is called directly, so the stack is laid out by hand: an empty entry, the
    // object, then the type. All three are popped after the check, so the next case starts at the
    // same depth.
    CExecContext& context = h.context;
    (context.m_pStackTop++)->SetEmpty();
    IVariable* object = variable;
    // The slot gets a reference of its own, apart from the local's.
    object->AddRef();
    (context.m_pStackTop++)->SetRaw(kSlotValueObject, &object, sizeof object, 1);
    ASSERT_TRUE(context.bPushInt32(c.type, nullptr));
    SBuiltinCall call{&context, 0, kValueConvertible, 0, 2, 0, 0};
    handler(&call, library, nullptr);
    EXPECT_EQ(ResultEntry(call).Get<int32_t>(), c.convertible) << c.type;
    context.PopN(3);
  }
  library->Destroy(1);
}

}  // namespace
