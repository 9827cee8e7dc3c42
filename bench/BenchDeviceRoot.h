#pragma once
// A fresh device root folder for a benchmark's files, removed at the end.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/DevicePaths.h"

struct BenchDeviceRoot {
  // The folder is /tmp/kp-<name>-XXXXXX.
  explicit BenchDeviceRoot(const std::string& name) {
    std::string pattern = "/tmp/kp-" + name + "-XXXXXX";
    path = mkdtemp(pattern.data());
    platform::SetDeviceRoot(path);
  }
  ~BenchDeviceRoot() {
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(path);
  }
  BenchDeviceRoot(const BenchDeviceRoot&) = delete;
  BenchDeviceRoot& operator=(const BenchDeviceRoot&) = delete;
  std::string path;
};
