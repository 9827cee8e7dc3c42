#pragma once
// A fresh device root (a temporary host folder named for the running test)
// made and removed by its holder; files at the root are named "\\name" on
// the device.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/DevicePaths.h"

class TemporaryDeviceRoot {
 protected:
  void MakeRoot() {
    root = std::filesystem::temp_directory_path() /
           ("kp-images-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    platform::SetDeviceRoot(root.string());
  }
  void RemoveRoot() {
    platform::SetDeviceRoot({});
    std::filesystem::remove_all(root);
  }
  // The device path of a file at the root.
  static std::u16string Path(const char* name) { return u"\\" + std::filesystem::path(name).u16string(); }
  std::u16string Write(const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream(root / name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return Path(name);
  }
  std::vector<uint8_t> Slurp(const std::u16string& path) {
    std::ifstream in(root / std::filesystem::path(path.substr(1)), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path root;
};
