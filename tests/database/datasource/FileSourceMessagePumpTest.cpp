// A key walk that passes over many records its filter refuses lets the
// user interface run: a message waiting for a window of the thread is
// dispatched during the walk, and the walk still ends on the one record
// the filter keeps.
#include <optional>

#include "database/component/EngineManager.h"
#include "platform/Clock.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/database/datasource/FileSourceFixture.h"

namespace {

namespace ui = platform::ui;

constexpr uint32_t kEngineMessage = 1834;

// 50 ms pass at each reading of the tick count: the pump is due every
// twenty or so looks.
class CRunningClock : public platform::TestClock {
 public:
  CRunningClock() : TestClock(0x01D0000000000000ull, 0) {}
  uint64_t MonotonicTicks() noexcept override {
    Advance(50 * platform::kFileTicksPerMillisecond);
    return TestClock::MonotonicTicks();
  }
};

class FileSourceMessagePumpTest : public FileDataSourceTest {};

TEST_F(FileSourceMessagePumpTest, AFilteredKeyWalkDispatchesAWaitingMessageWhileItPassesOverRecords) {
  constexpr int32_t kRecords = 200;
  Open();
  for (int32_t code = 1; code <= kRecords; ++code) {
    Fill({code, "r", code == kRecords ? 7 : 0});
    ASSERT_TRUE(source_->bAddRecord(0));
  }
  source_->pszFilterCondition(u"Amount = 7");

  CRunningClock clock;
  platform::ScopedClock scoped(clock);
  ui::MessageSpy spy;
  const ui::Hwnd window = ui::CreateWindow(0, ui::MessageSpy::ClassName(), u"", 0, 0, 0, 10, 10, 0, 0, nullptr, nullptr);
  ASSERT_NE(window, ui::Hwnd(0));
  int dispatched = 0;
  uintptr_t pumping = 0;
  spy.SetHandler([&](const ui::MessageSpy::Entry& entry) -> std::optional<int32_t> {
    if (entry.message == kEngineMessage) {
      ++dispatched;
      pumping = manager_.nPumpingMessages();
    }
    return std::nullopt;
  });
  ASSERT_TRUE(ui::PostMessage(window, kEngineMessage, 0, 0));

  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkFirst, 1, kReadRecordItself));
  EXPECT_EQ(dispatched, 1) << "dispatched once, inside the walk";
  EXPECT_EQ(pumping, 1u);
  EXPECT_EQ(Current().code, kRecords);
  EXPECT_EQ(manager_.nPumpingMessages(), 0u);
  ui::DestroyWindow(window);
  ui::RunUntilIdle();
}

}  // namespace
