// Field groups in an open window: a group takes the focus through its
// children (Tab into it gives the focus to its first child in tab order,
// Shift+Tab to its last; a group with no child that can take the focus is
// passed over), and its anchored children follow it as the window grows.
#include <gtest/gtest.h>

#include "controls/objectmodel/windows/HwndMap.h"
#include "controls/windows/functions/FieldReferences.h"
#include "platform/ui/Styles.h"
#include "tools/fixturekit/StandardPartsWriter.h"
#include "tests/controls/windows/FormWindowFixture.h"
#include "tests/controls/windows/GroupRecordFixture.h"

namespace {

using namespace windowfixtures;
namespace ui = platform::ui;

// A static text of 60 x 20 at (5, y) with the anchors.
Bytes LabelRecord(const std::u16string& name, int32_t y, uint16_t anchors) {
  constexpr uint32_t kStaticKind = 3;
  fixture::FieldRecordSpec record;
  record.kind = kStaticKind;
  record.base.name = name;
  record.base.x = 5, record.base.y = y, record.base.width = 60, record.base.height = 20;
  // A label is no tab stop, so it takes no part in the focus order.
  record.tabStop = 0;
  record.anchorFlags = anchors;
  record.caption = name;
  record.appearance = fixture::DefaultAppearanceRecord(kStaticKind);
  record.kindPart = fixture::PlainStaticPart();
  return fixture::FieldRecord(record);
}

// GRP_Open (tab 0) holding EDT_A and EDT_B (tabs 1 and 0, so EDT_B comes
// first), EDT_First, GRP_Empty (no child), BTN_OK.
fixture::WindowSpec GroupWindow() {
  fixture::WindowSpec spec = FormWindow();
  // Tab numbers inside a group count apart from the window's: EDT_A and EDT_First both have 1
  // without clashing. EDT_A is listed before EDT_B on purpose, so that list order and tab order
  // differ.
  spec.fieldList = ListOf({GroupRecord(u"GRP_Open", 0, 140, 5, 90, {EditRecord(u"EDT_A", 1, 30), EditRecord(u"EDT_B", 0, 5)}),
                           EditRecord(u"EDT_First", 1, 10), GroupRecord(u"GRP_Empty", 2, 140, 70, 90, {}),
                           ButtonRecord(u"BTN_OK", 3, 10, ui::VK_RETURN)});
  return spec;
}

// Every test starts with the group window open and the group found. Tests that need another layout
// open a further window and look up their own group in it, as group_ still belongs to the first
// one.
class ContainerFields : public FormWindowTest {
 protected:
  void SetUp() override {
    FormWindowTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use group_
    // without checking it.
    ASSERT_NE(OpenedWindow(GroupWindow()), nullptr);
    group_ = dynamic_cast<CFieldGroupField*>(Field(u"GRP_Open"));
    ASSERT_NE(group_, nullptr);
  }
  std::u16string Focused() {
    // Asks the platform which window has the focus and maps it back to its field, so the tests
    // check the real focus. No field, or one without a name, gives a text that matches no expected
    // name.
    CField* field = pFieldFromHwnd(ui::GetFocus());
    return field && field->pszGetName() ? field->pszGetName() : u"(none)";
  }
  CFieldGroupField* group_ = nullptr;
};

TEST_F(ContainerFields, TheWindowOpensOnTheFirstChildOfTheGroupThatComesFirst) {
  EXPECT_EQ(Focused(), u"EDT_B");
}

TEST_F(ContainerFields, TabEntersAGroupAtItsFirstChildAndShiftTabAtItsLast) {
  struct Row {
    const char16_t* from;
    bool back;
    const char16_t* to;
  } rows[] = {
      {u"BTN_OK", false, u"EDT_B"},   // Tab wraps round into the group
      {u"EDT_B", false, u"EDT_A"},    // within the group
      {u"EDT_A", false, u"EDT_First"},
      {u"EDT_First", false, u"BTN_OK"},  // the empty group is passed over
      {u"BTN_OK", true, u"EDT_First"},
      {u"EDT_First", true, u"EDT_A"},  // Shift+Tab enters at the last child
      {u"EDT_B", true, u"BTN_OK"},
  };
  // Each row sets its own starting field, so no row depends on where the one before it ended.
  for (const Row& row : rows) {
    CField* from = window_->pFindField(row.from);
    ASSERT_NE(from, nullptr);
    ASSERT_TRUE(from->bTakeFocus(CField::kReasonUser, nullptr));
    ui::RunUntilIdle();
    // Checked before the key is pressed: otherwise a failed start could look like a wrong tab
    // step.
    ASSERT_EQ(Focused(), row.from);
    if (row.back) PressWithShift(ui::VK_TAB);
    else Press(ui::VK_TAB);
    // The message narrows the first five characters of the name, so BTN_OK prints as "BTN_O".
    // Names in the table need at least five characters; EDT_A and EDT_B have exactly that.
    EXPECT_EQ(Focused(), row.to) << std::string(row.from, row.from + 5) << (row.back ? " back" : "");
  }
}

TEST_F(ContainerFields, TheLanguagesFocusRequestOnAGroupGoesToItsFirstChild) {
  constexpr int32_t kFocusNow = 1;
  // The window opens with the focus on EDT_B, the very field expected below, so the focus has to
  // be moved away first for the request to prove anything.
  ASSERT_TRUE(Field(u"EDT_First")->bTakeFocus(CField::kReasonUser, nullptr));
  GiveFocusByRequest(*group_, kFocusNow);
  EXPECT_EQ(Focused(), u"EDT_B");
}

TEST_F(ContainerFields, AGroupCanTakeTheFocusOnlyWithAChildThatCan) {
  EXPECT_TRUE(group_->bCanTakeFocus());
  EXPECT_FALSE(Field(u"GRP_Empty")->bCanTakeFocus());
  EXPECT_FALSE(Field(u"GRP_Empty")->bSetFocus(CField::kReasonUser, nullptr));
  // The group was able to take the focus a moment ago; clearing the flags on its children is
  // enough to change the answer, so it follows their present state.
  for (uint32_t i = 0; i < group_->nCount(); ++i) group_->pFieldAt(i)->bTabStop = 0;
  EXPECT_FALSE(group_->bCanTakeFocus()) << "no child a tab stop";
}

TEST_F(ContainerFields, AGroupGrowingWithTheWindowTakesItsAnchoredChildrenAlong) {
  fixture::WindowSpec spec = FormWindow();
  // One child grows in width and the other only moves down, so each anchor is checked by the one
  // measure it changes.
  spec.fieldList = ListOf({GroupRecord(u"GRP_Grow", 0, 140, 5, 90,
                                       {LabelRecord(u"LBL_Wide", 5, CField::kAnchorGrowWidth),
                                        LabelRecord(u"LBL_Low", 30, CField::kAnchorMoveY)},
                                       CField::kAnchorGrowWidth | CField::kAnchorGrowHeight)});
  CWindow* window = OpenedWindow(spec);
  ASSERT_NE(window, nullptr);
  auto* group = dynamic_cast<CFieldGroupField*>(window->pFindField(u"GRP_Grow"));
  ASSERT_NE(group, nullptr);
  CField *wide = group->pFindField(u"LBL_Wide"), *low = group->pFindField(u"LBL_Low");
  ASSERT_TRUE(wide && low && wide->hWnd() && low->hWnd());
  ui::Rect outer{};
  // The outer size is read because SetWindowPosition takes outer sizes too; the added 40 and 30
  // then reach the client area in full.
  ui::WindowRect(window->hWnd(), &outer);
  // SWP_NOMOVE and SWP_NOZORDER make the call ignore the zero position and the zero sibling, so
  // only the size changes.
  ui::SetWindowPosition(window->hWnd(), 0, 0, 0, outer.Width() + 40, outer.Height() + 30, ui::SWP_NOMOVE | ui::SWP_NOZORDER);
  ui::RunUntilIdle();
  // The children follow the group's growth since its described 90 x 60.
  const int32_t grownX = group->nWidth - 90, grownY = group->nHeight - 60;
  // A lower bound, since growth is counted from the described size and not from the size just
  // before the resize. With a growth of exactly 40 and 30, LBL_Wide would be 100 wide and LBL_Low
  // would stand at 60.
  ASSERT_GE(grownX, 40);
  ASSERT_GE(grownY, 30);
  EXPECT_EQ(wide->nWidth, 60 + grownX) << "described 60 wide";
  EXPECT_EQ(low->nY, 30 + grownY) << "described at 30";
  // The field's own numbers and its platform window are checked apart, as one could change without
  // the other.
  ui::Rect placed{};
  ui::WindowRect(wide->hWnd(), &placed);
  EXPECT_EQ(placed.Width(), 60 + grownX) << "its window follows";
}

TEST_F(ContainerFields, TheWindowsPlaneShowsAndHidesTheChildrenOfAGroup) {
  constexpr int32_t kSingleLine = 0;
  fixture::WindowSpec spec = FormWindow();
  spec.fieldList = ListOf({GroupRecord(u"GRP_Planes", 0, 140, 5, 90,
                                       {EditRecord(u"EDT_One", 0, 5, kSingleLine, 1),
                                        EditRecord(u"EDT_Two", 1, 30, kSingleLine, 2),
                                        EditRecord(u"EDT_All", 2, 55)})});
  CWindow* window = OpenedWindow(spec);
  ASSERT_NE(window, nullptr);
  auto* group = dynamic_cast<CFieldGroupField*>(window->pFindField(u"GRP_Planes"));
  ASSERT_NE(group, nullptr);
  // A missing field or one without a window also counts as not shown, so a false alone proves
  // little; each name therefore has a true row in the table as well.
  const auto shown = [&](const char16_t* name) {
    CField* field = group->pFindField(name);
    return field && field->hWnd() && ui::IsWindowVisible(field->hWnd());
  };
  // Plane 3 has no field of its own, which leaves only EDT_All, the field given no plane. Plane 2
  // comes twice to show that EDT_Two returns after having been hidden.
  struct Row {
    int32_t plane;
    bool one, two, all;
  } rows[] = {{2, false, true, true}, {1, true, false, true}, {3, false, false, true}, {2, false, true, true}};
  for (const Row& row : rows) {
    window->ShowPlaneFields(row.plane);
    ui::RunUntilIdle();
    EXPECT_EQ(shown(u"EDT_One"), row.one) << "plane " << row.plane;
    EXPECT_EQ(shown(u"EDT_Two"), row.two) << "plane " << row.plane;
    EXPECT_EQ(shown(u"EDT_All"), row.all) << "plane " << row.plane;
  }
}

TEST_F(ContainerFields, AWindowOpensShowingOnlyTheFieldsOfItsPlane) {
  constexpr int32_t kSingleLine = 0;
  fixture::WindowSpec spec = FormWindow();
  // The fields lie directly in the window here, without a group between.
  spec.fieldList = ListOf({EditRecord(u"EDT_One", 0, 5, kSingleLine, 1), EditRecord(u"EDT_Two", 1, 30, kSingleLine, 2),
                           EditRecord(u"EDT_All", 2, 55)});
  CWindow* window = OpenedWindow(spec);
  ASSERT_NE(window, nullptr);
  const auto shown = [&](const char16_t* name) {
    CField* field = window->pFindField(name);
    return field && field->hWnd() && ui::IsWindowVisible(field->hWnd());
  };
  // No plane has been asked for up to this point, so what shows is the result of opening alone:
  // plane 1 and the field without a plane.
  EXPECT_TRUE(shown(u"EDT_One"));
  EXPECT_FALSE(shown(u"EDT_Two"));
  EXPECT_TRUE(shown(u"EDT_All"));
}

}  // namespace
