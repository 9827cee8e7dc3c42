// A table's lifetime beside its window's: the events it runs when the
// window opens (its own event 14, then each column's, in creation order;
// code that closes the window there ends the round), a window destroyed
// and made again, and a table freed that never had a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/search/TableSearchBox.h"
#include "controls/tables/table/Table.h"
#include "controls/windows/events/EventCode.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

using namespace tablewindow;
using Texts = std::vector<std::u16string>;

// Notes who ran event 14; the closing one destroys the window there.
struct SOpeningTrace final : IEventObserver {
  SOpeningTrace(Texts* trace, std::u16string who, ui::Hwnd closing = 0) : trace(trace), who(std::move(who)), closing(closing) {}
  void OnEvent(uint32_t event) noexcept override {
    if (event != CField::kEventRegistered) return;
    trace->push_back(who);
    if (closing) ui::DestroyWindow(closing);
  }
  Texts* trace;
  std::u16string who;
  ui::Hwnd closing;
};

class TableLifetime : public TableWindow {
 protected:
  // The window is made and its initialisation run; the opening steps are
  // left to the test.
  CTable* Made() {
    STableOptions options;
    options.countryWidth = 40;
    fixture::WindowSpec spec = BasicWindow(7131);
    spec.fieldList = ListOf({TableRecord(options), FieldEntry(testkinds::kPlainKind, u"BTN_OK")});
    window = Loaded(spec);
    if (!window || !window->CreateSystemWindow(false) || !window->RunInitCode(nullptr)) return nullptr;
    return dynamic_cast<CTable*>(window->pFindField(u"TABLE1"));
  }
  static void Unobserve(CTable* table) {
    table->pEventObserver = nullptr;
    for (int32_t c = 0; c < table->nColumnCount(); ++c) table->pGetColumn(c)->pCell()->pEventObserver = nullptr;
  }
  CWindow* window = nullptr;
};

TEST_F(TableLifetime, TheTableRunsItsEventThenEachColumnsInCreationOrder) {
  CTable* table = Made();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->nColumnCount(), 3);
  table->MoveColumnInOrder(0, 2);  // the display order is not the creation order
  Texts trace;
  SOpeningTrace own(&trace, u"TABLE1");
  std::vector<SOpeningTrace> columns;
  columns.reserve(3);
  for (int32_t c = 0; c < 3; ++c) columns.emplace_back(&trace, table->pGetColumn(c)->Name());
  table->pEventObserver = &own;
  for (int32_t c = 0; c < 3; ++c) table->pGetColumn(c)->pCell()->pEventObserver = &columns[size_t(c)];
  window->RunOpening();
  ui::RunUntilIdle();
  Unobserve(table);
  EXPECT_EQ(trace, (Texts{u"TABLE1", u"NOM", u"VILLE", u"PAYS"}));
}

TEST_F(TableLifetime, CodeThatClosesTheWindowEndsTheRound) {
  for (int32_t closer : {-1, 0}) {
    SCOPED_TRACE(closer);
    CTable* table = Made();
    ASSERT_NE(table, nullptr);
    table->nAddReference();
    Texts trace;
    const ui::Hwnd frame = ui::ParentOf(table->hWnd());
    SOpeningTrace own(&trace, u"TABLE1", closer == -1 ? frame : 0);
    SOpeningTrace first(&trace, u"NOM", closer == 0 ? frame : 0), second(&trace, u"VILLE");
    table->pEventObserver = &own;
    table->pGetColumn(0)->pCell()->pEventObserver = &first;
    table->pGetColumn(1)->pCell()->pEventObserver = &second;
    window->RunOpening();
    ui::RunUntilIdle();
    Unobserve(table);
    EXPECT_FALSE(table->bHasLiveWindow());
    EXPECT_EQ(trace, closer == -1 ? Texts{u"TABLE1"} : (Texts{u"TABLE1", u"NOM"}));
    table->nReleaseReference();
  }
}

// The rows go with the window; the columns and their editors stay.
TEST_F(TableLifetime, AWindowDestroyedAndMadeAgainShowsNoRowsButKeepsItsColumns) {
  CTable* table = Made();
  ASSERT_NE(table, nullptr);
  window->RunOpening();
  table->nAddRowFromText(u"Dupont\tParis\tFrance");
  table->nAddRowFromText(u"Martin\tLyon\tFrance");
  ui::DestroyWindow(table->hWnd());
  EXPECT_EQ(table->hWnd(), ui::Hwnd(0));
  EXPECT_EQ(table->nGetRowCount(), 0);
  ASSERT_TRUE(table->bCreateFieldWindow(window->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  EXPECT_EQ(table->nGetRowCount(), 0);
  ASSERT_EQ(table->nColumnCount(), 3);
  for (int32_t c = 0; c < 3; ++c) EXPECT_NE(table->pGetColumn(c)->pCell(), nullptr) << c;
  EXPECT_EQ(table->nAddRowFromText(u"Bernard\tNantes\tFrance"), 0);
  EXPECT_EQ(*table->pszGetRowText(0), u"Bernard\tNantes\tFrance");
}

// The box lives in the table's parent window: it goes with the table's
// own window, and the next window gets a new one.
TEST_F(TableLifetime, TheSearchBoxGoesWithTheTablesWindow) {
  CTable* table = Made();
  ASSERT_NE(table, nullptr);
  window->RunOpening();
  table->nAddRowFromText(u"Dupont\tParis\tFrance");
  ASSERT_TRUE(table->bOpenSearchBox(0));
  ASSERT_NE(table->searchBox, nullptr);
  const ui::Hwnd box = table->searchBox->hWnd();
  ASSERT_TRUE(ui::IsWindow(box));
  ui::DestroyWindow(table->hWnd());
  EXPECT_FALSE(ui::IsWindow(box)) << "no box left over the window";
  EXPECT_EQ(table->searchBox, nullptr);
  ASSERT_TRUE(table->bCreateFieldWindow(window->hWnd(), true, nullptr, nullptr));
  table->nAddRowFromText(u"Martin\tLyon\tFrance");
  ASSERT_TRUE(table->bOpenSearchBox(0));
  ASSERT_NE(table->searchBox, nullptr);
  EXPECT_TRUE(ui::IsWindowVisible(table->searchBox->hWnd()));
}

TEST_F(TableLifetime, ATableThatNeverHadAWindowFreesItsColumns) {
  IFieldWindowPart* made = nullptr;
  ASSERT_EQ(nCreateObjectOfType(CTable::kControlType, &made), 0);
  auto* table = static_cast<CTable*>(pFieldOfInterface(made));
  ASSERT_NE(table->pAddColumn(u"NOM", CEdit::kControlType), nullptr);
  ASSERT_NE(table->pAddColumn(u"VILLE", CEdit::kControlType), nullptr);
  table->nAddRowFromText(u"Dupont\tParis");
  EXPECT_EQ(table->pGetColumn(0)->pCell()->hWnd(), ui::Hwnd(0));
  table->nReleaseReference();  // the sanitizer build reports what it leaves
}

}  // namespace
