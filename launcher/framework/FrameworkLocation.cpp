/*
 * Finds the folder that holds the machine library, offers a download when the library is missing
 * or too old, and loads it. LoadVirtualMachine drives the rest: it fills in the folder and the way
 * it was found in the FrameworkLocation it is given, and the download helpers read both, so they
 * must be set before bDownloadAndInstall runs. The download path records the offer in the
 * registry, fetches into a temporary file, runs the installer and renames the installed libraries
 * where needed. After that the folder is looked up again, so the load depends on what is really
 * there and not on what the download reported.
 */
#include "launcher/framework/FrameworkLocation.h"

#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "common/text/Utf8.h"
#include "launcher/download/DownloadWindow.h"
#include "launcher/framework/FrameworkDownload.h"
#include "launcher/framework/InstalledLibraries.h"
#include "launcher/framework/VersionIdentifier.h"
#include "launcher/resources/InfoExeRecord.h"
#include "launcher/resources/ProgramFile.h"
#include "platform/DevicePaths.h"
#include "platform/MessageBox.h"
#include "platform/Processes.h"
#include "platform/Registry.h"
#include "platform/Synchronization.h"

namespace launcher {

namespace {

constexpr char16_t kFrameworkKey[] = u"Software\\Morvane\\Kelvara Mobile\\20.0";
constexpr char16_t kValueFolder[] = u"CHEMIN";
constexpr char16_t kValueLastFramework[] = u"LAST_FRAMEWORK";
constexpr char16_t kMachineFileName[] = u"kp200vm.dll";
constexpr char16_t kDefaultFrameworkSubfolder[] = u"\\Morvane\\KV20.0";
constexpr char16_t kStorageCardFramework[] = u"\\storage card\\Morvane\\KV20.0";
constexpr char16_t kStorageCardWindows[] = u"\\storage card\\WINDOWS";
constexpr char16_t kStorageWindows[] = u"\\storage\\windows";
constexpr char16_t kWindows[] = u"\\windows";
constexpr char kBesideProgramSubfolder[] = "Framework/Win32x86";
// Byte limits given to bReadRegistryText, counted in UTF-16 units of two bytes: 42 bytes hold 21
// units, terminator included.
constexpr uint32_t kMaxFolderValueBytes = 8192;
constexpr uint32_t kMaxLastFrameworkBytes = 42;
constexpr uint32_t kInstallWaitSeconds = 60;
constexpr uint32_t kRenameRetryMs = 5000;
constexpr char16_t kArchiveFileName[] = u"kp200zip.dll";
constexpr int32_t kEnglishLanguage = 9;

// The error_code overload does not throw, so a path that cannot be examined simply counts as no
// folder. bIsHostFile works the same way.
bool bIsHostFolder(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_directory(path, error);
}

bool bIsHostFile(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Folder strings built here end in "/", so a file name can be appended directly. An empty folder
// becomes "/".
std::string WithTrailingSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder.push_back('/');
  return folder;
}

// Used when a load succeeded from a known file: "/a/b/kp200vm.so" gives "/a/b/".
std::string ParentFolder(const std::string& hostPath) {
  return WithTrailingSlash(std::filesystem::path(hostPath).parent_path().string());
}

// The host folder of an existing device folder; empty when it does not exist.
std::string HostFolderOfDevice(std::u16string_view devicePath) {
  platform::HostPath host;
  if (!platform::ResolveDevicePath(devicePath, &host) || !host.exists || !bIsHostFolder(host.path)) return {};
  return WithTrailingSlash(host.path);
}

// The plain windows folder is the answer even when it does not exist either, so the result is
// never empty.
std::u16string WindowsFolder() {
  return HostFolderOfDevice(kStorageWindows).empty() ? kWindows : kStorageWindows;
}

// Each application has its own subkey named after its launcher, so an offer made by one does not
// silence another.
std::u16string LastFrameworkKey(const FrameworkLocation& location) {
  return std::u16string(kApplicationsKey) + u"\\" + location.launcherName;
}

// Folds only a to z, for example "k" (107) to "K" (75); accented letters must match exactly. The
// length test comes first because the loop indexes both strings with the same counter.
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
  // The size is in bytes and includes the terminator: a version of 4 characters is written as (4 +
  // 1) * 2 = 10 bytes.
  platform::SetRegistryValue(key, kValueLastFramework, platform::kRegistryString, version.c_str(),
                             uint32_t((version.size() + 1) * sizeof(char16_t)));
  platform::CloseRegistryKey(key);
}

// A new empty file for the package in the device root; empty on failure.
std::string NewPackageFile() {
  // mkstemp replaces the six X in place, so the string must be writable and must end with them. It
  // creates the file as well, which reserves the name; the descriptor is closed because the
  // transfer is given the path, not the descriptor.
  std::string pattern = WithTrailingSlash(platform::DeviceRoot()) + "FWKXXXXXX";
  const int descriptor = mkstemp(pattern.data());
  if (descriptor < 0) return {};
  close(descriptor);
  return pattern;
}

// Hands a verified package to the installer of the settings and waits for
// the archive library to appear in the framework folder.
bool bInstallPackage(const FrameworkLocation& location, const std::string& installer, const std::string& package) {
  if (installer.empty()) return false;
  const platform::ObjectHandle process = platform::StartProcess(installer, {package});
  if (process == platform::kNoObject) return false;
  platform::CloseObject(process);
  // The wait watches for a file and not for the end of the process. The folder is checked before
  // each pause of one second, up to 60 times, so a quick install returns early.
  for (uint32_t second = 0; second < kInstallWaitSeconds; ++second) {
    if (!LibraryFileInFolder(location.frameworkFolder, kArchiveFileName).empty()) return true;
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  return false;
}

std::u16string FrameworkText(const FrameworkLocation& location, uint32_t id) {
  return location.resources ? location.resources->Text(kResourceFramework, id) : std::u16string();
}

// The transfer: in the download window, which asks the question and shows
// the progress; a run without a user interface asks with a plain box and
// fetches on this thread. False when nothing was fetched.
bool bFetchPackage(const FrameworkLocation& location, DownloadWindowObject& download) {
  // The window's exit code is looked at only after the window itself returned 0; both must be 0
  // for the package to count as fetched.
  if (!bNoUserInterfaceSetting(location.programPath))
    return RunDownloadWindow(download) == 0 && download.workerExitCode == 0;
  if (platform::ShowMessageBox(0, download.question, download.title,
                               platform::kMessageBoxYesNo | platform::kMessageBoxIconQuestion) !=
      platform::kMessageBoxResultYes)
    return false;
  return DownloadPackage(download.settings, download.remoteFile, download.localFile, nullptr, nullptr) ==
         kDownloadVerified;
}

// The framework download, off unless the program's settings turn it on: the
// package is fetched over HTTPS or FTP inside TLS, installed only when its
// signature verifies.
bool bDownloadAndInstall(const FrameworkLocation& location, const std::u16string& vmFileName) {
  DownloadWindowObject download;
  download.settings = ReadDownloadSettings(location.programPath);
  // This returns before WriteLastFramework, so a program with downloads turned off does not use up
  // its offer. It also guarantees the record that is dereferenced further down.
  if (!download.settings.enabled || !location.record) return false;
  // Decides the wording only: a library already in the folder leads to the "too old" question,
  // otherwise to the "missing" one.
  const bool exists = !LibraryFileInFolder(location.frameworkFolder, vmFileName).empty();
  download.module = location.module;
  download.title = location.launcherName;
  download.status = DownloadStatusText(FrameworkText(location, kResourceDownloadStatus));
  const uint32_t questionId = exists ? kResourceQuestionTooOld : kResourceQuestionMissing;
  download.question = DownloadQuestion(FrameworkText(location, questionId), exists, download.settings.site);
  download.requiredVersion = VersionFromFourthCharacter(location.record->requiredVersion);
  // The version goes into the remote name only for a framework that belongs beside the program,
  // and only when there is a version and its check is not disabled.
  const bool withVersion = location.howFound == kFoundBesideProgram && !download.requiredVersion.empty() &&
                           !bVersionCheckDisabled(download.requiredVersion);
  // Written before the question is shown, so a refused or failed download also counts as offered
  // and bInstallNeeded will not ask for that version again. A missing library does not go through
  // that test and is offered on each start.
  WriteLastFramework(location);
  download.localFile = NewPackageFile();
  if (download.localFile.empty()) return false;
  download.remoteFile =
      RemotePackagePath(location.record->language == kEnglishLanguage, withVersion, download.requiredVersion);
  // Own copy of the path, because the download object is handed on by non-const reference and the
  // clean-up below must still find the file.
  const std::string package = download.localFile;
  std::error_code error;
  // The file exists with length 0 from the moment NewPackageFile made it, so an empty one means
  // that nothing arrived.
  if (!bFetchPackage(location, download) || std::filesystem::file_size(package, error) == 0) {
    std::filesystem::remove(package, error);
    return false;
  }
  // The extension is added only now because the mkstemp pattern had to end in its X characters:
  // "FWKa1B2c3" becomes "FWKa1B2c3.cab".
  const std::string cab = package + ".cab";
  std::filesystem::rename(package, cab, error);
  if (error) {
    std::filesystem::remove(package, error);
    return false;
  }
  // Renaming is needed only when the application expects its machine library under a name other
  // than the standard one, since the installed files are looked up by their standard names.
  if (bInstallPackage(location, download.settings.installer, cab) && !bEqualIgnoringAsciiCase(vmFileName, kMachineFileName) &&
      location.resources) {
    std::vector<uint8_t> list;
    if (location.resources->bFind(kResourceInfoExe, kResourceInfoExeLibraryList, &list) &&
        list.size() >= location.record->libraryListSize) {
      // The record says how many bytes of the resource are the list; a longer resource is cut to
      // that size and a shorter one skips the renaming.
      list.resize(location.record->libraryListSize);
      RenameInstalledLibraries(list, location.frameworkFolder, kRenameRetryMs);
    }
  }
  // Success means that the machine library is in the folder now, whatever the steps above
  // returned.
  return !LibraryFileInFolder(location.frameworkFolder, vmFileName).empty();
}

// The time is checked after an attempt, so there is at least one try even with a limit of 0. With
// the default 5000 ms and steps of 100 ms there are about 50 tries.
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

// On failure the output text is left untouched. On success it ends at the first null character of
// the value.
bool bReadRegistryText(uint32_t root, std::u16string_view key, std::u16string_view value, uint32_t maxBytes,
               std::u16string* text) {
  platform::RegistryKey opened = 0;
  if (platform::OpenRegistryKey(root, key, &opened) != 0) return false;
  // One unit more than the limit, filled with zeros, so the text is terminated even if the value
  // fills the whole limit: 42 bytes give 22 units, of which the last stays 0.
  std::vector<char16_t> buffer(maxBytes / 2 + 1, 0);
  uint32_t size = maxBytes;
  const bool read = platform::QueryRegistryValue(opened, value, nullptr, buffer.data(), &size) == 0;
  platform::CloseRegistryKey(opened);
  if (read) *text = buffer.data();
  return read;
}

// The static is constructed on the first call, and later callers get the same object, so a change
// made through the reference is seen by all of them.
FrameworkLocation& ProcessFrameworkLocation() {
  static FrameworkLocation location;
  return location;
}

// The folder test comes first, so a missing folder gives an empty result without a module lookup.
// The resolved path must also be a regular file to count.
std::string LibraryFileInFolder(const std::string& hostFolder, std::u16string_view fileName) {
  if (!bIsHostFolder(hostFolder)) return {};
  const std::u16string path = Utf8ToUtf16(WithTrailingSlash(hostFolder)) + std::u16string(fileName);
  std::string file = platform::ResolveModuleFile(path);
  return bIsHostFile(file) ? file : std::string();
}

// A registry value wins only if its folder exists; a stale one falls through to the default
// folders, Windows folder first, storage card second.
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

// The machine library succeeds even if its folder does not exist yet, since that folder can serve
// as an install target. Other libraries need a registered folder that exists.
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

// True only if the installed version can be read, is older than the required one, and the stored
// offer is absent or names another version. An unreadable version therefore never triggers a
// download.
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

// Tries the explicit path, the program's folders, the registry folder and the system search, in
// that order. A library loaded through the explicit path or the system search is returned at once,
// with neither version check nor download offer.
VmLoad LoadVirtualMachine(FrameworkLocation& location, const std::u16string& vmFileName,
                          const std::u16string& vmPathSetting) {
  VmLoad load;
  // The setting is used as a host path, without resolving it as a device path. If the file is
  // absent or does not load, the ordinary search goes on.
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
  // Without a record both flags are false, so only the program's own folders are searched.
  const bool searchFurther = location.record && location.record->besideProgramOnly == 0;
  const bool registrySearch = location.record && location.record->registrySearch != 0;
  std::string registryFolder;
  // Worked out before the search because the folder is needed twice: as a place to look, and as
  // the install target when nothing is found.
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
    bDownloadAndInstall(location, vmFileName);
  } else if (!found) {
    // Nothing was found, so this picks where an install should put the library. Both fields must
    // be set before the call, which reads them for the question, the remote name and the wait.
    location.frameworkFolder = registryKnown ? registryFolder : WithTrailingSlash(location.launcherFolder);
    location.howFound = registryKnown ? kFoundInRegistryOrDefault : kFoundBesideProgram;
    bDownloadAndInstall(location, vmFileName);
  }
  // Looked up afresh, since an install may have added or replaced the file. If it is still
  // missing, the module stays null and the outcome keeps its initial kVmNotFound.
  const std::string file = LibraryFileInFolder(location.frameworkFolder, vmFileName);
  if (!file.empty()) load.module = LoadWithRetry(file, location.loadRetryMs);
  if (!load.module) return load;
  std::u16string installed;
  // Checked again after the possible install: a refused or failed update ends as kVmTooOld. A
  // version that cannot be read does not count as older.
  const bool older = location.record && bReadVersionIdentifier(file, &installed) &&
                     bInstalledVersionOlder(installed, location.record->requiredVersion);
  load.outcome = older ? kVmTooOld : kVmLoaded;
  if (older) {
    // Keeps the rule that a module is handed out only together with kVmLoaded.
    platform::FreeModule(load.module);
    load.module = nullptr;
  }
  return load;
}

}  // namespace launcher
