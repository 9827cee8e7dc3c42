// The engine's message pump: at most once every 1000 ms it dispatches the
// waiting paint, background, activation and engine messages, each after
// asking its window, and leaves every other message for the loops of the
// control library.
#include <gtest/gtest.h>

#include <vector>

#include "database/component/EngineManager.h"
#include "platform/Clock.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"

namespace {

namespace ui = platform::ui;

constexpr uint32_t kLoopQuery = 1871;
constexpr int32_t kDrop = 1413055043;
constexpr uint32_t kEngineFirst = 1834, kEngineLast = 1836;

class MessagePumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = ui::CreateWindow(0, ui::MessageSpy::ClassName(), u"", 0, 0, 0, 10, 10, 0, 0, nullptr, nullptr);
    ASSERT_NE(window_, ui::Hwnd(0));
    MoveTo(5000);
    spy_.Clear();
  }
  void TearDown() override {
    ui::DestroyWindow(window_);
    ui::RunUntilIdle();
  }
  // The tick count becomes `ms` (modulo 2^32; the clock only moves on).
  void MoveTo(uint64_t ms) {
    clock_.Advance((ms - now_) * platform::kFileTicksPerMillisecond);
    now_ = ms;
  }
  // The messages left in the queue, taken out.
  std::vector<uint32_t> Left() {
    std::vector<uint32_t> left;
    ui::Message message{};
    while (ui::PeekMessage(&message, 0, 0, 0, ui::PM_REMOVE)) left.push_back(message.message);
    return left;
  }
  void Post(uint32_t message) { ASSERT_TRUE(ui::PostMessage(window_, message, 0, 0)); }

  platform::TestClock clock_{0, 0};
  platform::ScopedClock scoped_{clock_};
  uint64_t now_ = 0;
  ui::MessageSpy spy_;
  ui::Hwnd window_ = 0;
  CEngineManager manager_;
};

TEST_F(MessagePumpTest, ItPumpsOnlyWhenMoreThan1000MsHavePassedOrTheCounterWrapped) {
  constexpr uint64_t kWrap = uint64_t(1) << 32;
  const struct {
    uint64_t ms;  // the clock; the tick count is it modulo 2^32
    bool pumps;
  } rows[] = {
      {5000, true},                // the first pump: the last one "ended" at 0
      {6000, false},               // exactly 1000 ms later
      {6001, true},                // 1001 ms
      {6500, false},               // within the second after it
      {kWrap - 500, true},         // long after
      {kWrap - 100, false},        // 400 ms later: last + 1000 passes 2^32
      {kWrap + 3, true},           // the counter wrapped: 3 is below the last tick
      {kWrap + 1003, false},       // 1000 ms after that
      {kWrap + 1004, true},
  };
  for (const auto& row : rows) {
    MoveTo(row.ms);
    spy_.Clear();
    Post(kEngineFirst);
    manager_.PumpMessages();
    EXPECT_EQ(spy_.Count(window_, kEngineFirst), row.pumps ? 1u : 0u) << row.ms;
    EXPECT_EQ(Left(), row.pumps ? std::vector<uint32_t>{} : std::vector<uint32_t>{kEngineFirst}) << row.ms;
  }
}

TEST_F(MessagePumpTest, OnlyPaintBackgroundActivationAndEngineMessagesAreTakenInThatOrder) {
  // Each query carries the message record it asks about.
  std::vector<uint32_t> asked;
  spy_.SetHandler([&](const ui::MessageSpy::Entry& entry) -> std::optional<int32_t> {
    if (entry.message != kLoopQuery) return std::nullopt;
    const auto* record = reinterpret_cast<const ui::Message*>(uintptr_t(entry.wParam));
    EXPECT_EQ(record->window, window_);
    asked.push_back(record->message);
    return 0;
  });
  for (uint32_t message : {ui::WM_KEYDOWN, kEngineLast, kEngineLast + 1, ui::WM_ACTIVATE, kEngineFirst - 1,
                           ui::WM_ERASEBKGND, ui::WM_TIMER, kEngineFirst})
    Post(message);
  ui::PostQuitMessage(0);
  manager_.PumpMessages();
  const std::vector<uint32_t> taken = {ui::WM_ERASEBKGND, ui::WM_ACTIVATE, kEngineLast, kEngineFirst};
  EXPECT_EQ(asked, taken);
  EXPECT_EQ(spy_.Messages(window_, {kLoopQuery}), taken);
  const std::vector<uint32_t> left = {ui::WM_KEYDOWN, kEngineLast + 1, kEngineFirst - 1, ui::WM_TIMER, ui::WM_QUIT};
  EXPECT_EQ(Left(), left) << "a quit and input stay for the application's loops";
}

TEST_F(MessagePumpTest, AWindowThatAnswersTheDropValueStopsThePumpAndLosesTheMessage) {
  spy_.SetHandler([&](const ui::MessageSpy::Entry& entry) -> std::optional<int32_t> {
    if (entry.message != kLoopQuery) return std::nullopt;
    return reinterpret_cast<const ui::Message*>(uintptr_t(entry.wParam))->message == kEngineFirst + 1 ? kDrop : 0;
  });
  for (uint32_t message : {kEngineFirst, kEngineFirst + 1, kEngineLast}) Post(message);
  manager_.PumpMessages();
  EXPECT_EQ(spy_.Messages(window_), (std::vector<uint32_t>{kLoopQuery, kEngineFirst, kLoopQuery}));
  EXPECT_EQ(Left(), std::vector<uint32_t>{kEngineLast});
}

TEST_F(MessagePumpTest, OnePumpTakesAtMostFiftyMessages) {
  for (int i = 0; i < 51; ++i) Post(kEngineFirst);
  manager_.PumpMessages();
  EXPECT_EQ(spy_.Count(window_, kEngineFirst), 50u);
  EXPECT_EQ(Left().size(), 1u);
}

TEST_F(MessagePumpTest, TheManagerTellsItPumpsOnlyWhileItDispatches) {
  std::vector<uintptr_t> seen;
  spy_.SetHandler([&](const ui::MessageSpy::Entry& entry) -> std::optional<int32_t> {
    if (entry.message == kEngineFirst) seen.push_back(manager_.nPumpingMessages());
    return std::nullopt;
  });
  EXPECT_EQ(manager_.nPumpingMessages(), 0u);
  Post(kEngineFirst);
  manager_.PumpMessages();
  EXPECT_EQ(seen, std::vector<uintptr_t>{1});
  EXPECT_EQ(manager_.nPumpingMessages(), 0u);
}

TEST_F(MessagePumpTest, ARunWithoutUserInterfaceNeverPumps) {
  manager_.SetRunWithoutInterface(true);
  Post(kEngineFirst);
  manager_.PumpMessages();
  EXPECT_EQ(spy_.Count(window_, kEngineFirst), 0u);
  EXPECT_EQ(Left(), std::vector<uint32_t>{kEngineFirst});
}

}  // namespace
