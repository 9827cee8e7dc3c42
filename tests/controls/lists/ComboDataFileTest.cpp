// A combo box whose list part browses a data file of the database engine:
// made from its window's description, its window's creation fills the
// list part's first rows from the file, and the rows chosen give the
// combo its value and text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/windows/events/EventCode.h"
#include "platform/Clock.h"
#include "platform/display/Backend.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Input.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Queue.h"
#include "tests/controls/fields/TestKinds.h"
#include "tests/controls/lists/EngineDataFile.h"
#include "tools/fixturekit/ComboDescriptionWriter.h"
#include "tools/fixturekit/ListBoxDescriptionWriter.h"
#include "tools/fixturekit/WindowDescriptionWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace {

using namespace testkinds;
using enginefile::Number;
namespace ui = platform::ui;

// Drives a combo over an engine file through window creation, focus, keys and timer ticks on a
// headless display. Load starts the file, makes it the application's default source, reads a
// generated description into a test window and creates the combo's window, which fills the list
// unless its browse is programmed. CThreeRecords plays the program's browse procedures and has to
// observe the list whenever such a browse may read rows. Record n has the title "Note n" and the
// size 10n, so the stored value 50 means record 5. Timer-driven fills advance only as a test moves
// the clock and runs the queue.
class CFillDoneEvents final : public IEventObserver {
 public:
  void OnEvent(uint32_t event) noexcept override { runs += event == 35; }
  int32_t runs = 0;
};

class ComboDataFile : public KindsTest {
 protected:
  void SetUp() override {
    // The display is started before the base setup and before the window that opens on it.
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    KindsTest::SetUp();
    window_ = Make<CTestWindow>(kWindowKind);
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 240, 200}));
  }
  void TearDown() override {
    window_->ClearFields();
    window_->nReleaseReference();
    // The source is detached before the file stops, so the application does not keep the context
    // of a stopped file.
    if (CApplication* application = pTheApplication()) application->SetDefaultDataSource(nullptr);
    file_.Stop();
    KindsTest::TearDown();
  }
  // The combo "CMB" whose list part browses "Note", showing "Size" unless
  // another item is given.
  struct ListOptions {
    int32_t fillMode = CListBox::kFillBrowse, programmedBrowse = 0;
    const char16_t* displayedItem = u"Size";
    const char16_t* storedItem = u"";
    const char16_t* browseItem = u"";
  };
  // The records named by their titles, storing their sizes.
  static ListOptions TitlesStoringSizes(int32_t programmedBrowse) {
    ListOptions options;
    options.programmedBrowse = programmedBrowse;
    options.displayedItem = u"Title";
    options.storedItem = u"Size";
    options.browseItem = u"Size";
    return options;
  }
  // The text the list shows for a stored size, "(none)" when none.
  static std::u16string DisplayTextOf(CListBox* list, int32_t stored) {
    CTypedValue value;
    value.SetInt32(stored);
    std::u16string text;
    return list->bDisplayTextOfValue(value, &text) ? text : u"(none)";
  }
  CComboBox* Load(int32_t records, int32_t programmedBrowse = 0) {
    ListOptions options;
    options.programmedBrowse = programmedBrowse;
    return Load(records, options);
  }
  CComboBox* Load(int32_t records, const ListOptions& options) {
    file_.Start(records);
    pTheApplication()->SetDefaultDataSource(file_.context);
    fixture::ListBoxPartSpec list;
    list.notBound = 0;
    list.fillMode = options.fillMode;
    list.file = u"Note";
    list.displayedItem = options.displayedItem;
    list.storedItem = options.storedItem;
    list.browseItem = options.browseItem;
    list.programmedBrowse = options.programmedBrowse;
    fixture::FieldRecordSpec listRecord;
    listRecord.kind = CListBox::kControlType;
    listRecord.appearance = fixture::DefaultAppearanceRecord(listRecord.kind);
    listRecord.base.name = u"CMB_LIST";
    listRecord.kindPart = fixture::ListBoxPart(list);
    fixture::ComboPartSpec part;
    // The descriptions nest: the list's whole record travels inside the combo's part, that part
    // inside the combo's record, and that record is the only entry of the field list.
    part.listRecord = fixture::FieldRecord(listRecord);
    fixture::FieldRecordSpec record;
    record.kind = CComboBox::kControlType;
    record.base.name = u"CMB";
    record.base.x = 10, record.base.y = 10, record.base.width = 120, record.base.height = 22;
    record.kindPart = fixture::ComboPart(part);
    fixture::FieldListSpec fields;
    fields.entries.push_back({fixture::FieldRecord(record), {}, {}});
    const fixture::Bytes bytes = fixture::FieldList(fields);
    CBinaryStream in;
    in.WriteBytes(bytes.data(), uint32_t(bytes.size()));
    // Writing leaves the position after the last byte; the reader has to start from the first.
    in.bSetPosition(0);
    EXPECT_TRUE(window_->ReadFieldList(in));
    // Null when the description gives no combo named "CMB"; the tests assert on the result before
    // using it.
    auto* combo = dynamic_cast<CComboBox*>(window_->pFindField(u"CMB"));
    if (!combo) return nullptr;
    // Attached before the window is created, because the fill may end during creation, and
    // detached once the queue is idle, so runs counts the loading alone.
    combo->pEventObserver = &fillDone_;
    EXPECT_TRUE(combo->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    ui::RunUntilIdle();
    combo->pEventObserver = nullptr;
    return combo;
  }
  static std::u16string RowText(CComboBox* combo, int32_t row) {
    std::u16string text;
    combo->GetRowText(row, &text);
    return text;
  }

  platform::TestClock clock_{0x01D0000000000000ull, 0};
  platform::ScopedClock scoped_{clock_};
  enginefile::EngineDataFile file_;
  CTestWindow* window_ = nullptr;
  CFillDoneEvents fillDone_;
};

TEST_F(ComboDataFile, TheWindowsCreationFillsTheListPartFromTheFile) {
  CComboBox* combo = Load(12);
  ASSERT_NE(combo, nullptr);
  CListBox* list = combo->pListPart();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->Content().bBound());
  ASSERT_EQ(list->nGetRowCount(), 12);
  EXPECT_EQ(RowText(combo, 0), Number(10));
  EXPECT_EQ(combo->nSelectedRow, 0) << "a fixed combo whose value is a row number starts on its first row";
  EXPECT_EQ(fillDone_.runs, 1) << "the list part's fill ends with the combo's event 35";
  combo->SelectRow(11);
  EXPECT_EQ(RowText(combo, 11), Number(120)) << "the last record, read when its row is selected";
  // Rows count from 0 and the row-number value from 1, so row 3 reads as 4.
  combo->SelectRow(3);
  CTypedValue value;
  combo->GetProperty1(&value);
  int32_t number = 0;
  ASSERT_EQ(value.nGetInt32(&number), 0);
  EXPECT_EQ(number, 4) << "without a stored item the value is the row number";
}

TEST_F(ComboDataFile, ALongFileGivesItsFirstRowsAtOnceAndReachesEveryRecord) {
  CComboBox* combo = Load(300);
  ASSERT_NE(combo, nullptr);
  CListBox* list = combo->pListPart();
  EXPECT_TRUE(list->Content().bBound());
  EXPECT_GT(list->nGetRowCount(), 50) << "the first rows at once";
  // Each turn moves the clock by one timer period and lets the queue handle what is due. The bound
  // of 200 turns keeps a timer that never stops from hanging the test; the row count below then
  // fails instead.
  for (int tick = 0; tick < 200 && list->Content().bTimerRunning(); ++tick) {
    ui::AdvanceClock(clock_, CListContent::kTimerPeriodMs);
    ui::RunUntilIdle();
  }
  ASSERT_EQ(list->nGetRowCount(), 300) << "every record is reached";
  combo->SelectRow(299);
  EXPECT_EQ(combo->nSelectedRow, 299);
  EXPECT_EQ(RowText(combo, 299), Number(3000));
}

// Browse procedures of the list part giving the records 4 to 6, each step
// from the file's current record.
class CThreeRecords final : public IEventObserver {
 public:
  // Keeps references only, so the file and the list must outlive this object.
  explicit CThreeRecords(enginefile::EngineDataFile& file, CListBox& list) : file_(file), list_(list) {}
  void OnEvent(uint32_t event) noexcept override {
    // The browse codes are taken as one run from kBrowseFirst to kBrowseLast; other events of the
    // list pass by without effect.
    if (event < CListContent::kBrowseFirst || event > CListContent::kBrowseLast) return;
    // First and last go to fixed records, while the steps start from the file's current record, so
    // the file's position is the only state. Next from record 6 gives 7, which is out of range:
    // the end is signalled, nothing is read and the file stays on 6.
    int64_t record = event == CListContent::kBrowseFirst ? 4 : event == CListContent::kBrowseLast ? 6 : file_.CurrentRecord();
    if (event == CListContent::kBrowseNext) ++record;
    if (event == CListContent::kBrowsePrevious) --record;
    if (record < 4 || record > 6) return list_.Content().SignalEnd();
    file_.nCall(kOpReadRecord, enginefile::Word(u"Note"), uintptr_t(record), 0, 0x80);
  }

 private:
  enginefile::EngineDataFile& file_;
  CListBox& list_;
};

TEST_F(ComboDataFile, AProgrammedBrowseIsFilledWhenTheDropDownFirstOpens) {
  CComboBox* combo = Load(12, 1);
  ASSERT_NE(combo, nullptr);
  CListBox* list = combo->pListPart();
  EXPECT_FALSE(list->Content().bBound()) << "not filled when the window is made";
  EXPECT_EQ(list->nGetRowCount(), 0);
  CThreeRecords program(file_, *list);
  list->pEventObserver = &program;
  ui::SetFocus(combo->hWnd());
  // 0x73 is the virtual key of F4, which opens the drop-down and with it starts the fill.
  ui::Key(0x73);
  ui::RunUntilIdle();
  for (int tick = 0; tick < 200 && list->Content().bTimerRunning(); ++tick) {
    ui::AdvanceClock(clock_, CListContent::kTimerPeriodMs);
    ui::RunUntilIdle();
  }
  // Detached before the asserts: a failing ASSERT leaves the test at once, and the list would then
  // keep a pointer to the destroyed program while it is torn down.
  list->pEventObserver = nullptr;
  EXPECT_TRUE(combo->bIsDroppedDown());
  ASSERT_TRUE(list->Content().bBound());
  ASSERT_EQ(list->nGetRowCount(), 3);
  EXPECT_EQ(RowText(combo, 0), Number(40));
  EXPECT_EQ(combo->nSelectedRow, -1) << "the fill selects no row of its own";
  // The procedures are attached again around the selection, so that they can answer if choosing
  // row 2 has to move through the file.
  list->pEventObserver = &program;
  combo->SelectRow(2);
  list->pEventObserver = nullptr;
  EXPECT_EQ(combo->nSelectedRow, 2);
  EXPECT_EQ(RowText(combo, 2), Number(60));
}

// The value of a combo showing the titles and storing the sizes: the row
// whose record holds the value, whatever the order of the rows.
struct StoredCase {
  int32_t fillMode;
  const char16_t* browseItem;
  // The row counts from 0; -1 stands for a value that no record stores.
  int32_t value, row;
};

class StoredValues : public ComboDataFile, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredValues, TheValueSelectsTheRowWhoseRecordStoresIt) {
  const StoredCase& row = GetParam();
  ListOptions options;
  options.fillMode = row.fillMode;
  options.displayedItem = u"Title";
  options.storedItem = u"Size";
  options.browseItem = row.browseItem;
  CComboBox* combo = Load(12, options);
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->pListPart()->nGetRowCount(), 12);
  CTypedValue value;
  value.SetInt32(row.value);
  combo->SetProperty1(&value);
  EXPECT_EQ(combo->nSelectedRow, row.row) << row.value;
  // For a missing value the check ends with the selection. The rest needs a stored one: 40 / 10
  // names record 4, whose title row 3 must show, and reading the value back must give 40 again.
  if (row.row < 0) return;
  EXPECT_EQ(RowText(combo, row.row), enginefile::Title(row.value / 10));
  CTypedValue read;
  combo->GetProperty1(&read);
  int32_t number = 0;
  ASSERT_EQ(read.nGetInt32(&number), 0);
  EXPECT_EQ(number, row.value);
}

// The sizes run from 10 to 120 in tens, so 45 falls between two records, 130 after the last and 0
// before the first: all three expect -1. A stored value v expects row v / 10 - 1, as 120 gives 11.
// The browsing cases search by "Size", while the in-memory ones name no browse item and must find
// the same rows.
INSTANTIATE_TEST_SUITE_P(
    BrowsedAndInMemory, StoredValues,
    ::testing::Values(StoredCase{CListBox::kFillBrowse, u"Size", 40, 3}, StoredCase{CListBox::kFillBrowse, u"Size", 10, 0},
                      StoredCase{CListBox::kFillBrowse, u"Size", 120, 11}, StoredCase{CListBox::kFillBrowse, u"Size", 45, -1},
                      StoredCase{CListBox::kFillBrowse, u"Size", 130, -1}, StoredCase{CListBox::kFillMemory, u"", 40, 3},
                      StoredCase{CListBox::kFillMemory, u"", 120, 11}, StoredCase{CListBox::kFillMemory, u"", 45, -1},
                      StoredCase{CListBox::kFillMemory, u"", 0, -1}));

// A browsing list's row that the language addresses reads as its number;
// its stored value stays the record's item.
TEST_F(ComboDataFile, AnAddressedRowOfABrowsingListReadsAsItsNumber) {
  ListOptions options;
  options.fillMode = CListBox::kFillBrowse;
  options.displayedItem = u"Title";
  options.storedItem = u"Size";
  options.browseItem = u"Size";
  CComboBox* combo = Load(12, options);
  ASSERT_NE(combo, nullptr);
  CListBox* list = combo->pListPart();
  // Reads property 96 for the stored value and property 1 otherwise. -99 marks a value that gives
  // no integer and equals none of the expected numbers.
  const auto read = [&](bool stored) {
    CTypedValue value;
    if (stored) list->GetProperty96(&value);
    else list->GetProperty1(&value);
    int32_t number = 0;
    return value.nGetInt32(&number) == 0 ? number : -99;
  };
  // Addressing row 4 through the content selects nothing in the list. Property 1 then gives 5, the
  // row counted from 1, and property 96 gives 50, the size of record 5.
  list->pListContent()->SetCurrentRow(4);
  EXPECT_EQ(read(false), 5);
  EXPECT_EQ(read(true), 50);
  // -1 ends the addressing, so property 1 turns back to the list's own row: row 2 is record 3,
  // whose size is 30.
  list->pListContent()->SetCurrentRow(-1);
  list->SetCurrentAndSelect(2);
  EXPECT_EQ(read(false), 30) << "the list's own row gives its stored value";
}

// A combo whose list part the program's procedures fill keeps a value
// written before its first opening: the value and the name of the record
// storing it are read back, and the opening selects that record's row.
TEST_F(ComboDataFile, AValueWrittenBeforeTheListIsFilledIsKeptAndThenSelected) {
  CComboBox* combo = Load(12, TitlesStoringSizes(1));
  ASSERT_NE(combo, nullptr);
  CListBox* list = combo->pListPart();
  // Brings numbers and texts to one form so that a single table can hold the expected results: a
  // value that converts to an integer becomes its digits, any other its text, such as "Note 5".
  const auto read = [&](uint32_t property) {
    CTypedValue value;
    if (property == 1) combo->GetProperty1(&value);
    else if (property == 46) combo->GetProperty46(&value);
    else combo->GetProperty96(&value);
    int32_t number = 0;
    return value.nGetInt32(&number) == 0 ? Number(number) : enginefile::TextOf(value);
  };
  // 55 and 130 are stored by no record, so they read back as 0 with an empty name and not as the
  // number written. The final 10 shows that a value found nowhere does not spoil the next one.
  const struct {
    int32_t value;
    const char16_t* stored;
    const char16_t* shown;
  } rows[] = {{50, u"50", u"Note 5"}, {120, u"120", u"Note 12"}, {55, u"0", u""}, {130, u"0", u""}, {10, u"10", u"Note 1"}};
  for (const auto& row : rows) {
    CTypedValue value;
    value.SetInt32(row.value);
    combo->SetProperty1(&value);
    // From the second turn on, this also shows that the property reads of the turn before did not
    // fill the list.
    EXPECT_FALSE(list->Content().bBound()) << row.value;
    EXPECT_EQ(combo->nSelectedRow, -1) << row.value;
    EXPECT_EQ(read(1), row.stored) << row.value;
    EXPECT_EQ(read(96), row.stored) << row.value;
    EXPECT_EQ(read(46), row.shown) << row.value;
  }
  CTypedValue five;
  five.SetInt32(50);
  combo->SetProperty1(&five);
  combo->SelectRow(-1);
  EXPECT_EQ(read(1), u"0") << "no row chosen: the kept value goes, the empty value of an integer item is 0";
  // Written again because choosing no row dropped it. Up to here no browse procedure was attached,
  // so the values and names read above came without the program's help; only the opening needs it.
  combo->SetProperty1(&five);
  CThreeRecords program(file_, *list);
  list->pEventObserver = &program;
  ui::SetFocus(combo->hWnd());
  ui::Key(0x73);
  ui::RunUntilIdle();
  for (int tick = 0; tick < 200 && list->Content().bTimerRunning(); ++tick) {
    ui::AdvanceClock(clock_, CListContent::kTimerPeriodMs);
    ui::RunUntilIdle();
  }
  EXPECT_TRUE(list->Content().bBound());
  EXPECT_FALSE(list->bValueNotInList());
  EXPECT_EQ(combo->nSelectedRow, 1) << "record 5, the second of the rows 4 to 6";
  EXPECT_EQ(read(1), u"50");
  EXPECT_EQ(read(46), u"Note 5");
  // Only EXPECT checks stand between attaching and detaching, so this line is reached even when
  // one of them fails, and the list never outlives its observer with the pointer still set.
  list->pEventObserver = nullptr;
}

// While the value is kept for rows not read yet, the drop-down is given
// its whole room: the rows it will show are not known.
TEST_F(ComboDataFile, AKeptValueGivesTheDropDownItsWholeRoom) {
  CComboBox* combo = Load(12, TitlesStoringSizes(1));
  ASSERT_NE(combo, nullptr);
  CListBox* list = combo->pListPart();
  // The description gives no height of its own, so the drop-down's height has to be worked out.
  ASSERT_EQ(list->nDescHeight, 0);
  // The smaller of two limits: 25 default rows plus 2 scaled units, or half of what the screen
  // leaves beside the combo's height. With rows of 16, a scale of 1, a screen of 768 and a combo
  // of 22, these are 402 and 373, and the room is 373.
  const int32_t room = std::min(25 * list->nGetDefaultRowHeight() + combo->nScaleForDisplay(2),
                                (ui::SystemMetric(ui::SM_CYSCREEN) - combo->nHeight) / 2);
  CTypedValue value;
  value.SetInt32(50);
  combo->SetProperty1(&value);
  ASSERT_TRUE(list->bKeepsCachedValue());
  EXPECT_EQ(combo->nGetDropDownHeight(), room);
}

// A combo drawn without an edit field shows the kept value by the name of
// the record storing it, as it shows that record's row once the list part
// is filled; a value no record stores shows nothing.
TEST_F(ComboDataFile, AKeptValueIsShownByItsRecordsName) {
  CComboBox* combo = Load(12, TitlesStoringSizes(1));
  ASSERT_NE(combo, nullptr);
  ASSERT_FALSE(combo->bEditable);
  CListBox* list = combo->pListPart();
  // Writes the value and returns the pixels the combo then shows. The focus goes to the window
  // first, so each picture is taken with the combo unfocused, and RDW_UPDATENOW paints before the
  // screen is copied. The button's width is left out of each line, which keeps its drawing out of
  // the comparison.
  const auto show = [&](int32_t stored) {
    CTypedValue value;
    value.SetInt32(stored);
    combo->SetProperty1(&value);
    ui::SetFocus(window_->hWnd());
    ui::RedrawWindow(combo->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_UPDATENOW);
    ui::RunUntilIdle();
    ui::Point origin{0, 0};
    ui::ClientToScreen(combo->hWnd(), &origin);
    const std::shared_ptr<platform::gdi::Surface> screen = platform::display::ScreenCopy();
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < combo->nClientHeight; ++y)
      for (int32_t x = 0; x < combo->nClientWidth - combo->nButtonWidth; ++x)
        pixels.push_back(screen->Read(origin.x + x, origin.y + y));
    return pixels;
  };
  // No record stores 55, so this is the picture of a combo showing no name. 50 is written after it
  // and is therefore the value kept during the checks that follow.
  const std::vector<uint32_t> none = show(55);
  const std::vector<uint32_t> kept = show(50);
  ASSERT_TRUE(list->bKeepsCachedValue());
  const auto textOf = [&](int32_t stored) { return DisplayTextOf(list, stored); };
  EXPECT_EQ(textOf(50), enginefile::Title(5));
  EXPECT_EQ(textOf(120), enginefile::Title(12)) << "a record other than the kept one is read";
  EXPECT_EQ(textOf(55), u"(none)");
  EXPECT_NE(kept, none) << "the kept value is drawn";
  // From here the same value has to be shown from a filled list, so the procedures are attached
  // and the drop-down is opened once.
  CThreeRecords program(file_, *list);
  list->pEventObserver = &program;
  ui::SetFocus(combo->hWnd());
  ui::Key(0x73);
  ui::RunUntilIdle();
  for (int tick = 0; tick < 200 && list->Content().bTimerRunning(); ++tick) {
    ui::AdvanceClock(clock_, CListContent::kTimerPeriodMs);
    ui::RunUntilIdle();
  }
  // Closes the drop-down again, so that the last picture is taken in the same state as the first
  // two.
  ui::Key(ui::VK_ESCAPE);
  ui::RunUntilIdle();
  ASSERT_TRUE(list->Content().bBound());
  const std::vector<uint32_t> selected = show(50);
  // Detached before the assert, which may leave the test while the program is still a local of it.
  list->pEventObserver = nullptr;
  ASSERT_EQ(combo->nSelectedRow, 1);
  EXPECT_EQ(kept, selected) << "the same name as the row's";
}

// The names found for stored values are kept: a record renamed afterwards
// keeps its old name until the list is filled again; the cache is emptied
// when it would hold one value more than its limit.
TEST_F(ComboDataFile, TheNamesFoundForValuesAreKeptUntilTheListIsFilledAgain) {
  CComboBox* combo = Load(12, TitlesStoringSizes(0));
  ASSERT_NE(combo, nullptr);
  CListBox* list = combo->pListPart();
  const auto textOf = [&](int32_t stored) { return DisplayTextOf(list, stored); };
  // Taken before any name is looked up; the cache's share is read below as the difference from
  // this figure.
  const uint64_t empty = list->nGetFieldMemory(0);
  EXPECT_EQ(textOf(50), enginefile::Title(5));
  EXPECT_EQ(textOf(55), u"(none)");
  // "Note 5" has 6 characters and one more is counted with them, so the figure rises by 7. The
  // miss on 55 adds nothing to it.
  EXPECT_EQ(list->nGetFieldMemory(0), empty + enginefile::Title(5).size() + 1) << "a value no record stores keeps no text";
  // Changes record 5 in the engine without telling the list: the read makes the record current,
  // the title is set in it, and the last call writes it back. Each call must answer 1, or the
  // checks on old and new names would prove nothing.
  const auto rename = [&](const char16_t* name) {
    ASSERT_EQ(file_.nCall(kOpReadRecord, enginefile::Word(u"Note"), 5, 0, 0x80), 1u);
    CTypedValue title;
    title.SetString(name);
    ASSERT_EQ(file_.nCall(kOpSetItemValue, enginefile::Word(u"Note"), enginefile::kTitleItem,
                          enginefile::kWholeItem, enginefile::Word(u""), enginefile::Word(&title)),
              1u);
    ASSERT_EQ(file_.nCall(kOpModifyRecord, enginefile::Word(u"Note"), 0, 0, 0x80), 1u);
  };
  rename(u"Renamed");
  EXPECT_EQ(textOf(50), enginefile::Title(5)) << "the file is not read again";
  list->RedisplayRows();
  EXPECT_EQ(list->nGetFieldMemory(0), empty) << "a fill empties the cache";
  EXPECT_EQ(textOf(50), u"Renamed");
  // Up to the limit every value stays; one more empties the cache first.
  for (int32_t missing = 1; missing < int32_t(CListBox::kDisplayValueCacheLimit); ++missing) textOf(1000 + missing);
  rename(u"Again");
  EXPECT_EQ(textOf(50), u"Renamed") << "at the limit";
  // 70 is the value too many: the cache is emptied and then holds "Note 7" alone, which is why the
  // figure below is again 7 above the empty one. The next lookup of 50 has to read the file and
  // finds the new name.
  EXPECT_EQ(textOf(70), enginefile::Title(7)) << "one value past the limit";
  EXPECT_EQ(list->nGetFieldMemory(0), empty + enginefile::Title(7).size() + 1);
  EXPECT_EQ(textOf(50), u"Again") << "the cache was emptied";
}

}  // namespace

namespace {

// A combo whose program fills the rows, keeping the value 50 (record 5,
// the second of the three rows the program gives) before any row is read.
class KeptValueCombo : public ComboDataFile {
 protected:
  // The programmed browse keeps the window's creation from filling the list, so each test decides
  // when the rows are read.
  CComboBox* LoadUnread() {
    ListOptions options;
    options.programmedBrowse = 1;
    options.displayedItem = u"Title";
    options.storedItem = u"Size";
    options.browseItem = u"Size";
    return Load(12, options);
  }
  // Property 27 read while the program gives the rows (-1: no number).
  int32_t nEmptiness(CComboBox* combo) {
    CListBox* list = combo->pListPart();
    CThreeRecords program(file_, *list);
    // The program lives only during this call, so it is attached around the single read and
    // detached before the return.
    list->pEventObserver = &program;
    CTypedValue empty;
    combo->GetProperty27(&empty);
    list->pEventObserver = nullptr;
    int32_t flag = -1;
    return empty.nGetInt32(&flag) == 0 ? flag : -1;
  }
  CComboBox* LoadKeepingFifty() {
    CComboBox* combo = LoadUnread();
    if (!combo) return nullptr;
    CTypedValue five;
    five.SetInt32(50);
    combo->SetProperty1(&five);
    return combo;
  }
};

// Emptiness is read once the kept value has its rows.
TEST_F(KeptValueCombo, ItIsNotEmpty) {
  CComboBox* combo = LoadKeepingFifty();
  ASSERT_NE(combo, nullptr);
  CListBox* list = combo->pListPart();
  ASSERT_FALSE(list->Content().bBound());
  // Reading the property is what fills the list here: it is unbound just before, and afterwards it
  // has the program's three rows without the drop-down having been opened. Record 5 is the second
  // of the records 4 to 6, hence row 1.
  EXPECT_EQ(nEmptiness(combo), 0);
  EXPECT_EQ(list->nGetRowCount(), 3);
  EXPECT_EQ(combo->nSelectedRow, 1) << "the kept value's row";
  CTypedValue value;
  combo->GetProperty1(&value);
  int32_t number = 0;
  ASSERT_EQ(value.nGetInt32(&number), 0);
  EXPECT_EQ(number, 50) << "the value is not lost";
}

// Without a kept value the rows are read too, and no row is chosen.
TEST_F(KeptValueCombo, WithoutAValueItReadsItsRowsBeforeTellingItsEmptiness) {
  CComboBox* combo = LoadUnread();
  ASSERT_NE(combo, nullptr);
  CListBox* list = combo->pListPart();
  // The answer follows the rows and not the choice: it is 0 although no row is selected.
  EXPECT_EQ(nEmptiness(combo), 0);
  EXPECT_GT(list->nGetRowCount(), 0);
  EXPECT_EQ(combo->nSelectedRow, -1);
}

// A key moves from the kept value's row once its rows are read.
TEST_F(KeptValueCombo, AnArrowMovesFromTheValuesRow) {
  CComboBox* combo = LoadKeepingFifty();
  ASSERT_NE(combo, nullptr);
  CListBox* list = combo->pListPart();
  CThreeRecords program(file_, *list);
  list->pEventObserver = &program;
  ui::SetFocus(combo->hWnd());
  // One key press does two things: it has the rows read, which puts the kept 50 on row 1, and then
  // moves one row down to record 6. Starting from no row would not end on row 2.
  ui::Key(ui::VK_DOWN);
  ui::RunUntilIdle();
  list->pEventObserver = nullptr;
  EXPECT_FALSE(combo->bIsDroppedDown());
  EXPECT_EQ(combo->nSelectedRow, 2) << "the row after record 5's";
  EXPECT_EQ(RowText(combo, 2), enginefile::Title(6));
}

}  // namespace
