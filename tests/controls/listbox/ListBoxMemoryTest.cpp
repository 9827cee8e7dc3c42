// The memory a list box reports for the window's memory census: its own
// rows' records and texts count, a browsing list's rows do not.
#include <gtest/gtest.h>

#include "controls/lists/content/ListRow.h"
#include "tests/controls/listbox/ListBoxFixture.h"

namespace {

using ListBoxMemory = listboxtest::ListBoxTest;

TEST_F(ListBoxMemory, EachOwnRowCountsItsRecordAndItsText) {
  Open();
  const uint64_t empty = list_->nGetFieldMemory(0);
  Rows({u"ab", u"cde"});
  EXPECT_EQ(list_->nGetRowMemory(0), sizeof(CListRow) + 3);
  EXPECT_EQ(list_->nGetRowMemory(1), sizeof(CListRow) + 4);
  EXPECT_EQ(list_->nGetRowMemory(2), 0u) << "one past the last row";
  EXPECT_EQ(list_->nGetRowMemory(-1), 0u);
  EXPECT_EQ(list_->nGetFieldMemory(0), empty + 2 * sizeof(CListRow) + 7);
  EXPECT_EQ(list_->nGetFieldMemory(1), list_->nGetFieldMemory(0) - sizeof(CListBox) - 208)
      << "flag 1: the object counted by the caller";
  list_->storedItem = u"Code";
  EXPECT_EQ(list_->nGetFieldMemory(0), empty + 2 * sizeof(CListRow) + 7 + 4) << "the item names count";
  list_->fillMode = CListBox::kFillBrowse;
  EXPECT_EQ(list_->nGetFieldMemory(0), empty + 4) << "a browsing list's rows are the content model's";
  list_->fillMode = CListBox::kFillByProgram;
}

}  // namespace
