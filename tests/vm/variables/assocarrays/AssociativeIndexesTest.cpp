/*
 * Checks how a list of indexes picks an element of an associative array by three routes: the
 * functions nGetByIndexes and nSetByIndexes, a variable holding the array, and an element
 * reference object. The list gives the key first and, for an array that takes duplicate keys, an
 * occurrence counted from 1 second. Through the functions and the element reference, reading an
 * absent key yields the default value and leaves the count alone, while writing adds the key. Text
 * keys, arrays and references are given back by hand, so a test that takes one more must also let
 * it go.
 */
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "tests/vm/variables/assocarrays/AssocTestSupport.h"
#include "vm/variables/assocarrays/AssociativeErrors.h"
#include "vm/variables/assocarrays/AssociativeElementRef.h"
#include "vm/variables/assocarrays/AssociativeIndexes.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

class AssociativeIndexesTest : public ::testing::Test {
 protected:
  CExecContext m_context;
};

TEST_F(AssociativeIndexesTest, ReadingAnAbsentKeyAddsNothingWritingAddsIt) {
  CAssociativeArray* pArray = pMakeArray(kTypeInt32, kTypeString);
  CStackEntry key = TextEntry(u"k");
  // The list is given the address of the key, not the key itself, so the key is cleared only after
  // the last call that uses the list.
  const SIndexList list{1, &key, 0, nullptr};
  CStackEntry out{};
  // An absent key is no failure here: the read still answers kIndexesDesignate and gives 0, the
  // default of a 4-byte integer.
  ASSERT_EQ(nGetByIndexes(*pArray, &out, list, &m_context, nullptr), kIndexesDesignate);
  EXPECT_EQ(out.Get<int32_t>(), 0);
  EXPECT_EQ(pArray->nCount(), 0u);
  ASSERT_EQ(nSetByIndexes(*pArray, IntEntry(5), list, &m_context, nullptr), kIndexesDesignate);
  ASSERT_EQ(nGetByIndexes(*pArray, &out, list, &m_context, nullptr), kIndexesDesignate);
  EXPECT_EQ(out.Get<int32_t>(), 5);
  EXPECT_EQ(pArray->nCount(), 1u);
  key.Clear(&m_context);
  pArray->Release();
}

// A read hands out a reference of the stored text; clearing what was read
// gives it back, and the array gives back its own when it goes.
TEST_F(AssociativeIndexesTest, ReadsGiveBackTheReferencesTheyTake) {
  CAssociativeArray* pArray = pMakeArray(kTypeString, kTypeString);
  CRefString text;
  text.nAssignWideZ(u"stored");
  CStackEntry value;
  // The entry is never cleared, yet the closing check expects a count of 1, so it must not count
  // as a holder of the text.
  value.SetString(text);
  ASSERT_TRUE(bPut(*pArray, TextKey(u"k"), value, &m_context));
  // Taken once the array has its copy of the reference, so each read below has to return to this
  // number and not to 1.
  const int32_t nStored = text.nRefCount();
  CStackEntry key = TextEntry(u"k");
  const SIndexList list{1, &key, 0, nullptr};
  // The second round reads the text again after a first result was cleared, which also shows a
  // clear that gives back too much.
  for (int i = 0; i < 2; ++i) {
    CStackEntry out{};
    ASSERT_EQ(nGetByIndexes(*pArray, &out, list, &m_context, nullptr), kIndexesDesignate);
    EXPECT_EQ(std::u16string(static_cast<const CRefString*>(out.pValue())->pszGet()), u"stored");
    out.Clear(&m_context);
    EXPECT_EQ(text.nRefCount(), nStored) << "read " << i;
  }
  key.Clear(&m_context);
  pArray->Release();
  EXPECT_EQ(text.nRefCount(), 1);
}

TEST_F(AssociativeIndexesTest, OccurrenceIndexes) {
  CAssociativeArray* pArray = pMakeArray(kTypeInt32, kTypeInt32, kAssocDuplicateKeys);
  ASSERT_TRUE(bPut(*pArray, IntKey(4), IntEntry(10), &m_context));
  ASSERT_TRUE(bPut(*pArray, IntKey(4), IntEntry(20), &m_context));
  // Key 4, occurrence 2: the values were put in as 10 then 20, so this names the 20.
  const CStackEntry indexes[2] = {IntEntry(4), IntEntry(2)};
  CStackEntry out{};
  ASSERT_EQ(nGetByIndexes(*pArray, &out, SIndexList{2, indexes, 0, nullptr}, &m_context, nullptr), kIndexesDesignate);
  EXPECT_EQ(out.Get<int32_t>(), 20);
  ASSERT_EQ(nSetByIndexes(*pArray, IntEntry(21), SIndexList{2, indexes, 0, nullptr}, &m_context, nullptr),
            kIndexesDesignate);
  // The write replaced 20 by 21 in the entry it named; a third entry for key 4 would make this 3.
  EXPECT_EQ(pArray->nCount(), 2u);
  // Constants stand for the occurrence when there are two of them.
  const int32_t constants[2] = {0, 3};
  CXError beyond;
  // The constant 3 takes the place of the index 2, and key 4 has just two entries, so the read
  // fails and names the occurrence as the cause.
  EXPECT_EQ(nGetByIndexes(*pArray, &out, SIndexList{2, indexes, 2, constants}, &m_context, &beyond), kIndexesFailed);
  EXPECT_EQ(beyond.nCode, int32_t(kErrAssocOccurrenceBeyond));
  // Three indexes: the third applies to the element.
  const CStackEntry three[3] = {IntEntry(4), IntEntry(1), IntEntry(1)};
  CTypedValue key;
  int32_t nOccurrence = 0;
  // The occurrence is given from 1 but parsed to a position from 0, so the index 1 comes out as 0.
  // The index left over makes the answer kIndexesGoFurther.
  EXPECT_EQ(nParseIndexes(*pArray, SIndexList{3, three, 0, nullptr}, &key, nullptr, &nOccurrence, &m_context, nullptr),
            kIndexesGoFurther);
  EXPECT_EQ(nOccurrence, 0);
  pArray->Release();

  CAssociativeArray* pUnique = pMakeArray(kTypeInt32, kTypeInt32);
  ASSERT_TRUE(bPut(*pUnique, IntKey(4), IntEntry(1), &m_context));
  CXError unique;
  // Key 4 is present, yet the same two indexes fail: without duplicate keys an array refuses an
  // occurrence index, and with an error of its own.
  EXPECT_EQ(nGetByIndexes(*pUnique, &out, SIndexList{2, indexes, 0, nullptr}, &m_context, &unique), kIndexesFailed);
  EXPECT_EQ(unique.nCode, int32_t(kErrAssocNoOccurrences));
  pUnique->Release();
}

// A variable holding the array names its elements by key: a write adds
// the key, a read finds it; a variable holding none refuses with 1081.
TEST_F(AssociativeIndexesTest, AVariableOfTheArrayReachesItsElementsByKey) {
  CAssociativeArray* pArray = pMakeArray(kTypeInt32, kTypeString);
  // The slot stores a pointer to the array, hence the alignment to 8 bytes.
  alignas(8) uint8_t storage[16] = {};
  StoreStorage<CAssociativeArray*>(storage, pArray);
  CVariable* pVariable = pAllocVariable(CValueType(kVtArray, 0), storage, nullptr, 0);
  ASSERT_NE(pVariable, nullptr);
  // The slot is a local of this test and the test releases the array itself, so the variable is
  // flagged as not owning what it points to.
  pVariable->m_nFlags |= kVarStorageReady | kVarNotOwned;
  CStackEntry key = TextEntry(u"n");
  ASSERT_TRUE(pVariable->bSetMember(IntEntry(5), key, &m_context, nullptr));
  EXPECT_EQ(nGetInt(*pArray, TextKey(u"n"), &m_context), 5);
  CStackEntry out{};
  ASSERT_TRUE(pVariable->bGetMember(&out, key, &m_context, nullptr));
  EXPECT_EQ(out.Get<int32_t>(), 5);
  EXPECT_EQ(pArray->nCount(), 1u);

  // Only the slot is emptied. The array lives on through pArray and is released at the end, so the
  // same variable can be tried again without one.
  StoreStorage<CAssociativeArray*>(storage, nullptr);
  CXError error;
  EXPECT_EQ(pVariable->pGetSubElement(key, &m_context, &error), nullptr);
  EXPECT_EQ(error.nCode, 1081);
  pVariable->Release();
  key.Clear(&m_context);
  pArray->Release();
}

TEST_F(AssociativeIndexesTest, ElementReferenceReadsWritesAndSteps) {
  CAssociativeArray* pArray = pMakeArray(kTypeInt32, kTypeString);
  CStackEntry key = TextEntry(u"n");
  // A reference can be made for a key that is not there yet; the count below stays 0 until
  // something is written through it.
  IVariable* pRef = CAssociativeElementRef::pGetElementRef(pArray, SIndexList{1, &key, 0, nullptr}, &m_context, nullptr);
  ASSERT_NE(pRef, nullptr);
  EXPECT_EQ(pRef->nGetKind(), kVariableKindAssociativeRef);
  EXPECT_EQ(pRef->nGetTypeCode(&m_context), kTypeInt32);
  CStackEntry out{};
  ASSERT_TRUE(pRef->bGetPropriete(&out, &m_context, nullptr, 0));
  EXPECT_EQ(out.Get<int32_t>(), 0);
  EXPECT_EQ(pArray->nCount(), 0u);  // reading adds nothing
  // The absent key counts as 0, so one step stores 1 under it.
  ASSERT_TRUE(pRef->bIncrement(&m_context, nullptr));  // stepping adds the key
  ASSERT_TRUE(pRef->bGetPropriete(&out, &m_context, nullptr, 0));
  EXPECT_EQ(out.Get<int32_t>(), 1);
  ASSERT_TRUE(pRef->bSetPropriete(IntEntry(5), &m_context, nullptr, 0));
  EXPECT_EQ(nGetInt(*pArray, TextKey(u"n"), &m_context), 5);

  // The key is present once by now, so its count is 1 and its absent property is 0. For 3 and 39
  // an object is still handed out, and it is the read that fails.
  struct Case {
    int32_t property;
    bool done;
    int32_t value;
  } properties[] = {{kAssocPropertyCount, true, 1}, {kAssocPropertyAbsent, true, 0}, {3, false, 0}, {39, false, 0}};
  // Measured while pRef is alive, so that whatever it holds is part of the number and only the
  // properties can change it.
  const int32_t nHeld = pArray->nRefCount();
  for (const Case& c : properties) {
    IVariable* pProperty = pRef->pGetProperty(c.property, nullptr);
    ASSERT_NE(pProperty, nullptr);
    CXError error;
    EXPECT_EQ(pProperty->bGetPropriete(&out, &m_context, &error, 0), c.done) << c.property;
    if (c.done) {
      EXPECT_EQ(out.Get<int32_t>(), c.value) << c.property;
    } else {
      EXPECT_TRUE(error.bIsError()) << c.property;
    }
    CXError bound;
    // A property is an end point: it takes no further property and no write, even when reading it
    // works.
    EXPECT_FALSE(pProperty->bBindProperty(1, &bound));
    EXPECT_EQ(bound.nCode, int32_t(kErrAssocPropertyBound));
    CXError write;
    EXPECT_FALSE(pProperty->bSetPropriete(IntEntry(1), &m_context, &write, 0));
    EXPECT_TRUE(write.bIsError());
    pProperty->Release();
  }
  EXPECT_EQ(pArray->nRefCount(), nHeld) << "each property gave back its hold on the array";
  pRef->Release();
  EXPECT_EQ(pArray->nRefCount(), 1);
  key.Clear(&m_context);
  pArray->Release();
}

TEST_F(AssociativeIndexesTest, ElementReferenceOccurrencesOfDuplicates) {
  CAssociativeArray* pArray = pMakeArray(kTypeInt32, kTypeInt32, kAssocDuplicateKeys);
  ASSERT_TRUE(bPut(*pArray, IntKey(4), IntEntry(10), &m_context));
  ASSERT_TRUE(bPut(*pArray, IntKey(4), IntEntry(20), &m_context));
  const CStackEntry indexes[2] = {IntEntry(4), IntEntry(2)};
  IVariable* pSecond = CAssociativeElementRef::pGetElementRef(pArray, SIndexList{2, indexes, 0, nullptr}, &m_context, nullptr);
  ASSERT_NE(pSecond, nullptr);
  CStackEntry out{};
  ASSERT_TRUE(pSecond->bGetPropriete(&out, &m_context, nullptr, 0));
  EXPECT_EQ(out.Get<int32_t>(), 20);
  CXError bound;
  EXPECT_FALSE(pSecond->bBindProperty(kAssocPropertyCount, &bound));  // an occurrence takes no property
  EXPECT_EQ(bound.nCode, int32_t(kErrAssocPropertyBound));
  pSecond->Release();
  // The key alone, then the occurrence as a sub-element.
  IVariable* pKey = CAssociativeElementRef::pGetElementRef(pArray, SIndexList{1, indexes, 0, nullptr}, &m_context, nullptr);
  // pKey was made from the first index alone, so it stands for key 4 as a whole; the sub-element
  // index then picks the occurrence, again from 1.
  IVariable* pFirst = pKey->pGetSubElement(IntEntry(1), &m_context, nullptr);
  ASSERT_NE(pFirst, nullptr);
  ASSERT_TRUE(pFirst->bSetPropriete(IntEntry(11), &m_context, nullptr, 0));
  // Asking for occurrence 3 of two gives an object all the same; the error comes when it is read.
  IVariable* pThird = pKey->pGetSubElement(IntEntry(3), &m_context, nullptr);
  CXError beyond;
  EXPECT_FALSE(pThird->bGetPropriete(&out, &m_context, &beyond, 0));
  EXPECT_EQ(beyond.nCode, int32_t(kErrAssocOccurrenceBeyond));
  CStackEntry first{};
  // bGetValueAt counts occurrences from 0, so position 0 is the entry reached above as occurrence
  // 1, changed from 10 to 11.
  ASSERT_TRUE(pArray->bGetValueAt(&first, IntKey(4), 0, &m_context, nullptr));
  EXPECT_EQ(first.Get<int32_t>(), 11);
  for (IVariable* p : {pKey, pFirst, pThird}) p->Release();
  pArray->Release();
}

}  // namespace
