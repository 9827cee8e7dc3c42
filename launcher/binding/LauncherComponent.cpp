#include "launcher/binding/LauncherComponent.h"

#include "common/component/ModuleInfo.h"

// The launcher is no numbered component of the machine.
constexpr uint32_t kLauncherModuleNumber = 0xFFFF;

// Error objects and the glue name the launcher by this record.
extern const ModuleInfo gstModuleInfo = {nullptr, 0, kLauncherModuleNumber, u"appcentre200.exe", u"20.0.2.0", nullptr,
                                         nullptr, nullptr, 1, nullptr, nullptr, nullptr};

namespace launcher {

namespace {

const ComponentDescription kLauncher = {&gstModuleInfo, nullptr, 0,       nullptr, nullptr, nullptr,
                                        nullptr,        nullptr, 0,       nullptr, 0,       false};

// The client attach names the machine only; the services it asks for are
// those of a first attach.
constexpr uint32_t kClientAttachBlockSize = 8;

}  // namespace

const ComponentDescription& LauncherComponent() { return kLauncher; }

bool bAttachAsClient(platform::ModuleHandle vmModule) {
  if (component::Link()) return true;
  AttachBlock block{kClientAttachBlockSize, vmModule, 0, 0, nullptr};
  return component::Execution(kLauncher, kExecAttach, reinterpret_cast<uintptr_t>(&block), 0) == 1;
}

void DestroyLauncherLink() {
  while (component::Link()) component::Execution(kLauncher, kExecDetach, 0, 0);
}

}  // namespace launcher
