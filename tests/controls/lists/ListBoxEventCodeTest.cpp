// A browsing list box of an opened window whose code context is the
// machine's own, holding assembled event code of the list: its filter
// procedure (event 45) and the first procedure of a programmed browse
// (event 22) are found in that code.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/window/Window.h"
#include "platform/Clock.h"
#include "platform/ui/Queue.h"
#include "tests/controls/lists/EngineDataFile.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tools/fixturekit/ListBoxDescriptionWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace {

using namespace windowfixtures;
namespace ui = platform::ui;

// Opens a window whose list box browses a data file while assembled procedures, each returning one
// constant, serve as the list's event code. OpenWith does the whole sequence: it builds the
// procedures, attaches them to the interpreter context, loads the window, opens it and lets the
// timed fill run out. It returns the list, and leaves the opening's result in opened_ and the
// number of filter runs in filterRuns_. The tests then compare rows, pending error and run count
// with what the procedures answered.
constexpr int32_t kRecords = 12;
constexpr uint32_t kListIdentity = 0x4511;
constexpr uint32_t kFilterEvent = 45, kNextRecordEvent = 23;
constexpr uint32_t kErrNoBrowseProcedure = 10123;

// Event code answering a number.
using EventCode = std::pair<uint32_t, int32_t>;

// Counts the runs of one event.
class CEventCounter final : public IEventObserver {
 public:
  explicit CEventCounter(uint32_t event) : event_(event) {}
  // The comparison adds 1 or 0, so a counter made for event 45 stays as it is when event 46 runs.
  void OnEvent(uint32_t event) noexcept override { runs += event == event_; }
  int32_t runs = 0;

 private:
  uint32_t event_;
};

class ListBoxEventCode : public WindowOpening {
 protected:
  void SetUp() override {
    WindowOpening::SetUp();
    file_.Start(kRecords);
    // The data source is set on the application, not on the fixture, so it outlives a test unless
    // TearDown sets it back to null.
    pTheApplication()->SetDefaultDataSource(file_.context);
    ASSERT_TRUE(machine_.bReserveStack());
  }
  void TearDown() override {
    // The window holds a plain pointer to machine_, a member of this fixture. It is cleared first,
    // so nothing the base teardown does with the window reaches the interpreter through it.
    // window_ is still null when the test never loaded one.
    if (window_) window_->pCodeContext = nullptr;
    pTheApplication()->SetDefaultDataSource(nullptr);
    WindowOpening::TearDown();
    file_.Stop();
  }
  // Opens the window with the list "LSB_Notes" browsing "Note", its code
  // the given events'; the list as opened.
  CListBox* OpenWith(const std::vector<EventCode>& events, int32_t programmedBrowse = 0) {
    // The pair {45, 1} becomes the procedure LSB_Notes_45, which pushes 1 and returns it. The
    // procedures carry kListIdentity, the same identity the field record gets below, and the event
    // number as their code id.
    for (const auto& [event, answer] : events) {
      sourcetest::SProcedureSpec code = sourcetest::Procedure(
          (u"LSB_Notes_" + enginefile::Number(event)).c_str(), u"", kListIdentity,
          "OP_PUSH_INT32 " + std::to_string(answer) + "\nOP_RETURN_VALUE");
      code.nCodeId = event;
      project_.Add(code);
    }
    // A fatal assertion needs a function returning void, so a failed build is only recorded here
    // and the opening goes on.
    EXPECT_TRUE(project_.bBuild());
    project_.Attach(machine_);
    fixture::ListBoxPartSpec part;
    part.notBound = 0;
    part.fillMode = CListBox::kFillBrowse;
    part.file = u"Note";
    part.displayedItem = u"Size";
    part.programmedBrowse = programmedBrowse;
    fixture::FieldRecordSpec record;
    record.kind = CListBox::kControlType;
    record.appearance = fixture::DefaultAppearanceRecord(record.kind);
    record.base.name = u"LSB_Notes";
    record.base.identity = kListIdentity;
    record.base.width = 100, record.base.height = 120;
    record.kindPart = fixture::ListBoxPart(part);
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.fieldList = ListOf({fixture::FieldRecord(record)});
    window_ = Loaded(spec);
    window_->pCodeContext = static_cast<IExecContext*>(&machine_);
    // The cast gives null when the field is absent or of another kind. The steps below therefore
    // test box, and the callers assert it before use.
    auto* box = dynamic_cast<CListBox*>(window_->pFindField(u"LSB_Notes"));
    // The observer is in place before the window opens, so filter runs made during the opening are
    // counted too.
    if (box) box->pEventObserver = &filterRuns_;
    opened_ = Open(window_, false);
    ui::RunUntilIdle();
    // The fill may go on from a timer, so the test clock is moved one period at a time and the
    // queue is emptied after each step. The limit of 200 steps keeps a fill that never finishes
    // from hanging the test.
    for (int tick = 0; box && tick < 200 && box->Content().bTimerRunning(); ++tick) {
      ui::AdvanceClock(clock_, CListContent::kTimerPeriodMs);
      ui::RunUntilIdle();
    }
    // Calls the test makes on the list afterwards no longer add to the count.
    if (box) box->pEventObserver = nullptr;
    return box;
  }

  // Members are built in declaration order and destroyed in reverse, so clock_ has to stand before
  // scoped_, which refers to it.
  platform::TestClock clock_{0x01D0000000000000ull, 0};
  platform::ScopedClock scoped_{clock_};
  enginefile::EngineDataFile file_;
  CExecContext machine_;
  sourcetest::CProcedureProject project_;
  CWindow* window_ = nullptr;
  bool opened_ = false;
  CEventCounter filterRuns_{kFilterEvent};
};

// The list's code and what its rows become.
struct FilterCase {
  EventCode code;
  bool filtered;
  int32_t rows;
  // False both when the filter stops early and when there is no filter; the field filtered tells
  // the two apart.
  bool everyRecordAsked;
};

class FilterCode : public ListBoxEventCode, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterCode, TheFilterCodeOfTheListDecidesItsRows) {
  const FilterCase& row = GetParam();
  CListBox* box = OpenWith({row.code});
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(opened_);
  EXPECT_EQ(TakePendingCode(), 0u);
  EXPECT_EQ(box->Content().bHasFilterProcedure(), row.filtered);
  EXPECT_EQ(box->nGetRowCount(), row.rows);
  // The text pointer is dereferenced, so row 0 is read only in the cases that expect rows.
  if (row.rows > 0) {
    EXPECT_EQ(*box->pszGetRowText(0), enginefile::Number(10));
  }
  // With 12 records, a filter that sees them all runs 12 times or more; the lower bound leaves
  // room for a record being judged again. An answer of 2 must give fewer than 12 runs.
  if (row.everyRecordAsked)
    EXPECT_GE(filterRuns_.runs, kRecords);
  else if (row.filtered)
    EXPECT_LT(filterRuns_.runs, kRecords) << "the list ends at the first answer 2";
  else
    EXPECT_EQ(filterRuns_.runs, 0);
}

// The last case has code for event 46 alone, so the list finds no filter, keeps all 12 records and
// the counter stays at 0.
INSTANTIATE_TEST_SUITE_P(Answers, FilterCode,
                         ::testing::Values(FilterCase{{kFilterEvent, 1}, true, kRecords, true},        // all kept
                                           FilterCase{{kFilterEvent, 0}, true, 0, true},               // all skipped
                                           FilterCase{{kFilterEvent, 2}, true, 0, false},              // ends at once
                                           FilterCase{{kFilterEvent + 1, 0}, false, kRecords, false}));  // other event

TEST_F(ListBoxEventCode, AProgrammedBrowseWithoutCodeForItsFirstProcedureIsNotBound) {
  // Only event 23 has code, so the first procedure is missing. The list itself is still returned,
  // because OpenWith looks it up before the opening fails.
  CListBox* box = OpenWith({{kNextRecordEvent, 0}}, 1);
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(opened_) << "the error stops the opening";
  EXPECT_EQ(TakePendingCode(), kErrNoBrowseProcedure);
  EXPECT_FALSE(box->Content().bBound());
}

// Procedures that never move the file nor end the browse: the list ends
// instead of reading the same record again without end.
TEST_F(ListBoxEventCode, AProgrammedBrowseWhoseProceduresNeverMoveEnds) {
  CListBox* box = OpenWith({{22, 0}, {kNextRecordEvent, 0}, {24, 0}, {25, 0}}, 1);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(opened_);
  EXPECT_EQ(TakePendingCode(), 0u);
  EXPECT_TRUE(box->Content().bProgrammedBrowse());
  // The loop in OpenWith also gives up after 200 steps, so this check tells a fill that ended by
  // itself from one that was cut off.
  EXPECT_FALSE(box->Content().bTimerRunning());
  EXPECT_EQ(box->nGetRowCount(), 1) << "the record the file stands on, once";
}

}  // namespace
