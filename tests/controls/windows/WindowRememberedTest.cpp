/*
 * Closes windows and opens them again to check which field values survive in the application's
 * saved state. The fixture plugs a map store into that state, so what a closing writes can be
 * inspected under keys of the form window\field|Val and is also there for the next opening to
 * read. A typical test loads a window, marks a field as remembering, gives it a value and closes
 * or destroys the window, then loads a second one from the same description. The store lasts for
 * the whole test, so tests that loop empty it themselves.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/savedstate/SavedState.h"
#include "controls/standard/windowhandler/WindowEventHandler.h"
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
#include "tests/controls/remembered/MapStore.h"

namespace {

namespace ui = platform::ui;
using namespace windowfixtures;

class RememberedValues : public WindowOpening {
 protected:
  void SetUp() override {
    WindowOpening::SetUp();
    // The saved state gets the address of a fixture member. GoogleTest builds a new fixture for
    // each test, so each one starts with an empty store.
    pTheApplication()->SavedState().SetPersistence(&store);
  }
  static void Put(CField* field, const char16_t* text) {
    CTypedValue value;
    value.SetString(text);
    field->SetProperty1(&value);
  }
  // A failed text read and a null pointer both give the empty string, so a field without a value
  // compares equal to u"". The result string is built before the typed value goes out of scope.
  static std::u16string ValueOf(CField* field) {
    CTypedValue value;
    field->GetProperty1(&value);
    const char16_t* text = nullptr;
    return value.nGetTextW(&text) == 0 && text ? text : u"";
  }
  // Closes as the system would, by message, then runs the queue dry so that whatever the closing
  // posted is done before the checks.
  static void Close(CWindow* window) {
    ui::SendMessage(window->hWnd(), ui::WM_CLOSE, CWindowEventHandler::kCloseMark, 0);
    ui::RunUntilIdle();
  }
  CMapStore store;
};

// Open, change, close, open again: what the closing kept comes back.
TEST_F(RememberedValues, ClosingTheWindowKeepsTheRememberedValuesUnlessItsSavingIsOff) {
  struct Case {
    uint32_t flags;
    bool unregistered;
    bool destroyOnly;
    bool kept;
  };
  // Saving goes by kNoStateSave, alone or with bit 1 beside it; bit 1 by itself does not stop it.
  // An unregistered window keeps nothing even with flags 0.
  const Case cases[] = {
      {0, false, false, true},
      {0, false, true, true},  // the system window goes without a close message
      {CWindow::kNoStateSave, false, false, false},
      {CWindow::kNoStateSave | 1, false, true, false},
      {1, false, false, true},
      {0, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags << " unregistered " << c.unregistered << " destroy "
                                    << c.destroyOnly);
    // Without this, a value kept by an earlier case would still be counted in a case that must
    // keep nothing.
    store.values.clear();
    CWindow* first = Loaded(BasicWindow(7125));
    ASSERT_TRUE(Open(first, false));
    // Set after the opening, so the flags act on the closing alone.
    first->nStateSaveFlags = c.flags;
    first->bNotRegistered = c.unregistered;
    CField* name = first->pFindField(u"EDT_Name");
    name->nRememberMode = 1;
    Put(name, u"Grace");
    if (c.destroyOnly) first->DestroyOwnWindow();
    else Close(first);
    EXPECT_EQ(store.values.count(u"WIN_Main\\EDT_Name|Val"), c.kept ? 1u : 0u);
    if (c.unregistered) continue;
    CWindow* second = Loaded(BasicWindow(7125));
    // Set between loading and opening, because the value is restored during the opening and is
    // read right after it.
    second->pFindField(u"EDT_Name")->nRememberMode = 1;
    ASSERT_TRUE(Open(second, false));
    EXPECT_EQ(ValueOf(second->pFindField(u"EDT_Name")), c.kept ? u"Grace" : u"");
    second->DestroyOwnWindow();
  }
}

// A field's values are read for the code context of its window.
TEST_F(RememberedValues, TheStoreReadsForTheCodeContextOfTheFieldsWindow) {
  CWindow* window = Loaded(BasicWindow(7125));
  // The window is loaded but not opened; the load is asked of the field directly. It answers false
  // as the store is empty, yet the read must have arrived with this context, exactly once.
  window->pCodeContext = &context;
  std::u16string text;
  EXPECT_FALSE(window->pFindField(u"EDT_Name")->bLoadState(u"WIN_Main\\EDT_Name", u"Val", &text));
  EXPECT_EQ(store.readContexts, std::vector<void*>{&context});
}

// A child window closed with its parent keeps its state as its parent does.
TEST_F(RememberedValues, AChildWindowKeepsItsStateWhenItsParentCloses) {
  CWindow* parent = Loaded(BasicWindow(7125));
  ASSERT_TRUE(Open(parent, false));
  fixture::WindowSpec childSpec = BasicWindow(7125);
  // A name of its own gives the child its own keys; under the shared description's name both
  // windows would write to the same ones.
  childSpec.base.name = u"WIN_Child";
  CWindow* child = Loaded(childSpec);
  ASSERT_TRUE(Open(child, false));
  // The link is made by hand, and only the parent gets the close message below, so the child's
  // value can reach the store only through the parent's closing.
  child->pParentWindow = parent;
  CField* name = child->pFindField(u"EDT_Name");
  name->nRememberMode = 1;
  Put(name, u"Linus");
  Close(parent);
  EXPECT_EQ(store.values[u"WIN_Child\\EDT_Name|Val"], u"Linus");
  // The parent is already closed, so the link is cut before the child is destroyed on its own.
  child->pParentWindow = nullptr;
  child->DestroyOwnWindow();
}

// The state is kept once per window, however many ways it goes.
TEST_F(RememberedValues, AWindowKeepsItsStateOnceWhenItClosesAndItsSystemWindowGoes) {
  CWindow* window = Loaded(BasicWindow(7125));
  ASSERT_TRUE(Open(window, false));
  CField* name = window->pFindField(u"EDT_Name");
  name->nRememberMode = 1;
  Put(name, u"first");
  // This first announcement saves "first". The value then changes, so a second save by the real
  // closing would show up as "second".
  window->AnnounceClosing();
  Put(name, u"second");
  Close(window);
  EXPECT_EQ(store.values[u"WIN_Main\\EDT_Name|Val"], u"first");
}

TEST_F(RememberedValues, TheWindowListsItsRememberingFieldsAndTheNextOpeningRestoresThem) {
  CWindow* first = Loaded(BasicWindow(7125));
  ASSERT_TRUE(Open(first, false));
  CField* name = first->pFindField(u"EDT_Name");
  CField* ok = first->pFindField(u"BTN_OK");
  name->nRememberMode = ok->nRememberMode = 1;
  Put(name, u"Ada");
  Put(ok, u"yes");
  // Saving the same field twice must leave one entry; saving BTN_OK afterwards puts it in front,
  // which gives "BTN_OK\nEDT_Name".
  name->SaveValue();
  name->SaveValue();
  ok->SaveValue();
  EXPECT_EQ(store.values[u"WIN_Main|ListeMemoriserValeur"], u"BTN_OK\nEDT_Name")
      << "one entry per field, the latest first";
  first->DestroyOwnWindow();
  CWindow* second = Loaded(BasicWindow(7125));
  for (CField* field : second->Fields) field->nRememberMode = 1;
  ASSERT_TRUE(Open(second, false));
  CTypedValue value;
  second->pFindField(u"EDT_Name")->GetProperty1(&value);
  const char16_t* text = nullptr;
  ASSERT_EQ(value.nGetTextW(&text), 0);
  EXPECT_EQ(std::u16string(text), u"Ada");
}

// The remember choice the user switches keeps from one opening to the next,
// over the description's: switched on, the value comes back; switched off,
// it does not.
TEST_F(RememberedValues, TheUsersRememberChoiceOutlivesTheWindow) {
  for (const bool described : {false, true}) {
    SCOPED_TRACE(described ? "described as remembering" : "described as not remembering");
    store.values.clear();
    CWindow* first = Loaded(BasicWindow(7125));
    ASSERT_TRUE(Open(first, false));
    CField* name = first->pFindField(u"EDT_Name");
    name->nRememberMode = described;
    Put(name, u"Ada");
    // Puts "Ada" on record before the switch, so in the described case there is an older value
    // that must not come back.
    name->SaveValue();
    name->ToggleRememberMode();
    Put(name, u"Grace");
    Close(first);
    CWindow* second = Loaded(BasicWindow(7125));
    second->pFindField(u"EDT_Name")->nRememberMode = described;
    ASSERT_TRUE(Open(second, false));
    // Described as 0, the toggle switches remembering on, and the second window opens with mode 1
    // and "Grace". Described as 1, it switches it off, and the second opens with mode 0 and no
    // value.
    EXPECT_EQ(second->pFindField(u"EDT_Name")->nRememberMode, described ? 0u : 1u);
    EXPECT_EQ(ValueOf(second->pFindField(u"EDT_Name")), described ? u"" : u"Grace");
    second->DestroyOwnWindow();
  }
}

}  // namespace
