// The table's push of a typed value with its form word: a copy of the value
// comes on top, by reference as a language object over the copy.
#include <gtest/gtest.h>

#include <string>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/context/IExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/types/variablemodel/VariableObject.h"

namespace {

std::u16string SlotText(const CStackEntry& slot) {
  CRefString text;
  if (slot.nKind() != 16 || slot.nToRefString(&text, 0) != 0 || !text.pszGet()) return u"?";
  return text.pszGet();
}

TEST(ContextTypedValuePush, ByValuePushesACopy) {
  CInterpreterHarness h;
  IExecContext& table = h.context;
  CTypedValue number, text;
  number.SetInt32(41);
  text.SetString(u"abc");
  uint32_t nOut = 7;
  EXPECT_EQ(table.bPushTypedValueOrReference(number, 0, &nOut), 1);
  EXPECT_EQ(table.bPushTypedValueOrReference(text, 0, &nOut), 1);
  // The slots are copies: the values may change afterwards.
  number.SetInt32(5);
  text.SetString(u"changed");
  ASSERT_EQ(h.context.nStackDepth(), 2u);
  EXPECT_EQ(h.context.m_pStackTop[-2].Get<int32_t>(), 41);
  EXPECT_EQ(SlotText(h.context.m_pStackTop[-1]), u"abc");
  EXPECT_EQ(nOut, 7u) << "the output word is for the by-reference form";
  EXPECT_FALSE(h.context.m_clError.bIsError());
  // Popping releases the copies (the run checks for leaks).
  h.context.PopN(2);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

// By reference the copy comes as a language object that the slot owns and
// the output word is set to 0; the object reads the value as it was given
// and a write through it leaves the caller's value as it is.
TEST(ContextTypedValuePush, ByReferencePushesALanguageObjectOverACopy) {
  CInterpreterHarness h;
  IExecContext& table = h.context;
  CTypedValue text;
  text.SetString(u"abc");
  for (int32_t bByReference : {1, -1, 0x100}) {
    SCOPED_TRACE(bByReference);
    uint32_t nOut = 7;
    ASSERT_EQ(table.bPushTypedValueOrReference(text, bByReference, &nOut), 1);
    EXPECT_EQ(nOut, 0u);
    ASSERT_EQ(h.context.nStackDepth(), 1u);
    IVariable* pObject = h.context.m_pStackTop[-1].pValueObjectOrNull();
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(static_cast<CVariableObject*>(pObject)->nRefCount(), 1);
    CStackEntry read{};
    ASSERT_TRUE(pObject->bGetPropriete(&read, &h.context, nullptr, 0));
    EXPECT_EQ(SlotText(read), u"abc");
    read.Clear(&h.context);
    CStackEntry written{};
    written.SetInt32(5);
    EXPECT_TRUE(pObject->bSetPropriete(written, &h.context, nullptr, 0));
    CRefString given;
    ASSERT_EQ(text.nGetRefString(&given), 0);
    EXPECT_EQ(std::u16string(given.pszGet()), u"abc");
    h.context.PopN(1);
  }
  EXPECT_FALSE(h.context.m_clError.bIsError());
}

}  // namespace
