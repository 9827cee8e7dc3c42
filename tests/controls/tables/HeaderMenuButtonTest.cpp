// The menu button at the right end of a table's header: where it is
// offered, and a press and release on it through the pointer opening the
// table's automatic menu under the button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/objectmodel/contextmenu/ContextMenu.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

using namespace tablewindow;
namespace gdi = platform::gdi;

// Fixture helpers for driving the header button through the real pointer. Both work in screen
// coordinates, while the table gives its rectangles in client coordinates, so a point from
// MenuButtonRect() must go through ClientToScreen first.
class HeaderMenuButton : public TableWindow {
 protected:
  static ui::Point ButtonCentre(CTable* table) {
    const ui::Rect button = table->MenuButtonRect();
    ui::Point point{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    ui::ClientToScreen(table->hWnd(), &point);
    return point;
  }
  // Reads through the device context of window 0, the whole screen, so it sees what is really
  // painted. The mask keeps the three colour bytes, and the context is released before returning.
  static uint32_t ScreenPixel(ui::Point point) {
    const ui::Hdc screen = ui::ClientDc(0);
    const uint32_t colour = gdi::GetPixel(screen, point.x, point.y) & 0xFFFFFF;
    ui::ReleaseDc(0, screen);
    return colour;
  }
};

// The columns are 90 and 80 pixels wide; the second one is widened up to
// the button's edge and one pixel past it.
TEST_F(HeaderMenuButton, TheButtonIsOfferedWithTheTablesMenuWhileTheColumnsLeaveItRoom) {
  // The button is expected to be as wide as a vertical scroll bar; the widening below and the
  // width check both rest on this.
  const int32_t button = ui::SystemMetric(ui::SM_CXVSCROLL);
  struct Case {
    const char* what;
    int32_t tableMenu;
    const char16_t* menuName;
    int32_t widen;  // pixels past the button's left edge (-1000: none)
    bool rowsBar, shown;
  } cases[] = {
      {"room left", 1, u"", -1000, false, true},
      {"the columns end at the button", 1, u"", 0, false, true},
      {"the columns run one pixel under it", 1, u"", 1, false, false},
      {"the rows' bar shown", 1, u"", 1, true, true},
      {"no table menu", 0, u"", -1000, false, false},
      {"no context menu", 1, kNoContextMenu, -1000, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTable* table = OpenTable(4);
    ASSERT_NE(table, nullptr);
    table->tableMenu = c.tableMenu;
    table->pszBaseText9 = c.menuName;
    if (c.rowsBar) {
      // Changing the style word alone does not make the window work out its frame again;
      // SWP_FRAMECHANGED does, and the other flags keep its place, size and stacking order. This
      // comes before the widening, which reads nAcross().
      ui::SetWindowWord(table->hWnd(), ui::GWL_STYLE, ui::WindowWord(table->hWnd(), ui::GWL_STYLE) | ui::WS_VSCROLL);
      ui::SetWindowPosition(table->hWnd(), 0, 0, 0, 0, 0,
                            ui::SWP_NOMOVE | ui::SWP_NOSIZE | ui::SWP_NOZORDER | ui::SWP_FRAMECHANGED);
      ui::RunUntilIdle();
    }
    if (c.widen != -1000) {
      const int32_t total = table->nColumnsWidth(0, table->nColumnCount(), 0);
      // Makes the columns' total width nAcross() - button + widen. With a table 300 across, a
      // button of 17 and columns of 90 and 80, widen 1 gives the second column 80 + 300 - 17 - 170
      // + 1 = 194; the columns then end at 284, one pixel past the button's edge at 283.
      table->pGetColumn(1)->SetWidth(table->pGetColumn(1)->nWidth() + table->nAcross() - button - total + c.widen);
    }
    EXPECT_EQ(table->bMenuButtonShown(), c.shown);
    // The rectangle is checked in every case: it keeps its place and size even when the button is
    // not offered.
    const ui::Rect rect = table->MenuButtonRect();
    EXPECT_EQ(rect.Width(), button);
    EXPECT_EQ(rect.right, table->nAcross());
    EXPECT_EQ(rect.Height(), table->headerHeight);
    // The table has no column 7, so finding -1 afterwards proves that the hit test wrote its
    // answer.
    int32_t column = 7;
    const int32_t zone = table->nHitTest(rect.left, rect.top + 2, &column);
    EXPECT_EQ(zone == CTable::kHitMenuButton, c.shown);
    if (c.shown) EXPECT_EQ(column, -1);
    EXPECT_NE(table->nHitTest(rect.left - 1, rect.top + 2, &column), CTable::kHitMenuButton);
    table->tableMenu = 1;
  }
}

// Naming no context menu takes the button away at once (the header is
// painted again), and naming none brings it back.
TEST_F(HeaderMenuButton, TheTablesMenuNameTakesTheButtonAwayAndBack) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->bMenuButtonShown());
  const ui::Rect button = table->MenuButtonRect();
  for (const char16_t* name : {kNoContextMenu, u""}) {
    ui::RunUntilIdle();
    // Empties the update region, so that what UpdateRect reports below comes from setting the
    // name.
    ui::ValidateRect(table->hWnd(), nullptr);
    CTypedValue value;
    value.SetString(name);
    table->SetProperty6(&value);
    EXPECT_EQ(table->bMenuButtonShown(), name[0] == 0);
    ui::Rect dirty{};
    // Asked before the queue runs again, since painting would empty the region.
    ASSERT_TRUE(ui::UpdateRect(table->hWnd(), &dirty, false));
    EXPECT_TRUE(dirty.Contains({button.left, button.top}));
  }
}

TEST_F(HeaderMenuButton, APressAndReleaseOpenTheAutomaticMenuUnderTheButton) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(1);
  ASSERT_TRUE(table->bMenuButtonShown());
  const ui::Point centre = ButtonCentre(table);
  ui::Rect button = table->MenuButtonRect();
  // A point on the button's leftmost pixels, halfway down; its colour is compared before the
  // press, during it and after the release.
  ui::Point leftEdge{button.left, button.top + button.Height() / 2};
  ui::ClientToScreen(table->hWnd(), &leftEdge);
  const uint32_t edgeBefore = ScreenPixel(leftEdge);

  ui::InjectPointer(ui::PointerAction::kDown, centre);
  ui::RunUntilIdle();
  EXPECT_EQ(table->headerMouseState, CTable::kHeaderMenuPressed);
  // The capture keeps the move and the release coming to the table although the pointer has left
  // the button.
  EXPECT_EQ(ui::GetCapture(), table->hWnd());
  EXPECT_NE(ScreenPixel(leftEdge), edgeBefore) << "pressed, the button is edged on its left too";
  ui::InjectPointer(ui::PointerAction::kMove, {centre.x - 30, centre.y + 20});
  ui::RunUntilIdle();
  EXPECT_EQ(table->headerMouseState, CTable::kHeaderMenuPressed) << "a move keeps the button pressed";

  ui::MessageSpy spy;
  spy.Watch(table->hWnd());
  ui::Hmenu menu = 0;
  ui::Rect popup{};
  std::vector<std::u16string> items;
  // Must be set before the release, because the menu runs its own message loop until it closes.
  // WM_INITMENUPOPUP brings the menu's handle first; WM_ENTERIDLE then brings the popup's window,
  // when its place can be read. WM_ENTERIDLE may come repeatedly, so the filled list stops a
  // second collection.
  spy.SetHandler([&](const ui::MessageSpy::Entry& e) -> std::optional<int32_t> {
    if (e.message == ui::WM_INITMENUPOPUP) menu = ui::Hmenu(e.wParam);
    if (e.message != ui::WM_ENTERIDLE || !items.empty()) return std::nullopt;
    ui::WindowRect(ui::Hwnd(e.lParam), &popup);
    for (int32_t i = 0; menu && i < ui::MenuItemCount(menu); ++i)
      if (std::u16string text = ui::MenuItemText(menu, uint32_t(i), ui::MF_BYPOSITION); !text.empty())
        items.push_back(text);
    // Closes the menu without choosing an item; otherwise its loop would go on waiting and
    // RunUntilIdle would not return.
    ui::Key(ui::VK_ESCAPE);
    return std::nullopt;
  });
  ui::InjectPointer(ui::PointerAction::kUp, {centre.x - 30, centre.y + 20});
  ui::RunUntilIdle();
  // The pointer lies over a cell at the release: the menu is the
  // button's, over no cell.
  EXPECT_EQ(items, (std::vector<std::u16string>{u"Cut the selected rows", u"Copy the row", u"Copy the whole table", u"Paste"}));
  EXPECT_EQ(table->contextColumn, -1);
  ui::Point corner{button.left, button.bottom};
  ui::ClientToScreen(table->hWnd(), &corner);
  // Kept on the screen, the popup may start left of the corner.
  EXPECT_EQ(popup.left, std::min(corner.x, ui::SystemMetric(ui::SM_CXSCREEN) - popup.Width()));
  EXPECT_EQ(popup.top, corner.y);
  EXPECT_EQ(table->headerMouseState, CTable::kHeaderIdle);
  EXPECT_EQ(ui::GetCapture(), 0u);
  EXPECT_EQ(ScreenPixel(leftEdge), edgeBefore) << "released, the button is drawn raised again";
  // Escape chose nothing, so the cut item has removed no row.
  EXPECT_EQ(table->nGetRowCount(), 3);
}

}  // namespace
