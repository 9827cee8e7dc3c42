#pragma once
// The paper formats of report definitions: each number's settings text for
// the printing object and its size in millimetres.
#include <cstdint>

namespace printing {

struct PaperFormat {
  int32_t number;
  const char16_t* settingsText;
  double width;
  double height;
  int32_t paperCode;
  int32_t message;
};

// The row of the number; null for a number outside the table.
const PaperFormat* pPaperFormat(int32_t number) noexcept;

}  // namespace printing
