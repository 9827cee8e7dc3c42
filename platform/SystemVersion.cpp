/*
 * Reads a version of up to three numbers from KP_SYSTEM_VERSION, or from the kernel release when
 * that is unset or empty.
 */
#include "platform/SystemVersion.h"

#include <sys/utsname.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// "6.1.0-13-amd64" gives 6, 1, 0; the text must begin with a number.
bool bParseVersion(const char* text, SystemVersionInfo* out) {
  const char* const end = text + std::strlen(text);
  SystemVersionInfo version;
  uint32_t* parts[] = {&version.major, &version.minor, &version.build};
  const char* p = text;
  for (size_t i = 0; i < 3; ++i) {
    const auto [next, error] = std::from_chars(p, end, *parts[i]);
    // Only the first number is required: "5.x" gives 5, 0, 0.
    if (error != std::errc()) {
      if (i == 0) return false;
      break;
    }
    p = next;
    if (p == end || *p != '.') break;
    ++p;
  }
  *out = version;
  return true;
}

}  // namespace

bool GetVersionExW(SystemVersionInfo* out) {
  if (!out) return false;
  // A non-empty setting decides alone; the host is not asked even if it does not parse.
  if (const char* setting = std::getenv("KP_SYSTEM_VERSION"); setting && *setting)
    return bParseVersion(setting, out);
  utsname host{};
  return uname(&host) == 0 && bParseVersion(host.release, out);
}

}  // namespace platform
