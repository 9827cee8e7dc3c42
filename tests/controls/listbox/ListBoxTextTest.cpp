/*
 * Checks how a list box treats row text: trimming, values embedded in markup, searching,
 * conversion between rows and one text, and typed search. Most tests fill list_ through the
 * fixture's Rows, create its window with Open and then question it. Options such as sorted,
 * searchOption and multipleSelection are plain fields, set ahead of the calls that depend on them.
 * The last test works on a list of its own to show that outer methods reach overridden inner ones.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/controls/listbox/ListBoxFixture.h"
#include "tests/controls/listcontent/TestListSource.h"

namespace {

using ListBoxText = listboxtest::ListBoxTest;
namespace ui = platform::ui;

const std::u16string kEsc(1, CListBox::kEscape);

// TrimBlanks changes its argument in place, so each round works on a copy. A no-break space stops
// the trimming: with a space after it only that space goes, and with a space behind it at the
// start nothing goes. U+3000 and U+2003 are trimmed, \v and \f are not.
TEST(ListBoxTrimBlanks, TrimsWhiteSpaceButNotTheNoBreakSpace) {
  struct Row {
    std::u16string text, trimmed;
  } rows[] = {
      {u"  Paris \t", u"Paris"}, {u"Paris\u00a0", u"Paris\u00a0"}, {u"\u00a0 Paris", u"\u00a0 Paris"},
      {u"   ", u""},           {u"", u""},                       {u" a b ", u"a b"},
      {u"\r\nParis\r\n", u"Paris"}, {u"\u3000Paris\u2003", u"Paris"}, {u"Paris\u00a0 ", u"Paris\u00a0"},
      {u"\u00a0", u"\u00a0"}, {u"\vParis\f", u"\vParis\f"},
  };
  for (const Row& row : rows) {
    std::u16string text = row.text;
    CListBox::TrimBlanks(text);
    EXPECT_EQ(text, row.trimmed);
  }
}

TEST_F(ListBoxText, MarkupGivesTheRowsValueAndVisibleText) {
  // Text between two escape-K marks is the value and is not shown: row 1 shows Paris and has the
  // value 75. Row 2 has two escape-V parts, and the second, 13, is its value. Inside row 3's value
  // a doubled backslash becomes one, \n becomes a line break and the final \0 adds nothing.
  Rows({u"Lyon", u"Paris" + kEsc + u"K75" + kEsc + u"K", u"Nom" + kEsc + u"Vcode" + kEsc + u"V13" + kEsc + u"V",
        u"A" + kEsc + u"Ka\\\\b\\nc\\0" + kEsc + u"K"});
  Open();
  struct Row {
    int32_t row;
    std::u16string visible, value;
  } rows[] = {
      {0, u"Lyon", u"Lyon"}, {1, u"Paris", u"75"}, {2, u"Nom", u"13"}, {3, u"A", u"a\\b\nc"}, {-1, u"", u""},
  };
  for (const Row& row : rows) {
    std::u16string visible, value;
    bool markup = false;
    list_->GetRowVisibleText(row.row, visible, 0, &markup);
    EXPECT_EQ(visible, row.visible) << row.row;
    EXPECT_EQ(markup, row.row > 0) << row.row;
    list_->GetRowTextByFlags(row.row, value, 0);
    EXPECT_EQ(value, row.value) << row.row;
  }
  std::u16string text;
  list_->GetRowVisibleText(1, text, CListBox::kMarkupRaw, nullptr);
  EXPECT_EQ(text, *list_->pszGetRowText(1)) << "raw markup";
  list_->GetRowTextByFlags(1, text, CListBox::kTextStored);
  EXPECT_EQ(text, *list_->pszGetRowText(1));
  list_->GetRowDisplayText(2, text);
  EXPECT_EQ(text, u"Nom");
  EXPECT_EQ(list_->nFindRowByValue(u"Paris", 0, 0), -1) << "a value search compares the value";
  EXPECT_EQ(list_->nFindAndSelect(u"Paris", 0), 1) << "found by its visible start";
  EXPECT_EQ(list_->nSelectedRow(), 1);
  EXPECT_EQ(list_->nFindRowByValue(u"75", CListBox::kSearchWhole, 0), 1) << "found by its value";
  list_->searchOption = 0;
  list_->GetRowTextByFlags(1, text, 0);
  EXPECT_EQ(text, u"Paris") << "without the search option the embedded value is not the value";
}

TEST_F(ListBoxText, SortedListsFindAndInsertByBisection) {
  list_->sorted = 1;
  list_->searchOption = 0;
  EXPECT_EQ(list_->nBisectText(u"x", CListBox::kSearchWhole, 0, true), 0) << "an empty list inserts at 0";
  EXPECT_EQ(list_->nBisectText(u"x", CListBox::kSearchWhole, 0, false), -1);
  // With sorted already on, the order becomes Abricot, banane, cerise, datte, pomme, whatever the
  // case; the row numbers below count in it.
  Rows({u"pomme", u"Abricot", u"cerise", u"banane", u"datte"});
  Open();
  EXPECT_EQ(TextOf(0), u"Abricot");
  EXPECT_EQ(TextOf(4), u"pomme");
  struct Row {
    const char16_t* text;
    bool insert;
    int32_t row;
  } rows[] = {
      {u"cerise", false, 2}, {u"CERISE", false, 2}, {u"figue", false, -1}, {u"figue", true, 4},
      {u"zeste", true, 5},   {u"a", true, 0},       {u"abricot", true, 0},
  };
  // A find gives -1 on a miss, an insert the place for the text: figue goes to 4, between datte
  // and pomme, and zeste to 5, the row count. For abricot, equal but for case, it is the existing
  // row's place, 0.
  for (const Row& row : rows)
    EXPECT_EQ(list_->nBisectText(row.text, CListBox::kSearchWhole, 0, row.insert), row.row) << row.insert;
  EXPECT_EQ(list_->nFindText(u"datte", CListBox::kSearchWhole, 0), 3);
  EXPECT_EQ(list_->nFindText(u"dat", 0, 0), 3) << "a prefix search scans";
}

TEST_F(ListBoxText, RowsFromAndToOneText) {
  Open();
  // -1 appends, and both \r\n and \n separate rows. The next call puts x at 1 and y at 2, which
  // moves deux to 3 and trois to 4.
  EXPECT_EQ(list_->nAddRowsFromText(u"un\r\ndeux\ntrois", -1), 3);
  EXPECT_EQ(list_->nAddRowsFromText(u"x\ny", 1), 2);
  EXPECT_EQ(list_->GetAllRowsText(), u"un\r\nx\r\ny\r\ndeux\r\ntrois");
  list_->multipleSelection = 1;
  list_->AddToSelection(4);
  list_->AddToSelection(1);
  EXPECT_EQ(list_->GetSelectedRowsText(), u"x\r\ntrois") << "row order";
  list_->ClearSelectionMarks();
  EXPECT_EQ(list_->GetSelectedRowsText(), u"");
}

// Every record of a browsing list is in the text of all rows, not only the
// rows its cache holds; the file keeps its place.
TEST_F(ListBoxText, TheTextOfAllRowsOfABrowsingListHoldsEveryRecord) {
  listtest::CTestListSource source(300);
  OpenBrowsingAllCounted(&source);
  ASSERT_EQ(list_->nGetRowCount(), 300);
  ASSERT_EQ(list_->Content().pGetRow(250), nullptr) << "outside the cache";
  const std::u16string all = list_->GetAllRowsText();
  // 300 records with a break between them and none after the last give 299.
  EXPECT_EQ(std::count(all.begin(), all.end(), u'\n'), 299);
  EXPECT_NE(all.find(u"\r\n" + listtest::Key(250) + u"\r\n"), std::u16string::npos);
  EXPECT_EQ(all.substr(all.rfind(u'\n') + 1), listtest::Key(299));
  EXPECT_EQ(list_->nEnumerationRow(), -1);
  list_->Content().EndBrowse();
  EXPECT_TRUE(source.positions.empty()) << "every saved position given back";
}

TEST_F(ListBoxText, TypedSearchSelectsTheRowByItsVisibleStart) {
  // Both b and be fit Bee in row 1 before Beer in row 2, so the row stays the same, yet two event
  // runs are expected for the two characters.
  Rows({u"Apple", kEsc + u"Kb1" + kEsc + u"KBee", u"Beer"});
  Open();
  listboxtest::CEventRuns selections(listboxtest::kSelectionEvent);
  list_->pEventObserver = &selections;
  Send(ui::WM_CHAR, u'b');
  Send(ui::WM_CHAR, u'e');
  EXPECT_EQ(list_->nSelectedRow(), 1);
  EXPECT_EQ(list_->nCaretRow(), 1);
  EXPECT_EQ(selections.runs, 2);
  // The observer is a local of this test and list_ outlives it, so the pointer must be cleared
  // here.
  list_->pEventObserver = nullptr;
}

// A kind that replaces the inner operations keeps the outer ones.
class CRecordingList : public CListBox {
 public:
  void SetRowText(int32_t row, const std::u16string& text) noexcept override { changed = {row, text}; }
  int32_t nCompareRows(int32_t, int32_t) noexcept override { return 42; }
  int32_t nGetRowCountWithExtra() noexcept override { return 9; }
  std::pair<int32_t, std::u16string> changed{-1, u""};
};

// No rows are added, so 42 and 9 can come only from the overrides.
TEST_F(ListBoxText, OuterOperationsCallTheInnerOnes) {
  auto* list = new CRecordingList;
  list->ModifyRowText(3, u"trois");
  EXPECT_EQ(list->changed, (std::pair<int32_t, std::u16string>{3, u"trois"}));
  EXPECT_EQ(list->nCompareRowsForward(0, 1), 42);
  EXPECT_EQ(list->nGetDisplayRowCount(), 9);
  EXPECT_EQ(list->nGetRowCount(), 9);
  list->nReleaseReference();
}

}  // namespace
