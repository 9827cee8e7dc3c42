/*
 * Tests the associative array from its hash arithmetic up to its collection interfaces. Most tests
 * make an array with pMakeArray, fill it through bPut, read it back with nGetInt and check
 * insertion order with KeysInOrder. Keys pass through bNormaliseKey before a lookup, while the key
 * as given is stored beside the value, which is why many calls take the key twice. Arrays are
 * released by hand, and entries that hold texts must be cleared by whoever made them, because the
 * list entries only point at them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/variables/arrays/ValueLists.h"
#include "tests/vm/variables/assocarrays/AssocTestSupport.h"
#include "vm/variables/assocarrays/AssociativeErrors.h"
#include "vm/types/valuetypes/LanguageTypeCodes.h"
#include "vm/types/variablemodel/ElementValues.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// The context is passed to calls that store, create or free elements; a new one is made for each
// test.
class AssociativeArrayTest : public ::testing::Test {
 protected:
  CExecContext m_context;
};

TEST_F(AssociativeArrayTest, GrowsThroughThePrimesAndKeepsInsertionOrder) {
  CAssociativeArray* pArray = pMakeArray(kTypeInt32, kTypeInt32);
  ASSERT_NE(pArray, nullptr);
  EXPECT_EQ(pArray->nCapacity(), 8u);
  EXPECT_EQ(pArray->nBucketCount(), 193u);
  EXPECT_EQ(pArray->nSlotSize(), 8u);  // 4 bytes of storage, always 1 to 4 more
  const int32_t keys[] = {50, 3, 900, -7, 12, 8, 1000000, 44, 19};
  // The ninth key no longer fits the starting capacity of 8, so this loop forces one growth.
  // Capacity then becomes half the bucket count, rounded down: 389 / 2 = 194.
  for (int32_t k : keys) ASSERT_TRUE(bPut(*pArray, IntKey(k), IntEntry(k * 2), &m_context));
  EXPECT_EQ(pArray->nBucketCount(), 389u);
  EXPECT_EQ(pArray->nCapacity(), 194u);
  EXPECT_EQ(KeysInOrder(*pArray), u"50,3,900,-7,12,8,1000000,44,19");
  for (int32_t k : keys) EXPECT_EQ(nGetInt(*pArray, IntKey(k), &m_context), k * 2);
  // Another 400 keys bring the count to 409, past 194, so the table must grow again and rehash the
  // entries it already has. It ends at 1543 buckets, with 1543 / 2 = 771 entries of room.
  for (int32_t k = 0; k < 400; ++k) ASSERT_TRUE(bPut(*pArray, IntKey(10000 + k), IntEntry(k), &m_context));
  EXPECT_EQ(pArray->nBucketCount(), 1543u);
  EXPECT_EQ(pArray->nCapacity(), 771u);
  EXPECT_EQ(pArray->nCount(), 409u);
  EXPECT_EQ(nGetInt(*pArray, IntKey(10399), &m_context), 399);
  pArray->Release();
}

TEST_F(AssociativeArrayTest, GrowthStopsAtTheLastPrime) {
  uint32_t nNext = 0;
  EXPECT_TRUE(bNextBucketPosition(3, &nNext));
  EXPECT_EQ(nNext, 4u);
  // The step from the last position but one reaches 4294967291, the largest prime below 2^32. From
  // there the function returns false and the position stays on the last prime.
  EXPECT_TRUE(bNextBucketPosition(kAssocPrimeCount - 2, &nNext));
  EXPECT_EQ(kAssocPrimes[nNext], 4294967291u);
  EXPECT_FALSE(bNextBucketPosition(kAssocPrimeCount - 1, &nNext));
  EXPECT_EQ(nNext, kAssocPrimeCount - 1);
}

TEST_F(AssociativeArrayTest, BucketModuloMatchesTheDivision) {
  // The values sit on and beside bucket counts such as 193 and 4294967291, where a remainder wraps
  // to 0, and around 2^31 and the top of the 32-bit range, where a wrong width or sign would show.
  const uint32_t values[] = {0, 1, 16, 17, 192, 193, 194, 65599, 0x7fffffff, 0x80000000, 4294967290u, 4294967291u,
                             4294967295u, 123456789, 3221225472u, 3221225473u};
  for (uint32_t d : kAssocPrimes) {
    const uint64_t m = nModuloReciprocal(d);
    for (uint32_t a : values) EXPECT_EQ(nFastModulo(a, m, d), a % d) << a << " mod " << d;
    // The step of 7990271 gives about 500 more values per prime. The bound of 4000000000 leaves
    // room for one last step below 2^32, so a cannot wrap round and loop for ever.
    for (uint32_t a = 1; a < 4000000000u; a += 7919 * 1009) EXPECT_EQ(nFastModulo(a, m, d), a % d) << a << " mod " << d;
  }
}

TEST_F(AssociativeArrayTest, IntegerKeysSpreadOverTheBuckets) {
  // Runs of keys with a common stride (the patterns that defeat weak hashes)
  // still give short chains, 4-byte and 8-byte keys alike.
  const struct {
    const char* name;
    int64_t nStride;
    uint16_t nKeyType;
  } cases[] = {{"1", 1, kTypeInt32}, {"1024", 1024, kTypeInt32}, {"65599", 65599, kTypeInt32},
               {"1 int64", 1, kTypeInt64}, {"2^32 int64", int64_t(1) << 32, kTypeInt64}};
  // Nothing is inserted here: the keys already have the array's key type, so nBucketOf can be
  // asked directly and the chain lengths counted outside the array. With a stride of 2^32 the low
  // half of each key is 0, so a hash that ignored the high half would put all 5000 keys into one
  // bucket. The largest 32-bit key, 4999 * 65599, still fits an int32_t.
  for (const auto& c : cases) {
    CAssociativeArray* pArray = pMakeArray(kTypeInt32, c.nKeyType, 0, 5000);
    std::vector<uint32_t> chains(pArray->nBucketCount(), 0);
    uint32_t nLongest = 0;
    for (int64_t i = 0; i < 5000; ++i) {
      CTypedValue key;
      if (c.nKeyType == kTypeInt32)
        key.SetInt32(int32_t(i * c.nStride));
      else
        key.SetInt64(i * c.nStride);
      nLongest = std::max(nLongest, ++chains[pArray->nBucketOf(key)]);
    }
    EXPECT_LE(nLongest, 8u) << c.name;
    pArray->Release();
  }
}

TEST_F(AssociativeArrayTest, CapacityHintAndResetToSize) {
  CAssociativeArray* pArray = pMakeArray(kTypeInt32, kTypeString, 0, 100);
  ASSERT_NE(pArray, nullptr);
  // The hint is taken as the capacity itself, not rounded up to half the buckets. The bucket count
  // is 389 because half of 193 is only 96, too few for 100 entries.
  EXPECT_EQ(pArray->nCapacity(), 100u);
  EXPECT_EQ(pArray->nBucketCount(), 389u);
  ASSERT_TRUE(pArray->ResetToSize(1000));
  // Unlike the hint, a reset fills the capacity up to half the buckets: 3079 / 2 = 1539, which
  // covers the 1000 asked for.
  EXPECT_EQ(pArray->nBucketCount(), 3079u);
  EXPECT_EQ(pArray->nCapacity(), 1539u);
  EXPECT_TRUE(bPut(*pArray, TextKey(u"a"), IntEntry(1), &m_context));
  EXPECT_EQ(nGetInt(*pArray, TextKey(u"a"), &m_context), 1);
  pArray->Release();
}

TEST_F(AssociativeArrayTest, KeyTypesAndConversions) {
  CXError error;
  EXPECT_EQ(pMakeArray(kTypeInt32, kTypeBoolean), nullptr);
  {
    // pMakeArray passes no error object and only returns null, so its steps are repeated here to
    // read the code that bInitialise sets.
    auto* pDescription = new CAssociativeArray(CValueType(kTypeInt32, 0), kTypeBoolean, 0, 0);
    pDescription->AddRef();
    CAssociativeArray* pClone = pDescription->pClone(-1);
    EXPECT_FALSE(pClone->bInitialise(&error));
    EXPECT_EQ(error.nCode, int32_t(kErrAssocBadKeyType));
    pClone->Release();
    pDescription->Release();
  }
  CAssociativeArray* pArray = pMakeArray(kTypeInt32, kTypeInt32);
  CTypedValue real;
  real.SetType(kTypeReal64);
  const double d = 1.0;
  // The bytes of the double are written straight into the value, whose type was set just before.
  std::memcpy(real.pData(), &d, sizeof d);
  ASSERT_TRUE(bPut(*pArray, IntKey(1), IntEntry(5), &m_context));
  ASSERT_TRUE(bPut(*pArray, real, IntEntry(6), &m_context));  // 1.0 is the integer key 1
  EXPECT_EQ(pArray->nCount(), 1u);
  EXPECT_EQ(nGetInt(*pArray, IntKey(1), &m_context), 6);
  pArray->Release();
  // A key that does not convert to the key type is refused.
  CAssociativeArray* pDates = pMakeArray(kTypeInt32, kTypeInt32);
  CTypedValue text;
  text.SetType(kTypeValueArray);
  CXError conversion;
  EXPECT_FALSE(pDates->bNormaliseKey(&text, &conversion));
  EXPECT_TRUE(conversion.bIsError());
  // bPut stops at the failed normalisation and never reaches bSetPair, so the array stays empty.
  EXPECT_FALSE(bPut(*pDates, text, IntEntry(1), &m_context));
  EXPECT_EQ(pDates->nCount(), 0u);
  pDates->Release();
}

TEST_F(AssociativeArrayTest, LooseTextKeysKeepTheFirstSpellingUntilSet) {
  // With these options keys are compared without regard to case or surrounding spaces, so the
  // spellings below all find one entry.
  CAssociativeArray* pArray = pMakeArray(kTypeInt32, kTypeString, 0x1 | 0x10);
  ASSERT_NE(pArray, nullptr);
  ASSERT_TRUE(bPut(*pArray, TextKey(u"abc"), IntEntry(1), &m_context));
  ASSERT_TRUE(bPut(*pArray, TextKey(u"  ABC "), IntEntry(2), &m_context));
  EXPECT_EQ(pArray->nCount(), 1u);
  EXPECT_EQ(nGetInt(*pArray, TextKey(u"aBc"), &m_context), 2);
  // bSetPair behaves as pSetElement: the last spelling given is kept.
  EXPECT_EQ(KeysInOrder(*pArray), u"  ABC ");
  // bNormaliseKey changes the key in place, so the spelling to be stored is passed separately as a
  // fresh TextKey. The first argument finds the entry, the second replaces its given key.
  CTypedValue key = TextKey(u"Abc");
  ASSERT_TRUE(pArray->bNormaliseKey(&key, nullptr));
  CVariable* pVariable = pArray->pSetElement(key, TextKey(u"Abc"), &m_context, nullptr);
  ASSERT_NE(pVariable, nullptr);
  pVariable->Release();
  EXPECT_EQ(KeysInOrder(*pArray), u"Abc");
  // The empty text is a key like any other, also once folded.
  ASSERT_TRUE(bPut(*pArray, TextKey(u""), IntEntry(3), &m_context));
  // Three spaces fold to the empty text and overwrite its value, so the count is 2: this key and
  // the abc one.
  ASSERT_TRUE(bPut(*pArray, TextKey(u"   "), IntEntry(4), &m_context));
  EXPECT_EQ(pArray->nCount(), 2u);
  EXPECT_EQ(nGetInt(*pArray, TextKey(u""), &m_context), 4);
  pArray->Release();
}

TEST_F(AssociativeArrayTest, AbsentKeysReadAsDefaultAndAreAddedOnWrite) {
  CAssociativeArray* pArray = pMakeArray(kTypeInt32, kTypeString);
  CTypedValue key = TextKey(u"x");
  // The read succeeds with the default 0, not the helper's -999 for a failed read, and leaves the
  // array empty.
  EXPECT_EQ(nGetInt(*pArray, key, &m_context), 0);
  EXPECT_EQ(pArray->nCount(), 0u);
  EXPECT_EQ(pArray->nCountAt(key), 0);
  // Without a context an absent key is not created.
  CXError error;
  EXPECT_EQ(pArray->pGetOrAddElement(key, key, nullptr, &error), nullptr);
  EXPECT_EQ(error.nCode, int32_t(kErrAssocKeyAbsent));
  // With a context the missing element is added holding the default, so one increment makes it 1.
  CVariable* pVariable = pArray->pGetOrAddElement(key, key, &m_context, nullptr);
  ASSERT_NE(pVariable, nullptr);
  EXPECT_TRUE(pVariable->bIncrement(&m_context, nullptr));
  pVariable->Release();
  EXPECT_EQ(nGetInt(*pArray, key, &m_context), 1);
  EXPECT_EQ(pArray->nCountAt(key), 1);
  CXError present;
  // The flag decides what happens to a present key: true refuses it with kErrAssocKeyPresent,
  // false accepts it and adds no second entry.
  EXPECT_FALSE(pArray->bAddElement(nullptr, key, key, true, &m_context, &present));
  EXPECT_EQ(present.nCode, int32_t(kErrAssocKeyPresent));
  EXPECT_TRUE(pArray->bAddElement(nullptr, key, key, false, &m_context, nullptr));
  EXPECT_EQ(pArray->nCount(), 1u);
  pArray->Release();
}

TEST_F(AssociativeArrayTest, OccurrencesOfDuplicateKeys) {
  CAssociativeArray* pArray = pMakeArray(kTypeInt32, kTypeInt32, kAssocDuplicateKeys);
  CAssociativeArray* pUnique = pMakeArray(kTypeInt32, kTypeInt32);
  const CTypedValue key = IntKey(7);
  ASSERT_TRUE(bPut(*pArray, key, IntEntry(1), &m_context));
  ASSERT_TRUE(bPut(*pArray, key, IntEntry(2), &m_context));
  ASSERT_TRUE(bPut(*pArray, IntKey(8), IntEntry(3), &m_context));
  ASSERT_TRUE(bPut(*pUnique, key, IntEntry(1), &m_context));
  EXPECT_EQ(pArray->nCount(), 3u);
  EXPECT_EQ(pArray->nCountAt(key), 2);
  CStackEntry out;
  // Occurrences count from 0 in the order they were added, so occurrence 1 of key 7 is the second
  // value stored, 2.
  ASSERT_TRUE(pArray->bGetValueAt(&out, key, 1, &m_context, nullptr));
  EXPECT_EQ(out.Get<int32_t>(), 2);
  // The same failed lookup gives a different code by kind of array. With duplicates allowed, an
  // occurrence past the end and an absent key are told apart; with unique keys, any occurrence
  // above 0 is refused as such, even though key 7 is there.
  struct Case {
    CAssociativeArray* array;
    int32_t key;
    int32_t occurrence;
    int32_t error;
  } cases[] = {
      {pArray, 7, 2, kErrAssocOccurrenceBeyond},  // parameters 2 and 3
      {pArray, 9, 0, kErrAssocDuplicateAbsent},
      {pUnique, 7, 1, kErrAssocNoOccurrences},
      {pUnique, 9, 0, kErrAssocKeyAbsent},
  };
  for (const Case& c : cases) {
    CXError error;
    EXPECT_EQ(c.array->pGetElement(IntKey(c.key), c.occurrence, &error), nullptr);
    EXPECT_EQ(error.nCode, c.error) << c.key << "/" << c.occurrence;
  }
  CXError unique;
  // Key 7 is present, but a read without an occurrence is refused when the array allows
  // duplicates.
  EXPECT_FALSE(pArray->bGetValue(&out, key, &m_context, &unique));
  EXPECT_EQ(unique.nCode, int32_t(kErrAssocNeedsUniqueKeys));
  // Removal by key takes out both occurrences of 7 and returns how many went, leaving only key 8.
  EXPECT_EQ(pArray->nRemoveKey(key, &m_context), 2);
  EXPECT_EQ(pArray->nCount(), 1u);
  ASSERT_TRUE(bPut(*pUnique, IntKey(8), IntEntry(2), &m_context));
  EXPECT_EQ(pUnique->nRemoveKey(key, &m_context), 1);
  EXPECT_EQ(KeysInOrder(*pUnique), u"8");
  pArray->Release();
  pUnique->Release();
}

TEST_F(AssociativeArrayTest, RemovalKeepsChainsAndOrderSound) {
  CAssociativeArray* pArray = pMakeArray(kTypeString, kTypeInt32);
  for (int32_t k = 0; k < 300; ++k) ASSERT_TRUE(bPut(*pArray, IntKey(k), TextEntry(u"v"), &m_context));
  // Removing each third key takes 100 of the 300 entries. The lookups after it show that the
  // remaining keys can still be reached through chains that lost a member.
  for (int32_t k = 0; k < 300; k += 3) EXPECT_EQ(pArray->nRemoveKey(IntKey(k), &m_context), 1);
  EXPECT_EQ(pArray->nCount(), 200u);
  for (int32_t k = 0; k < 300; ++k) EXPECT_EQ(pArray->nCountAt(IntKey(k)), k % 3 ? 1 : 0) << k;
  // Freed entries are reused without growing.
  const uint32_t nCapacity = pArray->nCapacity();
  // The 100 new keys exactly fill the places of the 100 removed ones, so the capacity must not
  // change.
  for (int32_t k = 1000; k < 1100; ++k) ASSERT_TRUE(bPut(*pArray, IntKey(k), TextEntry(u"w"), &m_context));
  EXPECT_EQ(pArray->nCapacity(), nCapacity);
  EXPECT_EQ(pArray->nCount(), 300u);
  pArray->Clear(&m_context);
  EXPECT_EQ(pArray->nCount(), 0u);
  EXPECT_EQ(pArray->nFirst(), -1);
  pArray->Release();
}

TEST_F(AssociativeArrayTest, FillFromPairsAndAssignment) {
  CAssociativeArray* pArray = pMakeArray(kTypeInt32, kTypeString);
  CStackEntry pairA[2] = {TextEntry(u"a"), IntEntry(1)};
  CStackEntry pairB[2] = {TextEntry(u"b"), IntEntry(2)};
  CStackEntry items[2] = {ListEntry(pairA, 2), ListEntry(pairB, 2)};
  // The lists only point at the items and pairs on this stack frame, so these must outlive every
  // use of list, and the texts are cleared one by one at the end.
  CStackEntry list = ListEntry(items, 2);
  ASSERT_TRUE(bPut(*pArray, TextKey(u"old"), IntEntry(9), &m_context));
  ASSERT_TRUE(pArray->bAssignFrom(list, u"t", &m_context, nullptr));  // clears first
  EXPECT_EQ(KeysInOrder(*pArray), u"a,b");
  EXPECT_EQ(nGetInt(*pArray, TextKey(u"b"), &m_context), 2);
  // A pair that is not a two-item list stops the fill; earlier pairs stay.
  items[1].Put(uint32_t(1), 4);
  CXError error;
  // The array held a and b before this call and holds only a afterwards, so the old contents went
  // before the new pairs were read. Pair a was then stored before the shortened second pair
  // failed.
  EXPECT_FALSE(pArray->bFillFromPairs(list, false, &m_context, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrAssocBadPair));
  EXPECT_EQ(KeysInOrder(*pArray), u"a");
  CXError wrongSource;
  EXPECT_FALSE(pArray->bAssignFrom(IntEntry(3), u"t", &m_context, &wrongSource));
  EXPECT_EQ(wrongSource.nCode, int32_t(kErrAssocNotAssignable));
  for (CStackEntry* p : {&pairA[0], &pairA[1], &pairB[0], &pairB[1]}) p->Clear(&m_context);
  pArray->Release();
}

// A list literal of pairs holds typed values (each pair a nested list of
// them): the fill reads them as such, and refuses a pair of another size.
TEST_F(AssociativeArrayTest, FillFromAListOfTypedValuePairs) {
  // The helper owns the lists and texts, so it must live as long as the entries it hands out, and
  // those are not cleared here.
  valuelists::CLists l;
  CAssociativeArray* pArray = pMakeArray(kTypeInt32, kTypeString);
  const CStackEntry pairs = l.List({l.List({l.Text(u"a"), l.Int(1)}), l.List({l.Text(u"b"), l.Int(2)})});
  ASSERT_TRUE(pArray->bAssignFrom(pairs, u"t", &m_context, nullptr));
  EXPECT_EQ(KeysInOrder(*pArray), u"a,b");
  EXPECT_EQ(nGetInt(*pArray, TextKey(u"a"), &m_context), 1);
  EXPECT_EQ(nGetInt(*pArray, TextKey(u"b"), &m_context), 2);
  const struct {
    const char* name;
    CStackEntry list;
  } refused[] = {
      {"one item short", l.List({l.List({l.Text(u"c")})})},
      {"one item more", l.List({l.List({l.Text(u"c"), l.Int(3), l.Int(4)})})},
      {"not a list", l.List({l.Int(5)})},
  };
  // The array still holds a and b when the first case starts, so a count of 0 there shows that a
  // refused assignment has already dropped the old contents.
  for (const auto& c : refused) {
    CXError error;
    EXPECT_FALSE(pArray->bAssignFrom(c.list, u"t", &m_context, &error)) << c.name;
    EXPECT_EQ(error.nCode, int32_t(kErrAssocBadPair)) << c.name;
    EXPECT_EQ(pArray->nCount(), 0u) << c.name << ": cleared first";
  }
  pArray->Release();
}

// A value list over typed values the caller keeps.
CStackEntry ValueList(CTypedValue* pItems, uint32_t nCount) {
  CStackEntry e;
  e.SetEmpty();
  e.m_type.SetCode(kTypeValueArray);
  e.Put(CValueArray{pItems, nCount});
  return e;
}

// An item whose value cannot be loaded (a class variable without an
// instance) fails with an error of its own: as a pair, as the key or as the
// value of a pair, the fill reports that error, not a bad pair.
TEST_F(AssociativeArrayTest, AnItemThatCannotBeLoadedKeepsItsOwnError) {
  alignas(8) uint8_t abNoInstance[16] = {};
  CVariable* pEmpty = pAllocVariable(CValueType(kVtClassInstance, 0), abNoInstance, nullptr, 0);
  CElementValueRef emptyRef(static_cast<IElement*>(pEmpty));
  // keyFirst is a pair whose key cannot be loaded, valueLast one whose key is 1 and whose value
  // cannot be loaded.
  CTypedValue unloadable[1], keyFirst[2], valueLast[2];
  for (CTypedValue* p : {&unloadable[0], &keyFirst[0], &valueLast[1]}) StoreElementInTypedValue(p, &emptyRef);
  keyFirst[1].SetInt32(1);
  valueLast[0].SetInt32(1);
  CStackEntry probe;
  CXError own;
  // Loading the item directly gives the error code that the fill must pass on, so the test need
  // not name a particular code.
  ASSERT_FALSE(probe.bFromTypedValue(unloadable[0], &own));
  ASSERT_NE(own.nCode, 0);
  CStackEntry pairs[2] = {ValueList(keyFirst, 2), ValueList(valueLast, 2)};
  const struct {
    const char* name;
    CStackEntry list;
  } cases[] = {
      {"the pair", ValueList(unloadable, 1)},
      {"the key", ListEntry(&pairs[0], 1)},
      {"the value", ListEntry(&pairs[1], 1)},
  };
  CAssociativeArray* pArray = pMakeArray(kTypeInt32, kTypeInt32);
  for (const auto& c : cases) {
    CXError error;
    // In the value case key 1 loads without trouble, yet the count stays 0: a key is not added
    // before its value has been read.
    EXPECT_FALSE(pArray->bFillFromPairs(c.list, false, &m_context, &error)) << c.name;
    EXPECT_EQ(error.nCode, own.nCode) << c.name;
    EXPECT_EQ(pArray->nCount(), 0u) << c.name;
  }
  pArray->Release();
  // The items are emptied while pEmpty still exists, so none of them refers to it after the
  // release.
  for (CTypedValue* p : {&unloadable[0], &keyFirst[0], &valueLast[1]}) p->SetType(kTypeEmpty);
  pEmpty->Release();
}

// The language's codes of the element and key types, by string mode.
int32_t nLanguageCodeDouble(uint16_t nCode, uint32_t nStringMode) noexcept {
  // The mask drops bit 0x100, so codes 8 and 0x108 both give 2008 in mode 2. The factor of 1000
  // keeps the mode readable in the answer.
  return int32_t(nStringMode * 1000 + (nCode & 0xfeff));
}

TEST_F(AssociativeArrayTest, TypeQueriesAnswerTheLanguagesCodes) {
  CAssociativeArray* pArray = pMakeArray(kTypeInt32, kTypeString);
  const auto nQuery = [&](uint32_t nQuery) {
    CTypedValue answer;
    pArray->GetInfo(nQuery, &answer, &m_context);
    // Starts at -1 so that an answer that cannot be read as an integer does not pass for a type
    // code.
    int32_t n = -1;
    answer.nGetInt32(&n);
    return n;
  };
  SetLanguageTypeCodes(nLanguageCodeDouble);
  // This field supplies the string mode handed to the code function: 2 adds 2000 to the answers,
  // and 0 leaves the plain code.
  m_context.m_CallCompare[0] = 2;
  EXPECT_EQ(nQuery(3), 2000 + kTypeInt32);
  EXPECT_EQ(nQuery(11), 2000 + kTypeString);
  m_context.m_CallCompare[0] = 0;
  EXPECT_EQ(nQuery(11), kTypeString);
  // The function is set for the whole process, so it must be taken out again or later tests would
  // get its codes. The checks above use EXPECT, which does not leave the test early, so this line
  // is reached even when one fails.
  SetLanguageTypeCodes(nullptr);
  pArray->Release();
}

TEST_F(AssociativeArrayTest, AddingPairsKeysAndCollectionQueries) {
  CAssociativeArray* pArray = pMakeArray(kTypeInt32, kTypeString, kAssocKeyCompareFlags & 0x10);
  CStackEntry key = TextEntry(u"Key");
  const CStackEntry value = IntEntry(7);
  ASSERT_TRUE(pArray->bAddPair(&value, key, &m_context, nullptr));
  EXPECT_EQ(nGetInt(*pArray, TextKey(u"KEY"), &m_context), 7);
  const CStackEntry other = IntEntry(8);
  ASSERT_TRUE(pArray->bAddPair(&other, key, &m_context, nullptr));  // a present key takes the value
  EXPECT_EQ(pArray->nCount(), 1u);
  EXPECT_EQ(nGetInt(*pArray, TextKey(u"key"), &m_context), 8);
  CStackEntry second = TextEntry(u"second");
  // A null value adds the key with a default element.
  ASSERT_TRUE(pArray->bAddPair(nullptr, second, &m_context, nullptr));
  second.Clear(&m_context);
  pArray->pAddKey(TextKey(u"third"), &m_context, nullptr);
  EXPECT_EQ(KeysInOrder(*pArray), u"Key,second,third");

  struct Case {
    uint32_t query;
    int32_t value;
  } queries[] = {{1, 1}, {2, 3}, {7, 3}, {3, kTypeInt32}, {4, 8}, {5, 24}, {6, 0}, {8, 0}, {10, 0}, {11, kTypeString}};
  for (const Case& c : queries) {
    CTypedValue answer;
    pArray->GetInfo(c.query, &answer, &m_context);
    // The answer is converted on a copy first, as not all queries need answer with a 32-bit
    // integer.
    CTypedValue number(answer);
    number.nConvert(kTypeInt32, 0, nullptr);
    int32_t n = -1;
    number.nGetInt32(&n);
    EXPECT_EQ(n, c.value) << c.query;
  }

  // The collection interface holds a count on the array itself, hence 2 here. The editor below
  // does the same, and the count is back to 1 once both are released.
  ICollectionInfo* pInfo = pArray->pGetCollectionInfo();
  EXPECT_EQ(pArray->nRefCount(), 2);
  EXPECT_EQ(pInfo->nCount(), 3);
  CStackEntry pair[2] = {TextEntry(u"fourth"), IntEntry(4)};
  CStackEntry item = ListEntry(pair, 2);
  CStackEntry list = ListEntry(&item, 1);
  EXPECT_EQ(pInfo->nAssignList(list, &m_context, nullptr), kCollectionDone);  // added without clearing
  EXPECT_EQ(pInfo->nCount(), 4);
  EXPECT_EQ(pInfo->nSumColumn(1, nullptr, nullptr, &m_context, nullptr), kCollectionNotSupported);
  pInfo->Release();
  IAssociativeEditor* pEditor = pArray->pGetAssociativeEditor();
  EXPECT_EQ(pEditor->nDeleteAll(&m_context, nullptr), kCollectionDone);
  EXPECT_EQ(pArray->nCount(), 0u);
  pEditor->Release();
  EXPECT_EQ(pArray->nRefCount(), 1);
  // Only the text of the pair needs clearing; the integer holds nothing to free, and the list
  // entries own neither.
  pair[0].Clear(&m_context);
  key.Clear(&m_context);
  pArray->Release();
}

}  // namespace

// Reads of plain elements of every size: the value bytes, the type and the
// cleared rest of the stack entry, for present keys (read in place) and for
// absent ones (the default value).
TEST_F(AssociativeArrayTest, PlainElementsOfEverySizeReadBack) {
  struct SCase {
    uint16_t nElement;
    uint16_t nKey;
    int64_t nValue;
    uint32_t nBytes;
  };
  // The byte counts give how much of the 64-bit value the element keeps. For -300 in 2 bytes these
  // are D4 FE, the low bytes of the little-endian int64_t, which is why the comparison below can
  // start at its address.
  const SCase cases[] = {
      {6, kTypeInt32, -5, 1}, {7, kTypeInt32, -300, 2}, {kTypeInt32, 4, 123456, 4},
      {9, kTypeInt32, -(int64_t(1) << 40), 8}, {1, kTypeInt32, 1, 1},
  };
  for (const SCase& c : cases) {
    CAssociativeArray* pArray = pMakeArray(c.nElement, c.nKey);
    ASSERT_NE(pArray, nullptr) << c.nElement;
    CStackEntry value;
    value.SetInt64(c.nValue);
    // Thirty keys, 0 to 203 in steps of 7, outgrow the starting capacity of 8, so the reads also
    // run on a table that has grown. Key 21 is among them and 22 is not.
    for (int32_t k = 0; k < 30; ++k) {
      CTypedValue key = IntKey(k * 7);
      ASSERT_TRUE(pArray->bNormaliseKey(&key, nullptr));
      ASSERT_TRUE(pArray->bSetPair(key, key, value, &m_context, nullptr)) << c.nElement;
    }
    CTypedValue present = IntKey(21);
    CTypedValue absent = IntKey(22);
    ASSERT_TRUE(pArray->bNormaliseKey(&present, nullptr));
    ASSERT_TRUE(pArray->bNormaliseKey(&absent, nullptr));
    CStackEntry out;
    // Filling the entry with 0xAB makes leftovers visible: the read has to write the value, zero
    // the remaining bytes and reset m_nOwns itself, without relying on an empty entry.
    std::memset(&out, 0xAB, sizeof out);
    ASSERT_TRUE(pArray->bGetValue(&out, present, &m_context, nullptr));
    EXPECT_EQ(out.nKind(), c.nElement);
    EXPECT_EQ(std::memcmp(out.m_abValue, &c.nValue, c.nBytes), 0) << c.nElement;
    for (uint32_t i = c.nBytes; i < sizeof out.m_abValue; ++i) EXPECT_EQ(out.m_abValue[i], 0) << c.nElement;
    EXPECT_EQ(out.m_nOwns, 0);
    ASSERT_TRUE(pArray->bGetValue(&out, absent, &m_context, nullptr));
    EXPECT_EQ(out.nKind(), c.nElement);
    EXPECT_EQ(out.Get<int32_t>(), 0);
    pArray->Release();
  }
}
