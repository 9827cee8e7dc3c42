#include "tests/vm/builtins/runinfo/MachineWithProject.h"

#include <dlfcn.h>

#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunRoad.h"

CMachineWithProject::CMachineWithProject() = default;

CMachineWithProject::~CMachineWithProject() {
  CVM::Publish(nullptr);
  m_vm.reset();
  if (m_module) dlclose(m_module);
}

bool CMachineWithProject::bStart(const std::u16string& programFolder) {
  m_module = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
  if (!m_module) return false;
  m_vm = std::make_unique<CVM>(m_module);
  m_vm->Run().programFolder = programFolder;
  if (!m_vm->bCreateMainThread() || !m_vm->bCreateProjectObjects()) return false;
  CVM::Publish(m_vm.get());
  return true;
}
