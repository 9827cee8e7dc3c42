#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "vm/code/project/RunSettings.h"

namespace {

class Observer : public IRunObserver {
 public:
  explicit Observer(int32_t answer) : answer_(answer) {}
  int32_t nNotice(uint32_t event, uint32_t value) noexcept override {
    seen.push_back(event * 100 + value);
    return answer_;
  }
  std::vector<uint32_t> seen;

 private:
  int32_t answer_;
};

TEST(RunSettingsTest, ABroadcastStopsAtTheFirstObserverThatDoesNotGoOn) {
  Observer first(1), stopper(7), last(1);
  CRunSettings settings;
  settings.observers = {&first, &stopper, &last};
  EXPECT_EQ(settings.nBroadcast(3, 4), 7);
  EXPECT_EQ(first.seen, std::vector<uint32_t>{304});
  EXPECT_EQ(stopper.seen, std::vector<uint32_t>{304});
  EXPECT_TRUE(last.seen.empty());
  settings.observers = {&first};
  EXPECT_EQ(settings.nBroadcast(1, 0), 1);
}

TEST(RunSettingsTest, RunLevelChangesAndLanguagesFromTheCharacterSet) {
  CRunSettings settings;
  bool changed = false;
  EXPECT_TRUE(settings.bSetRunLevel(5, changed));
  EXPECT_TRUE(changed);
  settings.bSetRunLevel(5, changed);
  EXPECT_FALSE(changed);
  settings.levelChanged = true;  // a change marked elsewhere is reported once
  settings.bSetRunLevel(5, changed);
  EXPECT_TRUE(changed);
  settings.bSetRunLevel(5, changed);
  EXPECT_FALSE(changed);

  uint32_t oldCharset = 0, oldLanguage = 0;
  settings.bSetCharsetAndLanguage(204, 0x400, oldCharset, oldLanguage);  // no primary language: the charset's
  EXPECT_EQ(settings.language, 1049u);
  settings.bSetCharsetAndLanguage(161, 0x40C, oldCharset, oldLanguage);
  EXPECT_EQ(oldCharset, 204u);
  EXPECT_EQ(oldLanguage, 1049u);
  EXPECT_EQ(settings.language, 0x40Cu);
}

TEST(RunSettingsTest, TheClockModesSimulateTheDateTheTimeOrBoth) {
  // 2024-03-05 10:20:30.000 UTC as a file time; TZ is fixed to UTC.
  setenv("TZ", "UTC", 1);
  platform::TestClock clock(133541076300000000ull);
  platform::ScopedClock installed(clock);
  CRunSettings settings;
  settings.fixedDate = u"19991231";
  settings.fixedTime = u"23595912";  // hundredths: 23:59:59.120
  struct Case {
    uint32_t mode;
    uint16_t year;
    uint8_t month, day;
    uint32_t timeMs;
  } cases[] = {
      {0, 2024, 3, 5, 37230000},
      {kClockFixedDate, 1999, 12, 31, 37230000},
      {kClockFixedTime, 2024, 3, 5, 86399120},
      {kClockFixedBoth, 1999, 12, 31, 86399120},
  };
  for (const Case& c : cases) {
    settings.clockMode = c.mode;
    const SDateTime now = settings.CurrentDateTime();
    EXPECT_EQ(now.date.nYear, c.year) << c.mode;
    EXPECT_EQ(now.date.nMonth, c.month) << c.mode;
    EXPECT_EQ(now.date.nDay, c.day) << c.mode;
    EXPECT_EQ(now.nTimeMs, c.timeMs) << c.mode;
  }
  clock.Advance(5000 * platform::kFileTicksPerMillisecond);
  settings.clockMode = kClockFixedBoth;
  EXPECT_EQ(settings.CurrentDateTime().nTimeMs, 86399120u);  // the same on every call
}

}  // namespace
