// The rows of a list box as other libraries walk them through the list
// content its companion hands out: the row count, the selected rows in
// order, the current row moved within the list only, and the moves that
// walk the rows as an enumeration.
#include "common/component/LanguageCompanion.h"
#include "common/rowsource/ListContent.h"
#include "tests/controls/listbox/ListBoxFixture.h"

namespace listboxtest {
namespace {

class ListBoxRowsTest : public ListBoxTest {
 protected:
  IListContent* Content() { return static_cast<ILanguageCompanion*>(list_->CreateCompanion())->pListContent(); }
  std::vector<int32_t> Selected(IListContent* content) {
    std::vector<int32_t> rows;
    for (int32_t rank = 0; content->nSelectedRow(rank) >= 0 && rank < 100; ++rank)
      rows.push_back(content->nSelectedRow(rank));
    return rows;
  }
};

TEST_F(ListBoxRowsTest, CompanionGivesTheRowsAndTheSelection) {
  IListContent* content = Content();
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->nRowCount(), 0);
  EXPECT_TRUE(Selected(content).empty());
  Rows({u"a", u"b", u"c", u"d"});
  EXPECT_EQ(content->nRowCount(), 4);
  EXPECT_EQ(content->nMustCountByWalking(), 0);
  list_->nSelectRow(2);
  EXPECT_EQ(Selected(content), (std::vector<int32_t>{2}));
  list_->multipleSelection = 1;
  list_->AddToSelection(0);
  list_->AddToSelection(3);
  EXPECT_EQ(Selected(content), (std::vector<int32_t>{0, 2, 3}));
  EXPECT_EQ(content->nSelectedRow(-1), -1);
}

TEST_F(ListBoxRowsTest, CurrentRowStaysInsideTheListAndTheMovesWalkTheRows) {
  IListContent* content = Content();
  Rows({u"a", u"b", u"c"});
  const struct {
    int32_t row, current;
  } cases[] = {{1, 1}, {2, 2}, {3, 2}, {-1, -1}, {0, 0}, {-2, 0}};
  for (const auto& c : cases) {
    content->SetCurrentRow(c.row);
    EXPECT_EQ(list_->nGetCurrentRow(), c.current) << c.row;
  }
  EXPECT_EQ(list_->nCaretRow(), -1) << "the row addressed is not the list's own current row";
  // The moves walk the rows as an enumeration: first, next up to the last
  // row, previous down to the first; the current row stays.
  EXPECT_NE(content->nMove(kMoveFirst), 0);
  EXPECT_NE(content->nMove(kMoveNext), 0);
  EXPECT_NE(content->nMove(kMoveNext), 0);
  EXPECT_EQ(content->nMove(kMoveNext), 0);
  EXPECT_EQ(list_->nEnumerationRow(), 2);
  EXPECT_EQ(list_->nGetCurrentRow(), 2) << "the walked row first";
  EXPECT_EQ(list_->nCaretRow(), -1);
  EXPECT_NE(content->nMove(kMovePrevious), 0);
  EXPECT_NE(content->nMove(kMovePrevious), 0);
  EXPECT_EQ(content->nMove(kMovePrevious), 0);
  EXPECT_NE(content->nMove(kMoveEndOfWalk), 0);
  EXPECT_EQ(list_->nEnumerationRow(), -1);
  EXPECT_EQ(content->nMove(kMoveNextExtraRow), 0);
  EXPECT_EQ(content->nMove(kMoveNext), 0) << "no walk runs";
  list_->FreeAllRows(false, true);
  EXPECT_EQ(content->nMove(kMoveFirst), 0);
  EXPECT_EQ(list_->nEnumerationRow(), -1) << "an empty list does not start a walk";
}

// Exchanged rows, by the program or by a sort, keep their current mark,
// their selection and their place in the history band.
TEST_F(ListBoxRowsTest, TheCurrentRowTheSelectionAndTheBandFollowExchangedRows) {
  Rows({u"c", u"a", u"b"});
  list_->AddToHistoryBand(0, 0);
  list_->nSelectRow(2);
  list_->SetCurrentRow(2);
  list_->SwapRows(0, 2);
  EXPECT_EQ(TextOf(0), u"b");
  EXPECT_EQ(list_->nCaretRow(), 0);
  EXPECT_EQ(list_->SelectedRows(), (std::vector<int32_t>{0}));
  EXPECT_EQ(list_->HistoryBandRows(), (std::vector<int32_t>{2}));
  list_->Sort(CListBox::kSortAscending, -1);
  EXPECT_EQ(TextOf(0), u"a");
  EXPECT_EQ(TextOf(list_->nCaretRow()), u"b");
  EXPECT_EQ(TextOf(list_->HistoryBandRows().front()), u"c");
}

// The re-sort of a list filled in another key's order: rows by their keys'
// values in the browse direction, whole numbers by value.
TEST_F(ListBoxRowsTest, RowsAreReSortedByTheirKeysInTheBrowseDirection) {
  const auto number = [](int32_t n) {
    CTypedValue value;
    value.SetInt32(n);
    return value;
  };
  const auto text = [](const char16_t* text) {
    CTypedValue value;
    value.SetString(text);
    return value;
  };
  struct Row {
    const char* name;
    std::vector<CTypedValue> keys;
    int32_t ascending;
    std::vector<std::u16string> shown;
  } rows[] = {
      {"numbers", {number(100), number(9), number(20)}, 1, {u"a", u"b", u"c"}},
      {"numbers descending", {number(100), number(9), number(20)}, 0, {u"c", u"b", u"a"}},
      {"texts", {text(u"Town 3"), text(u"Town 10"), text(u"Town 2")}, 1, {u"a", u"b", u"c"}},
  };
  for (const Row& row : rows) {
    list_->DeleteAll();
    // Each row's text is its key's place in ascending order.
    Rows({u"c", u"a", u"b"});
    list_->ascendingBrowse = row.ascending;
    list_->SortItemsByKeys(row.keys);
    std::vector<std::u16string> shown;
    for (int32_t at = 0; at < list_->nGetRowCount(); ++at) shown.push_back(TextOf(at));
    EXPECT_EQ(shown, row.shown) << row.name;
  }
  list_->ascendingBrowse = 1;
  list_->SortItemsByKeys({number(1)});
  EXPECT_EQ(TextOf(0), u"a") << "keys not one per row leave the rows as they are";
}

}  // namespace
}  // namespace listboxtest
