// Feeds arbitrary text to the device-path mapper: whatever it accepts must
// land inside the device root, with no "." or ".." left in the host path.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/DevicePaths.h"

namespace {

const std::string& Root() {
  static const std::string root = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "kp-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::filesystem::create_directories(pattern + "/Sub/Deeper");
    platform::SetDeviceRoot(pattern);
    return pattern;
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& root = Root();
  std::u16string path(size / 2, u'\0');
  for (size_t i = 0; i < path.size(); ++i) path[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  // An odd first byte selects a relative start below the root.
  platform::SetCurrentDeviceFolder(size % 2 ? u"\\Sub\\Deeper" : u"\\");

  platform::HostPath host;
  if (!platform::ResolveDevicePath(path, &host)) return 0;
  if (host.path != root && host.path.compare(0, root.size() + 1, root + "/") != 0) std::abort();
  for (const auto& part : std::filesystem::path(host.path.substr(root.size()))) {
    if (part == "." || part == "..") std::abort();
  }
  std::u16string normalized;
  if (!platform::NormalizeDevicePath(path, &normalized) || platform::DevicePathFromHost(host.path).empty()) std::abort();
  return 0;
}
