#pragma once
// The version of the system that programs run on, as a device reports it.
// The host's release numbers stand for it; a deployment (or a test) that
// stands in for another device sets KP_SYSTEM_VERSION to "major.minor.build".
#include <cstdint>

#include "platform/Export.h"

namespace platform {

struct SystemVersionInfo {
  uint32_t major = 0;
  uint32_t minor = 0;
  uint32_t build = 0;
};

// False when no version can be read (neither the setting nor the host gives
// a leading number); *out is then left as it was.
KP_PLATFORM_API bool GetVersionExW(SystemVersionInfo* out);

}  // namespace platform
