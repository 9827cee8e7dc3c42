/*
 * Imitates a list or looper control in memory, so that a row source can be tested without the real
 * control library. FakeList holds the rows, the column settings and the current position, and
 * hands out reference-counted objects for columns and looper rows. A column reads at the list's
 * current position, while a cell made from it reads at the row fixed at its creation. Both end in
 * bColumnProperty and share the list's column data, so a mask set through one is seen by the
 * other. A new list stands on no row, so cell reads through a column fail until a move succeeds.
 */
#pragma once
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/rowsource/ControlRowSource.h"
#include "common/rowsource/ListContent.h"
#include "common/values/CTypedValue.h"
#include "tests/component/support/GateDoubles.h"

// A list control for the row source: rows of cells, columns with their
// properties, extra rows marked with special row numbers. Property reads go
// through the gate double by handle, as the control library's do.
struct FakeCellData {
  // Answers kPropValue, while shown answers kPropDisplayedText. AddTextRow gives both the same
  // text; a test changes one of them to see which property was read.
  CTypedValue value;
  std::u16string shown;
};

struct FakeRow {
  // May hold fewer cells than the list has columns; pCellAt then returns null and the read fails.
  std::vector<FakeCellData> cells;
  bool visible = true;
};

struct FakeColumnData {
  // bColumnTitle picks extraTitle1 for code 1, extraTitle2 for code 2 and title for any other
  // code.
  std::u16string name, title, extraTitle1, extraTitle2;
  int32_t kind = 0;
  std::optional<int32_t> dateKind;  // absent: the column has no date property
  int32_t utf8 = 0;
  std::u16string mask = u"own mask";
  uint32_t attributeKind = kPropValue;  // a looper's column: the property its attribute carries
};

// Declared early because FakeColumn refers to its list, and the list in turn owns its FakeColumn
// objects.
class FakeList;

// Any object of the fake control library; its language object is itself.
class FakeNode : public IControlObject {
 public:
  int32_t AddRef() noexcept override { return ++refs; }
  // The new count is kept in a local because the object may be gone before the return. An object
  // that is not owned simply stays at zero.
  int32_t Release() noexcept override {
    int32_t left = --refs;
    if (left == 0 && owned) delete this;
    return left;
  }
  // The result is only a FakeNode address under another type, so the gate double must cast it back
  // to FakeNode* before using it.
  ILanguageObject* pLanguageObject() noexcept override { return reinterpret_cast<ILanguageObject*>(this); }
  IListContent* pListContent() noexcept override { return nullptr; }
  IControlObject* pRowObject(int32_t) noexcept override { return nullptr; }
  virtual bool bGet(uint32_t property, CTypedValue* value) = 0;
  virtual bool bSet(uint32_t, const CTypedValue&) { return false; }
  // Virtual because Release deletes through FakeNode, and derived objects such as FakeCell must be
  // destroyed whole.
  virtual ~FakeNode() = default;

  // Starts at 1, the reference of whoever created the object.
  std::atomic<int32_t> refs{1};
  // Stays false for lists and columns, whose lifetime belongs to a test or to a unique_ptr;
  // FakeCell and FakeLooperRow set it.
  bool owned = false;  // deleted at its last release
};

class FakeColumn final : public FakeNode {
 public:
  FakeColumn(FakeList& list, size_t index) : list(list), index(index) {}
  int32_t nKind() noexcept override { return 0; }
  IControlObject* pRowObject(int32_t row) noexcept override;
  bool bGet(uint32_t property, CTypedValue* value) override;
  bool bSet(uint32_t property, const CTypedValue& value) override;

  FakeList& list;
  size_t index;
};

// Both bases are interfaces to the same object: pListContent returns this list under its second
// one.
class FakeList final : public FakeNode, public IListContent {
 public:
  explicit FakeList(int32_t kind = 9) : kind(kind) {}

  // Both vectors grow together, so columns[i] is described by columnData[i]. The size is read
  // before the push and is therefore the new column's index. The unique_ptr keeps a column's
  // address fixed when the vector grows.
  void AddColumn(FakeColumnData data) {
    columnData.push_back(std::move(data));
    columns.push_back(std::make_unique<FakeColumn>(*this, columns.size()));
  }
  // A row of wide texts, one per column.
  void AddTextRow(std::vector<std::u16string> texts, bool visible = true) {
    FakeRow row;
    row.visible = visible;
    for (const auto& text : texts) {
      FakeCellData cell;
      cell.value.SetString(text.c_str());
      cell.shown = text;
      row.cells.push_back(std::move(cell));
    }
    rows.push_back(std::move(row));
  }
  // The cell a column reads at the control's position, or at a row number.
  FakeCellData* pCellAt(int32_t row, size_t column) {
    // Numbers from kSpecialRowFirst up address extraRows: kSpecialRowFirst + 1 is extraRows[1].
    // Lower numbers index rows directly.
    std::vector<FakeRow>& source = row >= kSpecialRowFirst ? extraRows : rows;
    size_t index = row >= kSpecialRowFirst ? row - kSpecialRowFirst : row;
    // The sign is tested on row itself, since index is unsigned and a negative row would have
    // become a huge number there.
    if (row < 0 || index >= source.size() || column >= source[index].cells.size()) return nullptr;
    return &source[index].cells[column];
  }
  // An extra row takes precedence over the ordinary position, which keeps its value while extra
  // rows are walked.
  int32_t nCurrentPosition() const { return extraPosition >= 0 ? kSpecialRowFirst + extraPosition : position; }

  // The control.
  int32_t nKind() noexcept override { return kind; }
  IListContent* pListContent() noexcept override { return showsRows ? this : nullptr; }
  bool bGet(uint32_t property, CTypedValue* value) override {
    // The row count is the one property the list itself answers; column and cell properties are
    // read through their own objects.
    if (property != kPropRowCount) return false;
    value->SetInt32(static_cast<int32_t>(rows.size()));
    return true;
  }

  // Its list content.
  int32_t nSelectedRow(int32_t rank) noexcept override {
    // With selected {4, 7}, rank 1 gives 7 and rank 2 gives -1.
    return rank < static_cast<int32_t>(selected.size()) ? selected[rank] : -1;
  }
  int32_t nMustCountByWalking() noexcept override { return mustWalk ? 1 : 0; }
  int32_t nMove(int32_t code) noexcept override {
    // Logged before the move is tried, so refused moves appear in the list too.
    moves.push_back(code);
    int32_t count = static_cast<int32_t>(rows.size());
    switch (code) {
      case kMoveFirst:
        // Without this reset nCurrentPosition would still answer with the extra row. On an empty
        // list the position becomes -1 and the move fails.
        extraPosition = -1;
        position = count > 0 ? 0 : -1;
        return count > 0;
      case kMoveNext:
        // A refused move leaves the position alone: with 2 rows and position 1, 1 + 1 >= 2 returns
        // 0 and the list stays on row 1. It is also refused before kMoveFirst.
        if (position < 0 || position + 1 >= count) return 0;
        ++position;
        return 1;
      case kMovePrevious:
        if (position <= 0) return 0;
        --position;
        return 1;
      case kMoveEndOfWalk:
        // With both at -1 no cell can be read through a column until another move succeeds.
        position = extraPosition = -1;
        return 1;
      case kMoveNextExtraRow:
        // With 2 extra rows, starting from -1, the move succeeds twice (0, then 1) and then fails,
        // staying on the last one.
        if (extraPosition + 1 >= static_cast<int32_t>(extraRows.size())) return 0;
        ++extraPosition;
        return 1;
    }
    return 0;
  }
  // Only recorded for the test to check; the reading position does not change.
  void SetCurrentRow(int32_t row) noexcept override { currentRow = row; }
  // Meaningful once kMoveNextExtraRow has succeeded, as extraPosition is -1 before that.
  int32_t nSpecialRowCode() noexcept override { return kSpecialRowFirst + extraPosition; }
  int32_t nColumnCount() noexcept override { return static_cast<int32_t>(columns.size()); }
  IControlObject* pColumn(int32_t index) noexcept override {
    if (index < 0 || index >= nColumnCount()) return nullptr;
    // The caller receives a reference it must release; the column itself stays owned by the list.
    columns[index]->AddRef();
    return columns[index].get();
  }
  // Compares names exactly, case and accents included, and the first of two equal names wins.
  int32_t nColumnIndex(const char16_t* name) noexcept override {
    for (size_t i = 0; i < columnData.size(); ++i)
      if (columnData[i].name == name) return static_cast<int32_t>(i);
    return -1;
  }
  int32_t nRowCount() noexcept override { return static_cast<int32_t>(rows.size()); }
  int32_t nExtraRowCount() noexcept override { return static_cast<int32_t>(extraRows.size()); }
  bool bColumnTitle(IControlObject* column, int32_t code, CTypedValue* title) noexcept override {
    // The cast requires an object obtained from pColumn; a FakeCell is a different type.
    const FakeColumnData& data = columnData[static_cast<FakeColumn*>(column)->index];
    const std::u16string& text = code == 1 ? data.extraTitle1 : code == 2 ? data.extraTitle2 : data.title;
    title->SetString(text.c_str());
    return true;
  }
  // Positions past the end of displayOrder map to themselves, so an empty displayOrder means
  // natural order.
  int32_t nRowAtDisplayPosition(int32_t position) noexcept override {
    return position < static_cast<int32_t>(displayOrder.size()) ? displayOrder[position] : position;
  }
  bool bColumnNameAndKind(int32_t index, const char16_t** name, uint32_t* kind) noexcept override {
    // The name handed out points into columnData and is valid only until that column's name
    // changes or a column is added.
    if (index < 0 || index >= nColumnCount()) return false;
    *name = columnData[index].name.c_str();
    *kind = columnData[index].attributeKind;
    return true;
  }
  int32_t nLooperRowCount() noexcept override { return static_cast<int32_t>(rows.size()); }
  // Defined further down, where FakeLooperRow is complete.
  IControlObject* pLooperRowObject(int32_t index) noexcept override;

  int32_t kind;
  bool showsRows = true;  // false: the control gives no list content
  std::vector<FakeColumnData> columnData;
  std::vector<std::unique_ptr<FakeColumn>> columns;
  std::vector<FakeRow> rows, extraRows;
  std::vector<int32_t> selected, displayOrder, moves;
  bool mustWalk = false;
  // currentRow starts at -2, so a test can tell "never set" from a row set to -1.
  int32_t position = -1, extraPosition = -1, currentRow = -2;
};

// A cell: a column's object at a fixed row.
class FakeCell final : public FakeNode {
 public:
  // The caller holds the first reference, and its last Release deletes the cell. The cell refers
  // to its column, so it must not outlive the list.
  FakeCell(FakeColumn& column, int32_t row) : column(column), row(row) { owned = true; }
  int32_t nKind() noexcept override { return 0; }
  bool bGet(uint32_t property, CTypedValue* value) override;
  // Writes go to the column, so a mask set on one cell applies to all rows.
  bool bSet(uint32_t property, const CTypedValue& value) override { return column.bSet(property, value); }

  FakeColumn& column;
  int32_t row;
};

// A looper's row object at an index.
class FakeLooperRow final : public FakeNode {
 public:
  explicit FakeLooperRow(int32_t index) : index(index) { owned = true; }
  int32_t nKind() noexcept override { return 0; }
  bool bGet(uint32_t, CTypedValue*) override { return false; }

  int32_t index;
};

// The last valid index is the row count minus one; outside the range no object is created.
inline IControlObject* FakeList::pLooperRowObject(int32_t index) noexcept {
  return index < 0 || index >= nLooperRowCount() ? nullptr : new FakeLooperRow(index);
}

// Column properties at a row: its kind, date and text settings, the visible
// flag of the row; the value and the shown text of the cell. A date column
// shows its text only through the read mask the row source sets.
inline bool bColumnProperty(FakeList& list, size_t index, int32_t row, uint32_t property, CTypedValue* value) {
  // The column settings below need no cell, so they can be read even when the list stands on no
  // row.
  const FakeColumnData& data = list.columnData[index];
  switch (property) {
    case kPropColumnKind:
      value->SetInt32(data.kind);
      return true;
    case kPropDateKind:
      // Fails rather than giving 0, so that a column without a date property differs from one
      // whose date kind is 0.
      if (!data.dateKind) return false;
      value->SetInt32(*data.dateKind);
      return true;
    case kPropUtf8Text:
      value->SetInt32(data.utf8);
      return true;
    case kPropInputMask:
      value->SetString(data.mask.c_str());
      return true;
    case kPropRowVisible:
      // The flag is looked up in rows alone, never in extraRows.
      if (row < 0 || row >= static_cast<int32_t>(list.rows.size())) return false;
      value->SetBoolean(list.rows[row].visible);
      return true;
  }
  FakeCellData* cell = list.pCellAt(row, index);
  if (!cell) return false;
  if (property == kPropValue) {
    *value = cell->value;
    return true;
  }
  if (property != kPropDisplayedText) return false;
  bool dateMaskMissing = data.dateKind && data.mask != u"JJ/MM/AAAA HH:mm:SS";
  value->SetString(dateMaskMissing ? u"??" : cell->shown.c_str());
  return true;
}

// The row is not checked here: a cell for a row that does not exist is created, and its value and
// text reads fail.
inline IControlObject* FakeColumn::pRowObject(int32_t row) noexcept { return new FakeCell(*this, row); }
inline bool FakeColumn::bGet(uint32_t property, CTypedValue* value) {
  return bColumnProperty(list, index, list.nCurrentPosition(), property, value);
}
inline bool FakeColumn::bSet(uint32_t property, const CTypedValue& value) {
  // The input mask is the only property that can be written.
  if (property != kPropInputMask) return false;
  // The copy stays alive until the text has been assigned to the column's mask.
  CTypedValue text(value);
  const char16_t* mask = nullptr;
  if (text.nGetTextW(&mask) != 0) return false;
  list.columnData[index].mask = mask;
  return true;
}
inline bool FakeCell::bGet(uint32_t property, CTypedValue* value) {
  return bColumnProperty(column.list, column.index, row, property, value);
}
