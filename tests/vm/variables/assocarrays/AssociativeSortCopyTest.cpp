/*
 * Checks sorting, copying and storing of associative arrays. A sort changes the order in which
 * entries are walked while lookups by key keep working, and ties are settled by the other half of
 * the pair: by key when sorting by value, by value when sorting by key. Copies are independent of
 * their source and need a target of the same description. Storing an array in a value shares it or
 * copies it depending on its reference count, so those checks rely on the exact order of the
 * calls.
 */
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "tests/vm/variables/assocarrays/AssocTestSupport.h"
#include "vm/variables/assocarrays/AssociativeErrors.h"

namespace {

class AssociativeSortCopyTest : public ::testing::Test {
 protected:
  CExecContext m_context;
};

TEST_F(AssociativeSortCopyTest, SortsRebuildOnlyTheOrder) {
  CAssociativeArray* pArray = pMakeArray(kTypeInt32, kTypeString);
  const struct {
    const char16_t* key;
    int32_t value;
  } pairs[] = {{u"d", 2}, {u"b", 1}, {u"c", 2}, {u"a", 3}};
  for (const auto& p : pairs) ASSERT_TRUE(bPut(*pArray, TextKey(p.key), IntEntry(p.value), &m_context));
  ASSERT_TRUE(pArray->bSortByValue(true, 0, &m_context, nullptr));
  EXPECT_EQ(KeysInOrder(*pArray), u"b,c,d,a");  // equal values ordered by key
  // Descending turns the ties round as well: "d" and "c" both hold 2, and "d" now comes first.
  ASSERT_TRUE(pArray->bSortByValue(false, 0, &m_context, nullptr));
  EXPECT_EQ(KeysInOrder(*pArray), u"a,d,c,b");
  ASSERT_TRUE(pArray->bSortByKey(true, 0, &m_context));
  EXPECT_EQ(KeysInOrder(*pArray), u"a,b,c,d");
  ASSERT_TRUE(pArray->bSortByKey(false, 0, &m_context));
  EXPECT_EQ(KeysInOrder(*pArray), u"d,c,b,a");
  for (const auto& p : pairs) EXPECT_EQ(nGetInt(*pArray, TextKey(p.key), &m_context), p.value);
  // Through the collection interface.
  IArrayFunctions* pFunctions = pArray->pGetArrayFunctions();
  SSortRequest request;
  // A request left at its defaults sorts by key, ascending.
  EXPECT_EQ(pFunctions->nSortByKey(request, &m_context, nullptr), kCollectionDone);
  EXPECT_EQ(KeysInOrder(*pArray), u"a,b,c,d");
  EXPECT_EQ(pFunctions->nSortByCriteria(request, &m_context, nullptr), kCollectionNotSupported);
  pFunctions->Release();
  pArray->Release();

  CAssociativeArray* pOne = pMakeArray(kTypeInt32, kTypeString);
  ASSERT_TRUE(bPut(*pOne, TextKey(u"x"), IntEntry(1), &m_context));
  EXPECT_TRUE(pOne->bSortByValue(true, 0, &m_context, nullptr));
  EXPECT_EQ(KeysInOrder(*pOne), u"x");
  pOne->Release();
}

TEST_F(AssociativeSortCopyTest, SortsEqualElementsStably) {
  CAssociativeArray* pArray = pMakeArray(kTypeInt32, kTypeInt32, kAssocDuplicateKeys);
  for (int32_t v : {7, 8, 9}) ASSERT_TRUE(bPut(*pArray, IntKey(1), IntEntry(v), &m_context));
  ASSERT_TRUE(bPut(*pArray, IntKey(0), IntEntry(5), &m_context));
  // The values went in as 7, 8, 9 under key 1 and come out as 9, 8, 7, followed by the 5 of key 0.
  ASSERT_TRUE(pArray->bSortByKey(false, 0, &m_context));  // same keys: by value, descending
  CStackEntry out;
  std::u16string values;
  // The link to the next entry is stored plus one, so 0 marks the end and becomes -1 here, which
  // stops the loop.
  for (int32_t i = pArray->nFirst(); i >= 0; i = int32_t(pArray->pEntry(i)->nOrderNext) - 1)
    values += char16_t(u'0' + *reinterpret_cast<int32_t*>(pArray->pEntry(i)->pSlot()));
  EXPECT_EQ(values, u"9875");
  pArray->Release();
}

TEST_F(AssociativeSortCopyTest, CopyAndSelfAssignment) {
  CAssociativeArray* pArray = pMakeArray(kTypeString, kTypeInt32);
  for (int32_t k = 0; k < 20; ++k) ASSERT_TRUE(bPut(*pArray, IntKey(k), TextEntry(u"text"), &m_context));
  // Source and target are the same object, so emptying the target before copying would lose all 20
  // elements.
  ASSERT_TRUE(pArray->bCopyFrom(*pArray, u"t", &m_context, nullptr));
  EXPECT_EQ(pArray->nCount(), 20u);
  // Builds an entry that denotes the array itself, by changing the type code of an empty list
  // entry and putting the pointer in.
  CStackEntry self = ListEntry(nullptr, 0);
  self.m_type.SetCode(kVtArray);
  self.Put(pArray);
  ASSERT_TRUE(pArray->bAssignFrom(self, u"t", &m_context, nullptr));
  EXPECT_EQ(pArray->nCount(), 20u);

  CAssociativeArray* pCopy = pArray->pClone(-1);
  ASSERT_TRUE(pCopy->bInitialise(nullptr));
  ASSERT_TRUE(pCopy->bCopyFrom(*pArray, u"t", &m_context, nullptr));
  EXPECT_EQ(KeysInOrder(*pCopy), KeysInOrder(*pArray));
  ASSERT_TRUE(bPut(*pCopy, IntKey(3), TextEntry(u"other"), &m_context));
  CStackEntry value;
  ASSERT_TRUE(pArray->bGetValue(&value, IntKey(3), &m_context, nullptr));
  CRefString text;
  value.nToRefString(&text, 0);
  EXPECT_EQ(std::u16string(text.pszGet()), u"text");
  value.Clear(&m_context);

  CAssociativeArray* pOther = pMakeArray(kTypeString, kTypeString);
  CXError error;
  // Both arrays hold texts, but this one has text keys and the source integer keys, which is
  // enough for a refusal.
  EXPECT_FALSE(pOther->bCopyFrom(*pArray, u"t", &m_context, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrAssocDifferentDescription));
  pOther->Release();
  pCopy->Release();
  pArray->Release();
}

TEST_F(AssociativeSortCopyTest, StoringSharesASingleReferenceAndCopiesOtherwise) {
  CAssociativeArray* pArray = pMakeArray(kTypeInt32, kTypeInt32);
  ASSERT_TRUE(bPut(*pArray, IntKey(1), IntEntry(1), &m_context));
  {
    CTypedValue shared;
    // The test is the only holder at this point, so the value takes the array itself and the count
    // goes from 1 to 2.
    ASSERT_TRUE(pArray->bStoreInValue(&shared, &m_context, nullptr));
    EXPECT_EQ(shared.nType(), kTypeElementRef);
    EXPECT_EQ(CAssociativeArray::pFromValue(shared), pArray);
    EXPECT_EQ(pArray->nRefCount(), 2);

    CTypedValue copied;  // now held twice: a private copy is stored
    ASSERT_TRUE(pArray->bStoreInValue(&copied, &m_context, nullptr));
    CAssociativeArray* pCopy = CAssociativeArray::pFromValue(copied);
    ASSERT_NE(pCopy, pArray);
    EXPECT_EQ(pCopy->nRefCount(), 1);
    // Writing 42 to the copy must leave the 1 in the original, which shows the two share no
    // element.
    ASSERT_TRUE(bPut(*pCopy, IntKey(1), IntEntry(42), &m_context));
    EXPECT_EQ(nGetInt(*pArray, IntKey(1), &m_context), 1);
    EXPECT_EQ(pCopy->nGetKind(), kVariableKindSequence);
    EXPECT_EQ(pCopy->nGetTypeCode(&m_context), kVtArray);
    IElement* pElement = pCopy->pGetElement();
    IVariable* pVariable = pElement->piGetVariable();
    EXPECT_EQ(pVariable->pGetAssocArrayObject(), pCopy);
    EXPECT_EQ(pElement->nGetElementKind(), kElementKindAssociativeArray);
    pVariable->Release();
    pElement->Release();
  }
  // Both values ended with the block above, and the shared one gave back its hold, leaving the one
  // of this test.
  EXPECT_EQ(pArray->nRefCount(), 1);
  pArray->Release();
}

}  // namespace
