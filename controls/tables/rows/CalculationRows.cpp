// The footer calculation rows: the sum, count and average of columns,
// computed over the data rows' cells. Reading a cell of a calculation row
// switches that calculation on for the column without showing it.
#include <charconv>
#include <cstring>
#include <string>

#include "common/values/TypeCodes.h"
#include "controls/appearance/utilities/ValueReaders.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "controls/tables/text/CellTextRules.h"
#include "platform/ui/Queue.h"

namespace ui = platform::ui;

namespace {

constexpr int32_t kSumKind = 0, kCountKind = 1, kAverageKind = 2;

uint32_t CalculationBit(int32_t kind) { return 1u << kind; }

// The number a cell's text holds (a comma taken as the decimal point,
// spaces around it ignored); false for an empty or non-numeric text.
bool bCellNumber(const std::u16string& text, double* number) {
  std::string narrow;
  for (char16_t c : text) {
    if (c == u' ') continue;
    if (c > 0x7F) return false;
    narrow += c == u',' ? '.' : char(c);
  }
  if (narrow.empty()) return false;
  const char* end = narrow.data() + narrow.size();
  const auto [stop, error] = std::from_chars(narrow.data(), end, *number);
  return error == std::errc() && stop == end;
}

// The value data is a whole data block, the number at its start.
void SetReal(CTypedValue& value, double number) {
  uint8_t data[kTypedValueDataSize] = {};
  std::memcpy(data, &number, sizeof number);
  value.AttachRaw(kTypeReal64, data);
}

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
  RecomputeCalculations();
}

void CTable::UpdateCalculationFlags() noexcept {
  for (STableCalculationRow& record : calculation) {
    const uint32_t bit = CalculationBit(record.kind);
    bool active = false;
    for (int32_t c = 0; c < nColumnCount() && !active; ++c) {
      CTableColumn* own = pGetColumn(c);
      active = (own->calculationBits & bit) &&
               (record.kind == kCountKind || tabletext::bIsNumberType(own->nValueType()));
    }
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

// Sums and averages take the cells holding numbers; the count takes every
// cell that is not empty.
void CTable::RecomputeCalculations() noexcept {
  if (calculationsSuspended) return;
  recomputePending = 0;
  if (!calculationRows) return;
  ColumnsChanged();
  for (int32_t c = 0; c < nColumnCount(); ++c) {
    const uint32_t bits = pGetColumn(c)->calculationBits;
    double sum = 0;
    int32_t numbers = 0, filled = 0;
    for (int32_t row = 0; row < nGetRowCount(); ++row) {
      const std::u16string text = CellText(c, row);
      double number = 0;
      filled += text.empty() ? 0 : 1;
      if (bCellNumber(text, &number)) {
        sum += number;
        ++numbers;
      }
    }
    STableCell* sumCell = pCellAt(calculation[kSumKind].cells, c);
    STableCell* countCell = pCellAt(calculation[kCountKind].cells, c);
    STableCell* averageCell = pCellAt(calculation[kAverageKind].cells, c);
    if (sumCell && (bits & CalculationBit(kSumKind))) SetReal(sumCell->value, sum);
    if (countCell && (bits & CalculationBit(kCountKind))) countCell->value.SetInt32(filled);
    if (averageCell && (bits & CalculationBit(kAverageKind))) SetReal(averageCell->value, numbers ? sum / numbers : 0);
  }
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
  if (!calculationRows || !recomputePending) return;
  RecomputeCalculations();
  if (hWnd()) Invalidate(nullptr, 0);
}

ILanguageObject* CTable::SetProperty130(CTypedValue* value) noexcept {
  calculationsSuspended = value && bGetValueBool(*value) ? 0 : 1;
  if (calculationsSuspended || !calculationRows) return this;
  RecomputeCalculations();
  if (hWnd()) Invalidate(nullptr, 0);
  return this;
}

ILanguageObject* CTable::GetProperty130(CTypedValue* out) noexcept {
  out->SetBoolean(!calculationsSuspended);
  return this;
}
