// The program dump and the memory report asked by byte code: written to
// the file the program names, a failure raised in the program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <memory>
#include <string>

#include "platform/DevicePaths.h"
#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunRoad.h"

namespace {

using namespace builtincalls;

constexpr uint32_t kDumpToFile = 223, kReportToFile = 229, kTakeSnapshot = 230, kMemoryReportToFile = 231;

// The text is inserted as it is, without escaping: "\\\\App" in a C++ literal reaches the
// instruction source as \\App.
std::string Text(const std::string& text) { return "OP_PUSH_TEXT t:\"" + text + "\" d:0\n"; }

class CaptureFunctionsTest : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    // The process id keeps test processes running at the same time out of each other's folders.
    root = std::filesystem::temp_directory_path() / ("kp-capture-calls-" + std::to_string(::getpid()));
    // A process id can come round again, so leftovers are removed first; an old file would satisfy
    // the existence checks.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "App");
    // Paths named by the program are resolved under this folder, so \App\Dump ends up in root/App.
    platform::SetDeviceRoot(root.string());
    vm->Run().programName = u"Demo";
    CVM::Publish(vm.get());
  }
  void TearDown() override {
    // Unpublished here because the machine is destroyed with the fixture, after TearDown, and must
    // not stay reachable.
    CVM::Publish(nullptr);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(root);
    CBuiltinCallTest::TearDown();
  }
  bool bCall(uint32_t element, const std::string& name) {
    // Cleared so that the code and count seen after the call belong to this call alone.
    gRaised = SRaised{};
    return bRunReturning(CallCode(Text(name), 1, element, 1));
  }

  std::filesystem::path root;
  std::unique_ptr<CVM> vm = std::make_unique<CVM>(nullptr);
};

TEST_F(CaptureFunctionsTest, TheCapturesGoToTheFilesTheProgramNames) {
  ASSERT_TRUE(bCall(kDumpToFile, "\\\\App\\\\Dump")) << gRaised.nCode;
  // The program gives no extension; the call adds one by kind of capture: .kdump, .kmem or .kdiag.
  EXPECT_TRUE(std::filesystem::exists(root / "App/Dump.kdump"));
  ASSERT_TRUE(bCall(kMemoryReportToFile, "\\\\App\\\\Memory")) << gRaised.nCode;
  EXPECT_TRUE(std::filesystem::exists(root / "App/Memory.kmem"));
}

TEST_F(CaptureFunctionsTest, AFileThatCannotBeWrittenIsRaised) {
  for (uint32_t element : {kDumpToFile, kMemoryReportToFile}) {
    // SetUp creates only App, so this path has no parent folder and the file cannot be opened.
    EXPECT_FALSE(bCall(element, "\\\\Missing\\\\Folder\\\\Demo")) << element;
    EXPECT_EQ(gRaised.nCount, 1) << element;
  }
}

// The words of a report file: its count, then each snapshot's length
// followed by that many bytes; the lengths, or nothing when the layout
// does not add up.
std::vector<uint32_t> SnapshotLengths(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto word = [&](size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
  };
  // Too few bytes for a count, or later for a length, gives an empty list, just as a report
  // without snapshots does. That is why the caller also checks for a file size of exactly 4.
  if (bytes.size() < 4) return {};
  std::vector<uint32_t> lengths;
  size_t at = 4;
  for (uint32_t i = 0; i < word(0); ++i) {
    if (bytes.size() < at + 4) return {};
    lengths.push_back(word(at));
    at += 4 + lengths.back();
  }
  // The last snapshot must end exactly at the end of the file. Otherwise one impossible length is
  // returned, so a count of 0 followed by stray bytes is not taken for an empty report.
  return at == bytes.size() ? lengths : std::vector<uint32_t>{0xFFFFFFFF};
}

TEST_F(CaptureFunctionsTest, TheReportHoldsTheSnapshotsTakenSoFar) {
  ASSERT_TRUE(bCall(kReportToFile, "\\\\App\\\\Empty")) << gRaised.nCode;
  EXPECT_TRUE(SnapshotLengths(root / "App/Empty.kdiag").empty()) << "no snapshot yet: the count alone";
  EXPECT_EQ(std::filesystem::file_size(root / "App/Empty.kdiag"), 4u);
  // Called directly rather than through bCall, since taking a snapshot has no name argument.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(bRunReturning(CallCode("", 0, kTakeSnapshot, 0))) << gRaised.nCode;
  EXPECT_EQ(vm->diagnostics.nCount(), 2u);
  ASSERT_TRUE(bCall(kReportToFile, "\\\\App\\\\Two")) << gRaised.nCode;
  const std::vector<uint32_t> lengths = SnapshotLengths(root / "App/Two.kdiag");
  ASSERT_EQ(lengths.size(), 2u);
  for (uint32_t length : lengths) EXPECT_GT(length, 0u);
  EXPECT_EQ(vm->diagnostics.nCount(), 2u) << "writing the report keeps the snapshots";
}

TEST_F(CaptureFunctionsTest, AReportThatCannotBeWrittenLetsTheProgramGoOn) {
  // Emptied first, so that an error found afterwards can only come from this call. Unlike the two
  // captures above, this one returns normally and raises nothing.
  h.context.m_clError2.Reset();
  EXPECT_TRUE(bCall(kReportToFile, "\\\\Missing\\\\Folder\\\\Demo"));
  EXPECT_EQ(gRaised.nCount, 0);
  EXPECT_TRUE(h.context.m_clError2.bIsError()) << "kept as the context's last non-fatal error";
}

}  // namespace
