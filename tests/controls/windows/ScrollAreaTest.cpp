#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/objectmodel/savedstate/SavedState.h"
#include "controls/tables/table/Table.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/modal/MessagePumps.h"
#include "controls/windows/opening/OpenWindow.h"
#include "platform/controls/CommonControls.h"
#include "platform/display/Backend.h"
#include "platform/display/DeviceProfile.h"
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

class ScrollArea : public WindowOpening {};

TEST_F(ScrollArea, ATallWindowGetsAVerticalBarAndScrollsAFieldIntoView) {
  fixture::WindowSpec spec = BasicWindow(7125);
  spec.scrollBars = 1;
  spec.statusBar = 0;
  spec.openPosition = 0;
  spec.base.x = 0, spec.base.y = 0, spec.base.width = 200, spec.base.height = 630;
  spec.clientWidth = 194, spec.clientHeight = 600;
  fixture::FieldRecordSpec low;
  low.kind = testkinds::kPlainKind;
  low.appearance = testkinds::AppearancePart(0);
  low.base.name = u"EDT_Low";
  low.base.x = 10, low.base.y = 500, low.base.width = 60, low.base.height = 20;
  spec.fieldList = ListOf({fixture::FieldRecord(low)});
  uint32_t code = 0;
  CWindow* window = Load(fixture::WindowDescription(spec), &code);
  ASSERT_EQ(code, 0u);
  window->pCodeContext = &context;
  ASSERT_TRUE(Open(window, false));
  EXPECT_TRUE(window->bScrollAreaActive());
  EXPECT_EQ(window->bVerticalBarShown, 1u);
  EXPECT_NE(ui::WindowWord(window->hWnd(), ui::GWL_STYLE) & ui::WS_VSCROLL, 0u);
  ui::Rect outer{};
  ui::WindowRect(window->hWnd(), &outer);
  EXPECT_LE(outer.Height(), ui::SystemMetric(ui::SM_CYSCREEN)) << "the window fits the screen";
  ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_RANGE, 0, 0, 0, 0, 0};
  ASSERT_TRUE(ui::ScrollInfoOf(window->hWnd(), ui::SB_VERT, &info));
  EXPECT_EQ(info.maximum, 599);
  CField* field = window->pFindField(u"EDT_Low");
  window->ScrollFieldIntoView(field);
  ui::Rect rect{}, client{};
  ui::WindowRect(field->hWnd(), &rect);
  ui::MapPoints(0, window->hWnd(), reinterpret_cast<ui::Point*>(&rect), 2);
  ui::ClientRect(window->hWnd(), &client);
  EXPECT_GE(rect.top, 0);
  EXPECT_LE(rect.bottom, client.bottom);
  EXPECT_EQ(window->nScrollY, ui::ScrollPosition(window->hWnd(), ui::SB_VERT));
  EXPECT_GT(window->nScrollY, 0);
  window->pCodeContext = nullptr;
}

TEST_F(ScrollArea, AWindowWithoutCodeContextOrBarsHasNoScrollArea) {
  fixture::WindowSpec spec = BasicWindow(7125);
  spec.scrollBars = 1;
  CWindow* window = Loaded(spec);
  ASSERT_TRUE(Open(window, false));
  EXPECT_FALSE(window->bScrollAreaActive());
  EXPECT_EQ(ui::WindowWord(window->hWnd(), ui::GWL_STYLE) & ui::WS_VSCROLL, 0u);
}

// A window of two fields far down a 600-pixel scroll area, with a code
// context so that the area is active.
class ScrolledWindow : public ScrollArea {
 protected:
  CWindow* OpenTall() {
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.scrollBars = 1;
    spec.statusBar = 0;
    spec.openPosition = 0;
    spec.base.x = 0, spec.base.y = 0, spec.base.width = 200, spec.base.height = 630;
    spec.clientWidth = 194, spec.clientHeight = 600;
    std::vector<Bytes> fields;
    for (auto [name, y] : {std::pair{u"EDT_Top", 330}, std::pair{u"EDT_Low", 500}}) {
      fixture::FieldRecordSpec field;
      field.kind = testkinds::kPlainKind;
      field.appearance = testkinds::AppearancePart(0);
      field.base.name = name;
      field.base.x = 10, field.base.y = y, field.base.width = 60, field.base.height = 20;
      if (y == 500) field.anchorFlags = CField::kAnchorMoveY;  // follows the bottom
      fields.push_back(fixture::FieldRecord(field));
    }
    spec.fieldList = ListOf(fields);
    uint32_t code = 0;
    CWindow* window = Load(fixture::WindowDescription(spec), &code);
    EXPECT_EQ(code, 0u);
    window->pCodeContext = &context;
    EXPECT_TRUE(Open(window, false));
    return window;
  }
  static int32_t nFieldTop(CWindow* window, const char16_t* name) {
    ui::Rect rect{};
    ui::WindowRect(window->pFindField(name)->hWnd(), &rect);
    ui::MapPoints(0, window->hWnd(), reinterpret_cast<ui::Point*>(&rect), 2);
    return rect.top;
  }
};

TEST_F(ScrolledWindow, DraggingTheBottomEdgeScrollsBackFirstAndNeverBelowZero) {
  constexpr uint32_t kSizing = 0x0214;
  CWindow* window = OpenTall();
  window->ScrollFieldIntoView(window->pFindField(u"EDT_Low"));
  const int32_t scrolled = window->nScrollY;
  ASSERT_GT(scrolled, 20);
  ui::Rect outer{};
  ui::WindowRect(window->hWnd(), &outer);
  // The room the content leaves below itself before the drag eats into it.
  const int32_t slack = window->nClientHeight2 - scrolled - window->nClientHeight - 1;
  const struct {
    const char* what;
    uint32_t edge;
    int32_t growth, position;
  } cases[] = {
      {"the right edge", 2, 400, scrolled},
      {"no further than the room below", 6, slack, scrolled},
      {"seven pixels past it", 6, slack + 7, scrolled - 7},
      {"far past it", 6, 5000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ui::Rect rect{outer.left, outer.top, outer.right, outer.bottom + c.growth};
    ui::SendMessage(window->hWnd(), kSizing, c.edge, int32_t(uintptr_t(&rect)));
    EXPECT_EQ(window->nScrollY, c.position);
    EXPECT_EQ(ui::ScrollPosition(window->hWnd(), ui::SB_VERT), c.position);
  }
  EXPECT_EQ(nFieldTop(window, u"EDT_Low"), 500) << "the content is back at its origin";
  window->pCodeContext = nullptr;
}

TEST_F(ScrolledWindow, OnASmartphoneTheTopmostFieldScrollsTheWindowToTheTop) {
  const platform::display::DeviceProfile kept = platform::display::CurrentDeviceProfile();
  struct Restore {
    platform::display::DeviceProfile profile;
    ~Restore() { platform::display::SetDeviceProfile(profile); }
  } restore{kept};
  CWindow* window = OpenTall();
  CField* top = window->pFindField(u"EDT_Top");
  CField* low = window->pFindField(u"EDT_Low");
  EXPECT_TRUE(window->bIsTopmostField(top));
  EXPECT_FALSE(window->bIsTopmostField(low));
  EXPECT_FALSE(window->bIsTopmostField(nullptr));
  for (auto platform : {platform::display::PlatformType::kPocketPc, platform::display::PlatformType::kSmartphone}) {
    platform::display::DeviceProfile profile = kept;
    profile.platform = platform;
    platform::display::SetDeviceProfile(profile);
    window->ScrollFieldIntoView(low);
    ASSERT_GT(window->nScrollY, 0);
    const int32_t scrolled = window->nScrollY;
    ASSERT_GE(nFieldTop(window, u"EDT_Top"), 0) << "the top field is in view already";
    window->ScrollFieldIntoView(top);
    EXPECT_EQ(window->nScrollY, platform == platform::display::PlatformType::kSmartphone ? 0 : scrolled)
        << int(platform);
  }
  top->bVisible = 0;
  EXPECT_TRUE(window->bIsTopmostField(low)) << "a hidden field is passed over";
  window->pCodeContext = nullptr;
}

TEST_F(ScrolledWindow, AnchoredFieldsFollowTheVirtualAreaNotTheVisibleOne) {
  CWindow* window = OpenTall();
  ASSERT_LT(window->nClientHeight, window->nClientHeight2) << "the screen shows only part of the area";
  EXPECT_EQ(window->nUsableHeight(), window->nClientHeight2);
  // Places in the area: the opening focus may have scrolled it.
  const auto inArea = [&] { return nFieldTop(window, u"EDT_Low") + window->nScrollY; };
  EXPECT_EQ(inArea(), 500) << "the window shrank to the screen, the area did not";
  window->SetScrollArea(-1, 700);
  window->OnResized();
  EXPECT_EQ(inArea(), 600) << "a taller area moves the bottom-anchored field down";
  window->SetScrollArea(-1, 100);
  EXPECT_EQ(window->nUsableHeight(), window->nClientHeight) << "an area within the client height";
  window->pCodeContext = nullptr;
}

TEST_F(ScrolledWindow, TheFieldThatTakesTheFocusBecomesCurrentAndComesIntoView) {
  CWindow* window = OpenTall();
  CField* top = window->pFindField(u"EDT_Top");
  CField* low = window->pFindField(u"EDT_Low");
  ui::Rect client{};
  ui::ClientRect(window->hWnd(), &client);
  EXPECT_EQ(window->pCurrentField, top) << "the opening gave it the focus";
  EXPECT_GT(window->nScrollY, 0);
  EXPECT_GE(nFieldTop(window, u"EDT_Top"), 0);
  EXPECT_LE(nFieldTop(window, u"EDT_Top") + 20, client.Height());
  window->ScrollContent(0, -window->nScrollY);
  window->nScrollY = 0;
  ASSERT_TRUE(low->bTakeFocus(CField::kReasonUser, nullptr));
  EXPECT_EQ(window->pCurrentField, low);
  EXPECT_EQ(window->pPreviousField, top);
  EXPECT_GT(window->nScrollY, 0);
  EXPECT_LE(nFieldTop(window, u"EDT_Low") + 20, client.Height()) << "the new current field is in view";
  window->pCodeContext = nullptr;
}

// The user's scroll bar moves the fields (their places and the places the
// anchors start from) and the window's position with the bar, so that a
// later scroll into view or resize starts from where the content is.
TEST_F(ScrolledWindow, TheScrollBarMovesTheFieldsWithTheWindowsPosition) {
  CWindow* window = OpenTall();
  window->ScrollContent(0, -window->nScrollY);
  window->nScrollY = 0;
  ui::SetScrollPosition(window->hWnd(), ui::SB_VERT, 0, true);
  CField* top = window->pFindField(u"EDT_Top");
  const int32_t highest = window->nClientHeight2 - 1 - window->nClientHeight;
  ASSERT_GT(highest, 40);
  const struct {
    const char* what;
    uint32_t wParam;
    int32_t position;
  } cases[] = {
      {"a line down", ui::SB_LINEDOWN, 10},
      {"the thumb", ui::SB_THUMBPOSITION | (40u << 16), 40},
      {"a line up", ui::SB_LINEUP, 30},
      {"the bottom", ui::SB_BOTTOM, highest},
      {"past the bottom", ui::SB_LINEDOWN, highest},
      {"the top", ui::SB_TOP, 0},
      {"past the top", ui::SB_LINEUP, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ui::SendMessage(window->hWnd(), ui::WM_VSCROLL, c.wParam, 0);
    EXPECT_EQ(window->nScrollY, c.position);
    EXPECT_EQ(ui::ScrollPosition(window->hWnd(), ui::SB_VERT), c.position);
    EXPECT_EQ(nFieldTop(window, u"EDT_Top"), 330 - c.position);
    EXPECT_EQ(top->nY, 330 - c.position);
    EXPECT_EQ(top->nBaseY, 330 - c.position) << "the anchors start from the scrolled place";
  }
  ui::SendMessage(window->hWnd(), ui::WM_VSCROLL, ui::SB_THUMBPOSITION | (100u << 16), 0);
  window->ScrollFieldIntoView(window->pFindField(u"EDT_Low"));
  EXPECT_EQ(window->nScrollY, highest) << "the last page";
  EXPECT_EQ(nFieldTop(window, u"EDT_Low"), 500 - highest) << "scrolled from where the content was";
  window->pCodeContext = nullptr;
}

// A table's cell editor that takes the focus below the visible area leaves
// the window where it is: the table keeps its editor in view itself.
TEST_F(ScrolledWindow, ATablesCellEditorDoesNotScrollTheWindow) {
  CWindow* window = OpenTall();
  window->ScrollContent(0, -window->nScrollY);
  window->nScrollY = 0;
  InstallTableKind();
  IFieldWindowPart* made = nullptr;
  ASSERT_EQ(nCreateObjectOfType(control_types::kTable, &made), 0);
  CField* table = pFieldOfInterface(made);
  CField* low = window->pFindField(u"EDT_Low");
  ASSERT_GE(nFieldTop(window, u"EDT_Low"), window->nClientHeight) << "below the visible area";
  low->pContainerField = table;  // as the table makes its column's editor
  window->ScrollFieldIntoView(low);
  EXPECT_EQ(window->nScrollY, 0);
  low->pContainerField = nullptr;
  window->ScrollFieldIntoView(low);
  EXPECT_GT(window->nScrollY, 0) << "any other field comes into view";
  table->nReleaseReference();
  window->pCodeContext = nullptr;
}

}  // namespace
