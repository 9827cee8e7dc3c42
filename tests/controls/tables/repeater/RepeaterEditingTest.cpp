// A row of a repeater edited in place on an open window: the template's
// edit fields lie over the current item with its values, typing goes into
// the row, and Tab past the last field moves the edit to the next row that
// takes input or out of the repeater.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/component/LanguageCompanion.h"
#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/focus/FocusChange.h"
#include "controls/objectmodel/gate/LanguageProxy.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/functions/FieldReferences.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"
#include "platform/controls/Edit.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/tables/repeater/RepeaterFixture.h"
#include "tests/controls/windows/FormWindowFixture.h"
#include "tools/fixturekit/ComboDescriptionWriter.h"

namespace {

using namespace tablewindow;
using repeaterwindow::TemplateEdit;

constexpr int32_t kLength = 30;

// The template's edit fields count how often they are left and refuse
// while asked to.
struct SLeaves {
  int count = 0;
  bool refuse = false;
  CField* next = nullptr;  // the window's field to take the focus, when left
  CField* last = nullptr;  // the field left last
} leaves;

class CCountingEdit final : public CEdit {
 public:
  ILanguageObject* SetProperty73(CTypedValue* value) noexcept override {
    ++shownSets;
    return CEdit::SetProperty73(value);
  }
  int shownSets = 0;
  bool bLeaveHandler() noexcept override {
    ++leaves.count;
    if (pWindow) leaves.next = pWindow->pFocusTarget;
    leaves.last = this;
    return !leaves.refuse && CEdit::bLeaveHandler();
  }
};

class RepeaterEditing : public TableWindow {
 protected:
  void SetUp() override {
    TableWindow::SetUp();
    leaves = {};
    SetKindCreator(CEdit::kControlType, nCreateFieldOfKind<CCountingEdit>);
    fixture::WindowSpec spec = BasicWindow(7128);
    const Bytes templateList = ListOf(TemplateFields());
    spec.fieldList = ListOf({repeaterwindow::RepeaterRecord({}, templateList, 200, 120), EditRecord(u"EDT_AFTER", 1, 130, 0, 0, 30)});
    CWindow* window = Loaded(spec);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->CreateSystemWindow(false) && window->RunInitCode(nullptr));
    repeater = dynamic_cast<CRepeater*>(window->pFindField(u"REP1"));
    ASSERT_NE(repeater, nullptr);
    name = repeater->pFindTemplateField(u"EDT_NOM");
    city = repeater->pFindTemplateField(u"EDT_VILLE");
    ASSERT_TRUE(name && city);
    for (const char16_t* row : {u"Dupont\tParis", u"Martin\tLyon", u"Bernard\tNantes"}) repeater->nAddRowText(row);
    window->RunOpening();
    ui::RunUntilIdle();
  }
  void TearDown() override {
    TableWindow::TearDown();
    InstallEditKind();
  }
  virtual std::vector<Bytes> TemplateFields() {
    return {TemplateEdit(u"EDT_NOM", 0, 4), TemplateEdit(u"EDT_VILLE", 1, 100)};
  }
  static std::u16string ValueOf(CField* field) {
    CTypedValue value;
    field->GetProperty1(&value);
    return CTableColumn::TextOf(value);
  }
  // The template field's window corner in the repeater's client area.
  ui::Point Corner(CField* field) {
    ui::Rect rect{};
    ui::WindowRect(field->hWnd(), &rect);
    ui::Point corner{rect.left, rect.top};
    ui::ScreenToClient(repeater->hWnd(), &corner);
    return corner;
  }
  // The top of the name field's window over the item whose top is given: its
  // frame's top at the described y, its window inside the frame as in any
  // window.
  int32_t NameTop(int32_t itemTop) {
    const ui::Rect outer{4, 4, 94, 26};
    return itemTop + name->ClientRectOf(outer).top;
  }
  // A press and release inside a live field's window.
  static void PressLiveField(CField* field) {
    ui::SendMessage(field->hWnd(), ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, ui::MakeLParam(5, 5));
    ui::SendMessage(field->hWnd(), ui::WM_LBUTTONUP, 0, ui::MakeLParam(5, 5));
  }
  // A press and release through the display amid a field's window.
  static void TapAmid(CField* field) {
    ui::Rect client{};
    ui::ClientRect(field->hWnd(), &client);
    ui::Point point{client.right / 2, client.bottom / 2};
    ui::ClientToScreen(field->hWnd(), &point);
    ui::Tap(point);
  }
  ui::Point Screen(int32_t x, int32_t y) {
    ui::Point point{x, y};
    ui::ClientToScreen(repeater->hWnd(), &point);
    return point;
  }
  CRepeater* repeater = nullptr;
  CField* name = nullptr;
  CField* city = nullptr;
};

TEST_F(RepeaterEditing, EveryInputFieldKeepsItsValueInTheRows) {
  int32_t column = -1;
  ASSERT_NE(repeater->pFindLinkedColumn(name, 1, &column), nullptr) << "made with the window";
  EXPECT_EQ(repeater->CellText(column, 1), u"Martin");
  EXPECT_LT(Corner(name).x, 0) << "no row in edit: the template is parked";
}

TEST_F(RepeaterEditing, TheCurrentRowIsEditedThroughTheTemplate) {
  repeater->SetCurrentRow(1);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->editing, 1);
  EXPECT_EQ(repeater->shownRow, 1);
  EXPECT_EQ(Corner(name).x, 4);
  EXPECT_EQ(Corner(name).y, NameTop(kLength)) << "over the second item";
  EXPECT_EQ(ValueOf(name), u"Martin");
  EXPECT_EQ(ValueOf(city), u"Lyon");
  EXPECT_EQ(ui::GetFocus(), name->hWnd());
  ui::TypeText(u"X");
  ui::RunUntilIdle();
  EXPECT_NE(repeater->CellText(0, 1), u"Martin") << "typing goes into the row";
  EXPECT_EQ(repeater->CellText(0, 1), ValueOf(name));
  EXPECT_EQ(repeater->CellText(0, 0), u"Dupont");
}

TEST_F(RepeaterEditing, TypingInTheTemplateMarksTheRepeaterModified) {
  repeater->SetCurrentRow(1);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  ASSERT_FALSE(repeater->bIsModified());
  ui::TypeText(u"X");
  ui::RunUntilIdle();
  EXPECT_TRUE(repeater->bIsModified());
  EXPECT_TRUE(repeater->pWindow->bIsModified()) << "and its window";
}

// The add-row item after the rows: typing in it makes a row keeping the
// typed value; a change that leaves the new row empty takes it away again.
TEST_F(RepeaterEditing, TypingInTheAddRowItemMakesARow) {
  ASSERT_TRUE(repeater->bShowsAddRowPlaceholder());
  EXPECT_TRUE(repeater->bCanEdit(CTable::kByKey));
  EXPECT_EQ(repeater->nDisplayedRowCount(), 4);
  repeater->SetCurrentRow(3);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  EXPECT_EQ(Corner(name).y, NameTop(3 * kLength)) << "the fields lie over the add-row item";
  EXPECT_EQ(ValueOf(name), u"") << "and show it empty";
  ui::TypeText(u"Y");
  ui::RunUntilIdle();
  ASSERT_EQ(repeater->nGetRowCount(), 4);
  EXPECT_EQ(repeater->CellText(0, 3), u"Y");
  EXPECT_EQ(repeater->nDisplayedRowCount(), 5) << "a new add-row item";
  EXPECT_TRUE(repeater->bIsModified());
  repeater->SetCurrentRow(4);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  repeater->OnTemplateValueModified(name, 1);
  EXPECT_EQ(repeater->nGetRowCount(), 4) << "a change leaving the item empty makes no row";
  EXPECT_EQ(repeater->nDisplayedRowCount(), 5);
}

// The add-row item is an item of its own: it is hit, and a press on it
// edits it with the live fields over it.
TEST_F(RepeaterEditing, APressOnTheAddRowItemEditsIt) {
  ASSERT_TRUE(repeater->bShowsAddRowPlaceholder());
  EXPECT_EQ(repeater->nRowAtPoint(20, 3 * kLength + 10), 3);
  EXPECT_EQ(repeater->nRowAtPoint(20, 4 * kLength + 10), -1) << "nothing beyond it";
  ui::Tap(Screen(20, 3 * kLength + 10));
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->nCaretRow(), 3);
  EXPECT_EQ(repeater->editing, 1);
  EXPECT_EQ(ui::GetFocus(), name->hWnd());
  EXPECT_EQ(Corner(name).y, NameTop(3 * kLength)) << "the live fields lie over the item";
  EXPECT_EQ(ValueOf(name), u"");
  EXPECT_EQ(repeater->nGetRowCount(), 3) << "a press alone makes no row";
  ui::Tap(Screen(20, 10));
  ui::RunUntilIdle();
  ASSERT_EQ(repeater->nCaretRow(), 0);
  ui::Tap(Screen(20, 3 * kLength + 10));
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->nCaretRow(), 3) << "the edit moves on to the item";
  EXPECT_EQ(Corner(name).y, NameTop(3 * kLength));
  EXPECT_EQ(ValueOf(name), u"") << "not the row left";
}

// The repeater's action runs for a double click on an item, not on the
// add-row item.
TEST_F(RepeaterEditing, ADoubleClickOnTheAddRowItemRunsNoAction) {
  struct SActions final : IEventObserver {
    void OnEvent(uint32_t event) noexcept override { count += event == 18; }
    int count = 0;
  } actions;
  auto* window = dynamic_cast<CWindow*>(repeater->pWindow);
  CField* after = window ? window->pFindField(u"EDT_AFTER") : nullptr;
  ASSERT_NE(after, nullptr);
  after->pEventObserver = &actions;
  repeater->pszBaseText6 = u"EDT_AFTER";
  repeater->RunDoubleClickAction(20, 3 * kLength + 10);
  EXPECT_EQ(actions.count, 0) << "the add-row item";
  repeater->RunDoubleClickAction(20, kLength + 10);
  EXPECT_EQ(actions.count, 1) << "the second item";
  after->pEventObserver = nullptr;
}

// Select all in a repeater of several selected items makes the first item
// current.
TEST_F(RepeaterEditing, SelectAllMakesTheFirstItemCurrent) {
  repeater->multipleSelection = 1;
  repeater->SetCurrentRow(2);
  repeater->SelectAll();
  EXPECT_EQ(repeater->nCaretRow(), 0);
  for (int32_t row = 0; row < 3; ++row) EXPECT_TRUE(repeater->bIsRowSelected(row)) << row;
}

// The automatic menu opened over a point of an item: its captions ("!"
// before a disabled one). It copies the selection, the value of the field
// under the point and every item, and offers no cut nor column copy.
TEST_F(RepeaterEditing, TheMenuCopiesItemsAndTheValueUnderThePoint) {
  const auto menuAt = [this](int32_t x, int32_t y) {
    const ui::Point point = Screen(x, y);
    ui::SetCursorPosition(point.x, point.y);
    const ui::Hmenu menu = repeater->pGetAutoMenu();
    std::vector<std::u16string> items;
    for (int32_t i = 0; menu && i < ui::MenuItemCount(menu); ++i) {
      const bool disabled = ui::MenuItemState(menu, uint32_t(i), ui::MF_BYPOSITION) & ui::MF_GRAYED;
      items.push_back((disabled ? u"!" : u"") + ui::MenuItemText(menu, uint32_t(i), ui::MF_BYPOSITION));
    }
    if (menu) ui::DestroyMenu(menu);
    return items;
  };
  using Items = std::vector<std::u16string>;
  repeater->ClearSelectionMarks();
  EXPECT_EQ(menuAt(150, 3 * kLength + 10), (Items{u"!Copy the row", u"Copy the whole table"})) << "below the items";
  repeater->SetCurrentAndSelect(1);
  EXPECT_EQ(menuAt(110, kLength + 10), (Items{u"Copy the row", u"Copy \"Lyon\"", u"Copy the whole table"}));
  ASSERT_TRUE(repeater->bRunCommand(CTable::kCommandCopyCell));
  std::u16string copied;
  ASSERT_TRUE(ui::ClipboardText(repeater->hWnd(), &copied));
  EXPECT_EQ(copied, u"Lyon");
  repeater->SetItemsPerLine(2);
  EXPECT_EQ(menuAt(60, 10), (Items{u"Copy the item", u"Copy \"Dupont\"", u"Copy the whole table"}))
      << "two items a line";
  EXPECT_EQ(repeater->nGetRowCount(), 3);
}

// The copies take the template fields' values, not the attributes of
// their other properties, and rich text as plain text.
TEST_F(RepeaterEditing, TheCopiesTakeTheTemplatesValuesAsPlainText) {
  ASSERT_NE(repeater->pCreateAttribute(city, 73, nullptr), nullptr);
  int32_t column = -1;
  ASSERT_NE(repeater->pFindLinkedColumn(city, 1, &column), nullptr);
  ASSERT_TRUE(repeater->bWriteCellText(column, 2, u"{\\rtf1\\ansi Nantes}"));
  const auto copied = [this](uint32_t command) {
    std::u16string text;
    EXPECT_TRUE(repeater->bRunCommand(command));
    EXPECT_TRUE(ui::ClipboardText(repeater->hWnd(), &text));
    return text;
  };
  repeater->SetCurrentAndSelect(2);
  EXPECT_EQ(copied(CTable::kCommandCopySelected), u"Bernard\tNantes");
  EXPECT_EQ(copied(CTable::kCommandCopyAll), u"Dupont\tParis\r\nMartin\tLyon\r\nBernard\tNantes");
}

// Items of a fixed breadth make a line wider than the field: Alt with an
// arrow scrolls it a page across, an arrow alone moves to the next item
// and scrolls a step with it.
TEST_F(RepeaterEditing, ArrowsAcrossScrollAWideLineSideways) {
  constexpr uint32_t kAlt = 1u << 29;
  repeater->itemBreadth = 150, repeater->fixedBreadth = 1;
  repeater->SetItemsPerLine(3);
  repeater->SetCurrentAndSelect(0);
  ui::SetFocus(repeater->hWnd());
  ui::RunUntilIdle();
  ASSERT_TRUE(repeater->bNeedSideScroll(repeater->nAcross()));
  ui::SendMessage(repeater->hWnd(), ui::WM_KEYDOWN, ui::VK_RIGHT, int32_t(kAlt));
  EXPECT_EQ(repeater->nHorizontalOffset(), repeater->nSidewaysPage()) << "a page across";
  EXPECT_EQ(repeater->nFirstVisibleRow(), 0) << "not a page of rows";
  EXPECT_EQ(repeater->nCaretRow(), 0);
  ui::SendMessage(repeater->hWnd(), ui::WM_KEYDOWN, ui::VK_LEFT, int32_t(kAlt));
  EXPECT_EQ(repeater->nHorizontalOffset(), 0);
  ui::Key(ui::VK_RIGHT);
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->nCaretRow(), 1);
  EXPECT_GT(repeater->nHorizontalOffset(), 0) << "a step across with the item";
}

TEST_F(RepeaterEditing, ACopiedValueShowsAsItsEditFieldFormatsIt) {
  auto* dates = dynamic_cast<CEdit*>(city);
  ASSERT_NE(dates, nullptr);
  dates->nInputKind = CEdit::kDate;
  CTypedValue mask;
  mask.SetString(u"JJ/MM/AAAA");
  dates->ApplyMask(mask, nullptr, u"AAAAMMJJ", 0);
  int32_t column = -1;
  ASSERT_NE(repeater->pFindLinkedColumn(city, 1, &column), nullptr);
  ASSERT_TRUE(repeater->bWriteCellText(column, 0, u"20240315"));
  repeater->SetCurrentAndSelect(0);
  ASSERT_TRUE(repeater->bRunCommand(CTable::kCommandCopySelected));
  std::u16string text;
  ASSERT_TRUE(ui::ClipboardText(repeater->hWnd(), &text));
  EXPECT_EQ(text, u"Dupont\t15/03/2024");
}

TEST_F(RepeaterEditing, TabMovesTheEditToTheNextRowThenOut) {
  repeater->SetCurrentRow(1);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  EXPECT_EQ(ui::GetFocus(), city->hWnd());
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->nCaretRow(), 2);
  EXPECT_EQ(ui::GetFocus(), name->hWnd());
  EXPECT_EQ(ValueOf(name), u"Bernard");
  EXPECT_EQ(Corner(name).y, NameTop(2 * kLength));
  Chord(ui::VK_SHIFT, ui::VK_TAB);
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->nCaretRow(), 1) << "Shift+Tab on the first field: the previous row";
  EXPECT_EQ(ui::GetFocus(), city->hWnd());
  repeater->SetCurrentRow(2);
  repeater->PlaceEditors(true);
  city->SetFocusDirect();
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->nCaretRow(), 3) << "Tab on the last row's last field: the add-row item";
  EXPECT_EQ(ui::GetFocus(), name->hWnd());
  EXPECT_EQ(ValueOf(name), u"");
  EXPECT_EQ(repeater->nGetRowCount(), 3);
  ui::Key(ui::VK_TAB);
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->editing, 0) << "Tab on the last field of the add-row item leaves the repeater";
  EXPECT_EQ(ui::GetFocus(), windows.back()->pFindField(u"EDT_AFTER")->hWnd());
  EXPECT_LT(Corner(name).x, 0);
}

// A template field that auto-advances moves on, once full, as Tab does.
TEST_F(RepeaterEditing, AFilledAutoAdvancingFieldMovesToTheNextField) {
  auto* edit = dynamic_cast<CEdit*>(name);
  ASSERT_NE(edit, nullptr);
  edit->bAutoAdvance = 1;
  edit->nMaxLength = 2;
  repeater->SetCurrentRow(1);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  ui::SendMessage(name->hWnd(), ui::EM_SETSEL, 0, -1);
  ui::TypeText(u"Al");
  ui::RunUntilIdle();
  EXPECT_EQ(ui::GetFocus(), city->hWnd());
  EXPECT_EQ(repeater->nCaretRow(), 1);
}

TEST_F(RepeaterEditing, APressOnAnItemEditsItsRowAtTheFieldPressed) {
  int32_t hit = 0;
  EXPECT_EQ(repeater->pTemplateFieldAt(110, 2 * kLength + 10, &hit, nullptr), city);
  EXPECT_EQ(hit, CRepeater::kHitInside);
  EXPECT_EQ(repeater->pTemplateFieldAt(195, 10, &hit, nullptr), nullptr) << "beside the fields";
  ui::MessageSpy spy;
  spy.Watch(city->hWnd());
  ui::Tap(Screen(110, 2 * kLength + 10));
  ui::RunUntilIdle();
  bool pressed = false;
  for (const ui::MessageSpy::Entry& entry : spy.Entries())
    if (entry.message == ui::WM_LBUTTONDOWN && entry.window == city->hWnd())
      pressed = pressed || entry.lParam == ui::MakeLParam(10, 6);
  EXPECT_TRUE(pressed) << "the press goes on to the field, in its own coordinates";
  EXPECT_NE(ui::GetCapture(), city->hWnd()) << "the release went on to the field too";
  EXPECT_EQ(repeater->nCaretRow(), 2);
  EXPECT_EQ(repeater->editing, 1);
  EXPECT_EQ(ui::GetFocus(), city->hWnd());
  EXPECT_EQ(ValueOf(city), u"Nantes");
  ui::Tap(Screen(10, 10));
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->nCaretRow(), 0) << "the edit moves to the item pressed";
  EXPECT_EQ(ui::GetFocus(), name->hWnd());
  EXPECT_EQ(Corner(name).y, NameTop(0));
}

TEST_F(RepeaterEditing, AnItemsBreadthIsDraggedByItsEdge) {
  repeater->SetItemsPerLine(2);
  repeater->fixedBreadth = 1;
  repeater->SetItemBreadth(100);
  int32_t row = -1;
  EXPECT_FALSE(repeater->bItemGripAt(100, 10, &row)) << "resizing not allowed";
  repeater->breadthResizing = 1;
  ASSERT_TRUE(repeater->bItemGripAt(100, 10, &row));
  EXPECT_EQ(row, 0);
  EXPECT_FALSE(repeater->bItemGripAt(90, 10, &row)) << "the grip reaches 3 pixels";
  ui::Drag(Screen(99, 10), Screen(129, 10));
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->nItemBreadth(0), 130);
  EXPECT_EQ(repeater->nItemBreadth(1), 100);
  EXPECT_EQ(repeater->GetItemRect(1).left, 130) << "the next item moves along";
  EXPECT_EQ(repeater->headerMouseState, 0);
  ASSERT_TRUE(repeater->bPressStartsDrag(229, 10));
  repeater->bOnMouseMove(150, 10);
  EXPECT_EQ(repeater->nItemBreadth(1), 100 + 150 - 229);
  repeater->bOnMouseMove(0, 10);
  EXPECT_EQ(repeater->nItemBreadth(1), 4) << "no breadth below 4";
  ui::Key(ui::VK_ESCAPE);
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->nItemBreadth(1), 100) << "Escape puts the breadth back";
  EXPECT_EQ(repeater->headerMouseState, 0);
}

TEST_F(RepeaterEditing, PaintingTheOtherItemsLeavesTheEditedFieldAsItWas) {
  repeater->SetCurrentRow(1);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  ui::SendMessage(name->hWnd(), ui::EM_SETSEL, 2, 4);
  ui::RedrawWindow(repeater->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
  ui::RunUntilIdle();
  EXPECT_EQ(ValueOf(name), u"Martin") << "the item's row again after the others were painted";
  EXPECT_EQ(uint32_t(ui::SendMessage(name->hWnd(), ui::EM_GETSEL, 0, 0)), (4u << 16) | 2u);
  EXPECT_EQ(ui::GetFocus(), name->hWnd());
  EXPECT_EQ(name->byFlags & CField::kFlagFrozen, 0) << "the template is not left frozen";
}

}  // namespace

// A press on another field or another item while a row is in edit lets
// the field that has the focus go first; when it refuses, the edit stays.
TEST_F(RepeaterEditing, APressElsewhereLeavesTheFocusedFieldFirst) {
  repeater->SetCurrentRow(1);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  ASSERT_EQ(repeater->focusedTemplateField, name);
  leaves = {};
  leaves.refuse = true;
  // A press on the other live field goes through its window first.
  ui::SendMessage(city->hWnd(), ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, ui::MakeLParam(5, 5));
  ui::SendMessage(city->hWnd(), ui::WM_LBUTTONUP, 0, ui::MakeLParam(5, 5));
  ui::RunUntilIdle();
  EXPECT_EQ(leaves.count, 1);
  EXPECT_EQ(ui::GetFocus(), name->hWnd()) << "the field refused to be left";
  ui::Tap(Screen(110, 2 * kLength + 10));
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->nCaretRow(), 1) << "nor does the edit move to another item";
  EXPECT_EQ(Corner(name).y, NameTop(kLength));
  leaves.refuse = false;
  ui::Tap(Screen(160, 2 * kLength + 16));
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->nCaretRow(), 2);
  EXPECT_EQ(ui::GetFocus(), city->hWnd());
  EXPECT_EQ(leaves.count, 3) << "each field is left once";
  ui::SendMessage(name->hWnd(), ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, ui::MakeLParam(5, 5));
  ui::SendMessage(name->hWnd(), ui::WM_LBUTTONUP, 0, ui::MakeLParam(5, 5));
  ui::RunUntilIdle();
  EXPECT_EQ(leaves.count, 4);
  EXPECT_EQ(repeater->focusedTemplateField, name) << "a press the field left allowed";
  leaves.refuse = true;
  EXPECT_FALSE(repeater->bChangeRow(-1, nullptr, 1)) << "leaving the rows asks the focused field too";
  EXPECT_EQ(repeater->editing, 1);
}

// FIELD[n] through the library's gate: the template field's value in row
// n while another row is in edit, which keeps its live value.
TEST_F(RepeaterEditing, ATemplateFieldAnswersItsValueInAnotherRow) {
  repeater->SetCurrentRow(1);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  CLanguageProxy* gate = CLanguageProxy::pCreate();
  ASSERT_NE(gate, nullptr);
  CXError error;
  auto* companion = static_cast<ILanguageCompanion*>(gate->pGetElementCompanion(city, 3, &error));
  ASSERT_NE(companion, nullptr);
  ILanguageObject* third = companion->pObject();
  auto* again = static_cast<ILanguageCompanion*>(gate->pGetElementCompanion(city, 3, &error));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->pObject(), third) << "kept by the repeater";
  again->nReleaseReference();
  CTypedValue value;
  third->GetProperty1(&value);
  EXPECT_EQ(CTableColumn::TextOf(value), u"Nantes");
  third->GetProperty0(&value);
  EXPECT_EQ(CTableColumn::TextOf(value), u"EDT_VILLE[3]");
  EXPECT_EQ(ValueOf(city), u"Lyon") << "the live field shows its own row again";
  EXPECT_EQ(ui::GetFocus(), name->hWnd());
  EXPECT_EQ(gate->pGetElementCompanion(city, 4, &error), nullptr);
  EXPECT_EQ(error.nCode, 10038u) << "no fourth row";
  repeater->bDeleteRow(2);
  third->GetProperty1(&value);
  EXPECT_EQ(CTableColumn::TextOf(value), u"") << "the row is gone";
  companion->nReleaseReference();
  gate->Destroy();
}

// Tab leaves each field once, within the row and to the next row: the
// window's focus move leaves the field, the repeater only the row.
TEST_F(RepeaterEditing, TabLeavesEachFieldOnce) {
  repeater->SetCurrentRow(1);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  leaves = {};
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  EXPECT_EQ(leaves.count, 1);
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->nCaretRow(), 2);
  EXPECT_EQ(leaves.count, 2);
}

// Dragging the breadth of the item under edit resizes its live field
// anchored across the flow with it.
TEST_F(RepeaterEditing, TheLiveFieldFollowsTheBreadthOfItsItem) {
  repeater->SetItemsPerLine(2);
  repeater->fixedBreadth = 1;
  repeater->SetItemBreadth(100);
  repeater->breadthResizing = 1;
  repeater->breadthInUse = 100;
  name->wAnchorFlags = CField::kAnchorGrowWidth;
  repeater->SetCurrentRow(0);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  ui::Rect window{};
  ui::WindowRect(name->hWnd(), &window);
  EXPECT_EQ(window.Width(), 90);
  // The press takes the mouse before the move comes: the second live
  // field lies under the move.
  ui::InjectPointer(ui::PointerAction::kDown, Screen(99, 10));
  ui::RunUntilIdle();
  ui::InjectPointer(ui::PointerAction::kMove, Screen(129, 10));
  ui::InjectPointer(ui::PointerAction::kUp, Screen(129, 10));
  ui::RunUntilIdle();
  ASSERT_EQ(repeater->nItemBreadth(0), 130);
  ui::WindowRect(name->hWnd(), &window);
  EXPECT_EQ(window.Width(), 120) << "thirty pixels wider with its item";
  EXPECT_EQ(Corner(name).x, 4);
}

// The repeater made wider gives its items the new breadth, and the live
// field anchored across the flow takes the difference at once.
TEST_F(RepeaterEditing, TheLiveFieldFollowsTheRepeatersNewWidth) {
  name->wAnchorFlags = CField::kAnchorGrowWidth;
  repeater->SetCurrentRow(0);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  ui::Rect before{}, after{};
  ui::WindowRect(name->hWnd(), &before);
  const int32_t breadth = repeater->nItemBreadth(0);
  repeater->ResizeTo(repeater->nWidth + 60, repeater->nHeight);
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->nItemBreadth(0), breadth + 60);
  ui::WindowRect(name->hWnd(), &after);
  EXPECT_EQ(after.Width(), before.Width() + 60);
  EXPECT_EQ(after.left, before.left);
}

// Turned to flow across, the items turn and the template does not: a
// live field anchored to grow with the item's height takes the item's
// breadth less the item length it was laid out in; turned back, its own
// height again.
TEST_F(RepeaterEditing, TheLiveFieldFollowsItsItemWhenTheFlowTurns) {
  name->wAnchorFlags = CField::kAnchorGrowHeight;
  repeater->SetCurrentRow(0);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  const auto height = [&] {
    ui::Rect window{};
    ui::WindowRect(name->hWnd(), &window);
    return window.Height();
  };
  const int32_t own = height();
  CTypedValue flow;
  flow.SetInt32(0);
  repeater->SetProperty60(&flow);
  ui::RunUntilIdle();
  ASSERT_EQ(repeater->horizontal, 1);
  EXPECT_EQ(height(), own + repeater->nItemBreadth(0) - kLength);
  flow.SetInt32(1);
  repeater->SetProperty60(&flow);
  ui::RunUntilIdle();
  EXPECT_EQ(height(), own);
}

// A row locked by its flags is not entered, by the program nor by the
// focus arriving while the repeater takes input at once.
TEST_F(RepeaterEditing, ALockedRowIsNotEntered) {
  for (const uint32_t flags : {0x80u, 0x100u, 0x400u}) {
    repeater->SetRowFlags(1, flags);
    repeater->SetCurrentRow(1);
    EXPECT_FALSE(repeater->bStartEdit(CTable::kByKey)) << flags;
    EXPECT_EQ(repeater->editing, 0);
  }
  repeater->SetRowFlags(1, 0);
  EXPECT_TRUE(repeater->bStartEdit(CTable::kByKey));
  repeater->EndEdit();
  repeater->SetRowFlags(1, 0x80);
  repeater->SetSelectionMode(5);
  repeater->SetCurrentRow(1);
  windows.back()->pFindField(u"EDT_AFTER")->SetFocusDirect();
  ui::RunUntilIdle();
  repeater->SetFocusDirect();
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->editing, 0);
  EXPECT_NE(ui::GetFocus(), name->hWnd());
}

// The edit resumed (after rows were added to a browsed repeater) is
// refused on a row whose fields are all greyed in that row.
TEST_F(RepeaterEditing, TheEditIsNotResumedOnAReadOnlyRow) {
  repeater->SetSelectionMode(3);
  for (CField* field : {name, city}) {
    int32_t column = -1;
    ASSERT_NE(repeater->pCreateAttribute(field, 22, &column), nullptr);
    ASSERT_TRUE(repeater->bWriteCellText(column, 1, u"4"));
  }
  repeater->SetCurrentRow(2);
  EXPECT_TRUE(repeater->bResumeEdit());
  EXPECT_EQ(repeater->editing, 1);
  EXPECT_EQ(ui::GetFocus(), name->hWnd());
  repeater->EndEdit();
  repeater->SetCurrentRow(1);
  EXPECT_FALSE(repeater->bResumeEdit());
  EXPECT_EQ(repeater->editing, 0);
  EXPECT_LT(Corner(name).x, 0);
}

// Whether a row is read only is judged by that row's own states, in any
// selection mode and whichever row was judged before; Tab skips a greyed
// row.
TEST_F(RepeaterEditing, EachRowIsJudgedByItsOwnStates) {
  for (CField* field : {name, city}) {
    int32_t column = -1;
    ASSERT_NE(repeater->pCreateAttribute(field, 22, &column), nullptr);
    ASSERT_TRUE(repeater->bWriteCellText(column, 1, u"4"));
  }
  for (const int32_t mode : {1, 3}) {
    SCOPED_TRACE(mode);
    repeater->selectionMode = repeater->storedSelectionMode = mode;
    for (const int32_t row : {0, 1, 2, 1, 0}) EXPECT_EQ(repeater->bRowIsReadOnly(row), row == 1) << row;
    repeater->SetCurrentRow(0);
    ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
    ui::RunUntilIdle();
    ui::Key(ui::VK_TAB);
    ui::Key(ui::VK_TAB);
    ui::RunUntilIdle();
    EXPECT_EQ(repeater->nCaretRow(), 2);
    EXPECT_EQ(ui::GetFocus(), name->hWnd());
    repeater->EndEdit();
  }
}

// A Tab refused by the live field keeps the row in edit with its own
// states, not those of the greyed rows walked past.
TEST_F(RepeaterEditing, ARefusedTabKeepsTheRowsOwnStates) {
  for (CField* field : {name, city}) {
    int32_t column = -1;
    ASSERT_NE(repeater->pCreateAttribute(field, 22, &column), nullptr);
    for (const int32_t row : {1, 2}) ASSERT_TRUE(repeater->bWriteCellText(column, row, u"4"));
  }
  repeater->SetCurrentRow(0);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  repeater->FocusTemplateField(city, 0);
  ui::RunUntilIdle();
  leaves = {};
  leaves.refuse = true;
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  EXPECT_EQ(leaves.count, 1);
  EXPECT_EQ(repeater->editing, 1);
  EXPECT_EQ(ui::GetFocus(), city->hWnd());
  EXPECT_FALSE(city->bIsDisabled());
  EXPECT_FALSE(name->bIsDisabled());
  leaves.refuse = false;
}

// Taking input at once, a repeater given the focus by the program
// without current row selects its first row and edits it; Tab into it
// edits its current row.
TEST_F(RepeaterEditing, TheFocusArrivingEntersARow) {
  repeater->SetSelectionMode(5);
  repeater->SetCurrentRow(-1);
  CField* after = windows.back()->pFindField(u"EDT_AFTER");
  after->SetFocusDirect();
  ui::RunUntilIdle();
  // The program's focus function, now.
  constexpr int32_t kFocusNow = 1;
  GiveFocusByRequest(*repeater, kFocusNow);
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->nCaretRow(), 0);
  EXPECT_EQ(repeater->editing, 1);
  EXPECT_EQ(ui::GetFocus(), name->hWnd());
  repeater->EndEdit();
  after->SetFocusDirect();
  ui::RunUntilIdle();
  repeater->SetCurrentRow(2);
  Chord(ui::VK_SHIFT, ui::VK_TAB);
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->editing, 1);
  EXPECT_EQ(repeater->nCaretRow(), 2);
  EXPECT_EQ(ValueOf(name), u"Bernard");
}

// The program's change of the row in edit shows in its live fields.
TEST_F(RepeaterEditing, AChangeOfTheRowInEditShowsInItsFields) {
  repeater->SetCurrentRow(1);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->nModifyRowText(u"Durand\tLille", 1), 1);
  EXPECT_EQ(ValueOf(name), u"Durand");
  EXPECT_EQ(ValueOf(city), u"Lille");
  EXPECT_EQ(repeater->nModifyRowText(u"Petit\tBrest", 2), 2);
  EXPECT_EQ(ValueOf(name), u"Durand") << "another row leaves them";
  CTypedValue value;
  value.SetString(u"Roux");
  ASSERT_TRUE(repeater->bSetCellValue(0, 1, &value));
  EXPECT_EQ(ValueOf(name), u"Roux");
  EXPECT_EQ(ValueOf(city), u"Lille");
  ui::SendMessage(name->hWnd(), ui::EM_SETSEL, 4, 4);
  ui::TypeText(u"ey");
  ui::RunUntilIdle();
  EXPECT_EQ(ValueOf(name), u"Rouxey") << "typing is not disturbed by its own writes";
  EXPECT_EQ(repeater->CellText(0, 1), u"Rouxey");
}

// The tooltip follows the template field under the pointer: the row's own
// text for it, else the field's, else the repeater's.
TEST_F(RepeaterEditing, TheTooltipFollowsTheTemplateFieldPointed) {
  CTypedValue tip;
  tip.SetString(u"Ville");
  city->SetProperty4(&tip);
  tip.SetString(u"Clients");
  repeater->SetProperty4(&tip);
  const auto over = [&](int32_t x, int32_t y) {
    ui::InjectPointer(ui::PointerAction::kMove, Screen(x, y));
    ui::RunUntilIdle();
    return repeater->pszToolTip;
  };
  EXPECT_EQ(over(110, 10), u"Ville");
  EXPECT_EQ(over(195, 10), u"Clients") << "beside the fields";
  EXPECT_EQ(over(30, kLength + 10), u"Clients") << "a field without tooltip";
  int32_t column = -1;
  ASSERT_NE(repeater->pCreateAttribute(city, 4, &column), nullptr);
  ASSERT_TRUE(repeater->bWriteCellText(column, 2, u"Ville de Nantes"));
  ASSERT_TRUE(repeater->bWriteCellText(column, 1, u"Ville de Lyon"));
  EXPECT_EQ(over(110, 2 * kLength + 10), u"Ville de Nantes") << "the row's own";
  EXPECT_EQ(over(110, kLength + 10), u"Ville de Lyon");
  EXPECT_EQ(over(30, 2 * kLength + 10), u"Clients");
}

// The pointer over the row in edit finds its fields as they are; over
// another row the template takes that row's states and then the edited
// row's back.
TEST_F(RepeaterEditing, ThePointerOverTheRowInEditReloadsNoStates) {
  auto* counted = dynamic_cast<CCountingEdit*>(city);
  ASSERT_NE(counted, nullptr);
  int32_t column = -1;
  ASSERT_NE(repeater->pCreateAttribute(city, 73, &column), nullptr);
  ASSERT_TRUE(repeater->bWriteCellText(column, 0, u"0"));
  repeater->SetCurrentRow(1);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  const struct {
    int32_t y;
    CField* found;
    int sets;
  } cases[] = {{kLength + 10, city, 0}, {10, nullptr, 2}, {kLength + 12, city, 0}};
  for (const auto& c : cases) {
    counted->shownSets = 0;
    EXPECT_EQ(repeater->pTemplateFieldAt(110, c.y, nullptr, nullptr), c.found) << c.y;
    EXPECT_EQ(counted->shownSets, c.sets) << c.y;
    EXPECT_TRUE(city->bIsVisibleInPlane()) << "the row in edit shows the field";
  }
}

// Scrolling the items moves the live fields with the item in edit.
TEST_F(RepeaterEditing, TheLiveFieldsScrollWithTheirItem) {
  for (const char16_t* row : {u"Petit\tBrest", u"Roux\tNice", u"Morel\tMetz"}) repeater->nAddRowText(row);
  repeater->SetCurrentRow(2);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  ASSERT_EQ(Corner(name).y, NameTop(2 * kLength));
  ui::SendMessage(repeater->hWnd(), ui::WM_VSCROLL, ui::SB_LINEDOWN, 0);
  ui::RunUntilIdle();
  ASSERT_EQ(repeater->nFirstVisibleRow(), 1);
  EXPECT_EQ(Corner(name).y, NameTop(kLength)) << "over the item, a line up";
  EXPECT_EQ(ValueOf(name), u"Bernard");
  EXPECT_EQ(ui::GetFocus(), name->hWnd());
}

// A template with a field inside the city field and one laid over the
// name field's right end.
class RepeaterFieldsOverFields : public RepeaterEditing {
 protected:
  std::vector<Bytes> TemplateFields() override {
    return {TemplateEdit(u"EDT_NOM", 0, 4), TemplateEdit(u"EDT_VILLE", 1, 100), TemplateEdit(u"EDT_CP", 2, 120, 8, 30, 12),
            TemplateEdit(u"EDT_NOTE", 3, 80, 4, 15)};
  }
};

// The field found under a point is the innermost one, or the one stacked
// highest among neighbours that overlap.
TEST_F(RepeaterFieldsOverFields, APressFindsTheFieldOnTop) {
  CField* code = repeater->pFindTemplateField(u"EDT_CP");
  CField* note = repeater->pFindTemplateField(u"EDT_NOTE");
  ASSERT_TRUE(code && note);
  const struct {
    int32_t x, y;
    CField* expected;
  } cases[] = {
      {130, kLength + 12, code}, {110, kLength + 12, city}, {170, kLength + 12, city},
      {85, 10, note},            {30, 10, name},
  };
  for (const auto& c : cases) {
    int32_t hit = 0;
    EXPECT_EQ(repeater->pTemplateFieldAt(c.x, c.y, &hit, nullptr), c.expected) << c.x << "," << c.y;
    EXPECT_EQ(hit, CRepeater::kHitInside);
  }
}

// A press on another live field: the field left knows which one takes the
// focus after it; a window's focus target lasts for that leave only.
TEST_F(RepeaterEditing, TheFieldLeftKnowsTheFieldPressed) {
  repeater->SetCurrentRow(1);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  ASSERT_EQ(repeater->focusedTemplateField, name);
  leaves = {};
  PressLiveField(city);
  ui::RunUntilIdle();
  ASSERT_EQ(leaves.count, 1);
  EXPECT_EQ(leaves.next, city);
  EXPECT_EQ(windows.back()->pFocusTarget, nullptr);
  EXPECT_EQ(repeater->focusedTemplateField, city);
}

// Resuming the edit of a repeater without current row edits its first row.
TEST_F(RepeaterEditing, ResumingWithoutCurrentRowEditsTheFirst) {
  repeater->SetCurrentRow(-1);
  ASSERT_TRUE(repeater->bResumeEdit());
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->nCaretRow(), 0);
  EXPECT_EQ(repeater->editing, 1);
  EXPECT_EQ(ValueOf(name), u"Dupont");
  EXPECT_EQ(ui::GetFocus(), name->hWnd());
}

// The live fields' windows show as their fields' visible flags say once
// placed over the row entered.
TEST_F(RepeaterEditing, TheLiveWindowsShowAsTheirFieldsSay) {
  ui::ShowWindow(city->hWnd(), ui::SW_HIDE);
  ASSERT_TRUE(name->bVisible && city->bVisible);
  repeater->SetCurrentRow(1);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  EXPECT_TRUE(ui::IsWindowVisible(city->hWnd()));
  repeater->EndEdit();
  ui::RunUntilIdle();
  name->ShowField(false);
  ui::ShowWindow(name->hWnd(), ui::SW_SHOW);
  repeater->SetCurrentRow(2);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  EXPECT_FALSE(ui::IsWindowVisible(name->hWnd()));
  EXPECT_TRUE(ui::IsWindowVisible(city->hWnd()));
}

// The repeater's row-entry events, counted; with `refuse` the entry code
// sends the focus elsewhere, which refuses the entry.
struct SRowEntries final : IEventObserver {
  void OnEvent(uint32_t event) noexcept override {
    if (event != CTable::kEventRowEntry) return;
    ++count;
    if (refuse) RequestFocus(refuse, 1);
    if (refuse && moves) refuse->bSetFocus(CField::kReasonWindow, nullptr);
  }
  int count = 0;
  CField* refuse = nullptr;
  bool moves = false;  // the code gives the focus at once, as the program does
};

// A row entry refused by code that keeps the focus on the repeater gives
// it back to the repeater, the request carried out; code that sends the
// focus to a field outside keeps it there.
TEST_F(RepeaterEditing, ARefusedRowEntryGivesTheFocusBackOrLetsTheCodeMoveIt) {
  CField* after = windows.back()->pFindField(u"EDT_AFTER");
  SRowEntries entries;
  repeater->pEventObserver = &entries;
  for (const bool outside : {false, true}) {
    SCOPED_TRACE(outside);
    repeater->SetCurrentRow(1);
    repeater->SetFocusDirect();
    ui::RunUntilIdle();
    entries.refuse = outside ? after : static_cast<CField*>(repeater);
    entries.moves = outside;
    EXPECT_FALSE(repeater->bStartEdit(CTable::kByKey));
    ui::RunUntilIdle();
    EXPECT_EQ(repeater->editing, 0);
    EXPECT_EQ(repeater->startingEdit, 0);
    EXPECT_EQ(ui::GetFocus(), outside ? after->hWnd() : repeater->hWnd());
    FocusRequest left;
    TakePendingFocusRequest(&left);
    EXPECT_EQ(left.object, outside ? after : nullptr);
  }
  repeater->pEventObserver = nullptr;
}

// A press on a live field while the focus is outside the repeater leaves
// the field outside and enters the row in edit again, without leaving the
// template field left already; refused, the press goes no further.
TEST_F(RepeaterEditing, APressFromOutsideEntersTheRowAgain) {
  repeater->SetCurrentRow(1);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  CField* after = windows.back()->pFindField(u"EDT_AFTER");
  SRowEntries entries;
  repeater->pEventObserver = &entries;
  for (const bool refused : {true, false}) {
    SCOPED_TRACE(refused);
    after->SetFocusDirect();
    ui::RunUntilIdle();
    ASSERT_EQ(repeater->editing, 1);
    entries.count = 0;
    entries.refuse = refused ? after : nullptr;
    leaves = {};
    PressLiveField(city);
    ui::RunUntilIdle();
    EXPECT_EQ(entries.count, 1);
    EXPECT_EQ(leaves.count, 1);
    EXPECT_EQ(leaves.last, after) << "the template field was left with the repeater";
    EXPECT_EQ(ui::GetFocus() == city->hWnd(), !refused);
    EXPECT_EQ(repeater->focusedTemplateField == city, !refused);
  }
  repeater->pEventObserver = nullptr;
  FocusRequest left;
  TakePendingFocusRequest(&left);
}

// On a line wider than the field, the live field given the focus, or
// pressed where it shows in part, is scrolled across into view.
TEST_F(RepeaterEditing, AFieldFocusedOnAWideLineScrollsIntoView) {
  repeater->itemBreadth = 150, repeater->fixedBreadth = 1;
  repeater->SetItemsPerLine(3);
  repeater->SetCurrentRow(1);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  ui::Rect client{};
  ui::ClientRect(repeater->hWnd(), &client);
  const auto shown = [&](CField* field) {
    ui::Rect rect{};
    ui::WindowRect(field->hWnd(), &rect);
    const ui::Point corner = Corner(field);
    return corner.x >= 0 && corner.x + rect.Width() <= client.right;
  };
  ASSERT_FALSE(shown(city));
  repeater->FocusTemplateField(city, 0);
  EXPECT_TRUE(shown(city));
  EXPECT_GT(repeater->nHorizontalOffset(), 0);
  ui::SendMessage(repeater->hWnd(), ui::WM_HSCROLL, 6, 0);
  ASSERT_EQ(repeater->nHorizontalOffset(), 0);
  ASSERT_FALSE(shown(name));
  PressLiveField(name);
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->focusedTemplateField, name);
  EXPECT_TRUE(shown(name));
}

// Taking input at once with a row in edit, the repeater given the focus
// focuses its live field where it lies when entered by a press, by the
// window's arrival or by Tab, and scrolls it into view otherwise.
TEST_F(RepeaterEditing, TheFocusArrivingScrollsTheLiveFieldByItsReason) {
  CField* after = windows.back()->pFindField(u"EDT_AFTER");
  repeater->SetSelectionMode(CTable::kNoSelectionWithInput);
  repeater->itemBreadth = 150, repeater->fixedBreadth = 1;
  repeater->SetItemsPerLine(3);
  repeater->SetCurrentRow(1);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  const struct {
    int32_t reason;
    bool scrolled;
  } cases[] = {{CField::kReasonEnter, false},  {CField::kReasonSelect, false},       {CField::kReasonCode, false},
               {CField::kReasonWindow, true},  {CField::kReasonUser, true},         {CField::kReasonMovedOn, true},
               {CField::kReasonInitialFocus, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    repeater->FocusTemplateField(city, 0);
    after->SetFocusDirect();
    ui::SendMessage(repeater->hWnd(), ui::WM_HSCROLL, 6, 0);
    ui::RunUntilIdle();
    ASSERT_EQ(repeater->editing, 1);
    ASSERT_EQ(repeater->nHorizontalOffset(), 0);
    EXPECT_TRUE(repeater->bTakeFocus(c.reason, nullptr));
    ui::RunUntilIdle();
    EXPECT_EQ(ui::GetFocus(), city->hWnd());
    EXPECT_EQ(repeater->nHorizontalOffset() > 0, c.scrolled);
  }
}

// With a row in edit but no focused template field, only the entry by
// the program (reason 1) gives the focus to the first live field; any
// other arrival leaves it on the repeater.
TEST_F(RepeaterEditing, OnlyTheProgramsEntryFallsBackToTheFirstLiveField) {
  CField* after = windows.back()->pFindField(u"EDT_AFTER");
  repeater->SetSelectionMode(CTable::kNoSelectionWithInput);
  repeater->SetCurrentRow(1);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  const struct {
    int32_t reason;
    bool toFirst;
  } cases[] = {{CField::kReasonUser, true}, {CField::kReasonEnter, false}, {CField::kReasonWindow, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    after->SetFocusDirect();
    ui::RunUntilIdle();
    ASSERT_EQ(repeater->editing, 1);
    repeater->focusedTemplateField = nullptr;
    EXPECT_TRUE(repeater->bTakeFocus(c.reason, nullptr));
    ui::RunUntilIdle();
    EXPECT_EQ(ui::GetFocus(), c.toFirst ? name->hWnd() : repeater->hWnd());
  }
}

// A press that reaches a live field holding the mouse capture is part of
// that field's own gesture: the focused field is not left for it.
TEST_F(RepeaterEditing, APressOnALiveFieldHoldingTheCaptureIsItsOwn) {
  repeater->SetCurrentRow(1);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  ASSERT_EQ(repeater->focusedTemplateField, name);
  leaves = {};
  ui::SetCapture(city->hWnd());
  ui::SendMessage(city->hWnd(), ui::WM_RBUTTONDOWN, 0, ui::MakeLParam(5, 5));
  ui::ReleaseCapture();
  ui::RunUntilIdle();
  EXPECT_EQ(leaves.count, 0);
  EXPECT_EQ(repeater->focusedTemplateField, name);
  EXPECT_EQ(repeater->editing, 1);
}

namespace {

// The third template field, 60 pixels wide beside the two edit fields:
// a list or a combo whose list holds the rows (valued by their texts when
// asked).
Bytes ThirdTemplateField(uint32_t kind, const std::u16string& name, const Bytes& kindPart, int32_t height) {
  fixture::FieldRecordSpec record;
  record.kind = kind;
  // A combo takes the looks of its list.
  if (kind != CComboBox::kControlType) record.appearance = fixture::DefaultAppearanceRecord(kind);
  record.base.name = name;
  record.base.x = 130, record.base.y = 2, record.base.width = 60, record.base.height = height;
  record.tabIndex = 2;
  record.order = 3;
  record.kindPart = kindPart;
  return fixture::FieldRecord(record);
}

Bytes RowsPart(const std::u16string& rows, int32_t storedValueFlag) {
  fixture::ListBoxPartSpec part;
  part.initialRows = rows;
  part.storedValueFlag = storedValueFlag;
  return fixture::ListBoxPart(part);
}

std::vector<Bytes> TemplateBeside(const Bytes& third) {
  return {TemplateEdit(u"EDT_NOM", 0, 4, 4, 60), TemplateEdit(u"EDT_VILLE", 1, 66, 4, 60), third};
}

// The template with a list box of ten rows valued by their texts.
// The window's focus record follows the live field given the focus: it
// is the window's current field, the one left its previous field, and the
// window coming back to the front gives it the focus again.
TEST_F(RepeaterEditing, TheWindowKnowsTheLiveFieldInFocus) {
  auto* window = static_cast<CWindow*>(repeater->pWindow);
  repeater->SetCurrentRow(1);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  EXPECT_EQ(window->pGetCurrentField(), name);
  EXPECT_TRUE(repeater->bHasFocus()) << "a live field's focus is the repeater's";
  ui::Tap(Screen(160, 2 * kLength + 16));
  ui::RunUntilIdle();
  ASSERT_EQ(ui::GetFocus(), city->hWnd());
  EXPECT_EQ(window->pGetCurrentField(), city);
  EXPECT_EQ(window->pPreviousField, name);
  ui::SetFocus(0);
  EXPECT_FALSE(repeater->bHasFocus());
  window->OnFocusReceived();
  ui::RunUntilIdle();
  EXPECT_EQ(ui::GetFocus(), city->hWnd());
  EXPECT_EQ(repeater->nCaretRow(), 2);
}

// The repeater's own exit events and its row entries, counted.
struct SExits final : IEventObserver {
  void OnEvent(uint32_t event) noexcept override {
    exits += event == CField::kEventExit;
    rowExits += event == CTable::kEventRowExit;
    rowEntries += event == CTable::kEventRowEntry;
  }
  int exits = 0, rowExits = 0, rowEntries = 0;
};

// Left for the window's next field, from a live field (by the window's
// focus move, or Tab past the last row) or from its own window with a row
// taking input at once and none in edit, the repeater runs its exit event
// once and its row's exit; a move between its own fields runs neither.
TEST_F(RepeaterEditing, LeavingTheRepeaterRunsItsExitOnce) {
  CField* after = windows.back()->pFindField(u"EDT_AFTER");
  SExits events;
  repeater->pEventObserver = &events;
  enum Road { kFocusMove, kPress, kTabOut, kOwnWindow };
  for (const Road road : {kFocusMove, kPress, kTabOut, kOwnWindow}) {
    SCOPED_TRACE(road);
    repeater->SetCurrentRow(road == kTabOut ? 3 : 1);
    if (road == kOwnWindow) {
      repeater->alwaysInput = 1;
      ASSERT_TRUE(repeater->bTakeFocus(CField::kReasonCode, nullptr));
      repeater->EndEdit();
      repeater->SetFocusDirect();
    } else {
      ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
    }
    ui::RunUntilIdle();
    events.exits = events.rowExits = 0;
    if (road == kTabOut) {
      ui::Key(ui::VK_TAB);
      ui::RunUntilIdle();
      ASSERT_EQ(ui::GetFocus(), city->hWnd());
      EXPECT_EQ(events.exits + events.rowExits, 0);
    }
    leaves = {};
    if (road == kTabOut)
      ui::Key(ui::VK_TAB);
    else if (road == kPress)
      TapAmid(after);
    else
      EXPECT_TRUE(after->bTakeFocus(CField::kReasonUser, nullptr));
    ui::RunUntilIdle();
    EXPECT_EQ(ui::GetFocus(), after->hWnd());
    EXPECT_EQ(repeater->editing, 0);
    EXPECT_EQ(events.exits, 1);
    EXPECT_EQ(events.rowExits, 1);
    EXPECT_EQ(leaves.count, road == kOwnWindow ? 0 : 1) << "the live field is left once";
  }
  repeater->pEventObserver = nullptr;
}

// Taking input at once, Tab past the last row (Shift+Tab before the
// first) leaves the live field, its row and the repeater once each and
// leaves the row shown in its live fields, no longer in edit; a press on
// one of them leaves the field outside once and enters the row again.
TEST_F(RepeaterEditing, TabOutTakingInputAtOnceKeepsTheRowShown) {
  CField* after = windows.back()->pFindField(u"EDT_AFTER");
  SExits events;
  repeater->pEventObserver = &events;
  repeater->SetSelectionMode(CTable::kNoSelectionWithInput);
  for (const bool backwards : {false, true}) {
    SCOPED_TRACE(backwards);
    const int32_t row = backwards ? 0 : 3;
    repeater->SetCurrentRow(row);
    ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
    ui::RunUntilIdle();
    if (!backwards) {
      ui::Key(ui::VK_TAB);
      ui::RunUntilIdle();
      ASSERT_EQ(ui::GetFocus(), city->hWnd());
    }
    events = {};
    leaves = {};
    if (backwards) Chord(ui::VK_SHIFT, ui::VK_TAB);
    else ui::Key(ui::VK_TAB);
    ui::RunUntilIdle();
    EXPECT_EQ(ui::GetFocus(), after->hWnd());
    EXPECT_EQ(repeater->editing, 0);
    EXPECT_EQ(leaves.count, 1) << "the live field is left once";
    EXPECT_EQ(leaves.last, backwards ? name : city);
    EXPECT_EQ(events.exits, 1);
    EXPECT_EQ(events.rowExits, 1);
    EXPECT_EQ(repeater->shownRow, row) << "the live fields stay over the row";
    EXPECT_GE(Corner(name).y, 0);

    events = {};
    leaves = {};
    PressLiveField(city);
    ui::RunUntilIdle();
    EXPECT_EQ(events.rowEntries, 1) << "the press enters the row first";
    EXPECT_EQ(leaves.count, 1);
    EXPECT_EQ(leaves.last, after);
    EXPECT_EQ(repeater->editing, 1);
    EXPECT_EQ(repeater->nCaretRow(), row);
    EXPECT_EQ(ui::GetFocus(), city->hWnd());
    EXPECT_EQ(repeater->focusedTemplateField, city);
    ui::TypeText(u"Q");
    ui::RunUntilIdle();
    const std::u16string typed = ValueOf(city);
    EXPECT_TRUE(after->bTakeFocus(CField::kReasonUser, nullptr));
    EXPECT_EQ(repeater->CellText(1, row), typed) << "the typing went to the row entered";
  }
  repeater->pEventObserver = nullptr;
}

// The repeater's entry events, counted.
struct SEntries final : IEventObserver {
  void OnEvent(uint32_t event) noexcept override { entries += event == CField::kEventEntry; }
  int entries = 0;
};

// A press on an item while the focus is outside the repeater goes through
// the window's focus change: the field outside is left once, the
// repeater entered once, and the window's current field follows.
TEST_F(RepeaterEditing, APressOnAnItemFromOutsideLeavesTheFieldOutside) {
  auto* window = static_cast<CWindow*>(repeater->pWindow);
  CField* after = window->pFindField(u"EDT_AFTER");
  SEntries events;
  repeater->pEventObserver = &events;
  // A row each, so that the second press makes no double press.
  for (const auto& [mode, row] : {std::pair{3, 1}, std::pair{int32_t(CTable::kNoSelectionWithInput), 2}}) {
    SCOPED_TRACE(mode);
    repeater->SetSelectionMode(mode);
    repeater->SetCurrentRow(-1);
    ASSERT_TRUE(after->bTakeFocus(CField::kReasonUser, nullptr));
    ui::RunUntilIdle();
    ASSERT_EQ(repeater->editing, 0);
    events = {};
    leaves = {};
    ui::Tap(Screen(160, row * kLength + 16));
    ui::RunUntilIdle();
    EXPECT_EQ(leaves.count, 1);
    EXPECT_EQ(leaves.last, after);
    EXPECT_EQ(events.entries, 1);
    EXPECT_EQ(repeater->nCaretRow(), row);
    EXPECT_EQ(repeater->editing, 1);
    EXPECT_EQ(ui::GetFocus(), city->hWnd());
    EXPECT_EQ(window->pGetCurrentField(), city);
  }
  repeater->pEventObserver = nullptr;
}

// The repeater's exit code keeping the focus (it asks for it) refuses
// the leaving.
struct SRefusedExit final : IEventObserver {
  void OnEvent(uint32_t event) noexcept override {
    if (event == CField::kEventExit) RequestFocus(repeater, 1);
  }
  CField* repeater = nullptr;
};

// Taking input at once, a Tab out refused by the repeater's exit after its
// row was left keeps the focus on the repeater, not in a live field over
// a row no longer in edit.
TEST_F(RepeaterEditing, ARefusedTabOutParksTheLiveFields) {
  SRefusedExit refusal;
  refusal.repeater = repeater;
  repeater->SetSelectionMode(CTable::kNoSelectionWithInput);
  repeater->SetCurrentRow(3);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  city->SetFocusDirect();
  ui::RunUntilIdle();
  repeater->pEventObserver = &refusal;
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  repeater->pEventObserver = nullptr;
  FocusRequest left;
  TakePendingFocusRequest(&left);
  EXPECT_EQ(repeater->editing, 0);
  EXPECT_EQ(ui::GetFocus(), repeater->hWnd());
  EXPECT_EQ(repeater->shownRow, -1);
  EXPECT_LT(Corner(name).x, 0);
}

// A press on another item's field from the live field in focus leaves
// that field and its row once, and not the repeater.
TEST_F(RepeaterEditing, APressOnAnotherItemLeavesTheLiveFieldOnce) {
  SExits events;
  repeater->pEventObserver = &events;
  repeater->SetCurrentRow(1);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  leaves = {};
  ui::Tap(Screen(160, 2 * kLength + 16));
  ui::RunUntilIdle();
  EXPECT_EQ(ui::GetFocus(), city->hWnd());
  EXPECT_EQ(repeater->nCaretRow(), 2);
  EXPECT_EQ(leaves.count, 1);
  EXPECT_EQ(leaves.last, name);
  EXPECT_EQ(events.exits, 0);
  EXPECT_EQ(events.rowExits, 1);
  repeater->pEventObserver = nullptr;
}

// The focus given straight to a field with an input error, outside the
// window's focus change, still leaves the row in edit with its typing.
TEST_F(RepeaterEditing, TheFocusGivenToAnInputErrorFieldLeavesTheRow) {
  CField* after = windows.back()->pFindField(u"EDT_AFTER");
  repeater->SetCurrentRow(1);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  ui::TypeText(u"X");
  ui::RunUntilIdle();
  const std::u16string typed = ValueOf(name);
  pTheApplication()->pInputErrorField = after;
  HandlePendingInputError(nullptr);
  ui::RunUntilIdle();
  EXPECT_EQ(ui::GetFocus(), after->hWnd());
  EXPECT_EQ(repeater->editing, 0);
  EXPECT_EQ(repeater->CellText(0, 1), typed);
}

// The program giving the focus to a template field from outside enters
// the current row (the first without one) at that field, over its item;
// inside the row in edit the field becomes the focused one; a repeater
// that takes no input keeps the focus on its own window.
TEST_F(RepeaterEditing, TheProgramsFocusOnATemplateFieldEntersTheRow) {
  auto* window = static_cast<CWindow*>(repeater->pWindow);
  CField* after = window->pFindField(u"EDT_AFTER");
  SRowEntries entries;
  repeater->pEventObserver = &entries;
  for (const int32_t current : {1, -1}) {
    SCOPED_TRACE(current);
    const int32_t row = std::max(current, 0);
    repeater->SetCurrentRow(current);
    after->SetFocusDirect();
    ui::RunUntilIdle();
    entries.count = 0;
    EXPECT_TRUE(city->bSetFocus(CField::kReasonWindow, nullptr));
    ui::RunUntilIdle();
    EXPECT_EQ(repeater->editing, 1);
    EXPECT_EQ(repeater->nCaretRow(), row);
    EXPECT_EQ(entries.count, 1);
    EXPECT_EQ(ui::GetFocus(), city->hWnd());
    EXPECT_EQ(repeater->focusedTemplateField, city);
    EXPECT_EQ(window->pGetCurrentField(), city);
    EXPECT_EQ(Corner(city).y, NameTop(row * kLength));
    EXPECT_EQ(ValueOf(city), row ? u"Lyon" : u"Paris");
    leaves = {};
    EXPECT_TRUE(name->bSetFocus(CField::kReasonWindow, nullptr));
    ui::RunUntilIdle();
    EXPECT_EQ(ui::GetFocus(), name->hWnd());
    EXPECT_EQ(repeater->focusedTemplateField, name);
    EXPECT_EQ(leaves.count, 1);
    repeater->EndEdit();
  }
  repeater->pEventObserver = nullptr;
  CTypedValue readOnly;
  readOnly.SetInt32(CField::kReadOnly);
  repeater->SetProperty22(&readOnly);
  after->SetFocusDirect();
  ui::RunUntilIdle();
  city->bSetFocus(CField::kReasonWindow, nullptr);
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->editing, 0);
  EXPECT_EQ(ui::GetFocus(), repeater->hWnd());
}

// Tab past the last field moves the edit to the next row, which runs its
// entry event; refused, the edit ends on the row moved to. Taking input at
// once while read only (selection mode 3), an arrow on the repeater runs
// the row's entry event too.
TEST_F(RepeaterEditing, AMoveOfTheRowInEditRunsItsEntry) {
  repeater->SetCurrentRow(0);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  city->SetFocusDirect();
  ui::RunUntilIdle();
  SRowEntries entries;
  repeater->pEventObserver = &entries;
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->nCaretRow(), 1);
  EXPECT_EQ(entries.count, 1);
  EXPECT_EQ(repeater->editing, 1);
  EXPECT_EQ(ui::GetFocus(), name->hWnd());
  city->SetFocusDirect();
  ui::RunUntilIdle();
  entries.count = 0;
  entries.refuse = windows.back()->pFindField(u"EDT_AFTER");
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->nCaretRow(), 2);
  EXPECT_EQ(entries.count, 1);
  EXPECT_EQ(repeater->editing, 0) << "the refused row is not left in edit";
  EXPECT_LT(Corner(name).x, 0);
  FocusRequest left;
  TakePendingFocusRequest(&left);
  entries.refuse = nullptr;
  entries.count = 0;
  repeater->alwaysInput = 1;
  CTypedValue readOnly;
  readOnly.SetInt32(CField::kReadOnly);
  repeater->SetProperty22(&readOnly);
  ASSERT_EQ(repeater->nSelectionMode(), 3);
  repeater->itemBreadth = 60, repeater->fixedBreadth = 1;
  repeater->SetItemsPerLine(3);
  ui::SetFocus(repeater->hWnd());
  ui::RunUntilIdle();
  ASSERT_EQ(repeater->editing, 0);
  entries.count = 0;
  ui::Key(ui::VK_LEFT);
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->nCaretRow(), 1);
  EXPECT_EQ(entries.count, 1);
  repeater->pEventObserver = nullptr;
}

// Taking input at once while read only (selection mode 3), an arrow
// between items leaves the row before it moves: the row's exit event runs,
// and refused it keeps the row.
struct SRowExits final : IEventObserver {
  void OnEvent(uint32_t event) noexcept override {
    exits += event == CTable::kEventRowExit;
    entries += event == CTable::kEventRowEntry;
    if (event == CTable::kEventRowExit && refuse) RequestFocus(refuse, 1);
  }
  int exits = 0, entries = 0;
  CField* refuse = nullptr;
};

TEST_F(RepeaterEditing, AnArrowBetweenItemsTakingInputAtOnceLeavesTheRowFirst) {
  repeater->alwaysInput = 1;
  CTypedValue readOnly;
  readOnly.SetInt32(CField::kReadOnly);
  repeater->SetProperty22(&readOnly);
  ASSERT_EQ(repeater->nSelectionMode(), 3);
  repeater->itemBreadth = 60, repeater->fixedBreadth = 1;
  repeater->SetItemsPerLine(3);
  repeater->SetCurrentRow(1);
  ui::SetFocus(repeater->hWnd());
  ui::RunUntilIdle();
  ASSERT_EQ(repeater->editing, 0);
  SRowExits events;
  repeater->pEventObserver = &events;
  ui::Key(ui::VK_RIGHT);
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->nCaretRow(), 2);
  EXPECT_EQ(events.exits, 1);
  EXPECT_EQ(events.entries, 1);
  events.exits = events.entries = 0;
  events.refuse = windows.back()->pFindField(u"EDT_AFTER");
  ui::Key(ui::VK_LEFT);
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->nCaretRow(), 2) << "the refused exit keeps the row";
  EXPECT_EQ(events.exits, 1);
  EXPECT_EQ(events.entries, 0);
  FocusRequest left;
  TakePendingFocusRequest(&left);
  repeater->pEventObserver = nullptr;
}

// An edit the repeater's new state forbids ends, and no template field is
// left focused.
TEST_F(RepeaterEditing, TheEndOfTheEditForgetsTheFocusedField) {
  repeater->SetCurrentRow(1);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  PressLiveField(city);
  ASSERT_EQ(repeater->focusedTemplateField, city);
  CTypedValue readOnly;
  readOnly.SetInt32(CField::kReadOnly);
  repeater->SetProperty22(&readOnly);
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->editing, 0);
  EXPECT_EQ(repeater->focusedTemplateField, nullptr);
}

class RepeaterWithList : public RepeaterEditing {
 protected:
  std::vector<Bytes> TemplateFields() override {
    const Bytes rows = RowsPart(u"a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj", 1);
    return TemplateBeside(ThirdTemplateField(CListBox::kControlType, u"LSB_CHOIX", rows, 26));
  }
};

// The live list box keeps its row's value: a choice by the user and a
// value given by the program go into the row. Painting the other items
// gives the list their values; it takes its own back without losing where
// the user scrolled it or its caret.
TEST_F(RepeaterWithList, TheLiveListKeepsItsValueAndScrollInTheRow) {
  auto* list = dynamic_cast<CListBox*>(repeater->pFindTemplateField(u"LSB_CHOIX"));
  ASSERT_NE(list, nullptr);
  repeater->SetCurrentRow(1);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  repeater->FocusTemplateField(list, 0);
  ui::RunUntilIdle();
  int32_t column = -1;
  ASSERT_NE(repeater->pFindLinkedColumn(list, 1, &column), nullptr);
  PressLiveField(list);
  ui::RunUntilIdle();
  EXPECT_EQ(repeater->CellText(column, 1), u"a") << "the row the user picked";
  CTypedValue value;
  value.SetString(u"c");
  list->SetProperty1(&value);
  EXPECT_EQ(repeater->CellText(column, 1), u"c") << "the value the program gave";
  EXPECT_EQ(repeater->CellText(column, 0), u"");
  ASSERT_EQ(list->nSetFirstVisibleRow(5), 1) << "the list shows fewer rows than it has";
  list->SetCurrentRow(6);
  ui::RedrawWindow(repeater->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
  ui::RunUntilIdle();
  EXPECT_EQ(list->nFirstVisibleRow(), 5);
  EXPECT_EQ(list->nCaretRow(), 6);
  EXPECT_EQ(ValueOf(list), u"c") << "its row's value again";
  EXPECT_EQ(ui::GetFocus(), list->hWnd());
}

}  // namespace

namespace {

// The template with a drop-down combo.
class RepeaterWithCombo : public RepeaterEditing {
 protected:
  std::vector<Bytes> TemplateFields() override {
    fixture::ComboPartSpec combo;
    combo.listRecord = ThirdTemplateField(CListBox::kControlType, u"CMB_PAYS_LIST",
                                          RowsPart(u"France\r\nItalie\r\nEspagne", 0), 60);
    return TemplateBeside(ThirdTemplateField(CComboBox::kControlType, u"CMB_PAYS", fixture::ComboPart(combo), 22));
  }
};

// A press on the live combo, from another live field or from outside the
// repeater, leaves the field that had the focus once and opens the
// combo's list with the focus on the combo.
TEST_F(RepeaterWithCombo, APressOnTheLiveComboOpensItsList) {
  auto* combo = dynamic_cast<CComboBox*>(repeater->pFindTemplateField(u"CMB_PAYS"));
  ASSERT_NE(combo, nullptr);
  repeater->SetCurrentRow(1);
  ASSERT_TRUE(repeater->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  CField* after = windows.back()->pFindField(u"EDT_AFTER");
  for (const bool outside : {false, true}) {
    SCOPED_TRACE(outside);
    if (outside) after->SetFocusDirect();
    else repeater->FocusTemplateField(name, 0);
    ui::RunUntilIdle();
    leaves = {};
    ui::SendMessage(combo->hWnd(), ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, ui::MakeLParam(5, 5));
    ui::RunUntilIdle();
    EXPECT_EQ(leaves.count, 1) << "only the field that had the focus is left";
    EXPECT_EQ(leaves.last, outside ? after : name);
    EXPECT_TRUE(combo->bIsDroppedDown());
    EXPECT_EQ(repeater->focusedTemplateField, combo);
    const ui::Hwnd focus = ui::GetFocus();
    EXPECT_TRUE(focus == combo->hWnd() || ui::IsDescendant(combo->hWnd(), focus));
    ui::SendMessage(combo->hWnd(), ui::WM_LBUTTONUP, 0, ui::MakeLParam(5, 5));
    combo->bCloseDropDown(CComboBox::kCloseByEdit);
    ui::RunUntilIdle();
  }
}

}  // namespace
