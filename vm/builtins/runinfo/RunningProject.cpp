#include "vm/builtins/runinfo/RunningProject.h"

#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunProject.h"
#include "vm/startup/run/RunRoad.h"

CProject* pRunningProject() noexcept {
  CVM* vm = CVM::pGet();
  return vm && vm->Run().project ? vm->Run().project->pProject() : nullptr;
}
