// kpack's reader of window files on arbitrary bytes: a window it accepts
// has a name, fields of a known kind with names and sizes in range, and
// its description is written without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/kpack/WindowSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  // Code files are looked up in a folder that holds none.
  static const std::string folder = (std::filesystem::temp_directory_path() / "kp-fuzz-no-window-code").string();
  kpack::WindowSource window;
  std::string error;
  if (!kpack::bParseWindowSource(folder, std::string(reinterpret_cast<const char*>(data), size), &window, &error))
    return error.empty() ? (abort(), 0) : 0;
  if (window.name.empty() || window.width < 1 || window.height < 1) abort();
  for (const kpack::FieldSource& field : window.fields)
    if (field.name.empty() || field.kind == 0 || field.width < 1 || field.height < 1) abort();
  if (kpack::WindowDescriptionOf(window, 0x100000000ull).empty()) abort();
  return 0;
}
