/*
 * Opens real windows through the WindowOpening fixture and runs nShowBox over them, to check which
 * window gives a box its title, its owner and its code context. For the plain boxes a hook
 * replaces the system box: it notes what it was given in the static fields of Shown, and the tests
 * read those after nShowBox has returned. The dialog box test takes that hook away and looks at
 * the request instead. The current window and the hook belong to the whole process, so the fixture
 * resets both between tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/objectmodel/application/Application.h"
#include "controls/windows/boxes/DialogRequest.h"
#include "controls/windows/boxes/ShowBox.h"
#include "controls/windows/window/Window.h"
#include "platform/MessageBox.h"
#include "platform/controls/Dialog.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tests/controls/windows/OpeningFixture.h"

namespace {

using namespace windowfixtures;

// What the system box was shown with.
struct Shown {
  static inline std::u16string caption;
  static inline uint32_t owner = 0;
  static inline ILanguageObject* current = nullptr;
  static inline platform::ui::Hwnd watched = 0;
  static inline bool watchedEnabled = true;
  // Runs while nShowBox is still waiting, so the current window and the enabled state are those of
  // the moment the box is up. A watched handle of 0 counts as enabled.
  static int32_t Show(void*, uint32_t o, std::u16string_view, std::u16string_view c, uint32_t) {
    caption = c;
    owner = o;
    current = pTheApplication()->pCurrentWindow();
    watchedEnabled = !watched || platform::ui::IsWindowEnabled(watched);
    return platform::ui::IDOK;
  }
};

class BoxOverWindow : public WindowOpening {
 protected:
  void SetUp() override {
    WindowOpening::SetUp();
    previous_ = platform::InstallMessageBoxHook({Shown::Show, nullptr, nullptr});
  }
  void TearDown() override {
    platform::InstallMessageBoxHook(previous_);
    // The application must not go on pointing to a window of the finished test, so this comes
    // before the base fixture's teardown.
    pTheApplication()->SetCurrentWindow(nullptr);
    WindowOpening::TearDown();
  }
  CWindow* Opened() {
    CWindow* window = Loaded(BasicWindow(7125));
    EXPECT_TRUE(Open(window, false));
    return window;
  }

 private:
  platform::MessageBoxHook previous_;
};

TEST_F(BoxOverWindow, TheCurrentWindowGivesTheBoxItsTitleAndOwner) {
  CWindow* window = Opened();
  pTheApplication()->SetCurrentWindow(window);
  BoxCall call{&context, {}};
  // Neither a window nor a title is passed, so both the caption and the owner have to come from
  // the current window.
  EXPECT_EQ(nShowBox(call, u"Saved", 0x40, 0, nullptr, nullptr, nullptr), platform::ui::IDOK);
  EXPECT_EQ(Shown::caption, u"Main window");
  EXPECT_EQ(Shown::owner, window->hWnd());
  EXPECT_EQ(pTheApplication()->pCurrentWindow(), window);
}

// The system box is the fallback of the built-in one: it shows once the
// current window is put back.
TEST_F(BoxOverWindow, AWindowGivenToTheBoxOwnsItAndTheCurrentWindowStays) {
  CWindow* first = Opened();
  CWindow* second = Opened();
  pTheApplication()->SetCurrentWindow(first);
  BoxCall call{&context, {}};
  nShowBox(call, u"Saved", 0x40, 0, second, nullptr, nullptr);
  EXPECT_EQ(Shown::current, first);
  EXPECT_EQ(Shown::owner, second->hWnd());
  EXPECT_EQ(pTheApplication()->pCurrentWindow(), first);
}

TEST_F(BoxOverWindow, AWindowsOwnedPopupIsFoundThroughItsPopupParents) {
  CWindow* first = Opened();
  CWindow* popup = Loaded(BasicWindow(7125));
  // Set before Open, because the popup's system window has to be opened with its parent already
  // known.
  popup->pParentWindow = first;
  ASSERT_TRUE(Open(popup, false));
  EXPECT_EQ(hFindOwnedPopup(first->hWnd()), popup->hWnd());
  EXPECT_EQ(hFindOwnedPopup(popup->hWnd()), 0u) << "nothing is owned by the popup";
  EXPECT_EQ(hFindOwnedPopup(0), 0u);
  popup->pParentWindow = nullptr;
}

TEST_F(BoxOverWindow, ATitleWithMarkupIsShownAsItsPlainText) {
  CWindow* window = Opened();
  // The escape character starts a markup code: the codes TR and PG+ go with their escapes, and
  // "Order" and " form" remain.
  window->SetTitle(u"Order\u001BTR\u001BPG+ form");
  BoxCall call{&context, {}};
  nShowBox(call, u"Saved", 0x40, 0, window, nullptr, nullptr);
  EXPECT_EQ(Shown::caption, u"Order form");
}

// A hidden child window in a handheld mode keeps its parent disabled while
// the box is up, and only then.
TEST_F(BoxOverWindow, AHiddenHandheldChildDisablesItsParentForTheBox) {
  CWindow* parent = Opened();
  CWindow* child = Loaded(BasicWindow(7125));
  child->pParentWindow = parent;
  ASSERT_TRUE(Open(child, false));
  ASSERT_EQ(platform::ui::ParentOf(child->hWnd()), parent->hWnd());
  // Three things have to hold together for the parent to be disabled: opened as a child, a
  // handheld mode other than 0, and hidden. The second box below changes the mode alone.
  child->bOpenedAsChild = 1;
  child->nHandheldMode = 1;
  platform::ui::ShowWindow(child->hWnd(), platform::ui::SW_HIDE);
  Shown::watched = parent->hWnd();
  BoxCall call{&context, {}};
  nShowBox(call, u"Saved", 0x40, 0, child, nullptr, nullptr);
  EXPECT_FALSE(Shown::watchedEnabled);
  EXPECT_TRUE(platform::ui::IsWindowEnabled(parent->hWnd()));
  child->nHandheldMode = 0;
  nShowBox(call, u"Saved", 0x40, 0, child, nullptr, nullptr);
  EXPECT_TRUE(Shown::watchedEnabled) << "a child without handheld mode leaves its parent alone";
  // The field is static, so a handle left here would be asked about by the boxes of later tests,
  // after its window is gone.
  Shown::watched = 0;
  child->pParentWindow = nullptr;
}

// The window's own code context runs a dialog box over it, as it runs a
// message box; without a window the caller's context does.
TEST_F(BoxOverWindow, TheWindowsCodeContextRunsTheDialogBox) {
  CWindow* window = Opened();
  FakeContext windowCode;
  // The window's context borrows the caller's table, so the two contexts differ by their address,
  // which is what the request's machine is compared with.
  windowCode.table = context.table;
  window->pCodeContext = &windowCode;
  const platform::MessageBoxHook previous = platform::InstallMessageBoxHook({});  // nobody answers
  BoxCall call{&context, {}};
  for (CWindow* over : {window, static_cast<CWindow*>(nullptr)}) {
    // Cleared so that the null pass finds no current window whose context could replace the
    // caller's.
    pTheApplication()->SetCurrentWindow(nullptr);
    CDialogRequest request;
    AddCaptions(request, u"Yes\nNo");
    PlaceDefaultAndCancel(request, 1, -1);
    EXPECT_EQ(nShowBox(call, u"Go on?", 0, 0, over, &request, nullptr), 1);
    EXPECT_EQ(request.machine, over ? static_cast<void*>(&windowCode) : static_cast<void*>(&context));
  }
  platform::InstallMessageBoxHook(previous);
  window->pCodeContext = nullptr;
}

TEST_F(BoxOverWindow, NoWindowStaysWithItsRedrawingSuspendedUnderABox) {
  CWindow* first = Opened();
  CWindow* second = Opened();
  first->SetFreeze(true);
  second->SetFreeze(true);
  BoxCall call{&context, {}};
  // No window is named in the call, yet both frozen windows and their fields have to come out of
  // it unfrozen.
  nShowBox(call, u"Saved", 0x40, 0, nullptr, nullptr, nullptr);
  for (CWindow* window : {first, second}) {
    EXPECT_EQ(window->byFlags & CField::kFlagFrozen, 0);
    for (CField* field : window->Fields) EXPECT_EQ(field->byFlags & CField::kFlagFrozen, 0);
  }
}

}  // namespace
