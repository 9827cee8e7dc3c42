#pragma once
// What kind of value each info item identifier holds, and its shown key.
#include <cstdint>

enum class InfoKind { kIgnored, kText, kInt32, kInt64, kCountedObject, kPointer, kExceptionObject };

InfoKind InfoKindOf(int32_t id) noexcept;
// Items of ids 1-33 other than 21 and 29 are written into stored records.
bool bInfoItemPersisted(int32_t id) noexcept;

// The shown line of an item is prefix, value, suffix; null prefix: not shown.
struct InfoKey {
  const char16_t* prefix;
  const char16_t* suffix;
};
InfoKey InfoKeyOf(int32_t id) noexcept;
