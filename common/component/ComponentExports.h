#pragma once
#include "common/Export.h"
#include "common/OwnModule.h"
#include "common/component/ComponentGlue.h"
#include "common/component/ValueOperationBinding.h"

// The entry points every component library exports, declared so that the
// library's gstModuleInfo can name them.
KP_EXPORT bool bInitLibrary(void* module) noexcept;
KP_EXPORT void TermLibrary() noexcept;
KP_EXPORT void DeclareProxy(const ProvidedProxy** provided, uint16_t* providedCount, const RequiredProxy** required,
                            uint16_t* requiredCount) noexcept;
KP_EXPORT uintptr_t Execution(uint32_t code, uintptr_t arg, uintptr_t extra) noexcept;
KP_EXPORT int32_t CommandeComposante(uint32_t command, uintptr_t arg) noexcept;
KP_EXPORT uintptr_t InfoComposante(uint32_t query, uint32_t index) noexcept;
KP_EXPORT void* pQueryProxy(uint32_t classId) noexcept;
KP_EXPORT bool bInitKSConvFromVM(platform::ModuleHandle vmModule, uint32_t level, uint32_t subLevel) noexcept;
KP_EXPORT bool bInitKSCalcFromVM(platform::ModuleHandle vmModule, uint32_t level, uint32_t subLevel) noexcept;

// Defines those entry points for a component library from its description
// (a ComponentDescription), with the library's own steps: startLibrary
// (bool (void* module)) runs after the glue's start, endLibrary (void ())
// after the glue's end, beforeExecution (void (uint32_t code, uintptr_t
// arg)) before the glue answers Execution. Use once, in one source of the
// library, and list the names in its version script. Loading the library
// runs bInitLibrary; unloading it runs TermLibrary.
#define KP_COMPONENT_ENTRY_POINTS_WITH(description, startLibrary, endLibrary, beforeExecution)                \
  KP_EXPORT bool bInitLibrary(void* module) noexcept {                                                      \
    if (!component::bFirstLibraryStart(description)) return true;                                           \
    const bool glue = component::bInitLibraryCommon(description, module);                                   \
    return startLibrary(module) && glue;                                                                    \
  }                                                                                                           \
  KP_EXPORT void TermLibrary() noexcept {                                                                   \
    if (!component::bLastLibraryEnd(description)) return;                                                   \
    component::TermLibraryCommon(description);                                                              \
    endLibrary();                                                                                           \
  }                                                                                                           \
  KP_EXPORT void DeclareProxy(const ProvidedProxy** provided, uint16_t* providedCount,                      \
                              const RequiredProxy** required, uint16_t* requiredCount) noexcept {           \
    component::DeclareProxy(description, provided, providedCount, required, requiredCount);                  \
  }                                                                                                           \
  KP_EXPORT uintptr_t Execution(uint32_t code, uintptr_t arg, uintptr_t extra) noexcept {                   \
    beforeExecution(code, arg);                                                                             \
    return component::Execution(description, code, arg, extra);                                             \
  }                                                                                                           \
  KP_EXPORT int32_t CommandeComposante(uint32_t command, uintptr_t arg) noexcept {                          \
    return component::Command(description, command, arg);                                                   \
  }                                                                                                           \
  KP_EXPORT uintptr_t InfoComposante(uint32_t query, uint32_t index) noexcept {                             \
    return component::Info(description, query, index);                                                      \
  }                                                                                                           \
  KP_EXPORT void* pQueryProxy(uint32_t classId) noexcept { return component::QueryProxy(description, classId); } \
  KP_EXPORT bool bInitKSConvFromVM(platform::ModuleHandle vmModule, uint32_t level, uint32_t subLevel) noexcept { \
    return BindConversionFromVm(vmModule, level, subLevel);                                                 \
  }                                                                                                           \
  KP_EXPORT bool bInitKSCalcFromVM(platform::ModuleHandle vmModule, uint32_t level, uint32_t subLevel) noexcept { \
    return BindCalcFromVm(vmModule, level, subLevel);                                                       \
  }                                                                                                           \
  __attribute__((constructor)) static void kpComponentProcessAttach() { bInitLibrary(OwnModuleHandle()); }  \
  __attribute__((destructor)) static void kpComponentProcessDetach() { TermLibrary(); }

// The entry points of a library that has no steps of its own.
#define KP_COMPONENT_ENTRY_POINTS(description)                                                    \
  KP_COMPONENT_ENTRY_POINTS_WITH(                                                                 \
      description, [](void*) noexcept { return true; }, []() noexcept {},                        \
      [](uint32_t, uintptr_t) noexcept {})
