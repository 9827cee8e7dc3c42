// The repeater's language functions on an open window holding a repeater
// (REP1, made by the field factory from the window's description) beside
// a table: each runs the table function on a repeater and refuses any
// other field with 10145.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "controls/objectmodel/application/Application.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/repeater/Repeater.h"
#include "tests/controls/tables/repeater/RepeaterFixture.h"
#include "tests/controls/windows/FormWindowFixture.h"
#include "tests/controls/windows/functions/FunctionCallFixture.h"

namespace {

using namespace tablewindow;
using functioncalls::Argument;
using functioncalls::Caller;

// Answered by each call below that names TABLE1 except the row move, element 359, which has a code
// of its own, 10404.
constexpr uint32_t kNotARepeater = 10145;

// A row of this repeater holds three values parted by tabs: NOM, VILLE, then the value of EDT_NOM.
// In "c\td\tB2" the template field therefore shows B2.
Bytes TwoColumnRepeater() {
  return repeaterwindow::RepeaterRecord({EditColumn(u"NOM", 90, CEdit::kText), EditColumn(u"VILLE", 80, CEdit::kText)},
                                        ListOf({EditRecord(u"EDT_NOM", 0, 4)}));
}

// SetUp opens one window holding both fields, so a test can give the same call to REP1 and to
// TABLE1. A failed ASSERT in SetUp keeps the test body from running, so the bodies use both
// pointers unchecked.
class RepeaterFunctions : public TableWindow {
 protected:
  void SetUp() override {
    TableWindow::SetUp();
    fixture::WindowSpec spec = BasicWindow(7126);
    spec.fieldList = ListOf({TableRecord(STableOptions{}), TwoColumnRepeater()});
    CWindow* window = Loaded(spec);
    ASSERT_NE(window, nullptr);
    // The && keeps the init code from running on a window whose system window could not be
    // created.
    ASSERT_TRUE(window->CreateSystemWindow(false) && window->RunInitCode(nullptr));
    window->RunOpening();
    ui::RunUntilIdle();
    repeater = dynamic_cast<CRepeater*>(window->pFindField(u"REP1"));
    table = dynamic_cast<CTable*>(window->pFindField(u"TABLE1"));
    ASSERT_NE(repeater, nullptr) << "the window description makes the repeater";
    ASSERT_NE(table, nullptr);
    // The calls below give bare field names, so the window is made current before the first of
    // them.
    pTheApplication()->SetCurrentWindow(window);
  }
  // Looks the element up among the repeater's rows only and stops at the first match. The syntax
  // picks the call form, counted from 0. An unknown element adds a failure without running
  // anything, so the caller still holds its former result.
  void Call(uint32_t element, uint32_t syntax, const std::vector<Argument>& arguments) {
    for (const ControlsFunctionRow& row : RepeaterFunctionRows())
      if (row.element == element) return caller.Call(row, syntax, arguments);
    ADD_FAILURE() << "no row for element " << element;
  }
  int32_t Integer() const { return caller.Result().integer; }
  // A 64-bit result (a record number); -2 for another type.
  int64_t Wide() const {
    const CTypedValue& value = caller.Result().value;
    // The -2 differs from both 0, a row without record, and -1, a refused call, so a result of
    // another type matches neither expectation.
    int64_t number = -2;
    if (value.nLowType() == kTypeInt64) std::memcpy(&number, value.pData(), sizeof number);
    return number;
  }

  CRepeater* repeater = nullptr;
  CTable* table = nullptr;
  Caller caller;
};

// The fixture wrote 30 into the block of a separate repeater, so finding it here shows that the
// block went through the window description and was read back.
TEST_F(RepeaterFunctions, TheRepeaterOfTheDescriptionKeepsItsBlock) {
  EXPECT_EQ(repeater->itemLength, 30);
  EXPECT_EQ(repeater->nColumnCount(), 3) << "the two described columns and the template field's value";
}

TEST_F(RepeaterFunctions, ATemplateFieldSearchesTheColumnOfItsValue) {
  for (const char16_t* row : {u"a\tb\tA1", u"c\td\tB2", u"e\tf\tC3"}) repeater->nAddRowText(row);
  CTypedValue value;
  value.SetString(u"B2");
  // The language counts rows from 1 while the C++ methods count from 0: B2 stands in row index 1,
  // and the call answers 2.
  Call(278, 0, {u"EDT_NOM", &value});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(Integer(), 2);
  Call(278, 0, {u"ATT_EDT_NOM", &value});
  EXPECT_EQ(Integer(), 2) << "the column itself";
  Call(278, 2, {u"EDT_NOM", &value, 1, 3});
  EXPECT_EQ(Integer(), -1) << "from row 3 on";
  Call(278, 0, {u"VILLE", &value});
  EXPECT_EQ(caller.nErrorCode(), kNotARepeater) << "a column of the table beside it";
  Call(278, 0, {u"BTN_NONE", &value});
  EXPECT_EQ(caller.nErrorCode(), 10146u);
}

TEST_F(RepeaterFunctions, TheHitTestAnswersTheRowAndTheTemplateField) {
  for (const char16_t* row : {u"a\tb\tA1", u"c\td\tB2"}) repeater->nAddRowText(row);
  const struct {
    int32_t mode, x, y;
    const char16_t* text;
    int32_t row;
  } cases[] = {
      {1, 50, 35, nullptr, 2}, {1, 50, 100, nullptr, -1}, {4, 50, 35, u"EDT_NOM", 0}, {4, 180, 35, u"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode * 1000 + c.y);
    Call(282, 0, {u"REP1", c.mode, c.x, c.y});
    EXPECT_EQ(caller.nErrorCode(), 0u);
    CTypedValue result = caller.Result().value;
    int32_t row = 0;
    if (c.text) EXPECT_EQ(CTableColumn::TextOf(result), c.text);
    else EXPECT_TRUE(result.nGetInt32(&row) == 0 && row == c.row);
  }
  // REP1 is a valid field here, so the 10042 comes from the mode 7 alone.
  Call(282, 0, {u"REP1", 7, 50, 35});
  EXPECT_EQ(caller.nErrorCode(), 10042u);
  Call(282, 0, {u"TABLE1", 1, 50, 35});
  EXPECT_EQ(caller.nErrorCode(), kNotARepeater);
}

TEST_F(RepeaterFunctions, RowsMoveOnlyInARepeater) {
  for (const char16_t* row : {u"a", u"b", u"c"}) repeater->nAddRowText(row);
  // Moving row 1 to place 3 turns a, b, c into b, c, a. The call answers the new place, 3, which
  // is index 2 for pszGetRowText.
  Call(359, 0, {u"REP1", 1, 3});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(Integer(), 3);
  EXPECT_EQ(*repeater->pszGetRowText(2), u"a");
  table->nAddRowFromText(u"x\ty");
  table->nAddRowFromText(u"z\tw");
  Call(359, 0, {u"TABLE1", 1, 2});
  EXPECT_EQ(caller.nErrorCode(), 10404u);
  EXPECT_EQ(Integer(), 0);
  // The refused move must also leave the order alone: x is still the first row.
  EXPECT_EQ(*table->pszGetRowText(0), u"x\ty");
}

TEST_F(RepeaterFunctions, RowsAreAddedThroughTheTableFunctions) {
  Call(266, 1, {u"REP1", u"Dupont\tParis"});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  Call(266, 1, {u"REP1", u"Martin\tLyon"});
  ASSERT_EQ(repeater->nGetRowCount(), 2);
  // The call gave two values for three columns; the tab at the end stands before the empty value
  // of EDT_NOM.
  EXPECT_EQ(*repeater->pszGetRowText(1), u"Martin\tLyon\t");
  // Removing row 1 takes Dupont out, and Martin moves up to index 0.
  Call(269, 1, {u"REP1", 1});
  ASSERT_EQ(repeater->nGetRowCount(), 1);
  EXPECT_EQ(*repeater->pszGetRowText(0), u"Martin\tLyon\t");
}

// The selected row is asked with the repeater alone (the first rank) or
// with a rank.
TEST_F(RepeaterFunctions, TheSelectedRowIsAskedWithOrWithoutARank) {
  const ControlsFunctionRow* selection = &functioncalls::RowOf(RepeaterFunctionRows(), 274);
  ASSERT_EQ(selection->syntaxes.size(), 2u);
  EXPECT_EQ(selection->syntaxes[0].signature[2], 0u) << "the first form takes the repeater alone";
  EXPECT_NE(selection->syntaxes[1].signature[2], 0u);
  for (const char16_t* row : {u"a", u"b", u"c"}) repeater->nAddRowText(row);
  // Index 1 is row 2 for the language. Only that row is selected, so rank 1 answers 2 and rank 2
  // finds nothing and answers -1.
  repeater->SetCurrentAndSelect(1);
  const struct {
    uint32_t syntax;
    std::vector<Argument> arguments;
    uint32_t error;
    int32_t row;
  } cases[] = {
      {0, {u"REP1"}, 0, 2},
      {1, {u"REP1", 1}, 0, 2},
      {1, {u"REP1", 2}, 0, -1},
      {0, {u"TABLE1"}, kNotARepeater, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.syntax * 10 + c.arguments.size());
    Call(274, c.syntax, c.arguments);
    EXPECT_EQ(caller.nErrorCode(), c.error);
    EXPECT_EQ(Integer(), c.row);
  }
}

// Rows are selected, unselected and their record numbers asked through
// the table functions, on a repeater only.
TEST_F(RepeaterFunctions, RowsAreSelectedAndUnselectedThroughTheTableFunctions) {
  for (const char16_t* row : {u"a", u"b", u"c"}) repeater->nAddRowText(row);
  Call(275, 1, {u"REP1", 2});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_TRUE(repeater->bIsRowSelected(1));
  Call(276, 1, {u"REP1", 2});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_FALSE(repeater->bIsRowSelected(1));
  Call(279, 0, {u"REP1"});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(Wide(), 0) << "a row without record";
  table->nAddRowFromText(u"x\ty");
  // The table's row is selected beforehand, so an unselect that wrongly went through would show as
  // a lost selection.
  table->SetCurrentAndSelect(0);
  for (uint32_t element : {275u, 276u}) {
    Call(element, 1, {u"TABLE1", 1});
    EXPECT_EQ(caller.nErrorCode(), kNotARepeater) << element;
  }
  EXPECT_TRUE(table->bIsRowSelected(0)) << "the table is left as it was";
  Call(279, 0, {u"TABLE1"});
  EXPECT_EQ(caller.nErrorCode(), kNotARepeater);
  // A refusal gives -1, which keeps it apart from the 0 of a row that has no record.
  EXPECT_EQ(Wide(), -1);
}

TEST_F(RepeaterFunctions, EveryFunctionRefusesATable) {
  table->nAddRowFromText(u"Dupont\tParis");
  const struct {
    uint32_t element, syntax;
    std::vector<Argument> arguments;
    int32_t result;
  } cases[] = {
      {266, 1, {u"TABLE1", u"Martin\tLyon"}, -1},
      {268, 1, {u"TABLE1", u"Martin\tLyon"}, -1},
      {269, 1, {u"TABLE1", 1}, 0},
      {271, 0, {u"TABLE1", u"Martin\tLyon"}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    Call(c.element, c.syntax, c.arguments);
    EXPECT_EQ(caller.nErrorCode(), kNotARepeater);
    // A result of 0 in the list leaves the answer unchecked, as for element 269.
    if (c.result) EXPECT_EQ(Integer(), c.result);
    // This is an ASSERT because the next check reads row 0, which must still exist.
    ASSERT_EQ(table->nGetRowCount(), 1) << "the table is left as it was";
    EXPECT_EQ(*table->pszGetRowText(0), u"Dupont\tParis");
  }
}

// The table's hit test and restored position take tables and
// hierarchical tables only: the repeater has its own hit test.
TEST_F(RepeaterFunctions, TheTablesHitTestAndRestoredPositionRefuseARepeater) {
  repeater->nAddRowText(u"a\tb\tA1");
  const struct {
    uint32_t element, syntax;
    std::vector<Argument> arguments;
  } cases[] = {{95, 0, {u"REP1", 1, 50, 35}}, {391, 0, {u"REP1"}}};
  for (const auto& c : cases) {
    // Call searches the repeater's rows only, so these two elements are looked up in the table's
    // rows and run directly.
    for (const ControlsFunctionRow& row : TableColumnFunctionRows())
      if (row.element == c.element) caller.Call(row, c.syntax, c.arguments);
    EXPECT_EQ(caller.nErrorCode(), 10010u) << c.element;
  }
}

}  // namespace
