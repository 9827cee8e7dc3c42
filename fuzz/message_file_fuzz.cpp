// Reads outside bytes as an external message file: its header, its index and
// the texts of the numbers the bytes name.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/text/Utf8.h"
#include "platform/DevicePaths.h"
#include "vm/startup/messages/MessageFileReader.h"

namespace {

// The file lives on the device (its root folder on the host); it goes when
// the run ends.
const std::string& Name() {
  static const std::string name = "kp_message_file_fuzz_" + std::to_string(getpid()) + ".kmf";
  return name;
}
const std::string& HostPath() {
  static const std::string path = platform::DeviceRoot() + "/" + Name();
  return path;
}
void RemoveFile() { std::remove(HostPath().c_str()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& name = Name();
  const std::string& hostPath = HostPath();
  // Registered after the names exist, so it runs before they are destroyed.
  static const bool registered = (std::atexit(RemoveFile), true);
  (void)registered;
  FILE* file = std::fopen(hostPath.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  CMessageFileReader reader;
  if (!reader.bOpen((u"\\" + Utf8ToUtf16(name)).c_str())) return 0;
  char16_t buffer[16];
  // The numbers of the first entries, and a few fixed ones.
  for (size_t at = 32; at + 4 <= size && at < 32 + 12 * 8; at += 12) {
    uint32_t number = uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
                      uint32_t(data[at + 3]) << 24;
    reader.bGetText(number, buffer, 16);
  }
  for (uint32_t number : {0u, 1u, 28000u, 0xFFFFFFFFu}) {
    std::u16string text;
    reader.bGetText(number, text);
  }
  return 0;
}
