#pragma once
// The device's module calls under their own names, over the module layer
// (Modules.h): an export looked up by its 8-bit name, and the release of a
// module.
#include "platform/Modules.h"

namespace platform {

// Null (error 127) when the module has no such export; the export is named
// in 8-bit text in both forms.
inline void* GetProcAddressA(ModuleHandle module, const char* exportName) noexcept {
  return GetModuleExport(module, exportName);
}
inline void* GetProcAddress(ModuleHandle module, const char* exportName) noexcept {
  return GetProcAddressA(module, exportName);
}

// False (error 6) for no module.
inline bool FreeLibrary(ModuleHandle module) noexcept { return FreeModule(module); }

}  // namespace platform
