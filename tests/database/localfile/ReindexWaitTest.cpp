// Waiting for another program's reindex: the data file's progress byte
// shown on a gauge and read again, at waits that grow while it stands
// still and shrink when it moves, until it falls back to 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <cstdint>
#include <vector>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/component/EngineManager.h"
#include "database/foundation/ProgressGauge.h"
#include "database/localfile/DataFileLayout.h"
#include "database/localfile/LocalFile.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

namespace ui = platform::ui;

constexpr int64_t kProgressByte = 20 + 66;
constexpr uint32_t kEngineMessage = 1834;  // one the engine's pump takes

// The byte is written through the other program's handle, so the waiter learns of a change by
// reading the file again. Each call moves the handle to the byte first, since the write before it
// left the position one further on.
void WriteProgress(platform::FileHandle file, uint8_t progress) {
  uint32_t written = 0;
  platform::SetFilePosition(file, kProgressByte, platform::kFileBegin, nullptr);
  platform::WriteFile(file, &progress, 1, &written);
}

// The other program's reindex, seen from the waiter's sleeps: each sleep
// is recorded and then the progress byte takes the script's next value.
class CScriptedReindex : public platform::TestClock {
 public:
  CScriptedReindex(platform::FileHandle file, std::vector<uint8_t> script)
      : TestClock(0), m_file(file), m_script(std::move(script)) {}
  // Stands in for the wait itself: the test clock moves on by the length asked for and the file
  // changes as if the other program had worked meanwhile. The sleep is recorded first, so sleep 1
  // takes m_script[0]. Past the end of the script the byte becomes 0, which lets a waiter that
  // sleeps too often finish and fail on the count.
  bool bTakeSleep(uint32_t milliseconds) noexcept override {
    sleeps.push_back(milliseconds);
    Advance(uint64_t(milliseconds) * platform::kFileTicksPerMillisecond);
    WriteProgress(m_file, sleeps.size() <= m_script.size() ? m_script[sleeps.size() - 1] : 0);
    return true;
  }
  std::vector<uint32_t> sleeps;

 private:
  platform::FileHandle m_file;
  std::vector<uint8_t> m_script;
};

// Keeps every position in the order shown, repeats included, but just the last range.
class CShownPositions : public IProgressSink {
 public:
  void Show(int64_t position, int64_t minimum, int64_t maximum) noexcept override {
    shown.push_back(position);
    range = {minimum, maximum};
  }
  std::vector<int64_t> shown;
  std::pair<int64_t, int64_t> range;
};

class ReindexWaitTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    description_ = new CFileDescription();
    description_->SetName(u"Waits");
    auto* item = new CItemDescription(u"Code", 5, 4, 1, kKeyWithDuplicates);
    description_->AddItem(item);
    item->Release();
    description_->FinishLayout();
    file_ = static_cast<CLocalFile*>(pCreatePhysicalFile(u"\\App\\waits", 1));
    // The fixture holds a reference of its own from here until TearDown gives it back.
    file_->AddRef();
    file_->Initialize(description_);
    file_->Create(SCreationParameters{});
    // Closed again so that the wait has to open the file by itself, which the test checks
    // afterwards.
    file_->Close();
    // This handle stays open through the whole test and shares reading and writing, so that the
    // waiter can open the same file beside it.
    other_ = platform::OpenFile(file_->DataPath(), platform::kFileAccessRead | platform::kFileAccessWrite,
                                platform::kFileShareRead | platform::kFileShareWrite, platform::kOpenExisting,
                                platform::kFileAttributeNormal);
    ASSERT_NE(other_, platform::kInvalidFileHandle);
  }
  void TearDown() override {
    platform::CloseFile(other_);
    file_->Release();
    description_->Release();
    DeviceRootTest::TearDown();
  }

  CFileDescription* description_ = nullptr;
  CLocalFile* file_ = nullptr;
  platform::FileHandle other_ = platform::kInvalidFileHandle;
};

TEST_F(ReindexWaitTest, AGaugeWaitsForTheProgressByteToFallBackToZero) {
  // Eleven readings that stand still, and a 0 pushed after them in the row, make twelve sleeps.
  const std::vector<uint8_t> stall(11, 10);
  // The waits start at 500, grow by 1000 after a reading that stands still, up to 10500, and
  // shrink by 500 after one that moved. In the first row the byte stays at 10 twice (500, 1500,
  // 2500), moves to 40 (2000), stays there (3000) and falls to 0, which ends the wait.
  const struct {
    const char* what;
    uint8_t first;                // the byte when the call begins
    // The lock tells a live reindex from a dead one: a byte of 60 with the lock free gives 0 at
    // once, without a sleep.
    bool running;                 // the other program holds the lock byte
    // Without a gauge the call does not wait: it returns the byte as it stands, 60 in the last
    // row.
    bool gauge;
    std::vector<uint8_t> script;  // the byte after each sleep
    int32_t result;
    std::vector<uint32_t> waits;  // each sleep lies within [2w, 3w]
    std::vector<int64_t> shown;  // the positions shown, repeats taken once
  } rows[] = {
      {"moving", 10, true, true, {10, 10, 40, 40, 0}, 0, {500, 1500, 2500, 2000, 3000}, {0, 10, 40}},
      {"a long stall",
       10,
       true,
       true,
       [&] {
         std::vector<uint8_t> script = stall;
         script.push_back(0);
         return script;
       }(),
       0,
       {500, 1500, 2500, 3500, 4500, 5500, 6500, 7500, 8500, 9500, 10500, 10500},
       {0, 10}},
      {"no reindex", 0, false, true, {}, 0, {}, {0}},
      {"a reindex that died", 60, false, true, {}, 0, {}, {0}},
      {"without a gauge", 60, true, false, {}, 60, {}, {}},
  };
  for (const auto& row : rows) {
    WriteProgress(other_, row.first);
    if (row.running) ASSERT_TRUE(platform::LockFileRange(other_, kReindexLockByte, 1, true));
    // Declared after the scripted clock, so it is destroyed first and the clock outlives its use.
    CScriptedReindex reindex(other_, row.script);
    platform::ScopedClock clock(reindex);
    CShownPositions sink;
    // The range starts as 5 to 7, so the 0 to 100 expected below must have been set by the call.
    CProgressGauge gauge(&sink, 5, 7);
    EXPECT_EQ(file_->nWaitForReindex(row.gauge ? &gauge : nullptr), row.result) << row.what;
    ASSERT_EQ(reindex.sleeps.size(), row.waits.size()) << row.what;
    // A wait of 500 allows a sleep from 1000 to 1500 ms; the exact length within the band is left
    // open.
    for (size_t i = 0; i < row.waits.size(); ++i) {
      EXPECT_GE(reindex.sleeps[i], 2 * row.waits[i]) << row.what << " sleep " << i;
      EXPECT_LE(reindex.sleeps[i], 3 * row.waits[i]) << row.what << " sleep " << i;
    }
    // The range set shows the position too: repeats are one showing.
    sink.shown.erase(std::unique(sink.shown.begin(), sink.shown.end()), sink.shown.end());
    EXPECT_EQ(sink.shown, row.shown) << row.what;
    if (row.gauge) EXPECT_EQ(sink.range, std::make_pair(int64_t(0), int64_t(100))) << row.what;
    EXPECT_FALSE(file_->bIsOpen()) << "opened for the call only";
    // The lock is dropped before the next row, whose own flag decides whether it is held.
    if (row.running) platform::UnlockFileRange(other_, kReindexLockByte, 1);
  }
}

TEST_F(ReindexWaitTest, TheWaitLetsTheUserInterfaceRun) {
  ASSERT_TRUE(bStartEngineManager());
  ui::MessageSpy spy;
  const ui::Hwnd window = ui::CreateWindow(0, ui::MessageSpy::ClassName(), u"", 0, 0, 0, 10, 10, 0, 0, nullptr, nullptr);
  std::vector<uintptr_t> pumping;
  spy.SetHandler([&](const ui::MessageSpy::Entry& entry) -> std::optional<int32_t> {
    if (entry.message == kEngineMessage) pumping.push_back(pEngineManager()->nPumpingMessages());
    return std::nullopt;
  });
  // Posted before the wait begins, so the message is already queued when the waiter first pumps.
  ASSERT_TRUE(ui::PostMessage(window, kEngineMessage, 0, 0));
  WriteProgress(other_, 10);
  ASSERT_TRUE(platform::LockFileRange(other_, kReindexLockByte, 1, true));
  CScriptedReindex reindex(other_, {40, 40, 0});
  platform::ScopedClock clock(reindex);
  // A gauge with no sink shows nothing, but its presence makes the call wait for the 0 instead of
  // returning the byte.
  CProgressGauge gauge;
  EXPECT_EQ(file_->nWaitForReindex(&gauge), 0);
  platform::UnlockFileRange(other_, kReindexLockByte, 1);
  // One entry means one dispatch, and its value 1 means that the manager counted a pump under way
  // at that moment.
  EXPECT_EQ(pumping, std::vector<uintptr_t>{1}) << "dispatched once the first sleep had passed";
  ui::DestroyWindow(window);
  ui::RunUntilIdle();
  EndEngineManager();
}

}  // namespace
