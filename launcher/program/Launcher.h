#pragma once
// The launcher object and its start: read the application record, keep one
// instance, find and load the machine, bind its exports, hand the
// application over, run it and close. One object per start; everything runs
// on the thread that starts it.
#include <cstdint>
#include <string>

#include "common/containers/ByteBuffer.h"
#include "launcher/resources/InfoExeRecord.h"
#include "launcher/resources/ProgramFile.h"
#include "platform/Modules.h"
#include "platform/Synchronization.h"
#include "platform/ui/Types.h"

class IComponentManager;

namespace launcher {

class CSplashWindow;

// Exit code of a start that stopped or failed.
inline constexpr int32_t kExitFailed = -1;

struct LauncherObject {
  platform::ModuleHandle module = nullptr;  // null when started through Run
  std::u16string commandLine;
  InfoExeRecord record;
  std::u16string modulePath;  // device path of the program file
  ProgramResources resources;
  platform::ObjectHandle instanceMemory = platform::kNoObject;
  void* instanceView = nullptr;
  bool bound = false;
  platform::ui::Hcursor savedCursor = 0;  // the cursor before the wait cursor
  bool cursorSaved = false;           // until restored
  CSplashWindow* splash = nullptr;
  CByteBuffer splashImage;
  platform::ModuleHandle vm = nullptr;
  IComponentManager* componentManager = nullptr;  // the machine's, as its launcher parameter gives it
  CByteBuffer libraryList;
  bool initialisationEnded = false;  // the machine called the end-of-initialisation callback
};

// Everything one start needs from its caller.
struct StartRequest {
  std::string hostProgramPath;
  std::u16string commandLine;
  platform::ModuleHandle module = nullptr;
  bool current = false;  // the program entry's start, which LibereMutex may release
  uint32_t loadRetryMs = 5000;
};

// One start from creation to destruction; answers the exit code.
int32_t StartLauncher(const StartRequest& request);

// The steps of a start.
bool bPrepare(LauncherObject& launcher, int32_t* exitCode);
int32_t RunApplication(LauncherObject& launcher);
int32_t CloseLauncher(LauncherObject& launcher);
void ShowLauncherError(const LauncherObject& launcher, std::u16string_view text);
// Gives back the cursor that was current before the wait cursor, once.
void RestoreCursor(LauncherObject& launcher);

// The launcher object of the program entry's start, or null.
LauncherObject* CurrentLauncher();
// Releases the single-instance objects of the current start; answers `value`.
uintptr_t ReleaseInstance(uintptr_t value);

// The command line of a program's arguments (argv[1] on), each argument that
// holds a blank or a quote quoted.
std::u16string CommandLineOfArguments(int argc, const char* const* argv);

}  // namespace launcher
