// The dump writer: the order of its items, the header and the framing of
// the finished dump, in a buffer and in a file.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/security/Secrets.h"
#include "common/strings/CRefString.h"
#include "platform/Clock.h"
#include "platform/DevicePaths.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/types/state/SingleThreadMode.h"
#include "vm/startup/dump/DumpStream.h"
#include "vm/startup/dump/MemoryReport.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunProject.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/startup/threads/LanguageThreads.h"

namespace {

struct SItem : IDumpItem {
  SItem(uint32_t kind, std::vector<uint32_t>* order, int32_t result = 0) : kind(kind), order(order), result(result) {}
  uint32_t nKind() const noexcept override { return kind; }
  uint64_t nIdentity() const noexcept override { return 0x100 + kind; }
  void Words(uint32_t words[3]) const noexcept override { words[0] = words[1] = words[2] = kind; }
  int32_t nWrite(CDumpStream& dump) noexcept override {
    order->push_back(kind);
    EXPECT_EQ(dump.CurrentWords()[0], kind) << "the words are current while the item writes";
    return result;
  }
  uint32_t kind;
  std::vector<uint32_t>* order;
  int32_t result;
};

TEST(DumpStreamTest, ItemKindsOrderByPriority) {
  EXPECT_LT(nCompareItemKinds(0, 7), 0);
  EXPECT_LT(nCompareItemKinds(7, 1), 0) << "the project right after kind 0";
  EXPECT_LT(nCompareItemKinds(1, 2), 0);
  EXPECT_LT(nCompareItemKinds(5, 6), 0);
  EXPECT_LT(nCompareItemKinds(6, 8), 0) << "unknown kinds last";
  EXPECT_EQ(nCompareItemKinds(3, 3), 0);
}

TEST(DumpStreamTest, ItemsWriteInKindOrderAndTheFirstFailureStops) {
  std::vector<uint32_t> order;
  SItem items[] = {{5, &order}, {1, &order}, {7, &order}, {0, &order}, {3, &order}};
  CDumpStream dump(nullptr, 1);
  for (SItem& item : items) ASSERT_TRUE(dump.bAddItem(item));
  EXPECT_EQ(dump.nWriteItems(), 0);
  EXPECT_EQ(order, (std::vector<uint32_t>{0, 7, 1, 3, 5}));
  EXPECT_EQ(dump.nItemCount(), 0u) << "the list is emptied";

  order.clear();
  SItem failing[] = {{4, &order}, {2, &order, 9}, {1, &order}};
  for (SItem& item : failing) dump.bAddItem(item);
  EXPECT_EQ(dump.nWriteItems(), 9);
  EXPECT_EQ(order, (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(dump.nItemCount(), 0u);
}

TEST(DumpStreamTest, TheHeaderReadsBackWithTheDumpPassword) {
  SDumpHeader header;
  header.texts[0] = u"Demo";
  header.captureTime = 0x0123456789ABCDEFull;
  CXError error;
  SDumpErrorRecord record{{1, 2, 3}, u"erreur", &error};
  header.error = &record;
  CBinaryStream out;
  ASSERT_TRUE(WriteDumpHeader(header, out));
  const uint32_t stored = out.nGetEncoded();
  CBinaryStream back;
  back.Init(1, 1, 0, 0, nullptr);
  back.SetPassword(secrets::DumpPassword().c_str());
  ASSERT_TRUE(back.WriteEncodedBytes(out.pData(), stored));
  ASSERT_GT(back.nRewind(), 8u);
  EXPECT_EQ(back.ReadInt32(), back.nSize()) << "one sized block";
  EXPECT_EQ(back.ReadInt32(), CDumpStream::kHeaderVersion);
  char16_t text[16];
  EXPECT_EQ(back.nReadWide(text, 16, kStringRecord, 0), 5);
  EXPECT_EQ(std::u16string(text), u"Demo");
  ASSERT_TRUE(back.bSkipString(kStringRecord));
  ASSERT_TRUE(back.bSkipString(kStringRecord));
  EXPECT_EQ(back.ReadInt64(), header.captureTime);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(back.bSkipString(kStringRecord));
  const uint32_t errorBytes = back.ReadInt32();
  EXPECT_EQ(errorBytes, back.nRemaining());
  EXPECT_EQ(back.ReadInt32(), errorBytes) << "the error block is one sized block";
  EXPECT_EQ(back.ReadInt32(), 1u);
  EXPECT_EQ(back.ReadInt32(), 1u);
  EXPECT_EQ(back.ReadInt32(), 2u);
  EXPECT_EQ(back.ReadInt32(), 3u);
}

class VmCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("kp-capture-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "App");
    platform::SetDeviceRoot(root_.string());
    vm_.Run().programName = u"Demo";
  }
  void TearDown() override {
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(root_);
  }
  std::vector<uint8_t> FileBytes(const std::string& relative) {
    std::ifstream in((root_ / relative).string(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path root_;
  platform::TestClock clock_{133800000000000000ull};
  platform::ScopedClock installed_{clock_};
  CVM vm_{nullptr};
};

TEST_F(VmCaptureTest, TheDumpFileHoldsTheBufferDumpWithoutItsFrame) {
  CRefString buffer;
  ASSERT_TRUE(vm_.bDumpToBuffer(buffer, nullptr, nullptr));
  const uint8_t* bytes = buffer.pBytes();
  const uint32_t size = buffer.nByteLength();
  ASSERT_GT(size, 19u);
  EXPECT_EQ(bytes[0], 5);
  EXPECT_EQ(bytes[2], 14);
  const uint32_t total = bytes[3] | bytes[4] << 8 | bytes[5] << 16 | uint32_t(bytes[6]) << 24;
  EXPECT_EQ(total, size - 7);
  const uint32_t prefixBytes = bytes[7] | bytes[8] << 8 | bytes[9] << 16 | uint32_t(bytes[10]) << 24;
  // The prefix (from byte 11) keeps its first 8 bytes in clear: its size
  // and its mark.
  EXPECT_EQ(uint32_t(bytes[18]) << 24 | bytes[17] << 16 | bytes[16] << 8 | bytes[15], CDumpStream::kPrefixMark);
  EXPECT_LT(prefixBytes, total);

  CDumpStream dump(nullptr, 0);
  ASSERT_EQ(vm_.nBuildDump(dump, nullptr), 0);
  ASSERT_TRUE(vm_.bWriteDumpFile(dump, u"\\App\\Demo.kdump"));
  EXPECT_EQ(FileBytes("App/Demo.kdump"), std::vector<uint8_t>(bytes + 7, bytes + size));
}

TEST_F(VmCaptureTest, AFileThatCannotBeCreatedIsAnError) {
  CDumpStream dump(nullptr, 1);
  ASSERT_EQ(vm_.nBuildDump(dump, nullptr), 0);
  EXPECT_FALSE(vm_.bWriteDumpFile(dump, u"\\Missing\\Folder\\Demo.kdump"));
  EXPECT_TRUE(vm_.Error().bIsError());
  EXPECT_NE(vm_.Error().nSystemError, 0);

  CXError error;
  EXPECT_FALSE(vm_.bWriteMemoryStateToFile(nullptr, kReportWriteOnce, u"\\Missing\\Demo.kmem", nullptr, &error));
  EXPECT_TRUE(error.bIsError());
}

TEST_F(VmCaptureTest, TheMemoryStateGoesToItsFileAndASaveInsideASaveDoesNothing) {
  CXError error;
  ASSERT_TRUE(vm_.bWriteMemoryStateToFile(nullptr, kReportWriteOnce, u"\\App\\Demo.kmem", nullptr, &error));
  const std::vector<uint8_t> bytes = FileBytes("App/Demo.kmem");
  ASSERT_GE(bytes.size(), kStreamFrameSize);
  EXPECT_EQ(bytes[2], kStreamFrameKind);
  EXPECT_EQ(bytes[3] | bytes[4] << 8, int(bytes.size() - kStreamFrameSize));

  std::filesystem::remove(root_ / "App/Demo.kmem");
  vm_.bSavingMemoryState = true;
  EXPECT_TRUE(vm_.bSaveMemoryState(u"\\App\\Demo", nullptr, &error));
  EXPECT_FALSE(std::filesystem::exists(root_ / "App/Demo.kmem")) << "nothing written from inside a save";
  vm_.bSavingMemoryState = false;
  EXPECT_TRUE(vm_.bSaveMemoryState(u"\\App\\Demo", nullptr, &error));
  EXPECT_TRUE(std::filesystem::exists(root_ / "App/Demo.kmem"));
  EXPECT_TRUE(vm_.bSaveDump(u"\\App\\Demo", nullptr, 1, nullptr));
  EXPECT_TRUE(std::filesystem::exists(root_ / "App/Demo.kdump"));
  EXPECT_NE(vm_.pCreateDump(nullptr, nullptr), nullptr);
}

// Threads of the language save the memory state too: saves that meet
// run one at a time or return at once, and each answers success.
TEST_F(VmCaptureTest, MemoryStateSavesFromSeveralThreadsAllSucceed) {
  constexpr int kSavers = 4;
  std::atomic<bool> go{false};
  std::atomic<int> saved{0};
  std::vector<std::thread> savers;
  for (int i = 0; i < kSavers; ++i) {
    savers.emplace_back([this, &go, &saved, i] {
      const std::u16string pattern = u"\\App\\Saver" + std::u16string(1, char16_t(u'0' + i));
      CXError error;
      while (!go.load()) std::this_thread::yield();
      if (vm_.bSaveMemoryState(pattern.c_str(), nullptr, &error) && !error.bIsError()) saved.fetch_add(1);
    });
  }
  go.store(true);
  for (std::thread& saver : savers) saver.join();
  EXPECT_EQ(saved.load(), kSavers);
  EXPECT_FALSE(vm_.bSavingMemoryState) << "the last save leaves the flag clear";
  EXPECT_TRUE(vm_.bSaveMemoryState(u"\\App\\After", nullptr, nullptr));
  EXPECT_TRUE(std::filesystem::exists(root_ / "App/After.kmem"));
}

// The dump's thread part: after the outer size, the chunk header, the
// empty inner record, the thread part's size and four base identities, the
// main thread's block (its size, its record's identity and, when there is
// a record, its state), the thread count, four run identities and the
// project block.
constexpr uint32_t kMainThreadAt = 4 + 12 + 4 + 4 + 32;
constexpr uint32_t kMainThreadStateWords = 4 + 1 + 12 + 16;
// The interpreter's state of a thread: size, exception state and context,
// error status and context, current context, then the exception's error
// object.
constexpr uint32_t kExecutionStateWords = 4 + 4 + 8 + 4 + 8 + 8;
constexpr uint32_t kProjectBlockAt = kMainThreadAt + 12 + 4 + 32;

uint32_t U32At(CBinaryStream& data, uint32_t at) {
  uint32_t value = 0;
  std::memcpy(&value, data.pData() + at, 4);
  return value;
}
uint64_t U64At(CBinaryStream& data, uint32_t at) {
  uint64_t value = 0;
  std::memcpy(&value, data.pData() + at, 8);
  return value;
}

uint32_t nErrorObjectSize(const CXError& error) {
  CBinaryStream written;
  EXPECT_TRUE(error.WriteToStream(written));
  return written.nSize();
}

// The main thread's state block, with its record's exception error object.
uint32_t nMainThreadStateSize(CVM& vm) {
  return 4 + kMainThreadStateWords + kExecutionStateWords + nErrorObjectSize(vm.Run().project->pMainThread()->m_clException);
}

TEST_F(VmCaptureTest, TheProjectBlockHoldsTheRunningProjectsExecutionState) {
  {
    CDumpStream dump(nullptr, 0);
    ASSERT_EQ(vm_.nBuildDump(dump, nullptr), 0);
    EXPECT_EQ(U32At(dump.Data(), kProjectBlockAt), 4u) << "no project: an empty block";
  }
  ASSERT_TRUE(vm_.bCreateMainThread());
  ASSERT_TRUE(vm_.bCreateProjectObjects());
  CDumpStream dump(nullptr, 0);
  ASSERT_EQ(vm_.nBuildDump(dump, nullptr), 0);
  CBinaryStream& data = dump.Data();
  const uint32_t block = kProjectBlockAt + nMainThreadStateSize(vm_);
  // The project's index entry: its record is the block's content.
  const uint32_t record = U32At(data, block + 4);
  ASSERT_EQ(U32At(data, block), 4 + record);
  const uint32_t at = block + 4;
  EXPECT_EQ(U32At(data, at + 4), 4u) << "an empty block before the identity block";
  const uint32_t identity = U32At(data, at + 8);
  EXPECT_EQ(U32At(data, at + 8 + identity), 4u) << "and one after it";
  const uint32_t module = at + 8 + identity + 4;
  const uint64_t project = uint64_t(reinterpret_cast<uintptr_t>(vm_.Run().project->pProject()));
  EXPECT_EQ(U64At(data, module), project) << "the module's identity";
  // The module's own record: its sub-entries (none), then the project's
  // outer block and the count of component projects.
  const uint32_t subEntries = module + 8;
  EXPECT_EQ(U32At(data, subEntries), 12u);
  EXPECT_EQ(U32At(data, subEntries + 4), 4u);
  EXPECT_EQ(U32At(data, subEntries + 8), 0u) << "no sub-entry: the closing zero alone";
  const uint32_t outerAt = subEntries + 12;
  const uint32_t outer = U32At(data, outerAt);
  ASSERT_EQ(outerAt + outer + 4, at + record) << "the project's outer block, then the count of component projects";
  EXPECT_EQ(U64At(data, outerAt + 4), uint64_t(reinterpret_cast<uintptr_t>(&vm_)));
  EXPECT_EQ(U32At(data, outerAt + 16), 28u);
  EXPECT_EQ(U64At(data, outerAt + 20), project);
  EXPECT_NE(U64At(data, outerAt + 28), 0u) << "the element table";
  EXPECT_NE(U64At(data, outerAt + 36), 0u) << "the main context";
  EXPECT_EQ(U32At(data, outerAt + outer), 0u);
}

TEST_F(VmCaptureTest, TheMainThreadsBlockHoldsItsRecordAndItsState) {
  ASSERT_TRUE(vm_.bCreateMainThread());
  ASSERT_TRUE(vm_.bCreateProjectObjects());
  CDumpStream dump(nullptr, 0);
  ASSERT_EQ(vm_.nBuildDump(dump, nullptr), 0);
  CBinaryStream& data = dump.Data();
  const uint64_t record = uint64_t(reinterpret_cast<uintptr_t>(vm_.Run().project->pMainThread()));
  const uint64_t mainContext = uint64_t(reinterpret_cast<uintptr_t>(vm_.Run().project->pMainContext()));
  ASSERT_NE(record, 0u);
  ASSERT_NE(mainContext, 0u);
  const uint32_t stateSize = nMainThreadStateSize(vm_);
  EXPECT_EQ(U32At(data, kMainThreadAt), 12 + stateSize);
  EXPECT_EQ(U64At(data, kMainThreadAt + 4), record);
  const uint32_t state = kMainThreadAt + 12;
  EXPECT_EQ(U32At(data, state), stateSize);
  EXPECT_EQ(U32At(data, state + 4), kMainThreadStateWords);
  EXPECT_EQ(data.pData()[state + 8], 0) << "no name: its terminating zero alone";
  EXPECT_EQ(U32At(data, state + 9), 0u) << "not suspended";
  EXPECT_EQ(U32At(data, state + 13), 0u) << "running";
  EXPECT_EQ(U32At(data, state + 17), 1u) << "normal priority";
  EXPECT_EQ(U64At(data, state + 21), 0u) << "no parent";
  EXPECT_EQ(U64At(data, state + 29), mainContext);
  const uint32_t execution = state + 4 + kMainThreadStateWords;
  EXPECT_EQ(U32At(data, execution), stateSize - 4 - kMainThreadStateWords) << "the interpreter's state closes it";
  EXPECT_EQ(U32At(data, execution + 4), 0u) << "no exception";
  const uint32_t runIdentities = state + stateSize + 4;
  EXPECT_EQ(U32At(data, state + stateSize), 0u) << "no language thread";
  EXPECT_EQ(U64At(data, runIdentities + 24), mainContext) << "the main context closes the run's identities";
}

// The program lock as a context takes it for a dump: counted, refused on
// demand.
struct SDumpLock {
  int takes = 0, releases = 0;
  bool refuse = false;
} gDumpLock;

TEST_F(VmCaptureTest, WhileThreadsRunEveryDumpHoldsTheProgramLockAndARefusalWritesNone) {
  for (const bool refuse : {false, true}) {
    CExecContext context;
    context.m_pfnLockComponentVariables = [](CExecContext*) noexcept {
      ++gDumpLock.takes;
      return !gDumpLock.refuse;
    };
    context.m_pfnUnlockComponentVariables = [](CExecContext*) noexcept { ++gDumpLock.releases; };
    gDumpLock = {0, 0, refuse};
    std::filesystem::remove(root_ / "App/Locked.kdump");
    const bool single = gbSingleThread.exchange(false);
    CRefString buffer;
    vm_.Error().Reset();
    const bool buffered = vm_.bDumpToBuffer(buffer, &context, nullptr);
    const uint32_t bufferError = vm_.Error().nCode;
    vm_.Error().Reset();
    const bool saved = vm_.bSaveDump(u"\\App\\Locked", &context, 1, nullptr);
    const uint32_t saveError = vm_.Error().nCode;
    const bool created = vm_.pCreateDump(&context, nullptr) != nullptr;
    gbSingleThread.store(single);
    EXPECT_EQ(buffered, !refuse);
    EXPECT_EQ(saved, !refuse);
    // A refusal is told, not passed off as a failure without a cause.
    EXPECT_EQ(bufferError, refuse ? uint32_t(kErrOperationRefused) : 0u);
    EXPECT_EQ(saveError, refuse ? uint32_t(kErrOperationRefused) : 0u);
    EXPECT_EQ(created, !refuse);
    EXPECT_EQ(std::filesystem::exists(root_ / "App/Locked.kdump"), !refuse);
    EXPECT_EQ(gDumpLock.takes, 3) << refuse;
    EXPECT_EQ(gDumpLock.releases, refuse ? 0 : 3) << "each take given back, nothing given back untaken";
  }
}

TEST_F(VmCaptureTest, AThreadRefusedTheProgramLockWritesNoMemoryState) {
  CExecContext context;
  context.m_pfnLockComponentVariables = [](CExecContext*) noexcept { return false; };
  context.m_pfnUnlockComponentVariables = [](CExecContext*) noexcept { ADD_FAILURE() << "nothing was taken"; };
  const bool single = gbSingleThread.exchange(false);
  CXError error;
  const bool written = vm_.bWriteMemoryStateToFile(nullptr, kReportWriteOnce, u"\\App\\Demo.kmem", &context, &error);
  gbSingleThread.store(single);
  EXPECT_FALSE(written);
  EXPECT_EQ(error.nCode, uint32_t(kErrOperationRefused));
  EXPECT_FALSE(std::filesystem::exists(root_ / "App/Demo.kmem")) << "no empty state passed off as taken";
}

}  // namespace
