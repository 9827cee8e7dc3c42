#include "platform/Threads.h"
#include "vm/startup/run/RunProject.h"

#include <cstring>

#include "common/encoding/Guid.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/interpreter/context/ContextCodeHost.h"
#include "vm/interpreter/context/ContextMachine.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/code/containers/ContainerFormat.h"
#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/code/project/ExecutionState.h"
#include "vm/code/project/Project.h"
#include "vm/code/project/RuntimeCode.h"
#include "vm/types/state/CurrentExecContext.h"
#include "vm/startup/identity/ApplicationIdentity.h"
#include "vm/startup/run/ProjectRunner.h"
#include "vm/startup/run/RunProjectIndex.h"
#include "vm/startup/run/RunningProjectObject.h"
#include "vm/startup/threads/MainThreadRequests.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"
#include "vm/variables/model/ComponentElementTable.h"

namespace {

constexpr uint32_t kErrNoDescription = 2002;
constexpr uint32_t kProjectLanguage = 0;

// The library holding the project description element named as the run:
// its file name without extension; without a run name, the first.
CProjectLibrary* pLibraryWithDescription(CProject& project, const std::u16string& runName) {
  const std::u16string name = ProgramBaseName(runName);
  if (!runName.empty() && name.empty()) return nullptr;  // a name too long names nothing
  CLibraryListLock lock(project);
  for (const auto& library : project.Libraries()) {
    const CLibraryElement* description = library ? library->container->pProjectElement() : nullptr;
    if (description && (name.empty() || bSameText(description->name, name.c_str()))) return library.get();
  }
  return nullptr;
}

// A use of the handed container for the project: opened again by its path,
// or, for one read from a stream, shared.
CSharedLibraryContainer* pProjectUse(const SHandedContainer& handed, CXError& error) noexcept {
  if (handed.path.empty()) return VmContainerList().pShare(handed.container);
  SOpenRequest request;
  request.path = handed.path.c_str();
  request.position = handed.position;
  request.flags = kvl::kOpenUseArena;
  return VmContainerList().pOpenLibraryFile(request, nullptr, error, 0);
}

// Gives the context a link of its own to the project object.
bool bLinkContext(CExecContext& context, IProjectObject& project) noexcept {
  SProjectLink* link = pNewProjectLink(&project);
  if (!link) return false;
  TakeProjectLink(link);  // the context owns it
  context.m_pProjectLink = link;
  return true;
}

// The debugger's breakpoints go into the code of every project of the
// run: the main project's and its component projects'.
class CDebuggerCodeStores : public ICodeStoreWatcher {
 public:
  void CodeStoreOpened(CCodeStore& store) noexcept override {
    if (CDebuggerLink* link = pRunDebuggerLink()) link->AddCodeStore(&store);
  }
  void CodeStoreClosing(CCodeStore& store) noexcept override {
    if (CDebuggerLink* link = pRunDebuggerLink()) link->ForgetCodeStore(&store);
  }
};

CDebuggerCodeStores gDebuggerCodeStores;

// The main context is counted like any other: a child kept beyond the run
// (by a component until it is unloaded) holds it.
struct SReleaseContext {
  void operator()(CExecContext* context) const noexcept { context->Release(); }
};

}  // namespace

// The destructor takes them down in this order: the project (with its
// code store) first, the project object the links name, then the main
// context and its thread.
struct CRunProject::SParts {
  std::unique_ptr<SRunProjectIndex> index;  // goes before the project it names
  bool ending = false;
  uint64_t dumpRecord = 0;  // the record the dump being written runs under
  std::unique_ptr<CRunningProjectObject> projectObject;
  std::unique_ptr<SThreadRecord> mainThread;
  std::unique_ptr<CExecContext, SReleaseContext> mainContext;
  std::unique_ptr<CContextCodeHost> codeHost;
  std::unique_ptr<CComponentElementTable> elementTable;
  std::unique_ptr<CProjectRunner> runner;
  std::unique_ptr<SProjectEnvironment> environment;
  std::unique_ptr<CProject> project;
};

CRunProject::CRunProject() noexcept : m(new (std::nothrow) SParts) {}

CRunProject::~CRunProject() {
  if (!m) return;
  EndProject();
  if (m->mainContext) {
    m->mainContext->m_pCodeStore = nullptr;
    m->mainContext->m_pCodeHost = nullptr;
    m->mainContext->m_pElementTable = nullptr;
  }
  if (m->project && pDefaultTypeContext() == &m->project->TypeContext()) SetDefaultTypeContext(nullptr);
  m->index.reset();
  m->project.reset();
  m->environment.reset();
  m->runner.reset();
  m->codeHost.reset();
  m->elementTable.reset();
  m->projectObject.reset();
  SetThreadExecContext(nullptr);
  SetMainExecContext(nullptr);
  if (m->mainThread) m->mainThread->m_pCurrentContext = nullptr;
  if (m->mainContext) m->mainContext->m_pThread = nullptr;  // the thread record goes below
  m->mainContext.reset();
  MachineObjects().pMainThread = nullptr;
  m->mainThread.reset();
}

bool CRunProject::bCreateMainThread(uintptr_t stackPosition, uintptr_t reserve) noexcept {
  if (!m) return false;
  if (m->mainThread) return true;
  m->mainThread.reset(new (std::nothrow) SThreadRecord);
  if (!m->mainThread) return false;
  m->mainThread->m_nNativeStackLimit = stackPosition > reserve ? stackPosition - reserve : 0;
  MachineObjects().pMainThread = m->mainThread.get();
  TakeMainThread();
  return true;
}

void CRunProject::TakeMainThread() noexcept {
  if (!m || !m->mainThread) return;
  m->mainThread->m_nThreadId = platform::CurrentThreadId();
  OpenMainThreadRequests();
}

bool CRunProject::bCreateProjectObjects(IComponentElementSource& elements, CLanguageDictionary* dictionary,
                                        uint32_t runMode, const std::u16string& programFolder,
                                        const std::vector<uint8_t>& externalLibraries,
                                        const std::u16string& externalFolder) noexcept {
  if (!m || !m->mainThread) return false;
  try {
    if (!bPrepareExecution(elements, dictionary)) return false;
    m->runner = std::make_unique<CProjectRunner>(*m->mainContext);
    m->environment = std::make_unique<SProjectEnvironment>();
    m->environment->runtime = m->runner.get();
    m->environment->compiler = pRunTimeCompiler();
    m->environment->runMode = runMode;
    m->environment->applicationFolder = programFolder;
    m->environment->codeStoreWatcher = &gDebuggerCodeStores;
    m->index.reset();  // it names the project made here
    m->project = std::make_unique<CProject>(*m->environment, nullptr);
    m->project->SetLibraryList(externalFolder, externalLibraries.data(), uint32_t(externalLibraries.size()));
  } catch (...) {
    return false;
  }
  return bPrepareRecords();
}

bool CRunProject::bPrepareExecution(IComponentElementSource& elements, CLanguageDictionary* dictionary) {
  m->mainContext.reset(new CExecContext);
  m->mainContext->m_pThread = m->mainThread.get();
  m->mainThread->m_pCurrentContext = m->mainContext.get();
  if (!m->mainContext->bReserveStack()) return false;
  m->codeHost = std::make_unique<CContextCodeHost>(*m->mainContext);
  m->elementTable = std::make_unique<CComponentElementTable>(elements, dictionary, 0);
  return true;
}

bool CRunProject::bPrepareRecords() noexcept {
  try {
    m->projectObject = std::make_unique<CRunningProjectObject>(m->project, *m->mainContext);
  } catch (...) {
    return false;
  }
  // The main context runs for the project: contexts made from it share
  // its project object.
  if (!bLinkContext(*m->mainContext, *m->projectObject)) return false;
  m->projectObject->MakeCurrent();
  // The main context runs the project's code: its code store and the
  // host that runs code instances in it.
  m->mainContext->m_pCodeStore = &m->project->CodeStore();
  m->mainContext->m_pCodeHost = m->codeHost.get();
  m->mainContext->m_pElementTable = m->elementTable.get();
  // Classes named in code that runs outside any code instance are the
  // main project's.
  SetDefaultTypeContext(&m->project->TypeContext());
  SetMainExecContext(m->mainContext.get());
  SetThreadExecContext(m->mainContext.get());
  return true;
}

bool CRunProject::bLoad(const std::vector<SHandedContainer>& containers, const std::u16string& runName,
                        CXError& error) noexcept {
  if (!m || !m->project) return false;
  CProject& project = *m->project;
  try {
    // Each handed container becomes a library of the project, with a use
    // of its own.
    // The one container handed over, which the project may come from.
    CSharedLibraryContainer* onlyContainer = nullptr;
    for (const SHandedContainer& handed : containers) {
      CSharedLibraryContainer* container = pProjectUse(handed, error);
      if (!container) return false;
      if (containers.size() == 1) onlyContainer = container;
      project.nAddLibrary(container, &project.OwnLink(), kLibraryFromFile);
      if (!bReadLibraryListOf(project.Declarations(), *container, nullptr)) {
        error.SetError(VmModuleInfo(), kErrElementLoad, handed.path.c_str());
        return false;
      }
    }
    CProjectLibrary* library = pLibraryWithDescription(project, runName);
    if (!library) {
      error.SetError(VmModuleInfo(), kErrNoDescription, runName.c_str());
      return false;
    }
    project.TakeFolderOf(library->container->Path());
    if (project.bLoadProjectFromLibrary(*library, kProjectLanguage, error)) return project.bLoadDeclaredComponents(error);
    // The code of a project that does not come from its own container
    // says where it failed to load.
    if (library->container != onlyContainer && error.nCode == kErrCodeLoad)
      error.AddText(u"Chargement du projet sans KVL");
    return false;
  } catch (...) {
    return false;
  }
}

bool CRunProject::bOpenAnalysis(CXError& error) noexcept {
  if (!m || !m->project) return false;
  try {
    return m->project->bInitTitle(true, 0, kTitleDefault, error);
  } catch (...) {
    return false;
  }
}

int32_t CRunProject::nStart(CXError& error) noexcept {
  if (!m || !m->project) return kFirstStartStepFailed;
  try {
    SRunProjectIndex& index = Index();
    index.module.RefreshSubEntries();
    if (!index.entry.bFirstStartStep(&error)) return kFirstStartStepFailed;
    return index.entry.bInitialiseOnce(kProjectInitCode, &error) ? kStartDone : kSecondStartStepFailed;
  } catch (...) {
    return kFirstStartStepFailed;
  }
}

SRunProjectIndex& CRunProject::Index() {
  if (!m->index)
    m->index = std::make_unique<SRunProjectIndex>(*m->project, [this](CBinaryStream& stream) {
      WriteProjectContents(stream);
      return true;
    });
  return *m->index;
}

std::optional<int32_t> CRunProject::InitResult() const noexcept {
  return m && m->runner ? m->runner->InitResult() : std::nullopt;
}

std::u16string CRunProject::FirstWindow() const {
  CProjectDescription* description = m && m->project ? m->project->pDescription() : nullptr;
  if (!description) return {};
  // A window of a component is named with the component before a dot: the
  // one the description gives, else the one whose description holds it.
  std::u16string component;
  std::u16string window = description->FirstWindowName(&component);
  if (window.empty()) return window;
  if (component.empty() && window.find(u'.') == std::u16string::npos)
    component = description->ComponentHolding(window);
  return component.empty() ? window : component + u"." + window;
}

void CRunProject::StopMainContext() noexcept {
  if (!m || !m->mainContext) return;
  // The end wins over any state, a waiting handler's included; the code
  // that runs stops at its next instruction.
  m->mainContext->AskState(kStateStopped);
}

bool CRunProject::bResumeMainContext() noexcept {
  CExecContext* main = pMainContext();
  if (!main) return false;
  main->AskState(kStateRunning);
  return main->bIsUsable();
}

bool CRunProject::bEndProject(CXError* error) noexcept {
  // Calls posted to the main thread from now on are refused.
  CloseMainThreadRequests();
  // Code run by the end that ends the project again finds it ending.
  if (!m || !m->project || m->ending) return true;
  m->ending = true;
  bool ended = false;
  try {
    SRunProjectIndex& index = Index();
    index.module.RefreshSubEntries();
    ended = index.entry.bEndStep(error);
  } catch (...) {
  }
  m->ending = false;
  return ended;
}

void CRunProject::EndProject() noexcept {
  bEndProject(nullptr);
}

bool CRunProject::bHasMainThread() const noexcept { return m && m->mainThread; }
const SThreadRecord* CRunProject::pMainThread() const noexcept { return m ? m->mainThread.get() : nullptr; }
CExecContext* CRunProject::pMainContext() const noexcept { return m ? m->mainContext.get() : nullptr; }

CProject* CRunProject::pProject() const noexcept { return m ? m->project.get() : nullptr; }
bool CRunProject::bWriteDumpState(uint64_t record, CBinaryStream& stream) noexcept {
  if (!m || !m->project) return true;
  try {
    // No component is loaded or unloaded while its record is written.
    CLibraryListLock lock(*m->project);
    m->dumpRecord = record;
    SRunProjectIndex& index = Index();
    index.module.RefreshSubEntries();
    return index.entry.WriteDumpRecord(stream);
  } catch (...) {
    return false;
  }
}

void CRunProject::WriteProjectContents(CBinaryStream& stream) const {
  const SExecutionState state{m->dumpRecord, nObjectIdentity(m->project.get()),
                              nObjectIdentity(m->elementTable.get()), nObjectIdentity(m->mainContext.get())};
  m->project->WriteExecutionStateOuter(state, stream);
  m->project->WriteComponentStates(state, stream);
}

CProjectDescription* CRunProject::pDescription() const noexcept {
  return m && m->project ? m->project->pDescription() : nullptr;
}
bool CRunProject::bProjectLoaded() const noexcept { return m && m->project && m->project->pDescription(); }

SRecordedProject CRunProject::RecordedProject() const {
  SRecordedProject recorded;
  if (!m || !m->project) return recorded;
  recorded.code = m->project->nSerial() & 0xFFFF;  // the project code: its 16-bit serial number
  CLibraryListLock lock(*m->project);
  for (const auto& library : m->project->Libraries()) {
    if (!library || !library->container) continue;
    KGuid identity;
    std::memcpy(&identity, library->container->Info().identity, sizeof identity);
    char16_t text[33];
    GuidToText(identity, text);
    recorded.identifierText = text;
    break;
  }
  recorded.name = m->project->DescribedName();
  return recorded;
}
