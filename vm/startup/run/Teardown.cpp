// The end of a run: the teardown of what the run made (a second call does
// nothing), the end of the component manager and the restart.
#include "platform/Processes.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/options/CommandLine.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/startup/threads/LanguageThread.h"
#include "vm/startup/trace/TraceSink.h"

namespace {

constexpr uint32_t kEndOfInitFlag = 0;

// The command line split into the arguments of the new process.
std::vector<std::string> RestartArguments(const std::string& program, const ICommandLine* line) {
  std::vector<std::string> arguments{program};
  std::u16string argument;
  for (int32_t i = 0; line && line->bArgument(argument, i); ++i) {
    std::string narrow;
    for (char16_t c : argument) narrow.push_back(c < 0x80 ? char(c) : '?');
    arguments.push_back(std::move(narrow));
  }
  return arguments;
}

}  // namespace

bool CVM::ReleaseGlobalObjects(CXError* error) noexcept {
  SRunRoad& run = Run();
  // The closing code waits, takes sections and the program lock as any code.
  BeginMainThreadClosing();
  return !run.project || run.project->bEndProject(error);
}

void CVM::Terminate() noexcept {
  SRunRoad& run = Run();
  ReleaseGlobalObjects();
  // The application object lets go of the main context before the project
  // releases it.
  ReleaseRunComponents();
  // Threads parked in the debugger link run on into a live project.
  if (const auto close = DebuggerStarter().Close) close();
  run.project.reset();
  for (SHandedContainer& handed : run.containers) VmContainerList().ReleaseLibrary(handed.container);
  run.containers.clear();
  // The next run's first window is its own project's.
  run.firstWindow.clear();
  run.firstWindowMode = 0;
  run.reopenFirstWindow = false;
  run.reopenWindow.clear();
  CloseTraceSink(run.recorder);
  bProjectOpen = false;
}

void CVM::ReleaseRunComponents() noexcept {
  const std::unique_lock<std::recursive_mutex> lock = LockProjectObjects();
  // The engine's manager forgets the machine before the control library
  // goes.
  if (m_run && m_run->engineManager) {
    m_run->engineManager->SetVirtualMachine(nullptr);
    m_run->engineManager->Release();
    m_run->engineManager = nullptr;
  }
  ReleaseControlLibrary();
}

void CVM::EndComponentManager(bool keepLoaded) noexcept {
  if (!m_manager) return;
  ReleaseRunComponents();
  SRunRoad& run = Run();
  if (run.endOfInit) run.endOfInit(run.endOfInitUser, kEndOfInitFlag, nullptr);
  if (!keepLoaded) bUnloadComponents();
  bEndComponentManager();
}

bool CVM::bRestartProgram() noexcept {
  SRunRoad& run = Run();
  if (!bRestartRequested || run.programHostPath.empty()) return false;
  bRestartRequested = false;
  try {
    const std::vector<std::string> arguments = RestartArguments(run.programHostPath, run.commandLine);
    const platform::ObjectHandle process = platform::StartProcess(run.programHostPath, arguments);
    if (!process) return false;
    platform::CloseObject(process);
    return true;
  } catch (...) {
    return false;
  }
}
