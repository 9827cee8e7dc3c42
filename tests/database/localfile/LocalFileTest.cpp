// The local file as a physical file: made by kind, created with its
// password, opened, written, closed and reopened with every record kept,
// emptied and deleted; identifier reservations; the file's lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/BufferHolder.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/IndexTree.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/StructureComparison.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/StructureChange.h"
#include "common/errors/CXError.h"
#include "database/records/RecordBuffer.h"
#include "platform/Files.h"
#include "platform/builtin/BuiltInModules.h"
#include "platform/memory/LocalMemory.h"
#include "tests/common/streams/StreamTestSupport.h"
#include "tests/database/localfile/KeyWalk.h"

namespace {

// Drives a local file through its life: created, opened with a password, written, indexed,
// reindexed, emptied and deleted. nRaisedCode runs an action and turns a raised _CXErrorModule7
// into its code, or 0 when the action returns; an exception of another type passes through. The
// fixture describes a table of Id and Count, and tests about keys release that description and
// store one with a key on Count in its place before calling Make. Handles from Make share one
// path, so what one handle wrote and closed can be checked through another. Record numbers and
// identifiers start at 1 in a new file, which the expected numbers build on.
uint32_t nRaisedCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const _CXErrorModule7& raised) {
    return uint32_t(raised.Error().nCode);
  }
  return 0;
}

// The key word applies to Count, and 0 leaves the table without a key. The caller owns the
// returned reference and has to release it.
CFileDescription* MakeOrders(uint16_t countKeyWord = 0) {
  auto* file = new CFileDescription();
  file->SetName(u"Orders");
  const struct {
    const char16_t* name;
    uint32_t type;
    uint32_t size;
    uint16_t keyWord;
  } items[] = {{u"Id", 24, 8, 0}, {u"Count", 5, 4, countKeyWord}};
  for (const auto& i : items) {
    auto* item = new CItemDescription(i.name, i.type, i.size, 1, i.keyWord);
    file->AddItem(item);
    // The item lives on through the description's reference; this returns the one from new.
    item->Release();
  }
  file->FinishLayout();
  return file;
}

// Gives back a reference instead of deleting, so whoever fills a FileHolder has to call AddRef on
// the new file first.
struct SFileUse {
  void operator()(CPhysicalFile* file) const noexcept { file->Release(); }
};
using FileHolder = std::unique_ptr<CPhysicalFile, SFileUse>;

class LocalFileTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    description_ = MakeOrders();
  }
  // Releases whatever description_ points to at the end. A test that needs another table therefore
  // releases the old description itself and stores the new one in the same field.
  void TearDown() override {
    description_->Release();
    DeviceRootTest::TearDown();
  }
  // The handle is initialized but neither created nor opened, so a test chooses between the two.
  // It takes the description held at the moment of the call, which is why a replacement has to be
  // stored first.
  FileHolder Make() {
    FileHolder file(pCreatePhysicalFile(u"\\App\\orders", 1));
    file->AddRef();
    file->Initialize(description_);
    return file;
  }
  // Returns the record number that AddRecord put into the buffer.
  int64_t Add(CPhysicalFile& file, int32_t count) {
    CRecordBuffer* record = CRecordBuffer::pCreate(*description_);
    record->WriteRawValue(*description_->pGetItem(1), reinterpret_cast<const uint8_t*>(&count), 4, 0);
    try {
      file.AddRecord(*record, 0);
    } catch (...) {
      // Several tests expect AddRecord to raise, for a duplicate key or a file opened for reading,
      // so the buffer is released on that path before the error goes on.
      record->Release();
      throw;
    }
    const int64_t number = record->llGetRecordNumber();
    record->Release();
    return number;
  }
  // Count and identifier of a record.
  std::pair<int32_t, int64_t> Read(CPhysicalFile& file, int64_t number) {
    CRecordBuffer* record = file.ReadRecord(number, nullptr);
    int32_t count = 0;
    int64_t id = 0;
    // The pointers lead into the buffer, so both values are copied out before Release. Items are
    // looked up by position: 1 is Count, 0 is Id.
    std::memcpy(&count, record->pGetItemValue(*description_->pGetItem(1), 0), 4);
    std::memcpy(&id, record->pGetItemValue(*description_->pGetItem(0), 0), 8);
    record->Release();
    return {count, id};
  }
  // A record operation on record number; its options, if it takes any, 0.
  template <class... Options>
  void Apply(CPhysicalFile& file, int64_t number, void (CPhysicalFile::*operation)(CRecordBuffer&, Options...)) {
    // The operations work on a buffer that has been read, so the record is fetched first.
    // Options{}... then supplies a zero for each further parameter, which lets one template call
    // operations with and without options.
    CRecordBuffer* record = file.ReadRecord(number, nullptr);
    try {
      (file.*operation)(*record, Options{}...);
    } catch (...) {
      record->Release();
      throw;
    }
    record->Release();
  }

  CFileDescription* description_ = nullptr;
};

// Requests 1, 2 and 6 all give a file of kind 1, and 18 keeps its own number. For the other
// requests no file is made, and a stored value of 0 in the table stands for that null.
TEST(PhysicalFileKinds, LocalKindsAreMadeAndOthersAreNot) {
  const struct {
    int32_t requested;
    int32_t stored;
  } rows[] = {{1, 1}, {2, 1}, {6, 1}, {18, 18}, {4, 0}, {13, 0}, {0, 0}};
  for (const auto& row : rows) {
    CPhysicalFile* file = pCreatePhysicalFile(u"\\Data\\orders", row.requested);
    EXPECT_EQ(file ? file->nKind() : 0, row.stored) << row.requested;
    if (file) {
      EXPECT_EQ(file->Folder(), u"\\Data\\");
      // A new file holds no counted reference yet, so taking one and giving it back is what
      // disposes of it.
      file->AddRef();
      file->Release();
    }
  }
}

TEST(StructureChanges, OnlyRecordsStoredAlikeAreConvertedInPlace) {
  struct SItem {
    const char16_t* name;
    uint32_t type;
    uint32_t size;
    uint16_t keyWord;
  };
  // Makes a description from a list of items. The caller releases the result, as happens with
  // before and after below.
  const auto describe = [](const std::vector<SItem>& items) {
    auto* file = new CFileDescription();
    file->SetName(u"Alike");
    for (const SItem& i : items) {
      auto* item = new CItemDescription(i.name, i.type, i.size, 1, i.keyWord);
      file->AddItem(item);
      item->Release();
    }
    file->FinishLayout();
    return file;
  };
  // The structure the rows are compared with. The first row equals it, and each row after that
  // differs in one respect: keys, a size, a type, a name or the number of items. Key words alone
  // do not force a rewrite; type 8 in place of 5 does, although the size stays 4.
  const std::vector<SItem> stored = {{u"Code", 5, 4, kKeyUnique}, {u"Text", 2, 20, 0}};
  const struct {
    std::vector<SItem> items;
    bool inPlace;
  } rows[] = {
      {stored, true},
      {{{u"Code", 5, 4, 0}, {u"Text", 2, 20, kKeyWithDuplicates}}, true},  // keys only
      {{{u"Code", 5, 4, kKeyUnique}, {u"Text", 2, 21, 0}}, false},          // a size
      {{{u"Code", 8, 4, kKeyUnique}, {u"Text", 2, 20, 0}}, false},          // a type
      {{{u"Code", 5, 4, kKeyUnique}, {u"Note", 2, 20, 0}}, false},          // a name
      {{{u"Code", 5, 4, kKeyUnique}}, false},                               // one item short
      {{{u"Code", 5, 4, kKeyUnique}, {u"Text", 2, 20, 0}, {u"More", 2, 2, 0}}, false},
  };
  CFileDescription* before = describe(stored);
  for (const auto& row : rows) {
    CFileDescription* after = describe(row.items);
    // A plan of its own for each row, so that rewriteRecords set for one row cannot leak into the
    // next.
    CStructureChange plan;
    CompareStructures(*before, *after, plan);
    // The pointer difference is the index of the row, which names the failing one in the output.
    EXPECT_EQ(!plan.rewriteRecords, row.inPlace) << &row - rows;
    after->Release();
  }
  before->Release();
}

TEST(PhysicalFileKinds, PathsKeepTheirFolderUpToTheLimit) {
  // Adds up to the limit exactly: one backslash, kMaxPathLength - 6 letters and the five
  // characters of the last part. The folder is everything but the four letters of the name, so it
  // keeps its closing backslash.
  const std::u16string longest = u"\\" + std::u16string(kMaxPathLength - 6, u'a') + u"\\name";
  ASSERT_EQ(longest.size(), kMaxPathLength);
  CLocalFile atLimit(longest, 1);
  EXPECT_EQ(atLimit.Name(), longest);
  EXPECT_EQ(atLimit.Folder(), longest.substr(0, kMaxPathLength - 4));
  // One character more and no folder is kept at all, instead of a shortened one. The bare name
  // below has an empty folder for the plainer reason that it contains no backslash.
  CLocalFile over(longest + u"x", 1);
  EXPECT_TRUE(over.Folder().empty());
  CLocalFile bare(u"orders", 1);
  EXPECT_TRUE(bare.Folder().empty());
}

TEST_F(LocalFileTest, RecordsWrittenAreReadBackAfterReopening) {
  FileHolder file = Make();
  file->CreateWithPassword(u"Secret");
  EXPECT_EQ(file->nAccessMode(), kAccessReadWrite);
  // Records 1 to 5 now hold 10 to 50 with identifiers 1 to 5. The operations below then leave 2
  // deleted, 3 crossed out and 4 active again after being crossed out and restored.
  for (int32_t i = 1; i <= 5; ++i) Add(*file, i * 10);
  Apply(*file, 2, &CPhysicalFile::DeleteRecord);
  Apply(*file, 3, &CPhysicalFile::CrossRecord);
  Apply(*file, 4, &CPhysicalFile::CrossRecord);
  Apply(*file, 4, &CPhysicalFile::RestoreRecord);
  CRecordBuffer* record = CRecordBuffer::pCreate(*description_);
  const int32_t count = 99;
  record->WriteRawValue(*description_->pGetItem(1), reinterpret_cast<const uint8_t*>(&count), 4, 0);
  // One buffer is written twice: over record 5, and at 8, three places past the end. The second
  // write makes slots 6 and 7 as free ones and takes identifier 6, since five had been given out.
  file->WriteRecord(*record, 5, 0);
  file->WriteRecord(*record, 8, 0);
  record->Release();
  file->Close();
  EXPECT_FALSE(file->bIsOpen());

  FileHolder again = Make();
  // The password differs from the one at creation in case alone, and the open accepts it.
  again->Open(kAccessRead, u"sECRET", kOpenCheckPassword);
  EXPECT_EQ(Read(*again, 1), std::make_pair(10, int64_t(1)));
  EXPECT_EQ(again->GetRecordState(2), uint32_t(kStateDeleted));
  EXPECT_EQ(again->GetRecordState(3), uint32_t(kStateCrossedOut));
  EXPECT_EQ(Read(*again, 4), std::make_pair(40, int64_t(4)));
  EXPECT_EQ(Read(*again, 5).first, 99) << "written over";
  EXPECT_EQ(again->GetRecordState(6), uint32_t(kStateDeleted)) << "the slots before 8 are free";
  EXPECT_EQ(Read(*again, 8), std::make_pair(99, int64_t(6))) << "a record written past the end takes the next id";
  // With eight slots, 8 is beyond the count and 7 is not: the argument is compared as a position
  // counted from 0, unlike the record numbers, where 8 is the last valid one.
  EXPECT_TRUE(again->bIsBeyondRecordCount(8));
  EXPECT_FALSE(again->bIsBeyondRecordCount(7));
  EXPECT_THROW(again->ReadRecord(9, nullptr), CXException_EOF);
  EXPECT_EQ(again->nLockDepth(), 0) << "released on the error path too";
  CRecordBuffer* extra = CRecordBuffer::pCreate(*description_);
  // Any error will do here; the check is that a handle opened for reading refuses the add, not
  // which code it gives.
  EXPECT_NE(nRaisedCode([&] { again->AddRecord(*extra, 0); }), 0u) << "opened read only";
  extra->Release();

  again->Open(kAccessReadWrite, u"secret", kOpenCheckPassword);
  EXPECT_EQ(again->nAccessMode(), kAccessReadWrite) << "a read-only open is reopened for writing";
  // Turns crossed-out records into deleted ones. Slot 3 joins 2, 6 and 7 on the free chain, and as
  // the newest link it is the first to be handed out again.
  again->FreeCrossedRecords();
  EXPECT_EQ(again->GetRecordState(3), uint32_t(kStateDeleted));
  EXPECT_EQ(Add(*again, 7), 3) << "the last freed slot is reused first";
}

TEST_F(LocalFileTest, AProtectedFileUpdatedInPlaceKeepsItsRecordsAndItsPassword) {
  {
    FileHolder file = Make();
    file->CreateWithPassword(u"Secret");
    // Counts 30, 10 and 20 go into records 1, 2 and 3, so a key on Count has to walk them as 2, 3,
    // 1. The handle is gone at the end of this block, before the conversion starts on the same
    // files.
    for (const int32_t count : {30, 10, 20}) Add(*file, count);
  }
  // The same items, Count a key now.
  CFileDescription* keyed = MakeOrders(kKeyWithDuplicates);
  // Marks the new structure as a later generation than the one the file was created with.
  keyed->SetGeneration(2);
  {
    CLocalFile file(u"\\App\\orders", 1);
    file.Initialize(description_);
    CStructureChange plan;
    // The conversion has to open the protected file itself, so the plan carries its current
    // password.
    plan.oldPassword = u"Secret";
    ASSERT_EQ(nRaisedCode([&] { file.ConvertStructure(keyed, plan, nullptr); }), 0u);
    // Adding a key leaves the stored records alike, so they stay where they are and only the index
    // is new. The opens below show that the password survived too.
    ASSERT_FALSE(plan.rewriteRecords);
  }
  CLocalFile file(u"\\App\\orders", 1);
  file.Initialize(keyed);
  // Tried without a password first, to show that the converted file is still protected and did not
  // merely accept the old word.
  EXPECT_EQ(nRaisedCode([&] { file.Open(kAccessRead, nullptr, kOpenCheckPassword); }), uint32_t(kErrWrongPassword));
  ASSERT_EQ(nRaisedCode([&] { file.Open(kAccessRead, u"Secret", kOpenCheckPassword); }), 0u);
  EXPECT_EQ(KeyWalk(file), (std::vector<int64_t>{2, 3, 1})) << "the new key orders the records";
  std::u16string report;
  file.VerifyIndex(nullptr, report);
  EXPECT_EQ(report, u"");
  file.Close();
  keyed->Release();
}

TEST_F(LocalFileTest, TheHeaderAnswersWhetherTheFileIsOpenOrNot) {
  // Names and generation are set before the file is created, because the questions below are
  // answered from the header written at that moment.
  description_->SetIdentificationNames(u"Shop", u"Orders2");
  description_->SetGeneration(3);
  FileHolder file = Make();
  file->CreateWithPassword(u"Secret");
  // The questions are chained with &&, so the first failure ends the chain and error keeps the
  // reason of that question.
  const auto ask = [&](CPhysicalFile& asked, std::u16string* first, std::u16string* second, CXError& error) {
    bool isProtected = false;
    uint32_t generation = 0;
    const bool answered = asked.bGetPasswordFlag(&isProtected, error) &&
                          asked.bGetStructureGeneration(&generation, error) &&
                          asked.bGetIdentificationName1(first, error) && asked.bGetIdentificationName2(second, error);
    return answered && isProtected && generation == 3;
  };
  // The open pass has to come first; the second one closes the handle and asks again. A closed
  // file is read for the answers and is found closed afterwards.
  for (bool open : {true, false}) {
    SCOPED_TRACE(open);
    if (!open) file->Close();
    CXError error;
    std::u16string first, second;
    EXPECT_TRUE(ask(*file, &first, &second, error)) << error.nCode;
    EXPECT_EQ(first, u"Shop");
    EXPECT_EQ(second, u"Orders2");
    EXPECT_EQ(file->bIsOpen(), open) << "a closed file stays closed";
  }
  // A file whose data file is missing answers no and tells why.
  description_->SetPhysicalName(u"missing");
  FileHolder missing(pCreatePhysicalFile(u"\App\missing", 1));
  missing->AddRef();
  missing->Initialize(description_);
  CXError error;
  std::u16string first, second;
  // The first question already fails here, so the names are not asked for. Failures of this kind
  // come back through the error argument, without an exception.
  EXPECT_FALSE(ask(*missing, &first, &second, error));
  EXPECT_TRUE(error.bIsError()) << "the open's error";
  EXPECT_EQ(error.nSystemError, 2) << "no such file";
  // This call has no error argument, so the same failure is raised instead of returned.
  EXPECT_THROW(missing->nGetFileHeaderValue(), _CXErrorModule7);
  static_cast<CLocalFile&>(*file).DeleteFiles();
}

// A refused password leaves the handle as it was: a closed one stays closed, an open one stays
// open. The password is checked on an open handle too, and null counts as a wrong one.
TEST_F(LocalFileTest, AWrongPasswordIsRefusedWhetherOpenOrNot) {
  FileHolder file = Make();
  file->CreateWithPassword(u"Secret");
  file->Close();
  FileHolder other = Make();
  EXPECT_EQ(nRaisedCode([&] { other->Open(kAccessRead, u"Other", kOpenCheckPassword); }), uint32_t(kErrWrongPassword));
  EXPECT_FALSE(other->bIsOpen()) << "nothing left open";
  other->Open(kAccessRead, u"Secret", kOpenCheckPassword);
  EXPECT_EQ(nRaisedCode([&] { other->Open(kAccessRead, u"Other", kOpenCheckPassword); }), uint32_t(kErrWrongPassword));
  EXPECT_TRUE(other->bIsOpen()) << "its other users keep the file";
  EXPECT_EQ(nRaisedCode([&] { other->Open(kAccessRead, nullptr, kOpenCheckPassword); }), uint32_t(kErrWrongPassword));
}

TEST_F(LocalFileTest, CreatingWhenAbsentOpensAnExistingFileWithItsPassword) {
  SCreationParameters parameters;
  parameters.password = u"pw";
  FileHolder file = Make();
  file->CreateIfNotExists(parameters);
  Add(*file, 1);
  file->Close();
  FileHolder again = Make();
  // The file exists now, so the same call opens it and uses the password to get in. A new creation
  // would have dropped record 1, which is read back below.
  again->CreateIfNotExists(parameters);
  EXPECT_EQ(Read(*again, 1).first, 1) << "opened, not created again";
  again->Close();
  // With another password the existing file is neither replaced nor opened; the wrong-password
  // error comes out.
  parameters.password = u"no";
  FileHolder refused = Make();
  EXPECT_EQ(nRaisedCode([&] { refused->CreateIfNotExists(parameters); }), uint32_t(kErrWrongPassword));
}

TEST_F(LocalFileTest, EmptyingDropsTheRecordsAndDeletingTheFile) {
  FileHolder file = Make();
  file->Create(SCreationParameters{});
  Add(*file, 1);
  Add(*file, 2);
  // Empties the file and leaves it open. Position 0 is then beyond the count, and numbering starts
  // again, so the next record is 1 and not 3.
  file->ResetFiles();
  EXPECT_TRUE(file->bIsBeyondRecordCount(0));
  EXPECT_EQ(Add(*file, 3), 1);
  auto* local = static_cast<CLocalFile*>(file.get());
  // Closes the handle as well as removing the files, which is why the question about record 100
  // below answers false: with nothing open there is no count to compare with.
  local->DeleteFiles();
  EXPECT_FALSE(file->bIsOpen());
  EXPECT_EQ(platform::GetFileAttributes(local->DataPath()), platform::kInvalidFileAttributes);
  EXPECT_FALSE(file->bIsBeyondRecordCount(100)) << "no file: no answer";
}

TEST_F(LocalFileTest, AReplicatedFileIsMadeWithoutARangeWhereNoComponentHandsOneOut) {
  // The option is added to those already set, and before Make, so the creation sees a replicated
  // table.
  description_->SetOptions(description_->nOptions() | kOptionReplication);
  FileHolder file = Make();
  file->Create(SCreationParameters{});
  // Both start at -1 so that the expected pair can only come from the call. The full range from 1
  // to INT64_MAX is the answer for a file to which no range was assigned.
  int64_t first = -1, last = -1;
  file->GetIdentifierRange(&first, &last);
  EXPECT_EQ(std::make_pair(first, last), std::make_pair(int64_t(1), INT64_MAX)) << "the range of a file without one";
  EXPECT_EQ(Read(*file, Add(*file, 1)).second, 1) << "identifiers are still given";
}

TEST_F(LocalFileTest, ReservationsHandOutConsecutiveBlocksThatSurviveReopening) {
  FileHolder file = Make();
  file->Create(SCreationParameters{});
  int64_t first = -1, last = -1;
  // A request for 0 or a negative number hands out nothing and answers the pair 0, 0. It does not
  // move the counter either, since the request for ten below starts at 1.
  file->ReserveIdentifiers(0, &first, &last);
  EXPECT_EQ(std::make_pair(first, last), std::make_pair(int64_t(0), int64_t(0)));
  file->ReserveIdentifiers(-3, &first, &last);
  EXPECT_EQ(std::make_pair(first, last), std::make_pair(int64_t(0), int64_t(0)));
  file->ReserveIdentifiers(10, &first, &last);
  EXPECT_EQ(std::make_pair(first, last), std::make_pair(int64_t(1), int64_t(10)));
  // Goes on right after the first block: 1 to 10 were taken, so five more are 11 to 15.
  file->ReserveIdentifiers(5, &first, &last);
  EXPECT_EQ(std::make_pair(first, last), std::make_pair(int64_t(11), int64_t(15)));
  // Sets where the identifiers of added records come from. The record added next takes 100, while
  // the reservation after reopening gives 16, so the two are counted apart.
  file->SetNumberRange(100, 199);
  EXPECT_EQ(Read(*file, Add(*file, 1)).second, 100) << "the next identifier starts the range";
  file->Close();
  file->Open(kAccessReadWrite, nullptr, 0);
  file->GetIdentifierRange(&first, &last);
  EXPECT_EQ(std::make_pair(first, last), std::make_pair(int64_t(100), int64_t(199)));
  file->ReserveIdentifiers(1, &first, &last);
  EXPECT_EQ(first, 16) << "the counter was kept";

  uint16_t counter = 0;
  uint32_t time = 0;
  uint8_t state = 0xFF;
  // The record was written once, so its counter is 1. The state starts at 0xFF to make sure that
  // the flag compared below was really read.
  file->AccessRecordStamps(1, &counter, &time, &state, kStampsRead);
  EXPECT_EQ(counter, 1);
  EXPECT_EQ(state, kRecordFlagInIndexes) << "an added record is marked as in the indexes";
}

TEST_F(LocalFileTest, TablesWithMemosKeepAMemoFileBesideTheirData) {
  CFileDescription* withMemo = new CFileDescription();
  withMemo->SetName(u"Notes");
  // An item of this type counts as a memo item, as the memo count checked below confirms, and that
  // is what makes Create put a .mmo file beside the data.
  auto* memo = new CItemDescription(u"Picture", 18, 0);
  withMemo->AddItem(memo);
  memo->Release();
  withMemo->FinishLayout();
  ASSERT_EQ(withMemo->nGetMemoCount(), 1u);
  CPhysicalFile* file = pCreatePhysicalFile(u"\\App\\notes", 1);
  file->AddRef();
  file->Initialize(withMemo);
  file->Create(SCreationParameters{});
  EXPECT_TRUE(std::filesystem::exists(root_ + "/App/notes.mmo"));
  // Closing the table alone is refused for this file. The lock depth afterwards shows that the
  // lock was given back although the call raised an error.
  EXPECT_EQ(nRaisedCode([&] { file->CloseTable(); }), uint32_t(kErrUnsupportedOperation));
  EXPECT_EQ(file->nLockDepth(), 0);
  // The memo file goes together with the data, so no separate step is needed for it.
  static_cast<CLocalFile*>(file)->DeleteFiles();
  EXPECT_FALSE(std::filesystem::exists(root_ + "/App/notes.mmo"));
  file->Release();
  withMemo->Release();
}

// The record holding a key value.
int64_t llRecordOfKey(CLocalFile& file, int32_t count) {
  CLocalFileKeys& keys = *file.pKeys();
  // The tree may be read between BeginAccess and EndRead, so the two calls enclose the seek.
  // Tree(0) is the first key, which in these tables is Count.
  keys.IndexFile().BeginAccess(kAccessModeRead, 0);
  // The key image of a 4-byte integer: most significant byte first, its
  // sign bit flipped.
  const uint32_t biased = uint32_t(count) ^ 0x80000000u;
  // For 5 the bytes are 80 00 00 05, for -3 they are 7F FF FF FD. Written this way, negative
  // numbers sort below positive ones byte by byte.
  const uint8_t image[4] = {uint8_t(biased >> 24), uint8_t(biased >> 16), uint8_t(biased >> 8), uint8_t(biased)};
  int64_t record = -1;
  const int found = keys.Tree(0).nSeek(&record, nullptr, image, false, 0, 4, true, false, kSearchEqual);
  keys.IndexFile().EndRead();
  // An exact match is reported as 1; any other result becomes -1, which no record number equals.
  return found == 1 ? record : -1;
}

TEST_F(LocalFileTest, KeysFollowEveryRecordOperationAndAUniqueKeyRefusesASecondValue) {
  // The fixture's description has no key, so it is exchanged for one with a unique key on Count
  // before a handle is made from it. TearDown releases the replacement.
  description_->Release();
  description_ = MakeOrders(kKeyUnique);
  FileHolder holder = Make();
  auto& file = static_cast<CLocalFile&>(*holder);
  file.Create(SCreationParameters{});
  ASSERT_NE(file.pKeys(), nullptr);
  EXPECT_EQ(Add(file, 5), 1);
  EXPECT_EQ(Add(file, 3), 2);
  EXPECT_EQ(Add(file, 9), 3);
  // The duplicate is found before anything is written: asking for the state of record 4 raises
  // end-of-file, and the tree still has three entries.
  EXPECT_EQ(nRaisedCode([&] { Add(file, 3); }), uint32_t(kErrDuplicateKey));
  EXPECT_THROW(file.GetRecordState(4), CXException_EOF) << "the refused record is not written";
  EXPECT_EQ(KeyWalk(file).size(), 3u);

  // Modify: the old value leaves the tree, the new one enters; a value of
  // another record is refused and the record keeps its own.
  auto modify = [&](int64_t number, int32_t count) {
    CRecordBuffer* record = file.ReadRecord(number, nullptr);
    record->WriteRawValue(*description_->pGetItem(1), reinterpret_cast<const uint8_t*>(&count), 4, 0);
    try {
      file.WriteRecord(*record, number, 0);
    } catch (...) {
      record->Release();
      throw;
    }
    record->Release();
  };
  modify(2, 7);
  EXPECT_EQ(llRecordOfKey(file, 3), -1);
  EXPECT_EQ(llRecordOfKey(file, 7), 2);
  // 9 belongs to record 3, so the write is refused as a whole. Record 2 keeps 7 both in the data
  // file and in the tree.
  EXPECT_EQ(nRaisedCode([&] { modify(2, 9); }), uint32_t(kErrDuplicateKey));
  EXPECT_EQ(Read(file, 2).first, 7);
  EXPECT_EQ(llRecordOfKey(file, 7), 2);
  modify(2, 7);  // its own value again
  EXPECT_EQ(llRecordOfKey(file, 7), 2);

  // Delete and cross out take the keys away, restore brings them back.
  Apply(file, 1, &CPhysicalFile::DeleteRecord);
  // Only record 2 is left in the walk. Crossing out takes the key away just as deleting does,
  // although the record itself can still be restored.
  Apply(file, 3, &CPhysicalFile::CrossRecord);
  EXPECT_EQ(KeyWalk(file), std::vector<int64_t>{2});
  EXPECT_EQ(llRecordOfKey(file, 9), -1);
  Apply(file, 3, &CPhysicalFile::RestoreRecord);
  EXPECT_EQ(llRecordOfKey(file, 9), 3);
  // The key went when record 1 was deleted, so 5 is accepted again and the seek leads to the
  // record added here.
  const int64_t again = Add(file, 5);
  EXPECT_EQ(llRecordOfKey(file, 5), again) << "the deleted record's value is free again";

  // The keys are kept in the index file across reopening.
  file.Close();
  file.Open(kAccessRead, nullptr, 0);
  EXPECT_EQ(KeyWalk(file).size(), 3u);
  EXPECT_EQ(llRecordOfKey(file, 7), 2);
  // Emptying writes to the files, so the handle opened for reading is widened first.
  file.Open(kAccessReadWrite, nullptr, 0);
  file.ResetFiles();
  EXPECT_TRUE(KeyWalk(file).empty());
  EXPECT_EQ(Add(file, 9), 1);
  EXPECT_EQ(llRecordOfKey(file, 9), 1);
  file.DeleteFiles();
  EXPECT_FALSE(std::filesystem::exists(root_ + "/App/orders.ndx"));
}

// Option 0x8000 lets a unique key take a value another record holds; a
// record that keeps its value is written again, and a crossed-out record
// whose value was taken meanwhile is not restored.
TEST_F(LocalFileTest, AUniqueKeyTakesASecondValueOnlyWithoutTheDuplicateCheck) {
  description_->Release();
  description_ = MakeOrders(kKeyUnique);
  FileHolder holder = Make();
  auto& file = static_cast<CLocalFile&>(*holder);
  file.Create(SCreationParameters{});
  // Like the fixture's Add, but with options. The holder releases the buffer on the error path as
  // well, so no try block is needed.
  auto add = [&](int32_t count, uint32_t options) {
    BufferHolder record(CRecordBuffer::pCreate(*description_));
    record->WriteRawValue(*description_->pGetItem(1), reinterpret_cast<const uint8_t*>(&count), 4, 0);
    file.AddRecord(*record, options);
    return record->llGetRecordNumber();
  };
  // Reads a record and writes it back unchanged, which asks the duplicate check to tell a record's
  // own value from another record's.
  auto rewrite = [&](int64_t number) {
    BufferHolder record(file.ReadRecord(number, nullptr));
    file.WriteRecord(*record, number, 0);
  };
  ASSERT_EQ(add(3, 0), 1);
  ASSERT_EQ(add(5, 0), 2);
  try {
    add(3, 0);
    ADD_FAILURE() << "a second value of a unique key";
  } catch (const _CXErrorModule7& raised) {
    const CXError& error = raised.Error();
    EXPECT_EQ(error.nCode, int32_t(kErrDuplicateKey));
    // The error carries the item and the paths of the data and index files. Only the endings are
    // compared, which leaves the folder out of the check.
    for (const auto& [item, ending] : {std::pair{EIT_ITEMNAME, u"Count"}, {EIT_PATHFIC, u"orders.fic"},
                                       {EIT_PATHNDX, u"orders.ndx"}}) {
      const char16_t* text = nullptr;
      ASSERT_TRUE(error.bGetInfoItem(item, &text) && text) << item;
      EXPECT_TRUE(std::u16string(text).ends_with(ending)) << item;
    }
  }
  EXPECT_EQ(add(3, kWriteNoDuplicateCheck), 3);
  // Entries with the same value follow their record numbers: records 1 and 3 share 3, and record 2
  // holds 5.
  EXPECT_EQ(KeyWalk(file), (std::vector<int64_t>{1, 3, 2}));
  EXPECT_EQ(nRaisedCode([&] { rewrite(3); }), 0u) << "its value is its own";
  EXPECT_EQ(nRaisedCode([&] { rewrite(1); }), 0u);
  Apply(file, 2, &CPhysicalFile::CrossRecord);
  // Gets number 4 and not 2: a crossed-out record gives up its value but keeps its slot.
  EXPECT_EQ(add(5, 0), 4) << "a crossed-out record's value is free";
  // Record 4 has taken the value 5 meanwhile, so restoring record 2 would make a duplicate. The
  // refusal changes nothing: 2 stays crossed out and the walk does not contain it.
  EXPECT_EQ(nRaisedCode([&] { Apply(file, 2, &CPhysicalFile::RestoreRecord); }), uint32_t(kErrDuplicateKey));
  EXPECT_EQ(file.GetRecordState(2), uint32_t(kStateCrossedOut));
  EXPECT_EQ(KeyWalk(file), (std::vector<int64_t>{1, 3, 4}));
  file.DeleteFiles();
}

TEST_F(LocalFileTest, EmptyingCutsTheIndexFileBackToOneEmptyTreePerKey) {
  description_->Release();
  description_ = MakeOrders(kKeyWithDuplicates);
  FileHolder holder = Make();
  auto& file = static_cast<CLocalFile&>(*holder);
  file.Create(SCreationParameters{});
  const std::string index = root_ + "/App/orders.ndx";
  const auto fill = [&] {
    // 300 entries over seven different values make the index file larger than that of an empty
    // table, so that there is something to cut back.
    for (int32_t i = 0; i < 300; ++i) Add(file, i % 7);
  };
  fill();
  const auto full = std::filesystem::file_size(index);
  file.ResetFiles();
  const auto emptied = std::filesystem::file_size(index);
  EXPECT_LT(emptied, full);
  // Filled and emptied a second time, because pages left behind by an emptying would show only as
  // a difference between two emptied sizes.
  fill();
  file.ResetFiles();
  EXPECT_EQ(std::filesystem::file_size(index), emptied) << "an emptied index file does not grow from one emptying to the next";
  EXPECT_TRUE(KeyWalk(file).empty());
  EXPECT_EQ(Add(file, 4), 1);
  file.Close();
  file.Open(kAccessReadWrite, nullptr, 0);
  // The shortened file has to be a working index, not just a small one: one record is added, the
  // file reopened, and the entry found by walking and by seeking.
  EXPECT_EQ(KeyWalk(file), std::vector<int64_t>{1});
  EXPECT_EQ(llRecordOfKey(file, 4), 1);
}

TEST_F(LocalFileTest, TheInIndexesMarkFollowsTheRecordAndAnImageWrittenDeletedTakesNoKey) {
  description_->Release();
  description_ = MakeOrders(kKeyUnique);
  FileHolder holder = Make();
  auto& file = static_cast<CLocalFile&>(*holder);
  file.Create(SCreationParameters{});
  Add(file, 5);
  Add(file, 6);
  // Reads the record's state byte. It starts at 0xFF, which none of the expected flags equals, so
  // an answer that was not filled in would show.
  auto state = [&](int64_t number) {
    uint16_t counter = 0;
    uint32_t time = 0;
    uint8_t byte = 0xFF;
    file.AccessRecordStamps(number, &counter, &time, &byte, kStampsRead);
    return byte;
  };
  EXPECT_EQ(state(1), kRecordFlagInIndexes);
  Apply(file, 1, &CPhysicalFile::CrossRecord);
  EXPECT_EQ(state(1), kRecordFlagCrossedOut);
  Apply(file, 1, &CPhysicalFile::RestoreRecord);
  EXPECT_EQ(state(1), kRecordFlagInIndexes);
  Apply(file, 2, &CPhysicalFile::DeleteRecord);
  // The byte equals the deleted flag alone, so the mark for the indexes was taken off when the
  // record lost its key.
  EXPECT_EQ(state(2), kRecordFlagDeleted);

  // Past the end: a deleted image and a crossed-out one, then an active one.
  const struct {
    int64_t number;
    int32_t count;
    uint8_t flag;
    uint8_t stored;
  } rows[] = {{5, 7, kRecordFlagDeleted, kRecordFlagDeleted},
              {6, 8, kRecordFlagCrossedOut, kRecordFlagCrossedOut},
              {8, 9, 0, kRecordFlagInIndexes}};
  for (const auto& row : rows) {
    CRecordBuffer* record = CRecordBuffer::pCreate(*description_);
    record->WriteRawValue(*description_->pGetItem(1), reinterpret_cast<const uint8_t*>(&row.count), 4, 0);
    // Sets the matching flag in the image itself before it is written, so WriteRecord has to store
    // the state it finds there. An image without a flag is active and gets the in-indexes mark.
    if (row.flag == kRecordFlagDeleted) record->SetFlag80();
    if (row.flag == kRecordFlagCrossedOut) record->SetFlag40();
    file.WriteRecord(*record, row.number, 0);
    record->Release();
    EXPECT_EQ(state(row.number), row.stored) << row.number;
    // A flagged image leaves no entry in the tree: 7 and 8 are not found, while 9 leads to record
    // 8.
    EXPECT_EQ(llRecordOfKey(file, row.count), row.flag ? -1 : row.number) << row.number;
  }
  std::u16string report;
  file.VerifyIndex(nullptr, report);
  EXPECT_EQ(report, u"");
  // Record 1 holds 5 and record 8 holds 9. The slots 3, 4 and 7, made by writing past the end,
  // have no entries.
  EXPECT_EQ(KeyWalk(file), (std::vector<int64_t>{1, 8}));
  file.DeleteFiles();
}

TEST_F(LocalFileTest, SearchKeysOfValuesSortAsTheirEntriesAndMatchThem) {
  // Runs the same values through an ascending and a descending key, as both have to agree with the
  // entries the file itself makes.
  for (const uint16_t keyWord : {uint16_t(kKeyWithDuplicates), uint16_t(kKeyWithDuplicates | kKeyDescending)}) {
    description_->Release();
    description_ = MakeOrders(keyWord);
    FileHolder holder = Make();
    auto& file = static_cast<CLocalFile&>(*holder);
    file.Create(SCreationParameters{});
    const CItemDescription& item = *description_->pGetItem(1);
    std::vector<std::vector<uint8_t>> images;
    for (const int32_t count : {INT32_MIN, -3, 0, 5, INT32_MAX}) {
      std::vector<uint8_t> image;
      // The return value is the length of the image. The extremes, zero and a negative number
      // cover both sides of the sign bit.
      EXPECT_EQ(file.BuildSearchKey(item, reinterpret_cast<const uint8_t*>(&count), 4, image), 4u) << count;
      ASSERT_EQ(image.size(), 4u);
      const int64_t number = Add(file, count);
      CRecordBuffer* record = file.ReadRecord(number, nullptr);
      // KeyValue makes the entry for the stored record, BuildSearchKey makes the key for a search.
      // If the two differed in a byte, a seek for a stored value would not find it.
      EXPECT_EQ(image, file.pKeys()->KeyValue(0, *record)) << count;
      record->Release();
      images.push_back(image);
    }
    // Vectors of bytes compare as unsigned values from the front, the same order the images are
    // made for. The counts rise through the list, so the images must rise with an ascending key
    // and fall with a descending one.
    for (size_t i = 1; i < images.size(); ++i)
      EXPECT_EQ(images[i - 1] < images[i], !(keyWord & kKeyDescending)) << keyWord << " " << i;
    file.DeleteFiles();
  }
}

TEST_F(LocalFileTest, RecordCountsAddTheCountersOfTheStatesSelected) {
  // Six records: 2 and 5 deleted, 3 crossed out; without keys, then with.
  const struct {
    uint32_t selector;
    int64_t withoutKeys, withKeys;
  } rows[] = {{0, 0, 0},
              {kStateActive, 3, 3},
              {kStateCrossedOut, 1, 1},
              {kStateDeleted, 2, 2},
              {kStateActive | kStateDeleted, 5, 5},
              {kCountEveryState, 6, 6},
              {kCountEveryState | kStateActive, 6, 6},
              {kCountInIndexes, 6, 3},
              {kCountOutOfIndexes, 0, 3}};
  for (const uint16_t keyWord : {uint16_t(0), uint16_t(kKeyWithDuplicates)}) {
    description_->Release();
    description_ = MakeOrders(keyWord);
    FileHolder holder = Make();
    auto& file = static_cast<CLocalFile&>(*holder);
    file.Create(SCreationParameters{});
    // Leaves 1, 4 and 6 active once the three operations below are done. Selectors for states are
    // summed, as active and deleted give 3 + 2 = 5; a state added to the every-state selector is
    // not counted twice. Without a key all six records count as in the indexes; with one, only the
    // three active records do.
    for (int32_t count = 1; count <= 6; ++count) Add(file, count);
    Apply(file, 2, &CPhysicalFile::DeleteRecord);
    Apply(file, 5, &CPhysicalFile::DeleteRecord);
    Apply(file, 3, &CPhysicalFile::CrossRecord);
    for (const auto& row : rows)
      EXPECT_EQ(file.nGetRecordCount(row.selector, true), keyWord ? row.withKeys : row.withoutKeys)
          << row.selector << " " << keyWord;
    // Another handle's add is seen once the counters are read again.
    FileHolder other = Make();
    // A second handle on the same files plays another user, whose add changes the counters on disk
    // behind the first handle.
    other->Open(kAccessReadWrite, nullptr, 0);
    Add(*other, 7);
    other->Close();
    // False answers from the counters the handle already holds, so it still says 3; true reads
    // them again and finds the added record.
    EXPECT_EQ(file.nGetRecordCount(kStateActive, false), 3);
    EXPECT_EQ(file.nGetRecordCount(kStateActive, true), 4);
    file.DeleteFiles();
  }
}

// A record deleted or crossed out again changes nothing: the counters stay
// and the free chain keeps one link per slot; a deleted record is not
// crossed out.
TEST_F(LocalFileTest, ARecordAlreadyDeletedOrCrossedOutIsLeftAsItIs) {
  description_->Release();
  description_ = MakeOrders(kKeyWithDuplicates);
  FileHolder holder = Make();
  auto& file = static_cast<CLocalFile&>(*holder);
  file.Create(SCreationParameters{});
  for (int32_t count = 1; count <= 4; ++count) Add(file, count);
  Apply(file, 2, &CPhysicalFile::DeleteRecord);
  Apply(file, 3, &CPhysicalFile::CrossRecord);
  // The repetition that matters: a second delete must not count the record again or link its slot
  // into the free chain a second time, and the second cross-out must not move a counter either.
  Apply(file, 2, &CPhysicalFile::DeleteRecord);
  Apply(file, 3, &CPhysicalFile::CrossRecord);
  // Unlike a repeated cross-out, which passes quietly, crossing out a deleted record is an error,
  // and its state stays deleted.
  EXPECT_EQ(nRaisedCode([&] { Apply(file, 2, &CPhysicalFile::CrossRecord); }), uint32_t(kErrCrossDeleted));
  EXPECT_EQ(file.GetRecordState(2), uint32_t(kStateDeleted));
  EXPECT_EQ(file.nGetRecordCount(kStateActive, true), 2);
  EXPECT_EQ(file.nGetRecordCount(kStateCrossedOut, true), 1);
  EXPECT_EQ(file.nGetRecordCount(kStateDeleted, true), 1);
  EXPECT_EQ(KeyWalk(file), (std::vector<int64_t>{1, 4}));
  EXPECT_EQ(Add(file, 5), 2) << "the free slot";
  // If the slot had been linked twice, this add would be given 2 again and overwrite the record
  // just stored there. It takes 5, a new slot.
  EXPECT_EQ(Add(file, 6), 5) << "the chain held it once";
  // A crossed-out record may still be deleted. It moves from one counter to the other, so the
  // total remains five.
  Apply(file, 3, &CPhysicalFile::DeleteRecord);
  EXPECT_EQ(file.nGetRecordCount(kCountEveryState, true), 5);
  EXPECT_EQ(file.nGetRecordCount(kStateDeleted, true), 1);
  file.DeleteFiles();
}

// A delete or a cross-out counts as a write of the record: its counter
// moves on by one.
TEST_F(LocalFileTest, ADeleteOrACrossOutMovesTheRecordsWriteCounterOn) {
  description_->Release();
  description_ = MakeOrders(kKeyWithDuplicates);
  FileHolder holder = Make();
  auto& file = static_cast<CLocalFile&>(*holder);
  file.Create(SCreationParameters{});
  Add(file, 1);
  Add(file, 2);
  auto counter = [&](int64_t number) {
    uint16_t value = 0;
    uint32_t time = 0;
    uint8_t state = 0;
    file.AccessRecordStamps(number, &value, &time, &state, kStampsRead);
    return value;
  };
  // Both counters are noted before the two operations, so the check rests on the step of one and
  // not on a starting value.
  const uint16_t first = counter(1), second = counter(2);
  Apply(file, 1, &CPhysicalFile::DeleteRecord);
  Apply(file, 2, &CPhysicalFile::CrossRecord);
  // The sum is an int in C++, so it is cast back to 16 bits to compare like the stored counter,
  // which would go from 65535 to 0.
  EXPECT_EQ(counter(1), uint16_t(first + 1));
  EXPECT_EQ(counter(2), uint16_t(second + 1));
  file.DeleteFiles();
}

TEST_F(LocalFileTest, AnImageWrittenOverARecordCarriesTheIdentifierItsOptionsSay) {
  // Records 1 to 4 have identifiers 1 to 4; 3 is crossed out, 4 deleted.
  // Each row writes an image with identifier 50 over a record; the next
  // added record shows the last identifier given out.
  const struct {
    int64_t number;
    uint32_t options;
    int64_t stored, nextAdded;
  } rows[] = {{1, 0, 1, 5},
              {1, kWriteTakeIdentifier, 50, 5},
              {1, kWriteKeepIdentifier, 50, 51},
              {1, kWriteKeepIdentifier | kWriteForceIdentifier, 5, 6},
              {1, kWriteForceIdentifier, 5, 6},
              {3, 0, 3, 5},
              {4, 0, 5, 6},
              {4, kWriteTakeIdentifier, 50, 5}};
  // The last identifier given out is 4 when the image is written. By default an active or
  // crossed-out record keeps its own and a deleted one gets the next, 5. kWriteTakeIdentifier
  // stores 50 and leaves the counter alone; kWriteKeepIdentifier stores 50 and moves the counter,
  // so 51 follows; kWriteForceIdentifier gives a new one even when combined with it.
  for (const auto& row : rows) {
    // A new file for each row, because a write can move the identifier counter and the expected
    // numbers assume that it stands at 4.
    FileHolder file = Make();
    file->Create(SCreationParameters{});
    for (int32_t count = 1; count <= 4; ++count) Add(*file, count);
    Apply(*file, 3, &CPhysicalFile::CrossRecord);
    Apply(*file, 4, &CPhysicalFile::DeleteRecord);
    CRecordBuffer* record = CRecordBuffer::pCreate(*description_);
    const int64_t id = 50;
    record->WriteRawValue(*description_->pGetItem(0), reinterpret_cast<const uint8_t*>(&id), 8, 0);
    file->WriteRecord(*record, row.number, row.options);
    record->Release();
    EXPECT_EQ(Read(*file, row.number).second, row.stored) << row.number << " " << row.options;
    // Adding a record makes the counter visible: it shows whether the write used up an identifier
    // or moved the counter to the image's.
    EXPECT_EQ(Read(*file, Add(*file, 9)).second, row.nextAdded) << row.number << " " << row.options;
    static_cast<CLocalFile&>(*file).DeleteFiles();
  }
}

TEST_F(LocalFileTest, AModifyThatChangesNoKeyValueLeavesTheIndexFileAsItWas) {
  description_->Release();
  description_ = MakeOrders(kKeyUnique);
  FileHolder holder = Make();
  auto& file = static_cast<CLocalFile&>(*holder);
  file.Create(SCreationParameters{});
  for (int32_t count = 1; count <= 3; ++count) Add(file, count);
  // Takes the bytes of the whole index file, so that any write to it, even one that leaves the
  // keys as they are, would be noticed.
  const std::string before = ReadHost("App/orders.ndx");
  ASSERT_FALSE(before.empty());
  CRecordBuffer* record = file.ReadRecord(2, nullptr);
  const int64_t id = 70;
  record->WriteRawValue(*description_->pGetItem(0), reinterpret_cast<const uint8_t*>(&id), 8, 0);
  // The option makes the new Id reach the file. Without it the record would keep identifier 2 and
  // the modify would change nothing to observe.
  file.WriteRecord(*record, 2, kWriteTakeIdentifier);
  record->Release();
  EXPECT_EQ(Read(file, 2), std::make_pair(2, int64_t(70)));
  EXPECT_EQ(ReadHost("App/orders.ndx"), before);
  EXPECT_EQ(llRecordOfKey(file, 2), 2);
  file.DeleteFiles();
}

TEST_F(LocalFileTest, ASeekFindsTheFirstOrLastEntryOfAValue) {
  description_->Release();
  description_ = MakeOrders(kKeyWithDuplicates);
  FileHolder holder = Make();
  auto& file = static_cast<CLocalFile&>(*holder);
  file.Create(SCreationParameters{});
  // Records 1 and 5 share the value 5, so a forward seek has to stop at 1 and a backward one at 5.
  for (const int32_t count : {5, -3, 2000000000, 0, 5}) Add(file, count);
  std::vector<uint8_t> five;
  const int32_t value = 5;
  // The rows without conversion pass this ready image. The rows with conversion pass the plain
  // integer, and both have to land on the same records.
  file.BuildSearchKey(*description_->pGetItem(1), reinterpret_cast<const uint8_t*>(&value), 4, five);
  const struct {
    int32_t count;
    bool convert, forward;
    int64_t found;
  } rows[] = {{5, true, true, 1}, {5, true, false, 5}, {-3, true, true, 2}, {2000000000, true, false, 3},
              {5, false, true, 1}, {5, false, false, 5}};
  CIndexFile& index = file.pKeys()->IndexFile();
  index.BeginAccess(kAccessModeRead, 0);
  for (const auto& row : rows) {
    // New for each row, so the record number compared below comes from this seek and not from an
    // earlier one.
    CKeyCursor cursor;
    const uint8_t* bytes = row.convert ? reinterpret_cast<const uint8_t*>(&row.count) : five.data();
    EXPECT_EQ(file.SeekKey(0, cursor, bytes, 4, true, row.convert, row.forward, kSearchEqual), row.found)
        << row.count << row.convert << row.forward;
    EXPECT_EQ(cursor.recordNumber, row.found) << row.count;
  }
  // An empty raw image is searched as a whole key of zeros: no entry
  // lies below the smallest count, so the seek lands on the first one.
  CKeyCursor cursor;
  // The result is record 2, which holds -3, the smallest count of the five. The length 0 is what
  // makes the image empty; the bytes behind the pointer spell the value 5.
  EXPECT_EQ(file.SeekKey(0, cursor, five.data(), 0, true, false, true, kSearchEqual), 2);
  index.EndRead();
  file.DeleteFiles();
}

TEST_F(LocalFileTest, KeysWalkInTheOrderOfTheirValues) {
  const struct {
    uint16_t keyWord;
    std::vector<int64_t> order;
  } rows[] = {{kKeyWithDuplicates, {2, 4, 1, 5, 3}}, {kKeyWithDuplicates | kKeyDescending, {3, 1, 5, 4, 2}}};
  // Counts 5, -3, 2000000000, 0, 5: equal values by record number either way.
  for (const auto& row : rows) {
    // The key word is part of the description, so each direction needs a description, a handle and
    // files of its own.
    description_->Release();
    description_ = MakeOrders(row.keyWord);
    FileHolder holder = Make();
    auto& file = static_cast<CLocalFile&>(*holder);
    file.Create(SCreationParameters{});
    for (const int32_t count : {5, -3, 2000000000, 0, 5}) Add(file, count);
    // The descending walk 3, 1, 5, 4, 2 is not the ascending one reversed: the two records holding
    // 5 stay in the order 1, 5.
    EXPECT_EQ(KeyWalk(file), row.order) << row.keyWord;
    file.DeleteFiles();
  }
}

TEST_F(LocalFileTest, TheIndexCheckReportsAWrongEntryAndAMissingOne) {
  description_->Release();
  description_ = MakeOrders(kKeyWithDuplicates);
  FileHolder holder = Make();
  auto& file = static_cast<CLocalFile&>(*holder);
  file.Create(SCreationParameters{});
  for (const int32_t count : {4, 8, 15}) Add(file, count);
  std::u16string report;
  file.VerifyIndex(nullptr, report);
  EXPECT_EQ(report, u"");

  CLocalFileKeys& keys = *file.pKeys();
  auto image = [](int32_t count) {
    const uint32_t biased = uint32_t(count) ^ 0x80000000u;
    return std::vector<uint8_t>{uint8_t(biased >> 24), uint8_t(biased >> 16), uint8_t(biased >> 8), uint8_t(biased)};
  };
  // Changes the tree behind the file's back, within one modification of the index file as the
  // tree's own writers need it. The records stay untouched, so data and index disagree afterwards.
  auto change = [&](const std::function<void()>& action) {
    keys.IndexFile().BeginAccess(kAccessModeModify, 0);
    action();
    keys.IndexFile().EndModification();
  };
  // Record 2's entry carries another value.
  change([&] {
    // One entry goes and another comes for the same record, so the number of entries still fits
    // and only comparing the values can find the fault planted here. The report names the key and
    // record 2.
    keys.Tree(0).DeleteKey(image(8).data(), 2);
    keys.Tree(0).InsertKey(image(9).data(), 2, nullptr);
  });
  file.VerifyIndex(description_->pGetItem(1), report);
  EXPECT_EQ(report, u"Count\t2\t-1\r\n");
  // Without it, the entries are one fewer than the records.
  change([&] { keys.Tree(0).DeleteKey(image(9).data(), 2); });
  // The string is used again and has to hold the lines of the second check only.
  report.clear();
  file.VerifyIndex(nullptr, report);
  EXPECT_EQ(report, u"Count\r\n");
  file.DeleteFiles();
}

TEST_F(LocalFileTest, KeyStatisticsAreComputedStampedAndEstimated) {
  description_->Release();
  description_ = MakeOrders(kKeyWithDuplicates);
  FileHolder holder = Make();
  auto& file = static_cast<CLocalFile&>(*holder);
  file.Create(SCreationParameters{});
  // Gives ten values, 0 to 9, with five records each, which the expected numbers below are derived
  // from.
  for (int32_t n = 0; n < 50; ++n) Add(file, n % 10);
  const CItemDescription& key = *description_->pGetItem(1);
  const CItemDescription& notKey = *description_->pGetItem(0);
  // Starts at 7 so that the 0 expected below must have been written by the call: without
  // statistics both the stamp and the counter are 0.
  uint32_t counter = 7;
  EXPECT_FALSE(file.bHasStatistics(key));
  EXPECT_EQ(file.nGetStatisticsStamp(key, &counter), 0u);
  EXPECT_EQ(counter, 0u);
  // Naming an item without a key is an error here, while null below covers the file's keys and
  // skips Id, which still has no statistics afterwards.
  EXPECT_EQ(nRaisedCode([&] { file.ComputeStatistics(&notKey, 0); }), uint32_t(kErrNotAKey));

  file.ComputeStatistics(nullptr, 0);
  EXPECT_TRUE(file.bHasStatistics(key));
  EXPECT_FALSE(file.bHasStatistics(notKey));
  EXPECT_GT(file.nGetStatisticsStamp(key, &counter), 0u);
  EXPECT_GE(counter, 50u) << "the data file's write counter after 50 additions";
  int64_t entries = 0, duplicates = 0, inRange = 0;
  ASSERT_TRUE(file.bCountKeyEntries(key, &entries, &duplicates, &inRange, nullptr, 0, nullptr, 0, false, false));
  EXPECT_EQ(entries, 50);
  // Entries that repeat a value: 50 entries less the 10 different values.
  EXPECT_EQ(duplicates, 40);
  EXPECT_EQ(inRange, 50) << "no bounds: every key, within the active records";
  const int32_t three = 3, five = 5;
  auto bytes = [](const int32_t& n) { return reinterpret_cast<const uint8_t*>(&n); };
  ASSERT_TRUE(file.bCountKeyEntries(key, nullptr, nullptr, &inRange, bytes(three), 4, bytes(five), 4, false, false));
  // An estimate, not a count. Exactly 15 entries hold 3, 4 or 5; counted from 0, the last one
  // below 3 is at place 14 and the first above 5 at place 30, and the distance is 16.
  EXPECT_EQ(inRange, 16) << "samples from the last below 3 to the first above 5";
  // With the lower bound above the upper one the question is answered with false, not with a range
  // of 0. An item without a key gets false as well, where ComputeStatistics raised an error.
  EXPECT_FALSE(file.bCountKeyEntries(key, nullptr, nullptr, &inRange, bytes(five), 4, bytes(three), 4, false, false));
  EXPECT_FALSE(file.bCountKeyEntries(notKey, &entries, nullptr, nullptr, nullptr, 0, nullptr, 0, false, false));
  file.DeleteFiles();
}

TEST_F(LocalFileTest, FileWideAnswersOfTheBase) {
  FileHolder file = Make();
  CXError error;
  std::u16string value;
  ASSERT_TRUE(file->GetFileName(&value, error));
  EXPECT_EQ(value, u"orders");
  ASSERT_TRUE(file->GetFolder(&value, error));
  EXPECT_EQ(value, u"\\App\\");
  // The folder is given without its closing backslash and is answered with one. It does not affect
  // GetFolder, which was asked first and follows the path of the handle.
  description_->SetFolder(u"\\Data");
  ASSERT_TRUE(file->GetDescriptionFolder(&value, error));
  EXPECT_EQ(value, u"\\Data\\");
  // Asks for the mode with an interface and is told the one without, so the request is not taken
  // over.
  EXPECT_EQ(file->nSetLockMode(0, kLockModeWithInterface, 0), kLockModeWithoutInterface);
  EXPECT_EQ(nRaisedCode([&] { file->nGetChangeCounter(); }), uint32_t(kErrNoChangeCounter));
  EXPECT_EQ(nRaisedCode([&] { file->ReservedUnsupported21(); }), uint32_t(kErrUnsupportedOperation));
  EXPECT_EQ(file->nLockFile(3, 0), 0) << "the local file takes no locks";
  // Once the description has a physical name, that one is answered, in its own spelling, and not
  // the name from the handle's path.
  description_->SetPhysicalName(u"ORDERS");
  EXPECT_EQ(file->pGetPhysicalName(), u"ORDERS");
  CRecordBuffer* defaults = file->pCreateDefaultRecord();
  ASSERT_NE(defaults, nullptr);
  EXPECT_EQ(defaults->nGetImageSize(), description_->nGetStoredRecordSize());
  defaults->Release();
}

// A record write does all its key work inside one modification of the
// index file.
TEST_F(LocalFileTest, ARecordWritePublishesOneIndexModification) {
  description_->Release();
  description_ = MakeOrders(kKeyWithDuplicates);
  FileHolder file = Make();
  auto* local = static_cast<CLocalFile*>(file.get());
  local->Create(SCreationParameters{});
  const int64_t number = Add(*file, 3);
  const CIndexFile& index = local->pKeys()->IndexFile();
  // Noted after the add, whose own modification must not be counted.
  const uint32_t counter = index.nModificationCounter();
  CRecordBuffer* record = file->ReadRecord(number, nullptr);
  const int32_t count = 4;
  record->WriteRawValue(*description_->pGetItem(1), reinterpret_cast<const uint8_t*>(&count), 4, 0);
  file->WriteRecord(*record, number, 0);
  record->Release();
  // Changing 3 to 4 deletes one entry and inserts another. Each in a modification of its own would
  // move the counter by two, and a reader could see the index between them.
  EXPECT_EQ(index.nModificationCounter(), counter + 1) << "the old key out and the new one in";
  EXPECT_EQ(Read(*file, number).first, 4);
  local->DeleteFiles();
}

TEST_F(LocalFileTest, TheFolderIsSpeltAsTheDeviceStoresIt) {
  FileHolder file = Make();
  file->Create(SCreationParameters{});
  file->Close();
  // Reaches the same folder with other letters and a dot step in the path. After the open the
  // answer is the spelling of the folder on the device, with the dot gone.
  CLocalFile other(u"\\APP\\.\\orders", 1);
  other.Initialize(description_);
  other.Open(kAccessRead, nullptr, 0);
  CXError error;
  std::u16string value;
  ASSERT_TRUE(other.GetFolder(&value, error));
  EXPECT_EQ(value, u"\\App\\");
  other.Close();
  other.DeleteFiles();
}

// The folder depends on where the test runs, so only its form is checked: not empty, and closed
// with a backslash.
TEST(PhysicalFileFolders, ANameWithoutFolderAnswersTheCurrentFolder) {
  CLocalFile bareFile(u"orders", 1);
  CXError error;
  std::u16string value;
  ASSERT_TRUE(bareFile.GetFolder(&value, error));
  EXPECT_FALSE(value.empty());
  EXPECT_EQ(value.back(), u'\\');
}

TEST_F(LocalFileTest, AccessDeniedToAFileThatIsNotReadOnlyIsMarked) {
  FileHolder file = Make();
  file->Create(SCreationParameters{});
  file->Close();
  const std::u16string path = static_cast<CLocalFile*>(file.get())->DataPath();
  const struct {
    int32_t systemError;
    bool readOnly;
    uint32_t fileAccessMode;
    bool marked;
  } rows[] = {{5, false, 2, true}, {5, true, 2, false}, {5, true, 1, true}, {2, false, 2, false}};
  // The mark is set for system error 5 unless the read-only attribute is on and the access mode is
  // 2, in which case the attribute explains the refusal. The same attribute with mode 1 is marked,
  // and error 2 is not, whatever the rest says.
  for (const auto& row : rows) {
    platform::SetFileAttributes(path, row.readOnly ? platform::kFileAttributeReadOnly : 0);
    CXError error;
    error.SetSystemError(uint32_t(row.systemError));
    CLocalFile::CompleteOpenError(path, row.fileAccessMode, error);
    // Starts at 0 and the result of the lookup is ignored, so an error without this information
    // counts as not marked.
    uint32_t extra = 0;
    error.bGetInfoItem(EIT_XINFO, &extra);
    EXPECT_EQ((extra & 1) != 0, row.marked) << row.systemError << row.readOnly << row.fileAccessMode;
  }
  // Takes off the read-only attribute the rows may have left, so that the file can be removed with
  // the rest.
  platform::SetFileAttributes(path, 0);
}

// Each CFileLock adds one level and its destructor takes one off, so the inner one leaving does
// not free the file for the outer. No open file is needed for it.
TEST(PhysicalFileLock, NestedEntriesOfOneThreadOnlyCount) {
  CLocalFile file(u"\\App\\x", 1);
  {
    CFileLock outer(file);
    {
      CFileLock inner(file);
      EXPECT_EQ(file.nLockDepth(), 2);
    }
    EXPECT_EQ(file.nLockDepth(), 1);
  }
  EXPECT_EQ(file.nLockDepth(), 0);
}

}  // namespace

TEST_F(LocalFileTest, AReindexByCopyKeepsEachRecordsWriteCounterAndTime) {
  FileHolder file = Make();
  file->Create(SCreationParameters{});
  for (int32_t count = 1; count <= 3; ++count) Add(*file, count * 10);
  const struct {
    int64_t record;
    uint16_t counter;
    uint32_t time;
  } rows[] = {{1, 7, 123456}, {3, 65535, 0xFFFFFFFFu}};
  // The stamps are handed over by pointer, and the mode decides whether they are read or written,
  // so each constant row is copied into variables first.
  for (const auto& row : rows) {
    uint16_t counter = row.counter;
    uint32_t time = row.time;
    // Sets values that the copy could not arrive at by itself. Record 3 gets the largest of both
    // fields: counting the copy as one more write would turn 65535 into 0. The state is left out
    // with a null pointer.
    file->AccessRecordStamps(row.record, &counter, &time, nullptr, kStampsWrite);
  }
  static_cast<CLocalFile*>(file.get())->ReindexByCopy(nullptr, nullptr);
  for (const auto& row : rows) {
    uint16_t counter = 0;
    uint32_t time = 0;
    uint8_t state = 0;
    file->AccessRecordStamps(row.record, &counter, &time, &state, kStampsRead);
    EXPECT_EQ(std::make_pair(counter, time), std::make_pair(row.counter, row.time)) << row.record;
    EXPECT_EQ(state, kRecordFlagInIndexes) << row.record;
  }
  EXPECT_EQ(Read(*file, 3).first, 30);
}

TEST_F(LocalFileTest, AReindexByCopyKeepsTheIdentifiersAndTheirRangeAndGoesOnFromTheLast) {
  FileHolder file = Make();
  file->Create(SCreationParameters{});
  for (int32_t count = 1; count <= 4; ++count) Add(*file, count * 10);
  // Deletes a record in the middle and the last one. Slot 2 has to remain a deleted slot so that
  // record 3 keeps its number, and identifier 4 has to count as used although no record holds it.
  Apply(*file, 2, &CPhysicalFile::DeleteRecord);
  Apply(*file, 4, &CPhysicalFile::DeleteRecord);
  file->SetNumberRange(1, 199);
  auto* local = static_cast<CLocalFile*>(file.get());
  local->ReindexByCopy(nullptr, nullptr);
  EXPECT_EQ(Read(*file, 1), std::make_pair(10, int64_t(1)));
  EXPECT_EQ(Read(*file, 3), std::make_pair(30, int64_t(3)));
  EXPECT_EQ(file->GetRecordState(2), uint32_t(kStateDeleted));
  EXPECT_EQ(local->nGetRecordCount(kStateActive, true), 2);
  int64_t first = -1, last = -1;
  file->GetIdentifierRange(&first, &last);
  EXPECT_EQ(std::make_pair(first, last), std::make_pair(int64_t(1), int64_t(199)));
  EXPECT_EQ(Read(*file, Add(*file, 50)).second, 5) << "the identifier of the deleted last record is not given again";
  file->Close();
  // Opens the data file by itself, outside the handle, and reads the counters from disk. The
  // handle is closed by then, so what it wrote is complete.
  const auto writeCounter = [] {
    CDataFile data(nullptr);
    data.Open(u"\\App\\orders.fic", true);
    data.RereadCounters();
    return data.Counters().writeCounter;
  };
  const uint32_t before = writeCounter();
  // Called on a closed handle this time: the copy is made all the same, and the handle is left
  // closed.
  local->ReindexByCopy(nullptr, nullptr);
  EXPECT_GT(writeCounter(), before) << "the copy's writes count on from the file's";
  EXPECT_FALSE(file->bIsOpen()) << "closed as it was";
}

namespace {

// A security library installed on the device: it answers a descriptor
// block for every file (without the system list for an index file, as
// without the privilege) and notes what is read and applied.
struct SSecurityUse {
  std::u16string path;
  uint32_t information;
};
// Kept at namespace level because the two functions below are called through plain function
// pointers and have no other way to reach the test.
std::vector<SSecurityUse> securityReads, securityWrites;

uint32_t GetSecurity(const char16_t* name, uint32_t, uint32_t information, void** owner, void** group,
                     void** discretionary, void** system, void** block) {
  const std::u16string path(name);
  securityReads.push_back({path, information});
  // Bit 8 asks for the system list. Refusing it for the index file makes the caller ask a second
  // time with that bit cleared, while the data file gets all four parts at once.
  if ((information & 8) && path.ends_with(u".ndx")) return 1307;
  // One block from LocalAlloc backs the whole answer, and the part pointers lead into it at 0, 4,
  // 8 and 12. As with the Windows function, the caller frees the block and not the parts.
  auto* bytes = static_cast<uint8_t*>(platform::LocalAlloc(platform::LMEM_ZEROINIT, 16));
  *block = bytes;
  *owner = bytes;
  *group = bytes + 4;
  *discretionary = bytes + 8;
  // The pointer may be null when the system list was not asked for.
  if (system) *system = bytes + 12;
  return 0;
}

uint32_t SetSecurity(char16_t* name, uint32_t, uint32_t information, void*, void*, void*, void*) {
  securityWrites.push_back({name, information});
  return 0;
}

TEST_F(LocalFileTest, AReindexByCopyGivesTheNewFilesTheSecurityOfTheOldOnes) {
  static platform::BuiltInExport exports[] = {{"GetNamedSecurityInfoW", 0, reinterpret_cast<void*>(&GetSecurity)},
                                              {"SetNamedSecurityInfoW", 0, reinterpret_cast<void*>(&SetSecurity)}};
  // Comes before the reindex, so that the lookup by module and function name finds these two
  // functions.
  platform::RegisterBuiltInModule(u"advapi32.dll", exports, 2);
  description_->Release();
  // A key is needed for the file to have an index file, the second one whose security is carried
  // over.
  description_ = MakeOrders(kKeyWithDuplicates);
  FileHolder file = Make();
  file->Create(SCreationParameters{});
  Add(*file, 7);
  auto* local = static_cast<CLocalFile*>(file.get());
  // Drops what the creation and the add may have noted, so the counts below belong to the copy
  // alone.
  securityReads.clear();
  securityWrites.clear();
  local->ReindexByCopy(nullptr, nullptr);
  EXPECT_EQ(Read(*file, 1).first, 7);
  const std::u16string data = local->DataPath(), index = local->IndexPath();
  // One read for the data file and two for the index file, the first of them refused. The masks
  // follow from that: 15 is owner, group and both lists, 7 is the same without the system list,
  // and what is written matches what was read.
  ASSERT_EQ(securityReads.size(), 3u) << "the index file is asked again without the system list";
  EXPECT_EQ(securityReads[0].path, data);
  EXPECT_EQ(securityReads[2].path, index);
  EXPECT_EQ(securityReads[2].information, 7u);
  ASSERT_EQ(securityWrites.size(), 2u);
  EXPECT_EQ(securityWrites[0].path, data);
  EXPECT_EQ(securityWrites[0].information, 15u);
  EXPECT_EQ(securityWrites[1].path, index);
  EXPECT_EQ(securityWrites[1].information, 7u) << "only the parts that were read";
  local->DeleteFiles();
}

TEST_F(LocalFileTest, TextsArePaddedWithSpacesWhenTheDescriptionStoresThemSo) {
  for (const bool padded : {true, false}) {
    description_->Release();
    description_ = new CFileDescription();
    description_->SetName(u"Names");
    // The length 5 is the text without its terminator, so each element takes 6 bytes and the text
    // itself may fill 5 of them.
    auto* name = new CItemDescription(u"Name", 2, 5, 2);  // two elements of 6 bytes
    description_->AddItem(name);
    name->Release();
    description_->FinishLayout();
    // The option is set before the file and the buffer are made, as it decides how a short text is
    // stored.
    if (padded) description_->SetOptions(description_->nOptions() | kOptionTextsPadded);
    FileHolder holder = Make();
    holder->Create(SCreationParameters{});
    const CItemDescription& item = *description_->pGetItem(0);
    CRecordBuffer* record = CRecordBuffer::pCreate(*description_);
    record->WriteRawValue(item, reinterpret_cast<const uint8_t*>("ab"), 2, 0);
    holder->AddRecord(*record, 0);
    // Seven characters for an element that holds five: the text is cut to abcde and the sixth byte
    // stays zero, padded or not.
    record->WriteRawValue(item, reinterpret_cast<const uint8_t*>("abcdefg"), 7, 1);
    holder->WriteRecord(*record, 1, 0);
    record->Release();
    record = holder->ReadRecord(1, nullptr);
    const std::string first(reinterpret_cast<const char*>(record->pGetItemValue(item, 0)), 6);
    const std::string second(reinterpret_cast<const char*>(record->pGetItemValue(item, 1)), 6);
    // The lengths are given outright because the texts contain zero bytes. Padding fills up to the
    // fifth byte and leaves the terminator in place.
    EXPECT_EQ(first, padded ? std::string("ab   \0", 6) : std::string("ab\0\0\0\0", 6)) << padded;
    EXPECT_EQ(second, std::string("abcde\0", 6)) << "a full element keeps its terminator";
    EXPECT_TRUE(record->bHasValue(item));
    record->Release();
    static_cast<CLocalFile&>(*holder).DeleteFiles();
  }
}

}  // namespace

// A data file of the older format is told apart from a damaged one by its
// five-byte marker.
TEST_F(LocalFileTest, ADataFileOfTheOlderFormatIsNamedSo) {
  const struct {
    const char* start;
    bool older;
  } rows[] = {{"*0ab!", true}, {"R1xy!", true}, {"*2ab!", false}, {"X0ab!", false}, {"*0ab?", false}, {"*0a", false}};
  for (const auto& row : rows) {
    // Each start is followed by filler, so the last row is a marker that breaks off: its fifth
    // byte is a z. The first, second and fifth bytes decide; the two between differ among the
    // accepted rows.
    WriteHost("App/orders.fic", std::string(row.start) + std::string(200, 'z'));
    FileHolder file = Make();
    CXError raised;
    try {
      file->Open(kAccessRead, nullptr, 0);
    } catch (const _CXErrorModule7& error) {
      // Copied out of the exception, which ends with the handler, so that the checks below can
      // look at it.
      raised.CopyFrom(error.Error());
    }
    EXPECT_TRUE(raised.bIsError()) << row.start;
    // All six files fail to open, but only the two with a full marker may give the older-format
    // code; the others need a different one.
    EXPECT_EQ(raised.nCode == int32_t(kErrOlderFormat), row.older) << row.start;
    if (row.older) EXPECT_EQ(raised.nShownCode, 70411) << row.start;
    EXPECT_FALSE(file->bIsOpen());
  }
}

namespace {

// A one-key table whose key item has the given type and size.
CFileDescription* MakeCoded(uint32_t type, uint32_t size) {
  auto* file = new CFileDescription();
  file->SetName(u"Coded");
  auto* item = new CItemDescription(u"Code", type, size, 1, kKeyWithDuplicates);
  file->AddItem(item);
  item->Release();
  file->FinishLayout();
  return file;
}

// Leaves closed files behind, so they can be copied or opened by another handle. Run on a path
// that exists, it replaces the files there, which the test below uses to get a fitting index back.
void CreateAt(const std::u16string& path, CFileDescription* description) {
  FileHolder file(pCreatePhysicalFile(path, 1));
  file->AddRef();
  file->Initialize(description);
  file->Create(SCreationParameters{});
  file->Close();
}

}  // namespace

// An index whose tree holds keys of another length than its item's is
// refused at open with the key-length error, which names both files and
// the item; the file is left closed.
TEST_F(LocalFileTest, AnIndexOfAnotherKeyLengthIsRefusedAtOpen) {
  // The two types report the wrong key length under different codes, while the code shown to the
  // user is the same.
  const struct {
    uint32_t type;
    uint32_t error;
    int32_t shown;
  } rows[] = {{2, 71503, 70052}, {28, 71505, 70052}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type);
    CFileDescription* own = MakeCoded(row.type, 10);
    // Same item, same type, twice the length: the key length is the only thing that does not fit
    // when its index is put beside the other table's data.
    CFileDescription* wider = MakeCoded(row.type, 20);
    CreateAt(u"\\App\\coded", own);
    CreateAt(u"\\App\\wider", wider);
    // Replaces the index alone. The data file still belongs to the description, so the open gets
    // as far as comparing the keys.
    std::filesystem::copy_file(root_ + "/App/wider.ndx", root_ + "/App/coded.ndx",
                               std::filesystem::copy_options::overwrite_existing);
    FileHolder file(pCreatePhysicalFile(u"\\App\\coded", 1));
    file->AddRef();
    file->Initialize(own);
    CXError raised;
    try {
      file->Open(kAccessRead, nullptr, 0);
    } catch (const _CXErrorModule7& error) {
      raised.CopyFrom(error.Error());
    }
    EXPECT_EQ(raised.nCode, int32_t(row.error));
    EXPECT_EQ(raised.nShownCode, row.shown);
    const char16_t* item = nullptr;
    const char16_t* data = nullptr;
    const char16_t* index = nullptr;
    ASSERT_TRUE(raised.bGetInfoItem(EIT_ITEMNAME, &item));
    ASSERT_TRUE(raised.bGetInfoItem(EIT_PATHFIC, &data));
    ASSERT_TRUE(raised.bGetInfoItem(EIT_PATHNDX, &index));
    EXPECT_EQ(std::u16string(item), u"Code");
    EXPECT_EQ(std::u16string(data), u"\\App\\coded.fic");
    EXPECT_EQ(std::u16string(index), u"\\App\\coded.ndx");
    EXPECT_FALSE(file->bIsOpen());
    // Lets go of the refused handle before the files at its path are made anew.
    file.reset();
    // The index of its own length opens.
    CreateAt(u"\\App\\coded", own);
    FileHolder again(pCreatePhysicalFile(u"\\App\\coded", 1));
    again->AddRef();
    again->Initialize(own);
    again->Open(kAccessRead, nullptr, 0);
    EXPECT_TRUE(again->bIsOpen());
    again.reset();
    own->Release();
    wider->Release();
  }
}

// A file open for reading that a second open cannot widen to writing (its
// password is wrong, or its files refuse writing) stays open for reading:
// its records still read back, and writing is still refused.
TEST_F(LocalFileTest, AFileThatCannotBeOpenedForWritingStaysOpenForReading) {
  description_->Release();
  description_ = MakeOrders(kKeyUnique);
  SCreationParameters parameters;
  parameters.password = u"pw";
  FileHolder file = Make();
  file->Create(parameters);
  Add(*file, 7);
  file->Close();
  file->Open(kAccessRead, u"pw", kOpenCheckPassword);
  // The handle is already open for reading, so this asks to widen it. The wrong password has to
  // fail without disturbing the open file.
  EXPECT_EQ(nRaisedCode([&] { file->Open(kAccessReadWrite, u"bad", kOpenCheckPassword); }),
            uint32_t(kErrWrongPassword));
  ASSERT_TRUE(file->bIsOpen());
  // Goes through the reading path with the password given at the first open; had the refused one
  // replaced it, the record would not come back as 7.
  EXPECT_EQ(Read(*file, 1).first, 7) << "the records read back with the file's own key";
  EXPECT_NE(nRaisedCode([&] { Add(*file, 8); }), 0u) << "still open for reading only";
  file->Open(kAccessReadWrite, u"pw", kOpenCheckPassword);
  // The number 2 shows that the refused add before it took no slot.
  EXPECT_EQ(Add(*file, 8), 2);
  EXPECT_EQ(Read(*file, 2).first, 8);
}

// Each file made from a description gets an identity of its own and its
// creation time, stored in its header.
TEST_F(LocalFileTest, EveryCreatedFileHasAnIdentityOfItsOwnAndItsCreationTime) {
  std::vector<std::vector<uint8_t>> identities;
  // Times are taken on both sides of the creations, in whole seconds, so the stored one has to lie
  // between them, ends included.
  const uint32_t before = uint32_t(std::time(nullptr));
  for (const char16_t* path : {u"\\App\\first", u"\\App\\second"}) {
    CreateAt(path, description_);
    // Each creation writes its identity into the shared description, so the 16 bytes are copied
    // out before the next file replaces them.
    identities.emplace_back(description_->pIdentity(), description_->pIdentity() + 16);
  }
  const uint32_t after = uint32_t(std::time(nullptr));
  // Cleared so that the time checked at the end can only come from the header of the reopened
  // file. The identity needs no clearing: the description still holds that of the second file,
  // which differs from the first.
  description_->Stored().creationTime = 0;
  EXPECT_NE(identities[0], identities[1]);
  EXPECT_NE(identities[0], std::vector<uint8_t>(16, 0));
  FileHolder first(pCreatePhysicalFile(u"\\App\\first", 1));
  first->AddRef();
  first->Initialize(description_);
  first->Open(kAccessRead, nullptr, 0);
  EXPECT_EQ(std::vector<uint8_t>(description_->pIdentity(), description_->pIdentity() + 16), identities[0])
      << "the header keeps the identity drawn at creation";
  EXPECT_GE(description_->Stored().creationTime, before);
  EXPECT_LE(description_->Stored().creationTime, after);
}
