// The project of a host: started once in the machine's life from the
// containers opened through the handle, ended with its exit value as the
// first result; the host's window and database context for the control
// library; and the getters of the machine's objects.
#include <cstdint>

#include "common/Export.h"
#include "common/component/ApplicationCompanion.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/startup/components/ProjectDatabaseContext.h"
#include "vm/startup/embedding/ApiState.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunRoad.h"

using namespace embedding;

namespace {

// Hands the channel's containers (opened from files) to the run road.
bool bHandContainers(CVM* vm, const SChannel& channel) noexcept {
  const SApiState& state = ApiState();
  for (int32_t number : channel.containers) {
    // A number of an earlier life of the machine names nothing now.
    if (number <= 0 || size_t(number) > state.containers.size()) continue;
    const SOpenedContainer& opened = state.containers[size_t(number) - 1];
    if (!opened.container || opened.path.empty()) continue;
    if (!vm->bAddContainer(opened.path.c_str(), 0)) return false;
  }
  return true;
}

uint32_t nInitProject(CVM* vm, SChannel* channel) noexcept {
  SApiState& state = ApiState();
  if (state.projectInitialised) return kApiProjectState;
  if (channel->containers.empty()) return kApiNoContainer;
  const CListeningPause quiet;
  if (!bHandContainers(vm, *channel) || !vm->bLoadProject()) return kApiNoDescription;
  if (!vm->Run().project->bOpenAnalysis(vm->Error())) return kApiNoAnalysis;
  switch (vm->Run().project->nStart(vm->Error())) {
    case kStartDone: break;
    case kFirstStartStepFailed: return kApiProjectStartFailed;
    default: return kApiFailed;
  }
  vm->bProjectOpen = true;
  state.projectInitialised = true;
  return kApiOk;
}

// The getters answer 11 while an error is pending and take no call.
template <class F>
uint32_t nGet(void* handle, void** out, F value) noexcept {
  if (!pChannelOf(handle)) return kApiFailed;
  if (bErrorPending(handle)) return kApiErrorPending;
  if (out) *out = value();
  return kApiOk;
}

// Whether the control library and its application object are there; the
// host is told the library's load error when not.
bool bApplicationReady(void* handle, CVM& vm) noexcept {
  if (vm.bInitControlLibrary() && vm.pApplication()) return true;
  SetErrorBlock(handle, vm.Error());
  return false;
}

}  // namespace

KP_EXPORT uint32_t nKSEInitProjet(void* handle) noexcept {
  SChannel* channel = pChannelOf(handle);
  CVM* vm = CVM::pGet();
  if (!channel || !vm) return kApiFailed;
  CApiCall call(channel);
  const uint32_t result = nInitProject(vm, channel);
  if (result != kApiOk && result != kApiProjectState && result != kApiNoContainer)
    SetErrorBlock(handle, vm->Error());
  return result;
}

KP_EXPORT uint32_t nKSETermProjet(void* handle) noexcept {
  SChannel* channel = pChannelOf(handle);
  CVM* vm = CVM::pGet();
  if (!channel || !vm) return kApiFailed;
  CApiCall call(channel);
  // The project stays marked initialised: it starts once in the machine's life.
  if (!ApiState().projectInitialised || !vm->bProjectOpen) return kApiProjectState;
  uint32_t exitValue = 0;
  SRunRoad& run = vm->Run();
  run.exitValue = &exitValue;
  bool closed = vm->bCloseProject(true);
  // The end step runs even after a failed close; the first failure is told.
  closed = vm->ReleaseGlobalObjects(closed ? &vm->Error() : nullptr) && closed;
  run.exitValue = nullptr;
  if (!closed) {
    SetErrorBlock(handle, vm->Error());
    return kApiFailed;
  }
  channel->ClearResults();
  channel->first.SetInt32(kKindInt32, int32_t(exitValue));
  channel->bCopyToHost();
  return kApiOk;
}

KP_EXPORT uint32_t nKSESetParent(void* handle, void* window) noexcept {
  SChannel* channel = pChannelOf(handle);
  CVM* vm = CVM::pGet();
  if (!channel || !vm) return kApiStartFailed;
  CApiCall call(channel);
  // The control library's application object takes the window.
  if (!bApplicationReady(handle, *vm)) return kApiStartFailed;
  vm->pApplication()->SetHostWindow(reinterpret_cast<uintptr_t>(window));
  return kApiOk;
}
KP_EXPORT uint32_t nKSESetNDContext(void* handle, void* context) noexcept {
  SChannel* channel = pChannelOf(handle);
  CVM* vm = CVM::pGet();
  if (!channel || !vm) return kApiStartFailed;
  CApiCall call(channel);
  if (!bApplicationReady(handle, *vm)) return kApiStartFailed;
  // Without the database engine the host keeps its context: the engine's
  // absence is told in the error block, and the call succeeds.
  if (!vm->pLoadComponent(kDatabaseComponent, 0, nullptr)) {
    SetErrorBlock(handle, vm->Error());
    return kApiOk;
  }
  CXError error;
  if (!context) {
    error.SetError(VmModuleInfo(), kErrComponentNotAvailable, kDatabaseComponent);
    SetErrorBlock(handle, error);
    return kApiFailed;
  }
  if (bLinkHostDatabaseContext(static_cast<IDatabaseContextFace*>(context), &error)) return kApiOk;
  if (!error.bIsError()) error.SetError(VmModuleInfo(), kErrComponentNotAvailable, kDatabaseComponent);
  SetErrorBlock(handle, error);
  return kApiFailed;
}
KP_EXPORT uint32_t nKSEGetNDContext(void* handle, uint32_t* out) noexcept {
  if (!pChannelOf(handle)) return kApiFailed;
  if (bErrorPending(handle)) return kApiErrorPending;
  if (out) *out = 0;
  // The main thread's database context: the one the machine holds for the
  // project, made by the engine when first asked for.
  CXError error;
  IDatabaseContextFace* context = pProjectDatabaseContext(&error);
  if (context) {
    if (out) *out = uint32_t(reinterpret_cast<uintptr_t>(context));
    return kApiOk;
  }
  if (!error.bIsError()) error.SetError(VmModuleInfo(), kErrComponentNotAvailable, kDatabaseComponent);
  SetErrorBlock(handle, error);
  return kApiFailed;
}

KP_EXPORT uint32_t nKSEGetVM(void* handle, void** out) noexcept {
  return nGet(handle, out, [&] { return static_cast<void*>(pCallContext(pChannelOf(handle))); });
}

KP_EXPORT uint32_t nKSEGetVMData(void* handle, void** out) noexcept {
  return nGet(handle, out, [] { return static_cast<void*>(CVM::pGet()); });
}

KP_EXPORT uint32_t nKSEGetLibShop(void* handle, void** out) noexcept {
  return nGet(handle, out, [] {
    CVM* vm = CVM::pGet();
    return static_cast<void*>(vm ? vm->pManager() : nullptr);
  });
}

KP_EXPORT uint32_t nKSEGetIEXE(void* handle, void** out) noexcept {
  return nGet(handle, out, [] { return static_cast<void*>(CVM::pGet()->pApplication()); });
}
