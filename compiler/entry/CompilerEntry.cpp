// The entry points of the run-time compiler library (component 26): the
// component glue's, with the compiler's own library start and end.
#include "common/component/ComponentExports.h"
#include "compiler/frontend/component/CompilerLibrary.h"
#include "compiler/frontend/component/CompilerModule.h"

// Answers false when the library's work buffers or text pool could not be
// made: compilations would have nowhere to write.
KP_EXPORT bool bInitLibrary(void* module) noexcept {
  bool glue = component::InitLibrary(CompilerComponent(), module);
  return bStartCompilerLibrary() && glue;
}

KP_EXPORT void TermLibrary() noexcept {
  component::TermLibrary(CompilerComponent());
  EndCompilerLibrary();
}

KP_EXPORT void DeclareProxy(const ProvidedProxy** provided, uint16_t* providedCount, const RequiredProxy** required,
                            uint16_t* requiredCount) noexcept {
  component::DeclareProxy(CompilerComponent(), provided, providedCount, required, requiredCount);
}

KP_EXPORT uintptr_t Execution(uint32_t code, uintptr_t arg, uintptr_t extra) noexcept {
  return component::Execution(CompilerComponent(), code, arg, extra);
}

KP_EXPORT int32_t CommandeComposante(uint32_t command, uintptr_t arg) noexcept {
  return component::Command(CompilerComponent(), command, arg);
}

KP_EXPORT uintptr_t InfoComposante(uint32_t query, uint32_t index) noexcept {
  return component::Info(CompilerComponent(), query, index);
}

KP_EXPORT void* pQueryProxy(uint32_t kind) noexcept { return component::QueryProxy(CompilerComponent(), kind); }

KP_EXPORT bool bInitKSConvFromVM(platform::ModuleHandle vmModule, uint32_t level, uint32_t subLevel) noexcept {
  return BindConversionFromVm(vmModule, level, subLevel);
}

KP_EXPORT bool bInitKSCalcFromVM(platform::ModuleHandle vmModule, uint32_t level, uint32_t subLevel) noexcept {
  return BindCalcFromVm(vmModule, level, subLevel);
}

namespace {

// Reasons of the library entry.
enum LibraryEntryReason : uint32_t {
  kLibraryUnloaded = 0,
  kLibraryLoaded = 1,
};

// Loading runs bInitLibrary, unloading TermLibrary.
int32_t LibraryEntry(void* module, uint32_t reason) noexcept {
  if (reason == kLibraryLoaded) return bInitLibrary(module);
  if (reason == kLibraryUnloaded) TermLibrary();
  return 1;
}

}  // namespace

__attribute__((constructor)) static void CompilerProcessAttach() { LibraryEntry(OwnModuleHandle(), kLibraryLoaded); }
__attribute__((destructor)) static void CompilerProcessDetach() { LibraryEntry(OwnModuleHandle(), kLibraryUnloaded); }
