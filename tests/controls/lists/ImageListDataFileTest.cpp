// An image list box of a window reading all its rows from a data file of
// the database engine (memory mode): each row's image is its record's
// image item.
#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "controls/lists/imagelist/ImageListBox27.h"
#include "controls/objectmodel/application/Application.h"
#include "platform/Clock.h"
#include "platform/display/Backend.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "tests/controls/fields/TestKinds.h"
#include "tests/controls/lists/EngineDataFile.h"
#include "tools/fixturekit/ListBoxDescriptionWriter.h"
#include "tools/fixturekit/WindowDescriptionWriter.h"

namespace {

using namespace testkinds;
namespace ui = platform::ui;

constexpr int32_t kRecords = 20;

class ImageListDataFile : public KindsTest {
 protected:
  // The display must run before the window is made, and the application must know the file's
  // context before `Load`, because the list fills from it while its field window is created.
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    KindsTest::SetUp();
    // The count comes from a virtual method because the file is filled here, before a derived
    // fixture's SetUp gets its turn again.
    file_.Start(nRecords());
    ASSERT_NE(file_.context, nullptr);
    pTheApplication()->SetDefaultDataSource(file_.context);
    window_ = Make<CTestWindow>(kWindowKind);
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 240, 200}));
  }
  void TearDown() override {
    // The fields go first, while the engine still runs, because a bound list works on the file's
    // context.
    window_->ClearFields();
    window_->nReleaseReference();
    pTheApplication()->SetDefaultDataSource(nullptr);
    file_.Stop();
    KindsTest::TearDown();
  }
  virtual int32_t nRecords() const { return kRecords; }
  // The window's image list of that fill mode, read from its description.
  CImageListBox27* Load(int32_t fillMode, const std::u16string& imageItem, const std::u16string& extraRow = u"") {
    fixture::ListBoxPartSpec part;
    part.extraFirstRow = extraRow.empty() ? 0 : 1;
    part.extraCaption = extraRow;
    part.notBound = fillMode == CListBox::kFillByProgram ? 1 : 0;
    part.fillMode = fillMode;
    part.file = u"Note";
    part.browseItem = u"Size";
    part.displayedItem = u"Size";
    fixture::Bytes kindPart = fixture::ListBoxPart(part);
    IFieldWindowPart* made = nullptr;
    // A throwaway control writes the image part, so the bytes have the layout that the class
    // itself produces. They are appended to the list box part, and the real control is then made
    // by reading both back.
    nCreateObjectOfType(CImageListBox27::kControlType, &made);
    auto* images = static_cast<CImageListBox27*>(pFieldOfInterface(made));
    images->imageItemName = imageItem;
    // The comma joins the three assignments under one `if`. With a side of 0 the control keeps its
    // own sizes.
    if (imageSide_) images->imageWidth = images->imageHeight = imageSide_, images->verticalSpacing = 0;
    CBinaryStream own;
    images->bWriteImagePart(own);
    images->nReleaseReference();
    kindPart.insert(kindPart.end(), own.pData(), own.pData() + own.nSize());
    fixture::FieldRecordSpec record;
    record.kind = CImageListBox27::kControlType;
    record.base.name = u"IMAGES";
    record.base.x = 10, record.base.y = 10, record.base.width = 120, record.base.height = 100;
    record.kindPart = kindPart;
    fixture::FieldListSpec list;
    list.entries.push_back({fixture::FieldRecord(record), {}, {}});
    const fixture::Bytes bytes = fixture::FieldList(list);
    CBinaryStream in;
    in.WriteBytes(bytes.data(), uint32_t(bytes.size()));
    // Writing left the stream at its end, so it is rewound before the window reads the field list.
    in.bSetPosition(0);
    EXPECT_TRUE(window_->ReadFieldList(in));
    EXPECT_TRUE(NoPendingError());
    auto* box = dynamic_cast<CImageListBox27*>(window_->pFindField(u"IMAGES"));
    if (!box) return nullptr;
    EXPECT_TRUE(box->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    ui::RunUntilIdle();
    // Rows and images are finished by the list's timer, which moves with the test clock. The bound
    // of 200 ticks turns a timer that does not stop into a failed check instead of a hang.
    for (int tick = 0; tick < 200 && box->Content().bTimerRunning(); ++tick) {
      ui::AdvanceClock(clock_, CListContent::kTimerPeriodMs);
      ui::RunUntilIdle();
    }
    return box;
  }
  static std::u16string ImageOf(CImageListBox27* box, int32_t row) {
    CTypedValue image;
    box->GetRowImageValue(row, &image);
    return enginefile::TextOf(image);
  }

  int32_t imageSide_ = 0;
  platform::TestClock clock_{0x01D0000000000000ull, 0};
  // Declared after `clock_` so that it is destroyed first: members go in reverse order, and the
  // scope refers to the clock.
  platform::ScopedClock scoped_{clock_};
  enginefile::EngineDataFile file_;
  CTestWindow* window_ = nullptr;
};

TEST_F(ImageListDataFile, AMemoryListKeepsEachRecordsImageItem) {
  CImageListBox27* box = Load(CListBox::kFillMemory, u"Title");
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->nGetRowCount(), kRecords);
  // Row r holds record r + 1: row 7 shows 80 and has the image text "Note 8". The three rows are
  // the two ends and one between.
  for (int32_t row : {0, 7, kRecords - 1}) {
    EXPECT_EQ(*box->pszGetRowText(row), enginefile::Number(10 * (row + 1))) << row;
    EXPECT_EQ(ImageOf(box, row), enginefile::Title(row + 1)) << row;
  }
}

TEST_F(ImageListDataFile, WithoutAnImageItemTheRowsHaveNoImage) {
  CImageListBox27* box = Load(CListBox::kFillMemory, u"");
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->nGetRowCount(), kRecords);
  EXPECT_EQ(ImageOf(box, 3), u"");
  // Naming the image item refills the list with its images.
  CTypedValue item;
  item.SetString(u"Title");
  // Setting the property starts a new fill, which again needs the timer, so the clock is run
  // before the rows are checked.
  box->SetProperty107(&item);
  for (int tick = 0; tick < 200 && box->Content().bTimerRunning(); ++tick) {
    ui::AdvanceClock(clock_, CListContent::kTimerPeriodMs);
    ui::RunUntilIdle();
  }
  ASSERT_EQ(box->nGetRowCount(), kRecords);
  EXPECT_EQ(ImageOf(box, 3), enginefile::Title(4));
}

TEST_F(ImageListDataFile, AnImageItemTheFileLacksGivesNoImage) {
  CImageListBox27* box = Load(CListBox::kFillMemory, u"NoSuchItem");
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->nGetRowCount(), kRecords) << "the rows are read all the same";
  // A missing image item costs the rows their images and nothing else: the count above is still
  // 20.
  EXPECT_EQ(ImageOf(box, 3), u"");
}

TEST_F(ImageListDataFile, ABrowsingListsRowsShowTheirImagesAndItsExtraFirstRowTheDefault) {
  CImageListBox27* box = Load(CListBox::kFillBrowse, u"Title", u"(all)");
  ASSERT_NE(box, nullptr);
  // The extra row takes index 0 and shifts the records by one: 20 records give 21 rows, and row r
  // shows record r, so row 1 shows 10.
  ASSERT_EQ(box->nGetRowCount(), kRecords + 1);
  EXPECT_EQ(*box->pszGetRowText(0), u"(all)");
  ASSERT_NE(box->pImageRow(0), nullptr);
  EXPECT_EQ(box->pImageRow(0)->state, kImageDefault);
  EXPECT_EQ(ImageOf(box, 0), u"");
  ASSERT_NE(box->pImageRow(1), nullptr);
  // The image timer prepared the shown row: its title names no image file.
  EXPECT_EQ(box->pImageRow(1)->state, kImageDefault);
  // The cached rows keep their records' image items.
  EXPECT_EQ(*box->pszGetRowText(1), enginefile::Number(10));
  EXPECT_EQ(ImageOf(box, 1), enginefile::Title(1));
  EXPECT_EQ(ImageOf(box, 2), enginefile::Title(2)) << "the last shown cell";
  CTypedValue image;
  image.SetString(u"a.png");
  EXPECT_EQ(box->nAddRow(u"more", &image, 0), -1) << "a browsing list takes no rows";
  // The refused row must not be counted either, so the total stays at 21.
  EXPECT_EQ(box->nGetRowCount(), kRecords + 1);
}

// A browsing grid over more records than its content window holds: the
// window follows the grid's shown cells wherever it scrolls.
class ImageListBrowsingGrid : public ImageListDataFile {
 protected:
  // So many records put the bottom far outside the rows read at the top, and the jumps below have
  // to read anew.
  int32_t nRecords() const override { return 3000; }
  // Small cells: 36 x 16 (images of 12 with no vertical spacing).
  void SetUp() override {
    ImageListDataFile::SetUp();
    // Setting this after the base SetUp is early enough, as `Load` is the place that reads it.
    imageSide_ = 12;
  }
  // Every shown cell holds its own record (row r: record r + 1).
  static void ExpectShownRecords(CImageListBox27* box, const char* where) {
    ASSERT_GT(box->nShownCount(), 0) << where;
    for (int32_t item = box->nFirstItem(); item < box->nFirstItem() + box->nShownCount(); ++item) {
      const std::u16string* text = box->pszGetRowText(item);
      // A null text means that the cell is shown while the content window does not hold its row,
      // which is the mismatch looked for here.
      ASSERT_NE(text, nullptr) << where << " item " << item;
      EXPECT_EQ(*text, enginefile::Number(10 * (item + 1))) << where << " item " << item;
    }
  }
};

TEST_F(ImageListBrowsingGrid, ShownCellsHoldTheirRecordsWhereverTheGridScrolls) {
  CImageListBox27* box = Load(CListBox::kFillBrowse, u"Title");
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->bGridMode());
  // The check matters for the rest of the test: a content window sized by list rows would be too
  // small for the grid's cells.
  ASSERT_GT(box->nShownCount(), 6) << "the grid shows more cells than the field has list rows";
  ExpectShownRecords(box, "at the top");
  // The codes are those of a vertical scroll bar. The steps build on one another, each starting
  // where the one before it stopped.
  box->OnScroll(1, 0);
  ExpectShownRecords(box, "a line down");
  box->OnScroll(3, 0);
  ExpectShownRecords(box, "a page down");
  box->OnScroll(7, 0);
  // With 3000 records a first item above 2900 shows that the jump reached the end, not just
  // another page.
  EXPECT_GT(box->nFirstItem(), 2900);
  ExpectShownRecords(box, "at the bottom");
  // Paging up makes the window read backward from the end, where the steps so far went forward or
  // jumped.
  box->OnScroll(2, 0);
  ExpectShownRecords(box, "a page up from the bottom");
  box->OnScroll(6, 0);
  EXPECT_EQ(box->nFirstItem(), 0);
  ExpectShownRecords(box, "back at the top");
}

}  // namespace
