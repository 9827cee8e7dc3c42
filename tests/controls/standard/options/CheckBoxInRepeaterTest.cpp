/*
 * Checks how a check box with several options behaves inside a repeater, where one box serves all
 * rows. Setting the value or running a menu command changes the options, and the joined text is
 * stored in the current row's cell; loading a row goes the other way, from the cell to the
 * options. The fixture makes two rows and keeps row 1 current, so row 0 shows whether a change
 * reached the wrong row. One test uses a box without a container for contrast.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/standard/options/CheckBox.h"
#include "controls/standard/options/Option.h"
#include "controls/tables/repeater/Repeater.h"
#include "platform/ui/Menu.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

using namespace testkinds;
namespace ui = platform::ui;

// A check box of three options in a repeater's template: its value is the
// options' values joined by ";" and every change goes into the current row.
class CheckBoxInRepeater : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    repeater_ = Make<CRepeater>(CRepeater::kControlType);
    ASSERT_NE(repeater_, nullptr);
    box_ = Make<CCheckBox>(CCheckBox::kControlType);
    ASSERT_NE(box_, nullptr);
    box_->SetOptionCount(3);
    box_->SetName(u"CHOIX");
    repeater_->Template().AddField(box_);
    // The template keeps the box from here on, so box_ is a borrowed pointer that is valid only
    // until repeater_ is released.
    box_->nReleaseReference();
    repeater_->nAddRowText(u"\t");
    repeater_->nAddRowText(u"\t");
    repeater_->SetCurrentRow(1);
  }
  void TearDown() override {
    repeater_->nReleaseReference();
    KindsTest::TearDown();
  }
  std::u16string Value() {
    CTypedValue value;
    box_->GetProperty1(&value);
    return TextOf(&value);
  }
  std::u16string RowValue(int32_t row) {
    int32_t column = -1;
    // The text "(none)" keeps a missing column link apart from a cell that is empty.
    if (!repeater_->pFindLinkedColumn(box_, 1, &column)) return u"(none)";
    return repeater_->CellText(column, row);
  }
  void SetValue(const char16_t* text) {
    CTypedValue value;
    value.SetString(text);
    box_->SetProperty1(&value);
  }
  CRepeater* repeater_ = nullptr;
  CCheckBox* box_ = nullptr;
};

TEST_F(CheckBoxInRepeater, ItsValueJoinsTheOptionsAndASetValueGoesIntoTheCurrentRow) {
  EXPECT_EQ(box_->pGetHoldingContainer(), repeater_);
  SetValue(u"1;0;1");
  EXPECT_EQ(box_->pOption(0)->checkValue, COption::kChecked);
  EXPECT_EQ(box_->pOption(1)->checkValue, COption::kUnchecked);
  EXPECT_EQ(box_->pOption(2)->checkValue, COption::kChecked);
  const std::u16string joined = Value();
  EXPECT_EQ(joined, u"1;0;1");
  EXPECT_EQ(RowValue(1), joined);
  EXPECT_EQ(RowValue(0), u"");
  // Loading another row into the template shows that row's options.
  repeater_->SetCurrentRow(0);
  // Row 1 is loaded while row 0 is current, so the box must follow the row loaded, not the current
  // one.
  repeater_->LoadRowIntoTemplate(1, -1);
  EXPECT_EQ(Value(), joined);
}

TEST_F(CheckBoxInRepeater, OptionsPastTheLastPartTakeTheEmptyText) {
  struct Case {
    const char16_t* text;
    int32_t first, second, third;
  };
  constexpr int32_t kOn = COption::kChecked, kOff = COption::kUnchecked;
  const Case cases[] = {
      {u"1;1;1", kOn, kOn, kOn},
      {u"0;1", kOff, kOn, kOff},
      {u"1", kOn, kOff, kOff},
      {u"1;0;1;1", kOn, kOff, kOn},
  };
  for (const Case& c : cases) {
    // All three options are checked first; an option that the shorter text failed to reset would
    // then still read as checked.
    SetValue(u"1;1;1");
    SetValue(c.text);
    EXPECT_EQ(TakePendingCode(), 0u);
    EXPECT_EQ(box_->pOption(0)->checkValue, c.first) << std::string(c.text, c.text + 1);
    EXPECT_EQ(box_->pOption(1)->checkValue, c.second);
    EXPECT_EQ(box_->pOption(2)->checkValue, c.third);
  }
}

TEST_F(CheckBoxInRepeater, CheckingAllFromTheMenuStoresTheValueInTheRow) {
  ASSERT_TRUE(box_->bRunCommand(CCheckBox::kCommandCheckAll));
  EXPECT_EQ(RowValue(1), u"1;1;1");
  ASSERT_TRUE(box_->bRunCommand(CCheckBox::kCommandUncheckAll));
  EXPECT_EQ(RowValue(1), u"0;0;0");
  EXPECT_EQ(RowValue(0), u"");
}

TEST_F(CheckBoxInRepeater, ItsRememberValueSwitchIsGreyed) {
  ASSERT_TRUE(box_->bAcceptsInput()) << "only the container greys it";
  const ui::Hmenu menu = box_->pGetAutoMenu();
  ASSERT_NE(menu, ui::Hmenu(0));
  const int32_t last = ui::MenuItemCount(menu) - 1;
  ASSERT_GE(last, 0);
  EXPECT_EQ(ui::MenuItemId(menu, last), 31938);
  // The variable last is an index, so MF_BYPOSITION is needed; without it the number would be
  // taken as a command id.
  EXPECT_TRUE(ui::MenuItemState(menu, uint32_t(last), ui::MF_BYPOSITION) & ui::MF_GRAYED);
  ui::DestroyMenu(menu);
}

TEST_F(CheckBoxInRepeater, OutsideARowContainerTheValueIsTheFirstOptions) {
  CCheckBox* alone = Make<CCheckBox>(CCheckBox::kControlType);
  ASSERT_NE(alone, nullptr);
  alone->SetOptionCount(3);
  EXPECT_EQ(alone->pGetHoldingContainer(), nullptr);
  CTypedValue value;
  value.SetString(u"1;1;1");
  alone->SetProperty1(&value);
  // An error the set may have raised is dropped, as the test is about the value read back.
  TakePendingCode();
  alone->GetProperty1(&value);
  EXPECT_EQ(TextOf(&value).find(u';'), std::u16string::npos);
  alone->nReleaseReference();
}

}  // namespace
