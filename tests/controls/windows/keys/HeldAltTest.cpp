// Keys pressed while the keyboard's Alt is held reach the window's key
// handler as Alt keys, as they come from a display back end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/windows/keys/KeyCode.h"
#include "tests/controls/windows/FormWindowFixture.h"

namespace {

using namespace windowfixtures;
namespace ui = platform::ui;

using HeldAlt = FormWindowTest;

TEST_F(HeldAlt, ALetterWithAltHeldTriggersItsShortcut) {
  Opened();
  Field(u"BTN_Cancel")->nShortcut = kKeyAlt | 'C';
  Focus(u"EDT_First");
  PressWith(ui::VK_MENU, 'C');
  EXPECT_EQ(log, (std::vector<std::u16string>{u"click BTN_Cancel"}));
}

TEST_F(HeldAlt, F4WithAltHeldClosesTheWindow) {
  CWindow* window = Opened();
  window->bSystemMenu = 0;
  Focus(u"EDT_First");
  PressWith(ui::VK_MENU, 0x73);
  EXPECT_FALSE(window->hWnd() && ui::IsWindow(window->hWnd()));
}

}  // namespace
