// How entries hold their keys: each key kind stays found after the table
// grows, after a copy grows on its own and after a sort, and text keys share
// the text block they were given and let it go again.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "tests/vm/variables/assocarrays/AssocTestSupport.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

class AssociativeKeyStorageTest : public ::testing::Test {
 protected:
  CExecContext m_context;
};

std::u16string Number(int32_t n) {
  std::u16string text;
  for (const char ch : std::to_string(n)) text += char16_t(ch);
  return text;
}

// The i-th key of a kind (as given: the array normalises it).
using KeyMaker = CTypedValue (*)(int32_t);
CTypedValue Int32Key(int32_t i) { return IntKey(i * 7919 - 100000); }
CTypedValue Int64Key(int32_t i) {
  CTypedValue v;
  v.SetInt64(int64_t(i) << 33 | i);
  return v;
}
CTypedValue WideKey(int32_t i) { return TextKey((u"key" + Number(i)).c_str()); }
CTypedValue AnsiKey(int32_t i) {
  CTypedValue v;
  v.SetAnsiText(("key" + std::to_string(i)).c_str());
  return v;
}
CTypedValue UpperKey(int32_t i) { return TextKey((u"  KEY" + Number(i)).c_str()); }

TEST_F(AssociativeKeyStorageTest, KeysStayFoundAcrossGrowthCopiesAndSorts) {
  const struct {
    const char* pszName;
    uint16_t nKeyType;
    uint32_t nOptions;
    KeyMaker store;
    KeyMaker find;  // another spelling of the same key
  } cases[] = {
      {"4-byte integers", kTypeInt32, 0, Int32Key, Int32Key},
      {"8-byte integers", kTypeInt64, 0, Int64Key, Int64Key},
      {"wide texts", kTypeString, 0, WideKey, WideKey},
      {"8-bit texts", kTypeAnsiString, 0, AnsiKey, WideKey},
      {"folded texts", kTypeString, 0x1 | 0x10, WideKey, UpperKey},
  };
  constexpr int32_t kKeys = 300;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    CAssociativeArray* pArray = pMakeArray(kTypeInt32, c.nKeyType, c.nOptions);
    ASSERT_NE(pArray, nullptr);
    for (int32_t i = 0; i < kKeys; ++i) ASSERT_TRUE(bPut(*pArray, c.store(i), IntEntry(i), &m_context));
    ASSERT_EQ(pArray->nCount(), uint32_t(kKeys));

    // The copy takes the storage as it is, then grows by itself.
    CAssociativeArray* pCopy = pArray->pClone(-1);
    ASSERT_TRUE(pCopy->bInitialise(nullptr));
    ASSERT_TRUE(pCopy->bCopyFrom(*pArray, u"t", &m_context, nullptr));
    const uint32_t nCopiedBuckets = pCopy->nBucketCount();
    for (int32_t i = kKeys; i < 2 * kKeys; ++i) ASSERT_TRUE(bPut(*pCopy, c.store(i), IntEntry(i), &m_context));
    EXPECT_GT(pCopy->nBucketCount(), nCopiedBuckets);
    ASSERT_TRUE(pArray->bSortByKey(false, 0, &m_context));

    for (int32_t i = 0; i < 2 * kKeys; ++i) {
      if (i < kKeys) EXPECT_EQ(nGetInt(*pArray, c.find(i), &m_context), i) << i;
      EXPECT_EQ(nGetInt(*pCopy, c.find(i), &m_context), i) << i;
    }
    // Rewriting through another spelling finds the entry instead of adding one.
    ASSERT_TRUE(bPut(*pCopy, c.find(7), IntEntry(-7), &m_context));
    EXPECT_EQ(nGetInt(*pCopy, c.store(7), &m_context), -7);
    EXPECT_EQ(pCopy->nCount(), uint32_t(2 * kKeys));
    EXPECT_EQ(nGetInt(*pArray, c.store(2 * kKeys), &m_context), 0);  // absent: the default
    EXPECT_EQ(pArray->nCount(), uint32_t(kKeys));
    pCopy->Release();
    pArray->Release();
  }
}

// Text keys hash their bytes and terminator with h = h x 65599 + byte + t
// (t the type code) from the last byte to the first, whatever the length.
TEST_F(AssociativeKeyStorageTest, TextHashesFollowTheByteFormula) {
  const auto reference = [](const uint8_t* p, uint32_t n, uint32_t t) {
    uint32_t h = 0;
    while (n-- > 0) h = h * 65599u + p[n] + t;
    return h;
  };
  CAssociativeArray* pWide = pMakeArray(kTypeInt32, kTypeString);
  CAssociativeArray* pAnsi = pMakeArray(kTypeInt32, kTypeAnsiString);
  const std::string texts[] = {"", "a", "ab", "abc", "abcd", "abcde", "\xff\x80zyx", "key1234567890", "0123456789abcdef"};
  for (const std::string& text : texts) {
    CTypedValue wide = TextKey(std::u16string(text.begin(), text.end()).c_str());
    CTypedValue ansi = AnsiKey(0);
    ASSERT_EQ(ansi.nSetTextA(text.c_str(), uint32_t(text.size())), 0);
    ASSERT_TRUE(pAnsi->bNormaliseKey(&ansi, nullptr));
    ASSERT_EQ(ansi.nType(), kTypeAnsiString);
    std::u16string units(text.begin(), text.end());
    units += char16_t(0);
    EXPECT_EQ(pWide->nHashKey(wide), reference(reinterpret_cast<const uint8_t*>(units.data()),
                                               uint32_t(units.size() * 2), kTypeString)) << text;
    EXPECT_EQ(pAnsi->nHashKey(ansi), reference(reinterpret_cast<const uint8_t*>(text.c_str()),
                                               uint32_t(text.size() + 1), kTypeAnsiString)) << text;
  }
  pAnsi->Release();
  pWide->Release();
}

TEST_F(AssociativeKeyStorageTest, TextKeysShareTheGivenBlockAndReleaseIt) {
  CTypedValue key = TextKey(u"shared key");
  CRefString block;
  ASSERT_EQ(key.nGetRefString(&block), 0);
  const int32_t nHeld = block.nRefCount();
  // The normalised and the given key each hold the block once.
  CAssociativeArray* pArray = pMakeArray(kTypeInt32, kTypeString);
  ASSERT_TRUE(pArray->bSetPair(key, key, IntEntry(1), &m_context, nullptr));
  EXPECT_EQ(block.nRefCount(), nHeld + 2);
  ASSERT_TRUE(pArray->bSetPair(key, key, IntEntry(2), &m_context, nullptr));
  EXPECT_EQ(block.nRefCount(), nHeld + 2);
  EXPECT_EQ(pArray->nRemoveKey(key, &m_context), 1);
  EXPECT_EQ(block.nRefCount(), nHeld);
  // Destroying the array (plain release or with a context) lets go as well.
  for (const bool bWithContext : {false, true}) {
    CAssociativeArray* pHolder = pMakeArray(kTypeInt32, kTypeString);
    ASSERT_TRUE(pHolder->bSetPair(key, key, IntEntry(3), &m_context, nullptr));
    for (int32_t i = 0; i < 20; ++i) ASSERT_TRUE(bPut(*pHolder, WideKey(i), IntEntry(i), &m_context));  // grows
    EXPECT_EQ(block.nRefCount(), nHeld + 2);
    EXPECT_EQ(nGetInt(*pHolder, key, &m_context), 3);
    if (bWithContext) pHolder->ReleaseWithContext(&m_context);
    else pHolder->Release();
    EXPECT_EQ(block.nRefCount(), nHeld);
  }
  pArray->Release();
}

// Structures live in the entries: a reference to one follows it when
// growth moves the entries to a larger block. (The entries are added bare:
// only their place matters here.)
TEST_F(AssociativeKeyStorageTest, StructureReferencesFollowTheirEntryThroughGrowth) {
  CMemberScope* pScope = arraytest::NewPairStructure();
  CValueType pairType = arraytest::StructureType(pScope);
  auto* pDescription = new CAssociativeArray(pairType, kTypeInt32, 0, 0);
  pairType.Release();
  pDescription->AddRef();
  CAssociativeArray* pArray = pDescription->pClone(-1);
  pDescription->Release();
  ASSERT_TRUE(pArray->bInitialise(nullptr));
  const auto add = [&](int32_t k) { return pArray->pInsertEntry(IntKey(k), IntKey(k), nullptr, nullptr); };
  uint8_t* pSlot = add(1);
  ASSERT_NE(pSlot, nullptr);
  CStructRef* pReference = CStructRef::pFind(pSlot, pScope);
  ASSERT_NE(pReference, nullptr);
  const int32_t nMember = 4242;
  std::memcpy(pSlot + 4, &nMember, sizeof nMember);
  for (int32_t k = 2; k < 400; ++k) ASSERT_NE(add(k), nullptr);
  pSlot = pArray->pEntry(pArray->nFindKey(IntKey(1), 0, nullptr))->pSlot();
  EXPECT_EQ(pReference->pData(), pSlot);
  int32_t nRead = 0;
  std::memcpy(&nRead, pReference->pData() + 4, sizeof nRead);
  EXPECT_EQ(nRead, nMember);
  pReference->Release(&m_context);
  pArray->Release();
  pScope->Release();
}

}  // namespace
