/*
 * Drives the shell layer through the fixture's windows, spy and clock: module lookup,
 * press-and-hold recognition, input panel geometry and menu bars. The tests are independent and
 * check returned values or filled structures, whose first field carries the structure's size.
 */
#include <gtest/gtest.h>

#include "platform/Modules.h"
#include "platform/controls/Controls.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Shell.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform::ui {
namespace {

TEST_F(UiTest, BuiltInModulesAnswerTheirTables) {
  RegisterSystemClasses();  // as the first window class does
  ModuleHandle core = LoadModule(u"Coredll.dll");
  ASSERT_NE(core, nullptr);
  // The export must be the address of the built-in function itself, while an unknown name gives
  // null although the module is loaded.
  EXPECT_EQ(GetModuleExport(core, "GradientFill"), reinterpret_cast<void*>(&gdi::GradientFill));
  EXPECT_EQ(GetModuleExport(core, "NoSuchExport"), nullptr);
  ModuleHandle shell = LoadModule(u"AYGSHELL.DLL");
  ASSERT_NE(shell, nullptr);
  EXPECT_NE(GetModuleExport(shell, "SHRecognizeGesture"), nullptr);
  // A small number in place of the name pointer asks by ordinal, here 97.
  EXPECT_EQ(GetModuleExport(shell, reinterpret_cast<const char*>(97)), reinterpret_cast<void*>(&ShellSendBackToFocus));
  EXPECT_TRUE(FreeModule(shell));
  EXPECT_TRUE(FreeModule(core));
  EXPECT_EQ(LoadModule(u"RichInk.dll"), nullptr);  // stays absent: callers fall back
}

TEST_F(UiTest, GestureRecognisesAHold) {
  Hwnd window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  RunUntilIdle();
  // Starts at a value that is no gesture answer, so a press that never reaches the handler fails
  // the test.
  int32_t answer = -1;
  spy_.SetHandler([&](const MessageSpy::Entry& e) -> std::optional<int32_t> {
    if (e.message != WM_LBUTTONDOWN) return std::nullopt;
    GestureInfo info{sizeof(GestureInfo), window, {LowWord(e.lParam), HighWord(e.lParam)}, SHRG_RETURNCMD};
    // Recognition runs inside the button-down handler, while the hold is still in progress.
    answer = RecognizeGesture(&info);
    return 0;
  });
  Hold({10, 10}, clock_);
  EXPECT_EQ(answer, GN_CONTEXTMENU);
}

TEST_F(UiTest, InputPanelInfoFollowsItsState) {
  InputPanelState info{sizeof(InputPanelState)};
  ASSERT_EQ(ShellInputPanelInfo(SPI_GETSIPINFO, 0, &info, 0), 1);
  // The same structure is filled again below, so the bottom edge without the panel has to be kept
  // first.
  int32_t bottomOff = info.visibleDesktop.bottom;
  ShowInputPanel(SIPF_ON);
  ShellInputPanelInfo(SPI_GETSIPINFO, 0, &info, 0);
  EXPECT_TRUE(info.flags & SIPF_ON);
  EXPECT_EQ(info.visibleDesktop.bottom, info.panel.top);
  EXPECT_LT(info.visibleDesktop.bottom, bottomOff);
  ShowInputPanel(SIPF_OFF);
  // A size of 12 is not that of the structure, and the call answers 0.
  InputPanelState wrong{12};
  EXPECT_EQ(InputPanelInfo(&wrong), 0);
}

TEST_F(UiTest, MenuBarsComeEmptyOrFromAMenu) {
  Hwnd window = Make(WS_POPUP | WS_VISIBLE, {0, 0, 240, 320});
  Hmenu menu = CreateMenu();
  Hmenu popup = CreatePopupMenu();
  AppendMenuItem(popup, MF_STRING, 500, u"Item");
  AppendMenuItem(menu, MF_POPUP, popup, u"Menu");
  MenuBarInfo info{sizeof(MenuBarInfo), window, SHCMBF_HMENU, menu, nullptr, 0, 0, 0, 0};
  ASSERT_EQ(CreateMenuBar(&info), 1);
  ASSERT_NE(info.menuBar, 0u);
  Rect r;
  WindowRect(info.menuBar, &r);
  EXPECT_EQ(r.bottom, 320);
  // With no SHCMBF_HMENU flag, 102 is not a menu handle, and no bar is made.
  MenuBarInfo fromResource{sizeof(MenuBarInfo), window, 0, 102, nullptr, 0, 0, 0, 0};
  EXPECT_EQ(CreateMenuBar(&fromResource), 0);
  // The bar did not come from Make, so the fixture does not destroy it.
  DestroyWindow(info.menuBar);
  DestroyMenu(menu);
}

}  // namespace
}  // namespace platform::ui
