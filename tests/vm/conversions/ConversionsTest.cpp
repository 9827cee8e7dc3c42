#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/StackEntry.h"
#include "vm/conversions/ContextTemporaries.h"
#include "vm/conversions/OperandConversions.h"
#include "vm/conversions/ParameterConversions.h"
#include "vm/numeric/NumericFactory.h"
#include "vm/values/BindOwnValueOperations.h"

namespace {

class ConversionsTest : public ::testing::Test {
 protected:
  void SetUp() override { BindOwnValueOperations(); }
  void TearDown() override {
    SetOperatorOverload(nullptr);
    ReleaseContextTemporaries(&m_context);
  }

  static CStackEntry Int(int32_t n) {
    CStackEntry e;
    e.SetInt32(n);
    return e;
  }
  static CStackEntry Text(const char16_t* p, uint16_t nCode = 16) {
    CRefString s;
    if (nCode == 16) s.nAssignWideZ(p);
    else s.nAssignAnsi(reinterpret_cast<const char*>(p), int32_t(std::char_traits<char>::length(reinterpret_cast<const char*>(p))));
    CStackEntry e;
    e.SetString(s, nCode);
    return e;
  }
  // A stack list, which no simple type takes.
  static CStackEntry EmptyList() {
    CStackEntry e;
    e.SetEmpty();
    e.m_type.SetCode(kSlotList);
    e.m_nOwns = 0;
    return e;
  }
  std::u16string TextOf(const CStackEntry& e) {
    CRefString s;
    e.nToRefString(&s, 0);
    return s.pszGet();
  }

  CExecContext m_context;
};

TEST_F(ConversionsTest, DivisionAndModuloWithOverloadFallback) {
  CStackEntry a = Int(7), b = Int(2), out{};
  ASSERT_EQ(nModuloSlots(&m_context, a, b, &out, nullptr, nullptr), 1);
  EXPECT_EQ(TextOf(out), u"1");
  out.Clear(&m_context);
  ASSERT_EQ(nDivideSlots(&m_context, a, b, &out, nullptr, nullptr), 1);
  EXPECT_EQ(TextOf(out), u"3.5");
  out.Clear(&m_context);

  // Operands the value system refuses go to the overload hook.
  CStackEntry text = Text(u"x");
  CXError error;
  EXPECT_EQ(nDivideSlots(&m_context, text, b, &out, nullptr, &error), 0);
  EXPECT_TRUE(error.bIsError());
  static int nCalls;
  nCalls = 0;
  SetOperatorOverload([](CExecContext*, CStackEntry&, CStackEntry&, const void*, CStackEntry* pOut, CXError*) noexcept {
    ++nCalls;
    pOut->SetInt32(42);
    return 1;
  });
  ASSERT_EQ(nDivideSlots(&m_context, text, b, &out, nullptr, nullptr), 1);
  EXPECT_EQ(out.Get<int32_t>(), 42);
  EXPECT_EQ(nCalls, 1);
  // An overload that keeps answering "converted" does not loop forever.
  SetOperatorOverload([](CExecContext*, CStackEntry&, CStackEntry&, const void*, CStackEntry*, CXError*) noexcept {
    ++nCalls;
    return 2;
  });
  CXError endless;
  EXPECT_EQ(nModuloSlots(&m_context, text, b, &out, nullptr, &endless), 0);
  EXPECT_TRUE(endless.bIsError());
  EXPECT_LT(nCalls, 20);
  text.Clear(&m_context);
}

TEST_F(ConversionsTest, SlotToCodeAndToType) {
  CStackEntry five = Int(5), out{};
  ASSERT_TRUE(bConvertSlotToCode(five, &out, 16, 0, nullptr, &m_context, nullptr));
  EXPECT_EQ(out.nCode(), 16);
  EXPECT_EQ(TextOf(out), u"5");
  out.Clear(&m_context);
  CStackEntry nullInt = Int(0);
  nullInt.m_type.SetCode(8 | 0x100);
  ASSERT_TRUE(bConvertSlotToCode(nullInt, &out, 12, 0, nullptr, &m_context, nullptr));
  EXPECT_EQ(out.nCode(), 12 | 0x100);  // the Null bit is carried
  CStackEntry text = Text(u"12");
  ASSERT_TRUE(bConvertSlotToType(text, &out, CValueType(8, 0), &m_context, nullptr));
  EXPECT_EQ(out.Get<int32_t>(), 12);
  struct Case {
    uint16_t to;
    int32_t error;
  } refusals[] = {{62, int32_t(kErrIncompatibleClass)}, {61, 1021}, {72, 1021}, {200, 1021}};
  for (const Case& c : refusals) {
    CXError error;
    CStackEntry refused{};
    EXPECT_FALSE(bConvertSlotToType(five, &refused, CValueType(c.to, 0), &m_context, &error)) << c.to;
    EXPECT_EQ(error.nCode, c.error) << c.to;
  }
  // A failed conversion to a numeric keeps no numeric object.
  CStackEntry word = EmptyList();
  alignas(8) uint8_t abNumeric[20] = {};
  CXError numericError;
  EXPECT_GE(nConvertValue(word, abNumeric, 13, 0, nullptr, &m_context, &numericError), 100);
  EXPECT_TRUE(numericError.bIsError());
  void* pNumeric = &numericError;
  std::memcpy(&pNumeric, abNumeric, sizeof pNumeric);
  EXPECT_EQ(pNumeric, nullptr);
  word.Clear(&m_context);
  // A variable reference that holds no variable has no value to convert.
  CStackEntry noVariable;
  void* pNone = nullptr;
  noVariable.SetRaw(kSlotVariableRef, &pNone, sizeof pNone, 1);
  CXError noVariableError;
  CStackEntry converted{};
  EXPECT_FALSE(bConvertSlotToCode(noVariable, &converted, 16, 0, nullptr, &m_context, &noVariableError));
  EXPECT_TRUE(noVariableError.bIsError());
  // A type no rule covers names the failure kind.
  CXError noRule;
  CStackEntry refused{};
  EXPECT_FALSE(bConvertSlotToType(five, &refused, CValueType(200, 0), &m_context, &noRule));
  const std::u16string debug = noRule.pszDebug ? noRule.pszDebug : u"";
  EXPECT_NE(debug.find(u"UEL = 117"), std::u16string::npos);
  text.Clear(&m_context);
}

TEST_F(ConversionsTest, StringFormsKeepConvertOrRefuse) {
  struct Case {
    uint16_t form;
    uint16_t slotCode;
    int answer;
    uint16_t resultCode;
  } cases[] = {
      {77, 16, kPrepareReady, 16}, {77, 19, kPrepareReady, 19}, {77, 8, kPrepareReady, 16},
      {78, 19, kPrepareReady, 19}, {78, 16, kPrepareFailed, 16}, {78, 8, kPrepareReady, 19},
      {79, 16, kPrepareReady, 16}, {79, 19, kPrepareFailed, 19}, {80, 19, kPrepareReady, 19},
      {80, 8, kPrepareReady, 16},  {76, 16, kPrepareReady, 16}, {76, 19, kPrepareReady, 19},
      {76, 8, kPrepareFailed, 8},
  };
  for (const Case& c : cases) {
    CStackEntry slot = c.slotCode == 8 ? Int(3) : Text(u"ab", c.slotCode);
    SStringForm form;
    CXError error;
    EXPECT_EQ(nToStringForm(&m_context, &slot, c.form, 9, &form, &error), c.answer) << c.form << "/" << c.slotCode;
    EXPECT_EQ(slot.nCode(), c.resultCode) << c.form << "/" << c.slotCode;
    EXPECT_EQ(error.bIsError(), c.answer == kPrepareFailed) << c.form << "/" << c.slotCode;
    if (c.answer == kPrepareFailed) {
      // The failure names its kind: wide to 8-bit 55, 8-bit to wide 56, no text 57.
      const char16_t* pszLine = c.form == 78 ? u"UEL = 55" : c.form == 79 ? u"UEL = 56" : u"UEL = 57";
      const std::u16string debug = error.pszDebug ? error.pszDebug : u"";
      EXPECT_NE(debug.find(pszLine), std::u16string::npos) << c.form;
    }
    if (c.answer == kPrepareReady) {
      EXPECT_EQ(form.nForm, c.form);
    }
    slot.Clear(&m_context);
  }
  CStackEntry slot = Text(u"ab");
  SStringForm form;
  ASSERT_EQ(nToStringForm(&m_context, &slot, 99, 7, &form, nullptr), kPrepareReady);
  EXPECT_EQ(form.nExtra, 7u);
  slot.Clear(&m_context);
}

TEST_F(ConversionsTest, PreparingParameters) {
  CStackEntry text = Text(u"12");
  EXPECT_EQ(nPrepareParameter(&m_context, &text, 104, 104, 0, 0, nullptr, nullptr), kPrepareReady);
  EXPECT_EQ(text.nCode(), 8);
  EXPECT_EQ(text.Get<int32_t>(), 12);
  CStackEntry same = Int(4);
  EXPECT_EQ(nPrepareParameter(&m_context, &same, 8, 8, 0, 0, nullptr, nullptr), kPrepareReady);
  EXPECT_EQ(same.Get<int32_t>(), 4);
  CStackEntry ansi = Text(u"a", 19);
  EXPECT_EQ(nPrepareParameter(&m_context, &ansi, 75, 75, 0, 0, nullptr, nullptr), kPrepareReady);
  EXPECT_EQ(ansi.nCode(), 19);
  CStackEntry number = Int(7);
  EXPECT_EQ(nPrepareParameter(&m_context, &number, 39, 39, 0, 0, nullptr, nullptr), kPrepareReady);
  EXPECT_EQ(TextOf(number), u"7");
  CStackEntry bad = EmptyList();
  CXError error;
  EXPECT_EQ(nPrepareParameter(&m_context, &bad, 26, 26, 0, 0, nullptr, &error), kPrepareFailed);
  EXPECT_TRUE(error.bIsError());
  EXPECT_EQ(bad.nCode(), kSlotList);  // left as it was
  for (CStackEntry* p : {&text, &ansi, &number}) p->Clear(&m_context);
}

TEST_F(ConversionsTest, PreparingNullObjectsAndNativeBlocks) {
  CStackEntry nullInt = Int(0);
  nullInt.m_type.SetCode(8 | 0x100);
  EXPECT_EQ(nPrepareParameter(&m_context, &nullInt, 72, 72, 0, 0, nullptr, nullptr), kPrepareReady);
  EXPECT_EQ(nullInt.nCode(), 72);
  EXPECT_EQ(nullInt.pPointer(), nullptr);

  CStackEntry text = Text(u"abc");
  ASSERT_EQ(nPrepareParameter(&m_context, &text, kSlotNativeBlock, kSlotNativeBlock, 0, 0, nullptr, nullptr),
            kPrepareReady);
  EXPECT_EQ(text.nCode(), kSlotNativeBlock);
  uint16_t nType = 0;
  std::memcpy(&nType, text.Get<uint8_t*>() + 4, 2);
  EXPECT_EQ(nType, 16);
  text.Clear(&m_context);  // frees the block and its reference

  // A stack list owns its items (malloc'ed) and the texts among them.
  auto* pItems = static_cast<CStackEntry*>(std::malloc(2 * sizeof(CStackEntry)));
  pItems[0] = Int(1);
  pItems[1] = Text(u"2");
  CStackEntry list = EmptyList();
  list.Put(pItems);
  list.Put(uint32_t(2), 4);
  ASSERT_EQ(nPrepareParameter(&m_context, &list, kSlotNativeBlock, kSlotNativeBlock | (12u << 16), 0, 0, nullptr,
                              nullptr),
            kPrepareReady);
  const uint8_t* pBlock = list.Get<uint8_t*>();
  for (uint32_t i = 0; i < 3; ++i) {
    std::memcpy(&nType, pBlock + i * kNativeArgumentSize + 4, 2);
    EXPECT_EQ(nType, i == 0 ? 12 : i == 1 ? 16 : 0) << i;
  }
  list.Clear(&m_context);
}

TEST_F(ConversionsTest, NativeArgumentBlockHoldsReferencesToTexts) {
  CStackEntry arguments[3] = {Int(3), Text(u"ab"), Text(u"9")};
  const CRefString& shared = *reinterpret_cast<const CRefString*>(arguments[1].pValue());
  const int32_t nBefore = shared.nRefCount();
  uint8_t* pBlock = pBuildNativeArguments(&m_context, arguments, 3, 8, nullptr);
  ASSERT_NE(pBlock, nullptr);
  EXPECT_EQ(shared.nRefCount(), nBefore + 1);
  struct Expected {
    uint16_t type;
  } types[] = {{8}, {16}, {16}, {0}};
  for (uint32_t i = 0; i < 4; ++i) {
    uint16_t nType = 0;
    std::memcpy(&nType, pBlock + i * kNativeArgumentSize + 4, 2);
    EXPECT_EQ(nType, types[i].type) << i;
    uint32_t nZero = 1;
    std::memcpy(&nZero, pBlock + i * kNativeArgumentSize + 6, 4);
    EXPECT_EQ(nZero, 0u) << i;
  }
  int32_t nFirst = 0;
  std::memcpy(&nFirst, pBlock, 4);
  EXPECT_EQ(nFirst, 3);
  char* pText = nullptr;
  std::memcpy(&pText, pBlock + kNativeArgumentSize, sizeof pText);
  EXPECT_EQ(pText, shared.pText());
  FreeNativeArguments(pBlock);
  EXPECT_EQ(shared.nRefCount(), nBefore);
  // Values converted into numeric objects go back to the factory with the
  // block: its free list hands the last numeric freed out first.
  uint8_t* pNumerics = pBuildNativeArguments(&m_context, arguments, 1, 13, nullptr);
  ASSERT_NE(pNumerics, nullptr);
  uint16_t nNumericType = 0;
  std::memcpy(&nNumericType, pNumerics + 4, 2);
  EXPECT_EQ(nNumericType, 13);
  CNumeric* pHeld = nullptr;
  std::memcpy(&pHeld, pNumerics, sizeof pHeld);
  FreeNativeArguments(pNumerics);
  CNumeric* pNext = pNumericFactory()->pCreate(nullptr);
  EXPECT_EQ(pNext, pHeld);
  pNumericFactory()->Release(pNext);
  // An empty value goes through the conversion too: refused, it says why.
  CStackEntry withEmpty[1];
  withEmpty[0].SetEmpty();
  CXError emptyError;
  EXPECT_EQ(pBuildNativeArguments(&m_context, withEmpty, 1, 8, &emptyError), nullptr);
  EXPECT_TRUE(emptyError.bIsError());
  // A value that does not convert gives no block and keeps every count.
  CStackEntry withBad[2] = {arguments[1], EmptyList()};
  CXError error;
  EXPECT_EQ(pBuildNativeArguments(&m_context, withBad, 2, 8, &error), nullptr);
  EXPECT_TRUE(error.bIsError());
  EXPECT_EQ(shared.nRefCount(), nBefore);
  for (CStackEntry& e : arguments) e.Clear(&m_context);
}

}  // namespace
