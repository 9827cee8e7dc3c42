#pragma once
// What a run hangs off between the run export and the return to the
// launcher: where the exit value goes, the run's name, command line and
// program paths, the library containers the launcher handed over, the
// start options, and the project part of the run.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/component/ApplicationCompanion.h"
#include "common/component/DatabaseManager.h"
#include "vm/startup/identity/ApplicationIdentity.h"
#include "vm/startup/log/Recorder.h"
#include "vm/startup/run/ManagerElementSource.h"
#include "vm/startup/run/RunProject.h"
#include "vm/startup/run/RuntimeSettings.h"
#include "vm/startup/options/TestRunOptions.h"

class ICommandLine;

// First-window open modes (the platform's windows open with 258).
enum : uint32_t { kOpenNormal = 2, kOpenAutomaticTest = 17, kOpenNormalPlatform = 258 };
// Answers of the project's initialisation.
enum : int32_t { kInitFailed = 0, kInitReady = 1, kInitEnded = 2 };
// Exit code of a process whose run road met a processor exception.
constexpr int kProcessorExceptionExitCode = 70;
// Error numbers of the run road.
enum : uint32_t {
  kErrNoApplicationObject = 2003,
  kErrComponentNotAvailable = 3005,
};
// Answers of the file-name question.
enum : int32_t { kFileNameChosen = 0, kFileNameEmpty = 1, kFileNameFailed = 2 };
// The component number of the test runner.
constexpr uint32_t kTestRunnerComponent = 54;

// ASCII upper case: names, macros and folders of the run compare so.
inline char16_t AsciiUpper(char16_t c) noexcept { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

// The end-of-initialisation callback of the launcher and its user value;
// the control library's application object calls it too.
using EndOfInitCallback = IApplicationCompanion::InitialisationNotice;

struct SRunRoad {
  uint32_t* exitValue = nullptr;
  std::u16string runName;
  ICommandLine* commandLine = nullptr;  // one reference held
  std::u16string programPath;           // the device path of the running program
  std::string programHostPath;          // what a restart starts
  std::u16string programFolder;
  std::u16string programName;
  std::u16string dllFolder;
  std::u16string settingsPath;  // the program settings file (".kx")
  CRuntimeSettings runtimeSettings;  // the run-time settings (".wx")
  // The log and the audit the settings ask for: file name and option flags.
  std::u16string logFile;
  uint32_t logFlags = 0;
  std::u16string auditFile;
  uint32_t auditFlags = 0;
  uint32_t runDepth = 0;
  std::u16string firstWindow;
  uint32_t firstWindowMode = 0;
  // Code asked, while a first window opened, for another one in its place:
  // that window's name, kept apart from the name being opened. Both under
  // the lock: a language thread may ask.
  std::mutex reopenLock;
  bool reopenFirstWindow = false;
  std::u16string reopenWindow;
  std::vector<SHandedContainer> containers;
  // The launcher's external-library block (kept for the project) and the
  // folder of those libraries.
  std::vector<uint8_t> externalLibraries;
  std::u16string externalFolder;
  EndOfInitCallback endOfInit = nullptr;
  uintptr_t endOfInitUser = 0;
  // The end hook: told of every end request.
  void (*endHook)(const char16_t* message, uint32_t endValue, void* context) = nullptr;
  void* endHookContext = nullptr;
  // The test and debugger link: the mapping names built from the program
  // name, the test-run options of a test request and its launch block's
  // name.
  std::u16string debuggerMapping;
  std::u16string memoryMapping;
  std::unique_ptr<STestRunOptions> testOptions;
  std::u16string testMappingName;
  uint32_t mainThreadOwner = 0;  // the thread the main thread record belongs to
  std::unique_ptr<CRunProject> project;
  std::unique_ptr<CManagerElementSource> elementSource;
  // The database engine's manager, made with the engine's first load; one
  // reference held.
  IDatabaseManager* engineManager = nullptr;
  // Taken by component loads, so that two first loads make one manager,
  // and by the start of the log and the audit. Lock order: the language
  // threads' list lock before this one (a thread start holds the list
  // while the look-up of its procedure may load components); so no holder
  // of this lock takes the thread list: WriteLogStart takes the threads
  // first and writes their records under this lock.
  std::recursive_mutex projectObjectsLock;
  // The recorder of the log and the audit.
  CRecorder recorder;
  // The application's registry key, kept once computed (see RunIdentity.h).
  CApplicationIdentity identity;
  std::mutex identityLock;
};

// Installs the machine's end request as the interpreter's end (library
// start).
void InstallEndRequest() noexcept;
// Installs the machine's reopening of the first window as the
// interpreter's (library start).
void InstallFirstWindowReopen() noexcept;
// Installs the fatal error box as the interpreter's display of the errors
// that end a procedure (library start).
void InstallErrorDisplay() noexcept;
