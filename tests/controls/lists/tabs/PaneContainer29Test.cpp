// The stacked-header container read from a window's description with three
// pages: the headers up to the open page stack at the top and the others
// at the bottom, a tap on a header or its value opens that page and shows
// only its fields, Ctrl+Down opens the next, and damaged parts are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "controls/appearance/tabs/StackedHeaderAppearance.h"
#include "controls/lists/tabs/ContainerPane63.h"
#include "controls/lists/tabs/PaneContainer29.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/objectmodel/windows/LiveRegistry.h"
#include "controls/lists/companions/FieldHandler.h"
#include "controls/lists/tabs/PaneWindow.h"
#include "controls/standard/edit/Edit.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/functions/FieldClones.h"
#include "controls/windows/window/Window.h"
#include "platform/Clock.h"
#include "platform/display/Backend.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"
#include "tests/controls/lists/ReadWindow.h"
#include "tests/controls/lists/tabs/PageCaptionCheck.h"
#include "tests/controls/remembered/MapStore.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"
#include "tools/fixturekit/TabDescriptionWriter.h"
#include "tools/fixturekit/WindowDescriptionWriter.h"

namespace {

using testkinds::TakePendingCode;
namespace ui = platform::ui;

// Height in pixels the tests expect of a page's header, and the container's size. Load writes
// kWidth and kHeight into the container's record; kHeader is written nowhere here, so it has to
// agree with the header height that a default PaneContainerSpec describes.
constexpr int32_t kHeader = 26, kWidth = 200, kHeight = 180;

// Where a field lies on its page, counted from the page's own corner and not the window's. The
// content sizes and click points expected further down are worked out from these defaults: an edit
// from 10 to 110 across and 10 to 30 down.
struct Place {
  int32_t x = 10, y = 10, width = 100, height = 20, tabIndex = -1;
};

// Builds the bytes of one edit field. Only the name, anchors, place and tab index vary; setting 9
// is cleared and the mask, limits and hint are emptied, so every edit of these tests behaves
// alike.
fixture::Bytes EditRecord(const std::u16string& name, uint16_t anchors = 0, Place place = {}) {
  constexpr size_t kMandatorySetting = 9;
  fixture::EditPartSpec edit;
  edit.maxLength = 0;
  edit.settings[kMandatorySetting] = 0;
  edit.mask = edit.minimum = edit.maximum = edit.hint = u"";
  fixture::FieldRecordSpec record;
  record.kind = CEdit::kControlType;
  record.base.name = name;
  record.base.x = place.x, record.base.y = place.y, record.base.width = place.width, record.base.height = place.height;
  record.tabIndex = place.tabIndex;
  record.anchorFlags = anchors;
  record.appearance = fixture::DefaultAppearanceRecord(CEdit::kControlType);
  record.kindPart = fixture::EditPart(edit);
  return fixture::FieldRecord(record);
}

// Packs finished field records into a field list and that list into one page part. The fields go
// in the order given, which need not be their tab order.
fixture::Bytes PageOf(const std::u16string& caption, const std::vector<fixture::Bytes>& fields) {
  fixture::FieldListSpec list;
  for (const fixture::Bytes& field : fields) list.entries.push_back({field, {}, {}});
  fixture::ContainerPaneSpec pane;
  pane.caption = caption;
  pane.fieldList = fixture::FieldList(list);
  return fixture::ContainerPanePart(pane);
}

fixture::Bytes Page(const std::u16string& caption, const std::u16string& field) {
  return PageOf(caption, {EditRecord(field)});
}

// The description most tests start from. Each pane is already a finished run of bytes, so a test
// varies one page by replacing its entry in panes and leaves the other two as they are.
fixture::PaneContainerSpec ThreePages() {
  fixture::PaneContainerSpec spec;
  spec.panes = {Page(u"One", u"EDT_A"), Page(u"Two", u"EDT_B"), Page(u"Three", u"EDT_C")};
  return spec;
}

// Three pages, the first with a second field, EDT_FAR, lying below what
// its pane shows.
fixture::PaneContainerSpec ThreePagesTheFirstTallerThanItsPane() {
  // EDT_FAR reaches from 280 to 300 down and from 100 to 200 across, more than a container of 200
  // by 180 can show under its headers, so page 0 has to scroll both ways.
  fixture::PaneContainerSpec spec = ThreePages();
  spec.panes[0] = PageOf(u"One", {EditRecord(u"EDT_A"), EditRecord(u"EDT_FAR", 0, {100, 280, 100, 20})});
  return spec;
}

// Starts a headless display and the controls library for each test and holds the one window the
// test reads. Load turns a container part into a window without showing it; Open goes on to create
// and show it. Tests that must change something between reading and creating call Load and create
// the window themselves.
class PaneContainer29Test : public ::testing::Test {
 protected:
  // The display comes up before the library. The pending code is taken at the end so that nothing
  // raised while starting is counted against the test.
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    ASSERT_EQ(nStartControlsLibrary(reinterpret_cast<void*>(0x7792)), 1);
    TakePendingCode();
  }
  // googletest calls this even when the test stopped at a failed ASSERT, so window_ may still be
  // null. The system window is destroyed while the reference is still held, and the queue is run
  // empty before the library ends, so that no message is left to reach a control after that.
  void TearDown() override {
    if (window_) {
      window_->DestroyOwnWindow();
      window_->nReleaseReference();
    }
    ui::RunUntilIdle();
    TakePendingCode();
    nEndControlsLibrary();
  }
  // The window read from a description whose container has this part; the
  // error its loading raised.
  uint32_t Load(const fixture::Bytes& part) {
    // The container fills 200 by 180 of a window whose client area is 220 by 200. Its anchors come
    // from stackAnchors_, so a test has to set that member before it calls Load.
    fixture::FieldRecordSpec record;
    record.kind = CPaneContainer29::kControlType;
    record.base.name = u"STK_X";
    record.base.x = 0, record.base.y = 0, record.base.width = kWidth, record.base.height = kHeight;
    record.anchorFlags = stackAnchors_;
    record.kindPart = part;
    fixture::FieldListSpec list;
    list.entries.push_back({fixture::FieldRecord(record), {}, {}});
    fixture::WindowSpec spec;
    spec.base.name = u"WIN_Stack";
    spec.base.width = 220, spec.base.height = 200;
    spec.appearance = fixture::WriteImagePairDescRecord({});
    spec.clientWidth = 220, spec.clientHeight = 200;
    spec.mainMenu = fixture::EmptyMenuRecord(u"MENU_Stack", 98);
    spec.fieldList = fixture::FieldList(list);
    // A test may load several times; the earlier window's reference is given up here, or it would
    // be lost when window_ is overwritten. DamagedPartsAreRefused relies on this, and it creates
    // no system window between its loads.
    if (window_) window_->nReleaseReference();
    uint32_t code = 0;
    window_ = readwindow::pReadWindow(spec, &code);
    // Expected for damaged parts too: a refused container still leaves a window, and the refusal
    // is seen in the returned code alone.
    EXPECT_NE(window_, nullptr);
    return code;
  }
  // Uses EXPECT because googletest's ASSERT macros need a function returning void. A failure here
  // therefore does not stop the test, which is why each caller checks the returned pointer with
  // ASSERT_NE before using it.
  CPaneContainer29* Open(const fixture::PaneContainerSpec& pages = ThreePages()) {
    EXPECT_EQ(Load(fixture::PaneContainerPart(pages)), 0u);
    auto* stack = dynamic_cast<CPaneContainer29*>(window_->pFindField(u"STK_X"));
    EXPECT_NE(stack, nullptr);
    EXPECT_TRUE(window_->CreateSystemWindow(false));
    ui::ShowWindow(window_->hWnd(), ui::SW_SHOW);
    ui::RunUntilIdle();
    return stack;
  }
  // False as well for a name the window does not know and for a field without a window, so an
  // EXPECT_FALSE on it does not by itself prove that the field exists.
  bool Visible(const char16_t* name) {
    CField* field = window_->pFindField(name);
    return field && field->hWnd() && ui::IsWindowVisible(field->hWnd());
  }
  // Holds one reference, given up by the next Load or by TearDown. Pointers to the container, its
  // pages and fields are borrowed from it and must not be used after either.
  CWindow* window_ = nullptr;
  uint16_t stackAnchors_ = 0;
};

// Page 0 is open first, so its header is at the top and the other two are at the bottom; opening
// page 2 brings all three to the top. Field visibility is checked on both sides of the change.
TEST_F(PaneContainer29Test, TheHeadersStackAroundTheOpenPage) {
  CPaneContainer29* stack = Open();
  ASSERT_NE(stack, nullptr);
  ASSERT_EQ(stack->nPaneCount, 3);
  EXPECT_EQ(stack->nCurrentPane, 0);
  EXPECT_EQ(stack->nShownPanes, 3);
  // The lower headers are measured from the client area's real height. If it were 180, header 1
  // would lie from 128 to 154, header 2 from 154 to 180, and the open page's body would end at
  // 128.
  const int32_t height = stack->ClientArea().Height();
  const struct {
    int32_t page, top, bottom;
  } rows[] = {{0, 0, kHeader}, {1, height - 2 * kHeader, height - kHeader}, {2, height - kHeader, height}};
  for (const auto& row : rows) {
    EXPECT_EQ(stack->pContainerPaneAt(row.page)->rcHeader.top, row.top) << row.page;
    EXPECT_EQ(stack->pContainerPaneAt(row.page)->rcHeader.bottom, row.bottom) << row.page;
  }
  EXPECT_EQ(stack->pContainerPaneAt(0)->rcBody.bottom, height - 2 * kHeader) << "the open page fills the gap";
  EXPECT_TRUE(Visible(u"EDT_A"));
  EXPECT_FALSE(Visible(u"EDT_B"));
  CTypedValue three;
  // Property 1 counts pages from one while nCurrentPane and pContainerPaneAt count from zero: 3
  // opens page 2.
  three.SetInt32(3);
  window_->Show();
  stack->SetProperty1(&three);
  // Has to be asked before the queue runs, since handling the queue would paint the container
  // anyway and hide a missing immediate redraw.
  EXPECT_FALSE(ui::UpdateRect(stack->hWnd(), nullptr, false)) << "the new headers are drawn at once";
  ui::RunUntilIdle();
  // Headers 0 and 1 take 26 pixels each, so the third starts at 52.
  EXPECT_EQ(stack->pContainerPaneAt(2)->rcHeader.top, 2 * kHeader) << "every header up to the open page is at the top";
  EXPECT_TRUE(Visible(u"EDT_C"));
  EXPECT_FALSE(Visible(u"EDT_A"));
}

// A size proposed to the container's window keeps room for every shown
// header; a width below 0 becomes 0.
TEST_F(PaneContainer29Test, AProposedSizeKeepsRoomForTheShownHeaders) {
  CPaneContainer29* stack = Open();
  ASSERT_NE(stack, nullptr);
  ASSERT_EQ(stack->nShownPanes, 3);
  // Three headers of 26 need 78 pixels. Proposed heights of 77, 78 and 79 try both sides of that
  // limit and give 78, 78 and 79; the last row runs from 40 back to 20, a width of -20 that
  // becomes 0, and its height of 0 becomes 78.
  const struct {
    ui::Rect proposed;
    int32_t width, height;
  } rows[] = {
      {{0, 10, 50, 10 + 3 * kHeader - 1}, 50, 3 * kHeader},
      {{0, 10, 50, 10 + 3 * kHeader}, 50, 3 * kHeader},
      {{0, 10, 50, 10 + 3 * kHeader + 1}, 50, 3 * kHeader + 1},
      {{40, 0, 20, 0}, 0, 3 * kHeader},
  };
  for (const auto& row : rows) {
    ui::Rect rect = row.proposed;
    // The message carries the rectangle's address as a plain number. The address is registered
    // just for the length of the send and taken out again before rect goes out of scope at the end
    // of the round.
    LivePrivateRequests().Add(&rect);
    ui::SendMessage(stack->hWnd(), kMsgAdjustRect, 0, int32_t(uintptr_t(&rect)));
    LivePrivateRequests().Remove(&rect);
    EXPECT_EQ(rect.Width(), row.width) << row.proposed.bottom;
    EXPECT_EQ(rect.Height(), row.height) << row.proposed.bottom;
  }
}

// Goes through all three pages by input alone: a tap opens page 1, Ctrl+Down page 2, and Tab then
// enters that page's field.
TEST_F(PaneContainer29Test, ATapOnAHeaderAndCtrlDownOpenPages) {
  CPaneContainer29* stack = Open();
  ASSERT_NE(stack, nullptr);
  // Taken as a copy, because opening page 1 moves its header from the bottom to the top and a
  // reference would change under the test.
  const ui::Rect second = stack->pContainerPaneAt(1)->rcHeader;
  ui::Point point{second.left + 20, second.top + 5};
  ui::ClientToScreen(stack->hWnd(), &point);
  ui::Tap(point);
  ui::RunUntilIdle();
  EXPECT_EQ(stack->nCurrentPane, 1);
  EXPECT_TRUE(Visible(u"EDT_B"));
  EXPECT_EQ(ui::GetFocus(), window_->pFindField(u"EDT_B")->hWnd()) << "the opened page's first field takes the focus";
  // The tap left the focus in EDT_B. Ctrl+Down is tried on the container itself, so the focus is
  // moved back to it first.
  ui::SetFocus(stack->hWnd());
  ui::InjectKey(ui::VK_CONTROL, true, 0);
  ui::Key(ui::VK_DOWN);
  // Control is let go before Tab is pressed, otherwise the next key would arrive as Ctrl+Tab.
  ui::InjectKey(ui::VK_CONTROL, false, 0);
  ui::RunUntilIdle();
  EXPECT_EQ(stack->nCurrentPane, 2);
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  EXPECT_EQ(ui::GetFocus(), window_->pFindField(u"EDT_C")->hWnd()) << "Tab moves into the open page";
}

// The same point is first held and then tapped. Since the tap opens page 1, the hold was ignored
// for being a hold and not for where it was.
TEST_F(PaneContainer29Test, APressHeldForTheContextMenuOpensNoPage) {
  // The test drives time itself, so the length of the hold does not depend on how fast the machine
  // runs. The clock is put in place before the window is made.
  platform::TestClock clock{0x01D0000000000000ull, 0};
  platform::ScopedClock scoped{clock};
  CPaneContainer29* stack = Open();
  ASSERT_NE(stack, nullptr);
  // Gives the container a context menu by naming the menu that Load writes into the window's
  // description; without one this test would have no menu for the hold to be meant for.
  stack->pszBaseText9 = u"MENU_Stack";
  const ui::Rect second = stack->pContainerPaneAt(1)->rcHeader;
  ui::Point point{second.left + 20, second.top + 5};
  ui::ClientToScreen(stack->hWnd(), &point);
  ui::AdvanceClock(clock, 1000);
  ui::Hold(point, clock);
  ui::RunUntilIdle();
  EXPECT_EQ(stack->nCurrentPane, 0) << "the hold is for the menu";
  ui::AdvanceClock(clock, 1000);
  ui::Tap(point);
  ui::RunUntilIdle();
  EXPECT_EQ(stack->nCurrentPane, 1);
}

// Page parts may grow at their end. A reader has to step over what it does not know by the part's
// own length.
TEST_F(PaneContainer29Test, APagePartLongerThanThisReaderKnowsKeepsTheNextPage) {
  fixture::PaneContainerSpec spec = ThreePages();
  fixture::ContainerPaneSpec longer;
  longer.caption = u"One";
  // Five bytes after everything the reader knows. If it went on from where its knowledge ends,
  // page 1 would be read five bytes too early and its caption would not come out as Two.
  longer.tail = {9, 9, 9, 9, 9};
  spec.panes[0] = fixture::ContainerPanePart(longer);
  ASSERT_EQ(Load(fixture::PaneContainerPart(spec)), 0u);
  auto* stack = dynamic_cast<CPaneContainer29*>(window_->pFindField(u"STK_X"));
  ASSERT_NE(stack, nullptr);
  ASSERT_EQ(stack->nPaneCount, 3);
  EXPECT_EQ(stack->pPaneAt(1)->Caption, u"Two");
}

// A page's caption holding the image markup names the page's image and
// leaves the caption; a plain text becomes the caption.
TEST_F(PaneContainer29Test, APagesCaptionImageMarkupNamesItsImageInstead) {
  CPaneContainer29* stack = Open();
  ASSERT_NE(stack, nullptr);
  // The rows run one after the other on the same page, so each starts from what the row before
  // left. The second lacks the closing brackets and changes neither caption nor image; the third
  // replaces the caption and keeps page.bmp.
  pagecaption::Check(stack->pPaneAt(1), {
                                            {u"\x1b" u"BNpage.bmp[]", u"Two", u"page.bmp"},
                                            {u"\x1b" u"BNother.bmp", u"Two", u"page.bmp"},
                                            {u"Plain", u"Plain", u"page.bmp"},
                                        });
}

// A container growing with its window takes the anchored fields of its
// open page along, window and all.
TEST_F(PaneContainer29Test, AGrowingContainerTakesTheAnchoredFieldsOfItsPageAlong) {
  // Set before Load, which copies it into the container's record. Without these anchors the
  // container would keep its size and the field would have nothing to follow.
  stackAnchors_ = CField::kAnchorGrowWidth | CField::kAnchorGrowHeight;
  fixture::PaneContainerSpec spec = ThreePages();
  fixture::FieldListSpec list;
  list.entries.push_back({EditRecord(u"EDT_W", CField::kAnchorGrowWidth), {}, {}});
  fixture::ContainerPaneSpec pane;
  pane.caption = u"One";
  pane.fieldList = fixture::FieldList(list);
  spec.panes[0] = fixture::ContainerPanePart(pane);
  ASSERT_EQ(Load(fixture::PaneContainerPart(spec)), 0u);
  auto* stack = dynamic_cast<CPaneContainer29*>(window_->pFindField(u"STK_X"));
  ASSERT_NE(stack, nullptr);
  ASSERT_TRUE(window_->CreateSystemWindow(false));
  ui::ShowWindow(window_->hWnd(), ui::SW_SHOW);
  ui::RunUntilIdle();
  ui::Rect outer{};
  ui::WindowRect(window_->hWnd(), &outer);
  // The two flags make the call ignore the position and stacking arguments, so the zeros do not
  // move the window; only its size changes.
  ui::SetWindowPosition(window_->hWnd(), 0, 0, 0, outer.Width() + 40, outer.Height() + 30,
                        ui::SWP_NOMOVE | ui::SWP_NOZORDER);
  ui::RunUntilIdle();
  // The growth is measured on the container and then expected of the field. If the container grows
  // by 40 to 240, the edit goes from 100 to 140, both in its own width and in its system window.
  const int32_t grown = stack->nWidth - kWidth;
  ASSERT_GE(grown, 40);
  CField* field = window_->pFindField(u"EDT_W");
  ASSERT_TRUE(field && field->hWnd());
  EXPECT_EQ(field->nWidth, 100 + grown);
  ui::Rect placed{};
  ui::WindowRect(field->hWnd(), &placed);
  EXPECT_EQ(placed.Width(), 100 + grown) << "its window follows";
}

// A page whose fields reach further than its pane window shows scrolls:
// the content is the fields' extent plus 4, the bars scroll the fields'
// windows, and a page grown to hold them drops its bars and scrolls back.
TEST_F(PaneContainer29Test, APageSmallerThanItsFieldsScrollsThem) {
  CPaneContainer29* stack = Open(ThreePagesTheFirstTallerThanItsPane());
  ASSERT_NE(stack, nullptr);
  CPaneWindow* page = stack->pContainerPaneAt(0)->pPaneWindow;
  ASSERT_TRUE(page && page->hWnd());
  // EDT_FAR sets both sizes: 100 + 100 + 4 = 204 across and 280 + 20 + 4 = 304 down.
  EXPECT_EQ(page->nContentWidth, 204);
  EXPECT_EQ(page->nContentHeight, 304);
  const uint32_t bars = ui::WS_HSCROLL | ui::WS_VSCROLL;
  EXPECT_EQ(ui::WindowWord(page->hWnd(), ui::GWL_STYLE) & bars, bars);
  ui::Rect client{};
  ui::ClientRect(page->hWnd(), &client);
  ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_RANGE | ui::SIF_PAGE, 0, 0, 0, 0, 0};
  ASSERT_TRUE(ui::ScrollInfoOf(page->hWnd(), ui::SB_VERT, &info));
  // A scroll range includes both its ends, so 304 rows of content run from 0 to 303.
  EXPECT_EQ(info.maximum, 303);
  EXPECT_EQ(int32_t(info.page), client.Height());
  EXPECT_EQ(ui::WindowWord(stack->pContainerPaneAt(1)->pPaneWindow->hWnd(), ui::GWL_STYLE) & bars, 0u)
      << "a page whose fields fit has no bars";

  CField* far = window_->pFindField(u"EDT_FAR");
  // Read before any scrolling. Scrolling changes the field's own nY, so this value is needed later
  // to tell that the page has come back to its start.
  const int32_t top = far->nY;
  // A scroll message carries the request in the low half of its number and the thumb position in
  // the high half, hence 50 shifted by 16 bits.
  ui::SendMessage(page->hWnd(), ui::WM_VSCROLL, ui::SB_THUMBPOSITION | (50u << 16), 0);
  ui::Rect placed{};
  ui::WindowRect(far->hWnd(), &placed);
  // WindowRect answers in screen coordinates. Mapping from window 0, the screen, turns the
  // rectangle's two corners into the page's coordinates, where the field's logical place is
  // counted.
  ui::MapPoints(0, page->hWnd(), reinterpret_cast<ui::Point*>(&placed), 2);
  EXPECT_EQ(far->nY, top - 50);
  EXPECT_EQ(placed.top, far->WindowRectOfLogical().top) << "its window follows";
  ui::SendMessage(page->hWnd(), ui::WM_VSCROLL, ui::SB_BOTTOM, 0);
  // The highest position is the range's maximum less the visible part plus one: 303 - height + 1,
  // the same as 304 - height.
  EXPECT_EQ(page->nScrollPosition(ui::SB_VERT), 304 - client.Height()) << "the last page of the content is the limit";
  // The line requests have the same numbers for both bars, so SB_LINEDOWN moves the horizontal one
  // a line to the right. This leaves the page scrolled on both axes before it is enlarged.
  ui::SendMessage(page->hWnd(), ui::WM_HSCROLL, ui::SB_LINEDOWN, 0);
  EXPECT_GT(page->nScrollPosition(ui::SB_HORZ), 0);

  // 260 by 340 is more than the content's 204 by 304, so neither bar is needed. Both offsets must
  // then be undone, or the fields would stay shifted with no bar left to bring them back.
  stack->pContainerPaneAt(0)->SetPaneRect({0, kHeader, 260, kHeader + 340});
  EXPECT_EQ(ui::WindowWord(page->hWnd(), ui::GWL_STYLE) & bars, 0u);
  EXPECT_EQ(far->nY, top) << "without bars the page shows its fields from the start";
  EXPECT_EQ(far->nX, 100);
}

// A copy of a page's field joins the page: it lies on the source as shown
// while the page is scrolled, and scrolls with it.
TEST_F(PaneContainer29Test, ACopyOfAPagesFieldJoinsThePageOnItsSource) {
  CPaneContainer29* stack = Open(ThreePagesTheFirstTallerThanItsPane());
  ASSERT_NE(stack, nullptr);
  CPaneWindow* page = stack->pContainerPaneAt(0)->pPaneWindow;
  // The page is scrolled before copying. At position 0 a copy placed without regard to the
  // scrolling would still land on its source and the mistake would not show.
  ui::SendMessage(page->hWnd(), ui::WM_VSCROLL, ui::SB_THUMBPOSITION | (50u << 16), 0);
  // pCloneField gets field names but no window, so the application's current window is set around
  // each call and cleared again afterwards.
  pTheApplication()->SetCurrentWindow(window_);
  CXError error(nullptr);
  CField* copy = pCloneField(u"EDT_FAR", u"EDT_Copy", kSourcePlace, kSourcePlace, &error);
  pTheApplication()->SetCurrentWindow(nullptr);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->hWnd(), 0u);
  EXPECT_EQ(ui::ParentOf(copy->hWnd()), page->hWnd()) << "on the page";
  CField* far = window_->pFindField(u"EDT_FAR");
  ui::Rect source{}, placed{};
  ui::WindowRect(far->hWnd(), &source);
  ui::WindowRect(copy->hWnd(), &placed);
  EXPECT_EQ(placed.left, source.left);
  EXPECT_EQ(placed.top, source.top);
  // At a place of the page's content, wherever the page is scrolled to.
  pTheApplication()->SetCurrentWindow(window_);
  CField* placedCopy = pCloneField(u"EDT_FAR", u"EDT_Placed", 30, 200, &error);
  pTheApplication()->SetCurrentWindow(nullptr);
  ASSERT_TRUE(placedCopy && placedCopy->hWnd());
  ui::WindowRect(placedCopy->hWnd(), &placed);
  ui::MapPoints(0, page->hWnd(), reinterpret_cast<ui::Point*>(&placed), 2);
  // A window's place on the page plus the scroll position gives its place in the content. With the
  // page scrolled down by 50, the copy asked for at 200 has its window at 150.
  EXPECT_EQ(placed.left + page->nScrollPosition(ui::SB_HORZ), 30);
  EXPECT_EQ(placed.top + page->nScrollPosition(ui::SB_VERT), 200);
  EXPECT_EQ(stack->pContainerPaneAt(0)->pFindField(u"EDT_Copy"), copy);
  EXPECT_EQ(window_->pFindField(u"EDT_Copy"), copy) << "the window knows it by name";
  ui::SendMessage(page->hWnd(), ui::WM_VSCROLL, ui::SB_TOP, 0);
  ui::WindowRect(far->hWnd(), &source);
  ui::WindowRect(copy->hWnd(), &placed);
  EXPECT_EQ(placed.top, source.top) << "it scrolls with the page";

  // Code on another thread: the copy's window is made on the page's thread.
  std::atomic<bool> done{false};
  // Written by the worker before done is set and read here after join, so the two threads do not
  // touch it at the same time.
  CField* other = nullptr;
  pTheApplication()->SetCurrentWindow(window_);
  // The worker makes the copy while this thread keeps running its queue. Joining at once would
  // stop the queue, and the copy's window, which belongs to this thread, might never be made.
  std::thread worker([&] {
    CXError workerError(nullptr);
    other = pCloneField(u"EDT_FAR", u"EDT_Other", kSourcePlace, kSourcePlace, &workerError);
    done = true;
  });
  while (!done) ui::RunUntilIdle();
  worker.join();
  pTheApplication()->SetCurrentWindow(nullptr);
  ASSERT_TRUE(other && other->hWnd());
  EXPECT_EQ(ui::ParentOf(other->hWnd()), page->hWnd());
  EXPECT_EQ(ui::WindowThread(other->hWnd()), ui::WindowThread(page->hWnd()));
}

// A field of type 22 does not count in the page's content size.
TEST_F(PaneContainer29Test, AFieldOfType22LeavesThePagesContentSize) {
  constexpr uint32_t kFixedType = CContainerPane63::kFixedFieldType;
  // Load and not Open, because the extra field has to be on the page before the windows are
  // created and the content is measured.
  ASSERT_EQ(Load(fixture::PaneContainerPart(ThreePages())), 0u);
  auto* stack = dynamic_cast<CPaneContainer29*>(window_->pFindField(u"STK_X"));
  ASSERT_NE(stack, nullptr);
  IFieldWindowPart* made = nullptr;
  // The field is built straight from a test class of that type, without going through a
  // description.
  ASSERT_EQ(nCreateFieldOfKind<testkinds::CTestField<kFixedType>>(&made), 0) << "the factory makes no such kind";
  CField* fixed = pFieldOfInterface(made);
  // Placed at the corner and 500 by 400, far larger than EDT_A: if it counted, the content would
  // come out larger than 500 by 400 instead of the 114 by 34 expected below. Described and current
  // values are set alike.
  fixed->nDescX = fixed->nX = 0, fixed->nDescY = fixed->nY = 0;
  fixed->nDescWidth = fixed->nWidth = 500, fixed->nDescHeight = fixed->nHeight = 400;
  stack->pContainerPaneAt(0)->AddField(fixed);
  // The test gives up its own reference once the page has the field, and does not use fixed again.
  fixed->nReleaseReference();
  ASSERT_TRUE(window_->CreateSystemWindow(false));
  const CPaneWindow* page = stack->pContainerPaneAt(0)->pPaneWindow;
  EXPECT_EQ(page->nContentWidth, 10 + 100 + 4) << "the edit field alone";
  EXPECT_EQ(page->nContentHeight, 10 + 20 + 4);
}

// The field windows of a page stack in the reverse of the tab order: the
// first field in tab order lies at the bottom.
TEST_F(PaneContainer29Test, APagesFieldWindowsStackInReverseTabOrder) {
  fixture::PaneContainerSpec pages = ThreePages();
  // The tab indexes 2, 0 and 1 give the tab order D, E, A, which differs from the order of the
  // records, so stacking by record order would not pass.
  pages.panes[0] = PageOf(u"One", {EditRecord(u"EDT_A", 0, {10, 10, 100, 20, 2}),
                                   EditRecord(u"EDT_D", 0, {10, 40, 100, 20, 0}),
                                   EditRecord(u"EDT_E", 0, {10, 70, 100, 20, 1})});
  CPaneContainer29* stack = Open(pages);
  ASSERT_NE(stack, nullptr);
  std::vector<std::u16string> stacked;
  // GW_CHILD answers the topmost child and GW_HWNDNEXT the one below it, so names are gathered
  // from top to bottom. Children that are none of the three edits are passed over.
  for (ui::Hwnd child = ui::RelatedWindow(stack->pContainerPaneAt(0)->pPaneWindow->hWnd(), ui::GW_CHILD); child;
       child = ui::RelatedWindow(child, ui::GW_HWNDNEXT))
    for (const char16_t* name : {u"EDT_A", u"EDT_D", u"EDT_E"})
      if (window_->pFindField(name)->hWnd() == child) stacked.push_back(name);
  EXPECT_EQ(stacked, (std::vector<std::u16string>{u"EDT_A", u"EDT_E", u"EDT_D"})) << "top to bottom";
}

// Each row changes a whole, loadable part in one way and expects its own error: cut or overcounted
// bytes overrun the record, while a version outside the known range is named as too old or too
// new.
TEST_F(PaneContainer29Test, DamagedPartsAreRefused) {
  const fixture::Bytes whole = fixture::PaneContainerPart(ThreePages());
  fixture::Bytes counted = whole;
  counted[12] = 250;  // the pane count: more pages than bytes
  fixture::PaneContainerSpec old = ThreePages();
  old.version = 599;
  fixture::PaneContainerSpec newer = ThreePages();
  newer.version = 701;
  const struct {
    const char* why;
    fixture::Bytes part;
    uint32_t error;
  } rows[] = {
      {"one byte short", fixture::Bytes(whole.begin(), whole.end() - 1), kErrRecordOverrun},
      {"one field short", fixture::Bytes(whole.begin(), whole.end() - 4), kErrRecordOverrun},
      {"a pane count the bytes cannot hold", counted, kErrRecordOverrun},
      {"version 599", fixture::PaneContainerPart(old), kErrDescriptionTooOld},
      {"version 701", fixture::PaneContainerPart(newer), kErrDescriptionTooNew},
  };
  for (const auto& row : rows) {
    // Names the row in every failure message, including those from the checks inside Load.
    SCOPED_TRACE(row.why);
    EXPECT_EQ(Load(row.part), row.error);
  }
}

}  // namespace

namespace {

// The state each header shows from the header image: only states the image
// has, the open page's and a grayed one's before the one under the stylus.
TEST_F(PaneContainer29Test, EachHeaderShowsTheStateOfItsPageFromTheImage) {
  CPaneContainer29* stack = Open();
  ASSERT_NE(stack, nullptr);
  ASSERT_EQ(stack->nCurrentPane, 0);
  // Gives each header a different condition: 0 is the open page's, 2 a grayed page's, and 1 is set
  // as hot directly, without moving the pointer.
  stack->pPaneAt(2)->nState = CField::kGreyed;
  stack->nHotHeader = 1;
  // States count from one: 1 plain, 2 open, 3 grayed, 4 open with the focus, 5 hot. A state beyond
  // the image's count falls back: with two states the grayed header shows 1, and with four the hot
  // one shows 1 as well.
  const struct {
    int32_t states, index, expected;
  } rows[] = {
      {1, 0, 1}, {1, 1, 1}, {2, 0, 2}, {2, 2, 1}, {3, 2, 3}, {5, 1, 5}, {4, 1, 1}, {5, 0, 2}, {5, 2, 3},
  };
  for (const auto& row : rows) {
    stack->nImageStates = row.states;
    EXPECT_EQ(stack->HeaderState(row.index), row.expected) << row.states << " states, header " << row.index;
  }
  // The rows above ran without the focus, where the open header showed 2 even with five states.
  // The focus brings in state 4, and an image of three states falls back to 2.
  ui::SetFocus(stack->hWnd());
  stack->nImageStates = 4;
  EXPECT_EQ(stack->HeaderState(0), 4) << "the open page's header with the focus";
  stack->nImageStates = 3;
  EXPECT_EQ(stack->HeaderState(0), 2) << "no focused state in three";
}

// The stylus over a closed page's header makes it hot; once the stylus
// leaves the field no header is hot and the field is drawn again.
TEST_F(PaneContainer29Test, AHeaderStaysHotOnlyWhileTheStylusIsOverTheField) {
  CPaneContainer29* stack = Open();
  ASSERT_NE(stack, nullptr);
  const ui::Rect second = stack->pContainerPaneAt(1)->rcHeader;
  ui::Point over{second.left + 20, second.top + 5}, away{-500, -500};
  ui::ClientToScreen(stack->hWnd(), &over);
  ui::InjectPointer(ui::PointerAction::kMove, over);
  ui::RunUntilIdle();
  ASSERT_EQ(stack->nHotHeader, 1);
  ui::InjectPointer(ui::PointerAction::kMove, away);
  ui::RunUntilIdle();
  EXPECT_EQ(stack->nHotHeader, -1);
  // The last hovered header must be forgotten too. If it stayed 1, coming back to header 1 would
  // look like no change.
  EXPECT_EQ(stack->nLastHoveredHeader, -1) << "coming back makes the header hot and drawn again";
  ui::InjectPointer(ui::PointerAction::kMove, over);
  ui::RunUntilIdle();
  EXPECT_EQ(stack->nHotHeader, 1);
  // Nothing may be waiting to be drawn before the leave message, or the check after it would pass
  // without the message having done anything. The queue is not run in between, so the new area is
  // still pending.
  ASSERT_FALSE(ui::UpdateRect(stack->hWnd(), nullptr, false));
  ui::SendMessage(stack->hWnd(), ui::WM_MOUSELEAVE, 0, 0);
  EXPECT_TRUE(ui::UpdateRect(stack->hWnd(), nullptr, false)) << "drawn again without its hot header";
}

// Without a stored value the container's value (34) says that it has
// pages, as the tab's does.
TEST_F(PaneContainer29Test, ItsValueWithoutAStoredOneSaysThatItHasPages) {
  CPaneContainer29* stack = Open();
  ASSERT_NE(stack, nullptr);
  CTypedValue value;
  stack->GetProperty34(&value);
  int32_t number = 0;
  // nGetInt32 answers 0 for success and puts the number in its argument.
  ASSERT_EQ(value.nGetInt32(&number), 0);
  EXPECT_EQ(number, 1);
}

// Naming an image and having one are kept apart: a file that does not load still counts as named,
// but leaves no image and no change to the header height.
TEST_F(PaneContainer29Test, TheHeaderImageIsNamedAndItsStatesAreKeptWithinOneToFive) {
  CPaneContainer29* stack = Open();
  ASSERT_NE(stack, nullptr);
  CTypedValue name;
  name.SetString(u"no-such-headers.bmp");
  stack->SetProperty52(&name);
  EXPECT_EQ(stack->bImageNamed, 1);
  EXPECT_EQ(stack->pHeaderImage, nullptr) << "nothing loads";
  EXPECT_EQ(stack->nHeaderHeight, kHeader) << "the described height stays";
  // Takes any error left by the image that did not load, so that it does not carry over into the
  // next steps.
  TakePendingCode();
  // Numbers outside one to five move to the nearer end: 0 and -4 become 1, 6 becomes 5. The first
  // entry spells out std::pair to give the whole list its type.
  for (const auto& [written, kept] : {std::pair{0, 1}, {1, 1}, {5, 5}, {6, 5}, {-4, 1}}) {
    CTypedValue states;
    states.SetInt32(written);
    stack->SetProperty53(&states);
    EXPECT_EQ(stack->nImageStates, kept) << written;
  }
  CTypedValue empty;
  empty.SetString(u"");
  stack->SetProperty52(&empty);
  EXPECT_EQ(stack->bImageNamed, 0);
}

}  // namespace

namespace {

// A change of page slides the page area over the headers between the two
// pages, in a few frames; without the animation switch, or for the same
// page, nothing slides.
TEST_F(PaneContainer29Test, AChangeOfPageSlidesInAFewFramesUnlessSwitchedOff) {
  CPaneContainer29* stack = Open();
  ASSERT_NE(stack, nullptr);
  auto* first = static_cast<CContainerPane63*>(stack->pPaneAt(0));
  first->ShowPane(false);
  // 20 across and 25 below the top of the open page's body, which lies within EDT_A. It is also
  // the last row of header 1 once that has slid to the top, so the slide must change this pixel.
  ui::Point headerBottom{20, first->rcBody.top + kHeader - 1};
  ui::ClientToScreen(stack->hWnd(), &headerBottom);
  const uint32_t before = platform::display::ScreenCopy()->Read(headerBottom.x, headerBottom.y);
  // The frames are drawn straight to the screen and their number is returned, so the screen can be
  // read at once, without running the queue.
  const int32_t down = stack->nAnimate(0, 2);
  const uint32_t after = platform::display::ScreenCopy()->Read(headerBottom.x, headerBottom.y);
  EXPECT_NE(after, before) << "the open page's field is covered";
  EXPECT_EQ(after & 0xFFFFFF, nColourToRgb(kColourButtonFace)) << "by the sliding headers";
  first->ShowPane(true);
  // With a client height of 180, header 1 would travel from 128 to 26, 102 pixels. Fewer than 30
  // frames for that means steps of more than three pixels on average.
  EXPECT_GT(down, 2);
  EXPECT_LT(down, 30) << "each step is larger than the one before";
  EXPECT_GT(stack->nAnimate(2, 0), 2) << "and upwards";
  EXPECT_EQ(stack->nAnimate(1, 1), 0);
  EXPECT_EQ(stack->nAnimate(0, 7), 0) << "no such page";
  stack->bAnimate = 0;
  EXPECT_EQ(stack->nAnimate(0, 1), 0);
  // Switched on again for a real change of page, to see that the right pane windows are shown and
  // hidden once the slide is over.
  stack->bAnimate = 1;
  CTypedValue three;
  three.SetInt32(3);
  stack->SetProperty1(&three);
  ui::RunUntilIdle();
  EXPECT_EQ(stack->nCurrentPane, 2);
  EXPECT_TRUE(ui::IsWindowVisible(stack->pPaneAt(2)->hGetPaneWindow()));
  EXPECT_FALSE(ui::IsWindowVisible(stack->pPaneAt(0)->hGetPaneWindow()));
}

}  // namespace

namespace {

// The colour word of the screen's pixel.
uint32_t PixelOf(CPaneContainer29* stack, int32_t x, int32_t y) {
  ui::Point point{x, y};
  ui::ClientToScreen(stack->hWnd(), &point);
  const uint32_t pixel = platform::display::ScreenCopy()->Read(point.x, point.y);
  return (pixel & 0xFF) << 16 | (pixel & 0xFF00) | (pixel >> 16 & 0xFF);
}

// The pixels down the header's left side, two pixels in.
std::vector<uint32_t> LeftColumn(CPaneContainer29* stack, const ui::Rect& header) {
  std::vector<uint32_t> column;
  for (int32_t y = header.top + 3; y < header.bottom - 3; ++y) column.push_back(PixelOf(stack, header.left + 2, y));
  return column;
}

// The container's colour (21) is its look's: the open page's body and
// header take it, the other headers a lighter shade of it, and the screen
// shows it at once. The kind is named by its own message.
TEST_F(PaneContainer29Test, ItsColourPaintsTheBodyAndTheHeadersFromItsLook) {
  CPaneContainer29* stack = Open();
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(stack->nTypeNameMessage(), CPaneContainer29::kKindNameMessage);
  // Its three parts differ from one another, so a mix-up of red and blue on the way to the screen
  // would be noticed.
  constexpr uint32_t kColour = 0x603020;
  CTypedValue colour;
  colour.SetInt32(int32_t(kColour));
  stack->SetProperty21(&colour);
  ui::RunUntilIdle();
  CTypedValue read;
  stack->GetProperty21(&read);
  int32_t answered = 0;
  ASSERT_EQ(read.nGetInt32(&answered), 0);
  EXPECT_EQ(uint32_t(answered), kColour);
  // The sample points keep clear of other drawing: three pixels inside a header's corner, and five
  // inside the body's lower right corner, away from the edit near the upper left.
  const ui::Rect open = stack->pContainerPaneAt(0)->rcHeader, closed = stack->pContainerPaneAt(1)->rcHeader;
  const ui::Rect body = stack->pContainerPaneAt(0)->rcContent;
  const struct {
    const char* where;
    int32_t x, y;
    uint32_t expected;
  } rows[] = {
      {"open header", open.left + 3, open.top + 3, kColour},
      {"closed header", closed.left + 3, closed.top + 3, nColourToRgb(nDefaultColourOf(kColour))},
      {"open body", body.right - 5, body.bottom - 5, kColour},
  };
  for (const auto& row : rows) EXPECT_EQ(PixelOf(stack, row.x, row.y), row.expected) << row.where;
}

// With the focus the open page's header is marked two pixels inside; the
// look's focus flag switched off leaves it unmarked.
TEST_F(PaneContainer29Test, TheFocusMarkFollowsTheLooksFocusFlag) {
  CPaneContainer29* stack = Open();
  ASSERT_NE(stack, nullptr);
  const ui::Rect header = stack->pContainerPaneAt(0)->rcHeader;
  ui::SetFocus(stack->hWnd());
  ui::InvalidateRect(stack->hWnd(), nullptr, true);
  ui::RunUntilIdle();
  const std::vector<uint32_t> marked = LeftColumn(stack, header);
  // The flag is written straight into the look, so the test itself marks the container for drawing
  // before it takes the second column.
  stack->Look().bFocusFlag = 0;
  ui::InvalidateRect(stack->hWnd(), nullptr, true);
  ui::RunUntilIdle();
  const std::vector<uint32_t> plain = LeftColumn(stack, header);
  EXPECT_NE(plain, marked);
  // Every pixel equals the first, so no part of the mark is left; merely differing from the marked
  // column would not show that.
  EXPECT_EQ(std::count(plain.begin(), plain.end(), plain.front()), int32_t(plain.size())) << "the header's face";
}

}  // namespace

namespace {

// Keeps the number of each event in the order of arrival, so a test can count how often one was
// raised.
struct EventLog final : IEventObserver {
  void OnEvent(uint32_t event) noexcept override { events.push_back(event); }
  std::vector<uint32_t> events;
};

// As the tab's, the open page is kept between runs and comes back with the
// change event.
TEST_F(PaneContainer29Test, TheOpenPageIsKeptBetweenRunsAndComesBackWithTheChangeEvent) {
  // The store stands in for what outlasts a run of the program; saving and restoring on the same
  // container then plays both runs.
  CMapStore store;
  pTheApplication()->SavedState().SetPersistence(&store);
  CPaneContainer29* stack = Open();
  ASSERT_NE(stack, nullptr);
  stack->nRememberMode = 1;
  EventLog log;
  stack->pEventObserver = &log;
  stack->SelectPane(2, CPaneContainer29::kReasonProgram);
  stack->SaveValue();
  // The page is stored as text and counted from one: page index 2 is kept as 3.
  EXPECT_EQ(store.values[stack->GetStateKey() + u"|Val"], u"3");
  // Moves away from the saved page first, otherwise the restore would have nothing to change.
  stack->SelectPane(0, CPaneContainer29::kReasonProgram);
  EXPECT_TRUE(stack->bRestoreValue());
  EXPECT_EQ(stack->nCurrentPane, 2);
  // The page changed three times while the log was listening, but the two SelectPane calls with
  // kReasonProgram raise no change event. The single one counted comes from the restore.
  EXPECT_EQ(std::count(log.events.begin(), log.events.end(), CPaneContainer29::kEventChange), 1);
  // The log and the store end with this function, while the container and the application live on
  // into TearDown, so both pointers are taken back here.
  stack->pEventObserver = nullptr;
  pTheApplication()->SavedState().SetPersistence(nullptr);
}

}  // namespace
