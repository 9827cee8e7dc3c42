// Members by name and the value interface of the values variables hold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/valuetypes/DateParts.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/model/HeldObjects.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

using namespace composite;

// A failed read is recorded but does not stop the caller, and the caller keeps its own reference
// to pMember.
int32_t nReadMember(IVariable* pMember) {
  SEntry value;
  EXPECT_TRUE(pMember->bGetPropriete(&value.e, nullptr, nullptr, 0));
  return value.e.Get<int32_t>();
}

TEST(VariableMembers, MembersByNameOfStructuresAndClassSlots) {
  SClass point(u"Point", 2);
  point.p->MemberTable().Build(point.p, 0, point.p->nDataDisplacement(), nullptr);
  SVariable structure(point.Type(36));
  // The 7 goes in at byte 4 of the structure's storage and must come back through b, so b is the
  // second four-byte member, behind a.
  StoreStorage<int32_t>(structure.storage.data() + 4, 7);
  IVariable* pMember = structure.p->pFindMember(u"b", nullptr, &structure.error);
  ASSERT_NE(pMember, nullptr) << structure.error.nCode;
  EXPECT_EQ(nReadMember(pMember), 7);
  pMember->Release();

  SVariable slot(point.Type(37));
  // The creator's count is dropped once the slot has taken its own, so the slot alone keeps
  // pInstance alive. The later expectation of a count of 1 rests on this balance.
  CInstance* pInstance = CInstance::pCreate(point.p, nullptr, u"p", nullptr);
  ASSERT_TRUE(CObjectSlot(slot.storage.data()).bAssignUnchecked(pInstance, nullptr, nullptr));
  CInstance::Release(pInstance, 0, nullptr, nullptr);
  pMember = slot.p->pFindMember(u"A", nullptr, &slot.error);
  ASSERT_NE(pMember, nullptr) << "names are compared ignoring case; error " << slot.error.nCode;
  // The 9 is written through one member variable and read through another after the first is
  // released. A member that held a copy of the value would fail here.
  SEntry nine;
  nine.e.SetInt32(9);
  EXPECT_TRUE(pMember->bSetPropriete(nine, nullptr, nullptr, 0));
  pMember->Release();
  pMember = slot.p->pFindMember(u"a", nullptr, &slot.error);
  ASSERT_NE(pMember, nullptr);
  EXPECT_EQ(nReadMember(pMember), 9) << "the member is the instance's own storage";
  pMember->Release();
  EXPECT_EQ(pInstance->nObjectCount(), 1) << "the lookups keep no count on the instance";

  // The type and what it holds decide the refusal. Code 36 has its storage inline, so an unknown
  // name gives 2405. An empty slot of code 37 gives 2414 even for the valid name a. Codes 4132 and
  // 111 with nothing stored give 2401, and code 16, which has no members, gives 1150.
  struct {
    CValueType type;
    const char16_t* pszName;
    int32_t nError;
  } refusals[] = {{point.Type(36), u"zz", 2405}, {point.Type(37), u"a", 2414}, {point.Type(4132), u"a", 2401},
                  {CValueType(111, 0), u"a", 2401}, {CValueType(16, 0), u"a", 1150}};
  for (auto& r : refusals) {
    SCOPED_TRACE(r.type.nCode());
    // Each refusal gets a new variable, so the code checked below cannot be left over from the
    // case before.
    SVariable v(r.type);
    EXPECT_EQ(v.p->pFindMember(r.pszName, nullptr, &v.error), nullptr);
    EXPECT_EQ(v.error.nCode, r.nError);
  }
}

TEST(VariableElements, ElementsOfAHeldDynamicArrayAreSetAndReadThroughTheVariable) {
  SVariable array(ArrayType(4130, {3}));
  struct {
    int32_t nIndex;
    // Positions in the array count from 1. The cases take both ends, 1 and 3, and the first index
    // outside on each side, 0 and 4.
    bool bFound;
  } const cases[] = {{1, true}, {3, true}, {0, false}, {4, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nIndex);
    SEntry index, value, read;
    index.e.SetInt32(c.nIndex);
    // The value depends on the index (1 gives 41, 3 gives 43), so a write that landed on the wrong
    // element would be noticed.
    value.e.SetInt32(40 + c.nIndex);
    // A new error object for each case makes a nonzero code below proof of this case's refusal.
    CXError error;
    EXPECT_EQ(array.p->bSetMember(value, index, nullptr, &error), c.bFound);
    EXPECT_EQ(array.p->bGetMember(&read.e, index, nullptr, &error), c.bFound);
    if (c.bFound)
      EXPECT_EQ(read.e.Get<int32_t>(), 40 + c.nIndex);
    else
      EXPECT_NE(error.nCode, 0) << "an index outside the array is reported";
  }

  // A variable that holds no array refuses with the missing-object error.
  CArray* pArray = array.pHeld<CArray>();
  // The pointer is taken out of the storage by hand and put back at the end. Without that the
  // variable would no longer hold the array it was given, and nothing else would refer to it.
  StoreStorage<CArray*>(array.storage.data(), nullptr);
  SEntry index, read;
  index.e.SetInt32(1);
  EXPECT_FALSE(array.p->bGetMember(&read.e, index, nullptr, &array.error));
  EXPECT_EQ(array.error.nCode, 1081);
  StoreStorage<CArray*>(array.storage.data(), pArray);
}

TEST(ValueInterface, TheHeldObjectsInterfaceElseTheVariablesOwn) {
  SClass point(u"Point", 2);
  SVariable text(CValueType(16, 0));
  IElement* pOwn = text.p->pGetElement();
  // The cast matters: the element interface is a base of the variable and may lie at another
  // address within it, so the pointers are compared as the same type.
  EXPECT_EQ(pOwn, static_cast<IElement*>(text.p));
  EXPECT_EQ(text.p->pGetValueElement(), pOwn) << "the second table reaches the same interface";
  // Both calls above handed out a reference, even though they returned the same pointer, so two
  // releases are due.
  pOwn->Release();
  pOwn->Release();

  SVariable structure(point.Type(36));
  // The counter is shared by the whole process, so the test compares with the value found here and
  // not with zero.
  const size_t nBefore = CStructRef::nLiveReferences();
  IElement* pReference = structure.p->pGetElement();
  ASSERT_NE(pReference, nullptr);
  EXPECT_EQ(pReference->nGetElementKind(), kElementKindStructRef);
  EXPECT_EQ(CStructRef::nLiveReferences(), nBefore + 1);
  // This release ends the reference object, since nothing but the caller holds it. The counter
  // falls back to nBefore.
  pReference->Release();
  EXPECT_EQ(CStructRef::nLiveReferences(), nBefore) << "the reference on the structure was the caller's";

  SVariable slot(point.Type(37));
  IElement* pSlotInterface = slot.p->pGetElement();
  EXPECT_EQ(pSlotInterface, static_cast<IElement*>(slot.p)) << "an instance of a language class has no element";
  // EXPECT_EQ lets the test go on after a mismatch, so a null result has to be skipped here.
  if (pSlotInterface) pSlotInterface->Release();
}

// A collection of three integers whose element indices are their
// positions; it counts its references.
class CThreeIntegers final : public ICollectionObject {
 public:
  // The count starts at 0 and Release deletes nothing, because the tests keep these collections on
  // the stack. A count back at 0 means that every reference taken was returned.
  void AddRef() noexcept override { ++nRefs; }
  void Release() noexcept override { --nRefs; }
  // Elements 0 to 2 are their own positions. Any other index, such as 3 or -1, fills the error and
  // answers -1, which must not be passed on to the two element functions.
  int32_t nPosition(int32_t nElement, CXError* pError) noexcept override {
    if (nElement >= 0 && nElement < 3) return nElement;
    SetVmError(pError, kErrNoDescription, u"element");
    return -1;
  }
  // The position is used unchecked as an array index, so it has to be one that nPosition accepted.
  bool bSetElement(int32_t nPosition, const CStackEntry& value, CExecContext*, CXError*) noexcept override {
    values[nPosition] = value.Get<int32_t>();
    return true;
  }
  bool bGetElement(int32_t nPosition, CStackEntry* pOut, CExecContext*, CXError*) noexcept override {
    pOut->SetInt32(values[nPosition]);
    return true;
  }
  // Three different starting values let a read show which element it reached.
  int32_t values[3] = {10, 20, 30};
  int32_t nRefs = 0;
};

}  // namespace

// One index names the collection's element that the variable sets and
// reads; the element is a variable of its own that shares the collection.
TEST(VariableMembers, OneIndexNamesACollectionsElement) {
  for (const uint16_t nCode : {uint16_t(kCodeCollection), uint16_t(kCodeCollectionPosition),
                               uint16_t(kCodeCollectionElement)}) {
    SCOPED_TRACE(nCode);
    // The collection is declared outside the inner block so that it outlives the variable and its
    // count can be checked afterwards.
    CThreeIntegers collection;
    {
      SVariable v{CValueType(nCode, 0)};
      // Storing the raw pointer counts nothing. The reference is added by hand because the
      // variable gives one back when its storage is freed.
      collection.AddRef();
      StoreStorage<ICollectionObject*>(v.storage.data(), &collection);
      SEntry index, value;
      // Indices of this collection count from 0, unlike those of the arrays above: nPosition
      // passes 2 through unchanged, so the 7 lands in values[2].
      index.e.SetInt32(2);
      value.e.SetInt32(7);
      ASSERT_TRUE(v.p->bSetMember(value, index, nullptr, &v.error)) << v.error.nCode;
      EXPECT_EQ(collection.values[2], 7);
      SEntry read;
      index.e.SetInt32(0);
      ASSERT_TRUE(v.p->bGetMember(&read.e, index, nullptr, &v.error)) << v.error.nCode;
      EXPECT_EQ(read.e.Get<int32_t>(), 10);

      index.e.SetInt32(1);
      // The element view is released before the count is read. A count other than 1 would mean the
      // view had kept or dropped a reference of the collection.
      IVariable* pElement = v.p->pGetSubElement(index, nullptr, &v.error);
      ASSERT_NE(pElement, nullptr) << v.error.nCode;
      EXPECT_EQ(nReadMember(pElement), 20);
      pElement->Release();
      EXPECT_EQ(collection.nRefs, 1) << "the element leaves the collection to its variable";

      // nPosition refuses 3 with -1, and the variable's read must fail with 1081 without reaching
      // bGetElement, which would read past values.
      index.e.SetInt32(3);
      EXPECT_FALSE(v.p->bGetMember(&read.e, index, nullptr, &v.error)) << "one past the last";
      EXPECT_EQ(v.error.nCode, 1081u);
      SEntry text;
      text.e.SetEmpty();
      EXPECT_EQ(v.p->pGetSubElement(text, nullptr, &v.error), nullptr) << "an entry that is no index";
      EXPECT_EQ(v.error.nCode, 1150u);
    }
    EXPECT_EQ(collection.nRefs, 0) << "the variable's reference goes with its storage";
  }
}

// An element view shares its variable's storage: kept after the variable
// was released (a local whose frame has gone), it still reads the element,
// and the variable, its block and what it holds go with the view.
TEST(VariableMembers, AnElementViewKeepsItsVariable) {
  CThreeIntegers collection;
  // The collection counts from 0, so index 1 reads 20. The array counts from 1, so index 2 is the
  // second int32, at byte 4, where the 7 is stored.
  struct {
    CValueType type;
    int32_t nIndex;
    int32_t nExpected;
  } cases[] = {{CValueType(kCodeCollection, 0), 1, 20}, {ArrayType(34, {3}), 2, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type.nCode());
    // The block comes zeroed from the heap because the variable is to own it and may outlive this
    // iteration's use of it.
    void* pBlock = std::calloc(1, c.type.nStorageSize() + 8);
    CVariable* pLocal = pAllocVariable(c.type, pBlock, nullptr, 0);
    CXError error;
    ASSERT_EQ(pLocal->bInitVariable(0, nullptr, &error), 1);
    // From here on the block belongs to the variable, so the test must not free it. The value is
    // stored afterwards through pBlock, which stays valid as long as the variable does.
    pLocal->TakeStorageBlock();
    if (c.type.nCode() == kCodeCollection) {
      // This is the one reference that the variable has to return when it ends. The final check of
      // 0 fails if the view did not let the variable go.
      collection.AddRef();
      StoreStorage<ICollectionObject*>(pBlock, &collection);
    } else {
      StoreStorage<int32_t>(static_cast<uint8_t*>(pBlock) + 4, 7);
    }
    SEntry index;
    index.e.SetInt32(c.nIndex);
    IVariable* pView = pLocal->pGetSubElement(index, nullptr, &error);
    ASSERT_NE(pView, nullptr) << error.nCode;
    // The test gives up its only reference and must not use pLocal again. The variable now lives
    // through the view.
    pLocal->Release();
    EXPECT_EQ(nReadMember(pView), c.nExpected);
    pView->Release();
  }
  EXPECT_EQ(collection.nRefs, 0) << "the collection went with the variable";
  // The types are released after the loop because each variable was built from the entry in this
  // table.
  for (auto& c : cases) c.type.Release();
}

// A property of a variable and a copy of it share its storage: each keeps
// the variable, so reading one after the variable was let go reads its
// value (freed storage before).
TEST(VariableMembers, APropertyAndACopyKeepTheirVariable) {
  // Lambdas without captures convert to plain function pointers, so each case can carry its own
  // way of taking the property.
  struct {
    const char* what;
    IVariable* (*take)(CVariable* p);
  } cases[] = {
      {"a property", [](CVariable* p) -> IVariable* { return p->pGetProperty(kPartDay, nullptr); }},
      {"a copy", [](CVariable* p) -> IVariable* {
         // The copy is released before its property is returned, so the property alone has to keep
         // the storage reachable.
         IVariable* pCopy = p->pDuplicate();
         IVariable* pDay = pCopy->pGetProperty(kPartDay, nullptr);
         pCopy->Release();
         return pDay;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CValueType type(26, 0);
    void* pBlock = std::calloc(1, type.nStorageSize());
    CVariable* pLocal = pAllocVariable(type, pBlock, nullptr, 0);
    ASSERT_EQ(pLocal->bInitVariable(0, nullptr, nullptr), 1);
    pLocal->TakeStorageBlock();
    // The bytes are day, month and year with the low byte first: 15, 3 and 0x07E8, which is 2024.
    // Reading the day part must give 15.
    const uint8_t fifteenthOfMarch2024[4] = {15, 3, 0xE8, 0x07};
    std::memcpy(pBlock, fifteenthOfMarch2024, sizeof fifteenthOfMarch2024);
    IVariable* pDay = c.take(pLocal);
    ASSERT_NE(pDay, nullptr);
    // Release returns the count that remains. One means that the property still holds the
    // variable, and that the copy in the second case left nothing behind.
    EXPECT_EQ(pLocal->Release(), 1) << "only what was taken holds it";
    EXPECT_EQ(nReadMember(pDay), 15);
    pDay->Release();
  }
}

// A variable built in its holder's block (a frame's local) goes with the
// block whatever its count: a view of one kept after the block has gone
// touches nothing of it when it is released.
TEST(VariableMembers, AViewOfAVariableInItsHoldersBlockGoesWithoutIt) {
  CValueType type = ArrayType(34, {3});
  const uint32_t nStorage = type.nStorageSize();
  // One allocation holds the variable object and, directly behind it, its storage. Both vanish
  // with a single free.
  auto* pBlock = static_cast<uint8_t*>(std::calloc(1, sizeof(CEmbeddedFullVariable) + nStorage));
  uint8_t* pStorage = pBlock + sizeof(CEmbeddedFullVariable);
  CVariable* pLocal = new (pBlock) CEmbeddedFullVariable(0, type, pStorage, nullptr);
  // The variable goes on using its type after this, so it relies on a hold of its own and not on
  // the test's.
  type.Release();
  CXError error;
  ASSERT_EQ(pLocal->bInitVariable(0, nullptr, &error), 1);
  // Element 2 of an int32 array counted from 1 starts at (2 - 1) * 4 = 4 bytes.
  StoreStorage<int32_t>(pStorage + 4, 7);
  SEntry index;
  index.e.SetInt32(2);
  IVariable* pView = pLocal->pGetSubElement(index, nullptr, &error);
  ASSERT_NE(pView, nullptr) << error.nCode;
  EXPECT_EQ(nReadMember(pView), 7);
  // The frame ends: its variables are freed and released, then its block.
  pLocal->FreeVariableStorage();
  pLocal->Release();
  std::free(pBlock);
  // The variable's memory is already freed, so the release may use only what the view itself owns.
  // Reading through pView here would touch freed storage.
  pView->Release();
}
