// The window's external interface: made with the companion of the window's
// language object, kept once, and its entries on the window's members and
// menus.
#include <gtest/gtest.h>

#include <functional>

#include "controls/windows/window/WindowInterface.h"
#include "platform/ui/Styles.h"
#include "tests/controls/windows/FormWindowFixture.h"

namespace {

using namespace windowfixtures;
namespace ui = platform::ui;

// Adds to the form window fixture the one step these tests share, which is reaching the interface
// by way of the language object.
class WindowInterface : public FormWindowTest {
 protected:
  // The interface as the language object's first request leaves it.
  CWindowInterface* Face(CWindow* window) {
    // The request for the language object is what brings the interface into being, so it must come
    // before pExternalInterface. The object returned is the window itself.
    ILanguageObject* object = window->pGetLanguageObject();
    EXPECT_EQ(object, static_cast<ILanguageObject*>(window));
    // The request added a reference to the window. It is given back at once, because the interface
    // stays with the window and does not depend on it.
    if (object) object->nReleaseReference();
    return window->pExternalInterface();
  }
};

TEST_F(WindowInterface, TheWindowsLanguageObjectComesWithTheInterfaceKeptOnce) {
  CWindow* window = Opened();
  CWindowInterface* face = Face(window);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->pWindow(), window);
  EXPECT_EQ(Face(window), face) << "kept for the window's life";
  EXPECT_EQ(face->nTypeCode(), 1u);
  EXPECT_EQ(face->hWnd(), window->hWnd());
}

// Only the first list counts: 13 and 17 are the window's second list.
TEST_F(WindowInterface, AnEventIsAskedForInTheWindowsFirstList) {
  CWindowInterface* face = Face(Opened());
  ASSERT_NE(face, nullptr);
  const struct {
    uint32_t event;
    bool held;
  } rows[] = {{34, true}, {0, true}, {2, true}, {40, true}, {234, true}, {177, true},
              {1, false}, {13, false}, {17, false}, {238, false}, {233, false}};
  for (const auto& row : rows) EXPECT_EQ(face->bInFirstEventList(row.event), row.held) << row.event;
}

TEST_F(WindowInterface, TheZoomTakesOnlyValuesFrom100To200) {
  CWindowInterface* face = Face(Opened());
  ASSERT_NE(face, nullptr);
  // The rows run on one interface, so their order matters. A value out of range is ignored, not
  // clamped: 201 leaves the 150 of the first row instead of giving 200, and -1 leaves the 200 set
  // just before it.
  struct Row {
    int32_t given, kept;
  } rows[] = {{150, 150}, {99, 150}, {201, 150}, {100, 100}, {200, 200}, {-1, 200}};
  for (const Row& row : rows) {
    face->SetZoom(row.given);
    EXPECT_EQ(face->nZoom(), row.kept) << row.given;
  }
}

TEST_F(WindowInterface, MembersWrittenThroughTheInterfaceAreTheWindows) {
  CWindow* window = Opened();
  CWindowInterface* face = Face(window);
  ASSERT_NE(face, nullptr);
  face->SetDpi(120);
  EXPECT_EQ(window->nDpiX, 120);
  EXPECT_EQ(face->nDpi(), 120);
  face->SetCountdown(u"BTN_OK", 30);
  EXPECT_EQ(face->nCountdownDelay(), 30);
  EXPECT_EQ(face->CountdownButton(), u"BTN_OK");
  face->SetBareWindow();
  // The second call shows that the setter is no toggle: the window must stay bare.
  face->SetBareWindow();
  EXPECT_TRUE(window->bIsBare());
  face->PutOnTop();
  // Read from the system window's extended style, so the call must have reached the live window
  // and not just a member.
  EXPECT_TRUE(ui::WindowWord(window->hWnd(), ui::GWL_EXSTYLE) & ui::WS_EX_TOPMOST);
}

// Each frame setter changes the live window's styles at once, both ways.
TEST_F(WindowInterface, TheFrameSettersRefreshTheLiveWindowsStyles) {
  CWindow* window = Opened();
  CWindowInterface* face = Face(window);
  ASSERT_NE(face, nullptr);
  const ui::Hwnd hwnd = window->hWnd();
  // Both lambdas read the style word anew at each call, so they see what the setter has just done.
  const auto style = [hwnd](uint32_t bit) { return (ui::WindowWord(hwnd, ui::GWL_STYLE) & bit) != 0; };
  const auto exStyle = [hwnd](uint32_t bit) { return (ui::WindowWord(hwnd, ui::GWL_EXSTYLE) & bit) != 0; };
  face->SetResizable(true);
  using Set = std::function<void(bool)>;
  using Seen = std::function<bool()>;
  // A row pairs a setter with a look at its visible effect. The lambdas capture by reference and
  // are run only while the locals they use still exist.
  const struct {
    const char* name;
    Set set;
    Seen seen;
  } rows[] = {
      {"resizable", [&](bool on) { face->SetResizable(on); }, [&] { return style(ui::WS_THICKFRAME); }},
      {"title bar", [&](bool on) { face->SetTitleBar(on); }, [&] { return style(ui::WS_DLGFRAME); }},
      {"system menu", [&](bool on) { face->SetSystemMenu(on); }, [&] { return style(ui::WS_SYSMENU); }},
      {"done button", [&](bool on) { face->SetDoneButton(on); }, [&] { return exStyle(ui::WS_EX_CAPTIONOKBTN); }},
      // The help button shows only without the minimise and maximise boxes.
      {"help button",
       [&](bool on) {
         face->SetMinimizeBox(false);
         face->SetMaximizeBox(false);
         face->SetHelpButton(on);
       },
       [&] { return exStyle(ui::WS_EX_CONTEXTHELP); }},
      {"minimise box",
       [&](bool on) {
         face->SetMaximizeBox(false);
         // The help button is still on from the row before, whose last value is true. It shows
         // only while this box is off, hence the inverted value: on = true removes the box and the
         // button must appear.
         face->SetMinimizeBox(!on);
       },
       [&] { return exStyle(ui::WS_EX_CONTEXTHELP); }},
      {"maximise box",
       [&](bool on) {
         // The minimise box is taken out of play first, so the maximise box alone decides whether
         // the help button shows.
         face->SetMinimizeBox(false);
         face->SetMaximizeBox(!on);
       },
       [&] { return exStyle(ui::WS_EX_CONTEXTHELP); }},
      {"sunken border",
       [&](bool on) { face->SetBorderStyle(on ? CWindow::kSunkenFrame : CWindow::kDialogFrame); },
       [&] { return exStyle(ui::WS_EX_CLIENTEDGE); }},
      {"status bar", [&](bool on) { face->SetStatusBar(on); }, [&] { return window->hStatusBar() != 0; }},
  };
  // The sequence true, false, true checks the change in both directions and leaves each feature
  // switched on. Later rows rely on that, so the order of the table matters.
  for (const auto& row : rows)
    for (const bool on : {true, false, true}) {
      row.set(on);
      EXPECT_EQ(row.seen(), on) << row.name << " " << on;
    }
  // The last row left the bar shown. Switching it off must also clear the handle, not merely hide
  // the bar.
  face->SetStatusBar(false);
  EXPECT_EQ(window->hStatusBar(), 0u);
}

TEST_F(WindowInterface, PopupMenusAreNamedByPositionAndRemovedByName) {
  CWindow* window = Opened();
  CWindowInterface* face = Face(window);
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(window->PopupMenus.size(), 1u);
  EXPECT_EQ(std::u16string(face->pszPopupMenuNameAt(0)), u"MENU_Context");
  EXPECT_EQ(face->pszPopupMenuNameAt(1), nullptr) << "a position equal to the count";
  // An unknown name is refused and must leave the list untouched, which the size check after it
  // proves.
  EXPECT_FALSE(face->bRemovePopupMenu(u"MENU_Other"));
  EXPECT_EQ(window->PopupMenus.size(), 1u);
  EXPECT_TRUE(face->bRemovePopupMenu(u"menu_context")) << "case is ignored";
  EXPECT_TRUE(window->PopupMenus.empty());
  EXPECT_EQ(window->pFindPopupMenu(u"MENU_Context"), nullptr);
}

TEST_F(WindowInterface, TheParentIsTheWindowBehindAnotherInterface) {
  CWindow* window = Opened();
  // This window is loaded but not opened: being a parent through its interface takes no open
  // window.
  CWindow* other = Loaded(FormWindow());
  ASSERT_NE(other, nullptr);
  CWindowInterface* face = Face(window);
  CWindowInterface* otherFace = Face(other);
  ASSERT_TRUE(face && otherFace);
  face->SetParentWindow(otherFace);
  EXPECT_EQ(window->pParentWindow, other);
  // Null is a valid argument and takes the parent away again.
  face->SetParentWindow(nullptr);
  EXPECT_EQ(window->pParentWindow, nullptr);
}

TEST_F(WindowInterface, EachObjectIsHandedOverAsItsLanguageObjectAndReleasedAfter) {
  CWindow* window = Opened();
  CWindowInterface* face = Face(window);
  ASSERT_NE(face, nullptr);
  // The mode selects what is visited: 2 gives the window and its menu bar, 0 gives eight calls and
  // 1 gives six. The totals depend on the contents of the form window and change with them.
  struct Row {
    int32_t mode;
    size_t calls;
  } rows[] = {{2, 2}, {0, 1 + 5 + 1 + 1}, {1, 5 + 1}};
  for (const Row& row : rows) {
    std::vector<ILanguageObject*> seen;
    // Compared again after the walk: a reference taken for a visit and not given back would show
    // as a higher count.
    const uint32_t before = window->nReferenceCount();
    face->ForEachObject(
        [&](ILanguageObject* object) {
          seen.push_back(object);
          // A count above 1 means that an extra reference is held during the call. The
          // dynamic_cast leads from the interface to the field inside the same object; it would
          // give null for an object that is no CField, so each object visited has to be one.
          EXPECT_GT(static_cast<CLanguageObject*>(dynamic_cast<CField*>(object))->nReferenceCount(), 1u);
        },
        row.mode);
    EXPECT_EQ(seen.size(), row.calls) << "mode " << row.mode;
    EXPECT_EQ(window->nReferenceCount(), before) << "mode " << row.mode;
    // The size is tested again because the EXPECT above does not stop the test, and a short list
    // must not be indexed.
    if (row.mode == 2 && seen.size() == 2) {
      EXPECT_EQ(seen[0], static_cast<ILanguageObject*>(window));
      EXPECT_EQ(seen[1], static_cast<ILanguageObject*>(window->MenuBar));
    }
  }
}

}  // namespace
