#pragma once
// CTypedValueArray: the values of a list's rows while the rows are sorted.
// The sort orders the values through CompareValueRows and SwapValueRows,
// and each exchange of two values exchanges the same two rows of the
// list, so that what the list shows follows the sorted values.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"

class CListBox;

class CTypedValueArray {
 public:
  // The criteria text is handed to the list's comparison of two rows.
  CTypedValueArray(CListBox* control, std::u16string criteria) noexcept;
  ~CTypedValueArray();
  CTypedValueArray(const CTypedValueArray&) = delete;
  CTypedValueArray& operator=(const CTypedValueArray&) = delete;

  // The value of the next row; null for a row without one.
  void Append(const CTypedValue* value) noexcept;
  int32_t nCount() const noexcept { return int32_t(values_.size()); }
  const CTypedValue* pAt(int32_t i) const noexcept { return values_[size_t(i)].get(); }

 private:
  friend int32_t CompareValueRows(void* array, int32_t i, int32_t j);
  friend void SwapValueRows(void* array, int32_t i, int32_t j);

  std::vector<std::unique_ptr<CTypedValue>> values_;
  CListBox* control_;
  std::u16string criteria_;
};

// The callbacks of the sort routine (SortByIndex) over such an array:
// the list's order of the two rows' values (0 when one has none), and the
// exchange of two values with the list's rows.
int32_t CompareValueRows(void* array, int32_t i, int32_t j);
void SwapValueRows(void* array, int32_t i, int32_t j);
