/*
 * Finds, loads and releases modules on top of the dynamic loader. LoadModule asks the built-in
 * modules first, then has ResolveModuleFile turn the logical name into a host file, looking in
 * FrameworkFolder when the name has no folder, and opens that with LoadModuleFile. A handle is
 * either a built-in module's or a plain dlopen handle, so GetModuleExport and FreeModule tell them
 * apart with IsBuiltInModule before they call the loader.
 */
#include "platform/Modules.h"

#include <dlfcn.h>
#include <link.h>
#include <strings.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/HostText.h"
#include "platform/LastError.h"
#include "platform/builtin/BuiltInModules.h"
#include "platform/font/FontLink.h"

namespace platform {

namespace {

std::mutex gFolderLock;
// Guarded by gFolderLock. Empty means not set, so setting an empty folder brings the environment
// variable and the library's own folder back into play.
std::string gFrameworkFolder;

// dladdr finds the library that holds this function's own address; its file name leads to the
// folder. The current folder stands in when the loader cannot tell.
std::string OwnFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&OwnFolder), &info) == 0 || info.dli_fname == nullptr) return ".";
  return std::filesystem::path(info.dli_fname).parent_path().string();
}

// "name.dll" -> "name.so"; other extensions are kept.
std::string HostFileName(std::string name) {
  const std::string dll = ".dll";
  if (name.size() >= dll.size() && strcasecmp(name.c_str() + name.size() - dll.size(), dll.c_str()) == 0)
    name.replace(name.size() - dll.size(), dll.size(), ".so");
  return name;
}

// An exact match wins and saves the scan. "KP200OBJ.DLL" arrives as "KP200OBJ.so" and finds
// "kp200obj.so" in the scan; among names that differ only in case, the first one listed is taken.
// Empty when there is none or the folder cannot be read.
std::string FindIgnoringCase(const std::filesystem::path& folder, const std::string& fileName) {
  std::error_code error;
  if (std::filesystem::exists(folder / fileName, error)) return (folder / fileName).string();
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (strcasecmp(entry.path().filename().c_str(), fileName.c_str()) == 0) return entry.path().string();
  }
  return {};
}

}  // namespace

std::string FrameworkFolder() {
  std::lock_guard lock(gFolderLock);
  if (!gFrameworkFolder.empty()) return gFrameworkFolder;
  if (const char* fromEnvironment = std::getenv("KP_FRAMEWORK_DIR"); fromEnvironment && *fromEnvironment)
    return fromEnvironment;
  return OwnFolder();
}

void SetFrameworkFolder(const std::string& hostFolder) {
  std::lock_guard lock(gFolderLock);
  gFrameworkFolder = hostFolder;
}

std::string ResolveModuleFile(std::u16string_view logicalName) {
  std::filesystem::path given(ToHostText(logicalName));
  if (given.empty()) return {};
  std::filesystem::path folder = given.has_parent_path() ? given.parent_path() : std::filesystem::path(FrameworkFolder());
  return FindIgnoringCase(folder, HostFileName(given.filename().string()));
}

ModuleHandle LoadModuleFile(const std::string& hostPath) {
  // ResolveModuleFile gives an empty path when nothing matches; it is turned into an error here
  // and never reaches dlopen.
  void* module = hostPath.empty() ? nullptr : dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) SetLastError(kErrorModNotFound);
  return module;
}

ModuleHandle LoadModule(std::u16string_view logicalName) {
  font::RegisterFontLinkModule();
  if (void* builtIn = FindBuiltInModule(logicalName)) return builtIn;
  return LoadModuleFile(ResolveModuleFile(logicalName));
}

void* GetModuleExport(ModuleHandle module, const char* exportName) {
  void* address = IsBuiltInModule(module)        ? BuiltInModuleExport(module, exportName)
                  // A host library has no ordinals: a name value below 0x10000 is none.
                  : module && uintptr_t(exportName) >= 0x10000 ? dlsym(module, exportName)
                                         : nullptr;
  if (address == nullptr) SetLastError(kErrorProcNotFound);
  return address;
}

bool FreeModule(ModuleHandle module) {
  // Built-in handles did not come from dlopen, so they must not reach dlclose; releasing one does
  // nothing and succeeds.
  if (IsBuiltInModule(module)) return true;
  if (module == nullptr || dlclose(module) != 0) {
    SetLastError(kErrorInvalidHandle);
    return false;
  }
  return true;
}

ModuleHandle ModuleContainingAddress(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
    SetLastError(kErrorModNotFound);
    return nullptr;
  }
  // RTLD_NOLOAD only finds the loaded module; drop the count it takes.
  void* module = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
  // The handle stays usable only while some other load keeps the module in memory. The caller must
  // not pair it with FreeModule, which would drop a count that belongs to someone else.
  if (module != nullptr) dlclose(module);
  else SetLastError(kErrorModNotFound);
  return module;
}

ModuleHandle ProgramModule() {
  // The program stays loaded: drop the count the open takes.
  void* module = dlopen(nullptr, RTLD_NOW);
  if (module != nullptr) dlclose(module);
  else SetLastError(kErrorModNotFound);
  return module;
}

std::string ModuleFilePath(ModuleHandle module) {
  link_map* map = nullptr;
  if (module == nullptr || dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) {
    SetLastError(kErrorInvalidHandle);
    return {};
  }
  // The loader keeps an empty name for the main program, so its path is read from /proc instead.
  if (map->l_name != nullptr && *map->l_name) return map->l_name;
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

}  // namespace platform
