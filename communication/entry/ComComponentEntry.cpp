// The entry points of the communication component library (component 10):
// the component glue's, with the library's own start and end (its settings
// blocks) and its own InfoComposante.
#include "common/component/ComponentExports.h"
#include "communication/component/module/ComModule.h"
#include "communication/component/object/ComComponent.h"
#include "communication/component/object/ComLink.h"
#include "communication/component/object/LibraryState.h"
#include "communication/component/tables/ComInfo.h"

namespace {

void* pQueryComObject(uint32_t) noexcept { return nullptr; }

const ComponentDescription kComComponent = {
    ComModuleInfo(),       &ComMessageTable(), com::kComNumber2, com::CComLink::pCreate,
    com::CComComponent::pCreate, pQueryComObject, com::nComInfo, nullptr, 0, nullptr, 0, true};

}  // namespace

KP_EXPORT bool bInitLibrary(void* module) noexcept {
  if (!component::bFirstLibraryStart(kComComponent)) return true;
  component::bInitLibraryCommon(kComComponent, OwnModuleHandle());
  com::bSetVmModule(static_cast<platform::ModuleHandle>(module));
  com::StartLibrary();
  return true;
}

KP_EXPORT void TermLibrary() noexcept {
  if (!component::bLastLibraryEnd(kComComponent)) return;
  com::EndLibrary();
  component::TermLibraryCommon(kComComponent);
}

KP_EXPORT void DeclareProxy(const ProvidedProxy** provided, uint16_t* providedCount, const RequiredProxy** required,
                            uint16_t* requiredCount) noexcept {
  component::DeclareProxy(kComComponent, provided, providedCount, required, requiredCount);
}

KP_EXPORT uintptr_t Execution(uint32_t code, uintptr_t arg, uintptr_t extra) noexcept {
  return component::Execution(kComComponent, code, arg, extra);
}

KP_EXPORT int32_t CommandeComposante(uint32_t command, uintptr_t arg) noexcept {
  return component::Command(kComComponent, command, arg);
}

KP_EXPORT uintptr_t InfoComposante(uint32_t query, uint32_t index) noexcept { return com::nComInfo(query, index); }

KP_EXPORT void* pQueryProxy(uint32_t classId) noexcept { return component::QueryProxy(kComComponent, classId); }

KP_EXPORT bool bInitKSConvFromVM(platform::ModuleHandle vmModule, uint32_t level, uint32_t subLevel) noexcept {
  return BindConversionFromVm(vmModule, level, subLevel);
}

KP_EXPORT bool bInitKSCalcFromVM(platform::ModuleHandle vmModule, uint32_t level, uint32_t subLevel) noexcept {
  return BindCalcFromVm(vmModule, level, subLevel);
}

// Loading the library runs bInitLibrary; unloading it runs TermLibrary.
__attribute__((constructor)) static void ComLibraryLoaded() { bInitLibrary(nullptr); }
__attribute__((destructor)) static void ComLibraryUnloaded() { TermLibrary(); }
