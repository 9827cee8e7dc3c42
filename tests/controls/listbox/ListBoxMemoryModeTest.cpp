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
  list_->LoadRowsUpTo(-1);
  EXPECT_EQ(list_->nGetRowCount(), 150);
  EXPECT_EQ(list_->limitMessage, 150);
  EXPECT_EQ(source.positions.size(), 150u);
  list_->DeleteAll();
  list_->Content().EndBrowse();
  EXPECT_TRUE(source.positions.empty());
}

}  // namespace
