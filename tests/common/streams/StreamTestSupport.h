#pragma once
// A fresh device root per test and the program folder \App inside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/files/PathHelpers.h"
#include "platform/DevicePaths.h"

class DeviceRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kp-streams-XXXXXX";
    root_ = mkdtemp(pattern);
    platform::SetDeviceRoot(root_);
    std::filesystem::create_directories(root_ + "/App");
    SetProgramFolder(u"\\App");
  }
  void TearDown() override {
    SetProgramFolder(nullptr);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(root_);
  }
  // Host-side access to a file of the device root.
  void WriteHost(const std::string& relative, const std::string& bytes) {
    std::ofstream(root_ + "/" + relative, std::ios::binary) << bytes;
  }
  std::string ReadHost(const std::string& relative) {
    std::ifstream in(root_ + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string root_;
};
