#pragma once
#include <string_view>

#include "platform/Export.h"

namespace platform {

// Creates one folder; 183 when the name exists, 3 when its folder is missing.
KP_PLATFORM_API bool CreateDirectory(std::u16string_view devicePath) noexcept;
// Removes an empty folder; 145 not empty, 267 not a folder, 5 the root.
KP_PLATFORM_API bool RemoveDirectory(std::u16string_view devicePath) noexcept;

}  // namespace platform
