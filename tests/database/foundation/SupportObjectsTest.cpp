// The engine's support objects: sized arrays, wait schedules and pools,
// the progress gauge, engine errors, time and identities.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "common/component/ModuleInfo.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/heapstrings/HeapString.h"
#include "database/component/DatabaseModule.h"
#include "database/foundation/EngineError.h"
#include "database/foundation/EngineTime.h"
#include "database/foundation/ProgressGauge.h"
#include "database/foundation/SizedArray.h"
#include "database/foundation/WaitObjects.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/fulltext/FullTextErrors.h"
#include "platform/Clock.h"

namespace {

TEST(SizedArray, GrowsByHalfAndZeroesNewElements) {
  CSizedArray slots(5);
  // The expected room is the needed count plus half of it, rounded down: 1 gives 1, 2 gives 3, 4
  // gives 6 and 11 gives 16. Touching index 2 needs 3 elements, which fit, so the room stays. The
  // last step returns to index 4, skipped by the jump from 3 to 10, to see that skipped elements
  // are zeroed too.
  const struct {
    uint32_t touched;
    uint32_t count;
    uint32_t allocated;
  } steps[] = {{0, 1, 1}, {1, 2, 3}, {2, 3, 3}, {3, 4, 6}, {10, 11, 16}, {4, 11, 16}};
  for (const auto& s : steps) {
    uint8_t* element = slots.ElementAtGrow(s.touched);
    EXPECT_EQ(std::vector<uint8_t>(element, element + 5), std::vector<uint8_t>(5, 0)) << s.touched;
    // Fills the element after the check, so that old bytes would be seen if shrinking and growing
    // again handed them back uncleared.
    std::memset(element, 0xAB, 5);
    EXPECT_EQ(slots.nCount(), s.count) << s.touched;
    EXPECT_EQ(slots.nAllocated(), s.allocated) << s.touched;
  }
  // Element 3 holds 0xAB from the steps above. Shrinking to 2 drops it, and growing to 4 has to
  // bring it back as zeros although the room was there all along.
  slots.SetSize(2);
  slots.SetSize(4);
  EXPECT_EQ(slots.pAt(3)[0], 0) << "zero-filled again after shrinking";
  // Index 4 equals the count, so it is the first one out of range and gives null, even with room
  // allocated for it.
  EXPECT_EQ(slots.pAt(4), nullptr);
  slots.FreeAll();
  EXPECT_EQ(slots.nCount(), 0u);
  EXPECT_EQ(slots.pData(), nullptr);
}

TEST(WaitObjects, SchedulesGrowAfterTheirFirstRounds) {
  CWaitSchedule schedule(1, 100, 2, 3);  // step 33
  // The first 2 rounds keep the start value 1. Then the step (100 - 1) / 3 = 33 is added each
  // time, 34, 67, 100, and the wait stays at the maximum.
  const uint32_t expected[] = {1, 1, 34, 67, 100, 100};
  for (uint32_t wait : expected) EXPECT_EQ(schedule.nNextWait(), wait);
  // Start and maximum are equal, so the computed step would be 0 / 10 = 0; it is raised to 1.
  CBackoffWait flat(5, 5, 0, 10);
  EXPECT_EQ(flat.nStep(), 1u) << "at least 1";
  CWaitSchedule engine(0, 0, 0, 1);
  // Replaces the values given to the constructor. The step is (1000 - 1) / 100 = 9 in whole
  // numbers, so after 100 rounds of 1 the next wait is 1 + 9 = 10.
  InitBackoff(&engine, 1, 1000, 100, 100);
  EXPECT_EQ(engine.nStep(), 9u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(engine.nNextWait(), 1u);
  EXPECT_EQ(engine.nNextWait(), 10u);
}

TEST(WaitObjects, PoolsLendSemaphoresAndCountTheirUsers) {
  CWaitPool pool;
  CWaitSemaphore* a = pool.pTake();
  CWaitSemaphore* b = pool.pTake();
  EXPECT_NE(a, b);
  EXPECT_EQ(pool.nUsers(), 2u);
  // Nothing has signalled a yet, so a wait of 0 comes back at once with the timeout result.
  EXPECT_EQ(a->nWait(0), kWaitTimedOut);
  // The signal may come before or after the wait below begins; the wait must succeed in either
  // order.
  std::thread signaller([a] { a->Signal(); });
  EXPECT_EQ(nWaitForObject(a), kWaitSignalled);
  signaller.join();
  EXPECT_EQ(nWaitForObject(nullptr), kWaitFailed);
  // The result tells whether semaphores are still lent out: true while b is out, false once the
  // last one is back.
  EXPECT_TRUE(pool.bRelease(a)) << "b is still out";
  EXPECT_FALSE(pool.bRelease(b));
  EXPECT_FALSE(pool.bRelease(b)) << "given back twice counts once";
  EXPECT_EQ(pool.nFree(), 2u);
  // b was given back last and is the first to be lent again, so the free list works as a stack.
  EXPECT_EQ(pool.pTake(), b) << "taken again from the free list";
}

// Keeps the shown positions in order, so that a test can tell which changes reached the sink and
// which the gauge held back. Of the maximum it keeps the latest value.
class RecordingSink final : public IProgressSink {
 public:
  void Show(int64_t position, int64_t, int64_t maximum) noexcept override {
    shown.push_back(position);
    lastMaximum = maximum;
  }
  std::vector<int64_t> shown;
  int64_t lastMaximum = 0;
};

TEST(ProgressGauge, ShowsWholePositionsWhenTheyChange) {
  // The gauge is given the sink's address, so the sink is declared first and destroyed last.
  RecordingSink sink;
  CProgressGauge gauge(&sink);
  EXPECT_EQ(gauge.nGetMaximum(), 100);
  EXPECT_EQ(gauge.dGetStep(), 1.0);
  // The whole part is what counts: 0.4 shows 0 as the first position, 0.9 shows nothing, 1.9 shows
  // 1, 1.95 shows nothing and 2.05 shows 2.
  gauge.SetPosition(0.4);
  gauge.SetPosition(0.9);  // still 0: not shown again
  gauge.Advance();         // 1.9
  gauge.Advance(0.05);     // 1.95
  gauge.Advance(0.1);      // 2.05
  EXPECT_EQ(sink.shown, (std::vector<int64_t>{0, 1, 2}));
  EXPECT_DOUBLE_EQ(gauge.dGetPosition(), 2.05);
  gauge.SetMaximum(400);
  EXPECT_EQ(sink.lastMaximum, 400);
  // One percent of the new maximum is 400 / 100 = 4, which takes the position from 2.05 to 6.05.
  gauge.StepPercent();  // + 4
  EXPECT_DOUBLE_EQ(gauge.dGetPosition(), 6.05);
  // The scale multiplies the step of Advance: 1.0 * 0.5 added to 6.05 gives 6.55.
  gauge.SetPassScale(0.5);
  gauge.Advance();
  EXPECT_DOUBLE_EQ(gauge.dGetPosition(), 6.55);
  // The distance is measured from the last position shown, 6, and not from the last one set. 10
  // and 15 are 4 and 9 away and stay hidden; 16 is exactly 10 away and is shown.
  gauge.SetGranularity(10);
  const size_t before = sink.shown.size();
  gauge.SetPosition(int64_t(10));
  gauge.SetPosition(int64_t(15));
  EXPECT_EQ(sink.shown.size(), before) << "within the granularity of the last shown, 6";
  gauge.SetPosition(int64_t(16));
  EXPECT_EQ(sink.shown.back(), 16);
  EXPECT_EQ(gauge.nEndValue(), 400);

  CProgressGauge silent;  // no sink: the same values
  silent.Advance();
  EXPECT_DOUBLE_EQ(silent.dGetPosition(), 1.0);
}

TEST(EngineError, RaisesEngineErrorsWithTextsAndKeepsLines) {
  try {
    // The first argument becomes the debug text and the arguments after the error number fill the
    // message in order, as the checks below show.
    throw _CXErrorModule7(u"first line", kErrMoveFile, u"\\a.fic", u"\\b.fic");
  } catch (const _CXErrorModule7& raised) {
    const CXError& error = raised.Error();
    EXPECT_EQ(error.nCode, int32_t(kErrMoveFile));
    EXPECT_EQ(error.nLevel, int32_t(kErrorLevelError));
    EXPECT_EQ(std::u16string(error.pszMessage), u"The file \\a.fic could not be moved to \\b.fic.");
    EXPECT_EQ(std::u16string(error.pszDebug), u"first line");
  }
  const _CXErrorModule7 published(kErrGenerationLower);
  EXPECT_EQ(published.Error().nShownCode, 70227);

  CXError gathered(DatabaseModuleInfo());
  gathered.SetError(DatabaseModuleInfo(), kErrFullPath, u"x");
  // The newer error takes over the code, while its text joins the earlier line in the message
  // instead of replacing it.
  AddMessage(gathered, kErrFileNotInAnalysis, u"CLIENT");
  EXPECT_EQ(gathered.nCode, int32_t(kErrFileNotInAnalysis));
  const std::u16string message = gathered.pszMessage;
  EXPECT_NE(message.find(u"of x"), std::u16string::npos) << "the earlier line stays";
  EXPECT_NE(message.find(u"CLIENT"), std::u16string::npos);

  // The formatter puts the text it makes behind this pointer, which starts as null, and the caller
  // gives it back with HStrFree.
  char16_t* text = nullptr;
  FormatEngineMessage(MessageOf(kErrAnalysisVersion), &text, u"\\a.wdd", 9000u);
  EXPECT_EQ(std::u16string(text), u"The analysis \\a.wdd has version 9000, which this engine cannot read.");
  HStrFree(&text);
}

TEST(EngineError, EveryErrorAndEveryNumberedLineHasItsText) {
  const ModuleInfo* module = DatabaseModuleInfo();
  std::u16string text;
  // Walks the table itself rather than a list of numbers, so an error added later without a text
  // fails here with its id.
  for (uint32_t i = 0; i < module->errorCount; ++i) {
    const gstErrorDef& row = module->errorTable[i];
    EXPECT_TRUE(bGetModuleMessage(module, row.message, text) && !text.empty()) << "error " << row.id;
  }
  // The lines the engine formats by their number.
  for (const uint32_t message : {uint32_t(kLinkPassMessage), kItemsDifferMessage, kOptionsDifferMessage}) {
    char16_t* line = nullptr;
    FormatEngineMessage(message, &line, u"WORDS");
    EXPECT_TRUE(line && *line) << message;
    HStrFree(&line);
  }
}

TEST(EngineTime, ReadsThePlatformClockAndBreaksSecondsDown) {
  platform::SystemTime fixed{};
  fixed.year = 2024;
  fixed.month = 2;
  fixed.day = 29;
  fixed.hour = 13;
  fixed.minute = 14;
  fixed.second = 15;
  uint64_t fileTime = 0;
  ASSERT_TRUE(platform::SystemTimeToFileTime(fixed, &fileTime));
  platform::TestClock clock(fileTime);
  // The clock is a local object, so the previous one must be back before the test returns. Between
  // the two InstallClock calls stand no ASSERT checks, since a failing one would return early and
  // leave a pointer to a dead object installed.
  platform::Clock* previous = platform::InstallClock(&clock);
  const uint32_t now = nGetUnixTime();
  EXPECT_EQ(now, 1709212455u);
  uint8_t first[16], second[16];
  MakeFileIdentity(first);
  MakeFileIdentity(second);
  platform::InstallClock(previous);
  uint32_t seconds = 0;
  // The first four bytes hold the time in the machine's own byte order. Both identities are made
  // at the same fixed time, so it is bytes 8 to 15 that must tell them apart.
  std::memcpy(&seconds, first, 4);
  EXPECT_EQ(seconds, now);
  EXPECT_NE(std::memcmp(first + 8, second + 8, 8), 0) << "random part";

  const struct {
    int64_t seconds;
    SUnixTm tm;
  } cases[] = {{0, {70, 0, 1, 0, 0, 0}}, {1709212455, {124, 1, 29, 13, 14, 15}}, {-1, {69, 11, 31, 23, 59, 59}}};
  for (const auto& c : cases) {
    SUnixTm tm{};
    UnixTimeToTm(&tm, c.seconds);
    EXPECT_EQ(std::vector<int32_t>({tm.year, tm.month, tm.day, tm.hour, tm.minute, tm.second}),
              std::vector<int32_t>({c.tm.year, c.tm.month, c.tm.day, c.tm.hour, c.tm.minute, c.tm.second}))
        << c.seconds;
  }
}

}  // namespace

namespace {

// Every error of the engine's table finds its message, given as many inserts
// as the longest message takes (the table's search needs ascending 16-bit
// numbers).
TEST(EngineError, EveryErrorOfTheTableHasItsMessage) {
  const ModuleInfo* module = DatabaseModuleInfo();
  // An empty table would let the loop below pass without checking a single message.
  ASSERT_GT(module->errorCount, 0u);
  for (uint32_t i = 0; i < module->errorCount; ++i) {
    CXError error(module);
    error.SetError(module, module->errorTable[i].id, u"a", u"b", u"c", u"d", u"e", u"f");
    ASSERT_NE(error.pszMessage, nullptr) << module->errorTable[i].id;
    EXPECT_EQ(std::u16string(error.pszMessage).find(u"##(CXError)"), std::u16string::npos) << module->errorTable[i].id;
    // No debug text was given to SetError, so the pointer has to stay null.
    EXPECT_EQ(error.pszDebug, nullptr) << module->errorTable[i].id;
  }
}

}  // namespace
