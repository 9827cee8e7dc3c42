// The objects that stand for one array element, by element type: what they
// are, that they reach the element's value, that their counts balance, and
// the reuse of a plain variable for the next element.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "tests/vm/types/instances/InstanceInts.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/variables/arrays/ArrayAccess.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/variables/arrays/ArrayElementObjects.h"
#include "vm/variables/arrays/ArrayFill.h"
#include "vm/variables/arrays/ArrayInterfaces.h"
#include "vm/variables/arrays/ArrayView.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/instancevalues/InstanceCells.h"
#include "vm/types/classes/AutomationHandles.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"
#include "vm/types/variablemodel/Variable.h"

using arraytest::CHeldArray;

namespace {

// Counts the handles the bridge duplicates and releases; a duplicate is
// the handle plus one.
class CCountingBridge final : public IAutomationHandles {
 public:
  // The bridge is global state. The previous one is saved before this one takes its place and the
  // destructor puts it back, so objects holding duplicates must be released while this bridge
  // lives.
  CCountingBridge() : pSaved(pAutomationHandles()) { SetAutomationHandles(this); }
  ~CCountingBridge() { SetAutomationHandles(pSaved); }
  void* pDuplicate(void* pHandle) noexcept override {
    ++nDuplicated;
    // An address that differs from the original lets a test tell which of the two was released.
    // The handle must therefore point into a buffer of at least two bytes.
    return static_cast<char*>(pHandle) + 1;
  }
  void ReleaseHandle(void* pHandle) noexcept override { released.push_back(pHandle); }
  int nDuplicated = 0;
  std::vector<void*> released;
  IAutomationHandles* pSaved;
};

// Without a description the type is the bare code. The callers end the type with Release() once an
// array or place has taken it over.
CValueType TypeOf(uint16_t nCode, CKVUnknown* pDescription) {
  CValueType type(nCode, 0);
  if (pDescription) type.SetDescription(pDescription);
  return type;
}

// Reads through the variable, not from the storage. An entry that is not of kind 8, the 32-bit
// integer, comes back as -1, so a test should not expect -1 as a real value.
int32_t nReadInt(IVariable* pVariable, CExecContext* pContext, CXError* pError) {
  CStackEntry value;
  value.SetEmpty();
  EXPECT_TRUE(pVariable->bGetPropriete(&value, pContext, pError, 0));
  return value.nKind() == 8 ? value.Get<int32_t>() : -1;
}

void WriteInt(IVariable* pVariable, int32_t n, CExecContext* pContext, CXError* pError) {
  CStackEntry value;
  value.SetInt32(n);
  EXPECT_TRUE(pVariable->bSetPropriete(value, pContext, pError, 0)) << pError->nCode;
}

// Assigns to a class instance's object an instance of its class whose
// first member holds n: the members are copied into the instance.
void AssignInstanceWith(IVariable* pObject, int32_t n, CExecContext* pContext, CXError* pError) {
  // The source is built from the class of the instance the object refers to, so the object must
  // already have one; a null from pGetObject() would be dereferenced here.
  CInstance* pSource = testclasses::NewWithInts(pObject->pGetObject()->pDescription(), n, 0);
  CStackEntry value;
  value.SetEmpty();
  SetInstanceEntry(&value, pSource, nullptr);
  EXPECT_TRUE(pObject->bSetPropriete(value, pContext, pError, 0)) << pError->nCode;
  // The entry is cleared first, then the reference from the creation is given up. The target keeps
  // its own instance with the copied members, so the source is not needed after this.
  value.Clear(pContext);
  CInstance::Release(pSource, 0, nullptr, pContext);
}

// Element 1 of an array of the type; elements of class instance pointers
// and automation objects, whose storage services this library does not
// offer on its own, lie in a cell of the test.
class CElementPlace {
 public:
  explicit CElementPlace(const CValueType& type) {
    m_type.Assign(type);
    // Drops bit 0x0100, so that a type and its form with that bit are placed alike.
    const uint16_t nBase = type.nCode() & 0xfeff;
    if (nBase == kVtNamedType || nBase == kVtNamedTypeVariant || nBase == kVtAutomation ||
        nBase == kVtAutomationVariant)
      return;
    // Two elements with the second one used: an object that wrongly pointed at the start of the
    // storage would miss the element.
    m_pArray = std::make_unique<CHeldArray>(type, std::vector<int32_t>{2});
    pElement = (*m_pArray)->pElementAtLinear(1);
    pOwner = m_pArray->get();
  }
  ~CElementPlace() { m_type.Release(); }
  const CValueType& Type() const { return m_type; }

  // The zeroed cell reads as a null pointer, which is what the test of empty elements relies on.
  // No array owns this cell, so pOwner stays null and whatever a test stores here it must also
  // take out.
  alignas(8) uint8_t abCell[16] = {};
  uint8_t* pElement = abCell;
  void* pOwner = nullptr;

 private:
  CValueType m_type;
  std::unique_ptr<CHeldArray> m_pArray;
};

class ArrayElementObjectTest : public ::testing::Test {
 protected:
  // Gives the class two members at 0 and 4, so a structure's first four bytes and an instance's
  // first member can both be read as the integer a.
  void SetUp() override {
    testclasses::AddVariable(pClass, u"a", 0);
    testclasses::AddVariable(pClass, u"b", 4);
    testclasses::Finish(pClass);
  }
  void TearDown() override { testclasses::Free({pClass}); }

  CClassDescription* pClass = testclasses::NewClass(u"Point");
  CExecContext context;
  CXError error;
};

// One element type: how element 1 is given its object, what the element
// object is, and how a write through it shows in the element.
struct SCase {
  const char* pszName;
  uint16_t nCode;
  bool bClassDescribed;   // the type names the test class
  int32_t nVariableKind;  // of the first form
  int32_t nElementKind;   // of the second form's object
  int32_t nSecondKind;    // IVariable kind behind the second form
};

// For each type the element is first given its object, then two forms are asked for: the variable,
// and the element object with the variable behind it. Both must have the expected kind, a write
// through the second must show in the element, and the counts must fall back once everything is
// released. The values 40 to 44 tell the ways of writing apart.
TEST_F(ArrayElementObjectTest, EachElementTypeGetsItsObject) {
  const SCase cases[] = {
      {"plain integer", 8, false, kVariableKindPlain, kElementKindVariable, kVariableKindPlain},
      {"structure stored inline", kVtStructure, true, kVariableKindStructRef, kElementKindStructRef,
       kVariableKindStructRef},
      {"structure held by reference", kVtDynamicStructure, true, kVariableKindStructRef, kElementKindStructRef,
       kVariableKindStructRef},
      {"array held by reference", kVtDynamicArray, false, kVariableKindArray, kElementKindArray, kVariableKindArray},
      {"class instance slot", kVtClassInstance, true, kVariableKindInstanceRef, kElementKindInstance,
       kVariableKindInstanceRef},
      {"class reference slot", kVtClassReference, true, kVariableKindInstanceRef, kElementKindInstance,
       kVariableKindInstanceRef},
      {"class instance pointer", kVtNamedType, false, kVariableKindInstance, kElementKindInstance,
       kVariableKindInstanceRef},
      {"class instance pointer, null allowed", kVtNamedTypeVariant, false, kVariableKindInstance,
       kElementKindInstance, kVariableKindInstanceRef},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    CValueType type = TypeOf(c.nCode, c.bClassDescribed ? pClass : nullptr);
    CElementPlace place(type);
    // The place assigned the type to a member of its own, so this reference can go.
    type.Release();
    uint8_t* pElement = place.pElement;
    const uint16_t nBase = c.nCode & 0xfeff;

    // What the element holds, and how to see a write through its object.
    CInstance* pInstance = nullptr;
    CStructInstance* pStructure = nullptr;
    CArray* pNested = nullptr;
    std::function<void(IVariable*)> write;
    std::function<int32_t()> read;
    if (nBase == kVtClassInstance || nBase == kVtClassReference || nBase == kVtNamedType ||
        nBase == kVtNamedTypeVariant) {
      pInstance = testclasses::NewWithInts(pClass, 1, 2);
      // A pointer element is set as a counted reference, a slot element through CObjectSlot. Both
      // add a count to the one the test keeps from the creation.
      if (nBase == kVtNamedType || nBase == kVtNamedTypeVariant)
        bSetInstanceRef(pElement, pInstance, &context);
      else
        ASSERT_TRUE(CObjectSlot(pElement).bAssignUnchecked(pInstance, nullptr, &context));
      write = [&](IVariable* p) { AssignInstanceWith(p, 40, &context, &error); };
      read = [&] { return testclasses::IntAt(pInstance, 0); };
    } else if (nBase == kVtDynamicStructure) {
      pStructure = CStructInstance::pNew(pClass);
      // Stores the bare pointer without adding a count: the element takes over the reference from
      // the creation, so the test does not release the structure itself. The nested array below is
      // handed over in the same way.
      StoreStorage(pElement, pStructure);
      write = [&](IVariable* p) { StoreStorage(static_cast<CStructRef*>(p)->pData(), 41); };
      read = [&] { return LoadStorage<int32_t>(pStructure->pData()); };
    } else if (nBase == kVtDynamicArray) {
      pNested = pNewArray(kArrayWorkingCopy, CValueType(8, 0));
      const int32_t nOne = 1;
      // One element of one dimension is enough, since the write goes to index 0 and the read looks
      // at the same place.
      ASSERT_TRUE(pNested->bInitDimensions(1, &nOne, kArrayWorkingCopy, nullptr, &context, &error));
      StoreStorage(pElement, pNested);
      write = [&](IVariable* p) {
        CStackEntry value;
        value.SetInt32(42);
        EXPECT_TRUE(static_cast<CArray*>(p)->bSetElementValue(0, value, &context, &error));
      };
      read = [&] { return LoadStorage<int32_t>(pNested->pElementAtLinear(0)); };
    } else if (nBase == kVtStructure) {
      write = [&](IVariable* p) { StoreStorage(static_cast<CStructRef*>(p)->pData(), 43); };
      // An inline structure has no object of its own: the element's bytes are the structure, so
      // its first member is read straight from the element.
      read = [&] { return LoadStorage<int32_t>(pElement); };
    } else {
      write = [&](IVariable* p) { WriteInt(p, 44, &context, &error); };
      read = [&] { return LoadStorage<int32_t>(pElement); };
    }

    IVariable* pVariable = pElementVariable(place.Type(), pElement, place.pOwner, &error);
    ASSERT_NE(pVariable, nullptr);
    EXPECT_EQ(pVariable->nGetKind(), c.nVariableKind);
    CValueType nullable = place.Type();  // the same type with bit 0x0100 (not counted)
    // The copy shares the reference that the place holds on the description, so it must not be
    // released.
    nullable.SetCode(c.nCode | 0x0100);
    IVariable* pOfNullable = pElementVariable(nullable, pElement, place.pOwner, &error);
    ASSERT_NE(pOfNullable, nullptr);
    EXPECT_EQ(pOfNullable->nGetKind(), c.nVariableKind) << "bit 0x0100 is ignored";
    pOfNullable->Release();
    IElement* pObject = pElementObjectOfType(place.Type(), pElement, place.pOwner, &error);
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(pObject->nGetElementKind(), c.nElementKind);
    // piGetVariable() hands out a reference that has to be released in addition to the one on
    // pObject.
    IVariable* pBehind = pObject->piGetVariable();
    ASSERT_NE(pBehind, nullptr);
    EXPECT_EQ(pBehind->nGetKind(), c.nSecondKind);
    // The four counts are the test's own from the creation, the element's, the one behind
    // pVariable and the one behind pObject. The variable got from pObject adds none to the
    // instance.
    if (pInstance) {
      EXPECT_EQ(pVariable->pGetObject(), pInstance);
      EXPECT_EQ(pBehind->pGetObject(), pInstance);
      EXPECT_EQ(pInstance->nObjectCount(), 4) << "the element and each object hold a count";
    }
    if (pNested) {
      // An array needs no wrapper: the variable is the nested array itself. Its four references
      // are the element's, pVariable, pObject and pBehind.
      EXPECT_EQ(pVariable, static_cast<IVariable*>(pNested));
      EXPECT_EQ(pNested->nRefCount(), 4);
    }

    // The value is read from the object or the storage directly, not through the variable under
    // test, so a variable working on a copy would be caught.
    const int32_t nBefore = read();
    write(pBehind);
    EXPECT_NE(read(), nBefore) << "the write reaches the element";
    EXPECT_EQ(read(), pInstance ? 40 : pStructure ? 41 : pNested ? 42 : nBase == kVtStructure ? 43 : 44);

    pBehind->Release();
    pObject->Release();
    pVariable->Release();
    if (pInstance) {
      // The test's own count and the element's remain.
      EXPECT_EQ(pInstance->nObjectCount(), 2);
      // The cell of the test has no array to clean it up, so the pointer is set to null here to
      // drop the element's count before the test drops its own.
      if (nBase == kVtNamedType || nBase == kVtNamedTypeVariant) bSetInstanceRef(pElement, nullptr, &context);
      CInstance::Release(pInstance, 0, nullptr, &context);
    }
    // The remaining reference is the element's, which ends with the array that holds the element.
    if (pNested) EXPECT_EQ(pNested->nRefCount(), 1);
    if (pStructure) EXPECT_EQ(pStructure->nRefCount(), 1);
  }
}

// Elements that point to nothing yet get a plain variable through which they
// can be given their object; empty object slots get a reference on nothing.
TEST_F(ArrayElementObjectTest, EmptyElementsAnswerWithoutCrashing) {
  const struct {
    uint16_t nCode;
    int32_t nVariableKind;
  } cases[] = {
      {kVtDynamicStructure, kVariableKindPlain}, {kVtDynamicArray, kVariableKindPlain},
      {kVtNamedType, kVariableKindPlain},        {kVtClassInstance, kVariableKindInstanceRef},
      {kVtAutomation, kVariableKindObjectRef},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nCode);
    // The class instance and the dynamic structure are described by the test class; the other
    // types are left without a description.
    CValueType type = TypeOf(c.nCode, c.nCode == kVtClassInstance || c.nCode == kVtDynamicStructure ? pClass : nullptr);
    CElementPlace place(type);
    type.Release();
    IVariable* pVariable = pElementVariable(place.Type(), place.pElement, place.pOwner, &error);
    ASSERT_NE(pVariable, nullptr);
    EXPECT_EQ(pVariable->nGetKind(), c.nVariableKind);
    IElement* pObject = pElementObjectOfType(place.Type(), place.pElement, place.pOwner, &error);
    ASSERT_NE(pObject, nullptr);
    IVariable* pBehind = pObject->piGetVariable();
    EXPECT_EQ(pBehind->nGetKind(), c.nVariableKind);
    // The plain variables are left out: they stand for the element's storage, whereas the
    // reference kinds must report that they refer to nothing.
    if (c.nVariableKind != kVariableKindPlain) {
      bool bNull = false;
      EXPECT_TRUE(pBehind->bIsNull(&bNull, &context, &error));
      EXPECT_TRUE(bNull);
    }
    // A slot without an instance must refuse to look up a member and to take an integer, yet
    // reading it succeeds and yields an entry with a null instance.
    if (c.nCode == kVtClassInstance) {
      // Expected failures go into an error of their own, so the shared one is not marked by them.
      CXError refused;
      EXPECT_EQ(pBehind->pFindMember(u"a", &context, &refused), nullptr);
      EXPECT_EQ(refused.nCode, 2401u) << "members of no instance";
      CStackEntry one;
      one.SetInt32(1);
      EXPECT_FALSE(pBehind->bSetPropriete(one, &context, &refused, 0));
      CStackEntry value;
      value.SetEmpty();
      ASSERT_TRUE(pBehind->bGetPropriete(&value, &context, &error, 0));
      EXPECT_EQ(pEntryInstance(value), nullptr);
    }
    pBehind->Release();
    pObject->Release();
    pVariable->Release();
  }
}

TEST_F(ArrayElementObjectTest, AutomationObjectsAreHeldThroughTheirOwnHandle) {
  // Declared before the loop, so the bridge is still in place when each round's last reference
  // lets go of its duplicate.
  CCountingBridge bridge;
  for (const uint16_t nCode : {uint16_t(kVtAutomation), uint16_t(kVtAutomationVariant)}) {
    SCOPED_TRACE(nCode);
    CElementPlace place(CValueType(nCode, 0));
    uint8_t* pElement = place.pElement;
    // Two bytes keep the duplicate's address, handle + 1, inside the buffer.
    char handle[2] = {};
    StoreStorage<void*>(pElement, handle);
    IElement* pObject = pElementObjectOfType(place.Type(), pElement, place.pOwner, &error);
    ASSERT_NE(pObject, nullptr);
    IVariable* pVariable = pObject->piGetVariable();
    EXPECT_EQ(pVariable->nGetKind(), kVariableKindObjectRef);
    EXPECT_EQ(pVariable->nGetTypeCode(&context), nCode);
    EXPECT_EQ(pVariable->pGetHeldObject(), handle + 1) << "a duplicate of the stored handle";
    StoreStorage<void*>(pElement, nullptr);  // the reference outlives the element's handle
    // The object still refers to the duplicate, so nothing may reach the bridge yet. Releasing
    // pObject drops the last reference and must hand back the duplicate once, not the original
    // handle.
    pVariable->Release();
    EXPECT_TRUE(bridge.released.empty());
    pObject->Release();
    EXPECT_EQ(bridge.released, std::vector<void*>{handle + 1});
    bridge.released.clear();
  }
  // One duplicate for each of the two types: asking the object for its variable makes no further
  // one.
  EXPECT_EQ(bridge.nDuplicated, 2);
}

TEST_F(ArrayElementObjectTest, PlainVariablesAreReaimedWhenGivenForReuse) {
  CHeldArray numbers(8, {3});
  numbers.SetInts({10, 20, 30});
  IElement* pFirst = pElementObject(*numbers, numbers->pElementAtLinear(0), &context, &error);
  ASSERT_NE(pFirst, nullptr);
  // The last argument offers an existing object for reuse. It served element 0 and now serves
  // element 2, so reading gives 30 and writing 31 changes the third number; pFirst, being the same
  // object, has moved too.
  IElement* pAgain = pElementObject(*numbers, numbers->pElementAtLinear(2), &context, &error, pFirst);
  EXPECT_EQ(pAgain, pFirst) << "the same variable, one more reference";
  IVariable* pVariable = pAgain->piGetVariable();
  EXPECT_EQ(nReadInt(pVariable, &context, &error), 30);
  WriteInt(pVariable, 31, &context, &error);
  EXPECT_EQ(numbers.Ints(), (std::vector<int32_t>{10, 20, 31}));
  pVariable->Release();
  // Gives back the reference added by the reuse. The one in pFirst stays, as it is offered again
  // below.
  pAgain->Release();

  // A variable of another type, or an element of a composite type, gets a new object.
  CHeldArray texts(16, {1});
  // pFirst was made for integers and cannot serve a text, so the offer is passed over. It is not
  // used up by that and remains the test's to release.
  IElement* pText = pElementObject(*texts, texts->pElementAtLinear(0), &context, &error, pFirst);
  EXPECT_NE(pText, pFirst);
  pText->Release();
  CMemberScope* pScope = arraytest::NewPairStructure();
  CValueType pairType = arraytest::StructureType(pScope);
  {
    CHeldArray pairs(pairType, {1});
    // A structure element needs a structure reference, which a plain variable cannot become, so
    // the offer is passed over here as well.
    IElement* pPair = pElementObject(*pairs, pairs->pElementAtLinear(0), &context, &error, pFirst);
    EXPECT_EQ(pPair->nGetElementKind(), kElementKindStructRef);
    pPair->Release();
  }
  pairType.Release();
  pScope->Release();
  pFirst->Release();
  // Only the test's own reference is left, so the reused variable has given back its hold on the
  // array.
  EXPECT_EQ(numbers->nRefCount(), 1);
}

// The line table hands out element objects; the grid table plain variables.
TEST_F(ArrayElementObjectTest, LinesGiveElementObjectsAndCellsPlainVariables) {
  CValueType type = TypeOf(kVtStructure, pClass);
  CHeldArray line(type, {2});
  CHeldArray grid(type, {2, 2});
  type.Release();
  // The query returns a counted interface: it is released below, and the final count of 1 would
  // fail otherwise.
  auto* pLine = static_cast<IArrayLineAccess*>(line->pQuery15());
  IElement* pElement = pLine->pElementAt(1, &context, &error);
  ASSERT_NE(pElement, nullptr);
  EXPECT_EQ(pElement->nGetElementKind(), kElementKindStructRef);
  pElement->Release();
  pLine->Release();
  auto* pGrid = static_cast<IArrayGridAccess*>(grid->pQuery16());
  IElement* pCell = pGrid->pCellAt(1, 1, &context, &error);
  ASSERT_NE(pCell, nullptr);
  // The same structure type that gives a structure reference in the line gives a plain variable in
  // the grid, so the difference comes from the table and not from the element.
  EXPECT_EQ(pCell->nGetElementKind(), kElementKindVariable);
  pCell->Release();
  pGrid->Release();
  EXPECT_EQ(line->nRefCount(), 1);
  EXPECT_EQ(grid->nRefCount(), 1);
}

// Filling an array of class instances gives each new element its instance
// before the source copies into it.
class CInstanceSource final : public IArrayFillSource {
 public:
  int32_t nApplies(IValueTypeDescription*, CExecContext*, CXError*) noexcept override { return 0; }
  // Answers 1 twice, then 0. The count drops before the copy that follows, so bCopyInto sees nLeft
  // as 1 for the first element and 0 for the second.
  int32_t nNext(CExecContext*, CXError*) noexcept override { return nLeft-- > 0 ? 1 : 0; }
  bool bCopyInto(IElement* pElement, CExecContext* pContext, CXError* pError) noexcept override {
    IVariable* pVariable = pElement->piGetVariable();
    // Refuses an element that has no instance yet. This turns a fill that copies too early into a
    // failed call instead of a null access in the helper.
    if (!pVariable || !pVariable->pGetObject()) return false;
    // Gives 7 + 1 = 8 to the first element and 7 + 0 = 7 to the second.
    AssignInstanceWith(pVariable, 7 + nLeft, pContext, pError);
    pVariable->Release();
    return true;
  }
  int nLeft = 2;
};

TEST_F(ArrayElementObjectTest, FillGivesSlotElementsTheirInstance) {
  CValueType type = TypeOf(kVtClassReference, pClass);
  // The array starts with no rows, so both elements are added by the fill itself.
  CHeldArray array(type, {0});
  type.Release();
  CInstanceSource source;
  ASSERT_TRUE(bFillFromSource(*array, &source, &context, &error)) << error.nCode;
  ASSERT_EQ(array->nRows(), 2);
  std::vector<int32_t> values;
  for (uint32_t i = 0; i < 2; ++i) {
    CInstance* pInstance = CObjectSlot(array->pElementAtLinear(i)).pInstance();
    ASSERT_NE(pInstance, nullptr);
    // A higher count would mean that the fill or the source kept a reference to the new instance.
    EXPECT_EQ(pInstance->nObjectCount(), 1) << "only the element holds it";
    values.push_back(testclasses::IntAt(pInstance, 0));
  }
  // Different values in the two elements also show that each got an instance of its own.
  EXPECT_EQ(values, (std::vector<int32_t>{8, 7}));
}

// The counts are followed by hand: creation makes 1, the value element 2, and the two queries 3
// and 4. The four releases must then return 3, 2, 1 and 0, which shows that the element shares the
// view's count.
TEST(ArrayViewElement, GivesTheViewBackWithAReference) {
  auto* pDescription = new CArrayDescription;
  pDescription->SetElementType(CValueType(8, 0));
  const int32_t nTwo = 2;
  pDescription->bSetDimensions(1, &nTwo, nullptr);
  int32_t anStored[2] = {5, 6};
  CArrayView* pView = CArrayView::pNew(pDescription, reinterpret_cast<uint8_t*>(anStored));
  // The view is used on after this, so it has to hold the description by a reference of its own.
  pDescription->Release();
  IElement* pElement = pView->pGetValueElement();
  EXPECT_EQ(pElement->nGetElementKind(), kElementKindArray);
  EXPECT_EQ(pElement->pQuery51(), pView);
  EXPECT_EQ(pElement->pQuery53(), pView);
  EXPECT_EQ(pView->Release(), 3);
  EXPECT_EQ(pView->Release(), 2);
  EXPECT_EQ(pElement->Release(), 1);
  EXPECT_EQ(pView->Release(), 0);
}

}  // namespace
