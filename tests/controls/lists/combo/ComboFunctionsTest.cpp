// A combo in a window opened from its description, as the program sees it:
// the language's list functions add, select, read and delete its rows, its
// value is read and set through its properties, and the keys reach it
// through the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/standard/edit/Edit.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/contextmenu/ContextMenu.h"
#include "controls/objectmodel/focus/FocusChange.h"
#include "platform/display/DeviceProfile.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Testing.h"
#include "tests/controls/fields/KindNames.h"
#include "tests/controls/remembered/MapStore.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tests/controls/windows/functions/FunctionCallFixture.h"
#include "tools/fixturekit/ComboDescriptionWriter.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/ListBoxDescriptionWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"
#include "platform/controls/Edit.h"
#include "platform/ui/Queue.h"

namespace {

using namespace windowfixtures;
using functioncalls::Argument;
using functioncalls::Caller;
namespace ui = platform::ui;

// Element numbers by which Call looks a function up in the tables. Tests also pass other elements
// as plain numbers, and one of them writes 14, the modifying function, that way.
constexpr uint32_t kListAdd = 8, kListSelection = 9, kListDelete = 10, kListModify = 14, kListDeleteAll = 15,
                   kListSelect = 16;

// The name is fixed, so this record suits the one editable combo of the window, CMB_Typed.
Bytes EditRecord() {
  fixture::EditPartSpec edit;
  edit.maxLength = 0;
  edit.mask = edit.minimum = edit.maximum = edit.hint = u"";
  fixture::FieldRecordSpec record;
  record.kind = 2;
  record.base.name = u"CMB_Typed_EDIT";
  record.appearance = fixture::DefaultAppearanceRecord(2);
  record.kindPart = fixture::EditPart(edit);
  return fixture::FieldRecord(record);
}

// Nests the records as the description needs them: list record, and an edit record for an editable
// combo, inside the combo part, inside the field record. The editable flag turns the input history
// on as well, so one argument separates the two kinds of combo these tests compare.
Bytes ComboRecord(const std::u16string& name, const std::u16string& rows, bool editable = false, int32_t y = 10,
                  bool selectionHistory = false) {
  fixture::ListBoxPartSpec listPart;
  listPart.initialRows = rows;
  fixture::FieldRecordSpec list;
  list.kind = CListBox::kControlType;
  list.appearance = fixture::DefaultAppearanceRecord(list.kind);
  list.base.name = name + u"_LIST";
  // A drop-down of six rows at most.
  if (selectionHistory) list.base.width = 120, list.base.height = 6 * CListBox::kDefaultRowHeight;
  list.kindPart = fixture::ListBoxPart(listPart);
  fixture::ComboPartSpec combo;
  combo.listRecord = fixture::FieldRecord(list);
  combo.editable = editable ? 1 : 0;
  combo.inputHistory = editable ? 1 : 0;
  combo.selectionHistory = selectionHistory ? 1 : 0;
  if (editable) combo.editRecord = EditRecord();
  fixture::FieldRecordSpec record;
  record.kind = CComboBox::kControlType;
  record.base.name = name;
  record.base.x = 10, record.base.y = y, record.base.width = 120, record.base.height = 22;
  record.kindPart = fixture::ComboPart(combo);
  return fixture::FieldRecord(record);
}

// Opens a window with a fixed combo, CMB_City, and an editable one, CMB_Typed. Two are needed
// because much of the behaviour happens when the focus leaves a field, and it must have somewhere
// to go. The store belongs to the fixture, not to the window, so saved values outlast a window
// that a test destroys and opens again.
class ComboFunctions : public WindowOpening {
 protected:
  void SetUp() override {
    WindowOpening::SetUp();
    // Connected before the first opening, since fields read their saved state while the window
    // opens.
    pTheApplication()->SavedState().SetPersistence(&store);
    window = OpenWindow();
    combo = dynamic_cast<CComboBox*>(window->pFindField(u"CMB_City"));
    ASSERT_NE(combo, nullptr);
  }
  // Loads the same description each time, so a second window has the same name and finds the
  // values saved by the first. It does not touch the window and combo members: a test that reopens
  // must look its fields up in the window returned.
  CWindow* OpenWindow() {
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.fieldList = ListOf({ComboRecord(u"CMB_City", u"Paris\r\nParme\r\nLyon"),
                             ComboRecord(u"CMB_Typed", u"Paris\r\nLyon", true, 50)});
    CWindow* opened = Loaded(spec);
    // An ASSERT returns without a value and so does not compile in a function that returns one;
    // hence EXPECT here.
    EXPECT_TRUE(Open(opened, false));
    pTheApplication()->SetCurrentWindow(opened);
    ui::RunUntilIdle();
    return opened;
  }
  // The text typed into a combo, then the focus moved to the other combo.
  void TypeAndLeave(CComboBox* typed, const char16_t* text) {
    ASSERT_TRUE(typed->bTakeFocus(CField::kReasonUser, nullptr));
    ui::SetFocus(typed->hNativeEdit());
    // Selects the whole text, so that what is typed replaces the old content instead of being
    // added to it.
    ui::SendMessage(typed->hNativeEdit(), ui::EM_SETSEL, 0, -1);
    ui::TypeText(text);
    ui::RunUntilIdle();
    // Leaving the field is what completes the text or puts it into the history. The focus goes to
    // CMB_City, so the combo typed into must be another one.
    ASSERT_TRUE(combo->bTakeFocus(CField::kReasonUser, nullptr));
    ui::RunUntilIdle();
  }
  static std::vector<std::u16string> Rows(CComboBox* box) {
    std::vector<std::u16string> rows;
    for (int32_t row = 0; row < box->pListPart()->nGetRowCount(); ++row)
      rows.push_back(*box->pListPart()->pszGetRowText(row));
    return rows;
  }
  // Searches the function tables in turn and calls the first row with this element; the syntax
  // number picks among the forms of that function. An unknown element fails the test, so a
  // function missing from the tables does not go unnoticed.
  void Call(uint32_t element, uint32_t syntax, const std::vector<Argument>& arguments) {
    for (auto rows : {ListFieldFunctionRows(), ListInteractionFunctionRows(), FieldReferenceFunctionRows(),
                      ListOrderFunctionRows()})
      for (const ControlsFunctionRow& row : rows)
        if (row.element == element) return caller.Call(row, syntax, arguments);
    ADD_FAILURE() << "no row for element " << element;
  }
  int32_t Value() {
    CTypedValue value;
    combo->GetProperty1(&value);
    int32_t number = -99;
    value.nGetInt32(&number);
    return number;
  }
  CMapStore store;
  CWindow* window = nullptr;
  CComboBox* combo = nullptr;
  Caller caller;
};

TEST_F(ComboFunctions, TheListFunctionsWorkOnTheCombosRows) {
  EXPECT_EQ(combo->pListPart()->nGetRowCount(), 3);
  Call(kListAdd, 0, {u"CMB_City", u"Nice"});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(caller.Result().integer, 1) << "added";
  EXPECT_EQ(combo->pListPart()->nGetRowCount(), 4);
  // The language counts rows from 1 and nSelectedRow from 0, so row 4 is index 3. Deleting row 1
  // below then moves it to index 2.
  Call(kListSelect, 0, {u"CMB_City", 4});
  EXPECT_EQ(combo->DisplayedRowText(), u"Nice") << "the closed combo shows the selected row";
  EXPECT_EQ(Value(), 4);
  Call(kListSelection, 0, {u"CMB_City"});
  EXPECT_EQ(caller.Result().integer, 4);
  Call(kListDelete, 1, {u"CMB_City", 1});
  EXPECT_EQ(combo->pListPart()->nGetRowCount(), 3);
  EXPECT_EQ(combo->nSelectedRow, 2) << "a row deleted before the selected one keeps it selected";
  EXPECT_EQ(combo->DisplayedRowText(), u"Nice");
  // Row 3 is the selected "Nice", so the text shown by the closed combo has to change with the
  // row.
  Call(kListModify, 1, {u"CMB_City", u"Nice-Ville", 3});
  EXPECT_EQ(combo->DisplayedRowText(), u"Nice-Ville") << "the selected row shown again";
  Call(kListDeleteAll, 0, {u"CMB_City"});
  EXPECT_EQ(combo->pListPart()->nGetRowCount(), 0);
  EXPECT_EQ(combo->nSelectedRow, -1);
}

// A row with a kept value shows its text and gives the value; only a
// combo keeps one (10126).
TEST_F(ComboFunctions, RowsAreInsertedAndModifiedWithTheValueTheyKeep) {
  CTypedValue kept;
  kept.SetString(u"69\\L");
  // Inserts at row 2, which is index 1 in the list. The row then has two faces: "Lyon 2" is
  // displayed and the kept value is what reading it returns.
  Call(132, 3, {u"CMB_City", u"Lyon 2", &kept, 2});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(caller.Result().integer, 1);
  CListBox* list = combo->pListPart();
  ASSERT_EQ(list->nGetRowCount(), 4);
  std::u16string shown;
  list->GetRowDisplayText(1, shown);
  EXPECT_EQ(shown, u"Lyon 2");
  CTypedValue value;
  list->GetRowValue(1, &value, false, 0);
  const char16_t* text = nullptr;
  ASSERT_EQ(value.nGetTextW(&text), 0);
  EXPECT_EQ(std::u16string(text), u"69\\L");
  // The same value object is used again with another content for the modified row.
  kept.SetString(u"75");
  Call(14, 3, {u"CMB_City", u"Paris 1", &kept, 1});
  list->GetRowDisplayText(0, shown);
  EXPECT_EQ(shown, u"Paris 1");
  // The unknown field is refused with an error and, as the count below shows, no row is added
  // anywhere.
  Call(132, 2, {u"CMB_Nowhere", u"x", &kept});
  EXPECT_EQ(caller.nErrorCode(), 10126u);
  EXPECT_EQ(list->nGetRowCount(), 4);
}

TEST_F(ComboFunctions, TheProgramOpensTheDropDownAndNamesTheCombosWindows) {
  Call(39, 0, {u"CMB_City"});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_TRUE(combo->bIsDroppedDown());
  combo->bCloseDropDown(0);
  // The second argument chooses the window: 1 gives the list part's handle and 2 the native
  // edit's.
  Call(30, 1, {u"CMB_City", 1});
  EXPECT_EQ(caller.Result().handle, uintptr_t(combo->pListPart()->hWnd()));
  auto* typed = dynamic_cast<CComboBox*>(window->pFindField(u"CMB_Typed"));
  ASSERT_NE(typed, nullptr);
  Call(30, 1, {u"CMB_Typed", 2});
  EXPECT_NE(caller.Result().handle, 0u);
  EXPECT_EQ(caller.Result().handle, uintptr_t(typed->hNativeEdit()));
  // An unknown field gives error 10008 here, not the 10126 of the form that carries a kept value.
  Call(39, 0, {u"CMB_Nowhere"});
  EXPECT_EQ(caller.nErrorCode(), 10008u);
}

// The selected row follows its row through moves, sorts and insertions.
TEST_F(ComboFunctions, TheSelectedRowFollowsWhenRowsAreMovedSortedOrInserted) {
  Call(kListSelect, 0, {u"CMB_City", 3});
  // Moves row 3 to place 1. "Lyon" was selected at index 2, so the selection has to end at index
  // 0.
  Call(357, 0, {u"CMB_City", 3, 1});
  EXPECT_EQ(caller.Result().integer, 1);
  using Texts = std::vector<std::u16string>;
  EXPECT_EQ(Rows(combo), (Texts{u"Lyon", u"Paris", u"Parme"}));
  EXPECT_EQ(combo->nSelectedRow, 0);
  // With 0 as its argument this syntax sorts downwards: Parme, Paris, Lyon. The selected "Lyon"
  // goes from index 0 to 2, which the value gives as 3.
  Call(329, 1, {u"CMB_City", 0});
  EXPECT_EQ(Rows(combo), (Texts{u"Parme", u"Paris", u"Lyon"}));
  EXPECT_EQ(combo->nSelectedRow, 2);
  EXPECT_EQ(Value(), 3);
  EXPECT_EQ(combo->DisplayedRowText(), u"Lyon");
  // Both insertions go in at row 1, one without and one with a kept value, and each pushes the
  // selection down by one: from index 2 to 3, then to 4.
  Call(132, 1, {u"CMB_City", u"Agen", 1});
  CTypedValue kept;
  kept.SetInt32(47);
  Call(132, 3, {u"CMB_City", u"Albi", &kept, 1});
  EXPECT_EQ(combo->nSelectedRow, 4) << "rows inserted before it";
  EXPECT_EQ(combo->DisplayedRowText(), u"Lyon");
}

TEST_F(ComboFunctions, TheValueIsWrittenAndReadAsTheRowNumber) {
  EXPECT_EQ(Value(), 1) << "a fixed combo starts on its first row";
  // The order 3, 1, 2 makes each write differ from the row before it, so a write that did nothing
  // would show.
  const struct {
    int32_t written, read;
    const char16_t* shown;
  } rows[] = {{3, 3, u"Lyon"}, {1, 1, u"Paris"}, {2, 2, u"Parme"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.written);
    CTypedValue value;
    value.SetInt32(row.written);
    combo->SetProperty1(&value);
    EXPECT_EQ(Value(), row.read);
    EXPECT_EQ(combo->DisplayedRowText(), row.shown);
  }
  CTypedValue on;
  // Property 266 is switched on before -1 is written; with it on, having no row selected reads as
  // null.
  on.SetBoolean(1);
  combo->SetProperty266(&on);
  CTypedValue none;
  none.SetInt32(-1);
  combo->SetProperty1(&none);
  CTypedValue read;
  combo->GetProperty1(&read);
  EXPECT_TRUE(read.bIsNull()) << "no row with the null option: the value is null";
}

TEST_F(ComboFunctions, TheKeysReachTheComboThroughTheWindow) {
  ui::SetFocus(combo->hWnd());
  // 0x73 is the F4 key, which opens the list. Down then moves from the first row to the second and
  // Enter chooses it, hence value 2.
  ui::Key(0x73);
  ui::RunUntilIdle();
  ASSERT_TRUE(combo->bIsDroppedDown());
  ui::Key(ui::VK_DOWN);
  ui::Key(ui::VK_RETURN);
  ui::RunUntilIdle();
  EXPECT_FALSE(combo->bIsDroppedDown());
  EXPECT_EQ(Value(), 2);
}

// The input history is one text with a line for each entry, newest first, and its entries are also
// the first rows of the list. The steps follow both forms together: a new text, a completed one, a
// second new one, then an old one typed again.
TEST_F(ComboFunctions, ATextLeftInTheFieldJoinsTheInputHistoryAndComesBackWithTheWindow) {
  auto* typed = dynamic_cast<CComboBox*>(window->pFindField(u"CMB_Typed"));
  ASSERT_NE(typed, nullptr);
  TypeAndLeave(typed, u"Nice");
  using Texts = std::vector<std::u16string>;
  EXPECT_EQ(Rows(typed), (Texts{u"Nice", u"Paris", u"Lyon"})) << "the new text is the first row";
  EXPECT_EQ(typed->pszInputHistory, u"Nice");
  EXPECT_EQ(typed->bInputHistoryChanged, 1);
  // "Pa" is completed to the described row "Paris". Because that row is already in the list, the
  // history stays as it was.
  TypeAndLeave(typed, u"Pa");
  EXPECT_EQ(typed->EditText(), u"Paris") << "completed";
  EXPECT_EQ(typed->pszInputHistory, u"Nice") << "a listed row adds no line";
  TypeAndLeave(typed, u"Nantes");
  EXPECT_EQ(typed->pszInputHistory, u"Nantes\nNice");
  // Reset by hand, so that the check after the next leaving shows whether that leaving set it
  // again.
  typed->bInputHistoryChanged = 0;
  TypeAndLeave(typed, u"Nice");
  EXPECT_EQ(typed->pszInputHistory, u"Nice\nNantes") << "typed again: moved to the top";
  EXPECT_EQ(typed->bInputHistoryChanged, 1) << "the new order is saved";
  EXPECT_EQ(Rows(typed), (Texts{u"Nice", u"Nantes", u"Paris", u"Lyon"}));
  // A key in the store is made of the window's name, a backslash, the field's name, a bar and the
  // name of the setting.
  EXPECT_EQ(store.values[u"WIN_Main\\CMB_Typed|ListeHistoriqueSaisie"], u"Nice\nNantes") << "as last written";
  typed->bInputHistoryChanged = 0;
  TypeAndLeave(typed, u"Nice");
  EXPECT_EQ(typed->bInputHistoryChanged, 0) << "already on top: nothing to save";
  // The same window opened again loads the saved history as its first rows.
  window->DestroyOwnWindow();
  // The new window has its own field objects, so the combo is looked up again there and typed is
  // not used any more.
  CWindow* again = OpenWindow();
  auto* reopened = dynamic_cast<CComboBox*>(again->pFindField(u"CMB_Typed"));
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->pszInputHistory, u"Nice\nNantes") << "as last written";
  EXPECT_EQ(Rows(reopened), (Texts{u"Nice", u"Nantes", u"Paris", u"Lyon"}));
}

// The rows the program deletes take the input history with them for good:
// the window's closing writes the emptied history, so the next opening
// brings none of its rows back.
TEST_F(ComboFunctions, DeletingAllRowsEmptiesTheSavedInputHistoryAtTheClosing) {
  auto* typed = dynamic_cast<CComboBox*>(window->pFindField(u"CMB_Typed"));
  ASSERT_NE(typed, nullptr);
  TypeAndLeave(typed, u"Nice");
  ASSERT_EQ(store.values[u"WIN_Main\\CMB_Typed|ListeHistoriqueSaisie"], u"Nice");
  // The deletion reaches the history as well as the list: the combo's history text is empty at
  // once, before the window closes.
  Call(kListDeleteAll, 0, {u"CMB_Typed"});
  EXPECT_EQ(typed->pszInputHistory, u"");
  window->DestroyOwnWindow();
  EXPECT_EQ(store.values[u"WIN_Main\\CMB_Typed|ListeHistoriqueSaisie"], u"");
  CWindow* again = OpenWindow();
  auto* reopened = dynamic_cast<CComboBox*>(again->pFindField(u"CMB_Typed"));
  ASSERT_NE(reopened, nullptr);
  using Texts = std::vector<std::u16string>;
  EXPECT_EQ(Rows(reopened), (Texts{u"Paris", u"Lyon"})) << "the described rows only";
}

// A typed text that matches no row runs event 175 as the field is left;
// an event that asks for the focus keeps the field (the text joins no
// history), and the field is left once nothing asks.
TEST_F(ComboFunctions, AnUnlistedTextsEventThatAsksForTheFocusKeepsTheField) {
  // A lambda without captures can still use a static variable, which is why the combo is held in
  // one. It is assigned in a separate statement because a static's initializer runs only once per
  // process, while the test may run several times with a new window each time.
  static CComboBox* stay = nullptr;
  stay = dynamic_cast<CComboBox*>(window->pFindField(u"CMB_Typed"));
  ASSERT_NE(stay, nullptr);
  window->pCodeContext = &context;
  context.coded = {CComboBox::kEventLeftUnlisted};
  context.code = [](FakeContext*, uint32_t event) {
    if (event == CComboBox::kEventLeftUnlisted) RequestFocus(stay, 1);
  };
  ASSERT_TRUE(stay->bTakeFocus(CField::kReasonUser, nullptr));
  ui::SetFocus(stay->hNativeEdit());
  ui::SendMessage(stay->hNativeEdit(), ui::EM_SETSEL, 0, -1);
  ui::TypeText(u"Nice");
  ui::RunUntilIdle();
  // Cleared so that the count below covers this one attempt to leave and not the events of taking
  // the focus and typing.
  context.events.clear();
  // Moving the focus runs the event, whose code asks for the focus back, so the move is refused
  // and reports false.
  EXPECT_FALSE(combo->bTakeFocus(CField::kReasonUser, nullptr));
  EXPECT_EQ(std::count(context.events.begin(), context.events.end(), CComboBox::kEventLeftUnlisted), 1);
  EXPECT_EQ(stay->pszInputHistory, u"") << "the field was not left";
  FocusRequest asked;
  TakePendingFocusRequest(&asked);
  EXPECT_EQ(asked.object, stay) << "the request stays pending";
  // With the code gone nothing asks for the focus: the same move now succeeds and the text joins
  // the history.
  context.code = nullptr;
  EXPECT_TRUE(combo->bTakeFocus(CField::kReasonUser, nullptr));
  EXPECT_EQ(stay->pszInputHistory, u"Nice");
}

TEST_F(ComboFunctions, TheDropDownAndTheChoicesRunTheirEvents) {
  window->pCodeContext = &context;
  using Events = std::vector<uint32_t>;
  // Runs an action, lets the queue empty, and returns just the four events of interest in their
  // order: 116 before an opening, 117 after a closing, 33 for a changed selection and 17 for a
  // changed text or, on the window, a field that took the focus. Others are filtered out so that
  // they do not disturb the comparison.
  const auto run = [&](auto&& action) {
    context.events.clear();
    action();
    ui::RunUntilIdle();
    Events seen;
    for (uint32_t event : context.events)
      if (event == 17 || event == 33 || event == 116 || event == 117) seen.push_back(event);
    return seen;
  };
  ui::SetFocus(combo->hWnd());
  EXPECT_EQ(run([] { ui::Key(0x73); }), (Events{116})) << "before the opening";
  CListBox* list = combo->pListPart();
  // Two row heights and two pixels down lies just inside the third row, index 2, so the tap gives
  // value 3.
  ui::Point row{4, list->nGetRowHeight() * 2 + 2};
  ui::ClientToScreen(list->hWnd(), &row);
  EXPECT_EQ(run([&] { ui::Tap(row); }), (Events{117, 33})) << "a tap on a row closes, then the selection changed";
  EXPECT_EQ(Value(), 3);
  EXPECT_EQ(run([] { ui::Key(0x73); ui::Key(ui::VK_ESCAPE); }), (Events{116, 117})) << "Escape closes with the event";
  // Opened by the program, the list runs no event 116; opened by the user's F4 above, it does.
  EXPECT_EQ(run([&] { combo->bOpenDropDown(CComboBox::kOpenByProgram); }), Events{}) << "the program opens quietly";
  EXPECT_EQ(run([&] { window->pFindField(u"CMB_Typed")->bTakeFocus(CField::kReasonUser, nullptr); }), Events{17})
      << "the focus leaving closes without the event (17 is the window's: a field took the focus)";
  EXPECT_FALSE(combo->bIsDroppedDown());
  auto* typed = dynamic_cast<CComboBox*>(window->pFindField(u"CMB_Typed"));
  // The focus moves outside run, whose first step clears the events, so the 17 expected next comes
  // from the typing alone.
  ui::SetFocus(typed->hNativeEdit());
  EXPECT_EQ(run([] { ui::TypeText(u"L"); }), (Events{17})) << "the typed text changed";
}

// Each line of the table pairs a setter and a getter of the combo with a function that asks the
// list part directly. That third view proves the value was stored on the list and not merely kept
// by the combo, which could satisfy its own getter.
TEST_F(ComboFunctions, TheListPartsPropertiesAreReadAndWrittenOnTheListPart) {
  CListBox* list = combo->pListPart();
  CTypedValue stored;
  combo->GetProperty96(&stored);
  const char16_t* text = nullptr;
  ASSERT_EQ(stored.nGetTextW(&text), 0);
  EXPECT_EQ(std::u16string(text), u"Paris") << "the selected row's own value in a list without stored item";
  const struct {
    const char* what;
    ILanguageObject* (CComboBox::*write)(CTypedValue*) noexcept;
    ILanguageObject* (CComboBox::*read)(CTypedValue*) noexcept;
    int32_t value;
    int32_t (*onList)(CListBox*);
  } rows[] = {
      {"row height", &CComboBox::SetProperty81, &CComboBox::GetProperty81, 20,
       [](CListBox* l) { return l->nGetRowHeight(); }},
      {"rows of the program", &CComboBox::SetProperty58, &CComboBox::GetProperty58, 1,
       [](CListBox* l) { return l->fillMode == CListBox::kFillByProgram ? 1 : 0; }},
      {"sort options", &CComboBox::SetProperty154, &CComboBox::GetProperty154, 3,
       [](CListBox* l) { return l->nGetSortOptions(); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    CTypedValue value;
    value.SetInt32(row.value);
    (combo->*row.write)(&value);
    EXPECT_EQ(row.onList(list), row.value);
    CTypedValue read;
    (combo->*row.read)(&read);
    int32_t number = -99;
    read.nGetInt32(&number);
    EXPECT_EQ(number, row.value);
  }
}

TEST_F(ComboFunctions, ASavedDropDownSizeIsTakenOnlyWhenBothNumbersAreAboveZero) {
  const std::u16string key = u"WIN_Main\\CMB_City|";
  // The accepted cases include the smallest possible size, "1,1". The refused ones have a zero, a
  // negative number, no second number, or a text where a number belongs; in each the whole size is
  // refused, not just the bad half.
  const struct {
    const char16_t* saved;
    bool taken;
  } rows[] = {{u"150,80", true}, {u"1,1", true}, {u"0,120", false}, {u"150,0", false},
              {u"150", false},   {u"x,80", false}, {u"-5,80", false}, {u"150,", false}};
  // A field without identity: the checksum alone makes the state valid.
  combo->byFlags2 |= CField::kFlag2NoIdentity;
  for (const auto& row : rows) {
    // Copies each UTF-16 unit into a char, which is enough because these texts are plain ASCII.
    SCOPED_TRACE(std::string(row.saved, row.saved + std::char_traits<char16_t>::length(row.saved)));
    // Cleared before each case, since a size taken in the case before would otherwise make a
    // refused one look accepted.
    combo->bDropSizeSet = 0;
    // The saved state counts only with a checksum that matches the field's, so a right one is
    // stored here and the size text alone decides the outcome.
    store.values[key + u"Checksum"] = combo->GetChecksumText();
    store.values[key + u"TailleDD"] = row.saved;
    combo->RestoreState();
    EXPECT_EQ(combo->bDropSizeSet, row.taken ? 1 : 0);
  }
  combo->bDropSizeSet = 0;
  // The size is now a good one and only the checksum is wrong, so the refusal can come from
  // nothing else. Storing the right checksum afterwards makes the same size count.
  store.values[key + u"TailleDD"] = u"150,80";
  store.values[key + u"Checksum"] = u"1";
  combo->RestoreState();
  EXPECT_EQ(combo->bDropSizeSet, 0) << "a checksum of another field's geometry";
  store.values[key + u"Checksum"] = combo->GetChecksumText();
  combo->RestoreState();
  EXPECT_EQ(combo->nDropWidth, 150);
  EXPECT_EQ(combo->nDropHeight, 80);
  ui::SetFocus(combo->hWnd());
  ui::Key(0x73);
  ui::RunUntilIdle();
  ui::Rect drop{};
  ui::WindowRect(combo->hNativeList(), &drop);
  // 150 saved plus 2 for the frame makes 152; the height below has the same 2 added to its three
  // rows.
  EXPECT_EQ(drop.Width(), 152) << "the saved width, and the frame";
  EXPECT_EQ(drop.Height(), 3 * combo->pListPart()->nGetRowHeight() + 2) << "the saved height bounds the rows' height";
}

// The state of a context-menu command, -1 when the menu does not offer it.
int32_t MenuState(CField* field, uint32_t command) {
  // The menu is built afresh on each call, so the state describes the field as it is now. It is
  // destroyed here because the one who asks for it owns it. No menu at all gives the same -1 as a
  // menu without the command.
  const ui::Hmenu menu = pBuildContextMenu(field, 0);
  const int32_t state = menu ? ui::MenuItemState(menu, command, ui::MF_BYCOMMAND) : -1;
  if (menu) ui::DestroyMenu(menu);
  return state;
}

TEST_F(ComboFunctions, TheMenuSortsTheRowsAndTheSelectedRowGoesWithItsRow) {
  ASSERT_EQ(combo->DisplayedRowText(), u"Paris");
  const int32_t state = MenuState(combo, CComboBox::kCommandSort);
  // In -1 all bits are set, so the number is checked to be a real state before the grey bit is
  // read from it.
  ASSERT_GE(state, 0) << "offered for rows of the program";
  EXPECT_FALSE(state & ui::MF_GRAYED) << "Parme before Lyon: out of order";
  // The command goes to the combo's own window. "Paris" stays the row shown while it moves from
  // row 1 to row 2.
  ui::SendMessage(combo->hWnd(), ui::WM_COMMAND, CComboBox::kCommandSort, 0);
  using Texts = std::vector<std::u16string>;
  EXPECT_EQ(Rows(combo), (Texts{u"Lyon", u"Paris", u"Parme"}));
  EXPECT_EQ(combo->DisplayedRowText(), u"Paris");
  EXPECT_EQ(Value(), 2);
  EXPECT_TRUE(MenuState(combo, CComboBox::kCommandSort) & ui::MF_GRAYED) << "in order now";
  EXPECT_EQ(MenuState(combo, CComboBox::kCommandClearHistory), -1) << "a fixed combo keeps no input history";
}

// After the two texts the rows are Nantes, Nice, Paris, Lyon. Clearing takes the first two away
// and leaves the described ones, and the command turns from greyed to usable once there is
// something to clear.
TEST_F(ComboFunctions, ClearingTheInputHistoryTakesItsRowsAway) {
  auto* typed = dynamic_cast<CComboBox*>(window->pFindField(u"CMB_Typed"));
  ASSERT_NE(typed, nullptr);
  EXPECT_TRUE(MenuState(typed, CComboBox::kCommandClearHistory) & ui::MF_GRAYED) << "nothing to clear yet";
  TypeAndLeave(typed, u"Nice");
  TypeAndLeave(typed, u"Nantes");
  const int32_t state = MenuState(typed, CComboBox::kCommandClearHistory);
  ASSERT_GE(state, 0);
  EXPECT_FALSE(state & ui::MF_GRAYED);
  ui::SendMessage(typed->hWnd(), ui::WM_COMMAND, CComboBox::kCommandClearHistory, 0);
  using Texts = std::vector<std::u16string>;
  EXPECT_EQ(Rows(typed), (Texts{u"Paris", u"Lyon"}));
  EXPECT_EQ(typed->pszInputHistory, u"");
  EXPECT_EQ(store.values[u"WIN_Main\\CMB_Typed|ListeHistoriqueSaisie"], u"") << "the empty history is written";
}

TEST_F(ComboFunctions, TheUserSwitchesTheInputHistoryAndTheNextOpeningKeepsTheSwitch) {
  auto* typed = dynamic_cast<CComboBox*>(window->pFindField(u"CMB_Typed"));
  ASSERT_NE(typed, nullptr);
  const ui::Hmenu menu = pBuildContextMenu(typed, 0);
  ASSERT_NE(menu, 0u);
  // Searching by command also looks into sub-menus, so the item is found although it is not on the
  // top level.
  const int32_t state = ui::MenuItemState(menu, CComboBox::kCommandHistorySwitch, ui::MF_BYCOMMAND);
  ui::DestroyMenu(menu);
  ASSERT_GE(state, 0) << "in the settings sub-menu";
  EXPECT_TRUE(state & ui::MF_CHECKED) << "the description keeps an input history";
  ui::SendMessage(typed->hWnd(), ui::WM_COMMAND, CComboBox::kCommandHistorySwitch, 0);
  EXPECT_EQ(typed->bInputHistory, 0);
  // The switch is saved at once, not at the closing. The field has a key of its own for it, while
  // the window's key, which has no field name in it, lists the fields concerned.
  EXPECT_EQ(store.values[u"WIN_Main\\CMB_Typed|MemoriserHistoriqueSaisie"], u"0");
  EXPECT_EQ(store.values[u"WIN_Main|ListeMemoriserValeur"], u"CMB_Typed") << "the window lists the field";
  TypeAndLeave(typed, u"Nice");
  EXPECT_EQ(typed->pszInputHistory, u"") << "switched off: no history";
  // The description still has the history switched on, so the 0 found after the reopening can only
  // come from the store.
  window->DestroyOwnWindow();
  CWindow* again = OpenWindow();
  auto* reopened = dynamic_cast<CComboBox*>(again->pFindField(u"CMB_Typed"));
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->bInputHistory, 0) << "the saved switch wins over the description";
}

TEST_F(ComboFunctions, OnASmartphoneUpAndDownLeaveTheClosedComboAndRightOrEnterOpenIt) {
  platform::display::DeviceProfile profile = platform::display::DefaultDeviceProfile();
  // The window was already open under the default profile, so this also shows that the closed
  // combo looks at the profile when a key arrives and not just when it is created.
  profile.platform = platform::display::PlatformType::kSmartphone;
  platform::display::SetDeviceProfile(profile);
  // Puts the default profile back when the test ends, even when an assertion returns early.
  // Otherwise the tests that follow would run as on a Smartphone.
  struct Restore {
    ~Restore() { platform::display::SetDeviceProfile(platform::display::DefaultDeviceProfile()); }
  } restore;
  auto* typed = dynamic_cast<CComboBox*>(window->pFindField(u"CMB_Typed"));
  ASSERT_TRUE(combo->bTakeFocus(CField::kReasonUser, nullptr));
  ui::Key(ui::VK_DOWN);
  ui::RunUntilIdle();
  EXPECT_TRUE(typed->bOwnsWindow(ui::GetFocus())) << "Down: the next field";
  EXPECT_EQ(Value(), 1) << "the row stays";
  ui::Key(ui::VK_UP);
  ui::RunUntilIdle();
  EXPECT_EQ(ui::GetFocus(), combo->hWnd()) << "Up: back to the previous field";
  // Escape at the end of each round closes the list, so both keys are tried on a closed combo.
  for (uint32_t key : {ui::VK_RIGHT, ui::VK_RETURN}) {
    SCOPED_TRACE(key);
    ui::Key(key);
    ui::RunUntilIdle();
    EXPECT_TRUE(combo->bIsDroppedDown());
    ui::Key(ui::VK_ESCAPE);
    ui::RunUntilIdle();
    EXPECT_FALSE(combo->bIsDroppedDown());
  }
}

// The list kinds name themselves in the texts that speak of them: a
// function that wants a list box names the combo it was given.
TEST_F(ComboFunctions, TheListKindsNameThemselvesInErrorTexts) {
  struct Case {
    uint32_t kind;
    const char16_t* name;
  };
  // Types 14 and 70 share one name.
  for (const Case& c : {Case{7, u"list box"}, Case{14, u"combo box"}, Case{27, u"image list box"},
                        Case{70, u"combo box"}})
    EXPECT_EQ(KindNameOfType(c.kind), c.name) << c.kind;
  // The function with this element works on list boxes only. Given a combo, it builds its message
  // from the field's name and its kind's name, which is how the name reaches the user.
  Call(236, 0, {u"CMB_City", 1, 5, 5});
  EXPECT_EQ(caller.nErrorCode(), 10153u);
  EXPECT_EQ(caller.Message(), u"CMB_City (combo box) is not a list box.");
}

TEST_F(ComboFunctions, PropertiesTwoAndSixtyFiveTellTheComboKind) {
  CTypedValue kind;
  combo->GetProperty2(&kind);
  int32_t code = 0;
  kind.nGetInt32(&code);
  EXPECT_EQ(code, CComboBox::kFixedKindCode) << "not the type code 14";
  CTypedValue options;
  // Writing 0x40 alone makes the combo editable and leaves the completion off. Property 2 then
  // reports the other kind code, and reading property 65 back gives 0x40 set and 0x80 clear.
  options.SetInt32(0x40);
  combo->SetProperty65(&options);
  EXPECT_EQ(combo->bEditable, 1);
  EXPECT_EQ(combo->bAutoComplete, 0);
  combo->GetProperty2(&kind);
  kind.nGetInt32(&code);
  EXPECT_EQ(code, CComboBox::kEditableKindCode);
  CTypedValue read;
  combo->GetProperty65(&read);
  int32_t bits = 0;
  read.nGetInt32(&bits);
  EXPECT_EQ(bits & 0xC0, 0x40);
}

}  // namespace

namespace {

// Two fixed combos, the first keeping a selection history.
class ComboSelectionHistory : public ComboFunctions {
 protected:
  // The base class opens its own window first. It is destroyed before the next one opens because
  // both have the same name and so share their keys in the store.
  void SetUp() override {
    ComboFunctions::SetUp();
    window->DestroyOwnWindow();
    OpenRecent();
  }
  // Unlike OpenWindow, this sets the members again, so a test can go on with window, recent and
  // combo after a reopening. The recent combo has seven rows and a drop-down six rows high, which
  // matters for the size of its history.
  void OpenRecent() {
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.fieldList = ListOf({ComboRecord(u"CMB_Recent", u"Paris\r\nParme\r\nLyon\r\nNice\r\nBrest\r\nLille\r\nCaen", false,
                                         10, true),
                             ComboRecord(u"CMB_City", u"Paris\r\nLyon", false, 50)});
    window = Loaded(spec);
    ASSERT_TRUE(Open(window, false));
    pTheApplication()->SetCurrentWindow(window);
    ui::RunUntilIdle();
    recent = dynamic_cast<CComboBox*>(window->pFindField(u"CMB_Recent"));
    combo = dynamic_cast<CComboBox*>(window->pFindField(u"CMB_City"));
    ASSERT_NE(recent, nullptr);
    ASSERT_NE(combo, nullptr);
  }
  // A row chosen in the recent combo, then the focus moved away.
  void ChooseAndLeave(int32_t row) {
    ASSERT_TRUE(recent->bTakeFocus(CField::kReasonUser, nullptr));
    // The row counts from 0. Choosing it here does not end the step: the focus leaving the combo
    // is part of it, because that is when the row joins the band.
    recent->SelectRow(row);
    ASSERT_TRUE(combo->bTakeFocus(CField::kReasonUser, nullptr));
    ui::RunUntilIdle();
  }
  // Returns a reference into the store, so a test can also write a saved history through it.
  // Asking for a key that is not there adds it with an empty text.
  std::u16string& Saved() { return store.values[u"WIN_Main\\CMB_Recent|ListeHistoriqueSelection"]; }
  CComboBox* recent = nullptr;
};

using Entries = std::vector<int32_t>;

TEST_F(ComboSelectionHistory, ChosenRowsJoinTheBandNewestFirstAndComeBackWithTheWindow) {
  ASSERT_TRUE(recent->bSelectionHistoryEnabled());
  EXPECT_FALSE(combo->bSelectionHistoryEnabled()) << "switched off in its description";
  EXPECT_TRUE(MenuState(recent, CComboBox::kCommandClearSelectionHistory) & ui::MF_GRAYED) << "nothing to clear yet";
  EXPECT_EQ(MenuState(combo, CComboBox::kCommandClearSelectionHistory), -1);
  // Worked through with a limit of four: 2, 4, 2 give the band 2, 4; 1 and 5 make it 5, 1, 2, 4; 6
  // pushes 4 out; 3 pushes 2 out and leaves 3, 6, 5, 1. Row 2, chosen twice, moved to the front
  // instead of being listed twice.
  for (int32_t row : {2, 4, 2, 1, 5, 6, 3}) ChooseAndLeave(row);
  CListBox* list = recent->pListPart();
  EXPECT_EQ(list->HistoryBandRows(), (Entries{3, 6, 5, 1})) << "six page rows keep four entries, each once";
  // Saved as the rows' texts and not their numbers: index 3 is Nice, 6 Caen, 5 Lille and 1 Parme.
  // An entry can thus be found again when the rows have changed.
  EXPECT_EQ(Saved(), u"Nice\nCaen\nLille\nParme");
  const int32_t state = MenuState(recent, CComboBox::kCommandClearSelectionHistory);
  ASSERT_GE(state, 0);
  EXPECT_FALSE(state & ui::MF_GRAYED);
  window->DestroyOwnWindow();
  EXPECT_EQ(Saved(), u"Nice\nCaen\nLille\nParme") << "the closing writes the history as it is";
  // A saved line whose row is gone is left out and the history written again.
  Saved() = u"Gone\nLyon\nNice";
  // "Gone" matches no row and is dropped; Lyon and Nice are found at indexes 2 and 3. The dropped
  // line is also why the history counts as changed right after loading.
  OpenRecent();
  EXPECT_EQ(recent->pListPart()->HistoryBandRows(), (Entries{2, 3}));
  EXPECT_EQ(recent->bSelectionHistoryChanged, 1);
  EXPECT_EQ(recent->nSelectedRow, 0) << "loading the band keeps the combo's row";
  ASSERT_TRUE(recent->bTakeFocus(CField::kReasonUser, nullptr));
  ui::SendMessage(recent->hWnd(), ui::WM_COMMAND, CComboBox::kCommandClearSelectionHistory, 0);
  EXPECT_TRUE(recent->pListPart()->HistoryBandRows().empty());
  EXPECT_EQ(Saved(), u"") << "the empty history is written";
}

// A row chosen by keys in the closed combo joins the band when the list
// opens, which then shows its top.
TEST_F(ComboSelectionHistory, OpeningTheListAddsTheSelectedRowToTheBand) {
  ASSERT_TRUE(recent->bTakeFocus(CField::kReasonUser, nullptr));
  ui::RunUntilIdle();
  // Three Downs take the closed combo from index 0 to 3, "Nice". The band is still empty then:
  // moving through the rows does not fill it, the opening below does.
  for (int i = 0; i < 3; ++i) {
    ui::Key(ui::VK_DOWN);
    ui::RunUntilIdle();
  }
  ASSERT_EQ(recent->nSelectedRow, 3);
  CListBox* list = recent->pListPart();
  ASSERT_TRUE(list->HistoryBandRows().empty());
  ui::Key(0x73);
  ui::RunUntilIdle();
  ASSERT_TRUE(recent->bIsDroppedDown());
  EXPECT_EQ(list->HistoryBandRows(), (Entries{3}));
  EXPECT_EQ(list->nFirstVisibleRow(), 0);
  EXPECT_EQ(Saved(), u"Nice");
}

TEST_F(ComboSelectionHistory, TheLimitFollowsTheDropDownsPageRows) {
  // The figures follow one rule: two rows fewer than the page shows, but at least 1 and at most 8.
  // Six rows keep 4, three keep 1, two would give 0 and are raised to 1, and fourteen would give
  // 12 and are cut to 8.
  const struct {
    int32_t pageRows, kept;
  } rows[] = {{1, 1}, {2, 1}, {3, 1}, {4, 2}, {6, 4}, {10, 8}, {14, 8}};
  CListBox* list = recent->pListPart();
  // Thirteen more make twenty rows, above the largest page of fourteen, so a short list cannot be
  // what sets the limit.
  for (int i = 0; i < 13; ++i) list->nAddRowText(u"More");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pageRows);
    list->nDescHeight = row.pageRows * list->nGetRowHeight();
    EXPECT_EQ(recent->nSelectionHistoryLimit(), row.kept);
  }
}

}  // namespace

namespace {

// Sorted by its property, the combo goes on showing the row it showed.
TEST_F(ComboFunctions, SortingByThePropertyKeepsTheShownRow) {
  using Texts = std::vector<std::u16string>;
  // Selects "Paris" at index 0. The sort puts "Lyon" before it, so the index becomes 1 and the
  // value 2 while the text shown stays.
  Call(kListSelect, 0, {u"CMB_City", 1});
  ASSERT_EQ(combo->DisplayedRowText(), u"Paris");
  CTypedValue on;
  on.SetBoolean(true);
  combo->SetProperty68(&on);
  EXPECT_EQ(Rows(combo), (Texts{u"Lyon", u"Paris", u"Parme"}));
  EXPECT_EQ(combo->nSelectedRow, 1);
  EXPECT_EQ(combo->DisplayedRowText(), u"Paris");
  EXPECT_EQ(Value(), 2);
}

TEST_F(ComboFunctions, InPopupWindowModeMovingOrSwappingRowsLeavesThemInPlace) {
  using Texts = std::vector<std::u16string>;
  // A name here puts the combo into popup-window mode, where moving (syntax 0) and swapping
  // (syntax 1) both leave the rows as they are.
  combo->pszPopupWindow = u"WIN_PICK";
  Call(357, 0, {u"CMB_City", 3, 1});
  Call(357, 1, {u"CMB_City", 1, 3, int32_t(0x80000000)});
  EXPECT_EQ(Rows(combo), (Texts{u"Paris", u"Parme", u"Lyon"}));
  // With the name cleared, the same swap works: Paris and Lyon change places, and the selection
  // goes from index 0 to 2 along with Paris.
  combo->pszPopupWindow.clear();
  Call(kListSelect, 0, {u"CMB_City", 1});
  Call(357, 1, {u"CMB_City", 1, 3, int32_t(0x80000000)});
  EXPECT_EQ(Rows(combo), (Texts{u"Lyon", u"Parme", u"Paris"}));
  EXPECT_EQ(combo->nSelectedRow, 2) << "the selected row follows the swap";
  EXPECT_EQ(combo->DisplayedRowText(), u"Paris");
}

TEST_F(ComboFunctions, SelectingByValueFindsTheRowOrAddsTheValueAsARow) {
  CTypedValue none;
  // Tried before the others, so the combo still has its three described rows and the refusal adds
  // none, as the count of 3 in the first case confirms.
  EXPECT_FALSE(combo->bSelectRowByValue(none)) << "a value without type";
  // "Nantes" matches no row, so it is added at the end as index 3 and the count rises to 4. It
  // comes last because it changes the count the other cases rely on.
  const struct {
    const char16_t* value;
    int32_t row, count;
  } rows[] = {{u"Lyon", 2, 3}, {u"Parme", 1, 3}, {u"Nantes", 3, 4}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.value, row.value + std::char_traits<char16_t>::length(row.value)));
    CTypedValue value;
    value.SetString(row.value);
    EXPECT_TRUE(combo->bSelectRowByValue(value));
    EXPECT_EQ(combo->nSelectedRow, row.row);
    EXPECT_EQ(combo->pListPart()->nGetRowCount(), row.count);
    EXPECT_EQ(combo->DisplayedRowText(), row.value);
  }
}

TEST_F(ComboFunctions, ARowWithAnEmbeddedKeyMarksTheRowsAsKeyedUntilAllGo) {
  EXPECT_EQ(combo->bRowsHaveKeys, 0);
  combo->nAddRow(u"Nice", 0);
  EXPECT_EQ(combo->bRowsHaveKeys, 0);
  // The key is the "76" between the two marks, each an escape character followed by K. K is not a
  // hexadecimal digit, so the \x1b before it ends where it should.
  combo->nAddRow(u"Rouen\x1bK76\x1bK", 0);
  EXPECT_EQ(combo->bRowsHaveKeys, 1);
  // Deleting all rows is what takes the mark away. The flag speaks for the rows as a whole and not
  // for a single one.
  combo->DeleteAllRows();
  EXPECT_EQ(combo->bRowsHaveKeys, 0);
  combo->ModifyRow(0, u"Caen\x1bK14\x1bK");
  EXPECT_EQ(combo->bRowsHaveKeys, 1) << "a modified row's text is looked at too";
}

TEST_F(ComboFunctions, InsertingBeforeTheSelectedRowKeepsTheSameRowSelected) {
  Call(kListSelect, 0, {u"CMB_City", 2});
  // InsertRow counts from 0, unlike the language's function. "Parme" is at index 1 after the
  // selection of row 2, and one row put in at the top makes it index 2.
  combo->InsertRow(u"Agen", 0);
  EXPECT_EQ(combo->nSelectedRow, 2);
  EXPECT_EQ(combo->DisplayedRowText(), u"Parme");
  // Index 3 lies behind the selected index 2, so nothing has to be shifted.
  combo->InsertRow(u"Vannes", 3);
  EXPECT_EQ(combo->nSelectedRow, 2) << "a row after it changes nothing";
}

TEST_F(ComboFunctions, PushingTheComboCancelsAnOpeningUnderWay) {
  // Cleared first, so that the two checks can tell the call that cancels from the one that does
  // not.
  combo->bOpenCancelled = 0;
  // 2 has bit 0 clear, so it counts as not pushed and cancels nothing; 1 has it set and does both.
  combo->SetPushedState(2);
  EXPECT_EQ(combo->bPushedState, 0) << "only bit 0 counts";
  EXPECT_EQ(combo->bOpenCancelled, 0);
  combo->SetPushedState(1);
  EXPECT_EQ(combo->bPushedState, 1);
  EXPECT_EQ(combo->bOpenCancelled, 1);
}

TEST_F(ComboFunctions, TheFullScreenDropDownNeedsASmartphoneItsOptionAndNoPopupWindow) {
  struct Restore {
    ~Restore() { platform::display::SetDeviceProfile(platform::display::DefaultDeviceProfile()); }
  } restore;
  // The first case meets all three conditions. Each of the others breaks exactly one, so a
  // condition that was not looked at would show up in its own line.
  const struct {
    bool smartphone;
    int32_t option;
    const char16_t* popup;
    bool expected;
  } rows[] = {{true, 1, u"", true}, {true, 0, u"", false}, {true, 1, u"WIN_PICK", false}, {false, 1, u"", false}};
  for (const auto& row : rows) {
    platform::display::DeviceProfile profile = platform::display::DefaultDeviceProfile();
    if (row.smartphone) profile.platform = platform::display::PlatformType::kSmartphone;
    platform::display::SetDeviceProfile(profile);
    combo->bFullScreenDrop = row.option;
    combo->pszPopupWindow = row.popup;
    EXPECT_EQ(combo->bUseFullScreenDrop(), row.expected);
  }
}

}  // namespace

namespace {

// The window's closing saves each field's state: the drop-down's size only
// once it changed and while the window's flags let it.
TEST_F(ComboFunctions, TheClosingWindowSavesTheDropDownSizeOnlyOnceItChanged) {
  const std::u16string key = u"WIN_Main\\CMB_City|TailleDD";
  // The size is written straight into the list part, and the saved text "140,70" is made from
  // these two numbers as width, then height.
  combo->pListPart()->nWidth = 140, combo->pListPart()->nHeight = 70;
  combo->SaveClosingState(0);
  EXPECT_EQ(store.values.count(key), 0u) << "the size never changed";
  // Set once and not again: the refused savings that follow leave it on, and the last one still
  // finds it.
  combo->bDropSizeChanged = 1;
  // The argument carries the window's flags. With 1 the size is left out although it has changed.
  combo->SaveClosingState(1);
  EXPECT_EQ(store.values.count(key), 0u) << "the window's flags keep it";
  combo->bKeepDropSize = 0;
  combo->SaveClosingState(0);
  EXPECT_EQ(store.values.count(key), 0u) << "the size is not kept";
  combo->bKeepDropSize = 1;
  // The last case goes through the window instead of calling the combo directly, so it also shows
  // that the closing passes the call on to its fields.
  window->AnnounceClosing();
  EXPECT_EQ(store.values[key], u"140,70");
}

}  // namespace

namespace {

// The getter is passed as a member pointer, so one helper reads any number property of the combo.
// A result of -99 means that no number came out.
int32_t IntRead(CComboBox* box, ILanguageObject* (CComboBox::*read)(CTypedValue*) noexcept) {
  CTypedValue value;
  (box->*read)(&value);
  int32_t number = -99;
  value.nGetInt32(&number);
  return number;
}

// The class is a parameter because the object and the getter must agree on it: tests read through
// the combo, through its edit part as CEdit, and through CField for a property taken from there.
template <class Field>
std::u16string TextRead(Field* box, ILanguageObject* (Field::*read)(CTypedValue*) noexcept) {
  CTypedValue value;
  // Filled with a number first, so that a getter which leaves the value untouched cannot pass for
  // one that returned an empty text.
  value.SetInt32(-99);
  (box->*read)(&value);
  const char16_t* text = nullptr;
  return value.nGetTextW(&text) == 0 && text ? text : u"<no text>";
}

TEST_F(ComboFunctions, TheEditPartsPropertiesGoToTheEditPartOfAnEditableComboOnly) {
  auto* typed = dynamic_cast<CComboBox*>(window->pFindField(u"CMB_Typed"));
  ASSERT_NE(typed, nullptr);
  ASSERT_NE(typed->pEdit, nullptr);
  CTypedValue hint, mode, length, menu;
  hint.SetString(u"A city");
  mode.SetInt32(3);
  length.SetInt32(12);
  menu.SetString(u"<NO CONTEXT MENU>");
  // Both combos get the same four values. The editable one hands them to its edit part; the fixed
  // one has no such part and keeps just the context menu, which is a property of the combo itself.
  for (CComboBox* box : {typed, combo}) {
    box->SetProperty153(&hint);
    box->SetProperty139(&mode);
    box->SetProperty17(&length);
    box->SetProperty6(&menu);
  }
  EXPECT_EQ(TextRead(typed, &CComboBox::GetProperty153), u"A city");
  EXPECT_EQ(TextRead<CEdit>(typed->pEdit, &CEdit::GetProperty153), u"A city") << "kept by the edit part";
  EXPECT_EQ(IntRead(typed, &CComboBox::GetProperty139), 3);
  EXPECT_EQ(IntRead(typed, &CComboBox::GetProperty17), 12);
  EXPECT_EQ(TextRead<CField>(typed->pEdit, &CField::GetProperty6), u"<NO CONTEXT MENU>");
  EXPECT_EQ(TextRead<CField>(typed, &CField::GetProperty6), u"<NO CONTEXT MENU>");

  EXPECT_EQ(combo->pEdit, nullptr) << "a fixed combo in a window makes no edit part for them";
  EXPECT_EQ(TextRead<CField>(combo, &CField::GetProperty6), u"<NO CONTEXT MENU>") << "the combo's own";
  // What a fixed combo answers without an edit part: 0 for the length and the two ends of the
  // selection, but -1 for the input mode. The texts read after this table are empty.
  const struct {
    const char* what;
    ILanguageObject* (CComboBox::*read)(CTypedValue*) noexcept;
    int32_t number;
  } numbers[] = {{"length", &CComboBox::GetProperty17, 0}, {"selection end", &CComboBox::GetProperty23, 0},
                 {"selection start", &CComboBox::GetProperty28, 0}, {"input mode", &CComboBox::GetProperty139, -1}};
  for (const auto& row : numbers) EXPECT_EQ(IntRead(combo, row.read), row.number) << row.what;
  for (auto read : {&CComboBox::GetProperty16, &CComboBox::GetProperty153, &CComboBox::GetProperty160,
                    &CComboBox::GetProperty107})
    EXPECT_EQ(TextRead<CComboBox>(combo, read), u"");
  EXPECT_EQ(IntRead(combo, &CComboBox::GetProperty109), 0) << "no images";
}

TEST_F(ComboFunctions, TheSelectionPropertiesWorkOnTheTypedText) {
  auto* typed = dynamic_cast<CComboBox*>(window->pFindField(u"CMB_Typed"));
  ASSERT_NE(typed, nullptr);
  typed->SetEditText(u"Paris");
  CTypedValue start, end, replaced;
  // Start counts from 1 and end is the place after the last character: from 2 to 4 in "Paris" is
  // "ar". Putting "XY" there gives "PXYis".
  start.SetInt32(2);
  end.SetInt32(4);
  typed->SetProperty28(&start);
  typed->SetProperty23(&end);
  EXPECT_EQ(IntRead(typed, &CComboBox::GetProperty28), 2);
  EXPECT_EQ(IntRead(typed, &CComboBox::GetProperty23), 4);
  EXPECT_EQ(TextRead(typed, &CComboBox::GetProperty160), u"ar");
  replaced.SetString(u"XY");
  typed->SetProperty160(&replaced);
  EXPECT_EQ(typed->EditText(), u"PXYis");
  // Writing again leaves nothing selected, so the selected text reads as empty and not as what was
  // just put in.
  typed->SetProperty160(&replaced);
  EXPECT_EQ(TextRead(typed, &CComboBox::GetProperty160), u"") << "the caret after the text put in";
}

TEST_F(ComboFunctions, AFixedComboInNoWindowKeepsItsLengthOnAnEditPartMadeForIt) {
  IFieldWindowPart* part = nullptr;
  // The combo comes from its creation function and is never added to a window, so the test holds
  // its reference itself and gives it back at the end.
  ASSERT_EQ(CComboBox::CreateComboBox(&part), 0);
  auto* fixed = static_cast<CComboBox*>(part);
  fixed->bEditable = 0;
  CTypedValue length;
  length.SetInt32(8);
  fixed->SetProperty17(&length);
  // In a window the fixed combo made no edit part for this property. Outside of one it makes the
  // part, so the length 8 has a place to be kept and can be read back.
  ASSERT_NE(fixed->pEdit, nullptr);
  EXPECT_EQ(IntRead(fixed, &CComboBox::GetProperty17), 8);
  fixed->nReleaseReference();
}

}  // namespace
