// The launcher's exports that hand over the application and run it: the
// component files' folder, the library containers of the application and
// its external libraries, the end-of-initialisation callback, and the run
// itself with its command line. The service runs of other platforms do
// nothing here.
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "common/Export.h"
#include "common/files/PathHelpers.h"
#include "vm/startup/launcher/ByteBuffer.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/options/CommandLine.h"
#include "vm/startup/run/RunRoad.h"

namespace {

constexpr uint32_t kManagerForFolder = 3;
constexpr int32_t kCommandLineText = -1;

// The command block of KS_Run_Res_Cmd_W.
struct SCommandBlock {
  const char16_t* text;
  int32_t count;
  const char16_t* const* arguments;
};

// The run's command line from the command block: its text, or a copy of
// its arguments (a negative count other than the text form gives none).
ICommandLine* pNewCommandLine(const SCommandBlock* block) noexcept {
  try {
    if (!block) return new CCommandLineText(u"");
    if (block->count == kCommandLineText) return new CCommandLineText(block->text ? block->text : u"");
    std::vector<std::u16string> arguments;
    for (int32_t i = 0; block->arguments && i < block->count; ++i)
      arguments.emplace_back(block->arguments[i] ? block->arguments[i] : u"");
    return new CCommandLineArgs(std::move(arguments));
  } catch (...) {
    return nullptr;
  }
}

uint32_t nRun(CVM* vm, const char16_t* name, ICommandLine* line, uint32_t* result) noexcept {
  if (!line) return 0;
  const bool ran = vm->bRunApplication(name, line, result);
  line->Release();
  return ran ? 1 : 0;
}

uint64_t Position(uint32_t low, uint32_t high) noexcept { return (uint64_t(high) << 32) | low; }

}  // namespace

KP_EXPORT uint32_t KS_ListeDLL(const SByteBuffer* list, const char16_t* dllFolder) noexcept {
  return KS_ListeDLL_W(list, dllFolder);
}

KP_EXPORT uint32_t KS_CheminDLL_W(const char16_t* dllFolder) noexcept {
  CVM* vm = CVM::pGet();
  if (!vm) return 0;
  if (vm->bCreateComponentManager(dllFolder, nullptr, 0, kManagerForFolder)) return 1;
  vm->ShowFatalError();
  return 0;
}

KP_EXPORT uint32_t KS_ListeKVL_W(const SByteBuffer* block, const char16_t* folder) noexcept {
  CVM* vm = CVM::pGet();
  if (!vm) return 1;
  SRunRoad& run = vm->Run();
  try {
    if (block && block->data && block->size) run.externalLibraries.assign(block->data, block->data + block->size);
    if (folder) run.externalFolder = folder;
  } catch (...) {
  }
  return 1;
}

KP_EXPORT uint32_t KS_ListeKVL(const SByteBuffer* block, const char16_t* folder) noexcept {
  return KS_ListeKVL_W(block, folder);
}

KP_EXPORT uint32_t KS_DonneKVL_W(const char16_t* path, uint32_t low, uint32_t high) noexcept {
  CVM* vm = CVM::pGet();
  if (!vm || !path) return 0;
  std::u16string full;
  try {
    // A container at the file's start lies in the program's folder unless
    // the path names its own.
    full = path;
    const bool relative = full.empty() || full[0] != u'\\';
    if (Position(low, high) == 0 && relative) {
      char16_t folder[CVM::kFileNameBuffer] = {};
      if (bGetExeFolder(folder)) full = std::u16string(folder) + u'\\' + full;
    }
  } catch (...) {
    return 0;
  }
  if (vm->bAddContainer(full.c_str(), Position(low, high))) return 1;
  vm->ShowFatalError();
  return 0;
}

KP_EXPORT uint32_t KS_DonneKVL(const char16_t* path, uint32_t low, uint32_t high) noexcept {
  return KS_DonneKVL_W(path, low, high);
}

KP_EXPORT EndOfInitCallback KS_DonneFinInit(EndOfInitCallback callback, uintptr_t user) noexcept {
  if (CVM* vm = CVM::pGet()) {
    vm->Run().endOfInit = callback;
    vm->Run().endOfInitUser = user;
  }
  return callback;
}

KP_EXPORT uint32_t KS_Run_Res_W(uint32_t, const char16_t* name, const char16_t* commandLine,
                                uint32_t* result) noexcept {
  CVM* vm = CVM::pGet();
  const SCommandBlock block{commandLine, kCommandLineText, nullptr};
  return vm ? nRun(vm, name, pNewCommandLine(&block), result) : 0;
}

KP_EXPORT uint32_t KS_Run_Res(uint32_t mode, const char16_t* name, const char16_t* commandLine,
                              uint32_t* result) noexcept {
  return KS_Run_Res_W(mode, name, commandLine, result);
}

KP_EXPORT uint32_t KS_Run_Res_Cmd_W(uint32_t, const char16_t* name, const SCommandBlock* block,
                                    uint32_t* result) noexcept {
  CVM* vm = CVM::pGet();
  if (!vm) return 0;
  return nRun(vm, name, pNewCommandLine(block), result);
}

KP_EXPORT uint32_t KS_Run_Service_W(uintptr_t, uintptr_t, uintptr_t, uintptr_t) noexcept { return 0; }
KP_EXPORT uint32_t KS_Run_Service_Cmd_W(uintptr_t, uintptr_t, uintptr_t, uintptr_t) noexcept { return 0; }
KP_EXPORT uint32_t KS_Term_Service(uintptr_t) noexcept { return 0; }
