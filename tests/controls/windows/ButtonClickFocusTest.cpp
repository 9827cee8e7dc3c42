// A click on a button of a window runs its click event; it takes the focus
// from the edit field unless the button is without key, a cancel or a help
// button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/standard/button/Button.h"
#include "platform/ui/Messages.h"
#include "tests/controls/windows/FormWindowFixture.h"

namespace {

using namespace windowfixtures;
namespace ui = platform::ui;

constexpr uint32_t kLeftButtonDown = 0x0201, kLeftButtonUp = 0x0202;
constexpr int32_t kInside = 5 << 16 | 5;

using ButtonClickFocus = FormWindowTest;

TEST_F(ButtonClickFocus, OnlyAButtonOfAKindWithoutKeyOfItsOwnLeavesTheFocusWhereItWas) {
  const struct {
    int32_t kind;
    const char16_t* focus;
  } rows[] = {{0, u"BTN_OK"}, {CButton::kValidationButton, u"BTN_OK"}, {2, u"EDT_First"},
              {CButton::kCancelButton, u"EDT_First"}, {CButton::kHelpButton, u"EDT_First"}, {7, u"BTN_OK"}};
  Opened();
  auto* ok = dynamic_cast<CButton*>(Field(u"BTN_OK"));
  ASSERT_NE(ok, nullptr);
  for (const auto& row : rows) {
    ok->nButtonKind = row.kind;
    Focus(u"EDT_First");
    ui::SendMessage(ok->hWnd(), kLeftButtonDown, 1, kInside);
    ui::SendMessage(ok->hWnd(), kLeftButtonUp, 0, kInside);
    ui::RunUntilIdle();
    EXPECT_EQ(FocusName(), row.focus) << "kind " << row.kind;
    EXPECT_EQ(std::count(log.begin(), log.end(), u"click BTN_OK"), 1) << "kind " << row.kind;
  }
}

}  // namespace
