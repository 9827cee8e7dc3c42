// What each kind of slot answers when asked for the object it stands for:
// its instance, its copy-on-write object, its element's object, the record
// a method call is made on, an element of its array; and which declared
// types a slot fits. Every count a slot or a record takes is given back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/ObjectRef.h"
#include "vm/types/classes/StructureDescription.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/model/Variable.h"

using namespace testclasses;

namespace {

enum class ESlot { kInteger, kText, kClassInstance, kInstanceRef, kArray, kElement, kCopyOnWrite, kEmpty, kNull };

// One object of each kind, and the slots made over them.
class StackAccessors : public ::testing::Test {
 protected:
  void SetUp() override {
    car = NewClass(u"Car");
    AddVariable(car, u"Wheels", 0);
    Finish(car);
    instance = CInstance::pCreate(car, nullptr, u"oCar", &error);
    ASSERT_NE(instance, nullptr);
    array = pNewArray(kArrayWorkingCopy, CValueType(kTypeInt32, 0));
    const int32_t nSize = 3;
    ASSERT_TRUE(array->bInitDimensions(1, &nSize, kArrayWorkingCopy, nullptr, &context, &error));
    const int32_t nFirst = 1;
    element = static_cast<CVariable*>(array->pElementVariable(1, &nFirst, &context, &error));
    ASSERT_NE(element, nullptr);
    sequence = CSequenceContainer::pCreate(kSequenceQueue, CValueType(kTypeInt32, 0));
    ASSERT_NE(sequence, nullptr);
  }
  void TearDown() override {
    sequence->Release();
    element->Release();
    array->Release(&context);
    CInstance::Release(instance, 0, nullptr, nullptr);
    Free({car});
  }

  CStackEntry Slot(ESlot kind) {
    CStackEntry slot{};
    slot.SetEmpty();
    switch (kind) {
      case ESlot::kInteger: slot.SetInt32(7); break;
      case ESlot::kText: {
        CRefString text;
        text.nAssignWideZ(u"abc");
        slot.SetString(text, kTypeString);
        break;
      }
      case ESlot::kClassInstance: SetInstanceEntry(&slot, instance, nullptr, kVtClassInstance); break;
      case ESlot::kInstanceRef: SetInstanceEntry(&slot, instance, nullptr, kSlotInstanceReference); break;
      case ESlot::kArray: array->StoreInStackEntry(&slot); break;
      case ESlot::kElement: SetVariableSlot(&slot, element, kSlotVariableRef); break;
      case ESlot::kCopyOnWrite: sequence->GetValue(&slot); break;
      case ESlot::kEmpty: break;
      case ESlot::kNull: slot.SetNullInt32(); break;
    }
    return slot;
  }

  CExecContext context;
  CXError error;
  CClassDescription* car = nullptr;
  CInstance* instance = nullptr;
  CArray* array = nullptr;
  CVariable* element = nullptr;
  CSequenceContainer* sequence = nullptr;
};

struct SObjectRow {
  ESlot kind;
  const char* pszName;
  bool bInstance;      // pGetInstance gives the instance
  bool bCopyOnWrite;   // pGetCopyOnWriteObject gives the sequence
  bool bElementAnswer; // what bGetElementObject answers
  bool bElementObject; // ... with the element's variable
  uint32_t nRecordError;   // 0: a record of the instance
  uint32_t nElementError;  // 0: an element of the array
};

const SObjectRow kObjectRows[] = {
    {ESlot::kInteger, "integer", false, false, false, false, 2403, 1151},
    {ESlot::kText, "text", false, false, false, false, 2403, 1151},
    {ESlot::kClassInstance, "class instance", false, false, false, false, 0, 1151},
    {ESlot::kInstanceRef, "instance reference", true, false, false, false, 0, 1151},
    {ESlot::kArray, "array", false, false, false, false, 2403, 0},
    {ESlot::kElement, "element reference", false, false, true, true, 2403, 1151},
    {ESlot::kCopyOnWrite, "copy-on-write", false, true, false, false, 2403, 1151},
    {ESlot::kEmpty, "empty", false, false, false, false, 2403, 1151},
    {ESlot::kNull, "null", false, false, true, false, 2403, 1151},
};

TEST_F(StackAccessors, EachKindOfSlotAnswersEachAccessor) {
  const int32_t nInstanceCount = instance->nObjectCount();
  const int32_t nElementCount = element->nRefCount();
  for (const SObjectRow& row : kObjectRows) {
    SCOPED_TRACE(row.pszName);
    CStackEntry slot = Slot(row.kind);
    EXPECT_EQ(slot.pGetInstance(), row.bInstance ? instance : nullptr);
    EXPECT_EQ(slot.pGetCopyOnWriteObject(), row.bCopyOnWrite ? static_cast<void*>(sequence) : nullptr);

    void* pObject = reinterpret_cast<void*>(1);
    EXPECT_EQ(slot.bGetElementObject(&pObject), row.bElementAnswer);
    EXPECT_EQ(pObject, row.bElementObject ? static_cast<void*>(static_cast<IVariable*>(element)) : nullptr);
    if (row.bElementObject) {
      EXPECT_EQ(element->nRefCount(), nElementCount + 2);  // the slot's and the answer's
      element->Release();
    }

    CObjectRef record;
    CXError recordError;
    const bool bRecord = slot.bGetInstanceRecord(&record, &recordError);
    EXPECT_EQ(bRecord, row.nRecordError == 0);
    EXPECT_EQ(recordError.nCode, row.nRecordError);
    if (bRecord) {
      EXPECT_EQ(record.nKind, uint32_t(kRefInstance));
      EXPECT_EQ(record.pObject, instance);
      EXPECT_EQ(instance->nObjectCount(), nInstanceCount + 2);  // the slot's and the record's
      record.Release(&context);
    }

    const int32_t nIndex = 2;
    CXError elementError;
    IVariable* pElement = slot.pGetArrayElement(1, &nIndex, &context, &elementError);
    EXPECT_EQ(pElement != nullptr, row.nElementError == 0);
    EXPECT_EQ(elementError.nCode, row.nElementError);
    if (pElement) pElement->Release();

    slot.Clear(&context);
    EXPECT_EQ(instance->nObjectCount(), nInstanceCount);
    EXPECT_EQ(element->nRefCount(), nElementCount);
  }
}

TEST_F(StackAccessors, CopyOnWriteObjectIsFoundWithTheNullBitToo) {
  CStackEntry slot = Slot(ESlot::kCopyOnWrite);
  slot.m_type.SetCode(kVtMemberObject | 0x0100);
  EXPECT_EQ(slot.pGetCopyOnWriteObject(), sequence);
  slot.m_type.SetCode(kVtMemberObject);
  slot.Clear(&context);
}

TEST_F(StackAccessors, AStructureGivesItsDataSeenThroughItsDescription) {
  uint8_t abData[16] = {};
  void* pData = abData;
  CStackEntry slot{};
  slot.SetRaw(kVtStructure, &pData, sizeof pData, 0);
  slot.m_type.SetDescription(car);
  CObjectRef record;
  ASSERT_TRUE(slot.bGetInstanceRecord(&record, &error));
  EXPECT_EQ(record.nKind, uint32_t(kRefRecordData));
  EXPECT_EQ(record.pObject, pData);
  EXPECT_EQ(record.pDescription, car);
  EXPECT_EQ(record.pMemberTable, &car->MemberTable());
  record.Release(&context);
  slot.m_type.Release();
}

TEST_F(StackAccessors, AStructureDescribedByItselfIsNeverSeenAsAClass) {
  auto* pStructure = new CStructureDescription;
  pStructure->SetName(u"Point");
  ASSERT_TRUE(pStructure->bAddMember(u"X", CValueType(kTypeInt32, 0)));
  uint8_t abData[8] = {};
  void* pData = abData;
  CStackEntry slot{};
  slot.SetRaw(kVtStructure, &pData, sizeof pData, 0);
  slot.m_type.SetDescription(pStructure);
  CObjectRef record;
  ASSERT_TRUE(slot.bGetInstanceRecord(&record, &error));
  EXPECT_EQ(record.nKind, uint32_t(kRefRecordData));
  EXPECT_EQ(record.pObject, pData);
  EXPECT_EQ(record.pDescription, nullptr);
  EXPECT_EQ(record.pMemberTable, nullptr);
  record.Release(&context);
  slot.m_type.Release();
  pStructure->Release();
}

// The records of slots whose object is missing.
struct SMissingRow {
  const char* pszName;
  uint16_t nCode;
  uint32_t nSecondWord;  // a link (37) or a reference without its block (4132)
  uint32_t nError;
  const char16_t* pszPlace;
};

const SMissingRow kMissingRows[] = {
    {"class instance without link", kVtClassInstance, 0, 2401, u"Classe:CreeInstance"},
    {"class instance with link", kVtClassInstance, 1, 2402, u"Classe:CreeInstance"},
    {"instance reference", kSlotInstanceReference, 0, 2401, u""},
    {"dynamic structure without link", kVtDynamicStructure, 0, 2401, u"Structure:CreeInstance"},
    {"dynamic structure with link", kVtDynamicStructure, 1, 2402, u"Structure:CreeInstance"},
    {"automation object", kVtAutomation, 0, 2451, u""},
    {"value object", kSlotValueObject, 0, 2403, u""},
    {"variable", kSlotVariable, 0, 2403, u""},
};

TEST(StackInstanceRecords, AMissingObjectIsReportedByItsKind) {
  for (const SMissingRow& row : kMissingRows) {
    SCOPED_TRACE(row.pszName);
    const uint32_t awWords[2] = {0, row.nSecondWord};
    CStackEntry slot{};
    slot.SetRaw(row.nCode, awWords, sizeof awWords, 0);
    CObjectRef record;
    CXError error;
    EXPECT_FALSE(slot.bGetInstanceRecord(&record, &error));
    EXPECT_EQ(error.nCode, row.nError);
    // The detail lines name the place only for the kinds that have one.
    const std::u16string lines = error.pszDebug ? error.pszDebug : u"";
    EXPECT_EQ(lines.find(u"CreeInstance") != std::u16string::npos, *row.pszPlace != u'\0');
    EXPECT_NE(lines.find(row.pszPlace), std::u16string::npos);
    EXPECT_EQ(record.nKind, uint32_t(kRefEmpty));
  }
}

// Reads and writes of elements at the bounds of a three-element array.
struct SBoundRow {
  int32_t nKind;
  int32_t nIndex;
  uint32_t nError;  // 0: done
  uint32_t nCountAfter;
};

const SBoundRow kBoundRows[] = {
    {kArrayFixedSize, 0, kErrArrayNegative, 3},
    {kArrayFixedSize, 1, 0, 3},
    {kArrayFixedSize, 3, 0, 3},
    {kArrayFixedSize, 4, kErrArrayIndexRange, 3},
    {kArrayWorkingCopy, 3, 0, 3},
    {kArrayWorkingCopy, 4, 0, 4},  // a working copy grows to the index
};

TEST(StackArrayElements, ElementsAreWrittenAndReadAtTheBoundsAndOnePast) {
  for (const SBoundRow& row : kBoundRows) {
    SCOPED_TRACE(testing::Message() << "kind " << row.nKind << " index " << row.nIndex);
    CExecContext context;
    CArray* pArray = pNewArray(row.nKind, CValueType(kTypeInt32, 0));
    const int32_t nSize = 3;
    ASSERT_TRUE(pArray->bInitDimensions(1, &nSize, row.nKind, nullptr, &context, nullptr));
    pArray->SetGrowthMode(kArrayGrowToIndex);
    CStackEntry slot{};
    pArray->StoreInStackEntry(&slot);

    CStackEntry value{};
    value.SetInt32(40 + row.nIndex);
    CXError writeError;
    EXPECT_EQ(slot.bSetArrayElement(value, 1, &row.nIndex, &context, &writeError), row.nError == 0);
    EXPECT_EQ(writeError.nCode, row.nError);
    EXPECT_EQ(pArray->nCount(), row.nCountAfter);

    CXError readError;
    EXPECT_EQ(slot.bReadArrayElement(1, &row.nIndex, &context, &readError), row.nError == 0);
    EXPECT_EQ(readError.nCode, row.nError);
    if (row.nError == 0) {
      // The slot now holds the element's value and no longer the array.
      EXPECT_EQ(slot.nKind(), kTypeInt32);
      EXPECT_EQ(slot.Get<int32_t>(), 40 + row.nIndex);
      EXPECT_EQ(pArray->nRefCount(), 1);
    } else {
      EXPECT_EQ(slot.nKind(), kVtDynamicArray);
      EXPECT_EQ(pArray->nRefCount(), 2);
    }
    slot.Clear(&context);
    pArray->Release(&context);
  }
}

TEST(StackArrayElements, ASlotWithoutItsArrayHasNoElements) {
  CExecContext context;
  CArray* pNoArray = nullptr;
  CStackEntry slot{};
  slot.SetRaw(kVtDynamicArray, &pNoArray, sizeof pNoArray, 0);
  const int32_t nIndex = 1;
  CXError error;
  EXPECT_EQ(slot.pGetArrayElement(1, &nIndex, &context, &error), nullptr);
  EXPECT_EQ(error.nCode, 0u);
  CStackEntry value{};
  value.SetInt32(1);
  EXPECT_FALSE(slot.bSetArrayElement(value, 1, &nIndex, &context, &error));
  EXPECT_EQ(error.nCode, uint32_t(kErrArrayNotDimensioned));
  CXError readError;
  EXPECT_FALSE(slot.bReadArrayElement(1, &nIndex, &context, &readError));
  EXPECT_EQ(readError.nCode, uint32_t(kErrArrayNotDimensioned));
  EXPECT_EQ(slot.nKind(), kVtDynamicArray);
}

// Which declared types a slot fits.
struct SMatchRow {
  const char* pszName;
  uint16_t nSlotCode;
  uint16_t nDeclaredCode;
  bool bFits;
};

const SMatchRow kMatchRows[] = {
    {"same code", kTypeInt32, kTypeInt32, true},
    {"other code", kTypeInt32, kTypeString, false},
    {"declared with the null bit", kTypeInt32, kTypeInt32 | 0x0100, true},
    {"null slot, class instance", kSlotNullInt32, kVtClassInstance, true},
    {"null slot, automation", kSlotNullInt32, kVtAutomation, true},
    {"null slot, instance reference", kSlotNullInt32, kVtNamedType, true},
    {"null slot, named object", kSlotNullInt32, kVtNamedObject, true},
    {"null slot, dynamic array", kSlotNullInt32, kVtDynamicArray, true},
    {"null slot, structure", kSlotNullInt32, kVtStructure, false},
    {"null slot, text", kSlotNullInt32, kTypeString, false},
    {"plain slot, class instance", kTypeInt32, kVtClassInstance, false},
};

TEST(StackMatching, ASlotFitsTheDeclaredTypesOfItsKind) {
  for (const SMatchRow& row : kMatchRows) {
    SCOPED_TRACE(row.pszName);
    CStackEntry slot{};
    slot.SetRaw(row.nSlotCode, "\0\0\0", 4, 0);
    EXPECT_EQ(slot.bMatchesType(CValueType(row.nDeclaredCode, 0)), row.bFits);
  }
}

TEST(StackMatching, ParametersOfPlainTypesMustBeEqual) {
  CStackEntry slot{};
  slot.SetInt32(1);
  slot.m_type.SetParameters(2);
  EXPECT_TRUE(slot.bMatchesType(CValueType(kTypeInt32, 2)));
  EXPECT_FALSE(slot.bMatchesType(CValueType(kTypeInt32, 3)));
}

}  // namespace
