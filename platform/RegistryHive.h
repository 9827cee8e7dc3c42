#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Export.h"

namespace platform {

// One hive of the registry in memory and its stored form.
struct RegistryValueNode {
  std::u16string name;
  uint32_t type = 0;
  std::vector<uint8_t> data;
};

struct RegistryKeyNode {
  std::u16string name;
  std::vector<RegistryValueNode> values;
  std::vector<RegistryKeyNode> subKeys;

  // Matching without regard to case; null when missing.
  RegistryKeyNode* FindSubKey(std::u16string_view subKeyName);
  RegistryValueNode* FindValue(std::u16string_view valueName);
};

// Keys nest at most this deep below the hive.
inline constexpr size_t kMaxRegistryDepth = 512;

// Stored form, little-endian: the tag "KPREGHIV", u32 version 1, then the
// hive's key. A key is its name, u32 value count, the values (name, u32 type,
// u32 data size, data), u32 sub-key count and the sub-keys; a name is a u32
// count of UTF-16 units and the units.
KP_PLATFORM_API std::vector<uint8_t> SerializeRegistryHive(const RegistryKeyNode& hive);
// False (and `hive` unspecified) when the bytes are not a whole, valid hive.
KP_PLATFORM_API bool ParseRegistryHive(const uint8_t* bytes, size_t size, RegistryKeyNode* hive);

}  // namespace platform
