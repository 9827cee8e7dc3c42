#pragma once
// The device root of a fuzz program: a fresh temporary folder, made and set
// as the platform's device root at the first call; and the files the
// program reads and writes under it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/DevicePaths.h"

inline const std::string& FuzzDeviceRoot() {
  static const std::string root = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "kp-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    platform::SetDeviceRoot(pattern);
    return pattern;
  }();
  return root;
}

inline std::vector<uint8_t> ReadFuzzFile(const std::string& name) {
  std::ifstream in(FuzzDeviceRoot() + "/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFuzzFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream(FuzzDeviceRoot() + "/" + name, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
