// Where a data file's source stands on a key, the value it searched last
// on it and the range its walks keep to are kept by the search state of
// the key's item: the walks, searches and filters write them there, the
// next steps and the moves along a search read them there, the end of the
// search and of the filter clear them, and a copy of the source keeps its
// own.
#include "database/records/SourceItem.h"
#include "tests/database/datasource/FileSourceFixture.h"

namespace {

using ByteList = std::vector<uint8_t>;

class FileSourceKeySearchStateTest : public FileDataSourceTest {
 protected:
  void SetUp() override {
    FileDataSourceTest::SetUp();
    Open();
    Build(200);
  }
  static CItemSearchState& StateOf(CFileDataSource& source, const char16_t* item) {
    CItemSearchState* state = source.pFindItem(item)->pGetSearchState();
    EXPECT_NE(state, nullptr) << "every item of a local file has a search state";
    return *state;
  }
  // The first bytes of the entry the source stands on in its first key.
  ByteList EntryStart(size_t length) const {
    const ByteList& entry = source_->pGetKeyCursorAt(0)->key;
    return ByteList(entry.begin(), entry.begin() + std::ptrdiff_t(std::min(length, entry.size())));
  }
  int32_t CodeWithDuplicates() const {
    std::map<int32_t, int> counts;
    for (const auto& [number, record] : model_) ++counts[record.code];
    for (const auto& [code, count] : counts)
      if (count > 1) return code;
    ADD_FAILURE() << "the model has no repeated code";
    return 0;
  }
};

TEST_F(FileSourceKeySearchStateTest, ASearchWritesItsValueAndModeIntoTheKeyItemsState) {
  CItemSearchState& code = StateOf(*source_, u"Code");
  CItemSearchState& name = StateOf(*source_, u"Name");
  EXPECT_EQ(code.nMode(), kSearchNone) << "no search yet";
  const int32_t value = CodeWithDuplicates();
  ASSERT_TRUE(source_->bSearchRange(u"Code", Bytes(value), 4, kSearchForward | kReadRecordItself, false));
  EXPECT_EQ(code.nMode(), kSearchExact);
  ASSERT_FALSE(code.SearchValue().empty());
  EXPECT_EQ(EntryStart(code.SearchValue().size()), code.SearchValue()) << "the entry found starts with it";
  EXPECT_EQ(name.nMode(), kSearchNone) << "another key's state is left alone";

  EXPECT_TRUE(source_->bSearchRange(u"Name", reinterpret_cast<const uint8_t*>("b"), -1, kSearchForward, true));
  EXPECT_EQ(name.nMode(), kSearchGeneric) << "a prefix";
  EXPECT_FALSE(name.SearchValue().empty());
  EXPECT_EQ(code.nMode(), kSearchExact) << "the first key keeps its search";

  // A value beyond every entry finds nothing; the state still holds it.
  const int32_t beyond = 100000;
  EXPECT_FALSE(source_->bSearchRange(u"Code", Bytes(beyond), 4, kSearchForward, false));
  EXPECT_TRUE(source_->bIsOut());
  EXPECT_EQ(code.nMode(), kSearchExact);
  EXPECT_NE(code.SearchValue(), EntryStart(code.SearchValue().size()));

  source_->CancelSearch(u"Code");
  EXPECT_EQ(code.nMode(), kSearchNone) << "the search ends";
  EXPECT_TRUE(code.SearchValue().empty());
  EXPECT_EQ(name.nMode(), kSearchGeneric);
}

TEST_F(FileSourceKeySearchStateTest, TheMovesAlongASearchTellWhatTheyFoundByTheKeyItemsState) {
  CItemSearchState& code = StateOf(*source_, u"Code");
  const int32_t value = CodeWithDuplicates();
  ASSERT_TRUE(source_->bSearchRange(u"Code", Bytes(value), 4, kSearchForward | kReadRecordItself, false));
  source_->bSetSearchActive(kWalkFirst, true);
  const ByteList searched = code.SearchValue();
  ASSERT_FALSE(searched.empty());
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkNext, 1, kReadRecordItself));
  EXPECT_TRUE(source_->bIsFound()) << "the code repeats";
  EXPECT_EQ(Current().code, value);

  // The state given another value: the same entry is no longer what the
  // search looks for, and found again once the state holds its value.
  ByteList other = searched;
  other.back() ^= 0x01;
  code.SetSearchValue(other.data(), uint32_t(other.size()), false);
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkCurrent, 1, kReadRecordItself));
  EXPECT_FALSE(source_->bIsFound());
  code.SetSearchValue(searched.data(), uint32_t(searched.size()), false);
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkCurrent, 1, kReadRecordItself));
  EXPECT_TRUE(source_->bIsFound());

  // Walking on past the repeats finds nothing more; with the search ended
  // every entry is found.
  while (source_->bReadByKey(u"Code", kWalkNext, 1, kReadRecordItself) && Current().code == value) {
  }
  if (!source_->bIsOut()) {
    EXPECT_FALSE(source_->bIsFound()) << "past the value searched";
  }
  source_->CancelSearch(u"Code");
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkFirst, 1, kReadRecordItself));
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkNext, 1, kReadRecordItself));
  EXPECT_TRUE(source_->bIsFound());
  source_->bSetSearchActive(kWalkFirst, false);
}

TEST_F(FileSourceKeySearchStateTest, AFilterKeepsItsRangeInTheKeyItemsStateWhereTheWalksReadIt) {
  CItemSearchState& code = StateOf(*source_, u"Code");
  const auto between = [&](int32_t low, int32_t high) {
    return Ordered(0, [=](const SModelRecord& record) { return record.code >= low && record.code <= high; });
  };
  const int32_t narrowLow = 12, narrowHigh = 15;
  ASSERT_EQ(source_->nFilterBetween(u"Code", Bytes(narrowLow), 4, Bytes(narrowHigh), 4, nullptr), 1);
  const ByteList lower = code.LowerBound(), upper = code.UpperBound();
  EXPECT_TRUE(code.bHasBounds());
  EXPECT_FALSE(lower.empty());
  EXPECT_FALSE(upper.empty());
  EXPECT_EQ(Walk(u"Code"), between(narrowLow, narrowHigh));

  const int32_t low = 10, high = 20;
  ASSERT_EQ(source_->nFilterBetween(u"Code", Bytes(low), 4, Bytes(high), 4, nullptr), 1);
  EXPECT_NE(code.LowerBound(), lower);
  EXPECT_EQ(Walk(u"Code"), between(low, high));
  EXPECT_EQ(Walk(u"Code", true), Reversed(between(low, high)));
  // The state given the narrower range: the walks keep to it.
  code.SetBounds(lower.data(), uint32_t(lower.size()), true, upper.data(), uint32_t(upper.size()), true);
  EXPECT_EQ(Walk(u"Code"), between(narrowLow, narrowHigh));
  EXPECT_EQ(Walk(u"Code", true), Reversed(between(narrowLow, narrowHigh)));

  // A count over another range walks the key's own state and gives its
  // range back.
  const int32_t countLow = 0, countHigh = 5;
  EXPECT_EQ(source_->wGetKeyEntryCountInRange(u"Code", Bytes(countLow), 4, Bytes(countHigh), 4),
            int64_t(between(countLow, countHigh).size()));
  EXPECT_EQ(code.LowerBound(), lower);
  EXPECT_EQ(code.UpperBound(), upper);

  // A filter on another key takes the range from this key's state.
  ASSERT_EQ(source_->pszFilterStartsWith(u"Name", reinterpret_cast<const uint8_t*>("b"), -1), 1);
  EXPECT_TRUE(code.LowerBound().empty());
  EXPECT_TRUE(code.UpperBound().empty());
  EXPECT_FALSE(StateOf(*source_, u"Name").LowerBound().empty());
  source_->RemoveFilter(true);
  EXPECT_TRUE(StateOf(*source_, u"Name").LowerBound().empty());
  EXPECT_EQ(Walk(u"Code"), Ordered(0));
}

TEST_F(FileSourceKeySearchStateTest, TheWalkOnAKeyStandsInTheKeyItemsState) {
  CItemSearchState& code = StateOf(*source_, u"Code");
  CItemSearchState& name = StateOf(*source_, u"Name");
  EXPECT_FALSE(code.bPositioned()) << "no walk yet";
  EXPECT_EQ(code.llGetRecordNumber(), -1);
  const Numbers order = Ordered(0);
  ASSERT_GT(order.size(), 4u);
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkFirst, 1, kReadRecordItself));
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkNext, 1, kReadRecordItself));
  EXPECT_TRUE(code.bPositioned());
  EXPECT_EQ(code.nKeyNumber(), 0);
  EXPECT_EQ(code.llGetRecordNumber(), order[1]);
  EXPECT_EQ(code.KeyValue(), source_->pGetKeyCursorAt(0)->key) << "the entry reached";
  EXPECT_FALSE(name.bPositioned()) << "another key's walk has not started";

  // A count on the key walks its state and gives the place back.
  const int32_t low = 0, high = 5;
  source_->wGetKeyEntryCountInRange(u"Code", Bytes(low), 4, Bytes(high), 4);
  EXPECT_EQ(code.llGetRecordNumber(), order[1]);

  // The next step goes on from the place the state is given.
  CItemSearchState saved(code.KeyValue().size());
  saved.CopyPosition(code);
  while (source_->bReadByKey(u"Code", kWalkNext, 1, kReadRecordItself)) {
  }
  EXPECT_NE(code.llGetRecordNumber(), order[1]);
  code.CopyPosition(saved);
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkNext, 1, kReadRecordItself));
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), order[2]);
  EXPECT_EQ(code.llGetRecordNumber(), order[2]);

  // Without a place a next step is refused, as before any walk.
  code.Cursor().Invalidate();
  code.SetPositioned(false);
  EXPECT_THROW(source_->bReadByKey(u"Code", kWalkNext, 1, kReadRecordItself), _CXErrorModule7);
}

TEST_F(FileSourceKeySearchStateTest, ACopyOfTheSourceSearchesInItsOwnItemsStates) {
  CItemSearchState& code = StateOf(*source_, u"Code");
  const int32_t value = CodeWithDuplicates();
  ASSERT_TRUE(source_->bSearchRange(u"Code", Bytes(value), 4, kSearchForward, false));
  const ByteList searched = code.SearchValue();
  CCloneMap map;
  CFileDataSource* copy = source_->pDuplicate(map);
  CItemSearchState& copied = StateOf(*copy, u"Code");
  EXPECT_NE(&copied, &code);
  EXPECT_EQ(copied.SearchValue(), searched) << "the copy keeps the value searched";
  const int32_t another = value + 1;
  copy->bSearchRange(u"Code", Bytes(another), 4, kSearchForward, false);
  EXPECT_NE(copied.SearchValue(), searched);
  EXPECT_EQ(code.SearchValue(), searched) << "the original's search is its own";
  const int32_t low = 30, high = 40;
  ASSERT_EQ(copy->nFilterBetween(u"Code", Bytes(low), 4, Bytes(high), 4, nullptr), 1);
  EXPECT_FALSE(copied.LowerBound().empty());
  EXPECT_TRUE(code.LowerBound().empty()) << "and so is its range";
  copy->RemoveFilter(true);

  // The copy starts where the original stands and walks on in its own
  // state.
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkFirst, 1, kReadRecordItself));
  CCloneMap secondMap;
  CFileDataSource* walker = source_->pDuplicate(secondMap);
  CItemSearchState& walked = StateOf(*walker, u"Code");
  EXPECT_EQ(walked.llGetRecordNumber(), code.llGetRecordNumber());
  ASSERT_TRUE(walker->bReadByKey(u"Code", kWalkNext, 1, kReadRecordItself));
  EXPECT_EQ(walked.llGetRecordNumber(), Ordered(0)[1]);
  EXPECT_EQ(code.llGetRecordNumber(), Ordered(0)[0]) << "the original stays";
  walker->ReleaseReference();
  copy->ReleaseReference();
}

TEST_F(FileSourceKeySearchStateTest, ClosingTheFileEndsTheSearchInTheItemsState) {
  CItemSearchState& code = StateOf(*source_, u"Code");
  const int32_t value = CodeWithDuplicates();
  ASSERT_TRUE(source_->bSearchRange(u"Code", Bytes(value), 4, kSearchForward, false));
  source_->Close(1);
  EXPECT_TRUE(code.SearchValue().empty());
  EXPECT_EQ(code.nMode(), kSearchNone);
}

}  // namespace
