#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Export.h"

namespace platform {

// One entry of a folder listing; times as in platform/Files.h.
struct FindData {
  uint32_t attributes = 0;
  uint64_t creationTime = 0;
  uint64_t lastAccessTime = 0;
  uint64_t lastWriteTime = 0;
  uint64_t size = 0;
  std::u16string name;
};

using FindHandle = uint32_t;
inline constexpr FindHandle kInvalidFindHandle = 0xFFFFFFFFu;

// Lists the entries of a folder whose names match the last name of the
// pattern ("\Data\*.fic"; wildcards `*` and `?`, no regard to case), sorted
// by name, without "." and "..". Errors: 2 nothing matches, 3 the folder is
// missing, 123 invalid characters; FindNextFile fails with 18 at the end.
KP_PLATFORM_API FindHandle FindFirstFile(std::u16string_view pattern, FindData* data) noexcept;
KP_PLATFORM_API bool FindNextFile(FindHandle find, FindData* data) noexcept;
KP_PLATFORM_API bool CloseFind(FindHandle find) noexcept;

}  // namespace platform
