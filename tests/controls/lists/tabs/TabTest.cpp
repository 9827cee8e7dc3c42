// The tab control read from a window's field list with two pages holding
// an edit field each: the fields of the pages are found by name, only the
// current page is shown, selecting a page by its number or by the keys
// switches which fields are shown, the tab order stays inside the page,
// and damaged parts are refused without a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/heapstrings/HeapString.h"
#include "controls/lists/tabs/Tab.h"
#include "controls/lists/tabs/TabPane.h"
#include "controls/lists/tabs/PaneDispatch.h"
#include "controls/lists/tabs/painter/TabPainter.h"
#include "controls/appearance/captions/TextImageStyle.h"
#include "controls/appearance/imageframes/ImageFrame.h"
#include "controls/appearance/tabs/TabAppearance.h"
#include "controls/appearance/text/TextPainter.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/language/FontDescription.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/standard/edit/Edit.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/keys/KeyCode.h"
#include "platform/Clock.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/windows/window/Window.h"
#include "platform/display/Backend.h"
#include "platform/display/DeviceProfile.h"
#include "tests/controls/fields/TestKinds.h"
#include "tests/controls/lists/ReadWindow.h"
#include "tests/controls/lists/tabs/PageCaptionCheck.h"
#include "tests/controls/remembered/MapStore.h"
#include "tests/controls/images/ImageComponentHarness.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"
#include "tools/fixturekit/TabDescriptionWriter.h"
#include "tools/fixturekit/WindowDescriptionWriter.h"

namespace {

using testkinds::TakePendingCode;
using testkinds::NoPendingError;
namespace ui = platform::ui;

fixture::Bytes EditRecord(const std::u16string& name, int32_t y, uint16_t anchors = 0) {
  fixture::EditPartSpec edit;
  constexpr size_t kMandatorySetting = 9;
  edit.maxLength = 0;
  edit.settings[kMandatorySetting] = 0;
  edit.mask = edit.minimum = edit.maximum = edit.hint = u"";
  fixture::FieldRecordSpec record;
  record.kind = CEdit::kControlType;
  record.base.name = name;
  record.base.x = 10, record.base.y = y, record.base.width = 100, record.base.height = 20;
  record.anchorFlags = anchors;
  record.appearance = fixture::DefaultAppearanceRecord(CEdit::kControlType);
  record.kindPart = fixture::EditPart(edit);
  return fixture::FieldRecord(record);
}

fixture::Bytes PanePart(const std::u16string& caption, std::vector<fixture::Bytes> records) {
  fixture::FieldListSpec list;
  for (auto& record : records) list.entries.push_back({record, {}, {}});
  fixture::TabPaneSpec pane;
  pane.caption = caption;
  pane.fieldList = fixture::FieldList(list);
  return fixture::TabPanePart(pane);
}

fixture::TabPartSpec TwoPages() {
  fixture::TabPartSpec spec;
  spec.panes = {PanePart(u"One", {EditRecord(u"EDT_A", 10), EditRecord(u"EDT_B", 40)}),
                PanePart(u"Two", {EditRecord(u"EDT_C", 10)})};
  return spec;
}

// A tab that is no tab stop comes after the button in the tab order.
fixture::Bytes TabRecord(const fixture::Bytes& part, bool tabStop, const std::u16string& name = u"TAB_X",
                         int32_t width = 200, int32_t height = 150, uint16_t anchors = 0) {
  fixture::FieldRecordSpec record;
  record.kind = CTab::kControlType;
  record.anchorFlags = anchors;
  if (!tabStop) record.tabStop = 0, record.tabIndex = 1;
  record.appearance = fixture::TabAppearanceRecord({});
  record.base.name = name;
  record.base.x = 5, record.base.y = 5, record.base.width = width, record.base.height = height;
  record.kindPart = part;
  return fixture::FieldRecord(record);
}

fixture::Bytes ButtonRecord(const std::u16string& name = u"BTN_OK", int32_t x = 150, int32_t y = 160) {
  fixture::FieldRecordSpec record;
  record.kind = 4;
  record.base.name = name;
  record.base.x = x, record.base.y = y, record.base.width = 60, record.base.height = 24;
  record.appearance = fixture::WriteStateSetDescRecord({});
  return fixture::FieldRecord(record);
}

// A window with the tab and a button outside it, loaded and made the way an
// application's window is; the window is released at the end.
class TabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    ASSERT_EQ(nStartControlsLibrary(reinterpret_cast<void*>(0x7790)), 1);
    TakePendingCode();
  }
  void TearDown() override {
    Close();
    ui::RunUntilIdle();
    TakePendingCode();
    nEndControlsLibrary();
  }
  // The window read from a description whose tab has this part; the
  // pending error's code in *code.
  CWindow* Load(const fixture::Bytes& part, uint32_t* code) {
    fixture::FieldListSpec list;
    list.entries.push_back({TabRecord(part, tabStop_, u"TAB_X", 200, 150, tabAnchors_), {}, {}});
    list.entries.push_back({ButtonRecord(), {}, {}});
    fixture::WindowSpec spec;
    spec.base.name = u"WIN_Tabs";
    spec.base.width = 240, spec.base.height = 200;
    spec.appearance = fixture::WriteImagePairDescRecord({});
    spec.clientWidth = 240, spec.clientHeight = 200;
    spec.mainMenu = fixture::EmptyMenuRecord(u"MENU_Tabs", 99);
    spec.fieldList = fixture::FieldList(list);
    if (window_) window_->nReleaseReference();
    window_ = readwindow::pReadWindow(spec, code);
    EXPECT_NE(window_, nullptr);
    return window_;
  }
  // The tab of the window read, before the window is made.
  CTab* Loaded(const fixture::TabPartSpec& part = TwoPages()) {
    uint32_t code = 0;
    Load(fixture::TabPart(part), &code);
    EXPECT_EQ(code, 0u);
    auto* tab = dynamic_cast<CTab*>(window_->pFindField(u"TAB_X"));
    EXPECT_NE(tab, nullptr);
    return tab;
  }
  CTab* Open(const fixture::TabPartSpec& part = TwoPages()) {
    CTab* tab = Loaded(part);
    EXPECT_TRUE(window_->CreateSystemWindow(false));
    ui::ShowWindow(window_->hWnd(), ui::SW_SHOW);
    ui::RunUntilIdle();
    return tab;
  }
  void Close() {
    if (!window_) return;
    window_->DestroyOwnWindow();
    window_->nReleaseReference();
    window_ = nullptr;
  }
  bool Visible(const char16_t* name) {
    CField* field = window_->pFindField(name);
    return field && field->hWnd() && ui::IsWindowVisible(field->hWnd());
  }
  CWindow* window_ = nullptr;
  bool tabStop_ = true;
  uint16_t tabAnchors_ = 0;
};

TEST_F(TabTest, ThePagesAndTheirFieldsAreReadAndFoundByName) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  EXPECT_TRUE(NoPendingError());
  ASSERT_EQ(tab->nPaneCount, 2);
  EXPECT_EQ(tab->pPaneAt(0)->Caption, u"One");
  EXPECT_EQ(tab->pPaneAt(1)->nCount(), 1u);
  EXPECT_EQ(tab->pPaneAt(0)->PaneName(), u"TAB_X[1]");
  EXPECT_EQ(static_cast<CTabPane*>(tab->pPaneAt(1))->Alias, u"ALIAS_S_2");
  for (const char16_t* name : {u"EDT_A", u"EDT_B", u"EDT_C"}) EXPECT_NE(window_->pFindField(name), nullptr);
  EXPECT_EQ(tab->nCurrentPane, 0) << "the first selectable page is current";
}

TEST_F(TabTest, SelectingAPageShowsOnlyItsFields) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  EXPECT_TRUE(Visible(u"EDT_A"));
  EXPECT_FALSE(Visible(u"EDT_C"));
  CTypedValue two;
  two.SetInt32(2);
  tab->SetProperty1(&two);
  ui::RunUntilIdle();
  EXPECT_FALSE(Visible(u"EDT_A"));
  EXPECT_TRUE(Visible(u"EDT_C"));
  CTypedValue value;
  tab->GetProperty1(&value);
  int32_t number = 0;
  value.nGetInt32(&number);
  EXPECT_EQ(number, 2);
  CTypedValue three;
  three.SetInt32(3);
  tab->SetProperty1(&three);
  EXPECT_EQ(tab->nCurrentPane, 1) << "a page number past the last changes nothing";
}

TEST_F(TabTest, TheKeysChangeThePageAndTabMovesIntoItAndStaysThere) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  ui::SetFocus(tab->hWnd());
  ui::Key(ui::VK_RIGHT);
  ui::RunUntilIdle();
  EXPECT_EQ(tab->nCurrentPane, 1);
  ui::Key(ui::VK_HOME);
  ui::RunUntilIdle();
  EXPECT_EQ(tab->nCurrentPane, 0);
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  CField* a = window_->pFindField(u"EDT_A");
  CField* b = window_->pFindField(u"EDT_B");
  EXPECT_EQ(ui::GetFocus(), a->hWnd()) << "Tab on the tab goes into the page";
  a->pContainer->SetFocusToField(a);
  EXPECT_EQ(ui::GetFocus(), b->hWnd());
  b->pContainer->SetFocusToField(b);
  EXPECT_EQ(ui::GetFocus(), window_->pFindField(u"BTN_OK")->hWnd())
      << "past the page the focus goes on after the tab, never to another page";
  a->pContainer->SetFocusBack(a);
  EXPECT_EQ(ui::GetFocus(), tab->hWnd()) << "before the page's first field lies the tab";
  a->bTakeFocus(CField::kReasonUser, nullptr);
  ui::InjectKey(ui::VK_CONTROL, true, 0);
  ui::Key(ui::VK_TAB);
  ui::InjectKey(ui::VK_CONTROL, false, 0);
  ui::RunUntilIdle();
  EXPECT_EQ(tab->nCurrentPane, 1) << "Ctrl+Tab in the page changes the page";
  EXPECT_EQ(ui::GetFocus(), window_->pFindField(u"EDT_C")->hWnd()) << "the focus follows into the new page";
}

// A tab that is no tab stop keeps its place in the tab order for the
// fields of its current page: the focus given to it goes on to the page's
// first field, and going back from there passes the tab by.
TEST_F(TabTest, ATabThatIsNoTabStopPassesTheFocusIntoItsPage) {
  tabStop_ = false;
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  CField* a = window_->pFindField(u"EDT_A");
  CField* button = window_->pFindField(u"BTN_OK");
  EXPECT_FALSE(tab->bIsOwnTabStop());
  EXPECT_TRUE(tab->bCanTakeFocus());
  ASSERT_TRUE(button->bTakeFocus(CField::kReasonUser, nullptr));
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  EXPECT_EQ(ui::GetFocus(), a->hWnd()) << "Tab past the button goes into the page";
  a->pContainer->SetFocusBack(a);
  EXPECT_EQ(ui::GetFocus(), button->hWnd()) << "before the page's first field comes the field before the tab";
  tab->SelectPane(-1, CPaneContainer::kReasonProgram);
  EXPECT_FALSE(tab->bCanTakeFocus()) << "without a current page there is nothing to pass the focus to";
  EXPECT_FALSE(tab->bSetFocus(CField::kReasonUser, nullptr));
  EXPECT_EQ(ui::GetFocus(), button->hWnd()) << "the focus stays where it was";
}

// The tab's modified flag is its pages' fields': writing it reaches every
// field of every page, reading it asks them.
TEST_F(TabTest, TheModifiedFlagIsGivenToEveryPagesFieldsAndReadFromThem) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  const auto modified = [&] {
    CTypedValue value;
    tab->GetProperty24(&value);
    int32_t flag = -1;
    value.nGetInt32(&flag);
    return flag;
  };
  EXPECT_EQ(modified(), 0);
  CTypedValue on;
  on.SetBoolean(true);
  tab->SetProperty24(&on);
  for (const char16_t* name : {u"EDT_A", u"EDT_B", u"EDT_C"})
    EXPECT_NE(window_->pFindField(name)->bGetVisibleDirect(), 0) << "a field of either page";
  EXPECT_EQ(modified(), 1);
  CTypedValue off;
  off.SetBoolean(false);
  window_->pFindField(u"EDT_A")->SetProperty24(&off);
  window_->pFindField(u"EDT_B")->SetProperty24(&off);
  EXPECT_EQ(modified(), 1) << "the second page's field is still modified";
  tab->SetProperty24(&off);
  EXPECT_EQ(modified(), 0);
}

// The tab image's states: an integer clamped to 1..5.
TEST_F(TabTest, TheTabImageStatesAreClampedToOneToFive) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  const struct {
    int32_t written, read;
  } rows[] = {{9, 5}, {5, 5}, {4, 4}, {1, 1}, {0, 1}, {-3, 1}};
  for (const auto& row : rows) {
    CTypedValue value;
    value.SetInt32(row.written);
    tab->SetProperty53(&value);
    CTypedValue read;
    tab->GetProperty53(&read);
    int32_t states = 0;
    read.nGetInt32(&states);
    EXPECT_EQ(states, row.read) << row.written;
  }
  CTypedValue five;
  five.SetInt32(5);
  tab->SetProperty53(&five);
  EXPECT_TRUE(tab->bHasFiveStateImage());
}

// The place in the tab order (76): a tab that is no tab stop but passes
// the focus into its page has none of its own.
TEST_F(TabTest, ATabThatPassesTheFocusIntoItsPageHasNoPlaceInTheTabOrder) {
  for (bool stop : {true, false}) {
    tabStop_ = stop;
    CTab* tab = Open();
    ASSERT_NE(tab, nullptr);
    CTypedValue value;
    tab->GetProperty76(&value);
    int32_t place = 0;
    value.nGetInt32(&place);
    EXPECT_EQ(place, stop ? tab->nTabIndex + 1 : -1) << stop;
    tab->SelectPane(-1, CPaneContainer::kReasonProgram);
    tab->GetProperty76(&value);
    value.nGetInt32(&place);
    EXPECT_EQ(place, tab->nTabIndex + 1) << "without a page to take the focus, " << stop;
    Close();
  }
}

// The fields of the current page show the tab's state: a change of it
// repaints the page, and its fields count as disabled with the tab.
TEST_F(TabTest, AChangeOfTheTabsStateRepaintsItsCurrentPage) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  CField* a = window_->pFindField(u"EDT_A");
  ASSERT_NE(a, nullptr);
  const ui::Hwnd page = tab->pCurrentPane()->hGetPaneWindow();
  for (int32_t state : {CField::kGreyed, CField::kActive}) {
    ui::RunUntilIdle();
    ASSERT_FALSE(ui::UpdateRect(page, nullptr, false));
    tab->SetState(state);
    EXPECT_TRUE(ui::UpdateRect(page, nullptr, false)) << state;
    EXPECT_EQ(a->bIsDisabled(), state == CField::kGreyed);
  }
}

TEST_F(TabTest, DamagedPartsAreRefused) {
  const fixture::Bytes whole = fixture::TabPart(TwoPages());
  fixture::TabPartSpec tooMany = TwoPages();
  fixture::Bytes counted = fixture::TabPart(tooMany);
  counted[20] = 200;  // the pane count: more pages than bytes
  fixture::TabPartSpec old = TwoPages();
  old.version = 600;
  fixture::TabPartSpec newer = TwoPages();
  newer.version = 702;
  const struct {
    const char* why;
    fixture::Bytes part;
    uint32_t error;
  } rows[] = {
      {"one byte short", fixture::Bytes(whole.begin(), whole.end() - 1), kErrRecordOverrun},
      {"one field short", fixture::Bytes(whole.begin(), whole.end() - 4), kErrRecordOverrun},
      {"a pane count the bytes cannot hold", counted, kErrRecordOverrun},
      {"version 600", fixture::TabPart(old), kErrDescriptionTooOld},
      {"version 702", fixture::TabPart(newer), kErrDescriptionTooNew},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.why);
    uint32_t code = 0;
    Load(row.part, &code);
    EXPECT_EQ(code, row.error);
  }
}

// The screen's pixel at a point of the tab's client area.
uint32_t PixelOf(CTab* tab, int32_t x, int32_t y) {
  ui::Point point{x, y};
  ui::ClientToScreen(tab->hWnd(), &point);
  return platform::display::ScreenCopy()->Read(point.x, point.y);
}

TEST_F(TabTest, TheSelectedTabIsRaisedOverItsNeighboursAndAnswersTheHitTest) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  const int32_t inset = tab->nStripInset();
  const int32_t first = static_cast<CTabPane*>(tab->pPaneAt(0))->nTabWidth;
  ASSERT_GT(first, 2 * inset);
  const struct {
    const char* why;
    int32_t x, y, pane;
  } rows[] = {
      {"the raised top of the selected tab", 1, 1, 0},
      {"inside the selected tab", inset + 4, inset + 8, 0},
      {"inside the other tab", inset + first + 6, inset + 8, 1},
      {"above the other tab, where only a raised tab reaches", inset + first + 6, inset - 1, -1},
      {"the page's body", 40, 80, -1},
  };
  for (const auto& row : rows) EXPECT_EQ(tab->nPaneAtPoint(row.x, row.y), row.pane) << row.why;
  const uint32_t raisedTop = PixelOf(tab, inset + 4, 0);
  CTypedValue two;
  two.SetInt32(2);
  tab->SetProperty1(&two);
  ui::RunUntilIdle();
  EXPECT_NE(PixelOf(tab, inset + 4, 0), raisedTop) << "the first tab is no longer raised";
  EXPECT_EQ(PixelOf(tab, inset + first + 6, 0), raisedTop) << "the second one is";
}

TEST_F(TabTest, ATapOnATabSelectsItsPageAndATapOnAGrayedTabDoesNothing) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  const int32_t inset = tab->nStripInset();
  const int32_t first = static_cast<CTabPane*>(tab->pPaneAt(0))->nTabWidth;
  ui::Point second{inset + first + 6, inset + 8};
  ui::ClientToScreen(tab->hWnd(), &second);
  ui::Tap(second);
  ui::RunUntilIdle();
  EXPECT_EQ(tab->nCurrentPane, 1);
  EXPECT_TRUE(Visible(u"EDT_C"));
  EXPECT_FALSE(Visible(u"EDT_A"));
  CTypedValue grayed;
  grayed.SetInt32(CField::kGreyed);
  tab->pPaneAt(0)->SetProperty22(&grayed);
  ui::Point firstTab{inset + 4, inset + 8};
  ui::ClientToScreen(tab->hWnd(), &firstTab);
  ui::Tap(firstTab);
  ui::RunUntilIdle();
  EXPECT_EQ(tab->nCurrentPane, 1) << "a grayed page cannot be chosen";
}

TEST_F(TabTest, TheStylusOverATabMakesItsPageTextTheHelpText) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  CTypedValue text;
  text.SetString(u"The second page");
  tab->pPaneAt(1)->SetProperty4(&text);
  const int32_t inset = tab->nStripInset();
  const int32_t first = static_cast<CTabPane*>(tab->pPaneAt(0))->nTabWidth;
  ui::Point from{inset + 4, inset + 8}, to{inset + first + 6, inset + 8};
  ui::ClientToScreen(tab->hWnd(), &from);
  ui::ClientToScreen(tab->hWnd(), &to);
  ui::Drag(from, to);
  ui::RunUntilIdle();
  EXPECT_EQ(tab->nHotTab, 1);
  EXPECT_EQ(tab->pszToolTipDesc, u"The second page");
}

// A press held still on a tab shows the tab's context menu and selects no
// page; a short tap after it does.
TEST_F(TabTest, APressHeldForTheContextMenuSelectsNoPage) {
  platform::TestClock clock{0x01D0000000000000ull, 0};
  platform::ScopedClock scoped{clock};
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  tab->pszBaseText9 = u"MENU_Tabs";
  const int32_t inset = tab->nStripInset();
  const int32_t first = static_cast<CTabPane*>(tab->pPaneAt(0))->nTabWidth;
  ui::Point second{inset + first + 6, inset + 8};
  ui::ClientToScreen(tab->hWnd(), &second);
  ui::AdvanceClock(clock, 1000);
  ui::Hold(second, clock);
  ui::RunUntilIdle();
  EXPECT_EQ(tab->nCurrentPane, 0) << "the hold is for the menu";
  ui::AdvanceClock(clock, 1000);
  ui::Tap(second);
  ui::RunUntilIdle();
  EXPECT_EQ(tab->nCurrentPane, 1);
}

// With a tab image of five states the hot tab has a picture of its own: the
// strip is drawn again when the stylus comes onto another tab, and only then.
TEST_F(TabTest, WithAFiveStateTabImageTheStripIsDrawnAgainWhenTheHotTabChanges) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  const int32_t inset = tab->nStripInset();
  const int32_t first = static_cast<CTabPane*>(tab->pPaneAt(0))->nTabWidth;
  const int32_t onSecond = int32_t((uint32_t(inset + 8) << 16) | uint32_t(inset + first + 6));
  const int32_t inPage = int32_t((100u << 16) | 50u);
  const struct {
    int32_t states, hotBefore, at, hotAfter;
    bool redrawn;
  } rows[] = {{5, 0, onSecond, 1, true}, {5, 1, onSecond, 1, false}, {5, 1, inPage, -1, true},
              {4, 0, onSecond, 1, false}};
  for (size_t i = 0; i < std::size(rows); ++i) {
    tab->Look().TabImageSettings.nCells1 = rows[i].states;
    tab->nHotTab = rows[i].hotBefore;
    ui::RunUntilIdle();
    ui::ValidateRect(tab->hWnd(), nullptr);
    ui::SendMessage(tab->hWnd(), ui::WM_MOUSEMOVE, 0, rows[i].at);
    ui::Rect dirty{};
    EXPECT_EQ(ui::UpdateRect(tab->hWnd(), &dirty, false), rows[i].redrawn) << "row " << i;
    EXPECT_EQ(tab->nHotTab, rows[i].hotAfter) << "row " << i;
  }
}

// Drawn tabs are as high as described on a display of 96 dots per inch and
// twice as high on one of 192; the page starts below the taller strip.
TEST_F(TabTest, DrawnTabsGrowWithTheDisplaysResolution) {
  const platform::display::DeviceProfile saved = platform::display::CurrentDeviceProfile();
  const struct {
    int32_t dpi, height;
  } rows[] = {{96, 20}, {191, 20}, {192, 40}};
  for (size_t i = 0; i < std::size(rows); ++i) {
    platform::display::DeviceProfile profile = saved;
    profile.dpi = rows[i].dpi;
    platform::display::SetDeviceProfile(profile);
    CTab* tab = Open();
    ASSERT_NE(tab, nullptr);
    ASSERT_FALSE(tab->bUsesTabImage()) << "row " << i;
    EXPECT_EQ(tab->nTabHeight(), rows[i].height) << "row " << i;
    EXPECT_EQ(tab->nStripThickness, rows[i].height) << "row " << i;
    EXPECT_EQ(tab->GetPaneArea().top, 2 * tab->nStripInset() + rows[i].height) << "row " << i;
    Close();
  }
  platform::display::SetDeviceProfile(saved);
}

// The layout redraws the strip when the spacing between the tabs changes,
// and the ends the strip frees when it grows thinner; an unchanged layout
// redraws nothing.
TEST_F(TabTest, TheStripLayoutRedrawsWhatItChanges) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  const int32_t inset = tab->nStripInset();
  auto dirtyAfter = [&](auto change, ui::Rect* dirty) {
    tab->LayoutPaneStrip();
    ui::RunUntilIdle();
    ui::ValidateRect(tab->hWnd(), nullptr);
    change();
    tab->LayoutPaneStrip();
    *dirty = {};
    return ui::UpdateRect(tab->hWnd(), dirty, false);
  };
  ui::Rect dirty{};
  EXPECT_FALSE(dirtyAfter([] {}, &dirty));
  // Two long captions (on two halves of one row) leave no room to spare;
  // short ones give 4 more a tab.
  tab->nTabsPerRow = 2;
  tab->pPaneAt(0)->Caption = tab->pPaneAt(1)->Caption = u"A rather long caption";
  ASSERT_TRUE(dirtyAfter([&] { tab->pPaneAt(0)->Caption = tab->pPaneAt(1)->Caption = u"One"; }, &dirty));
  EXPECT_EQ(tab->nExtraSpacing, 4);
  EXPECT_EQ(tab->nStripThickness, 20);
  EXPECT_LE(dirty.bottom, tab->GetStripRect().bottom);
  tab->nTabsPerRow = 0;
  tab->nDescTabHeight = 30;
  ASSERT_TRUE(dirtyAfter([&] { tab->nDescTabHeight = 20; }, &dirty));
  EXPECT_EQ(tab->nStripThickness, 20);
  EXPECT_EQ(dirty.left, 0);
  EXPECT_EQ(dirty.right, tab->ClientArea().right);
  EXPECT_LE(dirty.top, inset + 20);
  EXPECT_GE(dirty.bottom, inset + 30);
}

// A caption sits 4 pixels inside its tab, on the strip's side less; with
// captions centred vertically the selected one moves up and left by half
// the inset, over the raised part of its tab.
TEST_F(TabTest, TheCaptionRectangleFollowsTheSideAndTheRaisedSelectedTab) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  auto* painter = static_cast<CTabPainter*>(tab->pPainter());
  ASSERT_NE(painter, nullptr);
  const int32_t half = tab->nStripInset() / 2;
  ASSERT_EQ(half, 1);
  const ui::Rect tabRect{10, 20, 70, 40};
  const struct {
    int32_t side;
    uint32_t vertical;
    bool selected;
    ui::Rect caption;
  } rows[] = {
      {CTab::kTop, 0, false, {14, 24, 68, 40}},     {CTab::kBottom, 0, false, {14, 24, 66, 36}},
      {CTab::kLeft, 0, false, {14, 24, 70, 36}},    {CTab::kRight, 0, false, {14, 24, 66, 36}},
      {CTab::kTop, 0, true, {14, 24, 68, 40}},      {CTab::kTop, 1, false, {14, 24, 68, 40}},
      {CTab::kTop, 1, true, {13, 23, 67, 39}},      {CTab::kBottom, 1, true, {13, 23, 65, 35}},
      {CTab::kTop, 2, true, {14, 24, 68, 40}},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    tab->Look().OtherTabStyle.nVerticalAlignment = rows[i].vertical;
    const ui::Rect caption = painter->GetCaptionRect(tabRect, rows[i].side, rows[i].selected);
    EXPECT_EQ(caption.left, rows[i].caption.left) << "row " << i;
    EXPECT_EQ(caption.top, rows[i].caption.top) << "row " << i;
    EXPECT_EQ(caption.right, rows[i].caption.right) << "row " << i;
    EXPECT_EQ(caption.bottom, rows[i].caption.bottom) << "row " << i;
  }
}

TEST_F(TabTest, APageStateOfTwoHidesThePageAndThreeChangesNothing) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  CPane* page = tab->pPaneAt(0);
  CTypedValue three;
  three.SetInt32(3);
  page->SetProperty22(&three);
  EXPECT_EQ(page->nState, 0);
  CTypedValue two;
  two.SetInt32(2);
  page->SetProperty22(&two);
  EXPECT_EQ(page->nState, 2);
  EXPECT_EQ(page->bShown, 0);
  EXPECT_EQ(tab->nCurrentPane, 1) << "the other page becomes current";
  ui::RunUntilIdle();
  EXPECT_FALSE(Visible(u"EDT_A"));
  CTypedValue shownAgain;
  shownAgain.SetInt32(0x4000);
  page->SetProperty22(&shownAgain);
  EXPECT_EQ(page->bShown, 1);
  EXPECT_EQ(page->nState, 0);
}

// Four tabs of widths 50, 60, 70 and 80 in a strip of 150: a row takes
// tabs while their sum stays within the strip, and the current page's row
// goes next to the body.
TEST_F(TabTest, TabsThatDoNotFitTakeRowsAndTheCurrentRowComesToTheFront) {
  fixture::TabPartSpec spec;
  for (const char16_t* caption : {u"A", u"B", u"C", u"D"}) spec.panes.push_back(PanePart(caption, {}));
  uint32_t code = 0;
  Load(fixture::TabPart(spec), &code);
  ASSERT_EQ(code, 0u);
  auto* tab = dynamic_cast<CTab*>(window_->pFindField(u"TAB_X"));
  ASSERT_NE(tab, nullptr);
  tab->nDescWidth = 150 + tab->nStripInset();
  const int32_t widths[] = {50, 60, 70, 80};
  for (int32_t i = 0; i < 4; ++i) static_cast<CTabPane*>(tab->pPaneAt(i))->nTabWidth = widths[i];
  EXPECT_EQ(tab->nRowEnd(0), 2);
  EXPECT_EQ(tab->nRowEnd(2), 4);
  tab->nCurrentPane = 0;
  tab->AssignRows();
  EXPECT_EQ(tab->nRowCount, 2);
  const int32_t rows[] = {1, 1, 0, 0};
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(static_cast<CTabPane*>(tab->pPaneAt(i))->nTabRow, rows[i]) << i;
  EXPECT_EQ(static_cast<CTabPane*>(tab->pPaneAt(0))->nTabWidth + static_cast<CTabPane*>(tab->pPaneAt(1))->nTabWidth,
            150)
      << "a row's leftover is shared among its tabs";
}

// A field of a page placed below the tab lies outside the page: its window
// belongs to the window holding the tab, at that window's coordinates, and
// it is shown and hidden with its page.
TEST_F(TabTest, AFieldOutsideItsPageIsDrawnOverTheWindowAndHiddenWithThePage) {
  fixture::TabPartSpec spec = TwoPages();
  spec.panes[0] = PanePart(u"One", {EditRecord(u"EDT_A", 10), EditRecord(u"EDT_OUT", 140)});
  uint32_t code = 0;
  Load(fixture::TabPart(spec), &code);
  ASSERT_EQ(code, 0u);
  auto* tab = dynamic_cast<CTab*>(window_->pFindField(u"TAB_X"));
  ASSERT_NE(tab, nullptr);
  ASSERT_TRUE(window_->CreateSystemWindow(false));
  ui::ShowWindow(window_->hWnd(), ui::SW_SHOW);
  ui::RunUntilIdle();
  CField* outside = window_->pFindField(u"EDT_OUT");
  ASSERT_NE(outside, nullptr);
  ASSERT_NE(outside->hWnd(), 0u);
  EXPECT_EQ(ui::ParentOf(outside->hWnd()), window_->hWnd());
  EXPECT_EQ(ui::ParentOf(window_->pFindField(u"EDT_A")->hWnd()), tab->pPaneAt(0)->hGetPaneWindow());
  int32_t x = 0, y = 0;
  tab->pPaneAt(0)->GetOrigin(&x, &y);
  EXPECT_EQ(outside->nDescY, 140 + y) << "its position is the window's";
  EXPECT_TRUE(Visible(u"EDT_OUT"));
  CTypedValue two;
  two.SetInt32(2);
  tab->SetProperty1(&two);
  ui::RunUntilIdle();
  EXPECT_FALSE(Visible(u"EDT_OUT"));
  CTypedValue one;
  one.SetInt32(1);
  tab->SetProperty1(&one);
  ui::RunUntilIdle();
  EXPECT_TRUE(Visible(u"EDT_OUT"));
}

// Captions too long for one row give a strip of two rows, the current
// page's row next to the body; the page's area starts below both rows.
TEST_F(TabTest, LongCaptionsGiveTwoRowsAndThePageStartsBelowThem) {
  fixture::TabPartSpec spec;
  for (const char16_t* caption : {u"General settings", u"Addresses", u"Telephones", u"Notes and remarks"})
    spec.panes.push_back(PanePart(caption, {}));
  uint32_t code = 0;
  Load(fixture::TabPart(spec), &code);
  ASSERT_EQ(code, 0u);
  auto* tab = dynamic_cast<CTab*>(window_->pFindField(u"TAB_X"));
  ASSERT_NE(tab, nullptr);
  ASSERT_TRUE(window_->CreateSystemWindow(false));
  ui::ShowWindow(window_->hWnd(), ui::SW_SHOW);
  ui::RunUntilIdle();
  ASSERT_EQ(tab->nRowCount, 2);
  EXPECT_EQ(tab->nStripThickness, 2 * tab->nTabHeight());
  EXPECT_EQ(static_cast<CTabPane*>(tab->pPaneAt(0))->nTabRow, 1) << "the current page's row is next to the body";
  EXPECT_EQ(tab->GetPaneArea().top, 2 * tab->nTabHeight() + 2 * tab->nStripInset());
  ui::Rect area{};
  ui::ClientRect(tab->pPaneAt(0)->hGetPaneWindow(), &area);
  EXPECT_EQ(area.Height(), tab->GetPaneArea().Height()) << "the page's window covers the area";
  CTypedValue four;
  four.SetInt32(4);
  tab->SetProperty1(&four);
  ui::RunUntilIdle();
  EXPECT_EQ(static_cast<CTabPane*>(tab->pPaneAt(3))->nTabRow, 1) << "its row came to the front";
  EXPECT_EQ(static_cast<CTabPane*>(tab->pPaneAt(0))->nTabRow, 0);
}

// The events a field runs, in order.
struct EventLog final : IEventObserver {
  void OnEvent(uint32_t event) noexcept override { events.push_back(event); }
  std::vector<uint32_t> events;
};

TEST_F(TabTest, AChangeOfPageByTheUserRunsTheChangeEventAndOneByTheProgramDoesNot) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  EventLog log;
  tab->pEventObserver = &log;
  CTypedValue two;
  two.SetInt32(2);
  tab->SetProperty1(&two);
  EXPECT_TRUE(log.events.empty()) << "the program's change";
  ui::SetFocus(tab->hWnd());
  ui::Key(ui::VK_HOME);
  ui::RunUntilIdle();
  EXPECT_EQ(tab->nCurrentPane, 0);
  EXPECT_EQ(std::count(log.events.begin(), log.events.end(), CTab::kEventChange), 1);
  tab->pEventObserver = nullptr;
}

// The current page is kept between runs as its number: put back, it is
// selected again and the change event runs. A number given as a text
// selects its page; one past the pages, 0 or no number change nothing.
TEST_F(TabTest, TheCurrentPageIsKeptBetweenRunsAndComesBackWithTheChangeEvent) {
  CMapStore store;
  pTheApplication()->SavedState().SetPersistence(&store);
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  tab->nRememberMode = 1;
  EventLog log;
  tab->pEventObserver = &log;
  tab->SelectPane(1, CTab::kReasonProgram);
  tab->SaveValue();
  EXPECT_EQ(store.values[tab->GetStateKey() + u"|Val"], u"2");
  tab->SelectPane(0, CTab::kReasonProgram);
  EXPECT_TRUE(tab->bRestoreValue());
  EXPECT_EQ(tab->nCurrentPane, 1);
  EXPECT_EQ(std::count(log.events.begin(), log.events.end(), CTab::kEventChange), 1);
  tab->pEventObserver = nullptr;
  const struct {
    const char16_t* text;
    int32_t current;
  } rows[] = {{u"1", 0}, {u"2", 1}, {u"3", 0}, {u"0", 0}, {u"two", 0}};
  for (const auto& row : rows) {
    tab->SelectPane(0, CTab::kReasonProgram);
    CTypedValue value;
    value.SetString(row.text);
    tab->SetProperty1(&value);
    EXPECT_EQ(tab->nCurrentPane, row.current) << testing::PrintToString(std::u16string(row.text));
  }
  pTheApplication()->SavedState().SetPersistence(nullptr);
}

TEST_F(TabTest, EveryVersionReadsItsItemsAndTheOlderOnesTakeTheirDefaults) {
  const struct {
    int32_t version;
    int32_t style;
  } rows[] = {{601, 0}, {602, 0}, {604, 0}, {605, 1}, {606, 1}, {701, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.version);
    fixture::TabPartSpec spec = TwoPages();
    spec.version = row.version;
    spec.style = 1;
    spec.tabHeight = 0;
    uint32_t code = 0;
    Load(fixture::TabPart(spec), &code);
    EXPECT_EQ(code, 0u);
    auto* tab = dynamic_cast<CTab*>(window_->pFindField(u"TAB_X"));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->nPaneCount, 2);
    EXPECT_EQ(tab->nStyle, row.style);
    EXPECT_EQ(tab->nDescTabHeight, 1) << "a tab height of 0 reads as 1";
    EXPECT_NE(window_->pFindField(u"BTN_OK"), nullptr) << "the field after the tab is read";
  }
}

// A page that is not shown takes no room in the strip; the scrolling
// style gives every tab half the strip.
TEST_F(TabTest, AHiddenPageLeavesNoGapAndTheScrollingStyleHalvesTheTabs) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  const int32_t inset = tab->nStripInset();
  CTypedValue hidden;
  hidden.SetInt32(0);
  tab->pPaneAt(0)->SetProperty73(&hidden);
  ui::RunUntilIdle();
  EXPECT_EQ(tab->nCurrentPane, 1);
  EXPECT_EQ(tab->nPaneAtPoint(inset + 4, inset + 8), 1) << "the second tab starts where the first did";
  tab->nStyle = CTab::kScrollingStrip;
  tab->LayoutPaneStrip();
  EXPECT_EQ(static_cast<CTabPane*>(tab->pPaneAt(1))->nTabWidth, tab->nStripLength() / 2);
  EXPECT_EQ(tab->nRowCount, 1);
}


// The machine holds a page through its dispatch object: made once, it
// answers for the page and for the page's fields.
TEST_F(TabTest, APageIsHeldThroughItsDispatchObjectWhichAnswersForItsFields) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  CXError error;
  ILanguageObject* element = tab->pGetElement(1, &error);
  ASSERT_EQ(element, tab->pPaneAt(0));
  auto* pane = static_cast<CPane*>(element);
  const uint32_t references = pane->nReferenceCount();
  auto* dispatch = static_cast<CPaneDispatch*>(pane->pGetCompanion());
  ASSERT_NE(dispatch, nullptr);
  EXPECT_EQ(pane->pGetCompanion(), dispatch) << "made once";
  EXPECT_EQ(pane->nReferenceCount(), references + 2);
  EXPECT_EQ(dispatch->pObject(), pane);
  EXPECT_EQ(dispatch->hGetPaneWindow(), pane->hGetPaneWindow());
  EXPECT_EQ(dispatch->nFieldCount(), 2u);
  EXPECT_EQ(dispatch->nCountFields(), 2u);
  EXPECT_EQ(dispatch->pFieldByName(u"EDT_B"), window_->pFindField(u"EDT_B"));
  EXPECT_EQ(dispatch->pFieldByName(u"EDT_C"), nullptr) << "a field of the other page";
  EXPECT_EQ(dispatch->pFieldByName(u""), nullptr);
  EXPECT_EQ(dispatch->pFieldAt(2), nullptr);
  EXPECT_EQ(dispatch->pFieldAtIndex(1), dispatch->pFieldAt(1));
  dispatch->nReleaseReference();
  dispatch->nReleaseReference();
  EXPECT_EQ(pane->nReferenceCount(), references);
  pane->nReleaseReference();
}

CField* NewEdit(int32_t x, int32_t y) {
  IFieldWindowPart* made = nullptr;
  if (nCreateObjectOfType(CEdit::kControlType, &made) != 0) return nullptr;
  CField* field = pFieldOfInterface(made);
  field->nDescX = x, field->nDescY = y, field->nDescWidth = 60, field->nDescHeight = 20;
  return field;
}

// A field added at run time is placed in the window's coordinates: inside
// the page it moves into the page, outside it stays over the window.
TEST_F(TabTest, AFieldAddedToAPageAtRunTimeGoesInsideOrOutsideByItsPosition) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  CPane* pane = tab->pPaneAt(0);
  auto* dispatch = static_cast<CPaneDispatch*>(pane->pGetCompanion());
  ASSERT_NE(dispatch, nullptr);
  int32_t x = 0, y = 0;
  pane->GetOrigin(&x, &y);
  CField* inside = NewEdit(x + 20, y + 70);
  CField* outside = NewEdit(5, 170);
  ASSERT_TRUE(inside && outside);
  EXPECT_TRUE(dispatch->bAddField(inside));
  EXPECT_TRUE(dispatch->bAddField(outside));
  EXPECT_EQ(inside->nDescX, 20);
  EXPECT_EQ(inside->nDescY, 70) << "the page's coordinates";
  EXPECT_FALSE(pane->bIsOutside(inside));
  EXPECT_EQ(ui::ParentOf(inside->hWnd()), pane->hGetPaneWindow());
  EXPECT_TRUE(pane->bIsOutside(outside));
  EXPECT_EQ(outside->nDescY, 170) << "the window's coordinates";
  EXPECT_EQ(ui::ParentOf(outside->hWnd()), window_->hWnd());
  EXPECT_EQ(dispatch->nFieldCount(), 4u);
  inside->nReleaseReference();
  outside->nReleaseReference();
  dispatch->nReleaseReference();
}

TEST_F(TabTest, AFieldAddedBeforeTheTabHasAWindowJoinsThePageAndAnswersFalse) {
  uint32_t code = 0;
  Load(fixture::TabPart(TwoPages()), &code);
  ASSERT_EQ(code, 0u);
  auto* tab = dynamic_cast<CTab*>(window_->pFindField(u"TAB_X"));
  ASSERT_NE(tab, nullptr);
  CPane* pane = tab->pPaneAt(1);
  auto* dispatch = static_cast<CPaneDispatch*>(pane->pGetCompanion());
  ASSERT_NE(dispatch, nullptr);
  CField* field = NewEdit(30, 60);
  ASSERT_NE(field, nullptr);
  EXPECT_FALSE(dispatch->bAddField(field));
  EXPECT_TRUE(pane->bContains(field));
  EXPECT_EQ(field->hWnd(), 0u);
  field->nReleaseReference();
  dispatch->nReleaseReference();
}

// A page's fields are named in the window as soon as they are read. A
// window field keeps its name against a page field read before it, and the
// tab keeps its own; the names leave the window with the tab.
TEST_F(TabTest, APageFieldIsNamedInTheWindowOnLoadAndTheWindowsOwnFieldsWinAName) {
  fixture::TabPartSpec spec;
  spec.panes = {PanePart(u"One", {EditRecord(u"EDT_A", 10), EditRecord(u"BTN_OK", 40), EditRecord(u"TAB_X", 70)})};
  uint32_t code = 0;
  Load(fixture::TabPart(spec), &code);
  ASSERT_EQ(code, 0u);
  auto* tab = dynamic_cast<CTab*>(window_->pFindField(u"TAB_X"));
  ASSERT_NE(tab, nullptr) << "the tab answers to its own name";
  CPane* pane = tab->pPaneAt(0);
  CField* pageEdit = pane->pFindField(u"EDT_A");
  ASSERT_NE(pageEdit, nullptr);
  EXPECT_EQ(window_->pFindField(u"EDT_A"), pageEdit) << "named in the window before the window is made";
  EXPECT_EQ(window_->pFindElement(u"EDT_A", 1), pageEdit);
  CField* button = window_->pFindField(u"BTN_OK");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->nGetControlType(), 4u) << "the window's own field wins over the page's, read earlier";
  EXPECT_EQ(window_->pFindElement(u"BTN_OK", 1), button);
  EXPECT_NE(pane->pFindField(u"BTN_OK"), button) << "the page keeps its own field under the name";
  EXPECT_TRUE(window_->bPreferOver(button, pane->pFindField(u"BTN_OK")));
  EXPECT_FALSE(window_->bPreferOver(pane->pFindField(u"BTN_OK"), button));
  EXPECT_TRUE(window_->CreateSystemWindow(false));
  ui::RunUntilIdle();
  EXPECT_EQ(window_->pFindField(u"BTN_OK"), button) << "making the page windows changes no name";
  ASSERT_TRUE(window_->bRemoveField(tab));
  EXPECT_EQ(window_->pFindField(u"EDT_A"), nullptr);
  EXPECT_EQ(window_->pFindElement(u"EDT_A", 1), nullptr);
  EXPECT_EQ(window_->pFindField(u"BTN_OK"), button);
}

// The tab image's name is chosen by the strip's style and side; a name
// that loads nothing leaves the strip drawn without an image.
TEST_F(TabTest, TheTabImageNameFollowsTheStyleAndTheSide) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  std::u16string* names = tab->Look().ImageNames;
  const struct {
    int32_t style, orientation, slot;
  } rows[] = {
      {CTab::kNormalStrip, CTab::kTop, 0},       {CTab::kNormalStrip, CTab::kBottom, 1},
      {CTab::kNormalStrip, CTab::kLeft, 2},      {CTab::kNormalStrip, CTab::kRight, 3},
      {CTab::kNormalStrip, 7, 0},                {CTab::kScrollingStrip, CTab::kTop, 4},
      {CTab::kScrollingStrip, CTab::kBottom, 5}, {CTab::kScrollingStrip, CTab::kRight, 5},
  };
  for (const auto& row : rows) {
    tab->nStyle = row.style, tab->nOrientation = row.orientation;
    EXPECT_EQ(tab->ppTabImageName(), &names[row.slot]) << row.style << " " << row.orientation;
  }
  tab->nStyle = CTab::kNormalStrip, tab->nOrientation = CTab::kTop;
  EXPECT_EQ(tab->Look().pTabImage, nullptr);
  EXPECT_FALSE(tab->bUsesTabImage()) << "no image loaded in a tab with a window";
  tab->Look().LoadTabImage(tab, u"no-such-image.bmp");
  EXPECT_EQ(tab->Look().pTabImage, nullptr);
  TakePendingCode();
  tab->Look().TabImageSettings.nCells1 = 5;
  EXPECT_TRUE(tab->bHasFiveStateImage());
  tab->Look().TabImageSettings.nCells1 = 4;
  EXPECT_FALSE(tab->bHasFiveStateImage());
}

// The language names the tab image of the current style and side; a name
// that loads nothing leaves the strip drawn without an image.
TEST_F(TabTest, TheLanguageNamesTheTabImageOfTheCurrentStyleAndSide) {
  constexpr uint32_t kImageName = 52;
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  for (const char16_t* name : {u"no-such-tabs.bmp", u""}) {
    CTypedValue written, read;
    written.SetString(name);
    EXPECT_TRUE(bSetProperty(tab, kImageName, &written, nullptr));
    TakePendingCode();
    EXPECT_EQ(tab->Look().ImageNames[CTab::kTop], name);
    EXPECT_EQ(tab->Look().pTabImage, nullptr);
    ASSERT_TRUE(bGetProperty(tab, kImageName, &read, nullptr));
    EXPECT_EQ(TextOf(&read), name);
  }
  tab->nOrientation = CTab::kLeft;
  CTypedValue left;
  left.SetString(u"left.bmp");
  bSetProperty(tab, kImageName, &left, nullptr);
  TakePendingCode();
  EXPECT_EQ(tab->Look().ImageNames[CTab::kLeft], u"left.bmp");
  EXPECT_EQ(tab->Look().ImageNames[CTab::kTop], u"") << "the other sides keep their names";
}

// The language's font properties read and change the tabs' caption font:
// both caption styles take it, and the tabs are measured and drawn in it.
TEST_F(TabTest, TheFontPropertiesChangeBothCaptionStylesAndTheTabsAreMeasuredInTheirFont) {
  constexpr uint32_t kFontName = 118, kFontSize = 120;
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  const int32_t before = tab->nTabWidth(0);
  CTypedValue name, size, read;
  name.SetString(u"DejaVu Sans");
  size.SetInt32(36);
  EXPECT_TRUE(bSetProperty(tab, kFontName, &name, nullptr));
  EXPECT_TRUE(bSetProperty(tab, kFontSize, &size, nullptr));
  EXPECT_EQ(TakePendingCode(), 0u) << "the tab has a font";
  ASSERT_TRUE(bGetProperty(tab, kFontName, &read, nullptr));
  EXPECT_EQ(TextOf(&read), u"DejaVu Sans");
  EXPECT_EQ(std::u16string(tab->Look().SelectedTabStyle.font.faceName), u"DejaVu Sans");
  EXPECT_EQ(nFontHeight(tab->Look().SelectedTabStyle.font), -48);
  EXPECT_GT(tab->nTabWidth(0), before) << "a 36-point caption is wider";
}

TEST_F(TabTest, ATabIsMeasuredInTheWiderOfItsTwoCaptionFonts) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  const int32_t before = tab->nTabWidth(0);
  const int32_t height = -48;
  std::memcpy(tab->Look().SelectedTabStyle.font.metrics, &height, sizeof height);
  EXPECT_GT(tab->nTabWidth(0), before) << "the selected tab's larger font alone";
}

// Property 65 carries the widths-follow-captions switch in bit 0x40: off,
// every tab takes the widest tab's width. The value (34) of a tab without
// a stored value says whether it has pages.
TEST_F(TabTest, Property65CarriesTheCaptionWidthSwitchAndTheValueSaysWhetherThereArePages) {
  constexpr uint32_t kValue = 34, kFlags = 65;
  fixture::TabPartSpec spec;
  spec.panes = {PanePart(u"A", {}), PanePart(u"A much longer one", {})};
  CTab* tab = Open(spec);
  ASSERT_NE(tab, nullptr);
  auto width = [&](int32_t i) { return static_cast<CTabPane*>(tab->pPaneAt(i))->nTabWidth; };
  EXPECT_LT(width(0), width(1));
  CTypedValue flags, value;
  ASSERT_TRUE(bGetProperty(tab, kFlags, &flags, nullptr));
  EXPECT_EQ(IntOf(&flags), 0x43);
  flags.SetInt32(3);
  EXPECT_TRUE(bSetProperty(tab, kFlags, &flags, nullptr));
  EXPECT_EQ(width(0), width(1)) << "every tab as wide as the widest";
  ASSERT_TRUE(bGetProperty(tab, kFlags, &flags, nullptr));
  EXPECT_EQ(IntOf(&flags), 3);
  EXPECT_TRUE(tab->bTabStop) << "the field's own bits still go to the field";
  ASSERT_TRUE(bGetProperty(tab, kValue, &value, nullptr));
  EXPECT_EQ(IntOf(&value), 1);
}

// The selected tab shows the focus: its strip is drawn again when the tab
// gains the focus and when it loses it.
TEST_F(TabTest, TheStripIsDrawnAgainWhenTheTabGainsOrLosesTheFocus) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  CField* button = window_->pFindField(u"BTN_OK");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->bTakeFocus(CField::kReasonUser, nullptr));
  for (CField* next : {static_cast<CField*>(tab), button}) {
    ui::RunUntilIdle();
    ASSERT_FALSE(ui::UpdateRect(tab->hWnd(), nullptr, false));
    ui::SetFocus(next->hWnd());
    ui::Rect dirty{};
    EXPECT_TRUE(ui::UpdateRect(tab->hWnd(), &dirty, false)) << (next == tab ? "gained" : "lost");
    const ui::Rect strip = tab->GetStripRect();
    EXPECT_TRUE(dirty.left <= strip.left && dirty.top <= strip.top && dirty.right >= strip.right &&
                dirty.bottom >= strip.bottom);
  }
}

// A ring body joins the tabs: no inset, and the selected tab reaches one
// pixel further towards the body only.
TEST_F(TabTest, WithARingBodyTheSelectedTabGrowsOnePixelTowardsTheBody) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->nStripInset(), 2);
  tab->Look().BodyFrame.nShape = CFrameStyle::kRing;
  EXPECT_EQ(tab->nStripInset(), 0);
  auto* painter = static_cast<CTabPainter*>(tab->pPainter());
  ASSERT_NE(painter, nullptr);
  const struct {
    int32_t orientation;
    ui::Rect raised;
  } rows[] = {
      {CTab::kTop, {10, 10, 50, 31}},
      {CTab::kBottom, {10, 9, 50, 30}},
      {CTab::kLeft, {10, 10, 51, 30}},
      {CTab::kRight, {9, 10, 50, 30}},
  };
  for (const auto& row : rows) {
    tab->nOrientation = row.orientation;
    const ui::Rect raised = painter->RaisedRect({10, 10, 50, 30});
    EXPECT_TRUE(raised.left == row.raised.left && raised.top == row.raised.top && raised.right == row.raised.right &&
                raised.bottom == row.raised.bottom)
        << row.orientation;
  }
}

// Colours of the tab frame that read the same on the screen (red, green,
// blue) as in a colour value (blue, green, red), with their shades.
constexpr uint32_t kFrame = 0x808080, kLighter = 0xC0C0C0, kSecond = 0x606060, kDarker = 0x202020;
constexpr uint32_t kFace = 0x00A000, kSelectedFace = 0x00E000;

struct TabPoint {
  const char* what;
  int32_t x, y;
  uint32_t colour;
};

// Points of a tab drawn by the tab frame on each side of the pane, away
// from the two pixels of it that the raised selected tab covers.
std::vector<TabPoint> OutlinePoints(int32_t side, const ui::Rect& r) {
  const int32_t l = r.left, t = r.top, rt = r.right, b = r.bottom;
  switch (side) {
    case CTab::kTop:
      return {{"light top", l + 5, t, kLighter}, {"frame colour below it", l + 5, t + 1, kFrame},
              {"dark right", rt - 1, t + 5, kDarker}, {"second colour inside it", rt - 2, t + 5, kSecond},
              {"open bottom", l + 5, b - 1, kFace}};
    case CTab::kBottom:
      return {{"dark right", rt - 1, t + 2, kDarker}, {"dark bottom", l + 5, b - 1, kDarker},
              {"second colour above it", l + 5, b - 2, kSecond}, {"open top", l + 5, t, kFace}};
    case CTab::kLeft:
      return {{"light left", l, t + 5, kLighter}, {"frame colour inside it", l + 1, t + 5, kFrame},
              {"dark bottom", l + 5, b - 1, kDarker}, {"open right", rt - 1, t + 5, kFace}};
    default:
      return {{"dark right", rt - 1, t + 5, kDarker}, {"dark bottom", l + 5, b - 1, kDarker},
              {"second colour above it", l + 5, b - 2, kSecond}, {"open left", l, t + 5, kFace}};
  }
}

// The tab frame draws the tabs: raised and open towards the pane on the
// strip's side, the selected tab with its own background, the others with
// the tab background.
TEST_F(TabTest, TheTabFrameDrawsEveryTabOpenTowardsThePane) {
  for (const int32_t side : {CTab::kTop, CTab::kBottom, CTab::kLeft, CTab::kRight}) {
    SCOPED_TRACE(side);
    fixture::TabPartSpec part = TwoPages();
    part.orientation = side;
    Close();
    CTab* tab = Open(part);
    ASSERT_NE(tab, nullptr);
    CTabFrame& frame = tab->Look().TabFrame;
    frame.nBackground = kFace, frame.nSelectedBackground = kSelectedFace;
    frame.nFrameColour = kFrame, frame.nSecondColour = kSecond;
    ui::InvalidateRect(tab->hWnd(), nullptr, true);
    ui::RunUntilIdle();
    const ui::Rect strip = tab->GetStripRect();
    const int32_t e = tab->nStripInset(), height = tab->nTabHeight();
    const int32_t first = static_cast<CTabPane*>(tab->pPaneAt(0))->nTabWidth;
    const int32_t second = static_cast<CTabPane*>(tab->pPaneAt(1))->nTabWidth;
    ui::Rect selected{}, other{};
    if (side == CTab::kLeft || side == CTab::kRight) {
      const int32_t left = strip.left + (side == CTab::kLeft ? e : 0);
      selected = {left, strip.top + e, left + height, strip.top + e + first};
      other = {left, selected.bottom, left + height, selected.bottom + second};
    } else {
      const int32_t top = strip.top + (side == CTab::kTop ? e : 0);
      selected = {strip.left + e, top, strip.left + e + first, top + height};
      other = {selected.right, top, selected.right + second, top + height};
    }
    selected = {selected.left - e, selected.top - e, selected.right + e, selected.bottom + e};
    EXPECT_EQ(PixelOf(tab, selected.left + 3, selected.top + 3), kSelectedFace) << "selected: its own background";
    EXPECT_EQ(PixelOf(tab, other.left + 3, other.top + 3), kFace) << "other: the tab background";
    for (const TabPoint& point : OutlinePoints(side, other))
      EXPECT_EQ(PixelOf(tab, point.x, point.y), point.colour) << "other: " << point.what;
    if (side == CTab::kTop) {
      EXPECT_NE(PixelOf(tab, other.left, other.top), kLighter) << "the cut corner stays unpainted";
      EXPECT_EQ(PixelOf(tab, selected.right - 1, selected.bottom - 1), kFrame) << "selected, not the last: corner";
    }
  }
}

// With a ring body the tabs take the flat look that joins the ring: a
// one-pixel outline reaching one pixel past the tab's right edge, no cut
// corner, and the side facing the pane erased.
TEST_F(TabTest, WithARingBodyTheTabFrameDrawsFlatTabs) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  tab->Look().BodyFrame.nShape = CFrameStyle::kRing;
  CTabFrame& frame = tab->Look().TabFrame;
  frame.nBackground = kFace, frame.nSelectedBackground = kSelectedFace;
  frame.nFrameColour = kFrame, frame.nSecondColour = kSecond;
  ui::InvalidateRect(tab->hWnd(), nullptr, true);
  ui::RunUntilIdle();
  ASSERT_EQ(tab->nStripInset(), 0);
  const ui::Rect strip = tab->GetStripRect();
  const int32_t first = static_cast<CTabPane*>(tab->pPaneAt(0))->nTabWidth;
  const int32_t second = static_cast<CTabPane*>(tab->pPaneAt(1))->nTabWidth;
  const int32_t l = strip.left + first, t = strip.top, r = l + second, b = t + tab->nTabHeight();
  const TabPoint rows[] = {
      {"the corner is drawn", l, t, kFrame},
      {"top edge", l + 5, t, kFrame},
      {"inside", l + 3, t + 3, kFace},
      {"no dark side inside the right edge", r - 1, t + 5, kFace},
      {"the outline one pixel past the right edge", r, t + 5, kFrame},
      {"open bottom", l + 5, b - 1, kFace},
      {"the selected tab's own background", strip.left + 3, t + 3, kSelectedFace},
  };
  for (const TabPoint& row : rows) EXPECT_EQ(PixelOf(tab, row.x, row.y), row.colour) << row.what;
}

}  // namespace

// The tab's colour is its body's: written, the body shows it at once and
// reading gives it back; -3 restores the colour the tab was made with.
TEST_F(TabTest, TheTabsColourColoursItsBodyAndReadsBack) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  const uint32_t made = tab->nGetFieldColour();
  const ui::Rect area = tab->GetPaneArea();
  const int32_t x = area.left + 2, y = area.bottom - 3;
  CTypedValue colour;
  colour.SetInt32(0x3050A0);
  tab->SetProperty21(&colour);
  ui::RunUntilIdle();
  EXPECT_EQ(PixelOf(tab, x, y), 0xA05030u) << "the screen's pixels are red, green, blue";
  CTypedValue out;
  tab->GetProperty21(&out);
  int32_t read = 0;
  out.nGetInt32(&read);
  EXPECT_EQ(read, 0x3050A0);
  CTypedValue ignored;
  ignored.SetInt32(int32_t(0xFF000001));
  tab->SetProperty21(&ignored);
  EXPECT_EQ(tab->nGetFieldColour(), 0x3050A0u) << "0xFF000001 changes nothing";
  CTypedValue creation;
  creation.SetInt32(-3);
  tab->SetProperty21(&creation);
  EXPECT_EQ(tab->nGetFieldColour(), made);
}

// The body is drawn with the appearance's body frame: a described ring of
// two colours outlines the pages' area with them.
TEST_F(TabTest, TheBodyIsDrawnWithTheDescribedBodyFrame) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  CFrameStyle& frame = tab->Look().BodyFrame;
  frame.nShape = CFrameStyle::kRingFrameSecond;
  frame.nFrameColour = 0x0000FF;
  frame.nSecondColour = 0xFF0000;
  ASSERT_EQ(tab->nStripInset(), 2);
  ui::InvalidateRect(tab->hWnd(), nullptr, true);
  ui::RunUntilIdle();
  const ui::Rect area = tab->GetPaneArea();
  const int32_t y = area.top + 10;
  EXPECT_EQ(PixelOf(tab, area.left - 2, y), 0xFF0000u) << "the frame colour on the left";
  EXPECT_EQ(PixelOf(tab, area.right + 1, y), 0x0000FFu) << "the second colour on the right";
}

// The window counts the fields of every page after the tab, page after
// page; a description leaves out a page that could not be made.
TEST_F(TabTest, TheWindowCountsThePagesFieldsAndADescriptionHoldsOnlyPagesThatExist) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->nCountChildFields(), 3u);
  EXPECT_EQ(tab->pChildFieldAt(2), window_->pFindField(u"EDT_C"));
  EXPECT_EQ(tab->pChildFieldAt(3), nullptr);
  EXPECT_EQ(window_->nCountVisible(), 5u) << "the tab, its three fields and the button";
  EXPECT_EQ(window_->pFieldAtIndex(1), window_->pFindField(u"EDT_A"));
  CPane* second = tab->Panes[1];
  tab->Panes[1] = nullptr;
  CBinaryStream stream;
  ASSERT_TRUE(tab->bWriteDescription(stream));
  tab->Panes[1] = second;
  stream.bSetPosition(4);  // after the kind word the field list reads
  IFieldWindowPart* made = nullptr;
  ASSERT_EQ(nCreateObjectOfType(CTab::kControlType, &made), 0);
  auto* copy = static_cast<CTab*>(pFieldOfInterface(made));
  copy->ReadDescription(stream);
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(copy->nPaneCount, 1);
  copy->nReleaseReference();
}

// The field's colour table at the end of the tab's block is kept as it
// stands and written back; a block without one leaves the empty table. The
// described side also becomes the appearance's.
TEST_F(TabTest, TheColourTableAtTheEndOfTheBlockIsKeptAndWrittenBack) {
  const fixture::Bytes table{2, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80};
  const struct {
    fixture::Bytes written, kept;
  } rows[] = {{table, table}, {{}, {0}}, {{0}, {0}}};
  for (size_t i = 0; i < std::size(rows); ++i) {
    fixture::TabPartSpec spec = TwoPages();
    spec.colourTable = rows[i].written;
    spec.orientation = CTab::kBottom;
    uint32_t code = 0;
    Load(fixture::TabPart(spec), &code);
    EXPECT_EQ(code, 0u) << "row " << i;
    auto* tab = dynamic_cast<CTab*>(window_->pFindField(u"TAB_X"));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->ColourTable, rows[i].kept) << "row " << i;
    EXPECT_EQ(tab->Look().nOrientation, CTab::kBottom) << "row " << i;
    EXPECT_NE(window_->pFindField(u"BTN_OK"), nullptr) << "the field after the tab is read, row " << i;
    CBinaryStream stream;
    ASSERT_TRUE(tab->bWriteDescription(stream));
    stream.bSetPosition(4);  // after the kind word the field list reads
    IFieldWindowPart* made = nullptr;
    ASSERT_EQ(nCreateObjectOfType(CTab::kControlType, &made), 0);
    auto* copy = static_cast<CTab*>(pFieldOfInterface(made));
    copy->ReadDescription(stream);
    EXPECT_TRUE(NoPendingError()) << "row " << i;
    EXPECT_EQ(copy->ColourTable, rows[i].kept) << "row " << i;
    EXPECT_EQ(stream.nPosition(), stream.nSize()) << "the table ends the block, row " << i;
    copy->nReleaseReference();
  }
  auto* tab = dynamic_cast<CTab*>(window_->pFindField(u"TAB_X"));
  EXPECT_EQ(tab->nTypeNameMessage(), CTab::kKindNameMessage);
}

int32_t IntRead(ILanguageObject* object, ILanguageObject* (ILanguageObject::*get)(CTypedValue*)) {
  CTypedValue out;
  (object->*get)(&out);
  int32_t value = 0;
  out.nGetInt32(&value);
  return value;
}

void IntWrite(ILanguageObject* object, ILanguageObject* (ILanguageObject::*set)(CTypedValue*), int32_t value) {
  CTypedValue in;
  in.SetInt32(value);
  (object->*set)(&in);
}

// A page's own properties as the language reads and writes them.
TEST_F(TabTest, APagesDescribedStateVisibilityColoursAliasAndFullName) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  auto* page = static_cast<CTabPane*>(tab->pPaneAt(0));
  const struct {
    const char* why;
    ILanguageObject* (ILanguageObject::*set)(CTypedValue*);
    ILanguageObject* (ILanguageObject::*get)(CTypedValue*);
    int32_t written, read;
  } rows[] = {
      {"a described state below 5 is kept", &ILanguageObject::SetProperty29, &ILanguageObject::GetProperty29, 4, 4},
      {"3 is never kept", &ILanguageObject::SetProperty29, &ILanguageObject::GetProperty29, 3, 4},
      {"5 is past the last", &ILanguageObject::SetProperty29, &ILanguageObject::GetProperty29, 5, 4},
      {"-1 is no state", &ILanguageObject::SetProperty29, &ILanguageObject::GetProperty29, -1, 4},
      {"0 is the first", &ILanguageObject::SetProperty29, &ILanguageObject::GetProperty29, 0, 0},
      {"the described visibility", &ILanguageObject::SetProperty74, &ILanguageObject::GetProperty74, 0, 0},
      {"a body colour", &ILanguageObject::SetProperty21, &ILanguageObject::GetProperty21, 0x102030, 0x102030},
      {"-3 is the described body colour, none", &ILanguageObject::SetProperty21, &ILanguageObject::GetProperty21, -3, -1},
      {"a caption colour", &ILanguageObject::SetProperty20, &ILanguageObject::GetProperty20, 0x405060, 0x405060},
      {"-3 is the described caption colour, not set", &ILanguageObject::SetProperty20,
       &ILanguageObject::GetProperty20, -3, int32_t(nColourToRgb(0xF3800000))},
  };
  for (const auto& row : rows) {
    IntWrite(page, row.set, row.written);
    EXPECT_EQ(IntRead(page, row.get), row.read) << row.why;
  }
  CTypedValue alias;
  alias.SetString(u"Extras");
  page->SetProperty67(&alias);
  EXPECT_EQ(page->Alias, u"Extras");
  char16_t* full = nullptr;
  tab->GetFullName(&full);
  const std::u16string expected = std::u16string(full) + u"[1]";
  HStrFree(&full);
  CTypedValue name;
  page->GetProperty136(&name);
  const char16_t* text = nullptr;
  name.nGetTextW(&text);
  EXPECT_EQ(std::u16string(text ? text : u""), expected);
}

// Alt with the character after a page caption's "&" selects that page: the
// first page that has it, never a hidden or grayed one.
TEST_F(TabTest, APagesCaptionAcceleratorSelectsTheFirstPageWithIt) {
  fixture::TabPartSpec spec;
  spec.panes = {PanePart(u"&Alpha", {EditRecord(u"EDT_A", 10)}), PanePart(u"&Beta", {EditRecord(u"EDT_B", 10)}),
                PanePart(u"&Bravo", {EditRecord(u"EDT_C", 10)}), PanePart(u"&Gamma", {})};
  uint32_t code = 0;
  Load(fixture::TabPart(spec), &code);
  ASSERT_EQ(code, 0u);
  auto* tab = dynamic_cast<CTab*>(window_->pFindField(u"TAB_X"));
  ASSERT_NE(tab, nullptr);
  ASSERT_TRUE(window_->CreateSystemWindow(false));
  ui::ShowWindow(window_->hWnd(), ui::SW_SHOW);
  ui::RunUntilIdle();
  tab->pPaneAt(3)->nState = CField::kGreyed;
  const struct {
    uint32_t key;
    bool taken;
    int32_t current;
  } rows[] = {
      {kKeyAlt | 'B', true, 1}, {kKeyAlt | 'A', true, 0}, {kKeyAlt | 'G', false, 0}, {'B', false, 0},
      {kKeyAlt | 'Z', false, 0},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(window_->bDispatchShortcut(row.key), row.taken) << std::hex << row.key;
    EXPECT_EQ(tab->nCurrentPane, row.current) << std::hex << row.key;
  }
  EXPECT_EQ(tab->nPaneWithMnemonic(kKeyAlt | 'B'), 1) << "the first of two";
}

// The window's accelerator search asks every field whether a key is one of
// its accelerators; a tab answers for its pages' captions. Activated by one,
// a tab that is a tab stop takes the focus; one that is not leaves it where
// it is and only changes its page.
TEST_F(TabTest, ThePageAcceleratorFocusesOnlyATabThatTakesTheFocus) {
  for (const bool tabStop : {true, false}) {
    tabStop_ = tabStop;
    fixture::TabPartSpec spec;
    spec.panes = {PanePart(u"&Alpha", {EditRecord(u"EDT_A", 10)}), PanePart(u"&Beta", {EditRecord(u"EDT_B", 10)}),
                  PanePart(u"&Gamma", {})};
    uint32_t code = 0;
    Load(fixture::TabPart(spec), &code);
    ASSERT_EQ(code, 0u);
    auto* tab = dynamic_cast<CTab*>(window_->pFindField(u"TAB_X"));
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(window_->CreateSystemWindow(false));
    ui::ShowWindow(window_->hWnd(), ui::SW_SHOW);
    ui::RunUntilIdle();
    tab->pPaneAt(2)->nState = CField::kGreyed;
    CField* field = tab;
    CField* button = window_->pFindField(u"BTN_OK");
    EXPECT_TRUE(field->bHasMnemonic(kKeyAlt | 'B', 0));
    EXPECT_FALSE(field->bHasMnemonic(kKeyAlt | 'G', 0)) << "a grayed page answers no accelerator";
    EXPECT_FALSE(field->bHasMnemonic(kKeyAlt | 'Z', 0));
    EXPECT_FALSE(button->bHasMnemonic(kKeyAlt | 'B', 0)) << "a field without a shortcut has none";
    EXPECT_EQ(tab->bTakesFocusOnActivation(), tabStop);
    ASSERT_TRUE(button->bTakeFocus(CField::kReasonUser, nullptr));
    EXPECT_TRUE(window_->bDispatchShortcut(kKeyAlt | 'B'));
    EXPECT_EQ(tab->nCurrentPane, 1);
    EXPECT_EQ(ui::GetFocus(), tabStop ? tab->hWnd() : button->hWnd()) << tabStop;
    window_->DestroyOwnWindow();
    ui::RunUntilIdle();
  }
}

// A tab answers for the fields of all its pages: which are directly its
// own, and their names in the window, registered and removed again.
TEST_F(TabTest, TheTabRegistersAndRemovesThePagesFieldsInItsWindow) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  CField* field = tab;
  for (const char16_t* name : {u"EDT_A", u"EDT_C"}) EXPECT_TRUE(field->bContainsField(window_->pFindField(name)));
  EXPECT_FALSE(field->bContainsField(window_->pFindField(u"BTN_OK")));
  EXPECT_FALSE(field->bContainsField(tab));
  CField* c = window_->pFindField(u"EDT_C");
  field->UnregisterChildFields(window_);
  EXPECT_EQ(window_->pFindField(u"EDT_A"), nullptr);
  EXPECT_EQ(window_->pFindField(u"EDT_C"), nullptr);
  EXPECT_NE(window_->pFindField(u"TAB_X"), nullptr) << "the tab's own name stays";
  field->RegisterChildFields(window_);
  EXPECT_EQ(window_->pFindField(u"EDT_C"), c);
}

// A name looked up through the tab: its own (not for kind 0), the fields of
// every page, and for kind 2 further up, in the window.
TEST_F(TabTest, ANameIsFoundThroughTheTabInItsPagesAndUpwards) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  ILanguageObject* object = tab;
  ILanguageObject* window = window_;
  const struct {
    const char16_t* name;
    uint32_t kind;
    ILanguageObject* found;
  } rows[] = {
      {u"EDT_C", 1, window_->pFindField(u"EDT_C")}, {u"EDT_A", 0, window_->pFindField(u"EDT_A")},
      {u"TAB_X", 1, tab},                           {u"TAB_X", 0, nullptr},
      {u"BTN_OK", 1, nullptr},                      {u"WIN_Tabs", 2, window},
      {u"WIN_Tabs", 1, nullptr},                    {u"", 2, nullptr},
  };
  for (size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(object->pFindByName(rows[i].name, rows[i].kind), rows[i].found) << "row " << i;
}

// A tab growing with its window takes the anchored fields of its pages
// along, on the current page and on the others.
TEST_F(TabTest, ATabGrowingWithTheWindowTakesTheAnchoredFieldsOfItsPagesAlong) {
  tabAnchors_ = CField::kAnchorGrowWidth | CField::kAnchorGrowHeight;
  fixture::TabPartSpec spec;
  spec.panes = {PanePart(u"One", {EditRecord(u"EDT_A", 10, CField::kAnchorGrowWidth),
                                  EditRecord(u"EDT_B", 40, CField::kAnchorMoveY)}),
                PanePart(u"Two", {EditRecord(u"EDT_C", 10, CField::kAnchorGrowWidth)})};
  CTab* tab = Open(spec);
  ASSERT_NE(tab, nullptr);
  ui::Rect outer{};
  ui::WindowRect(window_->hWnd(), &outer);
  const int32_t lowY = window_->pFindField(u"EDT_B")->nY;
  ui::SetWindowPosition(window_->hWnd(), 0, 0, 0, outer.Width() + 40, outer.Height() + 30,
                        ui::SWP_NOMOVE | ui::SWP_NOZORDER);
  ui::RunUntilIdle();
  const int32_t grownX = tab->nWidth - 200, grownY = tab->nHeight - 150;
  ASSERT_GE(grownX, 40);
  ASSERT_GE(grownY, 30);
  CField *wide = window_->pFindField(u"EDT_A"), *low = window_->pFindField(u"EDT_B"),
         *other = window_->pFindField(u"EDT_C");
  ASSERT_TRUE(wide && low && other && wide->hWnd() && other->hWnd());
  EXPECT_EQ(wide->nWidth, 100 + grownX) << "described 100 wide";
  EXPECT_EQ(low->nY, lowY + grownY) << "moved down by the growth";
  EXPECT_EQ(other->nWidth, 100 + grownX) << "a field of the page not shown";
  ui::Rect placed{};
  ui::WindowRect(wide->hWnd(), &placed);
  EXPECT_EQ(placed.Width(), 100 + grownX) << "its window follows";
  ui::Rect page{};
  ui::WindowRect(tab->pPaneAt(0)->hGetPaneWindow(), &page);
  EXPECT_EQ(page.Width(), tab->nClientWidth - 4) << "the page fills the grown tab within its border";
}

// A page drawn into a device context full of a marker colour: the pixel at
// a point of the page away from its fields.
uint32_t PageDrawnOverMarker(CTab* tab) {
  constexpr uint32_t kMarker = 0x123456;
  const ui::Hwnd page = tab->pPaneAt(0)->hGetPaneWindow();
  const ui::Hdc screen = ui::ClientDc(page);
  const ui::Hdc image = platform::gdi::CreateMemoryDc(screen);
  const ui::Hgdi bitmap = platform::gdi::CreateCompatibleBitmap(screen, 200, 200);
  const ui::Hgdi old = platform::gdi::SelectObject(image, bitmap);
  const ui::Hgdi brush = platform::gdi::CreateSolidBrush(kMarker);
  platform::gdi::FillRect(image, {0, 0, 200, 200}, brush);
  ui::SendMessage(page, ui::WM_PAINT, uint32_t(uintptr_t(image)), 0);
  const uint32_t drawn = platform::gdi::GetPixel(image, 150, 80) & 0xFFFFFF;
  platform::gdi::SelectObject(image, old);
  platform::gdi::DeleteObject(brush);
  platform::gdi::DeleteObject(bitmap);
  platform::gdi::DeleteDc(image);
  ui::ReleaseDc(page, screen);
  return drawn;
}

// A tab without a colour of its own lets the window's background show
// through its pages; with one, the page shows the tab's body.
TEST_F(TabTest, APageOfATabWithoutAColourShowsWhatLiesBehindTheTab) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  EXPECT_FALSE(tab->bIsTransparent());
  EXPECT_EQ(PageDrawnOverMarker(tab), nColourToRgb(tab->nBodyColour()));
  tab->SetFieldColour(kColourNone);
  EXPECT_TRUE(tab->bIsTransparent());
  EXPECT_EQ(PageDrawnOverMarker(tab), nColourToRgb(window_->nBackgroundColour()) & 0xFFFFFF);
}

// A body frame drawn by state shape (17 to 22) or image (24) is drawn
// again over the open page when the page takes a new rectangle; other
// shapes and pages not shown are left alone.
TEST_F(TabTest, ABodyFrameDrawnByStateOrImageIsDrawnAgainOverTheOpenPageOnANewRect) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  const struct {
    int32_t shape, page;
    bool redrawn;
  } rows[] = {{CFrameStyle::kRaised, 0, false}, {16, 0, false}, {17, 0, true},   {22, 0, true},
              {23, 0, false},                   {24, 0, true},  {24, 1, false}};
  for (const auto& row : rows) {
    auto* pane = static_cast<CTabPane*>(tab->pPaneAt(row.page));
    const ui::Hwnd window = pane->hGetPaneWindow();
    ASSERT_TRUE(window);
    tab->Look().BodyFrame.nShape = row.shape;
    ui::RunUntilIdle();
    ASSERT_FALSE(ui::UpdateRect(window, nullptr, false));
    pane->SetPaneRect(pane->rcPane);
    EXPECT_EQ(ui::UpdateRect(window, nullptr, false), row.redrawn) << row.shape << ", page " << row.page;
  }
}

// A page answers to its name and to its alias in any case, finds its own
// fields (only fields for kinds 0 and 4), and with kind 2 goes on in the
// tab and upwards.
TEST_F(TabTest, APageIsFoundByItsAliasAndFindsItsOwnFieldsByName) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  CPane* first = tab->pPaneAt(0);
  CPane* second = tab->pPaneAt(1);
  first->SetName(u"PAGE_Main");
  ILanguageObject* window = window_;
  const struct {
    ILanguageObject* asked;
    const char16_t* name;
    uint32_t kind;
    ILanguageObject* found;
  } rows[] = {
      {tab, u"alias_s_2", 1, second},          {tab, u"Page_MAIN", 1, first},
      {first, u"ALIAS_S_1", 1, first},         {first, u"page_main", 2, first},
      {first, u"ALIAS_S_1", 0, nullptr},       {first, u"EDT_B", 1, window_->pFindField(u"EDT_B")},
      {first, u"EDT_A", 0, window_->pFindField(u"EDT_A")},
      {first, u"EDT_C", 1, nullptr},           {first, u"EDT_C", 2, window_->pFindField(u"EDT_C")},
      {first, u"WIN_Tabs", 2, window},         {first, u"ALIAS_S_3", 1, nullptr},
      {first, u"", 1, nullptr},
  };
  for (size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(rows[i].asked->pFindByName(rows[i].name, rows[i].kind), rows[i].found) << "row " << i;
  CTypedValue alias;
  alias.SetString(u"Extras");
  second->SetProperty67(&alias);
  EXPECT_EQ(tab->pFindByName(u"EXTRAS", 1), second);
  EXPECT_EQ(tab->pFindByName(u"ALIAS_S_2", 1), nullptr) << "the alias replaced";
  EXPECT_EQ(first->nTypeNameMessage(), 744u) << "a tab page names its kind";
}

// A caption with the image markup names the page's image and keeps the
// caption; an unfinished markup changes nothing; a line feed makes every
// caption of the tab multi-line for good.
TEST_F(TabTest, ACaptionsImageMarkupNamesThePagesImageAndALineFeedMakesEveryCaptionMultiLine) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  CPane* page = tab->pPaneAt(0);
  pagecaption::Check(page, {
                               {u"\x1b" u"BNpage.bmp[]", u"One", u"page.bmp"},
                               {u"\x1b" u"BNother.bmp", u"One", u"page.bmp"},
                               {u"A\x1b" u"Bx[]", u"One", u"page.bmp"},
                               {u"\x1b" u"BN[]", u"One", u""},
                               {u"Plain", u"Plain", u""},
                           });
  EXPECT_FALSE(tab->Look().SelectedTabStyle.bMultiLine || tab->Look().OtherTabStyle.bMultiLine);
  CTypedValue twoLines;
  twoLines.SetString(u"Two\nLines");
  page->SetProperty5(&twoLines);
  EXPECT_EQ(page->Caption, u"Two\nLines");
  EXPECT_TRUE(tab->Look().SelectedTabStyle.bMultiLine && tab->Look().OtherTabStyle.bMultiLine);
  CTypedValue oneLine;
  oneLine.SetString(u"Single");
  page->SetProperty5(&oneLine);
  EXPECT_TRUE(tab->Look().SelectedTabStyle.bMultiLine && tab->Look().OtherTabStyle.bMultiLine) << "for good";
}

// A tab drawn off screen shows its current page with the page's fields as
// the screen does.
TEST_F(TabTest, ATabDrawnOffScreenShowsItsCurrentPageWithItsFields) {
  fixture::TabPartSpec spec = TwoPages();
  spec.panes[0] = PanePart(u"One", {ButtonRecord(u"BTN_IN", 20, 30)});
  uint32_t code = 0;
  Load(fixture::TabPart(spec), &code);
  ASSERT_EQ(code, 0u);
  auto* tab = dynamic_cast<CTab*>(window_->pFindField(u"TAB_X"));
  ASSERT_NE(tab, nullptr);
  ASSERT_TRUE(window_->CreateSystemWindow(false));
  ui::ShowWindow(window_->hWnd(), ui::SW_SHOW);
  ui::RunUntilIdle();
  CField* edit = window_->pFindField(u"BTN_IN");
  ASSERT_TRUE(edit && edit->hWnd());
  ui::Point inside{edit->nWidth - 1, edit->nHeight - 1};
  ui::MapPoints(edit->hWnd(), tab->hWnd(), &inside, 1);
  const uint32_t shown = PixelOf(tab, inside.x, inside.y);
  const ui::Hdc screen = ui::ClientDc(tab->hWnd());
  const ui::Hdc image = platform::gdi::CreateMemoryDc(screen);
  const ui::Hgdi bitmap = platform::gdi::CreateCompatibleBitmap(screen, tab->nWidth, tab->nHeight);
  const ui::Hgdi old = platform::gdi::SelectObject(image, bitmap);
  tab->PaintInto(image, CField::kPaintSelf | CField::kPaintChildren, nullptr);
  const uint32_t drawn = platform::gdi::GetPixel(image, inside.x, inside.y);
  platform::gdi::SelectObject(image, old);
  platform::gdi::DeleteObject(bitmap);
  platform::gdi::DeleteDc(image);
  ui::ReleaseDc(tab->hWnd(), screen);
  EXPECT_NE(shown & 0xFFFFFF, nColourToRgb(tab->nBodyColour())) << "the field's border";
  EXPECT_EQ(drawn & 0xFFFFFF, shown & 0xFFFFFF);
}

// A field of a page that lies on a plane shows only while the window shows
// that plane, like the window's own fields.
TEST_F(TabTest, APagesFieldOnAPlaneFollowsThePlaneTheWindowShows) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  CField* field = window_->pFindField(u"EDT_B");
  ASSERT_NE(field, nullptr);
  field->nPlane = 2;
  window_->ShowPlaneFields(3);
  EXPECT_FALSE(Visible(u"EDT_B"));
  EXPECT_TRUE(Visible(u"EDT_A")) << "a field on no plane stays";
  window_->ShowPlaneFields(2);
  EXPECT_TRUE(Visible(u"EDT_B"));
}

// The window's change of plane reaches the fields of a tab that lies in a
// page of another tab, through the page.
TEST_F(TabTest, AChangeOfPlaneReachesTheFieldsOfATabInAPage) {
  fixture::TabPartSpec inner;
  inner.panes = {PanePart(u"Inner", {EditRecord(u"EDT_N", 10)})};
  fixture::TabPartSpec spec = TwoPages();
  spec.panes[0] =
      PanePart(u"One", {EditRecord(u"EDT_A", 100), TabRecord(fixture::TabPart(inner), true, u"TAB_IN", 150, 90)});
  uint32_t code = 0;
  Load(fixture::TabPart(spec), &code);
  ASSERT_EQ(code, 0u);
  ASSERT_TRUE(window_->CreateSystemWindow(false));
  ui::ShowWindow(window_->hWnd(), ui::SW_SHOW);
  ui::RunUntilIdle();
  CField* field = window_->pFindField(u"EDT_N");
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(Visible(u"EDT_N"));
  field->nPlane = 2;
  window_->ShowPlaneFields(3);
  EXPECT_FALSE(Visible(u"EDT_N"));
  EXPECT_TRUE(Visible(u"EDT_A"));
  window_->ShowPlaneFields(2);
  EXPECT_TRUE(Visible(u"EDT_N"));
}

// A page's image is loaded by its name through the tab; a name that loads
// nothing leaves the page without an image and the tab warns.
TEST_F(TabTest, APagesImageNameLoadsThroughTheTabAndAMissingOneWarns) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  CPane* page = tab->pPaneAt(1);
  CTypedValue name;
  name.SetString(u"no-such-page.bmp");
  tab->nLastWarning = 0;
  page->SetProperty52(&name);
  EXPECT_EQ(page->ImageName, u"no-such-page.bmp");
  EXPECT_EQ(page->pLoadedImage, nullptr);
  EXPECT_EQ(tab->nLastWarning, 10600u);
  TakePendingCode();
  CTypedValue empty;
  empty.SetString(u"");
  tab->nLastWarning = 0;
  page->SetProperty52(&empty);
  EXPECT_EQ(tab->nLastWarning, 0u) << "no name, nothing to load";
}

// Page images load through the real image component. Their picture is a
// strip of four state pictures of 16 x 12: red, green, blue and cyan.
class TabImageTest : public TabTest {
 protected:
  static constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kCyan = 0x00FFFF;
  void SetUp() override {
    images_.Start("kp-tabimg");
    TabTest::SetUp();
    pTheApplication()->SetComponentManager(images_.pManager());
    images_.WriteBmp("states.bmp", 64, 12, [](int32_t x, int32_t) {
      const uint32_t colours[] = {kRed, kGreen, kBlue, kCyan};
      return colours[x / 16];
    });
  }
  void TearDown() override {
    TabTest::TearDown();
    images_.Stop();
  }
  // The first page shows the strip, left of its caption, as four pictures.
  CTab* OpenWithPageImage() {
    CTab* tab = Open();
    if (!tab) return nullptr;
    for (CTextImageStyle* style : {&tab->Look().OtherTabStyle, &tab->Look().SelectedTabStyle}) {
      style->nImagePosition = CTextImageStyle::kImageLeft;
      style->ImageSettings.nCells1 = 4;
    }
    CTypedValue name;
    name.SetString(u"states.bmp");
    tab->pPaneAt(0)->SetProperty52(&name);
    EXPECT_NE(tab->pPaneAt(0)->pLoadedImage, nullptr);
    return tab;
  }
  // Whether the colour shows anywhere in the tab strip.
  bool bStripShows(CTab* tab, uint32_t colour) {
    const auto shot = images_.Shot(window_->hWnd(), tab->hWnd());
    for (int32_t y = 0; y < 40; ++y)
      for (int32_t x = 0; x < 200; ++x)
        if (shot(x, y) == colour) return true;
    return false;
  }
  imagetest::CImageComponentHarness images_;
};

// A tab image that may not stretch gives every tab half its width and the
// strip its height, less the inset on both ends; one that stretches also
// gives the height but only the shortest a tab may be.
TEST_F(TabImageTest, ATabImageGivesTheTabsTheirLengthAndTheStripItsHeight) {
  images_.WriteBmp("tabs.bmp", 120, 30, [](int32_t, int32_t) { return kRed; });
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  const struct {
    int32_t stretch;
    bool exact;
  } rows[] = {{0, true}, {1, false}};
  for (size_t i = 0; i < std::size(rows); ++i) {
    tab->nDescTabHeight = 20;
    tab->Look().bStretch = rows[i].stretch;
    CTypedValue name;
    name.SetString(u"\\tabs.bmp");
    tab->SetProperty52(&name);
    ASSERT_NE(tab->Look().pTabImage, nullptr);
    EXPECT_EQ(tab->nDescTabHeight, 30 - 4) << "row " << i;
    EXPECT_EQ(tab->nStripThickness, 30 - 4) << "row " << i;
    for (int32_t page = 0; page < tab->nPaneCount; ++page) {
      const int32_t width = static_cast<CTabPane*>(tab->pPaneAt(page))->nTabWidth;
      if (rows[i].exact) EXPECT_EQ(width, 60 - 4) << "row " << i << " page " << page;
      else EXPECT_GE(width, 60 - 4 + 2 * (2 - 8)) << "row " << i << " page " << page;
    }
  }
}

// On tabs drawn from the tab image the focus rectangle hugs the selected
// caption's text instead of lying 2 pixels inside the whole tab.
TEST_F(TabImageTest, OnATabImageTheFocusHugsTheSelectedCaption) {
  images_.WriteBmp("tabs.bmp", 160, 30, [](int32_t, int32_t) { return kRed; });
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  CTypedValue name;
  name.SetString(u"\\tabs.bmp");
  tab->SetProperty52(&name);
  ASSERT_TRUE(tab->bUsesTabImage());
  ui::SetFocus(tab->hWnd());
  ASSERT_EQ(ui::GetFocus(), tab->hWnd());
  const auto focused = images_.Shot(window_->hWnd(), tab->hWnd());
  tab->Look().bFocusFlag = 0;
  const auto plain = images_.Shot(window_->hWnd(), tab->hWnd());
  ui::Rect changed{1000, 1000, -1, -1};
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 200; ++x)
      if (focused(x, y) != plain(x, y))
        changed = {std::min(changed.left, x), std::min(changed.top, y), std::max(changed.right, x + 1),
                   std::max(changed.bottom, y + 1)};
  ASSERT_LT(changed.left, changed.right) << "a focus rectangle is drawn";
  const int32_t tabWidth = static_cast<CTabPane*>(tab->pPaneAt(0))->nTabWidth;
  EXPECT_GT(changed.left, 2) << "not the whole tab";
  EXPECT_LT(changed.Width(), tabWidth - 4);
  EXPECT_LT(changed.Height(), tab->nTabHeight());
}

// A body frame of image shape loads its image through the tab when the
// tab's window is made, as the base's frame does.
TEST_F(TabImageTest, AnImageBodyFrameLoadsItsImageWithTheWindow) {
  CTab* tab = Loaded();
  ASSERT_NE(tab, nullptr);
  CFrameStyle& body = tab->Look().BodyFrame;
  body.SetShape(CFrameStyle::kImage);
  body.pszImageName = u"states.bmp";
  ASSERT_TRUE(window_->CreateSystemWindow(false));
  ui::RunUntilIdle();
  ASSERT_NE(body.pImageFrame, nullptr);
  EXPECT_NE(body.pImageFrame->pGetImage(), nullptr);
  EXPECT_EQ(body.bImageMissing, 0u);
}

TEST_F(TabImageTest, TheCaptionBlockHoldsTheTextAndOneStatePictureByTheImagePosition) {
  CTab* tab = OpenWithPageImage();
  ASSERT_NE(tab, nullptr);
  CImageInterface* image = tab->pPaneAt(0)->pLoadedImage;
  ASSERT_NE(image, nullptr);
  CTextImageStyle style;
  style.rcArea = {10, 20, 210, 120};
  style.ImageSettings.nCells1 = 4;
  int32_t w = 0, h = 0;
  CTextPainter(style).CalcTextRect(0, u"Tab", &w, &h, false);
  ASSERT_GT(w, 0);
  const struct {
    int32_t position, minimumWidth, pictures;
    const char16_t* text;
    uint32_t horizontal, vertical;
    ui::Rect block;
  } rows[] = {
      {CTextImageStyle::kImageLeft, 0, 4, u"", 0, 0, {10, 20, 26, 32}},
      {CTextImageStyle::kImageLeft, 0, 1, u"", 0, 0, {10, 20, 74, 32}},
      {CTextImageStyle::kImageRight, 20, 4, u"", 0, 0, {10, 20, 30, 32}},
      {CTextImageStyle::kImageLeft, 0, 4, u"Tab", 0, 0, {10, 20, 26 + w, 20 + std::max(h, 12)}},
      {CTextImageStyle::kImageAbove, 0, 4, u"Tab", 0, 0, {10, 20, 10 + std::max(w, 16), 32 + h}},
      {CTextImageStyle::kImageBelow, 0, 4, u"", 1, 2, {102, 108, 118, 120}},
      {-1, 0, 4, u"Tab", 0, 0, {10, 20, 10, 20}},
      {4, 0, 4, u"Tab", 0, 0, {10, 20, 10, 20}},
  };
  for (const auto& row : rows) {
    style.nImagePosition = row.position, style.nMinImageWidth = row.minimumWidth;
    style.ImageSettings.nCells1 = row.pictures;
    style.SetAlignment(int32_t(row.vertical), int32_t(row.horizontal));
    ui::Rect block{};
    style.MeasureBlock(0, row.text, image, &block);
    EXPECT_EQ(block, row.block) << "position " << row.position << ", " << row.pictures << " pictures";
  }
  ui::Rect block{};
  style.nImagePosition = CTextImageStyle::kImageLeft;
  style.SetAlignment(0, 0);
  style.MeasureBlock(0, u"", nullptr, &block);
  EXPECT_EQ(block, (ui::Rect{10, 20, 10, 20})) << "no image and no text";
}

TEST_F(TabImageTest, ATabShowsThePictureOfItsStateBesideItsCaption) {
  CTab* tab = OpenWithPageImage();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(tab->nCurrentPane, 0);
  EXPECT_TRUE(bStripShows(tab, kCyan)) << "the selected tab is the default one: picture 4";
  EXPECT_FALSE(bStripShows(tab, kRed));
  tab->SelectPane(1, 0);
  EXPECT_TRUE(bStripShows(tab, kRed)) << "another tab: the first picture";
  EXPECT_FALSE(bStripShows(tab, kCyan));
  tab->pPaneAt(0)->nState = CField::kGreyed;
  EXPECT_TRUE(bStripShows(tab, kBlue)) << "a greyed tab: picture 3";
  EXPECT_FALSE(bStripShows(tab, kRed));
  EXPECT_FALSE(bStripShows(tab, kGreen)) << "picture 2 is no state of a caption";
}

TEST_F(TabImageTest, APageImageWidensItsTabByOneStatePicture) {
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  tab->Look().OtherTabStyle.ImageSettings.nCells1 = 4;
  const int32_t plain = tab->nTabWidth(0);
  CTypedValue name;
  name.SetString(u"states.bmp");
  tab->pPaneAt(0)->SetProperty52(&name);
  ASSERT_NE(tab->pPaneAt(0)->pLoadedImage, nullptr);
  EXPECT_EQ(tab->nTabWidth(0), plain + 16);
  tab->Look().OtherTabStyle.ImageSettings.nCells1 = 0;
  EXPECT_EQ(tab->nTabWidth(0), plain + 64) << "no state count counts as one picture";
}

// Tabs drawn from the tab image show its cell of their state (red for the
// selected tab, blue for the others) whichever way the image is drawn; a
// stretched image widens the tabs that are not selected by the inset at
// both ends.
TEST_F(TabImageTest, TabsAreDrawnFromTheCellOfTheirStateInTheTabImage) {
  images_.WriteBmp("two.bmp", 120, 30, [](int32_t x, int32_t) { return x < 60 ? kRed : kBlue; });
  const struct {
    int32_t reference, stretch;
    CTabPainter::TabImageWay way;
  } rows[] = {
      {96, 0, CTabPainter::kPlainImage},
      {192, 0, CTabPainter::kScaledImage},
      {96, 1, CTabPainter::kStretchedImage},
  };
  for (const auto& row : rows) {
    CTab* tab = Open();
    ASSERT_NE(tab, nullptr);
    tab->nTabHeightReference = row.reference;
    tab->Look().bStretch = row.stretch;
    tab->Look().TabImageSettings.nCells1 = 2;
    CTypedValue name;
    name.SetString(u"\\two.bmp");
    tab->SetProperty52(&name);
    ASSERT_TRUE(tab->bUsesTabImage());
    ASSERT_EQ(CTabPainter(tab).nTabImageWay(), row.way) << "reference " << row.reference;
    ui::RunUntilIdle();
    const auto shot = images_.Shot(window_->hWnd(), tab->hWnd());
    const int32_t inset = tab->nStripInset();
    const int32_t first = static_cast<CTabPane*>(tab->pPaneAt(0))->nTabWidth;
    const int32_t second = static_cast<CTabPane*>(tab->pPaneAt(1))->nTabWidth;
    EXPECT_EQ(shot(inset + 3, inset + 3), kRed) << "the selected tab, reference " << row.reference;
    EXPECT_EQ(shot(inset + first + 4, inset + 4), kBlue) << "the other tab, reference " << row.reference;
    EXPECT_EQ(shot(inset + first + second + 1, inset + 4) == kBlue, row.stretch == 1)
        << "widened only when stretched, reference " << row.reference;
    Close();
  }
}

// The way a tab image is drawn: scaled for another resolution when it may
// not stretch, stretched when it may or a caption breaks its line or the
// image is drawn for two lines, plain otherwise.
TEST_F(TabTest, TheTabImageIsDrawnInTheWayItsResolutionAndStretchAsk) {
  CTab* tab = Loaded();
  ASSERT_NE(tab, nullptr);
  const struct {
    int32_t reference, twoLines, lineBreak, stretch;
    CTabPainter::TabImageWay way;
  } rows[] = {
      {96, 0, 0, 0, CTabPainter::kPlainImage},      {120, 0, 0, 0, CTabPainter::kScaledImage},
      {96, 1, 0, 0, CTabPainter::kScaledImage},     {96, 1, 0, 1, CTabPainter::kStretchedImage},
      {96, 0, 1, 0, CTabPainter::kStretchedImage},  {120, 0, 0, 1, CTabPainter::kStretchedImage},
  };
  for (const auto& row : rows) {
    tab->nTabHeightReference = row.reference, tab->bTwoLineImage = row.twoLines, tab->bLineBreak = row.lineBreak;
    tab->Look().bStretch = row.stretch;
    EXPECT_EQ(CTabPainter(tab).nTabImageWay(), row.way)
        << row.reference << " " << row.twoLines << " " << row.lineBreak << " " << row.stretch;
  }
}

// On a high-resolution display a tab image lower than a caption line (plus
// 4) is drawn for two lines: the tab grows in the ratio of 192 to 96. A
// stretching image keeps the described height while a caption breaks its
// line.
TEST_F(TabImageTest, ALowTabImageOnAHighResolutionDisplayTakesTwoLines) {
  images_.WriteBmp("low.bmp", 120, 12, [](int32_t, int32_t) { return kRed; });
  const platform::display::DeviceProfile saved = platform::display::CurrentDeviceProfile();
  const struct {
    int32_t dpi, stretch;
    const char16_t* caption;
    int32_t twoLines, lineBreak, height;
  } rows[] = {
      {96, 0, u"One", 0, 0, 12 - 4},
      {191, 0, u"One", 0, 0, 12 - 4},
      {192, 0, u"One", 1, 0, 2 * (12 - 4)},
      {96, 1, u"One\r\nTwo", 0, 1, 20},
  };
  for (const auto& row : rows) {
    platform::display::DeviceProfile profile = saved;
    profile.dpi = row.dpi;
    platform::display::SetDeviceProfile(profile);
    CTab* tab = Open();
    ASSERT_NE(tab, nullptr);
    tab->nDescTabHeight = 20;
    tab->Look().bStretch = row.stretch;
    tab->pPaneAt(0)->Caption = row.caption;
    CTypedValue name;
    name.SetString(u"\\low.bmp");
    tab->SetProperty52(&name);
    ASSERT_NE(tab->Look().pTabImage, nullptr);
    EXPECT_EQ(tab->bTwoLineImage, row.twoLines) << row.dpi;
    EXPECT_EQ(tab->bLineBreak, row.lineBreak) << row.dpi;
    EXPECT_EQ(tab->nDescTabHeight, row.height) << row.dpi;
    EXPECT_EQ(tab->nStripThickness, row.height) << row.dpi;
    Close();
  }
  platform::display::SetDeviceProfile(saved);
}

// The tab height follows the image at every layout: a caption that loses
// its line break gives a stretching image its own height back.
TEST_F(TabImageTest, ACaptionChangeTakesTheTabHeightFromTheImageAgain) {
  images_.WriteBmp("low.bmp", 120, 12, [](int32_t, int32_t) { return kRed; });
  CTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  tab->nDescTabHeight = 20;
  tab->Look().bStretch = 1;
  tab->pPaneAt(0)->Caption = u"One\r\nTwo";
  CTypedValue name;
  name.SetString(u"\\low.bmp");
  tab->SetProperty52(&name);
  ASSERT_NE(tab->Look().pTabImage, nullptr);
  ASSERT_EQ(tab->bLineBreak, 1);
  ASSERT_EQ(tab->nDescTabHeight, 20);
  CTypedValue caption;
  caption.SetString(u"One");
  tab->pPaneAt(0)->SetProperty5(&caption);
  EXPECT_EQ(tab->bLineBreak, 0);
  EXPECT_EQ(tab->nDescTabHeight, 12 - 4);
  EXPECT_EQ(tab->nStripThickness, 12 - 4);
  Close();
}
