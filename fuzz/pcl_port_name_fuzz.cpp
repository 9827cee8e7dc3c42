// Printer port names from the application: each is classified and, when it
// has the TCP address form, parsed into its address, port and wait.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "pcl/output/PortNames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string name(size / 2, u'\0');
  std::memcpy(name.data(), data, name.size() * 2);
  if (ClassifyPortName(name) == kPortTcp) {
    const TcpAddress address = ParseTcpAddress(name);
    if (address.port == 0 && address.waitMs == 1) return 0;
  }
  std::string narrow(reinterpret_cast<const char*>(data), size);
  std::u16string wide(narrow.begin(), narrow.end());
  ClassifyPortName(wide);
  if (bIsTcpAddress(wide)) ParseTcpAddress(wide);
  return 0;
}
