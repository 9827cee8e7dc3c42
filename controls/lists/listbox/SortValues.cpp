/*
 * Keeps one value per list row and gives a sort routine its compare and exchange steps by index.
 * Values must be appended in row order, since index i means both value i and row i.
 */
#include "controls/lists/listbox/SortValues.h"

#include <new>
#include <utility>

#include "controls/lists/listbox/ListBox.h"

CTypedValueArray::CTypedValueArray(CListBox* control, std::u16string criteria) noexcept
    : control_(control), criteria_(std::move(criteria)) {}

CTypedValueArray::~CTypedValueArray() = default;

void CTypedValueArray::Append(const CTypedValue* value) noexcept {
  // A failed allocation also stores null, so later values keep their row numbers.
  values_.emplace_back(value ? new (std::nothrow) CTypedValue(*value) : nullptr);
}

int32_t CompareValueRows(void* array, int32_t i, int32_t j) {
  const auto* values = static_cast<CTypedValueArray*>(array);
  const CTypedValue* first = values->pAt(i);
  const CTypedValue* second = values->pAt(j);
  if (!first || !second) return 0;
  return values->control_->nCompareRowValues(*first, *second, values->criteria_);
}

void SwapValueRows(void* array, int32_t i, int32_t j) {
  auto* values = static_cast<CTypedValueArray*>(array);
  std::swap(values->values_[size_t(i)], values->values_[size_t(j)]);
  values->control_->SwapRowsForSort(i, j);
}
