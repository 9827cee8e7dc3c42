// Reading and writing the variable behind an argument passed by
// reference, as a component's handler does through the context's table:
// the slot keeps its reference, the caller's variable takes a value in its
// own type, and arguments designating no variable are refused with the
// argument's position.
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/context/IExecContext.h"
#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

int32_t nValueOf(CVariable* pVariable, CExecContext* pContext) {
  CTypedValue value;
  int32_t n = -1;
  EXPECT_TRUE(pVariable->bGetTypedValue(&value, 0, pContext, nullptr));
  EXPECT_EQ(value.nGetInt32(&n), 0);
  return n;
}

std::u16string TextOf(CVariable* pVariable, CExecContext* pContext) {
  CTypedValue value;
  const char16_t* pszText = nullptr;
  EXPECT_TRUE(pVariable->bGetTypedValue(&value, 0, pContext, nullptr));
  EXPECT_EQ(value.nGetTextW(&pszText), 0);
  return pszText ? pszText : u"";
}

class ContextArgumentVariables : public ::testing::Test {
 protected:
  ContextArgumentVariables() : pNumber(h.AddLocal(kTypeInt32)), pText(h.AddLocal(kTypeString)) {
    CTypedValue five;
    five.SetInt32(5);
    EXPECT_TRUE(pNumber->bSetTypedValue(five, &h.context, nullptr));
  }
  ~ContextArgumentVariables() override { h.context.PopN(h.context.nStackDepth()); }

  // Pushes the arguments: the number 3 as a plain value, a reference to the
  // number variable, a reference to the text variable, and a slot that
  // designates the number's reference (arguments 1 to 4 of 4).
  void PushArguments() {
    ASSERT_TRUE(h.context.bPushInt32(3, &error));
    SetVariableSlot(h.context.m_pStackTop++, pNumber, kSlotVariableRef);
    SetVariableSlot(h.context.m_pStackTop++, pText, kSlotVariableRef);
    h.context.m_pStackTop->SetIndirection(h.context.m_pStackTop - 2);
    ++h.context.m_pStackTop;
  }

  CInterpreterHarness h;
  IExecContext& table = h.context;
  CVariable* pNumber;
  CVariable* pText;
  CXError error;
};

TEST_F(ContextArgumentVariables, TheVariableTakesTheValueInItsOwnType) {
  PushArguments();
  const struct {
    uint32_t i;
    const char16_t* pszGiven;
    int32_t nNumber;
    const char16_t* pszText;
  } cases[] = {
      {2, u"12", 12, u""},         // a text into the integer through its reference
      {4, u"-2147483648", INT32_MIN, u""},  // the lowest integer, through the designating slot
      {4, u"2147483647", INT32_MAX, u""},
      {3, u"Ann", INT32_MAX, u"Ann"},  // a text into the text variable
  };
  for (const auto& c : cases) {
    CTypedValue given;
    given.SetString(c.pszGiven);
    EXPECT_TRUE(table.bArgVariableValue(c.i, 4, &given, true, &error)) << c.i;
    EXPECT_FALSE(error.bIsError());
    EXPECT_EQ(nValueOf(pNumber, &h.context), c.nNumber) << c.i;
    EXPECT_EQ(TextOf(pText, &h.context), c.pszText) << c.i;
  }
  CTypedValue seven;
  seven.SetInt32(7);
  ASSERT_TRUE(table.bArgVariableValue(3, 4, &seven, true, &error));
  EXPECT_EQ(TextOf(pText, &h.context), u"7") << "a number into the text variable becomes its text";
}

TEST_F(ContextArgumentVariables, ReadingLeavesTheReferenceInItsSlotAndANullValueOnlyChecks) {
  PushArguments();
  for (uint32_t i : {2u, 4u}) {
    CTypedValue read;
    int32_t n = -1;
    ASSERT_TRUE(table.bArgVariableValue(i, 4, &read, false, &error)) << i;
    EXPECT_EQ(read.nGetInt32(&n), 0);
    EXPECT_EQ(n, 5) << i;
  }
  EXPECT_EQ(h.context.m_pStackTop[-3].nKind(), kSlotVariableRef) << "read again, written later";
  for (uint32_t i : {2u, 3u, 4u}) EXPECT_TRUE(table.bArgVariableValue(i, 4, nullptr, true, nullptr)) << i;
  EXPECT_FALSE(table.bArgVariableValue(1, 4, nullptr, false, nullptr));
  EXPECT_EQ(nValueOf(pNumber, &h.context), 5) << "nothing written";
  EXPECT_FALSE(error.bIsError());
}

TEST_F(ContextArgumentVariables, ArgumentsDesignatingNoVariableAreRefusedWithTheirPosition) {
  PushArguments();
  CTypedValue seven;
  seven.SetInt32(7);
  // A plain value, then places outside the arguments: 0, one past n, and n
  // beyond the stack's depth.
  const struct {
    uint32_t i, n;
  } cases[] = {{1, 4}, {0, 4}, {5, 4}, {1, 1000}};
  for (const auto& c : cases) {
    CXError refused;
    EXPECT_FALSE(table.bArgVariableValue(c.i, c.n, &seven, true, &refused)) << c.i << " of " << c.n;
    EXPECT_TRUE(refused.bIsError());
    EXPECT_EQ(refused.nCode, int32_t(kErrBadArgument));
  }
  EXPECT_EQ(nValueOf(pNumber, &h.context), 5);
  EXPECT_EQ(h.context.m_pStackTop[-4].Get<int32_t>(), 3) << "the plain value is not overwritten";
}

}  // namespace
