// FOR EACH over the rows of a control: the iterator the start kind 4 makes
// from a control's node walks the rows its target gives, 1..count or the
// selected ones, none for an empty list, and ends when the list is emptied
// during the walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "vm/builtins/propertynodes/AccessNodes.h"
#include "vm/builtins/propertynodes/LanguageTarget.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loops/RowIterator.h"
#include "vm/interpreter/loops/RowLoops.h"

namespace {

// A list whose rows the test holds; its enumerator reads them at each step.
class CListRows final : public IRowEnumerator {
 public:
  // Both pointers are borrowed: the row vector and the counter belong to the CListTarget that made
  // this enumerator, so that target has to outlive it.
  CListRows(const std::vector<int32_t>* pRows, int* pnDestroyed) : m_pRows(pRows), m_pnDestroyed(pnDestroyed) {}
  bool bFirst(int32_t* pnRow) noexcept override { return bAt(m_nAt = 0, pnRow); }
  // The position moves before the read, so after the walk has run out another call still reads
  // past the end and answers false.
  bool bNext(int32_t* pnRow) noexcept override { return bAt(++m_nAt, pnRow); }
  int32_t nCount() noexcept override { return int32_t(m_pRows->size()); }
  int32_t nValueAt(int32_t nPosition) noexcept override {
    // Positions count from 1 while the vector counts from 0: over rows {2, 4}, position 2 reads
    // index 1 and gives 4, and positions 0 and 3 give -1.
    return nPosition >= 1 && size_t(nPosition) <= m_pRows->size() ? (*m_pRows)[nPosition - 1] : -1;
  }
  void Finish(int32_t) noexcept override {}
  IRowControl* pControl() noexcept override { return nullptr; }
  void Destroy() noexcept override {
    // The count goes through a pointer to the target because this object is gone after the next
    // line, which also means it has to come from new.
    ++*m_pnDestroyed;
    delete this;
  }

 private:
  bool bAt(size_t n, int32_t* pnRow) const {
    // The size is read again at every step instead of being kept from the start, which lets a test
    // shrink the list in mid-walk.
    if (n >= m_pRows->size()) return false;
    *pnRow = (*m_pRows)[n];
    return true;
  }
  const std::vector<int32_t>* m_pRows;
  int* m_pnDestroyed;
  size_t m_nAt = 0;
};

class CListTarget final : public ILanguageTarget {
 public:
  void AddRef() noexcept override { ++nRefs; }
  void Release() noexcept override { --nRefs; }
  const char16_t* pszGetName() noexcept override { return u"LST_X"; }
  int32_t nGetFamily(int32_t* pnArgument) noexcept override {
    *pnArgument = 0;
    return kTargetFamilyControl;
  }
  uint32_t nGetControlType() noexcept override { return 9; }
  ILanguageTarget* pChildAt(int32_t) noexcept override { return nullptr; }
  ILanguageTarget* pChildNamed(const char16_t*, uint32_t) noexcept override { return nullptr; }
  ILanguageTarget* pChildByValue(const CTypedValue&) noexcept override { return nullptr; }
  int32_t nGetIndexKind() noexcept override { return 0; }
  void* pGetIdentity() noexcept override { return this; }
  CExecContext* pGetExecContext() noexcept override { return nullptr; }
  bool bReadOwnProperty(int32_t, CTypedValue*, CXError*) noexcept override { return false; }
  bool bWriteOwnProperty(int32_t, const CTypedValue&, CXError*) noexcept override { return false; }
  bool bReadPropertyInto(int32_t, CStackEntry*, CXError*) noexcept override { return false; }
  uint32_t nGetAssignType(int32_t) noexcept override { return 0; }
  IRowEnumerator* pNewRowEnumerator(bool bSelected) noexcept override {
    // No enumerator at all differs from an empty list, which still gets one whose first step
    // fails.
    if (bShowsNoRows) return nullptr;
    // The enumerator gets the address of the vector, not a copy, so later changes to rows or
    // selected reach a walk already open.
    return new CListRows(bSelected ? &selected : &rows, &nDestroyed);
  }

  std::vector<int32_t> rows, selected;
  bool bShowsNoRows = false;
  int nRefs = 1;
  int nDestroyed = 0;
};

// One list, one node and one descriptor serve all the walks of a test; the caller of Start ends
// each iterator with Delete.
class RowLoops : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(context.bReserveStack()); }
  void TearDown() override {
    // Entries a test left on the stack are dropped before the fixture gives up its own reference
    // to the node.
    context.PopN(context.nStackDepth());
    if (pNode) pNode->Release();
  }

  // Pushes the list's node and starts a walk with the flags word.
  IIterator* Start(uint32_t nFlagsWord) {
    EnsureNode();
    CStackEntry node;
    node.SetEmpty();
    EXPECT_TRUE(pNode->bGetPropriete(&node, nullptr, nullptr, kReadNodeItself));
    EXPECT_TRUE(bHoldsRowControl(node));
    *context.m_pStackTop++ = node;
    // Word 0 is the input; pNewRowIterator writes the loop options it derives from it into word 1.
    descriptor.anWords[0] = nFlagsWord;
    return pNewRowIterator(&context, &descriptor);
  }
  void EnsureNode() {
    // The node is made on the first start and reused afterwards, so the list gains one reference
    // here however many walks a test starts.
    if (!pNode) {
      list.AddRef();
      pNode = pNewControlNode(&list, 0);
    }
  }
  // The rows walked, each followed by ","; the second values count 1, 2...
  std::string Walk(IIterator* pIterator) {
    std::string walked;
    int32_t nExpected = 1;
    for (int32_t n = pIterator->nFirst(&context); n == kStepElement; n = pIterator->nNext(&context)) {
      CStackEntry row, count;
      row.SetEmpty();
      count.SetEmpty();
      EXPECT_TRUE(pIterator->bGetValue(&row, &context));
      EXPECT_TRUE(pIterator->bGetSecondValue(&count, &context));
      EXPECT_EQ(count.Get<int32_t>(), nExpected++);
      // A count of 0 asks for the current row's position, which differs from the running count
      // when rows are skipped: selected rows 2 and 4 have counts 1 and 2.
      EXPECT_EQ(pIterator->nPositionOfCount(0), row.Get<int32_t>());
      walked += std::to_string(row.Get<int32_t>()) + ",";
    }
    EXPECT_EQ(pIterator->nNext(&context), kStepOver);
    return walked;
  }

  CExecContext context;
  CListTarget list;
  CAccessNode* pNode = nullptr;
  SIterationDescriptor descriptor;
};

TEST_F(RowLoops, WalksEveryRowOrTheSelectedOnes) {
  // Bit 0x02 picks the selected rows; the first case has row 2 selected but leaves that bit out,
  // so all three rows are walked.
  const struct {
    const char* pszName;
    std::vector<int32_t> rows, selected;
    uint32_t nFlagsWord;
    std::string expected;
  } cases[] = {
      {"every row", {1, 2, 3}, {2}, 0x01, "1,2,3,"},
      {"one row", {1}, {}, 0x01, "1,"},
      {"an empty list", {}, {}, 0x01, ""},
      {"the selected rows", {1, 2, 3, 4}, {2, 4}, 0x03, "2,4,"},
      {"no selected row", {1, 2}, {}, 0x03, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    list.rows = c.rows;
    list.selected = c.selected;
    // The list is shared by the cases and its counter keeps growing, so each case compares with
    // the value it started from.
    const int nDestroyed = list.nDestroyed;
    IIterator* pIterator = Start(c.nFlagsWord);
    ASSERT_NE(pIterator, nullptr);
    EXPECT_EQ(context.nStackDepth(), 0u) << "the node is popped";
    EXPECT_EQ(Walk(pIterator), c.expected);
    pIterator->Delete();
    EXPECT_EQ(list.nDestroyed, nDestroyed + 1);
  }
}

// The stores the flags word asks for become the loop's options.
TEST_F(RowLoops, FlagsWordGivesTheStores) {
  // Bit 0x10 asks for the index and 0x20 for the count. In 0x33 the bit 0x02 is set as well and
  // adds no option.
  const struct {
    uint32_t nFlagsWord, nOptions;
  } cases[] = {{0x01, kLoopTakesEach},
               {0x11, kLoopTakesEach | kLoopPushIndex},
               {0x21, kLoopTakesEach | kLoopPushCount},
               {0x33, kLoopTakesEach | kLoopPushIndex | kLoopPushCount}};
  for (const auto& c : cases) {
    IIterator* pIterator = Start(c.nFlagsWord);
    ASSERT_NE(pIterator, nullptr);
    EXPECT_EQ(descriptor.anWords[1], c.nOptions) << c.nFlagsWord;
    pIterator->Delete();
  }
}

TEST_F(RowLoops, ListEmptiedDuringTheWalkEndsIt) {
  list.rows = {1, 2, 3};
  IIterator* pIterator = Start(0x01);
  ASSERT_NE(pIterator, nullptr);
  ASSERT_EQ(pIterator->nFirst(&context), kStepElement);
  // The enumerator stands at index 0; its next step compares index 1 with a size of 0 and finds no
  // row.
  list.rows.clear();
  EXPECT_EQ(pIterator->nNext(&context), kStepOver);
  EXPECT_EQ(pIterator->nNext(&context), kStepOver);
  pIterator->Delete();
}

TEST_F(RowLoops, WhatGivesNoRowsIsRefused) {
  list.bShowsNoRows = true;
  EXPECT_EQ(Start(0x01), nullptr);
  EXPECT_EQ(context.m_clError.nCode, int32_t(kErrNotIterable));
  // The node is popped on refusal too, which also leaves the stack empty for the last check below.
  EXPECT_EQ(context.nStackDepth(), 0u);
  CStackEntry number;
  number.SetInt32(3);
  EXPECT_FALSE(bHoldsRowControl(number));
  EXPECT_EQ(pNewRowIterator(&context, &descriptor), nullptr) << "an empty stack";
}

}  // namespace
