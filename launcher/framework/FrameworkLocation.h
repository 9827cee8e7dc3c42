#pragma once
// Finding the runtime framework: the folder that holds the machine library
// (from the program's settings, beside the program, from the registry or the
// default folders, or through the system's library search), the check of its
// version against the application's need, and the load of the machine from it.
// The framework folder is a host folder; the registry and the default folders
// name device folders, which are resolved into the device root.
#include <cstdint>
#include <string>

#include "platform/Modules.h"

namespace launcher {

struct InfoExeRecord;
class ProgramResources;

// How the framework folder was found.
enum HowFound : uint32_t {
  kFoundBesideProgram = 0,
  kFoundByPathOrSearch = 1,
  kFoundInRegistryOrDefault = 2,
};

// What the load of the machine came to.
enum VmLoadOutcome : uint32_t {
  kVmLoaded = 0,
  kVmNotFound = 1,
  kVmTooOld = 2,  // loaded, but older than the record asks for after the install was offered
};

// The registry key under which each application keeps its values.
inline constexpr char16_t kApplicationsKey[] = u"SOFTWARE\\Morvane\\Kelvara Mobile\\20.0\\APPLI";

inline constexpr uint32_t kDefaultLoadRetryMs = 5000;
inline constexpr uint32_t kLoadRetryStepMs = 100;

struct FrameworkLocation {
  std::string frameworkFolder;   // host folder, empty until found
  std::string launcherFolder;    // host folder of the program
  std::u16string launcherName;   // file name of the program without extension
  std::u16string programPath;    // device path of the program (settings file)
  const InfoExeRecord* record = nullptr;
  const ProgramResources* resources = nullptr;  // the download texts, when the program has them
  platform::ModuleHandle module = nullptr;      // the launcher's, for the download window
  HowFound howFound = kFoundBesideProgram;
  bool explicitPath = false;
  uint32_t loadRetryMs = kDefaultLoadRetryMs;
};

// The process-wide location state.
FrameworkLocation& ProcessFrameworkLocation();

// Loads the machine library; the module is null unless the outcome is kVmLoaded.
struct VmLoad {
  platform::ModuleHandle module = nullptr;
  VmLoadOutcome outcome = kVmNotFound;
};
VmLoad LoadVirtualMachine(FrameworkLocation& location, const std::u16string& vmFileName,
                          const std::u16string& vmPathSetting);

// The framework folder of the registry's "CHEMIN" value or of the default
// device folders, as a host folder with a trailing "/".
std::string FrameworkFolderOfRegistry();
// The folder of a library: the framework folder for the machine library, else
// the "CHEMIN" value of the key named after the file; false when unknown.
bool bFolderOfLibrary(std::u16string_view fileName, std::string* hostFolder);
// Whether the installed machine is older than the record asks for and the
// download of that version was not offered before ("LAST_FRAMEWORK").
bool bInstallNeeded(const FrameworkLocation& location, const std::u16string& vmFileName);

// A text value of a registry key, read with a buffer of `maxBytes` bytes;
// false when the key or the value does not read.
bool bReadRegistryText(uint32_t root, std::u16string_view key, std::u16string_view value, uint32_t maxBytes,
                       std::u16string* text);

// The host file of a library name in a host folder ("kp200vm.dll" matches
// "kp200vm.so" ignoring case); empty when the folder holds none.
std::string LibraryFileInFolder(const std::string& hostFolder, std::u16string_view fileName);

}  // namespace launcher
