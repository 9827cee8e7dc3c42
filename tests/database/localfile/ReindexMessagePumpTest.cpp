// A long reindex lets the user interface run: a message waiting for a
// window of the thread is dispatched while the reindex holds the file,
// and the reindex ends with every record in key order.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/component/EngineManager.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/LocalFile.h"
#include "database/records/RecordBuffer.h"
#include "platform/Clock.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/common/streams/StreamTestSupport.h"
#include "tests/database/localfile/KeyWalk.h"

namespace {

namespace ui = platform::ui;

constexpr uint32_t kEngineMessage = 1834;

// Time runs as the engine looks at it: 50 ms at each reading of the tick
// count, so the pump is due every twenty or so looks.
class CRunningClock : public platform::TestClock {
 public:
  CRunningClock() : TestClock(0x01D0000000000000ull, 0) {}
  uint64_t MonotonicTicks() noexcept override {
    Advance(50 * platform::kFileTicksPerMillisecond);
    return TestClock::MonotonicTicks();
  }
};

class ReindexMessagePumpTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    ASSERT_TRUE(bStartEngineManager());
  }
  void TearDown() override {
    EndEngineManager();
    ui::RunUntilIdle();
    DeviceRootTest::TearDown();
  }
};

TEST_F(ReindexMessagePumpTest, AMessagePostedBeforeALongReindexIsDispatchedDuringIt) {
  constexpr int32_t kRecords = 500, kDeleted = 100;
  const struct {
    const char* what;
    uint32_t keyWord;  // of the one item
    uint32_t options;
  } rows[] = {
      {"a keyed file: recount, key scan and key write", kKeyWithDuplicates, 0},
      {"a file without keys: recount and compaction", 0, kReindexCompact},
  };
  for (const auto& row : rows) {
    CFileDescription* description = new CFileDescription();
    description->SetName(u"Pumped");
    auto* code = new CItemDescription(u"Code", 5, 4, 1, row.keyWord);
    description->AddItem(code);
    code->Release();
    description->FinishLayout();
    CLocalFile file(u"\\App\\pumped", 1);
    file.Initialize(description);
    file.CreateWithPassword(nullptr);
    CRecordBuffer* record = CRecordBuffer::pCreate(*description);
    for (int32_t i = 0; i < kRecords; ++i) {
      const int32_t value = (i * 37) % kRecords;
      record->WriteRawValue(*description->pGetItem(0), reinterpret_cast<const uint8_t*>(&value), 4, 0);
      file.AddRecord(*record, 0);
    }
    record->Release();
    // Holes at the start for the compaction to fill from the end.
    if (row.options & kReindexCompact)
      for (int64_t n = 1; n <= kDeleted; ++n) {
        CRecordBuffer* stored = file.ReadRecord(n, nullptr);
        file.DeleteRecord(*stored);
        stored->Release();
      }

    CRunningClock clock;
    platform::ScopedClock scoped(clock);
    ui::MessageSpy spy;
    const ui::Hwnd window =
        ui::CreateWindow(0, ui::MessageSpy::ClassName(), u"", 0, 0, 0, 10, 10, 0, 0, nullptr, nullptr);
    ASSERT_NE(window, ui::Hwnd(0));
    // What the window sees when its message comes: the reindex's progress
    // byte and the manager's answer to "are you pumping".
    std::vector<std::pair<int32_t, uintptr_t>> seen;
    spy.SetHandler([&](const ui::MessageSpy::Entry& entry) -> std::optional<int32_t> {
      if (entry.message == kEngineMessage)
        seen.emplace_back(file.nWaitForReindex(nullptr), pEngineManager()->nPumpingMessages());
      return std::nullopt;
    });
    ASSERT_TRUE(ui::PostMessage(window, kEngineMessage, 0, 0));

    file.Reindex(row.options, nullptr, 80, nullptr);
    ASSERT_EQ(seen.size(), 1u) << row.what << ": dispatched once, inside the reindex";
    EXPECT_GT(seen[0].first, 0) << row.what << ": the reindex was running";
    EXPECT_EQ(seen[0].second, 1u) << row.what;
    EXPECT_EQ(file.nWaitForReindex(nullptr), 0) << row.what;
    EXPECT_EQ(pEngineManager()->nPumpingMessages(), 0u) << row.what;
    if (row.keyWord) {
      std::vector<int64_t> expected(kRecords);
      for (int32_t i = 0; i < kRecords; ++i) expected[size_t((i * 37) % kRecords)] = i + 1;
      EXPECT_EQ(KeyWalk(file), expected) << row.what;
    } else {
      EXPECT_EQ(file.nGetRecordCount(kCountEveryState, true), kRecords - kDeleted) << row.what << ": no hole left";
    }
    file.Close();
    ui::DestroyWindow(window);
    description->Release();
    platform::DeleteFile(u"\\App\\pumped.fic");
    platform::DeleteFile(u"\\App\\pumped.ndx");
  }
}

}  // namespace
