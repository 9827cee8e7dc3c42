// kpack's reader of project.ini texts on arbitrary bytes: every key kept
// comes from the application section, upper-cased and trimmed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "tools/kpack/ProjectFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  std::map<std::string, std::string> keys;
  std::string error;
  if (!kpack::bParseProjectText(std::string(reinterpret_cast<const char*>(data), size), &keys, &error)) return 0;
  for (const auto& [key, value] : keys) {
    if (key.empty()) abort();
    for (char c : key)
      if (c >= 'a' && c <= 'z') abort();
  }
  return 0;
}
