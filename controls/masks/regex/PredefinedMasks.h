#pragma once
// The predefined masks of text fields: one row per id from 1 to 77.
#include <cstdint>
#include <string>

struct PredefinedMaskRow {
  int32_t id;
  std::u16string input, edit, editFormat, final, display, displayFormat;
  int32_t maxLength;
  uint32_t message;
};

// The row of an id, or null for an id without row (0, 66-74, 78 and above).
const PredefinedMaskRow* pFindPredefinedRow(int32_t id) noexcept;
