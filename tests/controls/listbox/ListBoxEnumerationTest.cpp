// Row enumerations of a list box: own rows walked without moving the
// current row, nested walks that give the outer one back, and a browsing
// list that walks its file's records while its cache and the file's
// current record stay where they were.
#include <gtest/gtest.h>

#include "platform/display/Backend.h"
#include "tests/controls/listbox/ListBoxFixture.h"
#include "tests/controls/listcontent/TestListSource.h"

namespace {

namespace ui = platform::ui;

class ListBoxEnumeration : public listboxtest::ListBoxTest {};

TEST_F(ListBoxEnumeration, OwnRowsAreWalkedAndANestedWalkGivesTheOuterOneBack) {
  EXPECT_FALSE(list_->nEnumerationStep(CListBox::kEnumerateBegin)) << "no rows: no walk";
  // Ending with no walk running has to do no harm; the walks below start from a clean state after
  // it.
  list_->EndEnumeration();
  Rows({u"a", u"b", u"c"});
  list_->SetCurrentRow(1);
  ASSERT_TRUE(list_->BeginEnumeration());
  ASSERT_TRUE(list_->bNextEnumeratedRow());
  // The walk begins on row 0, so one step gives row 1. That this equals the current row set above
  // is chance: the inner walk begins on 0 again.
  EXPECT_EQ(list_->nEnumerationRow(), 1);
  ASSERT_TRUE(list_->BeginEnumeration()) << "an inner walk";
  EXPECT_EQ(list_->nEnumerationRow(), 0);
  EXPECT_TRUE(list_->nEnumerationStep(CListBox::kEnumerateNext));
  EXPECT_TRUE(list_->nEnumerationStep(CListBox::kEnumerateNext));
  EXPECT_FALSE(list_->nEnumerationStep(CListBox::kEnumerateNext)) << "the last row ends the walk";
  EXPECT_TRUE(list_->nEnumerationStep(CListBox::kEnumerateEnd));
  EXPECT_EQ(list_->nEnumerationRow(), 1) << "the outer walk is back on its row";
  // A step of the kind's own and an unknown step number both report false, here while the outer
  // walk is still running.
  EXPECT_FALSE(list_->nEnumerationStep(CListBox::kEnumerateKindStep));
  EXPECT_FALSE(list_->nEnumerationStep(5));
  list_->EndEnumeration();
  EXPECT_EQ(list_->nEnumerationRow(), -1);
  EXPECT_EQ(list_->nCaretRow(), 1) << "the walk does not move the current row";
}

// The number of records is a template argument because the test framework creates fixtures without
// arguments. Unlike the plain fixture, SetUp also opens the list, so the first fill is done before
// a test body starts.
template <int kRecords>
class BrowsingList : public listboxtest::ListBoxTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    ListBoxTest::SetUp();
    list_->fillMode = CListBox::kFillBrowse;
    list_->linkedFile = u"CLIENT";
    list_->browseItem = u"Name";
    list_->SetListSource(&source_);
    Open();
  }
  void TearDown() override {
    list_->Content().EndBrowse();
    EXPECT_TRUE(source_.positions.empty()) << "every saved position is freed";
    ListBoxTest::TearDown();
  }
  listtest::CTestListSource source_{kRecords};
};
using BrowsingEnumeration = BrowsingList<500>;
using EmptyBrowsingList = BrowsingList<0>;

TEST_F(BrowsingEnumeration, RecordsAreWalkedAndTheFileAndTheCacheStay) {
  list_->SetCurrentAndSelect(2);
  // Puts the file itself on record 2, so its key can be compared after the walks have moved
  // through the file.
  list_->SetCurrentRecord(2, 0);
  const std::u16string onFile = source_.CurrentKey();
  ASSERT_TRUE(list_->BeginEnumeration());
  EXPECT_EQ(TextOf(4), listtest::Key(0)) << "the walked record stands for the rows";
  // The walk already stands on record 0, so 299 steps end on record 299.
  for (int n = 1; n < 300; ++n) ASSERT_TRUE(list_->bNextEnumeratedRow()) << n;
  EXPECT_EQ(TextOf(0), listtest::Key(299));
  ASSERT_TRUE(list_->BeginEnumeration()) << "a nested walk starts from the first record";
  EXPECT_EQ(TextOf(0), listtest::Key(0));
  list_->EndEnumeration();
  EXPECT_EQ(TextOf(0), listtest::Key(299)) << "the outer walk keeps its record";
  ASSERT_TRUE(list_->nEnumerationStep(CListBox::kEnumeratePrevious));
  EXPECT_EQ(TextOf(0), listtest::Key(298));
  EXPECT_EQ(list_->nEnumerationRow(), 298);
  // An addressed row goes before the walked record: row 3 gives its own text although the walk
  // stands on 298. The -1 below takes the address away again.
  list_->SetExplicitRow(3);
  EXPECT_EQ(TextOf(3), listtest::Key(3)) << "the row the language addresses is read itself";
  list_->SetExplicitRow(-1);
  list_->EndEnumeration();
  EXPECT_EQ(source_.CurrentKey(), onFile) << "the file is back on its record";
  EXPECT_EQ(TextOf(4), listtest::Key(4)) << "the cache holds its rows";
  EXPECT_EQ(list_->nCaretRow(), 2);
}

TEST_F(BrowsingEnumeration, ARefillEndsEveryWalk) {
  ASSERT_TRUE(list_->BeginEnumeration());
  ASSERT_TRUE(list_->bNextEnumeratedRow());
  ASSERT_TRUE(list_->BeginEnumeration());
  // Operation 1 refills the list. Two walks are running; had only the inner one ended, the row
  // would be 1 and not -1.
  list_->nBoundOperation(1, nullptr, nullptr);
  EXPECT_EQ(list_->nEnumerationRow(), -1);
  EXPECT_FALSE(list_->bNextEnumeratedRow());
  EXPECT_EQ(TextOf(1), listtest::Key(1));
}

TEST_F(BrowsingEnumeration, AWalkNeedsASourceNameAndARefusedOneGivesTheOuterWalkBack) {
  ASSERT_TRUE(list_->BeginEnumeration());
  ASSERT_TRUE(list_->bNextEnumeratedRow());
  list_->linkedFile.clear();
  // The refused start must not leave an inner walk behind, or the next EndEnumeration would end
  // that one and not the outer walk.
  EXPECT_FALSE(list_->BeginEnumeration());
  EXPECT_EQ(list_->nEnumerationRow(), 1) << "the outer walk runs on";
  EXPECT_EQ(TextOf(0), listtest::Key(1));
  list_->EndEnumeration();
  EXPECT_FALSE(list_->BeginEnumeration());
  EXPECT_EQ(list_->nEnumerationRow(), -1);
  list_->linkedFile = u"CLIENT";
}

TEST_F(EmptyBrowsingList, AnEmptyFileGivesNoWalk) {
  EXPECT_FALSE(list_->BeginEnumeration());
  EXPECT_EQ(list_->nEnumerationRow(), -1);
}

}  // namespace
