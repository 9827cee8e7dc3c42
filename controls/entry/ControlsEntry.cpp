// The entry points of the control library (component 1): the component
// glue's, with the library's own start and end and its binding of the
// virtual machine's services at the first attach.
#include "common/component/ComponentExports.h"
#include "controls/objectmodel/component/ControlsModule.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/objectmodel/values/ValueArithmetic.h"

KP_EXPORT bool bInitLibrary(void* module) noexcept {
  component::InitLibrary(ControlsComponent(), module);
  return nStartControlsLibrary(module) != 0;
}

KP_EXPORT void TermLibrary() noexcept {
  component::TermLibrary(ControlsComponent());
  nEndControlsLibrary();
}

KP_EXPORT void DeclareProxy(const ProvidedProxy** provided, uint16_t* providedCount, const RequiredProxy** required,
                            uint16_t* requiredCount) noexcept {
  component::DeclareProxy(ControlsComponent(), provided, providedCount, required, requiredCount);
}

KP_EXPORT uintptr_t Execution(uint32_t code, uintptr_t arg, uintptr_t extra) noexcept {
  if (code == kExecAttach && arg && component::AttachCount() == 0)
    bBindVmExecution(reinterpret_cast<const AttachBlock*>(arg)->vmModule);
  return component::Execution(ControlsComponent(), code, arg, extra);
}

KP_EXPORT int32_t CommandeComposante(uint32_t command, uintptr_t arg) noexcept {
  return component::Command(ControlsComponent(), command, arg);
}

KP_EXPORT uintptr_t InfoComposante(uint32_t query, uint32_t index) noexcept {
  return component::Info(ControlsComponent(), query, index);
}

KP_EXPORT void* pQueryProxy(uint32_t classId) noexcept { return component::QueryProxy(ControlsComponent(), classId); }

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

int32_t LibraryEntry(void* module, uint32_t reason) noexcept {
  if (reason == kLibraryLoaded) return bInitLibrary(module);
  if (reason == kLibraryUnloaded) TermLibrary();
  return 1;
}

}  // namespace

__attribute__((constructor)) static void ControlsProcessAttach() { LibraryEntry(OwnModuleHandle(), kLibraryLoaded); }
__attribute__((destructor)) static void ControlsProcessDetach() { LibraryEntry(OwnModuleHandle(), kLibraryUnloaded); }
