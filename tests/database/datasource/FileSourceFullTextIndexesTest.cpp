// The full-text index objects a data file's source opens: kept once per
// index name, option text and value, grown five slots at a time, and
// given back at cleanup.
#include "database/localfile/fulltext/FullTextIndexObject.h"
#include "tests/database/datasource/FileSourceFixture.h"

namespace {

// The tests follow the reference counts: each open adds one reference for the caller, and the
// source's table keeps one of its own for every object.
class FileSourceFullTextIndexesTest : public FileDataSourceTest {
 protected:
  void SetUp() override {
    FileDataSourceTest::SetUp();
    // Six indexes are one more than the five slots the table starts with, which the growth test
    // needs.
    OpenWithFullTextIndexes(6);
  }
};

TEST_F(FileSourceFullTextIndexesTest, TheSameIndexAndOptionsGiveTheSameObjectOneReferenceMore) {
  CFullTextIndexObject* first = source_->pOpenFullTextIndex(u"", u"WordsA", u"text", 3);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Name(), u"WordsA");
  EXPECT_EQ(source_->pOpenFullTextIndex(u"ORDERS", u"wordsa", u"text", 3), first) << "case ignored";
  // The first two rows differ from the first open only in the option text or the value, and each
  // gets a new object. An unknown owner or index gives null.
  const struct {
    const char16_t* owner;
    const char16_t* index;
    const char16_t* text;
    int32_t value;
    bool kept;  // answers the first object
    bool null;
  } cases[] = {{u"", u"WordsA", u"Text", 3, false, false},  // the option text's case counts
               {u"", u"WordsA", u"text", 4, false, false},
               {u"Other", u"WordsA", u"text", 3, false, true},
               {u"", u"NoSuchIndex", u"", 0, false, true}};
  std::vector<CFullTextIndexObject*> others;
  for (const auto& c : cases) {
    CFullTextIndexObject* object = source_->pOpenFullTextIndex(c.owner, c.index, c.text, c.value);
    EXPECT_EQ(object == nullptr, c.null) << c.value;
    EXPECT_EQ(object == first, c.kept) << c.value;
    if (object) others.push_back(object);
  }
  // The three are the first object, the one for "Text" and the one for value 4; the repeated open
  // added none.
  EXPECT_EQ(source_->FullTextIndexes().nLiveCount(), 3u);
  EXPECT_EQ(source_->pFindFullTextIndex(u"WordsA"), first) << "the first kept of the name";
  EXPECT_EQ(source_->pFindFullTextIndex(u"wordsa"), nullptr) << "case counts";
  // Two opens and the table make three references, so the releases answer 2 and 1. The find above
  // added none.
  EXPECT_EQ(first->Release(), 2u) << "the second open's and the table's left";
  EXPECT_EQ(first->Release(), 1u);
  for (CFullTextIndexObject* object : others) EXPECT_EQ(object->Release(), 1u);
}

TEST_F(FileSourceFullTextIndexesTest, TheSixthIndexGrowsTheTableFromFiveToTen) {
  for (uint32_t n = 0; n < 6; ++n) {
    CFullTextIndexObject* object =
        source_->pOpenFullTextIndex(u"", u"Words" + std::u16string(1, char16_t(u'A' + n)), u"", 0);
    ASSERT_NE(object, nullptr) << n;
    // Gives back the caller's reference, leaving the object to the table alone.
    object->Release();
    EXPECT_EQ(source_->FullTextIndexes().nCapacity(), n < 5 ? 5u : 10u) << n;
  }
  EXPECT_EQ(source_->FullTextIndexes().nLiveCount(), 6u);
  // Cleanup has to drop the table's references, the last ones left on these objects.
  source_->Cleanup();  // gives every object back: the leak check sees otherwise
  EXPECT_EQ(source_->FullTextIndexes().nLiveCount(), 0u);
}

TEST_F(FileSourceFullTextIndexesTest, AClosedSourceTakesItsFileAgainToOpenAnIndex) {
  source_->Close(1);
  ASSERT_TRUE(source_->bIsClosed());
  // Opening an index on the closed source opens the source again, with no separate call.
  CFullTextIndexObject* object = source_->pOpenFullTextIndex(u"", u"WordsB", u"", 0);
  ASSERT_NE(object, nullptr);
  EXPECT_FALSE(source_->bIsClosed());
  EXPECT_EQ(source_->pFindFullTextIndex(u"WordsB"), object);
  object->Release();
}

}  // namespace
