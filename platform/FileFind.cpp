/*
 * Lists a folder once, in FindFirstFile, and then hands out the stored entries one per call. The
 * listing is a snapshot kept in a handle table until CloseFind, so later changes in the folder do
 * not show. FindNextFile does not read the folder again; it looks the handle up and takes the next
 * entry under that search's own mutex.
 */
#include "platform/FileFind.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/DeviceNames.h"
#include "platform/DevicePaths.h"
#include "platform/FileMetadata.h"
#include "platform/FileSystemCalls.h"
#include "platform/HandleTable.h"
#include "platform/HostText.h"
#include "platform/LastError.h"

namespace platform {

namespace {

struct FindState {
  std::mutex mutex;
  std::vector<FindData> entries;  // in reverse order, next at the back
};

HandleTable<FindState> gFinds;

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// Unlike a path name, a pattern may hold * and ?; an empty one, as left by a path ending in a
// separator, is refused.
bool ValidPattern(std::u16string_view pattern) {
  if (pattern.empty()) return false;
  return std::none_of(pattern.begin(), pattern.end(), [](char16_t c) {
    return c < 32 || std::u16string_view(u"<>:\"|").find(c) != std::u16string_view::npos;
  });
}

// The matching entries of a host folder, sorted by name; an entry that is
// a link leading outside the root is left out.
bool ListMatches(std::u16string_view deviceFolder, const std::string& hostFolder, std::u16string_view pattern,
                 std::vector<FindData>& matches) {
  const FileSystemCalls& calls = CurrentFileSystemCalls();
  DIR* dir = calls.opendir(hostFolder.c_str());
  if (!dir) return SetLastErrorFromErrno(errno), false;
  bool atRoot = deviceFolder == u"\\";
  while (struct dirent* entry = calls.readdir(dir)) {
    std::string_view hostName = entry->d_name;
    // The registry folder is hidden in the root alone, matching what ResolveDevicePath refuses.
    if (hostName == "." || hostName == ".." || (atRoot && hostName == kRegistryFolderName)) continue;
    std::u16string name = FromHostText(hostName);
    if (!MatchesDevicePattern(name, pattern)) continue;
    std::string hostPath = hostFolder + "/" + std::string(hostName);
    HostPath checked;
    EntryInfo info;
    // The resolved path is not used, just the refusal of links; other entry types skip that extra
    // walk.
    if (entry->d_type == DT_LNK &&
        !ResolveDevicePath(std::u16string(deviceFolder) + (atRoot ? u"" : u"\\") + name, &checked)) {
      continue;
    }
    // An entry that cannot be queried, for instance one deleted since readdir, is left out without
    // failing the listing.
    if (!QueryEntryInfo(hostPath, &info)) continue;
    matches.push_back({info.attributes, info.creationTime, info.lastAccessTime, info.lastWriteTime, info.size,
                       std::move(name)});
  }
  calls.closedir(dir);
  // Descending order puts the smallest name at the back for pop_back. Names compare by UTF-16
  // unit, so "B" comes out before "a".
  std::sort(matches.begin(), matches.end(), [](const FindData& a, const FindData& b) { return a.name > b.name; });
  return true;
}

bool TakeNext(FindState& state, FindData* data) {
  std::lock_guard lock(state.mutex);
  if (state.entries.empty()) {
    SetLastError(kErrorNoMoreFiles);
    return false;
  }
  *data = std::move(state.entries.back());
  state.entries.pop_back();
  return true;
}

}  // namespace

FindHandle FindFirstFile(std::u16string_view pattern, FindData* data) noexcept {
  try {
    // Splits after the last separator: "\Data\*.fic" gives cut 6, folder "\Data\" and pattern
    // "*.fic"; without a separator cut is 0.
    size_t cut = pattern.size();
    while (cut > 0 && !IsSeparator(pattern[cut - 1])) --cut;
    std::u16string_view namePattern = pattern.substr(cut);
    if (!ValidPattern(namePattern)) return SetLastError(kErrorInvalidName), kInvalidFindHandle;
    std::u16string folder;
    std::u16string folderPath = cut == 0 ? CurrentDeviceFolder() : std::u16string(pattern.substr(0, cut));
    HostPath host;
    if (!NormalizeDevicePath(folderPath, &folder) ||
        !ResolveDevicePath(folder, &host)) {
      return kInvalidFindHandle;
    }
    auto state = std::make_shared<FindState>();
    if (!host.exists) return SetLastError(kErrorPathNotFound), kInvalidFindHandle;
    if (!ListMatches(folder, host.path, namePattern, state->entries)) return kInvalidFindHandle;
    if (state->entries.empty()) return SetLastError(kErrorFileNotFound), kInvalidFindHandle;
    TakeNext(*state, data);
    return gFinds.Add(std::move(state));
  } catch (...) {
    SetLastError(kErrorNotEnoughMemory);
    return kInvalidFindHandle;
  }
}

bool FindNextFile(FindHandle find, FindData* data) noexcept {
  try {
    // The shared pointer keeps the search alive through this call even if another thread closes
    // the handle meanwhile.
    std::shared_ptr<FindState> state = gFinds.Find(find);
    return state && TakeNext(*state, data);
  } catch (...) {
    SetLastError(kErrorNotEnoughMemory);
    return false;
  }
}

bool CloseFind(FindHandle find) noexcept { return gFinds.Remove(find) != nullptr; }

}  // namespace platform
