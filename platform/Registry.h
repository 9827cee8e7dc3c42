#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Export.h"

namespace platform {

// The registry: hives of keys holding named values, kept in files under the
// device root. Key and value names are compared without regard to case and
// keep the case they were created with. Every call answers a device error
// number (0 success) instead of setting the last error.
using RegistryKey = uint32_t;
inline constexpr RegistryKey kRegistryClassesRoot = 0x80000000u;
inline constexpr RegistryKey kRegistryCurrentUser = 0x80000001u;
inline constexpr RegistryKey kRegistryLocalMachine = 0x80000002u;
inline constexpr RegistryKey kRegistryUsers = 0x80000003u;

// Value types. Strings are stored as the caller gives them (UTF-16
// little-endian bytes, normally with their terminator).
enum RegistryValueType : uint32_t {
  kRegistryNone = 0,
  kRegistryString = 1,
  kRegistryExpandString = 2,
  kRegistryBinary = 3,
  kRegistryDword = 4,
  kRegistryMultiString = 7,
  kRegistryQword = 11,
};

// Opens a key below `parent` (a hive or an open key; an empty path opens
// `parent` again). Sub-key paths use "\" between names. 2 when missing.
KP_PLATFORM_API uint32_t OpenRegistryKey(RegistryKey parent, std::u16string_view subKey, RegistryKey* key) noexcept;
// Opens the key, creating it and its missing parents; `created` (may be null)
// tells whether it was new.
KP_PLATFORM_API uint32_t CreateRegistryKey(RegistryKey parent, std::u16string_view subKey, RegistryKey* key,
                                           bool* created) noexcept;
KP_PLATFORM_API uint32_t CloseRegistryKey(RegistryKey key) noexcept;
// Deletes a key without sub-keys (5 when it has some, 2 when missing).
KP_PLATFORM_API uint32_t DeleteRegistryKey(RegistryKey parent, std::u16string_view subKey) noexcept;
// Deletes a key with everything below it.
KP_PLATFORM_API uint32_t DeleteRegistryTree(RegistryKey parent, std::u16string_view subKey) noexcept;

// The name of the index-th sub-key or value; 259 past the last. Handles of
// deleted keys answer 1018.
KP_PLATFORM_API uint32_t EnumRegistrySubKey(RegistryKey key, uint32_t index, std::u16string* name) noexcept;
// `type` and `data` may be null.
KP_PLATFORM_API uint32_t EnumRegistryValue(RegistryKey key, uint32_t index, std::u16string* name, uint32_t* type,
                                           std::vector<uint8_t>* data) noexcept;

// Reads a value (empty name: the key's default value). `type` may be null;
// with null `data` only `dataSize` is filled. When the buffer of `*dataSize`
// bytes is too small the answer is 234 and `*dataSize` the size needed.
KP_PLATFORM_API uint32_t QueryRegistryValue(RegistryKey key, std::u16string_view valueName, uint32_t* type,
                                            void* data, uint32_t* dataSize) noexcept;
KP_PLATFORM_API uint32_t SetRegistryValue(RegistryKey key, std::u16string_view valueName, uint32_t type,
                                          const void* data, uint32_t dataSize) noexcept;
KP_PLATFORM_API uint32_t DeleteRegistryValue(RegistryKey key, std::u16string_view valueName) noexcept;

}  // namespace platform
