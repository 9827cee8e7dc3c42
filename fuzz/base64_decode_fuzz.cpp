// Base64 decoding of arbitrary text stays within the documented output room,
// and encoded bytes decode back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/encoding/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out(size * 3 / 4 + 1);
  nBase64Decode(reinterpret_cast<const char*>(data), uint32_t(size), out.data());
  char* text = nullptr;
  uint32_t length = 0;
  if (!bBase64Encode(data, uint32_t(size), &text, &length)) return 0;
  std::vector<uint8_t> back(length * 3 / 4 + 1);
  uint32_t n = nBase64Decode(text, length, back.data());
  if (n != size || (size && memcmp(back.data(), data, size) != 0)) abort();
  free(text);
  return 0;
}
