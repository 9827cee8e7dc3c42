// Feeds arbitrary bytes to the registry hive reader; whatever it accepts must
// be written back byte for byte.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/RegistryHive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::RegistryKeyNode hive;
  if (!platform::ParseRegistryHive(data, size, &hive)) return 0;
  std::vector<uint8_t> written = platform::SerializeRegistryHive(hive);
  if (written.size() != size || std::memcmp(written.data(), data, size) != 0) std::abort();
  return 0;
}
