// Results of built-in functions written into slots: the value of a type
// code, texts into slot arrays, and list slots.
#include <gtest/gtest.h>

#include <string>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/valuetypes/ValueType.h"

namespace {

class ContextResults : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(context.bReserveStack());
    slot.SetInt32(-1);
  }
  void TearDown() override {
    if (slot.m_nOwns) slot.Clear(&context);
    context.PopN(context.nStackDepth());
  }
  std::u16string SlotText() const {
    const auto& text = *static_cast<const CRefString*>(slot.pValue());
    return text.bIsNull() ? u"" : text.pszGet();
  }

  CExecContext context;
  CStackEntry slot{};
};

TEST_F(ContextResults, TextsOfEveryFormBecomeStrings) {
  CRefString shared;
  shared.nAssignWideZ(u"shared");
  const char16_t* pszWide = u"wide";
  const char* pszAnsi = "ansi";
  struct {
    uint32_t nCode;
    const void* pValue;
    uint16_t nStored;
    const char16_t* pszText;
  } rows[] = {
      {kTypeString, &shared, kTypeString, u"shared"},
      {kTypeText1252, &shared, kTypeString, u"shared"},
      {kTypeTextService, &shared, kTypeString, u"shared"},
      {kTypeString, nullptr, kTypeString, u""},  // no string: an empty one
      {23, pszWide, kTypeString, u"wide"},
      {kTypeOwnWideText, pszWide, kTypeString, u"wide"},
      {kTypeOwnWideText, nullptr, kTypeString, u""},
      {kTypeTextDefaultWide, &pszWide, kTypeString, u"wide"},  // a pointer to the text
      {kTypeOwnAnsiText, pszAnsi, kTypeAnsiString, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.nCode);
    ASSERT_TRUE(context.SetSlotValue(&slot, row.pValue, row.nCode));
    EXPECT_EQ(slot.nCode(), row.nStored);
    if (row.pszText)
      EXPECT_EQ(SlotText(), row.pszText);
    else
      EXPECT_STREQ(static_cast<const CRefString*>(slot.pValue())->pszGetA(), "ansi");
  }
  slot.Clear(&context);
  slot.SetEmpty();
  EXPECT_EQ(shared.nRefCount(), 1);  // every stored reference was given back
}

TEST_F(ContextResults, NumbersAndPointerForms) {
  int32_t n = 77;
  void* p = &n;
  struct {
    uint32_t nCode;
    const void* pValue;
    uint16_t nStored;
    int32_t nOwns;
  } rows[] = {
      {kTypeInt32, &n, kTypeInt32, 0},
      {kTypeEnumeration, &p, kTypeEnumeration, 0},
      {262276, &p, kTypeEnumeration, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.nCode);
    ASSERT_TRUE(context.SetSlotValue(&slot, row.pValue, row.nCode));
    EXPECT_EQ(slot.nCode(), row.nStored);
    EXPECT_EQ(slot.m_nOwns, row.nOwns);
  }
  EXPECT_EQ(slot.pPointer(), p);
}

TEST_F(ContextResults, CodesThatLeaveTheSlotOrOnlyItsWord) {
  CTypedValue empty;
  int32_t n = 5;
  void* p = &n;
  for (uint32_t nCode : {74u, 139u, 140u}) {
    ASSERT_TRUE(context.SetSlotValue(&slot, &n, nCode));
    EXPECT_EQ(slot.Get<int32_t>(), -1);
  }
  for (uint32_t nCode : {31u, 73u}) {
    ASSERT_TRUE(context.SetSlotValue(&slot, &empty, nCode));
    EXPECT_EQ(slot.nCode(), kTypeInt32);
  }
  ASSERT_TRUE(context.SetSlotValue(&slot, &p, 58));
  EXPECT_EQ(slot.nCode(), kTypeInt32);  // the type word stays
  EXPECT_EQ(slot.pPointer(), p);
  slot.SetInt32(0);
}

TEST_F(ContextResults, ATypedValueIsStoredWhole) {
  CTypedValue value;
  value.SetString(u"v");
  ASSERT_TRUE(context.SetSlotValue(&slot, &value, kTypeVariant));
  EXPECT_EQ(slot.nKind(), kTypeString);
  EXPECT_EQ(SlotText(), u"v");
}

TEST_F(ContextResults, ObjectReferencesAreRefused) {
  int32_t n = 0;
  for (uint32_t nCode : {111u, 133u, 141u}) EXPECT_FALSE(context.SetSlotValue(&slot, &n, nCode));
  EXPECT_EQ(slot.Get<int32_t>(), -1);
  EXPECT_FALSE(context.SetSlotValue(nullptr, &n, kTypeInt32));
}

TEST_F(ContextResults, SlotStringsByKind) {
  CStackEntry slots[2]{};
  slots[0].SetEmpty();
  slots[1].SetEmpty();
  CRefString text;
  text.nAssignWideZ(u"t");
  ASSERT_TRUE(context.SetSlotString(slots, 1, &text, kTypeTextDefault));
  EXPECT_EQ(slots[1].nCode(), kTypeString);
  EXPECT_EQ(text.nRefCount(), 2);
  int32_t n = 4;
  ASSERT_TRUE(context.SetSlotString(slots, 0, &n, kTypeInt32));
  EXPECT_EQ(slots[0].Get<int32_t>(), 4);
  slots[1].Clear(&context);
  EXPECT_EQ(text.nRefCount(), 1);
}

TEST_F(ContextResults, ListSlotsOwnANewBlock) {
  for (int32_t v : {1, 2}) ASSERT_TRUE(context.bPushInt32(v, nullptr));
  CStackEntry* pList = context.pMakeListSlot140(1, 3);
  ASSERT_EQ(pList, &context.m_pStackTop[-2]);
  EXPECT_EQ(pList->nCode(), kSlotMultipleValues);
  EXPECT_EQ(pList->Get<uint32_t>(4), 3u);
  EXPECT_NE(pList->Get<CStackEntry*>(), nullptr);
  CStackEntry* pOther = context.pMakeListSlot139(0, 0);
  ASSERT_EQ(pOther, &context.m_pStackTop[-1]);
  EXPECT_EQ(pOther->nCode(), kSlotList);
  EXPECT_EQ(context.pMakeListSlot139(2, 1), nullptr);  // below the stack
  context.PopN(2);  // the blocks go with the slots (LeakSanitizer)
}

}  // namespace
