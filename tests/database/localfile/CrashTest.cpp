// A process killed in the middle of a series of record writes leaves a
// data file that opens, that the recount restores and whose free chain
// holds, with every committed record in place; with memos, every memo
// committed reads back and later writes do not overwrite it; with keys,
// the reindex makes an index that finds every committed record; a
// reindex killed half-way leaves a mark that stops no later reindex.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/IndexTree.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/records/RecordBuffer.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

const std::u16string kPath = u"\\App\\crash.fic";
constexpr uint8_t kKey[kRecordKeySize] = {};

// Goes through the pipe as raw bytes, which works because the child is a fork of the reader and
// shares its layout. Its few bytes stay below PIPE_BUF, so each write arrives whole and entries do
// not mix.
struct SCommitted {
  int64_t number;
  int32_t value;  // 0: deleted, kDeleting: a delete begun
};

// Told before a delete: killed before the delete's own report, the record
// may be gone or still there.
constexpr int32_t kDeleting = -1;

// The tests check the 4-byte value at item 0; the 200-byte item makes the records longer. The
// caller gets the reference that new created and must release it. Each item's own reference is
// dropped once the file holds the item.
CFileDescription* MakeDescription() {
  auto* file = new CFileDescription();
  file->SetName(u"Crash");
  auto* item = new CItemDescription(u"Value", 5, 4);
  file->AddItem(item);
  item->Release();
  auto* padding = new CItemDescription(u"Text", 2, 200);
  file->AddItem(padding);
  padding->Release();
  return file;
}

// The child's work: adds and deletes for ever, telling the parent of each
// write once it has returned.
[[noreturn]] void WriteForEver(CFileDescription* description, int pipe) {
  CDataFile file(description);
  file.Open(kPath, false);
  SAccessContext context;
  context.writeMode = 2;
  for (int32_t value = 1;; ++value) {
    CRecordBuffer* record = CRecordBuffer::pCreate(*description);
    record->WriteRawValue(*description->pGetItem(0), reinterpret_cast<const uint8_t*>(&value), 4, 0);
    file.AddRecord(context, *record, 0);
    // The number is read after AddRecord, which sets it in the buffer. Reporting any earlier would
    // promise the parent a record that a kill could still prevent.
    SCommitted added{record->llGetRecordNumber(), value};
    // _exit leaves without running the exit handlers and buffered output that the child inherited
    // from the test program.
    if (write(pipe, &added, sizeof added) != sizeof added) _exit(1);
    if (value % 3 == 0) {
      // The remainder plus 1 lies between 1 and the number just added, so it names a record the
      // file has: value 9 with number 7 gives 1 + 2 = 3.
      CRecordBuffer* older = file.ReadRecord(context, 1 + value % added.number, nullptr);
      // The record picked may have been deleted in an earlier turn, so its state is looked at
      // before it is deleted.
      if (older->bIsActive()) {
        SCommitted deleting{older->llGetRecordNumber(), kDeleting};
        if (write(pipe, &deleting, sizeof deleting) != sizeof deleting) _exit(1);
        file.DeleteRecord(context, *older);
        SCommitted deleted{older->llGetRecordNumber(), 0};
        if (write(pipe, &deleted, sizeof deleted) != sizeof deleted) _exit(1);
      }
      older->Release();
    }
    record->Release();
  }
}

// What the parent knows of each record from the child's reports; a record
// whose delete had begun is no longer known either way.
void Apply(const SCommitted& entry, std::map<int64_t, int32_t>* expected) {
  // A finished delete and one just begun are treated alike: the number is dropped and nothing is
  // checked about it until a later report gives it a value again.
  if (entry.value == 0 || entry.value == kDeleting) {
    expected->erase(entry.number);
  } else {
    (*expected)[entry.number] = entry.value;
  }
}

class CrashTest : public DeviceRootTest {};

TEST_F(CrashTest, AKilledWriterLosesNoCommittedRecord) {
  CFileDescription* description = MakeDescription();
  {
    // The file is created and closed in a scope of its own before the first fork, so no open file
    // object is carried into the child.
    CDataFile file(description);
    file.Create(kPath, kKey);
  }
  // The rounds share one file, so each kill hits a file that has already been through the one
  // before. Values start at 1 again in each round.
  for (const int commits : {50, 400, 1500}) {
    int pipes[2];
    ASSERT_EQ(pipe(pipes), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipes[0]);
      // Does not return, so the child cannot run on into the checks meant for the parent.
      WriteForEver(description, pipes[1]);
    }
    // The parent must give up its own writing end: while it is open, the reading loop after the
    // kill would wait for more instead of seeing the end of the pipe.
    close(pipes[1]);
    std::map<int64_t, int32_t> expected;
    SCommitted entry;
    int seen = 0;
    // Ends early if the child closes the pipe by dying, so a failing writer cannot hang the test.
    while (seen < commits && read(pipes[0], &entry, sizeof entry) == sizeof entry) {
      Apply(entry, &expected);
      ++seen;
    }
    kill(child, SIGKILL);
    int status = 0;
    // Waiting comes before the pipe is emptied: once the child is gone its writing end is closed,
    // and the reports still in the pipe are followed by the end.
    waitpid(child, &status, 0);
    // What the child reported before it died was committed too.
    while (read(pipes[0], &entry, sizeof entry) == sizeof entry) Apply(entry, &expected);
    close(pipes[0]);
    // A child that left through _exit(1) would show here as a normal exit, and the round would
    // prove nothing about a kill.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer died of the kill";

    // Opened without a description, so the check below takes the item to compare from what the
    // file object itself supplies.
    CDataFile file(nullptr);
    ASSERT_NO_THROW(file.Open(kPath, false)) << commits;
    uint32_t options = 0;
    SAccessContext context;
    // The kill may fall between the write of a record and that of the counters, so the counts are
    // made anew before the free chain and the active records are looked at.
    file.Recount(context, nullptr, &options, 1.0, {});
    EXPECT_NO_THROW(file.CheckFreeChain());
    // At least, not exactly: the file also holds records of earlier rounds, and those whose delete
    // was begun or whose add was not reported.
    EXPECT_GE(file.Counters().active, int64_t(expected.size()));
    for (const auto& [number, value] : expected) {
      CRecordBuffer* record = file.ReadRecord(context, number, nullptr);
      int32_t stored = 0;
      std::memcpy(&stored, record->pGetItemValue(*file.pGetDescription()->pGetItem(0), 0), 4);
      EXPECT_TRUE(record->bIsActive()) << number;
      EXPECT_EQ(stored, value) << number;
      record->Release();
    }
  }
  description->Release();
}

CFileDescription* MakeMemoDescription() {
  auto* file = new CFileDescription();
  file->SetName(u"CrashMemo");
  for (const auto& [name, type] : {std::pair{u"Value", 5u}, std::pair{u"Text", 15u}}) {
    auto* item = new CItemDescription(name, type, type == 5 ? 4 : 0);
    file->AddItem(item);
    item->Release();
  }
  // Finishes the layout here, before the description is handed to a table's Initialize.
  file->FinishLayout();
  return file;
}

// The memo of a value: its size steps through several block classes.
std::string MemoOf(int32_t value) { return std::string(size_t(value * 37 % 3000), char('a' + value % 26)); }

// Despite its name it prepares the table without opening it: the caller goes on with Create or
// Open. The reference taken here belongs to the caller, who ends it with Release.
CLocalFile* OpenMemoTable(CFileDescription* description) {
  auto* file = static_cast<CLocalFile*>(pCreatePhysicalFile(u"\\App\\crashmemo", 1));
  file->AddRef();
  file->Initialize(description);
  return file;
}

// The memo follows from the value, so the parent can work out the expected text from a reported
// number alone. The text is item 1 of the description but memo 0 of the record, and the memo is
// marked as changed after its data is set.
void SetMemo(CLocalFile& file, CRecordBuffer& record, int32_t value) {
  const CItemDescription& text = *file.pGetDescription()->pGetItem(1);
  const std::string memo = MemoOf(value);
  record.pGetMemo(0, text.nKind(), true)->SetData(reinterpret_cast<const uint8_t*>(memo.data()), uint32_t(memo.size()));
  record.MarkMemoChanged(0);
}

// The child's work with memos: adds, memo changes and deletes for ever.
[[noreturn]] void WriteMemosForEver(CFileDescription* description, int pipe) {
  CLocalFile* file = OpenMemoTable(description);
  file->Open(kAccessReadWrite, nullptr, 0);
  for (int32_t value = 1;; ++value) {
    CRecordBuffer* record = file->pCreateDefaultRecord();
    record->WriteRawValue(*description->pGetItem(0), reinterpret_cast<const uint8_t*>(&value), 4, 0);
    SetMemo(*file, *record, value);
    file->AddRecord(*record, 0);
    SCommitted added{record->llGetRecordNumber(), value};
    if (write(pipe, &added, sizeof added) != sizeof added) _exit(1);
    record->Release();
    const int64_t older = 1 + value % added.number;
    if (file->GetRecordState(older) != kStateActive) continue;
    // The remainder chooses the work on the older record: 0 deletes it, 1 changes it, and 2 leaves
    // it alone.
    if (value % 3 == 0) {
      SCommitted deleting{older, kDeleting};
      if (write(pipe, &deleting, sizeof deleting) != sizeof deleting) _exit(1);
      CRecordBuffer* stored = file->ReadRecord(older, nullptr);
      file->DeleteRecord(*stored);
      stored->Release();
      SCommitted deleted{older, 0};
      if (write(pipe, &deleted, sizeof deleted) != sizeof deleted) _exit(1);
    } else if (value % 3 == 1) {
      // The record's memo and value change together: unknown until told.
      SCommitted changing{older, kDeleting};
      if (write(pipe, &changing, sizeof changing) != sizeof changing) _exit(1);
      CRecordBuffer* stored = file->ReadRecord(older, nullptr);
      // The jump gives the record a clearly different memo. For value 1 the first memo is 37 times
      // 'b'; for 1000001 it is 37000037 % 3000 = 1037 times 'p', so old blocks left in place would
      // be noticed.
      const int32_t changed = value + 1000000;
      stored->WriteRawValue(*description->pGetItem(0), reinterpret_cast<const uint8_t*>(&changed), 4, 0);
      SetMemo(*file, *stored, changed);
      file->WriteRecord(*stored, older, 0);
      stored->Release();
      SCommitted done{older, changed};
      if (write(pipe, &done, sizeof done) != sizeof done) _exit(1);
    }
  }
}

TEST_F(CrashTest, AKilledMemoWriterLosesNoCommittedMemo) {
  CFileDescription* description = MakeMemoDescription();
  {
    CLocalFile* file = OpenMemoTable(description);
    file->Create(SCreationParameters{});
    file->Release();
  }
  for (const int commits : {40, 300, 900}) {
    int pipes[2];
    ASSERT_EQ(pipe(pipes), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipes[0]);
      WriteMemosForEver(description, pipes[1]);
    }
    close(pipes[1]);
    std::map<int64_t, int32_t> expected;
    SCommitted entry;
    for (int seen = 0; seen < commits && read(pipes[0], &entry, sizeof entry) == sizeof entry; ++seen) {
      Apply(entry, &expected);
    }
    kill(child, SIGKILL);
    int status = 0;
    // As in the test above, the child has to be gone before the pipe is read to its end.
    waitpid(child, &status, 0);
    while (read(pipes[0], &entry, sizeof entry) == sizeof entry) Apply(entry, &expected);
    close(pipes[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    CLocalFile* file = OpenMemoTable(description);
    ASSERT_NO_THROW(file->Open(kAccessReadWrite, nullptr, 0)) << commits;
    const CItemDescription& text = *description->pGetItem(1);
    // Compares the whole memo, its length included. It runs once on the file as the kill left it
    // and again after new memos are written, so an overwritten block shows in the second pass.
    auto check = [&](int64_t number, int32_t value) {
      CRecordBuffer* record = file->ReadRecord(number, nullptr);
      uint32_t length = 0;
      const uint8_t* bytes = file->LoadMemo(*record, text)->pGetData(&length);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), length), MemoOf(value)) << number;
      record->Release();
    };
    for (const auto& [number, value] : expected) check(number, value);
    // New memos take blocks from the lists left behind without touching
    // the committed ones.
    for (int32_t value = 1; value <= 30; ++value) {
      // The new records get memos of 37 to 1110 bytes, so blocks of several sizes are asked for.
      CRecordBuffer* record = file->pCreateDefaultRecord();
      SetMemo(*file, *record, value);
      file->AddRecord(*record, 0);
      record->Release();
    }
    for (const auto& [number, value] : expected) check(number, value);
    file->Release();
  }
  description->Release();
}

// The one item is also the key. Duplicates are allowed, so the writer has to choose distinct
// values itself for a search to name one definite record.
CFileDescription* MakeKeyedDescription() {
  auto* file = new CFileDescription();
  file->SetName(u"CrashKeys");
  auto* item = new CItemDescription(u"Value", 5, 4, 1, kKeyWithDuplicates);
  file->AddItem(item);
  item->Release();
  file->FinishLayout();
  return file;
}

// Leaves the table closed, which the tests need because they call Reindex on it before Open. The
// caller releases the reference.
CLocalFile* OpenKeyedTable(CFileDescription* description) {
  auto* file = static_cast<CLocalFile*>(pCreatePhysicalFile(u"\\App\\crashkeys", 1));
  file->AddRef();
  file->Initialize(description);
  return file;
}

// The record the key finds for the value, through the index alone.
int64_t llFindKey(CLocalFile& file, int32_t value) {
  CKeyCursor cursor;
  CIndexFile& index = file.pKeys()->IndexFile();
  // The search must run between BeginAccess and EndRead, so the number found is kept in a local
  // and returned after the access has ended.
  index.BeginAccess(kAccessModeRead, 0);
  const int64_t found =
      file.SeekKey(0, cursor, reinterpret_cast<const uint8_t*>(&value), 4, true, true, true, kSearchEqual);
  index.EndRead();
  return found;
}

// Ends the child if the parent no longer takes the whole entry. The callers report a finished
// write after the engine's call has returned.
void Report(int pipe, int64_t number, int32_t value) {
  const SCommitted entry{number, value};
  if (write(pipe, &entry, sizeof entry) != sizeof entry) _exit(1);
}

// The child's keyed work: adds, key changes and deletes for ever, its
// values from the base on, changed ones a half base above, so that every
// run's values differ from those of the runs before it.
constexpr int32_t kRunBase = 100000000;
[[noreturn]] void WriteKeysForEver(CFileDescription* description, int pipe, int32_t base) {
  CLocalFile* file = OpenKeyedTable(description);
  file->Open(kAccessReadWrite, nullptr, 0);
  const CItemDescription& item = *description->pGetItem(0);
  // Runs start at 1, 100000001 and 200000001 and their changed values lie 50000000 higher, so the
  // largest stay well within 32 bits.
  for (int32_t value = base + 1;; ++value) {
    CRecordBuffer* record = file->pCreateDefaultRecord();
    record->WriteRawValue(item, reinterpret_cast<const uint8_t*>(&value), 4, 0);
    file->AddRecord(*record, 0);
    Report(pipe, record->llGetRecordNumber(), value);
    const int64_t older = 1 + value % record->llGetRecordNumber();
    record->Release();
    if (file->GetRecordState(older) != kStateActive || value % 3 == 2) continue;
    // Sent before a change as well as before a delete: until the second report the old and the new
    // value are both possible, so the parent must drop the record.
    Report(pipe, older, kDeleting);
    CRecordBuffer* stored = file->ReadRecord(older, nullptr);
    const int32_t changed = value + kRunBase / 2;
    if (value % 3 == 0) {
      file->DeleteRecord(*stored);
    } else {
      stored->WriteRawValue(item, reinterpret_cast<const uint8_t*>(&changed), 4, 0);
      file->WriteRecord(*stored, older, 0);
    }
    stored->Release();
    Report(pipe, older, value % 3 == 0 ? 0 : changed);
  }
}

TEST_F(CrashTest, AKilledKeyedWriterLeavesRecordsWhoseIndexTheReindexMakesWhole) {
  CFileDescription* description = MakeKeyedDescription();
  {
    CLocalFile* file = OpenKeyedTable(description);
    file->Create(SCreationParameters{});
    file->Release();
  }
  int32_t base = 0;
  for (const int commits : {40, 300, 1200}) {
    int pipes[2];
    ASSERT_EQ(pipe(pipes), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipes[0]);
      WriteKeysForEver(description, pipes[1], base);
    }
    // Follows the fork, so the child already has its own copy of the old base and just the next
    // round sees the new one.
    base += kRunBase;
    close(pipes[1]);
    std::map<int64_t, int32_t> expected;
    SCommitted entry;
    for (int seen = 0; seen < commits && read(pipes[0], &entry, sizeof entry) == sizeof entry; ++seen) {
      Apply(entry, &expected);
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (read(pipes[0], &entry, sizeof entry) == sizeof entry) Apply(entry, &expected);
    close(pipes[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    CLocalFile* file = OpenKeyedTable(description);
    // Runs on the table before Open, since the kill may have left the index behind the records.
    // The index is rebuilt from the records, and then the file has to open normally.
    ASSERT_NO_THROW(file->Reindex(0, nullptr, 80, nullptr)) << commits;
    ASSERT_NO_THROW(file->Open(kAccessReadWrite, nullptr, 0)) << commits;
    std::u16string report;
    // Any disagreement would be written into the report, so it has to stay empty.
    file->VerifyIndex(nullptr, report);
    EXPECT_EQ(report, u"") << commits;
    // Asks the index by value and expects the number back; the values are unique over all rounds,
    // so a key left over from an older state cannot pass for the right one.
    for (const auto& [number, value] : expected) EXPECT_EQ(llFindKey(*file, value), number) << value;
    file->Release();
  }
  description->Release();
}

// The child's work: reindexes the file for ever.
[[noreturn]] void ReindexForEver(CFileDescription* description) {
  CLocalFile* file = OpenKeyedTable(description);
  // Each turn is a complete reindex, so the moment of the kill decides whether the file is left
  // half done.
  for (;;) file->Reindex(0, nullptr, 80, nullptr);
}

TEST_F(CrashTest, AReindexKilledHalfWayLeavesAFileTheNextReindexMakesWhole) {
  // Position in the data file of the byte this test reads as the reindex mark: non-zero while a
  // run is under way, zero when none is.
  constexpr size_t kProgressByte = 20 + 66;
  constexpr int32_t kRecords = 3000;
  CFileDescription* description = MakeKeyedDescription();
  {
    CLocalFile* file = OpenKeyedTable(description);
    file->Create(SCreationParameters{});
    // In the newly created file the records are numbered from 1 in the order they are added, so
    // record n holds the value n; the searches at the end depend on this.
    for (int32_t value = 1; value <= kRecords; ++value) {
      CRecordBuffer* record = file->pCreateDefaultRecord();
      record->WriteRawValue(*description->pGetItem(0), reinterpret_cast<const uint8_t*>(&value), 4, 0);
      file->AddRecord(*record, 0);
      record->Release();
    }
    file->Release();
  }
  // A kill may fall between two runs: it is tried until one falls inside.
  int killedInside = 0;
  // Stops after two kills inside a reindex, or after 20 attempts if the timing keeps missing.
  for (int attempt = 0; attempt < 20 && killedInside < 2; ++attempt) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) ReindexForEver(description);
    while (ReadHost("App/crashkeys.fic")[kProgressByte] == 0) usleep(100);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The mark is read again once the child is dead, because the reindex may have ended between
    // the last look and the kill. Zero means it did, and the attempt does not count.
    if (ReadHost("App/crashkeys.fic")[kProgressByte] == 0) continue;
    ++killedInside;

    CLocalFile* file = OpenKeyedTable(description);
    // The mark is still set in the file, but the process that set it is gone, so the wait has to
    // return 0 instead of waiting for it.
    EXPECT_EQ(file->nWaitForReindex(nullptr), 0) << "nobody reindexes any more";
    ASSERT_NO_THROW(file->Reindex(0, nullptr, 80, nullptr)) << attempt;
    // The completed run must also clear the mark that the killed one left behind.
    EXPECT_EQ(ReadHost("App/crashkeys.fic")[kProgressByte], 0);
    ASSERT_NO_THROW(file->Open(kAccessReadWrite, nullptr, 0));
    std::u16string report;
    file->VerifyIndex(nullptr, report);
    EXPECT_EQ(report, u"") << attempt;
    // Steps of 97 from 1 spread 31 searches over the 3000 records.
    for (int32_t value = 1; value <= kRecords; value += 97) EXPECT_EQ(llFindKey(*file, value), value) << value;
    file->Release();
  }
  // Without this, a test whose kills all missed would pass although none of the checks in the loop
  // had run.
  EXPECT_GT(killedInside, 0) << "no kill fell inside a reindex";
  description->Release();
}

}  // namespace
