#pragma once
// The device's module calls under their own names, over the module layer
// (Modules.h): an export looked up by its 8-bit name, and the release of a
// module.
#include "platform/Modules.h"

namespace platform {

// Null (error 127) when the module has no such export.
inline void* GetProcAddress(ModuleHandle module, const char* exportName) noexcept {
  return GetModuleExport(module, exportName);
}

// False (error 6) for no module.
inline bool FreeLibrary(ModuleHandle module) noexcept { return FreeModule(module); }

}  // namespace platform
