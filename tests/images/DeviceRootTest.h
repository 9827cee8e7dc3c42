#pragma once
// A test with a fresh device root of its own (a temporary host folder) and
// an image library, both gone at its end; files at the root are named
// "\\name" on the device.
#include <gtest/gtest.h>

#include "images/library/ImageLibrary.h"
#include "tests/images/TemporaryDeviceRoot.h"

class DeviceRootTest : public ::testing::Test, protected TemporaryDeviceRoot {
 protected:
  void SetUp() override { MakeRoot(); }
  void TearDown() override {
    RemoveRoot();
    EXPECT_EQ(library->Release(), 0);
  }

  CImageLibrary* library = CImageLibrary::pCreate();
};
