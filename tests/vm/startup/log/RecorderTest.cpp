#include "vm/startup/log/Recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "common/errors/CXError.h"
#include "platform/DevicePaths.h"
#include "tests/vm/startup/log/RecordFiles.h"
#include "vm/startup/log/CodePosition.h"
#include "vm/startup/log/RecordPassPhrase.h"

namespace {

class RecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = std::filesystem::temp_directory_path() /
               ("kp_recorder_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_folder);
    platform::SetDeviceRoot(m_folder.string());
  }
  void TearDown() override {
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(m_folder);
  }

  static std::u16string DevicePath(const char* name) {
    std::u16string path = u"\\";
    for (const char* c = name; *c; ++c) path += *c == '/' ? u'\\' : static_cast<char16_t>(*c);
    return path;
  }
  std::vector<uint8_t> FileBytes(const char* name) const {
    std::ifstream in(m_folder / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path m_folder;
};

TEST(RecorderFilters, OutputFilterMasks) {
  struct Case {
    uint32_t kind, flags, filter;
  } cases[] = {
      {kOutputLog, 0, 0x20000},
      {kOutputAudit, 0, 0x3FC0000},
      {kOutputLog, 0x2, 0x20000},                 // the pause bit is not a filter bit
      {kOutputLog, 0x10, 0x10},
      {kOutputLog, 0x0000FFEF, 0x20000},          // bits 0-15 other than 4 are dropped
      {kOutputLog, 0x20000000, 0x23FC0000},
      {kOutputAudit, 0x80000000, 0x80030000},
      {kOutputLog, 0x00010000, 0x00010000},
  };
  for (const Case& c : cases) EXPECT_EQ(nOutputFilter(c.kind, c.flags), c.filter) << std::hex << c.flags;
}

TEST(RecorderFilters, KeyTextIsAnUpperCaseDigest) {
  const std::u16string key = RecordKeyText(u"Project", 7, u"Second");
  ASSERT_EQ(key.size(), 32u);
  for (char16_t c : key) EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'));
  EXPECT_EQ(key, RecordKeyText(u"Project", 7, u"Second"));
  EXPECT_NE(key, RecordKeyText(u"Project", 8, u"Second"));
}

// The project code stands in the pass phrase as two upper-case hexadecimal
// digits between the identifier text and the project name: its low byte
// when the serial number is wider.
TEST(RecorderFilters, PassPhraseCarriesTheProjectCodeAsTwoDigits) {
  struct Case {
    uint32_t code;
    const char16_t* digits;
  } const cases[] = {{0, u"00"}, {0x0A, u"0A"}, {0xFF, u"FF"}, {0x100, u"00"}, {0x1234, u"34"}, {0xFFFF, u"FF"}};
  for (const Case& c : cases)
    EXPECT_EQ(RecordPassPhrase(u"ID", c.code, u"Demo"), RecordPassPhraseBase() + u"ID" + c.digits + u"Demo")
        << std::hex << c.code;
}

TEST_F(RecorderTest, ClosingWithoutOutputsDoesNothing) {
  CRecorder recorder;
  EXPECT_FALSE(recorder.bAuditChannelOpen(kFilterAll));
  recorder.Close();
  EXPECT_EQ(recorder.nUnionFilter(), 0u);
}

TEST_F(RecorderTest, RecordsAreFramedEncipheredAndEndedInOrder) {
  CRecorder recorder;
  recorder.SetCipher([](uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i) data[i] ^= 0xFF;
  });
  CXError error;
  ASSERT_EQ(recorder.nStartLog(DevicePath("run.klog"), 0, &error), kOutputStarted);
  EXPECT_EQ(recorder.nStartLog(DevicePath("other.klog"), 0, &error), kOutputAlreadyStarted);
  EXPECT_TRUE(recorder.bAuditChannelOpen(kFilterLogDefault));
  EXPECT_FALSE(recorder.bAuditChannelOpen(kFilterAudit));
  recorder.WriteRecord({1, 2, 3, 4}, 2, 0, {9, 9});
  recorder.WriteRecord({5}, 1, kFilterAudit);  // filtered out
  recorder.WriteRecord({6, 7}, 0, kFilterLogDefault);
  recorder.Close();
  const std::vector<uint8_t> bytes = FileBytes("run.klog");
  ASSERT_EQ(bytes.size(), 6u + 2u + 4u + 2u + 10u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), (std::vector<uint8_t>{4, 0, 1, 2, 0xFC, 0xFB, 9, 9}));
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 12), (std::vector<uint8_t>{2, 0, 0xF9, 0xF8}));
  EXPECT_EQ(bytes[12], 10);
  EXPECT_EQ(bytes[14], kRecordEnd);
  EXPECT_EQ(bytes[15], 0);
  EXPECT_FALSE(recorder.bAuditChannelOpen(kFilterAll));
}

TEST_F(RecorderTest, APausedOutputTakesNoRecordsForAllOutputs) {
  CRecorder recorder;
  ASSERT_EQ(recorder.nStartAudit(DevicePath("run.kaudit"), kOutputFlagPaused, nullptr), kOutputStarted);
  EXPECT_FALSE(recorder.bAuditChannelOpen(kFilterAll));
  EXPECT_EQ(recorder.nUnionFilter(), kFilterAudit);
  recorder.WriteRecord({1}, 0, 0);
  recorder.Close();
  EXPECT_TRUE(FileBytes("run.kaudit").empty());
}

TEST_F(RecorderTest, AFileThatDoesNotOpenFailsTheStart) {
  CRecorder recorder;
  CXError error;
  EXPECT_EQ(recorder.nStartLog(DevicePath("missing/folder/run.klog"), 0, &error), kOutputStartFailed);
  EXPECT_TRUE(error.bIsError());
  EXPECT_FALSE(recorder.bAuditChannelOpen(kFilterAll));
}

TEST_F(RecorderTest, AFullRingWaitsForTheWriterAndLosesNothing) {
  CRecorder recorder;
  ASSERT_EQ(recorder.nStartLog(DevicePath("many.klog"), 0, nullptr), kOutputStarted);
  constexpr uint32_t kProducers = 3, kEach = 3000;
  std::vector<std::thread> producers;
  for (uint32_t p = 0; p < kProducers; ++p) {
    producers.emplace_back([&, p] {
      for (uint32_t i = 0; i < kEach; ++i) {
        std::vector<uint8_t> record{static_cast<uint8_t>(p)};
        AppendRecordU32(record, i);
        recorder.WriteRecord(std::move(record), 5, 0);
      }
    });
  }
  for (std::thread& producer : producers) producer.join();
  EXPECT_EQ(recorder.pLog()->nDropped(), 0u);
  recorder.Close();
  const std::vector<uint8_t> bytes = FileBytes("many.klog");
  std::vector<uint32_t> next(kProducers, 0);
  size_t at = 0, records = 0;
  for (; at + 7 <= bytes.size() && bytes[at] == 5; at += 7, ++records) {
    const uint8_t p = bytes[at + 2];
    ASSERT_LT(p, kProducers);
    const uint32_t i = bytes[at + 3] | bytes[at + 4] << 8 | bytes[at + 5] << 16 | uint32_t(bytes[at + 6]) << 24;
    EXPECT_EQ(i, next[p]++);  // each producer's records in order
  }
  EXPECT_EQ(records, size_t{kProducers} * kEach);
  EXPECT_EQ(bytes.size() - at, 12u);  // the end record
}

TEST(RecordOutput, RecordsPastTheLimitOrAfterTheStopAreDroppedAndCounted) {
  CRecordOutput output(kOutputLog, u"unused");
  output.Queue(std::make_shared<const std::vector<uint8_t>>(kRecordLimit + 1), nullptr);
  EXPECT_EQ(output.nDropped(), 1u);
  output.Stop();
  output.Queue(std::make_shared<const std::vector<uint8_t>>(1), nullptr);
  EXPECT_EQ(output.nDropped(), 2u);
}

TEST(RecordText, TextsCarryTheirByteLength) {
  std::vector<uint8_t> record;
  AppendRecordText(record, u"ab\u00e9");
  EXPECT_EQ(record, (std::vector<uint8_t>{3, 0, 'a', 'b', 0xE9}));
}

// A description whose record could not be built (memory short) is not
// taken as written: the next request for it writes it, once.
TEST_F(RecorderTest, ADescriptionThatFailedIsWrittenAtTheNextRequest) {
  CRecorder recorder;
  recorder.SetCipher([](uint8_t*, size_t) {});
  CXError error;
  ASSERT_EQ(recorder.nStartLog(DevicePath("a.klog"), 0, &error), kOutputStarted);
  const auto failing = []() -> std::vector<uint8_t> { throw std::bad_alloc(); };
  const auto description = [] { return std::vector<uint8_t>{15, 2, 7, 0}; };
  EXPECT_THROW(recorder.WriteDescriptionOnce(5, failing, 2, kFilterLogDefault), std::bad_alloc);
  recorder.WriteDescriptionOnce(5, description, 2, kFilterLogDefault);
  recorder.WriteDescriptionOnce(5, description, 2, kFilterLogDefault);
  recorder.Close();
  const auto records = RecordsOfFile(m_folder / "a.klog");
  ASSERT_EQ(records.size(), 2u) << "the description once, then the end";
  EXPECT_EQ(records[0], (std::vector<uint8_t>{15, 2, 7, 0}));
  EXPECT_EQ(records[1][0], kRecordEnd);
}

}  // namespace

namespace {

// A close takes bit 0 from the traced call frames whose start record is
// being written, so that no end record follows; a frame taken out before
// keeps its flags.
TEST_F(RecorderTest, ACloseTakesTheTracedBitFromTheLinkedFrames) {
  CRecorder recorder;
  CXError error;
  ASSERT_EQ(recorder.nStartLog(DevicePath("calls.klog"), 0, &error), kOutputStarted);
  SActionRequest linked{}, unlinked{};
  for (SActionRequest* frame : {&linked, &unlinked}) {
    InitActionRequest(frame, nullptr, false);
    frame->nAnalysisFlags = 0x30001;
    recorder.LinkTracedFrame(*frame);
  }
  recorder.UnlinkTracedFrame(unlinked);
  recorder.Close();
  EXPECT_EQ(linked.nAnalysisFlags, 0x30000u);
  EXPECT_EQ(unlinked.nAnalysisFlags, 0x30001u);
  EXPECT_FALSE(bActionRequestLinked(unlinked));
  recorder.UnlinkTracedFrame(linked);
  EXPECT_FALSE(bActionRequestLinked(linked));
}

}  // namespace

namespace {

TEST(CodePositions, ThePositionBlockNamesTheElementOrNone) {
  STraceElement element;
  element.identifier[0] = 5;
  element.identifier[1] = 6;
  element.kind = 7;
  struct SCase {
    CCodePosition position;
    std::vector<uint32_t> words;
  } const cases[] = {
      {CCodePosition(9), {28, 1, 1, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 9}},
      {CCodePosition(element, 3, 0x10203), {28, 1, 1, 5, 6, 7, 0x10203}},
  };
  for (const SCase& c : cases) {
    AuditRecord record{0xAA};
    CCodePosition(c.position).Write(record);
    ASSERT_EQ(record.size(), 1 + 4 * c.words.size());
    EXPECT_EQ(record[0], 0xAA) << "what was there stays";
    for (size_t i = 0; i < c.words.size(); ++i) {
      const size_t at = 1 + 4 * i;
      EXPECT_EQ(uint32_t(record[at]) | uint32_t(record[at + 1]) << 8 | uint32_t(record[at + 2]) << 16 |
                    uint32_t(record[at + 3]) << 24,
                c.words[i])
          << i;
    }
  }
}

// A record about a position that names an element: each output gets the
// element's description before its first such record, and once.
TEST_F(RecorderTest, ARecordAtAPositionDescribesItsElementOncePerOutput) {
  STraceElement element;
  element.identifier[0] = 5;
  element.name = u"Proc";
  const CCodePosition named(element, 2, 10), unnamed(11);
  CRecorder recorder;
  CXError error;
  ASSERT_EQ(recorder.nStartLog(DevicePath("a.klog"), 0, &error), kOutputStarted);
  recorder.WriteRecord({13, 4, 1}, 2, 0, named);
  recorder.WriteRecord({13, 4, 2}, 2, 0, named);
  recorder.WriteRecord({13, 4, 3}, 2, 0, unnamed);
  ASSERT_EQ(recorder.nStartAudit(DevicePath("a.kaudit"), 0, &error), kOutputStarted);
  recorder.WriteRecord({13, 4, 4}, 2, 0, named);
  recorder.Close();
  const auto kinds = [](const std::vector<std::vector<uint8_t>>& records) {
    std::vector<uint8_t> seen;
    for (const auto& record : records) seen.push_back(record[0] == 13 ? record[2] : record[0]);
    return seen;
  };
  EXPECT_EQ(kinds(RecordsOfFile(m_folder / "a.klog")), (std::vector<uint8_t>{15, 1, 2, 3, 4, kRecordEnd}));
  EXPECT_EQ(kinds(RecordsOfFile(m_folder / "a.kaudit")), (std::vector<uint8_t>{15, 4, kRecordEnd}));
}

}  // namespace
