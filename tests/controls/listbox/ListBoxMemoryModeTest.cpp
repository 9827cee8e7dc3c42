/*
 * Fills a list box from a test source of known size and checks its row count against the positions
 * the source still holds saved. The tests that read a source set the fill mode, file and item and
 * hand the source over before Open(), which does the first reading; more rows then come through
 * nSelectRow, LoadRowsUpTo or the timer. The source is a local of the test, so each of them ends
 * its browse before returning. The last test compares a program-filled list's row records with a
 * browsing list's.
 */
#include <gtest/gtest.h>

#include "tests/controls/listbox/ListBoxFixture.h"
#include "tests/controls/listcontent/TestListSource.h"

namespace {

using ListBoxMemoryMode = listboxtest::ListBoxTest;
namespace ui = platform::ui;

// A list of fill mode 2 reads every record of its file into its own rows,
// each with the saved position of its record.
TEST_F(ListBoxMemoryMode, RecordsBecomeOwnRowsWithTheirPositions) {
  listtest::CTestListSource source(3000);
  list_->fillMode = CListBox::kFillMemory;
  list_->linkedFile = u"CLIENT";
  list_->browseItem = u"Name";
  list_->SetListSource(&source);
  Open();
  ASSERT_TRUE(list_->Content().bBound());
  ASSERT_LT(list_->nGetRowCount(), 3000) << "the rest comes in the background";
  EXPECT_EQ(list_->nSelectRow(2500), 2500) << "rows load until the row exists";
  // Selecting row 2500 leaves at most 499 records unread, so 50 ticks are enough at ten rows a
  // tick. The bound keeps a timer that never stops from hanging the test; the row count below then
  // fails instead.
  for (int tick = 0; tick < 50 && list_->Content().bTimerRunning(); ++tick) {
    ui::AdvanceClock(clock, CListContent::kTimerPeriodMs);
    ui::RunUntilIdle();
  }
  ASSERT_EQ(list_->nGetRowCount(), 3000);
  EXPECT_EQ(TextOf(1234), listtest::Key(1234));
  EXPECT_EQ(source.positions.size(), 3000u) << "one saved position per row";
  CTypedValue key;
  key.SetString(listtest::Key(1717).c_str());
  int32_t first = 0;
  // The search may not leave a position of its own behind: the source still holds 3000 after it,
  // one for each row.
  EXPECT_EQ(list_->Content().nSeek(u"Name", key, 1, &first), 1717) << "the row of the record found";
  EXPECT_EQ(source.positions.size(), 3000u);
  ASSERT_TRUE(list_->bDeleteRow(0));
  EXPECT_EQ(source.positions.size(), 2999u) << "a deleted row frees its position";
  list_->DeleteAll();
  EXPECT_TRUE(source.positions.empty());
  EXPECT_EQ(source.badPositions, 0);
  list_->Content().EndBrowse();
}

TEST_F(ListBoxMemoryMode, TheRowLimitKeepsTheFirstRowsAndFreesTheRest) {
  listtest::CTestListSource source(400);
  list_->fillMode = CListBox::kFillMemory;
  list_->maximumRows = 150;
  list_->linkedFile = u"CLIENT";
  list_->browseItem = u"Name";
  list_->SetListSource(&source);
  Open();
  // With -1 no particular row is asked for, so reading goes on until the limit: 150 of the 400
  // records become rows, and limitMessage holds that limit.
  list_->LoadRowsUpTo(-1);
  EXPECT_EQ(list_->nGetRowCount(), 150);
  EXPECT_EQ(list_->limitMessage, 150);
  EXPECT_EQ(source.positions.size(), 150u);
  list_->DeleteAll();
  list_->Content().EndBrowse();
  EXPECT_TRUE(source.positions.empty());
}

// A limit below the rows of the first page: the first reading already
// stops at the limit, and the message tells it.
TEST_F(ListBoxMemoryMode, ALimitBelowTheFirstPageHoldsExactlyTheLimit) {
  listtest::CTestListSource source(400);
  list_->fillMode = CListBox::kFillMemory;
  list_->maximumRows = 3;
  list_->linkedFile = u"CLIENT";
  list_->browseItem = u"Name";
  list_->SetListSource(&source);
  Open();
  ASSERT_GT(list_->nFirstPageRows(), 3) << "the page holds more rows than the limit";
  EXPECT_EQ(list_->nGetRowCount(), 3);
  EXPECT_FALSE(list_->Content().bTimerRunning()) << "nothing is left to read";
  // Asking again at the limit changes nothing: still 3 rows and 3 positions.
  list_->LoadRowsUpTo(-1);
  EXPECT_EQ(list_->nGetRowCount(), 3);
  EXPECT_EQ(TextOf(2), listtest::Key(2));
  EXPECT_EQ(list_->limitMessage, 3);
  EXPECT_EQ(source.positions.size(), 3u) << "the row beyond the limit gave its position back";
  list_->DeleteAll();
  list_->Content().EndBrowse();
  EXPECT_TRUE(source.positions.empty());
}

TEST_F(ListBoxMemoryMode, RowRecordsOfEveryFillMode) {
  Rows({u"un", u"deux"});
  ASSERT_NE(list_->pGetRowRecord(1), nullptr);
  EXPECT_EQ(list_->pGetRowRecord(1)->itemData, u"deux");
  EXPECT_EQ(list_->pGetRowRecord(1), list_->pGetRowRecordAt(1)) << "own rows have no extra row";
  EXPECT_EQ(list_->pGetRowRecord(2), nullptr);
  EXPECT_EQ(list_->pGetRowRecord(-1), nullptr);
  list_->DeleteAll();
  listtest::CTestListSource source(50);
  list_->fillMode = CListBox::kFillBrowse;
  list_->extraFirstRow = 1;
  list_->extraRowCaption = u"(tous)";
  list_->linkedFile = u"CLIENT";
  list_->browseItem = u"Name";
  list_->SetListSource(&source);
  Open();
  // pGetRowRecord counts the extra row and pGetRowRecordAt does not: row 0 is the caption, row 1
  // is content row 0 and shows record 0.
  CListRow* extra = list_->pGetRowRecord(0);
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->itemData, u"(tous)");
  EXPECT_EQ(extra->position, -1) << "the extra row has no record";
  EXPECT_EQ(list_->pGetRowRecord(1), list_->pGetRowRecordAt(0)) << "rows after the extra row are one lower";
  EXPECT_EQ(list_->pGetRowRecord(1), list_->Content().pGetRow(0));
  EXPECT_EQ(*list_->pszGetRowText(1), listtest::Key(0));
  list_->Content().EndBrowse();
}

}  // namespace
