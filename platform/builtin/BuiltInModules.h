#pragma once
// Modules the platform layer carries itself, such as "coredll.dll" and
// "aygshell.dll": LoadModule answers them by logical name (without regard
// to case) and GetModuleExport looks their exports up by name or, for a
// name value below 0x10000, by ordinal.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Export.h"

namespace platform {

struct BuiltInExport {
  const char* name;  // null for an export known only by ordinal
  uint16_t ordinal;  // 0 for none
  void* address;
};

// The table must outlive the process's use of it (a static array).
KP_PLATFORM_API void RegisterBuiltInModule(std::u16string_view logicalName, const BuiltInExport* exports,
                                           size_t count) noexcept;
// The pseudo-handle of a built-in module, or null.
void* FindBuiltInModule(std::u16string_view logicalName) noexcept;
bool IsBuiltInModule(void* module) noexcept;
// The export's address, or null.
void* BuiltInModuleExport(void* module, const char* name) noexcept;

}  // namespace platform
