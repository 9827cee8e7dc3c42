// A press on the window over a field's frame goes to the field as a press on
// its border.
#include <gtest/gtest.h>

#include <vector>

#include "controls/windows/window/Window.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tests/controls/windows/WindowFixtures.h"

namespace {

namespace ui = platform::ui;
using namespace windowfixtures;

class WindowBorderClick : public WindowOpening {};

TEST_F(WindowBorderClick, APressOnAFieldsFrameIsForwardedRelativeToItsOuterCorner) {
  fixture::WindowSpec spec = BasicWindow(7125);
  fixture::FieldRecordSpec field;
  field.kind = testkinds::kPlainKind;
  field.appearance = testkinds::AppearancePart(0, 3);  // a 3-pixel frame
  field.base.name = u"EDT_Framed";
  field.base.x = 10, field.base.y = 10, field.base.width = 60, field.base.height = 20;
  spec.fieldList = ListOf({fixture::FieldRecord(field)});
  CWindow* window = Loaded(spec);
  ASSERT_TRUE(Open(window, false));
  CField* framed = window->pFindField(u"EDT_Framed");
  ui::MessageSpy spy;
  spy.Watch(framed->hWnd());
  const auto packed = [](int32_t x, int32_t y) { return int32_t((uint32_t(uint16_t(y)) << 16) | uint16_t(x)); };
  // The field's outer rectangle: its place less its frame, its outer size.
  const ui::Rect outer = framed->CurrentRect();
  const int32_t l = outer.left, t = outer.top;
  const struct {
    const char* what;
    int32_t x, y;
    bool forwarded;
  } cases[] = {
      {"the frame's first pixel", l, t, true},
      {"the frame's last row", l + 20, outer.bottom - 1, true},
      {"the frame's last column", outer.right - 1, t + 5, true},
      {"the client part's first pixel", l + 3, t + 3, false},
      {"the client part's last pixel", outer.right - 4, outer.bottom - 4, false},
      {"just past the field", outer.right, t + 5, false},
      {"elsewhere", 150, 100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    spy.Clear();
    ui::SendMessage(window->hWnd(), ui::WM_LBUTTONDOWN, 1, packed(c.x, c.y));
    ASSERT_EQ(spy.Count(framed->hWnd(), ui::WM_NCLBUTTONDOWN), c.forwarded ? 1u : 0u);
    if (!c.forwarded) continue;
    for (const auto& entry : spy.Entries())
      if (entry.message == ui::WM_NCLBUTTONDOWN) {
        EXPECT_EQ(entry.wParam, 1u);
        EXPECT_EQ(entry.lParam, packed(c.x - l, c.y - t));
      }
  }
  framed->bVisible = 0;
  EXPECT_EQ(window->nForwardBorderClick(1, l, t, window->hWnd()), 0) << "a hidden field takes none";
  framed->bVisible = 1;
  EXPECT_EQ(window->nForwardBorderClick(1, l, t, framed->hWnd()), 0) << "only fields of the given parent";
}

}  // namespace
