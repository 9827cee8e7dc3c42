// The list box's value kept between runs: its row, the row's text beside
// it, and the check of that text before the row is selected again.
#include <gtest/gtest.h>

#include <string>

#include "controls/objectmodel/application/Application.h"
#include "controls/windows/events/EventCode.h"
#include "tests/controls/listbox/ListBoxFixture.h"
#include "tests/controls/remembered/MapStore.h"

namespace {


// Checks how a list box of three rows saves its selection and takes it back. The fixture puts an
// in-memory map behind the application's saved state, so SaveValue and bRestoreValue work on
// entries that the tests read through Stored or write by hand. A key is the list's state key, a
// bar and a name: "Val" holds the row and "ValAff" its text. The event counter shows whether a
// restore really selected a row.
class CSelectionEvents final : public IEventObserver {
 public:
  void OnEvent(uint32_t event) noexcept override { runs += event == 33; }
  int32_t runs = 0;
};

class ListBoxSavedValue : public listboxtest::ListBoxTest {
 protected:
  void SetUp() override {
    ListBoxTest::SetUp();
    pTheApplication()->SavedState().SetPersistence(&store_);
    Rows({u"Apple", u"Banana", u"Cherry"});
    Open();
    list_->nRememberMode = 1;
    // Attached after the rows are filled and the list is opened, so selection events from those
    // steps stay out of the count.
    list_->pEventObserver = &events_;
  }
  void TearDown() override {
    // Both the observer and the store are members of this fixture, so the list and the application
    // must let go of them before they are destroyed.
    list_->pEventObserver = nullptr;
    pTheApplication()->SavedState().SetPersistence(nullptr);
    ListBoxTest::TearDown();
  }
  std::u16string Stored(const char16_t* name) {
    const auto at = store_.values.find(list_->GetStateKey() + u"|" + name);
    return at == store_.values.end() ? u"<none>" : at->second;
  }
  CMapStore store_;
  CSelectionEvents events_;
};

TEST_F(ListBoxSavedValue, TheSavedRowIsPutBackOnlyWhileItShowsTheSameText) {
  list_->SetCurrentAndSelect(2);
  list_->SaveValue();
  // A single selection is saved counting from 1, so row index 2 is written as "3".
  EXPECT_EQ(Stored(u"Val"), u"3");
  EXPECT_EQ(Stored(u"ValAff"), u"Cherry");
  // The selection is removed first, so finding row 2 selected afterwards can only come from the
  // restore.
  list_->SetCurrentAndSelect(-1);
  ASSERT_TRUE(list_->bRestoreValue());
  EXPECT_EQ(list_->nSelectedRow(), 2);
  EXPECT_EQ(events_.runs, 1) << "a value put back runs the selection event";

  list_->SetCurrentAndSelect(-1);
  // The store still holds "3" and "Cherry". Row index 2 now shows another text, so the restore is
  // refused, nothing is selected and the event count stays at 1.
  list_->ModifyRowText(2, u"Banana");
  EXPECT_FALSE(list_->bRestoreValue()) << "the third row now reads Banana";
  EXPECT_EQ(list_->nSelectedRow(), -1);
  EXPECT_EQ(events_.runs, 1);
}

// The saved value comes back as a text: a row number in a text names its row.
TEST_F(ListBoxSavedValue, ARowNumberWrittenAsATextSelectsItsRow) {
  // The text counts from 1: "2" selects index 1, while "4" lies past the three rows and "0" before
  // the first.
  const struct {
    const char16_t* text;
    int32_t selected;
  } rows[] = {{u"2", 1}, {u"3", 2}, {u"4", -1}, {u"0", -1}, {u"two", -1}};
  for (const auto& row : rows) {
    // Starting from a selected row shows that a text naming no row clears the selection instead of
    // leaving it.
    list_->SetCurrentAndSelect(0);
    CTypedValue value;
    value.SetString(row.text);
    list_->SetProperty1(&value);
    EXPECT_EQ(list_->nSelectedRow(), row.selected) << testing::PrintToString(std::u16string(row.text));
  }
}

// Saved values naming rows at and past the edges, with and without the
// row's text beside them.
struct SavedCase {
  const char16_t* value;
  const char16_t* shown;  // nullptr: no "ValAff"
  bool restored;
};

class SavedRows : public ListBoxSavedValue, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(SavedRows, OnlyARowThatExistsAndShowsItsTextIsPutBack) {
  const SavedCase& row = GetParam();
  // The entries are written straight into the map, so they can hold values that SaveValue would
  // not produce for these rows.
  store_.values[list_->GetStateKey() + u"|Val"] = row.value;
  if (row.shown) store_.values[list_->GetStateKey() + u"|ValAff"] = row.shown;
  EXPECT_EQ(list_->bCanRestoreSavedValue(), row.restored);
}

// A missing text is no obstacle, so "2" alone is accepted. A text that is present must match in
// case as well: "banana" is refused for the row "Banana".
INSTANTIATE_TEST_SUITE_P(Edges, SavedRows,
                         ::testing::Values(SavedCase{u"1", u"Apple", true}, SavedCase{u"3", u"Cherry", true},
                                           SavedCase{u"4", nullptr, false}, SavedCase{u"0", nullptr, false},
                                           SavedCase{u"-1", nullptr, false}, SavedCase{u"2", nullptr, true},
                                           SavedCase{u"2", u"banana", false}, SavedCase{u"x", nullptr, false}));

TEST_F(ListBoxSavedValue, NoSavedValueRestoresNothing) { EXPECT_FALSE(list_->bCanRestoreSavedValue()); }

TEST_F(ListBoxSavedValue, AMultipleSelectionSavesItsRowsAndAlwaysPutsThemBack) {
  list_->multipleSelection = 1;
  list_->AddToSelection(0);
  list_->AddToSelection(2);
  list_->SaveValue();
  // Unlike the single selection, this form counts from 0 and saves no text, so there is nothing to
  // compare when it is put back.
  EXPECT_EQ(Stored(u"Val"), u"0,2");
  EXPECT_EQ(Stored(u"ValAff"), u"<none>");
  list_->ClearSelectionMarks();
  ASSERT_TRUE(list_->bRestoreValue());
  EXPECT_TRUE(list_->bIsRowSelected(0));
  EXPECT_FALSE(list_->bIsRowSelected(1));
  EXPECT_TRUE(list_->bIsRowSelected(2));
}

}  // namespace
