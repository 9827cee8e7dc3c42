#pragma once
// What the printing component answers the virtual machine beyond the
// glue's: the printing object "Impression" (class 30), a new one per request.
#include <cstdint>

namespace printing {

void* pQueryPrintingObject(uint32_t classId) noexcept;

}  // namespace printing
