#pragma once
// Shared pieces of the container tests: a temporary device root and small
// containers built with the fixture kit's writer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "platform/DevicePaths.h"
#include "platform/HostText.h"
#include "tools/fixturekit/ContainerWriter.h"
#include "vm/code/containers/LibraryContainer.h"

namespace containertest {

using fixture::Bytes;
using fixture::KvlContainer;
using fixture::KvlElement;
using fixture::KvlPart;

inline Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline KvlPart Part(uint32_t language, const std::string& text) { return KvlPart{language, BytesOf(text)}; }

inline KvlElement Element(const std::u16string& name, const std::u16string& path, uint32_t kind,
                          const std::string& data, uint32_t flags = 0) {
  KvlElement e;
  e.name = name;
  e.path = path;
  e.kind = kind;
  e.flags = flags;
  e.mainParts.push_back(Part(0, data));
  return e;
}

inline std::string Text(CBinaryStream& buffer) {
  buffer.nRewind();
  return std::string(reinterpret_cast<const char*>(buffer.pData()), buffer.nSize());
}

// A fresh device root for each test, removed afterwards.
class DeviceRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("kvl-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    platform::SetDeviceRoot(root_.string());
  }
  void TearDown() override {
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(root_);
  }
  // Writes bytes to \name on the device; answers the device path.
  std::u16string Put(const std::string& name, const Bytes& bytes) {
    EXPECT_TRUE(fixture::WriteFileBytes((root_ / name).string(), bytes));
    return u"\\" + platform::FromHostText(name);
  }
  std::u16string Put(const std::string& name, const KvlContainer& container) {
    return Put(name, fixture::WriteContainer(container));
  }
  std::filesystem::path root_;
};

}  // namespace containertest
