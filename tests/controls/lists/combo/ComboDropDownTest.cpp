// The drop-down's size and place: one row's height when empty, its rows'
// height plus the margin, 25 rows at most and no more than half the room
// the field leaves on the screen, the described height when there is one;
// below the field, or above it near the screen's bottom.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "controls/lists/imagelist/ImageListBox27.h"
#include "controls/objectmodel/colours/Colours.h"
#include "platform/display/DeviceProfile.h"
#include "platform/ui/Metrics.h"
#include "tests/controls/lists/combo/ComboFixture.h"

namespace {

using combotest::ComboTest;
namespace ui = platform::ui;

constexpr int32_t kMargin = 2;

std::u16string NumberedRows(int32_t count) {
  std::u16string rows;
  for (int32_t i = 1; i <= count; ++i) {
    std::string number = std::to_string(i);
    rows += std::u16string(number.begin(), number.end()) + (i < count ? u"\r\n" : u"");
  }
  return rows;
}

TEST_F(ComboTest, TheDropDownIsAsHighAsItsRowsWithinItsLimits) {
  Open(false, {});
  CListBox* list = combo_->pListPart();
  const int32_t row = list->nGetRowHeight();
  const int32_t room = (ui::SystemMetric(ui::SM_CYSCREEN) - combo_->nHeight) / 2;
  ASSERT_LT(room, 25 * row + kMargin) << "the screen is smaller than 25 rows";
  const struct {
    int32_t rows, described, height;
  } cases[] = {
      {0, 0, row},                      // an empty list: one default row
      {1, 0, row + kMargin},
      {3, 0, 3 * row + kMargin},
      {40, 0, room},                    // half the room the field leaves
      {40, 60, 60},                     // the described height
      {3, 3 * row + kMargin, 3 * row + kMargin},
      {3, 3 * row + kMargin - 1, 3 * row + kMargin - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows * 1000 + c.described);
    combo_->DeleteAllRows();
    if (c.rows) list->nAddRowsFromText(NumberedRows(c.rows), -1);
    list->nDescHeight = c.described;
    EXPECT_EQ(combo_->nGetDropDownHeight(), c.height);
  }
  combo_->bDropSizeSet = 1;
  combo_->nDropHeight = 33;
  EXPECT_EQ(combo_->nGetDropDownHeight(), 33) << "a restored size wins";
}

// On a high-resolution display the margin around the rows is doubled.
TEST_F(ComboTest, TheDropDownMarginGrowsWithTheDisplay) {
  struct Restore {
    ~Restore() { platform::display::SetDeviceProfile(platform::display::DefaultDeviceProfile()); }
  } restore;
  platform::display::DeviceProfile profile = platform::display::DefaultDeviceProfile();
  profile.dpi = 192;
  platform::display::SetDeviceProfile(profile);
  Open(false, {u"Paris", u"Lyon", u"Nice"});
  ASSERT_TRUE(combo_->bIsHighResolution());
  EXPECT_EQ(combo_->nGetDropDownHeight(), 3 * combo_->pListPart()->nGetRowHeight() + 2 * kMargin);
}

TEST_F(ComboTest, AListOfFortyRowsOpensAtHalfTheRoomAndScrolls) {
  Open(false, {});
  combo_->pListPart()->nAddRowsFromText(NumberedRows(40), -1);
  ui::SetFocus(combo_->hWnd());
  Press(0x73);
  ASSERT_TRUE(combo_->bIsDroppedDown());
  ui::Rect drop{};
  ui::WindowRect(combo_->hNativeList(), &drop);
  EXPECT_EQ(drop.Height(), (ui::SystemMetric(ui::SM_CYSCREEN) - combo_->nHeight) / 2);
  for (int i = 0; i < 20; ++i) Press(ui::VK_DOWN);
  EXPECT_EQ(Value(), 20) << "rows added after the opening: the first Down takes the first row";
  EXPECT_GT(combo_->pListPart()->nFirstVisibleRow(), 0) << "the current row is kept in view";
}

TEST_F(ComboTest, NearTheScreensBottomTheListOpensAboveTheField) {
  const int32_t screen = ui::SystemMetric(ui::SM_CYSCREEN);
  ui::SetWindowPosition(window_->hWnd(), 0, 0, screen - 60, 200, 60, 0);
  Open(false, {u"Paris", u"Parme", u"Lyon"});
  ui::SetFocus(combo_->hWnd());
  Press(0x73);
  ASSERT_TRUE(combo_->bIsDroppedDown());
  ui::Rect field{}, drop{};
  ui::Point top = Screen(combo_->hWnd(), 0, 0);
  ui::WindowRect(combo_->hNativeList(), &drop);
  ui::WindowRect(combo_->hWnd(), &field);
  EXPECT_EQ(drop.bottom, top.y) << "the list ends where the field's content starts";
  EXPECT_EQ(drop.Height(), 3 * combo_->pListPart()->nGetRowHeight() + kMargin);
  EXPECT_LT(drop.top, field.top);
}

// A combo with images opens as high as the lines of cells its rows take
// at the list's width, within the same limit as a combo of text rows.
TEST_F(ComboTest, AComboWithImagesOpensAsHighAsItsLinesOfCells) {
  Open(false, {});
  combo_->SetImageList(true);
  auto* list = static_cast<CImageListBox27*>(combo_->pListPart());
  list->imageWidth = 20, list->imageHeight = 20;
  ASSERT_TRUE(list->hWnd()) << "the new part takes the drop-down window";
  list->ComputeCellLayout();
  const int32_t cell = list->nCellHeight();
  const int32_t perLine = std::max(list->nClientWidth / list->nCellWidth(), 1);
  ASSERT_GT(perLine, 1) << "small cells, several to a line";
  const int32_t room = std::min(25 * list->nGetDefaultRowHeight() + kMargin,
                                (ui::SystemMetric(ui::SM_CYSCREEN) - combo_->nHeight) / 2);
  const struct {
    int32_t rows, height;
  } cases[] = {
      {1, cell + kMargin},
      {perLine, cell + kMargin},
      {perLine + 1, 2 * cell + kMargin},
      {perLine * 200, room},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    list->DeleteAll();
    for (int32_t i = 0; i < c.rows; ++i) list->nAddRowText(u"x", 0);
    EXPECT_EQ(combo_->nGetDropDownHeight(), c.height);
  }
  list->gridMode = 0;
  EXPECT_EQ(combo_->nGetDropDownHeight(), room) << "rows not in cells are not measured";
}

// Without a size of its own the drop-down is as wide as the field, or as
// its list part when the option asks for it; a set size is never narrower
// than the field.
TEST_F(ComboTest, TheDropDownWidthFollowsTheListWidthOption) {
  Open(false, {u"Paris", u"Lyon"});
  ui::SetFocus(combo_->hWnd());
  Press(0x73);
  ASSERT_TRUE(combo_->bIsDroppedDown());
  ui::Rect client{};
  ui::ClientRect(combo_->hWnd(), &client);
  const int32_t field = client.Width();
  const struct {
    int32_t fitsList, listWidth, sizeSet, dropWidth, width;
  } cases[] = {
      {0, 300, 0, 0, field},   {1, 300, 0, 0, 300},        {1, field - 20, 0, 0, field},
      {1, 300, 1, 250, 250},   {0, 0, 1, field - 30, field},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fitsList * 10000 + c.listWidth * 10 + c.sizeSet);
    combo_->bDropUsesListWidth = c.fitsList;
    EXPECT_EQ(combo_->bDropDownFitsList(), c.fitsList != 0);
    combo_->pListPart()->nDescWidth = c.listWidth;
    combo_->bDropSizeSet = c.sizeSet, combo_->nDropWidth = c.dropWidth;
    combo_->PlaceDropDown();
    ui::Rect drop{};
    ui::WindowRect(combo_->hNativeList(), &drop);
    EXPECT_EQ(drop.Width(), c.width + 2);
  }
}

}  // namespace

namespace {

// The drop-down list of the default colour is painted in its owner
// window's background, not see-through over whatever lies under it.
TEST_F(ComboTest, TheListOfTheDefaultColourTakesTheWindowsBackground) {
  Open(false, {u"a", u"b"});
  CListBox* list = combo_->pListPart();
  window_->SetAppearanceColour(CField::kAppearanceBack, 0x336699);
  ASSERT_EQ(list->nGetAppearanceColour(CField::kAppearanceBack), kColourNone);
  EXPECT_EQ(list->nBackgroundColour(), 0x336699u);
  EXPECT_FALSE(list->bIsTransparent());
  list->owningCombo = nullptr;
  EXPECT_EQ(list->nBackgroundColour(), kColourNone) << "a list field of its own stays see-through";
  list->owningCombo = combo_;
}

}  // namespace
