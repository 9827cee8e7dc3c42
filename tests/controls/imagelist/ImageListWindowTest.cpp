// The image list box on the road of a window: read from a window's field
// list, opened in a headless window and, with grid mode off, painted as
// the list box paints the same rows (the list box's golden picture).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>
#include <string>

#include <map>

#include "common/binarystream/BinaryStream.h"
#include "controls/windows/events/EventCode.h"
#include "controls/lists/imagelist/ImageListBox27.h"
#include "controls/objectmodel/tooltip/ToolTipPopup.h"
#include "platform/display/Backend.h"
#include "controls/lists/imagelist/ImageListCompanions.h"
#include "platform/Clock.h"
#include "platform/display/Png.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"
#include "tools/fixturekit/ListBoxDescriptionWriter.h"
#include "tools/fixturekit/WindowDescriptionWriter.h"

namespace {

using namespace testkinds;
namespace ui = platform::ui;
namespace gdi = platform::gdi;

constexpr char16_t kRows[] =
    u"Fruits\tQuantity\tPrice\r\nApples\t\x04" u"12\t\x04" u"3.50\r\nPears\t\x04" u"7\t\x04" u"1.20\r\nNo columns here\r\n"
    u"Plums\t\x04" u"140\t\x04" u"0.99";

// A field record of kind 27: the list box's part with its initial rows,
// then the image list's own part with grid mode as given.
fixture::Bytes ImageListRecord(int32_t gridMode) {
  fixture::ListBoxPartSpec list;
  list.initialRows = kRows;
  fixture::Bytes part = fixture::ListBoxPart(list);
  IFieldWindowPart* made = nullptr;
  nCreateObjectOfType(CImageListBox27::kControlType, &made);
  auto* images = static_cast<CImageListBox27*>(pFieldOfInterface(made));
  images->gridMode = gridMode;
  CBinaryStream own;
  images->bWriteImagePart(own);
  images->nReleaseReference();
  part.insert(part.end(), own.pData(), own.pData() + own.nSize());
  fixture::FieldRecordSpec record;
  record.kind = CImageListBox27::kControlType;
  record.base.name = u"IMAGES";
  record.base.x = 10, record.base.y = 10, record.base.width = 120, record.base.height = 100;
  record.kindPart = part;
  return fixture::FieldRecord(record);
}

class ImageListWindow : public KindsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    KindsTest::SetUp();
    window_ = Make<CTestWindow>(kWindowKind);
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 200}));
  }
  void TearDown() override {
    window_->ClearFields();
    window_->nReleaseReference();
    KindsTest::TearDown();
  }
  CImageListBox27* Load(const fixture::Bytes& record) {
    fixture::FieldListSpec list;
    list.entries.push_back({record, {}, {}});
    const fixture::Bytes bytes = fixture::FieldList(list);
    CBinaryStream in;
    in.WriteBytes(bytes.data(), uint32_t(bytes.size()));
    in.bSetPosition(0);
    window_->ReadFieldList(in);
    return dynamic_cast<CImageListBox27*>(window_->pFindField(u"IMAGES"));
  }
  std::shared_ptr<gdi::Surface> Picture(CField* field) {
    ui::Point origin{0, 0};
    ui::ClientToScreen(field->hWnd(), &origin);
    std::shared_ptr<gdi::Surface> screen = platform::display::ScreenCopy();
    auto picture = std::make_shared<gdi::Surface>(field->nClientWidth, field->nClientHeight, 32, false);
    for (int32_t y = 0; y < picture->Height(); ++y)
      for (int32_t x = 0; x < picture->Width(); ++x) picture->Write(x, y, screen->Read(origin.x + x, origin.y + y));
    return picture;
  }
  CTestWindow* window_ = nullptr;
};

TEST_F(ImageListWindow, WithGridModeOffItPaintsAsTheListBox) {
  CImageListBox27* list = Load(ImageListRecord(0));
  ASSERT_NE(list, nullptr) << "kind 27 is read from the field list";
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(list->gridMode, 0);
  ASSERT_TRUE(list->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  ASSERT_EQ(list->nGetRowCount(), 5);
  ui::SetFocus(list->hWnd());
  list->SetCurrentAndSelect(2);
  ui::RedrawWindow(window_->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
  ui::RunUntilIdle();
  std::shared_ptr<gdi::Surface> picture = Picture(list);
  // The list box's rows; the image list does not measure their width, so
  // no horizontal bar takes the bottom of the field.
  const std::string golden = std::string(KP_SOURCE_DIR) + "/tests/controls/imagelist/goldens/rows-without-grid.png";
  std::shared_ptr<gdi::Surface> expected = platform::display::ReadPng(golden);
  ASSERT_NE(expected, nullptr);
  ASSERT_EQ(expected->Width(), picture->Width());
  ASSERT_EQ(expected->Height(), picture->Height());
  int32_t differing = 0;
  for (int32_t y = 0; y < picture->Height(); ++y)
    for (int32_t x = 0; x < picture->Width(); ++x) differing += picture->Read(x, y) != expected->Read(x, y);
  if (differing) platform::display::WritePng(*picture, "/tmp/kp-imagelist-rows.png");
  EXPECT_EQ(differing, 0);

  // The keys move the current row as in the list box.
  ui::SendMessage(list->hWnd(), ui::WM_KEYDOWN, ui::VK_DOWN, 0);
  ui::RunUntilIdle();
  EXPECT_EQ(list->nCaretRow(), 3);
}

// Counts the row events per row; may change the row inside its event.
class CRowEvents final : public IEventObserver {
 public:
  explicit CRowEvents(CImageListBox27* list) : list_(list) {}
  void OnEvent(uint32_t event) noexcept override {
    if (event != CImageListBox27::kRowEvent) return;
    EXPECT_TRUE(list_->bRowEventRunning());
    const int32_t row = list_->nRowEventRow();
    ++runs[row];
    const std::u16string caption = u"changed";
    if (row == changeInside) list_->ModifyRow(row, &caption, nullptr);
  }
  std::map<int32_t, int32_t> runs;
  int32_t changeInside = -1;

 private:
  CImageListBox27* list_;
};

TEST_F(ImageListWindow, RowsHaveTheirRowEventRunBeforeTheyAreShown) {
  CImageListBox27* list = Make<CImageListBox27>(CImageListBox27::kControlType);
  list->nDescX = 10, list->nDescY = 10, list->nDescWidth = 120, list->nDescHeight = 100;
  list->gridMode = 0;
  window_->AddField(list);
  CRowEvents events(list);
  list->pEventObserver = &events;
  for (int i = 0; i < 30; ++i) list->nAddRowText(u"Row " + std::u16string(1, char16_t(u'A' + i)));
  EXPECT_TRUE(events.runs.empty()) << "no window, no event: every row waits";
  ASSERT_TRUE(list->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  const int32_t shown = list->nVisibleRows();
  ASSERT_EQ(shown, 7) << "six rows and part of a seventh";
  std::map<int32_t, int32_t> expected;
  for (int32_t row = 0; row < shown; ++row) expected[row] = 1;
  EXPECT_EQ(events.runs, expected) << "the painted rows, once each";
  ui::RedrawWindow(list->hWnd(), nullptr, 0, ui::RDW_INVALIDATE);
  ui::RunUntilIdle();
  EXPECT_EQ(events.runs, expected) << "a row runs its event once";

  list->nSetFirstVisibleRow(20);
  ui::RunUntilIdle();
  for (int32_t row = 20; row < 20 + shown; ++row) expected[row] = 1;
  EXPECT_EQ(events.runs, expected);

  // A shown row runs its event at once when it changes, another waits.
  const std::u16string caption = u"new";
  list->ModifyRow(21, &caption, nullptr);
  EXPECT_GE(events.runs[21], 2);
  const int32_t before = events.runs[3];
  list->ModifyRow(3, &caption, nullptr);
  EXPECT_EQ(events.runs[3], before);
  // A change made inside the event runs no other.
  events.changeInside = 22;
  const int32_t inside = events.runs[22];
  list->ModifyRow(22, &caption, nullptr);
  EXPECT_EQ(events.runs[22], inside + 1);
  EXPECT_EQ(*list->pszGetRowText(22), u"changed");
  list->nSetFirstVisibleRow(0);
  ui::RunUntilIdle();
  EXPECT_EQ(events.runs[3], before + 1) << "the waiting row runs it when shown";
  EXPECT_FALSE(list->bRowEventRunning());
  list->pEventObserver = nullptr;
  list->nReleaseReference();
}

// A grid of cells 40 x 44 in a field 120 x 100: three columns, two beside
// the vertical bar.
CImageListBox27* GridList(CImageListBox27* list) {
  list->nDescX = 10, list->nDescY = 10, list->nDescWidth = 120, list->nDescHeight = 100;
  list->imageWidth = 30, list->imageHeight = 10, list->sideSpace = 0, list->verticalSpacing = 16;
  list->cellMargin = 5;
  list->ComputeCellLayout();
  for (int i = 0; i < 20; ++i) list->nAddRowText(std::u16string(1, char16_t(u'A' + i)));
  return list;
}

TEST_F(ImageListWindow, InGridModeItPaintsCellsAndTheKeysMoveThroughThem) {
  CImageListBox27* list = GridList(Make<CImageListBox27>(CImageListBox27::kControlType));
  window_->AddField(list);
  ASSERT_TRUE(list->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  EXPECT_TRUE(ui::WindowWord(list->hWnd(), ui::GWL_STYLE) & ui::WS_VSCROLL) << "twenty cells do not fit";
  ASSERT_EQ(list->nItemsPerLine(), 2) << "the bar's width leaves two columns";
  ui::SetFocus(list->hWnd());
  list->SetCurrentAndSelect(3);
  ui::RedrawWindow(window_->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
  ui::RunUntilIdle();
  std::shared_ptr<gdi::Surface> picture = Picture(list);
  const std::string golden = std::string(KP_SOURCE_DIR) + "/tests/controls/imagelist/goldens/grid-cells.png";
  std::shared_ptr<gdi::Surface> expected = platform::display::ReadPng(golden);
  if (!expected) platform::display::WritePng(*picture, "/tmp/kp-imagelist-grid.png");
  ASSERT_NE(expected, nullptr);
  ASSERT_EQ(expected->Width(), picture->Width());
  ASSERT_EQ(expected->Height(), picture->Height());
  int32_t differing = 0;
  for (int32_t y = 0; y < picture->Height(); ++y)
    for (int32_t x = 0; x < picture->Width(); ++x) differing += picture->Read(x, y) != expected->Read(x, y);
  if (differing) platform::display::WritePng(*picture, "/tmp/kp-imagelist-grid.png");
  EXPECT_EQ(differing, 0);

  // The keys move by cells and lines; the scroll bar scrolls by lines.
  struct Step {
    uint32_t key;
    int32_t current;
  };
  for (const Step& step : {Step{ui::VK_DOWN, 5}, Step{ui::VK_LEFT, 4}, Step{ui::VK_UP, 2}, Step{ui::VK_END, 19},
                           Step{ui::VK_HOME, 0}, Step{ui::VK_RIGHT, 1}}) {
    ui::SendMessage(list->hWnd(), ui::WM_KEYDOWN, step.key, 0);
    ui::RunUntilIdle();
    EXPECT_EQ(list->nCaretRow(), step.current) << step.key;
    EXPECT_EQ(list->nSelectedRow(), step.current) << step.key;
  }
  ui::SendMessage(list->hWnd(), ui::WM_KEYDOWN, ui::VK_END, 0);
  EXPECT_TRUE(list->bIsItemFullyShown(19)) << "the last cell is brought into view";
  EXPECT_GT(list->nFirstItem(), 0);
  ui::SendMessage(list->hWnd(), ui::WM_VSCROLL, 6, 0);
  EXPECT_EQ(list->nFirstItem(), 0) << "the bar's top";
  ui::SendMessage(list->hWnd(), ui::WM_VSCROLL, 1, 0);
  EXPECT_EQ(list->nFirstItem(), 2) << "a line down";
  EXPECT_EQ(ui::ScrollPosition(list->hWnd(), ui::SB_VERT), list->nCellHeight());

  // A press on a cell selects it.
  const ui::Rect cell = list->MovedByOffsets(list->GetItemRect(5));
  const int32_t at = ((cell.top + 3) << 16) | (cell.left + 3);
  ui::SendMessage(list->hWnd(), ui::WM_LBUTTONDOWN, 1, at);
  ui::SendMessage(list->hWnd(), ui::WM_LBUTTONUP, 0, at);
  ui::RunUntilIdle();
  EXPECT_EQ(list->nCaretRow(), 5);
  EXPECT_EQ(list->nSelectedRow(), 5);

  // Grid mode off: the list box's geometry is back, with the list box's
  // own bar for its twenty rows.
  CTypedValue off;
  off.SetInt32(0);
  list->SetProperty108(&off);
  ui::RunUntilIdle();
  EXPECT_TRUE(ui::WindowWord(list->hWnd(), ui::GWL_STYLE) & ui::WS_VSCROLL);
  EXPECT_TRUE(list->bNeedsVerticalScrollBarField());
  EXPECT_EQ(list->nRowFromPoint(5, list->nGetRowHeight() * 2 + 1), 2);
  list->nReleaseReference();
}

// A row's own background colour fills its cell unless the row is selected.
TEST_F(ImageListWindow, InGridModeARowsOwnColourFillsItsCell) {
  CImageListBox27* list = GridList(Make<CImageListBox27>(CImageListBox27::kControlType));
  window_->AddField(list);
  ASSERT_TRUE(list->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  constexpr int32_t kGreen = 0x00FF00;
  list->SetRowColour(1, kGreen, false);
  const ui::Rect cell = list->MovedByOffsets(list->GetItemRect(1)), other = list->MovedByOffsets(list->GetItemRect(2));
  const auto pixel = [&](const ui::Rect& at) {
    ui::RedrawWindow(window_->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
    ui::RunUntilIdle();
    return Picture(list)->Read(at.left + 1, at.top + 1) & 0xFFFFFF;
  };
  EXPECT_EQ(pixel(cell), uint32_t(kGreen));
  EXPECT_NE(pixel(other), uint32_t(kGreen)) << "the next row keeps the list's background";
  list->SetCurrentAndSelect(1);
  EXPECT_NE(pixel(cell), uint32_t(kGreen)) << "a selected row shows the selection's colour";
  list->nReleaseReference();
}

// A row the program makes current is brought into the grid's view.
TEST_F(ImageListWindow, InGridModeARowMadeCurrentByTheProgramIsShown) {
  CImageListBox27* list = GridList(Make<CImageListBox27>(CImageListBox27::kControlType));
  window_->AddField(list);
  ASSERT_TRUE(list->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  ASSERT_FALSE(list->bIsItemFullyShown(19));
  list->SetCurrentAndSelect(19);
  EXPECT_TRUE(list->bIsItemFullyShown(19));
  EXPECT_GT(list->nFirstItem(), 0);
  list->SetCurrentAndSelect(0);
  EXPECT_EQ(list->nFirstItem(), 0);
  EXPECT_EQ(list->nLineOffset(), 0);
  list->nReleaseReference();
}

// A tooltip shown over the grid does not stay over the cells that scroll
// away under it.
TEST_F(ImageListWindow, ScrollingTheGridHidesAShownTooltip) {
  CImageListBox27* list = GridList(Make<CImageListBox27>(CImageListBox27::kControlType));
  window_->AddField(list);
  ASSERT_TRUE(list->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  list->SetToolTipDesc(u"Pictures");
  ui::RunUntilIdle();
  CToolTipPopup* popup = window_->pToolTipPopup;
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->hWnd());
  ui::ShowWindow(popup->hWnd(), ui::SW_SHOWNA);
  ASSERT_TRUE(ui::IsWindowVisible(popup->hWnd()));
  ui::SendMessage(list->hWnd(), ui::WM_VSCROLL, 1, 0);
  EXPECT_EQ(list->nFirstItem(), 2) << "a line down";
  EXPECT_FALSE(ui::IsWindowVisible(popup->hWnd()));
  // To the end, and back to the top: scrolls that take no step of lines.
  for (const uint32_t code : {7u, 6u}) {
    ui::ShowWindow(popup->hWnd(), ui::SW_SHOWNA);
    ui::SendMessage(list->hWnd(), ui::WM_VSCROLL, code, 0);
    EXPECT_FALSE(ui::IsWindowVisible(popup->hWnd())) << code;
  }
  list->nReleaseReference();
}

// Over the grid the hot item follows the stylus and holds it for the
// list's window; a move while the window holds it lets it go.
TEST_F(ImageListWindow, InGridModeTheHotItemFollowsTheStylus) {
  CImageListBox27* list = GridList(Make<CImageListBox27>(CImageListBox27::kControlType));
  window_->AddField(list);
  ASSERT_TRUE(list->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  list->SetCurrentAndSelect(0);
  list->SetRowFlags(6, CListBox::kRowLocked);
  const auto move = [&](int32_t item) {
    const ui::Rect cell = list->MovedByOffsets(list->GetItemRect(item));
    ui::SendMessage(list->hWnd(), ui::WM_MOUSEMOVE, 0, ((cell.top + 3) << 16) | (cell.left + 3));
  };
  struct Step {
    int32_t item, hot;
    bool held;
  };
  for (const Step& step : {Step{2, 2, true}, Step{3, -1, false}, Step{3, 3, true}, Step{3, -1, false},
                           Step{0, 0, false}, Step{6, -1, false}, Step{1, 1, true}}) {
    SCOPED_TRACE(step.item);
    move(step.item);
    EXPECT_EQ(list->nHotRow(), step.hot);
    EXPECT_EQ(ui::GetCapture() == list->hWnd(), step.held);
  }
  ui::ReleaseCapture();
  ui::SendMessage(list->hWnd(), ui::WM_MOUSEMOVE, 0, (2 << 16) | 118);
  EXPECT_EQ(list->nHotRow(), -1) << "beside the cells";
  EXPECT_NE(ui::GetCapture(), list->hWnd());
  list->nReleaseReference();
}


// Drags on a live grid, with a clock the test moves.
class ImageListDrag : public ImageListWindow {
 protected:
  CImageListBox27* Open(int32_t width, bool multiple) {
    CImageListBox27* list = GridList(Make<CImageListBox27>(CImageListBox27::kControlType));
    list->nDescWidth = width;
    list->multipleSelection = multiple ? 1 : 0;
    window_->AddField(list);
    EXPECT_TRUE(list->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    ui::RunUntilIdle();
    ui::SetFocus(list->hWnd());
    ui::RunUntilIdle();
    list_ = list;
    return list;
  }
  ui::Point Screen(int32_t x, int32_t y) {
    ui::Point point{x, y};
    ui::ClientToScreen(list_->hWnd(), &point);
    return point;
  }
  ui::Point Cell(int32_t item) {
    const ui::Rect cell = list_->MovedByOffsets(list_->GetItemRect(item));
    return {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
  }
  // A press is followed by a move before the queue runs, so that no hold
  // is seen.
  void Pointer(ui::PointerAction action, ui::Point at) {
    ui::InjectPointer(action, Screen(at.x, at.y));
    if (action != ui::PointerAction::kDown) ui::RunUntilIdle();
  }
  CListBoxHandler* Handler() { return static_cast<CListBoxHandler*>(list_->pHandler()); }
  std::vector<int32_t> Selected() {
    std::vector<int32_t> rows = list_->SelectedRows();
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  platform::TestClock clock{0x01D0000000000000ull, 0};
  platform::ScopedClock scoped{clock};
  CImageListBox27* list_ = nullptr;
};

// A single selection follows the held stylus from cell to cell; beyond the
// grid's bottom or top the grid scrolls a line per tick, the farther the
// faster, and the cell at the stylus's place in the incoming line is
// selected.
TEST_F(ImageListDrag, AHeldStylusSelectsCellsAndScrollsBeyondTheGrid) {
  Open(120, false);
  ASSERT_EQ(list_->nItemsPerLine(), 2);
  Pointer(ui::PointerAction::kDown, Cell(1));
  Pointer(ui::PointerAction::kMove, Cell(3));
  EXPECT_EQ(list_->nSelectedRow(), 3) << "the held press follows the stylus";
  EXPECT_EQ(list_->nCaretRow(), 3);
  EXPECT_EQ(ui::GetCapture(), list_->hWnd());
  const int32_t x = Cell(1).x, extent = list_->nClientExtent();
  struct Case {
    int32_t beyond;
    uint32_t period;
  };
  for (const Case& c : {Case{40, 50}, Case{5, 200}, Case{4000, 1}}) {
    Pointer(ui::PointerAction::kMove, {x, extent + c.beyond});
    EXPECT_TRUE(Handler()->bAutoScrolling()) << c.beyond;
    EXPECT_EQ(Handler()->nAutoScrollInterval(), c.period) << c.beyond;
  }
  Pointer(ui::PointerAction::kMove, {x, extent + 40});
  ui::AdvanceClock(clock, 50);
  ui::RunUntilIdle();
  EXPECT_EQ(list_->nFirstItem(), 2) << "a line per tick";
  const int32_t incoming = list_->nCaretRow();
  EXPECT_EQ(incoming % 2, 1) << "the stylus's place in its line";
  EXPECT_TRUE(list_->bIsItemShown(incoming)) << incoming << " shown " << list_->nShownCount();
  EXPECT_FALSE(list_->bIsItemShown(incoming + 2)) << "in the last shown line";
  EXPECT_EQ(list_->nSelectedRow(), incoming);

  Pointer(ui::PointerAction::kMove, {x, -20});
  EXPECT_TRUE(Handler()->bScrollingUp());
  EXPECT_EQ(Handler()->nAutoScrollInterval(), 100u);
  ui::AdvanceClock(clock, 100);
  ui::RunUntilIdle();
  EXPECT_EQ(list_->nFirstItem(), 0);
  EXPECT_EQ(list_->nCaretRow(), 1) << "the first line's cell at the stylus's place";
  EXPECT_EQ(list_->nSelectedRow(), 1);
  Pointer(ui::PointerAction::kMove, {x, -20});
  EXPECT_FALSE(Handler()->bAutoScrolling()) << "the grid shows its top already";
  Pointer(ui::PointerAction::kUp, {x, -20});
  EXPECT_NE(ui::GetCapture(), list_->hWnd());
  list_->nReleaseReference();
}

// A multiple selection's drag selects the frame's cells: by default the
// block between the press's and the stylus's columns, with Shift every
// cell from the frame's first to its last; locked rows stay out.
TEST_F(ImageListDrag, AFrameDragSelectsABlockOrWithShiftARange) {
  Open(170, true);
  ASSERT_EQ(list_->nItemsPerLine(), 3);
  list_->SetRowFlags(4, CListBox::kRowLocked);
  Pointer(ui::PointerAction::kDown, Cell(1));
  Pointer(ui::PointerAction::kMove, Cell(5));
  EXPECT_EQ(Selected(), (std::vector<int32_t>{1, 2, 5})) << "the block of columns 1 and 2";
  EXPECT_EQ(list_->nFrameFirst(), 1);
  EXPECT_EQ(list_->nFrameLast(), 5);
  ui::InjectKey(ui::VK_SHIFT, true, 0);
  ui::RunUntilIdle();
  EXPECT_EQ(Selected(), (std::vector<int32_t>{1, 2, 3, 5})) << "Shift makes the frame a range";
  Pointer(ui::PointerAction::kMove, Cell(3));
  EXPECT_EQ(Selected(), (std::vector<int32_t>{0, 1, 2, 3})) << "the frame from column 0 to 1 over two lines";
  ui::InjectKey(ui::VK_SHIFT, false, 0);
  Pointer(ui::PointerAction::kMove, Cell(3));
  EXPECT_EQ(Selected(), (std::vector<int32_t>{0, 1, 3})) << "Shift released: the same frame as a block";
  Pointer(ui::PointerAction::kUp, Cell(3));

  // A press with Ctrl toggles a cell and starts no frame.
  ui::InjectKey(ui::VK_CONTROL, true, 0);
  Pointer(ui::PointerAction::kDown, Cell(5));
  Pointer(ui::PointerAction::kMove, Cell(3));
  ui::InjectKey(ui::VK_CONTROL, false, 0);
  Pointer(ui::PointerAction::kUp, Cell(3));
  EXPECT_EQ(Selected(), (std::vector<int32_t>{0, 1, 3, 5}));
  EXPECT_EQ(list_->nCaretRow(), 5);
  list_->nReleaseReference();
}

// In a multiple selection the keys move the selection with the current
// cell; Shift extends it from the first selected cell.
TEST_F(ImageListDrag, KeysMoveTheSelectionOfAMultipleSelection) {
  Open(170, true);
  list_->SetCurrentAndSelect(1);
  ui::Key(ui::VK_DOWN);
  ui::RunUntilIdle();
  EXPECT_EQ(list_->nCaretRow(), 4);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{4}));
  ui::InjectKey(ui::VK_SHIFT, true, 0);
  ui::Key(ui::VK_RIGHT);
  ui::InjectKey(ui::VK_SHIFT, false, 0);
  ui::RunUntilIdle();
  EXPECT_EQ(list_->nCaretRow(), 5);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{4, 5}));
  list_->nReleaseReference();
}

}  // namespace
