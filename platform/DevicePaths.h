#pragma once
#include <string>
#include <string_view>

#include "platform/Export.h"

namespace platform {

// Applications see device paths ("\Program Files\App\data.fic": backslashes,
// forward slashes accepted, no drive letters). They live in a device root
// folder on the host: the setting given by SetDeviceRoot, else the
// environment variable KP_DEVICE_ROOT, else $HOME/.kelscript-device. The root
// is created on demand.
KP_PLATFORM_API std::string DeviceRoot();
// An empty folder returns to the environment variable or the default.
KP_PLATFORM_API void SetDeviceRoot(const std::string& hostFolder);

// Host folder of the root that holds the registry; device paths cannot reach it.
inline constexpr char kRegistryFolderName[] = ".registry";

// Relative device paths resolve against the current device folder ("\" at
// start). Errors: 3 when the folder does not exist, plus those of
// NormalizeDevicePath.
KP_PLATFORM_API std::u16string CurrentDeviceFolder();
KP_PLATFORM_API bool SetCurrentDeviceFolder(std::u16string_view devicePath);

// The absolute form of a device path: "\" separators, no empty, "." or ".."
// names, no trailing separator ("\" for the root). Errors: 3 empty path,
// 123 a name with < > : " | ? * or a control character, 161 ".." above the root.
KP_PLATFORM_API bool NormalizeDevicePath(std::u16string_view devicePath, std::u16string* normalized);

// Where a device path lives on the host. An existing entry whose name matches
// a path name without regard to case is used; missing names are kept as given.
struct HostPath {
  std::string path;           // always inside the device root
  bool exists = false;        // the entry itself exists
  bool parentExists = false;  // its folder exists (else the path is not found)
};

// Errors: those of NormalizeDevicePath, and 5 when the path reaches the
// registry folder or goes through a symbolic link that leads outside the root.
KP_PLATFORM_API bool ResolveDevicePath(std::u16string_view devicePath, HostPath* result);

// The long form of a device path: absolute, each existing name spelt as the
// device stores it (names match without regard to case), missing names as
// given. Errors: those of ResolveDevicePath.
KP_PLATFORM_API bool GetLongDevicePath(std::u16string_view devicePath, std::u16string* longPath);

// The device path of a host path inside the root; empty with error 161 when
// the host path lies outside.
KP_PLATFORM_API std::u16string DevicePathFromHost(const std::string& hostPath);

}  // namespace platform
