#include "common/component/ComponentDll.h"

#include <filesystem>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/errors/VmErrorTable.h"
#include "platform/LastError.h"
#include "platform/ModuleFunctions.h"

namespace {

std::u16string Join(const std::u16string& folder, const std::u16string& fileName) {
  char16_t last = folder.back();
  return last == u'/' || last == u'\\' ? folder + fileName : folder + u'/' + fileName;
}

bool IsLibraryFile(const std::u16string& path) {
  std::string host = platform::ResolveModuleFile(path);
  std::error_code ignored;
  return !host.empty() && std::filesystem::is_regular_file(host, ignored);
}

// Error 1065 of the virtual machine with the system message of the failed
// load and the lines that name the libraries and folders involved.
void ReportLoadFailure(CXError& error, uint32_t systemError, const std::u16string& path,
                       const std::u16string& fileName, const std::u16string* dllFolder,
                       const std::u16string* exeFolder) noexcept {
  error.SetError(VmModuleInfo(), kErrComponentLoad, path.c_str());
  error.SetSystemError(systemError);
  error.AddFormattedText(u"DLL qui provoque le chargement : %s", u"KVVM");
  error.AddFormattedText(u"DLL a charger : %s", fileName.c_str());
  error.AddFormattedText(u"DLL chargee : %s", path.c_str());
  if (dllFolder) error.AddFormattedText(u"Chemin des DLL : %s", dllFolder->c_str());
  if (exeFolder) error.AddFormattedText(u"Chemin de l'EXE : %s", exeFolder->c_str());
}

}  // namespace

bool bFindComponentDllPath(std::u16string* path, const std::u16string& fileName, const std::u16string* dllFolder,
                           const std::u16string* exeFolder) noexcept {
  try {
    if (exeFolder && !exeFolder->empty()) {
      *path = Join(*exeFolder, fileName);
      if (IsLibraryFile(*path)) return true;
    }
    if (!dllFolder || dllFolder->empty()) {
      *path = fileName;
      return false;
    }
    *path = Join(*dllFolder, fileName);
    return IsLibraryFile(*path);
  } catch (...) {
    return false;
  }
}

bool bLoadComponentDll(ComponentDllBinding* binding, const std::u16string& fileName, CXError* error,
                       const std::u16string* dllFolder, const std::u16string* exeFolder) noexcept {
  try {
    std::u16string path;
    bFindComponentDllPath(&path, fileName, dllFolder, exeFolder);
    *binding = {};
    binding->module = platform::LoadModule(path);
    if (!binding->module) {
      if (error) ReportLoadFailure(*error, platform::GetLastError(), path, fileName, dllFolder, exeFolder);
      return false;
    }
    auto bind = [binding](const char* name) { return platform::GetProcAddress(binding->module, name); };
    binding->queryProxy = reinterpret_cast<QueryProxyFn>(bind("pQueryProxy"));
    binding->queryProxyEx = reinterpret_cast<QueryProxyExFn>(bind("pQueryProxyEx"));
    binding->declareProxy = reinterpret_cast<DeclareProxyFn>(bind("DeclareProxy"));
    binding->command = reinterpret_cast<CommandeComposanteFn>(bind("CommandeComposante"));
    return true;
  } catch (...) {
    return false;
  }
}
