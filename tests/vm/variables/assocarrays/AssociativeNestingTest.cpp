// Associative arrays whose elements are associative arrays (storage of
// value type 62): each element owns its own array, copies are deep, and
// counts per key report the nested element count.
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "tests/vm/variables/assocarrays/AssocTestSupport.h"
#include "vm/variables/assocarrays/AssociativeStorage.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// Gives each test an empty outer array with text keys whose elements are integer arrays described
// by m_pInner.
class AssociativeNestingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pInner = pMakeArray(kTypeInt32, kTypeInt32);
    ASSERT_NE(m_pInner, nullptr);
    CValueType innerType;
    ASSERT_TRUE(bMakeAssociativeType(m_pInner, &innerType));
    auto* pDeclared = new CAssociativeArray(innerType, kTypeString, 0, 0);
    innerType.Release();
    // The declared array serves only as the model for the clone. It is held while cloning and then
    // released; the clone is the array in use and must be initialised before it takes elements.
    pDeclared->AddRef();
    m_pOuter = pDeclared->pClone(-1);
    pDeclared->Release();
    ASSERT_TRUE(m_pOuter->bInitialise(nullptr));
  }
  void TearDown() override {
    // TearDown also runs when SetUp stopped at a failed assertion, so either pointer may still be
    // null.
    if (m_pOuter) m_pOuter->ReleaseWithContext(&m_context);
    if (m_pInner) m_pInner->Release();
  }

  // The nested array of a key, added when absent (no reference taken).
  CAssociativeArray* pNested(CAssociativeArray& outer, const char16_t* pszKey) {
    CTypedValue key = TextKey(pszKey);
    CVariable* pVariable = outer.pGetOrAddElement(key, key, &m_context, nullptr);
    if (!pVariable) return nullptr;
    pVariable->Release();
    // The pointer is read from the entry's slot and belongs to that entry, so it must not be
    // released by the caller nor used once the key is removed.
    return pStoredAssociativeArray(outer.pEntry(outer.nFindKey(key, 0, nullptr))->pSlot());
  }

  CExecContext m_context;
  CAssociativeArray* m_pInner = nullptr;
  CAssociativeArray* m_pOuter = nullptr;
};

TEST_F(AssociativeNestingTest, EachElementOwnsAnArrayOfTheDeclaredDescription) {
  CAssociativeArray* pA = pNested(*m_pOuter, u"a");
  CAssociativeArray* pB = pNested(*m_pOuter, u"b");
  ASSERT_NE(pA, nullptr);
  ASSERT_NE(pB, nullptr);
  EXPECT_NE(pA, pB);
  EXPECT_TRUE(pA->bSameDescription(*m_pInner));
  for (int32_t k : {1, 2, 3}) ASSERT_TRUE(bPut(*pA, IntKey(k), IntEntry(k * 10), &m_context));
  EXPECT_EQ(m_pOuter->nCountAt(TextKey(u"a")), 3);
  EXPECT_EQ(m_pOuter->nCountAt(TextKey(u"b")), 0);
  // An absent key counts 0 just like "b", whose array exists but is empty, so the count alone does
  // not tell them apart.
  EXPECT_EQ(m_pOuter->nCountAt(TextKey(u"c")), 0);
  EXPECT_EQ(pB->nCount(), 0u);
}

TEST_F(AssociativeNestingTest, CopiesAreDeepAndRemovalReleasesTheNestedArray) {
  ASSERT_TRUE(bPut(*pNested(*m_pOuter, u"a"), IntKey(7), IntEntry(70), &m_context));
  CAssociativeArray* pCopy = m_pOuter->pClone(-1);
  ASSERT_TRUE(pCopy->bInitialise(nullptr));
  ASSERT_TRUE(pCopy->bCopyFrom(*m_pOuter, u"", &m_context, nullptr));
  CAssociativeArray* pCopied = pNested(*pCopy, u"a");
  ASSERT_NE(pCopied, pNested(*m_pOuter, u"a"));
  // pNested would add a missing key, so a pointer that differs proves little; finding 70 under key
  // 7 shows the content was copied.
  EXPECT_EQ(nGetInt(*pCopied, IntKey(7), &m_context), 70);
  ASSERT_TRUE(bPut(*pCopied, IntKey(8), IntEntry(80), &m_context));
  EXPECT_EQ(m_pOuter->nCountAt(TextKey(u"a")), 1);
  EXPECT_EQ(pCopy->nCountAt(TextKey(u"a")), 2);
  // Removing and clearing release the nested arrays (the sanitizer checks leaks).
  CTypedValue key = TextKey(u"a");
  // The result counts entries of the outer array: 1, although the nested array held two elements.
  EXPECT_EQ(pCopy->nRemoveKey(key, &m_context), 1);
  pCopy->ReleaseWithContext(&m_context);
}

}  // namespace
