// The language functions that make a table show its data again, place a
// row at its top, read its current row again from its data file, and
// fill a browsing table again with all its records or place its
// selection.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/tables/table/Table.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/ListDisplay.h"
#include "controls/windows/functions/ListFieldCalls.h"

namespace {

// The option "T" (either case) stands for "*".
void TableDisplay(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CTable* table = pResolveOwnTableField(call);
  if (!table) return;
  std::u16string option = call.nCount() > 1 ? call.pszText(1) : u"I";
  if (option == u"T" || option == u"t") option = u"*";
  DisplayGuarded(call, *table, option);
}

void TableShowRowAtTop(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  if (CTable* table = pResolveTableField(call)) ShowRowAtTop(call, *table, call.nInteger(1));
}

// Tables, repeaters and hierarchical tables only (10010); 10037 for one
// the program fills; nothing without a current row.
void TableRereadCurrentRow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CTable* table = pResolveOwnTableField(call);
  if (!table) return;
  if (table->nGetControlType() == control_types::kTreeView)
    return RaiseControlsError(call.pError(), kErrNotATable, table->pszGetName());
  if (table->fillMode == CListBox::kFillByProgram)
    return RaiseControlsError(call.pError(), kErrNotLinkedToFile, table->pszGetName());
  if (table->nGetCurrentRow() < 0) return;
  table->RereadCurrentRow();
  bTakePendingErrorInto(call.pError());
}

bool bSameWord(const std::u16string& a, std::u16string_view b) noexcept {
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

// The browsing table filled again from the start, its edit ended and its
// selection and current row cleared first when asked.
void Refill(CTable& table, bool fromNoRow) noexcept {
  if (fromNoRow) {
    table.EndEdit();
    table.ClearSelectionMarks();
    table.SetCurrentRow(-1);
  }
  table.nBoundOperation(1, nullptr, nullptr);
}

// The load keywords fill the table again: "Tout" and "Auto" with every
// record read (answering the row count), "Fixe" as its view needs them
// (answering 1). "NbEnreg" is refused: the table keeps no record limit.
bool bRunLoadKeyword(const CFunctionCall& call, CTable& table, const std::u16string& keyword) noexcept {
  const bool all = bSameWord(keyword, u"Tout"), automatic = bSameWord(keyword, u"Auto");
  if (all || automatic) {
    Refill(table, automatic);
    table.LoadRowsUpTo(0);
    call.ReturnInteger(table.nGetRowCount());
    return true;
  }
  if (bSameWord(keyword, u"Fixe")) {
    Refill(table, true);
    call.ReturnInteger(1);
    return true;
  }
  if (!bSameWord(keyword, u"NbEnreg")) return false;
  RaiseControlsError(call.pError(), kErrOperationNotSupported, table.pszGetName());
  return true;
}

// "Position" with -1 answers the first selected row's index (-1 for none);
// with a row number it selects that row alone when it exists and answers
// the number (0 when it does not).
void nTableBrowseMode(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  call.ReturnInteger(0);
  CTable* table = pResolveOwnTableField(call);
  if (!table) return;
  if (table->nGetControlType() != CTable::kControlType)
    return RaiseControlsError(call.pError(), kErrNotATable, table->pszGetName());
  if (table->fillMode != CListBox::kFillBrowse)
    return RaiseControlsError(call.pError(), kErrNotLinkedToFile, table->pszGetName());
  const std::u16string keyword = call.pszText(1);
  const int32_t value = call.nCount() > 2 ? call.nInteger(2) : -1;
  if (bSameWord(keyword, u"Position")) {
    if (value == -1) {
      const std::vector<int32_t>& selected = table->SelectedRows();
      return call.ReturnInteger(selected.empty() ? -1 : selected.front());
    }
    if (value < 1 || value > table->nGetRowCount()) return;
    table->ClearSelectionMarks();
    table->SetCurrentAndSelect(value - 1);
    return call.ReturnInteger(value);
  }
  if (!bRunLoadKeyword(call, *table, keyword)) RaiseControlsError(call.pError(), kErrUnknownKeyword, keyword.c_str());
}

constexpr uint32_t kTable[] = {kSigNone, kSigText, 0};
constexpr uint32_t kTableAndOption[] = {kSigNone, kSigText, kSigText, 0};
constexpr uint32_t kTableAndRow[] = {kSigNone, kSigText, kSigInteger, 0};

constexpr ControlsSyntaxRow kDisplay[] = {
    {TableShowRowAtTop, kTableAndRow}, {TableDisplay, kTable}, {TableDisplay, kTableAndOption}};
constexpr ControlsSyntaxRow kReread[] = {{TableRereadCurrentRow, kTable}};
constexpr uint32_t kModeKeyword[] = {kSigInteger, kSigText, kSigText, 0};
constexpr uint32_t kModeKeywordValue[] = {kSigInteger, kSigText, kSigText, kSigInteger, 0};
constexpr ControlsSyntaxRow kBrowseMode[] = {{nTableBrowseMode, kModeKeyword}, {nTableBrowseMode, kModeKeywordValue}};

constexpr ControlsFunctionRow kRows[] = {
    {22, u"TableAfficheLigne", u"TableRereadCurrentRow", kReread},
    {27, u"TableAffiche", u"TableDisplay", kDisplay},
    {153, u"TableModeParcours", u"nTableBrowseMode", kBrowseMode},
};

}  // namespace

std::span<const ControlsFunctionRow> TableDisplayFunctionRows() noexcept { return kRows; }
