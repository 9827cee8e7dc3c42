// The iterator over a control's rows, walked through a test enumerator that
// records what the iterator asks of it and of its control.
#include <gtest/gtest.h>

#include <vector>

#include "vm/interpreter/loops/ForEachIterator.h"
#include "vm/interpreter/loops/RowIterator.h"
#include "vm/types/state/StackEntry.h"

namespace {

class CTestControl final : public IRowControl {
 public:
  void SetCurrentRow(int32_t nRow) noexcept override { rows.push_back(nRow); }
  void Release() noexcept override { ++nReleases; }
  std::vector<int32_t> rows;  // every row the control was told, in order
  int nReleases = 0;
};

// Walks rows 10, 11, ...: nRows of them; the value at a position is the
// position times 100.
class CTestEnumerator final : public IRowEnumerator {
 public:
  CTestEnumerator(int32_t rows, CTestControl* control) : nRows(rows), pTestControl(control) {}
  bool bFirst(int32_t* pnRow) noexcept override {
    nAt = 0;
    return bAt(pnRow);
  }
  bool bNext(int32_t* pnRow) noexcept override {
    ++nAt;
    return bAt(pnRow);
  }
  int32_t nCount() noexcept override { return nRows; }
  int32_t nValueAt(int32_t nPosition) noexcept override { return nPosition * 100; }
  void Finish(int32_t nCode) noexcept override { finishCodes.push_back(nCode); }
  IRowControl* pControl() noexcept override { return pTestControl; }
  void Destroy() noexcept override { ++nDestroyed; }

  int32_t nRows;
  CTestControl* pTestControl;
  int32_t nAt = 0;
  std::vector<int32_t> finishCodes;
  int nDestroyed = 0;

 private:
  bool bAt(int32_t* pnRow) {
    if (nAt >= nRows) return false;
    *pnRow = 10 + nAt;
    return true;
  }
};

// Every flag combination over an empty walk, one row and three rows: the
// steps' answers, the rows the control is told, the finishing code, and
// that the control is given back and the enumerator destroyed once.
TEST(RowIterator, WalksTheRowsAndClosesOnceAtTheEnd) {
  const struct {
    uint32_t nFlags;
    int32_t nRows;
    std::vector<int32_t> told;
    std::vector<int32_t> finishCodes;
  } cases[] = {
      {0, 0, {-1, -1}, {1}},
      {0, 1, {-1, 10, -1}, {}},
      {0, 3, {-1, 10, 11, 12, -1}, {}},
      {CRowIterator::kCountOneMore, 3, {-1, 10, 11, 12, -1}, {}},
      {CRowIterator::kKeepControlRow, 0, {}, {1}},
      {CRowIterator::kKeepControlRow, 3, {}, {}},
      {CRowIterator::kKeepControlRow | CRowIterator::kCountOneMore, 1, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.nFlags << ", rows " << c.nRows);
    CTestControl control;
    CTestEnumerator enumerator(c.nRows, &control);
    {
      CRowIterator iterator(&enumerator, c.nFlags);
      int32_t nSteps = 0;
      for (int32_t nAnswer = iterator.bFirst(); nAnswer == kStepElement; nAnswer = iterator.bNext()) ++nSteps;
      EXPECT_EQ(nSteps, c.nRows);
      EXPECT_EQ(enumerator.nDestroyed, 1) << "the end of the walk closes the iterator";
      EXPECT_EQ(iterator.bNext(), kStepOver) << "a closed iterator has no next row";
      EXPECT_EQ(iterator.bFirst(), kStepOver);
      iterator.Close(5);
    }
    EXPECT_EQ(control.rows, c.told);
    EXPECT_EQ(enumerator.finishCodes, c.finishCodes);
    EXPECT_EQ(control.nReleases, 1);
    EXPECT_EQ(enumerator.nDestroyed, 1) << "closing again or destroying the iterator does nothing more";
  }
}

// The count and the current value are the enumerator's while the walk is
// open; a code other than 0 reaches the enumerator when the loop leaves
// early, and an iterator that goes before its walk ends closes itself.
TEST(RowIterator, CountsGivesValuesAndClosesWhenLeftEarly) {
  const struct {
    uint32_t nFlags;
    int32_t nExpectedCount;
  } counts[] = {{0, 7}, {CRowIterator::kCountOneMore, 4}, {CRowIterator::kKeepControlRow, 7}};
  for (const auto& c : counts) {
    CTestControl control;
    CTestEnumerator enumerator(3, &control);
    CRowIterator iterator(&enumerator, c.nFlags);
    EXPECT_EQ(iterator.nCount(7), c.nExpectedCount) << c.nFlags;
  }

  CTestControl control;
  CTestEnumerator enumerator(3, &control);
  CStackEntry value;
  value.SetEmpty();
  {
    CRowIterator iterator(&enumerator, CRowIterator::kCountOneMore);
    ASSERT_EQ(iterator.bFirst(), kStepElement);
    ASSERT_TRUE(iterator.bCurrent(2, &value));
    EXPECT_EQ(value.nKind(), 8u);
    EXPECT_EQ(value.Get<int32_t>(), 200);
    iterator.Close(3);
    EXPECT_EQ(enumerator.finishCodes, std::vector<int32_t>{3});
    EXPECT_EQ(control.rows, (std::vector<int32_t>{-1, 10, -1}));
    EXPECT_FALSE(iterator.bCurrent(2, &value)) << "no value once closed";
    EXPECT_EQ(iterator.nCount(7), 7) << "the default once closed";
  }
  EXPECT_EQ(enumerator.nDestroyed, 1);

  CTestControl leftControl;
  CTestEnumerator left(3, &leftControl);
  {
    CRowIterator iterator(&left, 0);
    ASSERT_EQ(iterator.bFirst(), kStepElement);
  }
  EXPECT_EQ(left.nDestroyed, 1);
  EXPECT_EQ(leftControl.nReleases, 1);
  EXPECT_TRUE(left.finishCodes.empty()) << "the destructor closes with code 0";
  EXPECT_EQ(leftControl.rows, (std::vector<int32_t>{-1, 10, -1}));
}

}  // namespace
