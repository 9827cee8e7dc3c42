// The properties a table answers in its own way, read and written as the
// language reads and writes them.
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "controls/objectmodel/language/NotAvailable.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/tables/table/Table.h"
#include "platform/display/DeviceProfile.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

using namespace tablewindow;

class TableProperties : public TableWindow {
 protected:
  static int32_t Read(CTable* table, ILanguageObject* (CTable::*get)(CTypedValue*)) {
    CTypedValue out;
    (table->*get)(&out);
    int32_t number = -99;
    out.nGetInt32(&number);
    return number;
  }
  static void Write(CTable* table, ILanguageObject* (CTable::*set)(CTypedValue*), int32_t number) {
    CTypedValue value;
    value.SetInt32(number);
    (table->*set)(&value);
  }
};

TEST_F(TableProperties, TheColumnCountsLeaveOutTheGeneratedColumnsForOneOfThem) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  CTableColumn* made = table->pAddColumn(u"CALC", CTableColumn::kEditCell);
  ASSERT_NE(made, nullptr);
  made->link.flags |= CTableColumn::kGeneratedLink;
  EXPECT_EQ(Read(table, &CTable::GetProperty17), 3);
  EXPECT_EQ(Read(table, &CTable::GetProperty104), 2);
  ClearNotAvailable();
  Write(table, &CTable::SetProperty104, 1);
  EXPECT_TRUE(bNotAvailable()) << "the count is read only";
  ClearNotAvailable();
}

// The character set written to the table reaches every column's editor.
TEST_F(TableProperties, TheCharacterSetReachesEveryColumnsEditor) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  constexpr int32_t kGreek = 161;
  Write(table, &CTable::SetProperty121, kGreek);
  auto charsetOf = [](ILanguageObject* object) {
    CTypedValue out;
    object->GetProperty121(&out);
    int32_t charset = -1;
    out.nGetInt32(&charset);
    return charset;
  };
  EXPECT_EQ(charsetOf(table), kGreek);
  for (int32_t c = 0; c < table->nColumnCount(); ++c) EXPECT_EQ(charsetOf(table->pGetColumn(c)->pCell()), kGreek) << c;
}

// A table the program fills answers its modified mark, except on the
// add-row placeholder, which is always a modified row.
TEST_F(TableProperties, TheModifiedPropertyAnswersThePlaceholderAndElseTheMark) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->bIsAddRowPlaceholder(3));
  const struct {
    int32_t current, mark, modified;
  } cases[] = {{0, 0, 0}, {0, 1, 1}, {2, 0, 0}, {3, 0, 1}, {3, 1, 1}, {-1, 0, 0}};
  for (const auto& c : cases) {
    Write(table, &CTable::SetProperty24, c.mark);
    table->SetCurrentItem(c.current);
    ASSERT_EQ(table->nCaretRow(), c.current);
    CTypedValue out;
    table->GetProperty24(&out);
    EXPECT_EQ(out.nType(), kTypeBoolean) << c.current;
    EXPECT_EQ(Read(table, &CTable::GetProperty24), c.modified) << c.current << " " << c.mark;
  }
}

TEST_F(TableProperties, TheBindingsTextBindsTheColumnsInOrderAndUnbindsTheRest) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->pAddColumn(u"PAYS", CTableColumn::kEditCell), nullptr);
  table->pGetColumn(2)->SetBinding(u"Client.Pays");
  CTypedValue value, out;
  value.SetString(u"Client.Nom|Client.Ville");
  table->SetProperty50(&value);
  EXPECT_EQ(table->pGetColumn(0)->boundItem, u"Client.Nom");
  EXPECT_EQ(table->pGetColumn(1)->boundItem, u"Client.Ville");
  EXPECT_EQ(table->pGetColumn(2)->boundItem, u"") << "past the text's parts";
  table->GetProperty50(&out);
  EXPECT_EQ(CTableColumn::TextOf(out), u"Client.Nom|Client.Ville|");
  value.SetString(u"|Client.Code");
  table->SetProperty50(&value);
  table->GetProperty50(&out);
  EXPECT_EQ(CTableColumn::TextOf(out), u"|Client.Code|");
}

TEST_F(TableProperties, AStateThatForbidsInputEndsTheEditAndKeepsWhatWasTyped) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(1);
  ui::SetFocus(table->hWnd());
  ui::Key(kF2);
  ui::RunUntilIdle();
  ASSERT_EQ(table->editing, 1);
  ui::SendMessage(Editor(table, 0), ui::EM_SETSEL, 0, -1);
  ui::TypeText(u"Roux");
  ui::RunUntilIdle();
  Write(table, &CTable::SetProperty22, 1);
  EXPECT_EQ(table->nState, 1);
  EXPECT_EQ(table->editing, 0);
  EXPECT_EQ(*table->pszGetRowText(1), u"Roux\tLyon");
  Write(table, &CTable::SetProperty22, 0);
  EXPECT_EQ(table->nState, 0);
}

// State 5 is the table's: its rows are no longer selected, and the field
// takes it as read-only; state 0 gives the selection back.
TEST_F(TableProperties, StateFiveTakesTheSelectionAwayUntilTheStateChanges) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  Write(table, &CTable::SetProperty22, 5);
  EXPECT_EQ(Read(table, &CTable::GetProperty22), 5);
  EXPECT_EQ(table->nSelectionMode(), 0);
  EXPECT_FALSE(table->bCanEdit(CTable::kByKey));
  Write(table, &CTable::SetProperty22, 0);
  EXPECT_EQ(Read(table, &CTable::GetProperty22), 0);
  EXPECT_EQ(table->nSelectionMode(), 4);
}

TEST_F(TableProperties, TheListBoxPropertiesWithoutMeaningAreNotAvailable) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  CTypedValue value;
  for (ILanguageObject* (CTable::*operation)(CTypedValue*) :
       {&CTable::SetProperty40, &CTable::GetProperty40, &CTable::GetProperty46, &CTable::SetProperty66,
        &CTable::GetProperty66, &CTable::SetProperty68, &CTable::GetProperty68}) {
    ClearNotAvailable();
    (table->*operation)(&value);
    EXPECT_TRUE(bNotAvailable());
  }
  ClearNotAvailable();
}

// The rows' appearance number and text are written and read by id as the
// language does; a negative number is kept as 0.
TEST_F(TableProperties, TheRowsAppearanceNumberAndTextAreKept) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  CXError error;
  for (const auto [given, kept] : {std::pair{7, 7}, std::pair{-3, 0}}) {
    CTypedValue value, out;
    value.SetInt32(given);
    EXPECT_TRUE(bSetProperty(table, 149, &value, &error)) << given;
    EXPECT_TRUE(bGetProperty(table, 149, &out, &error)) << given;
    int32_t number = -99;
    out.nGetInt32(&number);
    EXPECT_EQ(number, kept);
  }
  for (const char16_t* given : {u"Rayures", u""}) {
    CTypedValue value, out;
    value.SetString(given);
    EXPECT_TRUE(bSetProperty(table, 171, &value, &error)) << "171";
    EXPECT_TRUE(bGetProperty(table, 171, &out, &error)) << "171";
    const char16_t* text = nullptr;
    out.nGetTextW(&text);
    EXPECT_EQ(std::u16string(text ? text : u"?"), given);
  }
  ClearNotAvailable();
}

TEST_F(TableProperties, TurningATableSwapsItsWidthAndHeightOnce) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  const int32_t width = table->nWidth, height = table->nHeight;
  EXPECT_EQ(Read(table, &CTable::GetProperty60), 1);
  Write(table, &CTable::SetProperty60, 0);
  EXPECT_EQ(table->horizontal, 1);
  EXPECT_EQ(Read(table, &CTable::GetProperty60), 0);
  EXPECT_EQ(table->nWidth, height);
  EXPECT_EQ(table->nHeight, width);
  Write(table, &CTable::SetProperty60, 0);
  EXPECT_EQ(table->nWidth, height) << "the same orientation changes nothing";
  Write(table, &CTable::SetProperty60, 1);
  EXPECT_EQ(table->horizontal, 0);
  EXPECT_EQ(table->nWidth, width);
}

TEST_F(TableProperties, MultipleSelectionSwitchesTheSelectionModesAndKeepsTheCurrentRow) {
  STableOptions options;
  options.multipleSelection = 1;
  CTable* table = OpenWith(options, {u"a\t1", u"b\t2", u"c\t3"});
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(0);
  table->AddToSelection(1);
  table->AddToSelection(2);
  table->SetCurrentRow(1);
  EXPECT_EQ(Read(table, &CTable::GetProperty156), 1);
  CTypedValue value;
  value.SetBoolean(0);
  table->SetProperty156(&value);
  EXPECT_EQ(table->SelectedRows(), (std::vector<int32_t>{0})) << "the first row selected, not the caret's";
  EXPECT_EQ(table->storedSelectionMode, 3);
  EXPECT_EQ(Read(table, &CTable::GetProperty156), 0);
  value.SetBoolean(1);
  table->SetProperty156(&value);
  EXPECT_EQ(table->storedSelectionMode, 4);
  table->selectionOverride = 1;
  EXPECT_EQ(Read(table, &CTable::GetProperty156), 0) << "no selection while overridden";
}

TEST_F(TableProperties, TheFixedHeaderHeightMovesTheRowsAndIsNeverNegative) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  Write(table, &CTable::SetProperty261, 30);
  EXPECT_EQ(Read(table, &CTable::GetProperty261), 30);
  EXPECT_EQ(table->GetTableRowRect(0).top, 30);
  Write(table, &CTable::SetProperty261, -5);
  EXPECT_EQ(table->fixedHeaderHeight, 0);
  EXPECT_EQ(Read(table, &CTable::GetProperty261), 0);
  Write(table, &CTable::SetProperty111, 3);
  EXPECT_EQ(Read(table, &CTable::GetProperty111), 3);
}

// The fixed header height is scaled to the display, and the rows the table
// shows are counted again under the new header.
TEST_F(TableProperties, TheFixedHeaderHeightIsScaledAndTheRowsLaidOutAgain) {
  const platform::display::DeviceProfile saved = platform::display::CurrentDeviceProfile();
  const struct {
    int32_t dpi, fixed, height;
  } rows[] = {{96, 40, 40}, {191, 40, 40}, {192, 40, 80}, {192, 0, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.dpi);
    platform::display::DeviceProfile profile = saved;
    profile.dpi = row.dpi;
    platform::display::SetDeviceProfile(profile);
    CTable* table = OpenWith({}, {u"A", u"B", u"C", u"D", u"E", u"F", u"G", u"H"});
    ASSERT_NE(table, nullptr);
    Write(table, &CTable::SetProperty261, row.fixed);
    EXPECT_EQ(Read(table, &CTable::GetProperty261), row.height);
    EXPECT_EQ(table->GetTableRowRect(0).top, row.height);
    const int32_t line = table->nGetRowHeight(), area = table->nTableHeight() - row.height;
    EXPECT_EQ(table->nVisibleRows(), (area + line - 1) / line) << "the rows shown under the header";
    windows.back()->DestroyOwnWindow();
    ui::RunUntilIdle();
  }
  platform::display::SetDeviceProfile(saved);
}

}  // namespace

namespace {

TEST_F(TableProperties, BitFourThousandNinetySixOfTheTabWordIsTheRereadOption) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  const struct {
    int32_t written, reread, read;
  } cases[] = {{0x1001, 1, 0x1001}, {0x1000, 1, 0x1000}, {1, 0, 1}, {0, 0, 0}};
  for (const auto& c : cases) {
    Write(table, &CTable::SetProperty65, c.written);
    EXPECT_EQ(table->rereadRecord, c.reread) << c.written;
    EXPECT_EQ(Read(table, &CTable::GetProperty65), c.read) << c.written;
  }
}

TEST_F(TableProperties, TheAssociatedObjectNameReadsEmptyWhenTheWindowHoldsNoSuchObject) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  const struct {
    std::u16string written, read;
  } cases[] = {{u"BTN_OK", u"BTN_OK"}, {u"NOWHERE", u""}, {u"", u""}};
  for (const auto& c : cases) {
    CTypedValue value, out;
    value.SetString(c.written.c_str());
    table->SetProperty38(&value);
    table->GetProperty38(&out);
    EXPECT_EQ(CTableColumn::TextOf(out), c.read);
  }
  EXPECT_EQ(table->associatedObjectName, u"");
}

// The stored-value flag makes a program-filled list's value its row's own
// value; a table's value stays its row number, read and written.
TEST_F(TableProperties, AStoredValueFlagLeavesTheTableValueARowNumber) {
  CTable* table = OpenTable(1);
  ASSERT_NE(table, nullptr);
  table->storedValueFlag = 1;
  table->SetCurrentAndSelect(1);
  CTypedValue out;
  table->GetProperty1(&out);
  int32_t number = -99;
  EXPECT_EQ(out.nGetInt32(&number), 0) << "the value is a number, not the row's text";
  EXPECT_EQ(number, 2);
  Write(table, &CTable::SetProperty1, 3);
  EXPECT_EQ(table->nCaretRow(), 2);
  EXPECT_EQ(Read(table, &CTable::GetProperty1), 3);
}

// A read-only table may still take a row in the selection mode then in
// force (its stored modes 3, 4 and 5 act as 1, 2 and 0); a greyed one may
// not.
TEST_F(TableProperties, ARowCanBeTakenByAnActiveOrReadOnlyTableOnly) {
  CTable* table = OpenTable(1);
  ASSERT_NE(table, nullptr);
  const struct {
    int32_t state, storedMode;
    bool possible;
  } rows[] = {{CField::kActive, 5, true},   {CField::kActive, 0, true},   {CField::kReadOnly, 0, false},
              {CField::kReadOnly, 1, true}, {CField::kReadOnly, 2, true}, {CField::kReadOnly, 3, true},
              {CField::kReadOnly, 4, true}, {CField::kReadOnly, 5, false}, {CField::kHidden, 1, false},
              {CField::kGreyed, 1, false}};
  for (const auto& row : rows) {
    table->nState = row.state;
    table->storedSelectionMode = row.storedMode;
    EXPECT_EQ(table->bSelectionPossible(), row.possible) << row.state << " " << row.storedMode;
    EXPECT_EQ(table->bSelectionShown(), row.possible) << row.state << " " << row.storedMode;
  }
  table->nState = CField::kActive;
}

}  // namespace
