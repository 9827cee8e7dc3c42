// Taps on the rows of a multiple-selection list: a plain tap toggles the
// row, Shift selects the range from the anchor alone, Ctrl+Shift adds the
// range from the last selected row; the tapped row becomes current.
#include <vector>

#include "controls/lists/companions/FieldEvent.h"
#include "platform/display/Backend.h"
#include "tests/controls/listbox/ListBoxFixture.h"

namespace {

constexpr uint32_t kPlain = 0, kShift = CFieldEvent::kShift, kCtrlShift = CFieldEvent::kShift | CFieldEvent::kCtrl;

class ListBoxMultiTap : public listboxtest::ListBoxTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    ListBoxTest::SetUp();
    list_->multipleSelection = 1;
    Rows({u"a", u"b", u"c", u"d", u"e", u"f"});
    Open();
  }
  void Tap(int32_t row, uint32_t modifiers) {
    list_->OnStylusDown(20, row * list_->nGetRowHeight() + 4, 0x1, modifiers, false);
    list_->OnRowReleased(0);
  }
};

TEST_F(ListBoxMultiTap, TheGesturesToggleAndExtendFromTheirAnchor) {
  const struct {
    int32_t row;
    uint32_t modifiers;
    std::vector<int32_t> selected;
  } taps[] = {
      {1, kPlain, {1}},
      {3, kPlain, {1, 3}},
      {1, kPlain, {3}},
      {5, kShift, {3, 4, 5}},
      {0, kShift, {3, 2, 1, 0}},
      {4, kPlain, {3, 2, 1, 0, 4}},
      {5, kCtrlShift, {3, 2, 1, 0, 4, 5}},
  };
  for (const auto& tap : taps) {
    Tap(tap.row, tap.modifiers);
    EXPECT_EQ(list_->SelectedRows(), tap.selected) << "row " << tap.row << " modifiers " << tap.modifiers;
    EXPECT_EQ(list_->nCaretRow(), tap.row);
  }
}

}  // namespace
