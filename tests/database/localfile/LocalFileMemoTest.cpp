// The memos of a local file: written, read back, replaced and deleted with
// their records, the chains written by a refused write freed again, a
// damaged memo file refused or read as far as it is sound, and a random
// run checked against a model.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "common/binarystream/BinaryStream.h"
#include "database/foundation/Checksum.h"
#include "database/localfile/BinaryMemo.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/MemoFile.h"
#include "database/localfile/ThumbnailChoice.h"
#include "database/memoryfile/MemoryFile.h"
#include "database/records/RecordBuffer.h"
#include "database/records/MemoFileTransfer.h"
#include "database/records/RecordImages.h"
#include "database/records/TextMemo.h"
#include "platform/FileSystemCalls.h"
#include "tests/common/streams/StreamTestSupport.h"
#include "tests/database/localfile/KeyWalk.h"

namespace {

// These are positions in the description built by MakeNotes. The code being item 0 matters: Modify
// takes item 0 to mean that no memo is replaced.
constexpr uint32_t kCode = 0, kText = 1, kWide = 2;

// Returns 0 when the action ends without an error, so tests compare with 0 to say "accepted". Only
// _CXErrorModule7 is caught; any other exception leaves through here and fails the test. The
// record number is fetched only on request and only after an error, so callers give it a starting
// value that cannot pass for a result.
uint32_t nRaisedCode(const std::function<void()>& action, int64_t* record = nullptr) {
  try {
    action();
  } catch (const _CXErrorModule7& raised) {
    if (record) raised.Error().bGetInfoItem(EIT_RECNUM, record);
    return uint32_t(raised.Error().nCode);
  }
  return 0;
}

// With a memo key, a composite key of the code and the first bytes of
// the text (and of the wide text when asked) follows the three items.
CFileDescription* MakeNotes(uint16_t codeKey, uint32_t memoKeyParts = 0) {
  // The caller gets the description with one reference and must release it, which the fixture does
  // in TearDown. Each item's local reference is given up once the item is added; the items stay
  // reachable through pGetItem afterwards.
  auto* file = new CFileDescription();
  file->SetName(u"Notes");
  const struct {
    const char16_t* name;
    uint32_t type;
    uint32_t size;
    uint16_t keyWord;
  } items[] = {{u"Code", 5, 4, codeKey}, {u"Text", 15, 0, 0}, {u"Wide", 40, 0, 0}};
  for (const auto& i : items) {
    auto* item = new CItemDescription(i.name, i.type, i.size, 1, i.keyWord);
    file->AddItem(item);
    item->Release();
  }
  if (memoKeyParts) {
    // The composite key admits duplicates because records with the same code and text are part of
    // the key tests, whereas the unique key on the code alone would refuse them.
    auto* key = new CItemDescription(u"CodeText", 2, 0, 1, kKeyComposite | kKeyWithDuplicates);
    // The bound is inclusive since part 0 is the code: memoKeyParts 1 gives code and text, 2 gives
    // code, text and wide text. The memo parts get 6 bytes each, so longer texts that agree in
    // their first 6 bytes count as equal there.
    for (uint32_t part = 0; part <= memoKeyParts; ++part)
      key->AddComponent(part, file->pGetItem(part), part == 0 ? 0 : 6);
    file->AddItem(key);
    key->Release();
  }
  file->FinishLayout();
  return file;
}

// The bytes repeat every 23 positions, a length that shares no factor with a power of two. A piece
// read back displaced by such a distance therefore differs: a shift by 128 bytes moves the pattern
// by 13. High seeds run past ASCII, so the result is to be compared as bytes and not as readable
// text.
std::string Pattern(size_t n, char seed) {
  std::string text(n, ' ');
  for (size_t i = 0; i < n; ++i) text[i] = char(seed + i % 23);
  return text;
}

// Takes over the reference the caller received and gives it back at the end of the scope, also
// when an assertion returns early or an error is raised. The record must not be null, and the
// holder must not be copied, since each copy would release the record again.
struct SRecordUse {
  CRecordBuffer* record;
  ~SRecordUse() { record->Release(); }
};

// Gives each test a fresh notes table under its own device root, with helpers that go through the
// table for records and through the host file for raw lengths. Derived fixtures vary only the
// keys.
class LocalFileMemoTest : public DeviceRootTest {
 protected:
  // The description is built from codeKey_ and memoKeyParts_ at this moment, so a fixture or test
  // must set them before SetUp runs; later changes do not reach a table already made.
  void SetUp() override {
    DeviceRootTest::SetUp();
    description_ = MakeNotes(codeKey_, memoKeyParts_);
    file_ = static_cast<CLocalFile*>(pCreatePhysicalFile(u"\\App\\notes", 1));
    // This reference belongs to the fixture and is the one TearDown gives back.
    file_->AddRef();
    file_->Initialize(description_);
    file_->Create(SCreationParameters{});
  }
  // The table goes before the description it was initialized with, and the device root goes last,
  // the reverse of SetUp.
  void TearDown() override {
    file_->Release();
    description_->Release();
    DeviceRootTest::TearDown();
  }
  const CItemDescription& Item(uint32_t n) const { return *description_->pGetItem(n); }
  // The key rank serves as the memo's slot in the record. Slots count separately from items: the
  // pictures table further down has its memo at item 1 but in slot 0.
  int32_t Slot(uint32_t n) const { return description_->nGetKeyRank(n); }
  // A failed assertion here leaves only this helper, not the test that called it.
  void SetMemo(CRecordBuffer& record, uint32_t item, const std::string& bytes) {
    const int32_t slot = Slot(item);
    IRecordMemo* memo = record.pGetMemo(slot, Item(item).nKind(), true);
    ASSERT_NE(memo, nullptr);
    memo->SetData(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()));
    // Without the mark, a write takes the memo as unchanged and keeps its stored chain, which is
    // what Modify relies on when it names no memo.
    record.MarkMemoChanged(slot);
  }
  // Both memos are set and marked even when they are empty. The number is read after AddRecord
  // because the table assigns it there, and it may be that of a deleted record: after record 3 is
  // deleted, the next Add returns 3.
  int64_t Add(int32_t code, const std::string& text, const std::string& wide) {
    SRecordUse use{file_->pCreateDefaultRecord()};
    use.record->WriteRawValue(Item(kCode), reinterpret_cast<const uint8_t*>(&code), 4, 0);
    SetMemo(*use.record, kText, text);
    SetMemo(*use.record, kWide, wide);
    file_->AddRecord(*use.record, 0);
    return use.record->llGetRecordNumber();
  }
  // One memo changed, or the code when no memo is named.
  void Modify(int64_t number, int32_t code, uint32_t item = 0, const std::string& bytes = {}) {
    // The record is read anew, so the addresses of the memos not named here come from the table
    // and go back unchanged.
    SRecordUse use{file_->ReadRecord(number, nullptr)};
    use.record->WriteRawValue(Item(kCode), reinterpret_cast<const uint8_t*>(&code), 4, 0);
    if (item != 0) SetMemo(*use.record, item, bytes);
    file_->WriteRecord(*use.record, number, 0);
  }
  std::string Memo(int64_t number, uint32_t item) {
    SRecordUse use{file_->ReadRecord(number, nullptr)};
    IRecordMemo* memo = file_->LoadMemo(*use.record, Item(item));
    if (!memo) return "<none>";
    uint32_t length = 0;
    const uint8_t* bytes = memo->pGetData(&length);
    return std::string(reinterpret_cast<const char*>(bytes), length);
  }
  // A memo item keeps in the record slot only the 8-byte position of its first block in the memo
  // file, or -1 when there is no chain.
  int64_t Address(int64_t number, uint32_t item) {
    SRecordUse use{file_->ReadRecord(number, nullptr)};
    return llGetInt8(Item(item), *use.record);
  }
  void Delete(int64_t number) {
    SRecordUse use{file_->ReadRecord(number, nullptr)};
    file_->DeleteRecord(*use.record);
  }
  // The size on the host counts free blocks too. An unchanged length after a write therefore shows
  // that freed blocks were taken again, and growth shows that blocks were appended.
  int64_t MemoLength() { return int64_t(std::filesystem::file_size(root_ + "/App/notes.mmo")); }
  // The head of the free list of the class, read from the file.
  int64_t FreeHead(uint32_t sizeClass) {
    // A second, separate opening of the memo file, so the value is what the table has written to
    // disk and not what it holds in memory.
    CMemoFile memo;
    memo.Open(file_->MemoPath(), true);
    return memo.llFreeListHead(sizeClass);
  }
  // Closing first means that later reads start from the files alone.
  void Reopen() {
    file_->Close();
    file_->Open(kAccessReadWrite, nullptr, 0);
  }

  // Owner stamp of the record's text memo, read from the memo file.
  int64_t TextOwner(int64_t number) {
    CMemoFile memo;
    memo.Open(file_->MemoPath(), true);
    int64_t owner = 0;
    // The stamp lies 5 bytes after the block header and is 8 bytes wide. A failed read is reported
    // here and leaves the owner 0.
    EXPECT_TRUE(memo.bReadAt(Address(number, kText) + kMemoBlockHeader + 5, &owner, 8));
    return owner;
  }

  // The table made anew, empty.
  void Renew() {
    // The files are deleted while the table object still exists; TearDown then lets go of it, and
    // SetUp builds everything again with the current key settings.
    file_->DeleteFiles();
    TearDown();
    SetUp();
  }
  void CheckMemosThroughReindex(uint32_t options);

  // Read only by SetUp. Derived fixtures change it in their constructors, which run before SetUp.
  uint16_t codeKey_ = kKeyUnique;
  uint32_t memoKeyParts_ = 0;
  CFileDescription* description_ = nullptr;
  CLocalFile* file_ = nullptr;
};

TEST_F(LocalFileMemoTest, AReindexCheckingMemosDetachesBrokenAndForeignChains) {
  // With or without the recount before the keys are built.
  for (const uint32_t options : {uint32_t(kReindexMemoCheck), kReindexMemoCheck | kReindexNoRecount})
    CheckMemosThroughReindex(options);
}

void LocalFileMemoTest::CheckMemosThroughReindex(uint32_t options) {
  SCOPED_TRACE(options);
  // The loop in the test calls this twice, and the damage done for the first set of options must
  // not be carried into the second.
  Renew();
  Add(1, "one", "uno");
  Add(2, "two", "dos");
  Add(3, "three", "tres");
  // Kept for two uses: it is planted in record 3 below, and it must still be record 1's address
  // after the repair.
  const int64_t first = Address(1, kText);
  // The data file is about to be edited behind the table's back, so the table must have let go of
  // it first.
  file_->Close();
  {
    // Record 2's text points past the memo file, record 3's at record 1's.
    CDataFile data(description_);
    data.Open(file_->DataPath(), false);
    const SAccessContext context;
    // Only the data file is rewritten. The memo file stays intact, so the chains of records 2 and
    // 3 still exist but nothing points at them, while the chain at record 1's address is claimed
    // twice. Its owner stamp names record 1, which settles the claim.
    for (const auto& [number, address] : {std::pair<int64_t, int64_t>{2, MemoLength() + 4096}, {3, first}}) {
      SRecordUse use{data.ReadRecord(context, number, nullptr)};
      SetInt8(Item(kText), *use.record, address);
      data.RewriteSlot(context, *use.record);
    }
    data.Close();
  }
  file_->Open(kAccessReadWrite, nullptr, 0);
  file_->Reindex(options, nullptr, 100, nullptr);
  EXPECT_EQ(Address(1, kText), first);
  EXPECT_EQ(Memo(1, kText), "one");
  EXPECT_EQ(Address(2, kText), -1) << "no usable chain";
  EXPECT_EQ(Address(3, kText), -1) << "record 1's chain";
  EXPECT_EQ(Memo(3, kWide), "tres") << "the sound memo stays";
  // The repair detaches memos but gives up no record.
  EXPECT_EQ(file_->nGetRecordCount(kCountEveryState, true), 3);
}

TEST_F(LocalFileMemoTest, AReindexCheckingMemosTakesAForeignMemoFileAndMakesAMissingOne) {
  Add(1, "one", "uno");
  Add(2, "two", "dos");
  const struct {
    bool missing;
    uint32_t refusal;
    // The order of the rows matters. The foreign file still holds all the memos, so the first
    // repair keeps them; the second row removes the file for good, and from then on the old texts
    // read as empty.
    const char* memo;  // record 1's text after the repair
  } rows[] = {{false, kErrForeignMemoFile, "one"}, {true, kErrMemoFileMissing, ""}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.missing);
    file_->Close();
    if (row.missing) {
      std::filesystem::remove(root_ + "/App/notes.mmo");
    } else {
      CMemoFile memo;
      memo.Open(file_->MemoPath(), false);
      // Only the identification names change, so the file is whole in itself but belongs to
      // another table.
      memo.TakeIdentificationNames({"Other", "Other"});
    }
    // A plain reindex refuses the memo file with the error expected for the row; only the option
    // that checks memos may adopt or recreate it.
    EXPECT_EQ(nRaisedCode([&] { file_->Reindex(0, nullptr, 100, nullptr); }), row.refusal);
    EXPECT_EQ(nRaisedCode([&] { file_->Reindex(kReindexMemoCheck, nullptr, 100, nullptr); }), 0u);
    ASSERT_EQ(nRaisedCode([&] { file_->Open(kAccessReadWrite, nullptr, 0); }), 0u) << "the memo file is this table's";
    EXPECT_EQ(Memo(1, kText), row.memo);
    EXPECT_EQ(Memo(2, kWide), row.missing ? "" : "dos");
    // Reading alone would not show that the repaired file can take new chains, so a memo is also
    // written. It uses record 2's text, which neither expectation above reads.
    Modify(2, 2, kText, "deux");
    EXPECT_EQ(Memo(2, kText), "deux");
  }
}

TEST_F(LocalFileMemoTest, CopiedFilesAreTheDataIndexAndMemoFilesOrNone) {
  Add(1, "one", "uno");
  // The extension is given with its dot here and without it in the second call. It names the data
  // copy only; the index and memo copies are looked for under ndx and mmo.
  EXPECT_EQ(nRaisedCode([&] { file_->CopyFiles(u"\\App\\copy", u".fic"); }), 0u);
  for (const char* part : {"fic", "ndx", "mmo"})
    EXPECT_EQ(ReadHost(std::string("App/copy.") + part), ReadHost(std::string("App/notes.") + part)) << part;
  // A memo copy that cannot be made takes the copies before it away.
  std::filesystem::create_directory(root_ + "/App/held.mmo");
  EXPECT_NE(nRaisedCode([&] { file_->CopyFiles(u"\\App\\held", u"fic"); }), 0u);
  EXPECT_FALSE(std::filesystem::exists(root_ + "/App/held.fic"));
  EXPECT_FALSE(std::filesystem::exists(root_ + "/App/held.ndx"));
  EXPECT_EQ(Memo(1, kText), "one") << "the file itself untouched";
}

// The same table without a key.
class KeylessMemoTest : public LocalFileMemoTest {
 protected:
  // Done in the constructor because SetUp reads the value when it builds the description.
  KeylessMemoTest() { codeKey_ = 0; }
};

// A key of the code and the texts' first bytes: the texts are read from
// the memos, not from the addresses their record slots hold.
class MemoTextKeyTest : public LocalFileMemoTest {
 protected:
  // With the unique key gone, codes may repeat and the composite key is the table's only one. The
  // number of memo parts is left to the test, which runs with both.
  MemoTextKeyTest() { codeKey_ = 0; }
};

TEST_F(MemoTextKeyTest, MemoTextPartsOrderTheKeyByTheirTextsThroughEveryWrite) {
  for (const uint32_t parts : {1u, 2u}) {
    SCOPED_TRACE(parts);
    // The table made by SetUp has no composite key. The number of parts has to be set between
    // TearDown and SetUp for the new description to contain it.
    file_->DeleteFiles();
    TearDown();
    memoKeyParts_ = parts;
    SetUp();
    Add(1, "pear", "b");
    Add(1, "apple", "b");
    Add(0, "zebra", "a");
    Add(1, "apple", "a");
    // Equal keys follow their record numbers.
    const std::vector<int64_t> order = parts == 1 ? std::vector<int64_t>{3, 2, 4, 1} : std::vector<int64_t>{3, 4, 2, 1};
    EXPECT_EQ(KeyWalk(*file_), order);
    Modify(2, 1, kText, "quince");
    Modify(4, 1, kWide, "c");
    // After the changes the texts alone decide among the records of code 1: apple (4), pear (1),
    // quince (2). The order is thus the same for one memo part and for two.
    EXPECT_EQ(KeyWalk(*file_), (std::vector<int64_t>{3, 4, 1, 2}));
    file_->Reindex(0, nullptr, 100, nullptr);
    EXPECT_EQ(KeyWalk(*file_), (std::vector<int64_t>{3, 4, 1, 2})) << "a rebuilt index reads the memos";
    std::u16string report;
    file_->VerifyIndex(nullptr, report);
    // An empty report means that the verification found nothing to complain about after the
    // rebuild.
    EXPECT_TRUE(report.empty());
    Delete(4);
    EXPECT_EQ(KeyWalk(*file_), (std::vector<int64_t>{3, 1, 2}));
  }
}

TEST_F(KeylessMemoTest, ACompactionStampsTheMemosOfAMovedRecordWithItsNewNumber) {
  Add(1, "one", "uno");
  Add(2, "two", "dos");
  Add(3, "three", "tres");
  Delete(1);
  // Record 1 is free and record 3 is the last, so compacting fills slot 1 from slot 3 and leaves
  // record 2 where it is.
  file_->Reindex(kReindexCompact, nullptr, 100, nullptr);
  ASSERT_EQ(file_->llGetLastRecordNumber(), 2) << "the third record moved into the first slot";
  EXPECT_EQ(Memo(1, kText), "three");
  EXPECT_EQ(Memo(1, kWide), "tres");
  // The stamp has to change from 3 to 1 with the move. A chain stamped with another record's
  // number is not accepted when the memo is loaded, as the tests of stale addresses show.
  EXPECT_EQ(TextOwner(1), 1);
  EXPECT_EQ(TextOwner(2), 2) << "a record left in place keeps its stamp";
}

TEST_F(LocalFileMemoTest, MemosFollowTheirRecordsThroughWritesAndDeletes) {
  const std::string big = Pattern(300000, 'a');
  EXPECT_EQ(Add(1, "short", ""), 1);
  // Record 2 gets two memos of very different length, so that replacing one can be checked against
  // the other, which must stay untouched.
  EXPECT_EQ(Add(2, big, Pattern(5000, 'k')), 2);
  EXPECT_EQ(Add(3, "", Pattern(107, 'q')), 3);
  EXPECT_EQ(Address(1, kWide), -1) << "an empty memo has no chain";
  Reopen();
  EXPECT_EQ(Memo(1, kText), "short");
  EXPECT_EQ(Memo(1, kWide), "");
  EXPECT_EQ(Memo(2, kText), big);
  EXPECT_EQ(Memo(2, kWide), Pattern(5000, 'k'));
  EXPECT_EQ(Memo(3, kWide), Pattern(107, 'q'));

  // A replaced memo gets a new chain, the old one is freed; the memo not
  // changed keeps its chain.
  const int64_t oldText = Address(1, kText);
  const int64_t wide = Address(2, kWide);
  Modify(2, 2, kText, "now short");
  EXPECT_EQ(Memo(2, kText), "now short");
  EXPECT_EQ(Address(2, kWide), wide);
  EXPECT_EQ(Memo(2, kWide), Pattern(5000, 'k'));
  // Only the code is written. Neither memo is marked as changed, so the address in the record must
  // stay the same.
  Modify(1, 10);
  EXPECT_EQ(Address(1, kText), oldText);
  EXPECT_EQ(Memo(1, kText), "short");

  // A deleted record frees its chains, which later memos reuse.
  const int64_t length = MemoLength();
  const int64_t wide3 = Address(3, kWide);
  Delete(3);
  // A text of 107 bytes is expected in free list 8, "short" in list 7 and the 400-byte texts of a
  // later test in list 9. The block most recently freed stands at the head of its list.
  EXPECT_EQ(FreeHead(8), wide3);
  // The new record takes the deleted number 3, and its memo of the same length takes the block at
  // the head of the list, hence the same address as before.
  EXPECT_EQ(Add(4, "", Pattern(107, 'z')), 3);
  EXPECT_EQ(Address(3, kWide), wide3);
  // The chain of the 300000-byte text, freed when record 2 got "now short", is still unused when
  // the length is taken. The 299000 bytes fit into it, so the file must not grow.
  Add(5, Pattern(299000, 'b'), "");
  EXPECT_EQ(MemoLength(), length);
  EXPECT_EQ(Memo(3, kWide), Pattern(107, 'z'));

  // Crossed-out records keep their memos until they are freed.
  const int64_t crossed = Address(1, kText);
  {
    // The record is crossed out, restored and crossed out again. The memo read in between shows
    // that crossing out alone frees nothing.
    SRecordUse use{file_->ReadRecord(1, nullptr)};
    file_->CrossRecord(*use.record, 0);
    file_->RestoreRecord(*use.record);
    EXPECT_EQ(Memo(1, kText), "short");
    file_->CrossRecord(*use.record, 0);
  }
  file_->FreeCrossedRecords();
  // Record 1 has an empty wide text, so its text is the only chain freed here and must be the head
  // of its list.
  EXPECT_EQ(FreeHead(7), crossed);

  file_->ResetFiles();
  // 210 bytes is the length of a memo file without any block. Other tests use the same number for
  // an untouched file and for the shortest one that still opens.
  EXPECT_EQ(MemoLength(), 210);
}

// A data source that tells the file whether it works with memos.
class CMemoModeSource final : public IRecordImages {
 public:
  explicit CMemoModeSource(bool usesMemos) noexcept : m_usesMemos(usesMemos) {}
  CRecordBuffer* pGetRecordImage(uint32_t) const noexcept override { return nullptr; }
  bool bUsesMemos() const noexcept override { return m_usesMemos; }

 private:
  bool m_usesMemos;
};

// Whether this process holds the file at the path open.
bool bHeldOpen(const std::string& path) {
  const std::filesystem::path target = std::filesystem::canonical(path);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    if (std::filesystem::read_symlink(entry.path(), error) == target) return true;
  }
  return false;
}

TEST_F(LocalFileMemoTest, ASourceThatIgnoresMemosOpensTheMemoFileOnlyWhenAMemoIsNeeded) {
  Add(1, "one", "uno");
  Add(2, "", "dos");
  const std::string memoPath = root_ + "/App/notes.mmo";
  const int64_t length = MemoLength();
  // Record 2's text is empty, so this is its only chain and the one to be found at the head of the
  // free list after the delete.
  const int64_t wide2 = Address(2, kWide);
  file_->Close();
  CMemoModeSource ignoring(false), using_(true);

  // With this source first, the table opens without touching the memo file. The checks on the
  // descriptors would say nothing had the table been opened for memos before.
  file_->Open(&ignoring, kAccessReadWrite, nullptr, 0);
  EXPECT_FALSE(bHeldOpen(memoPath));
  // Records without memos and writes that keep the memos need no memo file.
  Add(3, "", "");
  Modify(1, 10);
  EXPECT_FALSE(bHeldOpen(memoPath));
  EXPECT_EQ(MemoLength(), length);

  // A delete frees its record's chains: the memo file opens for it.
  Delete(2);
  EXPECT_TRUE(bHeldOpen(memoPath));
  EXPECT_EQ(FreeHead(7), wide2);

  // A source that uses memos joining later reads and writes them.
  file_->Close();
  file_->Open(&ignoring, kAccessReadWrite, nullptr, 0);
  EXPECT_FALSE(bHeldOpen(memoPath));
  // The table is already open here: this second call adds another user to it, and the memo file
  // has to be opened at that point, not at the first memo access.
  file_->Open(&using_, kAccessReadWrite, nullptr, 0);
  EXPECT_TRUE(bHeldOpen(memoPath));
  Modify(1, 11, kWide, "eins");
  Reopen();
  EXPECT_EQ(Memo(1, kText), "one");
  EXPECT_EQ(Memo(1, kWide), "eins");
  // The state is read after a reopening, so the delete made while memos were ignored did reach the
  // files.
  EXPECT_EQ(file_->GetRecordState(2), uint32_t(kStateDeleted));
}

TEST_F(LocalFileMemoTest, AFileCreatedForASourceThatIgnoresMemosHasItsMemoFileClosedUntilAMemoIsWritten) {
  const std::string memoPath = root_ + "/App/notes.mmo";
  file_->DeleteFiles();
  CMemoModeSource ignoring(false);
  SCreationParameters parameters;
  parameters.source = &ignoring;
  // Creation still makes the memo file on disk. What the source changes is only whether the table
  // keeps it open afterwards.
  file_->Create(parameters);
  EXPECT_TRUE(std::filesystem::exists(memoPath)) << "the file set is whole for the sources that use memos";
  EXPECT_FALSE(bHeldOpen(memoPath));
  EXPECT_EQ(Add(1, "one", ""), 1);
  EXPECT_TRUE(bHeldOpen(memoPath));
  Reopen();
  EXPECT_EQ(Memo(1, kText), "one");
}

TEST_F(LocalFileMemoTest, WithoutItsMemoFileAFileServesTheSourcesThatIgnoreMemosAndFreesNothing) {
  Add(1, "one", "uno");
  file_->Close();
  std::filesystem::remove(root_ + "/App/notes.mmo");
  CMemoModeSource ignoring(false), using_(true);
  file_->Open(&ignoring, kAccessReadWrite, nullptr, 0);
  EXPECT_FALSE(std::filesystem::exists(root_ + "/App/notes.mmo")) << "opening creates no memo file";
  // Both memos are empty, so nothing has to be written to the memo file that is not there.
  EXPECT_EQ(Add(2, "", ""), 2);
  // The table is open and usable, yet a source that needs memos is turned away. The last check
  // shows that this refusal does not close it for the source already there.
  EXPECT_EQ(nRaisedCode([&] { file_->Open(&using_, kAccessReadWrite, nullptr, 0); }), kErrMemoFileMissing);
  // A memo that cannot be freed refuses the delete before anything changes.
  EXPECT_EQ(nRaisedCode([&] { Delete(1); }), kErrMemoFileMissing);
  EXPECT_EQ(file_->GetRecordState(1), uint32_t(kStateActive));
  EXPECT_EQ(file_->nGetRecordCount(kStateActive, true), 2) << "the file stays open for its users";
}

TEST_F(LocalFileMemoTest, ARefusedWriteFreesTheChainsItWroteAndKeepsTheOldMemos) {
  Add(1, "first", "one");
  Add(2, "second", "two");
  const int64_t length = MemoLength();
  // The code is found to be taken only after the 400-byte text has been written to the memo file.
  // That chain must then go to the free list, or each refused record would leave dead blocks
  // behind.
  EXPECT_EQ(nRaisedCode([&] { Add(1, Pattern(400, 'x'), ""); }), uint32_t(kErrDuplicateKey));
  const int64_t refused = FreeHead(9);
  EXPECT_NE(refused, -1);
  // Code 1 belongs to record 1. The new chain for "never" is given up while the old one has not
  // been freed yet, which is why the old text can still be read.
  EXPECT_EQ(nRaisedCode([&] { Modify(2, 1, kText, "never"); }), uint32_t(kErrDuplicateKey));
  EXPECT_EQ(Memo(2, kText), "second");
  EXPECT_EQ(Memo(2, kWide), "two");
  // The refused record used up no number, so this one becomes record 3, and its text of the same
  // length takes the freed chain.
  EXPECT_EQ(Add(3, Pattern(400, 'y'), ""), 3);
  EXPECT_EQ(Address(3, kText), refused);
  EXPECT_EQ(Memo(3, kText), Pattern(400, 'y'));
  // The length was taken before the refused write. Growth proves that the refused chain really had
  // been appended, so the checks of the free list are not met by chance.
  EXPECT_GT(MemoLength(), length);
}

// While set, every write of an index header block (the 41 bytes after the
// 4-byte version word at offset 90) that publishes a change (its
// modification state 0) fails as on a full disk.
bool gFailIndexHeaders = false;

ssize_t WriteFailingIndexHeaders(int fd, const void* bytes, size_t count, off_t offset) {
  // Length, position and state must all match. A header block written with another state passes
  // through, so the failure strikes only the step that declares the index changes complete.
  if (gFailIndexHeaders && count == kIndexHeaderBlockSize && offset == 94 &&
      static_cast<const uint8_t*>(bytes)[4] == 0) {
    errno = ENOSPC;
    return -1;
  }
  // Everything else goes to the host's own function. Asking for the current calls instead would
  // return this very function while it is installed and recurse without end.
  return platform::HostFileSystemCalls().pwrite(fd, bytes, count, offset);
}

TEST_F(LocalFileMemoTest, AWriteWhoseIndexChangesCannotBePublishedIsReportedAndKeepsItsMemos) {
  Add(1, "first", "one");
  Add(2, "second", "two");
  // Starts from the calls in force and exchanges only the write, so all other file operations
  // behave as usual. They are put back when the scoped object ends.
  platform::FileSystemCalls calls = platform::CurrentFileSystemCalls();
  calls.pwrite = WriteFailingIndexHeaders;
  {
    platform::ScopedFileSystemCalls failing(calls);
    gFailIndexHeaders = true;
    // An add, a change and a delete each reach the publishing step by their own path. The failure
    // is raised late, after the data and memos are stored, so the caller gets an error although
    // the change stands.
    for (const auto& write : std::vector<std::function<void()>>{[&] { Add(3, "third", "three"); },
                                                                [&] { Modify(1, 4, kText, "changed"); },
                                                                [&] { Delete(2); }}) {
      try {
        write();
        ADD_FAILURE() << "reported as done";
      } catch (const _CXErrorModule7& raised) {
        // The host's ENOSPC comes back as the Windows code 112, the numbering in which the errors
        // carry system codes.
        EXPECT_EQ(raised.Error().nSystemError, 112) << "the disk is full";
      }
    }
    gFailIndexHeaders = false;
  }
  // What was written stands, its memos with it; the next write publishes.
  EXPECT_EQ(Memo(3, kText), "third");
  EXPECT_EQ(Memo(1, kText), "changed");
  // Record 2 was deleted in spite of the error, so its number is handed out again.
  EXPECT_EQ(Add(5, "fifth", "five"), 2) << "the deleted slot is free";
  Reopen();
  // By code the order is record 3 (3), record 1 (changed to 4) and record 2 (added with 5).
  EXPECT_EQ(KeyWalk(*file_), (std::vector<int64_t>{3, 1, 2}));
  EXPECT_EQ(Memo(1, kWide), "one");
  EXPECT_EQ(Memo(3, kWide), "three");
}

TEST_F(LocalFileMemoTest, ACopiedRecordGetsChainsOfItsOwnStampedWithItsNumber) {
  Add(1, "shared", "text");
  {
    // The image is read and added without setting any memo, so at first it carries the addresses
    // of record 1's chains. Stored like that, two records would share them, and deleting one would
    // free the other's texts.
    SRecordUse copy{file_->ReadRecord(1, nullptr)};
    const int32_t code = 2;
    copy.record->WriteRawValue(Item(kCode), reinterpret_cast<const uint8_t*>(&code), 4, 0);
    file_->AddRecord(*copy.record, 0);
  }
  EXPECT_NE(Address(2, kText), Address(1, kText));
  Delete(1);
  EXPECT_EQ(Memo(2, kText), "shared");
  EXPECT_EQ(Memo(2, kWide), "text");
  CMemoFile memo;
  memo.Open(file_->MemoPath(), true);
  int64_t owner = 0;
  // The stamp is read from the file at the place TextOwner uses. It must name the copy and not the
  // record the image came from.
  ASSERT_TRUE(memo.bReadAt(Address(2, kText) + kMemoBlockHeader + 5, &owner, 8));
  EXPECT_EQ(owner, 2);
}

TEST_F(LocalFileMemoTest, AReindexByCopyCarriesTheMemosAndLeavesTheDeletedNumbersFree) {
  const std::string big = Pattern(70000, 'k');
  // The three adds run from left to right, so they get the numbers 1, 2 and 3. The record in the
  // middle is the one deleted, which leaves a gap before the last.
  const int64_t first = Add(1, "one", "uno"), middle = Add(2, big, big), last = Add(3, "three", "");
  Delete(middle);
  file_->ReindexByCopy(nullptr, nullptr);
  ASSERT_TRUE(file_->bIsOpen());
  EXPECT_EQ(Memo(first, kText), "one");
  EXPECT_EQ(Memo(first, kWide), "uno");
  EXPECT_EQ(Memo(last, kText), "three");
  EXPECT_EQ(Address(last, kWide), -1) << "an empty memo stays without a chain";
  // The copy keeps the gap. Closing it would renumber the last record, and numbers held elsewhere
  // would lead to the wrong one.
  EXPECT_EQ(file_->GetRecordState(middle), uint32_t(kStateDeleted));
  // The deleted record had two memos of 70000 bytes. A file shorter than one of them cannot
  // contain either.
  EXPECT_LT(MemoLength(), int64_t(big.size())) << "the freed chains are not carried";
  // The free slot is taken again, the unique key still checked.
  EXPECT_EQ(Add(4, "four", "vier"), middle);
  EXPECT_EQ(nRaisedCode([&] { Add(1, "again", ""); }), uint32_t(kErrDuplicateKey));
  Reopen();
  EXPECT_EQ(Memo(middle, kWide), "vier");
}

TEST_F(LocalFileMemoTest, ARecordNeverGivenAMemoIsStoredWithoutOne) {
  // A buffer whose memo slots cannot make memos, as a data source's own.
  CRecordBuffer* bare = CRecordBuffer::pCreate(*description_);
  const int32_t code = 1;
  bare->WriteRawValue(Item(kCode), reinterpret_cast<const uint8_t*>(&code), 4, 0);
  file_->AddRecord(*bare, 0);
  bare->Release();
  // The add must accept such a record and store -1, the same mark an empty memo gets, so reading
  // and deleting it need no special handling.
  EXPECT_EQ(Address(1, kText), -1);
  EXPECT_EQ(Memo(1, kText), "");
  Delete(1);
  EXPECT_EQ(MemoLength(), 210);
}

TEST_F(LocalFileMemoTest, ADamagedMemoFileIsRefusedOrReadAsFarAsItIsSound) {
  Add(1, Pattern(200, 'a'), "");
  Add(2, Pattern(200, 'b'), "");
  const int64_t second = Address(2, kText);
  file_->Close();
  const std::string host = root_ + "/App/notes.mmo";
  // The intact bytes are kept so that each damaged form starts from the same sound file.
  const std::string saved = ReadHost("App/notes.mmo");
  const struct {
    uint64_t length;
    // The shortest file that opens is 210 bytes long, one byte less is refused. At 210 the chains
    // of both records are gone, yet opening succeeds, because chains are followed only when a memo
    // is read.
    bool opens;
  } lengths[] = {{210, true}, {209, false}, {202, false}, {19, false}};
  for (const auto& row : lengths) {
    std::filesystem::resize_file(host, row.length);
    EXPECT_EQ(nRaisedCode([&] { file_->Open(kAccessReadWrite, nullptr, 0); }) == 0, row.opens) << row.length;
    EXPECT_EQ(file_->bIsOpen(), row.opens);
    // Close is called after a refused opening as well, so it has to be harmless on a table that is
    // not open.
    file_->Close();
    WriteHost("App/notes.mmo", saved);
  }
  std::filesystem::remove(host);
  EXPECT_THROW(file_->Open(kAccessReadWrite, nullptr, 0), _CXErrorModule7);
  EXPECT_FALSE(file_->bIsOpen());
  WriteHost("App/notes.mmo", saved);

  // A changed block header names the record; the other memo still reads.
  std::string damaged = saved;
  // Exclusive-or with a value other than zero changes the byte whatever it held, so the damage
  // does not depend on the contents of the header.
  damaged[size_t(second) + 3] ^= 0x5A;
  WriteHost("App/notes.mmo", damaged);
  file_->Open(kAccessReadWrite, nullptr, 0);
  // Starts at -1, so the 2 expected below can only come from the error itself.
  int64_t record = -1;
  EXPECT_EQ(nRaisedCode([&] { Memo(2, kText); }, &record), uint32_t(kErrBrokenMemoChain));
  EXPECT_EQ(record, 2);
  EXPECT_EQ(Memo(1, kText), Pattern(200, 'a'));
  // A record whose memo lies past the end of the file reads an empty memo,
  // and deleting it leaves the file whole.
  file_->Close();
  // The cut falls exactly where record 2's chain begins. Record 1's chain lies wholly before it
  // and must stay readable, while the damaged block is gone.
  std::filesystem::resize_file(host, size_t(second));
  file_->Open(kAccessReadWrite, nullptr, 0);
  EXPECT_EQ(Memo(2, kText), "");
  Delete(2);
  EXPECT_EQ(Memo(1, kText), Pattern(200, 'a'));
}

TEST_F(LocalFileMemoTest, ARecordWhoseMemoChainIsDamagedIsStillModifiedAndDeleted) {
  Add(1, Pattern(200, 'a'), "");
  Add(2, Pattern(200, 'b'), "x");
  Add(3, Pattern(200, 'c'), "");
  const int64_t second = Address(2, kText);
  file_->Close();
  std::string damaged = ReadHost("App/notes.mmo");
  damaged[size_t(second) + 3] ^= 0x5A;
  WriteHost("App/notes.mmo", damaged);
  file_->Open(kAccessReadWrite, nullptr, 0);
  // A new text replaces the damaged one, whose chain cannot be freed.
  EXPECT_EQ(nRaisedCode([&] { Modify(2, 20, kText, "new"); }), 0u);
  EXPECT_EQ(Memo(2, kText), "new");
  EXPECT_EQ(Memo(2, kWide), "x");
  damaged = ReadHost("App/notes.mmo");
  // The address can only be asked for while the table is open, so the damage is prepared before
  // Close and written after it.
  damaged[size_t(Address(3, kText)) + 3] ^= 0x5A;
  file_->Close();
  WriteHost("App/notes.mmo", damaged);
  file_->Open(kAccessReadWrite, nullptr, 0);
  // Deleting follows the same rule: the record goes although its chain cannot be freed.
  EXPECT_EQ(nRaisedCode([&] { Delete(3); }), 0u);
  EXPECT_EQ(file_->GetRecordState(3), kStateDeleted);
  EXPECT_EQ(Memo(1, kText), Pattern(200, 'a'));
  EXPECT_EQ(Add(4, "four", ""), 3) << "the freed slot is taken again";
  EXPECT_EQ(Memo(3, kText), "four");
}

TEST_F(LocalFileMemoTest, AStaleMemoAddressIsReadAgainFromTheRecordsSlot) {
  Add(1, "one", "uno");
  Add(2, "two", "dos");
  // The images read before another program moved record 1's text: its
  // address names record 2's chain, or a place that holds no chain.
  for (const int64_t stale : {Address(2, kText), Address(1, kText) + 1}) {
    SCOPED_TRACE(stale);
    SRecordUse image{file_->ReadRecord(1, nullptr)};
    // Only the image in memory is changed. The record's slot in the data file keeps the right
    // address, and that is where the second attempt finds it.
    SetInt8(Item(kText), *image.record, stale);
    IRecordMemo* memo = nullptr;
    ASSERT_EQ(nRaisedCode([&] { memo = file_->LoadMemo(*image.record, Item(kText)); }), 0u);
    ASSERT_NE(memo, nullptr);
    uint32_t length = 0;
    const uint8_t* bytes = memo->pGetData(&length);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), length), "one");
    // The image is corrected as well, so a later write of it does not store the stale address.
    EXPECT_EQ(llGetInt8(Item(kText), *image.record), Address(1, kText));
  }
}

TEST_F(LocalFileMemoTest, ARandomRunAgreesWithItsModel) {
  // A fixed seed repeats the same run with the same build, so a failure can be followed again. The
  // step number in the message tells how far to go.
  std::mt19937 random(20261231);
  struct SValues {
    int32_t code;
    std::string text;
    std::string wide;
  };
  // Holds what each live record must contain, by record number. Every accepted write changes the
  // table and this map together; a deleted number leaves the map until it is given out again.
  std::map<int64_t, SValues> model;
  int32_t nextCode = 1;
  auto text = [&] {
    // Up to 2 bytes are added to each size, so a size chosen near a block limit is met on both
    // sides: 107 gives texts of 107, 108 and 109 bytes, and 0 also gives texts of 1 and 2 bytes.
    const uint32_t sizes[] = {0, 1, 107, 108, 384, 385, 1000, 4075, 20000, 70000};
    return Pattern(sizes[random() % 10] + random() % 3, char('a' + random() % 20));
  };
  for (int step = 0; step < 600; ++step) {
    // Of ten values, four add, three replace a text, one tries a refused change and two delete.
    // Adds outnumber deletes two to one, so the table grows by about 120 records over 600 steps.
    // An empty table forces an add, as there is nothing else to pick.
    const uint32_t choice = random() % 10;
    if (choice < 4 || model.empty()) {
      const std::string value = text();
      const std::string wide = value.substr(0, value.size() / 2);
      const int64_t number = Add(nextCode, value, wide);
      // The code goes up with each add and is not used again after a delete, so no add can meet
      // the unique key by accident.
      model[number] = {nextCode++, value, wide};
    } else {
      auto it = model.begin();
      std::advance(it, random() % model.size());
      if (choice < 7) {
        const std::string value = text();
        Modify(it->first, it->second.code, kText, value);
        it->second.text = value;
      } else if (choice < 8) {
        // A refused change leaves the record as it was.
        const int32_t taken = model.begin() == it ? std::prev(model.end())->second.code : model.begin()->second.code;
        EXPECT_EQ(nRaisedCode([&] { Modify(it->first, taken, kText, "refused"); }) != 0, model.size() > 1);
        if (model.size() == 1) it->second.text = "refused";
      } else {
        Delete(it->first);
        model.erase(it);
      }
    }
    // Checks after steps 149, 299, 449 and 599, the last being the final step, so no change
    // remains unchecked. Reopening makes the comparison one with the files.
    if (step % 150 == 149) {
      Reopen();
      for (const auto& [number, values] : model) {
        ASSERT_EQ(Memo(number, kText), values.text) << number << " at " << step;
        ASSERT_EQ(Memo(number, kWide), values.wide) << number;
      }
    }
  }
  // Freed chains were reused: the file holds little more than the values.
  int64_t live = 0;
  for (const auto& [number, values] : model) live += int64_t(values.text.size() + values.wide.size());
  // The length includes block overhead and the chains still waiting in the free lists, hence the
  // wide margin. Without reuse, each replaced or deleted text would add to the length for good.
  EXPECT_LT(MemoLength(), 4 * live + 400000);
}

}  // namespace

namespace {

// The picture is item 1, but as the only memo it has slot 0 in the record. The table has no key,
// so records with the same code can be added freely.
CFileDescription* MakePictures() {
  auto* file = new CFileDescription();
  file->SetName(u"Pictures");
  for (const auto& [name, type, size] : {std::tuple{u"Code", 5u, 4u}, std::tuple{u"Picture", 18u, 0u}}) {
    auto* item = new CItemDescription(name, type, size);
    file->AddItem(item);
    item->Release();
  }
  file->FinishLayout();
  return file;
}

// The counterpart of the notes fixture for object memos. These keep their content in one chain and
// their name, comment and other attributes in a second one, the info chain, whose address stands
// in the content chain.
class LocalFileObjectMemoTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    description_ = MakePictures();
    file_ = static_cast<CLocalFile*>(pCreatePhysicalFile(u"\\App\\pictures", 1));
    file_->AddRef();
    file_->Initialize(description_);
    file_->Create(SCreationParameters{});
  }
  void TearDown() override {
    file_->Release();
    description_->Release();
    DeviceRootTest::TearDown();
  }
  const CItemDescription& Picture() const { return *description_->pGetItem(1); }
  int64_t Add(const std::string& content, const std::u16string& name = {}, const std::u16string& comment = {}) {
    SRecordUse use{file_->pCreateDefaultRecord()};
    auto* memo = static_cast<CBinaryMemo*>(use.record->pGetMemo(0, Picture().nKind(), true));
    memo->SetData(reinterpret_cast<const uint8_t*>(content.data()), uint32_t(content.size()));
    // The fixed values 77 and 1234567 are what the tests expect to read back as attribute word and
    // file time.
    memo->SetAttributes(name, 0, 77, 1234567, comment);
    use.record->MarkMemoChanged(0);
    file_->AddRecord(*use.record, 0);
    return use.record->llGetRecordNumber();
  }
  // A record whose memo is linked to a device file holding the content.
  int64_t AddLinked(const std::string& content) {
    WriteHost("App/source.bin", content);
    SRecordUse use{file_->pCreateDefaultRecord()};
    IRecordMemo* memo = use.record->pGetMemo(0, Picture().nKind(), true);
    EXPECT_TRUE(memo->bLinkFile(SMemoDetails{u"\\App\\source.bin", u"", 0, 77, 0}));
    use.record->MarkMemoChanged(0);
    file_->AddRecord(*use.record, 0);
    return use.record->llGetRecordNumber();
  }
  // The memo as read back, released with the record.
  struct SRead {
    SRecordUse use;
    CBinaryMemo* memo;
  };
  SRead Read(int64_t number) {
    CRecordBuffer* record = file_->ReadRecord(number, nullptr);
    return {SRecordUse{record}, static_cast<CBinaryMemo*>(file_->LoadMemo(*record, Picture()))};
  }
  // The temporary, and with it the record, lives until the end of the statement, long enough to
  // fetch the address. The record must exist.
  int64_t Address(int64_t number) { return Read(number).memo->llGetAddress(); }
  int64_t MemoLength() { return int64_t(std::filesystem::file_size(root_ + "/App/pictures.mmo")); }

  CFileDescription* description_ = nullptr;
  CLocalFile* file_ = nullptr;
};

TEST_F(LocalFileObjectMemoTest, ContentAndAttributesAreStoredAndReadBack) {
  EXPECT_EQ(Add("\x89PNG-bytes", u"C:\\Pictures\\caf\u00e9.png", u"a cat"), 1);
  EXPECT_EQ(Add("no name", u"", u"only a comment"), 2);
  file_->Close();
  file_->Open(kAccessReadWrite, nullptr, 0);
  SRead first = Read(1);
  uint32_t length = 0;
  const uint8_t* bytes = first.memo->pGetData(&length);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), length), "\x89PNG-bytes");
  // The first byte lies outside ASCII and counts as one like the nine after it, so the content
  // comes back byte for byte with no text conversion.
  EXPECT_EQ(first.memo->nGetContentLength(), 10u);
  EXPECT_EQ(first.memo->Name(), u"C:\\Pictures\\caf\u00e9.png");
  EXPECT_EQ(first.memo->Comment(), u"a cat");
  EXPECT_EQ(first.memo->nGetTypeCode(), 0);
  EXPECT_EQ(first.memo->nGetAttributeWord(), 77u);
  EXPECT_EQ(first.memo->nGetFileTime(), 1234567u);
  EXPECT_EQ(first.memo->llGetRecordNumber(), 1);
  EXPECT_EQ(first.memo->nGetItemNumber(), 0);
  SRead second = Read(2);
  EXPECT_EQ(second.memo->Name(), u"");
  EXPECT_EQ(second.memo->Comment(), u"only a comment");
  EXPECT_EQ(second.memo->llGetRecordNumber(), 2);

  // The stream form of a record brings its memo back.
  CBinaryStream stream;
  ASSERT_TRUE(first.memo->bWriteToStream(stream));
  stream.nRewind();
  IRecordMemo* copy = file_->pReadMemo(stream);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(static_cast<CBinaryMemo*>(copy)->Comment(), u"a cat");
  EXPECT_EQ(static_cast<CBinaryMemo*>(copy)->Name(), u"C:\\Pictures\\caf\u00e9.png");
  copy->Release();
  CBinaryStream cut;
  // With only the last byte missing, nothing at all may be returned. The caller gets null and not
  // a memo whose last part is lacking.
  cut.WriteBytes(stream.pData(), stream.nSize() - 1);
  cut.nRewind();
  EXPECT_EQ(file_->pReadMemo(cut), nullptr);
}

TEST_F(LocalFileObjectMemoTest, APartLoadReadsTheAttributesAndLeavesTheContent) {
  Add("\x89PNG-bytes", u"cat.png", u"a cat");
  SRecordUse use{file_->ReadRecord(1, nullptr)};
  // Unlike LoadMemo, this hands over a memo of its own that the caller must release. The one in
  // the record is not filled by it.
  CBinaryMemo* part = file_->LoadMemoPart(*use.record, Picture());
  ASSERT_NE(part, nullptr);
  // Starts at 1 so that the 0 checked below must have been set by the call.
  uint32_t length = 1;
  part->pGetData(&length);
  EXPECT_EQ(length, 0u) << "no content read";
  EXPECT_EQ(part->nGetContentLength(), 10u);
  EXPECT_EQ(part->Name(), u"cat.png");
  EXPECT_EQ(part->Comment(), u"a cat");
  EXPECT_EQ(part->nGetAttributeWord(), 77u);
  EXPECT_EQ(part->llGetRecordNumber(), 1);
  part->Release();
  EXPECT_FALSE(use.record->bIsMemoLoaded(0)) << "the record's own memo is left alone";

  SRecordUse empty{file_->pCreateDefaultRecord()};
  EXPECT_EQ(file_->LoadMemoPart(*empty.record, Picture()), nullptr) << "no memo address";
}

// The info chain of record 1's memo is replaced by one whose thumbnail
// block is given, as the image component writes it.
void PutThumbnailBlock(int64_t address, const std::vector<uint8_t>& block) {
  // The 7 and the 5 are the lengths of the two texts appended next, so a change to either text
  // needs a change here as well.
  std::vector<uint8_t> info = {0, 77, 0, 0, 0, 0, 0, 0, 0, 7, 0, 5, 0};
  for (const char* text : {"cat.png", "a cat"}) info.insert(info.end(), text, text + std::strlen(text) + 1);
  info.insert(info.end(), block.begin(), block.end());
  CMemoFile memo;
  memo.Open(u"\\App\\pictures.mmo", false);
  const int64_t at = memo.llWriteMemoRun(info.data(), uint32_t(info.size()), true, true);
  uint8_t number[8];
  // The address is stored with its lowest byte first, whatever the byte order of the host.
  for (uint32_t i = 0; i < 8; ++i) number[i] = uint8_t(uint64_t(at) >> (8 * i));
  // The field 19 bytes after the block header of the content chain holds the address of the info
  // chain. Redirecting it is enough: the content stays where it is, so the caller can use the same
  // address for every row. The table has to be closed meanwhile.
  ASSERT_TRUE(memo.bWriteAt(address + kMemoBlockHeader + 19, number, 8));
  memo.Close();
}

std::vector<uint8_t> ThumbnailBlock(uint8_t kind, const std::vector<uint8_t>& payload, int32_t lengthError = 0,
                                    uint32_t checkError = 0) {
  // The two error arguments falsify one field each while the payload stays right. With an error of
  // 1, a payload of 21 bytes is announced as 22, but its checksum is still that of the real 21
  // bytes, so the length alone is wrong.
  const uint32_t length = uint32_t(int32_t(payload.size()) + lengthError);
  const uint32_t check = nChecksum32(payload.data(), uint32_t(payload.size())) + checkError;
  std::vector<uint8_t> block = {kind};
  // Kind, length and checksum make a prefix of 1 + 4 + 4 = 9 bytes, the words with their lowest
  // byte first. A payload of 21 bytes gives a block of 30.
  for (uint32_t word : {length, check})
    for (uint32_t i = 0; i < 4; ++i) block.push_back(uint8_t(word >> (8 * i)));
  block.insert(block.end(), payload.begin(), payload.end());
  return block;
}

TEST_F(LocalFileObjectMemoTest, APartLoadOfAThumbnailItemReadsItsThumbnailBlock) {
  description_->pGetItem(1)->SetAttributes(Picture().nAttributes() | kAttributeThumbnails);
  Add("\x89PNG-bytes", u"cat.png", u"a cat");
  const int64_t address = Address(1);
  const std::vector<uint8_t> payload = {32, 0, 0, 0, 24, 0, 0, 0, 1, 0x80, 3, 0, 0, 0, 2, 0, 2, 0, 'a', 'b', 'c'};
  // The stored reason has one byte per character, the loaded form two with the low byte first. The
  // 5 stored bytes, closing zero included, therefore become 10, after the kind byte 2.
  std::vector<uint8_t> refused = {2};
  for (char16_t unit : std::u16string(u"caf\u00e9")) refused.insert(refused.end(), {uint8_t(unit), uint8_t(unit >> 8)});
  refused.insert(refused.end(), {0, 0});
  std::vector<uint8_t> made = {1};
  made.insert(made.end(), payload.begin(), payload.end());
  std::vector<uint8_t> prefixShort = ThumbnailBlock(1, {});
  // An empty payload leaves the bare prefix of 9 bytes; dropping one makes it too short to be read
  // at all.
  prefixShort.pop_back();
  const struct {
    const char* what;
    std::vector<uint8_t> block;
    uint32_t error;
    std::vector<uint8_t> thumbnails;
  } rows[] = {
      {"thumbnails", ThumbnailBlock(1, payload), 0, made},
      {"the reason there are none", ThumbnailBlock(2, {'c', 'a', 'f', 0xE9, 0}), 0, refused},
      {"another kind is skipped", ThumbnailBlock(7, payload), 0, {}},
      {"no block", {}, 0, {}},
      {"a wrong checksum", ThumbnailBlock(1, payload, 0, 1), kErrBrokenMemoChain, {}},
      {"the payload one byte short", ThumbnailBlock(1, payload, 1), kErrBrokenMemoChain, {}},
      {"the prefix one byte short", prefixShort, kErrBrokenMemoChain, {}},
  };
  for (const auto& row : rows) {
    file_->Close();
    PutThumbnailBlock(address, row.block);
    file_->Open(kAccessReadWrite, nullptr, 0);
    SRecordUse use{file_->ReadRecord(1, nullptr)};
    CBinaryMemo* part = nullptr;
    EXPECT_EQ(nRaisedCode([&] { part = file_->LoadMemoPart(*use.record, Picture()); }), row.error) << row.what;
    // The rows with an error leave no memo to examine or release.
    if (!part) continue;
    // This holds for the rows without thumbnails too: loaded means that the block was looked for,
    // and an empty result is then a valid answer.
    EXPECT_TRUE(part->bThumbnailsLoaded()) << row.what;
    EXPECT_EQ(part->Thumbnails(), row.thumbnails) << row.what;
    EXPECT_EQ(part->Comment(), u"a cat") << row.what;
    part->Release();
  }
  // An item without thumbnails leaves the block unread.
  description_->pGetItem(1)->SetAttributes(Picture().nAttributes() & ~kAttributeThumbnails);
  file_->Close();
  PutThumbnailBlock(address, ThumbnailBlock(1, payload));
  file_->Open(kAccessReadWrite, nullptr, 0);
  SRecordUse use{file_->ReadRecord(1, nullptr)};
  CBinaryMemo* part = file_->LoadMemoPart(*use.record, Picture());
  ASSERT_NE(part, nullptr);
  EXPECT_FALSE(part->bThumbnailsLoaded());
  EXPECT_TRUE(part->Thumbnails().empty());
  part->Release();
}

std::string BufferBytes(CTypedValue& value) {
  const void* content = nullptr;
  uint32_t size = 0;
  // A failed call gives a text that no row expects, so it cannot be confused with the empty buffer
  // that stands for "no thumbnail".
  if (IsFailure(value.nGetContentPtr(&content)) || IsFailure(value.nGetDataSize(&size))) return "<no bytes>";
  return content ? std::string(static_cast<const char*>(content), size) : std::string();
}

// Four definitions of a 64 x 48 source: 16 x 16 "a", one refused, 32 x 24
// "bb", 40 x 40 "ccc".
std::vector<uint8_t> FourThumbnails() {
  return {64, 0, 0, 0, 48, 0, 0, 0, 4, 0xB0,
          1, 0, 0, 0, 16, 0, 16, 0, 'a',
          3, 0, 0, 0, 'b', 'a', 'd', 0,
          2, 0, 0, 0, 32, 0, 24, 0, 'b', 'b',
          3, 0, 0, 0, 40, 0, 40, 0, 'c', 'c', 'c'};
}

TEST_F(LocalFileObjectMemoTest, TheThumbnailOfARecordIsTheBestFitForTheSize) {
  description_->pGetItem(1)->SetAttributes(Picture().nAttributes() | kAttributeThumbnails);
  Add("\x89PNG-bytes", u"cat.png", u"a cat");
  const int64_t address = Address(1);
  file_->Close();
  PutThumbnailBlock(address, ThumbnailBlock(1, FourThumbnails()));
  file_->Open(kAccessReadWrite, nullptr, 0);
  const struct {
    uint32_t mode;
    int32_t width, height;
    std::string best;
  } rows[] = {
      {1, 16, 16, "a"},  {1, 20, 10, "a"}, {3, 20, 10, "bb"}, {3, 33, 10, "ccc"},
      {3, 41, 10, ""},   {7, 32, 24, "bb"}, {8, 40, 41, ""},   {1, 100, 100, ""},
  };
  for (const auto& row : rows) {
    CTypedValue value;
    file_->GetMemoThumbnailOfRecord(Picture(), 1, nullptr, row.mode, row.width, row.height, value);
    // The type is that of a buffer even when nothing fits, so callers need to look only at the
    // length.
    EXPECT_EQ(value.nLowType(), kTypeBuffer);
    EXPECT_EQ(BufferBytes(value), row.best)
        << row.mode << " " << row.width << "x" << row.height;
  }
  // An entry cut short is not taken; the ones before it still are.
  std::vector<uint8_t> cut = {1};
  const std::vector<uint8_t> four = FourThumbnails();
  // One byte less cuts the last entry, the 40 x 40 one. The request for 33 x 10 that needs it now
  // gets nothing, while 20 x 10 still finds "bb" before the cut.
  cut.insert(cut.end(), four.begin(), four.end() - 1);
  EXPECT_TRUE(BestThumbnail(cut, 33, 10, 3).empty());
  EXPECT_EQ(BestThumbnail(cut, 20, 10, 3), std::vector<uint8_t>({'b', 'b'}));

  SRecordUse empty{file_->pCreateDefaultRecord()};
  CTypedValue none;
  // Here the record is given as an image and not by its number. Its memo has no address, so there
  // is nothing to choose from.
  file_->GetMemoThumbnailOfRecord(Picture(), 0, empty.record, 1, 16, 16, none);
  EXPECT_EQ(BufferBytes(none), "") << "no memo";
  description_->pGetItem(1)->SetAttributes(Picture().nAttributes() & ~kAttributeThumbnails);
  file_->GetMemoThumbnailOfRecord(Picture(), 1, nullptr, 1, 16, 16, none);
  EXPECT_EQ(BufferBytes(none), "") << "an item without thumbnails";
}

// A result held in memory keeps the thumbnails of the object memos of
// the records it was filled with, and chooses among them the same way.
TEST_F(LocalFileObjectMemoTest, AMemoryFileChoosesAmongTheThumbnailsOfItsRecordsMemos) {
  description_->pGetItem(1)->SetAttributes(Picture().nAttributes() | kAttributeThumbnails);
  Add("\x89PNG-bytes", u"cat.png", u"a cat");
  const int64_t address = Address(1);
  file_->Close();
  PutThumbnailBlock(address, ThumbnailBlock(1, FourThumbnails()));
  file_->Open(kAccessReadWrite, nullptr, 0);
  CPhysicalFile* result = pCreateMemoryFile(u"Result", kPhysicalMemory, 1, nullptr);
  ASSERT_NE(result, nullptr);
  result->AddRef();
  result->Initialize(description_);
  {
    SRecordUse use{file_->ReadRecord(1, nullptr)};
    CBinaryMemo* part = file_->LoadMemoPart(*use.record, Picture());
    ASSERT_NE(part, nullptr);
    // The part loaded separately is put into the record's own memo, because AddRecord sees only
    // what the record itself holds.
    use.record->pGetMemo(0, Picture().nKind(), true)->bAssign(*part, false);
    part->Release();
    result->AddRecord(*use.record, 0);
    // The same record without its memo loaded. The result then has no thumbnails for it, which the
    // row for record 2 checks.
    SRecordUse bare{file_->ReadRecord(1, nullptr)};
    result->AddRecord(*bare.record, 0);
  }
  const struct {
    int64_t record;
    uint32_t mode;
    int32_t width, height;
    std::string best;
  } rows[] = {
      {1, 1, 16, 16, "a"}, {1, 3, 20, 10, "bb"}, {1, 3, 33, 10, "ccc"}, {1, 3, 41, 10, ""},
      {2, 1, 16, 16, ""},
  };
  for (const auto& row : rows) {
    CTypedValue value;
    result->GetMemoThumbnailOfRecord(Picture(), row.record, nullptr, row.mode, row.width, row.height, value);
    EXPECT_EQ(value.nLowType(), kTypeBuffer);
    EXPECT_EQ(BufferBytes(value), row.best) << row.record << ": " << row.mode << " " << row.width << "x" << row.height;
  }
  CTypedValue none;
  result->GetMemoThumbnailOfRecord(*description_->pGetItem(0), 1, nullptr, 1, 16, 16, none);
  EXPECT_EQ(BufferBytes(none), "") << "not an object memo";
  // The result holds two records, so number 3 lies past its end. That is an error, unlike a record
  // without thumbnails, which gives an empty buffer.
  EXPECT_THROW(result->GetMemoThumbnailOfRecord(Picture(), 3, nullptr, 1, 16, 16, none), CXException_EOF);
  result->Release();
}

// The same runs whether the content is held in memory or streamed from
// the device file the value is linked to.
TEST_F(LocalFileObjectMemoTest, TheFirstRunHoldsUpTo1048528BytesOfContent) {
  const struct {
    uint32_t n;
    int64_t growth;
  } rows[] = {{1048528, (1 << 20) + 128}, {1048529, (1 << 20) + 128 + 128}, {1, 128 + 128}, {0, 0}};
  for (const bool linked : {false, true}) {
    for (const auto& row : rows) {
      // Nothing is deleted in this test, so there are no free blocks to take and the growth is
      // exactly what the record needed.
      const int64_t before = MemoLength();
      const int64_t number = linked ? AddLinked(Pattern(row.n, 'p')) : Add(Pattern(row.n, 'p'));
      EXPECT_EQ(MemoLength() - before, row.growth) << row.n << " linked " << linked;
      SRead read = Read(number);
      uint32_t length = 0;
      const uint8_t* bytes = read.memo->pGetData(&length);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), length), Pattern(row.n, 'p')) << row.n;
      EXPECT_EQ(read.memo->llGetAddress() == -1, row.n == 0);
    }
  }
}

TEST_F(LocalFileObjectMemoTest, DeletingFreesBothChainsAndALongCommentIsCut) {
  Add("content", u"name", std::u16string(70000, u'c'));
  SRead read = Read(1);
  // 70000 characters are cut to 65535, the largest number two bytes can hold.
  EXPECT_EQ(read.memo->Comment().size(), 65535u);
  const int64_t content = read.memo->llGetAddress();
  const int64_t info = read.memo->llGetInfoAddress();
  {
    SRecordUse use{file_->ReadRecord(1, nullptr)};
    file_->DeleteRecord(*use.record);
  }
  CMemoFile memo;
  memo.Open(file_->MemoPath(), true);
  // The info chain took a class-16 block and a class-7 one after it.
  EXPECT_EQ(memo.llFreeListHead(16), info);
  int64_t next = 0;
  // A free block names the next one of its list 11 bytes from its start. The small info block is
  // at the head with the content block behind it, which means the content chain was freed first.
  ASSERT_TRUE(memo.bReadAt(memo.llFreeListHead(7) + 11, &next, 8));
  EXPECT_EQ(next, content);
}

TEST_F(LocalFileObjectMemoTest, AnInfoAddressPastTheEndIsDroppedAndTheHeaderRepaired) {
  Add("content", u"name", u"comment");
  const int64_t content = Address(1);
  {
    CMemoFile memo;
    memo.Open(file_->MemoPath(), false);
    // An address of 2 to the 40th lies far beyond the file, so it is recognized by its size alone,
    // without following it.
    const int64_t far = int64_t(1) << 40;
    ASSERT_TRUE(memo.bWriteAt(content + kMemoBlockHeader + 19, &far, 8));
  }
  SRead read = Read(1);
  EXPECT_EQ(read.memo->nGetTypeCode(), CBinaryMemo::kOtherContent);
  EXPECT_EQ(read.memo->Name(), u"");
  // The memo in memory drops the address, and the check of the file below shows that reading also
  // wrote -1 back. Later reads then find a record that simply has no attributes.
  EXPECT_EQ(read.memo->llGetInfoAddress(), -1);
  CMemoFile memo;
  memo.Open(file_->MemoPath(), true);
  int64_t stored = 0;
  ASSERT_TRUE(memo.bReadAt(content + kMemoBlockHeader + 19, &stored, 8));
  EXPECT_EQ(stored, -1);
}

}  // namespace

TEST_F(LocalFileObjectMemoTest, AMemoThatNamesAnotherRecordIsReadAgainFromTheRecordsSlot) {
  Add("first");
  Add("second");
  const int64_t second = Address(2);
  // The image read before another program moved record 1's memo: its
  // address now names the chain of record 2.
  SRecordUse stale{file_->ReadRecord(1, nullptr)};
  // The 8 bytes are overwritten in the image only; the slot on disk still has the right address.
  // An object memo must recover from this just like the text memos above.
  std::memcpy(stale.record->pGetItemValue(Picture(), 0), &second, 8);
  auto* memo = static_cast<CBinaryMemo*>(file_->LoadMemo(*stale.record, Picture()));
  ASSERT_NE(memo, nullptr);
  uint32_t length = 0;
  const uint8_t* bytes = memo->pGetData(&length);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), length), "first");
  EXPECT_EQ(memo->llGetRecordNumber(), 1);
  // The memo must report where its chain really is, not the address the image was given.
  EXPECT_EQ(memo->llGetAddress(), Address(1));
}

TEST_F(LocalFileObjectMemoTest, ALinkedValueTakesTheLengthAndTimeOfItsFileWhenRead) {
  // The file changed after the link: its content, length and time are read.
  const struct {
    bool present;
    const char* content;
    uint32_t time;
  } rows[] = {{true, "changed since", 1600000000u}, {false, "", 0u}};
  for (const auto& row : rows) {
    std::filesystem::remove(root_ + "/App/linked.bin");
    auto* memo = new CBinaryMemo(nullptr);
    // The link is made before the file exists and with a time of 5. Neither may survive the
    // reading: the values come from the file found then, or are 0 when there is none.
    EXPECT_TRUE(memo->bLinkFile(SMemoDetails{u"\\App\\linked.bin", u"", 0, 77, 5}));
    if (row.present) {
      WriteHost("App/linked.bin", row.content);
      // The file clock and the system clock may count from different starting points, so the time
      // is converted and not merely cast.
      std::filesystem::last_write_time(root_ + "/App/linked.bin",
                                       std::filesystem::file_time_type::clock::from_sys(
                                           std::chrono::system_clock::from_time_t(time_t(row.time))));
    }
    uint32_t length = 0;
    const uint8_t* bytes = memo->pGetData(&length);
    EXPECT_EQ(std::string(bytes ? reinterpret_cast<const char*>(bytes) : "", length), row.content);
    EXPECT_EQ(memo->nGetContentLength(), uint32_t(std::strlen(row.content)));
    EXPECT_EQ(memo->nGetFileTime(), row.time) << row.present;
    memo->Release();
  }
}

TEST_F(LocalFileObjectMemoTest, AFileTakenIntoAValueKeepsTheValuesComment) {
  WriteHost("App/taken.bin", "taken");
  for (const std::u16string comment : {u"a cat", u""}) {
    SRecordUse use{file_->pCreateDefaultRecord()};
    if (!comment.empty()) {
      auto* memo = static_cast<CBinaryMemo*>(use.record->pGetMemo(0, Picture().nKind(), true));
      memo->SetData(reinterpret_cast<const uint8_t*>("old"), 3);
      memo->SetAttributes(u"old.png", 0, 77, 1234567, comment);
    }
    TakeMemoFile(*use.record, Picture(), 0, u"\\App\\taken.bin", 3, 0);
    SMemoDetails details;
    // Asked for without creating it, so the memo must already have been put into the record by
    // TakeMemoFile, also in the pass that began without one.
    ASSERT_TRUE(use.record->pGetMemo(0, Picture().nKind(), false)->bGetDetails(&details));
    EXPECT_EQ(details.name, u"\\App\\taken.bin");
    EXPECT_EQ(details.comment, comment);
    EXPECT_EQ(details.typeCode, 3);
  }
}

namespace {

// The host's time zone for the life of the object (POSIX form, no zone
// files needed).
class CScopedZone {
 public:
  explicit CScopedZone(const char* zone) {
    // The text is copied because the pointer may no longer be valid after setenv. An absent
    // variable stays without a value, so that it is removed again at the end and not left behind
    // empty.
    if (const char* current = std::getenv("TZ")) m_previous = current;
    setenv("TZ", zone, 1);
  }
  ~CScopedZone() {
    if (m_previous) setenv("TZ", m_previous->c_str(), 1);
    else unsetenv("TZ");
  }

 private:
  std::optional<std::string> m_previous;
};

CBinaryMemo* NewValue(const std::string& content, const std::u16string& name, uint8_t type, uint32_t time) {
  auto* memo = new CBinaryMemo(nullptr);
  if (!content.empty()) memo->SetData(reinterpret_cast<const uint8_t*>(content.data()), uint32_t(content.size()));
  // Without a name no attributes are set at all, so the type, the time and the note given by the
  // caller are dropped. The rows without a name depend on this.
  if (!name.empty()) memo->SetAttributes(name, type, 0, time, u"a note");
  return memo;
}

uint32_t HostWriteTime(const std::string& path) {
  const auto written = std::filesystem::last_write_time(path);
  // Cut to whole seconds, the unit in which memos keep their file time.
  return uint32_t(std::chrono::system_clock::to_time_t(std::filesystem::file_time_type::clock::to_sys(written)));
}

}  // namespace

TEST(BinaryMemoDescriptionTest, TheFileTimeIsWrittenInLocalTime) {
  const struct {
    const char* zone;
    uint32_t time;
    const char16_t* date;
    const char16_t* clock;
  } rows[] = {
      {"UTC0", 0, u"19700101", u"000000"},          {"EST5", 0, u"19691231", u"190000"},
      {"UTC0", 1234567, u"19700115", u"065607"},    {"JST-9", 1234567, u"19700115", u"155607"},
      {"UTC0", 0xFFFFFFFFu, u"21060207", u"062815"}, {"UTC0", 86399, u"19700101", u"235959"},
      // The daylight bias in summer, the standard bias in winter.
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1690000000, u"20230722", u"062640"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1700000000, u"20231114", u"231320"},
  };
  for (const auto& row : rows) {
    CScopedZone zone(row.zone);
    CBinaryMemo* memo = NewValue("x", u"a.png", 0, row.time);
    EXPECT_EQ(memo->FormatFileDate(), row.date) << row.zone << " " << row.time;
    EXPECT_EQ(memo->FormatFileTime(), row.clock) << row.zone << " " << row.time;
    memo->Release();
  }
}

TEST(BinaryMemoDescriptionTest, ANamedValueGivesSixFieldsAndAnyOtherItsTypeAndLength) {
  // The expected clock times hold for UTC only, so the result must not depend on the host's own
  // zone.
  CScopedZone zone("UTC0");
  const struct {
    std::string content;
    std::u16string name;
    uint8_t type;
    const char16_t* text;
  } rows[] = {
      {"abc", u"cat.png", 0, u"IMG\tcat.png\t3\t19700115\t065607\ta note"},
      {"abc", u"cry.wav", 1, u"WAV\tcry.wav\t3\t19700115\t065607\ta note"},
      {"abc", u"doc.ole", 2, u"OLE\tdoc.ole\t3\t19700115\t065607\ta note"},
      {"abc", u"raw.bin", 3, u"BIN\traw.bin\t3\t19700115\t065607\ta note"},
      {"abc", u"odd.xyz", 4, u"BAD\todd.xyz\t3\t19700115\t065607\ta note"},
      {"abc", u"odd.xyz", 255, u"BAD\todd.xyz\t3\t19700115\t065607\ta note"},
      {"", u"none.png", 0, u"IMG\tnone.png\t0\t19700115\t065607\ta note"},
      {"abcde", u"", 0, u"BIN\t\t5\t\t\t"},
      {"", u"", 0, u""},
  };
  for (const auto& row : rows) {
    CBinaryMemo* memo = NewValue(row.content, row.name, row.type, 1234567);
    EXPECT_EQ(memo->DescribeMemo(), row.text) << int(row.type);
    memo->Release();
  }
  auto* text = new CTextMemo(nullptr);
  // Called through the interface, because the text memo has to answer there in the same form as
  // the object memos.
  const IRecordMemo* asMemo = text;
  EXPECT_EQ(asMemo->DescribeMemo(), u"");
  EXPECT_EQ(asMemo->DescribeMemoContent(), u"");
  text->SetText(reinterpret_cast<const uint8_t*>("four"), 4);
  EXPECT_EQ(asMemo->DescribeMemo(), u"TXT\t\t4\t\t\t");
  EXPECT_EQ(asMemo->DescribeMemoContent(), u"TXT\t\t4\t\t\t");
  text->Release();
}

// No content is read for this. The length comes from the linked file, 7 for "seven!!", and a
// missing file counts as no content, so the description is empty and no error is raised.
TEST_F(LocalFileObjectMemoTest, TheContentDescriptionOfAnUnreadLinkTakesTheLengthOfItsFile) {
  WriteHost("App/linked.bin", "seven!!");
  const struct {
    const char* content;
    const char16_t* linkedTo;
    const char16_t* text;
  } rows[] = {
      {"five!", nullptr, u"BIN\t\t5\t\t\t"},
      {"", nullptr, u""},
      {"", u"\\App\\linked.bin", u"BIN\t\t7\t\t\t"},
      {"", u"\\App\\missing.bin", u""},
  };
  for (const auto& row : rows) {
    CBinaryMemo* memo = NewValue(row.content, u"", 0, 0);
    if (row.linkedTo) memo->bLinkFile(SMemoDetails{row.linkedTo, u"", 0, 0, 0});
    EXPECT_EQ(memo->DescribeMemoContent(), row.text) << row.content;
    memo->Release();
  }
}

TEST_F(LocalFileObjectMemoTest, AStoredValueIsExportedWithoutBeingLoaded) {
  // Longer than the 1048528 bytes the first run holds, so the export has to follow the chain into
  // a second one.
  const std::string big = Pattern(1200000, 'e');  // more than one run
  const struct {
    std::string content;
    std::u16string storedName;
    std::u16string path;
    const char* written;  // the host file expected, none for a refusal
    uint32_t code;
  } rows[] = {
      {"\x89PNG-bytes", u"\\App\\named.png", u"", "App/named.png", 0},
      {"\x89PNG-bytes", u"\\App\\named.png", u"\\App\\given.bin", "App/given.bin", 0},
      {big, u"\\App\\big.bin", u"", "App/big.bin", 0},
      {"no name", u"", u"\\App\\chosen.bin", "App/chosen.bin", 0},
      {"no name", u"", u"", nullptr, kErrMemoNoStoredName},
  };
  for (const auto& row : rows) {
    const int64_t number = Add(row.content, row.storedName, u"");
    SRecordUse use{file_->ReadRecord(number, nullptr)};
    CBinaryMemo* part = file_->LoadMemoPart(*use.record, Picture());
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(nRaisedCode([&] { part->ExportStoredValue(row.path); }), row.code) << row.written;
    // Starts at 1 so that the 0 must come from the call. The content went from file to file
    // without being kept in the memo.
    uint32_t length = 1;
    part->pGetData(&length);
    EXPECT_EQ(length, 0u) << "the value stays unloaded";
    part->Release();
    if (!row.written) continue;
    const std::string host = root_ + "/" + row.written;
    EXPECT_EQ(ReadHost(row.written), row.content) << row.written;
    // Named after the value, the file takes its stored time.
    EXPECT_EQ(HostWriteTime(host) == 1234567u, row.path.empty()) << row.written;
    std::filesystem::remove(host);
  }
}

TEST_F(LocalFileObjectMemoTest, AFailedExportLeavesNoFileBehind) {
  const int64_t number = Add(Pattern(1200000, 'f'), u"\\App\\cut.bin", u"");
  SRecordUse use{file_->ReadRecord(number, nullptr)};
  CBinaryMemo* part = file_->LoadMemoPart(*use.record, Picture());
  ASSERT_NE(part, nullptr);
  // A folder where the file would go cannot be written.
  std::filesystem::create_directory(root_ + "/App/folder.bin");
  EXPECT_THROW(part->ExportStoredValue(u"\\App\\folder.bin"), _CXErrorModule7);
  // Cleaning up after the failure must not remove what was there before the export began.
  EXPECT_TRUE(std::filesystem::is_directory(root_ + "/App/folder.bin"));
  // The memo file cut inside the second run: the part copied is deleted.
  std::filesystem::resize_file(root_ + "/App/pictures.mmo", MemoLength() - 100000);
  EXPECT_THROW(part->ExportStoredValue(u""), _CXErrorModule7);
  EXPECT_FALSE(std::filesystem::exists(root_ + "/App/cut.bin"));
  part->Release();
}
