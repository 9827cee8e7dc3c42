// The trace object: the ring of active calls, the call ids, the sinks and
// what opening one installs, the descriptions of elements once per output.
#include "vm/startup/trace/TraceSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>
#include <vector>

#include "common/errors/CXError.h"
#include "platform/DevicePaths.h"
#include "tests/vm/startup/log/RecordFiles.h"
#include "vm/startup/log/Recorder.h"

namespace {

// Global because the installer is a plain function pointer that carries no state; the set-up puts
// it back to 0 for each test.
int gInstalls = 0;
void CountInstall() noexcept { ++gInstalls; }

TEST(TraceObject, CallsJoinAndLeaveTheRingAndIdsAreUniqueAcrossThreads) {
  CTraceObject trace;
  STraceLink a, b;
  trace.Link(a);
  trace.Link(b);
  EXPECT_EQ(trace.nActiveCalls(), 2u);
  trace.Unlink(a);
  EXPECT_EQ(trace.nActiveCalls(), 1u);
  // A link that has left the ring points to itself, a ring of one, and no longer to its old
  // neighbours.
  EXPECT_EQ(a.next, &a);
  trace.Unlink(b);
  EXPECT_EQ(trace.nActiveCalls(), 0u);

  std::vector<uint32_t> ids[4];
  std::vector<std::thread> threads;
  // Each thread fills a list of its own, so the counter behind the ids is the one thing they
  // share.
  for (auto& list : ids)
    threads.emplace_back([&trace, &list] {
      for (int i = 0; i < 1000; ++i) list.push_back(trace.nNewCallId());
    });
  for (auto& thread : threads) thread.join();
  std::vector<uint32_t> all;
  for (auto& list : ids) all.insert(all.end(), list.begin(), list.end());
  std::sort(all.begin(), all.end());
  // Once sorted, equal ids would be neighbours. With 4 times 1000 different ids, a first of 1 and
  // a last of 4000 also prove that none was skipped.
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
  EXPECT_EQ(all.front(), 1u);
  EXPECT_EQ(all.back(), 4000u);
}

class TraceSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs at the same time out of each other's folder.
    m_folder = std::filesystem::temp_directory_path() / ("kp_tracesink_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_folder);
    platform::SetDeviceRoot(m_folder.string());
    SetTraceHandlerInstaller(CountInstall);
    gInstalls = 0;
  }
  void TearDown() override {
    // The recorder closes its files before the folder is removed. The trace object is shared by
    // the whole process, so its sink is cleared too, or it would point to a recorder that ends
    // with the fixture.
    recorder.Close();
    MachineTraceObject().SetSink(nullptr);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(m_folder);
  }
  CRecorder recorder;
  std::filesystem::path m_folder;
};

TEST_F(TraceSinkTest, EachSinkOpensOnceAndInstallsTheHandlers) {
  CXError error;
  EXPECT_EQ(OpenTraceSink(recorder, kTraceSinkLog, u"\\a.klog", 0, &error), kTraceSinkOpened);
  EXPECT_EQ(gInstalls, 1);
  EXPECT_EQ(MachineTraceObject().pSink(), &recorder);
  EXPECT_TRUE(bTraceSinkTakesCalls(&recorder));
  // The log is already open, so another file name does not help, while the audit opens beside it.
  // The count going from 1 to 2 over both calls shows that the refused one installed nothing.
  EXPECT_EQ(OpenTraceSink(recorder, kTraceSinkLog, u"\\b.klog", 0, &error), kTraceSinkAlreadyOpen);
  EXPECT_EQ(OpenTraceSink(recorder, kTraceSinkAudit, u"\\a.kaudit", 0, &error), kTraceSinkOpened);
  EXPECT_EQ(gInstalls, 2);
  EXPECT_EQ(OpenTraceSink(recorder, 0, u"\\c.klog", 0, &error), kTraceSinkFailed);
  EXPECT_EQ(OpenTraceSink(recorder, 3, u"\\c.klog", 0, &error), kTraceSinkFailed);
  EXPECT_EQ(gInstalls, 2);
  CRecorder other;
  CloseTraceSink(other);  // not the sink: the sink stays
  EXPECT_EQ(MachineTraceObject().pSink(), &recorder);
  CloseTraceSink(recorder);
  EXPECT_EQ(MachineTraceObject().pSink(), nullptr);
  EXPECT_FALSE(bTraceSinkTakesCalls(&recorder));
  EXPECT_FALSE(bTraceSinkTakesCalls(nullptr));
}

TEST_F(TraceSinkTest, AnAuditStartedWithoutCallBitsTakesNoCalls) {
  CXError error;
  // The flags are 0 here as for the log in the test above, yet the log takes calls and the audit
  // does not.
  ASSERT_EQ(OpenTraceSink(recorder, kTraceSinkAudit, u"\\a.kaudit", 0, &error), kTraceSinkOpened);
  EXPECT_FALSE(bTraceSinkTakesCalls(&recorder));
}

// Each output describes an element once from its start: an output started
// later describes it again, an output that takes no calls never does.
TEST_F(TraceSinkTest, AnElementIsDescribedOncePerOutput) {
  struct SCase {
    const char* name;
    uint32_t auditFlags;
    // Descriptions expected for each element; two elements are registered, so the file must hold
    // twice this number.
    size_t auditDescriptions;
  } const cases[] = {{"audit taking calls", kOutputFlagCalls, 1}, {"audit without calls", 0, 0}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CRecorder sink;
    // A cipher that changes no byte, so that the records can be compared as they were written.
    sink.SetCipher([](uint8_t*, size_t) {});
    CXError error;
    ASSERT_EQ(OpenTraceSink(sink, kTraceSinkLog, u"\\a.klog", 0, &error), kTraceSinkOpened);
    STraceElement element;
    element.identifier[0] = 5;
    element.identifier[1] = 6;
    element.name = u"Proc";
    STraceElement other = element;
    other.identifier[0] = 7;
    // The second word of the identifier forms the upper 32 bits and the first the lower: 6 and 5
    // give 0x600000005. The repeated call returns the same value although it describes nothing
    // again.
    EXPECT_EQ(nRegisterTraceElement(sink, element, 2), 0x600000005ull);
    EXPECT_EQ(nRegisterTraceElement(sink, element, 2), 0x600000005ull);
    // Opened once the log already has the element, so the next registration must describe it in
    // the audit and not a second time in the log.
    ASSERT_EQ(OpenTraceSink(sink, kTraceSinkAudit, u"\\a.kaudit", c.auditFlags, &error), kTraceSinkOpened);
    nRegisterTraceElement(sink, element, 2);
    nRegisterTraceElement(sink, other, 2);
    nRegisterTraceElement(sink, element, 2);
    // Closed before the files are read back, and before the local sink goes out of scope.
    CloseTraceSink(sink);
    // The identifiers of the descriptions in a file, in order.
    const auto described = [&](const char* file) {
      std::vector<uint32_t> found;
      for (const std::vector<uint8_t>& record : RecordsOfFile(m_folder / file)) {
        // The size is tested first, as eight bytes are read. The first four select the
        // descriptions, the next four hold the identifier with the low byte first: 7, 0, 0, 0 is
        // 7.
        if (record.size() >= 8 && record[0] == 15 && record[1] == 2 && record[2] == 2 && record[3] == 0)
          found.push_back(record[4] | record[5] << 8 | record[6] << 16 | uint32_t(record[7]) << 24);
      }
      return found;
    };
    EXPECT_EQ(described("a.klog"), (std::vector<uint32_t>{5, 7})) << "each element once";
    const std::vector<uint32_t> audit = described("a.kaudit");
    EXPECT_EQ(audit.size(), c.auditDescriptions * 2);
    if (c.auditDescriptions) EXPECT_EQ(audit, (std::vector<uint32_t>{5, 7})) << "described again in the audit";
  }
}

}  // namespace
