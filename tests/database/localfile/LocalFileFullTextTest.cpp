// The full-text file of a local data file: its words kept in step with
// the records added, modified and deleted, kept on disk beside the data
// file across a reopen, and searched by index name.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "database/foundation/EngineError.h"
#include "database/foundation/ProgressGauge.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/IndexFile.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/StructureChange.h"
#include "database/localfile/fulltext/FullTextDescription.h"
#include "database/localfile/fulltext/FullTextSearch.h"
#include "database/records/RecordBuffer.h"
#include "platform/FileSystemCalls.h"
#include "tests/common/streams/StreamTestSupport.h"
#include "tests/database/localfile/KeyWalk.h"

namespace {

constexpr uint32_t kCode = 0, kTitle = 1, kBody = 2;

CFileDescription* MakeArticles(const char16_t* wordItems = u"Title+Body") {
  auto* file = new CFileDescription();
  file->SetName(u"Articles");
  const struct {
    const char16_t* name;
    uint32_t type;
    uint32_t size;
    uint16_t keyWord;
  } items[] = {{u"Code", 5, 4, kKeyUnique}, {u"Title", 2, 60, 0}, {u"Body", 40, 0, 0}};
  for (const auto& i : items) {
    auto* item = new CItemDescription(i.name, i.type, i.size, 1, i.keyWord);
    file->AddItem(item);
    item->Release();
  }
  file->FinishLayout();
  CFullTextDescription words(u"Words", 1);
  words.SetPendingItems(wordItems);
  words.ResolveItems(*file);
  words.SetOption({kFullTextIgnoreCase, 0, {}}, u"Articles");
  file->AddFullTextIndex(words);
  return file;
}

struct SRecordUse {
  CRecordBuffer* record;
  ~SRecordUse() { record->Release(); }
};

class LocalFileFullTextTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    description_ = MakeArticles();
    file_ = static_cast<CLocalFile*>(pCreatePhysicalFile(u"\\App\\articles", 1));
    file_->AddRef();
    file_->Initialize(description_);
    file_->Create(SCreationParameters{});
  }
  void TearDown() override {
    file_->Release();
    description_->Release();
    DeviceRootTest::TearDown();
  }
  const CItemDescription& Item(uint32_t n) const { return *description_->pGetItem(n); }
  void Fill(CRecordBuffer& record, int32_t code, const std::string& title, const std::u16string* body) {
    record.WriteRawValue(Item(kCode), reinterpret_cast<const uint8_t*>(&code), 4, 0);
    std::string padded = title;
    padded.resize(Item(kTitle).nItemSize(), '\0');
    record.WriteRawValue(Item(kTitle), reinterpret_cast<const uint8_t*>(padded.data()), uint32_t(padded.size()), 0);
    if (!body) return;
    const int32_t slot = description_->nGetKeyRank(kBody);
    IRecordMemo* memo = record.pGetMemo(slot, Item(kBody).nKind(), true);
    memo->SetData(reinterpret_cast<const uint8_t*>(body->data()), uint32_t(body->size() * 2));
    record.MarkMemoChanged(slot);
  }
  int64_t Add(int32_t code, const std::string& title, const std::u16string& body) {
    SRecordUse use{file_->pCreateDefaultRecord()};
    Fill(*use.record, code, title, &body);
    file_->AddRecord(*use.record, 0);
    return use.record->llGetRecordNumber();
  }
  // The body is left as stored when none is given.
  void Modify(int64_t number, int32_t code, const std::string& title, const std::u16string* body) {
    SRecordUse use{file_->ReadRecord(number, nullptr)};
    Fill(*use.record, code, title, body);
    file_->WriteRecord(*use.record, number, 0);
  }
  void Delete(int64_t number) {
    SRecordUse use{file_->ReadRecord(number, nullptr)};
    file_->DeleteRecord(*use.record);
  }
  std::set<int64_t> Found(const std::u16string& query) {
    auto search = file_->pCreateFullTextSearch(u"words", query, false);
    EXPECT_NE(search, nullptr);
    if (!search) return {};
    return std::set<int64_t>(search->Results().begin(), search->Results().end());
  }
  // The best match first, as the walk from the last result gives them.
  std::vector<int64_t> Ranked(const std::u16string& query) {
    auto search = file_->pCreateFullTextSearch(u"Words", query, false);
    std::vector<int64_t> ranked;
    for (int64_t n = search->llMove(CFullTextSearch::kLast); n != -1; n = search->llMove(CFullTextSearch::kPrevious))
      ranked.push_back(n);
    return ranked;
  }

  CFileDescription* description_ = nullptr;
  CLocalFile* file_ = nullptr;
};

TEST_F(LocalFileFullTextTest, WordsFollowTheRecordsAndSurviveAReopen) {
  const std::u16string cats = u"The cat sat. A cat and a Cat.";
  const std::u16string dogs = u"A dog barked at the postman";
  const int64_t a = Add(1, "Cats at home", cats);
  const int64_t b = Add(2, "Walking dogs", dogs);
  const int64_t c = Add(3, "Gardens", u"Roses and a cat in the grass");
  EXPECT_TRUE(std::filesystem::exists(root_ + "/App/articles.ftx"));
  EXPECT_EQ(Found(u"cat"), (std::set<int64_t>{a, c}));
  EXPECT_EQ(Found(u"POSTMAN"), std::set<int64_t>{b});
  EXPECT_EQ(Found(u"walking"), std::set<int64_t>{b});  // the title is indexed too
  // The record whose body says "cat" three times ranks first.
  EXPECT_EQ(Ranked(u"cat"), (std::vector<int64_t>{a, c}));

  const std::u16string moved = u"The dog chased the cat";
  Modify(b, 2, "Chasing", &moved);
  EXPECT_EQ(Found(u"cat"), (std::set<int64_t>{a, b, c}));
  EXPECT_EQ(Found(u"postman"), std::set<int64_t>{});
  EXPECT_EQ(Found(u"walking"), std::set<int64_t>{});
  EXPECT_EQ(Found(u"chasing"), std::set<int64_t>{b});
  // Only the title changes: the stored body's words stay.
  Modify(c, 3, "Flowers", nullptr);
  EXPECT_EQ(Found(u"roses"), std::set<int64_t>{c});
  EXPECT_EQ(Found(u"gardens"), std::set<int64_t>{});
  EXPECT_EQ(Found(u"flowers"), std::set<int64_t>{c});

  Delete(a);
  EXPECT_EQ(Found(u"cat"), (std::set<int64_t>{b, c}));
  EXPECT_EQ(Found(u"home"), std::set<int64_t>{});

  file_->Close();
  file_->Open(kAccessReadWrite, nullptr, 0);
  EXPECT_EQ(Found(u"cat"), (std::set<int64_t>{b, c}));
  EXPECT_EQ(Found(u"dog +chased"), std::set<int64_t>{b});
  // A record added after the reopen is found beside the older ones.
  const int64_t d = Add(4, "Cat food", u"Tins");
  EXPECT_EQ(Found(u"cat"), (std::set<int64_t>{b, c, d}));
}

TEST_F(LocalFileFullTextTest, AChangeOutsideTheIndexedItemsKeepsTheScores) {
  const int64_t a = Add(1, "Apples", u"red apples and green pears");
  Add(2, "Pears", u"pears only");
  const auto before = file_->pCreateFullTextSearch(u"Words", u"pears", false);
  Modify(a, 10, "Apples", nullptr);
  const auto after = file_->pCreateFullTextSearch(u"Words", u"pears", false);
  ASSERT_EQ(after->Results(), before->Results());
  for (int64_t n : before->Results()) EXPECT_EQ(after->dGetRecordScore(n, {}), before->dGetRecordScore(n, {}));
}

TEST_F(LocalFileFullTextTest, EmptyingTheFileEmptiesItsIndexesAndUnknownNamesFindNothing) {
  Add(1, "Apples", u"apples");
  EXPECT_EQ(file_->pCreateFullTextSearch(u"Other", u"apples", false), nullptr);
  EXPECT_EQ(file_->pFindFullTextIndex(u"Other"), nullptr);
  ASSERT_NE(file_->pFindFullTextIndex(u"WORDS"), nullptr);
  file_->ResetFiles();
  EXPECT_EQ(Found(u"apples"), std::set<int64_t>{});
  Add(1, "Apples", u"apples");
  EXPECT_EQ(Found(u"apples").size(), 1u);
}

TEST_F(LocalFileFullTextTest, AFailedAddLeavesNoWordsBehind) {
  Add(1, "Apples", u"apples");
  SRecordUse use{file_->pCreateDefaultRecord()};
  const std::u16string body = u"bananas";
  Fill(*use.record, 1, "Bananas", &body);
  EXPECT_THROW(file_->AddRecord(*use.record, 0), _CXErrorModule7);  // the code is taken
  EXPECT_EQ(Found(u"bananas"), std::set<int64_t>{});
  EXPECT_EQ(Found(u"apples").size(), 1u);
}

TEST_F(LocalFileFullTextTest, ARecordWithoutTextIsWrittenAndDeletedWithoutWords) {
  const int64_t empty = Add(1, "", u"");
  const int64_t full = Add(2, "Plums", u"");
  const std::u16string body = u"ripe plums";
  Modify(empty, 1, "", &body);  // from no words to some
  EXPECT_EQ(Found(u"plums"), (std::set<int64_t>{empty, full}));
  const std::u16string none;
  Modify(empty, 1, "", &none);  // and back to none
  EXPECT_EQ(Found(u"plums"), std::set<int64_t>{full});
  EXPECT_NO_THROW(Delete(empty));
  EXPECT_EQ(Found(u"plums"), std::set<int64_t>{full});
}

TEST_F(LocalFileFullTextTest, ACrossedOutRecordLosesItsWordsUntilItIsRestored) {
  const int64_t a = Add(1, "Apples", u"red apples");
  SRecordUse use{file_->ReadRecord(a, nullptr)};
  file_->CrossRecord(*use.record, 0);
  EXPECT_EQ(Found(u"apples"), std::set<int64_t>{});
  file_->RestoreRecord(*use.record);
  EXPECT_EQ(Found(u"apples"), std::set<int64_t>{a});
  EXPECT_EQ(Found(u"red"), std::set<int64_t>{a}) << "the memo's words too";
  EXPECT_NO_THROW(Delete(a));
  EXPECT_EQ(Found(u"apples"), std::set<int64_t>{});
}

TEST_F(LocalFileFullTextTest, AReindexThatCompactsTheRecordsRenumbersTheirWords) {
  const int64_t a = Add(1, "Apples", u"red apples");
  Add(2, "Pears", u"green pears");
  Add(3, "Plums", u"blue plums and apples");
  Delete(a);
  file_->Reindex(kReindexCompact, nullptr, 100, nullptr);
  // The last record moved into the hole of the first.
  EXPECT_EQ(Found(u"plums"), std::set<int64_t>{1});
  EXPECT_EQ(Found(u"apples"), std::set<int64_t>{1});
  EXPECT_EQ(Found(u"pears"), std::set<int64_t>{2});
  Delete(1);
  EXPECT_EQ(Found(u"apples"), std::set<int64_t>{});
  file_->Reindex(kReindexFullTextOnly, nullptr, 100, nullptr);
  EXPECT_EQ(Found(u"pears"), std::set<int64_t>{2});
}

// One key and one full-text index: 6 + 1 + 60 phases. The key's part
// ends at 7/67 of the gauge, and each sixth of the full-text index's
// part shows after it.
TEST_F(LocalFileFullTextTest, AReindexGivesTheFullTextIndexesTenTimesAKeysShareOfTheGauge) {
  for (int32_t code = 1; code <= 8; ++code) Add(code, "Title", u"some words");
  struct SShown : IProgressSink {
    std::vector<int64_t> positions;
    void Show(int64_t position, int64_t, int64_t) noexcept override { positions.push_back(position); }
  } shown;
  CProgressGauge gauge(&shown, 0, 6700);
  file_->Reindex(0, &gauge, 100, nullptr);
  const std::vector<int64_t> expected = {0, 100, 200, 300, 400, 500, 600, 700, 1700, 2700, 3700, 4700, 5700, 6700};
  EXPECT_EQ(shown.positions, expected);
}

// A change of the full-text indexes alone leaves the records and the keys
// where they are: the gauge is the full-text index's 60 phases and the
// recount's one, and the words are the new index's.
TEST_F(LocalFileFullTextTest, AStructureChangeOfTheFullTextAloneRebuildsOnlyTheWords) {
  const int64_t a = Add(1, "Apples", u"red apples");
  Add(2, "Pears", u"green pears");
  file_->Close();
  CFileDescription* titles = MakeArticles(u"Title");
  struct SShown : IProgressSink {
    std::vector<int64_t> positions;
    void Show(int64_t position, int64_t, int64_t) noexcept override { positions.push_back(position); }
  } shown;
  CProgressGauge gauge(&shown, 0, 6100);
  CStructureChange plan;
  file_->ConvertStructure(titles, plan, &gauge);
  EXPECT_TRUE(plan.rebuildFullText && !plan.rebuildIndexes && !plan.rewriteRecords);
  const std::vector<int64_t> expected = {0, 1000, 2000, 3000, 4000, 5000, 6000, 6100};
  EXPECT_EQ(shown.positions, expected);
  file_->Release();
  file_ = static_cast<CLocalFile*>(pCreatePhysicalFile(u"\\App\\articles", 1));
  file_->AddRef();
  file_->Initialize(titles);
  titles->Release();
  file_->Open(kAccessReadWrite, nullptr, 0);
  EXPECT_EQ(Found(u"apples"), std::set<int64_t>{a});
  EXPECT_EQ(Found(u"red"), std::set<int64_t>{});
  EXPECT_EQ(KeyWalk(*file_), (std::vector<int64_t>{1, 2}));
}

TEST_F(LocalFileFullTextTest, AReindexByCopyCarriesTheWordsToTheNewFiles) {
  const int64_t a = Add(1, "Apples", u"red apples");
  const int64_t b = Add(2, "Pears", u"green pears and apples");
  Delete(a);
  file_->ReindexByCopy(nullptr, nullptr);
  EXPECT_EQ(Found(u"apples"), std::set<int64_t>{b});
  EXPECT_EQ(Found(u"red"), std::set<int64_t>{});
  Delete(b);
  EXPECT_EQ(Found(u"apples"), std::set<int64_t>{});
}

TEST_F(LocalFileFullTextTest, TheDataFileHeaderCarriesTheFullTextIndexes) {
  const int64_t a = Add(1, "Apples", u"red apples");
  file_->Close();
  CDataFile header(nullptr);
  header.Open(file_->DataPath(), true);
  CFileDescription* stored = header.pGetDescription()->pCopy();
  header.Close();
  ASSERT_EQ(stored->FullTextIndexes().size(), 1u);
  EXPECT_TRUE(stored->FullTextIndexes()[0].bIsSame(description_->FullTextIndexes()[0],
                                                   CFullTextDescription::kCompareOptions, nullptr));
  // A file opened with the description its header holds finds the words.
  auto* reopened = static_cast<CLocalFile*>(pCreatePhysicalFile(u"\\App\\articles", 1));
  reopened->AddRef();
  reopened->Initialize(stored);
  stored->Release();
  reopened->Open(kAccessReadWrite, nullptr, 0);
  auto search = reopened->pCreateFullTextSearch(u"Words", u"APPLES", false);
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->Results(), std::vector<int64_t>{a});
  search.reset();
  reopened->Release();
}

// While set, the write of an index header block (the 41 bytes at offset
// 94) that publishes a finished change, its modification state 0, fails as
// on a full disk in the companion files of that extension.
const char* gFailingExtension = nullptr;

ssize_t WriteFailingPublications(int fd, const void* bytes, size_t count, off_t offset) {
  if (gFailingExtension && count == kIndexHeaderBlockSize && offset == 94 &&
      static_cast<const uint8_t*>(bytes)[4] == 0 &&
      std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd)).extension() == gFailingExtension) {
    errno = ENOSPC;
    return -1;
  }
  return platform::HostFileSystemCalls().pwrite(fd, bytes, count, offset);
}

// Runs each operation while the companion's publications fail: each must
// be reported with the full disk's system error.
void ExpectEachReported(const char* extension, const std::vector<std::function<void()>>& operations) {
  platform::FileSystemCalls calls = platform::CurrentFileSystemCalls();
  calls.pwrite = WriteFailingPublications;
  platform::ScopedFileSystemCalls failing(calls);
  gFailingExtension = extension;
  for (size_t n = 0; n < operations.size(); ++n) {
    try {
      operations[n]();
      ADD_FAILURE() << "operation " << n << " reported as done";
    } catch (const _CXErrorModule7& raised) {
      EXPECT_EQ(raised.Error().nSystemError, 112) << "operation " << n;
    }
  }
  gFailingExtension = nullptr;
}

TEST_F(LocalFileFullTextTest, WritesWhoseWordsCannotBePublishedAreReportedAndUndone) {
  const int64_t a = Add(1, "Apples", u"red apples");
  const int64_t b = Add(2, "Pears", u"green pears");
  const std::u16string cherries = u"dark cherries";
  ExpectEachReported(".ftx", {[&] { Add(3, "Plums", u"blue plums"); },
                              [&] { Modify(a, 4, "Cherries", &cherries); },
                              [&] { Delete(b); }});
  file_->Close();
  file_->Open(kAccessReadWrite, nullptr, 0);
  // Each record is as it was before, with all its keys and words.
  EXPECT_EQ(file_->nGetRecordCount(kStateActive, true), 2);
  EXPECT_EQ(KeyWalk(*file_), (std::vector<int64_t>{a, b}));
  EXPECT_EQ(Found(u"plums"), std::set<int64_t>{});
  EXPECT_EQ(Found(u"cherries"), std::set<int64_t>{});
  EXPECT_EQ(Found(u"red apples"), std::set<int64_t>{a}) << "the kept memo's words";
  EXPECT_EQ(Found(u"pears"), std::set<int64_t>{b});
  // The next write publishes.
  const int64_t c = Add(3, "Plums", u"blue plums");
  EXPECT_EQ(Found(u"plums"), std::set<int64_t>{c});
}

TEST_F(LocalFileFullTextTest, AnEmptyingWhoseIndexCannotBePublishedIsReported) {
  const int64_t a = Add(1, "Apples", u"red apples");
  const int64_t b = Add(2, "Pears", u"green pears");
  ExpectEachReported(".ndx", {[&] { file_->ResetFiles(); }});
  EXPECT_EQ(file_->nGetRecordCount(kStateActive, true), 2) << "the records go last";
  // The index file stays marked as changing: the next open says so, and a
  // reindex gives the records their keys and words back.
  file_->Close();
  uint32_t raised = 0;
  try {
    file_->Open(kAccessReadWrite, nullptr, 0);
  } catch (const _CXErrorModule7& error) {
    raised = uint32_t(error.Error().nCode);
  }
  EXPECT_EQ(raised, uint32_t(kErrDamagedIndexHeader));
  file_->Reindex(0, nullptr, 100, nullptr);
  file_->Open(kAccessReadWrite, nullptr, 0);
  EXPECT_EQ(KeyWalk(*file_), (std::vector<int64_t>{a, b}));
  EXPECT_EQ(Found(u"pears"), std::set<int64_t>{b});
}

}  // namespace

// Every companion carries the identification names of its data file: one
// that belongs to another table, put in its place, is refused at open and
// leaves nothing open; a description without names takes the file's.
TEST_F(LocalFileFullTextTest, ACompanionOfAnotherTableIsRefusedAtOpen) {
  CFileDescription* other = MakeArticles();
  other->SetIdentificationNames(u"Articles", u"Archive");
  auto* archive = static_cast<CLocalFile*>(pCreatePhysicalFile(u"\\App\\archive", 1));
  archive->AddRef();
  archive->Initialize(other);
  archive->Create(SCreationParameters{});
  archive->Close();
  file_->Close();
  namespace fs = std::filesystem;
  const struct {
    const char* extension;
    uint32_t error;
  } rows[] = {{".ndx", 72105}, {".ftx", 72128}, {".mmo", 72103}};
  for (const auto& row : rows) {
    const fs::path own = root_ + "/App/articles" + row.extension;
    fs::copy_file(own, own.string() + ".kept");
    fs::copy_file(root_ + "/App/archive" + row.extension, own, fs::copy_options::overwrite_existing);
    uint32_t raised = 0;
    try {
      file_->Open(kAccessReadWrite, nullptr, 0);
    } catch (const _CXErrorModule7& error) {
      raised = uint32_t(error.Error().nCode);
    }
    EXPECT_EQ(raised, row.error) << row.extension;
    EXPECT_FALSE(file_->bIsOpen()) << row.extension;
    fs::rename(own.string() + ".kept", own);
  }
  file_->Open(kAccessReadWrite, nullptr, 0);
  EXPECT_TRUE(file_->bIsOpen());

  CFileDescription* unnamed = MakeArticles();
  auto* reader = static_cast<CLocalFile*>(pCreatePhysicalFile(u"\\App\\archive", 1));
  reader->AddRef();
  reader->Initialize(unnamed);
  reader->Open(kAccessRead, nullptr, 0);
  EXPECT_EQ(unnamed->IdentificationName2(), u"Archive");
  reader->Release();
  unnamed->Release();
  archive->Release();
  other->Release();
}

// A companion that is not there names itself in the error and leaves
// nothing open.
TEST_F(LocalFileFullTextTest, AMissingCompanionIsNamedByItsOwnError) {
  file_->Close();
  namespace fs = std::filesystem;
  const struct {
    const char* extension;
    uint32_t error;
  } rows[] = {{".ndx", 71504}, {".ftx", 71509}, {".mmo", 71406}};
  for (const auto& row : rows) {
    const fs::path own = root_ + "/App/articles" + row.extension;
    fs::rename(own, own.string() + ".kept");
    uint32_t raised = 0;
    try {
      file_->Open(kAccessRead, nullptr, 0);
    } catch (const _CXErrorModule7& error) {
      raised = uint32_t(error.Error().nCode);
    }
    EXPECT_EQ(raised, row.error) << row.extension;
    EXPECT_FALSE(file_->bIsOpen()) << row.extension;
    fs::rename(own.string() + ".kept", own);
  }
  file_->Open(kAccessRead, nullptr, 0);
  EXPECT_TRUE(file_->bIsOpen());
}

// The words of a record for one index: each once, the memo's only when the
// image holds it; a name that is no full-text index of the file is refused.
TEST_F(LocalFileFullTextTest, TheWordsOfARecordAreListedOnceEachFromWhatItsImageHolds) {
  const std::u16string body = u"Dogs and dogs";
  SRecordUse filled{file_->pCreateDefaultRecord()};
  Fill(*filled.record, 1, "Walking dogs", &body);
  file_->AddRecord(*filled.record, 0);
  std::vector<std::u16string> words;
  file_->ListRecordWords(u"Words", *filled.record, u"Articles", words);
  std::sort(words.begin(), words.end());
  EXPECT_EQ(words, (std::vector<std::u16string>{u"AND", u"DOGS", u"WALKING"}));

  SRecordUse read{file_->ReadRecord(filled.record->llGetRecordNumber(), nullptr)};
  words.clear();
  file_->ListRecordWords(u"words", *read.record, u"Articles", words);
  std::sort(words.begin(), words.end());
  EXPECT_EQ(words, (std::vector<std::u16string>{u"DOGS", u"WALKING"})) << "the memo is not read for the list";

  for (const char16_t* name : {u"Code", u"Other"}) {
    uint32_t raised = 0;
    try {
      file_->ListRecordWords(name, *read.record, u"Articles", words);
    } catch (_CXErrorModule7& error) {
      raised = uint32_t(error.Error().nCode);
    }
    EXPECT_EQ(raised, 73520u);
  }
}
