// The memory file of an intermediate result: made by the engine core's
// factory, written through its record store (counts, states, the gap of a
// record written past the end), its memory indexes and unique keys, the
// compactions, relative positions and the cache budget.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "common/errors/CXError.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/EngineError.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/memoryfile/MemoryFile.h"
#include "database/records/RecordBuffer.h"
#include "database/records/TextMemo.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

// Runs the action and gives back the code of the _CXErrorModule7 it throws, or 0 when it returns
// normally, so one EXPECT_EQ can check for a given error or for success. An exception that is not
// of that type is not caught here and goes on to the test.
uint32_t nRaised(const std::function<void()>& action) {
  try {
    action();
  } catch (const _CXErrorModule7& raised) {
    return uint32_t(raised.Error().nCode);
  }
  return 0;
}

// Each test starts with an empty memory file of three 4-byte items. Id and Count carry keys, and
// the tests name them by rank: 0 is the unique Id, 1 is Count, which allows duplicates. Note has
// no key.
class MemoryFileTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    context_ = manager_.pCreateContext();
    description_ = new CFileDescription();
    description_->SetName(u"Result");
    const struct {
      const char16_t* name;
      uint16_t keyWord;
    } items[] = {{u"Id", kKeyUnique}, {u"Count", kKeyWithDuplicates}, {u"Note", 0}};
    for (const auto& i : items) {
      auto* item = new CItemDescription(i.name, 5, 4, 1, i.keyWord);
      description_->AddItem(item);
      // The description still serves the item through pGetItem after this, so only the reference
      // taken by new is given up here.
      item->Release();
    }
    // The layout is finished after the last item is added and before the first record buffer is
    // made from the description.
    description_->FinishLayout();
    CPhysicalFile* made = context_->Core().pCreatePhysicalFile(u"Result", kPhysicalMemory);
    file_ = dynamic_cast<CMemoryFile*>(made);
    ASSERT_NE(file_, nullptr);
    // This reference belongs to the fixture and is given back in TearDown.
    file_->AddRef();
    file_->Initialize(description_);
  }
  void TearDown() override {
    // The file is released before the description it was initialized with. file_ is still null
    // when the assertion in SetUp failed, because gtest runs TearDown even then.
    if (file_) file_->Release();
    description_->Release();
    DeviceRootTest::TearDown();
  }
  const CItemDescription& Item(uint32_t i) const { return *description_->pGetItem(i); }
  // The caller owns the returned buffer and has to release it. Only Id and Count are written; Note
  // is left as pCreate made it.
  CRecordBuffer* pRecord(int32_t id, int32_t count) {
    CRecordBuffer* record = CRecordBuffer::pCreate(*description_);
    record->WriteRawValue(Item(0), reinterpret_cast<const uint8_t*>(&id), 4, 0);
    record->WriteRawValue(Item(1), reinterpret_cast<const uint8_t*>(&count), 4, 0);
    return record;
  }
  void Add(int32_t id, int32_t count) {
    CRecordBuffer* record = pRecord(id, count);
    // The buffer can be released right after the call: what the tests read later comes from the
    // file, not from this buffer.
    file_->AddRecord(*record, 0);
    record->Release();
  }
  // Takes a record number, not an Id. The two differ as soon as a record is overwritten or moved
  // by a compaction, which is what many checks rely on.
  int32_t nIdOf(int64_t recordNumber) {
    CRecordBuffer* record = file_->ReadRecord(recordNumber, nullptr);
    int32_t id = 0;
    std::memcpy(&id, record->pGetItemValue(Item(0), 0), 4);
    record->Release();
    return id;
  }
  // Walks the key of the given rank from its first entry and collects the Ids, not the record
  // numbers. A key without entries gives an empty vector.
  std::vector<int32_t> IdsInOrder(uint32_t key) {
    std::vector<int32_t> ids;
    SKeyBrowse browse;
    try {
      // The loop has no end condition of its own: stepping past the last entry throws
      // CXException_EOF, and that ends the walk.
      for (int64_t n = file_->ReadInOrder(key, browse, kStepFirst);; n = file_->ReadInOrder(key, browse, kStepNext))
        ids.push_back(nIdOf(n));
    } catch (const CXException_EOF&) {
    }
    return ids;
  }
  // Checks the three states at once, each through its own mask: 0x01 active, 0x02 crossed out,
  // 0x04 deleted.
  void Counts(int32_t active, int32_t crossed, int32_t deleted) {
    EXPECT_EQ(file_->nGetRecordCount(0x01), active);
    EXPECT_EQ(file_->nGetRecordCount(0x02), crossed);
    EXPECT_EQ(file_->nGetRecordCount(0x04), deleted);
  }

  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
  CFileDescription* description_ = nullptr;
  CMemoryFile* file_ = nullptr;
};

TEST_F(MemoryFileTest, TheFactoryMakesTheMemoryKindsUnderTheContextsNumber) {
  for (int32_t kind : {kPhysicalMemory, kPhysicalServerPaged, kPhysicalServerCache}) {
    CPhysicalFile* made = context_->Core().pCreatePhysicalFile(u"View", kind);
    ASSERT_NE(dynamic_cast<CMemoryFile*>(made), nullptr) << kind;
    EXPECT_EQ(made->nKind(), kind);
    const std::string number = std::to_string(context_->nGetNumber());
    // The full name is the context's number in decimal, a line break and the name, so it starts
    // with the number of the context that made the file.
    EXPECT_EQ(made->FullName(), std::u16string(number.begin(), number.end()) + u"\r\nView");
    EXPECT_TRUE(made->bIsOpen());
    EXPECT_EQ(made->nSetLockMode(0, 1031, 0), 1030u);
    EXPECT_EQ(nRaised([&] { made->nLockFile(0, 0); }), uint32_t(kErrUnsupportedOperation));
    EXPECT_EQ(nRaised([&] { made->Create(SCreationParameters{}); }), uint32_t(kErrUnsupportedOperation));
    // The loop takes and gives back a reference as the fixture does with its own file, while the
    // local file below is deleted directly.
    made->AddRef();
    made->Release();
  }
  CPhysicalFile* local = context_->Core().pCreatePhysicalFile(u"\\App\\orders", 1);
  EXPECT_NE(dynamic_cast<CLocalFile*>(local), nullptr) << "the other kinds stay the local factory's";
  delete local;
}

TEST_F(MemoryFileTest, RecordsAreAddedWrittenDeletedAndCrossedWithTheirCounts) {
  Add(1, 10);
  Add(2, 20);
  Add(3, 30);
  Counts(3, 0, 0);
  EXPECT_EQ(file_->llGetLastRecordNumber(), 3);
  EXPECT_EQ(nIdOf(2), 2);

  // Writing to an existing number replaces the record in place: record 2 now has Id 22, and no
  // record is added.
  CRecordBuffer* changed = pRecord(22, 21);
  file_->WriteRecord(*changed, 2, 0);
  changed->Release();
  EXPECT_EQ(nIdOf(2), 22);

  // CrossRecord and DeleteRecord take a buffer and no number, so the record is read first and the
  // buffer says which one is meant.
  CRecordBuffer* second = file_->ReadRecord(2, nullptr);
  file_->CrossRecord(*second, 0);
  EXPECT_TRUE(second->bIsFlag40());
  second->Release();
  CRecordBuffer* third = file_->ReadRecord(3, nullptr);
  file_->DeleteRecord(*third);
  third->Release();
  Counts(1, 1, 1);
  EXPECT_EQ(file_->GetRecordState(2), uint32_t(kStateCrossedOut));
  EXPECT_EQ(file_->GetRecordState(3), uint32_t(kStateDeleted));
  // Record 1 is the only active one left. The walk starts there, and the step after it passes over
  // crossed-out record 2 and deleted record 3 and ends in CXException_EOF.
  EXPECT_EQ(file_->ReadInOrder(int64_t(0), kStepFirst), 1) << "record order keeps to the active records";
  EXPECT_THROW(file_->ReadInOrder(int64_t(1), kStepNext), CXException_EOF);

  // Restoring turns the crossed-out record active again, so the counts go from 1, 1, 1 to 2, 0, 1.
  // A crossed-out record can still be read by its number.
  CRecordBuffer* restored = file_->ReadRecord(2, nullptr);
  file_->RestoreRecord(*restored);
  restored->Release();
  Counts(2, 0, 1);

  CRecordBuffer* over = pRecord(3, 33);
  file_->WriteRecord(*over, 3, 0);  // a deleted record written again is active
  over->Release();
  Counts(3, 0, 0);
  // Record numbers run from 1 to the last one, so 4 is one past the end and 0 lies before the
  // first.
  EXPECT_THROW(file_->ReadRecord(4, nullptr), CXException_EOF);
  EXPECT_THROW(file_->GetRecordState(0), CXException_EOF);

  file_->ResetFiles();
  Counts(0, 0, 0);
  EXPECT_EQ(file_->llGetLastRecordNumber(), 0);
}

TEST_F(MemoryFileTest, RecordTenOfAnEmptyFileLeavesNineDeletedRecordsBeforeIt) {
  CRecordBuffer* record = pRecord(10, 1);
  file_->WriteRecord(*record, 10, 0);
  record->Release();
  Counts(1, 0, 9);
  EXPECT_EQ(file_->llGetLastRecordNumber(), 10);
  EXPECT_EQ(file_->GetRecordState(9), uint32_t(kStateDeleted));
  EXPECT_EQ(file_->GetRecordState(10), uint32_t(kStateActive));
  // With 1 active and 9 deleted records, 0x08 counts both kinds and gives 10.
  EXPECT_EQ(file_->nGetRecordCount(0x08), 10);
  EXPECT_EQ(file_->nGetRecordCount(0x20), 9) << "0x20 stands for the crossed-out and deleted records";
  EXPECT_EQ(file_->nGetRecordCount(0x10), 1);
}

TEST_F(MemoryFileTest, CrossedRecordsFreedThenPurgedLetTheLastRecordsMoveIn) {
  for (int32_t id = 1; id <= 5; ++id) Add(id, id);
  for (int64_t n : {1, 2}) {
    CRecordBuffer* record = file_->ReadRecord(n, nullptr);
    file_->CrossRecord(*record, 0);
    record->Release();
  }
  // Freeing only changes the state: the two crossed-out records become deleted ones and still hold
  // their numbers. It takes the purge to close the gaps.
  file_->FreeCrossedRecords();
  Counts(3, 0, 2);
  file_->Purge();
  Counts(3, 0, 0);
  ASSERT_EQ(file_->llGetLastRecordNumber(), 3);
  // The last record, 5, fills slot 1, and the next from the end, 4, fills slot 2; record 3 stays
  // where it was. Record numbers held from before a purge may therefore name other records
  // afterwards.
  EXPECT_EQ(nIdOf(1), 5);
  EXPECT_EQ(nIdOf(2), 4);
  EXPECT_EQ(nIdOf(3), 3);
}

TEST_F(MemoryFileTest, AnIndexHoldsTheActiveRecordsInKeyOrderAndFollowsTheWrites) {
  Add(1, 30);
  Add(2, 10);
  Add(3, 20);
  CRecordBuffer* third = file_->ReadRecord(3, nullptr);
  file_->CrossRecord(*third, 0);
  third->Release();
  EXPECT_EQ(file_->pFindMemoryIndex(Item(1)), nullptr) << "built on first use";
  // Record 3 with Count 20 is crossed out and has no entry, so the order is Count 10 (Id 2), then
  // 30 (Id 1). This walk also builds the index.
  EXPECT_EQ(IdsInOrder(1), (std::vector<int32_t>{2, 1}));
  ASSERT_NE(file_->pFindMemoryIndex(Item(1)), nullptr);
  EXPECT_TRUE(file_->bHasIndex(Item(1)));

  Add(4, 15);
  // Count of record 1 goes from 30 to 5, so its entry has to move from the end to the front: 5 (Id
  // 1), 10 (Id 2), 15 (Id 4).
  CRecordBuffer* first = pRecord(1, 5);
  file_->WriteRecord(*first, 1, 0);
  first->Release();
  EXPECT_EQ(IdsInOrder(1), (std::vector<int32_t>{1, 2, 4}));
  CRecordBuffer* second = file_->ReadRecord(2, nullptr);
  file_->DeleteRecord(*second);
  second->Release();
  EXPECT_EQ(IdsInOrder(1), (std::vector<int32_t>{1, 4}));

  // The index now holds Count 5 (Id 1) and 15 (Id 4). The sought 12 lies between them, so the two
  // directions give different records.
  const int32_t sought = 12;
  SKeyBrowse browse;
  file_->ReadSeek(1, browse, reinterpret_cast<const uint8_t*>(&sought), 4, kSeekForward, nullptr);
  EXPECT_EQ(nIdOf(browse.Cursor().recordNumber), 4) << "the first entry not below the value";
  file_->ReadSeek(1, browse, reinterpret_cast<const uint8_t*>(&sought), 4, 0, nullptr);
  EXPECT_EQ(nIdOf(browse.Cursor().recordNumber), 1) << "backward: the last entry not above it";
  const int32_t above = 99;
  EXPECT_THROW(file_->ReadSeek(1, browse, reinterpret_cast<const uint8_t*>(&above), 4, kSeekForward, nullptr),
               CXException_EOF);

  // Dropping the indexes leaves the records alone; the 2 active ones are Ids 1 and 4.
  file_->DropMemoryIndexes();
  EXPECT_EQ(file_->nIndexCount(), 0u);
  EXPECT_EQ(file_->nGetRecordCount(0x01), 2) << "the records stay";
}

TEST_F(MemoryFileTest, SeeksAndRestoredPositionsStepIntoTheRangeOnTheKey) {
  for (int32_t id = 1; id <= 5; ++id) Add(id, id * 10);
  const int32_t lower = 20, upper = 40;
  SKeyBrowse ranged;
  // The range runs from 20 to 40 with both ends included, so of the Counts 10 to 50 the records 2,
  // 3 and 4 are inside.
  file_->FilterEx(Item(1), ranged, reinterpret_cast<const uint8_t*>(&lower), 4,
                  reinterpret_cast<const uint8_t*>(&upper), 4);
  // Each read works on its own copy of the filtered browse, so no case starts from the cursor the
  // case before left behind. End of file becomes 0, which cannot be mistaken for an Id because
  // those start at 1.
  const auto idOr0 = [&](auto read) {
    SKeyBrowse browse = ranged;
    try {
      return nIdOf(read(browse));
    } catch (const CXException_EOF&) {
      return 0;
    }
  };
  // A seek that lands outside the range steps on in its own direction. Forward from 5 it finds 10
  // and goes on to 20 (Id 2); backward from 55 it finds 50 and goes back to 40 (Id 4). Forward
  // from 41 it finds 50 and backward from 19 it finds 10, where going on only leads away from the
  // range, so both end with 0.
  const struct {
    int32_t value;
    uint32_t options;
    int32_t id;
  } seeks[] = {
      {5, kSeekForward, 2}, {20, kSeekForward, 2}, {30, kSeekForward, 3}, {40, kSeekForward, 4},
      {41, kSeekForward, 0}, {45, 0, 4}, {55, 0, 4}, {40, 0, 4}, {20, 0, 2}, {19, 0, 0}, {5, 0, 0},
  };
  for (const auto& s : seeks)
    EXPECT_EQ(idOr0([&](SKeyBrowse& browse) {
                file_->ReadSeek(1, browse, reinterpret_cast<const uint8_t*>(&s.value), 4, s.options, nullptr);
                return browse.Cursor().recordNumber;
              }),
              s.id)
        << "seek " << s.value << (s.options & kSeekForward ? " forward" : " backward");
  // Restoring goes by record number and steps forward: record 1 with Count 10 lies below the range
  // and gives record 2, while record 5 with Count 50 lies beyond it and gives end of file.
  const struct {
    int64_t saved;
    int32_t id;
  } restores[] = {{1, 2}, {2, 2}, {3, 3}, {4, 4}, {5, 0}};
  for (const auto& r : restores)
    EXPECT_EQ(idOr0([&](SKeyBrowse& browse) { return file_->RestorePosition(1, &browse, r.saved); }), r.id)
        << "restore record " << r.saved;
}

TEST_F(MemoryFileTest, AUniqueKeyRefusesASecondRecordWithOrWithoutItsIndex) {
  Add(1, 1);
  Add(2, 2);
  // The first pass runs before this test creates an index on Id, the second with one, and both
  // must refuse and allow the same writes.
  for (bool indexed : {false, true}) {
    if (indexed) file_->pCreateMemoryIndex(Item(0), kMemoryIndexOption);
    CRecordBuffer* twin = pRecord(2, 9);
    EXPECT_EQ(nRaised([&] { file_->AddRecord(*twin, 0); }), uint32_t(kErrDuplicateKey)) << indexed;
    // Writing Id 2 over record 1 would give records 1 and 2 the same key, so a replacement is
    // refused just like an addition.
    EXPECT_EQ(nRaised([&] { file_->WriteRecord(*twin, 1, 0); }), uint32_t(kErrDuplicateKey)) << indexed;
    twin->Release();
    Counts(2, 0, 0);
    EXPECT_EQ(file_->llGetLastRecordNumber(), 2) << "nothing of the refused record is kept";
    CRecordBuffer* same = pRecord(2, 7);
    EXPECT_EQ(nRaised([&] { file_->WriteRecord(*same, 2, 0); }), 0u) << "its own value: " << indexed;
    same->Release();
  }
  // The probe holds Id 1, which record 1 has. Numbered 1 it only meets itself, numbered 2 it meets
  // another record. The lookup through the index and the scan over the records have to agree.
  CRecordBuffer* probe = pRecord(1, 0);
  probe->SetRecordNumber(1);
  EXPECT_FALSE(file_->bKeyUsedByOther(*file_->pFindMemoryIndex(Item(0)), *probe, Item(0)));
  EXPECT_FALSE(file_->bKeyUsedByOtherScan(*probe, Item(0)));
  probe->SetRecordNumber(2);
  EXPECT_TRUE(file_->bKeyUsedByOther(*file_->pFindMemoryIndex(Item(0)), *probe, Item(0)));
  EXPECT_TRUE(file_->bKeyUsedByOtherScan(*probe, Item(0)));
  probe->Release();
}

TEST_F(MemoryFileTest, RemovingDuplicatesKeepsTheFirstRecordOfEachValue) {
  Add(1, 7);
  Add(2, 3);
  Add(3, 7);
  Add(4, 3);
  Add(5, 9);
  // The Counts are 7, 3, 7, 3, 9, so records 3 and 4 repeat earlier values and go. The last record
  // number drops to 3 as well, so no deleted slots are left behind.
  file_->RemoveDuplicates(Item(1), false);
  Counts(3, 0, 0);
  ASSERT_EQ(file_->llGetLastRecordNumber(), 3);
  EXPECT_EQ(IdsInOrder(1), (std::vector<int32_t>{2, 1, 5}));
}

TEST_F(MemoryFileTest, PositionsArePerMilleOfTheRecordsOrOfTheIndex) {
  Add(1, 30);
  Add(2, 10);
  Add(3, 20);
  SKeyBrowse browse;
  // The key -1 means record order. Record 1 of 3 is 333.3 per mille and is rounded up to 334;
  // record 3 of 3 is 1000.
  EXPECT_EQ(file_->nGetCurrentPosition(-1, browse, 1, 1041), 334);
  EXPECT_EQ(file_->nGetCurrentPosition(-1, browse, 3, 1041), 1000);
  file_->ReadInOrder(1, browse, kStepFirst);
  EXPECT_EQ(file_->nGetCurrentPosition(1, browse, 0, 1041), 334);
  file_->ReadInOrder(1, browse, kStepLast);
  EXPECT_EQ(file_->nGetCurrentPosition(1, browse, 0, 1041), 1000);
  // On the index even 1 per mille gives the first entry, Count 10 (Id 2), and 1000 gives the last,
  // Count 30 (Id 1).
  EXPECT_EQ(nIdOf(file_->SetPosition(1, browse, 1, 1041, 0)), 2);
  EXPECT_EQ(nIdOf(file_->SetPosition(1, browse, 1000, 1041, 0)), 1);
  // In record order the number is cut down: (3 × 500) / 1000 is 1. A small per mille can so come
  // out as 0, which is no record.
  EXPECT_EQ(file_->SetPosition(-1, browse, 500, 1041, 0), 1);
  EXPECT_EQ(file_->SetPosition(-1, browse, 1000, 1041, 0), 3);
  EXPECT_THROW(file_->SetPosition(-1, browse, 100, 1041, 0), CXException_EOF) << "(3 × 100) / 1000 is 0";
}

// The memos of the records copied into a memory file come from their own
// data file; here they are plain text memos.
class CTextMemos final : public IRecordFile {
 public:
  IRecordMemo* pCreateMemo(uint32_t) noexcept override { return new CTextMemo(nullptr); }
  IRecordMemo* pReadMemo(CBinaryStream&) noexcept override { return nullptr; }
};

// The records keep their memos in their slots: a key with a memo text part
// orders them by the texts, not by the slot bytes of the record.
TEST_F(MemoryFileTest, AKeyWithAMemoTextPartFollowsTheMemoTexts) {
  auto* notes = new CFileDescription();
  notes->SetName(u"Result");
  auto* id = new CItemDescription(u"Id", 5, 4, 1, kKeyUnique);
  auto* note = new CItemDescription(u"Note", 15, 0);  // a text memo
  auto* key = new CItemDescription(u"NoteId", 2, 0, 1, kKeyComposite | kKeyWithDuplicates);
  // The key joins the memo text and the Id, so the Id decides between records with equal texts.
  key->AddComponent(0, note, 6);
  key->AddComponent(1, id, 0);
  for (CItemDescription* item : {id, note, key}) {
    notes->AddItem(item);
    item->Release();
  }
  notes->FinishLayout();
  // The file takes on another description here and must be given the fixture's own again before
  // this one is released at the end.
  file_->Initialize(notes);
  CTextMemos memos;
  const struct {
    int32_t id;
    const char* text;
  } rows[] = {{1, "pear"}, {2, "apple"}, {3, "zebra"}, {4, "apple"}};
  for (const auto& row : rows) {
    CRecordBuffer* record = CRecordBuffer::pCreate(*notes, &memos);
    record->WriteRawValue(*id, reinterpret_cast<const uint8_t*>(&row.id), 4, 0);
    record->pGetMemo(0, note->nKind(), true)->SetData(reinterpret_cast<const uint8_t*>(row.text), strlen(row.text));
    record->MarkMemoLoaded(0);
    file_->AddRecord(*record, 0);
    record->Release();
  }
  // ReadInOrder takes the rank among the keys, not the index among the items, so the one is looked
  // up from the other.
  const int32_t rank = notes->nGetKeyRank(uint32_t(notes->nIndexOf(key)));
  ASSERT_GE(rank, 0);
  std::vector<int32_t> ids;
  SKeyBrowse browse;
  try {
    for (int64_t n = file_->ReadInOrder(uint32_t(rank), browse, kStepFirst);;
         n = file_->ReadInOrder(uint32_t(rank), browse, kStepNext)) {
      int32_t value = 0;
      // The buffer from the file's pRecord is not released here, unlike the one that ReadRecord
      // returns.
      std::memcpy(&value, file_->pRecord(n)->pGetItemValue(*id, 0), 4);
      ids.push_back(value);
    }
  } catch (const CXException_EOF&) {
  }
  // The two records with "apple" come first, ordered by Id as 2 and 4, then "pear" (1) and "zebra"
  // (3).
  EXPECT_EQ(ids, (std::vector<int32_t>{2, 4, 1, 3}));
  file_->Initialize(description_);
  notes->Release();
}

TEST_F(MemoryFileTest, AFullBudgetRefusesARecordAndKeepsTheCounts) {
  SMemoryBudget& budget = manager_.MemoryBudget();
  file_->SetBudgetCharging(true);
  // The limit leaves room for exactly two stored records, so the third addition is the first to be
  // refused.
  budget.limit = 2 * int64_t(description_->nGetStoredRecordSize());
  Add(1, 1);
  Add(2, 2);
  EXPECT_EQ(budget.inUse, budget.limit);
  CRecordBuffer* record = pRecord(3, 3);
  EXPECT_EQ(nRaised([&] { file_->AddRecord(*record, 0); }), uint32_t(kErrMemoryBudget));
  // Writing record 5 would also need the gap records 3 and 4. The refusal must leave none of them
  // behind, so the last record number stays 2.
  EXPECT_EQ(nRaised([&] { file_->WriteRecord(*record, 5, 0); }), uint32_t(kErrMemoryBudget));
  record->Release();
  Counts(2, 0, 0);
  EXPECT_EQ(file_->llGetLastRecordNumber(), 2);
  // An index is charged to the same budget as the records, and one that is refused must not stay
  // registered.
  EXPECT_EQ(nRaised([&] { file_->pCreateMemoryIndex(Item(1), kMemoryIndexOption); }), uint32_t(kErrMemoryBudget));
  EXPECT_EQ(file_->nIndexCount(), 0u);
  file_->ResetFiles();
  EXPECT_EQ(budget.inUse, 0) << "what was charged is returned";
  budget.limit = INT64_MAX;
}

TEST_F(MemoryFileTest, ReadersWaitForTheRecordsAnotherThreadFillsIn) {
  // The fill is opened before the thread starts, so a reader that comes early waits instead of
  // taking the still empty file for its end.
  file_->BeginFill();
  EXPECT_FALSE(file_->bFillComplete());
  std::thread filler([&] {
    for (int32_t id = 1; id <= 20; ++id) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      Add(id, id % 3);
    }
    file_->EndFill();
  });
  // Each read waits for its record; a walk in record order goes on to the
  // last one the filler adds; the count and a key walk wait for the end.
  EXPECT_EQ(nIdOf(5), 5);
  std::vector<int64_t> walked;
  try {
    // The step after record 20 cannot tell yet whether another one follows. It waits until EndFill
    // and only then throws the exception that ends the loop.
    for (int64_t n = file_->ReadInOrder(int64_t(0), kStepFirst);; n = file_->ReadInOrder(n, kStepNext))
      walked.push_back(n);
  } catch (const CXException_EOF&) {
  }
  EXPECT_EQ(walked.size(), 20u);
  EXPECT_EQ(file_->nGetRecordCount(0x01), 20);
  EXPECT_EQ(IdsInOrder(0).size(), 20u);
  // The checks before the join are all EXPECT: an ASSERT would return with the thread still
  // joinable, and its destructor would then call std::terminate.
  filler.join();
  EXPECT_TRUE(file_->bFillComplete());
  EXPECT_THROW(file_->ReadRecord(21, nullptr), CXException_EOF) << "past the end once the fill is complete";
}

TEST_F(MemoryFileTest, AReaderWaitingForAFillThatFailsReceivesItsError) {
  file_->BeginFill();
  Add(1, 1);
  std::thread filler([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    _CXErrorModule7 failure(u"##InternalError##", kErrMemoryBudget);
    // The error object ends with the thread's function, yet the read after the join still gets its
    // code, so the file must keep what it needs of it.
    file_->EndFill(&failure.Error());
  });
  EXPECT_EQ(nIdOf(1), 1) << "a record already there is read at once";
  // Record 2 never arrives. The reader waits for it and gets the error handed to EndFill, not
  // CXException_EOF, which would pass the partial file off as a complete one.
  EXPECT_EQ(nRaised([&] { file_->ReadRecord(2, nullptr); }), uint32_t(kErrMemoryBudget));
  filler.join();
  EXPECT_EQ(nRaised([&] { file_->ReadRecord(2, nullptr); }), uint32_t(kErrMemoryBudget))
      << "a failed fill is no end of the records";
  EXPECT_EQ(nIdOf(1), 1);
}

}  // namespace
