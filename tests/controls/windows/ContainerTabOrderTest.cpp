// A field group takes the focus through its children: Tab into it gives
// the focus to its first child in tab order, Shift+Tab into it to its last;
// a group with no child that can take the focus is passed over.
#include <gtest/gtest.h>

#include "controls/objectmodel/windows/HwndMap.h"
#include "controls/standard/fieldgroup/FieldGroupField.h"
#include "tests/controls/windows/FormWindowFixture.h"

namespace {

using namespace windowfixtures;
namespace ui = platform::ui;

Bytes GroupRecord(const std::u16string& name, int32_t tabIndex, int32_t y, const std::vector<Bytes>& children) {
  fixture::FieldGroupPartSpec group;
  group.children = ListOf(children);
  fixture::FieldRecordSpec record;
  record.kind = CFieldGroupField::kControlType;
  record.base.name = name;
  record.base.x = 140, record.base.y = y, record.base.width = 90, record.base.height = 60;
  record.tabIndex = tabIndex;
  record.order = tabIndex + 1;
  record.appearance = fixture::WriteStyleDescRecord({});
  record.kindPart = fixture::FieldGroupPart(group);
  return fixture::FieldRecord(record);
}

// GRP_Open (tab 0) holding EDT_A and EDT_B (tabs 1 and 0, so EDT_B comes
// first), EDT_First, GRP_Empty (no child), BTN_OK.
fixture::WindowSpec GroupWindow() {
  fixture::WindowSpec spec = FormWindow();
  spec.fieldList = ListOf({GroupRecord(u"GRP_Open", 0, 5, {EditRecord(u"EDT_A", 1, 30), EditRecord(u"EDT_B", 0, 5)}),
                           EditRecord(u"EDT_First", 1, 10), GroupRecord(u"GRP_Empty", 2, 70, {}),
                           ButtonRecord(u"BTN_OK", 3, 10, ui::VK_RETURN)});
  return spec;
}

class ContainerTabOrder : public FormWindowTest {
 protected:
  void SetUp() override {
    FormWindowTest::SetUp();
    window_ = Loaded(GroupWindow());
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(Open(window_, false));
    ui::RunUntilIdle();
    group_ = dynamic_cast<CFieldGroupField*>(Field(u"GRP_Open"));
    ASSERT_NE(group_, nullptr);
  }
  std::u16string Focused() {
    CField* field = pFieldFromHwnd(ui::GetFocus());
    return field && field->pszGetName() ? field->pszGetName() : u"(none)";
  }
  CFieldGroupField* group_ = nullptr;
};

TEST_F(ContainerTabOrder, TheWindowOpensOnTheFirstChildOfTheGroupThatComesFirst) {
  EXPECT_EQ(Focused(), u"EDT_B");
}

TEST_F(ContainerTabOrder, TabEntersAGroupAtItsFirstChildAndShiftTabAtItsLast) {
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
  for (const Row& row : rows) {
    CField* from = window_->pFindField(row.from);
    ASSERT_NE(from, nullptr);
    ASSERT_TRUE(from->bTakeFocus(CField::kReasonUser, nullptr));
    ui::RunUntilIdle();
    ASSERT_EQ(Focused(), row.from);
    if (row.back) PressWithShift(ui::VK_TAB);
    else Press(ui::VK_TAB);
    EXPECT_EQ(Focused(), row.to) << std::string(row.from, row.from + 5) << (row.back ? " back" : "");
  }
}

TEST_F(ContainerTabOrder, AGroupCanTakeTheFocusOnlyWithAChildThatCan) {
  EXPECT_TRUE(group_->bCanTakeFocus());
  EXPECT_FALSE(Field(u"GRP_Empty")->bCanTakeFocus());
  EXPECT_FALSE(Field(u"GRP_Empty")->bSetFocus(CField::kReasonUser, nullptr));
  for (uint32_t i = 0; i < group_->nCount(); ++i) group_->pFieldAt(i)->bTabStop = 0;
  EXPECT_FALSE(group_->bCanTakeFocus()) << "no child a tab stop";
}

}  // namespace
