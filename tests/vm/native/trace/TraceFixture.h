#pragma once
// A trace sink on a file of a temporary device root, and the records the
// sink wrote, read back once it is closed.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "platform/DevicePaths.h"
#include "vm/startup/log/Recorder.h"
#include "vm/startup/trace/TraceSink.h"

namespace tracetest {

using Bytes = std::vector<uint8_t>;

// Options of the sink: call records with or without their values.
constexpr uint32_t kWithValues = 0x80000000u;
constexpr uint32_t kCallsOnly = 0;

// Reads little-endian fields in order.
struct SReader {
  const Bytes& bytes;
  size_t at = 0;
  uint64_t Take(size_t n) {
    EXPECT_LE(at + n, bytes.size());
    uint64_t value = 0;
    for (size_t i = 0; i < n && at + i < bytes.size(); ++i) value |= uint64_t(bytes[at + i]) << (8 * i);
    at += n;
    return value;
  }
  uint8_t U8() { return uint8_t(Take(1)); }
  uint16_t U16() { return uint16_t(Take(2)); }
  uint32_t U32() { return uint32_t(Take(4)); }
  uint64_t U64() { return Take(8); }
  Bytes Block(size_t n) {
    Bytes block(bytes.begin() + long(std::min(at, bytes.size())), bytes.begin() + long(std::min(at + n, bytes.size())));
    at += n;
    return block;
  }
  bool bAtEnd() const { return at == bytes.size(); }
};

class CTraceSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = std::filesystem::temp_directory_path() /
               ("kp_trace_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_folder);
    platform::SetDeviceRoot(m_folder.string());
  }
  void TearDown() override {
    recorder.Close();
    MachineTraceObject().SetSink(nullptr);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(m_folder);
  }

  void Open(uint32_t options) {
    CXError error;
    ASSERT_EQ(OpenTraceSink(recorder, kTraceSinkLog, u"\\run.klog", options, &error), kTraceSinkOpened);
  }
  // The records of the file, the sink closed; the end record left out.
  std::vector<Bytes> Records() {
    recorder.Close();
    std::ifstream in(m_folder / "run.klog", std::ios::binary);
    const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<Bytes> records;
    SReader reader{file};
    while (reader.at + 2 <= file.size()) records.push_back(reader.Block(reader.U16()));
    EXPECT_TRUE(reader.bAtEnd());
    if (!records.empty() && records.back()[0] == kRecordEnd) records.pop_back();
    return records;
  }
  // The records of one class.
  std::vector<Bytes> RecordsOfClass(uint8_t recordClass) {
    std::vector<Bytes> kept;
    for (Bytes& record : Records())
      if (record[0] == recordClass) kept.push_back(std::move(record));
    return kept;
  }

  CRecorder recorder;
  std::filesystem::path m_folder;
};

// The head of a record: class, format 4, library, thread.
inline void ExpectHead(SReader& reader, uint8_t recordClass, uint16_t library) {
  EXPECT_EQ(reader.U8(), recordClass);
  EXPECT_EQ(reader.U8(), kTraceFormat);
  EXPECT_EQ(reader.U16(), library);
  EXPECT_EQ(reader.U16(), 1u);  // the main thread
}

inline Bytes Wide(const char16_t* text) {
  Bytes bytes;
  for (const char16_t* c = text; *c; ++c) bytes.push_back(uint8_t(*c)), bytes.push_back(uint8_t(*c >> 8));
  return bytes;
}

}  // namespace tracetest
