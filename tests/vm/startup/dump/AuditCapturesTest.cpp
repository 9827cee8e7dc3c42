// The memory state, the dump and the program's traces in the audit: one
// record each, with its clear head, its sub-kind, the size of the capture
// that follows as the record's extra, and nothing at all while no output
// runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/strings/CRefString.h"
#include "platform/DevicePaths.h"
#include "tools/fixturekit/ApplicationWriter.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/project/Project.h"
#include "vm/types/state/SingleThreadMode.h"
#include "vm/startup/dump/MemoryReport.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/log/Recorder.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/startup/threads/LanguageThreads.h"

namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

// One record of an output file: its bytes and the extra that follows.
struct SRecord {
  std::vector<uint8_t> record;
  std::vector<uint8_t> extra;
};

class AuditCapturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("kp-audit-capture-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    platform::SetDeviceRoot(root_.string());
    // Records stay readable: the cipher leaves them as they are.
    recorder().SetCipher([](uint8_t*, size_t) {});
  }
  void TearDown() override {
    recorder().Close();
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(root_);
  }
  CRecorder& recorder() { return vm_.Run().recorder; }
  void StartAudit() {
    CXError error;
    ASSERT_EQ(recorder().nStartAudit(u"\\run.kaudit", 0, &error), kOutputStarted);
  }
  // The file's first record, whose extra is extraSize bytes long.
  SRecord FirstRecord(size_t extraSize) {
    recorder().Close();
    std::ifstream in(root_ / "run.kaudit", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    SRecord found;
    if (bytes.size() < 2) return found;
    const size_t size = bytes[0] | bytes[1] << 8;
    if (bytes.size() < 2 + size + extraSize) return found;
    found.record.assign(bytes.begin() + 2, bytes.begin() + 2 + long(size));
    found.extra.assign(bytes.begin() + 2 + long(size), bytes.begin() + 2 + long(size + extraSize));
    return found;
  }

  std::filesystem::path root_;
  CVM vm_{nullptr};
};

TEST_F(AuditCapturesTest, WithoutARunningOutputNothingIsBuiltAndTheCallsSucceed) {
  CXError error(VmModuleInfo());
  EXPECT_TRUE(vm_.bWriteMemoryStateToAudit(kReportWriteOnce, recorder(), nullptr, &error));
  vm_.WriteDumpToAudit(recorder(), nullptr);
  EXPECT_FALSE(error.bIsError());
  EXPECT_FALSE(std::filesystem::exists(root_ / "run.kaudit"));
}

TEST_F(AuditCapturesTest, TheMemoryStateRecordCarriesTheFramedReport) {
  StartAudit();
  CXError error(VmModuleInfo());
  ASSERT_TRUE(vm_.bWriteMemoryStateToAudit(kReportWriteOnce, recorder(), nullptr, &error));
  // The report of this machine holds its opening chunk header alone.
  CVisitedBlocks visited;
  CMemoryReport expected(visited, kReportWriteOnce, nullptr);
  vm_.CollectMemoryState(expected);
  CRefString framed;
  ASSERT_TRUE(expected.bGetBytes(framed));
  const SRecord found = FirstRecord(framed.nByteLength());
  const std::vector<uint8_t>& r = found.record;
  ASSERT_GE(r.size(), 7u + 4u);
  EXPECT_EQ(std::vector<uint8_t>(r.begin(), r.begin() + 7), (std::vector<uint8_t>{13, 4, 0, 0, 1, 0, 11}))
      << "kind, mark, project code 0, the main thread, sub-kind 11";
  const uint32_t block = U32(r, 7);
  EXPECT_EQ(U32(r, 11), 1u);
  ASSERT_EQ(r.size(), 7u + block + 4u + 8u) << "the block, the report's size and the total";
  EXPECT_EQ(U32(r, 7 + block), framed.nByteLength() - kStreamFrameSize);
  EXPECT_EQ(found.extra, std::vector<uint8_t>(framed.pBytes(), framed.pBytes() + framed.nByteLength()));
}

TEST_F(AuditCapturesTest, TheDumpRecordCarriesTheFramedDump) {
  StartAudit();
  vm_.WriteDumpToAudit(recorder(), nullptr);
  recorder().Close();
  std::ifstream in(root_ / "run.kaudit", std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_GE(bytes.size(), 2u + 11u);
  const size_t size = bytes[0] | bytes[1] << 8;
  const std::vector<uint8_t> r(bytes.begin() + 2, bytes.begin() + 2 + long(size));
  EXPECT_EQ(std::vector<uint8_t>(r.begin(), r.begin() + 7), (std::vector<uint8_t>{13, 4, 0, 0, 1, 0, 10}));
  const uint32_t block = U32(r, 7);
  ASSERT_EQ(r.size(), 7u + block + 4u) << "the block and the dump's size";
  const uint32_t dumpSize = U32(r, 7 + block);
  ASSERT_GE(bytes.size(), 2 + size + dumpSize);
  const uint8_t* dump = bytes.data() + 2 + size;
  EXPECT_EQ(dump[0], 5);
  EXPECT_EQ(dump[2], 14);
  EXPECT_EQ(U32(std::vector<uint8_t>(dump, dump + 7), 3), dumpSize - kStreamFrameSize) << "the dump's own frame";
}

TEST_F(AuditCapturesTest, WhileThreadsRunADumpRefusedTheProgramLockWritesNoRecord) {
  StartAudit();
  recorder().Close();
  const auto empty = std::filesystem::file_size(root_ / "run.kaudit");
  std::filesystem::remove(root_ / "run.kaudit");
  StartAudit();
  CExecContext context;
  context.m_pfnLockComponentVariables = [](CExecContext*) noexcept { return false; };
  context.m_pfnUnlockComponentVariables = [](CExecContext*) noexcept { ADD_FAILURE() << "nothing was taken"; };
  const bool single = gbSingleThread.exchange(false);
  vm_.WriteDumpToAudit(recorder(), &context);
  gbSingleThread.store(single);
  recorder().Close();
  EXPECT_EQ(std::filesystem::file_size(root_ / "run.kaudit"), empty) << "no record of a dump not taken";
}

TEST_F(AuditCapturesTest, WhileThreadsRunAMemoryStateRefusedTheProgramLockFailsWithTheRefusal) {
  StartAudit();
  CExecContext context;
  context.m_pfnLockComponentVariables = [](CExecContext*) noexcept { return false; };
  context.m_pfnUnlockComponentVariables = [](CExecContext*) noexcept { ADD_FAILURE() << "nothing was taken"; };
  const bool single = gbSingleThread.exchange(false);
  CXError error;
  const bool written = vm_.bWriteMemoryStateToAudit(kReportWriteOnce, recorder(), &context, &error);
  gbSingleThread.store(single);
  EXPECT_FALSE(written);
  EXPECT_EQ(error.nCode, uint32_t(kErrOperationRefused));
}

TEST_F(AuditCapturesTest, TheProgramsTraceRecordCarriesItsText) {
  vm_.WriteTraceToAudit(recorder(), u"nothing", nullptr);  // no output runs: nothing is made
  EXPECT_FALSE(std::filesystem::exists(root_ / "run.kaudit"));
  StartAudit();
  vm_.WriteTraceToAudit(recorder(), u"hello", nullptr);
  const std::vector<uint8_t> r = FirstRecord(0).record;
  ASSERT_GE(r.size(), 7u + 4u);
  EXPECT_EQ(std::vector<uint8_t>(r.begin(), r.begin() + 7), (std::vector<uint8_t>{13, 4, 0, 0, 1, 0, 1}))
      << "kind, mark, project code 0, the main thread, sub-kind 1";
  const uint32_t block = U32(r, 7);
  EXPECT_EQ(U32(r, 11), 1u);
  ASSERT_EQ(r.size(), 7u + block + 2u + 5u) << "the block, then the text's length and bytes";
  EXPECT_EQ(std::vector<uint8_t>(r.begin() + 7 + block, r.end()), (std::vector<uint8_t>{5, 0, 'h', 'e', 'l', 'l', 'o'}));
}

TEST_F(AuditCapturesTest, AnAskedMemoryStateGoesIntoARunningAuditAndMakesNoFile) {
  StartAudit();
  CXError error(VmModuleInfo());
  ASSERT_TRUE(vm_.bSaveMemoryState(u"?", nullptr, &error));
  const SRecord found = FirstRecord(0);
  ASSERT_GE(found.record.size(), 7u);
  EXPECT_EQ(found.record[6], 11);
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(root_)) files += entry.path().extension() == ".kmem";
  EXPECT_EQ(files, 0u);
}

// The captures taken while the project's own code runs: the position of
// each names the element the project's description has for that code, and
// the audit describes the element before the first record about it.
TEST_F(AuditCapturesTest, ACapturesPositionNamesTheElementOfTheRunningCode) {
  fixture::ApplicationSpec spec{u"Demo", u"", {{0x30000, "OP_PUSH_INT32 30\nOP_RETURN_VALUE\n"}}};
  fixture::DescriptionElementSpec element;
  element.name = u"Demo";
  element.kind = 4097;
  element.identifier = fixture::kProjectCodeObject;
  spec.elements = {element};
  std::string failure;
  std::filesystem::create_directories(root_ / "App");
  ASSERT_TRUE(fixture::WriteFileBytes((root_ / "App" / "App.kvl").string(),
                                      fixture::WriteApplicationContainer(spec, &failure)))
      << failure;
  vm_.nRunModes[0] = kRunNoUserInterface;
  vm_.Run().programPath = u"\\App\\Demo.exe";
  ASSERT_TRUE(vm_.bSetPaths(u"\\App\\Demo", nullptr));
  ASSERT_TRUE(vm_.bAddContainer(u"\\App\\App.kvl", 0));
  ASSERT_TRUE(vm_.bCreateMainThread());
  ASSERT_TRUE(vm_.bCreateProjectObjects());
  ASSERT_TRUE(vm_.bLoadProject()) << vm_.Error().nCode;
  // The context runs code of the project's own object.
  CCodeModule* module = new CCodeModule(uint32_t(fixture::kProjectCodeObject), 0, 0x30000);
  const uint8_t bytes[4] = {};
  SCodeBlock block;
  block.pCode = bytes;
  block.nSize = sizeof bytes;
  block.pModule = module;
  CRunningCode code(&block);
  code.SetPosition(2);
  CExecContext context;
  context.m_pCodeInstance = &code;
  // The records name the project by its code, its serial number.
  const uint32_t serial = vm_.Run().project->pProject()->nSerial();
  const uint8_t projectCode[2] = {uint8_t(serial), uint8_t(serial >> 8)};
  struct SCase {
    const char* why;
    uint8_t subKind;
    void (*capture)(CVM& vm, CExecContext& context);
  } const cases[] = {
      {"memory state", 11,
       [](CVM& vm, CExecContext& context) {
         CXError error;
         EXPECT_TRUE(vm.bWriteMemoryStateToAudit(kReportWriteOnce, vm.Run().recorder, &context, &error));
       }},
      {"dump", 10, [](CVM& vm, CExecContext& context) { vm.WriteDumpToAudit(vm.Run().recorder, &context); }},
      {"trace", 1, [](CVM& vm, CExecContext& context) { vm.WriteTraceToAudit(vm.Run().recorder, u"t", &context); }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.why);
    StartAudit();
    c.capture(vm_, context);
    c.capture(vm_, context);
    recorder().Close();
    std::ifstream in(root_ / "run.kaudit", std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(root_ / "run.kaudit");
    // The description, then the first capture (its extra follows it).
    ASSERT_GE(file.size(), 4u);
    const size_t described = file[0] | file[1] << 8;
    ASSERT_GE(file.size(), 2 + described + 2);
    const std::vector<uint8_t> description(file.begin() + 2, file.begin() + 2 + long(described));
    std::vector<uint8_t> expected{15,   2,    projectCode[0], projectCode[1], 0x01, 0x70, 0, 0, 0, 0, 0, 0,
                                  0x01, 0x10, 0,              0,              4,    0,    'D', 'e', 'm', 'o'};
    expected.resize(expected.size() + 2 + 12);  // an empty path, word A and the library words 0
    EXPECT_EQ(description, expected) << "the project's code, the element with its kind and name, no path, words 0";
    const size_t at = 2 + described;
    const size_t size = file[at] | file[at + 1] << 8;
    ASSERT_GE(file.size(), at + 2 + size);
    const std::vector<uint8_t> r(file.begin() + long(at + 2), file.begin() + long(at + 2 + size));
    ASSERT_GE(r.size(), 23u + 28u);
    EXPECT_EQ(std::vector<uint8_t>(r.begin() + 2, r.begin() + 4), std::vector<uint8_t>(projectCode, projectCode + 2));
    EXPECT_EQ(r[6], c.subKind);
    std::vector<uint32_t> position;
    for (size_t word = 23; word < 23 + 28; word += 4) position.push_back(U32(r, word));
    EXPECT_EQ(position, (std::vector<uint32_t>{28, 1, 1, 0x7001, 0, 4097, 2}));
    // The first capture's extra: the framed report (its size is counted
    // without the frame), the framed dump, or none.
    const uint32_t counted = c.subKind == 1 ? 0 : U32(r, 7 + U32(r, 7));
    const size_t next = at + 2 + size + (c.subKind == 11 ? counted + kStreamFrameSize : counted);
    ASSERT_GE(file.size(), next + 3);
    EXPECT_EQ(file[next + 2], 13) << "the second capture describes the element no more";
  }
  context.m_pCodeInstance = nullptr;
  module->Release();
  vm_.Terminate();
}

}  // namespace
