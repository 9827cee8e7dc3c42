#pragma once
// The table suites' window: a window opened from its description holding
// a table of two edit columns and a field after it, with the rows filled
// where the window's initialisation code would fill them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "controls/tables/treeview/TreeViewTable.h"
#include "platform/controls/Edit.h"
#include "platform/display/Backend.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/tables/TableFixture.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tools/fixturekit/ListBoxDescriptionWriter.h"
#include "tools/fixturekit/TableColumnWriter.h"
#include "tools/fixturekit/TableDescriptionWriter.h"
#include "tools/fixturekit/TreeViewDescriptionWriter.h"

namespace tablewindow {

using namespace windowfixtures;
namespace ui = platform::ui;

inline constexpr uint32_t kF2 = 0x71;

// An edit cell's record as the library's edit field writes it, naming
// the groups of the list.
inline Bytes EditCellRecord(int32_t inputKind, const std::u16string& groups = u"", bool multiline = false) {
  IFieldWindowPart* made = nullptr;
  EXPECT_EQ(nCreateObjectOfType(CEdit::kControlType, &made), 0);
  auto* edit = static_cast<CEdit*>(pFieldOfInterface(made));
  edit->SetInputKind(inputKind);
  edit->pszNote = groups;
  edit->bMultiline = multiline ? 1 : 0;
  CBinaryStream out;
  EXPECT_TRUE(edit->bWriteDescription(out));
  edit->nReleaseReference();
  return Bytes(out.pData(), out.pData() + out.nSize());
}

inline fixture::TableColumnEntry EditColumn(const std::u16string& name, int32_t width, int32_t inputKind,
                                            const std::u16string& groups = u"", bool multiline = false) {
  fixture::TableColumnSpec column;
  column.name = name;
  column.title = name;
  column.width = width;
  column.cellKind = CEdit::kControlType;
  column.cellRecord = EditCellRecord(inputKind, groups, multiline);
  return {int32_t(CEdit::kControlType), name, fixture::TableColumnRecord(column)};
}

// A column of cells of a kind that only shows them (a gauge, an image),
// its cell's record as the library's field of that kind writes it.
inline fixture::TableColumnEntry ShownColumn(const std::u16string& name, int32_t width, uint32_t kind) {
  IFieldWindowPart* made = nullptr;
  EXPECT_EQ(nCreateObjectOfType(kind, &made), 0);
  CField* shown = pFieldOfInterface(made);
  CBinaryStream out;
  EXPECT_TRUE(shown->bWriteDescription(out));
  shown->nReleaseReference();
  fixture::TableColumnSpec column;
  column.name = name;
  column.title = name;
  column.width = width;
  column.cellKind = kind;
  column.cellRecord.assign(out.pData(), out.pData() + out.nSize());
  return {int32_t(kind), name, fixture::TableColumnRecord(column)};
}

struct STableOptions {
  int32_t selectionMode = 4, horizontal = 0, saveState = 0, multipleSelection = 0;
  int32_t firstInputKind = CEdit::kText;
  // The description's always-input flag.
  int32_t alwaysInput = 0;
  // The groups the first column's cell names (a comma list).
  std::u16string firstColumnGroups;
  // The second column's cells are multi-line.
  bool multilineTown = false;
  // A third column of check boxes, "ACTIF".
  bool checkColumn = false;
  // A further edit column "PAYS" of this width (0: none).
  int32_t countryWidth = 0;
  // The column that takes the width left over (-1: none).
  int32_t fillColumn = -1;
  // A last column of gauges, "AVANCEMENT".
  bool gaugeColumn = false;
  // A last column of images, "PHOTO".
  bool imageColumn = false;
  // The user may drag a row's lower border.
  int32_t rowResize = 0;
};

inline Bytes TableRecord(const STableOptions& options) {
  fixture::TablePartSpec part;
  part.selectionMode = options.selectionMode;
  part.horizontal = options.horizontal;
  part.saveState = options.saveState;
  part.fillColumn = options.fillColumn;
  part.rowResize = options.rowResize;
  part.alwaysInput = options.alwaysInput;
  part.columns = {EditColumn(u"NOM", 90, options.firstInputKind, options.firstColumnGroups),
                  EditColumn(u"VILLE", 80, CEdit::kText, u"", options.multilineTown)};
  if (options.checkColumn) part.columns.push_back(tabletest::CheckColumn(u"ACTIF", 30));
  if (options.countryWidth > 0) part.columns.push_back(EditColumn(u"PAYS", options.countryWidth, CEdit::kText));
  if (options.gaugeColumn) part.columns.push_back(ShownColumn(u"AVANCEMENT", 30, CTableColumn::kGaugeCell));
  if (options.imageColumn) part.columns.push_back(ShownColumn(u"PHOTO", 30, CTableColumn::kImageCell));
  fixture::FieldRecordSpec record;
  record.kind = CTable::kControlType;
  record.appearance = fixture::DefaultAppearanceRecord(CTable::kControlType);
  record.base.name = u"TABLE1";
  record.base.x = 10, record.base.y = 10, record.base.width = 200, record.base.height = 100;
  fixture::ListBoxPartSpec list;
  list.multipleSelection = options.multipleSelection;
  record.kindPart = fixture::ListBoxPart(list);
  const Bytes table = fixture::TablePart(part);
  record.kindPart.insert(record.kindPart.end(), table.begin(), table.end());
  return fixture::FieldRecord(record);
}

inline void Chord(uint32_t modifier, uint32_t key) {
  ui::InjectKey(modifier, true, 0);
  ui::Key(key);
  ui::InjectKey(modifier, false, 0);
  ui::RunUntilIdle();
}

// A totals cell that holds a whole number; -1 when it does not.
inline int32_t WholeTotal(CTable* table, int32_t column, int32_t row) {
  CTypedValue value;
  table->GetCellValue(column, row, &value);
  int32_t number = -1;
  EXPECT_EQ(value.nGetInt32(&number), 0);
  return number;
}

class TableWindow : public windowfixtures::WindowOpening {
 protected:
  CTable* OpenTable(int32_t selectionMode, int32_t horizontal = 0) {
    STableOptions options;
    options.selectionMode = selectionMode;
    options.horizontal = horizontal;
    return OpenWith(options, {u"Dupont\tParis", u"Martin\tLyon", u"Bernard\tNantes"});
  }
  // The window opens as the machine opens it: the rows are filled where
  // its initialisation code would fill them, before the opening steps.
  CTable* OpenWith(const STableOptions& options, const std::vector<std::u16string>& rows) {
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.fieldList = ListOf({TableRecord(options), FieldEntry(testkinds::kPlainKind, u"BTN_OK")});
    if (!windowMenus.empty()) {
      spec.mainMenu = windowMenus.front();
      spec.popups.assign(windowMenus.begin() + 1, windowMenus.end());
    }
    CWindow* window = Loaded(spec);
    if (!window || !window->CreateSystemWindow(false) || !window->RunInitCode(nullptr)) return nullptr;
    auto* table = dynamic_cast<CTable*>(window->pFindField(u"TABLE1"));
    if (!table) return nullptr;
    for (const std::u16string& row : rows) table->nAddRowFromText(row);
    window->RunOpening();
    ui::RunUntilIdle();
    return table;
  }
  // A window holding the tree view TREE1 (and a button after it), opened
  // as the machine opens it from its block; null when it does not open.
  CTreeViewTable* OpenTreeView(const fixture::TreeViewPartSpec& block = {}) {
    fixture::FieldRecordSpec record;
    record.kind = CTreeViewTable::kControlType;
    record.base.name = u"TREE1";
    record.base.x = 10, record.base.y = 10, record.base.width = 200, record.base.height = 130;
    record.appearance = fixture::DefaultAppearanceRecord(CTreeViewTable::kControlType);
    record.kindPart = fixture::TreeViewPart(block);
    fixture::WindowSpec window = BasicWindow(7127);
    window.fieldList = ListOf({fixture::FieldRecord(record), FieldEntry(testkinds::kPlainKind, u"BTN_OK")});
    CWindow* opened = Loaded(window);
    if (!opened || !opened->CreateSystemWindow(false) || !opened->RunInitCode(nullptr)) return nullptr;
    auto* view = dynamic_cast<CTreeViewTable*>(opened->pFindField(u"TREE1"));
    if (view) opened->RunOpening();
    return view;
  }
  CField* Button() { return windows.back()->pFindField(u"BTN_OK"); }
  // The records of the main menu and the popup menus of the window the
  // next opening opens (empty: the stand-in menus).
  std::vector<Bytes> windowMenus;
  static std::u16string ColumnValue(CTable* table, const char16_t* name) {
    ILanguageObject* column = table->pFindByName(name, 0);
    CTypedValue value;
    if (column) column->GetProperty1(&value);
    return CTableColumn::TextOf(value);
  }
  static ui::Hwnd Editor(CTable* table, int32_t column) {
    CField* editor = table->pEditorOf(column);
    return editor ? editor->hWnd() : 0;
  }
  // The editor of the edit column has the focus and lies over its cell.
  static void ExpectEditing(CTable* table, int32_t row, int32_t column, const std::u16string& text) {
    EXPECT_EQ(table->editing, 1);
    EXPECT_EQ(table->nCaretRow(), row);
    ASSERT_EQ(table->editColumn, column);
    EXPECT_EQ(ui::GetFocus(), Editor(table, column));
    const ui::Rect cell = table->GetCellRect(row, table->nFindInColumnOrder(column));
    const ui::Point corner = table->EditorPosition(column);
    EXPECT_EQ(corner.x, cell.left);
    EXPECT_EQ(corner.y, cell.top);
    EXPECT_EQ(ui::WindowTextOf(Editor(table, column)), text);
  }
  // A point of a cell, dx from its left edge (-1: its centre).
  static ui::Point CellCentre(CTable* table, int32_t row, int32_t column, int32_t dx = -1) {
    const ui::Rect cell = table->GetCellRect(row, table->nFindInColumnOrder(column));
    ui::Point point{dx < 0 ? (cell.left + cell.right) / 2 : cell.left + dx, (cell.top + cell.bottom) / 2};
    ui::ClientToScreen(table->hWnd(), &point);
    return point;
  }
  // The screen once the field's window is painted again (null when it
  // cannot be read), with the window's client origin on it.
  static std::shared_ptr<platform::gdi::Surface> Repainted(CField* field, ui::Point* origin) {
    ui::RedrawWindow(field->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
    ui::RunUntilIdle();
    *origin = {0, 0};
    ui::ClientToScreen(field->hWnd(), origin);
    return platform::display::ScreenCopy();
  }
};

}  // namespace tablewindow
