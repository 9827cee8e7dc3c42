#pragma once
#include <string>

#include "common/component/ProtocolRecords.h"

class CXError;

// What the virtual machine keeps of a loaded component library; the entry
// points may be null (a missing export is not an error here).
struct ComponentDllBinding {
  platform::ModuleHandle module = nullptr;
  QueryProxyFn queryProxy = nullptr;
  QueryProxyExFn queryProxyEx = nullptr;
  DeclareProxyFn declareProxy = nullptr;
  CommandeComposanteFn command = nullptr;
};

// The path of a component library: in exeFolder when it is given and holds
// the file, else in dllFolder (the bare file name when none is given).
// Folders are host folders of the framework; a separator is added unless the
// folder ends with one. True when the library file exists there.
bool bFindComponentDllPath(std::u16string* path, const std::u16string& fileName, const std::u16string* dllFolder,
                           const std::u16string* exeFolder) noexcept;

// Loads a component library from that path and binds its entry points. On
// failure the error, when given, receives error 1065 with the path, the
// system message and the detail lines; false.
bool bLoadComponentDll(ComponentDllBinding* binding, const std::u16string& fileName, CXError* error,
                       const std::u16string* dllFolder, const std::u16string* exeFolder) noexcept;
