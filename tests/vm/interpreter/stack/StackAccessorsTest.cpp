// What each kind of slot answers when asked for the object it stands for:
// its instance, its copy-on-write object, its element's object, the record
// a method call is made on, an element of its array; and which declared
// types a slot fits. Every count a slot or a record takes is given back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "tests/vm/variables/assocarrays/AssocTestSupport.h"
#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/slots/HeldValueObject.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/slots/SlotVisitor.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/ObjectRef.h"
#include "vm/types/classes/StructureDescription.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/types/valuetypes/TypeDisplayNames.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/instancevalues/InstanceTypedValue.h"
#include "vm/variables/model/CurrentObject.h"
#include "vm/types/variablemodel/ElementValues.h"
#include "vm/variables/model/StructureSlotOwner.h"
#include "vm/types/variablemodel/Variable.h"

using namespace testclasses;

namespace {

enum class ESlot {
  kInteger, kText, kClassInstance, kInstanceRef, kArray, kElement, kCopyOnWrite, kEmpty, kNull,
  kValueObject, kRefusingValueObject, kValueObjectWithoutObject,
};

// A value object that stands for the fixture's objects: its instance, its
// sequence, its element (with a reference) and, made current, its instance
// (with a reference). It lives on the test's stack: the last release only
// notes it.
class CStandingObject final : public CVariableObject {
 public:
  int32_t nGetKind() noexcept override { return 98; }
  CInstance* pGetObject() noexcept override { return pInstance; }
  void* pGetSequenceObject() noexcept override { return pSequence; }
  bool bGetElementObject(void** ppObject) noexcept override {
    pElement->AddRef();
    *ppObject = static_cast<IVariable*>(pElement);
    return true;
  }
  bool bToCurrentObject(SObjectHolder* pOut, CExecContext*, CXError*) noexcept override {
    pInstance->AddRef();
    CountedInstanceToObjectHolder(pInstance, nullptr, pOut);
    return true;
  }
  // Takes a list when nAssignAnswer is 1; refuses it with nAssignError
  // (0: without saying why).
  int32_t nAssignList(const CStackEntry& list, CExecContext*, CXError* pError) noexcept override {
    nListCount = list.nKind() == kSlotList ? list.Get<uint32_t>(4) : 0;
    if (nAssignError) {
      pError->nLevel = kErrorLevelError;
      pError->nCode = nAssignError;
    }
    return nAssignAnswer;
  }
  uint16_t nGetTypeCode(CExecContext*) noexcept override { return kTypeString; }
  void DeleteThis(bool) noexcept override { bDeleted = true; }

  int32_t nAssignAnswer = 1;
  uint32_t nAssignError = 0;
  uint32_t nListCount = 0;
  CInstance* pInstance = nullptr;
  CSequenceContainer* pSequence = nullptr;
  CVariable* pElement = nullptr;
  bool bDeleted = false;
};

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
    standing.pInstance = instance;
    standing.pSequence = sequence;
    standing.pElement = element;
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
      case ESlot::kValueObject: {
        standing.AddRef();
        IVariable* pObject = &standing;
        slot.SetRaw(kSlotValueObject, &pObject, sizeof pObject, 1);
        break;
      }
      // A variable of an integer: the value object's own answers are the
      // defaults of every variable class.
      case ESlot::kRefusingValueObject: SetVariableSlot(&slot, element, kSlotValueObject); break;
      case ESlot::kValueObjectWithoutObject: {
        IVariable* pObject = nullptr;
        slot.SetRaw(kSlotValueObject, &pObject, sizeof pObject, 0);
        break;
      }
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
  CStandingObject standing;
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
    {ESlot::kValueObject, "value object standing for the objects", true, true, true, true, 0, 1150},
    {ESlot::kRefusingValueObject, "value object of an integer", false, false, false, false, 2403, 1150},
    {ESlot::kValueObjectWithoutObject, "value-object slot without its object", false, false, false, false, 2403, 0},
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
      // The slot's (or the standing object's) and the answer's.
      EXPECT_EQ(element->nRefCount(), nElementCount + (row.kind == ESlot::kValueObject ? 1 : 2));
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
      // The slot's (a value object holds none of its own) and the record's.
      EXPECT_EQ(instance->nObjectCount(), nInstanceCount + (row.kind == ESlot::kValueObject ? 1 : 2));
      record.Release(&context);
    }

    const int32_t nIndex = 2;
    CXError elementError;
    IVariable* pElement = slot.pGetArrayElement(1, &nIndex, &context, &elementError);
    // A value-object slot without its object gives no element and no error.
    EXPECT_EQ(pElement != nullptr, row.nElementError == 0 && row.kind != ESlot::kValueObjectWithoutObject);
    EXPECT_EQ(elementError.nCode, row.nElementError);
    if (pElement) pElement->Release();

    slot.Clear(&context);
    EXPECT_EQ(instance->nObjectCount(), nInstanceCount);
    EXPECT_EQ(element->nRefCount(), nElementCount);
    EXPECT_EQ(standing.nRefCount(), 1);
  }
}

// What a value object makes current becomes the record a method is called
// on: an instance held by reference passes its count to the record, one
// held directly gets one; a structure reference gives the data of its block
// and its count back.
TEST_F(StackAccessors, AHeldObjectBecomesTheCallTargetOfItsKind) {
  const int32_t nInstanceCount = instance->nObjectCount();
  instance->AddRef();
  SObjectHolder holder{};
  CountedInstanceToObjectHolder(instance, nullptr, &holder);
  CObjectRef record;
  ObjectHolderToCallTarget(holder, &record, &context);
  EXPECT_EQ(holder.pObject, nullptr);
  EXPECT_EQ(record.nKind, uint32_t(kRefInstance));
  EXPECT_EQ(record.pObject, instance);
  EXPECT_EQ(record.pDescription, car);
  EXPECT_EQ(instance->nObjectCount(), nInstanceCount + 1);
  record.Release(&context);
  EXPECT_EQ(instance->nObjectCount(), nInstanceCount);

  // A class instance held directly holds no count: the record takes the one
  // it gives back.
  holder = {kHolderClassInstance, instance, nullptr, nullptr};
  ObjectHolderToCallTarget(holder, &record, &context);
  EXPECT_EQ(record.nKind, uint32_t(kRefInstance));
  EXPECT_EQ(record.pObject, instance);
  EXPECT_EQ(instance->nObjectCount(), nInstanceCount + 1);
  record.Release(&context);
  EXPECT_EQ(instance->nObjectCount(), nInstanceCount);

  CMemberScope* pScope = arraytest::NewPairStructure();
  CStructRef* pPair = CStructRef::pNewOwned(pScope, nullptr, &error);
  ASSERT_NE(pPair, nullptr);
  pPair->AddRef();
  holder = {kHolderStructureReference, pPair, pScope, nullptr};
  ObjectHolderToCallTarget(holder, &record, &context);
  EXPECT_EQ(holder.pObject, nullptr);
  EXPECT_EQ(record.nKind, uint32_t(kRefRecordData));
  EXPECT_EQ(record.pObject, pPair->pData());
  EXPECT_EQ(static_cast<void*>(record.pDescription), static_cast<void*>(pScope));
  EXPECT_EQ(pPair->nRefCount(), 1);
  record.Release(&context);
  pPair->Release(nullptr);
  pScope->Release();
}

// A list becomes the whole content of a dynamic array or of a value object
// that takes it; a refusal without an error of its own is reported as "="
// not applying to the slot's type (a value object's own code), whose name
// is also given back. The array's and the object's own errors stay.
TEST_F(StackAccessors, AListIsAssignedToAnArrayOrAValueObjectAndRefusedByOtherKinds) {
  CStackEntry items[] = {IntEntry(4), IntEntry(5), IntEntry(6)};
  CStackEntry inner = ListEntry(items, 2);
  CStackEntry ragged[] = {inner, IntEntry(3)};
  const CStackEntry list = ListEntry(items, 3), raggedList = ListEntry(ragged, 2);
  CArray* pNoArray = nullptr;
  CStackEntry noArray{};
  noArray.SetRaw(kVtDynamicArray, &pNoArray, sizeof pNoArray, 0);
  const struct {
    const char* pszName;
    ESlot kind;  // kEmpty: the dynamic-array slot without its array
    const CStackEntry& value;
    int32_t nObjectAnswer;  // the value object's answer, its error
    uint32_t nObjectError;
    int nDone;
    uint32_t nError;
    uint16_t nNamedCode;  // the type the refusal names; 0: no name given back
    uint32_t nEarlierError;  // left in the error object before the call (0: none)
  } rows[] = {
      {"dynamic array", ESlot::kArray, list, 1, 0, 1, 0, 0, 0},
      {"dynamic array, ragged list", ESlot::kArray, raggedList, 1, 0, 0, kErrArrayListShape, 0, 0},
      {"dynamic-array slot without its array", ESlot::kEmpty, list, 1, 0, 0, 1163, kVtDynamicArray, 0},
      {"value object taking it", ESlot::kValueObject, list, 1, 0, 1, 0, 0, 0},
      {"value object refusing silently", ESlot::kValueObject, list, 0, 0, 0, 1163, kTypeString, 0},
      {"value object refusing with its error", ESlot::kValueObject, list, 0, 7003, 0, 7003, 0, 0},
      {"variable of an integer", ESlot::kRefusingValueObject, list, 1, 0, 0, 1163, kTypeInt32, 0},
      {"integer", ESlot::kInteger, list, 1, 0, 0, 1163, kTypeInt32, 0},
      // An error left over from an earlier operation names no cause of this
      // refusal, and is replaced by the assignment's own.
      {"integer, earlier error", ESlot::kInteger, list, 1, 0, 0, 1163, kTypeInt32, 7001},
      {"value object refusing silently, earlier error", ESlot::kValueObject, list, 0, 0, 0, 1163, kTypeString, 7001},
      {"dynamic array, ragged list, earlier error", ESlot::kArray, raggedList, 1, 0, 0, kErrArrayListShape, 0, 7001},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pszName);
    standing.nAssignAnswer = row.nObjectAnswer;
    standing.nAssignError = row.nObjectError;
    standing.nListCount = 0;
    CStackEntry slot = row.kind == ESlot::kEmpty ? noArray : Slot(row.kind);
    CRefString typeName;
    typeName.nAssignWideZ(u"unchanged");
    CXError rowError;
    if (row.nEarlierError) {
      rowError.nLevel = kErrorLevelError;
      rowError.nCode = row.nEarlierError;
    }
    EXPECT_EQ(slot.nAssignList(row.value, &typeName, &context, &rowError), row.nDone);
    EXPECT_EQ(rowError.nCode, row.nError);
    const std::u16string expected = row.nNamedCode ? TypeDisplayText(CValueType(row.nNamedCode, 0)) : u"unchanged";
    EXPECT_EQ(std::u16string(typeName.pszGet()), expected);
    if (row.kind == ESlot::kValueObject) EXPECT_EQ(standing.nListCount, 3u);
    if (row.kind == ESlot::kArray && row.nDone) {
      ASSERT_EQ(array->nElementCount(), 3u);
      const int32_t nLast = 3;
      IVariable* pLast = array->pElementVariable(1, &nLast, &context, &rowError);
      ASSERT_NE(pLast, nullptr);
      CTypedValue value;
      ASSERT_TRUE(pLast->bGetTypedValue(&value, 0, &context, &rowError));
      int32_t nValue = 0;
      value.nGetInt32(&nValue);
      EXPECT_EQ(nValue, 6);
      pLast->Release();
    }
    slot.Clear(&context);
    EXPECT_EQ(standing.nRefCount(), 1);
  }
}

// The accessor of the element at an index: the array's element, what the
// instance itself answers for a reference to it, error 1132 (no
// parameter) for kinds without indexes. The counts come back.
TEST_F(StackAccessors, EachKindOfSlotGivesTheAccessorOfTheElementAtAnIndex) {
  const struct {
    ESlot kind;
    const char* pszName;
    bool bArrayElement;  // the accessor of the array's element 2
    bool bAsInstance;    // the answer of the instance's own indexed access
  } rows[] = {
      {ESlot::kInteger, "integer", false, false},     {ESlot::kText, "text", false, false},
      {ESlot::kClassInstance, "class instance", false, false},
      {ESlot::kInstanceRef, "instance reference", false, true},
      {ESlot::kArray, "array", true, false},          {ESlot::kElement, "element reference", false, false},
      {ESlot::kEmpty, "empty", false, false},         {ESlot::kNull, "null", false, false},
  };
  ASSERT_TRUE(array->bSetElementValue(1, Slot(ESlot::kInteger), &context, &error));
  CStackEntry index{};
  index.SetInt32(2);
  CXError instanceError;
  IVariable* pOwn = instance->pGetSubElement(index, &context, &instanceError);
  ASSERT_EQ(pOwn, nullptr) << "a class without indexed members";
  const int32_t nInstanceCount = instance->nObjectCount();
  const int32_t nArrayCount = array->nRefCount();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pszName);
    CStackEntry slot = Slot(row.kind);
    CXError rowError;
    IVariable* pAccessor = slot.pGetIndexedAccessor(index, &context, &rowError);
    EXPECT_EQ(pAccessor != nullptr, row.bArrayElement);
    if (row.bAsInstance) {
      EXPECT_EQ(rowError.nCode, instanceError.nCode);
    } else if (!row.bArrayElement) {
      EXPECT_EQ(rowError.nCode, 1132);
    }
    if (pAccessor) {
      CStackEntry value{};
      ASSERT_TRUE(pAccessor->bGetPropriete(&value, &context, &rowError, 0));
      EXPECT_EQ(value.Get<int32_t>(), 7);
      pAccessor->Release();
    }
    slot.Clear(&context);
    EXPECT_EQ(instance->nObjectCount(), nInstanceCount);
    EXPECT_EQ(array->nRefCount(), nArrayCount);
  }
}

// A fixed array's element at each index, through an accessor over the
// slot's storage: the bounds and one past, a missing index, and a write
// that reaches the storage.
TEST_F(StackAccessors, AFixedArrayGivesTheAccessorOfItsElementWithinItsBounds) {
  CValueType type(kVtFixedArray, 0);
  auto* pDescription = new CArrayDescription;
  pDescription->SetElementType(CValueType(kTypeInt32, 0));
  const int32_t nSize = 3;
  ASSERT_TRUE(pDescription->bSetDimensions(1, &nSize, nullptr));
  type.SetDescription(pDescription);
  pDescription->Release();
  int32_t anStorage[3] = {10, 20, 30};
  void* pStorage = anStorage;
  CStackEntry slot{};
  slot.SetRaw(kVtFixedArray, &pStorage, sizeof pStorage, 0);
  slot.m_type = type;
  const struct {
    int32_t nIndex;
    uint32_t nError;
  } rows[] = {{1, 0}, {3, 0}, {0, kErrArrayIndexRange}, {4, kErrArrayIndexRange}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.nIndex);
    CStackEntry index{};
    index.SetInt32(row.nIndex);
    CXError rowError;
    IVariable* pAccessor = slot.pGetIndexedAccessor(index, &context, &rowError);
    EXPECT_EQ(uint32_t(rowError.nCode), row.nError);
    ASSERT_EQ(pAccessor != nullptr, row.nError == 0);
    if (!pAccessor) continue;
    CStackEntry value{};
    ASSERT_TRUE(pAccessor->bGetPropriete(&value, &context, &rowError, 0));
    EXPECT_EQ(value.Get<int32_t>(), anStorage[row.nIndex - 1]);
    value.SetInt32(70 + row.nIndex);
    ASSERT_TRUE(pAccessor->bSetPropriete(value, &context, &rowError, 0));
    EXPECT_EQ(anStorage[row.nIndex - 1], 70 + row.nIndex) << "the slot's own storage";
    pAccessor->Release();
  }
  CStackEntry none{};
  CXError missing;
  EXPECT_EQ(slot.pGetIndexedAccessor(none, &context, &missing), nullptr);
  EXPECT_NE(missing.nCode, 0);
  type.Release();
}

// The element of a fixed array at its indexes (the last dimension's
// elements next to each other), within the bounds and one past them, with
// one index short and one too many; a value object's array gives its own
// element; assigning through the slot reaches the fixed array's storage.
TEST_F(StackAccessors, AFixedArrayOrAValueObjectGivesTheElementAtItsIndexes) {
  CValueType type(kVtFixedArray, 0);
  auto* pDescription = new CArrayDescription;
  pDescription->SetElementType(CValueType(kTypeInt32, 0));
  const int32_t anSizes[2] = {2, 3};
  ASSERT_TRUE(pDescription->bSetDimensions(2, anSizes, nullptr));
  type.SetDescription(pDescription);
  pDescription->Release();
  int32_t anStorage[6] = {1, 2, 3, 4, 5, 6};
  void* pStorage = anStorage;
  CStackEntry slot{};
  slot.SetRaw(kVtFixedArray, &pStorage, sizeof pStorage, 0);
  slot.m_type = type;
  const struct {
    std::vector<int32_t> indexes;
    uint32_t nError;
    int32_t nValue;
  } rows[] = {
      {{1, 1}, 0, 1},
      {{1, 3}, 0, 3},
      {{2, 1}, 0, 4},
      {{2, 3}, 0, 6},
      {{0, 1}, kErrArrayIndexRange, 0},
      {{3, 1}, kErrArrayIndexRange, 0},
      {{2, 4}, kErrArrayIndexRange, 0},
      {{2}, kErrArrayIndexCount, 0},
      {{1, 1, 1}, kErrArrayIndexCount, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.indexes));
    CXError rowError;
    IVariable* pElement = slot.pGetArrayElement(uint32_t(row.indexes.size()), row.indexes.data(), &context, &rowError);
    EXPECT_EQ(uint32_t(rowError.nCode), row.nError);
    ASSERT_EQ(pElement != nullptr, row.nError == 0);
    if (!pElement) continue;
    CStackEntry value{};
    ASSERT_TRUE(pElement->bGetPropriete(&value, &context, &rowError, 0));
    EXPECT_EQ(value.Get<int32_t>(), row.nValue);
    pElement->Release();
  }
  CStackEntry value{};
  value.SetInt32(60);
  const int32_t anLast[2] = {2, 3};
  ASSERT_TRUE(slot.bSetArrayElement(value, 2, anLast, &context, &error)) << error.nCode;
  EXPECT_EQ(anStorage[5], 60) << "the slot's own storage";
  type.Release();

  ASSERT_TRUE(array->bSetElementValue(1, Slot(ESlot::kInteger), &context, &error));
  IVariable* pObject = array;
  CStackEntry valueObject{};
  valueObject.SetRaw(kSlotValueObject, &pObject, sizeof pObject, 0);
  const int32_t nSecond = 2;
  IVariable* pElement = valueObject.pGetArrayElement(1, &nSecond, &context, &error);
  ASSERT_NE(pElement, nullptr) << error.nCode;
  CStackEntry read{};
  ASSERT_TRUE(pElement->bGetPropriete(&read, &context, &error, 0));
  EXPECT_EQ(read.Get<int32_t>(), 7);
  pElement->Release();
  EXPECT_EQ(array->nRefCount(), 1);
}

// A value object answers for its indexes itself: the array held as one
// gives its element; a slot without an object or an array gives nothing
// and no error.
TEST_F(StackAccessors, AValueObjectOrAMissingArrayAnswersForItsIndexes) {
  ASSERT_TRUE(array->bSetElementValue(0, Slot(ESlot::kInteger), &context, &error));
  CStackEntry index{};
  index.SetInt32(1);
  IVariable* pObject = array;
  CStackEntry slot{};
  // A value object and a copy-on-write sequence answer as their object.
  for (uint16_t nCode : {uint16_t(kSlotValueObject), uint16_t(kVtMemberObject)}) {
    SCOPED_TRACE(nCode);
    slot.SetRaw(nCode, &pObject, sizeof pObject, 0);
    IVariable* pAccessor = slot.pGetIndexedAccessor(index, &context, &error);
    ASSERT_NE(pAccessor, nullptr);
    CStackEntry value{};
    ASSERT_TRUE(pAccessor->bGetPropriete(&value, &context, &error, 0));
    EXPECT_EQ(value.Get<int32_t>(), 7);
    pAccessor->Release();
  }
  for (uint16_t nCode : {uint16_t(kSlotValueObject), uint16_t(kVtDynamicArray), uint16_t(kVtMemberObject)}) {
    void* pNone = nullptr;
    slot.SetRaw(nCode, &pNone, sizeof pNone, 0);
    CXError none;
    EXPECT_EQ(slot.pGetIndexedAccessor(index, &context, &none), nullptr);
    EXPECT_EQ(none.nCode, 0);
  }
}

// A visitor that notes which of its operations was called, with what, and
// answers 7.
struct SNotingVisitor final : ISlotVisitor {
  int32_t nVisitArray(CArray& array) noexcept override { return Note("array", &array); }
  int32_t nVisitObject(void* pObject) noexcept override { return Note("object", pObject); }
  int32_t nVisitStructure(void* pData, IValueTypeDescription*) noexcept override { return Note("structure", pData); }
  int32_t nVisitVariable(IVariable& variable) noexcept override { return Note("variable", &variable); }
  int32_t nVisitClassInstance(CInstance& instance) noexcept override { return Note("class instance", &instance); }
  int32_t nVisitDynamicStructure(CStructRef& structure) noexcept override {
    return Note("dynamic structure", &structure);
  }
  int32_t Note(const char* pszWhat, void* pWith) {
    visits.push_back(pszWhat);
    pVisited = pWith;
    return 7;
  }
  std::vector<std::string> visits;
  void* pVisited = nullptr;
};

// Each kind of slot goes to the visitor's operation for its kind, once,
// and answers what the visitor answers; kinds that are not visited answer
// 2 and call nothing. The counts come back.
TEST_F(StackAccessors, EachKindOfSlotGoesToTheVisitorsOperationForItsKind) {
  const struct {
    ESlot kind;
    const char* pszVisit;  // null: not visited (2)
    void* pExpected;
  } rows[] = {
      {ESlot::kInteger, nullptr, nullptr},
      {ESlot::kText, nullptr, nullptr},
      {ESlot::kClassInstance, "class instance", instance},
      {ESlot::kInstanceRef, "class instance", instance},
      {ESlot::kArray, "array", array},
      {ESlot::kElement, nullptr, nullptr},
      {ESlot::kCopyOnWrite, "object", sequence},
      {ESlot::kEmpty, nullptr, nullptr},
      {ESlot::kNull, nullptr, nullptr},
  };
  const int32_t nInstanceCount = instance->nObjectCount();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pszVisit ? row.pszVisit : "not visited");
    CStackEntry slot = Slot(row.kind);
    SNotingVisitor visitor;
    EXPECT_EQ(slot.nAcceptVisitor(visitor, &context), row.pszVisit ? 7 : kSlotVisitNotOffered);
    ASSERT_EQ(visitor.visits.size(), row.pszVisit ? 1u : 0u);
    if (row.pszVisit) {
      EXPECT_EQ(visitor.visits[0], row.pszVisit);
      EXPECT_EQ(visitor.pVisited, row.pExpected);
    }
    slot.Clear(&context);
    EXPECT_EQ(instance->nObjectCount(), nInstanceCount);
  }

  // A variable, a structure, and a value object's value.
  IVariable* pVariable = element;
  CStackEntry variable{};
  variable.SetRaw(kSlotVariable, &pVariable, sizeof pVariable, 0);
  uint8_t abData[8] = {};
  void* pData = abData;
  CStackEntry structure{};
  structure.SetRaw(kVtStructure, &pData, sizeof pData, 0);
  CStackEntry arraySlot = Slot(ESlot::kArray);
  IVariable* pHeld = CHeldValueObject::pNew(arraySlot);
  arraySlot.Clear(&context);
  CStackEntry valueObject{};
  valueObject.SetRaw(kSlotValueObject, &pHeld, sizeof pHeld, 1);
  const struct {
    CStackEntry* pSlot;
    const char* pszVisit;
    void* pExpected;
  } more[] = {
      {&variable, "variable", element},
      {&structure, "structure", pData},
      {&valueObject, "array", array},
  };
  for (const auto& row : more) {
    SCOPED_TRACE(row.pszVisit);
    SNotingVisitor visitor;
    EXPECT_EQ(row.pSlot->nAcceptVisitor(visitor, &context), 7);
    ASSERT_EQ(visitor.visits.size(), 1u);
    EXPECT_EQ(visitor.visits[0], row.pszVisit);
    EXPECT_EQ(visitor.pVisited, row.pExpected);
  }
  valueObject.Clear(&context);
  EXPECT_EQ(array->nRefCount(), 1) << "the value object and its copy of the value are gone";
}

// A class instance or dynamic structure that is missing or destroyed: with
// option bit 0 the visit answers 3, else it fails with the state check's
// error; the visitor is not called either way.
TEST_F(StackAccessors, AMissingObjectIsAbsentOrRefusedByTheVisitorsOptions) {
  CInstance* pGone = CInstance::pCreate(car, nullptr, u"oGone", &error);
  ASSERT_NE(pGone, nullptr);
  CStackEntry gone{};
  SetInstanceEntry(&gone, pGone, nullptr, kVtClassInstance);
  CInstance::ReleaseExplicit(pGone, kReleaseDestroyNow, &context);
  CStackEntry noInstance{};
  SetInstanceEntry(&noInstance, nullptr, nullptr, kVtClassInstance);
  CStructRef* pNoStructure = nullptr;
  CStackEntry noStructure{};
  noStructure.SetRaw(kVtDynamicStructure, &pNoStructure, sizeof pNoStructure, 0);
  const struct {
    const char* pszName;
    CStackEntry* pSlot;
    uint32_t nOptions;
    int32_t nAnswer;
    int32_t nError;
  } rows[] = {
      {"no instance, accepted", &noInstance, 1, kSlotVisitAbsent, 0},
      {"no instance, refused", &noInstance, 0, kSlotVisitFailed, 2401},
      {"destroyed instance, accepted", &gone, 1, kSlotVisitAbsent, 0},
      {"destroyed instance, refused", &gone, 0, kSlotVisitFailed, 2402},
      {"no structure, accepted", &noStructure, 1, kSlotVisitAbsent, 0},
      {"no structure, refused", &noStructure, 0, kSlotVisitFailed, 2401},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pszName);
    SNotingVisitor visitor;
    CXError rowError;
    visitor.m_nOptions = row.nOptions;
    visitor.m_pError = &rowError;
    EXPECT_EQ(row.pSlot->nAcceptVisitor(visitor, &context), row.nAnswer);
    EXPECT_EQ(rowError.nCode, row.nError);
    EXPECT_TRUE(visitor.visits.empty());
  }
  gone.Clear(&context);
  noInstance.Clear(&context);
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

// The slot's value as a typed value, by what the slot stands for: plain
// values as they are; a class instance as a copy of its own; an array that
// something else holds as a copy, one held by the slot alone shared; a
// value object's value; a missing object as the null value. Every count
// comes back once the values are gone.
TEST_F(StackAccessors, EachKindOfSlotGivesItsValueAsATypedValue) {
  enum class EValue { kInt7, kText, kCopiedInstance, kCopiedArray, kElementInt0, kEmpty, kNull };
  const struct {
    ESlot kind;
    const char* pszName;
    EValue value;
  } rows[] = {
      {ESlot::kInteger, "integer", EValue::kInt7},
      {ESlot::kText, "text", EValue::kText},
      {ESlot::kClassInstance, "class instance", EValue::kCopiedInstance},
      {ESlot::kInstanceRef, "instance reference", EValue::kCopiedInstance},
      {ESlot::kArray, "array held elsewhere too", EValue::kCopiedArray},
      {ESlot::kElement, "element reference", EValue::kElementInt0},
      {ESlot::kEmpty, "empty", EValue::kEmpty},
      {ESlot::kNull, "null", EValue::kNull},
  };
  ASSERT_TRUE(array->bSetElementValue(2, Slot(ESlot::kInteger), &context, &error));
  const int32_t nInstanceCount = instance->nObjectCount();
  const int32_t nArrayCount = array->nRefCount();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pszName);
    CStackEntry slot = Slot(row.kind);
    CTypedValue value;
    CXError rowError;
    ASSERT_TRUE(slot.bGetValueInto(&value, 0, &context, &rowError)) << rowError.nCode;
    EXPECT_EQ(rowError.nCode, 0);
    int32_t n = -1;
    switch (row.value) {
      case EValue::kInt7:
      case EValue::kElementInt0:
        ASSERT_EQ(value.nType(), kTypeInt32);
        ASSERT_EQ(value.nGetInt32(&n), 0);
        EXPECT_EQ(n, row.value == EValue::kInt7 ? 7 : 0);
        break;
      case EValue::kText: {
        ASSERT_EQ(value.nType(), kTypeString);
        CRefString text;
        ASSERT_EQ(value.nGetRefString(&text), 0);
        EXPECT_EQ(std::u16string(text.pszGet()), u"abc");
        break;
      }
      case EValue::kCopiedInstance: {
        CInstance* pCopy = pInstanceFromValue(value);
        ASSERT_NE(pCopy, nullptr);
        EXPECT_NE(pCopy, instance) << "a copy, not the slot's instance";
        EXPECT_EQ(pCopy->pDescription(), instance->pDescription());
        break;
      }
      case EValue::kCopiedArray: {
        auto* pCopy = static_cast<CArray*>(pElementInTypedValue(value));
        ASSERT_NE(pCopy, nullptr);
        EXPECT_NE(pCopy, array) << "the fixture holds the array too";
        ASSERT_EQ(pCopy->nCount(), 3u);
        EXPECT_EQ(LoadStorage<int32_t>(pCopy->pElementAtLinear(2)), 7);
        break;
      }
      case EValue::kEmpty: EXPECT_EQ(value.nType(), kTypeEmpty); break;
      case EValue::kNull: EXPECT_TRUE(value.bIsNull()); break;
    }
    value.Destroy();
    slot.Clear(&context);
    EXPECT_EQ(instance->nObjectCount(), nInstanceCount);
    EXPECT_EQ(array->nRefCount(), nArrayCount);
  }
}

// A copy-on-write sequence as a typed value: the container itself while
// the slot holds its only reference, else a copy of its elements; the value
// reads back into a slot as the container it holds. Every count comes back.
TEST_F(StackAccessors, ACopyOnWriteSequenceIsSharedWhileAloneAndCopiedOtherwise) {
  for (const bool bHeldElsewhere : {false, true}) {
    SCOPED_TRACE(bHeldElsewhere ? "held elsewhere too" : "held by the slot alone");
    CSequenceContainer* pSequence = CSequenceContainer::pCreate(kSequenceQueue, CValueType(kTypeInt32, 0));
    ASSERT_NE(pSequence, nullptr);
    ASSERT_EQ(pSequence->nPush(Slot(ESlot::kInteger), &context, &error), kSequenceOk);
    if (bHeldElsewhere) pSequence->AddRef();
    IVariable* pHeld = pSequence;
    CStackEntry slot{};
    slot.SetRaw(kSequenceValueCode, &pHeld, sizeof pHeld, 1);
    CTypedValue value;
    ASSERT_TRUE(slot.bGetValueInto(&value, 0, &context, &error)) << error.nCode;
    auto* pInValue = static_cast<CSequenceContainer*>(pElementInTypedValue(value));
    ASSERT_NE(pInValue, nullptr);
    EXPECT_EQ(pInValue == pSequence, !bHeldElsewhere);
    EXPECT_EQ(pInValue->nCount(), 1u);
    EXPECT_EQ(pSequence->nRefCount(), 2) << "the slot's, and the value's or the fixture's";

    CStackEntry back{};
    ASSERT_TRUE(back.bFromTypedValue(value, &error)) << error.nCode;
    EXPECT_EQ(back.nKind(), kSequenceValueCode);
    EXPECT_EQ(back.pGetCopyOnWriteObject(), static_cast<IVariable*>(pInValue));
    back.Clear(&context);
    value.Destroy();
    slot.Clear(&context);
    if (bHeldElsewhere) {
      EXPECT_EQ(pSequence->nRefCount(), 1);
      static_cast<IVariable*>(pSequence)->Release();
    }
  }
}

// An inline structure slot that keeps a reference on its data is copied and
// assigned from where the data is now: the block it pointed at went, and the
// reference took the bytes over (the address sanitizer sees a read of the
// freed block; the count check a reference kept).
TEST_F(StackAccessors, AnInlineStructureIsCopiedAndAssignedFromWhereItsDataMoved) {
  composite::SClass point(u"Point", 2);
  const size_t nReferences = CStructRef::nLiveReferences();
  auto* pBlock = static_cast<int32_t*>(std::calloc(2, sizeof(int32_t)));
  ASSERT_NE(pBlock, nullptr);
  pBlock[1] = 6;
  void* pData = pBlock;
  CStackEntry structure{};
  structure.SetRaw(kVtStructure, &pData, sizeof pData, 0);
  structure.m_type = point.Type(kVtStructure);
  ASSERT_TRUE(bKeepStructureSlotReference(&structure));
  auto* pDescription = static_cast<CMemberScope*>(structure.m_type.pDescription());
  CStructRef::bDetachStorage(pDescription, reinterpret_cast<uint8_t*>(pBlock), &context);
  std::free(pBlock);
  CTypedValue value;
  ASSERT_TRUE(structure.bGetValueInto(&value, 0, &context, &error)) << error.nCode;
  auto* pCopy = static_cast<CStructRef*>(pElementInTypedValue(value));
  ASSERT_NE(pCopy, nullptr);
  EXPECT_EQ(LoadStorage<int32_t>(pCopy->pData() + 4), 6);
  value.Destroy();
  CStructRef* pAssigned = CStructRef::pNewOwned(pDescription, &context, &error);
  ASSERT_NE(pAssigned, nullptr);
  EXPECT_TRUE(pAssigned->bAssign(structure, &context, &error)) << error.nCode;
  EXPECT_EQ(LoadStorage<int32_t>(pAssigned->pData() + 4), 6);
  pAssigned->Release(&context);
  structure.Clear(&context);
  EXPECT_EQ(CStructRef::nLiveReferences(), nReferences);
}

// Objects that live with their slot's owner: an inline structure gives a
// copy of its own (a later change of the storage does not reach it), a
// dynamic array held by the slot alone is shared, a value object's value
// is read by its own kind, and missing objects read as null.
TEST_F(StackAccessors, StructuresAndArraysGiveAValueOfTheirOwn) {
  composite::SClass point(u"Point", 2);
  CValueType type = point.Type(kVtStructure);
  int32_t anData[2] = {5, 6};
  void* pData = anData;
  CStackEntry structure{};
  structure.SetRaw(kVtStructure, &pData, sizeof pData, 0);
  structure.m_type = type;
  CTypedValue value;
  ASSERT_TRUE(structure.bGetValueInto(&value, 0, &context, &error)) << error.nCode;
  auto* pCopy = static_cast<CStructRef*>(pElementInTypedValue(value));
  ASSERT_NE(pCopy, nullptr);
  ASSERT_NE(pCopy->pData(), reinterpret_cast<uint8_t*>(anData)) << "not the slot's storage";
  anData[0] = 50;
  EXPECT_EQ(LoadStorage<int32_t>(pCopy->pData()), 5);
  EXPECT_EQ(LoadStorage<int32_t>(pCopy->pData() + 4), 6);
  value.Destroy();

  CArray* pOwn = pNewArray(kArrayWorkingCopy, CValueType(kTypeInt32, 0));
  ASSERT_NE(pOwn, nullptr);
  CStackEntry own{};
  own.SetRaw(kVtDynamicArray, &pOwn, sizeof pOwn, 1);
  ASSERT_TRUE(own.bGetValueInto(&value, 0, &context, &error));
  EXPECT_EQ(pElementInTypedValue(value), static_cast<IElement*>(pOwn)) << "held by the slot alone: shared";
  value.Destroy();
  own.Clear(&context);

  const int32_t nInstanceCount = instance->nObjectCount();
  CStackEntry instanceSlot = Slot(ESlot::kInstanceRef);
  IVariable* pHeld = CHeldValueObject::pNew(instanceSlot);
  instanceSlot.Clear(&context);
  CStackEntry valueObject{};
  valueObject.SetRaw(kSlotValueObject, &pHeld, sizeof pHeld, 1);
  ASSERT_TRUE(valueObject.bGetValueInto(&value, 0, &context, &error)) << error.nCode;
  CInstance* pInstanceCopy = pInstanceFromValue(value);
  ASSERT_NE(pInstanceCopy, nullptr) << "the value object's instance, by its own kind";
  EXPECT_NE(pInstanceCopy, instance);
  value.Destroy();
  valueObject.Clear(&context);
  EXPECT_EQ(instance->nObjectCount(), nInstanceCount);

  for (uint16_t nCode : {uint16_t(kVtStructure), uint16_t(kVtArray), uint16_t(kVtDynamicArray),
                         uint16_t(kVtDynamicStructure)}) {
    SCOPED_TRACE(nCode);
    void* pNone = nullptr;
    CStackEntry none{};
    none.SetRaw(nCode, &pNone, sizeof pNone, 0);
    if (nCode == kVtStructure) none.m_type = type;
    CXError noneError;
    ASSERT_TRUE(none.bGetValueInto(&value, 0, &context, &noneError));
    EXPECT_TRUE(value.bIsNull());
    EXPECT_EQ(noneError.nCode, 0);
    value.Destroy();
  }
  type.Release();
}

// An associative array's element for a key, by an index slot or by integer
// indexes: written through one accessor, read through another; a missing
// array gives none without an error. The array's references come back.
TEST(StackAssociativeElements, AKeyGivesTheElementReferenceOfTheArray) {
  CExecContext context;
  CAssociativeArray* pArray = pMakeArray(kTypeInt32, kTypeInt32);
  ASSERT_NE(pArray, nullptr);
  const int32_t nCount = pArray->nRefCount();
  CStackEntry slot{};
  slot.SetRaw(kVtArray, &pArray, sizeof pArray, 0);
  CXError error;
  const CStackEntry key = IntEntry(5);
  IVariable* pWriter = slot.pGetIndexedAccessor(key, &context, &error);
  ASSERT_NE(pWriter, nullptr);
  ASSERT_TRUE(pWriter->bSetPropriete(IntEntry(9), &context, &error, 0));
  pWriter->Release();
  EXPECT_EQ(pArray->nCount(), 1u);
  const int32_t anIndexes[] = {5};
  IVariable* pReader = slot.pGetArrayElement(1, anIndexes, &context, &error);
  ASSERT_NE(pReader, nullptr);
  CStackEntry value{};
  ASSERT_TRUE(pReader->bGetPropriete(&value, &context, &error, 0));
  EXPECT_EQ(value.Get<int32_t>(), 9);
  value.Clear(&context);
  pReader->Release();
  EXPECT_EQ(error.nCode, 0);
  EXPECT_EQ(pArray->nRefCount(), nCount);

  void* pNone = nullptr;
  slot.SetRaw(kVtArray, &pNone, sizeof pNone, 0);
  EXPECT_EQ(slot.pGetIndexedAccessor(key, &context, &error), nullptr);
  EXPECT_EQ(slot.pGetArrayElement(1, anIndexes, &context, &error), nullptr);
  EXPECT_EQ(error.nCode, 0);
  pArray->Release();
}
