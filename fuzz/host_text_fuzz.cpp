// Host names come from the file system and the environment: any bytes must
// decode without reading past them, and valid text must survive a round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/HostText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::u16string text = platform::FromHostText(bytes);
  std::string again = platform::ToHostText(text);
  if (platform::FromHostText(again) != text) std::abort();
  return 0;
}
