#include "launcher/program/Launcher.h"

#include <algorithm>
#include <filesystem>

#include "common/text/Utf8.h"
#include "launcher/binding/LauncherComponent.h"
#include "launcher/binding/VmExports.h"
#include "launcher/framework/FrameworkLocation.h"
#include "launcher/program/LauncherMessages.h"
#include "launcher/program/SingleInstance.h"
#include "launcher/program/UpdateReminder.h"
#include "launcher/splash/Splash.h"
#include "launcher/splash/WindowObjects.h"
#include "platform/DevicePaths.h"
#include "platform/MessageBox.h"
#include "platform/SystemVersion.h"
#include "platform/ui/Input.h"
#include "platform/ui/WindowService.h"

namespace launcher {

namespace {

constexpr uint32_t kWaitCursor = 32514;

LauncherObject*& CurrentSlot() {
  static LauncherObject* current = nullptr;
  return current;
}

// The device path of the program file. A program that lies outside the
// device root makes its own folder the device root, as a device whose
// storage holds the program.
std::u16string DevicePathOfProgram(const std::string& hostPath) {
  std::u16string path = platform::DevicePathFromHost(hostPath);
  if (!path.empty()) return path;
  platform::SetDeviceRoot(std::filesystem::path(hostPath).parent_path().string());
  return platform::DevicePathFromHost(hostPath);
}

void EndOfInitialisation(uintptr_t userValue, uint32_t flag, uint32_t reserved) {
  auto* launcher = reinterpret_cast<LauncherObject*>(userValue);
  if (!launcher) return;
  RestoreCursor(*launcher);
  if (flag == 0) CloseSplash(*launcher);
  launcher->initialisationEnded = true;
}

std::u16string FolderArgument(const std::string& hostFolder) { return Utf8ToUtf16(hostFolder); }

const char16_t* OrNull(const std::u16string& text) { return text.empty() ? nullptr : text.c_str(); }

bool bFail(LauncherObject& launcher, int32_t* exitCode, std::u16string_view message) {
  if (!message.empty()) ShowLauncherError(launcher, message);
  *exitCode = kExitFailed;
  return false;
}

// Programs run on systems of major version 4 and later; a system whose
// version cannot be read is let through.
bool bUnsupportedPlatform() {
  constexpr uint32_t kFirstSupportedMajor = 4;
  platform::SystemVersionInfo version;
  return platform::GetVersionExW(&version) && version.major < kFirstSupportedMajor;
}

// Copies the record and gives the machine search the right to use the registry.
bool bLoadRecord(LauncherObject& launcher) {
  std::vector<uint8_t> bytes;
  if (!launcher.resources.bLoad(launcher.modulePath) ||
      !launcher.resources.bFind(kResourceInfoExe, kResourceInfoExeRecord, &bytes) ||
      !bReadInfoExeRecord(bytes.data(), bytes.size(), &launcher.record))
    return false;
  launcher.record.registrySearch = 1;
  return true;
}

// The first library-list-size bytes of the library list resource.
bool bLoadLibraryList(LauncherObject& launcher) {
  const uint32_t size = launcher.record.libraryListSize;
  if (size == 0) {
    launcher.libraryList.bSetSize(0);
    return true;
  }
  std::vector<uint8_t> bytes;
  if (!launcher.resources.bFind(kResourceInfoExe, kResourceInfoExeLibraryList, &bytes) || bytes.size() < size ||
      !launcher.libraryList.bSetSize(size))
    return false;
  std::copy_n(bytes.begin(), size, launcher.libraryList.pData());
  return true;
}

bool bLoadMachine(LauncherObject& launcher, int32_t* exitCode) {
  FrameworkLocation& location = ProcessFrameworkLocation();
  const VmLoad load = LoadVirtualMachine(location, launcher.record.vmFileName, ReadVmPathSetting(launcher.modulePath));
  if (!load.module) {
    RestoreCursor(launcher);
    return bFail(launcher, exitCode, load.outcome == kVmTooOld ? kMessageVmTooOld : kMessageVmNotFound);
  }
  launcher.vm = load.module;
  const VmExports& vm = BindVmExports(launcher.vm);
  launcher.bound = true;
  if (!bAttachAsClient(launcher.vm)) {
    RestoreCursor(launcher);
    return bFail(launcher, exitCode, kMessageAttachFailed);
  }
  const std::u16string folder = FolderArgument(location.frameworkFolder);
  if (!vm.listeDll) return bFail(launcher, exitCode, {});
  if (launcher.libraryList.nSize() == 0) {
    if (!vm.listeDll(nullptr, nullptr)) return bFail(launcher, exitCode, {});
    return true;
  }
  if (!vm.listeDll(location.explicitPath ? nullptr : &launcher.libraryList, OrNull(folder)))
    return bFail(launcher, exitCode, {});
  if (vm.setParam)
    launcher.componentManager = reinterpret_cast<IComponentManager*>(vm.setParam(kParamComponentManager, 0));
  return true;
}

bool bHandOverApplication(LauncherObject& launcher, int32_t* exitCode) {
  const VmExports& vm = BoundVmExports();
  const InfoExeRecord& record = launcher.record;
  CByteBuffer external;
  if (record.externalSize != 0 &&
      (!external.bSetSize(record.externalSize) ||
       !bReadProgramBlock(launcher.modulePath, record.externalOffset, record.externalSize, external.pData()))) {
    RestoreCursor(launcher);
    return bFail(launcher, exitCode, kMessageBadExternalLibraries);
  }
  const std::u16string folder = FolderArgument(ProcessFrameworkLocation().frameworkFolder);
  if (launcher.libraryList.nSize() != 0 && (!vm.listeKvl || !vm.listeKvl(&external, OrNull(folder))))
    return bFail(launcher, exitCode, {});
  if (launcher.record.containerPath.empty()) launcher.record.containerPath = launcher.modulePath;
  const uint64_t offset = record.containerOffset;
  if (!vm.donneKvl || !vm.donneKvl(record.containerPath.c_str(), uint32_t(offset), uint32_t(offset >> 32)))
    return bFail(launcher, exitCode, {});
  return true;
}

}  // namespace

void RestoreCursor(LauncherObject& launcher) {
  if (!launcher.cursorSaved) return;
  platform::ui::SetCursor(launcher.savedCursor);
  launcher.cursorSaved = false;
  launcher.savedCursor = 0;
}

void ShowLauncherError(const LauncherObject& launcher, std::u16string_view text) {
  platform::ShowMessageBox(0, text, launcher.modulePath, platform::kMessageBoxOk | platform::kMessageBoxIconError);
}

bool bPrepare(LauncherObject& launcher, int32_t* exitCode) {
  launcher.bound = false;
  launcher.savedCursor = platform::ui::SetCursor(platform::ui::LoadCursor(nullptr, kWaitCursor));
  launcher.cursorSaved = true;
  if (bUnsupportedPlatform()) return bFail(launcher, exitCode, kMessageUnsupportedPlatform);
  if (!bLoadRecord(launcher)) return bFail(launcher, exitCode, kMessageBadProgramFile);
  if (bUpdateReminder(launcher)) return bFail(launcher, exitCode, {});
  if (!bSingleInstance(launcher, exitCode)) return false;
  if (!bLoadLibraryList(launcher)) {
    CloseLauncher(launcher);
    return bFail(launcher, exitCode, kMessageBadProgramFile);
  }
  if (!bLoadMachine(launcher, exitCode)) {
    CloseLauncher(launcher);
    return false;
  }
  ShowSplash(launcher);
  if (!bHandOverApplication(launcher, exitCode)) {
    CloseLauncher(launcher);
    return false;
  }
  const VmExports& vm = BoundVmExports();
  if (vm.donneRep) {
    const std::u16string folder = launcher.resources.Text(kResourceFilePath, kResourceFilePathFolder);
    vm.donneRep(folder.c_str());
  }
  if (vm.donneFinInit) vm.donneFinInit(EndOfInitialisation, reinterpret_cast<uintptr_t>(&launcher));
  if (vm.setParam) vm.setParam(kParamLauncherParameter, launcher.record.launcherParameter);
  launcher.libraryList.bSetSize(0);
  return true;
}

int32_t RunApplication(LauncherObject& launcher) {
  const VmExports& vm = BoundVmExports();
  const std::u16string& name = launcher.record.applicationName;
  int32_t result = 0;
  uint32_t ran = 0;
  if (vm.runResCmd) {
    const RunCommandBlock block{launcher.commandLine.c_str(), kCommandLineAsText, nullptr};
    ran = vm.runResCmd(kLauncherRunMode, name.c_str(), &block, &result);
  } else if (vm.runRes) {
    ran = vm.runRes(kLauncherRunMode, name.c_str(), launcher.commandLine.c_str(), &result);
  }
  return ran ? result : kExitFailed;
}

int32_t CloseLauncher(LauncherObject& launcher) {
  CloseSplash(launcher);
  RestoreCursor(launcher);
  ReleaseInstanceObjects(launcher);
  const VmExports& vm = BoundVmExports();
  if (launcher.bound && launcher.vm && vm.setParam) vm.setParam(kParamEndProject, 0);
  if (launcher.vm) {
    BindVmExports(nullptr);
    platform::FreeModule(launcher.vm);
  }
  launcher.vm = nullptr;
  return 0;
}

int32_t StartLauncher(const StartRequest& request) {
  LauncherObject launcher;
  launcher.module = request.module;
  launcher.commandLine = request.commandLine;
  launcher.modulePath = DevicePathOfProgram(request.hostProgramPath);
  FrameworkLocation& location = ProcessFrameworkLocation();
  location = FrameworkLocation{};
  location.launcherFolder = std::filesystem::path(request.hostProgramPath).parent_path().string();
  location.launcherName = std::filesystem::path(request.hostProgramPath).stem().u16string();
  location.programPath = launcher.modulePath;
  location.record = &launcher.record;
  location.resources = &launcher.resources;
  location.module = request.module;
  location.loadRetryMs = request.loadRetryMs;
  if (request.current) {
    CurrentSlot() = &launcher;
    RegisterHiddenClass(request.module);
    CreateWindowObjectMap();
  }
  // Later starts of the program find this one's windows through the service.
  const bool serving = platform::ui::StartWindowService();
  int32_t exitCode = 0;
  if (bPrepare(launcher, &exitCode)) {
    exitCode = RunApplication(launcher);
    CloseLauncher(launcher);
  }
  if (serving) platform::ui::StopWindowService();
  if (request.current) CurrentSlot() = nullptr;
  RestoreCursor(launcher);  // a start that stopped early still gives the cursor back
  DestroyLauncherLink();
  DestroyWindowObjectMap();
  location.record = nullptr;
  location.resources = nullptr;
  return exitCode;
}

LauncherObject* CurrentLauncher() { return CurrentSlot(); }

uintptr_t ReleaseInstance(uintptr_t value) {
  LauncherObject* launcher = CurrentLauncher();
  if (!launcher) return value;
  ReleaseInstanceObjects(*launcher);
  return value;
}

std::u16string CommandLineOfArguments(int argc, const char* const* argv) {
  std::u16string line;
  for (int i = 1; i < argc; ++i) {
    const std::u16string argument = Utf8ToUtf16(argv[i]);
    if (!line.empty()) line.push_back(u' ');
    if (!argument.empty() && argument.find_first_of(u" \t\"") == std::u16string::npos) {
      line += argument;
      continue;
    }
    line.push_back(u'"');
    for (char16_t c : argument) {
      if (c == u'"') line.push_back(u'\\');
      line.push_back(c);
    }
    line.push_back(u'"');
  }
  return line;
}

}  // namespace launcher
