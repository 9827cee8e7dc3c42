#include "launcher/framework/FrameworkLocation.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "common/text/Utf8.h"
#include "launcher/framework/VersionIdentifier.h"
#include "launcher/resources/InfoExeRecord.h"
#include "launcher/resources/ProgramFile.h"
#include "platform/DevicePaths.h"
#include "platform/Registry.h"

namespace launcher {

namespace {

constexpr char16_t kFrameworkKey[] = u"Software\\Morvane\\Kelvara Mobile\\20.0";
constexpr char16_t kApplicationsKey[] = u"SOFTWARE\\Morvane\\Kelvara Mobile\\20.0\\APPLI";
constexpr char16_t kValueFolder[] = u"CHEMIN";
constexpr char16_t kValueLastFramework[] = u"LAST_FRAMEWORK";
constexpr char16_t kMachineFileName[] = u"kp200vm.dll";
constexpr char16_t kDefaultFrameworkSubfolder[] = u"\\Morvane\\KV20.0";
constexpr char16_t kStorageCardFramework[] = u"\\storage card\\Morvane\\KV20.0";
constexpr char16_t kStorageCardWindows[] = u"\\storage card\\WINDOWS";
constexpr char16_t kStorageWindows[] = u"\\storage\\windows";
constexpr char16_t kWindows[] = u"\\windows";
constexpr char kBesideProgramSubfolder[] = "Framework/Win32x86";
constexpr uint32_t kMaxFolderValueBytes = 8192;
constexpr uint32_t kMaxLastFrameworkBytes = 42;

bool bIsHostFolder(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_directory(path, error);
}

bool bIsHostFile(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

std::string WithTrailingSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder.push_back('/');
  return folder;
}

std::string ParentFolder(const std::string& hostPath) {
  return WithTrailingSlash(std::filesystem::path(hostPath).parent_path().string());
}

// The host folder of an existing device folder; empty when it does not exist.
std::string HostFolderOfDevice(std::u16string_view devicePath) {
  platform::HostPath host;
  if (!platform::ResolveDevicePath(devicePath, &host) || !host.exists || !bIsHostFolder(host.path)) return {};
  return WithTrailingSlash(host.path);
}

std::u16string WindowsFolder() {
  return HostFolderOfDevice(kStorageWindows).empty() ? kWindows : kStorageWindows;
}

std::u16string LastFrameworkKey(const FrameworkLocation& location) {
  return std::u16string(kApplicationsKey) + u"\\" + location.launcherName;
}

bool bEqualIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

// Records the required version as the last one offered for download, so that
// the application is not asked twice for the same version.
void WriteLastFramework(const FrameworkLocation& location) {
  platform::RegistryKey key = 0;
  if (platform::CreateRegistryKey(platform::kRegistryCurrentUser, LastFrameworkKey(location), &key, nullptr) != 0)
    return;
  const std::u16string version =
      location.record ? VersionFromFourthCharacter(location.record->requiredVersion) : std::u16string();
  platform::SetRegistryValue(key, kValueLastFramework, platform::kRegistryString, version.c_str(),
                             uint32_t((version.size() + 1) * sizeof(char16_t)));
  platform::CloseRegistryKey(key);
}

// The framework download is off unless the program's settings turn it on.
// This build carries no transfer client: an offered download is recorded and
// installs nothing, and the load goes on with what is there.
bool bDownloadAndInstall(const FrameworkLocation& location) {
  if (!bDownloadEnabledSetting(location.programPath)) return false;
  WriteLastFramework(location);
  return false;
}

platform::ModuleHandle LoadWithRetry(const std::string& hostFile, uint32_t retryMs) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point first = Clock::now();
  for (;;) {
    if (platform::ModuleHandle module = platform::LoadModuleFile(hostFile)) return module;
    if (Clock::now() - first >= std::chrono::milliseconds(retryMs)) return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(kLoadRetryStepMs));
  }
}

}  // namespace

bool bReadRegistryText(uint32_t root, std::u16string_view key, std::u16string_view value, uint32_t maxBytes,
               std::u16string* text) {
  platform::RegistryKey opened = 0;
  if (platform::OpenRegistryKey(root, key, &opened) != 0) return false;
  std::vector<char16_t> buffer(maxBytes / 2 + 1, 0);
  uint32_t size = maxBytes;
  const bool read = platform::QueryRegistryValue(opened, value, nullptr, buffer.data(), &size) == 0;
  platform::CloseRegistryKey(opened);
  if (read) *text = buffer.data();
  return read;
}

FrameworkLocation& ProcessFrameworkLocation() {
  static FrameworkLocation location;
  return location;
}

std::string LibraryFileInFolder(const std::string& hostFolder, std::u16string_view fileName) {
  if (!bIsHostFolder(hostFolder)) return {};
  const std::u16string path = Utf8ToUtf16(WithTrailingSlash(hostFolder)) + std::u16string(fileName);
  std::string file = platform::ResolveModuleFile(path);
  return bIsHostFile(file) ? file : std::string();
}

std::string FrameworkFolderOfRegistry() {
  std::u16string folder;
  if (bReadRegistryText(platform::kRegistryLocalMachine, kFrameworkKey, kValueFolder, kMaxFolderValueBytes, &folder) &&
      !folder.empty()) {
    std::string host = HostFolderOfDevice(folder);
    if (!host.empty()) return host;
  }
  const std::u16string windowsForm = WindowsFolder() + kDefaultFrameworkSubfolder;
  for (std::u16string_view candidate : {std::u16string_view(windowsForm), std::u16string_view(kStorageCardFramework)}) {
    std::string host = HostFolderOfDevice(candidate);
    if (!host.empty()) return host;
  }
  // Neither exists: the Windows-folder form, as a folder to install into.
  platform::HostPath host;
  platform::ResolveDevicePath(windowsForm, &host);
  return WithTrailingSlash(host.path);
}

bool bFolderOfLibrary(std::u16string_view fileName, std::string* hostFolder) {
  if (bEqualIgnoringAsciiCase(fileName, kMachineFileName)) {
    *hostFolder = FrameworkFolderOfRegistry();
    return true;
  }
  std::u16string folder;
  const std::u16string key = std::u16string(kFrameworkKey) + u"\\" + std::u16string(fileName);
  if (!bReadRegistryText(platform::kRegistryLocalMachine, key, kValueFolder, kMaxFolderValueBytes, &folder) || folder.empty())
    return false;
  *hostFolder = HostFolderOfDevice(folder);
  return !hostFolder->empty();
}

bool bInstallNeeded(const FrameworkLocation& location, const std::u16string& vmFileName) {
  if (!location.record) return false;
  const std::u16string required = NormalizeVersionIdentifier(location.record->requiredVersion);
  std::u16string installed;
  const std::string file = LibraryFileInFolder(location.frameworkFolder, vmFileName);
  if (!bReadVersionIdentifier(file, &installed) || !bInstalledVersionOlder(installed, required)) return false;
  std::u16string offered;
  return !bReadRegistryText(platform::kRegistryCurrentUser, LastFrameworkKey(location), kValueLastFramework,
                    kMaxLastFrameworkBytes, &offered) ||
         !bEqualIgnoringAsciiCase(offered, VersionFromFourthCharacter(required));
}

VmLoad LoadVirtualMachine(FrameworkLocation& location, const std::u16string& vmFileName,
                          const std::u16string& vmPathSetting) {
  VmLoad load;
  const std::string explicitFile = Utf16ToUtf8(vmPathSetting);
  if (bIsHostFile(explicitFile)) {
    if ((load.module = platform::LoadModuleFile(explicitFile))) {
      location.frameworkFolder = ParentFolder(explicitFile);
      location.howFound = kFoundByPathOrSearch;
      location.explicitPath = true;
      load.outcome = kVmLoaded;
      return load;
    }
  }
  bool found = false;
  for (const std::string& folder :
       {location.launcherFolder, WithTrailingSlash(location.launcherFolder) + kBesideProgramSubfolder}) {
    if (!LibraryFileInFolder(folder, vmFileName).empty()) {
      location.frameworkFolder = WithTrailingSlash(folder);
      location.howFound = kFoundBesideProgram;
      found = true;
      break;
    }
  }
  const bool searchFurther = location.record && location.record->besideProgramOnly == 0;
  const bool registrySearch = location.record && location.record->registrySearch != 0;
  std::string registryFolder;
  const bool registryKnown = registrySearch && bFolderOfLibrary(vmFileName, &registryFolder);
  if (!found && searchFurther) {
    if (registryKnown && !LibraryFileInFolder(registryFolder, vmFileName).empty()) {
      location.frameworkFolder = registryFolder;
      location.howFound = kFoundInRegistryOrDefault;
      found = true;
    } else if ((load.module = platform::LoadModule(vmFileName))) {
      location.frameworkFolder = ParentFolder(platform::ModuleFilePath(load.module));
      location.howFound = kFoundByPathOrSearch;
      load.outcome = kVmLoaded;
      return load;
    }
  }
  if (found && bInstallNeeded(location, vmFileName)) {
    bDownloadAndInstall(location);
  } else if (!found) {
    location.frameworkFolder = registryKnown ? registryFolder : WithTrailingSlash(location.launcherFolder);
    location.howFound = registryKnown ? kFoundInRegistryOrDefault : kFoundBesideProgram;
    bDownloadAndInstall(location);
  }
  const std::string file = LibraryFileInFolder(location.frameworkFolder, vmFileName);
  if (!file.empty()) load.module = LoadWithRetry(file, location.loadRetryMs);
  if (!load.module) return load;
  std::u16string installed;
  const bool older = location.record && bReadVersionIdentifier(file, &installed) &&
                     bInstalledVersionOlder(installed, location.record->requiredVersion);
  load.outcome = older ? kVmTooOld : kVmLoaded;
  if (older) {
    platform::FreeModule(load.module);
    load.module = nullptr;
  }
  return load;
}

}  // namespace launcher
