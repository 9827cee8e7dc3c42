// The image frames of a table's rows on the headless display: the
// selection frame over the selected row (its state image following the
// table's focus and state), the current-row frame over a current row that
// is not selected, the row image behind the other rows, and a frame over
// a cell merged downwards. The images load through the real image
// component (kp200img.so).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "controls/appearance/frames/FrameStyle.h"
#include "controls/appearance/imageframes/ImageFrame.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/table/Table.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"
#include "tests/controls/images/ImageComponentHarness.h"
#include "tests/controls/tables/TableFixture.h"
#include "tests/controls/tables/repeater/RepeaterFixture.h"
#include "tools/fixturekit/ListBoxDescriptionWriter.h"
#include "tools/fixturekit/TableColumnWriter.h"
#include "tools/fixturekit/TableDescriptionWriter.h"
#include "tools/fixturekit/WindowDescriptionWriter.h"

namespace {

using namespace testkinds;
using fixture::Bytes;
using imagetest::kBlue;
using imagetest::kGreen;
using imagetest::kRed;
using imagetest::kWhite;
namespace ui = platform::ui;

// Paints tables and a repeater with solid-coloured frame images and reads single pixels back, so a
// colour tells which frame, and which state of it, was drawn. SetUp starts the image component,
// hands it to the application, writes the bitmaps and then loads a table from a description into
// an open window. Tests attach images through MakeFrameOf, change selection, focus or state, and
// take a shot that At() samples by row. A shot shows one moment, so a new one is needed after each
// change.
constexpr uint32_t kYellow = 0xFFFF00;
// The four state images of the selection frame, 8 pixels each: plain,
// unused, disabled, focused.
constexpr uint32_t kStateColours[4] = {kBlue, 0x00FFFF, kRed, kGreen};

// The cell gets a name of its own made from the column's, so NOM holds NOM_CELL.
fixture::TableColumnEntry StaticColumn(const std::u16string& name, int32_t width) {
  fixture::TableColumnSpec column;
  column.name = name;
  column.title = name;
  column.width = width;
  column.cellRecord = tabletest::StaticCell(name + u"_CELL");
  return {3, name, fixture::TableColumnRecord(column)};
}

// A nine-part frame of the named image whose whole cell is its centre,
// loaded through the table.
void MakeFrameOf(CTable* table, CTableFrame& frame, const std::u16string& name, int32_t states) {
  CFrameStyle* style = frame.pStyle();
  ASSERT_NE(style, nullptr);
  // The shape is made an image before anything else, because the next line already works through
  // pImageFrame. The state count and the name are in place before SetImage loads the file.
  style->SetShape(CFrameStyle::kImage);
  style->pImageFrame->SetSliceSizes(0, 0, 0, 0);
  style->nStateCount = states;
  style->bSetImageState(0);
  style->pszImageName = name;
  style->SetImage(table, nullptr);
  // A failed load stops here with the image's name in the message. The assertion leaves only this
  // function, so the calling test still runs on to its pixel checks.
  ASSERT_EQ(style->bImageMissing, 0u) << std::string(name.begin(), name.end());
}

class RowFrames : public KindsTest {
 protected:
  void SetUp() override {
    // The harness starts before the base class sets up the application, which is then given its
    // component manager; both must be ready before a frame can load its image.
    images_.Start("kp-rowframes");
    KindsTest::SetUp();
    ASSERT_NE(pTheApplication(), nullptr);
    pTheApplication()->SetComponentManager(images_.pManager());
    window_ = Make<CTestWindow>(kWindowKind);
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 240, 200}));
    // Dividing x by 8 picks the band: 0 to 7 blue, 8 to 15 the unused colour, 16 to 23 red, 24 to
    // 31 green. The width of 32 keeps the index within the four colours.
    images_.WriteBmp("states.bmp", 32, 8, [](int32_t x, int32_t) { return kStateColours[x / 8]; });
    images_.WriteBmp("green.bmp", 8, 8, kGreen);
    images_.WriteBmp("yellow.bmp", 8, 8, kYellow);
    table_ = Load();
    ASSERT_NE(table_, nullptr);
    // Reading the description makes the field but not its window, so the window is created here as
    // a child of the open one, and the rows are added after that.
    ASSERT_TRUE(table_->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    ui::RunUntilIdle();
    for (const char16_t* row : {u"Dupont\tParis", u"Martin\tLyon", u"Bernard\tNantes"}) table_->nAddRowFromText(row);
  }
  // Undoes SetUp in reverse: the fields go before the window that holds them, and the image
  // harness stops last, after the base class has torn down.
  void TearDown() override {
    window_->ClearFields();
    window_->nReleaseReference();
    KindsTest::TearDown();
    images_.Stop();
  }
  CTable* Load() {
    fixture::TablePartSpec part;
    part.columns = {StaticColumn(u"NOM", 90), StaticColumn(u"VILLE", 80)};
    fixture::FieldRecordSpec record;
    record.kind = CTable::kControlType;
    record.appearance = fixture::DefaultAppearanceRecord(CTable::kControlType);
    record.base.name = u"TABLE1";
    record.base.x = 10, record.base.y = 10, record.base.width = 200, record.base.height = 100;
    // The kind part is the list box block followed directly by the table block, and the reader
    // expects them in that order.
    record.kindPart = fixture::ListBoxPart({});
    const Bytes table = fixture::TablePart(part);
    record.kindPart.insert(record.kindPart.end(), table.begin(), table.end());
    fixture::FieldListSpec list;
    list.entries.push_back({fixture::FieldRecord(record), {}, {}});
    const Bytes bytes = fixture::FieldList(list);
    CBinaryStream in;
    in.WriteBytes(bytes.data(), uint32_t(bytes.size()));
    // Writing leaves the position at the end of the bytes, so the stream is rewound before the
    // window reads it.
    in.bSetPosition(0);
    EXPECT_TRUE(window_->ReadFieldList(in));
    return dynamic_cast<CTable*>(window_->pFindField(u"TABLE1"));
  }
  void MakeImageFrame(CTableFrame& frame, const std::u16string& name, int32_t states) {
    MakeFrameOf(table_, frame, name, states);
  }
  // Reads the window and table handles at the moment of the call; the returned function takes
  // points relative to the table.
  std::function<uint32_t(int32_t, int32_t)> Shot() { return images_.Shot(window_->hWnd(), table_->hWnd()); }
  // A point of a row's cell clear of its text and grid lines.
  ui::Point InRow(int32_t row, int32_t x) const {
    const ui::Rect line = table_->GetTableRowRect(row);
    return {x, line.top + 1};
  }
  // The tests pass an x of 60 for the first column, which is 90 wide, and 150 for the second,
  // which ends at about 170.
  uint32_t At(const std::function<uint32_t(int32_t, int32_t)>& shot, int32_t row, int32_t x) const {
    const ui::Point point = InRow(row, x);
    return shot(point.x, point.y);
  }

  imagetest::CImageComponentHarness images_;
  CTestWindow* window_ = nullptr;
  // Found in the window's field list and not released here; it is valid only while the window
  // keeps its fields.
  CTable* table_ = nullptr;
};

TEST_F(RowFrames, TheSelectionFrameCoversTheSelectedRowInTheStateOfTheTable) {
  MakeImageFrame(table_->Appearance().selectionFrame, u"\\states.bmp", 4);
  table_->SetCurrentAndSelect(1);
  // The focus is put on the parent window on purpose, as a focused table would show the green
  // state instead of the plain blue one.
  ui::SetFocus(window_->hWnd());
  ui::RunUntilIdle();
  auto shot = Shot();
  EXPECT_EQ(At(shot, 1, 60), kBlue) << "plain state without the focus";
  EXPECT_EQ(At(shot, 1, 150), kBlue) << "across the second column";
  EXPECT_EQ(At(shot, 0, 60), kWhite) << "the row above keeps its background";
  ui::SetFocus(table_->hWnd());
  ui::RunUntilIdle();
  EXPECT_EQ(At(Shot(), 1, 60), kGreen) << "focused on the current row";
  // The table was given the focus just before, yet red is expected: the disabled state decides the
  // image here.
  table_->SetState(CField::kGreyed);
  EXPECT_EQ(At(Shot(), 1, 60), kRed) << "disabled";
  // A frame of another shape leaves the row to the selection colours.
  table_->SetState(CField::kActive);
  table_->Appearance().selectionFrame.pStyle()->SetShape(CFrameStyle::kRaised);
  shot = Shot();
  // Both the focused and the plain colour are ruled out, so the check does not depend on which
  // state the table would be in.
  EXPECT_NE(At(shot, 1, 60), kGreen);
  EXPECT_NE(At(shot, 1, 60), kBlue);
}

TEST_F(RowFrames, TheCurrentRowFrameMarksTheCurrentRowThatIsNotSelected) {
  MakeImageFrame(table_->Appearance().currentRowFrame, u"\\green.bmp", 1);
  table_->SetCurrentAndSelect(2);
  // Unselecting leaves the row current, which is the one combination this frame is drawn for. The
  // two assertions below confirm it before any pixel is read.
  table_->UnselectRow(2);
  ASSERT_EQ(table_->nCaretRow(), 2);
  ASSERT_FALSE(table_->bIsRowShownSelected(2));
  auto shot = Shot();
  EXPECT_EQ(At(shot, 2, 60), kGreen);
  EXPECT_EQ(At(shot, 1, 60), 0xFFFFE8u) << "the odd row keeps its own background";
  // Selected again, the row shows the selection colours instead: the
  // selection frame is no image.
  table_->SetCurrentAndSelect(2);
  EXPECT_NE(At(Shot(), 2, 60), kGreen);
}

TEST_F(RowFrames, TheRowImageLiesBehindTheRowsThatAreNeitherSelectedNorCurrent) {
  CTableAppearance& look = table_->Appearance();
  MakeImageFrame(look.selectionFrame, u"\\states.bmp", 4);
  // Only the name is given here. The table prepares the row image frame itself when it paints, so
  // rowImageFrame is inspected further down, after a shot has been taken.
  look.rowImageName = u"\\yellow.bmp";
  table_->SetCurrentAndSelect(1);
  auto shot = Shot();
  EXPECT_EQ(At(shot, 0, 60), kYellow);
  EXPECT_EQ(At(shot, 2, 150), kYellow) << "the odd row's background is covered too";
  EXPECT_EQ(At(shot, 1, 60), kBlue) << "the selected row shows its selection frame";
  // The row image frame keeps the selection frame's settings and its own
  // image, loaded once for the name.
  const CFrameStyle* row = look.rowImageFrame.pStyle();
  ASSERT_EQ(row->nShape, CFrameStyle::kImage);
  // The zero slice width was set on the selection frame by MakeFrameOf, so finding it here shows
  // that the settings were carried over.
  EXPECT_EQ(row->pImageFrame->nLeft, 0);
  CImageInterface* image = row->pImageFrame->pGetImage();
  ASSERT_NE(image, nullptr);
  // Paints once more so that the pointer comparison can tell a kept image from one loaded again.
  Shot();
  EXPECT_EQ(row->pImageFrame->pGetImage(), image);
}

TEST_F(RowFrames, AFrameOverARowWithACellMergedDownCoversTheWholeMergedCell) {
  MakeImageFrame(table_->Appearance().selectionFrame, u"\\states.bmp", 4);
  table_->MergeCell(0, 0, CTable::kMergeDown);
  // Without a merge in place, the pixel checks on row 1 would fail for a reason that has nothing
  // to do with the frame.
  ASSERT_TRUE(table_->bRowHasMergedCells(0));
  table_->SetCurrentAndSelect(0);
  auto shot = Shot();
  EXPECT_EQ(At(shot, 0, 60), kBlue) << "the merged cell in its first row";
  EXPECT_EQ(At(shot, 1, 60), kBlue) << "the merged cell over the next row";
  EXPECT_EQ(At(shot, 0, 150), kBlue) << "the row's other cell";
  // Row 1 is not selected; only its first column belongs to the merged cell, so the frame must
  // stop at the second.
  EXPECT_NE(At(shot, 1, 150), kBlue) << "the next row's own cell";
}

// A repeater's items take the row frames too: the selection frame over
// the selected item, the current-row frame over the current one.
TEST_F(RowFrames, ARepeatersSelectedAndCurrentItemsTakeTheRowFrames) {
  fixture::FieldListSpec list;
  list.entries.push_back({repeaterwindow::RepeaterRecord({}, fixture::FieldList(fixture::FieldListSpec{}), 200, 100),
                          {}, {}});
  const Bytes bytes = fixture::FieldList(list);
  CBinaryStream in;
  in.WriteBytes(bytes.data(), uint32_t(bytes.size()));
  in.bSetPosition(0);
  // From here on the test works with the repeater alone. Shot() and At() go through table_, so the
  // shots are taken directly from the harness with the repeater's handle.
  window_->ClearFields();
  ASSERT_TRUE(window_->ReadFieldList(in));
  auto* repeater = dynamic_cast<CRepeater*>(window_->pFindField(u"REP1"));
  ASSERT_NE(repeater, nullptr);
  ASSERT_TRUE(repeater->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  for (int i = 0; i < 3; ++i) repeater->nAddRowText(u"");
  MakeFrameOf(repeater, repeater->Appearance().selectionFrame, u"\\states.bmp", 4);
  MakeFrameOf(repeater, repeater->Appearance().currentRowFrame, u"\\yellow.bmp", 1);
  repeater->SetCurrentAndSelect(1);
  ui::RunUntilIdle();
  // The repeater is built with an empty field list, so nothing is drawn over the middle of an item
  // and its centre shows the frame or the background.
  const auto centre = [&](int32_t row) {
    const ui::Rect item = repeater->GetItemRect(row);
    return ui::Point{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  };
  auto shot = images_.Shot(window_->hWnd(), repeater->hWnd());
  EXPECT_EQ(shot(centre(1).x, centre(1).y), kBlue) << "the selected item";
  EXPECT_EQ(shot(centre(0).x, centre(0).y), kWhite);
  // Item 1 stays current after it is unselected, so its colour must change from the selection
  // frame's blue to the current-row frame's yellow, while item 2 keeps its white background.
  repeater->UnselectRow(1);
  ui::SetFocus(repeater->hWnd());
  ui::RunUntilIdle();
  shot = images_.Shot(window_->hWnd(), repeater->hWnd());
  EXPECT_EQ(shot(centre(1).x, centre(1).y), kYellow) << "the current item that is not selected";
  EXPECT_EQ(shot(centre(2).x, centre(2).y), kWhite);
}

}  // namespace
