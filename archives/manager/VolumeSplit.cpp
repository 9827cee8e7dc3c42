/*
 * Splits an archive into volumes and joins volumes back, leaving the work on the archive data to
 * the CArchiveBase object it is given. A split gathers its arguments in one request, settles the
 * target name and then writes the volumes straight there, or under a temporary name when the
 * target is the archive's own file. Joining onto the own file takes two calls: nJoinBesideOwnFile
 * while the archive is open, then nReplaceVolumes, once it is closed, with the names the first
 * call left in SOwnFileMerge.
 */
#include "archives/manager/VolumeSplit.h"

#include <cstdio>
#include <filesystem>

#include "archives/component/ArchiveMessages.h"
#include "archives/objects/Archive.h"
#include "common/errors/CXError.h"
#include "platform/DevicePaths.h"
#include "platform/Files.h"

namespace archives {

namespace {

constexpr uint64_t kFourGiB = 1ull << 32;
constexpr uint32_t kMessageNoRoom = 420124;
constexpr size_t kMaxTargetLength = 260;

// PathWithoutExtension cuts only at a dot in the last path part, so a shorter result means an
// extension. "C:\a.b\data" has none, because its dot stands before the last backslash.
bool bHasExtension(const std::u16string& path) { return PathWithoutExtension(path).size() != path.size(); }

bool bIsNetworkPath(const std::u16string& path) { return path.size() >= 2 && path[0] == u'\\' && path[1] == u'\\'; }

// The extension of volume 0 without its dot: "ZIP".
std::u16string TemporaryPrefix(CArchiveBase& archive) {
  const std::u16string extension = archive.pszVolumeExtension(0);
  return extension.empty() || extension[0] != u'.' ? extension : extension.substr(1);
}

// A name with the extension that no file bears yet, in the folder of
// `beside`.
bool bFreeTemporaryName(const std::u16string& beside, const std::u16string& prefix, const std::u16string& extension,
                        std::u16string* name) {
  const size_t slash = beside.find_last_of(u'\\');
  const std::u16string folder = slash == std::u16string::npos ? std::u16string() : beside.substr(0, slash + 1);
  for (uint32_t n = 0; n < 0x10000; ++n) {
    char number[8];
    // n stays below 0x10000, so the text is exactly four digits, "0000" to "FFFF"; the copy from
    // number to number + 4 relies on that.
    std::snprintf(number, sizeof number, "%04X", n);
    *name = folder + prefix + std::u16string(number, number + 4) + extension;
    if (platform::GetFileAttributes(*name) == platform::kInvalidFileAttributes) return true;
  }
  return false;
}


// What a split writes and where.
struct SVolumeRequest {
  CArchiveBase& archive;
  CXError* error;
  const std::u16string& promptText;
  std::u16string target;
  uint64_t volumeSize;
  DiskPromptFn prompt;
  uintptr_t callbackValue;
  bool closeFlag;
  uint64_t reserve;
};

// Writes the volumes from the last one down to volume 0, each once its
// target has room; answers the result of volume 0.
int32_t nWriteVolumes(const SVolumeRequest& r, uint32_t* count) {
  const int32_t counted = r.archive.nGetVolumeCount(r.volumeSize, count, r.reserve);
  if (counted != kArchiveOk) return counted;
  int32_t result = kArchiveOk;
  for (uint32_t v = *count; v-- > 0;) {
    uint64_t room = 0;
    // The comma drops the answer of bGetDiskFreeSpace: a failed call leaves room at 0, which sends
    // any volume size above 0 to the prompt. Room is measured again after each prompt, since the
    // disk may have been changed. Network paths are not measured.
    while (!bIsNetworkPath(r.target) && (bGetDiskFreeSpace(r.target, &room), room < r.volumeSize)) {
      // The message takes the size in KiB: 1433600 bytes are given as 1400.
      if (r.error)
        r.error->SetError(ArchiveModuleInfo(), kMessageNoRoom, r.target.c_str(), uint32_t(r.volumeSize / 1024));
      VolumePromptInfo info{v + 2, r.promptText, u"", r.callbackValue};
      if (!r.prompt || r.prompt(r.error, &info) == 0) return kSplitDiskRefused;
    }
    result = r.closeFlag ? r.archive.nWriteVolumeAndDelete(r.target, r.volumeSize, v, r.reserve)
                         : r.archive.nWriteVolume(r.target, r.volumeSize, v, r.reserve);
  }
  return result;
}

// A split onto the archive's own file: the volumes are written under a
// temporary name beside it, the archive file going after the last, then
// they take the target's base name.
int32_t nSplitInPlace(const SVolumeRequest& request) {
  if (request.archive.bIsReadOnly()) return kArchiveFileFailed;
  // The copy refers to the same archive and prompt text, while the request keeps the caller's
  // target, which the moves below still need.
  SVolumeRequest temporary = request;
  temporary.closeFlag = true;
  if (request.target.size() > kMaxTargetLength ||
      !bFreeTemporaryName(request.target, u"KVZ", request.archive.pszVolumeExtension(0), &temporary.target))
    return kSplitNoTemporaryName;
  uint32_t count = 0;
  const int32_t written = nWriteVolumes(temporary, &count);
  if (written != kArchiveOk || count == 0) return written;
  // Both names lose their extension so that each volume can put on its own. With the target
  // "C:\a\DATA.ZIP" and the temporary "C:\a\KVZ0000.ZIP", volume 1 moves from "C:\a\KVZ0000.Z01"
  // to "C:\a\DATA.Z01".
  const std::u16string from = PathWithoutExtension(temporary.target), to = PathWithoutExtension(request.target);
  bool moved = true;
  for (uint32_t v = 0; moved && v < count; ++v) {
    const std::u16string extension = request.archive.pszVolumeExtension(v);
    moved = platform::MoveFile(from + extension, to + extension);
  }
  return !moved && request.closeFlag ? kArchiveFileFailed : kArchiveOk;
}
}  // namespace

bool bGetDiskFreeSpace(const std::u16string& path, uint64_t* size) {
  *size = 0;
  platform::HostPath host;
  if (!platform::ResolveDevicePath(path, &host)) return false;
  // The nearest folder that exists (the volumes' folder is made later).
  std::filesystem::path folder = std::filesystem::path(host.path).parent_path();
  std::error_code error;
  // A root is its own parent, so the last test ends the climb there.
  while (!folder.empty() && !std::filesystem::is_directory(folder, error) && folder != folder.parent_path())
    folder = folder.parent_path();
  // A successful call clears the error code, so what is_directory left in it on the way up does
  // not count here.
  const std::filesystem::space_info space = std::filesystem::space(folder, error);
  if (error) return false;
  *size = uint64_t(space.available);
  return true;
}

int32_t nSplit(CArchiveBase& archive, CXError* error, const std::u16string& promptText, const std::u16string& wanted,
               uint64_t volumeSize, DiskPromptFn prompt, uintptr_t callbackValue, bool closeFlag, uint64_t reserve) {
  if (volumeSize >= kFourGiB) return kArchiveTooLarge;
  if (wanted.empty()) return kSplitEmptyTarget;
  SVolumeRequest request{archive, error, promptText, wanted, volumeSize, prompt, callbackValue, closeFlag, reserve};
  // The extension is added before the own-file test, so that "C:\data" is recognised as the open
  // archive "C:\data.zip"; that comparison ignores case.
  if (archive.nGetKind() == kKindZip && !bHasExtension(request.target)) request.target += u".ZIP";
  if (archive.bIsOwnFile(request.target)) return nSplitInPlace(request);
  uint32_t count = 0;
  return nWriteVolumes(request, &count);
}

int32_t nMerge(CArchiveBase& archive, const std::u16string& target, DiskPromptFn prompt, uintptr_t callbackValue) {
  return archive.nJoinVolumes(target, prompt, callbackValue);
}

int32_t nJoinBesideOwnFile(CArchiveBase& archive, const std::u16string& target, DiskPromptFn prompt,
                           uintptr_t callbackValue, SOwnFileMerge* merge) {
  if (archive.bIsReadOnly()) return kArchiveReadOnly;
  const std::u16string base = PathWithoutExtension(target);
  merge->volumes.clear();
  // Starts at 1 because volume 0 is the target itself. Three disks give the names ending in ".Z01"
  // and ".Z02". They are collected now, as nReplaceVolumes has no archive to ask.
  for (uint32_t i = 1; i < archive.nGetDiskCount(); ++i) merge->volumes.push_back(base + archive.pszVolumeExtension(i));
  if (!bFreeTemporaryName(target, TemporaryPrefix(archive), u".tmp", &merge->joined)) return kSplitNoTemporaryName;
  const int32_t joined = archive.nJoinVolumes(merge->joined, prompt, callbackValue);
  // A failed join may leave a partial file, which nothing would use later.
  if (joined != kArchiveOk) platform::DeleteFile(merge->joined);
  return joined;
}

int32_t nReplaceVolumes(const SOwnFileMerge& merge, const std::u16string& target) {
  // The target goes first: if it cannot be deleted, the numbered volumes and the joined file are
  // all still there.
  if (!platform::DeleteFile(target)) return kArchiveFileFailed;
  for (const std::u16string& volume : merge.volumes) platform::DeleteFile(volume);
  return platform::MoveFile(merge.joined, target) ? kArchiveOk : kArchiveFileFailed;
}

}  // namespace archives
