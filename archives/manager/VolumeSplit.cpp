#include "archives/manager/VolumeSplit.h"

#include <filesystem>

#include "archives/component/ArchiveMessages.h"
#include "archives/objects/Archive.h"
#include "common/errors/CXError.h"
#include "platform/DevicePaths.h"

namespace archives {

namespace {

constexpr uint64_t kFourGiB = 1ull << 32;
constexpr uint32_t kMessageNoRoom = 420124;

bool bHasExtension(const std::u16string& path) { return PathWithoutExtension(path).size() != path.size(); }

bool bIsNetworkPath(const std::u16string& path) { return path.size() >= 2 && path[0] == u'\\' && path[1] == u'\\'; }

}  // namespace

bool bGetDiskFreeSpace(const std::u16string& path, uint64_t* size) {
  *size = 0;
  platform::HostPath host;
  if (!platform::ResolveDevicePath(path, &host)) return false;
  // The nearest folder that exists (the volumes' folder is made later).
  std::filesystem::path folder = std::filesystem::path(host.path).parent_path();
  std::error_code error;
  while (!folder.empty() && !std::filesystem::is_directory(folder, error) && folder != folder.parent_path())
    folder = folder.parent_path();
  const std::filesystem::space_info space = std::filesystem::space(folder, error);
  if (error) return false;
  *size = uint64_t(space.available);
  return true;
}

int32_t nSplit(CArchiveBase& archive, CXError* error, const std::u16string& promptText, const std::u16string& wanted,
               uint64_t volumeSize, DiskPromptFn prompt, uintptr_t callbackValue, bool closeFlag, uint64_t reserve) {
  if (volumeSize >= kFourGiB) return kArchiveTooLarge;
  if (wanted.empty()) return kSplitEmptyTarget;
  std::u16string target = wanted;
  if (archive.nGetKind() == kKindZip && !bHasExtension(target)) target += u".ZIP";
  uint32_t count = 0;
  const int32_t counted = archive.nGetVolumeCount(volumeSize, &count, reserve);
  if (counted != kArchiveOk) return counted;
  if (count == 0) return kArchiveOk;
  int32_t result = kArchiveOk;
  for (uint32_t v = count; v-- > 0;) {
    uint64_t room = 0;
    while (!bIsNetworkPath(target) && (bGetDiskFreeSpace(target, &room), room < volumeSize)) {
      if (error) error->SetError(ArchiveModuleInfo(), kMessageNoRoom, target.c_str(), uint32_t(volumeSize / 1024));
      VolumePromptInfo info{v + 2, promptText, u"", callbackValue};
      if (!prompt || prompt(error, &info) == 0) return kSplitDiskRefused;
    }
    result = closeFlag ? archive.nWriteVolumeAndDelete(target, volumeSize, v, reserve)
                       : archive.nWriteVolume(target, volumeSize, v, reserve);
  }
  return result;
}

int32_t nMerge(CArchiveBase& archive, const std::u16string& target, DiskPromptFn prompt, uintptr_t callbackValue) {
  return archive.nJoinVolumes(target, prompt, callbackValue);
}

}  // namespace archives
