// The list box's properties as the language reads and writes them through
// the field's language interface.
#include <gtest/gtest.h>

#include "controls/lists/listbox/ListBox.h"
#include "platform/display/DeviceProfile.h"
#include "tests/controls/listbox/ListBoxFixture.h"

namespace {

using listboxtest::ListBoxTest;
using listboxtest::Text;

CTypedValue Int(int32_t n) {
  CTypedValue value;
  value.SetInt32(n);
  return value;
}

CTypedValue String(const char16_t* text) {
  CTypedValue value;
  value.SetString(text);
  return value;
}

// The result code is dropped and n starts at 0, so a failed read that leaves n alone gives 0 too.
int32_t IntOf(const CTypedValue& value) {
  int32_t n = 0;
  value.nGetInt32(&n);
  return n;
}

class ListBoxProperties : public ListBoxTest {
 protected:
  ILanguageObject* Language() { return list_; }
};

TEST_F(ListBoxProperties, EmptinessContentAndInitialRows) {
  Open();
  ILanguageObject* language = Language();
  CTypedValue read;
  language->GetProperty27(&read);
  EXPECT_EQ(IntOf(read), 1) << "a new list is empty";
  list_->nAddRowText(u"one");
  language->GetProperty27(&read);
  EXPECT_EQ(IntOf(read), 0);
  // Writing the content replaces the row "one", so 3 rows remain and not 4. A lone line feed and a
  // CR LF both part rows; reading joins them with CR LF and adds none after the last.
  CTypedValue content = String(u"alpha\nbeta\r\ngamma");
  language->SetProperty164(&content);
  EXPECT_EQ(list_->nGetRowCount(), 3);
  language->GetProperty164(&read);
  EXPECT_EQ(Text(read), u"alpha\r\nbeta\r\ngamma");
  // The final line feed opens a third, empty row, and the text read back keeps its closing CR LF.
  CTypedValue initial = String(u"x\ny\n");
  language->SetProperty66(&initial);
  EXPECT_EQ(list_->nGetRowCount(), 3) << "the rows of the text, the last empty one included";
  language->GetProperty66(&read);
  EXPECT_EQ(Text(read), u"x\r\ny\r\n") << "lone line feeds read as CR LF";
}

TEST_F(ListBoxProperties, RowHeightColumnsAndFillModeKeepTheirBounds) {
  Open();
  ILanguageObject* language = Language();
  // The steps run in order on one list, so a refused height reads back as the 20 of the first
  // step; 1 is the lowest height taken here. Only the refused heights leave an error code: fill
  // modes 7 and -1 read back as 0 without one.
  struct Step {
    uint32_t property;
    int32_t written, read;
    uint32_t error = 0;
  } steps[] = {
      {81, 20, 20}, {81, 0, 20, 10620}, {81, -3, 20, 10620}, {81, 1, 1},
      {104, 3, 1},  // a single-column list keeps one column
      {174, 7, 0},  {174, -1, 0},       {174, 3, 3},         {174, 0, 0},
  };
  for (const Step& step : steps) {
    CTypedValue value = Int(step.written), read;
    if (step.property == 81) language->SetProperty81(&value), language->GetProperty81(&read);
    if (step.property == 104) language->SetProperty104(&value), language->GetProperty104(&read);
    if (step.property == 174) language->SetProperty174(&value), language->GetProperty174(&read);
    EXPECT_EQ(IntOf(read), step.read) << "property " << step.property << " written with " << step.written;
    // The code is taken after every step, so the 10620 of a refused height does not show up in the
    // step that follows.
    EXPECT_EQ(testkinds::TakePendingCode(), step.error) << "property " << step.property << " written with " << step.written;
  }
  // The field is set directly because the property leaves a single-column list at one column, as
  // the step for 104 shows.
  list_->columnsPerLine = 2;
  CTypedValue three = Int(3), read;
  language->SetProperty104(&three);
  language->GetProperty104(&read);
  EXPECT_EQ(IntOf(read), 3) << "a two-column list takes three";
}

// The rows' height is kept for 96 dots per inch: a list opens with rows
// of 16 such units on the screen's resolution, and a written height
// comes back as the kept one shown there.
TEST_F(ListBoxProperties, TheRowHeightIsKeptFor96DotsPerInchAndShownAtTheScreensResolution) {
  // The device profile is shared by the whole process. The destructor puts the default back even
  // when an ASSERT leaves the test early, so later tests do not run at 192 dpi.
  struct Restore {
    ~Restore() { platform::display::SetDeviceProfile(platform::display::DefaultDeviceProfile()); }
  } restore;
  // Both conversions round, halves upwards. At 192 dpi a written 25 is 12.5 units, kept as 13 and
  // shown as 26; at 120 dpi 27 is 21.6 units, kept as 22 and shown as 27.5, so 28. The 16 units of
  // a new list show as 20 at 120 dpi.
  struct Case {
    int32_t dpi, opened, written, read;
  } cases[] = {{96, 16, 27, 27}, {192, 32, 40, 40}, {192, 32, 25, 26}, {120, 20, 27, 28}};
  std::vector<CListBox*> made;
  for (const Case& c : cases) {
    platform::display::DeviceProfile profile = platform::display::DefaultDeviceProfile();
    profile.dpi = c.dpi;
    // The resolution is set before the list is made, because the opening height is checked against
    // it.
    platform::display::SetDeviceProfile(profile);
    CListBox* list = Make<CListBox>(CListBox::kControlType);
    list->nDescX = 10, list->nDescY = 10, list->nDescWidth = 120, list->nDescHeight = 100;
    window_->AddField(list);
    ASSERT_TRUE(list->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    CTypedValue value = Int(c.written), read;
    list->GetProperty81(&read);
    EXPECT_EQ(IntOf(read), c.opened) << c.dpi << " dpi";
    EXPECT_EQ(list->nGetRowHeight(), c.opened) << c.dpi << " dpi";
    list->SetProperty81(&value);
    list->GetProperty81(&read);
    EXPECT_EQ(IntOf(read), c.read) << c.dpi << " dpi, written " << c.written;
    EXPECT_EQ(list->nGetRowHeight(), c.read) << c.dpi << " dpi, written " << c.written;
    made.push_back(list);
  }
  // The window lets go of its fields while the test still holds its references; only then are the
  // lists released, so the window never lists a field that is gone.
  window_->ClearFields();
  for (CListBox* list : made) list->nReleaseReference();
}

TEST_F(ListBoxProperties, TurningSortedOnSortsOnceAndTheSortOptionsSortASortedListAgain) {
  Open();
  ILanguageObject* language = Language();
  list_->nAddRowText(u"pear");
  list_->nAddRowText(u"Apple");
  list_->nAddRowText(u"fig");
  // The row selected is the one that sorting moves furthest, from 0 to 2, so a selection that kept
  // its number would name "Apple".
  list_->SetCurrentAndSelect(0);
  CTypedValue on = Int(1), read;
  language->SetProperty68(&on);
  EXPECT_EQ(TextOf(0), u"Apple");
  EXPECT_EQ(TextOf(2), u"pear");
  EXPECT_EQ(TextOf(list_->nSelectedRow()), u"pear") << "the selection follows its row";
  list_->nAddRowText(u"banana");
  EXPECT_EQ(TextOf(1), u"banana") << "a sorted list inserts in order";
  // "Apple" leads whether case counts or not, since a capital A comes before the small letters by
  // code as well as by alphabet. The check holds the order steady across the new sort.
  CTypedValue caseSensitive = Int(0);
  language->SetProperty154(&caseSensitive);
  language->GetProperty154(&read);
  EXPECT_EQ(IntOf(read), 0);
  EXPECT_EQ(TextOf(0), u"Apple");
  CTypedValue memory;
  language->GetProperty58(&memory);
  EXPECT_EQ(IntOf(memory), 1) << "a list the program fills";
}

}  // namespace

namespace {

using listboxtest::ListBoxTest;
using listboxtest::Text;

// The value is the current row's number, its row value with the stored
// value flag, or none; the displayed and stored values follow the row.
TEST_F(ListBoxTest, TheValueNamesTheCurrentRowByNumberOrByItsStoredValue) {
  // The visible text ends at the first escape. The stored value read below is "75": neither the
  // letter before it nor the part after the second escape belongs to it.
  const std::u16string esc(1, CListBox::kEscape);
  Rows({u"Lyon", u"Paris" + esc + u"K75" + esc + u"K", u"Nice"});
  Open();
  ILanguageObject* language = list_;
  CTypedValue read;
  language->GetProperty1(&read);
  int32_t number = 0;
  read.nGetInt32(&number);
  EXPECT_EQ(number, 1) << "a single selection of rows without a described value opens on its first row";
  // Written numbers count from 1 and rows from 0, so 2 makes row 1 current. With three rows, 4 is
  // past the end and, like 0 and -5, clears both the current and the selected row to -1. The last
  // case shows that a cleared list takes a row again.
  struct Case {
    int32_t written, current;
  } cases[] = {{2, 1}, {3, 2}, {4, -1}, {0, -1}, {-5, -1}, {1, 0}};
  for (const Case& c : cases) {
    CTypedValue value;
    value.SetInt32(c.written);
    language->SetProperty1(&value);
    EXPECT_EQ(list_->nCaretRow(), c.current) << "written " << c.written;
    EXPECT_EQ(list_->nSelectedRow(), c.current) << "written " << c.written;
  }
  // The cases end on row 0, which has no embedded value; row 1 is the one whose displayed and
  // stored values differ.
  list_->SetCurrentAndSelect(1);
  language->GetProperty46(&read);
  EXPECT_EQ(Text(read), u"Paris") << "the displayed value is the visible text";
  language->GetProperty96(&read);
  EXPECT_EQ(Text(read), u"75") << "the stored value is the embedded one";
  // From here property 1 takes and gives a text in place of a number. "Nice" has no escape part,
  // so its visible text serves as its value.
  list_->storedValueFlag = 1;
  CTypedValue nice;
  nice.SetString(u"Nice");
  language->SetProperty1(&nice);
  EXPECT_EQ(list_->nCaretRow(), 2) << "with the stored value flag a value is a row's text";
  language->GetProperty1(&read);
  EXPECT_EQ(Text(read), u"Nice");
}

}  // namespace
