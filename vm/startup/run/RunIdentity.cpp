/*
 * Gathers the inputs of the application's identity afresh from the machine on each call, while the
 * identity derived from them is shared in the run and used here under identityLock.
 */
#include "vm/startup/run/RunIdentity.h"

#include <mutex>

#include "common/strings/TextOrEmpty.h"
#include "vm/code/project/ProjectDescription.h"
#include "vm/types/state/VmServices.h"
#include "vm/startup/identity/ProjectElementWalk.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunRoad.h"

SIdentitySource RunIdentitySource(CVM& vm) {
  SIdentitySource source;
  source.testMode = (vm.nStartFlags & kStartTestMode) != 0;
  const auto* product = reinterpret_cast<const char16_t*>(nGetVmService(kVmServiceProductName));
  source.productText = pszOrEmpty(product);
  source.programPath = vm.Run().programPath;
  source.launcherFolder = vm.dataFolder;
  // Without a running description, the project fields keep the defaults of SIdentitySource.
  if (const CProjectDescription* description = pRunningDescription(vm)) {
    source.hasProject = true;
    source.projectName = description->Name();
    source.projectFolder = description->Folder();
  }
  return source;
}

std::u16string RunRegistryKey(CVM& vm) {
  SRunRoad& run = vm.Run();
  // Gathered before the lock is taken, so identityLock is not held while the machine and project
  // are read.
  const SIdentitySource source = RunIdentitySource(vm);
  const std::lock_guard<std::mutex> lock(run.identityLock);
  // The returned string is built before the lock is released, so a concurrent Forget cannot
  // disturb it.
  return run.identity.RegistryKey(source);
}

void ForgetRunRegistryKey(CVM& vm) noexcept {
  SRunRoad& run = vm.Run();
  const std::lock_guard<std::mutex> lock(run.identityLock);
  run.identity.Forget();
}
