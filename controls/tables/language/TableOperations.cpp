// The list and table operations of the table's language object, in the
// order of their places. Each takes its arguments as words (texts as
// zero-ended wide texts, rectangles and arrays as pointers the caller
// owns) and calls the table's own operation; an operation without an
// answer answers 0.
#include <iterator>
#include <string>

#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/language/TableLanguageObject.h"
#include "controls/tables/table/Table.h"

namespace ui = platform::ui;

namespace {

using W = SOperationWords;

// Keeps the low 32 bits of the word, so 0xFFFFFFFF arrives as -1 even where words are 64 bits
// wide.
int32_t Int(intptr_t word) { return int32_t(word); }
uint32_t Flags(intptr_t word) { return uint32_t(word); }
// Copies the text up to its first zero, so the caller's buffer is needed only during the call. A
// null word gives an empty text.
std::u16string Text(intptr_t word) {
  const auto* text = reinterpret_cast<const char16_t*>(word);
  return text ? text : u"";
}
// Only reinterprets the word. Zero becomes a null pointer, which is how callers leave out an
// optional argument.
template <class T>
T* Pointer(intptr_t word) {
  return reinterpret_cast<T*>(word);
}
// Answers the bare address; nothing is copied. A text answered this way lives only as long as its
// storage: the option text's address, for instance, holds until that text is next changed or the
// table goes.
template <class T>
intptr_t Answer(T* pointer) {
  return reinterpret_cast<intptr_t>(pointer);
}
// The rectangle is written only if the caller gave a place for it. The answer is 0 either way, so
// it doesn't tell whether anything was written.
intptr_t PutRect(intptr_t out, const ui::Rect& rect) {
  if (auto* place = Pointer<ui::Rect>(out)) *place = rect;
  return 0;
}

// Fills the places of operations that have no effect on a table but must keep their position,
// since callers reach the operations by number.
intptr_t Zero(CTable&, const W&) { return 0; }
// The same function under a second name: Zero stands where the caller reads an answer of 0,
// Nothing where the operation has no answer.
constexpr TableOperation Nothing = Zero;
intptr_t MinusOne(CTable&, const W&) { return -1; }
intptr_t One(CTable&, const W&) { return 1; }
// Hands the first word back unchanged, without consulting the table.
intptr_t Argument(CTable&, const W& w) { return w.first; }
// A literal has static storage, so the address stays valid after the call and the caller gets an
// empty text rather than null.
intptr_t EmptyText(CTable&, const W&) { return Answer(u""); }

// An option word of the table, read and written as it stands.
template <int32_t CTable::*Option>
intptr_t Get(CTable& t, const W&) {
  // The option is a template argument, so each one yields its own plain function, which fits into
  // the array without captured state. The value is widened with its sign: -1 stays -1.
  return t.*Option;
}
template <int32_t CTable::*Option>
intptr_t Set(CTable& t, const W& w) {
  // Stores the word and does nothing more, with no range check and no repaint. Options that have a
  // setter in the table use a lambda calling it instead, so an option that gains such a setter
  // needs its entry changed here.
  t.*Option = Int(w.first);
  return 0;
}

}  // namespace

// Rows, selection and the current row of the list base.
const TableOperation kListOperations[] = {
    [](CTable& t, const W&) -> intptr_t { return t.nGetRowCount(); },
    [](CTable& t, const W& w) -> intptr_t { return t.UnselectRow(Int(w.first)), 0; },
    [](CTable& t, const W&) -> intptr_t { return t.ClearSelectionMarks(), 0; },
    [](CTable& t, const W&) -> intptr_t { return t.nFillMode() == CListBox::kFillBrowse; },
    [](CTable& t, const W& w) -> intptr_t { return t.nSelectRow(Int(w.first)); },
    [](CTable& t, const W&) -> intptr_t { return t.nVisibleRows(); },
    [](CTable& t, const W&) -> intptr_t { return t.ClearAllRows(), 0; },
    [](CTable& t, const W&) -> intptr_t { return t.MoveNext(), 0; },
    [](CTable& t, const W&) -> intptr_t { return t.MovePrevious(), 0; },
    [](CTable& t, const W&) -> intptr_t { return t.MovePageDown(), 0; },
    [](CTable& t, const W&) -> intptr_t { return t.MovePageUp(), 0; },
    [](CTable& t, const W& w) -> intptr_t { return t.SetFillMode(Int(w.first)), 0; },
};
// Also fixes where the table operations begin: 9 + 12 = 21. Adding or removing a list operation
// would shift the place of every table operation. The count is a compile-time constant, so it is
// ready before any dynamic initialisation runs.
const size_t kListOperationCount = std::size(kListOperations);

// The table's own, by the number of their item (several items are runs of
// operations).
const TableOperation kTableOperations[] = {
    // 1-10: columns and rows.
    [](CTable& t, const W& w) -> intptr_t {
      // A null column is skipped, and as the operation has no answer the caller isn't told.
      if (auto* column = Pointer<CTableColumn>(w.first)) t.AppendColumn(column);
      return 0;
    },
    [](CTable& t, const W& w) -> intptr_t { return Answer(t.pAddColumn(Text(w.first), Flags(w.second))); },
    Nothing,
    [](CTable& t, const W& w) -> intptr_t {
      // The position comes last, after the text and the flags, and the new column's address is the
      // answer.
      return Answer(t.pInsertColumn(Text(w.first), Flags(w.second), Int(w.third)));
    },
    [](CTable& t, const W& w) -> intptr_t { return t.DeleteColumn(Int(w.first)), 0; },
    [](CTable& t, const W& w) -> intptr_t { return t.SetColumnWidth(Int(w.first), Int(w.second), false), 0; },
    [](CTable& t, const W& w) -> intptr_t {
      // The word is the address of a RowValues object, not of raw cells. Without one no row is
      // added and the answer is -1, so that it can't be mistaken for row 0.
      const auto* values = Pointer<const CTable::RowValues>(w.first);
      return values ? t.nAddRow(*values, Flags(w.second)) : -1;
    },
    [](CTable& t, const W& w) -> intptr_t { return t.nAddRowFromText(Text(w.first), Flags(w.second)); },
    [](CTable& t, const W&) -> intptr_t { return t.nGetRowCount(); },
    [](CTable& t, const W&) -> intptr_t { return t.nColumnsWidth(0, int32_t(t.displayOrder.size()), 0); },
    // 11-20.
    [](CTable& t, const W& w) -> intptr_t { return t.nColumnsWidth(0, Int(w.first), 0); },
    [](CTable& t, const W& w) -> intptr_t {
      // Starts at -1, so the caller reads "no column" when the hit test sets none. The zone is the
      // answer; the column goes through the third word, which may be 0 if it isn't wanted.
      int32_t column = -1;
      const int32_t zone = t.nHitTest(Int(w.first), Int(w.second), &column);
      if (auto* out = Pointer<int32_t>(w.third)) *out = column;
      return zone;
    },
    [](CTable& t, const W&) -> intptr_t { return t.nLanguageColumnCount(); },
    // A column's display kind: no column takes one.
    Zero,
    // With one reference for the caller.
    [](CTable& t, const W& w) -> intptr_t {
      // An index without a column answers 0 instead of an object.
      CTableColumn* column = t.pGetColumn(Int(w.first));
      return column ? Answer(column->pGetLanguageObject()) : 0;
    },
    [](CTable& t, const W&) -> intptr_t { return t.nFillMode() != CListBox::kFillByProgram && t.WriteCurrentRow(1); },
    [](CTable& t, const W& w) -> intptr_t { return t.bDeleteRowNoError(Int(w.first), 0); },
    [](CTable& t, const W& w) -> intptr_t { return t.SwapColumns(Int(w.first), Int(w.second)), 0; },
    [](CTable& t, const W& w) -> intptr_t { return t.SetSelectionMode(Int(w.first)), 0; },
    Get<&CTable::storedSelectionMode>,
    // 21-30.
    [](CTable& t, const W& w) -> intptr_t { return PutRect(w.second, t.GetColumnRect(Int(w.first), 1)); },
    [](CTable& t, const W& w) -> intptr_t {
      // The caller's words are text, flags, row, while the table's method takes the row before the
      // flags; hence the swapped second and third words.
      return t.nInsertRowFromText(Text(w.first), Int(w.third), Flags(w.second));
    },
    [](CTable& t, const W& w) -> intptr_t {
      // Here the rectangle's place is the first word and the column the second, the reverse of the
      // operation that opens this group of ten. The two also differ in the flags they ask with.
      return PutRect(w.first, t.GetColumnRect(Int(w.second), CTable::kColumnWithHeader | CTable::kColumnScrolled));
    },
    [](CTable& t, const W& w) -> intptr_t { return t.SetAddRowPlaceholderOption(Int(w.first)), 0; },
    Get<&CTable::addRowPlaceholder>,
    [](CTable& t, const W& w) -> intptr_t { return t.SetFillColumn(Int(w.first)), 0; },
    Get<&CTable::fillColumn>,
    [](CTable& t, const W& w) -> intptr_t { return PutRect(w.first, t.RowsAreaRect()); },
    [](CTable& t, const W& w) -> intptr_t { return t.FitColumns(w.first != 0), 0; },
    Set<&CTable::rereadRecord>,
    // 31-40.
    Get<&CTable::rereadRecord>,
    Set<&CTable::enterKeyOption>,
    Get<&CTable::enterKeyOption>,
    [](CTable& t, const W& w) -> intptr_t { return t.SetTableMenuOption(Int(w.first)), 0; },
    Get<&CTable::tableMenu>,
    Nothing,
    Get<&CTable::headerHeight>,
    Set<&CTable::writeOnLeave>,
    Get<&CTable::writeOnLeave>,
    // The list base's automatic row height: no list keeps one.
    Nothing,
    // 41-50.
    Zero,
    Set<&CTable::alwaysInput>,
    Get<&CTable::alwaysInput>,
    Set<&CTable::listInputOption>,
    Get<&CTable::listInputOption>,
    Set<&CTable::secondInput>,
    Get<&CTable::secondInput>,
    [](CTable& t, const W& w) -> intptr_t { return t.SetCalculationRowsFlag(Int(w.first)), 0; },
    Get<&CTable::calculationRows>,
    [](CTable& t, const W& w) -> intptr_t { return t.SetBandSeparate(Int(w.first)), 0; },
    // 51-60.
    Get<&CTable::bandSeparate>,
    [](CTable& t, const W& w) -> intptr_t { return t.SetCalculationCaption(Int(w.first), Text(w.second)), 0; },
    [](CTable& t, const W& w) -> intptr_t { return Answer(t.pszCalculationCaption(Int(w.first))); },
    [](CTable& t, const W&) -> intptr_t { return t.nActiveCalculationRows(); },
    // The override value and the appearance's layout flag: kept nowhere.
    Zero,
    Nothing,
    Zero,
    [](CTable& t, const W& w) -> intptr_t { return t.nFindColumnIndex(Text(w.first)); },
    Set<&CTable::sortMenu>,
    Get<&CTable::sortMenu>,
    // 61-70.
    [](CTable& t, const W&) -> intptr_t { return t.UpdateHeaderHeight(), 0; },
    Nothing,
    Zero,
    Set<&CTable::rowResize>,
    Get<&CTable::rowResize>,
    Zero,
    [](CTable& t, const W& w) -> intptr_t { return t.nColumnAtPosition(Int(w.first)); },
    MinusOne,
    Nothing,
    Zero,
    // 71-80 (80 is four operations).
    MinusOne,
    Nothing,
    Zero,
    Nothing,
    Zero,
    Nothing,
    EmptyText,
    Nothing,
    MinusOne,
    Zero, Zero, Zero, Zero,
    // 81-90 (81 and 82 are two operations each).
    Nothing, Nothing,
    Zero, Zero,
    Nothing,
    Get<&CTable::saveState>,
    Set<&CTable::saveState>,
    [](CTable& t, const W&) -> intptr_t { return t.nStyleLineHeight(); },
    [](CTable& t, const W&) -> intptr_t { return t.nCountStoredColumns(); },
    [](CTable& t, const W&) -> intptr_t { return intptr_t(t.hWnd()); },
    Zero,
    Get<&CTable::resizeOption>,
    // 91-100.
    Set<&CTable::resizeOption>,
    [](CTable& t, const W& w) -> intptr_t { return PutRect(w.second, t.TitleContentRect(Int(w.first))); },
    Zero,
    Nothing,
    Zero,
    Nothing,
    [](CTable& t, const W& w) -> intptr_t {
      return t.bFitWidthsInto(Pointer<IListSource>(w.first), Pointer<int32_t>(w.second), Int(w.third));
    },
    Nothing,
    One,
    [](CTable& t, const W& w) -> intptr_t { return t.SetExtensionFlag(Int(w.first)), 0; },
    // 101-111 (105 is two operations, 110 fifteen).
    Get<&CTable::extension>,
    Zero,
    Argument,
    Nothing,
    Zero, Zero,
    Get<&CTable::textOption>,
    Set<&CTable::textOption>,
    [](CTable& t, const W& w) -> intptr_t { return t.optionText = Text(w.first), 0; },
    [](CTable& t, const W&) -> intptr_t { return Answer(t.optionText.c_str()); },
    Nothing, Nothing, Nothing, Nothing, Nothing, Nothing, Nothing, Nothing,
    Nothing, Nothing, Nothing, Nothing, Nothing, Nothing, Nothing,
    // The object itself goes: the table forgets it and makes another when
    // it is asked again.
    [](CTable& t, const W&) -> intptr_t { return t.DestroyCompanion(), 0; },
};
// nCall compares its index with this count, so a place past the end answers 0 instead of reading
// beyond the array.
const size_t kTableOperationCount = std::size(kTableOperations);
// 106 items have one operation each; the runs add 4 (item 80), 2 + 2 (81 and 82), 2 (105) and 15
// (110), which makes 131. The check catches a lost or added entry at compile time, but not two
// entries that changed places.
static_assert(std::size(kTableOperations) == 131, "111 items, five of them runs of operations");
