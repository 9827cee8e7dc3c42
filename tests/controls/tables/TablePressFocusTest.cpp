// A press on a table's cells, from an edit of its window, moves the focus
// through the window's focus change: the edit runs its exit event and may
// refuse, the table runs its entry event, and the window records it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/objectmodel/focus/FocusChange.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "platform/ui/Testing.h"
#include "tests/controls/tables/TableWindowFixture.h"
#include "tests/controls/windows/FormWindowFixture.h"

namespace {

using namespace tablewindow;

// Logs a field's entry and exit events; the exit event may keep the focus.
struct SFocusEvents final : IEventObserver {
  SFocusEvents(std::vector<std::string>* log, CField* field, std::string name)
      : log(log), field(field), name(std::move(name)) {}
  void OnEvent(uint32_t event) noexcept override {
    if (event == CField::kEventEntry) log->push_back("enter " + name);
    if (event == CField::kEventExit) log->push_back("leave " + name);
    if (event == CField::kEventExit && keeps) RequestFocus(field, 1);
  }
  std::vector<std::string>* log;
  CField* field;
  std::string name;
  bool keeps = false;
};

class TablePressFocus : public TableWindow {
 protected:
  void TearDown() override {
    FocusRequest dropped;
    TakePendingFocusRequest(&dropped);
    TableWindow::TearDown();
  }
};

TEST_F(TablePressFocus, APressOnTheCellsLeavesTheEditOnceOrIsRefusedByIt) {
  fixture::WindowSpec spec = BasicWindow(7131);
  spec.fieldList = ListOf({TableRecord(STableOptions{}), windowfixtures::EditRecord(u"EDT_AFTER", 1, 130)});
  CWindow* window = Loaded(spec);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(Open(window, false));
  ui::RunUntilIdle();
  auto* table = dynamic_cast<CTable*>(window->pFindField(u"TABLE1"));
  CField* edit = window->pFindField(u"EDT_AFTER");
  ASSERT_TRUE(table && edit);
  table->nAddRowFromText(u"Dupont\tParis");
  table->nAddRowFromText(u"Martin\tLyon");
  std::vector<std::string> log;
  SFocusEvents tableEvents(&log, table, "table"), editEvents(&log, edit, "edit");
  table->pEventObserver = &tableEvents;
  edit->pEventObserver = &editEvents;
  for (const bool refused : {true, false}) {
    SCOPED_TRACE(refused ? "refused" : "accepted");
    ASSERT_TRUE(edit->bTakeFocus(CField::kReasonUser, nullptr));
    ui::RunUntilIdle();
    log.clear();
    editEvents.keeps = refused;
    // Another row each time: two quick presses at one point make a double press.
    ui::Tap(CellCentre(table, refused ? 0 : 1, 0));
    ui::RunUntilIdle();
    const std::vector<std::string> expected =
        refused ? std::vector<std::string>{"leave edit"} : std::vector<std::string>{"leave edit", "enter table"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(table->bHasFocus(), !refused);
    EXPECT_EQ(window->pFocusField, refused ? edit : static_cast<CField*>(table)) << "the window's current field";
    editEvents.keeps = false;
  }
  table->pEventObserver = nullptr;
  edit->pEventObserver = nullptr;
}

}  // namespace
