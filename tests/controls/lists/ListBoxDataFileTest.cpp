// A list box bound to a data file of the database engine, loaded as
// component 7 through the machine's component manager, read through the
// machine's context of the project (given to the application, or asked
// of the machine's interface when the window has none): the window's list,
// made from its description naming the file and its item, shows the
// records' item values, reads only what its height shows, reads more as it scrolls, and
// moves the file's current record with the selected row; the file's
// current record moved by the program moves the list; the program fills
// a list of its own rows from the file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/component/DatabaseContextFace.h"
#include "common/errors/CXError.h"
#include "common/rowsource/ListContent.h"
#include "common/values/TypeCodes.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/windows/events/EventCode.h"
#include "platform/Clock.h"
#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"
#include "tests/controls/lists/CountingContext.h"
#include "tests/controls/lists/EngineDataFile.h"
#include "tools/fixturekit/ListBoxDescriptionWriter.h"
#include "tools/fixturekit/WindowDescriptionWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"
#include "vm/interpreter/context/ExecContext.h"

namespace {

using namespace testkinds;
using enginefile::Number;
using enginefile::Word;
namespace ui = platform::ui;

// Enough records that a list 100 high caches less than half of them. Several tests rely on this to
// tell the shown rows from the whole file.
constexpr int32_t kRecords = 60;

// The list browses the records in record order (no browse item) or in
// the order of the key "Size", which takes duplicates.
class DataFileList : public KindsTest, public ::testing::WithParamInterface<const char16_t*> {
 protected:
  // The steps depend on each other: the display must run before the window opens, and the
  // application must have the context before `Load`, because the list reads its first page while
  // its field window is created.
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    KindsTest::SetUp();
    file_.Start(kRecords);
    context_ = file_.context;
    ASSERT_NE(context_, nullptr);
    pTheApplication()->SetDefaultDataSource(context_);
    window_ = Make<CTestWindow>(kWindowKind);
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 240, 200}));
  }
  void TearDown() override {
    // A failed ASSERT in SetUp can end it before the window exists, hence the test for null. The
    // fields are cleared before the data source is withdrawn and the engine stopped, because a
    // bound list works on both.
    if (window_) {
      window_->ClearFields();
      window_->nReleaseReference();
    }
    if (CApplication* application = pTheApplication()) application->SetDefaultDataSource(nullptr);
    file_.Stop();
    KindsTest::TearDown();
  }
  uintptr_t nCall(uint32_t position, uintptr_t a1 = 0, uintptr_t a2 = 0, uintptr_t a3 = 0, uintptr_t a4 = 0) {
    return file_.nCall(position, a1, a2, a3, a4);
  }
  int64_t CurrentRecord() { return file_.CurrentRecord(); }
  // The window's list, read from its description.
  CListBox* Load(int32_t fillMode, const char16_t* displayedItem = u"Size", const char16_t* extraCaption = u"") {
    fixture::ListBoxPartSpec part;
    // The extra row exists only with a caption. Its value "0" is written in either case and counts
    // just when the row is there.
    part.extraFirstRow = *extraCaption ? 1 : 0;
    part.extraCaption = extraCaption;
    part.extraValue = u"0";
    part.multipleSelection = multipleSelection_;
    // A list that the program fills is described as not bound, so it starts empty and `Load` reads
    // no record for it.
    part.notBound = fillMode == CListBox::kFillByProgram ? 1 : 0;
    part.fillMode = fillMode;
    part.file = u"Note";
    // The suite's parameter decides the order: empty for record order, "Size" for the key. As Size
    // is 10 * n, both orders give the same rows and the tests can share their expected values.
    part.browseItem = GetParam();
    part.displayedItem = displayedItem;
    fixture::FieldRecordSpec record;
    record.kind = CListBox::kControlType;
    record.appearance = fixture::DefaultAppearanceRecord(record.kind);
    record.base.name = u"LIST1";
    record.base.x = 10, record.base.y = 10, record.base.width = 120, record.base.height = 100;
    record.kindPart = fixture::ListBoxPart(part);
    fixture::FieldListSpec list;
    list.entries.push_back({fixture::FieldRecord(record), {}, {}});
    const fixture::Bytes bytes = fixture::FieldList(list);
    CBinaryStream in;
    in.WriteBytes(bytes.data(), uint32_t(bytes.size()));
    // The stream stands at its end after the write and has to be rewound before it is read.
    in.bSetPosition(0);
    EXPECT_TRUE(window_->ReadFieldList(in));
    EXPECT_TRUE(NoPendingError());
    auto* box = dynamic_cast<CListBox*>(window_->pFindField(u"LIST1"));
    if (!box) return nullptr;
    EXPECT_TRUE(box->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    // This handles the waiting messages but does not advance the test clock, so the list has its
    // first page while the background count is still open. Tests that need the full row count call
    // `CountAll` next.
    ui::RunUntilIdle();
    return box;
  }
  // The display of the current record's row in a list of the fill mode.
  void SelectCurrentRecordRows(int32_t mode);
  // The background count runs on the list's timer.
  static void CountAll(CListBox* box, platform::TestClock& clock) {
    // Each round moves the clock by one timer period and lets the list do that step. The limit of
    // 200 rounds keeps a timer that does not stop from hanging the test; the row count checked
    // afterwards then fails.
    for (int tick = 0; tick < 200 && box->Content().bTimerRunning(); ++tick) {
      ui::AdvanceClock(clock, CListContent::kTimerPeriodMs);
      ui::RunUntilIdle();
    }
  }
  static std::u16string TextOf(CListBox* box, int32_t row) {
    const std::u16string* text = box->pszGetRowText(row);
    return text ? *text : u"<none>";
  }
  // The displayed item "Size" of record n.
  static std::u16string Shown(int64_t n) { return Number(10 * n); }
  // The list as painted on the screen against its golden picture
  // (KP_UPDATE_GOLDENS=1 writes it anew; a mismatch leaves the picture in
  // /tmp): the count of differing pixels, -1 without a golden.
  int32_t DifferingFromGolden(CListBox* box, const std::string& name) {
    // The list is repainted first, so that the screen copy shows its present state and not a paint
    // still waiting.
    ui::RedrawWindow(window_->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
    ui::RunUntilIdle();
    const ui::Point origin = Screen(box, 0, 0);
    std::shared_ptr<platform::gdi::Surface> screen = platform::display::ScreenCopy();
    // Only the client area is copied, starting at its origin on the screen, so the surroundings of
    // the list cannot cause a difference.
    platform::gdi::Surface picture(box->nClientWidth, box->nClientHeight, 32, false);
    for (int32_t y = 0; y < picture.Height(); ++y)
      for (int32_t x = 0; x < picture.Width(); ++x) picture.Write(x, y, screen->Read(origin.x + x, origin.y + y));
    const std::string golden = std::string(KP_SOURCE_DIR) + "/tests/controls/lists/goldens/" + name + ".png";
    // In this mode the picture becomes the golden and nothing is compared: 0 means that it was
    // written, -1 that writing failed.
    if (std::getenv("KP_UPDATE_GOLDENS")) return platform::display::WritePng(picture, golden) ? 0 : -1;
    std::shared_ptr<platform::gdi::Surface> expected = platform::display::ReadPng(golden);
    // A picture of another size is treated like a missing one, since its pixels cannot be paired.
    // Callers expect 0, so -1 fails them just as a difference does.
    if (!expected || expected->Width() != picture.Width() || expected->Height() != picture.Height()) return -1;
    int32_t differing = 0;
    for (int32_t y = 0; y < picture.Height(); ++y)
      for (int32_t x = 0; x < picture.Width(); ++x) differing += picture.Read(x, y) != expected->Read(x, y);
    // The process number in the name keeps test processes running side by side from overwriting
    // each other's picture.
    if (differing) platform::display::WritePng(picture, "/tmp/kp-datafile-" + std::to_string(getpid()) + "-" + name + ".png");
    return differing;
  }
  ui::Point Screen(CListBox* box, int32_t x, int32_t y) {
    ui::Point point{x, y};
    ui::ClientToScreen(box->hWnd(), &point);
    return point;
  }

  platform::TestClock clock_{0x01D0000000000000ull, 0};
  // Must stay below `clock_`: members are destroyed in reverse order, so the scope ends while the
  // clock it refers to still exists.
  platform::ScopedClock scoped_{clock_};
  enginefile::EngineDataFile file_;
  IDatabaseContextFace* context_ = nullptr;
  CTestWindow* window_ = nullptr;
  // Set before Load: the list takes a multiple selection.
  int32_t multipleSelection_ = 0;
};

TEST_P(DataFileList, TheWindowsListShowsTheRecordsAndReadsOnlyWhatItsHeightShows) {
  CListBox* box = Load(CListBox::kFillBrowse);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->Content().bBound());
  // Row r shows record r + 1 in either order, so row 2 shows 30.
  for (int32_t row = 0; row < box->nVisibleRows(); ++row) EXPECT_EQ(TextOf(box, row), Shown(row + 1)) << row;
  EXPECT_LT(box->Content().nCachedRows(), kRecords / 2) << "the rows the height shows, not the file";
  ui::ScrollInfo bar{sizeof(ui::ScrollInfo), ui::SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(ui::ScrollInfoOf(box->hWnd(), ui::SB_VERT, &bar));
  // The range is noted before the timer runs. It covers the rows read so far and must be below 59,
  // the last index of 60 rows, which it reaches after the count.
  const int32_t firstRange = bar.maximum;
  CountAll(box, clock_);
  EXPECT_EQ(box->nGetRowCount(), kRecords) << "counted in the background";
  ASSERT_TRUE(ui::ScrollInfoOf(box->hWnd(), ui::SB_VERT, &bar));
  EXPECT_LT(firstRange, kRecords - 1);
  EXPECT_EQ(bar.maximum, kRecords - 1) << "the scroll bar grows with the rows counted";
  // Checked again after the count: counting has to pass over the records without keeping their
  // rows.
  EXPECT_LT(box->Content().nCachedRows(), kRecords / 2);
  EXPECT_EQ(box->nCaretRow(), 0);
  // The list moves the same context that the program uses, so it must put the file back on record
  // 60, where `AddRecords` left it.
  EXPECT_EQ(CurrentRecord(), kRecords) << "the fill and the count keep the program's record (the last added)";
}

TEST_P(DataFileList, ASourceNameThatNamesNoFileLeavesTheContextsErrorPending) {
  CListBox* box = Load(CListBox::kFillBrowse);
  ASSERT_NE(box, nullptr);
  // Codes left from loading are taken out first, so the next one can come only from the refill.
  TakePendingCode();
  CTypedValue name;
  name.SetString(u"NoSuchFile");
  box->SetProperty48(&name);
  // Taking the code also removes it, which lets the check after the second name stand for that
  // refill alone.
  EXPECT_NE(TakePendingCode(), 0u) << "the refill failed";
  name.SetString(u"Note");
  box->SetProperty48(&name);
  EXPECT_EQ(TakePendingCode(), 0u);
  EXPECT_EQ(TextOf(box, 0), Shown(1)) << "the file's records again";
}

// A refill shows the wait cursor while it runs (the selection event of the
// first row runs inside it) and puts the cursor back after, also when the
// source names no file.
TEST_P(DataFileList, ARefillShowsTheWaitCursorWhileItRunsAndNotAfter) {
  CListBox* box = Load(CListBox::kFillBrowse);
  ASSERT_NE(box, nullptr);
  // The selection event records whether the application shows itself busy.
  struct CBusyAtSelection final : IEventObserver {
    void OnEvent(uint32_t event) noexcept override {
      // The refill runs inside the call that sets the name, so a handler called from it is where
      // the test can look at the busy state while it lasts. Event 33 is the selection event.
      if (event == 33) busy.push_back(pTheApplication()->bIsBusy());
    }
    std::vector<bool> busy;
  } seen;
  box->pEventObserver = &seen;
  for (const char* file : {"NoSuchFile", "Note"}) {
    SCOPED_TRACE(file);
    CTypedValue name;
    name.SetString(Utf8ToUtf16(file).c_str());
    box->SetProperty48(&name);
    EXPECT_FALSE(pTheApplication()->bIsBusy());
  }
  // `seen` is local to this test while the box lives until TearDown, so the box must let go of it
  // here.
  box->pEventObserver = nullptr;
  TakePendingCode();
  EXPECT_EQ(seen.busy, std::vector<bool>{true}) << "one selection event, inside the refill of Note";
}

TEST_P(DataFileList, AListShowsTheTextItemItDisplaysAndItsRecordsReadTheSameValues) {
  CListBox* box = Load(CListBox::kFillBrowse, u"Title");
  ASSERT_NE(box, nullptr);
  for (int32_t row = 0; row < box->nVisibleRows(); ++row) EXPECT_EQ(TextOf(box, row), enginefile::Title(row + 1)) << row;
  // This moves the file and not the list. The item reads below go by the file's current record, so
  // they give "Note 5" while the list still shows its first page.
  ASSERT_EQ(nCall(kOpReadRecord, Word(u"Note"), 5, 0, 0x80), 1u);
  std::u16string text;
  EXPECT_TRUE(box->bGetItemText(&text, box->pDataFileSource(), u"Title", 0));
  EXPECT_EQ(text, u"Note 5");
  EXPECT_EQ(enginefile::TextOf(file_.Item(enginefile::kTitleItem)), u"Note 5") << "the engine's own read agrees";
  CTypedValue value;
  EXPECT_FALSE(box->pDataFileSource()->bReadItem(u"Note", u"Missing", &value)) << "an item the file does not have";
  EXPECT_EQ(box->pDataFileSource()->nLastError(), 70202u) << "the engine's published number of an unknown item";
}

TEST_P(DataFileList, AListMadeTallerReadsTheRowsItsNewHeightShows) {
  CListBox* box = Load(CListBox::kFillBrowse);
  ASSERT_NE(box, nullptr);
  // The count must still be open: had it finished, the row count would be 60 already and would say
  // nothing about the resize.
  ASSERT_TRUE(box->Content().bBackgroundRunning());
  ASSERT_LT(box->nGetRowCount(), 12) << "the first page is read, the rest counts on the timer";
  // No clock tick is given after this, so the additional rows have to come from the resize itself
  // and not from the background count.
  ui::MoveWindow(box->hWnd(), 10, 10, 120, 180, true);
  ui::RunUntilIdle();
  // The division gives the whole rows. Were a row 16 high, 180 / 16 would be 11, and the list
  // would show 12 with the cut one.
  const int32_t rows = 180 / box->nGetRowHeight();
  EXPECT_GE(box->nGetRowCount(), rows);
  EXPECT_EQ(box->nVisibleRows(), rows + 1) << "the new height's rows and the cut last one";
  for (int32_t row = 0; row < rows; ++row) EXPECT_EQ(TextOf(box, row), Shown(row + 1)) << row;
}

TEST_P(DataFileList, AWindowWithoutContextReadsTheMachinesContextOfTheProject) {
  // Without a default data source the list has to ask the machine's interface for the context.
  // That leads to the context opened by the fixture, which is why the tap below can be checked
  // with `CurrentRecord`.
  pTheApplication()->SetDefaultDataSource(nullptr);
  CExecContext machine;
  pTheApplication()->Host().vmInterface = static_cast<IExecContext*>(&machine);
  CListBox* box = Load(CListBox::kFillBrowse);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(TextOf(box, 2), u"30");
  // The point lies 2 pixels below the top edge of the third line: row 2, record 3.
  ui::Tap(Screen(box, 20, 2 * box->nGetRowHeight() + 2));
  ui::RunUntilIdle();
  EXPECT_EQ(CurrentRecord(), 3) << "the program's context follows the list";
  // `machine` ends with this function, so the list that may use it goes first, and then the host's
  // pointer to it.
  window_->ClearFields();
  pTheApplication()->Host().vmInterface = nullptr;
}

TEST_P(DataFileList, ScrollingReadsTheRowsItReaches) {
  CListBox* box = Load(CListBox::kFillBrowse);
  ASSERT_NE(box, nullptr);
  CountAll(box, clock_);
  // The steps add up: one line down gives row 1, and a page from there gives 1 plus the page. For
  // the bottom, -1 says that the first row is not fixed in advance and the last visible row is
  // checked instead.
  const struct {
    uint32_t code;
    int32_t first;
  } steps[] = {{ui::SB_LINEDOWN, 1}, {ui::SB_PAGEDOWN, 1 + box->nGetPageRowCount()}, {ui::SB_BOTTOM, -1},
               {ui::SB_TOP, 0}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.code);
    ui::SendMessage(box->hWnd(), ui::WM_VSCROLL, step.code, 0);
    ui::RunUntilIdle();
    const int32_t first = box->nFirstVisibleRow();
    if (step.first >= 0) EXPECT_EQ(first, step.first);
    else EXPECT_EQ(box->nGetLastVisibleRow(), kRecords - 1) << "the last record shows at the bottom";
    EXPECT_EQ(TextOf(box, first), Shown(first + 1));
    EXPECT_EQ(TextOf(box, box->nGetLastVisibleRow()), Shown(box->nGetLastVisibleRow() + 1));
  }
}

// Line and page moves shorter than the cache move its window row by row,
// keep its size and give the program its record back.
TEST_P(DataFileList, ShortScrollsMoveTheCacheWindowAndKeepTheProgramsRecord) {
  CListBox* box = Load(CListBox::kFillBrowse);
  ASSERT_NE(box, nullptr);
  CountAll(box, clock_);
  const int32_t cached = box->Content().nCachedRows();
  // The first visible row goes 1, 2, 1, 1 + page, 1. The moves cancel out except for one line,
  // hence the 1 expected at the end.
  const uint32_t codes[] = {ui::SB_LINEDOWN, ui::SB_LINEDOWN, ui::SB_LINEUP, ui::SB_PAGEDOWN, ui::SB_PAGEUP};
  for (uint32_t code : codes) {
    SCOPED_TRACE(code);
    ui::SendMessage(box->hWnd(), ui::WM_VSCROLL, code, 0);
    ui::RunUntilIdle();
    // The cache window has to start exactly at the first visible row after a step. Together with
    // the unchanged size this shows that rows leaving at one end are replaced at the other.
    EXPECT_EQ(box->Content().nFirstRow(), box->nFirstVisibleRow());
    EXPECT_EQ(box->Content().nCachedRows(), cached);
    EXPECT_EQ(TextOf(box, box->nFirstVisibleRow()), Shown(box->nFirstVisibleRow() + 1));
    EXPECT_EQ(TextOf(box, box->nGetLastVisibleRow()), Shown(box->nGetLastVisibleRow() + 1));
    // Moving the window reads records through the program's context, so the restore is checked
    // after each scroll and not just once at the end.
    EXPECT_EQ(CurrentRecord(), kRecords) << "the program's record is given back";
  }
  EXPECT_EQ(box->nFirstVisibleRow(), 1);
}

TEST_P(DataFileList, ATappedRowMakesItsRecordTheFilesCurrentRecord) {
  CListBox* box = Load(CListBox::kFillBrowse);
  ASSERT_NE(box, nullptr);
  // The full count comes first so that the timer does not move the file's record or the scroll
  // range between the taps.
  CountAll(box, clock_);
  ui::SendMessage(box->hWnd(), ui::WM_VSCROLL, ui::SB_PAGEDOWN, 0);
  ui::RunUntilIdle();
  const int32_t first = box->nFirstVisibleRow();
  ASSERT_EQ(first, box->nGetPageRowCount());
  const int32_t height = box->nGetRowHeight();
  for (int32_t line : {2, 0, 4}) {
    SCOPED_TRACE(line);
    ui::Tap(Screen(box, 20, line * height + height / 2));
    ui::RunUntilIdle();
    EXPECT_EQ(box->nCaretRow(), first + line);
    EXPECT_EQ(CurrentRecord(), first + line + 1);
  }
  // The page from record 7 on (sizes 70 on), the fifth line's record (11,
  // size 110) selected.
  EXPECT_EQ(DifferingFromGolden(box, "tapped-page"), 0);
}

TEST_P(DataFileList, TheListFollowsTheRecordTheProgramMadeCurrent) {
  CListBox* box = Load(CListBox::kFillBrowse);
  ASSERT_NE(box, nullptr);
  CountAll(box, clock_);
  // The rows at the ends and in the middle, one beyond the rows read yet.
  for (int64_t record : {int64_t(40), int64_t(kRecords), int64_t(1), int64_t(kRecords / 2)}) {
    SCOPED_TRACE(record);
    // The file moves without the list being told. The list takes it up when
    // `SyncWithCurrentRecord` is called, which has to find the row, scroll to it and leave the
    // file where it is.
    ASSERT_EQ(nCall(kOpReadRecord, Word(u"Note"), uint32_t(record), 0, 0x80), 1u);
    box->SyncWithCurrentRecord();
    ui::RunUntilIdle();
    EXPECT_EQ(box->nCaretRow(), int32_t(record - 1));
    EXPECT_TRUE(box->bIsRowFullyVisible(box->nCaretRow()));
    EXPECT_EQ(TextOf(box, box->nCaretRow()), Shown(record));
    EXPECT_EQ(CurrentRecord(), record) << "the file keeps its record";
  }
}

TEST_P(DataFileList, TheListFollowsTheProgramsRecordInALongFile) {
  // The records are added before `Load`, so the list counts 300 from the start. They continue the
  // rule of Size 10 * n, and so row r is still record r + 1.
  file_.AddRecords(kRecords + 1, 300);
  CListBox* box = Load(CListBox::kFillBrowse);
  ASSERT_NE(box, nullptr);
  CountAll(box, clock_);
  ASSERT_EQ(box->nGetRowCount(), 300);
  // The jumps go back as well as forward and far beyond the cached rows, so the row cannot be
  // found by looking at the cache alone.
  for (int64_t record : {int64_t(250), int64_t(101), int64_t(300)}) {
    SCOPED_TRACE(record);
    ASSERT_EQ(nCall(kOpReadRecord, Word(u"Note"), uint32_t(record), 0, 0x80), 1u);
    box->SyncWithCurrentRecord();
    EXPECT_EQ(box->nCaretRow(), int32_t(record - 1)) << "the key's values grow with the records";
    EXPECT_EQ(TextOf(box, box->nCaretRow()), Shown(record));
    EXPECT_TRUE(box->bIsRowFullyVisible(box->nCaretRow()));
    EXPECT_EQ(CurrentRecord(), record);
  }
}

// The background count of a long file keeps the program's record between
// its steps; each step's restores search the key's value instead of
// walking the key from its first entry (the count of the moves includes
// the first page's reads).
TEST_P(DataFileList, TheCountOfALongFileReadsEachRecordAboutOnce) {
  file_.AddRecords(kRecords + 1, 300);
  countingcontext::CountingFace face;
  face.Attach(context_);
  // The counting face has to be in place before `Load`, since the list takes its context from the
  // application and the first page's reads belong to the total.
  pTheApplication()->SetDefaultDataSource(&face);
  CListBox* box = Load(CListBox::kFillBrowse);
  ASSERT_NE(box, nullptr);
  CountAll(box, clock_);
  ASSERT_EQ(box->nGetRowCount(), 300);
  // Walking the key on each restore read it over four times.
  EXPECT_LE(face.moves, 2 * 300);
  EXPECT_EQ(CurrentRecord(), 300) << "the program's record, the last added";
  // `face` is local, so the list using it is removed and the real context put back before the
  // function ends. TearDown then finds the application as SetUp left it.
  window_->ClearFields();
  pTheApplication()->SetDefaultDataSource(context_);
}

TEST_P(DataFileList, AMemoryListReadsEveryRecordAndFollowsTheProgramsRecord) {
  CListBox* box = Load(CListBox::kFillMemory);
  ASSERT_NE(box, nullptr);
  CountAll(box, clock_);
  ASSERT_EQ(box->nGetRowCount(), kRecords);
  EXPECT_EQ(TextOf(box, kRecords - 1), Shown(kRecords));
  // A tap on the second line selects row 1, yet the file stays on record 60: a memory list holds
  // its rows itself and does not move the file.
  ui::Tap(Screen(box, 20, box->nGetRowHeight() + 2));
  ui::RunUntilIdle();
  EXPECT_EQ(box->nCaretRow(), 1);
  EXPECT_EQ(CurrentRecord(), kRecords) << "only a browsing list moves the file's record with its row";
  ASSERT_EQ(nCall(kOpReadRecord, Word(u"Note"), 45, 0, 0x80), 1u);
  box->SyncWithCurrentRecord();
  EXPECT_EQ(box->nCaretRow(), 44);
  EXPECT_EQ(CurrentRecord(), 45);
}

TEST_P(DataFileList, AMemoryListShowsItsExtraFirstRowBeforeTheRecordsAtEveryFill) {
  CListBox* box = Load(CListBox::kFillMemory, u"Size", u"(all)");
  ASSERT_NE(box, nullptr);
  CountAll(box, clock_);
  // 60 records and the extra row make 61. Row 0 is the extra one, so here row r shows record r,
  // and record 45 is found at row 45 instead of 44.
  ASSERT_EQ(box->nGetRowCount(), kRecords + 1);
  EXPECT_EQ(TextOf(box, 0), u"(all)");
  EXPECT_EQ(box->nItemPosition(0), -1) << "the extra row is no record";
  EXPECT_EQ(TextOf(box, 1), Shown(1));
  EXPECT_EQ(TextOf(box, kRecords), Shown(kRecords));
  ASSERT_EQ(nCall(kOpReadRecord, Word(u"Note"), 45, 0, 0x80), 1u);
  box->SyncWithCurrentRecord();
  EXPECT_EQ(box->nCaretRow(), 45) << "the record's row counts the extra row";
  box->RedisplayRows();
  CountAll(box, clock_);
  ASSERT_EQ(box->nGetRowCount(), kRecords + 1) << "a refill adds the extra row once";
  EXPECT_EQ(TextOf(box, 0), u"(all)");
  EXPECT_EQ(TextOf(box, 1), Shown(1));
}

TEST_P(DataFileList, ARefillTakesTheFirstRowOnlyWhereARowMayBeSelected) {
  const struct {
    int32_t state;
    int32_t current;
  } cases[] = {{CField::kActive, 0}, {CField::kReadOnly, -1}, {CField::kGreyed, -1}};
  for (const auto& c : cases) {
    CListBox* box = Load(CListBox::kFillBrowse);
    ASSERT_NE(box, nullptr);
    // The state is set after `Load`, whose own fill may have selected a row, so the selection is
    // emptied next. A current row seen afterwards was then chosen by the refill that operation 1
    // starts.
    box->nState = c.state;
    box->SetCurrentAndSelect(-1);
    box->nBoundOperation(1, nullptr, nullptr);
    EXPECT_EQ(box->nCaretRow(), c.current) << c.state;
    // The expected size follows from the row: 0 gives one selected row, -1 gives none.
    EXPECT_EQ(box->SelectedRows().size(), size_t(c.current + 1)) << c.state;
  }
}

TEST_P(DataFileList, TheSourceGivesTheTypeOfAnItemFromTheFilesDescription) {
  CListBox* box = Load(CListBox::kFillBrowse);
  ASSERT_NE(box, nullptr);
  IListSource* source = box->pDataFileSource();
  // 5 and 2 are the type numbers that `MakeFile` writes for the two items. An unknown item or file
  // answers 0, so 0 means "no type" to a caller.
  EXPECT_EQ(source->nItemKind(u"Note", u"Size"), 5);
  EXPECT_EQ(source->nItemKind(u"Note", u"title"), 2) << "the name in any case";
  EXPECT_EQ(source->nItemKind(u"Note", u"Missing"), 0);
  EXPECT_EQ(source->nItemKind(u"NoSuchFile", u"Size"), 0);
  CTypedValue kind;
  EXPECT_TRUE(source->bFileProperty(u"Note", 12, &kind)) << "the file's storage kind";
  int32_t code = -1;
  EXPECT_EQ(kind.nGetInt32(&code), 0);
  EXPECT_NE(code, int32_t(u'7')) << "a file read in key order";
  EXPECT_FALSE(source->bFileProperty(u"NoSuchFile", 12, &kind));
  // The unknown names asked for above may leave errors behind. They were expected, so they are
  // dropped.
  source->ClearError();
  TakePendingCode();
}

TEST_P(DataFileList, WithoutACurrentRowTheValueIsTheEmptyValueOfItsStoredItem) {
  // Without a stored item the value is the row index, so no row gives -1. With one it is the empty
  // value of the item's type: 0 for the number "Size", an empty text for "Title".
  const struct {
    const char16_t* storedItem;
    const char16_t* expected;
  } cases[] = {{u"", u"-1"}, {u"Size", u"0"}, {u"Title", u""}};
  for (const auto& c : cases) {
    CListBox* box = Load(CListBox::kFillBrowse);
    ASSERT_NE(box, nullptr);
    box->storedItem = c.storedItem;
    box->SetCurrentAndSelect(-1);
    CTypedValue value;
    box->GetProperty1(&value);
    int32_t number = 0;
    // Text types are ruled out before the conversion is tried, because a text might convert to a
    // number as well. The conversion answers 0 on success.
    const bool isNumber = !IsTextTypeCode(value.m_nType) && value.nGetInt32(&number) == 0;
    EXPECT_EQ(isNumber ? Number(number) : enginefile::TextOf(value), c.expected);
    // `*c.expected` is 0 just for the empty string of the "Title" case, the one case in which the
    // value has to be a text.
    EXPECT_EQ(isNumber, *c.expected != 0) << "a number, not a text";
  }
}

// Counts the events run around the selection of the current record's row.
struct SCurrentRecordEvents final : IEventObserver {
  void OnEvent(uint32_t event) noexcept override {
    before += event == 14 ? 1 : 0;
    selections += event == 33 ? 1 : 0;
  }
  int before = 0, selections = 0;
};

TEST_P(DataFileList, TheCurrentRecordsRowIsSelectedBetweenItsTwoEvents) {
  // The helper uses ASSERT, which would leave the helper alone. The wrapper ends the test too, so
  // a failure in the browsing list is not followed by the memory list.
  for (const int32_t mode : {CListBox::kFillBrowse, CListBox::kFillMemory})
    ASSERT_NO_FATAL_FAILURE(SelectCurrentRecordRows(mode));
}

void DataFileList::SelectCurrentRecordRows(int32_t mode) {
  SCOPED_TRACE(mode);
  // The list of the mode before has the same name, LIST1. It is removed so that `Load` finds the
  // new one by that name.
  window_->ClearFields();
  CListBox* box = Load(mode);
  ASSERT_NE(box, nullptr);
  CountAll(box, clock_);
  SCurrentRecordEvents events;
  box->pEventObserver = &events;
  const struct {
    int64_t record;
    int32_t row;
  } cases[] = {{45, 44}, {1, 0}, {kRecords, kRecords - 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    ASSERT_EQ(nCall(kOpReadRecord, Word(u"Note"), uintptr_t(c.record), 0, 0x80), 1u);
    // The counters are cleared after the file has moved and just before the selection, so they
    // hold the events of this one call.
    events = {};
    box->SelectCurrentRecordRow();
    EXPECT_EQ(box->nCaretRow(), c.row);
    EXPECT_EQ(box->nSelectedRow(), c.row);
    EXPECT_EQ(CurrentRecord(), c.record) << "the file stays on its record";
    EXPECT_EQ(events.before, 1);
    EXPECT_EQ(events.selections, 1);
  }
  // `events` is local and the box outlives it, so the observer is taken off.
  box->pEventObserver = nullptr;
}

TEST_P(DataFileList, TheProgramFillsItsOwnRowsFromTheFile) {
  CListBox* box = Load(CListBox::kFillByProgram);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->nGetRowCount(), 0) << "a list the program fills is not bound";
  // This row is there to show whether a fill adds or replaces: it has to survive the next call as
  // row 0.
  box->nAddRowText(u"kept");
  // With an empty file name the fill falls back on "Note" from the list's description. The 60
  // records follow the kept row, so the last one is at index 60.
  ASSERT_TRUE(box->FillFromDataFile(u"", u"", u"Size", u""));
  ASSERT_EQ(box->nGetRowCount(), kRecords + 1) << "rows added after the ones there were";
  EXPECT_EQ(TextOf(box, 0), u"kept");
  EXPECT_EQ(TextOf(box, 1), u"10");
  EXPECT_EQ(TextOf(box, kRecords), Shown(kRecords));
  // The source's own rows: three read from the first, the rows replaced.
  ASSERT_TRUE(box->FillFromSource(u"Note", 3, 0, nullptr));
  ASSERT_EQ(box->nGetRowCount(), 3);
  EXPECT_EQ(TextOf(box, 2), u"30");
  EXPECT_EQ(CurrentRecord(), 3) << "the file goes back to the last record the fill read";
  // A stored item rides along in the row's markup.
  box->storedItem = u"Size";
  // The fill starts from the first record again, and `kFillKeepRows` leaves the three rows in
  // place. Record 1 therefore appears a second time, as row 3.
  ASSERT_TRUE(box->FillFromSource(u"Note", 1, CListBox::kFillKeepRows, nullptr));
  ASSERT_EQ(box->nGetRowCount(), 4);
  // The shown text comes first, then the stored value between two escape marks. Both are 10
  // because shown and stored item are "Size". In the literal, `\x1B` ends before K, which is no
  // hexadecimal digit.
  EXPECT_EQ(TextOf(box, 3), u"10\x1BK10\x1BK");
  // A row whose item cannot be read stops the filling and answers failure.
  box->displayedItem = u"NoSuchItem";
  EXPECT_FALSE(box->FillFromSource(u"Note", 2, CListBox::kFillKeepRows, nullptr));
  // The row that failed is not added in part: the four rows of before remain.
  EXPECT_EQ(box->nGetRowCount(), 4);
  // A missing file leaves the context's error pending, unless the fill is quiet.
  EXPECT_FALSE(box->FillFromSource(u"NoSuchFile", 0, 0, nullptr));
  // Taking the code empties the pending error, so the 0 after the quiet fill below is that fill's
  // own result.
  EXPECT_NE(TakePendingCode(), 0u);
  EXPECT_FALSE(box->FillFromSource(u"NoSuchFile", 0, CListBox::kFillQuiet, nullptr));
  EXPECT_EQ(TakePendingCode(), 0u);
  // Both names are cleared so that the fill has to choose an item itself. It also writes its
  // choice, the file's first item, back into `displayedItem`.
  box->displayedItem.clear();
  box->storedItem.clear();
  ASSERT_TRUE(box->FillFromSource(u"Note", 2, 0, nullptr));
  EXPECT_EQ(box->displayedItem, u"Size") << "a list without displayed item shows the file's first item";
  EXPECT_EQ(TextOf(box, 1), u"20");
  TakePendingCode();
  std::u16string text;
  ASSERT_EQ(nCall(kOpReadRecord, Word(u"Note"), 7, 0, 0x80), 1u);
  // The subscript is accepted on an item with a single value and gives the same as plain "Size":
  // 70 for record 7.
  EXPECT_TRUE(box->bGetItemText(&text, box->pDataFileSource(), u"Size[1]", 0));
  EXPECT_EQ(text, u"70");
  CTypedValue value;
  EXPECT_FALSE(box->bGetItemValue(&value, box->pDataFileSource(), u"Size", 0x1)) << "flag 0x1 asks no source";
  EXPECT_TRUE(value.bIsNull());
}

TEST_P(DataFileList, AValueIsFoundOnTheBrowsedKeyByTheEnginesSearch) {
  CListBox* box = Load(CListBox::kFillBrowse);
  ASSERT_NE(box, nullptr);
  CTypedValue value;
  value.SetString(u"250");
  // The text "250" has to match the number 250 of the key, which is record 25 and so row 24. The
  // answer is checked further down because it depends on the browse order.
  const int32_t row = box->nFindValue(value, 0, 0);
  EXPECT_EQ(box->nFindValue(value, 0x4, 0), 24) << "a raw search seeks the displayed item";
  if (std::u16string(GetParam()).empty()) {
    EXPECT_EQ(row, -1) << "without a browsed key there is nothing to search on";
    return;
  }
  EXPECT_EQ(row, 24);
  EXPECT_EQ(CurrentRecord(), 25) << "the record found is the file's current one";
  // 255 lies between the key values 250 and 260. A search that stops at the next entry must not
  // pass for a match, and finding nothing must leave no error in the source.
  value.SetString(u"255");
  EXPECT_EQ(box->nFindValue(value, 0, 0), -1) << "no record holds the value";
  EXPECT_EQ(box->pDataFileSource()->nLastError(), 0u);
}

TEST_P(DataFileList, WithoutADatabaseContextTheFillIsRefusedWith10039) {
  // The source is withdrawn before `Load`. The list is one that the program fills, so loading
  // needs no context and the refusal comes from the fill call alone.
  pTheApplication()->SetDefaultDataSource(nullptr);
  CListBox* box = Load(CListBox::kFillByProgram);
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->FillFromDataFile(u"Note", u"", u"Size", u""));
  EXPECT_EQ(TakePendingCode(), 10039u);
  EXPECT_EQ(box->nGetRowCount(), 0);
}

// The program's browse procedures (events 22 to 25 of the list) give the
// even records from the second to the tenth and end the browse past them.
class CEvenRecords final : public IEventObserver {
 public:
  CEvenRecords(enginefile::EngineDataFile& file, CListBox& box) : file_(file), box_(box) {}
  void OnEvent(uint32_t event) noexcept override {
    // The box reports its other events here as well, and these must neither move the file nor
    // count as runs.
    if (event < CListContent::kBrowseFirst || event > CListContent::kBrowseLast) return;
    ++runs;
    // First gives 2, and Next goes on with 4, 6, 8 and 10. One more Next makes 12, which is out of
    // range. `record_` keeps the 12, so a Previous after the end comes back to 10.
    if (event == CListContent::kBrowseFirst) record_ = 2;
    else if (event == CListContent::kBrowseLast) record_ = 10;
    else record_ += event == CListContent::kBrowseNext ? 2 : -2;
    // The end is signalled and the file is not moved, so no record outside 2 to 10 becomes
    // current.
    if (record_ < 2 || record_ > 10) return box_.Content().SignalEnd();
    // Moving the file is the whole answer of a procedure: the list then reads the item from the
    // current record.
    file_.nCall(kOpReadRecord, Word(u"Note"), uintptr_t(record_), 0, 0x80);
  }
  int32_t runs = 0;

 private:
  enginefile::EngineDataFile& file_;
  CListBox& box_;
  int32_t record_ = 0;
};

TEST_P(DataFileList, AProgrammedBrowseShowsTheRecordsItsProceduresGive) {
  CListBox* box = Load(CListBox::kFillBrowse);
  ASSERT_NE(box, nullptr);
  CEvenRecords program(file_, *box);
  // `Load` has already filled the list in the engine's order. The observer must be in place before
  // operation 1 fills it again, because that fill calls the procedures.
  box->pEventObserver = &program;
  box->programmedBrowse = 1;
  box->nBoundOperation(1, nullptr, nullptr);
  CountAll(box, clock_);
  EXPECT_TRUE(box->Content().bProgrammedBrowse());
  EXPECT_GT(program.runs, 5);
  ASSERT_EQ(box->nGetRowCount(), 5) << "counted by reading through the procedures";
  // Row r shows record 2 * (r + 1): row 0 shows 20 and row 4, record 10, shows 100.
  for (int32_t row = 0; row < 5; ++row) EXPECT_EQ(TextOf(box, row), Shown(2 * (row + 1))) << row;
  CTypedValue value;
  value.SetString(u"40");
  // The value 40 is on a shown row, yet the answer is -1: the engine's key order says nothing
  // about the order in which the procedures give the records.
  EXPECT_EQ(box->Content().nSeek(u"Size", value, 1, nullptr), -1) << "a programmed browse is not searched";
  box->pEventObserver = nullptr;
}

// Browse procedures that start at the third record and move forward up to
// a last record, then leave the file where it is without ending the browse.
class CStoppingRecords final : public IEventObserver {
 public:
  CStoppingRecords(enginefile::EngineDataFile& file, int32_t last) : file_(file), last_(last) {}
  void OnEvent(uint32_t event) noexcept override {
    if (event < CListContent::kBrowseFirst || event > CListContent::kBrowseLast) return;
    ++runs;
    // First goes to record 3, and Next adds one until `last_`. A further Next, or a Previous,
    // falls through to the return and leaves the file untouched without signalling an end. Last
    // reads the present `record_` again.
    if (event == CListContent::kBrowseFirst) record_ = 3;
    else if (event == CListContent::kBrowseNext && record_ < last_) ++record_;
    else if (event != CListContent::kBrowseLast) return;
    file_.nCall(kOpReadRecord, Word(u"Note"), uintptr_t(record_), 0, 0x80);
  }
  int32_t runs = 0;

 private:
  enginefile::EngineDataFile& file_;
  int32_t last_;
  int32_t record_ = 0;
};

TEST_P(DataFileList, BrowseProceduresThatStopMovingEndTheList) {
  // With 3 the browse stops right after its first record, the shortest case. 4 and 7 stop after
  // one and after several moves.
  for (const int32_t last : {3, 4, 7}) {
    CListBox* box = Load(CListBox::kFillBrowse);
    ASSERT_NE(box, nullptr);
    CStoppingRecords program(file_, last);
    box->pEventObserver = &program;
    box->programmedBrowse = 1;
    box->nBoundOperation(1, nullptr, nullptr);
    CountAll(box, clock_);
    // The rows are records 3 to `last`: 3 gives one row, 4 gives two and 7 gives five.
    const int32_t rows = last - 2;
    // The procedures give no signal, so the list has to notice that the file no longer moves.
    // Otherwise its timer would go on calling Next, which the limit on the runs also guards
    // against.
    EXPECT_FALSE(box->Content().bTimerRunning()) << last;
    ASSERT_EQ(box->nGetRowCount(), rows) << "the records up to " << last;
    for (int32_t row = 0; row < rows; ++row) EXPECT_EQ(TextOf(box, row), Shown(3 + row)) << last << ", row " << row;
    EXPECT_LT(program.runs, 100) << last;
    box->pEventObserver = nullptr;
  }
}

// The shown rows read again (the list display function's option "*", a
// language program shows that road) after a record changed: the new text shows on
// the same row, the list keeps its first visible row and its selection,
// and the file stays on the program's record.
TEST_P(DataFileList, ReadingTheShownRowsAgainShowsAChangedRecordInPlace) {
  for (const int32_t fillMode : {CListBox::kFillBrowse, CListBox::kFillMemory}) {
    CListBox* box = Load(fillMode, u"Title");
    ASSERT_NE(box, nullptr);
    CountAll(box, clock_);
    // First visible row 1 and selected row 2 both differ from what a plain refill would set, so a
    // list that lost its place shows up below.
    box->nSetFirstVisibleRow(1);
    box->SetCurrentAndSelect(2);
    ASSERT_EQ(TextOf(box, 2), enginefile::Title(3)) << fillMode;
    // The record has to be current before its item is set, as the change is made to the current
    // record and then written by the modify call. Record 3 is row 2.
    nCall(kOpReadRecord, Word(u"Note"), 3, 0, 0x80);
    CTypedValue title;
    title.SetString(u"Changed");
    ASSERT_EQ(file_.nCall(kOpSetItemValue, Word(u"Note"), enginefile::kTitleItem, enginefile::kWholeItem,
                          Word(u""), Word(&title)),
              1u);
    ASSERT_EQ(nCall(kOpModifyRecord, Word(u"Note"), 0, 0, 0x80), 1u);
    // The program moves on to record 50, which is neither the changed record nor a shown one. The
    // reread must come back to it.
    nCall(kOpReadRecord, Word(u"Note"), 50, 0, 0x80);
    // The list shows texts it has kept, so a change in the file does not appear until the rows are
    // read again.
    EXPECT_EQ(TextOf(box, 2), enginefile::Title(3)) << "the row shows what it read";
    ASSERT_TRUE(box->bRereadShownRows());
    EXPECT_EQ(TextOf(box, 2), u"Changed") << fillMode;
    EXPECT_EQ(box->nFirstVisibleRow(), 1) << fillMode;
    EXPECT_EQ(box->SelectedRows(), std::vector<int32_t>{2}) << fillMode;
    EXPECT_EQ(box->nCaretRow(), 2) << fillMode;
    EXPECT_EQ(CurrentRecord(), 50) << fillMode;
    // The old title is written back because the second fill mode uses the same file and expects
    // "Note 3" at the start.
    title.SetString(enginefile::Title(3).c_str());
    nCall(kOpReadRecord, Word(u"Note"), 3, 0, 0x80);
    file_.nCall(kOpSetItemValue, Word(u"Note"), enginefile::kTitleItem, enginefile::kWholeItem, Word(u""),
                Word(&title));
    nCall(kOpModifyRecord, Word(u"Note"), 0, 0, 0x80);
  }
}

// A record added at the second row (last in key order) keeps that place
// while the rows scroll over it, down and up, and shows once.
TEST_P(DataFileList, ARecordAddedAtARowKeepsItsPlaceWhileTheRowsScrollOverIt) {
  CListBox* box = Load(CListBox::kFillBrowse);
  ASSERT_NE(box, nullptr);
  CListContent& content = box->Content();
  // The test compares rows 0 to 3 directly, so the cache has to hold four rows.
  ASSERT_GE(content.nCachedRows(), 4);
  // The new record is number 61 with Size 610. Adding it leaves it current, and the call below
  // names just a row, so it inserts the record on which the file stands.
  file_.AddRecords(kRecords + 1, kRecords + 1);
  ASSERT_EQ(content.nInsertRecordAt(1), 1);
  const auto shown = [&](int32_t row) {
    const CListRow* record = content.pGetRow(row);
    return record ? record->itemData : u"<none>";
  };
  // The sizes expected are 10, 610, 20, 30: the added record sits between two neighbours although
  // its key puts it last.
  const std::vector<std::u16string> expected = {Shown(1), Shown(kRecords + 1), Shown(2), Shown(3)};
  for (int32_t row = 0; row < 4; ++row) EXPECT_EQ(shown(row), expected[size_t(row)]) << row;
  // Rows 0 and 1 leave the cache here and are read again on the way up. Going back from 20 by the
  // key alone would give 10, so the list has to remember the added row.
  content.SetFirstRow(2);
  EXPECT_EQ(shown(2), Shown(2)) << "the row after the added one is the one shown after it";
  content.SetFirstRow(0);
  for (int32_t row = 0; row < 4; ++row) EXPECT_EQ(shown(row), expected[size_t(row)]) << "back up, row " << row;
  // This time the window starts on the added row itself, and stepping up from it has to give
  // record 1, not record 60, its neighbour on the key.
  content.SetFirstRow(1);
  content.SetFirstRow(0);
  EXPECT_EQ(shown(0), Shown(1)) << "the row before the added one is the one shown before it";
  EXPECT_EQ(shown(1), Shown(kRecords + 1));
  const int32_t cached = content.nCachedRows();
  // 61 records make rows 0 to 60. With 7 cached rows, for example, the loop ends at first row 54,
  // whose window ends on row 60.
  for (int32_t first = 1; first + cached <= kRecords + 1; ++first) content.SetFirstRow(first);
  const int32_t last = content.nFirstRow() + cached - 1;
  EXPECT_EQ(last, kRecords) << "the rows end with the file";
  // Row 60 is record 60. Record 61 would follow on the key, but it already stands at row 1 and has
  // to be passed over.
  EXPECT_EQ(shown(last), Shown(kRecords)) << "the added record, last in key order, is not shown again";
  int32_t moved = 0;
  content.nScroll(1, &moved);
  EXPECT_EQ(moved, 0) << "no row after the last record";
}

// A Shift tap selects the range from the first selected row, reading the
// rows the cache does not hold; a press that waits meanwhile stops the
// walk at the first row still to be read, and the rows selected so far
// stay selected.
TEST_P(DataFileList, AShiftTapSelectsTheWholeRangeUnlessAPressWaitsWhileItsRowsAreRead) {
  // The setting goes into the description that `Load` writes, so it has to come before that call.
  multipleSelection_ = 1;
  CListBox* box = Load(CListBox::kFillBrowse);
  ASSERT_NE(box, nullptr);
  CountAll(box, clock_);
  const int32_t height = box->nGetRowHeight();
  std::vector<int32_t> everyRow(kRecords);
  for (int32_t row = 0; row < kRecords; ++row) everyRow[size_t(row)] = row;
  // Without a press all 60 rows are selected. With one, just row 0 remains, because row 1 is the
  // first row missing from the cache and the walk stops there.
  const struct {
    bool pressMeanwhile;
    std::vector<int32_t> selected;
  } cases[] = {{false, everyRow}, {true, {0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pressMeanwhile);
    // The marks of the case before are removed, and the tap on row 0 below sets the start of the
    // range anew.
    box->ClearSelectionMarks();
    ui::SendMessage(box->hWnd(), ui::WM_VSCROLL, ui::SB_TOP, 0);
    ui::Tap(Screen(box, 20, height / 2));
    ui::RunUntilIdle();
    ASSERT_EQ(box->SelectedRows(), std::vector<int32_t>{0});
    ui::SendMessage(box->hWnd(), ui::WM_VSCROLL, ui::SB_BOTTOM, 0);
    ui::RunUntilIdle();
    const int32_t last = box->nGetLastVisibleRow();
    ASSERT_EQ(last, kRecords - 1);
    // This is needed for the second case: were row 1 cached, the walk would not have to read it
    // and would get further before the press stops it.
    ASSERT_EQ(box->Content().pGetRow(1), nullptr) << "the cache holds the last rows";
    // From here to the release of Shift no messages are run by the test itself, so the second
    // press can already be waiting when the range is selected.
    ui::InjectKey(ui::VK_SHIFT, true, 0);
    ui::Tap(Screen(box, 20, (last - box->nFirstVisibleRow()) * height + height / 2));
    // The list starts at x = 10 and is 120 wide. The tap lands at 210, to its right but still
    // inside the window of 240.
    if (c.pressMeanwhile) ui::Tap(Screen(box, 200, 50));  // beside the list
    ui::InjectKey(ui::VK_SHIFT, false, 0);
    ui::RunUntilIdle();
    EXPECT_EQ(box->SelectedRows(), c.selected);
    // A walk cut short still leaves the tapped row current, and the file on its record.
    EXPECT_EQ(box->nCaretRow(), last);
    EXPECT_EQ(CurrentRecord(), kRecords) << "the file stands on the tapped row's record";
  }
}

// The key's values grow with the records: its order is the records' order.
// The language's loop over the rows, as the machine walks them through the
// list's row interface: every record in the list's order, past the rows
// cached and counted so far, each read as the current row; the screen does
// not follow the walk, and after it the cache, the current row and the
// file's record are those of before.
TEST_P(DataFileList, TheLanguagesWalkReadsEveryRecordWhileTheScreenAndTheCurrentRowStay) {
  CListBox* box = Load(CListBox::kFillBrowse);
  ASSERT_NE(box, nullptr);
  const int32_t height = box->nGetRowHeight();
  ui::Tap(Screen(box, 20, 2 * height + height / 2));
  ui::RunUntilIdle();
  ASSERT_EQ(box->nCaretRow(), 2);
  // The list's row is 2, record 3, while the program's record becomes 40. With two different
  // places, the checks at the end can tell whether the walk gives back both.
  ASSERT_EQ(nCall(kOpReadRecord, Word(u"Note"), 40, 0, 0x80), 1u);
  // The walk has to go past the rows counted so far, so the count must not have finished.
  ASSERT_LT(box->nGetRowCount(), kRecords) << "the count goes on in the background";
  const int32_t cached = box->Content().nCachedRows();
  // A full repaint comes before the reference copy, so later differences cannot stem from a paint
  // that was still waiting.
  ui::RedrawWindow(window_->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
  ui::RunUntilIdle();
  const std::shared_ptr<platform::gdi::Surface> before = platform::display::ScreenCopy();
  const ui::Point origin = Screen(box, 0, 0);
  // Forces the list to paint and counts the client pixels that differ from the copy taken before
  // the walk. 0 means that the screen did not follow the walk.
  const auto shownAsBefore = [&] {
    ui::RedrawWindow(box->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE);
    ui::RunUntilIdle();
    const std::shared_ptr<platform::gdi::Surface> now = platform::display::ScreenCopy();
    int32_t differing = 0;
    for (int32_t y = 0; y < box->nClientHeight; ++y)
      for (int32_t x = 0; x < box->nClientWidth; ++x)
        differing += now->Read(origin.x + x, origin.y + y) != before->Read(origin.x + x, origin.y + y);
    return differing;
  };

  IListContent* rows = box->pListContent();
  // The move loads the row and `SetCurrentRow` makes it the one that `GetProperty46` reads, so
  // each round needs both, in this order. The caret on the screen is a separate matter and stays
  // on row 2.
  ASSERT_TRUE(rows->nMove(kMoveFirst));
  int32_t walked = 0;
  do {
    rows->SetCurrentRow(walked);
    CTypedValue shown;
    box->GetProperty46(&shown);
    EXPECT_EQ(enginefile::TextOf(shown), Shown(walked + 1)) << walked;
    ui::Rect dirty{};
    // An empty update region shows that neither the move nor the change of the current row marked
    // a part of the list for painting.
    EXPECT_FALSE(ui::UpdateRect(box->hWnd(), &dirty, false)) << "no repaint asked at row " << walked;
    // At row 30 the walk is beyond the first page, so a paint now has to draw from the rows kept
    // for the screen and not from the row being walked.
    if (walked == kRecords / 2) EXPECT_EQ(shownAsBefore(), 0) << "a paint during the walk shows the rows as shown";
    ++walked;
  } while (rows->nMove(kMoveNext));
  // The move after row 59 answers false and ends the loop with `walked` at 60, though fewer rows
  // were counted when it began.
  EXPECT_EQ(walked, kRecords);
  // The walk's own current row is given up first. The end of the walk then brings back the cached
  // rows and the program's record, which the checks below compare with the state before.
  rows->SetCurrentRow(-1);
  EXPECT_TRUE(rows->nMove(kMoveEndOfWalk));
  EXPECT_EQ(box->Content().nCachedRows(), cached);
  EXPECT_EQ(TextOf(box, 0), Shown(1));
  EXPECT_EQ(box->nCaretRow(), 2);
  CTypedValue shown;
  box->GetProperty46(&shown);
  EXPECT_EQ(enginefile::TextOf(shown), Shown(3)) << "the selected row is the current row again";
  EXPECT_EQ(CurrentRecord(), 40) << "the program's record";
  EXPECT_EQ(shownAsBefore(), 0);
}

// Each TEST_P of this fixture runs twice, once for each order. The test placed below this line is
// included too, because the suites are put together at run time.
INSTANTIATE_TEST_SUITE_P(RecordAndKeyOrder, DataFileList, ::testing::Values(u"", u"Size"));

}  // namespace

TEST_P(DataFileList, ABrowseItemThatIsNoKeyReadsInRecordOrder) {
  CListBox* box = Load(CListBox::kFillByProgram);
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->FillFromDataFile(u"Note", u"Title", u"Size", u""));
  // A browse item that is no key is cleared from the list instead of failing the fill, and the
  // records come in their own order.
  EXPECT_TRUE(box->browseItem.empty()) << "the file has no key Title";
  ASSERT_EQ(box->nGetRowCount(), kRecords);
  EXPECT_EQ(TextOf(box, 0), u"10");
  EXPECT_EQ(TextOf(box, kRecords - 1), Shown(kRecords));
  ASSERT_TRUE(box->FillFromSource(u"Note", 2, 0, nullptr));
  // The name is given in lower case and kept as spelled, which shows that it was recognised as a
  // key: "Title" above was emptied.
  box->browseItem = u"size";
  ASSERT_TRUE(box->FillFromSource(u"Note", 2, 0, nullptr));
  EXPECT_EQ(box->browseItem, u"size") << "a key's name is matched ignoring case";
}
