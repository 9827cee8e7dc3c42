// The footer calculation rows: the sum, count and average of columns,
// computed over the data rows' cells. Reading a cell of a calculation row
// switches that calculation on for the column without showing it.
#include "controls/appearance/utilities/ValueReaders.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "controls/tables/text/CellTextRules.h"
#include "platform/ui/Queue.h"

namespace ui = platform::ui;

namespace {

constexpr int32_t kSumKind = 0, kCountKind = 1, kAverageKind = 2;

uint32_t CalculationBit(int32_t kind) { return 1u << kind; }

}  // namespace

void CTable::RequestColumnCalculation(int32_t column, int32_t row) noexcept {
  const STableCalculationRow* record = pCalculationRow(row);
  CTableColumn* own = pGetColumn(column);
  if (!record || !own) return;
  const uint32_t bit = CalculationBit(record->kind);
  if (calculationRows && (own->calculationBits & bit)) return;
  if (!calculationRows) {
    calculationRows = 1;
    ColumnsChanged();
  }
  own->calculationBits |= bit;
  own->hiddenCalculationBits |= bit;
  UpdateCalculationFlags();
  RecalculateAll();
}

bool CTable::bTakesPart(CTableColumn& column, int32_t kind) noexcept {
  return (column.calculationBits & CalculationBit(kind)) &&
         (kind == kCountKind || !tabletext::bIsTextType(column.nValueType()) || column.bIsDurationColumn());
}

void CTable::UpdateCalculationFlags() noexcept {
  for (STableCalculationRow& record : calculation) {
    bool active = false;
    for (int32_t c = 0; c < nColumnCount() && !active; ++c) active = bTakesPart(*pGetColumn(c), record.kind);
    record.flags = active ? record.flags | kCalculationActive : record.flags & ~kCalculationActive;
  }
}

bool CTable::bHasShownColumnCalculation() noexcept {
  if (!calculationRows || horizontal) return false;
  for (int32_t column : displayOrder) {
    const CTableColumn* own = pGetColumn(column);
    if (own && own->visible && (own->calculationBits & ~own->hiddenCalculationBits)) return true;
  }
  return false;
}

void CTable::RecalculateAll() noexcept {
  if (calculationsSuspended) return;
  recomputePending = 0;
  if (!calculationRows) return;
  ColumnsChanged();
  std::vector<STableAccumulator> accumulators = TotalsAccumulators();
  if (bAccumulateRows(accumulators)) PlaceValues(accumulators);
}

void CTable::MarkCalculationsStale() noexcept {
  if (!calculationRows) return;
  PostTotalsRefresh();
  recomputePending = 1;
}

void CTable::PostTotalsRefresh() noexcept {
  if (!calculationRows || recomputePending || calculationsSuspended || !bHasLiveWindow()) return;
  recomputePending = 1;
  ui::PostMessage(hWnd(), kMsgTotalsRefresh, 0, 0);
}

void CTable::OnTotalsRefresh() noexcept {
  if (!calculationRows || !recomputePending || calculationsSuspended) return;
  Recalculate(-1);
}

ILanguageObject* CTable::SetProperty130(CTypedValue* value) noexcept {
  calculationsSuspended = value && bGetValueBool(*value) ? 0 : 1;
  if (calculationsSuspended || !calculationRows) return this;
  RecalculateAll();
  return this;
}

ILanguageObject* CTable::GetProperty130(CTypedValue* out) noexcept {
  out->SetBoolean(!calculationsSuspended);
  return this;
}
