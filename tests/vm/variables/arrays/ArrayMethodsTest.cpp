// The array functions reached through the method interfaces: sums and
// searches over members, identity searches, procedure sorts through the
// collection services, the order of absent rows, shuffle and list assignment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

#include "common/values/CTypedValue.h"
#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "tests/vm/types/instances/InstanceInts.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/members/MemberCriteriaParse.h"
#include "vm/variables/arrays/ArrayCellBinding.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/ArrayInterfaces.h"
#include "vm/variables/arrays/ArrayNativeAccess.h"
#include "vm/variables/arrays/ArraySearch.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/collections/CollectionProtocol.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

using arraytest::CHeldArray;
using arraytest::CLists;

constexpr int32_t kAbsent = -1;  // a row without an instance

// Compares the instances' first integers (descending when asked); fails
// from the given call on.
class CComparingHost final : public ICollectionHost {
 public:
  // Creating, copying and exchanging instances are all refused, so the sorts in these tests have
  // to succeed without those services; only the two comparison calls below do real work.
  CInstance* pNewInstance(uint32_t, CExecContext*, CXError*) noexcept override { return nullptr; }
  CInstance* pCopyInstance(CInstance*, CExecContext*, CXError*) noexcept override { return nullptr; }
  bool bExchangeInstances(CInstance*, CInstance*, CExecContext*, CXError*) noexcept override { return false; }
  bool bInstanceFits(CInstance*, const CValueType&) noexcept override { return true; }
  bool bCallComparison(void* pProcedure, CInstance* pFirst, CInstance* pSecond, CStackEntry* pOut, CExecContext*,
                       CXError* pError) noexcept override {
    // The tests put the host's own address into the sort request as the procedure, so this check
    // shows that the pointer arrives unchanged.
    EXPECT_EQ(pProcedure, this);
    return bAnswer(testclasses::IntAt(pFirst, 0), testclasses::IntAt(pSecond, 0), pOut, pError);
  }
  // Reference pairs come as instance values, whose nodes are kept in
  // nodes; structures as structure references. Their first members compare.
  bool bCallComparisonOnValues(void* pProcedure, CStackEntry& first, CStackEntry& second, CStackEntry* pOut,
                               CExecContext*, CXError* pError) noexcept override {
    EXPECT_EQ(pProcedure, this);
    int32_t n[2] = {0, 0};
    const CStackEntry* values[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
      // pEntryInstance tells the two forms apart: a value with an instance yields the object and
      // the node it is seen through, and a value without one must be a structure reference.
      CMemberTable* pNode = nullptr;
      if (CInstance* pInstance = pEntryInstance(*values[i], &pNode)) {
        nodes.push_back(pNode);
        n[i] = testclasses::IntAt(pInstance, 0);
        continue;
      }
      EXPECT_EQ(values[i]->nKind(), kVtDynamicStructure);
      auto* pReference = static_cast<CStructRef*>(values[i]->pPointer());
      // A reference without data is refused instead of being read as 0, which would quietly sort
      // it among the real values.
      if (!pReference || !pReference->pData()) return false;
      n[i] = LoadStorage<int32_t>(pReference->pData());
    }
    return bAnswer(n[0], n[1], pOut, pError);
  }
  bool bAnswer(int32_t a, int32_t b, CStackEntry* pOut, CXError* pError) {
    // The counter rises before the test, so nFailAt = 2 lets the first comparison through and
    // fails the second and those after it. The default of 1 << 30 is far beyond what these small
    // arrays reach.
    if (++nCalls >= nFailAt) {
      SetVmError(pError, kErrArrayNoMemory);
      return false;
    }
    // The difference of two comparisons yields -1, 0 or 1 and cannot overflow as a - b could. For
    // a = 30 and b = 10 the ascending answer is 1; descending it is (10 > 30) - (10 < 30) = -1,
    // which puts 30 first.
    pOut->SetInt32(bDescending ? (b > a) - (b < a) : (a > b) - (a < b));
    return true;
  }
  std::vector<CMemberTable*> nodes;
  bool bDescending = false;
  int nCalls = 0;
  int nFailAt = 1 << 30;
};

// Supplies a class with two integers, an array type of its instances and a comparing host. The
// criteria parser and the collection host are installed outside the fixture, so SetUp remembers
// the previous ones and TearDown puts them back; otherwise later tests would call a host that no
// longer exists. GoogleTest builds a new fixture for each test, so counters and flags set on the
// host do not carry over.
class ArrayMethodsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testclasses::AddVariable(pPerson, u"nAge", 0);
    testclasses::AddVariable(pPerson, u"nRank", 4);
    // The class is finished after its variables are added and before the type refers to it, so the
    // arrays see the complete layout: nAge at offset 0, nRank at offset 4.
    testclasses::Finish(pPerson);
    personType.SetDescription(pPerson);
    m_pfnOldParse = pMemberCriteriaParser();
    m_pOldHost = pCollectionHost();
    SetMemberCriteriaParser(nParseMemberCriteria);
    SetCollectionHost(&host);
  }
  void TearDown() override {
    SetMemberCriteriaParser(m_pfnOldParse);
    SetCollectionHost(m_pOldHost);
    // The type refers to the class description, so it lets go before the class is freed.
    personType.Release();
    testclasses::Free({pPerson});
  }

  // An array of class instances, one per age (kAbsent: an empty row).
  std::unique_ptr<CHeldArray> People(const std::vector<int32_t>& ages) {
    auto pArray = std::make_unique<CHeldArray>(personType, std::vector<int32_t>{int32_t(ages.size())});
    for (size_t i = 0; i < ages.size(); ++i) {
      // Skipping the assignment leaves the slot as the new array made it, which is what the tests
      // mean by an empty row.
      if (ages[i] == kAbsent) continue;
      CInstance* pInstance = testclasses::NewWithInts(pPerson, ages[i], 0);
      EXPECT_TRUE(CObjectSlot((*pArray)->pElementAtLinear(uint32_t(i))).bAssignUnchecked(pInstance, nullptr,
                                                                                          &context));
      // The slot has taken its own count, so the one from creation is given back and the row alone
      // keeps the instance alive. Tests can therefore reason about object counts without a hidden
      // extra holder.
      CInstance::Release(pInstance, 0, nullptr, nullptr);
    }
    return pArray;
  }
  // The pointer is only lent: no count is added, and an empty row gives null.
  static CInstance* pAt(CHeldArray& array, uint32_t i) {
    return CObjectSlot(array->pElementAtLinear(i)).pInstance();
  }
  static std::vector<int32_t> Ages(CHeldArray& array) {
    std::vector<int32_t> ages;
    for (uint32_t i = 0; i < array->nCount(); ++i) {
      CInstance* p = pAt(array, i);
      // A destroyed instance can still be referred to by its row, so a null check is not enough;
      // the flags make such a row read as kAbsent too. The list therefore cannot tell a released
      // row from an empty one.
      ages.push_back(p && !(p->nFlags() & (kInstanceDestroying | kInstanceDestroyed)) ? testclasses::IntAt(p, 0)
                                                                                       : kAbsent);
    }
    return ages;
  }

  CClassDescription* pPerson = testclasses::NewClass(u"Person");
  CValueType personType{kVtClassInstance, 0};
  CComparingHost host;
  CExecContext context;
  CXError error;

 private:
  PFN_ParseMemberCriteria m_pfnOldParse = nullptr;
  ICollectionHost* m_pOldHost = nullptr;
};

// Interface A of the array, released at the end of the scope.
struct SInfo {
  // EXPECT is used because GoogleTest's ASSERT macros return from the function and cannot stand in
  // a constructor. After a failed bind p may stay null, which the destructor allows for.
  explicit SInfo(CArray* pArray) { EXPECT_EQ(nBindCollectionInfo(pArray, &p, &error), 1); }
  ~SInfo() {
    if (p) p->Release();
  }
  ICollectionInfo* p = nullptr;
  CXError error;
};

struct SFunctions {
  explicit SFunctions(CArray* pArray) { EXPECT_EQ(nBindArrayFunctions(pArray, &p, &error), 1); }
  ~SFunctions() {
    if (p) p->Release();
  }
  IArrayFunctions* p = nullptr;
  CXError error;
};

TEST_F(ArrayMethodsTest, SumOfAMemberSkipsMissingInstancesAndReportsBadPaths) {
  auto pPeople = People({10, kAbsent, 32, 5});
  SInfo info(pPeople->get());
  CStackEntry sum;
  sum.SetEmpty();
  int32_t nRows = 0;
  // The three present ages give 10 + 32 + 5 = 47, and the result keeps the member's integer type.
  ASSERT_EQ(info.p->nSumMember(u"nAge", &sum, &nRows, &context, &error), kCollectionDone);
  EXPECT_EQ(sum.nKind(), kTypeInt32);
  EXPECT_EQ(sum.Get<int32_t>(), 47);
  EXPECT_EQ(nRows, 3) << "the empty row is not counted";

  CHeldArray grid(personType, {2, 2});
  CHeldArray anyClass(CValueType(kVtAnyClass, 0), {2});
  // Each refusal has its own code: the class has nAge and nRank but no nHeight, a 2 x 2 grid has
  // no single run of rows, and an array of any class offers no fixed class in which to look up the
  // member.
  const struct {
    CArray* pArray;
    const char16_t* pszPath;
    uint32_t nError;
  } failures[] = {
      {pPeople->get(), u"nHeight", kErrArrayMemberPath},
      {grid.get(), u"nAge", kErrArrayNeedsOneDimension},
      {anyClass.get(), u"nAge", kErrArraySumAnyClass},
  };
  for (const auto& f : failures) {
    SInfo bound(f.pArray);
    // A fresh error for each case keeps a code left by the previous one from satisfying the check.
    CXError failure;
    EXPECT_EQ(bound.p->nSumMember(f.pszPath, &sum, &nRows, &context, &failure), kCollectionFailed);
    EXPECT_EQ(failure.nCode, f.nError);
  }
}

TEST_F(ArrayMethodsTest, SeekComparesMembersWithOneValuePerCriterion) {
  CMemberScope* pPair = arraytest::NewPairStructure();
  CValueType pairType = arraytest::StructureType(pPair);
  {
    CHeldArray pairs(pairType, {4});
    const int32_t rows[][2] = {{1, 5}, {2, 6}, {1, 6}, {3, 5}};
    for (uint32_t i = 0; i < 4; ++i) {
      StoreStorage(pairs->pElementAtLinear(i), rows[i][0]);
      StoreStorage(pairs->pElementAtLinear(i) + 4, rows[i][1]);
    }
    SInfo info(pairs.get());
    CLists lists;
    // Mode 2 searches forward and mode 5 backward. With a = 1 in rows 1 and 3, mode 2 gives 1,
    // mode 5 gives 3, and mode 2 starting at row 2 gives 3. For "b;a" with 5, 1 and start 3, going
    // back passes (1, 6) and (2, 6) and stops at row 1, which is (1, 5). "B" merely finds nothing
    // while "c" is an error, so member names match regardless of case; "a;b" with a single value
    // is refused.
    const struct {
      int32_t nMode;
      const char16_t* pszCriteria;
      std::vector<int32_t> values;  // one per criterion, then an optional 1-based start
      int32_t nExpected;            // 1-based row, -1 none, or an error code above 1000
    } cases[] = {
        {2, u"a", {1}, 1},         {2, u"a", {1, 2}, 3},    {5, u"a", {1}, 3},
        {2, u"a;b", {1, 6}, 3},    {2, u"B", {7}, -1},      {5, u"b;a", {5, 1, 3}, 1},
        {2, u"c", {1}, 2405},      {2, u"a;b", {1}, 2320},
    };
    for (const auto& c : cases) {
      CRefString text;
      text.nAssignWide(c.pszCriteria, int32_t(std::char_traits<char16_t>::length(c.pszCriteria)));
      // The seek takes its arguments in a fixed order: the mode, the criteria text, one value for
      // each criterion in the order of the text, and then the optional start row.
      std::vector<CStackEntry> arguments(2);
      arguments[0].SetInt32(c.nMode);
      arguments[1].SetString(text);
      for (int32_t v : c.values) arguments.push_back(lists.Int(v));
      CStackEntry result;
      result.SetEmpty();
      CXError failure;
      const uint32_t nAnswer =
          info.p->nSeek(arguments.data(), uint32_t(arguments.size()), &result, &context, &failure);
      // Rows here go no higher than 4, so one column can hold both rows and error codes, with 1000
      // as the divide.
      if (c.nExpected > 1000) {
        EXPECT_EQ(nAnswer, kCollectionFailed);
        EXPECT_EQ(failure.nCode, uint32_t(c.nExpected));
      } else {
        ASSERT_EQ(nAnswer, kCollectionDone) << failure.nCode;
        EXPECT_EQ(result.Get<int32_t>(), c.nExpected);
      }
      arguments[1].Clear(&context);
    }
  }
  // The array and its interface ended with the inner block, so nothing uses the type or the
  // structure any more when they are given up here.
  pairType.Release();
  pPair->Clear();
  pPair->Release();
}

// Each array keeps the state its seeks go on from (type 3: on from the last
// find; type 2: from the start): a second array of equal content starts
// with nothing found and is never moved by the first one's seeks.
TEST_F(ArrayMethodsTest, EachArrayKeepsTheSearchStateItsSeeksGoOnFrom) {
  CHeldArray first(8, {4});
  CHeldArray second(8, {4});
  const int32_t values[] = {4, 7, 4, 7};
  for (uint32_t i = 0; i < 4; ++i) {
    StoreStorage(first->pElementAtLinear(i), values[i]);
    StoreStorage(second->pElementAtLinear(i), values[i]);
  }
  // The state is the 0-based row of the last find, while a seek answers with a 1-based row; -1
  // means that nothing has been found.
  EXPECT_EQ(*first->pSearchState(), -1);
  EXPECT_EQ(*second->pSearchState(), -1);
  SInfo firstInfo(first.get()), secondInfo(second.get());
  ICollectionInfo* infos[] = {firstInfo.p, secondInfo.p};
  CLists lists;
  // Both arrays hold 4, 7, 4, 7. In the first, type 2 finds 4 in row 1 (state 0) and type 3 goes
  // on to row 3 (state 2). The next type 3 finds no further 4 and resets the state to -1, so
  // repeating it gives -1 again although row 1 would match. The second array's steps are mixed in
  // between, so a shared state would show up as a wrong row.
  const struct {
    int nArray;  // 0: first, 1: second
    int32_t nType;
    int32_t nValue;
    int32_t nExpected;  // 1-based row or -1
    int32_t nFirstState, nSecondState;
  } steps[] = {
      {0, 3, 4, -1, -1, -1},  // nothing found yet: -1 without searching
      {0, 2, 4, 1, 0, -1},    {0, 3, 4, 3, 2, -1},  {1, 3, 4, -1, 2, -1},
      {1, 2, 7, 2, 2, 1},     {1, 3, 7, 4, 2, 3},   {0, 3, 4, -1, -1, 3},
      {0, 3, 4, -1, -1, 3},   {1, 3, 7, -1, -1, -1},
  };
  for (const auto& step : steps) {
    CStackEntry arguments[2] = {lists.Int(step.nType), lists.Int(step.nValue)};
    CStackEntry result;
    result.SetEmpty();
    CXError failure;
    ASSERT_EQ(infos[step.nArray]->nSeek(arguments, 2, &result, &context, &failure), kCollectionDone)
        << failure.nCode;
    EXPECT_EQ(result.Get<int32_t>(), step.nExpected) << step.nArray << " " << step.nType << " " << step.nValue;
    // Both states are checked after each step, including the one of the array that was not
    // searched, as that one must stay put.
    EXPECT_EQ(*first->pSearchState(), step.nFirstState);
    EXPECT_EQ(*second->pSearchState(), step.nSecondState);
  }
}

TEST_F(ArrayMethodsTest, ArraysOfInstancesAreSearchedByIdentity) {
  auto pPeople = People({7, 7, kAbsent});
  CInstance* pTwin = testclasses::NewWithInts(pPerson, 7, 0);  // equal content, other object
  SInfo info(pPeople->get());
  // Rows 1 and 2 hold different objects with the same age. Seeking the second object must give 2,
  // where a comparison by content would stop at row 1. The twin is in no row and gives -1, and so
  // does a null, even though row 3 is empty.
  const struct {
    CInstance* pSought;
    int32_t nMode;
    int32_t nExpected;
  } cases[] = {
      {pAt(*pPeople, 1), 2, 2}, {pAt(*pPeople, 0), 5, 1}, {pTwin, 2, -1}, {nullptr, 2, -1},
  };
  for (const auto& c : cases) {
    CStackEntry value;
    // The bytes of the pointer itself go into the entry, so the null case still arrives as a class
    // instance value rather than as an empty one.
    value.SetRaw(kVtClassInstance, &c.pSought, sizeof c.pSought, 0);
    CStackEntry result;
    result.SetEmpty();
    ASSERT_EQ(info.p->nFind(value, c.nMode, 0, &result, &context, &error), kCollectionDone);
    EXPECT_EQ(result.Get<int32_t>(), c.nExpected);
  }
  CInstance::Release(pTwin, 0, nullptr, nullptr);
}

// A structure reference is found in the row that holds its data: a row of
// an inline structure array, or the structure a row holds by reference; an
// equal structure elsewhere is another element.
TEST_F(ArrayMethodsTest, StructureReferencesAreFoundByTheirData) {
  CMemberScope* pPair = arraytest::NewPairStructure();
  CValueType pairType = arraytest::StructureType(pPair);
  CClassDescription* pHeld = testclasses::NewClass(u"HeldPair");
  testclasses::AddVariable(pHeld, u"a", 0);
  testclasses::AddVariable(pHeld, u"b", 4);
  testclasses::Finish(pHeld);
  CValueType referenceType(kVtDynamicStructure, 0);
  referenceType.SetDescription(pHeld);
  {
    CHeldArray pairs(pairType, {3});
    CHeldArray held(referenceType, {3});
    for (uint32_t i = 0; i < 3; ++i) {
      CStructInstance* pStructure = CStructInstance::pNew(pHeld);
      ASSERT_NE(pStructure, nullptr);
      StoreStorage(held->pElementAtLinear(i), pStructure);  // the row holds the only reference
    }
    // This refers to the row's data in place, whereas pNewCopy below makes separate data with the
    // same content. The rows were never filled, so only the address can single out row 2.
    CStructRef* pInlineRow = CStructRef::pFind(pairs->pElementAtLinear(1), pPair);
    auto* pHeldRow = LoadStorage<CStructInstance*>(held->pElementAtLinear(2));
    // The row stores a pointer to the structure, but the reference names the data inside it. The
    // search has to follow the row's pointer before it compares.
    CStructRef* pHeldData = CStructRef::pFind(pHeldRow->pData(), pHeld);
    CStructRef* pCopy = CStructRef::pNewCopy(pairs->pElementAtLinear(1), pPair, &context, &error);
    ASSERT_TRUE(pInlineRow && pHeldData && pCopy);
    const struct {
      const char* what;
      CHeldArray* pArray;
      CStructRef* pSought;
      int32_t nMode;
      int32_t nExpected;
    } cases[] = {
        {"an inline row", &pairs, pInlineRow, 2, 2},
        {"an inline row backward", &pairs, pInlineRow, 5, 2},
        {"an equal copy", &pairs, pCopy, 2, -1},
        {"a held structure", &held, pHeldData, 2, 3},
        {"another structure in a held array", &held, pInlineRow, 2, -1},
    };
    for (const auto& c : cases) {
      SInfo info(c.pArray->get());
      CStackEntry value;
      c.pSought->StoreInStackEntry(&value);
      CStackEntry result;
      result.SetEmpty();
      ASSERT_EQ(info.p->nFind(value, c.nMode, 0, &result, &context, &error), kCollectionDone) << c.what;
      EXPECT_EQ(result.Get<int32_t>(), c.nExpected) << c.what;
      // The entry was filled from the reference and is cleared for each case, so the explicit
      // releases below are left with just the references this test obtained.
      value.Clear(&context);
    }
    // The references are released inside the block, while the arrays whose data they name still
    // exist.
    pCopy->Release(nullptr);
    pHeldData->Release(nullptr);
    pInlineRow->Release(nullptr);
  }
  referenceType.Release();
  testclasses::Free({pHeld});
  pairType.Release();
  pPair->Clear();
  pPair->Release();
}

TEST_F(ArrayMethodsTest, ProcedureSortsCallTheApplicationAndForgetEarlierSorts) {
  SSortRequest request;
  request.pProcedure = &host;
  request.pszText = u"CompareAges";
  {
    auto pPeople = People({30, 10, 20, 10});
    SFunctions functions(pPeople->get());
    SSortRequest byAge;
    byAge.pszText = u"nAge";
    // This sort gives the array a recorded member order. Without it the refused insert position
    // below would prove nothing about the procedure sort forgetting an earlier one.
    ASSERT_EQ(functions.p->nSortByMembers(byAge, &context, &error), kCollectionDone);
    host.bDescending = true;
    ASSERT_EQ(functions.p->nSortWithProcedure(request, &context, &error), kCollectionDone);
    EXPECT_EQ(Ages(*pPeople), (std::vector<int32_t>{30, 20, 10, 10}));
    CStackEntry value;
    value.SetInt32(15);
    // An insert position depends on knowing which criteria the rows are ordered by. After a
    // procedure sort the array cannot tell, so it answers -1 with an error instead of searching by
    // the old criteria.
    EXPECT_EQ(nInsertPosition(**pPeople, value, &context, &error), -1)
        << "the member sort no longer describes the order";
    EXPECT_EQ(error.nCode, kErrArrayNotSorted);
  }
  {
    auto pPeople = People({30, 10, 20, 10});
    SFunctions functions(pPeople->get());
    host.bDescending = false;
    // Rows for which the procedure answers 0 count as duplicates, so one of the two rows with age
    // 10 goes and the array shrinks from four rows to three.
    ASSERT_EQ(functions.p->nSortWithProcedureUnique(request, &context, &error), kCollectionDone);
    EXPECT_EQ(Ages(*pPeople), (std::vector<int32_t>{10, 20, 30}));
  }
  // The calls the sort itself makes; the procedure then fails while the
  // sort stops early, or at the first comparison of the duplicate removal.
  host.nCalls = 0;
  {
    auto pPeople = People({30, 10, 20, 10});
    SFunctions functions(pPeople->get());
    ASSERT_EQ(functions.p->nSortWithProcedure(request, &context, &error), kCollectionDone);
  }
  // The unique sort first makes the same comparisons as the plain one, provided the rows are the
  // same. Call nSortCalls + 1 is then the first one made by the duplicate removal, whatever number
  // of calls the algorithm needs.
  const int nSortCalls = host.nCalls;
  for (int nFailAt : {2, nSortCalls + 1}) {
    auto pPeople = People({30, 10, 20, 10});
    SFunctions functions(pPeople->get());
    // The count carries over from the previous sort and would otherwise trigger the failure too
    // early.
    host.nCalls = 0;
    host.nFailAt = nFailAt;
    CXError failure;
    EXPECT_EQ(functions.p->nSortWithProcedureUnique(request, &context, &failure), kCollectionFailed);
    EXPECT_EQ(failure.nCode, kErrArrayNoMemory);
    std::vector<int32_t> ages = Ages(*pPeople);
    // After a failed sort the order of the rows is left open; what counts is that all four are
    // still there. Sorting the ages first makes the check independent of their order, and both
    // tens must remain because nothing may be removed.
    std::sort(ages.begin(), ages.end());
    EXPECT_EQ(ages, (std::vector<int32_t>{10, 10, 20, 30})) << "no row is lost, failing at call " << nFailAt;
  }
  CHeldArray numbers(kTypeInt32, {2});
  SFunctions functions(numbers.get());
  // An unsupported element type has its own status, distinct from kCollectionFailed, which stands
  // for a sort that was tried and went wrong.
  EXPECT_EQ(functions.p->nSortWithProcedure(request, &context, &error), kCollectionNotSupported)
      << "the services compare instances and structures only";
}

// Rows of reference pairs pass as instance values seen through the row's
// node (a derived object seen as its base here), held only for the call.
TEST_F(ArrayMethodsTest, ProcedureSortsPassReferencePairsWithTheirNodes) {
  CClassDescription* pStudent = testclasses::NewClass(u"Student", {pPerson});
  testclasses::Finish(pStudent);
  CMemberTable* pPersonPart = pStudent->MemberTable().pFindNode(pPerson);
  ASSERT_NE(pPersonPart, nullptr);
  // If the base node were the student's own table, the check on the collected nodes could not show
  // that the row's node was passed on.
  ASSERT_NE(pPersonPart, &pStudent->MemberTable());
  std::vector<CInstance*> students;
  {
    CHeldArray people(personType, {3});
    for (int32_t age : {30, 10, 20}) {
      CInstance* pInstance = testclasses::NewWithInts(pStudent, age, 0);
      // The size of students before the push is the next free row, so the ages 30, 10 and 20 go to
      // rows 0, 1 and 2. The node makes each student appear as its base.
      ASSERT_TRUE(CObjectSlot(people->pElementAtLinear(uint32_t(students.size())))
                      .bAssignUnchecked(pInstance, pPersonPart, &context));
      students.push_back(pInstance);
    }
    // The counts are taken after the rows have been filled and before the sort, so they include
    // the array's holds and the creation counts kept in students.
    const std::vector<int32_t> counts = {students[0]->nObjectCount(), students[1]->nObjectCount()};
    SSortRequest request;
    request.pProcedure = &host;
    SFunctions functions(people.get());
    ASSERT_EQ(functions.p->nSortWithProcedure(request, &context, &error), kCollectionDone) << error.nCode;
    EXPECT_EQ(Ages(people), (std::vector<int32_t>{10, 20, 30}));
    ASSERT_FALSE(host.nodes.empty());
    EXPECT_EQ(std::count(host.nodes.begin(), host.nodes.end(), pPersonPart), ptrdiff_t(host.nodes.size()))
        << "every row is seen through its own node";
    // Ascending order moves the student aged 30 from row 0 to row 2 and the one aged 10 from row 1
    // to row 0, so the counts are compared by object and not by row. A higher count would mean
    // that a comparison kept its value.
    EXPECT_EQ(pAt(people, 2)->nObjectCount(), counts[0]) << "the values are given back after each call";
    EXPECT_EQ(pAt(people, 0)->nObjectCount(), counts[1]);
  }
  for (CInstance* pInstance : students) CInstance::Release(pInstance, 0, nullptr, nullptr);
  testclasses::Free({pStudent});
}

// Inline structures pass as temporary structure references, released after
// each call; structures held by reference pass as they are, and a row
// without one comes last.
TEST_F(ArrayMethodsTest, ProcedureSortsPassStructuresAsStructureReferences) {
  CMemberScope* pPair = arraytest::NewPairStructure();
  CValueType pairType = arraytest::StructureType(pPair);
  CClassDescription* pHeld = testclasses::NewClass(u"HeldPair");
  testclasses::AddVariable(pHeld, u"a", 0);
  testclasses::AddVariable(pHeld, u"b", 4);
  testclasses::Finish(pHeld);
  CValueType referenceType(kVtDynamicStructure, 0);
  referenceType.SetDescription(pHeld);
  SSortRequest request;
  request.pProcedure = &host;
  // The count of live references may not start at zero, so the checks below compare with this
  // value.
  const size_t nLiveBefore = CStructRef::nLiveReferences();
  const int32_t rows[][2] = {{30, 0}, {10, 1}, {20, 2}, {10, 3}};
  const auto pairs = [&](const CHeldArray& array) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (uint32_t i = 0; i < array->nCount(); ++i) {
      const uint8_t* p = array->pElementAtLinear(i);
      out.emplace_back(LoadStorage<int32_t>(p), LoadStorage<int32_t>(p + 4));
    }
    return out;
  };
  for (bool bUnique : {false, true}) {
    CHeldArray inline_(pairType, {4});
    for (uint32_t i = 0; i < 4; ++i) {
      StoreStorage(inline_->pElementAtLinear(i), rows[i][0]);
      StoreStorage(inline_->pElementAtLinear(i) + 4, rows[i][1]);
    }
    SFunctions functions(inline_.get());
    host.nCalls = 0;
    ASSERT_EQ(bUnique ? functions.p->nSortWithProcedureUnique(request, &context, &error)
                      : functions.p->nSortWithProcedure(request, &context, &error),
              kCollectionDone);
    // This confirms that the order came from the host, and that the check for leftover references
    // below has had temporary ones to look at.
    EXPECT_GT(host.nCalls, 0);
    std::vector<std::pair<int32_t, int32_t>> sorted = pairs(inline_);
    // The host compares the first member only, so (10, 1) and (10, 3) are duplicates despite their
    // second members, and the unique sort keeps one of them.
    ASSERT_EQ(sorted.size(), bUnique ? 3u : 4u);
    // Only the first member is checked, because which of the two equal rows leads is left open.
    EXPECT_EQ(sorted[0].first, 10);
    EXPECT_EQ(sorted.back(), (std::pair<int32_t, int32_t>{30, 0})) << "the whole row moves";
    EXPECT_EQ(CStructRef::nLiveReferences(), nLiveBefore) << "the temporary references are released";
  }
  {
    CHeldArray references(referenceType, {3});
    // Row 1 gets no structure. The host refuses a reference without data, so the last place of
    // that row has to come from the sort itself and not from a comparison answered here.
    for (uint32_t i : {0u, 2u}) {
      CStructInstance* pStructure = CStructInstance::pNew(pHeld);
      ASSERT_NE(pStructure, nullptr);
      StoreStorage(pStructure->pData(), i == 0 ? 20 : 10);
      StoreStorage(references->pElementAtLinear(i), pStructure);  // the row holds the only reference
    }
    SFunctions functions(references.get());
    ASSERT_EQ(functions.p->nSortWithProcedure(request, &context, &error), kCollectionDone);
    std::vector<int32_t> firsts;
    for (uint32_t i = 0; i < 3; ++i) {
      auto* pStructure = LoadStorage<CStructInstance*>(references->pElementAtLinear(i));
      firsts.push_back(pStructure ? LoadStorage<int32_t>(pStructure->pData()) : kAbsent);
    }
    EXPECT_EQ(firsts, (std::vector<int32_t>{10, 20, kAbsent}));
    EXPECT_EQ(CStructRef::nLiveReferences(), nLiveBefore);
  }
  referenceType.Release();
  testclasses::Free({pHeld});
  pairType.Release();
  pPair->Clear();
  pPair->Release();
}

TEST_F(ArrayMethodsTest, AbsentRowsSortLastAscendingAndFirstDescending) {
  const struct {
    const char16_t* pszCriteria;
    std::vector<int32_t> expected;
  } cases[] = {
      {u"nAge", {10, 20, kAbsent, kAbsent, kAbsent}},
      {u"-nAge", {kAbsent, kAbsent, kAbsent, 20, 10}},
  };
  // Of the five rows two are empty and one is released, which makes three absent ones. The minus
  // sign reverses the whole order, so the absent rows move to the front along with 20 coming
  // before 10.
  for (const auto& c : cases) {
    auto pPeople = People({kAbsent, 20, 99, 10, kAbsent});
    // Row 3 holds an instance destroyed by an explicit release.
    CInstance* pReleased = pAt(*pPeople, 2);
    // The pointer from pAt is only lent, so a count is added before the explicit release. The row
    // goes on pointing to the destroyed instance, which is the state the sort has to cope with.
    pReleased->AddRef();
    CInstance::ReleaseExplicit(pReleased, kReleaseDestroyNow, &context);
    ASSERT_TRUE(pReleased->nFlags() & (kInstanceDestroying | kInstanceDestroyed));
    SFunctions functions(pPeople->get());
    SSortRequest request;
    request.pszText = c.pszCriteria;
    ASSERT_EQ(functions.p->nSortByMembers(request, &context, &error), kCollectionDone);
    EXPECT_EQ(Ages(*pPeople), c.expected);
    // The released row and an empty one compare equal.
    std::vector<SSortCriterion> criteria;
    ASSERT_EQ(nMemberCriteria(**pPeople, c.pszCriteria, 0, &criteria, &context, &error), kCollectionDone);
    SCompareContext compare;
    // The comparison is chosen for the element kind and the single criterion, and its settings go
    // into compare, which must be passed with each call.
    PFN_ROW_COMPARE pfn = pSelectCriterionComparison(kVtClassInstance, criteria.data(), 1, &compare);
    const uint8_t *pEmpty = nullptr, *pReleasedRow = nullptr;
    // The sort has moved the rows, so they are looked up again by what they hold. With two empty
    // rows the later one is taken; either would do.
    for (uint32_t i = 0; i < 5; ++i) {
      if (!pAt(*pPeople, i)) pEmpty = pPeople->get()->pElementAtLinear(i);
      if (pAt(*pPeople, i) == pReleased) pReleasedRow = pPeople->get()->pElementAtLinear(i);
    }
    ASSERT_TRUE(pEmpty && pReleasedRow);
    EXPECT_EQ(pfn(pEmpty, pReleasedRow, compare), 0);
    // The answer must be 0 both ways round: a comparison that contradicts itself when its
    // arguments are swapped gives a sort no consistent order.
    EXPECT_EQ(pfn(pReleasedRow, pEmpty, compare), 0);
  }
}

TEST_F(ArrayMethodsTest, ShuffleWorksWithoutAnInstalledRandomSource) {
  CHeldArray numbers(kTypeInt32, {20});
  std::vector<int32_t> original(20);
  // The numbers 0 to 19 are distinct and ascending, so a change of order is visible, and sorting
  // the shuffled copy must restore exactly this list.
  std::iota(original.begin(), original.end(), 0);
  numbers.SetInts(original);
  SFunctions functions(numbers.get());
  bool bMoved = false;
  // A correct shuffle may by chance leave the order as it was, so up to four tries are allowed. A
  // further try runs only while nothing has moved, so each one starts from the original order.
  for (int i = 0; i < 4 && !bMoved; ++i) {
    ASSERT_EQ(functions.p->nShuffle(&context, &error), kCollectionDone);
    std::vector<int32_t> shuffled = numbers.Ints();
    bMoved = shuffled != original;
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, original) << "every element is kept";
  }
  EXPECT_TRUE(bMoved);
}

TEST_F(ArrayMethodsTest, ListLiteralsAreAssignedStrictly) {
  CHeldArray numbers(kTypeInt32, {1});
  SInfo info(numbers.get());
  CLists lists;
  // The array starts with one element and takes on the length of the list.
  ASSERT_EQ(info.p->nAssignList(lists.Ints({4, 5, 6}), &context, &error), kCollectionDone);
  EXPECT_EQ(numbers.Ints(), (std::vector<int32_t>{4, 5, 6}));
  CXError failure;
  EXPECT_EQ(info.p->nAssignList(lists.List({lists.Ints({1, 2}), lists.Ints({3, 4})}), &context, &failure),
            kCollectionFailed)
      << "strict: the list's depth must be the array's dimension count";
  EXPECT_EQ(failure.nCode, uint32_t(kErrArrayListDepth));
  // The refused list must leave the earlier contents alone, so the depth has to be checked before
  // the array is changed.
  EXPECT_EQ(numbers.Ints(), (std::vector<int32_t>{4, 5, 6}));
}

TEST_F(ArrayMethodsTest, BoundCellsReadAndWriteMembersAndRowsWithoutObjectsHaveNoValue) {
  auto pPeople = People({10, kAbsent, 32});
  auto bound = [](int32_t nRow, const char16_t* pszPath) {
    SCellBinding binding;
    binding.nRow = nRow;
    binding.memberPath = pszPath;
    return binding;
  };
  // The binding is a named variable because the first read stores the resolved member in it; the
  // later write reuses it without looking up the path again.
  SCellBinding first = bound(0, u"nAge");
  double d = 0;
  ASSERT_TRUE(bReadCellReal(**pPeople, first, &d, &context, &error));
  EXPECT_EQ(d, 10.0);
  EXPECT_EQ(first.nOffset, int32_t(kLoadedByNameDisplacement)) << "resolved once and kept";
  SCellBinding missing = bound(1, u"nAge");
  // A row without an object is not an error: the read succeeds and delivers a marker for no value.
  ASSERT_TRUE(bReadCellReal(**pPeople, missing, &d, &context, &error));
  uint64_t nBits = 0;
  // The bits are compared rather than the number, because a floating-point comparison cannot
  // identify every pattern; a NaN, for one, is unequal even to itself.
  std::memcpy(&nBits, &d, sizeof d);
  EXPECT_EQ(nBits, kCellNoValueBits);
  CRefString text;
  ASSERT_TRUE(bReadCellText(**pPeople, missing, &text, &context, &error));
  EXPECT_EQ(text.nWideLength(), 0);
  SCellBinding last = bound(2, u"nAge");
  ASSERT_TRUE(bReadCellText(**pPeople, last, &text, &context, &error));
  EXPECT_EQ(std::u16string(text.pszGet()), u"32");

  CTypedValue value;
  value.SetString(u"99");
  // The value is a text and the member an integer, so the write converts it: "99" is stored as 99.
  ASSERT_TRUE(bWriteCell(**pPeople, first, value, &context, &error));
  ASSERT_TRUE(bWriteCell(**pPeople, missing, value, &context, &error)) << "nothing to write into";
  EXPECT_EQ(Ages(*pPeople), (std::vector<int32_t>{99, kAbsent, 32}));

  CHeldArray grid(kTypeInt32, {2, 3});
  grid.SetInts({1, 2, 3, 4, 5, 6});
  SCellBinding cell;
  // Cells count from 0, so row 1 and column 2 of the 2 x 3 array are element 1 * 3 + 2 = 5, which
  // holds 6.
  cell.nRow = 1;
  cell.nColumn = 2;
  ASSERT_TRUE(bReadCellValue(*grid, cell, &value, &context, &error));
  int32_t n = 0;
  // Here 0 is the success status of the conversion; the number itself arrives in n.
  EXPECT_EQ(value.nGetInt32(&n), 0);
  EXPECT_EQ(n, 6);

  CHeldArray nested(kVtDynamicArray, {2, 2});
  const struct {
    CArray* pArray;
    SCellBinding binding;
    uint32_t nError;
  } failures[] = {
      {pPeople->get(), bound(0, u"nHeight"), kErrArrayMemberPath},
      {pPeople->get(), bound(3, u"nAge"), kErrArrayIndexRange},
      {nested.get(), SCellBinding{}, kErrArrayCellType},
  };
  // Each case is copied because the read may write into its binding, while the table is const.
  for (auto f : failures) {
    CXError failure;
    EXPECT_FALSE(bReadCellReal(*f.pArray, f.binding, &d, &context, &failure));
    EXPECT_EQ(failure.nCode, f.nError);
  }
}

TEST_F(ArrayMethodsTest, NativeAccessSetsTheInstanceAnElementHolds) {
  CValueType pointerType(kVtNamedType, 0);
  pointerType.SetDescription(pPerson);
  CInstance* pFirst = testclasses::NewWithInts(pPerson, 1, 0);
  CInstance* pSecond = testclasses::NewWithInts(pPerson, 2, 0);
  {
    CHeldArray pointers(pointerType, {2});
    auto* pNative = static_cast<IArrayNativeAccess*>(pointers->pQuery39());
    // The 1 after the error is the number of indices, and the index itself counts from 0, so this
    // sets the second element. The object then has two counts: the one from creation and the
    // element's.
    ASSERT_TRUE(pNative->bSetObjectV(pFirst, &error, 1, 1));
    EXPECT_EQ(pNative->nObjectHandleV(&error, 1, 1), reinterpret_cast<uintptr_t>(pFirst));
    EXPECT_EQ(pFirst->nObjectCount(), 2);
    const int32_t anIndex[] = {1};
    ASSERT_TRUE(pNative->bSetObject(pSecond, &error, 1, anIndex));
    // Replacing the object must release the old one as well as hold the new one: pFirst drops from
    // 2 to 1 and pSecond rises from 1 to 2.
    EXPECT_EQ(pFirst->nObjectCount(), 1) << "the instance held before gives its count back";
    EXPECT_EQ(pSecond->nObjectCount(), 2);
    CXError failure;
    // Two elements have the indices 0 and 1, so 2 is already outside.
    EXPECT_FALSE(pNative->bSetObjectV(pFirst, &failure, 1, 2)) << "past the last element";
    pNative->Release();

    CHeldArray numbers(kTypeInt32, {1});
    auto* pNumbers = static_cast<IArrayNativeAccess*>(numbers->pQuery39());
    // An integer element cannot hold an instance, so the setter refuses even though the index is
    // valid.
    EXPECT_FALSE(pNumbers->bSetObjectV(pFirst, &error, 1, 0));
    pNumbers->Release();
  }
  // The array is gone with the block, so only the creation count is left for the release below.
  EXPECT_EQ(pSecond->nObjectCount(), 1) << "the array gave its count back";
  CInstance::Release(pFirst, 0, nullptr, nullptr);
  CInstance::Release(pSecond, 0, nullptr, nullptr);
  pointerType.Release();
}

}  // namespace
