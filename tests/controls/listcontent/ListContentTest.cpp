/*
 * Exercises CListContent, which keeps a window of cached rows over a browsed source: counting,
 * scrolling, seeking, deleting, inserting, filtering and filling a list in memory. The fixture
 * binds it to a test source of numbered records and to a sink that plays the owner, under a test
 * clock, so the timer's work goes on only when a test moves the clock and lets messages run.
 * Settings of source and sink come first, then the binding, the start of the count and its
 * background steps; only then are totals final. Teardown checks that saved positions and
 * references were given back, which makes the fixture's tests leak checks as well.
 */
#include <gtest/gtest.h>

#include <memory>

#include "controls/lists/content/ListContent.h"
#include "platform/Clock.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "tests/controls/fields/TestKinds.h"
#include "tests/controls/listcontent/TestListSource.h"
#include "tests/controls/listcontent/TestSink.h"

namespace {

using namespace listtest;
using namespace testkinds;
namespace ui = platform::ui;

constexpr int kRecords = 100000;

class ListContent : public KindsTest {
 protected:
  // The sink gets its window only after it has been opened, as there is no handle before that.
  void SetUp() override {
    KindsTest::SetUp();
    window_ = Make<CTestWindow>(kWindowKind);
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 120, 100}));
    sink.window = window_->hWnd();
  }
  void TearDown() override {
    // The content goes first, then the sink's items, so that whatever they still hold is given
    // back before the positions and references are checked.
    content.reset();
    sink.ClearItems();
    EXPECT_TRUE(source.positions.empty()) << source.positions.size() << " saved positions left";
    EXPECT_EQ(source.badPositions, 0) << "a position freed twice or restored after its release";
    EXPECT_EQ(source.references, 0);
    window_->nReleaseReference();
    KindsTest::TearDown();
  }
  // A failed ASSERT leaves only this helper; the test that called it goes on.
  void Bind() { ASSERT_TRUE(content->BindSource(&source, &sink, u"Customer", u"")); }
  // Lets the timer run until the background work ends.
  int RunBackground(int limit = 100) {
    int ticks = 0;
    while (content->bTimerRunning() && ticks < limit) {
      ui::AdvanceClock(clock, CListContent::kTimerPeriodMs);
      ui::RunUntilIdle();
      ++ticks;
    }
    return ticks;
  }
  std::u16string RowKey(int32_t row) {
    CListRow* found = content->pGetRow(row);
    return found ? found->itemData : u"<none>";
  }

  platform::TestClock clock{0x01D0000000000000ull, 0};
  platform::ScopedClock scoped{clock};
  CTestListSource source{kRecords};
  CTestSink sink{&source};
  // Declared after the clock, the source and the sink, since members are destroyed in reverse
  // order and the content refers to them.
  std::unique_ptr<CListContent> content = std::make_unique<CListContent>();
  CTestWindow* window_ = nullptr;
};

// An empty file name is refused and leaves the content unbound. After EndBrowse a scroll answers
// kUnbound and reports 0 rows moved.
TEST_F(ListContent, BindingNeedsANameAndTakesOneReference) {
  EXPECT_FALSE(content->BindSource(&source, &sink, u"", u""));
  EXPECT_FALSE(content->bBound());
  Bind();
  EXPECT_EQ(source.references, 1);
  EXPECT_EQ(source.declaredKey, u"Name") << "the owner's browse item without one of its own";
  int32_t moved = 0;
  content->EndBrowse();
  EXPECT_EQ(source.released, 1);
  EXPECT_EQ(content->nScroll(3, &moved), CListContent::kUnbound);
  EXPECT_EQ(moved, 0);
}

// The start reads a page of 10 rows and leaves the total to the timer. The clock stands still
// during a step, so batches grow tenfold: sizes of 10, 100, 1000, 10000 and 100000 would pass
// 100000 records in five steps.
TEST_F(ListContent, OpensOnAHundredThousandRecordsAndCountsByTheEngineInTheBackground) {
  Bind();
  ASSERT_TRUE(content->bStartBackgroundCount());
  EXPECT_EQ(content->nCachedRows(), 10);
  EXPECT_EQ(RowKey(0), Key(0));
  EXPECT_EQ(RowKey(9), Key(9));
  EXPECT_TRUE(content->bBackgroundRunning());
  EXPECT_EQ(content->nGetRowCount(), 11) << "the page and the one record the engine found after it";
  const int ticks = RunBackground();
  EXPECT_FALSE(content->bTimerRunning());
  EXPECT_EQ(content->nGetRowCount(), kRecords);
  EXPECT_LE(ticks, 6) << "batches grow tenfold while a step takes no time";
  EXPECT_GE(sink.endings, 1);
}

// The three switches of the source select how rows are counted. The first way runs no background
// work at all: nGetRowCount gets the total at once. Each way must reach the same number and leave
// no saved position behind.
TEST_F(ListContent, CountsFourWays) {
  struct Row {
    const char* way;
    bool direct, iteration, progressive, background;
  } rows[] = {
      {"by the engine", true, false, false, false},
      {"by skipping", true, false, false, true},
      {"by reading", false, true, false, true},
      {"by the engine's progress", false, true, true, true},
  };
  for (const Row& row : rows) {
    source.countsDirectly = row.direct;
    source.needsIteration = row.iteration;
    source.progressive = row.progressive;
    // A fresh content for each way, made after the switches are set, so that nothing counted in
    // the former round carries over.
    content = std::make_unique<CListContent>();
    Bind();
    if (row.background) {
      ASSERT_TRUE(content->bStartBackgroundCount()) << row.way;
      RunBackground(400);
    }
    EXPECT_EQ(content->nGetRowCount(), kRecords) << row.way;
    EXPECT_FALSE(content->bTimerRunning()) << row.way;
    content->EndBrowse();
    EXPECT_TRUE(source.positions.empty()) << row.way;
  }
}

// Walks through short scrolls, window moves and a far jump, and compares keys each time, because a
// right row number over a wrong record would go unnoticed otherwise.
TEST_F(ListContent, ScrollsAndJumpsByPerMilleOnLongMoves) {
  Bind();
  ASSERT_TRUE(content->bStartBackgroundCount());
  RunBackground();
  int32_t moved = 0;
  EXPECT_EQ(content->nScroll(5, &moved), 0);
  EXPECT_EQ(moved, 5);
  // Scrolling down adds to the cache without dropping rows at the front: 10 and 5 make 15.
  EXPECT_EQ(content->nCachedRows(), 15);
  EXPECT_EQ(RowKey(14), Key(14));
  // Cut back to 10 rows, so that a window starting at row 3 ends at row 12.
  ASSERT_TRUE(content->bResizeCache(10, false));
  content->SetFirstRow(3);
  EXPECT_EQ(content->nFirstRow(), 3);
  EXPECT_EQ(RowKey(3), Key(3));
  EXPECT_EQ(RowKey(12), Key(12));
  content->SetFirstRow(1);
  EXPECT_EQ(RowKey(1), Key(1));
  // Row 50000 is more than 5000 rows away, so one per mille jump replaces the reading, and the
  // rows still carry the right keys.
  const long jumpsBefore = source.perMilleMoves;
  content->SetFirstRow(50000);
  EXPECT_EQ(source.perMilleMoves, jumpsBefore + 1);
  EXPECT_EQ(RowKey(50000), Key(50000));
  EXPECT_EQ(RowKey(50009), Key(50009));
  content->SetFirstRow(kRecords - 1);
  EXPECT_EQ(RowKey(kRecords - 1), Key(kRecords - 1)) << "the last row is read as the last record";
  // With a single cached row at the end, moving down by 4 is no error but moves 0 rows and notes
  // the end. Moving up by 3 from row 99999 reaches 99996, which is kRecords - 4.
  ASSERT_TRUE(content->bResizeCache(1, false));
  EXPECT_EQ(content->nScroll(4, &moved), 0);
  EXPECT_EQ(moved, 0);
  EXPECT_TRUE(content->bEndReached());
  EXPECT_EQ(content->nScroll(-3, &moved), 0);
  EXPECT_EQ(moved, -3);
  EXPECT_EQ(RowKey(kRecords - 4), Key(kRecords - 4));
}

// The limit is inclusive and the same in both directions: 5000 rows are read one after another,
// 5001 are jumped.
TEST_F(ListContent, MovesOfFiveThousandReadAndLongerOnesJump) {
  Bind();
  ASSERT_TRUE(content->bReadFirst());
  struct Row {
    int64_t count;
    long jumps;
  } rows[] = {{5000, 0}, {-5000, 0}, {5001, 1}, {-5001, 1}};
  for (const Row& row : rows) {
    ASSERT_TRUE(content->bReadFirst());
    // Backward moves need room before them. This preparing move of 9000 jumps itself, so the
    // counter is read only after it.
    if (row.count < 0) ASSERT_TRUE(content->bMoveBy(9000, 0));
    const long before = source.perMilleMoves;
    content->bMoveBy(row.count, row.count < 0 ? 9000 : 0);
    EXPECT_EQ(source.perMilleMoves - before, row.jumps) << row.count;
  }
}

// Without per mille places the long move skips record by record, and the result is exact: from
// 9000 back by 5001 is 3999. The second argument of bMoveBy is the row the move starts from.
TEST_F(ListContent, ALongMoveSkipsThroughASourceWithoutPerMillePlaces) {
  source.perMilleOffered = false;
  Bind();
  struct Row {
    int64_t count, from;
    int64_t index;
  } rows[] = {{5001, 0, 5001}, {9000, 0, 9000}, {-5001, 9000, 3999}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.count);
    ASSERT_TRUE(content->bReadFirst());
    if (row.from) ASSERT_TRUE(content->bMoveBy(row.from, 0));
    EXPECT_TRUE(content->bMoveBy(row.count, int32_t(row.from)));
    EXPECT_EQ(source.CurrentIndex(), row.index);
    EXPECT_FALSE(content->bApproximate()) << "the place is exact";
  }
}

// An estimate is (rows - 1) x (per mille - 1) / 999, here 999 x 499 / 999 = 499. Near either end
// the row is counted instead, and exact says which of the two happened.
TEST_F(ListContent, TheCurrentRowIsEstimatedOnLargeFilesAndCountedNearTheStart) {
  source.records.resize(1000);
  Bind();
  ASSERT_TRUE(content->bReadFirst());
  // Set to the opposite of what the first call must report, so the check fails if nothing is
  // written.
  bool exact = true;
  ASSERT_TRUE(content->bMoveBy(499, 0));
  EXPECT_EQ(content->nCurrentRowNumber(0, &exact), 499);
  EXPECT_FALSE(exact) << "1000 rows at per mille 500 are estimated at 499";
  ASSERT_TRUE(content->bReadFirst());
  ASSERT_TRUE(content->bMoveBy(42, 0));
  EXPECT_EQ(content->nCurrentRowNumber(0, &exact), 42);
  EXPECT_TRUE(exact) << "below row 100 the row is counted";
  ASSERT_TRUE(content->bReadLast());
  EXPECT_EQ(content->nCurrentRowNumber(0, &exact), 999);
  EXPECT_TRUE(exact) << "at the end the records after it are counted";
}

// No row is -1, not 0. A move of 6000 is over the reading limit and would need a total to jump on,
// so it fails. Starting the count still succeeds and ends at once, without a timer.
TEST_F(ListContent, EmptySourcesGiveNoRowAndNoFill) {
  source.records.clear();
  Bind();
  bool exact = false;
  EXPECT_EQ(content->nCurrentRowNumber(0, &exact), -1);
  EXPECT_FALSE(content->bMoveBy(6000, 0)) << "no total to jump on";
  EXPECT_TRUE(content->bStartBackgroundCount());
  EXPECT_TRUE(content->bEmpty());
  EXPECT_EQ(content->nGetRowCount(), 0);
  EXPECT_FALSE(content->bTimerRunning());
}

// Keys carry six digits, so the prefix "Record 0001" covers 000100 to 000199: 100 rows, the first
// of them record 100. Rows under such a filter are counted by reading them.
TEST_F(ListContent, APrefixFilterKeepsTheRecordsThatStartWithTheSearchValue) {
  Bind();
  CTypedValue value;
  value.SetString(u"Record 0001");
  content->SetSearchValue(value);
  EXPECT_TRUE(content->bCountByIteration());
  ASSERT_TRUE(content->bStartBackgroundCount());
  RunBackground(200);
  EXPECT_EQ(content->nGetRowCount(), 100);
  EXPECT_EQ(RowKey(0), Key(100));
  CTypedValue empty;
  content->SetSearchValue(empty);
  EXPECT_FALSE(source.filtered) << "an empty search value ends the filter";
}

// A row number found by a seek can be an estimate while the rows under it are real: row 70069
// shows record 70000, and nine rows on comes record 70009.
TEST_F(ListContent, SeeksAndShowsTheFoundRecordFirst) {
  Bind();
  ASSERT_TRUE(content->bStartBackgroundCount());
  RunBackground();
  CTypedValue value;
  value.SetString(Key(70000).c_str());
  int32_t first = -1;
  const int32_t row = content->nSeek(u"Name", value, CListContent::kSeekGenericMode, &first);
  EXPECT_EQ(row, 70069) << "per mille 701 of 100000 rows: (100000 - 1) x 700 / 999";
  EXPECT_TRUE(content->bApproximate());
  EXPECT_EQ(first, row);
  EXPECT_EQ(RowKey(row), Key(70000)) << "the found record shows first";
  EXPECT_EQ(RowKey(row + 9), Key(70009));
  EXPECT_EQ(content->nCachedRows(), 10);
  // In this mode the answer only says that the record was found; no row number is worked out.
  EXPECT_EQ(content->nSeek(u"Name", value, CListContent::kSeekPositionOnly, &first), 1);
  value.SetString(u"Nothing");
  EXPECT_EQ(content->nSeek(u"Name", value, CListContent::kSeekGenericMode, &first), -1);
  // Record 99998 lies so near the end that a window starting there could not be filled. It starts
  // at 99990 instead, and its ten rows end at 99999.
  value.SetString(Key(kRecords - 2).c_str());
  EXPECT_EQ(content->nSeek(u"Name", value, CListContent::kSeekGenericMode, &first), kRecords - 2);
  EXPECT_EQ(first, kRecords - 10) << "the window ends at the last row";
  // The prefix covers records 200 to 299, so record 250 is row 250 - 200 = 50.
  CTypedValue prefix;
  prefix.SetString(u"Record 0002");
  content->SetSearchValue(prefix);
  value.SetString(Key(250).c_str());
  EXPECT_EQ(content->nSeekWrapper(u"Name", value, CListContent::kSeekGenericMode, &first), 50)
      << "row 50 of the records starting with the search value";
  EXPECT_TRUE(source.filtered);
}

// A record found past the rows counted so far counts a page of rows more
// at once: it shows first, not at the bottom of a window that would end at
// it. Both ways of counting: by the engine's skips and by reading.
TEST_F(ListContent, ASeekPastTheRowsCountedCountsOnFromTheFoundRecord) {
  // The timer must still run and fewer than 100 rows be counted, or record 500 would not lie past
  // the count and the case would not arise.
  for (const bool engineCounts : {true, false}) {
    source.countsDirectly = engineCounts;
    content = std::make_unique<CListContent>();
    Bind();
    ASSERT_TRUE(content->bStartBackgroundCount());
    ASSERT_TRUE(content->bTimerRunning());
    ASSERT_LT(content->nGetRowCount(), 100);
    const int steps = sink.steps;
    CTypedValue value;
    value.SetString(Key(500).c_str());
    int32_t first = -1;
    const int32_t row = content->nSeek(u"Name", value, CListContent::kSeekGenericMode, &first);
    ASSERT_GE(row, 0) << engineCounts;
    // The rows up to and including the found one are row + 1, and one page comes on top, which
    // leaves room for the found record to stand first.
    EXPECT_EQ(content->nGetRowCount(), row + 1 + sink.firstPage) << engineCounts;
    EXPECT_EQ(first, row) << engineCounts;
    EXPECT_EQ(RowKey(row), Key(500)) << engineCounts;
    EXPECT_EQ(source.CurrentKey(), Key(500)) << "the file stays on the found record";
    EXPECT_EQ(sink.steps, steps + 1) << "the owner shows the new count";
    EXPECT_TRUE(content->bTimerRunning()) << "the count goes on in the background";
    content->EndBrowse();
  }
}

// A found record whose rows cannot all be read again (the file changed
// under the list) gives no row, and the owner fills itself again.
TEST_F(ListContent, ASeekWhoseRowsCannotBeReadAgainHasTheOwnerRefill) {
  // The first seek succeeds and shows that a normal seek asks for no refill, so the one counted
  // later belongs to the failure.
  Bind();
  ASSERT_TRUE(content->bStartBackgroundCount());
  RunBackground();
  CTypedValue value;
  value.SetString(Key(300).c_str());
  int32_t first = -1;
  ASSERT_GE(content->nSeek(u"Name", value, CListContent::kSeekGenericMode, &first), 0);
  EXPECT_EQ(sink.refills, 0);
  // Reading on from record 503 fails. The seek still finds record 500, but the ten rows of the
  // window would need records up to 509.
  source.failNextFrom = 503;
  value.SetString(Key(500).c_str());
  EXPECT_EQ(content->nSeek(u"Name", value, CListContent::kSeekGenericMode, &first), -1);
  EXPECT_EQ(sink.refills, 1);
  content->EndBrowse();
}

// A pinned row (a selected row of a browsing list) that is deleted takes
// its pin along; the pinned row after it takes its number.
TEST_F(ListContent, ADeletedPinnedRowLeavesItsNumberToTheNextPinnedRow) {
  Bind();
  ASSERT_TRUE(content->bResizeCache(10, false));
  ASSERT_TRUE(content->bPinRow(3));
  ASSERT_TRUE(content->bPinRow(4));
  // Moves the window away, so rows 3 and 4 live on only through their pins and the deletion has to
  // renumber those rather than cached rows.
  content->SetFirstRow(50);
  ASSERT_EQ(content->nCacheIndex(3), -1) << "the pinned rows left the cache";
  bool refilled = false;
  uint32_t error = 0;
  ASSERT_TRUE(content->bDeleteRow(3, &refilled, &error));
  EXPECT_EQ(RowKey(3), Key(4));
  EXPECT_EQ(RowKey(4), u"<none>");
  content->EndBrowse();
}

// The window keeps its ten rows through each change. Deleting row 3 moves the rows behind it up
// and reads record 10 into row 9; from then on row n holds record n + 1.
TEST_F(ListContent, DeletedAndInsertedRecordsKeepTheWindowFull) {
  source.records.resize(20);
  Bind();
  ASSERT_TRUE(content->bStartBackgroundCount());
  RunBackground();
  // Starts as true so that the false expected below has to be written by the call.
  bool refilled = true;
  uint32_t error = 0;
  ASSERT_TRUE(content->bDeleteRow(3, &refilled, &error));
  EXPECT_FALSE(refilled);
  EXPECT_EQ(content->nCachedRows(), 10);
  EXPECT_EQ(RowKey(3), Key(4));
  EXPECT_EQ(RowKey(9), Key(10));
  EXPECT_EQ(content->nGetRowCount(), 19);
  // The window now covers rows 9 to 18, the last ones. Nothing follows row 18, so after its
  // deletion the window takes a row in front: it starts at 8 and ends at 17.
  content->SetFirstRow(9);
  ASSERT_TRUE(content->bDeleteRow(18, &refilled, &error));
  EXPECT_TRUE(refilled) << "at the end the gap closes at the front";
  EXPECT_EQ(content->nFirstRow(), 8);
  EXPECT_EQ(RowKey(8), Key(9));
  EXPECT_EQ(RowKey(17), Key(18));
  EXPECT_FALSE(content->bDeleteRow(2, &refilled, &error));
  EXPECT_EQ(error, 10068u) << "a row that is not held";
  source.Add(Key(19, "Record 000017 "));
  ASSERT_TRUE(content->nInsertRecordAt(10));
  EXPECT_EQ(RowKey(10), Key(19, "Record 000017 "));
  EXPECT_EQ(content->nCachedRows(), 10);
  content->EndBrowse();
  // The two failures have different codes: 10068 for a row that is not held, 10039 once the browse
  // has ended.
  EXPECT_FALSE(content->bDeleteRow(0, &refilled, &error));
  EXPECT_EQ(error, 10039u);
}

// The last record of the file lies right after the window: it fills the
// gap at the end, the window stays where it was.
TEST_F(ListContent, ADeletedRowBeforeTheLastRecordTakesTheRecordAfterTheWindow) {
  source.records.resize(20);
  Bind();
  ASSERT_TRUE(content->bStartBackgroundCount());
  RunBackground();
  // Rows 9 to 18 are shown, and record 19 is the only one behind them. Deleting row 12 moves
  // record 13 into its place and brings record 19 in as row 18.
  content->SetFirstRow(9);
  ASSERT_EQ(RowKey(18), Key(18));
  bool refilled = true;
  uint32_t error = 0;
  ASSERT_TRUE(content->bDeleteRow(12, &refilled, &error));
  EXPECT_FALSE(refilled);
  EXPECT_EQ(content->nFirstRow(), 9);
  EXPECT_EQ(content->nCachedRows(), 10);
  EXPECT_EQ(RowKey(12), Key(13));
  EXPECT_EQ(RowKey(18), Key(19));
  content->EndBrowse();
}

// A row can be held by the cache, by a pin, as the current row and by an outside reference. Its
// saved position is freed with the last of these, not when the cache lets go.
TEST_F(ListContent, ARowReleasesItsPositionOnceWhilePinsHoldIt) {
  Bind();
  ASSERT_TRUE(content->bStartBackgroundCount());
  RunBackground();
  ASSERT_TRUE(content->bMakeCurrent(4));
  ASSERT_TRUE(content->bPinRow(5));
  CListRow* held = content->pGetRow(5);
  ASSERT_NE(held, nullptr);
  // A reference of the test's own, so held stays valid through ClearCache whatever else lets go of
  // the row.
  held->AddRef();
  content->ClearCache();
  EXPECT_EQ(content->pGetRow(5), held) << "the pin answers after the row left the cache";
  EXPECT_EQ(RowKey(4), Key(4)) << "the current row stays";
  const size_t before = source.positions.size();
  held->Release();
  EXPECT_EQ(source.positions.size(), before) << "the pin still holds the row";
  // Drops the pins and the current row as well, and with these last holders the saved positions
  // go.
  content->ResetContent();
  EXPECT_TRUE(source.positions.empty());
}

// A step should take 25 to 50 ms. A faster one gets a larger batch (10 rows in 24 ms become 20), a
// slower one a smaller (100 rows in 200 ms become 25). One row stays one row however slow it was,
// and a batch of 2^30 - 1 or more grows no further. The product for 2^30 - 2 is computed in 64
// bits because it does not fit in an int.
TEST(BatchAdaptation, StepsOfTwentyFiveToFiftyMilliseconds) {
  platform::TestClock clock{0x01D0000000000000ull, 0};
  platform::ScopedClock scoped{clock};
  struct Row {
    int64_t batch;
    uint32_t elapsed;
    int64_t next;
  } rows[] = {
      {10, 0, 100},      {10, 10, 50},     {10, 24, 20},          {10, 25, 10},         {10, 50, 10},
      {100, 200, 25},    {100, 51, 50},    {1, 1000, 1},          {(1 << 30) - 2, 0, int64_t((1 << 30) - 2) * 10},
      {(1 << 30) - 1, 0, (1 << 30) - 1},
  };
  for (const Row& row : rows) {
    CListContent content;
    content.SetBatch(row.batch);
    // Taken before the clock moves, since the elapsed time is the difference between this count
    // and the one at the call of AdaptBatch.
    const uint32_t start = platform::TickCount();
    clock.Advance(uint64_t(row.elapsed) * platform::kFileTicksPerMillisecond);
    content.AdaptBatch(start);
    EXPECT_EQ(content.nBatch(), row.next) << row.batch << " in " << row.elapsed << " ms";
  }
}

// The first fill takes a page of 10 rows and one more; the timer goes on to the maximum of 1000
// out of 5000 records, reports the limit to the owner and counts only the rows it kept.
TEST_F(ListContent, MemoryModeFillsUpToTheMaximumAndSaysSo) {
  source.records.resize(5000);
  sink.fillMode = CListContent::kFillModeMemory;
  sink.maximum = 1000;
  Bind();
  uint32_t error = 0;
  ASSERT_TRUE(content->bFillAll(&error));
  EXPECT_EQ(sink.items.size(), 11u) << "the first page and one more";
  RunBackground(200);
  EXPECT_EQ(sink.items.size(), 1000u);
  EXPECT_EQ(sink.limitShown, 1000);
  EXPECT_EQ(content->nGetRowCount(), 1000);
  EXPECT_EQ(sink.items.back().first, Key(999));
  // A maximum smaller than the first page is hit during the first call, so the fill itself fails
  // with 10164 and keeps the 5 rows it had room for.
  sink.maximum = 5;
  sink.ClearItems();
  content = std::make_unique<CListContent>();
  Bind();
  EXPECT_FALSE(content->bFillAll(&error));
  EXPECT_EQ(error, 10164u);
  EXPECT_EQ(sink.items.size(), 5u);
}

// A filter in force on another key than the browse key ("Name") reads
// every row at once, with their keys, for the re-sort; the same key in
// another case, or no filter, reads the first page and fills the rest in
// the background.
TEST_F(ListContent, MemoryModeReSortsRowsOfAFilterOnAnotherKey) {
  // Only the re-sorted fill is complete at once: all 25 rows are there and no timer runs. The
  // other two start with 11 rows. All three end with 25.
  struct Row {
    const char* name;
    const char16_t* filterKey;
    size_t itemsAtOnce;
    int sorts;
  } rows[] = {{"another key", u"Code", 25, 1}, {"the browse key", u"NAME", 11, 0}, {"no filter", u"", 11, 0}};
  for (const Row& row : rows) {
    source.records.resize(25);
    source.filterKey = row.filterKey;
    sink.fillMode = CListContent::kFillModeMemory;
    sink.ClearItems();
    sink.sorts = 0;
    content = std::make_unique<CListContent>();
    Bind();
    uint32_t error = 0;
    ASSERT_TRUE(content->bFillAll(&error)) << row.name;
    EXPECT_EQ(sink.items.size(), row.itemsAtOnce) << row.name;
    EXPECT_EQ(sink.sorts, row.sorts) << row.name;
    EXPECT_EQ(content->bTimerRunning(), row.sorts == 0) << row.name;
    if (row.sorts) {
      ASSERT_EQ(sink.sortKeys.size(), 25u);
      EXPECT_EQ(sink.sortKeys.front(), Key(0));
      EXPECT_EQ(sink.sortKeys.back(), Key(24));
    }
    RunBackground(200);
    EXPECT_EQ(sink.items.size(), 25u) << row.name;
  }
}

// A re-sort reads one row beyond the maximum, and the list keeps exactly
// the maximum.
TEST_F(ListContent, AReSortedFillStopsAtTheMaximum) {
  // Of 50 records 21 are read and sorted, then one is dropped to leave 20. The fill reports 10164
  // and starts no timer.
  source.records.resize(50);
  source.filterKey = u"Code";
  sink.fillMode = CListContent::kFillModeMemory;
  sink.maximum = 20;
  Bind();
  uint32_t error = 0;
  EXPECT_FALSE(content->bFillAll(&error));
  EXPECT_EQ(error, 10164u);
  EXPECT_EQ(sink.sortKeys.size(), 21u) << "sorted with the row beyond";
  EXPECT_EQ(sink.items.size(), 20u);
  EXPECT_FALSE(content->bTimerRunning());
}

// Row 0 is the last record, 29, and row 9 is 29 - 9 = 20. The direction is set on the sink before
// the binding, and the total does not depend on it.
TEST_F(ListContent, DescendingBrowsesFromTheLastRecord) {
  source.records.resize(30);
  sink.ascending = false;
  Bind();
  ASSERT_TRUE(content->bStartBackgroundCount());
  EXPECT_EQ(RowKey(0), Key(29));
  EXPECT_EQ(RowKey(9), Key(20));
  RunBackground();
  EXPECT_EQ(content->nGetRowCount(), 30);
}

}  // namespace

namespace {

using namespace listtest;

// Adds nothing to the fixture: the derived class only gives these tests a suite name of their own.
class ListContentCache : public ListContent {};

// Each step builds on the cache the former one left, so the order matters. Removing row 2 shifts
// the rows behind it up by one, which is why row 8 is filled with record 9 afterwards.
TEST_F(ListContentCache, SingleRowsMoveInAndOutOfTheWindow) {
  source.records.resize(50);
  Bind();
  ASSERT_TRUE(content->bStartBackgroundCount());
  RunBackground();
  content->RemoveCachedRow(2);
  EXPECT_EQ(content->nCachedRows(), 10);
  EXPECT_EQ(RowKey(2), Key(3));
  EXPECT_EQ(RowKey(9), u"") << "an empty row takes the last place";
  EXPECT_EQ(content->nFetchNextIntoCache(7, true), 0);
  EXPECT_EQ(RowKey(8), Key(9)) << "the row after cache row 7 is read into place 8";
  // Ten rows less one and two empty ones make 11.
  content->DropLastRow();
  content->AppendEmptyRows(2);
  EXPECT_EQ(content->nCachedRows(), 11);
  content->DropFrontRows(3);
  EXPECT_EQ(content->nFirstRow(), 3);
  EXPECT_EQ(RowKey(3), Key(4)) << "the rows were only dropped from the window";
  // Makes an empty place at the front. Record 4 stands right behind it, so reading the previous
  // record puts record 3 there, now numbered as row 3.
  content->InsertEmptyFirstRow();
  content->SetFirstRow(3);
  EXPECT_EQ(content->nFetchPreviousIntoCache(true), 0);
  EXPECT_EQ(RowKey(3), Key(3));
  EXPECT_TRUE(content->bRefreshRow(4));
  EXPECT_EQ(RowKey(4), Key(4));
  // Cache row 1 of a window that starts at row 3 is row 4. Row 40 is not held, and this is
  // reported through notFound rather than as a plain mismatch.
  ASSERT_TRUE(content->bGoToCachedRow(1));
  bool notFound = true;
  EXPECT_TRUE(content->bIsCurrentRecord(4, &notFound));
  EXPECT_FALSE(notFound);
  EXPECT_FALSE(content->bIsCurrentRecord(40, &notFound));
  EXPECT_TRUE(notFound);
  EXPECT_EQ(content->nReadCurrentItem(), Key(4));
  ASSERT_TRUE(content->bGoToRowAndRestore(20));
  EXPECT_EQ(content->nReadCurrentItem(), Key(4)) << "the position is given back";
  CTypedValue value;
  content->GetItemValue(&value, u"Name");
  EXPECT_FALSE(value.bIsNull());
  // After the end of the browse an item's value is null, while the file and key names stay and
  // allow binding again without naming them.
  content->EndBrowse();
  content->GetItemValue(&value, u"Name");
  EXPECT_TRUE(value.bIsNull());
  EXPECT_EQ(content->pszGetFileName(), u"Customer");
  EXPECT_TRUE(content->BindSourceIfNeeded(&source, &sink)) << "the names are kept";
  EXPECT_EQ(content->pszGetKeyItem(), u"Name");
}

}  // namespace

namespace {

using namespace listtest;
using ListContentInserts = ListContent;

// A record added while browsing is shown where the owner put it, not where its key sorts: "Zed"
// would come last but stands in row 4.
TEST_F(ListContentInserts, AddedRecordsAreKeptOnceWithTheirNeighbours) {
  source.records.resize(30);
  Bind();
  ASSERT_TRUE(content->bStartBackgroundCount());
  RunBackground();
  source.Add(u"Zed");
  ASSERT_EQ(content->nInsertRecordAt(4), 1);
  EXPECT_EQ(RowKey(4), u"Zed") << "shown where it was added";
  ASSERT_EQ(content->InsertedRecords().size(), 1u);
  const auto& entry = content->InsertedRecords().front();
  // The entry saves the positions of both neighbours, with -1 for none. The one before row 4 is
  // record 3.
  EXPECT_NE(entry.before, -1);
  EXPECT_NE(entry.after, -1);
  EXPECT_EQ(source.positions[entry.before].key, Key(3));
  EXPECT_EQ(content->nInsertRecordAt(4), 1) << "the same record again";
  EXPECT_EQ(content->InsertedRecords().size(), 1u);
  // A pending insert marks a row for the record to come. The next insertion takes it over, so the
  // pending row goes back to -1 and the list grows to two entries.
  content->SetPendingInsert(2);
  EXPECT_EQ(content->nPendingRow(), 2);
  source.Add(u"Yak");
  ASSERT_EQ(content->nInsertRecordAt(2), 1);
  EXPECT_EQ(content->nPendingRow(), -1);
  EXPECT_EQ(content->InsertedRecords().size(), 2u) << "the pending entry joined the list";
  content->SetPendingInsert(6);
  content->DropPendingInsert();
  ASSERT_TRUE(content->bReadFirst());
  ASSERT_TRUE(content->bMoveBy(3, 0));
  EXPECT_TRUE(content->InsertedRecords().empty()) << "a move forgets them";
  // Left pending on purpose of the teardown, which finds a saved position that is not freed with
  // it.
  content->SetPendingInsert(1);
  EXPECT_EQ(content->nDuplicatePosition(-1), -1);
}

}  // namespace

namespace {

using namespace listtest;
using ListContentFilter = ListContent;

// The number at the end of a record's key.
int Number(const std::u16string& key) { return std::stoi(std::string(key.begin() + 7, key.end())); }

// The procedure's answer decides on each record: 1 or no value (-1) keeps it, 0 skips it, 2 ends
// the list and another number is an error. The record that ends or fails is no row itself: ending
// at record 30 leaves 0 to 29, failing at record 5 leaves five rows and error 10165.
TEST_F(ListContentFilter, TheFilterProcedureKeepsSkipsOrEndsTheRows) {
  source.records.resize(100);
  struct Row {
    const char* what;
    std::function<int(const std::u16string&)> filter;
    int64_t count;
    std::u16string second;
    uint32_t error;
  } rows[] = {
      {"no value keeps every record", [](const std::u16string&) { return -1; }, 100, Key(1), 0},
      {"odd numbers are skipped", [](const std::u16string& k) { return Number(k) % 2 ? 0 : 1; }, 50, Key(2), 0},
      {"2 ends the list at that record", [](const std::u16string& k) { return Number(k) == 30 ? 2 : 1; }, 30, Key(1), 0},
      {"any other number fails", [](const std::u16string& k) { return Number(k) == 5 ? 7 : 1; }, 5, Key(1), 10165},
  };
  for (const Row& row : rows) {
    sink.filter = row.filter;
    content = std::make_unique<CListContent>();
    Bind();
    EXPECT_TRUE(content->bHasFilterProcedure());
    // Holds even for the procedure that keeps every record: with a filter procedure the rows are
    // counted by reading.
    EXPECT_TRUE(content->bCountByIteration()) << row.what;
    ASSERT_TRUE(content->bStartBackgroundCount()) << row.what;
    RunBackground(400);
    EXPECT_EQ(content->nGetRowCount(), row.count) << row.what;
    EXPECT_EQ(RowKey(1), row.second) << row.what;
    EXPECT_EQ(content->nLastFilterError(), row.error) << row.what;
    content->EndBrowse();
  }
}

// A seek that the filter's code makes while a background step counts does
// not count on inside that step: the step runs once.
TEST_F(ListContentFilter, ASeekInsideABackgroundStepDoesNotCountInIt) {
  source.records.resize(1000);
  bool armed = false;
  // Stays -1 if the nested seek never runs, so the 0 expected at the end also proves that it took
  // place.
  int nestedSteps = -1;
  sink.filter = [&](const std::u16string&) {
    if (!armed) return 1;
    // Cleared before the seek, because the seek reads records and so calls this filter again;
    // armed would make it nest without end.
    armed = false;
    const int before = sink.steps;
    CTypedValue value;
    value.SetString(Key(800).c_str());
    int32_t first = -1;
    content->nSeek(u"Name", value, CListContent::kSeekGenericMode, &first);
    nestedSteps = sink.steps - before;
    return 1;
  };
  Bind();
  ASSERT_TRUE(content->bStartBackgroundCount());
  // Record 800 must lie past the rows counted so far, since that is the case in which a seek would
  // otherwise count on.
  ASSERT_LT(content->nGetRowCount(), 800);
  armed = true;
  RunBackground(400);
  EXPECT_EQ(nestedSteps, 0);
  content->EndBrowse();
  EXPECT_TRUE(source.positions.empty());
}

// The records the filter rejects are never a row: not at the top, not at
// the bottom, not where a row outside the cache is looked up and not where
// a seek lands.
TEST_F(ListContentFilter, PositioningStepsOverTheRecordsTheFilterRejects) {
  source.records.resize(100);
  // Records 0, 1 and 99 are rejected, which leaves 97 rows: row n holds record n + 2, from record
  // 2 in row 0 to record 98 in row 96.
  sink.filter = [](const std::u16string& k) { return Number(k) < 2 || Number(k) == 99 ? 0 : 1; };
  Bind();
  ASSERT_TRUE(content->bStartBackgroundCount());
  RunBackground(400);
  ASSERT_EQ(content->nGetRowCount(), 97);
  // A cache of 5 rows forces most of the moves below to position on the file again instead of
  // answering from rows already held.
  ASSERT_TRUE(content->bResizeCache(5, false));
  struct Row {
    int32_t first;
    std::u16string key;
  } rows[] = {{50, Key(52)}, {0, Key(2)}, {96, Key(98)}, {0, Key(2)}};
  for (const Row& row : rows) {
    content->SetFirstRow(row.first);
    EXPECT_EQ(RowKey(row.first), row.key) << "first row " << row.first;
  }
  struct Place {
    int32_t row;
    std::u16string key;
  } places[] = {{0, Key(2)}, {3, Key(5)}, {40, Key(42)}, {5, Key(7)}};
  for (const Place& place : places) {
    ASSERT_TRUE(content->bPositionOnRow(place.row)) << place.row;
    EXPECT_EQ(source.CurrentKey(), place.key) << "row " << place.row;
  }
  // Fills the five places backwards from the end, so rows 92 to 96 hold records 94 to 98 and the
  // rejected record 99 is passed over.
  content->ReloadFromEnd(5);
  EXPECT_EQ(RowKey(96), Key(98)) << "the cache filled from the end";
  EXPECT_EQ(RowKey(92), Key(94));
  CTypedValue sought;
  sought.SetString(Key(1).c_str());
  // A null pointer for the first row is accepted when the caller does not need it.
  EXPECT_EQ(content->nSeek(u"Name", sought, CListContent::kSeekGenericMode, nullptr), 0);
  EXPECT_EQ(RowKey(0), Key(2)) << "a seek onto a rejected record goes on to the next one kept";
  content->EndBrowse();
}

}  // namespace

namespace {

// A failed read ends the rows; the failures the engine reports as damage
// or refusal are told to the owner with the engine's message, once.
TEST_F(ListContent, AReadThatFailsWithAReportedErrorTellsTheOwner) {
  source.errorText = u"Damaged memo";
  struct Row {
    uint32_t code;
    bool reported;
  } rows[] = {{70034, true}, {70199, true}, {70311, true}, {70019, false}, {70100, false}, {0, false}};
  // Reading on from record 4 fails, so records 0 to 4 make five rows for every code; the code only
  // decides whether the owner is told.
  for (const Row& row : rows) {
    source.failNextFrom = 4;
    source.lastError = row.code;
    sink.reports.clear();
    content = std::make_unique<CListContent>();
    Bind();
    ASSERT_TRUE(content->bStartBackgroundCount()) << row.code;
    EXPECT_EQ(content->nCachedRows(), 5) << row.code;
    EXPECT_EQ(content->nGetRowCount(), 5) << row.code;
    ASSERT_EQ(sink.reports.size(), row.reported ? 1u : 0u) << row.code;
    if (row.reported) {
      EXPECT_EQ(sink.reports[0].first, row.code);
      EXPECT_EQ(sink.reports[0].second, u"Damaged memo");
    }
    content->EndBrowse();
  }
}

// What the owner attached to a cached row (a table row's cell looks, an
// image list row's image) outlives a new reading of the row.
struct CTestAttachment final : CRowAttachment {};

TEST_F(ListContent, ARowReadAgainKeepsWhatTheOwnerAttachedToIt) {
  Bind();
  ASSERT_TRUE(content->bResizeCache(6, false));
  // The row owns the attachment from reset on. This pointer is kept only to compare addresses
  // later.
  auto* attached = new CTestAttachment;
  content->pGetRow(2)->attachment.reset(attached);
  const CListRow* before = content->pGetRow(2);
  ASSERT_TRUE(content->bRefreshRow(2));
  EXPECT_NE(content->pGetRow(2), before) << "a new row record";
  EXPECT_EQ(content->pGetRow(2)->attachment.get(), attached);
  EXPECT_EQ(RowKey(2), Key(2));
  int32_t moved = 0;
  EXPECT_EQ(content->nScroll(1, &moved), 0);
  EXPECT_EQ(content->pGetRow(3)->attachment, nullptr) << "a row read for the first time has none";
  content->EndBrowse();
}

}  // namespace

namespace {

using ListContentSource = ListContent;

// The kind is read from property 12 and only when that holds a number: the text "57" gives 0, like
// a missing property or an unbound content.
TEST_F(ListContentSource, TheFileKindAndTheTextItemsComeFromTheDescriptions) {
  EXPECT_EQ(content->nGetSourceKind(), 0) << "unbound";
  Bind();
  EXPECT_EQ(content->nGetSourceKind(), 0) << "no property";
  struct Row {
    void (*set)(CTypedValue&);
    int32_t kind;
  } rows[] = {
      {[](CTypedValue& v) { v.SetInt32(57); }, 57},
      {[](CTypedValue& v) { v.SetString(u"57"); }, 0},
  };
  for (const Row& row : rows) {
    row.set(source.properties[12]);
    EXPECT_EQ(content->nGetSourceKind(), row.kind);
  }
  // Kinds 2, 10, 14 and 15 are text; the others stand for the items that are not.
  for (int32_t kind : {1, 2, 5, 10, 14, 15, 16}) {
    source.itemKinds[u"Name"] = kind;
    EXPECT_EQ(content->bIsTextItem(u"Name"), kind == 2 || kind == 10 || kind == 14 || kind == 15) << kind;
  }
  source.errorText = u"Fichier absent";
  EXPECT_EQ(std::u16string(content->pszErrorText()), u"Fichier absent");
  content->EndBrowse();
}

// Both conditions must hold. A file with an ordinary name is not detached at kind 60, and a
// "Temp$" file is not at kinds 0, 51, 52, 55 and 79.
TEST_F(ListContentSource, TheEndOfABrowseDetachesTemporarySourcesOfMostKinds) {
  const struct {
    const char16_t* file;
    int32_t kind;
    int detached;
  } rows[] = {{u"Customer", 60, 0}, {u"Temp$1", 0, 0},  {u"Temp$1", 51, 0}, {u"Temp$1", 52, 0},
              {u"Temp$1", 55, 0},   {u"Temp$1", 79, 0}, {u"Temp$1", 60, 1}, {u"Temp$1", 53, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.kind);
    // Both counters are set back, so each row checks what its own browse did.
    source.detached = source.released = 0;
    source.properties[12].SetInt32(row.kind);
    ASSERT_TRUE(content->BindSource(&source, &sink, row.file, u""));
    content->EndBrowse();
    EXPECT_EQ(source.detached, row.detached);
    EXPECT_EQ(source.released, 1) << "the engine's browse is released either way";
  }
}

// Sources of kinds 60 to 66 and 69 to 78 show their rows again when the
// background work stops.
TEST_F(ListContentSource, TheEndOfTheCountRedrawsTheOwnersWindowForSomeKinds) {
  const struct {
    int32_t kind;
    bool redrawn;
  } rows[] = {{59, false}, {60, true}, {66, true}, {67, false}, {68, false}, {69, true}, {78, true}, {79, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.kind);
    source.properties[12].SetInt32(row.kind);
    Bind();
    ASSERT_TRUE(content->bStartBackgroundCount());
    // Clears what binding and the first page left to repaint, so an update region found later
    // comes from the end of the count.
    ui::ValidateRect(window_->hWnd(), nullptr);
    // Only the timer runs, so that nothing paints the window meanwhile.
    for (int tick = 0; tick < 100 && content->bTimerRunning(); ++tick) {
      ui::AdvanceClock(clock, CListContent::kTimerPeriodMs);
      // Taking only timer messages leaves the update region in place. RunBackground lets the queue
      // run until idle, which would paint the window and remove the evidence.
      ui::Message message{};
      while (ui::PeekMessage(&message, 0, ui::WM_TIMER, ui::WM_TIMER, ui::PM_REMOVE)) ui::DispatchMessage(message);
    }
    ASSERT_FALSE(content->bTimerRunning());
    ui::Rect dirty{};
    EXPECT_EQ(ui::UpdateRect(window_->hWnd(), &dirty, false), row.redrawn);
    content->EndBrowse();
  }
}

// For text the upper bound is the value followed by 0xFFFF, so every key starting with the value
// sorts below it. For another kind both bounds are the value itself, which matches it exactly.
TEST_F(ListContentSource, APrefixFilterOnAnItemThatIsNoTextIsExact) {
  Bind();
  CTypedValue value;
  value.SetString(u"Record 0001");
  struct Row {
    int32_t kind;
    std::u16string upper;
  } rows[] = {{2, std::u16string(u"Record 0001") + char16_t(0xFFFF)}, {8, u"Record 0001"}};
  for (const Row& row : rows) {
    source.itemKinds[u"Name"] = row.kind;
    content->SetSearchValue(value);
    ASSERT_TRUE(content->SetPrefixFilter());
    EXPECT_EQ(source.filterHigh, row.upper) << row.kind;
    // Filter and search value are both removed, so the next kind builds its bounds afresh.
    content->DropPrefixFilter();
    content->SetSearchValue(CTypedValue());
  }
  content->EndBrowse();
}

// A filter has a single value only when its bounds, properties 103 and 104, are equal: "Paris" to
// "Pau" is a range and gives none, "Paris" to "Paris" gives "Paris".
TEST_F(ListContentSource, TheActiveFilterGivesItsTextValueAndKey) {
  Bind();
  std::u16string text, key;
  CTypedValue value;
  EXPECT_FALSE(content->bGetFilterText(&text));
  source.filtered = true;
  source.filterText = u"City";
  ASSERT_TRUE(content->bGetFilterText(&text));
  EXPECT_EQ(text, u"City");
  EXPECT_FALSE(content->bGetFilterValue(&text, &value)) << "no bounds";
  source.properties[103].SetString(u"Paris");
  source.properties[104].SetString(u"Pau");
  EXPECT_FALSE(content->bGetFilterValue(&text, &value)) << "two bounds";
  source.properties[104].SetString(u"Paris");
  ASSERT_TRUE(content->bGetFilterValue(&text, &value));
  CTypedValue copy(value);
  const char16_t* bound = nullptr;
  ASSERT_EQ(copy.nGetTextW(&bound), 0);
  EXPECT_EQ(std::u16string(bound), u"Paris");
  // The filter is on "City" while the browse runs on "Name", so the key counts as changed and the
  // browse key is handed out.
  EXPECT_TRUE(content->bKeyChanged(&key));
  EXPECT_EQ(key, u"Name");
  EXPECT_EQ(content->pszKeyItem(), u"City") << "the filter's item is the key";
  source.filterText = u"NAME";
  EXPECT_FALSE(content->bKeyChanged(&key)) << "case is ignored";
  source.filtered = false;
  content->EndBrowse();
}

// Each case starts by counting through reading, then the source stops needing that. The change is
// noticed for every kind, but only kinds 55, 60 and 76 end the running count; 77 and 12 carry on
// with it.
TEST_F(ListContentSource, ACountTheEngineCanNowMakeStopsRunning) {
  struct Row {
    int32_t kind;
    bool stops;
  } rows[] = {{55, true}, {60, true}, {76, true}, {77, false}, {12, false}};
  for (const Row& row : rows) {
    source.countsDirectly = false;
    source.needsIteration = true;
    source.properties[12].SetInt32(row.kind);
    content = std::make_unique<CListContent>();
    Bind();
    ASSERT_TRUE(content->bStartBackgroundCount());
    ASSERT_TRUE(content->bBackgroundRunning());
    EXPECT_FALSE(content->bSourceChanged()) << "nothing changed";
    source.needsIteration = false;
    EXPECT_TRUE(content->bSourceChanged()) << row.kind;
    EXPECT_EQ(!content->bBackgroundRunning(), row.stops) << row.kind;
    EXPECT_EQ(!content->bTimerRunning(), row.stops) << row.kind;
    content->EndBrowse();
  }
}

// Notices go to holders, not to distinct rows: row 2 is cached and pinned, so it counts twice, and
// the current row's own pin adds one more if it is set.
TEST_F(ListContentSource, EveryHeldRowIsNotified) {
  Bind();
  ASSERT_TRUE(content->bStartBackgroundCount());
  RunBackground();
  ASSERT_TRUE(content->bPinRow(2));
  const int before = sink.changes;
  content->NotifyAllRows(4, 0);
  EXPECT_EQ(sink.changes - before, content->nCachedRows() + 1 + (content->CurrentPin().row != -1 ? 1 : 0));
  content->EndBrowse();
}

}  // namespace

// Asking for the position to be kept leaves the file on record 5, otherwise it ends on record 0.
// For an emptied source the check answers false, and the total and the cache both drop to 0.
TEST_F(ListContent, TheCheckForRowsEmptiesTheContentOfAnEmptiedSource) {
  const struct {
    bool emptied, keepPosition;
    int64_t count;
    int32_t cached;
    int64_t current;
  } cases[] = {
      {false, true, 30, 10, 5},
      {false, false, 30, 10, 0},
      {true, true, 0, 0, -1},
  };
  for (const auto& row : cases) {
    source.records.resize(30);
    content = std::make_unique<CListContent>();
    Bind();
    ASSERT_TRUE(content->bStartBackgroundCount());
    RunBackground();
    ASSERT_EQ(content->nGetRowCount(), 30);
    ASSERT_TRUE(content->bGoToRow(5));
    if (row.emptied) {
      // The records go, and the file is on none of them.
      source.records.clear();
      // Reading the first record of an empty source takes the file off record 5, to the index -1.
      source.bReadFirst(u"Customer", u"", 0);
    }
    EXPECT_EQ(content->bCheckStillHasRows(row.keepPosition), !row.emptied) << row.emptied;
    EXPECT_EQ(content->nGetRowCount(), row.count) << row.emptied;
    EXPECT_EQ(content->nCachedRows(), row.cached) << row.emptied;
    EXPECT_EQ(content->bEmpty(), row.emptied);
    EXPECT_EQ(source.CurrentIndex(), row.current) << row.keepPosition;
    // The content has to go before the check, as its cached rows hold saved positions.
    content.reset();
    EXPECT_TRUE(source.positions.empty()) << "every saved position freed";
  }
}
