// Structure references that outlive the structure they point into, and
// structure references handed to typed values.
#include <gtest/gtest.h>

#include <thread>
#include <utility>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/state/SingleThreadMode.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayElementObjects.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

const CValueType kText(16, 0);

// Point: an integer n at 0 and a wide string s at 4.
class StructRefLifetime : public ::testing::Test {
 protected:
  void SetUp() override {
    testclasses::AddVariable(pClass, u"n", 0);
    testclasses::AddVariable(pClass, u"s", 4)->type.SetCode(16);
    testclasses::Finish(pClass);
    held.SetDescription(pClass);
    text.nAssignWideZ(u"kept");
  }
  void TearDown() override {
    held.Release();
    testclasses::Free({pClass});
  }

  // A structure whose members hold 7 and "kept" (one more count on the text).
  CStructInstance* pNewPoint() {
    CStructInstance* pStructure = CStructInstance::pNew(pClass);
    StoreStorage<int32_t>(pStructure->pData(), 7);
    char* pHandle = text.pText();
    EXPECT_TRUE(bCopyStorage(pStructure->pData() + 4, &pHandle, kText, 0, u"", &context, &error));
    return pStructure;
  }
  std::u16string TextAt(uint8_t* p) {
    CStackEntry value;
    EXPECT_TRUE(bReadFromStorage(&value, p, kText, nullptr, &context, &error));
    CRefString read;
    value.nToRefString(&read, 0);
    value.Clear(&context);
    return read.pszGet() ? read.pszGet() : u"";
  }

  CClassDescription* pClass = testclasses::NewClass(u"Point");
  CValueType held{kVtDynamicStructure, 0};
  CRefString text;
  CExecContext context;
  CXError error;
};

// The element object of a structure held by an array element keeps working
// on its own copy once the structure is gone, however it goes.
TEST_F(StructRefLifetime, ElementObjectOutlivesItsStructure) {
  const struct {
    const char* name;
    bool bReleaseArray;
  } cases[] = {{"row cut by redimensioning", false}, {"array released", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CArray* pArray = pNewArray(kArrayWorkingCopy, held);
    const int32_t nTwo = 2, nOne = 1;
    ASSERT_TRUE(pArray->bInitDimensions(1, &nTwo, kArrayWorkingCopy, nullptr, &context, &error));
    StoreStorage(pArray->pElementAtLinear(1), pNewPoint());
    IVariable* pObject = pElementVariable(held, pArray->pElementAtLinear(1), pArray, &error);
    ASSERT_NE(pObject, nullptr);
    ASSERT_EQ(pObject->nGetKind(), kVariableKindStructRef);
    auto* pReference = static_cast<CStructRef*>(pObject);
    EXPECT_FALSE(pReference->bOwnsData());

    if (c.bReleaseArray) {
      pArray->Release(&context);
      pArray = nullptr;
    } else {
      ASSERT_TRUE(pArray->bRedimension(1, &nOne, &context, &error));
    }
    ASSERT_TRUE(pReference->bOwnsData());
    ASSERT_NE(pReference->pData(), nullptr);
    EXPECT_EQ(LoadStorage<int32_t>(pReference->pData()), 7);
    EXPECT_EQ(TextAt(pReference->pData() + 4), u"kept");
    EXPECT_EQ(text.nRefCount(), 2) << "the member moved, it was not copied";

    IVariable* pMember = CStructRef::pGetMember(pReference, u"s", &context, &error);
    ASSERT_NE(pMember, nullptr);
    CRefString newText;
    newText.nAssignWideZ(u"written");
    CStackEntry written;
    written.SetString(newText);
    EXPECT_TRUE(pMember->bSetPropriete(written, &context, &error, 0));
    written.Clear(&context);
    pMember->Release();
    EXPECT_EQ(TextAt(pReference->pData() + 4), u"written");
    EXPECT_EQ(text.nRefCount(), 1);

    pObject->Release();
    if (pArray) pArray->Release(&context);
  }
}

TEST_F(StructRefLifetime, ReleasedStructureFreesItsMembers) {
  ReleaseStructureInstance(pNewPoint(), &context);
  EXPECT_EQ(text.nRefCount(), 1);
}

// Points nested in a structure, one first (at the structure's own address)
// and one after it: each is found as its own reference, not the enclosing
// one. When the structure goes, its reference (if any) takes the bytes over
// and the nested references follow their members into its block; when that
// reference goes too, each nested one takes its own members over (the
// address sanitizer sees a reference left in a freed block).
TEST_F(StructRefLifetime, NestedStructuresAreFoundAndKeptAsTheirOwn) {
  CClassDescription* pOuter = testclasses::NewClass(u"Outer");
  for (const auto& [pszName, nOffset] : {std::pair{u"first", 0u}, std::pair{u"second", 8u}}) {
    CVariableEntry* pEntry = testclasses::AddVariable(pOuter, pszName, nOffset);
    pEntry->type = CValueType(kVtStructure, 0);
    pEntry->type.SetDescription(pClass);
  }
  pOuter->m_nInstanceSize = pOuter->m_nBasePartSize + 16;
  testclasses::Finish(pOuter);
  const size_t nBefore = CStructRef::nLiveReferences();
  for (const bool bEnclosingReference : {true, false}) {
    SCOPED_TRACE(bEnclosingReference ? "enclosing structure referenced" : "nested ones only");
    CStructInstance* pStructure = CStructInstance::pNew(pOuter);
    ASSERT_NE(pStructure, nullptr);
    uint8_t* pData = pStructure->pData();
    StoreStorage<int32_t>(pData, 7);
    char* pHandle = text.pText();
    ASSERT_TRUE(bCopyStorage(pData + 4, &pHandle, kText, 0, u"", &context, &error));
    StoreStorage<int32_t>(pData + 8, 9);
    CStructRef* pEnclosing = bEnclosingReference ? CStructRef::pFind(pData, pOuter) : nullptr;
    CStructRef* pFirst = CStructRef::pFind(pData, pClass);
    CStructRef* pSecond = CStructRef::pFind(pData + 8, pClass);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_NE(pFirst, pEnclosing);
    EXPECT_EQ(pFirst->pDescription(), pClass);
    CStructRef* pAgain = CStructRef::pFind(pData, pClass);
    EXPECT_EQ(pAgain, pFirst) << "one reference per block and description";
    pAgain->Release(nullptr);
    if (pEnclosing) {
      pAgain = CStructRef::pFind(pData, pOuter);
      EXPECT_EQ(pAgain, pEnclosing);
      pAgain->Release(nullptr);
    }
    EXPECT_EQ(CStructRef::nLiveReferences(), nBefore + (bEnclosingReference ? 3 : 2));

    ReleaseStructureInstance(pStructure, &context);
    if (pEnclosing) {
      ASSERT_TRUE(pEnclosing->bOwnsData());
      EXPECT_FALSE(pFirst->bOwnsData());
      EXPECT_EQ(pFirst->pData(), pEnclosing->pData()) << "the nested reference followed its members";
      EXPECT_EQ(pSecond->pData(), pEnclosing->pData() + 8);
      EXPECT_EQ(LoadStorage<int32_t>(pSecond->pData()), 9);
      pEnclosing->Release(nullptr);
    }
    ASSERT_TRUE(pFirst->bOwnsData());
    ASSERT_TRUE(pSecond->bOwnsData());
    EXPECT_EQ(LoadStorage<int32_t>(pFirst->pData()), 7);
    EXPECT_EQ(TextAt(pFirst->pData() + 4), u"kept");
    EXPECT_EQ(LoadStorage<int32_t>(pSecond->pData()), 9);
    EXPECT_EQ(text.nRefCount(), 2) << "the members moved, they were not copied";
    pFirst->Release(nullptr);
    pSecond->Release(nullptr);
    EXPECT_EQ(text.nRefCount(), 1);
    EXPECT_EQ(CStructRef::nLiveReferences(), nBefore);
  }
  testclasses::Free({pOuter});
}

// Copy-on-share: a reference held once goes into the value itself, a shared
// one as a private copy, none as null.
TEST_F(StructRefLifetime, StoreInTypedValue) {
  CMemberScope* pScope = pClass;
  const struct {
    const char* name;
    int nHolders;
  } cases[] = {{"held once", 1}, {"shared", 2}, {"none", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CStructRef* pReference = c.nHolders ? CStructRef::pNewOwned(pScope, &context, &error) : nullptr;
    if (pReference) StoreStorage<int32_t>(pReference->pData(), 5);
    if (c.nHolders == 2) pReference->AddRef();
    {
      CTypedValue value;
      ASSERT_TRUE(CStructRef::bStoreInTypedValue(pReference, &value, &context, &error));
      IElement* pElement = pElementInTypedValue(value);
      if (!pReference) {
        EXPECT_EQ(pElement, nullptr);
        EXPECT_TRUE(value.nType() & kTypeNullBit);
        continue;
      }
      ASSERT_NE(pElement, nullptr);
      ASSERT_EQ(pElement->nGetElementKind(), kElementKindStructRef);
      auto* pStored = static_cast<CStructRef*>(pElement);
      EXPECT_EQ(LoadStorage<int32_t>(pStored->pData()), 5);
      if (c.nHolders == 1) {
        EXPECT_EQ(pStored, pReference);
        EXPECT_EQ(pReference->nRefCount(), 2);
      } else {
        EXPECT_NE(pStored, pReference);
        EXPECT_NE(pStored->pData(), pReference->pData());
        EXPECT_EQ(pStored->nRefCount(), 1);
        EXPECT_EQ(pReference->nRefCount(), 2);
      }
    }
    EXPECT_EQ(pReference->nRefCount(), c.nHolders);
    for (int i = 0; i < c.nHolders; ++i) pReference->Release(&context);
  }
}

// Stored structures read as typed values hold their reference: an inline
// structure (36) and a structure held by reference (4132), which the value
// keeps alive past the structure, each in storage and in stack form.
TEST_F(StructRefLifetime, StoredStructureAsTypedValue) {
  CValueType inlineType(kVtStructure, 0);
  inlineType.SetDescription(pClass);
  uint8_t block[8] = {};
  StoreStorage<int32_t>(block, 3);
  uint8_t* pBlock = block;
  CStructInstance* pStructure = pNewPoint();
  CStructRef* pOwned = CStructRef::pNewOwned(pClass, &context, &error);
  StoreStorage<int32_t>(pOwned->pData(), 9);
  const struct {
    const CValueType* type;
    const void* storage;
    uint32_t mode;
    int32_t n;
  } cases[] = {{&inlineType, block, 0, 3},
               {&inlineType, &pBlock, kStorageStackForm, 3},
               {&held, &pStructure, 0, 7},
               {&held, &pOwned, kStorageStackForm, 9}};
  for (const auto& c : cases) {
    CTypedValue value;
    ASSERT_TRUE(bTypedValueFromStorage(c.storage, *c.type, &value, c.mode));
    IElement* pElement = pElementInTypedValue(value);
    ASSERT_NE(pElement, nullptr);
    ASSERT_EQ(pElement->nGetElementKind(), kElementKindStructRef);
    auto* pReference = static_cast<CStructRef*>(pElement);
    if (c.storage == &pStructure) ReleaseStructureInstance(pStructure, &context);
    if (c.storage == &pOwned) EXPECT_EQ(pReference, pOwned) << "held once: shared";
    EXPECT_EQ(LoadStorage<int32_t>(pReference->pData()), c.n);
  }
  CStructInstance* pNone = nullptr;
  CTypedValue none;
  ASSERT_TRUE(bTypedValueFromStorage(&pNone, held, &none, 0));
  EXPECT_TRUE(none.nType() & kTypeNullBit);
  pOwned->Release(&context);
  inlineType.Release();
}

// Two threads take and drop the reference of one block over and over: a
// reference whose count reached 0 is never handed out again while its
// destruction waits for the table (AddressSanitizer sees any use after its
// end), and the table is empty at the end.
TEST(StructRefTable, DyingReferenceIsNeverHandedOut) {
  CClassDescription* pClass = testclasses::NewClass(u"Cell");
  testclasses::AddVariable(pClass, u"n", 0);
  testclasses::Finish(pClass);
  const bool bWasSingle = gbSingleThread.exchange(false);
  alignas(8) uint8_t block[8] = {};
  const size_t nBefore = CStructRef::nLiveReferences();
  auto churn = [&] {
    for (int i = 0; i < 20000; ++i) {
      CStructRef* pReference = CStructRef::pFind(block, pClass);
      ASSERT_NE(pReference, nullptr);
      EXPECT_EQ(pReference->pData(), block);
      pReference->Release(nullptr);
    }
  };
  std::thread first(churn), second(churn);
  first.join();
  second.join();
  EXPECT_EQ(CStructRef::nLiveReferences(), nBefore);
  gbSingleThread.store(bWasSingle);
  testclasses::Free({pClass});
}

}  // namespace
