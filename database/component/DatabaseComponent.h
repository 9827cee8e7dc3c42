#pragma once
// The engine's objects as the component protocol hands them out by class
// id: a new database context for 71 and 72, a new empty file description
// (74) or item description (75), and the engine manager (76, "NDManager").
#include <cstdint>

inline constexpr uint32_t kClassContextOld = 71;
inline constexpr uint32_t kClassContext = 72;
inline constexpr uint32_t kClassFileDescription = 74;
inline constexpr uint32_t kClassItemDescription = 75;
inline constexpr uint32_t kClassEngineManager = 76;

void* pQueryDatabaseObject(uint32_t classId) noexcept;
