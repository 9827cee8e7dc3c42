#pragma once
#include <string>
#include <string_view>

#include "platform/Export.h"

namespace platform {

// A loaded module (the launcher, a deliverable, a native library). Null means
// "no module"; the failing call sets the last error.
using ModuleHandle = void*;

// The framework folder holds every deliverable. It is the setting given by
// SetFrameworkFolder, else the environment variable KP_FRAMEWORK_DIR, else the
// folder of the platform library itself.
KP_PLATFORM_API std::string FrameworkFolder();
KP_PLATFORM_API void SetFrameworkFolder(const std::string& hostFolder);

// Maps a logical library name as the system writes it ("kp200obj.dll", any
// case) to the host file of the framework folder ("kp200obj.so"), matching the
// file name without regard to case. A name with a folder is taken as a host
// path whose extension is mapped the same way. Empty when nothing matches.
KP_PLATFORM_API std::string ResolveModuleFile(std::u16string_view logicalName);

// Loads a module by logical name or host path (dlopen with RTLD_NOW |
// RTLD_LOCAL); every load must be paired with FreeModule. Modules built into
// the layer (platform/builtin/BuiltInModules.h) answer first; an export name
// below 0x10000 is an ordinal for them.
// Errors: 126 module not found or not loadable.
KP_PLATFORM_API ModuleHandle LoadModule(std::u16string_view logicalName);
KP_PLATFORM_API ModuleHandle LoadModuleFile(const std::string& hostPath);

// Looks up an exported name; null with error 127 when it is missing.
KP_PLATFORM_API void* GetModuleExport(ModuleHandle module, const char* exportName);

KP_PLATFORM_API bool FreeModule(ModuleHandle module);

// The already loaded module that holds `address` (no extra use count), and
// the host path of a module's file.
KP_PLATFORM_API ModuleHandle ModuleContainingAddress(const void* address);
// The running program's own module (no extra use count): its exports and
// those of the libraries loaded with it are found through it.
KP_PLATFORM_API ModuleHandle ProgramModule();
KP_PLATFORM_API std::string ModuleFilePath(ModuleHandle module);

}  // namespace platform
