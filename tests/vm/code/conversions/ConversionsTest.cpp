/*
 * Converts stack entries to other codes, declared types, string forms and parameter types, and
 * checks the value, the ownership and the error that come out. The tests build entries with the
 * helpers of ConversionsTest, run conversions against m_context and then clear what the entries
 * hold. Failures are checked as closely as results: a refused parameter has to stay as it was,
 * reference counts have to return to their start, and the error has to say why. The operator
 * overload hook and the context's temporaries outlive a single call, so TearDown resets them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "vm/interpreter/context/ExecContext.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "tests/vm/types/instances/ValueClassFixture.h"
#include "tests/vm/types/sequences/SequenceFixtures.h"
#include "tests/vm/variables/arrays/ValueLists.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberTable.h"
#include "vm/code/conversions/ContextTemporaries.h"
#include "vm/code/conversions/OperandConversions.h"
#include "vm/code/conversions/PresenceArray.h"
#include "vm/code/conversions/ParameterConversions.h"
#include "vm/types/numeric/DecimalFactory.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/values/BindOwnValueOperations.h"
#include "vm/types/variablemodel/IVariable.h"

namespace {

class ConversionsTest : public ::testing::Test {
 protected:
  void SetUp() override { BindOwnValueOperations(); }
  void TearDown() override {
    // The hook is set without a context, so it would stay in place for the tests that follow.
    SetOperatorOverload(nullptr);
    ReleaseContextTemporaries(&m_context);
  }

  static CStackEntry Int(int32_t n) {
    CStackEntry e;
    e.SetInt32(n);
    return e;
  }
  // For a code other than 16 the pointer is read as 8-bit text up to the first zero byte. A wide
  // literal passed that way ends early: on a little-endian machine u"ab" is the bytes a, 0, b, 0
  // and gives "a".
  static CStackEntry Text(const char16_t* p, uint16_t nCode = 16) {
    CRefString s;
    if (nCode == 16) s.nAssignWideZ(p);
    else s.nAssignAnsi(reinterpret_cast<const char*>(p), int32_t(std::char_traits<char>::length(reinterpret_cast<const char*>(p))));
    CStackEntry e;
    // The entry has to hold the text by a reference of its own, since s goes away when this
    // returns.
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
  // Converts on the way, so a number reads as its digits. It shows the content and not the code,
  // which has to be checked separately where it matters.
  std::u16string TextOf(const CStackEntry& e) {
    CRefString s;
    e.nToRefString(&s, 0);
    return s.pszGet();
  }

  // A stack list owning its items.
  static CStackEntry ListOf(std::initializer_list<CStackEntry> items) {
    // The items are malloc'ed because the list owns them and frees them when cleared. The copy
    // takes over whatever the given entries hold, so those must not be cleared as well.
    auto* pItems = static_cast<CStackEntry*>(std::malloc(items.size() * sizeof(CStackEntry)));
    std::memcpy(static_cast<void*>(pItems), items.begin(), items.size() * sizeof(CStackEntry));
    CStackEntry list = EmptyList();
    list.Put(pItems);
    list.Put(uint32_t(items.size()), 4);
    return list;
  }

  CExecContext m_context;
};

TEST_F(ConversionsTest, DivisionAndModuloWithOverloadFallback) {
  CStackEntry a = Int(7), b = Int(2), out{};
  ASSERT_EQ(nModuloSlots(&m_context, a, b, &out, nullptr, nullptr), 1);
  EXPECT_EQ(TextOf(out), u"1");
  out.Clear(&m_context);
  // Two integers divide to a fraction, 7 / 2 = 3.5, while 7 modulo 2 is 1; out is cleared in
  // between because each call stores a new value in it.
  ASSERT_EQ(nDivideSlots(&m_context, a, b, &out, nullptr, nullptr), 1);
  EXPECT_EQ(TextOf(out), u"3.5");
  out.Clear(&m_context);

  // Operands the value system refuses go to the overload hook.
  CStackEntry text = Text(u"x");
  CXError error;
  // No hook is set yet, so a text that is no number makes the division fail with an error.
  EXPECT_EQ(nDivideSlots(&m_context, text, b, &out, nullptr, &error), 0);
  EXPECT_TRUE(error.bIsError());
  // Static because the hooks are lambdas without captures; set to 0 apart from its definition so
  // that a repeated run starts afresh.
  static int nCalls;
  nCalls = 0;
  SetOperatorOverload([](CExecContext*, CStackEntry&, CStackEntry&, const void*, CStackEntry* pOut, CXError*) noexcept {
    ++nCalls;
    pOut->SetInt32(42);
    // 1 says that the hook has written the result, and its 42 is taken as the quotient.
    return 1;
  });
  ASSERT_EQ(nDivideSlots(&m_context, text, b, &out, nullptr, nullptr), 1);
  EXPECT_EQ(out.Get<int32_t>(), 42);
  EXPECT_EQ(nCalls, 1);
  // An overload that keeps answering "converted" does not loop forever.
  SetOperatorOverload([](CExecContext*, CStackEntry&, CStackEntry&, const void*, CStackEntry*, CXError*) noexcept {
    ++nCalls;
    // 2 says that the operands were converted and the operation is to be tried again. As nothing
    // changes, the number of tries has to be limited; nCalls already stands at 1 from the first
    // hook.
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
  // 62 is refused as an incompatible class, the others with 1021, though the source is the same
  // integer 5.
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
  // Starts as a non-null address, so the null found below can only come from the buffer.
  void* pNumeric = &numericError;
  std::memcpy(&pNumeric, abNumeric, sizeof pNumeric);
  EXPECT_EQ(pNumeric, nullptr);
  word.Clear(&m_context);
  // A variable reference that holds no variable has no value to convert.
  CStackEntry noVariable;
  void* pNone = nullptr;
  // A variable reference whose pointer is null: the code is valid, but there is nothing behind it
  // to read.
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

TEST_F(ConversionsTest, ListsAndArraysBecomeContainersOfIndexedValues) {
  // An array object (34) of three integers: its data, and its shape in the description.
  auto* pShape = new CArrayDescription;
  pShape->SetElementType(CValueType(kTypeInt32, 0));
  const int32_t nThree = 3;
  ASSERT_TRUE(pShape->bSetDimensions(1, &nThree, nullptr));
  CValueType fixedType(kVtFixedArray, 0);
  fixedType.SetDescription(pShape);
  // The type holds the description by a reference of its own, so the creator's can go now;
  // fixedType gives its own back at the end.
  pShape->Release();
  int32_t anData[3] = {7, 8, 9};
  auto fixed = [&] {
    CStackEntry e{};
    int32_t* p = anData;
    // Points at the local anData with owning set to 0, so clearing the entry leaves the array
    // alone. A new entry is needed for each case because preparing replaces its content.
    e.SetRaw(kVtFixedArray, &p, sizeof p, 0);
    e.m_type.Assign(fixedType);
    return e;
  };
  auto list = [] { return ListOf({Int(7), Text(u"8")}); };
  // The same items as a list literal gives them: typed values, not stack entries.
  valuelists::CLists literals;
  const CStackEntry valueList = literals.List({literals.Int(7), literals.Text(u"8")});
  // Each element as a text.
  auto elementText = [](CPresenceArray& array, uint32_t i) -> std::u16string {
    // What the address points at depends on the container's code: a CRefString, an int32_t or a
    // CTypedValue.
    void* p = array.pElementAt(i);
    if (array.nCode() == kSlotTexts) return static_cast<CRefString*>(p)->pszGet();
    if (array.nCode() == kSlotIntegers) {
      const std::string digits = std::to_string(*static_cast<int32_t*>(p));
      return std::u16string(digits.begin(), digits.end());
    }
    CTypedValue value = *static_cast<CTypedValue*>(p);
    CRefString text;
    // Conversion answers from 100 up are failures and come out as "?", which no case expects.
    if (value.nConvert(kTypeString, 0, nullptr) >= 100 || value.nGetRefString(&text) >= 100) return u"?";
    return text.pszGet();
  };
  enum Source { kFixed, kStackList, kValueList };
  struct Case {
    uint16_t declared;
    Source source;
    std::vector<std::u16string> elements;
  } cases[] = {
      {kSlotTexts, kStackList, {u"7", u"8"}},       {kSlotIntegers, kStackList, {u"7", u"8"}},
      {kSlotTypedValues, kStackList, {u"7", u"8"}}, {kSlotTexts, kValueList, {u"7", u"8"}},
      {kSlotIntegers, kValueList, {u"7", u"8"}},    {kSlotTypedValues, kValueList, {u"7", u"8"}},
      {kSlotTexts, kFixed, {u"7", u"8", u"9"}},     {kSlotIntegers, kFixed, {u"7", u"8", u"9"}},
      {kSlotTypedValues, kFixed, {u"7", u"8", u"9"}},
  };
  for (const Case& c : cases) {
    // Packs both into one number: the last digit is the source, 0 for the fixed array, 1 for the
    // stack list, 2 for the value list.
    SCOPED_TRACE(c.declared * 10 + c.source);
    CStackEntry slot = c.source == kStackList ? list() : c.source == kValueList ? valueList : fixed();
    ASSERT_EQ(nPrepareParameter(&m_context, &slot, c.declared, c.declared, 0, 0, nullptr, nullptr), kPrepareReady);
    ASSERT_EQ(slot.nCode(), c.declared);
    EXPECT_EQ(slot.m_nOwns, 1);
    CStackEntry copy{};
    copy.Duplicate(slot);  // a copy of its own: clearing both frees each once
    auto* pArray = slot.Get<CPresenceArray*>();
    ASSERT_NE(copy.Get<CPresenceArray*>(), pArray);
    ASSERT_EQ(pArray->nCount(), c.elements.size());
    for (uint32_t i = 0; i < c.elements.size(); ++i) {
      EXPECT_TRUE(pArray->bPresent(i));
      EXPECT_EQ(elementText(*pArray, i), c.elements[i]) << i;
    }
    // Typed values from a list keep the type each item had, so the text "8" is still a string;
    // items of the fixed array are integers and are left out here.
    if (c.declared == kSlotTypedValues && c.source != kFixed) {
      EXPECT_EQ(static_cast<CTypedValue*>(pArray->pElementAt(1))->nType(), kTypeString);
    }
    copy.Clear(&m_context);
    slot.Clear(&m_context);
  }
  // A value that does not convert leaves the list as it was; so does a missing array.
  CStackEntry bad = ListOf({Int(1), EmptyList()});
  CXError error;
  // The first item converts and the second does not, so a failure halfway must not have replaced
  // the list.
  EXPECT_EQ(nPrepareParameter(&m_context, &bad, kSlotIntegers, kSlotIntegers, 0, 0, nullptr, &error), kPrepareFailed);
  EXPECT_TRUE(error.bIsError());
  EXPECT_EQ(bad.nCode(), kSlotList);
  bad.Clear(&m_context);
  CStackEntry noArray{};
  void* pNone = nullptr;
  noArray.SetRaw(kVtDynamicArray, &pNone, sizeof pNone, 1);
  CXError noArrayError;
  EXPECT_EQ(nPrepareParameter(&m_context, &noArray, kSlotTexts, kSlotTexts, 0, 0, nullptr, &noArrayError),
            kPrepareFailed);
  EXPECT_TRUE(noArrayError.bIsError());
  // Native argument blocks take the values of array objects too.
  CStackEntry block = fixed();
  ASSERT_EQ(nPrepareParameter(&m_context, &block, kSlotNativeBlock, kSlotNativeBlock, 0, 0, nullptr, nullptr),
            kPrepareReady);
  // Runs one past the three values: the block ends with an argument of type 0.
  for (uint32_t i = 0; i < 4; ++i) {
    int32_t nValue = 0;
    uint16_t nType = 0;
    std::memcpy(&nValue, block.Get<uint8_t*>() + i * kNativeArgumentSize, 4);
    std::memcpy(&nType, block.Get<uint8_t*>() + i * kNativeArgumentSize + 4, 2);
    EXPECT_EQ(nType, i < 3 ? kTypeInt32 : 0) << i;
    if (i < 3) {
      EXPECT_EQ(nValue, anData[i]) << i;
    }
  }
  block.Clear(&m_context);
  fixedType.Release();
}

TEST_F(ConversionsTest, StringFormsKeepConvertOrRefuse) {
  // Forms 77 and 80 keep 8-bit text and turn a number into a wide one; 77 is seen to keep wide
  // text too. 78 refuses wide text and turns a number into 8-bit text, 79 refuses 8-bit text, and
  // 76 takes both texts but no number. A refused slot keeps its code.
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
  // Form 99 is in none of the rows above, yet it is accepted, and the number passed beside it, 7,
  // comes back in nExtra.
  ASSERT_EQ(nToStringForm(&m_context, &slot, 99, 7, &form, nullptr), kPrepareReady);
  EXPECT_EQ(form.nExtra, 7u);
  slot.Clear(&m_context);
}

TEST_F(ConversionsTest, PreparingParameters) {
  CStackEntry text = Text(u"12");
  // 104 turns the text "12" into the integer 12, code 8. Below, 8 leaves an integer alone, 75
  // keeps 8-bit text, and 39 takes an integer that still reads as 7.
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

TEST_F(ConversionsTest, TextParametersBecomeWideTexts) {
  // A component's text parameters take wide texts, 8-bit texts and numbers
  // alike: each reaches the handler as the characters of a wide text.
  for (uint16_t declared : {uint16_t(110), uint16_t(122), uint16_t(127), uint16_t(131)}) {
    CStackEntry wide = Text(u"archive");
    CStackEntry ansi = Text(u"a", 19);
    CStackEntry number = Int(7);
    CXError error;
    EXPECT_EQ(nPrepareParameter(&m_context, &wide, declared, declared, 0, 0, nullptr, &error), kPrepareReady)
        << declared;
    EXPECT_EQ(nPrepareParameter(&m_context, &ansi, declared, declared, 0, 0, nullptr, &error), kPrepareReady)
        << declared;
    EXPECT_EQ(nPrepareParameter(&m_context, &number, declared, declared, 0, 0, nullptr, &error), kPrepareReady)
        << declared;
    EXPECT_FALSE(error.bIsError()) << declared;
    EXPECT_EQ(TextOf(wide), u"archive");
    // TextOf would convert an 8-bit text or a number by itself, so the code is checked as well.
    EXPECT_EQ(ansi.nCode(), 16);
    EXPECT_EQ(TextOf(ansi), u"a");
    EXPECT_EQ(number.nCode(), 16);
    EXPECT_EQ(TextOf(number), u"7");
    for (CStackEntry* p : {&wide, &ansi, &number}) p->Clear(&m_context);
  }
}

TEST_F(ConversionsTest, ValueParametersTakeAnyValueAsItStands) {
  // A component's value parameters (a searched key value) take texts and
  // numbers alike, unchanged; a holder of no variable is still refused.
  CStackEntry wide = Text(u"Mor");
  CStackEntry number = Int(7);
  CXError error;
  EXPECT_EQ(nPrepareParameter(&m_context, &wide, 31, 31, 0, 0, nullptr, &error), kPrepareReady);
  EXPECT_EQ(nPrepareParameter(&m_context, &number, 31, 31, 0, 0, nullptr, &error), kPrepareReady);
  EXPECT_FALSE(error.bIsError());
  EXPECT_EQ(TextOf(wide), u"Mor");
  // The entry is still an integer: 31 does not turn numbers into text as the component's text
  // parameters do.
  EXPECT_EQ(number.nCode(), kTypeInt32);
  CStackEntry noVariable;
  void* pNone = nullptr;
  noVariable.SetRaw(kSlotVariableRef, &pNone, sizeof pNone, 1);
  CXError refused;
  EXPECT_EQ(nPrepareParameter(&m_context, &noVariable, 31, 31, 0, 0, nullptr, &refused), kPrepareFailed);
  EXPECT_TRUE(refused.bIsError());
  for (CStackEntry* p : {&wide, &number}) p->Clear(&m_context);
}

TEST_F(ConversionsTest, PreparingNullObjectsAndNativeBlocks) {
  CStackEntry nullInt = Int(0);
  nullInt.m_type.SetCode(8 | 0x100);
  // A Null of another type becomes a null object: the code changes to 72 and the pointer is null.
  // By contrast, bConvertSlotToType refuses a plain 5 for 72.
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
  // The upper 16 bits of the second type name the code for the items. With 12 there the integer
  // becomes type 12, the text keeps 16 and an argument of type 0 ends the block.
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
  // Refers to the CRefString inside the entry itself, so reading its count adds no reference to
  // it.
  const CRefString& shared = *reinterpret_cast<const CRefString*>(arguments[1].pValue());
  const int32_t nBefore = shared.nRefCount();
  // 8 asks for integers, but texts stay texts, even "9", which would convert.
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
    // An argument holds its value at byte 0, its type in two bytes at 4 and four zero bytes from
    // 6; nZero starts at 1 so that the zero must come from the block.
    uint32_t nZero = 1;
    std::memcpy(&nZero, pBlock + i * kNativeArgumentSize + 6, 4);
    EXPECT_EQ(nZero, 0u) << i;
  }
  int32_t nFirst = 0;
  std::memcpy(&nFirst, pBlock, 4);
  EXPECT_EQ(nFirst, 3);
  char* pText = nullptr;
  std::memcpy(&pText, pBlock + kNativeArgumentSize, sizeof pText);
  // The block shares the characters with the entry: it holds a reference and not a copy, and
  // FreeNativeArguments gives that reference back.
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
  CDecimal* pHeld = nullptr;
  // Kept before the block is freed, and afterwards only compared as an address.
  std::memcpy(&pHeld, pNumerics, sizeof pHeld);
  FreeNativeArguments(pNumerics);
  CDecimal* pNext = pDecimalFactory()->pCreate(nullptr);
  EXPECT_EQ(pNext, pHeld);
  pDecimalFactory()->Release(pNext);
  // An empty value goes through the conversion too: refused, it says why.
  CStackEntry withEmpty[1];
  withEmpty[0].SetEmpty();
  CXError emptyError;
  EXPECT_EQ(pBuildNativeArguments(&m_context, withEmpty, 1, 8, &emptyError), nullptr);
  EXPECT_TRUE(emptyError.bIsError());
  // A value that does not convert gives no block and keeps every count.
  CStackEntry withBad[2] = {arguments[1], EmptyList()};
  CXError error;
  // The text comes first, so any reference taken for it must be given back when the list is
  // refused. withBad[0] is a plain copy that added no reference, so only arguments is cleared.
  EXPECT_EQ(pBuildNativeArguments(&m_context, withBad, 2, 8, &error), nullptr);
  EXPECT_TRUE(error.bIsError());
  EXPECT_EQ(shared.nRefCount(), nBefore);
  for (CStackEntry& e : arguments) e.Clear(&m_context);
}

TEST_F(ConversionsTest, SlotToDeclaredClassOrCollection) {
  using namespace testclasses;
  CClassDescription* base = NewClass(u"Base");
  AddVariable(base, u"x", 0);
  CClassDescription* derived = NewClass(u"Derived", {base});
  CClassDescription* other = NewClass(u"Other");
  for (CClassDescription* d : {base, derived, other}) Finish(d);
  CInstance* instance = CInstance::pNew(derived);
  ASSERT_NE(instance, nullptr);
  CMemberTable* root = &derived->MemberTable();
  // Derived's table is the root, and the node for Base is a separate part of it; telling the two
  // apart is what the cases rest on.
  CMemberTable* basePart = root->pFindNode(base);
  ASSERT_NE(basePart, root);
  // An instance is seen as the part of the declared class: searched from
  // the part the slot sees, else from the instance's own class.
  struct Case {
    CMemberTable* seenAs;
    CClassDescription* declared;
    CMemberTable* expected;  // null: refused as another class
  } cases[] = {
      {root, base, basePart},
      {basePart, derived, root},
      {basePart, base, basePart},
      {root, other, nullptr},
  };
  // In the second row the slot sees the Base part, where Derived is not found, so the search
  // starts again from the instance's class and ends at root.
  for (const Case& c : cases) {
    CStackEntry slot{}, out{};
    SetInstanceEntry(&slot, instance, c.seenAs);
    CValueType declared(kVtClassInstance, 0);
    declared.SetDescription(c.declared);
    CXError error;
    SCOPED_TRACE(std::string(c.declared->Name().begin(), c.declared->Name().end()));
    EXPECT_EQ(bConvertSlotToType(slot, &out, declared, &m_context, &error), c.expected != nullptr);
    if (c.expected) {
      CMemberTable* node = nullptr;
      // Still the same instance; only the part through which it is seen changes.
      EXPECT_EQ(pEntryInstance(out, &node), instance);
      EXPECT_EQ(node, c.expected);
      EXPECT_EQ(out.nKind(), kVtClassInstance);
    } else {
      EXPECT_EQ(error.nCode, int32_t(kErrIncompatibleClass));
    }
    out.Clear(&m_context);
    slot.Clear(&m_context);
    declared.Release();
  }
  CValueType declaredBase(kVtClassInstance, 0);
  declaredBase.SetDescription(base);
  CStackEntry number = Int(1), refused{};
  CXError notAnInstance;
  EXPECT_FALSE(bConvertSlotToType(number, &refused, declaredBase, &m_context, &notAnInstance));
  EXPECT_TRUE(notAnInstance.bIsError());
  declaredBase.Release();
  // The entries gave back what they took, leaving the one reference from pNew.
  EXPECT_EQ(instance->nObjectCount(), 1);
  CInstance::Release(instance, 0, nullptr, nullptr);
  Free({derived, other, base});

  // Stacks, queues and lists pass when their collection kinds agree.
  using sequencefixtures::DeclaredType;
  CValueType given = DeclaredType(1, CValueType(kTypeInt32, 0));
  // The element type does not decide: a declared collection of strings takes one of integers when
  // both are of kind 1, while kind 2 refuses it even with the same element type.
  struct Collection {
    uint32_t kind;
    uint16_t element;
    bool passes;
  } collections[] = {{1, kTypeInt32, true}, {1, kTypeString, true}, {2, kTypeInt32, false}};
  for (const Collection& c : collections) {
    CStackEntry slot{}, out{};
    void* pNone = nullptr;
    // A null object is enough, as the answer depends on the types alone.
    slot.SetRaw(kVtMemberObject, &pNone, sizeof pNone, 0);
    slot.m_type.Assign(given);
    CValueType declared = DeclaredType(c.kind, CValueType(c.element, 0));
    CXError error;
    EXPECT_EQ(bConvertSlotToType(slot, &out, declared, &m_context, &error), c.passes) << c.kind << "/" << c.element;
    EXPECT_EQ(error.nCode, c.passes ? 0 : int32_t(kErrIncompatibleClass)) << c.kind << "/" << c.element;
    out.Clear(&m_context);
    slot.Clear(&m_context);
    declared.Release();
  }
  given.Release();
}

TEST_F(ConversionsTest, InstancesConvertThroughTheirOwnValue) {
  using namespace testclasses;
  CValueClass heldValue;  // its instances hold 42
  CClassDescription* item = NewClass(u"Item");
  // These three fields put a component value behind the class Item. The class points at the local
  // heldValue, which therefore has to live as long as the instances are used.
  item->m_pComponentClass = &heldValue;
  item->m_nOwnerComponent = kRecordItemClass.nComponent;
  item->m_nTypeIndex = kRecordItemClass.nTypeIndex;
  CClassDescription* plain = NewClass(u"Plain");
  struct Case {
    CClassDescription* cls;
    int result;
  } cases[] = {{item, kResultOk}, {plain, kResultNotSupported}};  // a plain instance reads as itself
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls->Name().begin(), c.cls->Name().end()));
    Finish(c.cls);
    CInstance* instance = CInstance::pNew(c.cls);
    ASSERT_NE(instance, nullptr);
    CStackEntry slot{}, out{};
    SetInstanceEntry(&slot, instance, nullptr, kVtNamedType);
    CXError error;
    // Item gives its held 42 as the text "42"; Plain has no such value and answers
    // kResultNotSupported with an error.
    EXPECT_EQ(nConvertSlotToCode(slot, &out, kTypeString, 0, nullptr, &m_context, &error), c.result);
    EXPECT_EQ(error.bIsError(), c.result != kResultOk);
    if (c.result == kResultOk) {
      EXPECT_EQ(TextOf(out), u"42");
    }
    out.Clear(&m_context);
    slot.Clear(&m_context);
    EXPECT_EQ(instance->nObjectCount(), 1);
    CInstance::Release(instance, 0, nullptr, nullptr);
  }
  Free({item, plain});
}

TEST_F(ConversionsTest, PresentStructuresAndTextObjects) {
  using namespace testclasses;
  // 93: a structure passes when it has its data; a null one is error 2401.
  CClassDescription* point = NewClass(u"Point");
  AddVariable(point, u"x", 0);
  Finish(point);
  CStructRef* pStructure = CStructRef::pNewOwned(point, &m_context, nullptr);
  ASSERT_NE(pStructure, nullptr);
  struct Structure {
    CStructRef* reference;
    int answer;
    int32_t error;
  } structures[] = {{pStructure, kPrepareReady, 0}, {nullptr, kPrepareFailed, int32_t(kErrStructNull)}};
  for (const Structure& c : structures) {
    CStackEntry slot{};
    if (c.reference) {
      c.reference->StoreInStackEntry(&slot);
    } else {
      // A null structure cannot store itself, so the entry is built by hand with the structure's
      // code and a null pointer.
      slot.SetRaw(kVtDynamicStructure, &c.reference, sizeof c.reference, 1);
    }
    CXError error;
    EXPECT_EQ(nPrepareParameter(&m_context, &slot, 93, 93, 0, 0, nullptr, &error), c.answer);
    EXPECT_EQ(error.nCode, c.error);
    EXPECT_EQ(slot.nKind(), kVtDynamicStructure);
    slot.Clear(&m_context);
  }
  pStructure->Release(&m_context);
  Free({point});

  // 94: an 8-bit text or bytes become an object that reads as a copy,
  // kept by the context until its temporaries go.
  for (uint16_t nCode : {kTypeAnsiString, kTypeBuffer}) {
    // The 8-bit literal goes in under a char16_t pointer because Text reads it back as bytes for a
    // code other than 16. The next line only relabels the entry, so both rounds have the same
    // bytes.
    CStackEntry slot = Text(reinterpret_cast<const char16_t*>("ab"), kTypeAnsiString);
    slot.m_type.SetCode(nCode);
    const char* pOriginal = static_cast<const CRefString*>(slot.pValue())->pText();
    ASSERT_EQ(nPrepareParameter(&m_context, &slot, 94, 94, 0, 0, nullptr, nullptr), kPrepareReady) << nCode;
    ASSERT_EQ(slot.nCode(), kSlotValueObject);
    // The entry only borrows the object: the context keeps it, which the count of 1 shows, and the
    // entry is cleared before ReleaseContextTemporaries ends it.
    EXPECT_EQ(slot.m_nOwns, 0);
    EXPECT_EQ(nContextTemporaryCount(&m_context), 1u);
    CStackEntry value{};
    ASSERT_TRUE(static_cast<IVariable*>(slot.pPointer())->bGetPropriete(&value, &m_context, nullptr, 0));
    EXPECT_EQ(value.nCode(), nCode);
    const CRefString& copy = *static_cast<const CRefString*>(value.pValue());
    EXPECT_NE(copy.pText(), pOriginal);
    EXPECT_EQ(std::string(copy.pszGetA(), copy.nByteLength()), "ab");
    value.Clear(&m_context);
    slot.Clear(&m_context);
    // Done in each round, so that the next one finds a count of 1 again.
    ReleaseContextTemporaries(&m_context);
  }
}

}  // namespace
