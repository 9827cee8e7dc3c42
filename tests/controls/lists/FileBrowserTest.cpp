// The file browser over a real data file of the database engine, read
// through the list source of the machine's context of the project: page
// fills up to a wanted count or the owner's maximum, reads in both orders,
// saved positions and the engine's errors it hands on.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "controls/lists/source/ContextListSource.h"
#include "controls/lists/source/FileBrowser.h"
#include "tests/controls/lists/EngineDataFile.h"

namespace {

using enginefile::Number;
using enginefile::TextOf;

// The owner's side: rows of the "Title" item with their positions.
class CRowsOwner final : public IBrowseSource {
 public:
  explicit CRowsOwner(IListSource* source) : source_(source) {}
  // The answer depends on the file name alone: "Refused" gives 77, other names give 0, which
  // accepts. The key name is ignored, so a test can pair the refusal with a key that exists.
  uint32_t nAcceptNames(const std::u16string& file, const std::u16string&) noexcept override {
    return file == u"Refused" ? 77u : 0u;
  }
  std::u16string DefaultFileName() noexcept override { return u"Note"; }
  std::u16string DefaultKeyName() noexcept override { return u"Size"; }
  bool bReverseOrder() noexcept override { return reverse; }
  int32_t nMaxRows() noexcept override { return maximum; }
  // The wanted count is written even when the answer is false, so clearing `described` is enough
  // to withdraw the page description. A wanted count of 0 sets no limit: the ten-record test
  // leaves it at 0 and gets ten rows.
  bool bGetLevel(SBrowseLevel* level) noexcept override {
    level->wanted = wanted;
    return described;
  }
  // The item is read from the file's current record, so the browser must have moved the file
  // before it asks for a row. On a failed read `*row` stays as it was.
  bool bReadRow(std::u16string* row) noexcept override {
    CTypedValue value;
    if (!source_->bReadItem(u"Note", item.c_str(), &value)) return false;
    *row = TextOf(value);
    return true;
  }
  bool bAddRow(const std::u16string& row, int32_t position) noexcept override {
    rows.push_back(row);
    positions.push_back(position);
    return true;
  }
  void RowsRead(int32_t count) noexcept override { told = count; }

  // `told` starts at -1 so that a fill that reported no count can be told from one that reported 0
  // rows.
  bool reverse = false, described = true;
  int32_t maximum = INT_MAX, wanted = 0, told = -1;
  std::u16string item = u"Title";
  std::vector<std::u16string> rows;
  std::vector<int32_t> positions;

 private:
  IListSource* source_;
};

class FileBrowserTest : public ::testing::Test {
 protected:
  // The tests call this themselves, instead of a SetUp, because they need different record counts.
  // Browser, owner and test work on one engine context, which is why `file_.CurrentRecord()` shows
  // where a fill left the file.
  void Start(int32_t records) {
    file_.Start(records);
    // A failed ASSERT inside `file_.Start` leaves just that function, so the context is checked
    // here before it is used.
    ASSERT_NE(file_.context, nullptr);
    source_ = CContextListSource::pNew(file_.context);
    ASSERT_NE(source_, nullptr);
    owner_ = std::make_unique<CRowsOwner>(source_);
    browser_ = std::make_unique<CFileBrowser>(owner_.get(), source_, file_.context);
  }
  void TearDown() override {
    // Reverse order of Start: the browser was given raw pointers to the owner and the source, the
    // owner one to the source, and the source works on the engine's context, which `Stop` ends.
    browser_.reset();
    owner_.reset();
    if (source_) source_->Release();
    file_.Stop();
  }
  enginefile::EngineDataFile file_;
  CContextListSource* source_ = nullptr;
  std::unique_ptr<CRowsOwner> owner_;
  std::unique_ptr<CFileBrowser> browser_;
};

TEST_F(FileBrowserTest, APageStopsAtTheWantedCountKeepsItsStateAndLeavesTheFileOnItsLastRecord) {
  Start(10);
  owner_->wanted = 3;
  CXError error;
  ASSERT_TRUE(browser_->bFillPage(0, &error));
  EXPECT_FALSE(error.bIsError());
  EXPECT_EQ(owner_->rows, (std::vector<std::u16string>{u"Note 1", u"Note 2", u"Note 3"}));
  EXPECT_EQ(owner_->told, 3);
  EXPECT_TRUE(browser_->bHasSavedState());
  EXPECT_EQ(browser_->nSavedRowsRead(), 3);
  // The fill must not read ahead: with three rows wanted the file stands on record 3, not on 4.
  EXPECT_EQ(file_.CurrentRecord(), 3);
  for (int32_t position : owner_->positions) EXPECT_NE(position, -1);
}

TEST_F(FileBrowserTest, AWholeFileIsReadInEitherOrderAndTheFileGoesBackToTheLastRecordRead) {
  Start(10);
  CXError error;
  ASSERT_TRUE(browser_->bFillPage(0, &error));
  ASSERT_EQ(owner_->rows.size(), 10u);
  EXPECT_EQ(owner_->rows.back(), u"Note 10");
  EXPECT_FALSE(browser_->bHasSavedState()) << "the fill ended with the file";
  // `told` still holds its starting value: the count is reported for a page that stops at the
  // wanted count, as with 3 above, and not for a fill that ran into the end.
  EXPECT_EQ(owner_->told, -1);
  EXPECT_EQ(file_.CurrentRecord(), 10);
  owner_->rows.clear();
  owner_->reverse = true;
  ASSERT_TRUE(browser_->bFillPage(0, &error));
  ASSERT_EQ(owner_->rows.size(), 10u);
  EXPECT_EQ(owner_->rows.front(), u"Note 10");
  // Going backward the last record read is the file's first one, so the same ten rows end on
  // record 1 instead of 10.
  EXPECT_EQ(file_.CurrentRecord(), 1);
}

TEST_F(FileBrowserTest, AnEmptyFileFillsNoRowAndSucceeds) {
  Start(0);
  CXError error;
  EXPECT_TRUE(browser_->bFillPage(0, &error));
  EXPECT_TRUE(owner_->rows.empty());
  EXPECT_FALSE(error.bIsError());
  // The file is as empty as before, so the false answer comes from the missing description and not
  // from the lack of rows.
  owner_->described = false;
  EXPECT_FALSE(browser_->bFillPage(0, &error)) << "without a page description there is nothing to fill";
}

TEST_F(FileBrowserTest, ReachingTheOwnersMaximumTellsTooManyRowsWithTheCountGrouped) {
  Start(5);
  owner_->maximum = 4;
  CXError error;
  // Five records against a maximum of 4: the fill still answers true, with four rows, and the
  // limit shows in `error` alone. A caller has to look at both.
  ASSERT_TRUE(browser_->bFillPage(0, &error));
  EXPECT_EQ(owner_->rows.size(), 4u);
  EXPECT_EQ(uint32_t(error.nCode), CFileBrowser::kErrTooManyRows);
  EXPECT_FALSE(browser_->bHasSavedState());
  EXPECT_EQ(FormatRowCount(4), u"4");
  EXPECT_EQ(FormatRowCount(1234567), u"1 234 567");
  EXPECT_EQ(FormatRowCount(999), u"999");
  EXPECT_EQ(FormatRowCount(1000), u"1 000");
}

TEST_F(FileBrowserTest, ARowWhoseItemCannotBeReadFailsTheFill) {
  Start(3);
  owner_->item = u"NoSuchItem";
  CXError error;
  // The first row already fails in `bReadRow`, before `bAddRow` is reached, so no row is left
  // behind.
  EXPECT_FALSE(browser_->bFillPage(0, &error));
  EXPECT_TRUE(owner_->rows.empty());
}

TEST_F(FileBrowserTest, NamesFallBackOnTheOwnersAndARefusalIsTheOwnersError) {
  Start(2);
  EXPECT_EQ(browser_->GetFileName(), u"Note");
  EXPECT_EQ(browser_->GetKeyName(), u"Size");
  EXPECT_EQ(browser_->SetNames(u"Refused", u"Size"), 77u);
  EXPECT_EQ(browser_->GetFileName(), u"Note") << "refused names are not kept";
  EXPECT_EQ(browser_->SetNames(u"Note", u""), 0u);
  EXPECT_EQ(browser_->GetKeyName(), u"Size") << "an empty key is the owner's";
}

TEST_F(FileBrowserTest, PositionsAreSavedRestoredAndReleased) {
  Start(4);
  CXError error;
  ASSERT_TRUE(browser_->bReadFirst(0, &error));
  ASSERT_TRUE(browser_->bReadNext(0, &error));
  const int32_t second = browser_->nSavePosition(false);
  ASSERT_NE(second, -1);
  // Moving on to record 3 makes the restore do real work: it has to bring the file back to 2.
  ASSERT_TRUE(browser_->bReadNext(0, &error));
  EXPECT_FALSE(browser_->bRestorePosition(-1, 4, 0));
  ASSERT_TRUE(browser_->bRestorePosition(second, 4, CFileBrowser::kRestoreCheckKnown));
  EXPECT_EQ(file_.CurrentRecord(), 2);
  browser_->ReleasePosition(second);
  // The arguments are those that succeeded above, so the release alone explains the refusal.
  EXPECT_FALSE(browser_->bRestorePosition(second, 4, CFileBrowser::kRestoreCheckKnown));
  // Releasing -1, the answer of a save that failed, has to be harmless.
  browser_->ReleasePosition(-1);
  // Past the last record no record is read and no place can be saved.
  ASSERT_TRUE(browser_->bReadNext(0, &error));
  // The file stood on record 2 after the restore, so the two reads reach 3 and 4, and the next one
  // finds the end.
  ASSERT_TRUE(browser_->bReadNext(0, &error));
  EXPECT_FALSE(browser_->bReadNext(0, &error));
  EXPECT_FALSE(error.bIsError()) << "the end of the file is no error";
  EXPECT_EQ(browser_->nSavePosition(false), -1);
  EXPECT_FALSE(browser_->bAddNextRow(0, &error));
  ASSERT_TRUE(browser_->bAddFirstRow(0, &error));
  EXPECT_EQ(owner_->rows, std::vector<std::u16string>{u"Note 1"});
}

TEST_F(FileBrowserTest, AnItemValueOfTheCurrentRecordOrTheEmptyValueWithTheReadError) {
  Start(3);
  CXError error;
  ASSERT_TRUE(browser_->bReadFirst(0, &error));
  CTypedValue value;
  browser_->ReadItemValue(&value, u"Title");
  EXPECT_EQ(TextOf(value), u"Note 1");
  // `value` still holds "Note 1" here, so the type check proves that a failed read resets it.
  browser_->ReadItemValue(&value, u"NoSuchItem");
  EXPECT_EQ(value.nType(), CTypedValue().nType());
  EXPECT_TRUE(browser_->ReadError().bIsError());
}

TEST(FileBrowserItemTypes, TheKeyTypesOrderedAsNumbers) {
  const struct {
    int32_t type;
    bool ordinal;
  } cases[] = {{0, false},  {1, true},   {2, false},  {3, true},   {9, true},   {10, false}, {11, false},
               {12, true},  {13, true},  {14, false}, {16, false}, {17, true},  {18, false}, {19, true},
               {20, true},  {21, false}, {22, true},  {23, false}, {25, false}, {26, true},  {28, true},
               {29, false}, {30, false}, {31, true},  {32, false}, {-1, false}};
  // Codes missing from the table, 15 for instance, are not pinned down by this test. The -1 entry
  // requires a negative code to be answered with false.
  for (const auto& c : cases) EXPECT_EQ(CFileBrowser::bIsOrdinalItemType(c.type), c.ordinal) << c.type;
}

}  // namespace
