#pragma once
// What the PCL component answers the virtual machine beyond the glue's.
#include <cstdint>

inline constexpr uint32_t kPclElementCount = 0;

void* pQueryPclObject(uint32_t classId) noexcept;
