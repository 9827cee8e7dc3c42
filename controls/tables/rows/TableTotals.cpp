// The table's totals: the sum, count and average of the columns that ask
// for them, accumulated over the rows, placed in the calculation rows'
// cells and shown with their masks in the totals area under the rows.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "common/values/TypeCodes.h"
#include "controls/masks/durations/DurationMask.h"
#include "controls/masks/numbers/NumberMask.h"
#include "controls/objectmodel/language/SharedOperations.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "controls/tables/text/CellTextRules.h"

namespace ui = platform::ui;

namespace {

constexpr int32_t kSumKind = 0, kCountKind = 1, kAverageKind = 2;
constexpr int32_t kTotalsDigits = 17;
// The widest duration a measured total may show.
constexpr char16_t kDurationPlaceholder[] = u"00095959990";

// The number a cell's text holds (a comma taken as the decimal point,
// spaces ignored); false for an empty or non-numeric text.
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

// A check box column counts its ticked cells, a combo box column its
// choices above 0, any other column its cells that are not empty.
bool bCounted(uint32_t cellKind, const std::u16string& text) {
  double number = 0;
  if (cellKind == CTableColumn::kCheckCell) return bCellNumber(text, &number) && number != 0;
  if (cellKind == CTableColumn::kComboCell) return bCellNumber(text, &number) && number > 0;
  return !text.empty();
}

// The type a column's sums and averages are kept in: small integers and
// booleans add up as 4-byte integers.
uint16_t nTotalType(uint16_t columnType) {
  const uint8_t type = LowType(columnType);
  return type == kTypeBoolean || type == kTypeInt8 || type == kTypeInt16 ? uint16_t(kTypeInt32) : type;
}

// A cell's text as its column types its values; a text the column keeps
// as text is read in the total's type when it is added.
CTypedValue CellValue(CTableColumn& column, const std::u16string& text) {
  CTypedValue given;
  given.SetString(text.c_str());
  return column.ConvertForAssign(given);
}

void SetDuration(CTypedValue& value, int64_t milliseconds) {
  uint8_t data[kTypedValueDataSize] = {};
  std::memcpy(data, &milliseconds, sizeof milliseconds);
  value.AttachRaw(kTypeDuration, data);
}

// A duration cell's text read by its edit cell's storage format.
CTypedValue DurationCellValue(CTableColumn& column, const std::u16string& text) {
  auto* edit = dynamic_cast<CEdit*>(column.pCell());
  CTypedValue value;
  SetDuration(value, CDurationMask(u"", edit ? edit->StorageFormat : u"").nReadValue(text));
  return value;
}

bool bDigitPosition(char16_t c) { return c == u'9' || c == u'0'; }

// The mask with its first run of integer positions widened to 17 digits,
// grouped by three when the run is, its last position kept.
std::u16string WidenedMask(const std::u16string& mask) {
  const size_t first = mask.find_first_of(u"90");
  if (first == std::u16string::npos) return mask;
  size_t end = first;
  while (end < mask.size() && (bDigitPosition(mask[end]) || mask[end] == u' ')) ++end;
  while (mask[end - 1] == u' ') --end;
  const std::u16string run = mask.substr(first, end - first);
  if (std::count_if(run.begin(), run.end(), bDigitPosition) >= kTotalsDigits) return mask;
  const bool grouped = run.find(u' ') != std::u16string::npos;
  std::u16string widened;
  for (int32_t i = 0; i < kTotalsDigits; ++i) {
    if (grouped && i > 0 && (kTotalsDigits - i) % 3 == 0) widened += u' ';
    widened += i == kTotalsDigits - 1 ? run.back() : u'9';
  }
  return mask.substr(0, first) + widened + mask.substr(end);
}

}  // namespace

// Sums and averages are reals, counts whole numbers: their text is the
// shortest one giving the number back, a point before the decimals.
std::u16string CTable::TotalValueText(const CTypedValue& value) noexcept {
  char digits[32] = {};
  std::to_chars_result written{digits, std::errc()};
  int32_t whole = 0;
  if (value.nLowType() == kTypeReal64) {
    uint8_t data[kTypedValueDataSize] = {};
    double number = 0;
    if (value.nGetRaw(data) != 0) return {};
    std::memcpy(&number, data, sizeof number);
    written = std::to_chars(digits, digits + sizeof digits, number);
  } else if (value.nLowType() == kTypeInt32 && value.nGetInt32(&whole) == 0) {
    written = std::to_chars(digits, digits + sizeof digits, whole);
  } else {
    return CTableColumn::TextOf(value);
  }
  return written.ec == std::errc() ? std::u16string(digits, written.ptr) : std::u16string();
}

// Each accumulator starts from the total its cell shows, so that a pass
// that stops early places the totals back unchanged.
std::vector<STableAccumulator> CTable::TotalsAccumulators(int32_t column) noexcept {
  std::vector<STableAccumulator> accumulators;
  for (int32_t operation : {kSumKind, kCountKind, kAverageKind})
    for (int32_t c = 0; c < nColumnCount(); ++c)
      if ((column < 0 || c == column) && (pGetColumn(c)->calculationBits & (1u << operation)))
        accumulators.push_back({c, operation, {}, {}});
  return accumulators;
}

// While the calculations are suspended the band is only redisplayed and
// the recalculation stays pending; a recalculation of every column clears
// the pending mark.
void CTable::Recalculate(int32_t column) noexcept {
  if (!hWnd() || !calculationRows) return;
  if (calculationsSuspended) {
    recomputePending = 1;
    RepaintTotals();
    return;
  }
  if (column < 0) recomputePending = 0;
  std::vector<STableAccumulator> accumulators = TotalsAccumulators(column);
  if (accumulators.empty()) return;
  ColumnsChanged();
  if (bCompute(accumulators)) PlaceValues(accumulators);
}

bool CTable::bSetMeasureValues(std::vector<STableAccumulator>& accumulators) noexcept {
  if (bHasLiveWindow()) return false;
  const int64_t durationPlaceholder = CDurationMask::nReadStored(kDurationPlaceholder);
  for (STableAccumulator& accumulator : accumulators) {
    if (accumulator.operation != kCountKind && pGetColumn(accumulator.column)->bIsDurationColumn())
      SetDuration(accumulator.value, durationPlaceholder);
    else
      accumulator.value.SetString(u"999");
  }
  return true;
}

bool CTable::bCompute(std::vector<STableAccumulator>& accumulators) noexcept {
  return bSetMeasureValues(accumulators) || bAccumulateRows(accumulators);
}

// Own rows are walked as they are; a browsing table walks its records.
bool CTable::bAccumulateRows(std::vector<STableAccumulator>& accumulators) noexcept {
  if (fillMode == kFillBrowse) return bAccumulateRecords(accumulators);
  for (STableAccumulator& accumulator : accumulators) StartTotal(accumulator);
  for (int32_t row = 0; row < nGetRowCount(); ++row) AddRowToTotals(accumulators, pszGetRowText(row));
  for (STableAccumulator& accumulator : accumulators) FinishTotal(accumulator);
  return true;
}

// Every record of the file, through the list's enumeration: the current
// row, the file's place and a running enumeration stay as they were. A
// table not bound, or whose first record cannot be read while it shows
// rows, keeps its totals; an empty file totals nothing.
bool CTable::bAccumulateRecords(std::vector<STableAccumulator>& accumulators) noexcept {
  if (!Content().bBound()) return false;
  const bool walking = BeginEnumeration();
  if (!walking && nGetRowCount() > 0) return false;
  for (STableAccumulator& accumulator : accumulators) StartTotal(accumulator);
  if (walking) {
    do AddRowToTotals(accumulators, pszWalkedRecordText());
    while (bNextEnumeratedRow());
    EndEnumeration();
  }
  for (STableAccumulator& accumulator : accumulators) FinishTotal(accumulator);
  return true;
}

// Sums and averages are kept in the column's type (a duration column's as
// durations, a text column's in the integer its texts are read as),
// counts as whole numbers in the accumulator's count.
void CTable::StartTotal(STableAccumulator& accumulator) noexcept {
  CTableColumn& column = *pGetColumn(accumulator.column);
  accumulator.value.SetInt32(0);
  accumulator.count.SetInt32(0);
  if (accumulator.operation == kCountKind) return;
  if (column.bIsDurationColumn()) SetDuration(accumulator.value, 0);
  else if (!tabletext::bIsTextType(column.nValueType()))
    accumulator.value.nConvert(nTotalType(column.nValueType()), 0, nullptr);
}

void CTable::AddRowToTotals(std::vector<STableAccumulator>& accumulators, const std::u16string* rowText) noexcept {
  for (STableAccumulator& accumulator : accumulators) {
    CTableColumn& column = *pGetColumn(accumulator.column);
    const std::u16string text = PieceOf(rowText, accumulator.column);
    int32_t counted = 0;
    if (accumulator.operation == kCountKind) {
      if (bCounted(column.nCellKind(), text) && accumulator.count.nGetInt32(&counted) == 0)
        accumulator.count.SetInt32(counted + 1);
    } else if (!text.empty()) {
      nAccumulate(column.bIsDurationColumn() ? DurationCellValue(column, text) : CellValue(column, text),
                  accumulator.value, accumulator.count);
    }
  }
}

// An average with a count of 0 keeps its sum.
void CTable::FinishTotal(STableAccumulator& accumulator) noexcept {
  int32_t counted = 0;
  if (accumulator.operation == kCountKind) accumulator.value.Assign(accumulator.count);
  else if (accumulator.operation == kAverageKind && accumulator.count.nGetInt32(&counted) == 0 && counted != 0)
    Average(accumulator.value, accumulator.count);
}

void CTable::PlaceValues(const std::vector<STableAccumulator>& accumulators) noexcept {
  for (const STableAccumulator& accumulator : accumulators)
    if (STableCell* cell = pCellAt(calculation[accumulator.operation].cells, accumulator.column))
      cell->value.Assign(accumulator.value);
  if (hWnd()) RepaintTotals();
}

// The area docked at the bottom, or the band after the last row.
void CTable::RepaintTotals() noexcept {
  ui::Rect area = TotalsRect();
  if (const ui::Rect band = CalculationBandRect(); !bandSeparate && band.Height() > 0)
    area = {0, band.top, nTableWidth(), nTableHeight()};
  Invalidate(&area, 0);
}

// A count shows whole numbers; money and disk-size masks stand as they
// are; other sums and averages widen their mask to 17 integer digits (no
// mask: their plain text).
std::u16string CTable::TotalsMask(int32_t operation, const std::u16string& columnMask) {
  std::u16string mask = columnMask;
  if (operation == kCountKind) {
    if (mask.find_first_of(u"90") == std::u16string::npos) mask = u"MoneySystemMask";
    if (const size_t dollar = mask.find(u'$'); dollar != std::u16string::npos) mask.erase(dollar, 1);
  }
  if (mask == u"MoneySystemMask$") return mask;
  if (operation != kCountKind && (mask == u"MoneySystemMask" || mask == u"DiskSize")) return mask;
  if (operation == kCountKind) return u"999 999 999 999 999";
  return WidenedMask(mask);
}

// A numeric column's totals start from its display mask, a duration
// column's sums and averages take it as it is; the others take the
// default mask of their operation.
void CTable::GetDisplayMask(int32_t operation, int32_t column, std::u16string* mask) noexcept {
  CTableColumn* own = pGetColumn(column);
  if (own && own->bIsDurationColumn() && operation != kCountKind) *mask = own->DurationDisplayMask();
  else *mask = own ? TotalsMask(operation, own->NumericDisplayMask()) : std::u16string();
}

// A duration is shown by its duration mask, a number by its number mask.
std::u16string CTable::TotalShownText(const CTypedValue& value, const std::u16string& mask) noexcept {
  int64_t milliseconds = 0;
  if (value.nLowType() == kTypeDuration) {
    std::memcpy(&milliseconds, value.pData(), sizeof milliseconds);
    return CDurationMask::FormatDuration(milliseconds, mask.empty() ? CDurationMask::kDefaultMask : mask, false);
  }
  std::u16string text = TotalValueText(value);
  if (!mask.empty()) CNumberMask(mask).FormatForDisplay(std::u16string(text), &text);
  return text;
}

bool CTable::bTotalsRowShown(int32_t operation) noexcept {
  if (!calculationRows || operation < kSumKind || operation > kAverageKind) return false;
  for (int32_t column : displayOrder) {
    CTableColumn* own = pGetColumn(column);
    if (own && own->visible && bShowsTotal(*own, operation)) return true;
  }
  return false;
}

bool CTable::bShowsTotal(CTableColumn& column, int32_t operation) noexcept {
  return bTakesPart(column, operation) && !(column.hiddenCalculationBits & (1u << operation));
}

// The shown rows' heights, 2 pixels of frame and 1 more for an area that
// follows the last row.
int32_t CTable::nTotalsHeight() noexcept {
  int32_t height = 0;
  for (int32_t operation : {kSumKind, kCountKind, kAverageKind})
    if (bTotalsRowShown(operation)) height += nRowHeightOf(kSumRow + operation);
  return height == 0 ? 0 : height + 2 + (bandSeparate ? 0 : 1);
}

ui::Rect CTable::TotalsRect() noexcept {
  const int32_t height = std::min(nTotalsHeight(), nRowsAreaHeight());
  return {0, nTableHeight() - height, nTableWidth(), nTableHeight()};
}

ui::Rect CTable::CalculationBandRect() noexcept {
  if (!bHasShownColumnCalculation()) return {};
  if (bandSeparate) return TotalsRect();
  const int32_t rows = nDisplayedRowCount();
  if (rows <= 0) return {};
  const int32_t top = GetTableRowRect(rows - 1).bottom;
  return {0, top, nTableWidth(), top + nTotalsHeight()};
}
