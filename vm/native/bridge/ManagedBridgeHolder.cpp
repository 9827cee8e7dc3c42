// The process-wide managed bridge: made on the first managed operation,
// from the host's callbacks when a host started the machine, else from the
// gate object of the managed bridge component; kept until the machine ends.
#include <filesystem>
#include <string>

#include "common/Export.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "platform/HostText.h"
#include "platform/MessageBox.h"
#include "platform/Modules.h"
#include "vm/native/bridge/HostedManagedBridge.h"
#include "vm/native/bridge/ManagedBridge.h"
#include "vm/native/managed/ManagedDelegates.h"
#include "vm/startup/LibraryEndHooks.h"
#include "vm/startup/components/ComponentManager.h"

namespace {

IManagedBridge* gpBridge = nullptr;

// The managed bridge component and its gate class.
constexpr uint32_t kManagedBridgeComponent = 56;
constexpr uint32_t kManagedGateClass = 1;
constexpr const char16_t* kManagedGateName = u"DotNetExecution";
constexpr size_t kMaxPath = 260;

std::u16string RunningProgramPath() {
  std::error_code error;
  const std::string path = std::filesystem::read_symlink("/proc/self/exe", error).string();
  return platform::FromHostText(path);
}

}  // namespace

std::u16string ManagedHostLibraryPath(const std::u16string& programPath) {
  if (programPath.size() > kMaxPath) return u".dll";
  std::u16string path = programPath;
  const size_t nSlash = path.find_last_of(u"\\/");
  const size_t nDot = path.rfind(u'.');
  if (nDot != std::u16string::npos && (nSlash == std::u16string::npos || nDot > nSlash)) path.resize(nDot);
  return path + u".dll";
}

IManagedBridge* pManagedBridge() noexcept { return gpBridge; }

bool bEnsureManagedBridge(CXError* pError) noexcept {
  if (gpBridge) return true;
  if (const SManagedHostCallbacks* pCallbacks = pManagedHostCallbacks()) {
    gpBridge = pNewHostedManagedBridge(pCallbacks);
    return gpBridge != nullptr;
  }
  if (pError) pError->Reset();
  CComponentManager* pManager = CComponentManager::pCurrent();
  void* pGate = pManager ? pManager->pclCreateObject(kManagedGateClass, kManagedBridgeComponent, kManagedGateName,
                                                     pError)
                         : nullptr;
  // The managed bridge component is not delivered on this platform: a gate
  // that answers anyway is not one this machine can drive.
  (void)pGate;
  if (pError && !pError->bIsError()) pError->SetError(VmModuleInfo(), kErrNoManagedBridge, kNoManagedBridgeParameter);
  return false;
}

IManagedBridge* pReplaceManagedBridge(IManagedBridge* pBridge) noexcept {
  IManagedBridge* pReplaced = gpBridge;
  gpBridge = pBridge;
  return pReplaced;
}

void EndManagedBridge() noexcept {
  // The delegates' helpers are released while the bridge still exists.
  FreeDelegateTargets();
  if (gpBridge) gpBridge->Destroy(true);
  gpBridge = nullptr;
}

KP_EXPORT int32_t RunDotNet(const SManagedHostCallbacks* pCallbacks) noexcept {
  SetManagedHostCallbacks(pCallbacks);
  const std::u16string path = ManagedHostLibraryPath(RunningProgramPath());
  platform::ModuleHandle module = platform::LoadModule(path);
  if (!module) return platform::ShowMessageBox(0, path, u"", 0);
  using RunFn = int32_t (*)();
  auto pfnRun = reinterpret_cast<RunFn>(platform::GetModuleExport(module, "Run"));
  if (!pfnRun) return platform::ShowMessageBox(0, u"Run not found", u"", 0);
  return pfnRun();
}

namespace {

// The bridge ends with the machine.
__attribute__((constructor)) void InstallManagedBridgeEnd() { bAddLibraryEndHook(&EndManagedBridge); }

}  // namespace
