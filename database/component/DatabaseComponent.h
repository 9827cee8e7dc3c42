#pragma once
// The engine's objects as the component protocol hands them out: the
// engine manager by class id (76, "NDManager"), and a new database context
// for 71 and 72, for both query exports.
#include <cstdint>

inline constexpr uint32_t kClassEngineManager = 76;
inline constexpr uint32_t kClassContext = 72;
inline constexpr uint32_t kClassContextOld = 71;

void* pQueryDatabaseObject(uint32_t classId) noexcept;
void* pQueryDatabaseObjectEx(uint32_t classId, uintptr_t mode) noexcept;
