// The application's registry key as the run keeps it: computed once, kept
// while the run goes on, and computed again when a project is loaded, since
// a test run's key names the project.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/DevicePaths.h"
#include "tools/fixturekit/ApplicationWriter.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunIdentity.h"
#include "vm/startup/run/RunRoad.h"

namespace {

bool bEndsWith(const std::u16string& text, const std::u16string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class RunRegistryKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("kp-registrykey-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "App");
    platform::SetDeviceRoot(root_.string());
  }
  void TearDown() override {
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path root_;
};

TEST_F(RunRegistryKeyTest, IsKeptUntilAProjectIsLoaded) {
  std::string written;
  const fixture::Bytes bytes =
      fixture::WriteApplicationContainer({u"Demo", u"", {{0x30000, "OP_PUSH_INT32 1\nOP_RETURN_VALUE\n"}}}, &written);
  ASSERT_TRUE(fixture::WriteFileBytes((root_ / "App" / "App.kvl").string(), bytes)) << written;
  CVM vm(nullptr);
  vm.nRunModes[0] = kRunNoUserInterface;
  vm.nStartFlags |= kStartTestMode;
  vm.Run().programPath = u"\\App\\Demo.exe";
  const std::u16string before = RunRegistryKey(vm);
  EXPECT_TRUE(bEndsWith(before, u"\\ModeTest\\HorsProjet")) << "no project yet";
  vm.nStartFlags &= ~uint32_t(kStartTestMode);
  EXPECT_EQ(RunRegistryKey(vm), before) << "kept once computed";
  vm.nStartFlags |= kStartTestMode;
  ASSERT_TRUE(vm.bAddContainer(u"\\App\\App.kvl", 0));
  ASSERT_TRUE(vm.bCreateMainThread());
  ASSERT_TRUE(vm.bCreateProjectObjects());
  ASSERT_TRUE(vm.bLoadProject());
  const std::u16string after = RunRegistryKey(vm);
  EXPECT_TRUE(bEndsWith(after, u"\\ModeTest\\Demo")) << std::string(after.begin(), after.end());
  vm.Terminate();
}

}  // namespace
