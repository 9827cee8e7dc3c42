/*
 * Checks which window names mark the runtime's own message and display windows, and how that
 * affects the start-up notice. Both tests load a basic window, giving it a special name where one
 * is needed. The first merely asks the loaded window what it is, while the second opens two
 * windows in turn and follows the pending flag kept in the application's host state.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/savedstate/SavedState.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/modal/MessagePumps.h"
#include "controls/windows/opening/OpenWindow.h"
#include "platform/controls/CommonControls.h"
#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Paint.h"
#include "controls/windows/window/Window.h"
#include "platform/Threads.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Queue.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tests/controls/windows/FakeContext.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tests/controls/windows/WindowFixtures.h"

namespace {

namespace ui = platform::ui;
using namespace windowfixtures;

class WindowNames : public WindowSuite {};

TEST_F(WindowNames, TheRuntimesOwnWindowsAreKnownByName) {
  // The whole name has to match, without regard to case: one letter less in "KelvaraMessageBo" or
  // one more in "KV_DisplayErrors" is enough to fail. An accent counts as a difference, so
  // "KelvaraDialogBöx" is no message window.
  struct Case {
    const char16_t* name;
    bool message, display;
  } cases[] = {
      {u"KelvaraMessageBox", true, false},   {u"kelvaramessagebox", true, false},
      {u"KelvaraQuestionDefaut", true, false}, {u"KelvaraDialogBox", true, false},
      {u"KelvaraMessageBo", false, false},   {u"KELVARADIALOGBOX", true, false},
      {u"KelvaraDialogBöx", false, false},   {u"KV_DisplayError", false, true},
      {u"kv_displayerror", false, true},     {u"KV_AffichéErreur", false, true},
      {u"KV_AfficheException", false, true}, {u"KV_DisplayAssert", false, true},
      {u"KV_DisplayErrors", false, false},   {u"", false, false},
      {u"WIN_Main", false, false},
  };
  for (const Case& c : cases) {
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.base.name = c.name;
    uint32_t code = 0;
    CWindow* window = Load(fixture::WindowDescription(spec), &code);
    ASSERT_EQ(code, 0u);
    // The name is narrowed unit by unit to char just to label a failure; the result plays no part
    // in the check.
    EXPECT_EQ(window->bIsMessageWindow(), c.message) << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
    EXPECT_EQ(window->bIsDisplayWindow(), c.display);
  }
}

TEST_F(WindowNames, AMessageBoxShownFirstLeavesTheStartUpNoticeToTheNextWindow) {
  ApplicationHostState& host = pTheApplication()->Host();
  // Set by hand so that the test does not depend on what ran before it.
  host.noticePending = true;
  fixture::WindowSpec box = BasicWindow(7125);
  box.base.name = u"KelvaraMessageBox";
  uint32_t code = 0;
  CWindow* message = Load(fixture::WindowDescription(box), &code);
  ASSERT_TRUE(message->CreateSystemWindow(false));
  message->RunOpening();
  // The message box has gone through its whole opening, yet the notice must still be waiting.
  EXPECT_TRUE(host.noticePending);
  CWindow* window = Load(fixture::WindowDescription(BasicWindow(7125)), &code);
  ASSERT_TRUE(window->CreateSystemWindow(false));
  window->RunOpening();
  EXPECT_FALSE(host.noticePending);
  // The recorded name shows which window used up the notice, which the cleared flag alone would
  // not tell.
  EXPECT_EQ(host.noticeName, u"WIN_Main");
}

}  // namespace
