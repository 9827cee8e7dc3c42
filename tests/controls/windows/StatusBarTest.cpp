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
#include "platform/gdi/Bitmaps.h"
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

class StatusBar : public WindowOpening {
 protected:
  static std::u16string BarText(ui::Hwnd bar) {
    char16_t text[128] = {};
    ui::SendMessage(bar, ui::SB_GETTEXTW, 0, int32_t(reinterpret_cast<uintptr_t>(text)));
    return text;
  }
};

TEST_F(StatusBar, ADescribedStatusBarSitsAtTheBottomAndShowsTheTexts) {
  CWindow* window = Loaded(BasicWindow(7125));  // with a status bar
  ASSERT_TRUE(Open(window, false));
  const ui::Hwnd bar = window->hStatusBar();
  ASSERT_NE(bar, 0u);
  EXPECT_EQ(ui::ParentOf(bar), window->hWnd());
  ui::Rect rect{}, client{};
  const int32_t height = window->nStatusBarRect(&rect);
  ui::ClientRect(window->hWnd(), &client);
  EXPECT_GT(height, 0);
  EXPECT_EQ(rect.bottom, client.bottom);
  EXPECT_EQ(rect.top, client.bottom - height);
  window->SetStatusText(u"Ready", false);
  EXPECT_EQ(BarText(bar), u"Ready");
  // A field's message shows in its window's bar when it is entered.
  CField* field = window->pFindField(u"EDT_Name");
  field->pszBaseText4 = u"Type the name";
  field->ShowStatusMessage();
  EXPECT_EQ(BarText(bar), u"Type the name");
  // An empty text after a kept one changes nothing.
  window->SetStatusText(u"Saving", true);
  window->SetStatusText(u"", false);
  EXPECT_EQ(BarText(bar), u"Saving");
}

TEST_F(StatusBar, AWindowWithoutStatusBarMakesNone) {
  fixture::WindowSpec spec = BasicWindow(7125);
  spec.statusBar = 0;
  CWindow* window = Loaded(spec);
  ASSERT_TRUE(Open(window, false));
  EXPECT_EQ(window->hStatusBar(), 0u);
  window->SetStatusText(u"Ready", false);
  EXPECT_EQ(window->hStatusBar(), 0u);
  ui::Rect rect{};
  EXPECT_EQ(window->nStatusBarRect(&rect), 0);
}

TEST_F(StatusBar, TheStatusBarAndTheAnchoredFieldsFollowTheWindowsSize) {
  fixture::WindowSpec spec = BasicWindow(7125);
  fixture::FieldRecordSpec fixed, anchored;
  for (fixture::FieldRecordSpec* field : {&fixed, &anchored}) {
    field->kind = testkinds::kPlainKind;
    field->appearance = testkinds::AppearancePart(0);
    field->base.x = 10, field->base.y = 10, field->base.width = 40, field->base.height = 20;
  }
  fixed.base.name = u"EDT_Fixed";
  anchored.base.name = u"EDT_Anchored";
  anchored.anchorFlags = CField::kAnchorMoveX;
  spec.fieldList = ListOf({fixture::FieldRecord(fixed), fixture::FieldRecord(anchored)});
  CWindow* window = Loaded(spec);
  ASSERT_TRUE(Open(window, false));
  auto positionOf = [&](const char16_t* name) {
    ui::Rect rect{};
    ui::WindowRect(window->pFindField(name)->hWnd(), &rect);
    ui::MapPoints(0, window->hWnd(), reinterpret_cast<ui::Point*>(&rect), 2);
    return rect;
  };
  const ui::Rect before = positionOf(u"EDT_Anchored");
  EXPECT_EQ(positionOf(u"EDT_Fixed").left, before.left) << "opening moves no field";
  ui::Rect outer{};
  ui::WindowRect(window->hWnd(), &outer);
  ui::SetWindowPosition(window->hWnd(), 0, 0, 0, outer.Width() - 30, outer.Height() - 40,
                        ui::SWP_NOMOVE | ui::SWP_NOZORDER);
  ui::RunUntilIdle();
  EXPECT_EQ(positionOf(u"EDT_Anchored").left, before.left - 30);
  EXPECT_EQ(positionOf(u"EDT_Fixed").left, before.left);
  ui::Rect bar{}, client{};
  ui::WindowRect(window->hStatusBar(), &bar);
  ui::MapPoints(0, window->hWnd(), reinterpret_cast<ui::Point*>(&bar), 2);
  ui::ClientRect(window->hWnd(), &client);
  EXPECT_EQ(bar.bottom, client.bottom);
  EXPECT_EQ(bar.Width(), client.Width());
}

// A field reaching into the bar is painted under it: the bar's window comes
// last in the window's list of child windows.
TEST_F(StatusBar, APaintedWindowShowsItsStatusBarAboveTheFields) {
  fixture::WindowSpec spec = BasicWindow(7125);
  fixture::FieldRecordSpec over;
  over.kind = testkinds::kPlainKind;
  over.appearance = testkinds::AppearancePart(0x0000FF);  // red
  over.base.name = u"EDT_Over";
  over.base.x = 0, over.base.y = 0, over.base.width = 40, over.base.height = 4000;
  spec.fieldList = ListOf({fixture::FieldRecord(over)});
  CWindow* window = Loaded(spec);
  ASSERT_TRUE(Open(window, false));
  ASSERT_NE(window->hStatusBar(), 0u);
  std::vector<ui::Hwnd> children;
  window->ListChildWindows(children);
  ASSERT_FALSE(children.empty());
  EXPECT_EQ(children.back(), window->hStatusBar());
  ui::Rect bar{};
  window->nStatusBarRect(&bar);
  const ui::Hdc screen = ui::ClientDc(0);
  const ui::Hdc memory = platform::gdi::CreateMemoryDc(screen);
  const platform::gdi::Hgdi bitmap = platform::gdi::CreateCompatibleBitmap(screen, 400, 400);
  const platform::gdi::Hgdi previous = platform::gdi::SelectObject(memory, bitmap);
  window->PaintInto(memory, CField::kPaintSelf | CField::kPaintChildren | CField::kPaintNoFrameOffset, nullptr);
  const int32_t y = (bar.top + bar.bottom) / 2;
  EXPECT_EQ(platform::gdi::GetPixel(memory, 10, y), platform::gdi::GetPixel(memory, 100, y));
  EXPECT_NE(platform::gdi::GetPixel(memory, 10, y), 0x0000FFu);
  EXPECT_EQ(platform::gdi::GetPixel(memory, 10, bar.top - 5), 0x0000FFu) << "the field is painted above the bar";
  platform::gdi::SelectObject(memory, previous);
  platform::gdi::DeleteObject(bitmap);
  platform::gdi::DeleteDc(memory);
  ui::ReleaseDc(0, screen);
}

// The status window painted into a device context given with WM_PAINT, as a
// window's rendering into another context asks: the hook paints through its
// buffer into that context, and an owner-drawn part is drawn in the window's
// text style.
TEST_F(StatusBar, APaintIntoAGivenContextShowsThePlainAndTheOwnerDrawnParts) {
  CWindow* window = Loaded(BasicWindow(7125));
  ASSERT_TRUE(Open(window, false));
  const ui::Hwnd bar = window->hStatusBar();
  ASSERT_NE(bar, 0u);
  ui::Rect client{};
  ui::ClientRect(bar, &client);
  const int32_t half = client.Width() / 2;
  const int32_t parts[2] = {half, -1};
  ASSERT_EQ(ui::SendMessage(bar, ui::SB_SETPARTS, 2, int32_t(reinterpret_cast<uintptr_t>(parts))), 1);
  window->SetStatusText(u"WWWWWWWW", false);
  const std::u16string owned = u"MMMMMMMM";
  ui::SendMessage(bar, ui::SB_SETTEXTW, 1 | ui::SBT_OWNERDRAW, int32_t(reinterpret_cast<uintptr_t>(owned.c_str())));
  namespace gdi = platform::gdi;
  const ui::Hdc screen = ui::ClientDc(0);
  const ui::Hdc memory = gdi::CreateMemoryDc(screen);
  const gdi::Hgdi bitmap = gdi::CreateCompatibleBitmap(screen, client.Width(), client.Height());
  const gdi::Hgdi previous = gdi::SelectObject(memory, bitmap);
  const gdi::Hgdi green = gdi::CreateSolidBrush(0x0000FF00);
  gdi::FillRect(memory, client, green);
  gdi::DeleteObject(green);
  EXPECT_EQ(ui::SendMessage(bar, ui::WM_PAINT, memory, 0), 0);
  const uint32_t face = gdi::GetPixel(memory, client.right - 1, 0);
  EXPECT_NE(face, 0x0000FF00u) << "the bar is painted into the context given";
  // Texts in each half: some pixel of each differs from the bar's face.
  auto inked = [&](int32_t from, int32_t to) {
    for (int32_t x = from; x < to; ++x)
      for (int32_t y = 0; y < client.Height(); ++y)
        if (gdi::GetPixel(memory, x, y) != face) return true;
    return false;
  };
  EXPECT_TRUE(inked(0, half)) << "the plain part's text";
  EXPECT_TRUE(inked(half, client.right)) << "the owner-drawn part's text";
  gdi::SelectObject(memory, previous);
  gdi::DeleteObject(bitmap);
  gdi::DeleteDc(memory);
  ui::ReleaseDc(0, screen);
}

}  // namespace
