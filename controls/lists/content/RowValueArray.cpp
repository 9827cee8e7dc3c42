/*
 * Sets up one row's values, pointing back at the inline storage when the heap block cannot be had,
 * so that the destructor has nothing to delete then.
 */
#include "controls/lists/content/RowValueArray.h"

#include <new>

CRowValueArray::CRowValueArray(int32_t count) noexcept : requested_(count) {
  if (count <= 0 || count >= kCountLimit) return;
  if (count > kInlineValues) {
    values_ = new (std::nothrow) CTypedValue[size_t(count)];
    if (!values_) {
      values_ = inline_;
      return;
    }
  }
  count_ = count;
}

CRowValueArray::~CRowValueArray() {
  if (bOnHeap()) delete[] values_;
}

void ClearToEmptyText(CTypedValue* value) noexcept {
  if (!value) return;
  *value = CTypedValue();
  value->SetString(u"");
}
