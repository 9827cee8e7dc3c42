#include "common/component/ObjGate.h"

#include <filesystem>
#include <string>

#include "common/OwnModule.h"
#include "common/component/ComponentManager.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/text/TextCompare.h"
#include "common/text/TextService.h"
#include "platform/HostText.h"

namespace {

// The oldest control library this virtual machine works with, and the name
// the control library knows it by.
const char16_t kOldestControls[] = u"15.00Aa";
const char kOldestControlsAnsi[] = "15.00Aa";
const char16_t kControlsFile[] = u"kv200obj.dll";

struct GateBinding {
  uint32_t calls = 0;
  IObjGate* gate = nullptr;
  platform::ModuleHandle controlsModule = nullptr;
};

GateBinding& Binding() noexcept {
  static GateBinding binding;
  return binding;
}

// The host path of a module as wide text; the program's own path when the
// module is not loaded.
std::u16string ModulePath(platform::ModuleHandle module) {
  std::string path = module ? platform::ModuleFilePath(module) : std::string();
  if (path.empty()) {
    std::error_code ignored;
    path = std::filesystem::read_symlink("/proc/self/exe", ignored).string();
  }
  return platform::FromHostText(path);
}

// One of the fixed-width texts GetVersionInfo writes, up to its terminator.
std::u16string DescribedText(const char16_t* field) {
  size_t n = 0;
  while (n < kDescribeTextLength && field[n]) ++n;
  return {field, n};
}

bool bVersionBelow(const char16_t* version, const char16_t* oldest) noexcept {
  // Natural order: digit runs compare as numbers, so "9.0" is below "15.00Aa".
  return nCompareNatural(version, -1, oldest, -1, kTextSortWeights) < 0;
}

void ReportRefusal(CXError* error, IObjGate& gate, uint32_t message) noexcept {
  if (!error) return;
  try {
    const ModuleInfo* vm = VmModuleInfo();
    char16_t versions[2 * kDescribeTextLength] = {};
    gate.GetVersionInfo(vm->fileName, versions);
    std::u16string gateVersion = DescribedText(versions);
    std::u16string oldestAccepted = DescribedText(versions + kDescribeTextLength);
    std::u16string vmPath = ModulePath(OwnModuleHandle());
    std::u16string controlsPath = ModulePath(Binding().controlsModule);
    std::string vmVersion = platform::ToHostText(vm->version);
    if (message == kMsgCallerRefusedByControls) {
      error->SetResourceError(vm, message, vm->fileName, kControlsFile, oldestAccepted.c_str(), vmPath.c_str(),
                              kOldestControlsAnsi, vmVersion.c_str(), gateVersion.c_str(), controlsPath.c_str());
    } else {
      error->SetResourceError(vm, message, vm->fileName, kControlsFile, kOldestControlsAnsi, vmPath.c_str(),
                              vmVersion.c_str(), gateVersion.c_str(), controlsPath.c_str());
    }
    error->nLevel = kErrorLevelError;
  } catch (...) {
    error->nLevel = kErrorLevelError;
  }
}

}  // namespace

bool bCheckControlsGate(IComponentManager* manager, CXError* error, platform::ModuleHandle controlsModule) noexcept {
  GateBinding& binding = Binding();
  binding.controlsModule = controlsModule;
  if (!binding.gate) return false;
  const ModuleInfo* vm = VmModuleInfo();
  if (!binding.gate->bIsModuleVersionAccepted(vm->fileName, vm->version)) {
    ReportRefusal(error, *binding.gate, kMsgCallerRefusedByControls);
    return false;
  }
  const char16_t* version = binding.gate->pszGetVersion();
  if (!version || bVersionBelow(version, kOldestControls)) {
    ReportRefusal(error, *binding.gate, kMsgControlsTooOld);
    return false;
  }
  binding.gate->SetComponentManager(manager);
  return true;
}

bool bInitObjGate(IComponentManager* manager, CXError* error) noexcept {
  GateBinding& binding = Binding();
  // Only the first call binds; a gate whose handshake failed is not reported
  // as bound afterwards.
  if (binding.calls++ > 0) return binding.gate != nullptr;
  if (!manager) return false;
  binding.gate = static_cast<IObjGate*>(manager->pclCreateObject(kClassObjGate, kControlsComponent, u"ObjGate", error));
  if (!binding.gate) return false;
  if (bCheckControlsGate(manager, error, manager->hGetModule(kControlsComponent, error))) return true;
  binding.gate->Destroy();
  binding.gate = nullptr;
  return false;
}

IObjGate* BoundObjGate() noexcept { return Binding().gate; }

void ReleaseObjGate() noexcept {
  GateBinding& binding = Binding();
  if (binding.gate) binding.gate->Destroy();
  binding = {};
}

void ReleaseObjGateUse() noexcept {
  GateBinding& binding = Binding();
  if (binding.calls > 0 && --binding.calls == 0) ReleaseObjGate();
}
