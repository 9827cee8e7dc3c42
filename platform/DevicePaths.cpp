/*
 * Translates between device paths and host paths under one root folder. A path is first split into
 * a list of checked names, seeded with the current folder when relative; that list is then either
 * joined into a normalized device path or walked name by name against the host. The root setting
 * and the current folder are shared by the whole process under one mutex, which is not recursive,
 * so functions that take it must not be called while it is held.
 */
#include "platform/DevicePaths.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/DeviceNames.h"
#include "platform/FileSystemCalls.h"
#include "platform/HostText.h"
#include "platform/LastError.h"

namespace platform {

namespace {

std::mutex gMutex;
std::string gRootSetting;
std::u16string gCurrentFolder = u"\\";

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsInvalidNameChar(char16_t c) {
  return c < 32 || std::u16string_view(u"<>:\"|?*").find(c) != std::u16string_view::npos;
}

std::string ConfiguredRoot() {
  std::string root;
  {
    std::lock_guard lock(gMutex);
    root = gRootSetting;
  }
  if (root.empty()) {
    const char* env = std::getenv("KP_DEVICE_ROOT");
    if (env && *env) root = env;
  }
  if (root.empty()) {
    const char* home = std::getenv("HOME");
    root = std::string(home && *home ? home : "/tmp") + "/.kelscript-device";
  }
  std::error_code error;
  std::string normal = std::filesystem::absolute(root, error).lexically_normal().string();
  if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

bool IsUnder(const std::string& path, const std::string& folder) {
  if (path == folder) return true;
  // The slash in the prefix keeps "/data/root2" from counting as inside "/data/root".
  std::string prefix = folder == "/" ? folder : folder + "/";
  return path.compare(0, prefix.size(), prefix) == 0;
}

// Appends the names of `path` to `names`, resolving "." and ".." lexically.
bool AppendNames(std::u16string_view path, std::vector<std::u16string>& names) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    std::u16string_view name = path.substr(start, end - start);
    if (name == u"..") {
      if (names.empty()) {
        SetLastError(kErrorBadPathName);
        return false;
      }
      names.pop_back();
    } else if (!name.empty() && name != u".") {
      // Checked before the name is stored, so "a?\.." fails even though ".." would drop that name
      // again.
      for (char16_t c : name) {
        if (IsInvalidNameChar(c)) {
          SetLastError(kErrorInvalidName);
          return false;
        }
      }
      names.emplace_back(name);
    }
    start = end + 1;
  }
  return true;
}

bool SplitDevicePath(std::u16string_view path, std::vector<std::u16string>& names) {
  if (path.empty()) {
    SetLastError(kErrorPathNotFound);
    return false;
  }
  // Seeding with the current folder lets "..\x" climb from it: in "\A\B" it gives "\A\x".
  if (!IsSeparator(path[0]) && !AppendNames(CurrentDeviceFolder(), names)) return false;
  return AppendNames(path, names);
}

bool LookUp(const std::string& path, int flags, struct statx* info) {
  return CurrentFileSystemCalls().stat(AT_FDCWD, path.c_str(), flags, info) == 0;
}

// The host name of `name` in `folder`: an existing entry matching without
// regard to case, else the name as given (`found` false).
std::string HostEntryName(const std::string& folder, std::u16string_view name, bool& found) {
  std::string hostName = ToHostText(name);
  struct statx info;
  // The exact spelling is tried first, which spares the folder scan. Links are not followed, so a
  // dangling link still counts as found.
  found = LookUp(folder + "/" + hostName, AT_SYMLINK_NOFOLLOW, &info);
  if (found) return hostName;
  const FileSystemCalls& calls = CurrentFileSystemCalls();
  DIR* dir = calls.opendir(folder.c_str());
  if (!dir) return hostName;
  while (struct dirent* entry = calls.readdir(dir)) {
    std::string_view entryName = entry->d_name;
    // If several entries differ just by case, the first one readdir returns is taken.
    if (entryName != "." && entryName != ".." && DeviceNamesEqual(FromHostText(entryName), name)) {
      hostName = entryName;
      found = true;
      break;
    }
  }
  calls.closedir(dir);
  return hostName;
}

}  // namespace

std::string DeviceRoot() {
  std::string root = ConfiguredRoot();
  std::error_code error;
  std::filesystem::create_directories(root, error);
  return root;
}

void SetDeviceRoot(const std::string& hostFolder) {
  std::lock_guard lock(gMutex);
  gRootSetting = hostFolder;
}

std::u16string CurrentDeviceFolder() {
  std::lock_guard lock(gMutex);
  return gCurrentFolder;
}

bool SetCurrentDeviceFolder(std::u16string_view devicePath) {
  std::u16string normalized;
  HostPath host;
  // Resolving the normalized form keeps both steps on the same absolute path even if another
  // thread changes the current folder in between.
  if (!NormalizeDevicePath(devicePath, &normalized) || !ResolveDevicePath(normalized, &host)) return false;
  struct statx info;
  if (!LookUp(host.path, 0, &info) || !S_ISDIR(info.stx_mode)) {
    SetLastError(kErrorPathNotFound);
    return false;
  }
  // Locked this late because resolving takes gMutex itself, through CurrentDeviceFolder and
  // ConfiguredRoot; holding it earlier would deadlock.
  std::lock_guard lock(gMutex);
  gCurrentFolder = normalized;
  return true;
}

bool NormalizeDevicePath(std::u16string_view devicePath, std::u16string* normalized) {
  std::vector<std::u16string> names;
  if (!SplitDevicePath(devicePath, names)) return false;
  normalized->clear();
  for (const std::u16string& name : names) normalized->append(u"\\").append(name);
  if (normalized->empty()) *normalized = u"\\";
  return true;
}

bool ResolveDevicePath(std::u16string_view devicePath, HostPath* result) {
  std::vector<std::u16string> names;
  if (!SplitDevicePath(devicePath, names)) return false;
  // Testing the first name is enough, since the registry folder sits directly in the root; a
  // deeper folder of that name is ordinary.
  if (!names.empty() && DeviceNamesEqual(names[0], FromHostText(kRegistryFolderName))) {
    SetLastError(kErrorAccessDenied);
    return false;
  }
  const std::string root = DeviceRoot();
  // realpath returns link targets with their links resolved, so they have to be compared with the
  // root resolved the same way.
  const std::string realRoot = RealPath(root);
  std::string path = root;
  bool exists = true;
  bool parentExists = true;
  for (const std::u16string& name : names) {
    // Takes over the previous round's result: for "\A\B\c" with B missing, B ends with
    // parentExists true and exists false, and c with both false.
    parentExists = exists;
    std::string hostName = exists ? HostEntryName(path, name, exists) : ToHostText(name);
    path += "/" + hostName;
    struct statx info;
    if (exists && LookUp(path, AT_SYMLINK_NOFOLLOW, &info) && S_ISLNK(info.stx_mode)) {
      std::string target = RealPath(path);
      // A target that cannot be resolved, as with a dangling link, is refused like one that leads
      // outside the root or into the registry.
      if (target.empty() || !IsUnder(target, realRoot) || IsUnder(target, realRoot + "/" + kRegistryFolderName)) {
        SetLastError(kErrorAccessDenied);
        return false;
      }
    }
    // Only a folder can hold the names that follow.
    if (exists && &name != &names.back()) exists = LookUp(path, 0, &info) && S_ISDIR(info.stx_mode);
  }
  result->path = path;
  result->exists = exists;
  result->parentExists = parentExists;
  return true;
}

bool GetLongDevicePath(std::u16string_view devicePath, std::u16string* longPath) {
  HostPath host;
  if (!ResolveDevicePath(devicePath, &host)) return false;
  std::u16string path = DevicePathFromHost(host.path);
  if (path.empty()) return false;
  *longPath = std::move(path);
  return true;
}

std::u16string DevicePathFromHost(const std::string& hostPath) {
  std::error_code error;
  std::string normal = std::filesystem::absolute(hostPath, error).lexically_normal().string();
  if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  std::string root = ConfiguredRoot();
  if (!IsUnder(normal, root)) {
    // When the root itself is reached through a link, the host path may be spelt with the root's
    // real location instead.
    std::string realRoot = RealPath(root);
    if (realRoot.empty() || !IsUnder(normal, realRoot)) {
      SetLastError(kErrorBadPathName);
      return {};
    }
    root = realRoot;
  }
  // Keeps the leading slash: with root "/srv/dev", "/srv/dev/Data/x" leaves "/Data/x", which
  // becomes "\Data\x"; the root itself leaves nothing and becomes "\".
  std::string rest = normal.substr(root == "/" ? 0 : root.size());
  for (char& c : rest) {
    if (c == '/') c = '\\';
  }
  return rest.empty() ? std::u16string(u"\\") : FromHostText(rest);
}

}  // namespace platform
