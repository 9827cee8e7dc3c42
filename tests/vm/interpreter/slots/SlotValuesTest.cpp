// Slots loaded from typed values and pushed by the context's operations,
// resolved into the value they stand for and read back as typed values,
// integers, strings and type names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/heapstrings/HeapString.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/slots/SlotList.h"
#include "vm/interpreter/slots/SlotObjects.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/valuetypes/TypeDisplayNames.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

CStackEntry IntSlot(int32_t n, uint16_t nCode = kTypeInt32) {
  CStackEntry slot{};
  slot.SetRaw(nCode, &n, sizeof n, 0);
  return slot;
}

CStackEntry TextSlot(const char16_t* pszText) {
  CRefString text;
  text.nAssignWideZ(pszText);
  CStackEntry slot{};
  slot.SetString(text, kTypeString);
  return slot;
}

// A list of no slots: it has no value of a plain type.
CStackEntry EmptyList() {
  CStackEntry slot{};
  slot.m_type.SetCode(kSlotList);
  return slot;
}

std::u16string Text(const CRefString& text) { return text.pszGet() ? text.pszGet() : u""; }

// A multiple value (140) of the given slots, moved in.
CStackEntry MultipleValue(std::initializer_list<CStackEntry> values) {
  auto* pBlock = static_cast<CStackEntry*>(std::calloc(values.size(), sizeof(CStackEntry)));
  uint32_t n = 0;
  for (const CStackEntry& value : values) std::memcpy(static_cast<void*>(&pBlock[n++]), &value, sizeof value);
  CStackEntry slot{};
  slot.SetRaw(kSlotMultipleValues, &pBlock, sizeof pBlock, 1);
  slot.Put(n, 4);
  return slot;
}

CStackEntry TimeText(uint16_t nCode, const char16_t* pszDigits) {
  char16_t aText[10] = {};
  for (uint32_t i = 0; pszDigits[i]; ++i) aText[i] = pszDigits[i];
  CStackEntry slot{};
  slot.SetRaw(nCode, aText, sizeof aText, 0);
  return slot;
}

TEST(SlotValuesTest, IntegersAreReadDirectlyConvertedOrMarked) {
  struct SCase {
    CStackEntry slot;
    uint32_t nOptions;
    bool bRead;
    int32_t nValue;
  } cases[] = {
      {IntSlot(5), 0, true, 5},
      {IntSlot(6, kTypeInt32Wide), kInt32AcceptWide, true, 6},
      {IntSlot(7, kTypeInt32Wide), 0, true, 7},
      {CStackEntry{}, kInt32EmptyGivesMarker, true, kInt32EmptyMarker},
      {TextSlot(u"12"), 0, true, 12},
      {EmptyList(), 0, false, 0},
  };
  for (SCase& c : cases) {
    SCOPED_TRACE(c.slot.nCode());
    CXError error;
    int32_t n = 0;
    EXPECT_EQ(bConvertToInt32(c.slot, &n, c.nOptions, &error), c.bRead);
    if (c.bRead) {
      EXPECT_EQ(n, c.nValue);
    }
    if (!c.bRead) {
      EXPECT_NE(std::u16string(error.pszDebug ? error.pszDebug : u"").find(u"UEL = 62"), std::u16string::npos);
    }
    if (c.slot.m_nOwns) c.slot.Clear(nullptr);
  }
}

TEST(SlotValuesTest, MultipleValuesGiveTheWantedElement) {
  // The date-time, else the date, else the time; the others are cleared.
  CStackEntry dateAndTime = MultipleValue({TimeText(25, u"101500000"), TimeText(24, u"20240131"), TextSlot(u"x")});
  TakeDateTimeValue(&dateAndTime, nullptr);
  EXPECT_EQ(dateAndTime.nCode(), 24);
  CStackEntry wanted = MultipleValue({TextSlot(u"first"), IntSlot(42)});
  TakeValueOfType(&wanted, CValueType(kTypeInt32, 0), nullptr);
  EXPECT_EQ(wanted.nCode(), kTypeInt32);
  EXPECT_EQ(wanted.Get<int32_t>(), 42);
  CStackEntry first = MultipleValue({TextSlot(u"first"), IntSlot(42)});
  TakeValueOfType(&first, CValueType(kTypeReal64, 0), nullptr);
  EXPECT_EQ(Text(*static_cast<const CRefString*>(first.pValue())), u"first") << "nothing fits: the first";
  first.Clear(nullptr);
}

TEST(SlotValuesTest, AValueObjectIsReadIntoTheSlotAndReleased) {
  alignas(8) uint8_t abStorage[8] = {};
  const int32_t nValue = 9;
  std::memcpy(abStorage, &nValue, sizeof nValue);
  CVariable* pVariable = pAllocVariable(CValueType(kTypeInt32, 0), abStorage, nullptr, 0);
  pVariable->AddRef();  // the slot's
  CStackEntry slot{};
  slot.SetRaw(kSlotValueObject, &pVariable, sizeof pVariable, 1);
  CExecContext context;
  CXError error;
  ASSERT_TRUE(bPrepareValue(&slot, &context, &error, 0, nullptr));
  EXPECT_EQ(slot.nCode(), kTypeInt32);
  EXPECT_EQ(slot.Get<int32_t>(), 9);
  EXPECT_EQ(pVariable->nRefCount(), 1);
  CRefString name;
  CStackEntry object{};
  object.SetRaw(kSlotValueObject, &pVariable, sizeof pVariable, 0);
  GetTypeName(object, &name, &context);
  char16_t* pszExpected = nullptr;
  GetTypeDisplayName(&pszExpected, CValueType(kTypeInt32, 0));
  EXPECT_EQ(Text(name), pszExpected) << "the type of the value the object stands for";
  HStrFree(&pszExpected);
  pVariable->Release();
}

TEST(SlotValuesTest, AListBecomesAListObjectOnlyWhenAsked) {
  auto* pBlock = static_cast<CStackEntry*>(std::calloc(2, sizeof(CStackEntry)));
  pBlock[0].SetInt32(1);
  CStackEntry text = TextSlot(u"two");
  pBlock[1].Move(text);
  CStackEntry list{};
  list.SetRaw(kSlotList, &pBlock, sizeof pBlock, 1);
  list.Put(uint32_t(2), 4);
  CExecContext context;
  CTypedValue value;
  EXPECT_FALSE(list.bToTypedValue(&value, 0, &context, &context.m_clError));
  EXPECT_EQ(context.m_clError.nCode, int32_t(kErrSlotNotReadable));
  context.m_clError.Reset();
  ASSERT_TRUE(list.bToTypedValue(&value, kToTypedValueTakesLists, &context, &context.m_clError));
  EXPECT_EQ(value.nType(), kTypeSharedData);
  CSlotList* pList;
  std::memcpy(&pList, value.pData(), sizeof pList);
  ASSERT_EQ(pList->nCount(), 2u);
  EXPECT_EQ(pList->pSlots()[0].Get<int32_t>(), 1);
  EXPECT_EQ(pList->m_nRefs.load(), 1) << "the typed value holds the only reference";
  EXPECT_EQ(pBlock[1].nCode(), 0) << "the slots moved out";
  list.Clear(&context);
}

TEST(SlotValuesTest, ConversionsInPlaceToKindsAndStrings) {
  CExecContext context;
  CStackEntry slot = IntSlot(5);
  ASSERT_TRUE(bConvertInPlace(&slot, kTypeString, &context, &context.m_clError));
  EXPECT_EQ(slot.nCode(), kTypeString);
  EXPECT_EQ(slot.m_nOwns, 1);
  EXPECT_EQ(Text(*static_cast<const CRefString*>(slot.pValue())), u"5");
  ASSERT_TRUE(bConvertToKind(&slot, kTypeInt32, &context, &context.m_clError));
  EXPECT_EQ(slot.Get<int32_t>(), 5);
  CStackEntry list = EmptyList();
  EXPECT_FALSE(bConvertInPlace(&list, kTypeInt32, &context, &context.m_clError));
  EXPECT_EQ(list.nCode(), kSlotList) << "left as it was";
  CRefString text;
  ASSERT_TRUE(bGetString(IntSlot(7), &text, 0, nullptr, nullptr));
  EXPECT_EQ(Text(text), u"7");
}

TEST(SlotValuesTest, TypedValuesLoadByTheirTypeAndDeclaredKind) {
  CStackEntry slot{};
  CTypedValue empty;
  ASSERT_TRUE(slot.bFromTypedValue(empty));
  EXPECT_EQ(slot.nCode(), kSlotNullInt32) << "a value without a type is the null integer";
  CTypedValue number;
  number.SetInt32(3);
  number.SetMarkerBits(kTypeNullBit);
  ASSERT_TRUE(slot.bFromTypedValue(number));
  EXPECT_EQ(slot.nCode(), kTypeInt32 | kTypeNullBit);
  EXPECT_EQ(slot.Get<int32_t>(), 3);
  CTypedValue text;
  text.SetString(u"abc");
  ASSERT_TRUE(bFromTypedValueAs(&slot, text, kTypeText1252, nullptr));
  EXPECT_EQ(slot.nCode(), kTypeString);
  EXPECT_EQ(Text(*static_cast<const CRefString*>(slot.pValue())), u"abc");
  slot.Clear(nullptr);

  CExecContext context;
  CStackEntry five = IntSlot(5);
  CTypedValue as;
  ASSERT_TRUE(bToTypedValueAs(&five, &as, kTypeTextDefault, &context, &context.m_clError));
  CRefString converted;
  as.nGetRefString(&converted);
  EXPECT_EQ(Text(converted), u"5");
  EXPECT_FALSE(bToTypedValueAs(&five, &as, 141, &context, &context.m_clError));
  EXPECT_EQ(context.m_clError.nCode, int32_t(kErrNoDynamicObject));
}

TEST(SlotValuesTest, PushesOfTheContext) {
  CExecContext context;
  ASSERT_TRUE(context.bReserveStack());
  EXPECT_FALSE(context.bPushRaw("\0\0\0\0\0\0\0\0", kTypeMemoryRef, &context.m_clError)) << "no loader for 29";
  EXPECT_EQ(context.nStackDepth(), 0u);
  CRefString ansi;
  ansi.nAssignAnsi("abc", 3);
  ASSERT_TRUE(context.bPushSharedAnsiString(ansi, nullptr));
  EXPECT_EQ(ansi.nRefCount(), 2);
  ASSERT_TRUE(context.bPushStringUnchecked(u"wide"));
  EXPECT_EQ(context.m_pStackTop[-1].nCode(), kTypeString);
  void* pData = context.pNewArrayData(1);
  ASSERT_TRUE(pData);
  auto* pArray = static_cast<CArray*>(pData);
  EXPECT_EQ(pArray->nFlags() & kArrayGrowMask, kArrayGrowByOne);
  ASSERT_TRUE(context.bPushArrayData(pData, nullptr));
  EXPECT_EQ(context.m_pStackTop[-1].nCode(), kVtDynamicArray);
  EXPECT_EQ(pArray->nRefCount(), 2);
  context.PopN(1);
  pArray->Release();
  CTypedValue value;
  CValueType wide(kTypeString, 0);
  ASSERT_TRUE(context.bPopToTypedValue(&value, &wide));
  context.bPushInt32(8, nullptr);
  ASSERT_TRUE(context.bPopToTypedValue(&value, &wide)) << "converted to the expected type";
  CRefString eight;
  value.nGetRefString(&eight);
  EXPECT_EQ(Text(eight), u"8");
  ASSERT_TRUE(context.bPopToTypedValue(&value, nullptr));
  EXPECT_EQ(value.nType(), kTypeAnsiString);
  EXPECT_EQ(context.nStackDepth(), 0u);
  EXPECT_FALSE(context.bPopToTypedValue(&value, nullptr)) << "the stack is empty";
}

TEST(SlotValuesTest, ABufferConstantSharesItsHandle) {
  CRefString buffer;
  buffer.nAssignBytes("\x01\x02\x03", 3);
  CInterpreterHarness h;
  h.Load("OP_PUSH_RAW_CONST w:28 d:" + std::to_string(reinterpret_cast<uintptr_t>(buffer.pText())) +
             "\nOP_RETURN_VALUE",
         509);
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(h.result.nCode(), kTypeBuffer);
  EXPECT_EQ(static_cast<const CRefString*>(h.result.pValue())->pText(), buffer.pText());
  EXPECT_EQ(buffer.nRefCount(), 2);
  h.result.Clear(&h.context);
}

// A raw constant of a type that has no value bytes in byte code: the
// instruction that follows is not taken for its value (here bytes that
// would be an object's address); only the types that read nothing load.
TEST(SlotValuesTest, ARawConstantWithoutValueBytesReadsNoInstructions) {
  for (const char* pszType : {"13", "57", "58", "64", "82", "141"}) {
    SCOPED_TRACE(pszType);
    CInterpreterHarness h;
    h.Load(std::string("OP_PUSH_RAW_CONST w:") + pszType + "\nOP_PUSH_INT32 0x41414141\nOP_RETURN_VALUE", 509);
    EXPECT_FALSE(h.bRun());
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
  for (const auto& [pszType, nCode] : {std::pair{"0", 0}, std::pair{"52", int(kTypeAnsiString)}}) {
    SCOPED_TRACE(pszType);
    CInterpreterHarness h;
    h.Load(std::string("OP_PUSH_RAW_CONST w:") + pszType + "\nOP_RETURN_VALUE", 509);
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(h.result.nCode(), nCode);
    if (h.result.m_nOwns) h.result.Clear(&h.context);
  }
}

// The storage type of a pointer to a dynamic object.
constexpr uint16_t kDynamicObjectStorage = 57;

// A dynamic object of a chosen element kind; each query answers its own
// element with a new reference.
class CDynamicObject final : public IDynamicObject {
 public:
  CDynamicObject(int32_t nKind, IVariable* pFirst, IVariable* pSecond)
      : m_nKind(nKind), m_pFirst(pFirst), m_pSecond(pSecond) {}
  int32_t nElementKind() const noexcept override { return m_nKind; }
  IVariable* pFirstElement() noexcept override { return pShared(m_pFirst); }
  IVariable* pSecondElement() noexcept override { return pShared(m_pSecond); }

 private:
  static IVariable* pShared(IVariable* p) {
    p->AddRef();
    return p;
  }
  int32_t m_nKind;
  IVariable* m_pFirst;
  IVariable* m_pSecond;
};

TEST(SlotValuesTest, ADynamicObjectLoadsAsTheElementReferenceOfItsKind) {
  CInterpreterHarness h;
  CVariable* pFirst = h.AddLocal(kTypeInt32);
  CVariable* pSecond = h.AddLocal(kTypeInt32);
  const struct {
    int32_t nKind;
    CVariable* pExpected;
  } kCases[] = {{kDynamicElementsFirst, pFirst}, {1, nullptr}, {kDynamicElementsSecond, pSecond}, {3, nullptr}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.nKind);
    CDynamicObject object(c.nKind, pFirst, pSecond);
    IDynamicObject* pObject = &object;
    ASSERT_TRUE(h.context.bPushRaw(&pObject, kDynamicObjectStorage, nullptr));
    CStackEntry& slot = h.context.m_pStackTop[-1];
    EXPECT_EQ(slot.nCode(), kSlotVariableRef);
    EXPECT_EQ(slot.m_nOwns, 1);
    EXPECT_EQ(slot.pPointer(), static_cast<IVariable*>(c.pExpected));
    if (c.pExpected) {
      EXPECT_EQ(c.pExpected->nRefCount(), 2);
    }
    h.context.PopN(1);
    EXPECT_EQ(pFirst->nRefCount(), 1);
    EXPECT_EQ(pSecond->nRefCount(), 1);
  }
  IDynamicObject* pNone = nullptr;
  ASSERT_TRUE(h.context.bPushRaw(&pNone, kDynamicObjectStorage, nullptr));
  ASSERT_TRUE(h.context.bPushDynamicObject(nullptr, nullptr));
  for (const CStackEntry* pSlot : {&h.context.m_pStackTop[-1], &h.context.m_pStackTop[-2]}) {
    EXPECT_EQ(pSlot->nCode(), kSlotNullInt32) << "no object: the null integer";
    EXPECT_EQ(pSlot->m_nOwns, 0);
  }
  EXPECT_FALSE(h.context.bPushRaw(nullptr, kDynamicObjectStorage, nullptr)) << "no storage";
  CDynamicObject object(kDynamicElementsFirst, pFirst, pSecond);
  ASSERT_TRUE(h.context.bPushDynamicObject(&object, nullptr));
  EXPECT_EQ(h.context.m_pStackTop[-1].pPointer(), static_cast<IVariable*>(pFirst));
  h.context.PopN(3);
  EXPECT_EQ(pFirst->nRefCount(), 1);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

}  // namespace
