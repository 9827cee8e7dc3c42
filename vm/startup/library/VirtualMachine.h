#pragma once
// The one virtual-machine object of the process, made at library start and
// deleted at library stop. It holds what a run hangs off: the module, the
// run modes and start flags, the nation and character set of the run, the
// product texts, the machine's error object, the language dictionary with
// its element registration, and the component manager once a launcher or
// host asks for it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/Modules.h"
#include "vm/interpreter/threads/ThreadRecordNodes.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/dump/DiagnosticStream.h"
#include "vm/startup/library/VmInterfaces.h"
#include "vm/startup/queries/TripleKeySet.h"
#include "vm/startup/threads/LangCriticalSection.h"
#include "vm/startup/threads/LangSignals.h"
#include "vm/startup/threads/LanguageThreads.h"

class ICommandLine;
class CLanguageDictionary;
class CValueType;
struct SProcessLocks;
class CBinaryStream;
class CCaptureHold;
class CDumpStream;
class CExecContext;
class CVisitedBlocks;
class CMemoryReport;
class CRefString;
class CRecorder;
struct SDumpErrorRecord;
class CXError;
class IXStream;
struct SExceptionRecord;
struct SRunRoad;
class IApplicationCompanion;
class ILanguageCompanion;

// Run modes of the machine.
enum : uint32_t { kRunStandard = 6, kRunNoUserInterface = 30, kRunDescribed = 20 };
// Start flags.
enum : uint32_t {
  kStartedByLauncher = 0x1,
  kStartDebuggerAttached = 0x80,
  kStartTestMode = 0x100,
  kStartAutomaticTest = 0x200,
  kStartTestRunnerSelf = 0x1000,
  kStartFromOwnContainer = 0x20000000,
};
// Message languages (primary language identifiers).
enum : uint32_t { kLanguageFrench = 12, kLanguageEnglish = 9, kLanguageChinese = 4 };
constexpr uint32_t kCharacterSetNone = 127;
constexpr uint32_t kDefaultNation = 2;
// The build tag; its third character names the edition and so the language.
inline constexpr char16_t kBuildTag[] = u"06F200051m";

// The message language of a build tag: 9 for edition 'A', 4 for 'C', else 12.
uint32_t nLanguageOfBuildTag(const char16_t* tag) noexcept;

class CVM final : public IVirtualMachine, public IVmHost, public IVmEnvironment, private IComponentElementRegistry {
 public:
  explicit CVM(platform::ModuleHandle module) noexcept;
  ~CVM();
  CVM(const CVM&) = delete;
  CVM& operator=(const CVM&) = delete;

  // The published object; null before library start and after its stop.
  static CVM* pGet() noexcept;
  static void Publish(CVM* vm) noexcept;

  platform::ModuleHandle pModule() const noexcept { return m_module; }
  CXError& Error() noexcept { return *m_error; }
  CLanguageDictionary* pDictionary() noexcept { return m_dictionary.get(); }

  // The component manager; CreateComponentManager makes it once (registering
  // the machine as component 0 and reading the library list when given) and
  // hands it out as service 7.
  CComponentManager* pManager() const noexcept { return m_manager.get(); }
  CComponentManager* pCreateComponentManager(uint32_t mode, const uint8_t* libraryList, size_t listSize,
                                             const char16_t* dllFolder, CXError* error) noexcept;
  // Unloads every component and deletes the manager; false (nothing done)
  // while a call into a component is in flight.
  bool bEndComponentManager() noexcept;

  // Environment operation 5: the character set of the run and its language
  // identifier. Components hear of a change (Execution 4879), and so does
  // the control library's application with the pass-on value as its error
  // object; false when the application refuses the set.
  bool bSetCharacterSet(uint32_t characterSet, uint32_t languageId, uint32_t* previousSet, uint32_t* previousId,
                        uintptr_t passOn) noexcept;

  uint32_t nStartFlags = 0;
  uint32_t nConfigurationMask = 2;
  uint32_t nRunModes[3] = {kRunStandard, kRunStandard, kRunStandard};
  bool bModesSet = false;
  bool bProjectOpen = false;
  uint32_t nNation = kDefaultNation;
  bool bNationNotSet = true;
  uint32_t nCharacterSet = kCharacterSetNone;
  uint32_t nLanguageId = 0;
  uint32_t nMessageLanguage;
  // The run's language (service 2): the messages and the column of the
  // element names follow it.
  void SetMessageLanguage(uint32_t language) noexcept;
  std::u16string productName = u"Kelvara Mobile";
  std::u16string productAndPlatform;
  // The application's data folder as the launcher gave it, and its copy of
  // at most kDataFolderCopyLength characters that the launcher is answered.
  static constexpr size_t kDataFolderCopyLength = 259;
  std::u16string dataFolder;
  char16_t dataFolderCopy[kDataFolderCopyLength + 1] = {};
  // Copies a folder into dataFolderCopy, cut to its length.
  void SetDataFolderCopy(const std::u16string& folder) noexcept;

  // The end request of the language's program-end functions and of the
  // error handling, from any thread: the first request keeps its end value
  // and message; each request sets whether the program starts again. The
  // value and the message are written once, before bEnding turns true, and
  // are read only once it is.
  void EndProgram(const char16_t* message, uint32_t endValue, bool restart) noexcept;
  std::atomic<bool> bEnding{false};
  std::atomic<bool> bRestartRequested{false};
  uint32_t nEndValue = 0;
  std::u16string endMessage;

  // ---- the run road (vm/startup/run/) ----
  // The run between a run export and the return to the launcher: 1 when it
  // took place, 0 when the component manager, the paths or the link could
  // not be set up (shown in the fatal error box).
  bool bRunApplication(const char16_t* name, ICommandLine* commandLine, uint32_t* result) noexcept;
  bool bCreateComponentManager(const char16_t* folder, const uint8_t* block, size_t size, uint32_t mode) noexcept;
  void EndComponentManager(bool keepLoaded) noexcept;
  bool bSetPaths(const char16_t* name, ICommandLine* commandLine) noexcept;
  // The test link: the mapping names of the program, and the request the
  // development environment left (false: the run must stop).
  void BuildLinkNames() noexcept;
  bool bOpenTestLink() noexcept;
  // Reads the program settings file (mode 1: also the log and the audit).
  bool bReadProgramSettings(uint32_t mode) noexcept;
  // A log, audit or dump file name from a template (kFileNameBuffer
  // characters), with the extension set.
  static constexpr size_t kFileNameBuffer = 260;
  void BuildLogFileName(char16_t* out, const char16_t* pattern, const char16_t* extension) noexcept;
  bool bLoadAndRunProject() noexcept;
  bool bCreateMainThread() noexcept;
  bool bCreateProjectObjects() noexcept;
  // The components the project loads at its start: the control library's
  // application object and the database engine, then every other
  // component the list marks; false with the machine's error set.
  bool bLoadStartComponents() noexcept;
  // The control library's application object (never in a run without user
  // interface), then the database engine, each when its record asks for
  // loading at the start, or always in test mode; false with the machine's
  // error set.
  bool bLoadControlsAndEngine(bool testMode) noexcept;
  // Whether the component's record (from the library list or the component
  // table) asks for loading at the project's start; false without one.
  bool bLoadsAtStart(uint32_t component) const noexcept;
  bool bStartProject() noexcept;
  int32_t nInitProject() noexcept;
  bool bLoadProject() noexcept;
  // Without a first window named, the project description's first window
  // (none when it names none); false when it cannot be kept.
  bool bTakeDescriptionsFirstWindow() noexcept;
  // The control library's application object, made once through the gate
  // and given the main context, the end-of-initialisation callback, the
  // project's feature set and the character set: true, or false with the
  // machine's error set (and nothing kept).
  bool bInitControlLibrary() noexcept;
  // Gives back the application object and the gate's use (run end).
  void ReleaseControlLibrary() noexcept;
  // The ends of a run: the database engine's manager is told to forget the
  // machine and given back, then the control library is, before either can
  // unload.
  void ReleaseRunComponents() noexcept;
  // The lock of the run's project objects (none without the run): component
  // loads and the control library's start and end take it, always before
  // the machine's main lock.
  std::unique_lock<std::recursive_mutex> LockProjectObjects() noexcept;
  // The machine's main lock, taken only while language threads run (what
  // pTakeApplication waits for).
  static std::unique_lock<std::recursive_mutex> MainLockWhileThreaded() noexcept;
  // The application object's companion; null before bInitControlLibrary.
  IApplicationCompanion* pApplication() const noexcept { return m_application; }
  // The application object with a reference for the caller to give back,
  // taken under the main lock from any thread; null without one, or while
  // another thread holds the lock (the caller asks again later rather than
  // wait on a thread that may be waiting on it).
  IApplicationCompanion* pTryTakeApplication() noexcept;
  // The same, waiting for the main lock while language threads run.
  IApplicationCompanion* pTakeApplication() noexcept;
  // The application object closes its windows (the project's close and an
  // end request tell it); nothing without one, or while another thread
  // holds the main lock.
  void CloseApplicationWindows() noexcept;
  // The window part the application object handed over (one reference
  // held); null before bInitControlLibrary.
  ILanguageCompanion* pApplicationWindowPart() const noexcept { return m_applicationWindowPart; }
  // The component's library object (loaded when needed); null with the
  // machine's error set.
  void* pLoadComponent(uint32_t number, uint32_t lookupMode, void* databaseContext) noexcept;
  bool bOpenFirstWindow(uint32_t mode) noexcept;
  // Opens the first window and runs the main context's events; a window
  // code asks for in place of the first one opens as the first window does,
  // and its events run in turn.
  bool bRunFirstWindow(uint32_t mode) noexcept;
  // The control library opens the first window in the main context.
  bool bFirstWindow() noexcept;
  // Code running in the main thread asks for that window as the first
  // window, opened once the current opening is over.
  void ReopenFirstWindow(const char16_t* window) noexcept;
  // Whether another first window was asked for; the asked window taken as
  // the first window (false when none was asked for).
  bool bReopenAsked() noexcept;
  bool bTakeReopenedWindow() noexcept;
  bool bCloseProject(bool firstWindowResult) noexcept;
  // The project close: stores the end value at the exit-value destination.
  // After an end request the main context runs again for the close, which
  // is refused without one.
  bool bProjectClose() noexcept;
  void ShowEndMessage(const std::u16string& text) noexcept;
  // End-of-run teardown; a second call does nothing.
  void Terminate() noexcept;
  // The program's objects go through the end step of the project index;
  // false with the failing step's error (when one is given) when it fails.
  bool ReleaseGlobalObjects(CXError* error = nullptr) noexcept;
  // Starts the program again after a restart request; true when started.
  bool bRestartProgram() noexcept;
  // Opens the library container at that position of the file and adds it
  // to the project's containers (KS_DonneKVL_W).
  bool bAddContainer(const char16_t* path, uint64_t position) noexcept;
  // The launcher's container read from its stream (the caller keeps its
  // reference), handed over like one opened by path.
  bool bAddContainerStream(IXStream* stream) noexcept;
  // Reports a processor exception met on the run road and ends the process
  // with a non-zero code.
  [[noreturn]] void EndAfterProcessorException(const SExceptionRecord& exception) noexcept;
  // Shows the machine's error object in the fatal error box.
  void ShowFatalError() noexcept;
  SRunRoad& Run() noexcept { return *m_run; }
  // Whether construction got every part it allocates (its error object,
  // the type dictionary, the run road); a machine without one is not used.
  bool bComplete() const noexcept { return m_error && m_dictionary && m_run; }
  bool bNoUserInterface() const noexcept { return nRunModes[0] == kRunNoUserInterface; }

 private:
  bool bRegisterElements(CComponentRecord& record, bool quiet, CXError* error) noexcept override;
  // Unloads every component once the registered threads are asked to stop:
  // a component may wait for its own thread while it unloads.
  bool bUnloadComponents() noexcept;

  platform::ModuleHandle m_module;
  std::unique_ptr<CXError, void (*)(CXError*)> m_error;
  std::unique_ptr<CLanguageDictionary> m_dictionary;
  std::unique_ptr<CComponentManager> m_manager;
  std::unique_ptr<SRunRoad> m_run;
  // The control library's application object (one reference held) and the
  // window part it last handed over (one reference held).
  IApplicationCompanion* m_application = nullptr;
  ILanguageCompanion* m_applicationWindowPart = nullptr;
  // Takes the application object's window part in place of the one held.
  void TakeApplicationWindowPart() noexcept;
  // The application object with one more reference; null without one. The
  // caller holds the main lock.
  IApplicationCompanion* pReferencedApplication() noexcept;

 public:
  // ---- numbered queries and small services (vm/startup/queries/) ----
  // The answer to a numbered query (kQuery... numbers); 0 for the others.
  uintptr_t pQuery(uint32_t number, uintptr_t argument) noexcept;
  // The type of a descriptor ("+:070:0:..."), its component loaded when
  // needed; null with the reason in the error.
  const CValueType* pFindClassType(const char16_t* descriptor, CXError* error) noexcept;
  // The type of a name; null with error 3016 when none.
  const CValueType* pGetTypeByName(const char16_t* name, CXError* error) noexcept;
  // Puts the text (null: empty) on the clipboard as Unicode text.
  static bool bCopyToClipboard(const char16_t* text) noexcept;
  // True when the warning {value, owner, position} is to be reported: it
  // was not reported before (it is recorded when add is set). No owner:
  // always true.
  bool bNoteWarningOnce(const void* owner, uint32_t value, int32_t position, bool add) noexcept;
  bool bAnalysisOption = false;  // query 6
  std::atomic<bool> bFatalBoxShown{false};  // query 8

  // ---- memory state and program dump (vm/startup/dump/) ----
  // Fills a memory report with what the machine knows of its memory: the
  // project's objects and its libraries' elements, the context's globals
  // and running locals, then each loaded component's
  // own state; under the program lock and the capture lock while language
  // threads run. False when the program lock is refused (the thread is
  // being stopped): nothing is walked and the report is not to be kept.
  bool CollectMemoryState(CMemoryReport& report) noexcept;
  // Collects a report (a fresh visited table when none is given) into
  // framed bytes and its total; false with the report's error in *error.
  bool bCollectFramedMemoryState(CVisitedBlocks* visited, uint32_t mode, CExecContext* context, CRefString& framed,
                                 uint64_t& total, CXError* error) noexcept;
  // Collects a report (a fresh visited table when none is given) and
  // writes it, framed, to a new file at the device path.
  bool bWriteMemoryStateToFile(CVisitedBlocks* visited, uint32_t mode, const char16_t* path, CExecContext* context,
                               CXError* error) noexcept;
  // The language's memory-state save: the file name from the template
  // (extension "kmem"); a call from inside a save answers 1 at once.
  bool bSaveMemoryState(const char16_t* pattern, CExecContext* context, CXError* error) noexcept;
  // Fills the dump's header and body: 0 success, else the failure.
  int32_t nBuildDump(CDumpStream& dump, const SDumpErrorRecord* errorRecord) noexcept;
  // Writes a built dump to a new file; false with the machine's error set.
  bool bWriteDumpFile(CDumpStream& dump, const char16_t* path) noexcept;
  // A dump (mode 0) as the bytes of a buffer value.
  bool bDumpToBuffer(CRefString& out, CExecContext* context, const SDumpErrorRecord* errorRecord) noexcept;
  // The language's dump save: the file name from the template (extension
  // "kdump").
  bool bSaveDump(const char16_t* pattern, CExecContext* context, uint32_t mode,
                 const SDumpErrorRecord* errorRecord) noexcept;
  // A built dump (mode 1) for the caller to delete; null on failure.
  std::unique_ptr<CDumpStream> pCreateDump(CExecContext* context, const SDumpErrorRecord* errorRecord) noexcept;
  // Set while a memory-state save runs, on whichever thread.
  std::atomic<bool> bSavingMemoryState{false};
  // Records a snapshot of the machine's state (a dump) in its diagnostic
  // stream; false with the error set.
  bool bTakeSnapshot(CExecContext* context, CXError* error) noexcept;
  // Writes the snapshots recorded so far to a file named from the template
  // (extension "kdiag"); false with the system error noted.
  bool bWriteDiagnosticReport(const char16_t* pattern, CXError* error) noexcept;
  CDiagnosticStream diagnostics;

  // ---- threads and synchronisation objects (vm/startup/threads/) ----
  // The process locks, made on the first call.
  static SProcessLocks& InitLocks() noexcept;
  // The language's critical sections (null name: the automatic one).
  bool bEnterCriticalSection(const char16_t* name, CXError* error) noexcept {
    return m_criticalSections.bEnter(name, error);
  }
  bool bLeaveCriticalSection(const char16_t* name, CXError* error) noexcept {
    return m_criticalSections.bLeave(name, error);
  }
  // The language's events and semaphores.
  CLangSignalList& Signals() noexcept { return m_signals; }


  // ---- the log and the audit of the run (vm/startup/run/LogStart.cpp,
  // RunDialogs.cpp) ----
  // Start the log or the audit with a file-name template (extension klog,
  // kaudit) and option flags; an output started now gets the start
  // records. False with the recorder's error in error.
  bool bStartLog(const char16_t* pattern, uint32_t flags, CXError* error) noexcept;
  // A template starting with "?" asks the user first; declining gives no
  // audit and true.
  bool bStartAudit(const char16_t* pattern, uint32_t flags, CXError* error) noexcept;
  // The start record, the thread records and the project records, on that
  // output (kind 0: every active output); nothing before the project's
  // description is read.
  void WriteLogStart(uint32_t outputKind) noexcept;
  // The start record alone, on every active output.
  void WriteLogHeader() noexcept;
  // Dialogs of the main context: through the control library when it is
  // loaded, else through the message box (a non-interactive run answers
  // its default).
  bool bAskYesNo(bool* answer) noexcept;
  void ShowInfo() noexcept;
  // 0 with the chosen name in fileName, 1 when the answer is empty, 2 on
  // failure.
  int32_t nAskFileName(uint32_t messageA, uint32_t messageB, std::u16string& fileName,
                       const char16_t* extension) noexcept;

 private:
  // Held around every capture while language threads run.
  CCaptureHold CaptureLock(CExecContext* context) noexcept;
  // The main context (null before the project objects exist) and the
  // dump's block of the main thread: its identity and its state.
  CExecContext* pMainContext() noexcept;
  bool bWriteMainThreadState(CBinaryStream& data) noexcept;
  std::recursive_mutex m_captureLock;
  CLangSectionList m_criticalSections{InitLocks()};
  CLangSignalList m_signals{InitLocks()};
  CReportedWarnings m_reportedWarnings;
  // Query 1's last answer, changed only under its lock and only when the
  // file changes, so that an answer handed out stays readable.
  std::mutex m_analysisFileLock;
  std::u16string m_analysisFileAnswer;
  // Orders the end requests of several threads.
  std::mutex m_endLock;

 public:
  // ---- shared thread records (vm/interpreter/threads/ThreadRecordNodes.h) ----
  // The record of a slot and key with one more use (made when missing);
  // null when none can be made. The release drops one use. They are the
  // language's thread records, listed while they live (Threads()).
  SThreadRecord* pAcquireThreadRecord(uint32_t slot, const void* key) noexcept {
    return m_threadRecords.pAcquire(slot, key);
  }
  bool bReleaseThreadRecord(SThreadRecord* record) noexcept { return m_threadRecords.bRelease(record); }
  int32_t nThreadRecordUses(uint32_t slot, const void* key) noexcept { return m_threadRecords.nUses(slot, key); }

  // ---- the language's threads (vm/startup/threads/LanguageThreads.h) ----
  // The threads started by the language; their stop by the name "." ends
  // the program.
  CLanguageThreads& Threads() noexcept { return m_languageThreads; }

  // ---- the memory state and the dump in the audit (vm/startup/dump/) ----
  // Writes a memory report (a fresh visited table when none is given) as
  // the extra of a memory-state record of that sub-kind to every active
  // output; true at once when none is active.
  bool bWriteMemoryStateToAudit(CVisitedBlocks* visited, uint32_t mode, CRecorder& recorder, uint8_t subKind,
                                CExecContext* context, CXError* error) noexcept;
  bool bWriteMemoryStateToAudit(uint32_t mode, CRecorder& recorder, CExecContext* context, CXError* error) noexcept;
  // Writes a dump (mode 1) as the extra of a dump record.
  void WriteDumpToAudit(CRecorder& recorder, CExecContext* context) noexcept;
  // Writes the program's trace text (at most 65535 bytes in code page 1252)
  // in a trace record, when an output takes the program's traces.
  void WriteTraceToAudit(CRecorder& recorder, const std::u16string& text, CExecContext* context) noexcept;

 private:
  CLanguageThreads m_languageThreads{
      InitLocks(), [](void* vm) noexcept { static_cast<CVM*>(vm)->EndProgram(nullptr, 0, false); }, this};
  // Its records are the language's thread records: it goes first.
  CThreadRecordTable m_threadRecords{&m_languageThreads};
};
