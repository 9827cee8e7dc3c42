// A list bound to a file of 100,000 records: its first fill when the
// window opens, the fill-done mark, the refills the source properties
// cause, and the painted rows at the top and at the end (golden pictures).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "common/values/TypeCodes.h"
#include "controls/lists/listbox/ListBox.h"
#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Paint.h"
#include "tests/controls/listbox/ListBoxFixture.h"
#include "tests/controls/listcontent/TestListSource.h"

namespace {

namespace ui = platform::ui;
namespace gdi = platform::gdi;
using listboxtest::Text;

constexpr int32_t kRecords = 100000;

// The list is bound to source_ here but the window stays closed, so a test can still set
// storedItem, searchValue or extra records before Open starts the first fill.
class BoundListBox : public listboxtest::ListBoxTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    ListBoxTest::SetUp();
    list_->fillMode = CListBox::kFillBrowse;
    list_->linkedFile = u"CLIENT";
    list_->browseItem = u"Name";
    list_->SetListSource(&source_);
  }
  // The browse has to end while the list and its source both still exist, and before the base
  // class takes its part down; an empty position list then shows that nothing the list saved in
  // the file is left behind.
  void TearDown() override {
    list_->Content().EndBrowse();
    EXPECT_TRUE(source_.positions.empty()) << "every saved position is freed";
    ListBoxTest::TearDown();
  }
  // Drives the count with the test clock: each turn moves it one timer period and runs the pending
  // messages, until the list's timer stops. The cap of 200 turns keeps a count that does not end
  // from hanging the test; 100,000 records fit only if a turn reads about 500 of them on average.
  void CountAll() {
    for (int tick = 0; tick < 200 && list_->Content().bTimerRunning(); ++tick) {
      ui::AdvanceClock(clock, CListContent::kTimerPeriodMs);
      ui::RunUntilIdle();
    }
  }
  // Counts the pixels of the list's client area that differ from a stored picture. The result is 0
  // for a match and -1 when the golden cannot be read or has another size. With KP_UPDATE_GOLDENS
  // set the current picture becomes the golden, and the result is 0 without a comparison, or -1 if
  // it cannot be written.
  int32_t DifferingFromGolden(const std::string& name) {
    // Painting runs through messages, so the whole window is invalidated and the queue emptied
    // before the screen is copied; otherwise the copy could show an earlier state.
    ui::RedrawWindow(window_->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
    ui::RunUntilIdle();
    ui::Point origin{0, 0};
    ui::ClientToScreen(list_->hWnd(), &origin);
    std::shared_ptr<gdi::Surface> screen = platform::display::ScreenCopy();
    gdi::Surface picture(list_->nClientWidth, list_->nClientHeight, 32, false);
    for (int32_t y = 0; y < picture.Height(); ++y)
      for (int32_t x = 0; x < picture.Width(); ++x) picture.Write(x, y, screen->Read(origin.x + x, origin.y + y));
    const std::string golden = std::string(KP_SOURCE_DIR) + "/tests/controls/listbox/goldens/" + name + ".png";
    if (std::getenv("KP_UPDATE_GOLDENS")) return platform::display::WritePng(picture, golden) ? 0 : -1;
    std::shared_ptr<gdi::Surface> expected = platform::display::ReadPng(golden);
    if (!expected || expected->Width() != picture.Width() || expected->Height() != picture.Height()) return -1;
    int32_t differing = 0;
    for (int32_t y = 0; y < picture.Height(); ++y)
      for (int32_t x = 0; x < picture.Width(); ++x) differing += picture.Read(x, y) != expected->Read(x, y);
    // The differing picture is kept to be looked at; the process id in its name keeps test
    // processes that run at once from overwriting each other's.
    if (differing) platform::display::WritePng(picture, "/tmp/kp-list-" + std::to_string(getpid()) + "-" + name + ".png");
    return differing;
  }

  listtest::CTestListSource source_{kRecords};
};

TEST_F(BoundListBox, OpensOnItsFirstRecordsSelectsTheFirstAndPaintsTheTopAndTheEnd) {
  Open();
  EXPECT_EQ(list_->nSelectedRow(), 0) << "the first fill selects row 0";
  EXPECT_FALSE(list_->bFillDone()) << "the count still runs";
  CountAll();
  ASSERT_EQ(list_->nGetRowCount(), kRecords);
  EXPECT_TRUE(list_->bFillDone()) << "the end of the count marks the fill done";
  EXPECT_EQ(DifferingFromGolden("bound-top"), 0);
  Send(ui::WM_VSCROLL, 7);
  EXPECT_EQ(list_->nGetLastVisibleRow(), kRecords - 1);
  EXPECT_EQ(TextOf(kRecords - 1), listtest::Key(kRecords - 1));
  EXPECT_EQ(DifferingFromGolden("bound-end"), 0);
}

TEST_F(BoundListBox, ADraggedThumbMovesTheRowsOnlyWithLiveTracking) {
  Open();
  CountAll();
  ILanguageObject* language = list_;
  CTypedValue options, read;
  // The low word is the scroll code of a dragged thumb and the high word its position. The shift
  // binds tighter than the or, so this is 300 * 65536 + 5 = 19660805.
  Send(ui::WM_VSCROLL, 5 | 300 << 16);
  EXPECT_EQ(list_->nFirstVisibleRow(), 0) << "without live tracking the thumb only moves at its release";
  // 0x10 is the live tracking switch and 1 the field's tab bit. They share one property, so
  // writing 1 alone further down turns the tracking off again.
  options.SetInt32(0x10 | 1);
  language->SetProperty65(&options);
  language->GetProperty65(&read);
  int32_t word = 0;
  ASSERT_EQ(read.nGetInt32(&word), 0);
  EXPECT_EQ(word, 0x10 | 1) << "the switch is read back beside the field's tab bit";
  Send(ui::WM_VSCROLL, 5 | 300 << 16);
  EXPECT_EQ(list_->nFirstVisibleRow(), 300);
  options.SetInt32(1);
  language->SetProperty65(&options);
  Send(ui::WM_VSCROLL, 5 | 10 << 16);
  EXPECT_EQ(list_->nFirstVisibleRow(), 300);
}

TEST_F(BoundListBox, ARowShownAtTheTopWhileTheCountRunsComesToTheTop) {
  Open();
  const int32_t counted = list_->nGetRowCount();
  ASSERT_FALSE(list_->bFillDone());
  ASSERT_LT(counted, kRecords);
  // Only one counted row follows this one, so it cannot head a full page until the records after
  // it are read. The row count expected below shows that the call finishes the count without the
  // timer.
  const int32_t row = counted - 2;
  list_->ShowRowAtTop(row);
  EXPECT_EQ(list_->nFirstVisibleRow(), row) << "the rows below it were read first";
  EXPECT_EQ(list_->nGetRowCount(), kRecords);
  EXPECT_EQ(TextOf(row), listtest::Key(row));
  // A row past the end falls back to the last page: with six rows on a page its first row is 99999
  // - 6 + 1 = 99994.
  list_->ShowRowAtTop(kRecords + 5);
  EXPECT_EQ(list_->nFirstVisibleRow(), list_->nClampRow(kRecords - 1) - list_->nPageRows() + 1) << "the last page";
}

TEST_F(BoundListBox, AWalkOfTheRecordsDoesNotShowOnTheScreen) {
  Open();
  CountAll();
  ASSERT_TRUE(list_->BeginEnumeration());
  // The walk begins on record 0, so twenty steps put it on record 20. The picture is taken while
  // the walk still runs, against the same golden as the plain top of the list.
  for (int n = 0; n < 20; ++n) ASSERT_TRUE(list_->bNextEnumeratedRow());
  EXPECT_EQ(DifferingFromGolden("bound-top"), 0) << "the rows are painted, not the walked record";
  list_->EndEnumeration();
}

TEST_F(BoundListBox, TheSourcePropertiesRefillTheList) {
  Open();
  CountAll();
  list_->SetCurrentAndSelect(500);
  ILanguageObject* language = list_;
  CTypedValue item, read;
  item.SetString(u"-Name");
  language->SetProperty49(&item);
  language->GetProperty49(&read);
  EXPECT_EQ(Text(read), u"-Name") << "a leading minus browses descending";
  EXPECT_EQ(list_->ascendingBrowse, 0);
  EXPECT_EQ(list_->nSelectedRow(), 0) << "the refill starts again from the first row";
  // An unchanged call count on the source shows that setting an equal item does not reach the
  // file.
  const int32_t declared = source_.calls;
  language->SetProperty49(&item);
  EXPECT_EQ(source_.calls, declared) << "the same item in the same order does not refill";
  CTypedValue prefix;
  prefix.SetString(u"Record 00012");
  language->SetProperty62(&prefix);
  CountAll();
  EXPECT_TRUE(source_.filtered);
  EXPECT_EQ(source_.filterLow, u"Record 00012");
  EXPECT_EQ(list_->nGetRowCount(), 10) << "the search value keeps the records it starts: 000120 to 000129";
  // Property 63 switches the restriction to the search value. Its effect is checked after the
  // refill from SUPPLIER, where the count goes from 10 back to 100,000.
  CTypedValue off;
  off.SetBoolean(0);
  language->SetProperty63(&off);
  language->GetProperty63(&read);
  int32_t on = -1;
  read.nGetInt32(&on);
  EXPECT_EQ(on, 0);
  CTypedValue file;
  file.SetString(u"SUPPLIER");
  language->SetProperty48(&file);
  CountAll();
  EXPECT_EQ(list_->linkedFile, u"SUPPLIER");
  EXPECT_EQ(list_->nGetRowCount(), kRecords) << "the restriction is off: every record again";
  language->GetProperty48(&read);
  EXPECT_EQ(Text(read), u"SUPPLIER");
}

TEST_F(BoundListBox, WithAStoredItemTheValueIsTheCurrentRecordsItemAndFindsItsRow) {
  list_->storedItem = u"Code";
  Open();
  CountAll();
  ILanguageObject* language = list_;
  list_->SetCurrentAndSelect(500);
  CTypedValue read;
  language->GetProperty1(&read);
  EXPECT_EQ(Text(read), listtest::Key(500));
  EXPECT_TRUE(source_.positions.empty() || source_.positions.size() < 50u) << "the place in the file is given back";
  CTypedValue wanted;
  // Record 70000 is far from the current row 500, so this covers a value that is not near the rows
  // on show.
  wanted.SetString(listtest::Key(70000).c_str());
  language->SetProperty1(&wanted);
  EXPECT_EQ(TextOf(list_->nCaretRow()), listtest::Key(70000)) << "the row found shows the record";
  EXPECT_TRUE(list_->bIsRowFullyVisible(list_->nCaretRow()));
  EXPECT_EQ(list_->nSelectedRow(), list_->nCaretRow());
  CTypedValue empty;
  empty.SetString(u"");
  language->SetProperty1(&empty);
  EXPECT_EQ(list_->nCaretRow(), -1) << "an empty value clears the selection";
  language->GetProperty1(&read);
  EXPECT_EQ(Text(read), u"") << "no row: the empty text";
}

// Only a value of a text type with an empty text stands for no row: an
// empty date is sought like any value and selects the record that
// holds it, by the language's value and by the combo's.
TEST_F(BoundListBox, OnlyAnEmptyTextStandsForNoRow) {
  list_->storedItem = u"Code";
  // Added before the list opens, so the first fill already meets it. It takes row 0 and moves the
  // numbered records down by one.
  source_.Add(u"");
  Open();
  CountAll();
  ASSERT_EQ(TextOf(0), u"") << "the record with the empty code comes first";
  const struct {
    uint16_t type;
    int32_t row;
  } cases[] = {{kTypeString, -1},     {kTypeChar, -1},     {kTypeOwnAnsiText, -1}, {kTypeAnsiString, -1},
               {kTypeWideChar, -1},   {kTypeOwnWideText, -1}, {kTypeDateText, 0},  {kTypeAnsiDateText, 0}};
  for (const auto& c : cases) {
    CTypedValue empty;
    empty.SetType(c.type);
    for (const bool byCombo : {false, true}) {
      // Each try starts from row 5, so -1 and 0 are both a change and neither can be left over
      // from the try before.
      list_->SetCurrentAndSelect(5);
      if (byCombo) list_->SetValueFromCombo(empty, 0);
      else static_cast<ILanguageObject*>(list_)->SetProperty1(&empty);
      EXPECT_EQ(list_->nCaretRow(), c.row) << "type " << c.type << (byCombo ? " from the combo" : "");
    }
  }
}

// A value whose record is found but whose rows cannot all be read again
// (the file changed under the list) refills the list from its source.
TEST_F(BoundListBox, AFoundRecordWhoseRowsCannotBeReadAgainRefillsTheList) {
  list_->storedItem = u"Code";
  Open();
  CountAll();
  list_->nSetFirstVisibleRow(400);
  ASSERT_NE(TextOf(list_->nFirstVisibleRow()), listtest::Key(0));
  // Record 70000 can still be found, but reading on fails three records later, before the rows to
  // show with it are complete.
  source_.failNextFrom = 70003;
  CTypedValue wanted;
  wanted.SetString(listtest::Key(70000).c_str());
  static_cast<ILanguageObject*>(list_)->SetProperty1(&wanted);
  EXPECT_EQ(list_->nFirstVisibleRow(), 0) << "the list shows its first rows again";
  EXPECT_EQ(TextOf(0), listtest::Key(0));
  EXPECT_EQ(TextOf(5), listtest::Key(5));
  // The count has to pass record 70003 as well, so the failure is lifted before it runs to the
  // end.
  source_.failNextFrom = -1;
  CountAll();
  EXPECT_EQ(list_->nGetRowCount(), kRecords);
}

// Under a search value the row of a value counts only the records the
// search value keeps.
TEST_F(BoundListBox, TheValueFindsItsRowAmongTheRecordsTheSearchValueKeeps) {
  list_->storedItem = u"Code";
  CTypedValue prefix;
  prefix.SetString(u"Record 0002");
  // Set on the field before the window opens, so the very first fill is restricted, unlike a value
  // set through property 62 on a filled list.
  list_->searchValue = prefix;
  Open();
  CountAll();
  ASSERT_EQ(list_->nGetRowCount(), 100) << "records 000200 to 000299";
  CTypedValue wanted;
  wanted.SetString(listtest::Key(250).c_str());
  static_cast<ILanguageObject*>(list_)->SetProperty1(&wanted);
  // Row 50 is record 250 less the 200 records before the first one kept; a place counted in the
  // whole file would be 250.
  EXPECT_EQ(list_->nCaretRow(), 50);
  EXPECT_EQ(TextOf(50), listtest::Key(250));
  EXPECT_TRUE(source_.filtered) << "the search value's filter stays on";
}

// A bound list that goes ends its browse of the file in the engine.
TEST_F(BoundListBox, AListThatGoesEndsItsBrowse) {
  listtest::CTestListSource other(50);
  CListBox* second = Make<CListBox>(CListBox::kControlType);
  ASSERT_NE(second, nullptr);
  second->nDescX = 10, second->nDescY = 120, second->nDescWidth = 120, second->nDescHeight = 60;
  second->fillMode = CListBox::kFillBrowse;
  second->linkedFile = u"SUPPLIER";
  second->browseItem = u"Name";
  second->SetListSource(&other);
  window_->AddField(second);
  ASSERT_TRUE(second->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  ASSERT_TRUE(second->Content().bBound());
  window_->ClearFields();
  second->nReleaseReference();
  EXPECT_EQ(other.released, 1);
  EXPECT_TRUE(other.positions.empty());
  EXPECT_EQ(other.references, 0);
}

// The band keeps the records of its rows while the cache moves far away,
// through selections that drop the cache's own pins, and frees them with
// the band (the fixture checks every saved position comes back).
TEST_F(BoundListBox, HistoryBandRowsKeepTheirRecordsWhileTheCacheMovesOn) {
  Open();
  CountAll();
  list_->AddToHistoryBand(3, 0);
  list_->AddToHistoryBand(40000, 0);
  // Row 90000 is far from both band rows, so their texts below have to come from the records the
  // band keeps.
  list_->SetCurrentAndSelect(90000);
  list_->ClearSelectionMarks();
  EXPECT_EQ(TextOf(3), listtest::Key(3)) << "not in the cache any more";
  EXPECT_EQ(TextOf(40000), listtest::Key(40000));
  list_->ScrollToTop();
  // The argument is a place in the band, not a row: place 0 holds row 40000, added last, so row 3
  // remains.
  list_->RemoveFromHistoryBand(0);
  EXPECT_EQ(list_->HistoryBandRows(), (std::vector<int32_t>{3}));
  list_->ClearHistoryBand();
  // This row is still in the band when the test ends, so the check in TearDown also covers a band
  // that was not cleared.
  list_->AddToHistoryBand(7, 0);
}

// A kind whose source may hold records past the rows it knows.
class CMoreRowsList final : public CListBox {
 public:
  bool bMayHaveMoreRows() noexcept override { return true; }
};

// A scroll whose last row would pass the end stops on the last row, unless
// the kind says more rows may come: then the cache move decides.
TEST_F(BoundListBox, AScrollPastTheLastRowGoesOnOnlyWhileMoreRowsMayCome) {
  for (const bool more : {false, true}) {
    if (more) {
      // The first list leaves the window and ends its browse before its reference is given up;
      // source_ can then be bound to the list of the other kind, which takes over list_ for the
      // helpers and TearDown.
      window_->ClearFields();
      list_->Content().EndBrowse();
      list_->nReleaseReference();
      IFieldWindowPart* made = nullptr;
      ASSERT_EQ(nCreateFieldOfKind<CMoreRowsList>(&made), 0);
      list_ = dynamic_cast<CListBox*>(pFieldOfInterface(made));
      ASSERT_NE(list_, nullptr);
      list_->nDescX = 10, list_->nDescY = 10, list_->nDescWidth = 120, list_->nDescHeight = 100;
      list_->fillMode = CListBox::kFillBrowse;
      list_->linkedFile = u"CLIENT";
      list_->browseItem = u"Name";
      list_->SetListSource(&source_);
      window_->AddField(list_);
    }
    Open();
    CountAll();
    ASSERT_EQ(list_->nGetRowCount(), kRecords);
    // Six whole rows show: the page's last row would be the last record.
    list_->nSetFirstVisibleRow(kRecords - 10);
    ASSERT_EQ(list_->nFirstVisibleRow(), kRecords - 10);
    bool stopped = false;
    // From row 99990 a scroll by 5 asks for first row 99995, and six rows from there would need
    // row 100000, one past the last.
    const bool goesOn = list_->bScrollRows(5, &stopped);
    EXPECT_EQ(stopped, !more) << "stopped on the last row";
    if (!more) {
      EXPECT_FALSE(goesOn);
      EXPECT_EQ(list_->nGetLastVisibleRow(), kRecords - 1);
    }
  }
}

}  // namespace
