// A full-text index tree in an index file: records' words added, modified
// and deleted, and queries scored against a small table of documents.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "database/component/DatabaseModule.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/IndexFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/PageCache.h"
#include "database/localfile/fulltext/FullTextDescription.h"
#include "database/localfile/fulltext/FullTextErrors.h"
#include "database/localfile/fulltext/FullTextIndex.h"
#include "database/localfile/fulltext/FullTextSearch.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

const std::u16string kPath = u"\\App\\docs.ftx";

// Gives 0 when the action raises nothing, so a case that expects 0 demands success. Errors of
// other types are not caught here and fail the test that called it.
uint32_t nRaisedCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const _CXErrorModule7& raised) {
    return uint32_t(raised.Error().nCode);
  }
  return 0;
}

// The span points into the caller's text and owns nothing. A literal passed as Spans(u"...") lives
// until the end of the full expression, which covers the call that uses it; a result kept in a
// variable would dangle. The length is in bytes, two per UTF-16 unit.
std::vector<TextSpan> Spans(const std::u16string& text) {
  return {TextSpan{text.data(), uint32_t(text.size() * 2), true}};
}

class FullTextIndexTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    file_ = new CFileDescription();
    file_->SetName(u"Docs");
    for (const char16_t* name : {u"Title", u"Body"}) {
      // The description stays alive through the file once added, so the fixture drops its own
      // reference straight away. The order of adding fixes the positions: Title is 0 and Body is
      // 1.
      auto* item = new CItemDescription(name, 2, 200);
      file_->AddItem(item);
      item->Release();
    }
    // The index file holds one tree root per key; the full-text tree
    // takes the first.
    auto* key = new CItemDescription(u"Key", 5, 4, 1, kKeyWithDuplicates);
    file_->AddItem(key);
    key->Release();
    file_->FinishLayout();
    data_ = new CDataFile(file_);
  }
  // The order matters: the index was built over file_ and works on file_index_, so it goes first,
  // and file_ is released only after the data file made from it is deleted.
  void TearDown() override {
    index_.reset();
    file_index_.Close();
    delete data_;
    file_->Release();
    DeviceRootTest::TearDown();
  }
  // Builds only the object in memory; no file is touched. The item name is resolved against file_
  // before the index is made, because the index takes its item positions from the description.
  void DescribeIndex(const std::vector<SFullTextOption>& options = {}) {
    CFullTextDescription description(u"Words", 3);
    description.SetPendingItems(u"Body");
    description.ResolveItems(*file_);
    for (const auto& option : options) description.SetOption(option, u"Docs");
    index_ = std::make_unique<CFullTextIndex>(cache_, description, *file_, u"Docs", 0);
  }
  // Makes an empty tree on disk. The index file must exist before the tree is created in it, and
  // the root that llReset returns has to be stored for key 0 before the build ends, since later
  // accesses start from that root.
  void MakeIndex(const std::vector<SFullTextOption>& options = {}) {
    DescribeIndex(options);
    file_index_.CreateIndexFile(kPath, *file_, *data_);
    index_->Create(file_index_, kWordKeyLength, false, false);
    file_index_.SetKeyRoot(0, index_->llReset());
    file_index_.EndBuild();
  }
  // Brackets a change so that the modification is ended on both paths. The error tests depend on
  // this: they catch what is thrown again here and then read the same index file.
  void Modify(const std::function<void()>& change) {
    file_index_.BeginAccess(kAccessModeModify, 0);
    try {
      change();
    } catch (...) {
      file_index_.EndModification();
      throw;
    }
    file_index_.EndModification();
  }
  void Add(int64_t record, const std::u16string& text) {
    Modify([&] { index_->AddRecordWords(record, Spans(text)); });
  }
  // record -> score of one word, as stored.
  CScoreMap Scan(const std::string& word, int64_t recordCount) {
    CScoreMap map;
    CIndexReading reading(file_index_);
    // The record count is taken as given and need not match what was added. It only sets the term
    // weight, the squared logarithm of count / matching records: two matches in 4 give ln(2)^2,
    // about 0.4805. The word is looked up exactly as spelled, with no filter applied.
    index_->ScanTerm(MakeWordKey(word), kWordKeyLength, recordCount, map);
    return map;
  }
  // Members are destroyed in reverse order, so the cache, declared first, outlives both the index
  // that was given it and the file index whose pages it holds.
  CPageCache cache_{0, 1000};
  CFileDescription* file_ = nullptr;
  CDataFile* data_ = nullptr;
  CIndexFile file_index_;
  std::unique_ptr<CFullTextIndex> index_;
};

TEST_F(FullTextIndexTest, KeepsTheItemPositionsAndIdentifier) {
  MakeIndex();
  // The identifier is the 3 passed to the description, and the only position is 1 because the
  // index covers Body, the second item of the file.
  EXPECT_EQ(index_->nIdentifier(), 3u);
  EXPECT_EQ(index_->ItemPositions(), std::vector<uint32_t>{1});
}

// These options pass SetOption and are refused only by the index's constructor. SetOption stands
// outside nRaisedCode, so an error raised there fails the test instead of counting as the expected
// code. Options 5 and 6 are refused here for their data, option 7 for its value.
TEST_F(FullTextIndexTest, RefusesUnsupportedOptions) {
  struct SCase {
    SFullTextOption option;
    uint32_t expected;
  };
  const SCase cases[] = {
      {{kFullTextOption5, 0, {1}}, kErrOption5Refused}, {{kFullTextOption5, 0, {}}, 0},
      {{kFullTextOption6, 0, {1}}, kErrOption6Refused}, {{kFullTextOption7, 1, {}}, kErrOption7Refused},
      {{kFullTextWordLevel, 2, {}}, kErrWordLevel},     {{kFullTextWordLevel, 0, {}}, 0},
  };
  for (const SCase& c : cases) {
    CFullTextDescription description(u"Words", 3);
    description.SetOption(c.option, u"Docs");
    EXPECT_EQ(nRaisedCode([&] { CFullTextIndex index(cache_, description, *file_, u"Docs", 0); }), c.expected);
  }
}

TEST_F(FullTextIndexTest, AddedWordsAreFoundWithTheirWeights) {
  MakeIndex();
  Add(1, u"apple banana apple");
  Add(2, u"apple");
  // An occurrence count n weighs 1 + ln(n), divided by the record's total and scaled by d / (1 +
  // 0.0115 * d) for d distinct words. Record 1 has apple twice and banana once: 1.693 / 2.693 *
  // 1.955 = 1.229. Record 2 has a single word, hence 1 / 1.0115.
  const double total = 2 + std::log(2.0), scale = 2 / (1 + 0.0115 * 2);
  const CScoreMap apple = Scan("apple", 4);
  ASSERT_EQ(apple.size(), 2u);
  // Apple is in 2 of the 4 records claimed, so its term weight is ln(4 / 2)^2 = 0.4805. The scores
  // become about 0.5905 for record 1 and 0.4750 for record 2.
  const double term = std::pow(std::log(2.0), 2);
  EXPECT_DOUBLE_EQ(apple.at(1), (1 + std::log(2.0)) / total * scale * term);
  EXPECT_DOUBLE_EQ(apple.at(2), 1 / 1.0115 * term);
  // A word in every record weighs almost nothing.
  EXPECT_DOUBLE_EQ(Scan("apple", 2).at(2), 1 / 1.0115 * 0.000001);
  EXPECT_TRUE(Scan("cherry", 4).empty());
  CIndexReading reading(file_index_);
  index_->CheckIntegrity();
}

TEST_F(FullTextIndexTest, EmptyTextsAddNothing) {
  MakeIndex();
  // Both a null span and a zero-length one are accepted. Deleting a null span must not raise the
  // missing-word error either, since there is no word to look for.
  Modify([&] { index_->AddRecordWords(1, {TextSpan{}, TextSpan{u"", 0, true}}); });
  Modify([&] { index_->DeleteRecordWords(1, {TextSpan{}}); });
  EXPECT_TRUE(Scan("", 1).empty());
}

TEST_F(FullTextIndexTest, ManyRecordsSplitPagesAndAllComeBack) {
  MakeIndex();
  for (int64_t record = 1; record <= 400; ++record)
    Add(record, u"common word" + std::u16string(1, char16_t(u'a' + record % 26)));
  EXPECT_EQ(Scan("common", 400).size(), 400u);
  // The letter is 'a' when the record number divides by 26, which happens for 26, 52 and so on up
  // to 390: 15 records.
  EXPECT_EQ(Scan("worda", 400).size(), 15u);
  Modify([&] {
    // Deletion takes the record's old text again, so it must spell the same words as the text
    // added. The odd records go, which leaves 200 of the 400 entries for "common".
    for (int64_t record = 1; record <= 400; record += 2)
      index_->DeleteRecordWords(record, Spans(u"common word" + std::u16string(1, char16_t(u'a' + record % 26))));
  });
  EXPECT_EQ(Scan("common", 400).size(), 200u);
  CIndexReading reading(file_index_);
  index_->CheckIntegrity();
}

TEST_F(FullTextIndexTest, BulkBuildGivesWhatAddingGivesInMemoryOrSpilled) {
  // Each record has two distinct words, so 300 records give 600 entries. A second "bulk" when the
  // number is not a multiple of 3 makes the stored weights differ between records, so the
  // comparison covers weights as well as record numbers.
  const auto text = [](int64_t record) {
    return u"bulk word" + std::u16string(1, char16_t(u'a' + record % 7)) + (record % 3 ? u" bulk" : u"");
  };
  const std::vector<std::string> words = {"bulk", "worda", "wordc", "wordg"};
  const auto scanAll = [&] {
    std::map<std::string, CScoreMap> scans;
    for (const std::string& word : words) scans[word] = Scan(word, 300);
    return scans;
  };
  MakeIndex();
  for (int64_t record = 1; record <= 300; ++record) Add(record, text(record));
  const std::map<std::string, CScoreMap> added = scanAll();
  // Counts what lies in the temporary folder, and gives 0 when the folder was not made at all, as
  // may happen for a build held in memory.
  const auto temporaryFiles = [&] {
    const std::string temp = root_ + "/Temp";
    return std::filesystem::exists(temp) ? std::distance(std::filesystem::directory_iterator(temp), {}) : 0;
  };
  // 600 entries of 36 bytes: in memory, then in runs of 50 entries.
  const struct {
    // A limit of 0 keeps all the entries in memory and counts as one run. The second limit, 1800
    // bytes, holds 50 entries, so 600 entries make 12 runs.
    uint64_t memory;
    uint32_t runs;
  } builds[] = {{0, 1}, {50 * 36, 12}};
  for (const auto& build : builds) {
    SCOPED_TRACE(build.memory);
    // The index is dropped before its file is closed and the path is used again. Without the step
    // that drops the cached pages, reads of the new file could be answered with pages of the old
    // one.
    index_.reset();
    file_index_.Close();
    // The same file object is made again: its pages in the cache are gone.
    cache_.DropFilePages(&file_index_);
    DescribeIndex();
    CFullTextSortBuffer buffer(build.memory);
    // Feeding needs only the description and its filters, so it comes before the index file is
    // made. The records go in from last to first, so the right order can only come from the sort.
    for (int64_t record = 300; record >= 1; --record) index_->FeedSortBuffer(buffer, record, Spans(text(record)));
    file_index_.CreateIndexFile(kPath, *file_, *data_);
    // The bulk build returns the root of a finished tree. It takes the place of the Create and
    // llReset steps of MakeIndex, but the root must still be stored before EndBuild.
    file_index_.SetKeyRoot(0, index_->llBuildFromSortBuffer(file_index_, buffer, 0));
    file_index_.EndBuild();
    EXPECT_EQ(buffer.nRunCount(), build.runs);
    EXPECT_EQ(temporaryFiles(), 0) << "every run's file is removed";
    // Scores are compared as exact doubles, so both ways of building must store the very same
    // weights.
    EXPECT_EQ(scanAll(), added);
    CIndexReading reading(file_index_);
    index_->CheckIntegrity();
  }
  // The built tree takes further changes.
  Modify([&] { index_->DeleteRecordWords(7, Spans(text(7))); });
  EXPECT_EQ(Scan("bulk", 300).size(), 299u);
}

TEST_F(FullTextIndexTest, ABuildWhoseRunsCannotBeWrittenFailsAsTheSortBuffers) {
  // A file where the temporary folder should be: no run file can be made.
  { std::ofstream(root_ + "/Temp") << "x"; }
  DescribeIndex();
  // Room for 4 entries of 36 bytes. Each record feeds two, so the third record no longer fits and
  // a run has to be written.
  CFullTextSortBuffer buffer(4 * 36);
  try {
    for (int64_t record = 1; record <= 10; ++record) index_->FeedSortBuffer(buffer, record, Spans(u"one two"));
    FAIL() << "no error";
  } catch (const _CXErrorModule7& raised) {
    EXPECT_EQ(uint32_t(raised.Error().nCode), kErrRunFile);
    // An assertion, not an expectation: building a string from a null pointer on the next line
    // would be undefined behaviour.
    ASSERT_NE(raised.Error().pszDebug, nullptr);
    EXPECT_NE(std::u16string(raised.Error().pszDebug).find(u"IEKVND=23."), std::u16string::npos)
        << "module 23, the full-text sort buffer";
  }
}

TEST_F(FullTextIndexTest, DeletingWordsNeverWrittenChangesNothing) {
  MakeIndex();
  Add(1, u"kept words");
  try {
    // One unknown word must undo the whole change: "kept" and "words" are both in the index, and
    // both must still be found after the error.
    Modify([&] { index_->DeleteRecordWords(1, Spans(u"kept ghost words")); });
    FAIL() << "no error";
  } catch (const _CXErrorModule7& raised) {
    EXPECT_EQ(uint32_t(raised.Error().nCode), kErrMissingWord);
    ASSERT_NE(raised.Error().pszMessage, nullptr);
    EXPECT_NE(std::u16string(raised.Error().pszMessage).find(u"the word ghost to remove"), std::u16string::npos);
  }
  EXPECT_EQ(Scan("kept", 2).size(), 1u);
  EXPECT_EQ(Scan("words", 2).size(), 1u);
}

TEST_F(FullTextIndexTest, ModifyingKeepsUnchangedWordsAndTheirWeights) {
  MakeIndex();
  Add(1, u"apple banana");
  const double before = Scan("apple", 4).at(1);
  // A word present in both texts is left as stored, though its count has changed. Added afresh,
  // apple twice beside banana would score about 2.362 at this record count; the old entry scores
  // 1.879, and that value must remain.
  Modify([&] { index_->ModifyRecordWords(1, Spans(u"apple banana"), Spans(u"apple apple banana")); });
  EXPECT_DOUBLE_EQ(Scan("apple", 4).at(1), before);
  Modify([&] { index_->ModifyRecordWords(1, Spans(u"apple apple banana"), Spans(u"apple cherry")); });
  EXPECT_TRUE(Scan("banana", 4).empty());
  EXPECT_EQ(Scan("cherry", 4).size(), 1u);
  EXPECT_DOUBLE_EQ(Scan("apple", 4).at(1), before);
  // A failing change puts everything back.
  EXPECT_EQ(nRaisedCode([&] {
              // Apple exists and ghost does not, so the change fails part of the way. Apple must
              // be found again afterwards, and plum must not have been added.
              Modify([&] { index_->ModifyRecordWords(1, Spans(u"apple ghost"), Spans(u"plum")); });
            }),
            kErrMissingWord);
  EXPECT_EQ(Scan("apple", 4).size(), 1u);
  EXPECT_TRUE(Scan("plum", 4).empty());
}

TEST_F(FullTextIndexTest, FiltersApplyToStoredWords) {
  MakeIndex({{kFullTextIgnoreCase, 0, {}}, {kFullTextMinLength, 3, {}}});
  Add(1, u"The Cat sat on a mat");
  std::vector<std::u16string> words;
  index_->ListRecordWords(Spans(u"The Cat cat sat on a Mat"), words);
  // A minimum of 3 drops words of three letters as well: a word has to be longer than the value.
  // Nothing in this text is.
  EXPECT_EQ(words, (std::vector<std::u16string>{}));
  index_->ListRecordWords(Spans(u"Mice mice ran"), words);
  // Upper-casing comes before duplicates are merged, so Mice and mice are listed once.
  EXPECT_EQ(words, (std::vector<std::u16string>{u"MICE"}));
  Add(2, u"Dogs dogs");
  EXPECT_EQ(Scan("DOGS", 2).size(), 1u);
  // Scan builds its key from the raw word, so only the spelling left by the filters is found.
  EXPECT_TRUE(Scan("Dogs", 2).empty());
}

// Five documents: 1 "apple banana", 2 "apple cherry", 3 "banana cherry
// cherry", 4 "date", 5 "banana apple".
const std::u16string kDocuments[] = {u"apple banana", u"apple cherry", u"banana cherry cherry", u"date",
                                     u"banana apple"};
const double kPair = 1 / (1 + 0.0115 * 2);                                     // each of two words once
const double kBanana3 = 1 / (2 + std::log(2.0)) * 2 / (1 + 0.0115 * 2);         // banana beside cherry x2
const double kCherry3 = (1 + std::log(2.0)) / (2 + std::log(2.0)) * 2 / (1 + 0.0115 * 2);
// The term weights follow from the documents: apple is in 1, 2 and 5, banana in 1, 3 and 5, cherry
// in 2 and 3, date in 4. That gives about 0.261 for three of five, 0.840 for two and 2.590 for
// one. A change to a document changes these too.
const double kThree = std::pow(std::log(5.0 / 3), 2);  // term weight of a word in 3 of 5
const double kTwo = std::pow(std::log(5.0 / 2), 2);
const double kOne = std::pow(std::log(5.0), 2);
// Namespace constants of one source file are initialised in the order written, so this must stay
// below kPair and kThree. It is about 0.255, and equally the score of banana in records 1 and 5.
const double kApple = kPair * kThree;

struct SQueryCase {
  const char* name;
  std::u16string query;
  // Makes plain words required, as a plus before each would: the cases Required and AllRequired
  // expect the same scores.
  bool allRequired;
  std::map<int64_t, double> expected;
};

// The fixture also serves plain TEST_F tests, which have no parameter, so neither SetUp nor Run
// may call GetParam.
class FullTextSearchTest : public FullTextIndexTest, public ::testing::WithParamInterface<SQueryCase> {
 protected:
  void SetUp() override {
    FullTextIndexTest::SetUp();
    MakeIndex();
    for (int64_t record = 1; record <= 5; ++record) Add(record, kDocuments[record - 1]);
  }
  std::unique_ptr<CFullTextSearch> Run(const std::u16string& query, bool allRequired) {
    auto search = std::make_unique<CFullTextSearch>(u"Words", query, *index_, allRequired);
    // The index is open for reading only while the search runs. Scores and browsing are asked for
    // after this guard has gone, from the results the search keeps.
    CIndexReading reading(file_index_);
    search->Run(5);
    return search;
  }
};

TEST_P(FullTextSearchTest, ScoresTheMatchingRecords) {
  const SQueryCase& c = GetParam();
  const auto search = Run(c.query, c.allRequired);
  // A phrase's candidates from the index are checked against their texts.
  std::map<int64_t, double> scores;
  for (int64_t record : search->Results()) {
    const double score = search->dGetRecordScore(record, Spans(kDocuments[record - 1]));
    // A score of 0 means the text does not match after all. For the phrase "apple banana" this
    // rules out record 5, which has both words in the other order.
    if (score != 0) scores[record] = score;
  }
  // Sizes are compared first because scores[record] would quietly insert a missing record. Equal
  // sizes plus a match for each expected record mean that no other record was found.
  ASSERT_EQ(scores.size(), c.expected.size());
  for (const auto& [record, score] : c.expected) EXPECT_NEAR(scores[record], score, 1e-12) << "record " << record;
}

// In record 1 apple and banana weigh kApple each. With both optional the expected score is 4 *
// kApple, with both required 8 * kApple, about 2.04. A required word beside unmet optional ones
// counts double: record 3 gets 2 * kCherry3 * kTwo. A closing bracket without an opening one ends
// the query, so apple after it is ignored. An unclosed phrase finds nothing, and neither does a
// query made only of exclusions.
INSTANTIATE_TEST_SUITE_P(
    Cases, FullTextSearchTest,
    ::testing::Values(
        SQueryCase{"Word", u"apple", false, {{1, kApple}, {2, kApple}, {5, kApple}}},
        SQueryCase{"Rare", u"date", false, {{4, 1 / 1.0115 * kOne}}},
        SQueryCase{"Required", u"+apple +banana", false, {{1, kApple * 8}, {5, kApple * 8}}},
        SQueryCase{"AllRequired", u"apple banana", true, {{1, kApple * 8}, {5, kApple * 8}}},
        SQueryCase{"Optional", u"apple banana", false,
                   {{1, kApple * 4}, {5, kApple * 4}, {2, kApple}, {3, kBanana3 * kThree}}},
        SQueryCase{"RequiredWithOptional", u"+cherry date apple", false,
                   {{2, 2 * kPair * kTwo + kApple}, {3, 2 * kCherry3 * kTwo}}},
        SQueryCase{"Excluded", u"apple -banana", false, {{2, kApple}}},
        SQueryCase{"Lowered", u"cherry ~apple", false,
                   {{2, kPair * kTwo / 2}, {3, kCherry3 * kTwo / 2 + kApple}}},
        SQueryCase{"Prefix", u"ban*", false, {{1, kApple}, {5, kApple}, {3, kBanana3 * kThree}}},
        SQueryCase{"Group", u"+(date cherry) -apple", false, {{3, 2 * kCherry3 * kTwo}, {4, 2 / 1.0115 * kOne}}},
        SQueryCase{"Phrase", u"\"apple banana\"", false, {{1, 2 * kApple}}},
        SQueryCase{"UnclosedPhrase", u"\"apple banana", false, {}},
        SQueryCase{"CloseEndsTheQuery", u"date) apple", false, {{4, 1 / 1.0115 * kOne}}},
        SQueryCase{"Empty", u"", false, {}},
        SQueryCase{"OnlyExcluded", u"-date", false, {}},
        SQueryCase{"Unknown", u"plum", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FullTextIndexTest, PhraseNeedsTheWordsInARow) {
  MakeIndex({{kFullTextMinLength, 1, {}}});
  Add(1, u"red apple pie");
  Add(2, u"apple red");
  Add(3, u"red a apple");
  CFullTextSearch search(u"Words", u"\"red apple\"", *index_, false);
  {
    CIndexReading reading(file_index_);
    search.Run(3);
  }
  EXPECT_TRUE(search.bNeedsRecordCheck());
  EXPECT_GT(search.dGetRecordScore(1, Spans(u"red apple pie")), 0);
  EXPECT_EQ(search.dGetRecordScore(2, Spans(u"apple red")), 0);
  // The one-letter word is dropped: it takes no position.
  EXPECT_GT(search.dGetRecordScore(3, Spans(u"red a apple")), 0);
  // Record 4 was not added, so the search did not find it; its text matches the phrase, yet the
  // score is 0. The text check only confirms candidates that came from the index.
  EXPECT_EQ(search.dGetRecordScore(4, Spans(u"red apple")), 0);
}

TEST_F(FullTextSearchTest, DeepNestingStaysWithinTheStack) {
  // A parser that called itself once per bracket would need 100000 nested calls here, enough to
  // exhaust a usual stack.
  const std::u16string deep = std::u16string(100000, u'(') + u"date" + std::u16string(100000, u')');
  EXPECT_EQ(Run(deep, false)->Results(), std::vector<int64_t>{4});
}

TEST_F(FullTextSearchTest, BrowsesTheResultsInIncreasingScore) {
  const auto search = Run(u"apple date", false);
  ASSERT_EQ(search->llCount(), 4);
  // Date scores about 2.56 in record 4, while records 1, 2 and 5 tie at 0.255, so 4 comes last.
  // The order among the tied ones is not asserted; hence the checks for inequality.
  EXPECT_EQ(search->llMove(CFullTextSearch::kLast), 4);
  EXPECT_EQ(search->llMove(CFullTextSearch::kNext), -1);
  // Stepping past either end gives -1 without losing the place: a step back from beyond the last
  // result lands on a record again.
  EXPECT_NE(search->llMove(CFullTextSearch::kPrevious), -1);
  EXPECT_NE(search->llMove(CFullTextSearch::kFirst), 4);
  EXPECT_EQ(search->llMove(CFullTextSearch::kPrevious), -1);
  // Where llMove reports the end with -1, Seek raises an exception. There are four results in all.
  EXPECT_THROW(search->Seek(4, CFullTextSearch::kNext), CXException_EOF);
  EXPECT_NO_THROW(search->Seek(0, CFullTextSearch::kLast));
  EXPECT_EQ(search->SearchName().rfind(u"##FULLTEXT_Words_", 0), 0u);
}

}  // namespace
