// The launcher's first exports: the hand-over of the library list (which
// makes the component manager), the application's data folder and the
// numbered parameters that concern the component manager, the machine's
// services and the application's container handed as a stream.
#include <cstdint>
#include <string_view>

#include "common/Export.h"
#include "platform/Threads.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/startup/launcher/ByteBuffer.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/startup/components/TypeRegistryService.h"
#include "vm/types/state/VmServices.h"
#include "vm/startup/library/VirtualMachine.h"


namespace {

// Codes that KS_SetParam accepts; any other code is answered with 0.
enum : uint32_t {
  kParamLanguage = 1001,
  kParamProductName = 1004,
  kParamComponentManager = 1007,
  kParamManagerProductName = 1010,
  kParamManagerVersionText = 1011,
  kParamEndProject = 1012,
  kParamContainerStream = 1013,
  kParamBuildTag = 1014,
  kParamEmbeddedErrorHandling = 1015,
  kParamConfigurationMask = 1016,
  kParamMainThreadOwner = 1043,
  kParamVmFlag = 1021,
  kParamVersionLevel = 1028,
  kParamTextService = 1040,
};
constexpr uintptr_t kVmFlagSetByLauncher = 8;
// The version level the machine answers before any launcher raises it.
constexpr uintptr_t kMachineVersionLevel = 20;
// The value that must come with kParamBuildTag to obtain the tag; other values are answered with
// 0.
constexpr uintptr_t kBuildTagQuery = 50;

}  // namespace

// Answers 1 when a component manager exists afterwards. If there was one already, the new list and
// folder are ignored. A null list is passed on as a null block of size 0.
KP_EXPORT uint32_t KS_ListeDLL_W(const SByteBuffer* list, const char16_t* dllFolder) noexcept {
  CVM* vm = CVM::pGet();
  if (!vm) return 0;
  if (vm->pManager()) return 1;
  const uint8_t* block = list ? list->data : nullptr;
  const size_t size = list ? list->size : 0;
  // An exception leaving a noexcept function would end the process. A failed copy is tolerated
  // because the manager below is given the caller's own pointer.
  try {
    vm->Run().dllFolder = dllFolder ? dllFolder : u"";
  } catch (...) {
  }
  if (vm->bCreateComponentManager(dllFolder, block, size, kManagerForLauncher)) return 1;
  vm->ShowFatalError();
  return 0;
}

KP_EXPORT const char16_t* KS_DonneREP_W(const char16_t* folder) noexcept {
  CVM* vm = CVM::pGet();
  if (!vm) return nullptr;
  try {
    vm->dataFolder = folder ? folder : u"";
  } catch (...) {
    // After a failed copy the folder is empty, rather than still the one of an earlier call.
    vm->dataFolder.clear();
  }
  vm->SetDataFolderCopy(vm->dataFolder);
  return vm->dataFolderCopy;
}

// Takes 16-bit text like the other form, although its name lacks the W.
KP_EXPORT const char16_t* KS_DonneREP(const char16_t* folder) noexcept { return KS_DonneREP_W(folder); }

// The code decides what value holds (a number, or a pointer to a text or stream) and what the
// answer means (a status, a pointer or a service's value). The machine may not exist yet, so cases
// that use it test for it, while those that only set services work before it is made.
KP_EXPORT uintptr_t KS_SetParam(uint32_t code, uintptr_t value) noexcept {
  CVM* vm = CVM::pGet();
  switch (code) {
    case kParamLanguage:
      // Without a machine the language is stored as a service value instead.
      if (vm) vm->SetMessageLanguage(uint32_t(value));
      else SetVmService(kVmServiceLanguage, value);
      return 0;
    case kParamProductName:
      SetVmService(kVmServiceProductName, value);
      return 0;
    case kParamComponentManager:
      // The cast to the interface comes first, because a base can lie at another address than the
      // whole object and an integer no longer carries the type.
      return vm && vm->pManager() ? reinterpret_cast<uintptr_t>(static_cast<IComponentManager*>(vm->pManager())) : 0;
    case kParamManagerProductName:
    case kParamManagerVersionText:
      // A zero value leaves the text as it was. The answer is 1 even when there is no manager or
      // the copy fails.
      if (vm && vm->pManager() && value) {
        try {
          const auto* text = reinterpret_cast<const char16_t*>(value);
          if (code == kParamManagerProductName)
            vm->pManager()->SetProductName(text);
          else
            vm->pManager()->SetVersionText(text);
        } catch (...) {
        }
      }
      return 1;
    case kParamEndProject:
      if (vm) {
        vm->Terminate();
        vm->EndComponentManager(false);
      }
      return 1;
    case kParamContainerStream:
      // Without a machine the answer is 0 and no error is shown.
      if (vm && vm->bAddContainerStream(reinterpret_cast<IXStream*>(value))) return 1;
      if (vm) vm->ShowFatalError();
      return 0;
    case kParamBuildTag:
      return value == kBuildTagQuery ? reinterpret_cast<uintptr_t>(kBuildTag) : 0;
    case kParamEmbeddedErrorHandling:
      // Errors of embedded runs go to the application's own handling first.
      InterpreterHooks().bHandleEmbeddedErrors = value != 0;
      return 1;
    case kParamConfigurationMask:
      if (vm) vm->nConfigurationMask = uint32_t(value);
      return 1;
    case kParamMainThreadOwner:
      // The calling thread is recorded as the owner, so this must be called on the thread that is
      // to take over. Nothing changes when no project runs or it has no main thread.
      if (vm && vm->Run().project && vm->Run().project->bHasMainThread()) {
        vm->Run().mainThreadOwner = platform::CurrentThreadId();
        vm->Run().project->TakeMainThread();
      }
      return 1;
    case kParamVmFlag:
      // The bit is added to the flags already set; values other than 1 change nothing and do not
      // clear it.
      if (value == 1) SetVmService(kVmServiceFlags, nGetVmService(kVmServiceFlags) | kVmFlagSetByLauncher);
      return 1;
    case kParamVersionLevel:
      // The level can only rise: with 22 stored, a value of 21 leaves 22.
      if (value > nGetVmService(kVmServiceVersion)) SetVmService(kVmServiceVersion, value);
      // Compared with the machine's own level, not the stored one, so 21 marks the registry even
      // when 22 was stored before. The registry service may still be null.
      if (value > kMachineVersionLevel) {
        if (auto* registry = reinterpret_cast<CTypeRegistry*>(nGetVmService(kVmServiceTypeRegistry)))
          registry->SetNewerVersion();
      }
      return 1;
    case kParamTextService:
      return nGetVmService(kVmServiceTextService);
    default:
      return 0;
  }
}
