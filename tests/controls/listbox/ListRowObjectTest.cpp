// LIST[n]: the language object of one row of a list box, read and written
// through the machine's property access.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "controls/lists/listbox/ListBoxCompanions.h"
#include "controls/lists/listbox/ListRowObject.h"
#include "controls/objectmodel/language/FontDescription.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "platform/ui/Window.h"
#include "tests/controls/listbox/ListBoxFixture.h"
#include "tests/controls/support/IntegerProperty.h"

namespace {

using ListRowObjects = listboxtest::ListBoxTest;

struct Released {
  void operator()(ILanguageObject* object) const { object->nReleaseReference(); }
};
using RowPointer = std::unique_ptr<ILanguageObject, Released>;

int32_t Read(ILanguageObject* row, uint32_t id) { return nReadIntProperty(row, id); }
void Write(ILanguageObject* row, uint32_t id, int32_t v) { WriteIntProperty(row, id, v); }

TEST_F(ListRowObjects, NumbersFromOneToTheRowCountGiveRowsAndTheOthersTheListsError) {
  CXError empty;
  EXPECT_EQ(list_->pGetElement(1, &empty), nullptr);
  EXPECT_EQ(empty.nCode, int32_t(kErrEmptyList)) << "an empty list";
  Rows({u"pear", u"apple", u"plum"});
  for (const int32_t number : {0, 1, 3, 4, -1, INT32_MAX, INT32_MIN}) {
    const bool inside = number >= 1 && number <= 3;
    CXError error;
    RowPointer row(list_->pGetElement(number, &error));
    EXPECT_EQ(row != nullptr, inside) << number;
    EXPECT_EQ(error.nCode, inside ? 0 : int32_t(kErrNoSuchElement)) << number;
  }
  RowPointer row(list_->pGetElement(3, nullptr));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->nGetControlType(), CListRowObject::kControlType);
  EXPECT_EQ(std::u16string(row->pszGetName()), std::u16string(list_->pszGetName()) + u"[3]");
  CTypedValue value;
  ASSERT_TRUE(bGetProperty(row.get(), 1, &value, nullptr));
  EXPECT_EQ(listboxtest::Text(value), u"plum");
}

// States 4 and 5 set the row's flags (4 also locks it against selection);
// any other state clears both and keeps the row's selection.
TEST_F(ListRowObjects, TheStateSetsTheRowsFlagsAndKeepsItsSelection) {
  Rows({u"pear", u"apple"});
  Open();
  RowPointer row(list_->pGetElement(1, nullptr));
  ASSERT_NE(row, nullptr);
  Write(row.get(), 122, 1);
  ASSERT_TRUE(list_->bIsRowSelected(0));
  struct Case {
    int32_t written, read;
    bool greyed;
  } cases[] = {{4, 4, true}, {5, 5, false}, {1, 0, false}, {0, 0, false}};
  for (const Case& c : cases) {
    Write(row.get(), 22, c.written);
    EXPECT_EQ(Read(row.get(), 22), c.read) << c.written;
    EXPECT_EQ(Read(row.get(), 211) != 0, c.greyed) << c.written;
    EXPECT_TRUE(list_->bIsRowSelected(0)) << c.written;
  }
  Write(row.get(), 211, 1);
  EXPECT_EQ(Read(row.get(), 22), CListBox::kGreyedRowState);
  Write(row.get(), 122, 0);
  Write(row.get(), 122, 1);
  EXPECT_FALSE(list_->bIsRowSelected(0)) << "a greyed row cannot be selected";
}

TEST_F(ListRowObjects, SelectionFollowsTheListsMode) {
  Rows({u"pear", u"apple", u"plum"});
  Open();
  RowPointer first(list_->pGetElement(1, nullptr)), third(list_->pGetElement(3, nullptr));
  Write(first.get(), 122, 1);
  Write(third.get(), 122, 1);
  EXPECT_EQ(Read(first.get(), 122), 0) << "a single selection moves";
  EXPECT_EQ(Read(third.get(), 122), 1);
  list_->multipleSelection = 1;
  Write(first.get(), 122, 1);
  EXPECT_EQ(list_->SelectedRows(), (std::vector<int32_t>{2, 0}));
  Write(third.get(), 122, 0);
  EXPECT_EQ(list_->SelectedRows(), std::vector<int32_t>{0});
}

// The screen's pixels of one row of the list, its edge lines left out.
std::vector<uint32_t> RowPixels(CListBox* list, int32_t row) {
  const int32_t top = row * list->nGetRowHeight();
  return listboxtest::LinePixels(list, top + 1, top + list->nGetRowHeight() - 1);
}

using listboxtest::Count;

// A row's own colours paint that row alone, read back as given; -3 gives
// the list's back, and a selected row shows the selection's colours.
TEST_F(ListRowObjects, ARowsOwnColoursPaintItAndMinusThreeGivesTheListsBack) {
  Rows({u"pear", u"apple", u"plum"});
  Open();
  RowPointer row(list_->pGetElement(2, nullptr));
  ASSERT_NE(row, nullptr);
  const int32_t listText = Read(row.get(), 20), listBack = Read(row.get(), 21);
  EXPECT_EQ(listBack, int32_t(CListBoxPainter::nListRowColour(list_, false))) << "the list's colour without one";
  constexpr uint32_t kBack = 0x336633, kText = 0x00AA00;  // the same in either byte order
  Write(row.get(), 21, kBack);
  Write(row.get(), 20, kText);
  EXPECT_EQ(Read(row.get(), 21), int32_t(kBack));
  EXPECT_EQ(Read(row.get(), 20), int32_t(kText));
  std::vector<uint32_t> own = RowPixels(list_, 1);
  EXPECT_GT(Count(own, kBack), int32_t(own.size()) / 2) << "the row's background";
  EXPECT_GT(Count(own, kText), 0) << "the row's text";
  EXPECT_EQ(Count(RowPixels(list_, 0), kBack), 0) << "the row above keeps the list's";
  EXPECT_EQ(Count(RowPixels(list_, 2), kBack), 0) << "and the row below";

  Write(row.get(), 122, 1);
  EXPECT_EQ(Count(RowPixels(list_, 1), kBack), 0) << "selected: the selection's colours";
  Write(row.get(), 122, 0);

  Write(row.get(), 21, -3);
  Write(row.get(), 20, -3);
  EXPECT_EQ(Read(row.get(), 21), listBack);
  EXPECT_EQ(Read(row.get(), 20), listText);
  EXPECT_EQ(Count(RowPixels(list_, 1), kBack), 0);
  Write(row.get(), 21, -1);
  EXPECT_EQ(Read(row.get(), 21), -1) << "transparent reads -1";
}

// A hidden row takes no place: the rows below it move up on the screen,
// under the pointer and for the keys, and the scroll range loses it; shown
// again, it is back in its place.
TEST_F(ListRowObjects, AHiddenRowTakesNoPlaceInTheLayoutThePointerOrTheKeys) {
  Rows({u"pear", u"apple", u"plum", u"fig"});
  Open();
  RowPointer apple(list_->pGetElement(2, nullptr)), plum(list_->pGetElement(3, nullptr));
  constexpr uint32_t kAppleBack = 0x336633, kPlumBack = 0x663366;
  Write(apple.get(), 21, kAppleBack);
  Write(plum.get(), 21, kPlumBack);
  const int32_t height = list_->nGetRowHeight(), full = list_->nGetRowsHeight(-1);
  EXPECT_EQ(Read(apple.get(), 73), 1);
  Write(apple.get(), 73, 0);
  EXPECT_EQ(Read(apple.get(), 73), 0);
  EXPECT_EQ(apple->bGetVisibleDirect(), 0);
  EXPECT_EQ(list_->GetRowRect(2).top, height) << "plum takes apple's place";
  EXPECT_EQ(list_->nRowFromPoint(5, height + 2), 2);
  EXPECT_EQ(list_->nRowFromPoint(5, 2 * height + 2), 3);
  EXPECT_EQ(list_->nGetRowsHeight(-1), full - height);
  EXPECT_EQ(Count(RowPixels(list_, 1), kPlumBack) > 0, true) << "plum is painted on the second line";
  EXPECT_EQ(Count(RowPixels(list_, 2), kPlumBack), 0);
  for (int32_t line = 0; line < 4; ++line) EXPECT_EQ(Count(RowPixels(list_, line), kAppleBack), 0) << line;
  list_->MoveFirst();
  list_->MoveNext();
  EXPECT_EQ(list_->nGetCurrentRow(), 2) << "Down steps over the hidden row";
  list_->MovePrevious();
  EXPECT_EQ(list_->nGetCurrentRow(), 0);
  Write(apple.get(), 122, 1);
  EXPECT_FALSE(list_->bIsRowSelected(1)) << "a hidden row cannot be selected";

  Write(apple.get(), 73, 1);
  EXPECT_EQ(Read(apple.get(), 73), 1);
  EXPECT_EQ(list_->GetRowRect(2).top, 2 * height);
  EXPECT_EQ(list_->nGetRowsHeight(-1), full);
  EXPECT_GT(Count(RowPixels(list_, 1), kAppleBack), 0);
}

// A row's own font paints that row alone and reads back; the other rows
// keep the rows' style's font. The font setter also gives the row its
// text colour.
TEST_F(ListRowObjects, ARowsOwnFontPaintsItAndReadsBack) {
  Rows({u"pear", u"pear", u"pear"});
  Open();
  RowPointer first(list_->pGetElement(1, nullptr)), second(list_->pGetElement(2, nullptr)),
      third(list_->pGetElement(3, nullptr));
  constexpr uint32_t kText = 0x00AA00;
  Write(second.get(), 20, kText);
  Write(third.get(), 20, kText);
  const int32_t plain = Count(RowPixels(list_, 1), kText);
  ASSERT_GT(plain, 0);
  const auto height = [](ILanguageObject* row) {
    return nFontHeight(static_cast<FontDescription*>(row->pGetFont())->logFont);
  };
  const int32_t listHeight = height(third.get());
  EXPECT_EQ(Read(second.get(), 115), 0);
  Write(second.get(), 115, 1);
  Write(second.get(), 120, 20);
  EXPECT_EQ(Read(second.get(), 115), 1) << "bold";
  EXPECT_NE(height(second.get()), listHeight) << "the size";
  EXPECT_EQ(Read(third.get(), 115), 0) << "the other rows keep the list's font";
  EXPECT_EQ(height(third.get()), listHeight);
  EXPECT_GT(Count(RowPixels(list_, 1), kText), plain) << "larger glyphs";
  EXPECT_EQ(Count(RowPixels(list_, 2), kText), plain);

  LogFontRecord font{};
  ASSERT_NE(first->pGetFont(), nullptr);
  font = static_cast<FontDescription*>(first->pGetFont())->logFont;
  constexpr uint32_t kRed = 0x0000FF;
  first->SetFont(&font, kRed, kScreenResolution);
  EXPECT_EQ(Read(first.get(), 20), int32_t(kRed)) << "the font's colour is the row's text colour";
  EXPECT_EQ(Read(first.get(), 115), 0);
}

// The list's own font is its rows' style's: written through the font
// properties it reads back on the list and on rows without a font of their
// own, and those rows are painted with it.
TEST_F(ListRowObjects, TheListsOwnFontIsItsRowsStylesAndPaintsItsRows) {
  // The first row is shown selected: the second and third are measured.
  Rows({u"pear", u"pear", u"pear"});
  Open();
  RowPointer second(list_->pGetElement(2, nullptr)), third(list_->pGetElement(3, nullptr));
  constexpr uint32_t kText = 0x00AA00;
  Write(second.get(), 20, kText);
  Write(third.get(), 20, kText);
  Write(third.get(), 120, 9);
  const int32_t plain = Count(RowPixels(list_, 1), kText);
  const int32_t ownFont = Count(RowPixels(list_, 2), kText);
  ASSERT_GT(plain, 0);
  const auto height = [](ILanguageObject* object) {
    return nFontHeight(static_cast<FontDescription*>(object->pGetFont())->logFont);
  };
  ASSERT_NE(list_->pGetFont(), nullptr) << "the list answers its font";
  const int32_t before = height(list_);
  EXPECT_EQ(Read(list_, 115), 0);
  Write(list_, 115, 1);
  Write(list_, 120, 20);
  EXPECT_EQ(Read(list_, 115), 1) << "bold";
  EXPECT_NE(height(list_), before) << "the size";
  EXPECT_EQ(height(second.get()), height(list_));
  EXPECT_EQ(Read(second.get(), 115), 1) << "a row without a font of its own reads the list's";
  EXPECT_EQ(Read(third.get(), 115), 0) << "a row's own font stays";
  EXPECT_GT(Count(RowPixels(list_, 1), kText), plain) << "larger glyphs";
  EXPECT_EQ(Count(RowPixels(list_, 2), kText), ownFont);
}

}  // namespace
