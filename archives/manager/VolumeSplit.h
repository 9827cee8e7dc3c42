#pragma once
// Splitting an archive into volumes that fit the free space of their
// target, asking for another disk while they do not, and merging the
// volumes of a spanned archive back into one file.
#include <cstdint>
#include <string>
#include <vector>

#include "archives/callbacks/ArchiveCallbacks.h"

class CXError;

namespace archives {

class CArchiveBase;

inline constexpr int32_t kSplitDiskRefused = 3;
inline constexpr int32_t kSplitEmptyTarget = 1;
inline constexpr int32_t kSplitNoTemporaryName = 1;

// Writes the volumes of the archive from the last one down to volume 0
// (the ".ZIP" one); with closeFlag the archive file is deleted after the
// last. The prompt is asked (with `error` holding the message) while the
// target's volume has less room than a volume needs. Answers the result of
// volume 0. A target naming the archive's own file is split in place: the
// volumes replace the file (2 for a read-only archive, 1 without a free
// temporary name).
int32_t nSplit(CArchiveBase& archive, CXError* error, const std::u16string& promptText, const std::u16string& target,
               uint64_t volumeSize, DiskPromptFn prompt, uintptr_t callbackValue, bool closeFlag, uint64_t reserve);
// Joins the volumes into the target file.
int32_t nMerge(CArchiveBase& archive, const std::u16string& target, DiskPromptFn prompt, uintptr_t callbackValue);

// A spanned archive joined onto its own file goes through a temporary
// file beside it; once the archive is gone its volumes are replaced.
struct SOwnFileMerge {
  std::u16string joined;                // the temporary file
  std::vector<std::u16string> volumes;  // the numbered volumes to remove
};
// Joins the volumes into a temporary file beside the target (the
// archive's volume 0): 102 for a read-only archive, 1 without a free
// temporary name, or the join's code.
int32_t nJoinBesideOwnFile(CArchiveBase& archive, const std::u16string& target, DiskPromptFn prompt,
                           uintptr_t callbackValue, SOwnFileMerge* merge);
// With the archive closed: the target and the numbered volumes are
// deleted and the joined file takes the target's name (2 on failure).
int32_t nReplaceVolumes(const SOwnFileMerge& merge, const std::u16string& target);

// The space left to the caller on the volume of a device path; false (and
// 0) when it cannot be read.
bool bGetDiskFreeSpace(const std::u16string& path, uint64_t* size);

}  // namespace archives
