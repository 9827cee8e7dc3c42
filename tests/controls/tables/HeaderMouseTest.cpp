// Dragging a column's right border in the header of a table opened in its
// window resizes the column, clamped to its minimum width, and the editors
// of a row in edit follow their cells.
#include <gtest/gtest.h>

#include <vector>

#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "platform/ui/Input.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

using namespace tablewindow;

class HeaderMouse : public TableWindow {
 protected:
  // A point of the header on the right border of a column, moved by dx.
  static ui::Point OnBorder(CTable* table, int32_t column, int32_t dx = 0) {
    ui::Point point{table->nColumnBorder(column) + dx, table->headerHeight / 2};
    ui::ClientToScreen(table->hWnd(), &point);
    return point;
  }
};

TEST_F(HeaderMouse, DraggingABorderResizesItsColumn) {
  struct Case {
    const char* what;
    int32_t grab, by, width;
  } cases[] = {
      {"wider", 0, 30, 120},
      {"narrower, grabbed beside the border", 2, -40, 50},
      {"not below the minimum width", 0, -80, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTable* table = OpenTable(4);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->pGetColumn(0)->nWidth(), 90);
    ui::Drag(OnBorder(table, 0, c.grab), OnBorder(table, 0, c.grab + c.by));
    ui::RunUntilIdle();
    EXPECT_EQ(table->pGetColumn(0)->nWidth(), c.width);
    EXPECT_EQ(table->pGetColumn(1)->nWidth(), 80);
    EXPECT_EQ(table->headerMouseState, CTable::kHeaderIdle);
    EXPECT_EQ(ui::GetCapture(), 0u) << "the release ends the resize";
  }
}

TEST_F(HeaderMouse, ATitleDraggedOntoAnotherColumnMovesItsColumnThere) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  auto title = [&](int32_t column) {
    const ui::Rect cell = table->GetColumnRect(column, CTable::kColumnWithHeader | CTable::kColumnScrolled);
    ui::Point point{(cell.left + cell.right) / 2, table->headerHeight / 2};
    ui::ClientToScreen(table->hWnd(), &point);
    return point;
  };
  struct Step {
    const char* what;
    int32_t from, to;
    std::vector<int32_t> order;
  } steps[] = {
      {"a press released on its own title moves nothing", 0, 0, {0, 1}},
      {"onto the column on its right", 0, 1, {1, 0}},
      {"and back onto the one now on its left", 0, 1, {0, 1}},
  };
  for (const Step& step : steps) {
    ui::Drag(title(step.from), title(step.to));
    ui::RunUntilIdle();
    EXPECT_EQ(table->displayOrder, step.order) << step.what;
    EXPECT_EQ(table->headerMouseState, CTable::kHeaderIdle) << step.what;
    EXPECT_EQ(ui::GetCapture(), 0u) << step.what;
  }
}

TEST_F(HeaderMouse, TheEditorsOfTheRowInEditFollowAResize) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(1);
  ASSERT_TRUE(table->bStartEditAt(1, CTable::kByKey));
  ui::RunUntilIdle();
  ui::Drag(OnBorder(table, 0), OnBorder(table, 0, 25));
  ui::RunUntilIdle();
  EXPECT_EQ(table->pGetColumn(0)->nWidth(), 115);
  EXPECT_EQ(table->EditorPosition(1).x, 115) << "the town's editor starts where its cell does";
  EXPECT_EQ(table->editing, 1);
}

}  // namespace
