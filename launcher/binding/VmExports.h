#pragma once
// The machine's launcher exports, bound by name once the machine library is
// loaded. An export the loaded machine lacks stays null; every caller tests
// its entry before use.
#include <cstdint>

#include "common/containers/ByteBuffer.h"
#include "platform/Modules.h"

namespace launcher {

// Command block of the run export: the command line is given as text.
struct RunCommandBlock {
  const char16_t* commandLine;
  int32_t argumentCount;  // kCommandLineAsText
  const char16_t* const* arguments;
};
static_assert(sizeof(RunCommandBlock) == 12);
inline constexpr int32_t kCommandLineAsText = -1;

// Run mode the launcher asks for.
inline constexpr uint32_t kLauncherRunMode = 5;

using EndOfInitCallback = void (*)(uintptr_t userValue, uint32_t flag, uint32_t reserved);

using RunResFn = uint32_t (*)(uint32_t mode, const char16_t* application, const char16_t* commandLine,
                              int32_t* result);
using RunResCmdFn = uint32_t (*)(uint32_t mode, const char16_t* application, const RunCommandBlock* block,
                                 int32_t* result);
using ListeDllFn = uint32_t (*)(const CByteBuffer* list, const char16_t* dllFolder);
using CheminDllFn = uint32_t (*)(const char16_t* dllFolder);
using ListeKvlFn = uint32_t (*)(const CByteBuffer* block, const char16_t* folder);
using DonneKvlFn = uint32_t (*)(const char16_t* path, uint32_t offsetLow, uint32_t offsetHigh);
using DonneRepFn = const char16_t* (*)(const char16_t* folder);
using DonneFinInitFn = EndOfInitCallback (*)(EndOfInitCallback callback, uintptr_t userValue);
using SetParamFn = uintptr_t (*)(uint32_t code, uintptr_t value);
using UnusedExportFn = void (*)();

// KS_SetParam codes the launcher sends.
enum SetParamCode : uint32_t {
  kParamComponentManager = 1007,
  kParamEndProject = 1012,
  kParamLauncherParameter = 1028,
};

// The table of bound exports, in lookup order.
struct VmExports {
  platform::ModuleHandle module = nullptr;
  RunResFn runRes = nullptr;
  RunResCmdFn runResCmd = nullptr;
  UnusedExportFn runService = nullptr;
  UnusedExportFn runServiceCmd = nullptr;
  UnusedExportFn termService = nullptr;
  UnusedExportFn testEx = nullptr;
  ListeDllFn listeDll = nullptr;
  CheminDllFn cheminDll = nullptr;
  DonneKvlFn donneKvl = nullptr;
  DonneRepFn donneRep = nullptr;
  UnusedExportFn donneZrm = nullptr;
  DonneFinInitFn donneFinInit = nullptr;
  UnusedExportFn initGoRequete = nullptr;
  ListeKvlFn listeKvl = nullptr;
  SetParamFn setParam = nullptr;
};

// Fills the process-wide table from the module (null clears it) and answers it.
const VmExports& BindVmExports(platform::ModuleHandle module);
const VmExports& BoundVmExports();

}  // namespace launcher
