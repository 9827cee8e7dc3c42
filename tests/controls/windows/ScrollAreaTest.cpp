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

}  // namespace
