// The language functions on repeaters. Most do a table function's work:
// each checks that its field is a repeater (10145 with the field's name
// and kind text, and the function's result for a wrong field) and then
// runs the syntax of the table function that stands in the same place.
// The repeater's own ones search the column that keeps a template field's
// value, answer the row or template field under a point, and move rows.
#include <algorithm>
#include <iterator>
#include <vector>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/tables/repeater/Repeater.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/ListFieldCalls.h"
#include "controls/windows/functions/RowMoves.h"
#include "controls/windows/functions/TableFieldCalls.h"
#include "controls/windows/functions/WindowLookup.h"
#include "platform/ui/Window.h"

namespace {

enum WrongResult { kNoResult, kMinusOne, kFalse, kMinusOneWide };

// Runs the table function that stands in the repeater function's place.
void RunForRepeater(uint32_t element, void* record, CComponentBase* library, void** arguments) noexcept;

void nRepeaterAddRow(void* record, CComponentBase* library, void** arguments) {
  RunForRepeater(265, record, library, arguments);
}
void bRepeaterAddLine(void* record, CComponentBase* library, void** arguments) {
  RunForRepeater(266, record, library, arguments);
}
void RepeaterInsertRow(void* record, CComponentBase* library, void** arguments) {
  RunForRepeater(267, record, library, arguments);
}
void bRepeaterInsertLine(void* record, CComponentBase* library, void** arguments) {
  RunForRepeater(268, record, library, arguments);
}
void RepeaterDeleteRow(void* record, CComponentBase* library, void** arguments) {
  RunForRepeater(269, record, library, arguments);
}
void RepeaterModifyRow(void* record, CComponentBase* library, void** arguments) {
  RunForRepeater(270, record, library, arguments);
}
void bRepeaterModifyLine(void* record, CComponentBase* library, void** arguments) {
  RunForRepeater(271, record, library, arguments);
}
void nRepeaterSelectedRow(void* record, CComponentBase* library, void** arguments) {
  RunForRepeater(274, record, library, arguments);
}
void RepeaterDisplay(void* record, CComponentBase* library, void** arguments) {
  RunForRepeater(277, record, library, arguments);
}
void bRepeaterSortByColumns(void* record, CComponentBase* library, void** arguments) {
  RunForRepeater(280, record, library, arguments);
}
void RepeaterSelectRow(void* record, CComponentBase* library, void** arguments) {
  RunForRepeater(275, record, library, arguments);
}
void RepeaterUnselectRow(void* record, CComponentBase* library, void** arguments) {
  RunForRepeater(276, record, library, arguments);
}
void wRepeaterRecordNumber(void* record, CComponentBase* library, void** arguments) {
  RunForRepeater(279, record, library, arguments);
}

// A repeater function: its element, names and body, the table function
// it runs (its element, the first of its syntaxes and how many, 0 for
// all), its result on a wrong field, and a first form of its own with
// the repeater alone (null: none), which runs the first syntax taken with
// the omitted arguments at their defaults.
struct SRepeaterForward {
  uint32_t element;
  std::u16string_view french, english;
  ControlsHandler handler;
  uint32_t tableElement, firstSyntax, syntaxCount;
  WrongResult wrong;
  const uint32_t* aloneSignature = nullptr;
};

constexpr uint32_t kRepeaterAlone[] = {kSigInteger, kSigText, 0};

constexpr SRepeaterForward kForwards[] = {
    {265, u"RepeteurAjoute", u"RepeaterAdd", nRepeaterAddRow, 38, 0, 0, kMinusOne},
    {266, u"RepeteurAjouteLigne", u"RepeaterAddLine", bRepeaterAddLine, 20, 0, 0, kMinusOne},
    {267, u"RepeteurInsere", u"RepeaterInsert", RepeaterInsertRow, 76, 0, 0, kNoResult},
    {268, u"RepeteurInsereLigne", u"RepeaterInsertLine", bRepeaterInsertLine, 144, 0, 0, kMinusOne},
    {269, u"RepeteurSupprime", u"RepeaterDelete", RepeaterDeleteRow, 7, 0, 0, kNoResult},
    {270, u"RepeteurModifie", u"RepeaterModify", RepeaterModifyRow, 94, 0, 0, kNoResult},
    {271, u"RepeteurModifieLigne", u"RepeaterModifyLine", bRepeaterModifyLine, 145, 0, 0, kMinusOne},
    {274, u"RepeteurSelection", u"RepeaterSelectedRow", nRepeaterSelectedRow, 24, 1, 1, kMinusOne, kRepeaterAlone},
    {275, u"RepeteurSelectionne", u"RepeaterSelect", RepeaterSelectRow, 25, 0, 0, kNoResult},
    {276, u"RepeteurDeselectionne", u"RepeaterUnselect", RepeaterUnselectRow, 26, 0, 0, kNoResult},
    {277, u"RepeteurAffiche", u"RepeaterDisplay", RepeaterDisplay, 27, 0, 0, kNoResult},
    {279, u"RepeteurEnregistrement", u"RepeaterRecordNumber", wRepeaterRecordNumber, 78, 0, 0, kMinusOneWide},
    {280, u"RepeteurTrie", u"RepeaterSortByColumns", bRepeaterSortByColumns, 58, 1, 0, kFalse},
};

const ControlsFunctionRow* pTableRow(uint32_t element) noexcept {
  for (auto rows : {TableFieldFunctionRows(), TableRowFunctionRows(), TableColumnFunctionRows(),
                    TableDisplayFunctionRows()})
    for (const ControlsFunctionRow& row : rows)
      if (row.element == element) return &row;
  return nullptr;
}

void ReturnWrong(const CFunctionCall& call, WrongResult wrong) noexcept {
  if (wrong == kMinusOne) call.ReturnInteger(-1);
  if (wrong == kFalse) call.ReturnBoolean(false);
  if (wrong == kMinusOneWide) {
    CTypedValue none;
    none.SetInt64(-1);
    call.ReturnValue(none);
  }
}

void RunForRepeater(uint32_t element, void* record, CComponentBase* library, void** arguments) noexcept {
  const CFunctionCall call(record, library, arguments);
  const auto* forward = std::find_if(std::begin(kForwards), std::end(kForwards),
                                     [element](const SRepeaterForward& f) { return f.element == element; });
  if (!call.bUsable() || forward == std::end(kForwards)) return;
  CTable* table = pResolveOwnTableField(call);
  if (!table) return ReturnWrong(call, forward->wrong);
  if (table->nGetControlType() != CRepeater::kControlType) {
    RaiseFieldError(call, *table, kErrNotARepeater);
    return ReturnWrong(call, forward->wrong);
  }
  const ControlsFunctionRow* row = pTableRow(forward->tableElement);
  const uint32_t own = forward->aloneSignature && call.nSyntax() > 0 ? 1 : 0;
  const size_t syntax = forward->firstSyntax + call.nSyntax() - own;
  if (row && syntax < row->syntaxes.size()) row->syntaxes[syntax].handler(record, library, arguments);
}

// The repeater and the column a field names: a column of a repeater, or a
// template field of one (the column keeping its value); 10145 for a
// column of another table, 10146 for any other field.
CRepeater* pRepeaterOfField(const CFunctionCall& call, const char16_t* name, int32_t* column) noexcept {
  if (CTable* table = pFindTableOfColumn(name ? name : u"", column)) {
    if (table->nGetControlType() == CRepeater::kControlType) return static_cast<CRepeater*>(table);
    RaiseFieldError(call, *table, kErrNotARepeater);
    return nullptr;
  }
  CField* field = pFindFieldInCurrentWindow(name);
  if (!field) {
    RaiseControlsError(call.pError(), kErrNoRepeaterColumn, name ? name : u"", u"?");
    return nullptr;
  }
  for (CField* owner = field->pContainerField; owner; owner = owner->pContainerField)
    if (auto* repeater = dynamic_cast<CRepeater*>(owner)) {
      if (repeater->pFindLinkedColumn(field, 1, column)) return repeater;
      break;
    }
  RaiseFieldError(call, *field, kErrNoRepeaterColumn);
  return nullptr;
}

// The repeater the call's first argument names; 10145 for another table.
CRepeater* pResolveRepeater(const CFunctionCall& call, uint32_t error) noexcept {
  CTable* table = pResolveOwnTableField(call);
  if (!table) return nullptr;
  if (table->nGetControlType() == CRepeater::kControlType) return static_cast<CRepeater*>(table);
  if (error == kErrNotARepeater) RaiseFieldError(call, *table, error);
  else RaiseControlsError(call.pError(), error, table->pszGetName());
  return nullptr;
}

// The 1-based row of the column found from a start row, -1 for none.
void nRepeaterSearchColumn(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  int32_t column = -1;
  CRepeater* repeater = pRepeaterOfField(call, call.pszText(0), &column);
  const CTypedValue* value = call.pValue(1);
  if (!repeater || !value) return call.ReturnInteger(-1);
  const int32_t start = std::max(call.nInteger(3, 1) - 1, 0);
  const int32_t row = repeater->nFindInColumn(*value, column, nColumnSearchFlags(call.nInteger(2, 1)), start);
  call.ReturnInteger(row < 0 ? -1 : row + 1);
}

// Mode 1 the 1-based row under the point (-1 none), 4 the name of the
// template field there (empty for none); bit 0x10000 a point on the screen.
void vRepeaterHitTest(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CTypedValue result;
  result.SetString(u"");
  CRepeater* repeater = pResolveRepeater(call, kErrNotARepeater);
  if (!repeater) return call.ReturnValue(result);
  const uint32_t mode = uint32_t(call.nInteger(1));
  platform::ui::Point point{call.nInteger(2), call.nInteger(3)};
  if ((mode & 0x10000) && repeater->hWnd()) platform::ui::ScreenToClient(repeater->hWnd(), &point);
  const int32_t row = repeater->nRowAtPoint(point.x, point.y);
  switch (mode & 0xFFFF) {
    case 1: result.SetInt32(row < 0 ? -1 : row + 1); break;
    case 4:
      if (CField* field = row < 0 ? nullptr : repeater->pTemplateFieldAt(point.x, point.y, nullptr, nullptr))
        result.SetString(field->pszGetName());
      break;
    default: RaiseControlsError(call.pError(), kErrBadWaitPolicy, int32_t(mode));
  }
  call.ReturnValue(result);
}

// Only a repeater the program fills moves its rows (10404, 10043).
CRepeater* pMovableRepeater(const CFunctionCall& call) noexcept {
  CRepeater* repeater = pResolveRepeater(call, kErrMoveNotARepeater);
  return repeater && !bRefuseBrowsingList(call, *repeater) ? repeater : nullptr;
}

void nRepeaterMoveRow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CRepeater* repeater = pMovableRepeater(call);
  int32_t from = -1, to = -1;
  if (!repeater || !bResolveMoveRows(call, *repeater, &from, &to)) return call.ReturnInteger(0);
  call.ReturnInteger(std::max(nListMoveOrSwap(call, *repeater, from, to, uint32_t(call.nInteger(3))), 0));
}

void nRepeaterMoveRowTo(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CRepeater* repeater = pMovableRepeater(call);
  int32_t from = -1, to = -1;
  if (!repeater || !bResolveMoveRowTo(call, *repeater, &from, &to)) return call.ReturnInteger(0);
  call.ReturnInteger(std::max(nListMoveOrSwap(call, *repeater, from, to, uint32_t(call.nInteger(3))), 0));
}

constexpr uint32_t kSearch[] = {kSigInteger, kSigText, kSigAnyValue, 0};
constexpr uint32_t kSearchKind[] = {kSigInteger, kSigText, kSigAnyValue, kSigInteger, 0};
constexpr uint32_t kSearchFrom[] = {kSigInteger, kSigText, kSigAnyValue, kSigInteger, kSigInteger, 0};
constexpr ControlsSyntaxRow kSearches[] = {
    {nRepeaterSearchColumn, kSearch}, {nRepeaterSearchColumn, kSearchKind}, {nRepeaterSearchColumn, kSearchFrom}};
constexpr uint32_t kHitTest[] = {kSigValue, kSigText, kSigInteger, kSigInteger, kSigInteger, 0};
constexpr ControlsSyntaxRow kHitTests[] = {{vRepeaterHitTest, kHitTest}};
constexpr uint32_t kMove[] = {kSigInteger, kSigText, kSigInteger, kSigInteger, 0};
constexpr uint32_t kMoveMode[] = {kSigInteger, kSigText, kSigInteger, kSigInteger, kSigInteger, 0};
constexpr uint32_t kMoveTo[] = {kSigInteger, kSigText, kSigInteger, kSigText, 0};
constexpr uint32_t kMoveToMode[] = {kSigInteger, kSigText, kSigInteger, kSigText, kSigInteger, 0};
constexpr ControlsSyntaxRow kMoves[] = {{nRepeaterMoveRow, kMove},
                                        {nRepeaterMoveRow, kMoveMode},
                                        {nRepeaterMoveRowTo, kMoveTo},
                                        {nRepeaterMoveRowTo, kMoveToMode}};
constexpr ControlsFunctionRow kOwnRows[] = {
    {278, u"RepeteurCherche", u"RepeaterSearch", kSearches},
    {282, u"RepeteurInfoXY", u"RepeaterHitTest", kHitTests},
    {359, u"RepeteurDeplaceLigne", u"RepeaterMoveRow", kMoves},
};

// The rows, built once from the table functions' signatures.
struct SRepeaterRows {
  std::vector<std::vector<ControlsSyntaxRow>> syntaxes;
  std::vector<ControlsFunctionRow> rows;
  SRepeaterRows() {
    syntaxes.reserve(std::size(kForwards));
    for (const SRepeaterForward& forward : kForwards) {
      std::vector<ControlsSyntaxRow>& own = syntaxes.emplace_back();
      const ControlsFunctionRow* table = pTableRow(forward.tableElement);
      if (!table) continue;
      if (forward.aloneSignature) own.push_back({forward.handler, forward.aloneSignature});
      const size_t end = forward.syntaxCount ? forward.firstSyntax + forward.syntaxCount : table->syntaxes.size();
      for (size_t i = forward.firstSyntax; i < end && i < table->syntaxes.size(); ++i)
        own.push_back({forward.handler, table->syntaxes[i].signature, table->syntaxes[i].open});
      rows.push_back({forward.element, forward.french, forward.english, own});
    }
    rows.insert(rows.end(), std::begin(kOwnRows), std::end(kOwnRows));
  }
};

}  // namespace

std::span<const ControlsFunctionRow> RepeaterFunctionRows() noexcept {
  static const SRepeaterRows built;
  return built.rows;
}
