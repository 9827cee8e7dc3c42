// The language functions that make a table show its data again, place a
// row at its top, and read its current row again from its data file.
#include <string>

#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/tables/table/Table.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/ListDisplay.h"
#include "controls/windows/functions/ListFieldCalls.h"

namespace {

constexpr char16_t kDisplayElement[] = u"TableAffiche";

// The option "T" (either case) stands for "*".
void TableDisplay(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CTable* table = pResolveTableField(call);
  if (!table) return;
  std::u16string option = call.nCount() > 1 ? call.pszText(1) : u"I";
  if (option == u"T" || option == u"t") option = u"*";
  DisplayGuarded(call, *table, option, kDisplayElement);
}

void TableShowRowAtTop(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  if (CTable* table = pResolveTableField(call)) ShowRowAtTop(call, *table, call.nInteger(1));
}

// 10037 for a table the program fills; nothing without a current row.
void TableRereadCurrentRow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CTable* table = pResolveTableField(call);
  if (!table) return;
  if (table->fillMode == CListBox::kFillByProgram)
    return RaiseControlsError(call.pError(), kErrNotLinkedToFile, table->pszGetName());
  if (table->nGetCurrentRow() < 0) return;
  table->RereadCurrentRow();
  bTakePendingErrorInto(call.pError());
}

constexpr uint32_t kTable[] = {kSigNone, kSigText, 0};
constexpr uint32_t kTableAndOption[] = {kSigNone, kSigText, kSigText, 0};
constexpr uint32_t kTableAndRow[] = {kSigNone, kSigText, kSigInteger, 0};

constexpr ControlsSyntaxRow kDisplay[] = {
    {TableShowRowAtTop, kTableAndRow}, {TableDisplay, kTable}, {TableDisplay, kTableAndOption}};
constexpr ControlsSyntaxRow kReread[] = {{TableRereadCurrentRow, kTable}};

constexpr ControlsFunctionRow kRows[] = {
    {22, u"TableAfficheLigne", u"TableRereadCurrentRow", kReread},
    {27, kDisplayElement, u"TableDisplay", kDisplay},
};

}  // namespace

std::span<const ControlsFunctionRow> TableDisplayFunctionRows() noexcept { return kRows; }
