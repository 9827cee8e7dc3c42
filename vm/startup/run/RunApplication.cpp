// The run road from the run export to the return to the launcher: the
// component manager, the paths, the project loaded from the containers the
// launcher handed over and run under the processor-exception guard, then
// the teardown and, when the application asked for it, the restart.
#include <cstdlib>
#include <mutex>
#include <unistd.h>

#include "common/component/ObjGate.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/errors/VmErrorTable.h"
#include "platform/MessageBox.h"
#include "platform/Threads.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/events/EventLoop.h"
#include "vm/interpreter/threads/ThreadRecordNodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/code/containers/ContainerFormat.h"
#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/code/project/ProjectDescription.h"
#include "vm/types/state/CurrentExecContext.h"
#include "vm/startup/components/ComponentTable.h"
#include "vm/startup/identity/ApplicationIdentity.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/options/CommandLine.h"
#include "vm/startup/run/ProcessorExceptionGuard.h"
#include "vm/startup/run/RunIdentity.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/startup/threads/LanguageThread.h"

namespace {

constexpr uint32_t kManagerForRun = 3;

void LoadAndRunGuarded(void* vm) { static_cast<CVM*>(vm)->bLoadAndRunProject(); }

// A load that failed without saying why names the component it wanted.
void NoteUnavailable(CVM& vm, uint32_t component) noexcept {
  if (!vm.Error().bIsError()) vm.Error().SetError(VmModuleInfo(), kErrComponentNotAvailable, component);
}

// The database engine's manager, made once and told of the machine.
bool bEnsureEngineManager(CVM& vm) noexcept {
  SRunRoad& run = vm.Run();
  if (run.engineManager) return true;
  auto* engine = static_cast<IDatabaseManager*>(vm.pManager()->pclCreateObject(
      kClassDatabaseManager, kDatabaseComponent, kDatabaseManagerName, &vm.Error()));
  if (!engine) {
    NoteUnavailable(vm, kDatabaseComponent);
    return false;
  }
  engine->SetVirtualMachine(&vm);
  run.engineManager = engine;
  return true;
}

// How a first window opens by its open mode: the control library opens it
// (2, 258), after its application object was told the mode (8, 18, 20,
// 259-261), or the test runner runs the named procedure (17); any other
// mode opens nothing and fails.
enum class EOpening { kRefused, kPlain, kModeTold, kTestRunner };

EOpening OpeningOf(uint32_t mode) noexcept {
  switch (mode) {
    case kOpenNormal:
    case kOpenNormalPlatform:
      return EOpening::kPlain;
    case 8:
    case 18:
    case 20:
    case 259:
    case 260:
    case 261:
      return EOpening::kModeTold;
    case kOpenAutomaticTest:
      return EOpening::kTestRunner;
    default:
      return EOpening::kRefused;
  }
}

// The interpreter's request for another first window.
void ReopenFromInterpreter(const char16_t* window) noexcept {
  if (CVM* vm = CVM::pGet()) vm->ReopenFirstWindow(window);
}

}  // namespace

void InstallFirstWindowReopen() noexcept { InterpreterHooks().ReopenFirstWindow = ReopenFromInterpreter; }

bool CVM::bRunApplication(const char16_t* name, ICommandLine* commandLine, uint32_t* result) noexcept {
  SRunRoad& run = Run();
  run.exitValue = result;
  const bool managerReady = bCreateComponentManager(nullptr, nullptr, 0, kManagerForRun);
  nStartFlags = kStartedByLauncher;
  if (!managerReady || !bSetPaths(name, commandLine) || !bOpenTestLink()) {
    ShowFatalError();
    return false;
  }
  ++run.runDepth;
  SExceptionRecord exception{};
  if (!bRunUnderProcessorGuard(LoadAndRunGuarded, this, &exception)) EndAfterProcessorException(exception);
  Terminate();
  EndComponentManager(true);
  --run.runDepth;
  bRestartProgram();
  return true;
}

void CVM::EndAfterProcessorException(const SExceptionRecord& exception) noexcept {
  // Nothing is torn down after a processor exception: the state the road
  // left is unknown. The process ends with the report shown and a code
  // that tells the launcher the run failed.
  FormatExceptionReport(exception.code, &exception, nullptr, &Error());
  ShowFatalError();
  _exit(kProcessorExceptionExitCode);
}

bool CVM::bCreateComponentManager(const char16_t* folder, const uint8_t* block, size_t size, uint32_t mode) noexcept {
  if (m_manager) return true;
  return pCreateComponentManager(mode, block, size, folder, &Error()) != nullptr;
}

bool CVM::bLoadAndRunProject() noexcept {
  const bool ready = bCreateMainThread() && bCreateProjectObjects() && bLoadStartComponents();
  if (!ready) {
    ShowFatalError();
    return false;
  }
  return bStartProject();
}

bool CVM::bCreateMainThread() noexcept {
  SRunRoad& run = Run();
  if (!run.project) run.project.reset(new (std::nothrow) CRunProject);
  if (!run.project) return false;
  const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  if (!run.project->bCreateMainThread(here, nLanguageStackReserve())) return false;
  run.mainThreadOwner = platform::CurrentThreadId();
  return true;
}

bool CVM::bCreateProjectObjects() noexcept {
  SRunRoad& run = Run();
  if (!run.elementSource) run.elementSource.reset(new (std::nothrow) CManagerElementSource(*this));
  if (!run.elementSource) return false;
  // The interpreter refuses what needs a user interface in a run without one.
  InterpreterHooks().nRunMode = nRunModes[0];
  InterpreterHooks().bNoUserInterface = bNoUserInterface();
  return run.project->bCreateProjectObjects(*run.elementSource, m_dictionary.get(), nRunModes[0], run.programFolder,
                                            run.externalLibraries, run.externalFolder);
}

bool CVM::bLoadStartComponents() noexcept {
  // The walk loads components as well: under the lock of project objects.
  const std::unique_lock<std::recursive_mutex> lock = LockProjectObjects();
  return bLoadControlsAndEngine(false) && (!m_manager || m_manager->bLoadAtStart(&Error(), !bNoUserInterface()));
}

bool CVM::bLoadControlsAndEngine(bool testMode) noexcept {
  const bool controls = testMode || (!bNoUserInterface() && bLoadsAtStart(kControlsComponent));
  if (controls && !bInitControlLibrary()) return false;
  return !(testMode || bLoadsAtStart(kDatabaseComponent)) || pLoadComponent(kDatabaseComponent, 0, nullptr);
}

bool CVM::bLoadsAtStart(uint32_t component) const noexcept {
  const CComponentRecord* record = m_manager ? m_manager->pRecordAt(int32_t(component)) : nullptr;
  return record && (record->flags & kComponentLoadAtStart);
}

bool CVM::bStartProject() noexcept {
  const int32_t started = nInitProject();
  bool result = false;
  if (started == kInitEnded) {
    // The program ended during its start: its end value still goes out.
    result = bProjectClose();
  } else if (started == kInitReady) {
    bool opened = true;
    if (nStartFlags & kStartAutomaticTest) {
      opened = bOpenFirstWindow(kOpenAutomaticTest);
      if (!opened) ShowFatalError();
    } else {
      opened = bRunFirstWindow(kOpenNormal);
    }
    result = bCloseProject(opened);
  } else {
    ShowFatalError();
  }
  ReleaseGlobalObjects();
  if (result && bEnding && !endMessage.empty()) ShowEndMessage(endMessage);
  return result;
}

int32_t CVM::nInitProject() noexcept {
  SRunRoad& run = Run();
  const CListeningPause quiet;
  if (!bLoadProject()) return kInitFailed;
  // An application object made at the start hears of the loaded project.
  if (m_application) m_application->LoadProjectFeatureSet();
  // The outputs the settings started get their start records now that the
  // project's description is read.
  WriteLogStart(0);
  if (bEnding) return kInitEnded;
  // The test runner's library folder, checked by the test link, becomes the
  // component manager's extra folder.
  const STestRunOptions* options = run.testOptions.get();
  if (options && (options->nNumber(ETestNumber::kKvFile) == kTestRunnerFile || options->bFlag(ETestFlag::kEt)) &&
      !options->Text(ETestText::kDllTest).empty() && m_manager)
    m_manager->SetFolders(run.dllFolder, run.programFolder, options->Text(ETestText::kDllTest));
  if (!run.project->bOpenAnalysis(Error()) || !run.project->bStart(Error())) return kInitFailed;
  bProjectOpen = true;
  return bEnding ? kInitEnded : kInitReady;
}

bool CVM::bLoadProject() noexcept {
  SRunRoad& run = Run();
  if (!run.project->bLoad(run.containers, run.runName, Error())) return false;
  // The run speaks the description's nation from its start: its messages,
  // message file and regional settings.
  const CProjectDescription* description = run.project->pDescription();
  if (description && !bEnvSetNation(description->Settings().defaultNation, nullptr, 0)) return false;
  ForgetRunRegistryKey(*this);
  if (run.containers.size() == 1) nStartFlags |= kStartFromOwnContainer;
  // A first window set before (by the test link) keeps its place.
  return bTakeDescriptionsFirstWindow();
}

bool CVM::bTakeDescriptionsFirstWindow() noexcept {
  SRunRoad& run = Run();
  try {
    if (run.firstWindow.empty() && run.project) run.firstWindow = run.project->FirstWindow();
  } catch (...) {
    return false;
  }
  return true;
}

std::unique_lock<std::recursive_mutex> CVM::LockProjectObjects() noexcept {
  if (!m_run) return {};
  return std::unique_lock<std::recursive_mutex>(m_run->projectObjectsLock);
}

void* CVM::pLoadComponent(uint32_t number, uint32_t lookupMode, void*) noexcept {
  // The whole load, the control library's start included, under the lock.
  const std::unique_lock<std::recursive_mutex> lock = LockProjectObjects();
  if (number == kControlsComponent && !bInitControlLibrary()) return nullptr;
  if (!m_manager) {
    Error().SetError(VmModuleInfo(), kErrComponentNotAvailable, number);
    return nullptr;
  }
  if (number == kDatabaseComponent && !bEnsureEngineManager(*this)) return nullptr;
  // A component listed without elements has no library object to give.
  void* library = m_manager->pclGetLibrary(number, false, lookupMode, &Error());
  if (!library) NoteUnavailable(*this, number);
  return library;
}

bool CVM::bOpenFirstWindow(uint32_t mode) noexcept {
  SRunRoad& run = Run();
  if (!bTakeDescriptionsFirstWindow()) return false;
  if (run.firstWindow.empty()) return true;  // nothing to open
  if (!run.firstWindowMode) run.firstWindowMode = mode;
  const EOpening opening = OpeningOf(run.firstWindowMode);
  if (opening == EOpening::kRefused) return false;
  if (opening == EOpening::kTestRunner) {
    // The test runner that would run the procedure is not made here.
    Error().SetError(VmModuleInfo(), kErrComponentNotAvailable, kTestRunnerComponent);
    return false;
  }
  if (!bInitControlLibrary()) return false;
  if (opening == EOpening::kModeTold) m_application->SetHostInteger(run.firstWindowMode);
  return bFirstWindow();
}

bool CVM::bFirstWindow() noexcept {
  // The main context asks the control library for the window; a handler
  // that its code left pending runs right after.
  CExecContext* context = pGetCurrentExecContext(nullptr);
  if (!context) return true;
  const bool opened = context->bOpenFirstWindow(Run().firstWindow.c_str(), 0, &Error());
  context->bRunPendingException();
  return opened;
}

bool CVM::bRunFirstWindow(uint32_t mode) noexcept {
  SRunRoad& run = Run();
  if (bEnding) return true;
  bool opened = bReopenAsked() || bOpenFirstWindow(mode);
  // The main context's events run until the application ends. A window
  // asked for in place of the first one, while it opened or while the
  // events ran, opens first, as the first window does; an end asked for
  // meanwhile wins over it.
  while (opened && !bEnding) {
    if (bTakeReopenedWindow()) {
      if (CExecContext* context = pGetCurrentExecContext(nullptr)) context->ResumeAfterRestart();
      opened = bOpenFirstWindow(mode);
      continue;
    }
    // Without a window of the project's the events are not the run's (the
    // launcher's splash may still be up).
    CExecContext* main = pMainContext();
    opened = !main || run.firstWindow.empty() || nRunEventLoop(*main) == kEventLoopEnded;
    if (!bReopenAsked()) break;
  }
  if (!opened) ShowFatalError();
  return opened;
}

bool CVM::bReopenAsked() noexcept {
  SRunRoad& run = Run();
  const std::lock_guard<std::mutex> hold(run.reopenLock);
  return run.reopenFirstWindow;
}

bool CVM::bTakeReopenedWindow() noexcept {
  SRunRoad& run = Run();
  const std::lock_guard<std::mutex> hold(run.reopenLock);
  if (!run.reopenFirstWindow) return false;
  run.reopenFirstWindow = false;
  run.firstWindow = std::move(run.reopenWindow);
  return true;
}

void CVM::ReopenFirstWindow(const char16_t* window) noexcept {
  SRunRoad& run = Run();
  {
    const std::lock_guard<std::mutex> hold(run.reopenLock);
    try {
      // The opening under way still reads the name it was given.
      run.reopenWindow = window ? window : u"";
    } catch (...) {
      return;  // the window asked for cannot be kept: nothing is reopened
    }
    run.reopenFirstWindow = true;
  }
  // Asked on another thread, the window waits for the main context's events
  // to end: they are woken.
  if (!bCallerIsMainThread()) EndEventLoop();
}

bool CVM::bCloseProject(bool firstWindowResult) noexcept {
  bProjectOpen = false;
  // The application's windows close before the project does.
  CloseApplicationWindows();
  return firstWindowResult && bProjectClose();
}

bool CVM::bProjectClose() noexcept {
  SRunRoad& run = Run();
  if (!bEnding) {
    // The value the initialisation code returned, when an integer, is the
    // end value.
    if (run.exitValue && run.project && run.project->InitResult())
      *run.exitValue = uint32_t(*run.project->InitResult());
    return true;
  }
  // The end request stopped the main context: the close takes the end
  // value in it, running again (the closing code runs there after it).
  if (!run.project || !run.project->bResumeMainContext()) return false;
  if (run.exitValue) *run.exitValue = nEndValue;
  return true;
}

void CVM::ShowEndMessage(const std::u16string& text) noexcept {
  // The title is the run's name without folder and extension.
  std::u16string title;
  try {
    title = ProgramBaseName(Run().runName);
  } catch (...) {
  }
  platform::ShowMessageBox(0, text, title, platform::kMessageBoxIconError);
}

bool CVM::bAddContainerStream(IXStream* stream) noexcept {
  CSharedLibraryContainer* container = VmContainerList().pOpenLibraryStream(stream, Error());
  if (!container) return false;
  try {
    Run().containers.push_back({container, u"", 0});
  } catch (...) {
    VmContainerList().ReleaseLibrary(container);
    return false;
  }
  return true;
}

bool CVM::bAddContainer(const char16_t* path, uint64_t position) noexcept {
  SRunRoad& run = Run();
  SOpenRequest request;
  request.path = path;
  request.position = position;
  request.flags = kvl::kOpenUseArena;
  CSharedLibraryContainer* container = VmContainerList().pOpenLibraryFile(request, nullptr, Error(), 0);
  if (!container) return false;
  for (const SHandedContainer& handed : run.containers) {
    if (handed.container != container) continue;
    VmContainerList().ReleaseLibrary(container);  // already handed over
    return true;
  }
  try {
    run.containers.push_back({container, path, position});
  } catch (...) {
    VmContainerList().ReleaseLibrary(container);
    return false;
  }
  return true;
}
