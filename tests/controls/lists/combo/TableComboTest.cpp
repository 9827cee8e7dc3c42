// The table combo box (type 70): made from a window description with a
// table as its drop-down, its rows are table rows and its displayed column
// gives what it shows and how it is searched; its description reads back
// byte for byte and is refused when cut short; its combo operations object
// reaches its options and copies it as a plain combo box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/lists/combo/table/ComboLanguageObject.h"
#include "controls/lists/combo/table/TableCombo.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/contextmenu/ContextMenu.h"
#include "controls/objectmodel/language/NotAvailable.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "platform/ui/Menu.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "tests/controls/tables/TableWindowFixture.h"
#include "tests/controls/windows/functions/FunctionCallFixture.h"
#include "tools/fixturekit/ComboDescriptionWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace {

using namespace tablewindow;

// The drop-down's own field record. Its kind part is the list box part followed by the table part,
// in that order. The columns are CODE, VILLE and PAYS at indices 0, 1 and 2, which the tests use
// directly; PAYS also carries the name Country, which the group test looks up.
Bytes DropTableRecord() {
  fixture::TablePartSpec part;
  part.selectionMode = 3;
  part.columns = {EditColumn(u"CODE", 40, CEdit::kText), EditColumn(u"VILLE", 80, CEdit::kText),
                  EditColumn(u"PAYS", 60, CEdit::kText, u"Country")};
  fixture::FieldRecordSpec record;
  record.kind = CTable::kControlType;
  record.appearance = fixture::DefaultAppearanceRecord(CTable::kControlType);
  record.base.name = u"CMB70_TABLE";
  record.kindPart = fixture::ListBoxPart({});
  fixture::Append(record.kindPart, fixture::TablePart(part));
  return fixture::FieldRecord(record);
}

// The combo's part, then the displayed column, the drop-down width option
// and the first drop-size option.
// An editable one keeps an input history by its description.
Bytes TableComboRecord(const std::u16string& displayed, bool editable = false) {
  fixture::ComboPartSpec combo;
  combo.listRecord = DropTableRecord();
  // An editable combo needs a second complete field record, for its edit part. The history flag is
  // raised along with it, so that a test can show the flag being set and yet having no effect.
  if (editable) {
    fixture::EditPartSpec edit;
    edit.maxLength = 0;
    edit.mask = edit.minimum = edit.maximum = edit.hint = u"";
    fixture::FieldRecordSpec editRecord;
    editRecord.kind = CEdit::kControlType;
    editRecord.base.name = u"CMB70_EDIT";
    editRecord.appearance = fixture::DefaultAppearanceRecord(editRecord.kind);
    editRecord.kindPart = fixture::EditPart(edit);
    combo.editable = combo.inputHistory = 1;
    combo.editRecord = fixture::FieldRecord(editRecord);
  }
  fixture::FieldRecordSpec record;
  record.kind = CComboVariant70::kControlType;
  record.appearance = fixture::DefaultAppearanceRecord(record.kind);
  record.base.name = u"CMB70";
  record.base.x = 10, record.base.y = 120, record.base.width = 120, record.base.height = 22;
  record.kindPart = fixture::ComboPart(combo);
  // These items follow the combo part without any marker between them, so their order is part of
  // the format.
  fixture::Append(record.kindPart, fixture::StringRecord(displayed));
  fixture::AppendU32(record.kindPart, 0);
  fixture::AppendU32(record.kindPart, 1);
  return fixture::FieldRecord(record);
}

// Opens a window with one table combo and a button, or makes a combo alone through the factory.
// The windows opened are kept by the base fixture, and windows.back() is the one opened last.
class TableCombo : public TableWindow {
 protected:
  // Answers null as soon as one step fails, which is why each test asserts the result before using
  // it. The rows are added after the init code and before the opening, and they leave the combo
  // without a selected row.
  CComboVariant70* Open(const std::u16string& displayed, bool editable = false) {
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.fieldList = ListOf({TableComboRecord(displayed, editable), FieldEntry(testkinds::kPlainKind, u"BTN_OK")});
    CWindow* window = Loaded(spec);
    if (!window || !window->CreateSystemWindow(false) || !window->RunInitCode(nullptr)) return nullptr;
    auto* combo = dynamic_cast<CComboVariant70*>(window->pFindField(u"CMB70"));
    if (!combo) return nullptr;
    // Tabs separate the cells. With VILLE displayed, rows 0, 1 and 2 show Paris, Lyon and
    // Bruxelles.
    for (const char16_t* row : {u"75\tParis\tFrance", u"69\tLyon\tFrance", u"1000\tBruxelles\tBelgique"})
      combo->nAddRow(row, 0);
    window->RunOpening();
    ui::RunUntilIdle();
    return combo;
  }
  // The combo belongs to no window, so the caller has to give it back with nReleaseReference.
  static CComboVariant70* MakeTableCombo() {
    IFieldWindowPart* made = nullptr;
    EXPECT_EQ(nCreateObjectOfType(CComboVariant70::kControlType, &made), 0);
    return static_cast<CComboVariant70*>(pFieldOfInterface(made));
  }
};

TEST_F(TableCombo, AWindowDescriptionMakesATableComboWhoseRowsAreTableRows) {
  CComboVariant70* combo = Open(u"VILLE");
  ASSERT_NE(combo, nullptr) << "type 70 is made by the factory from library start";
  EXPECT_EQ(combo->nGetControlType(), 70u);
  CTable* table = combo->pTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->nColumnCount(), 3);
  EXPECT_EQ(table->selectionMode, 3);
  ASSERT_EQ(table->nGetRowCount(), 3);
  // CellText takes the column first and the row second.
  EXPECT_EQ(table->CellText(2, 2), u"Belgique") << "a row's text is split into its cells at tabs";
  std::u16string text;
  combo->GetRowText(1, &text);
  EXPECT_EQ(text, u"Lyon");
  // This search wants the whole text of the displayed cell, while nFindRowByText below takes its
  // beginning in either case: "ly" finds Lyon at row 1. An empty text finds no row there, although
  // every text begins with it.
  EXPECT_EQ(combo->nFindRowForText(u"Bruxelles"), 2);
  EXPECT_EQ(combo->nFindRowForText(u"France"), -1) << "only the displayed column is searched";
  EXPECT_EQ(combo->nFindRowByText(u"ly"), 1);
  EXPECT_EQ(combo->nFindRowByText(u""), -1);
  combo->SelectRow(2);
  EXPECT_EQ(combo->DisplayedRowText(), u"Bruxelles");
  CTypedValue shown;
  combo->GetProperty46(&shown);
  EXPECT_EQ(CTableColumn::TextOf(shown), u"Bruxelles");
  // The row changed is the selected one, so the closed combo has to show Ixelles without a new
  // selection.
  combo->ModifyRow(2, u"1050\tIxelles\tBelgique");
  EXPECT_EQ(combo->DisplayedRowText(), u"Ixelles") << "the selected row shows its new text";
  ILanguageObject* column = combo->pFindByName(u"PAYS", 0);
  EXPECT_EQ(column, table->pGetColumn(2)) << "the table's columns are found through the combo";
  CTypedValue columns;
  // Property 104 answers the number of the table's columns.
  combo->GetProperty104(&columns);
  int32_t count = 0;
  columns.nGetInt32(&count);
  EXPECT_EQ(count, 3);
}

// Its table takes no typed text as a row, so it keeps no input history
// and its menu offers none to clear, whatever its description says.
TEST_F(TableCombo, AnEditableTableComboKeepsNoInputHistory) {
  CComboVariant70* combo = Open(u"VILLE", true);
  ASSERT_NE(combo, nullptr);
  ASSERT_TRUE(combo->bEditable);
  ASSERT_TRUE(combo->bInputHistory) << "asked for by the description";
  // bInputHistory is what the description asked for and bInputHistoryEnabled what the combo really
  // does; for a table combo the two differ.
  EXPECT_FALSE(combo->bInputHistoryEnabled());
  const ui::Hmenu menu = pBuildContextMenu(combo, 0);
  // The state is read before the menu is destroyed, and -1 stands for no menu as well as for a
  // menu without the item.
  const int32_t state = menu ? ui::MenuItemState(menu, CComboBox::kCommandClearHistory, ui::MF_BYCOMMAND) : -1;
  if (menu) ui::DestroyMenu(menu);
  EXPECT_EQ(state, -1) << "no item clears an input history";
}

// The group's name comes from the PAYS column's record. It is looked up as "country" after being
// added as "Country", so case does not count, and the member found is the column itself rather
// than the combo.
TEST_F(TableCombo, AColumnOfItsListWhoseCellNamesAGroupIsAMemberOfTheGroup) {
  CComboVariant70* combo = Open(u"VILLE");
  ASSERT_NE(combo, nullptr);
  CWindow* window = windows.back();
  window->AddGroup(u"Country");
  EXPECT_EQ(window->CollectGroup(u"country"), std::vector<ILanguageObject*>{combo->pTable()->pGetColumn(2)});
}

TEST_F(TableCombo, TheSelectedRowFollowsATableRowMovedPastIt) {
  CComboVariant70* combo = Open(u"VILLE");
  ASSERT_NE(combo, nullptr);
  // The table now holds Paris, Lyon, Bruxelles, Marseille, Bordeaux and Rennes at rows 0 to 5.
  for (const char16_t* row : {u"13\tMarseille\tFrance", u"33\tBordeaux\tFrance", u"35\tRennes\tFrance"})
    combo->nAddRow(row, 0);
  combo->SelectRow(3);
  // Bruxelles goes from row 2 to row 5 and the rows between move up by one, so the selected
  // Marseille passes from 3 to 2. A selection kept at 3 would show Bordeaux.
  combo->MoveRow(2, 5);
  EXPECT_EQ(combo->nSelectedRow, 2);
  EXPECT_EQ(combo->pTable()->CellText(1, 5), u"Bruxelles");
  std::u16string text;
  combo->GetRowText(combo->nSelectedRow, &text);
  EXPECT_EQ(text, u"Marseille") << "the same row stays selected";
}

// The language's search, search option, row moves and row changes take
// the table combo as a combo: its displayed column is searched, the
// option is its table's, the rows its table's rows.
TEST_F(TableCombo, TheListFunctionsSearchItSwitchItsSearchOptionAndMoveAndChangeItsRows) {
  CComboVariant70* combo = Open(u"VILLE");
  ASSERT_NE(combo, nullptr);
  // The functions receive the combo as the name CMB70, which is looked up from the application's
  // current window.
  pTheApplication()->SetCurrentWindow(windows.back());
  functioncalls::Caller caller;
  // Finds the function by its element number in the given rows and calls it. A number that is not
  // there is recorded as a failure, and the test goes on.
  const auto call = [&caller](auto rows, uint32_t element, uint32_t syntax,
                              const std::vector<functioncalls::Argument>& arguments) {
    for (const ControlsFunctionRow& row : rows)
      if (row.element == element) return caller.Call(row, syntax, arguments);
    ADD_FAILURE() << "no row for element " << element;
  };
  // The language counts rows from 1 and answers -1 for none, so Lyon at index 1 is 2. In syntax 1
  // the last argument asks for the whole text: "Bru" finds Bruxelles as a beginning and nothing as
  // a whole text.
  const struct {
    std::vector<functioncalls::Argument> arguments;
    uint32_t syntax;
    int32_t row;
  } searches[] = {
      {{u"CMB70", u"Lyon"}, 0, 2},
      {{u"CMB70", u"Bru", false}, 1, 3},
      {{u"CMB70", u"Bru", true}, 1, -1},
      {{u"CMB70", u"France"}, 0, -1},  // not the displayed column
  };
  for (const auto& search : searches) {
    call(ListFieldFunctionRows(), 93, search.syntax, search.arguments);
    EXPECT_EQ(caller.Result().integer, search.row) << search.syntax;
  }
  // The function answers the option as it was before the call, so 1 here goes with the 0 found in
  // the table afterwards.
  call(ListInteractionFunctionRows(), 131, 1, {u"CMB70", false});
  EXPECT_EQ(caller.Result().integer, 1) << "the option was on";
  EXPECT_EQ(combo->pTable()->searchOption, 0);
  // Row 1 goes to row 3 in the language's count, which is index 0 to index 2: Lyon, Bruxelles,
  // Paris.
  call(ListOrderFunctionRows(), 357, 0, {u"CMB70", 1, 3});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(caller.Result().integer, 3);
  EXPECT_EQ(combo->pTable()->CellText(1, 2), u"Paris");
  EXPECT_EQ(combo->pTable()->CellText(1, 0), u"Lyon");
  // Row 3 is index 2, where the move has just put Paris; its whole text is replaced and split into
  // cells again.
  call(ListFieldFunctionRows(), 14, 1, {u"CMB70", u"13\tMarseille\tFrance", 3});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(combo->pTable()->CellText(1, 2), u"Marseille");
}

// The same keys are played twice, first with no row selected and then from the row chosen the
// first time, so both starting points of the down key are covered.
TEST_F(TableCombo, ItsDropDownOpensWithTheTableAndARowChosenByKeysShowsItsColumn) {
  CComboVariant70* combo = Open(u"VILLE");
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->nSelectedRow, -1) << "the rows came after the window";
  // The keys go to the field that has the focus, so the combo takes it first.
  ASSERT_TRUE(combo->bTakeFocus(CField::kReasonUser, nullptr));
  ui::RunUntilIdle();
  ui::Key(0x73);
  ui::RunUntilIdle();
  EXPECT_TRUE(combo->bIsDroppedDown());
  EXPECT_NE(combo->pTable()->hWnd(), 0u) << "the table holds the drop-down's window";
  // From no row, -1, one step down lands on row 0. The return key closes the drop-down and keeps
  // that row.
  ui::Key(ui::VK_DOWN);
  ui::Key(ui::VK_RETURN);
  ui::RunUntilIdle();
  EXPECT_FALSE(combo->bIsDroppedDown());
  EXPECT_EQ(combo->nSelectedRow, 0) << "from no row, one down";
  EXPECT_EQ(combo->DisplayedRowText(), u"Paris");
  // The focus is taken again before the second opening. This time the step starts at row 0 and
  // ends at row 1, Lyon.
  ASSERT_TRUE(combo->bTakeFocus(CField::kReasonUser, nullptr));
  ui::RunUntilIdle();
  ui::Key(0x73);
  ui::RunUntilIdle();
  EXPECT_TRUE(combo->bIsDroppedDown());
  ui::Key(ui::VK_DOWN);
  ui::RunUntilIdle();
  ui::Key(ui::VK_RETURN);
  ui::RunUntilIdle();
  EXPECT_EQ(combo->nSelectedRow, 1);
  EXPECT_EQ(combo->DisplayedRowText(), u"Lyon");
}

// A table the program fills takes the row number as its value; the closed
// combo follows and shows the displayed column of that row.
TEST_F(TableCombo, AValueSelectsItsTableRowAndTheComboShowsIt) {
  CComboVariant70* combo = Open(u"VILLE");
  ASSERT_NE(combo, nullptr);
  // Values count from 1 and rows from 0, so 2 selects row 1. The cases run on one combo in this
  // order: 4 lies past the three rows and has to clear the row selected by the case before it, and
  // 0 names no row either.
  const struct {
    int32_t value, row;
    const char16_t* shown;
  } cases[] = {{2, 1, u"Lyon"}, {3, 2, u"Bruxelles"}, {1, 0, u"Paris"}, {4, -1, u""}, {0, -1, u""}};
  for (const auto& c : cases) {
    CTypedValue value;
    value.SetInt32(c.value);
    combo->SetProperty1(&value);
    EXPECT_EQ(combo->nSelectedRow, c.row) << c.value;
    EXPECT_EQ(combo->DisplayedRowText(), c.shown) << c.value;
    CTypedValue shown;
    combo->GetProperty46(&shown);
    const char16_t* text = nullptr;
    // The same text is read a second way, through property 46; no text at all counts as an empty
    // one.
    shown.nGetTextW(&text);
    EXPECT_EQ(std::u16string(text ? text : u""), c.shown) << c.value;
  }
}

// The rows are still in the table. What fails is what goes through the displayed column: both
// searches answer -1, and a selected row has nothing to show.
TEST_F(TableCombo, WithoutADisplayedColumnNoRowIsFoundAndNothingShows) {
  CComboVariant70* combo = Open(u"");
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->pTable()->nGetRowCount(), 3);
  EXPECT_EQ(combo->nFindRowForText(u"Paris"), -1);
  EXPECT_EQ(combo->nFindRowByText(u"Pa"), -1);
  combo->SelectRow(0);
  EXPECT_EQ(combo->DisplayedRowText(), u"");
}

TEST_F(TableCombo, ItsDescriptionReadsBackByteForByteAndIsRefusedCutShort) {
  CComboVariant70* first = Open(u"VILLE");
  ASSERT_NE(first, nullptr);
  std::vector<uint8_t> written;
  ASSERT_TRUE(first->CopyDescriptionTo(written));
  ASSERT_GE(written.size(), 4u);
  EXPECT_EQ(written[0], 70) << "the description starts with the kind";
  CComboVariant70* second = MakeTableCombo();
  ASSERT_NE(second, nullptr);
  // The reader is a combo without a window that has read nothing before, so what it writes
  // afterwards can come from this description alone.
  second->ReadDescriptionFrom(written);
  EXPECT_EQ(TakePendingCode(), 0u);
  EXPECT_EQ(second->pszDisplayedColumn, u"VILLE");
  EXPECT_EQ(second->pTable()->nColumnCount(), 3);
  std::vector<uint8_t> again;
  ASSERT_TRUE(second->CopyDescriptionTo(again));
  EXPECT_EQ(again, written);
  second->nReleaseReference();
  // The description lacks its last byte, then its last four. Both have to end in the error for
  // reading past the record's end.
  for (size_t cut : {size_t(1), size_t(4)}) {
    SCOPED_TRACE(cut);
    CComboVariant70* damaged = MakeTableCombo();
    ASSERT_NE(damaged, nullptr);
    damaged->ReadDescriptionFrom(std::vector<uint8_t>(written.begin(), written.end() - cut));
    EXPECT_EQ(TakePendingCode(), uint32_t(kErrRecordOverrun));
    damaged->nReleaseReference();
  }
}

// Every cut and every byte turned over loads or is refused, and never
// leaves the field half read in a way that breaks writing it.
TEST_F(TableCombo, ADamagedDescriptionNeverBreaksTheReader) {
  CComboVariant70* first = Open(u"VILLE");
  ASSERT_NE(first, nullptr);
  std::vector<uint8_t> written;
  ASSERT_TRUE(first->CopyDescriptionTo(written));
  // The first four bytes, which start with the kind, are left alone. Each later position gives two
  // descriptions, one that ends there and one with that byte turned over, so 100 bytes make 192
  // combos.
  for (size_t at = 4; at < written.size(); ++at) {
    for (bool cut : {true, false}) {
      std::vector<uint8_t> damaged(written.begin(), cut ? written.begin() + at : written.end());
      // Turning over all eight bits changes the byte whatever its value was: 0x46 becomes 0xB9.
      if (!cut) damaged[at] ^= 0xFF;
      CComboVariant70* combo = MakeTableCombo();
      ASSERT_NE(combo, nullptr);
      combo->ReadDescriptionFrom(damaged);
      // The code is taken and dropped, because a refusal is as good an outcome here as a
      // successful reading.
      TakePendingCode();
      std::vector<uint8_t> again;
      // Writing walks through everything the reading left behind. Nothing is compared: the check
      // is that each round comes to its end.
      combo->CopyDescriptionTo(again);
      combo->nReleaseReference();
    }
  }
}

// The operations object writes the combo under the plain combo's kind while the field itself stays
// of type 70. The copy is then read by both kinds of combo.
TEST_F(TableCombo, CopiedAsAPlainComboItWritesKind14AndAListBoxDropDown) {
  CComboVariant70* first = Open(u"VILLE");
  ASSERT_NE(first, nullptr);
  CComboLanguageObject* object = first->pComboLanguageObject();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(first->pComboLanguageObject(), object) << "made once";
  std::vector<uint8_t> written;
  ASSERT_TRUE(object->WriteComboDescription(&written));
  ASSERT_GE(written.size(), 4u);
  EXPECT_EQ(written[0], CComboBox::kControlType);
  // The field has to answer its own kind again after the copy; otherwise its next description
  // would be written as a plain combo's.
  EXPECT_EQ(first->nDescriptionKind(), 70u) << "the flag is lowered after the copy";
  CComboVariant70* second = MakeTableCombo();
  ASSERT_NE(second, nullptr);
  second->pComboLanguageObject()->ReadComboDescription(written);
  EXPECT_EQ(TakePendingCode(), 0u);
  std::vector<uint8_t> again;
  ASSERT_TRUE(second->pComboLanguageObject()->WriteComboDescription(&again));
  EXPECT_EQ(again, written) << "the combo part is reproduced";
  // The table's columns are not in the copy, so a combo made from it has none until they come from
  // elsewhere.
  EXPECT_EQ(second->pTable()->nColumnCount(), 0) << "a plain combo's part carries no columns";
  second->nReleaseReference();
  IFieldWindowPart* made = nullptr;
  ASSERT_EQ(nCreateObjectOfType(CComboBox::kControlType, &made), 0);
  auto* plain = static_cast<CComboBox*>(pFieldOfInterface(made));
  // A real plain combo is the other reader, and its list part has to be a list box, not a table.
  plain->ReadDescriptionFrom(written);
  EXPECT_EQ(TakePendingCode(), 0u) << "a plain combo box reads the copy";
  EXPECT_EQ(plain->pListPart()->nGetControlType(), CListBox::kControlType);
  plain->nReleaseReference();
}

TEST_F(TableCombo, TheCombosOperationsObjectReachesItsRowsPartsAndOptions) {
  CComboVariant70* combo = Open(u"VILLE");
  ASSERT_NE(combo, nullptr);
  CComboLanguageObject& object = *combo->pComboLanguageObject();
  EXPECT_EQ(object.nGetRowCount(), 3);
  // The object counts rows from 0, unlike the language's functions: the fourth row is answered as
  // 3.
  EXPECT_EQ(object.nAddRowText(u"13\tMarseille\tFrance"), 3);
  object.SelectRow(3);
  EXPECT_EQ(object.nGetSelectedRow(), 3);
  EXPECT_EQ(combo->DisplayedRowText(), u"Marseille");
  EXPECT_EQ(object.pGetEditObject(), nullptr) << "a fixed combo has no edit part to hand out";
  ILanguageObject* list = object.pGetListObject();
  EXPECT_EQ(list, static_cast<ILanguageObject*>(combo->pTable()));
  // The list object is handed out with a reference that the caller has to give back; the edit
  // object at the end of the test is treated the same way.
  if (list) list->nReleaseReference();
  object.SetPopupWindow(u"WIN_PICK");
  EXPECT_EQ(std::u16string(object.pszGetPopupWindow()), u"WIN_PICK");
  object.SetPopupWindow(u"");
  EXPECT_EQ(object.pszGetPopupWindow(), nullptr) << "an empty name clears the popup mode";
  // The option is set through the table's setter and read through the other getter.
  object.SetTableKeepDropSize(false);
  EXPECT_FALSE(object.bGetKeepDropSize()) << "both pairs hold one word";
  // The displayed column can change while rows exist. The row at 3 is then read from PAYS and
  // gives France where it gave Marseille.
  object.SetDisplayedColumn(u"PAYS");
  EXPECT_EQ(object.nGetValueType(), 8) << "a list of rows given by program answers row numbers";
  std::u16string text;
  combo->GetRowText(3, &text);
  EXPECT_EQ(text, u"France");
  platform::ui::Rect button{};
  object.GetButtonRect(&button);
  EXPECT_EQ(button.right - button.left, combo->nButtonWidth);
  // Until this call the combo had no edit part and answered null for it.
  object.SetEditable(true);
  EXPECT_NE(combo->pEdit, nullptr) << "an editable combo gets its edit part at once";
  ILanguageObject* edit = object.pGetEditObject();
  EXPECT_EQ(edit, static_cast<ILanguageObject*>(combo->pEdit));
  if (edit) edit->nReleaseReference();
}

// A fixed combo's text colour is its drop-down rows' too; a colour naming
// none, or an editable combo, leaves the rows as they were.
TEST_F(TableCombo, TheTextColourOfAFixedComboColoursItsDropDownRows) {
  // The colour reaches the rows in the first case alone. The next two have a colour that names
  // none, and the last has a real colour on an editable combo.
  const struct {
    uint32_t colour;
    int32_t editable;
    bool rowsTakeIt;
  } cases[] = {{0x0000FF, 0, true}, {0xFF000000, 0, false}, {0xFFFFFFFF, 0, false}, {0x00FF00, 1, false}};
  // Each case opens a window of its own, because a colour set by one case would change what the
  // next one finds.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colour);
    CComboVariant70* combo = Open(u"VILLE");
    ASSERT_NE(combo, nullptr);
    combo->bEditable = c.editable;
    CTableAppearance& look = combo->pTable()->Appearance();
    // Both row styles are read before the change, since the cases that leave the rows alone are
    // compared with these values.
    const uint32_t even = look.RowStyle(0).nFontColour, odd = look.RowStyle(1).nFontColour;
    CTypedValue value;
    value.SetInt32(int32_t(c.colour));
    combo->SetProperty20(&value);
    EXPECT_EQ(look.RowStyle(0).nFontColour, c.rowsTakeIt ? c.colour : even);
    EXPECT_EQ(look.RowStyle(1).nFontColour, c.rowsTakeIt ? c.colour : odd);
    // The window is closed here and the queue emptied, so that the next case starts without it.
    windows.back()->DestroyOwnWindow();
    ui::RunUntilIdle();
  }
}

}  // namespace

// Lyon is selected at row 1. Inserting at -4, taken as 0, makes it row 2, and inserting Bordeaux
// at 2 makes it row 3. A selection that stayed at 1 would now be Paris.
TEST_F(TableCombo, ARowInsertedFromTextIsSplitIntoItsCellsAndANegativePlaceIsTheFirst) {
  CComboVariant70* combo = Open(u"VILLE");
  ASSERT_NE(combo, nullptr);
  combo->SelectRow(1);
  combo->InsertRow(u"13\tMarseille\tFrance", -4);
  CTable* table = combo->pTable();
  ASSERT_EQ(table->nGetRowCount(), 4);
  EXPECT_EQ(table->CellText(0, 0), u"13");
  EXPECT_EQ(table->CellText(1, 0), u"Marseille");
  EXPECT_EQ(table->CellText(2, 0), u"France");
  combo->InsertRow(u"33\tBordeaux\tFrance", 2);
  EXPECT_EQ(table->CellText(1, 2), u"Bordeaux");
  std::u16string text;
  combo->GetRowText(combo->nSelectedRow, &text);
  EXPECT_EQ(text, u"Lyon") << "the selected row follows the rows inserted before it";
}

// The combo keeps no alignment of its own: property 40 writes and reads the first option of the
// column that is displayed, here VILLE at index 1.
TEST_F(TableCombo, TheTextAlignmentIsTheDisplayedColumns) {
  CComboVariant70* combo = Open(u"VILLE");
  ASSERT_NE(combo, nullptr);
  // CODE's alignment is read before the change to show later that a neighbouring column was left
  // alone.
  const int32_t codeAlignment = combo->pTable()->pGetColumn(0)->options[0];
  CTypedValue value, out;
  value.SetInt32(2);
  // The mark is cleared first, so the check at the end speaks of the calls made in this test.
  ClearNotAvailable();
  combo->SetProperty40(&value);
  EXPECT_EQ(combo->pTable()->pGetColumn(1)->options[0], 2);
  combo->GetProperty40(&out);
  int32_t read = -1;
  out.nGetInt32(&read);
  EXPECT_EQ(read, 2);
  EXPECT_EQ(combo->pTable()->pGetColumn(0)->options[0], codeAlignment) << "the other columns keep theirs";
  // The name is changed to one that no column has. The answer then has to go from 2 to 0, without
  // the property being reported as not available.
  combo->pszDisplayedColumn = u"NONE";
  combo->GetProperty40(&out);
  out.nGetInt32(&read);
  EXPECT_EQ(read, 0) << "no such column: 0";
  EXPECT_FALSE(bNotAvailable()) << "the combo has the property";
}

// The code names a column of the drop-down alone, as it names a table's.
TEST_F(TableCombo, TheWindowFindsItsColumnsByName) {
  CComboVariant70* combo = Open(u"VILLE");
  ASSERT_NE(combo, nullptr);
  CWindow* window = windows.back();
  // Both kinds of search give the column itself, not the combo that holds it; a name found nowhere
  // gives null.
  for (uint32_t kind : {0u, 4u})
    EXPECT_EQ(window->pFindByName(u"PAYS", kind), combo->pTable()->pGetColumn(2)) << kind;
  EXPECT_EQ(window->pFindByName(u"NOWHERE", 0), nullptr);
}

// The table functions take a table combo for its drop-down table; the
// display of a table does not.
TEST_F(TableCombo, TheTableFunctionsWorkOnItsDropDownTable) {
  CComboVariant70* combo = Open(u"VILLE");
  ASSERT_NE(combo, nullptr);
  pTheApplication()->SetCurrentWindow(windows.back());
  // Finds a function by its element number and calls it with the caller given, so each of the
  // three functions has its own result and error code.
  const auto call = [](functioncalls::Caller& caller, std::span<const ControlsFunctionRow> rows, uint32_t element,
                       uint32_t syntax, const std::vector<functioncalls::Argument>& arguments) {
    for (const ControlsFunctionRow& row : rows)
      if (row.element == element) return caller.Call(row, syntax, arguments);
    ADD_FAILURE() << element;
  };
  functioncalls::Caller added, count, display;
  CTypedValue code, city;
  code.SetString(u"13");
  city.SetString(u"Marseille");
  // Two values are given for three columns. The last cell stays empty, which is why the row's text
  // ends with a tab.
  call(added, TableRowFunctionRows(), 38, 2, {u"CMB70", &code, &city});
  EXPECT_EQ(added.nErrorCode(), 0u);
  // The function answers 4, counting from 1, for the row that the table holds at index 3.
  EXPECT_EQ(added.Result().integer, 4) << "added as the table's fourth row";
  EXPECT_EQ(*combo->pTable()->pszGetRowText(3), u"13\tMarseille\t");
  call(count, TableFieldFunctionRows(), 23, 1, {u"CMB70", 1});
  EXPECT_EQ(count.Result().integer, 4);
  // The display function is given the same name, but refuses the combo with an error code instead
  // of turning to its table.
  call(display, TableDisplayFunctionRows(), 27, 1, {u"CMB70"});
  EXPECT_EQ(display.nErrorCode(), 10010u);
}
