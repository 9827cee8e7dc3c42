#include "vm/startup/run/RunIdentity.h"

#include "common/strings/TextOrEmpty.h"
#include "vm/code/project/ProjectDescription.h"
#include "vm/startup/components/VmServices.h"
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
  if (const CProjectDescription* description = pRunningDescription(vm)) {
    source.hasProject = true;
    source.projectName = description->Name();
    source.projectFolder = description->Folder();
  }
  return source;
}
