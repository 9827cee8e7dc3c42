// The end of a run: the teardown of what the run made (a second call does
// nothing), the end of the component manager and the restart.
#include "platform/Processes.h"
#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/CommandLineObjects.h"
#include "vm/startup/run/RunRoad.h"

namespace {

constexpr uint32_t kEndOfInitFlag = 0;

// The command line split into the arguments of the new process.
std::vector<std::string> RestartArguments(const std::string& program, const CCommandLine& line) {
  std::vector<std::string> arguments{program};
  for (uint32_t i = 0; i < line.nArgumentCount(); ++i) {
    const std::u16string argument = line.Argument(i);
    std::string narrow;
    for (char16_t c : argument) narrow.push_back(c < 0x80 ? char(c) : '?');
    arguments.push_back(std::move(narrow));
  }
  return arguments;
}

}  // namespace

void CVM::ReleaseGlobalObjects() noexcept {
  SRunRoad& run = Run();
  if (run.project) run.project->EndProject();
}

void CVM::Terminate() noexcept {
  SRunRoad& run = Run();
  ReleaseGlobalObjects();
  run.project.reset();
  for (SHandedContainer& handed : run.containers) VmContainerList().ReleaseLibrary(handed.container);
  run.containers.clear();
  bProjectOpen = false;
}

void CVM::EndComponentManager(bool keepLoaded) noexcept {
  if (!m_manager) return;
  SRunRoad& run = Run();
  if (run.endOfInit) run.endOfInit(run.endOfInitUser, kEndOfInitFlag, 0);
  if (!keepLoaded) m_manager->bUnloadAll();
  bEndComponentManager();
}

bool CVM::bRestartProgram() noexcept {
  SRunRoad& run = Run();
  if (!bRestartRequested || run.programHostPath.empty()) return false;
  bRestartRequested = false;
  try {
    CCommandLine* line = run.commandLine ? run.commandLine : CCommandLine::pFromText(u"");
    if (!line) return false;
    const std::vector<std::string> arguments = RestartArguments(run.programHostPath, *line);
    if (line != run.commandLine) line->Release();
    const platform::ObjectHandle process = platform::StartProcess(run.programHostPath, arguments);
    if (!process) return false;
    platform::CloseObject(process);
    return true;
  } catch (...) {
    return false;
  }
}
