// A hardware key the system already gives to another window is refused
// as the machine calls the function.
#include <gtest/gtest.h>

#include "controls/objectmodel/application/Application.h"
#include "controls/windows/functions/HardwareKeys.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tests/controls/windows/functions/FunctionCallFixture.h"

namespace {

using namespace windowfixtures;
using functioncalls::Caller;
using functioncalls::RowOf;
namespace ui = platform::ui;

// The first number is the element that RowOf looks up among the device functions, the second the
// error expected when the system refuses the key.
constexpr uint32_t kHardwareKey = 308, kKeyRefused = 10350;
constexpr uint32_t kKey = 0xC5;

// Opens one window and makes it current, since the key taken is tied to that window: without a
// current window the call takes nothing, and destroying the window frees the key.
class HardwareKeys : public WindowOpening {
 protected:
  void SetUp() override {
    WindowOpening::SetUp();
    window = Loaded(BasicWindow(7125));
    ASSERT_TRUE(Open(window, false));
    pTheApplication()->SetCurrentWindow(window);
  }
  void TearDown() override {
    // The current window is cleared and the library's keys released before the base teardown, so
    // neither is carried into the next test.
    pTheApplication()->SetCurrentWindow(nullptr);
    ReleaseHardwareKeys();
    WindowOpening::TearDown();
  }
  CWindow* window = nullptr;
  Caller caller;
};

TEST_F(HardwareKeys, AKeyTakenByAnotherWindowIsRefusedAndAFreeOneTakenAgainAndAgain) {
  const ui::Hwnd other = ui::CreateWindow(0, u"STATIC", u"", ui::WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
  // Key and modifiers are the same as in the checks below. The system grants a combination to one
  // holder at a time, so this registration makes the following call fail.
  ASSERT_TRUE(ui::RegisterHotKey(other, 1, ui::MOD_WIN | ui::MOD_KEYUP, kKey));
  caller.Call(RowOf(DeviceFunctionRows(), kHardwareKey), 0, {int32_t(kKey), u""});
  EXPECT_EQ(caller.Result().integer, 0);
  EXPECT_EQ(caller.nErrorCode(), kKeyRefused);

  ui::UnregisterHotKey(other, 1);
  // The second round finds the key already held by the library itself. It must succeed as the
  // first did, with result 1 and error 0.
  for (int round = 0; round < 2; ++round) {
    caller.Call(RowOf(DeviceFunctionRows(), kHardwareKey), 1, {int32_t(kKey), u"", u"text"});
    EXPECT_EQ(caller.Result().integer, 1) << round;
    EXPECT_EQ(caller.nErrorCode(), 0u);
  }
  // A refusal here is the proof that the calls above really registered the key with the system and
  // did not just return 1.
  EXPECT_FALSE(ui::RegisterHotKey(other, 1, ui::MOD_WIN | ui::MOD_KEYUP, kKey)) << "the library holds it";
  ui::DestroyWindow(window->hWnd());
  EXPECT_TRUE(ui::RegisterHotKey(other, 1, ui::MOD_WIN | ui::MOD_KEYUP, kKey)) << "freed with its window";
  ui::UnregisterHotKey(other, 1);
  ui::DestroyWindow(other);
}

TEST_F(HardwareKeys, NoKeyIsTakenWithoutACurrentWindow) {
  // Undoes what SetUp set. The call then gives 0 without an error, unlike a refused key, which
  // gives 0 with 10350.
  pTheApplication()->SetCurrentWindow(nullptr);
  caller.Call(RowOf(DeviceFunctionRows(), kHardwareKey), 0, {int32_t(kKey), u""});
  EXPECT_EQ(caller.Result().integer, 0);
  EXPECT_EQ(caller.nErrorCode(), 0u);
}

}  // namespace
