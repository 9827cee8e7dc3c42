// The application object: timers under the injectable clock, the busy
// cursor, the character set and the window list.
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "platform/Clock.h"
#include "platform/ui/Input.h"
#include "platform/ui/Testing.h"

namespace {

// Lives on the test's stack, so Release only counts and never deletes. The count starts at 1 for
// the test itself; anything above that is held by a timer.
class CCountingTarget final : public ITimerTarget {
 public:
  void AddReference() noexcept override { ++references; }
  void Release() noexcept override { --references; }
  void Run(uintptr_t procedure) noexcept override {
    ++runs;
    lastProcedure = procedure;
    // Called last, so the run is already counted when the callback changes the timers.
    if (onRun) onRun();
  }
  bool bRunsOnAnyThread() noexcept override { return false; }
  int references = 1, runs = 0;
  uintptr_t lastProcedure = 0;
  std::function<void()> onRun;
};

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    application = new CApplication;
    SetTheApplication(application);
    error = pNewControlsError();
  }
  // The application is withdrawn as the current one before its reference goes, so nothing can
  // reach it through the global pointer after that.
  void TearDown() override {
    SetTheApplication(nullptr);
    application->nReleaseReference();
    error->Release();
  }
  // System timers are delivered through the message queue: the clock has to move first, and the
  // queue then runs what has come due.
  void Pass(uint32_t milliseconds) {
    platform::ui::AdvanceClock(clock, milliseconds);
    platform::ui::RunUntilIdle();
  }
  // The clock must be declared before the scope that installs it, since members are made in this
  // order and destroyed in reverse. Both exist before SetUp, so the application is created under
  // the test clock.
  platform::TestClock clock{0x01D0000000000000ull, 0};
  platform::ScopedClock scoped{clock};
  CApplication* application = nullptr;
  CXError* error = nullptr;
};

TEST_F(ApplicationTest, SystemTimersRunTheirTargetUntilRemoved) {
  CCountingTarget target;
  uint32_t id = application->nAddSystemTimer(100, &target, 77, error);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(target.references, 2);
  // 99 and then 1 millisecond: the timer must not run before its full 100 have passed.
  Pass(99);
  EXPECT_EQ(target.runs, 0);
  Pass(1);
  EXPECT_EQ(target.runs, 1);
  EXPECT_EQ(target.lastProcedure, 77u);
  application->SetTimerSuspension(1);
  Pass(100);
  EXPECT_EQ(target.runs, 1);  // suspended
  application->SetTimerSuspension(0);
  application->RemoveTimer(id);
  EXPECT_EQ(target.references, 1);
  // Suspension is already off again, so the missing run can only come from the removal.
  Pass(200);
  EXPECT_EQ(target.runs, 1);
}

TEST_F(ApplicationTest, TickTimersRunWhenTheirIntervalHasPassed) {
  CCountingTarget every, slow;
  // Interval 0 still needs the clock to move. At 0 ms nothing runs, at 1 ms the first of two
  // passes runs it and the second does not, and at 50 ms it runs again together with the first run
  // of the slow timer.
  uint32_t everyId = application->nAddTickTimer(0, &every, 1, error);  // interval 0: every pass
  uint32_t slowId = application->nAddTickTimer(50, &slow, 2, error);
  EXPECT_EQ(slowId, everyId + 1);
  application->RunDueTimers();
  EXPECT_EQ(every.runs, 0);  // not even one millisecond yet
  platform::ui::AdvanceClock(clock, 1);
  application->RunDueTimers();
  application->RunDueTimers();
  EXPECT_EQ(every.runs, 1);
  platform::ui::AdvanceClock(clock, 49);
  application->RunDueTimers();
  EXPECT_EQ(slow.runs, 1);
  EXPECT_EQ(every.runs, 2);
  application->SetTimerSuspension(1);
  platform::ui::AdvanceClock(clock, 100);
  application->RunDueTimers();
  EXPECT_EQ(slow.runs, 1);
  application->RemoveTimer(everyId);
  application->RemoveTimer(slowId);
  // One each, the test's own: both timers have given their references back.
  EXPECT_EQ(every.references + slow.references, 2);
}

TEST_F(ApplicationTest, ATimerMayRemoveItselfWhileItRuns) {
  CCountingTarget target;
  uint32_t id = application->nAddTickTimer(1, &target, 0, error);
  // The timer is removed while RunDueTimers is still working on it, so the pass must cope with its
  // entry and its reference going away under it.
  target.onRun = [&] { application->RemoveTimer(id); };
  platform::ui::AdvanceClock(clock, 1);
  application->RunDueTimers();
  EXPECT_EQ(target.runs, 1);
  EXPECT_EQ(application->nTimerCount(), 0u);
  EXPECT_EQ(target.references, 1);
}

TEST_F(ApplicationTest, NestedBusyCallsKeepTheCursorOfTheFirstBegin) {
  // SetCursor answers the cursor it replaces. The three calls thus learn the handle of the arrow
  // and leave the arrow in force before the first BeginBusy.
  uint32_t before = platform::ui::SetCursor(platform::ui::LoadCursor(0, platform::ui::IDC_ARROW));
  uint32_t arrow = platform::ui::SetCursor(before);
  platform::ui::SetCursor(arrow);
  application->BeginBusy();
  application->BeginBusy();
  application->BeginBusy();
  application->EndBusy();
  application->EndBusy();
  // Three begins and two ends leave a count of 1, so the application is still busy.
  EXPECT_TRUE(application->bIsBusy());
  application->EndBusy();
  EXPECT_FALSE(application->bIsBusy());
  // Setting the arrow answers what was in force just before, which shows that the last EndBusy had
  // put the arrow back.
  EXPECT_EQ(platform::ui::SetCursor(arrow), arrow);
  application->EndBusy();  // at 0: nothing
  // The count is unsigned; going below 0 would wrap and leave the application busy.
  EXPECT_EQ(application->nBusyCount(), 0u);
}

TEST_F(ApplicationTest, CharsetsSetTheCodePageOrAreRefused) {
  EXPECT_EQ(application->nCharsetByte(), 127) << "none until the program sets one";
  // Each call answers the charset byte that was in force before it. 65001 is taken as a code page
  // and leaves the byte at 127, so the next call answers 127 too; 238 is kept as a charset, and
  // the call after it answers 238.
  EXPECT_EQ(application->nSetCharset(65001, error), 127);
  EXPECT_EQ(application->nCharsetByte(), 127);
  EXPECT_EQ(application->nCodePage(), 65001u);
  EXPECT_EQ(application->nSetCharset(238, error), 127);  // central European: 1250
  EXPECT_EQ(application->nCodePage(), 1250u);
  EXPECT_EQ(application->nSetCharset(1, error), 238);
  EXPECT_EQ(application->nCodePage(), 0u);
}

TEST_F(ApplicationTest, WindowsAreFoundByNameWithoutCase) {
  class CWindowObject final : public CLanguageObject {
   public:
    uint32_t nGetControlType() noexcept override { return 1; }
  };
  auto* window = new CWindowObject;
  window->SetName(u"Main");
  application->AddWindow(window);
  EXPECT_EQ(application->pFindByName(u"MAIN", 2), window);
  EXPECT_EQ(application->pFindByName(u"Other", 2), nullptr);
  auto* unnamed = new CWindowObject;  // an empty name finds nothing, not a window without a name
  application->AddWindow(unnamed);
  EXPECT_EQ(application->pFindByName(u"", 2), nullptr);
  EXPECT_EQ(application->pFindByName(nullptr, 2), nullptr);
  application->RemoveWindow(unnamed);
  unnamed->nReleaseReference();
  application->RemoveWindow(window);
  EXPECT_EQ(application->pFindByName(u"Main", 2), nullptr);
  window->nReleaseReference();
}

}  // namespace
