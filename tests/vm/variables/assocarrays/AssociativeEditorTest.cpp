// The associative editor of an associative array (adding keys with and
// without values, deleting by key and the current element of the innermost
// FOR EACH loop), arrays of structures, and the memory report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/variables/collections/CollectionFixtures.h"
#include "tests/vm/variables/assocarrays/AssocTestSupport.h"
#include "vm/interpreter/loops/ForEachIterator.h"
#include "vm/variables/assocarrays/AssociativeErrors.h"
#include "vm/variables/collections/CollectionSearch.h"
#include "vm/types/sequences/DebugDumper.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// Given as the key of nDeleteKey, this entry names no key but the current element of the running
// loop.
CStackEntry EmptyEntry() {
  CStackEntry e;
  e.SetEmpty();
  return e;
}

// The array as the stack holds a variable object (not owned).
CStackEntry ObjectEntry(CAssociativeArray* pArray) {
  CStackEntry e;
  e.SetEmpty();
  e.m_type.SetCode(kSlotValueObject);
  e.Put(static_cast<IVariable*>(pArray));
  // No reference is added for the entry, so it must not give one back. The array has to outlive
  // the entry.
  e.m_nOwns = 0;
  return e;
}

// The text a stack entry holds.
std::u16string TextOf(const CStackEntry& entry, CExecContext* pContext) {
  CStackEntry copy;
  // The conversion works on a duplicate, which leaves the caller's entry untouched and has to be
  // cleared here whatever the outcome.
  copy.Duplicate(entry);
  CTypedValue value;
  CRefString text;
  const bool bRead = copy.bToTypedValue(&value, 0, pContext, nullptr) && value.nGetRefString(&text) >= 0;
  copy.Clear(pContext);
  // A failed read gives "?", so a test can tell it from an element that holds an empty text.
  return bRead && text.pszGet() ? std::u16string(text.pszGet()) : u"?";
}

class AssociativeEditorTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_context.bReserveStack()); }

  // Runs a slot of the editor and releases it again.
  template <class Call>
  uint32_t nEdit(CAssociativeArray* pArray, Call call) {
    // A new editor is fetched for each call and released after it. The reference count checked at
    // the end of a test relies on this pairing.
    IAssociativeEditor* pEditor = pArray->pGetAssociativeEditor();
    const uint32_t nAnswer = call(pEditor);
    pEditor->Release();
    return nAnswer;
  }
  uint32_t nDeleteKey(CAssociativeArray* pArray, const CStackEntry& key, int32_t* pnCount, CXError* pError) {
    return nEdit(pArray, [&](IAssociativeEditor* p) { return p->nDeleteKey(key, &m_context, pError, pnCount); });
  }

  CExecContext m_context;
};

TEST_F(AssociativeEditorTest, AddsKeysAndDeletesByKeyThroughTheEditor) {
  // Both cases run the same four additions: key 1, key 2 with 7, key 1 again, key 1 with 9. Unique
  // keys leave 1=9 and 2=7. Duplicate keys leave 1=0, 2=7, 1=0 and 1=9, so the first element of
  // key 1 still has the value 0 and three elements go with the key.
  const struct {
    uint32_t nOptions;
    uint32_t nCount;       // after the four additions
    int32_t nFirstValue;   // the value of the first element of key 1
    int32_t nRemoved;      // deleting key 1
  } cases[] = {
      // Unique keys: adding a present key changes nothing, with a value it takes the value.
      {0, 2, 9, 1},
      // Duplicate keys: every addition is a new element, and all go together.
      {kAssocDuplicateKeys, 4, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nOptions);
    CAssociativeArray* pArray = pMakeArray(kTypeInt32, kTypeInt32, c.nOptions);
    ASSERT_NE(pArray, nullptr);
    const CStackEntry one = IntEntry(1), two = IntEntry(2), seven = IntEntry(7), nine = IntEntry(9);
    EXPECT_EQ(nEdit(pArray, [&](IAssociativeEditor* p) { return p->nAddKey(one, &m_context, nullptr); }),
              kCollectionDone);
    // The value comes before the key: this stores 7 under key 2.
    EXPECT_EQ(nEdit(pArray, [&](IAssociativeEditor* p) { return p->nAddWithKey(seven, two, &m_context, nullptr); }),
              kCollectionDone);
    EXPECT_EQ(nEdit(pArray, [&](IAssociativeEditor* p) { return p->nAddKey(one, &m_context, nullptr); }),
              kCollectionDone);
    EXPECT_EQ(nEdit(pArray, [&](IAssociativeEditor* p) { return p->nAddWithKey(nine, one, &m_context, nullptr); }),
              kCollectionDone);
    EXPECT_EQ(pArray->nCount(), c.nCount);
      CStackEntry first;
    ASSERT_TRUE(pArray->bGetValueAt(&first, IntKey(2), 0, &m_context, nullptr));
    EXPECT_EQ(first.Get<int32_t>(), 7);
    ASSERT_TRUE(pArray->bGetValueAt(&first, IntKey(1), 0, &m_context, nullptr));
    EXPECT_EQ(first.Get<int32_t>(), c.nFirstValue);

    int32_t nRemoved = -1;
    EXPECT_EQ(nDeleteKey(pArray, one, &nRemoved, nullptr), kCollectionDone);
    EXPECT_EQ(nRemoved, c.nRemoved);
    // One element is left in both cases, 2 - 1 and 4 - 3, and it is that of key 2.
    EXPECT_EQ(pArray->nCount(), c.nCount - uint32_t(c.nRemoved));
    EXPECT_EQ(nDeleteKey(pArray, one, &nRemoved, nullptr), kCollectionDone);
    EXPECT_EQ(nRemoved, 0) << "an absent key removes nothing";
    EXPECT_EQ(KeysInOrder(*pArray), u"2");
    EXPECT_EQ(pArray->nRefCount(), 1) << "each editor released its reference";
    pArray->Release();
  }
}

TEST_F(AssociativeEditorTest, DeletesTheCurrentElementOfTheInnermostLoop) {
  CInterpreterHarness h;  // loops keep their enclosing state in the running code
  h.Load("OP_RETURN", 600);
  // Must be set before a loop begins, as the loop state is kept in this code instance.
  m_context.m_pCodeInstance = h.code.get();
  CAssociativeArray* pArray = pMakeArray(kTypeInt32, kTypeInt32);
  CAssociativeArray* pOther = pMakeArray(kTypeInt32, kTypeInt32);
  ASSERT_TRUE(pArray && pOther);
  for (int32_t k = 1; k <= 5; ++k) {
    ASSERT_TRUE(bPut(*pArray, IntKey(k), IntEntry(k * 10), &m_context));
    // The other array gets the same keys, so a refusal there cannot be explained by a missing key.
    ASSERT_TRUE(bPut(*pOther, IntKey(k), IntEntry(k), &m_context));
  }
  const CStackEntry none = EmptyEntry();
  int32_t nRemoved = -1;
  CXError outside;
  EXPECT_EQ(nDeleteKey(pArray, none, &nRemoved, &outside), kCollectionFailed);
  EXPECT_EQ(outside.nCode, kErrAssocNotInLoop) << "no loop is running";
  // The count is written on failure too: it was -1 before the call.
  EXPECT_EQ(nRemoved, 0);

  SIterationDescriptor descriptor;
  descriptor.anWords[0] = 1;  // forward
  const CStackEntry value = ObjectEntry(pArray);
  IIterator* pIterator = pNewIteratorForValue(&m_context, value, descriptor, 0);
  ASSERT_NE(pIterator, nullptr) << m_context.m_clError.nCode;
  std::vector<int32_t> seen;
  // Answers 1 and 2 both mean that an element is current; anything else ends the loop.
  for (int32_t r = nForEachBegin(&m_context, pIterator, &descriptor); r == 1 || r == 2; r = nForEachNext(&m_context)) {
    CStackEntry key;
    // The second value of the iterator is the key, the first being the element's value.
    ASSERT_TRUE(pLoopIterator(m_context.m_clLoopState)->bGetSecondValue(&key, &m_context));
    const int32_t k = key.Get<int32_t>();
    seen.push_back(k);
    CXError wrongArray;
    // The loop is found through the context, not through the editor, so the editor must notice
    // that the loop walks a different array. This is tried at every element.
    EXPECT_EQ(nDeleteKey(pOther, none, &nRemoved, &wrongArray), kCollectionFailed);
    EXPECT_EQ(wrongArray.nCode, kErrAssocNotInLoop) << "the loop walks another array";
    if (k % 2 == 0) {
      // Removes keys 2 and 4 while the loop stands on them. Keys 3 and 5 must still be visited,
      // and the count covers just the one current element.
      EXPECT_EQ(nDeleteKey(pArray, none, &nRemoved, nullptr), kCollectionDone);
      EXPECT_EQ(nRemoved, 1);
    }
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3, 4, 5})) << "the loop goes on after each deletion";
  EXPECT_EQ(KeysInOrder(*pArray), u"1,3,5");
  EXPECT_EQ(pOther->nCount(), 5u);
  EXPECT_EQ(pArray->nRefCount(), 1) << "the ended loop released the array";
  pOther->Release();
  pArray->Release();
  // The harness ends with this function while the context belongs to the fixture, so the pointer
  // is taken back before it dangles.
  m_context.m_pCodeInstance = nullptr;
}

// A usable array of elements of the given type, keyed by text.
CAssociativeArray* pMakeTypedArray(const CValueType& elementType) {
  // The value operations are bound before an array of this type is built or initialised.
  BindOwnValueOperations();
  auto* pDescription = new CAssociativeArray(elementType, kTypeString, 0, 0);
  pDescription->AddRef();
  // The description only serves as a pattern. The clone is the array that gets initialised and
  // used, so the pattern can be released at once.
  CAssociativeArray* pArray = pDescription->pClone(-1);
  pDescription->Release();
  EXPECT_TRUE(pArray->bInitialise(nullptr));
  return pArray;
}

TEST_F(AssociativeEditorTest, StructureElementsAreMadeCopiedAndFreed) {
  CMemberScope* pScope = arraytest::NewPairStructure();
  const uint16_t codes[] = {kVtStructure, kVtDynamicStructure};
  for (const uint16_t nCode : codes) {
    SCOPED_TRACE(nCode);
    CValueType type(nCode, 0);
    type.SetDescription(pScope);
    CAssociativeArray* pArray = pMakeTypedArray(type);
    // The array keeps what it needs of the element type, so the local type is released before the
    // first element is made.
    type.Release();
    CStackEntry x = TextEntry(u"x"), y = TextEntry(u"y");
    CXError error;
    for (const CStackEntry* pKey : {&x, &y})
      ASSERT_EQ(nEdit(pArray, [&](IAssociativeEditor* p) { return p->nAddKey(*pKey, &m_context, &error); }),
                kCollectionDone)
          << error.nCode;
    ASSERT_EQ(pArray->nCount(), 2u);
    CTypedValue key = TextKey(u"x");
    // Brings the key into the form the array stores. The same normalised key is used later to look
    // into the copy.
    ASSERT_TRUE(pArray->bNormaliseKey(&key, nullptr));
    if (nCode == kVtStructure) {
      // Members are written in the element's own storage.
      CVariable* pElement = pArray->pGetElement(key, 0, nullptr);
      ASSERT_NE(pElement, nullptr);
      auto* pData = static_cast<uint8_t*>(pElement->pGetData());
      // The variables are laid over the bytes of the element: the number at offset 0, the text at
      // offset 8. A write through them therefore changes the element itself and stays there after
      // they are released.
      CVariable* pNumber = pAllocVariable(CValueType(kTypeInt32, 0), pData, nullptr, 0);
      CVariable* pText = pAllocVariable(CValueType(kTypeString, 0), pData + 8, nullptr, 0);
      CStackEntry five = IntEntry(5), hello = TextEntry(u"hello");
      EXPECT_TRUE(pNumber->bSetPropriete(five, &m_context, nullptr, 0));
      EXPECT_TRUE(pText->bSetPropriete(hello, &m_context, nullptr, 0));
      hello.Clear(&m_context);
      pNumber->Release();
      pText->Release();
      // The element goes last, after the variables that point into its storage.
      pElement->Release();
    }
    CAssociativeArray* pCopy = pArray->pClone(-1);
    // The clone has to be initialised before it can take elements from the original.
    ASSERT_TRUE(pCopy->bInitialise(nullptr));
    ASSERT_TRUE(pCopy->bCopyFrom(*pArray, u"copy", &m_context, &error)) << error.nCode;
    int32_t nRemoved = 0;
    // Deleting x and then releasing the whole original comes before the copy is examined. Members
    // shared between the two arrays would be gone by then.
    EXPECT_EQ(nDeleteKey(pArray, x, &nRemoved, nullptr), kCollectionDone);
    EXPECT_EQ(nRemoved, 1);
    pArray->ReleaseWithContext(&m_context);
    // The deletion in the original does not reach the copy, which still has x and y.
    EXPECT_EQ(pCopy->nCount(), 2u);
    if (nCode == kVtStructure) {
      // The copy holds its own members, alive after the original is gone.
      CVariable* pElement = pCopy->pGetElement(key, 0, nullptr);
      ASSERT_NE(pElement, nullptr);
      auto* pData = static_cast<uint8_t*>(pElement->pGetData());
      int32_t nNumber = 0;
      // Reads the number straight from the element's bytes, without a variable in between.
      std::memcpy(&nNumber, pData, sizeof nNumber);
      EXPECT_EQ(nNumber, 5);
      CVariable* pText = pAllocVariable(CValueType(kTypeString, 0), pData + 8, nullptr, 0);
      CStackEntry text;
      text.SetEmpty();
      EXPECT_TRUE(pText->bGetPropriete(&text, &m_context, nullptr, 0));
      EXPECT_EQ(TextOf(text, &m_context), u"hello");
      text.Clear(&m_context);
      pText->Release();
      pElement->Release();
    }
    pCopy->ReleaseWithContext(&m_context);
    // The editor took the keys by const reference, so the test still owns both texts and clears
    // them in each round.
    x.Clear(&m_context);
    y.Clear(&m_context);
  }
  pScope->Release();
}

// Positive when b is the larger, which puts larger values first: for 1 and 3 it gives 1. Comparing
// twice instead of subtracting cannot overflow.
int32_t nDescending(int32_t a, int32_t b) { return (b > a) - (b < a); }

TEST_F(AssociativeEditorTest, ProcedureSortCallsTheApplicationForInstances) {
  CClassDescription* pClass = testclasses::NewClass(u"Item");
  testclasses::AddVariable(pClass, u"V", 0);
  testclasses::Finish(pClass);
  collectiontest::CTestHost host(pClass);
  CValueType type(kVtClassInstance, 0);
  type.SetDescription(pClass);
  CAssociativeArray* pArray = pMakeTypedArray(type);
  type.Release();
  // Keys a, b, c hold instances of values 1, 3, 2; key d none.
  for (const char16_t* pszKey : {u"a", u"b", u"c", u"d"}) {
    CStackEntry key = TextEntry(pszKey);
    // Without a value the element is made with an empty slot, which the loop below fills for the
    // first three keys.
    ASSERT_TRUE(pArray->bAddPair(nullptr, key, &m_context, nullptr));
    key.Clear(&m_context);
  }
  int32_t nValue = 1;
  // nOrderNext holds the index of the next entry plus one. The 0 at the end of the chain becomes
  // -1 and stops the loop; here nValue stops it earlier, after three elements, so d keeps its
  // empty slot.
  for (int32_t i = pArray->nFirst(); i >= 0 && nValue < 4; i = int32_t(pArray->pEntry(i)->nOrderNext) - 1) {
    CInstance* pItem = CInstance::pNew(pClass);
    // Swaps the last two values: a gets 1, b gets 3 and c gets 2. Neither insertion order nor its
    // reverse is then the sorted order.
    collectiontest::CTestHost::Value(pItem) = nValue == 2 ? 3 : nValue == 3 ? 2 : nValue;
    ++nValue;
    // The pointer itself is stored in the slot and no reference is kept here, so the instance now
    // belongs to the array.
    std::memcpy(pArray->pEntry(i)->pSlot(), &pItem, sizeof pItem);
  }
  IArrayFunctions* pFunctions = pArray->pGetArrayFunctions();
  SSortRequest request;
  request.pProcedure = reinterpret_cast<void*>(&nDescending);
  request.pszText = u"Compare";
  EXPECT_EQ(pFunctions->nSortWithProcedure(request, &m_context, nullptr), kCollectionDone);
  EXPECT_EQ(KeysInOrder(*pArray), u"b,c,a,d") << "by the procedure, the missing instance last";
  ASSERT_FALSE(host.nodes.empty());
  // Every recorded node must be the class's member table, so the number of matches equals the
  // number of records.
  EXPECT_EQ(std::count(host.nodes.begin(), host.nodes.end(), &pClass->MemberTable()), ptrdiff_t(host.nodes.size()))
      << "each instance is passed with its node (the class's own, the slots holding none)";

  // The null procedure makes the test host answer a text, which the sort must report as a bad
  // comparison result.
  request.pProcedure = nullptr;  // answers a text, no integer
  CXError failure;
  EXPECT_EQ(pFunctions->nSortWithProcedure(request, &m_context, &failure), kCollectionFailed);
  EXPECT_EQ(failure.nCode, kErrCompareResult);
  EXPECT_EQ(KeysInOrder(*pArray), u"b,c,a,d") << "a failed sort keeps the order";
  pFunctions->Release();
  // The instances go with the array and must be gone before their class is freed at the end.
  pArray->ReleaseWithContext(&m_context);

  // Elements that are no instances cannot be given to the procedure.
  CAssociativeArray* pNumbers = pMakeArray(kTypeInt32, kTypeInt32);
  pFunctions = pNumbers->pGetArrayFunctions();
  // The refusal differs from the failure above: the element type rules the sort out, whatever the
  // procedure would answer.
  EXPECT_EQ(pFunctions->nSortWithProcedure(request, &m_context, nullptr), kCollectionNotSupported);
  pFunctions->Release();
  pNumbers->Release();
  testclasses::Free({pClass});
}

// Records what a memory report writes.
class CRecordingDumper final : public IDebugDumper {
 public:
  struct SRecord {
    const void* pObject;
    int32_t nKind;
    uint32_t nBytes;
    std::u16string name;
    int32_t nValue;  // of a dumped 32-bit integer
    // 0 means not linked to a group, which works because handles start at 1.
    size_t nParent = 0;
  };
  void* pBeginGroup(const void* pObject, int32_t nKind, uint32_t nByteSize, const char16_t* pszName) noexcept override {
    records.push_back({pObject, nKind, nByteSize, pszName, 0});
    // The handle is the number of the record counted from 1. The first one is therefore not null,
    // and it stays valid when the vector grows.
    return reinterpret_cast<void*>(records.size());
  }
  void* pDumpValue(const void* pStorage, const CValueType&, const char16_t* pszName) noexcept override {
    int32_t n = 0;
    // Takes four bytes whatever the type is, so this dumper suits only arrays of 32-bit integers.
    std::memcpy(&n, pStorage, sizeof n);
    records.push_back({pStorage, 0, 0, pszName, n});
    return reinterpret_cast<void*>(records.size());
  }
  void AddChild(void* pGroup, void* pChild) noexcept override {
    // Turns the child's handle back into an index by subtracting 1; the parent is kept as a
    // handle.
    records[reinterpret_cast<size_t>(pChild) - 1].nParent = reinterpret_cast<size_t>(pGroup);
  }
  std::vector<SRecord> records;
};

TEST_F(AssociativeEditorTest, MemoryReportNamesTheElementsInStorageOrder) {
  CAssociativeArray* pArray = pMakeArray(kTypeInt32, kTypeInt32);
  for (int32_t k : {10, 20, 30}) ASSERT_TRUE(bPut(*pArray, IntKey(k), IntEntry(k), &m_context));
  CTypedValue twenty = IntKey(20);
  EXPECT_EQ(pArray->nRemoveKey(twenty, &m_context), 1);  // a free entry amid the live ones
  ASSERT_TRUE(bPut(*pArray, IntKey(40), IntEntry(40), &m_context));
  ASSERT_TRUE(bPut(*pArray, IntKey(50), IntEntry(50), &m_context));

  CRecordingDumper dumper;
  EXPECT_NE(pArray->pReportMemory(dumper, u"m"), nullptr);
  // One record for the array and one for each of the four live elements 10, 30, 40 and 50.
  ASSERT_EQ(dumper.records.size(), 5u);
  const auto& group = dumper.records[0];
  EXPECT_EQ(group.pObject, pArray);
  EXPECT_EQ(group.nKind, kDumpGroupContainer);
  // Counts the slots of the live elements only; the removed one adds nothing.
  EXPECT_EQ(group.nBytes, pArray->nSlotSize() * 4);
  EXPECT_EQ(group.name, u"m");
  std::vector<int32_t> values;
  for (size_t i = 1; i < dumper.records.size(); ++i) {
    const auto& element = dumper.records[i];
    // Elements are named from 1, m[1] to m[4], without a gap for the removed one. Building the
    // digit from '0' works for up to nine elements.
    EXPECT_EQ(element.name, u"m[" + std::u16string(1, char16_t(u'0' + i)) + u"]");
    EXPECT_EQ(element.nParent, 1u) << "linked to the array's record";
    // The first element has only the array's record before it, so the comparison of addresses
    // starts with the second.
    if (i > 1) {
      EXPECT_LT(dumper.records[i - 1].pObject, element.pObject) << "storage order";
    }
    values.push_back(element.nValue);
  }
  // Which entries the later additions took is left open, so the values are compared sorted.
  std::sort(values.begin(), values.end());
  EXPECT_EQ(values, (std::vector<int32_t>{10, 30, 40, 50}));
  pArray->Release();
}

}  // namespace
