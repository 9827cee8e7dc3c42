#pragma once
// CRowValueArray: the values of one row, read from a record or a variable's
// element before the owner turns them into its item data. It is built on
// the stack: up to eight values live inside it, more take one heap block.
#include <cstdint>

#include "common/values/CTypedValue.h"

class CRowValueArray {
 public:
  static constexpr int32_t kInlineValues = 8;
  // The count must stay below this.
  static constexpr int64_t kCountLimit = int64_t(1) << 27;

  // `count` empty values; a negative count, one at the limit or a block
  // that cannot be had gives an array of no values (bUsable false).
  explicit CRowValueArray(int32_t count) noexcept;
  CRowValueArray(const CRowValueArray&) = delete;
  CRowValueArray& operator=(const CRowValueArray&) = delete;
  ~CRowValueArray();

  bool bUsable() const noexcept { return count_ > 0 || requested_ == 0; }
  int32_t nCount() const noexcept { return count_; }
  bool bOnHeap() const noexcept { return values_ != inline_; }
  CTypedValue* pAt(int32_t index) noexcept { return index >= 0 && index < count_ ? &values_[index] : nullptr; }
  const CTypedValue* pAt(int32_t index) const noexcept {
    return index >= 0 && index < count_ ? &values_[index] : nullptr;
  }

 private:
  CTypedValue inline_[kInlineValues];
  CTypedValue* values_ = inline_;
  int32_t count_ = 0;
  int32_t requested_ = 0;
};

// The value becomes an empty text (its own text is released first).
void ClearToEmptyText(CTypedValue* value) noexcept;
