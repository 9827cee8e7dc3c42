// The language functions on repeaters that do a table function's work:
// each checks that its field is a repeater (10145 with the field's name
// and kind text, and the function's result for a wrong field) and then
// runs the syntax of the table function that stands in the same place.
#include <array>
#include <vector>

#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/tables/repeater/Repeater.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/ListFieldCalls.h"
#include "controls/windows/functions/TableFieldCalls.h"

namespace {

enum WrongResult { kNoResult, kMinusOne, kFalse };

// A repeater function: its element and names, the table function it runs
// (its element, the first of its syntaxes and how many, 0 for all) and
// its result on a wrong field.
struct SRepeaterForward {
  uint32_t element;
  std::u16string_view french, english;
  uint32_t tableElement, firstSyntax, syntaxCount;
  WrongResult wrong;
};

constexpr SRepeaterForward kForwards[] = {
    {265, u"RepeteurAjoute", u"RepeaterAdd", 38, 0, 0, kMinusOne},
    {266, u"RepeteurAjouteLigne", u"RepeaterAddLine", 20, 0, 0, kMinusOne},
    {267, u"RepeteurInsere", u"RepeaterInsert", 76, 0, 0, kNoResult},
    {268, u"RepeteurInsereLigne", u"RepeaterInsertLine", 144, 0, 0, kMinusOne},
    {269, u"RepeteurSupprime", u"RepeaterDelete", 7, 0, 0, kNoResult},
    {270, u"RepeteurModifie", u"RepeaterModify", 94, 0, 0, kNoResult},
    {271, u"RepeteurModifieLigne", u"RepeaterModifyLine", 145, 0, 0, kMinusOne},
    {274, u"RepeteurSelection", u"RepeaterSelectedRow", 24, 1, 1, kMinusOne},
    {277, u"RepeteurAffiche", u"RepeaterDisplay", 27, 0, 0, kNoResult},
    {280, u"RepeteurTrie", u"RepeaterSortByColumns", 58, 1, 0, kFalse},
};
constexpr size_t kForwardCount = std::size(kForwards);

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
}

template <size_t kSlot>
void RunForRepeater(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const SRepeaterForward& forward = kForwards[kSlot];
  CTable* table = pResolveTableField(call);
  if (!table) return ReturnWrong(call, forward.wrong);
  if (table->nGetControlType() != CRepeater::kControlType) {
    RaiseFieldError(call, *table, kErrNotARepeater);
    return ReturnWrong(call, forward.wrong);
  }
  const ControlsFunctionRow* row = pTableRow(forward.tableElement);
  const size_t syntax = forward.firstSyntax + call.nSyntax();
  if (row && syntax < row->syntaxes.size()) row->syntaxes[syntax].handler(record, library, arguments);
}

template <size_t... kSlots>
constexpr std::array<ControlsHandler, kForwardCount> Handlers(std::index_sequence<kSlots...>) {
  return {RunForRepeater<kSlots>...};
}
constexpr auto kHandlers = Handlers(std::make_index_sequence<kForwardCount>{});

// The rows, built once from the table functions' signatures.
struct SRepeaterRows {
  std::vector<std::vector<ControlsSyntaxRow>> syntaxes;
  std::vector<ControlsFunctionRow> rows;
  SRepeaterRows() {
    syntaxes.reserve(kForwardCount);
    for (size_t slot = 0; slot < kForwardCount; ++slot) {
      const SRepeaterForward& forward = kForwards[slot];
      std::vector<ControlsSyntaxRow>& own = syntaxes.emplace_back();
      const ControlsFunctionRow* table = pTableRow(forward.tableElement);
      if (!table) continue;
      const size_t end = forward.syntaxCount ? forward.firstSyntax + forward.syntaxCount : table->syntaxes.size();
      for (size_t i = forward.firstSyntax; i < end && i < table->syntaxes.size(); ++i)
        own.push_back({kHandlers[slot], table->syntaxes[i].signature, table->syntaxes[i].open});
      rows.push_back({forward.element, forward.french, forward.english, own});
    }
  }
};

}  // namespace

std::span<const ControlsFunctionRow> RepeaterFunctionRows() noexcept {
  static const SRepeaterRows built;
  return built.rows;
}
