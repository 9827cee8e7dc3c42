#pragma once
// What the tests of files opened by name share: a file of the analysis with
// one 4-byte integer item, "Size", and a folder of the test's own beside
// the test program, reached through the device root.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/text/Utf8.h"
#include "platform/DevicePaths.h"
#include "tools/fixturekit/AnalysisWriter.h"

// The physical name is held by the caller.
inline fixture::AnalysisFile SizeFile(const char16_t* name, const std::u16string& physical) {
  fixture::AnalysisFile file;
  file.name = name;
  file.physicalName = physical.c_str();
  fixture::AnalysisItem size;
  size.name = u"Size";
  size.type = 5;
  size.size = 4;
  file.items = {size};
  return file;
}

struct DeviceFolder {
  std::string host;      // the folder on the host
  std::u16string name;   // its name, as a physical name's folder
  std::u16string device; // its device path, ending with a backslash

  explicit DeviceFolder(const std::string& prefix) {
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    platform::SetDeviceRoot(program.parent_path().string());
    std::string pattern = (program / (prefix + "-XXXXXX")).string();
    host = mkdtemp(pattern.data());
    name = Utf8ToUtf16(std::filesystem::path(host).filename().string());
    device = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + name + u"\\";
  }
  ~DeviceFolder() {
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(host);
  }
  DeviceFolder(const DeviceFolder&) = delete;
  DeviceFolder& operator=(const DeviceFolder&) = delete;
};
