// The program dump and the memory report asked by byte code: written to
// the file the program names, a failure raised in the program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/DevicePaths.h"
#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunRoad.h"

namespace {

using namespace builtincalls;

constexpr uint32_t kDumpToFile = 223, kMemoryReportToFile = 231;

std::string Text(const std::string& text) { return "OP_PUSH_TEXT t:\"" + text + "\" d:0\n"; }

class CaptureFunctionsTest : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    root = std::filesystem::temp_directory_path() / ("kp-capture-calls-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "App");
    platform::SetDeviceRoot(root.string());
    vm->Run().programName = u"Demo";
    CVM::Publish(vm.get());
  }
  void TearDown() override {
    CVM::Publish(nullptr);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(root);
    CBuiltinCallTest::TearDown();
  }
  bool bCall(uint32_t element, const std::string& name) {
    gRaised = SRaised{};
    return bRunReturning(CallCode(Text(name), 1, element, 1));
  }

  std::filesystem::path root;
  std::unique_ptr<CVM> vm = std::make_unique<CVM>(nullptr);
};

TEST_F(CaptureFunctionsTest, TheCapturesGoToTheFilesTheProgramNames) {
  ASSERT_TRUE(bCall(kDumpToFile, "\\\\App\\\\Dump")) << gRaised.nCode;
  EXPECT_TRUE(std::filesystem::exists(root / "App/Dump.kdump"));
  ASSERT_TRUE(bCall(kMemoryReportToFile, "\\\\App\\\\Memory")) << gRaised.nCode;
  EXPECT_TRUE(std::filesystem::exists(root / "App/Memory.kmem"));
}

TEST_F(CaptureFunctionsTest, AFileThatCannotBeWrittenIsRaised) {
  for (uint32_t element : {kDumpToFile, kMemoryReportToFile}) {
    EXPECT_FALSE(bCall(element, "\\\\Missing\\\\Folder\\\\Demo")) << element;
    EXPECT_EQ(gRaised.nCount, 1) << element;
  }
}

}  // namespace
