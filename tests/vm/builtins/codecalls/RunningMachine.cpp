#include "tests/vm/builtins/codecalls/RunningMachine.h"

#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunProject.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/startup/run/RunningProjectObject.h"

struct CRunningMachine::SParts {
  CVM vm{nullptr};
};

CRunningMachine::CRunningMachine() : m(std::make_unique<SParts>()) {}

CRunningMachine::~CRunningMachine() {
  m->vm.Run().project.reset();
  CVM::Publish(nullptr);
}

bool CRunningMachine::bStart(IComponentElementSource& elements) {
  CVM::Publish(&m->vm);
  InstallCurrentProject();
  m->vm.Run().project = std::make_unique<CRunProject>();
  CRunProject& run = *m->vm.Run().project;
  int stackMark = 0;
  return run.bCreateMainThread(reinterpret_cast<uintptr_t>(&stackMark), 0) &&
         run.bCreateProjectObjects(elements, nullptr, 0, u"", {}, u"");
}

CProject* CRunningMachine::pProject() const noexcept {
  return m->vm.Run().project ? m->vm.Run().project->pProject() : nullptr;
}

CExecContext* CRunningMachine::pMainContext() const noexcept {
  return m->vm.Run().project ? m->vm.Run().project->pMainContext() : nullptr;
}
