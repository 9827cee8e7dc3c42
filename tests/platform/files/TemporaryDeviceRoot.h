#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/DevicePaths.h"

// Gives each test a fresh device root in a temporary folder, removed after.
class TemporaryDeviceRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kp-device-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    platform::SetDeviceRoot(root_);
    ASSERT_TRUE(platform::SetCurrentDeviceFolder(u"\\"));
  }

  void TearDown() override {
    platform::SetDeviceRoot("");
    std::error_code error;
    std::filesystem::remove_all(root_, error);
  }

  // The host path of a name inside the root ("a/b.txt").
  std::string Host(const std::string& relative) const { return root_ + "/" + relative; }

  std::string root_;
};
