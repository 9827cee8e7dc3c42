// The record operations of the context through its operation table, on a
// data file in the device root: the options each one takes, the record
// numbers it refuses, the walk in record order over deleted records, the
// count and the flags of the last move.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/engine/connections/Connection.h"
#include "database/settings/FileSettings.h"
#include "platform/DevicePaths.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

// Runs a context's record operations against real data files in a temporary folder. SetUp writes
// an analysis with two files, Note and Memo, opens it and creates Note, so a test starts with Note
// empty and current. Most tests then run a table of rows through nCall and check three things: the
// answer word, the error read by nError, and the record or count the call left behind. Rows often
// build on the record and position left by the row above, so their order is part of the test.
uintptr_t Word(const char16_t* text) { return reinterpret_cast<uintptr_t>(text); }

// The tests share nothing but the device root, which is a process-wide setting: SetUp points it at
// this run's folders and TearDown empties it. The context, the folder and both paths belong to one
// test.
class ContextRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    platform::SetDeviceRoot(program.parent_path().string());
    std::string pattern = (program / "kp-records-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, which is why pattern is a writable string
    // and not a literal.
    folder_ = mkdtemp(pattern.data());
    const std::string name = std::filesystem::path(folder_).filename().string();
    device_ = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + Utf8ToUtf16(name) + u"\\";
    // Note's physical name carries the temporary folder, so its data file lands there without a
    // change of directory. Memo's has no folder, and a test that creates it must redirect it first
    // or its file would escape the cleanup.
    physical_ = Utf8ToUtf16(name) + u"\\note";
    fixture::AnalysisFile note;
    note.name = u"Note";
    note.physicalName = physical_.c_str();
    fixture::AnalysisItem size;
    size.name = u"Size";
    size.type = 5;
    size.size = 4;
    note.items.push_back(size);
    // A file in the default folder, which the tests substitute.
    fixture::AnalysisFile memo;
    memo.name = u"Memo";
    memo.physicalName = u"memo";
    memo.items = note.items;
    fixture::AnalysisSpec pad;
    pad.name = u"Pad";
    pad.files = {note, memo};
    const fixture::Bytes bytes = fixture::WriteAnalysis(pad);
    // The stream is a temporary that is closed at the end of this statement, so the analysis is
    // completely on disk before the context opens it below.
    std::ofstream(folder_ + "/pad.wdd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    context_ = manager_.pCreateContext();
    ASSERT_EQ(nCall(kOpOpenAnalysis, Word((device_ + u"pad.wdd").c_str()), Word(u"")), 1u);
    ASSERT_EQ(nCall(kOpCreateFile, Word(u"Note"), Word(u"")), 1u) << context_->LastError().nCode;
  }
  void TearDown() override {
    // The context goes first because it may still hold files open in the folder that is deleted
    // two lines later. The check covers a SetUp that ended before a context was made.
    if (context_) nCall(kOpRelease, 0);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(folder_);
  }
  // A 64-bit record number takes two argument words, low half first: -1 goes in as 0xFFFFFFFF,
  // 0xFFFFFFFF, and record 5 as 5, 0.
  uintptr_t nCall(uint32_t position, uintptr_t a1 = 0, uintptr_t a2 = 0, uintptr_t a3 = 0, uintptr_t a4 = 0,
                  uintptr_t a5 = 0) {
    return nCallContext(context_, position, a1, a2, a3, a4, a5);
  }
  // Gives 0 whenever the last call succeeded, without looking at the stored error. Any operation
  // in between, even nCount, replaces the status, so call it straight after the operation in
  // question.
  int32_t nError() { return context_->nStatus() == kErrorLevelNone ? 0 : context_->LastError().nCode; }
  // The operation writes the count as two 32-bit words, low word first. The high word is widened
  // before the shift, since shifting a 32-bit value by 32 is undefined. A refused count fills both
  // words with ones, which reads here as -1.
  int64_t nCount(uint32_t options = 0) {
    uint32_t words[2] = {};
    nCall(kOpGetRecordCount, reinterpret_cast<uintptr_t>(words), Word(u"Note"), options);
    return int64_t(uint64_t(words[1]) << 32 | words[0]);
  }
  // The size item of the record buffer set; the size of a record read.
  void SetSize(int32_t value) {
    // Changes the record buffer and not the file. The value reaches a record with the next add or
    // save.
    CTypedValue typed;
    typed.SetInt32(value);
    ASSERT_EQ(nCall(kOpSetItemValue, Word(u"Note"), 1, uint32_t(-1), Word(u""), reinterpret_cast<uintptr_t>(&typed)), 1u);
  }
  // Reading moves the current record as well as checking it: afterwards the buffer holds this
  // record and a save would modify it. The high half is passed as 0, so the number must fit in 32
  // bits. The -1 shows up if no number can be taken from the item.
  int32_t nSizeOf(int64_t record) {
    EXPECT_EQ(nCall(kOpReadRecord, Word(u"Note"), uint32_t(record), 0, 0x80), 1u);
    CTypedValue value;
    nCall(kOpGetItemValue, reinterpret_cast<uintptr_t>(&value), Word(u"Note"), 1, uint32_t(-1), Word(u""));
    int32_t number = -1;
    value.nGetInt32(&number);
    return number;
  }
  uint32_t nFlag(uint32_t position) {
    // 9 is neither of the two answers, so a flag the operation never wrote cannot pass for one.
    uint32_t flag = 9;
    EXPECT_EQ(nCall(position, reinterpret_cast<uintptr_t>(&flag), Word(u"Note")), 1u);
    return flag;
  }

  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
  std::string folder_;
  std::u16string device_, physical_;
};

TEST_F(ContextRecords, EachWriteTakesItsOwnOptions) {
  struct SRow {
    const char* what;
    uint32_t position;
    uint32_t options;
    int32_t error;  // 0: done
    const char16_t* place = nullptr;  // where the refusal is located
  };
  // The two accepted adds at the top make records 1 and 2, and the modify rows need record 1 to
  // exist, so they have to stay first. 0x200 shows that the sets differ: add refuses it, modify
  // takes it alone. 0x700 holds three forbidden pairs at once, and the place tells which one is
  // reported.
  const SRow rows[] = {
      {"add, options omitted", kOpAddRecord, 0x80, 0},
      {"add, every allowed bit but the pairs", kOpAddRecord, 0x78578 & ~0x400u & ~0x20000u & ~0x40000u, 0},
      {"add, 0x200", kOpAddRecord, 0x200, 70501, u"IEKVND=4.22\r"},
      {"add, 0x100 with 0x400", kOpAddRecord, 0x500, 70500, u"IEKVND=4.5\r"},
      {"add, 0x8000 with 0x20000", kOpAddRecord, 0x28000, 70500, u"IEKVND=4.53\r"},
      {"add, 0x10000 with 0x40000", kOpAddRecord, 0x50000, 70500, u"IEKVND=4.54\r"},
      {"modify, 0x200 alone", kOpModifyRecord, 0x200, 0},
      {"modify, 0x100 with 0x400", kOpModifyRecord, 0x500, 70500, u"IEKVND=4.36\r"},
      {"modify, 0x300: the first pair found", kOpModifyRecord, 0x700, 70500, u"IEKVND=4.36\r"},
      {"modify, 0x100 with 0x200", kOpModifyRecord, 0x300, 70500, u"IEKVND=4.37\r"},
      {"modify, 0x200 with 0x400", kOpModifyRecord, 0x600, 70500, u"IEKVND=4.38\r"},
      {"modify, 0x8000 with 0x20000", kOpModifyRecord, 0x28000, 70500, u"IEKVND=4.60\r"},
      {"modify, 0x10000 with 0x40000", kOpModifyRecord, 0x50000, 70500, u"IEKVND=4.55\r"},
      {"modify, 0x10000000", kOpModifyRecord, 0x10000000, 0},
      {"modify, 0x1", kOpModifyRecord, 0x1, 70501, u"IEKVND=4.25\r"},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.what);
    // Add has no record number, so its options follow the file directly. Modify takes record 1 as
    // two words, 1 and 0, and its options come after them.
    const uintptr_t done = row.position == kOpAddRecord ? nCall(kOpAddRecord, Word(u"Note"), row.options)
                                                         : nCall(kOpModifyRecord, Word(u"Note"), 1, 0, row.options);
    EXPECT_EQ(done, row.error ? 0u : 1u);
    EXPECT_EQ(nError(), row.error);
    // Several refusals share the code 70500, and the place tells them apart. The closing carriage
    // return is part of the search: without it, 4.5 would also be found inside 4.53 and 4.54.
    if (row.place) EXPECT_NE(std::u16string(context_->LastError().pszDebug).find(row.place), std::u16string::npos);
  }
  EXPECT_EQ(nCount(), 2) << "the refused adds added nothing";
}

// The options and record numbers of the writes and locks are refused
// before the file is looked for: a name no file has gives the refusal, not the unknown name.
TEST_F(ContextRecords, TheArgumentsAreRefusedBeforeTheFileIsLookedFor) {
  constexpr uintptr_t kMinusOne = 0xFFFFFFFF;
  struct SRow {
    const char* what;
    uint32_t position;
    // What these words mean depends on the operation. Add, save and the file lock read their
    // options from a2, while the record operations read the number from a2 and a3 and the options
    // from a4.
    uintptr_t a2, a3, a4;  // after the file
    int32_t error;
  };
  const SRow rows[] = {
      {"add, 0x200", kOpAddRecord, 0x200, 0, 0, 70501},
      {"save, 0x100 with 0x200", kOpSaveRecord, 0x300, 0, 0, 70500},
      {"modify, record -1", kOpModifyRecord, kMinusOne, kMinusOne, 0x80, 70500},
      {"write, 0x200 with 0x400", kOpWriteRecord, 1, 0, 0x600, 70500},
      {"cross out, 0x100", kOpCrossRecord, 1, 0, 0x100, 70501},
      {"delete, record -1", kOpDeleteRecord, kMinusOne, kMinusOne, 0, 70500},
      {"delete, 0x10000 with 0x40000", kOpDeleteRecordEx, 1, 0, 0x50000, 70500},
      {"lock the file, 0x40", kOpLockFile, 0x40, 0, 0, 70501},
      {"lock record -1", kOpLockRecord, kMinusOne, kMinusOne, 0x80, 70500},
      {"unlock record -1", kOpUnlockRecord, kMinusOne, kMinusOne, 0, 70500},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(nCall(row.position, Word(u"Nobody"), row.a2, row.a3, row.a4), 0u);
    EXPECT_EQ(nError(), row.error);
  }
}

TEST_F(ContextRecords, RecordNumbersAtTheEndsOfTheFile) {
  for (int i = 0; i < 3; ++i) ASSERT_EQ(nCall(kOpAddRecord, Word(u"Note"), 0x80), 1u);
  struct SRow {
    int64_t record;
    uintptr_t answer;
    int32_t error;
  };
  // 0 reads the current record (the last added, 3).
  const SRow rows[] = {{1, 1, 0}, {3, 1, 0}, {4, 0, 0}, {0, 1, 0}, {-1, 0, 70500}, {int64_t(1) << 32 | 1, 0, 0}};
  // A record that is not there answers 0 with no error; a number that may not be asked for answers
  // 0 with 70500. The last row is 2^32 + 1, split into 1 and 1: if the high half were dropped,
  // record 1 would be read and the answer would be 1.
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.record);
    EXPECT_EQ(nCall(kOpReadRecord, Word(u"Note"), uint32_t(row.record), uint32_t(uint64_t(row.record) >> 32), 0x80),
              row.answer);
    EXPECT_EQ(nError(), row.error);
  }
  EXPECT_EQ(nCall(kOpReadRecord, Word(u"Note"), 2, 0, 0x40), 0u) << "0x40 is no read option";
  EXPECT_EQ(nError(), 70501);
  EXPECT_EQ(nCall(kOpDeleteRecord, Word(u"Note"), 5, 0), 0u) << "no record 5 to delete";
}

TEST_F(ContextRecords, TheWalkSkipsDeletedRecordsAndSetsTheFlags) {
  EXPECT_EQ(nFlag(kOpIsFound), 0u) << "nothing read yet";
  EXPECT_EQ(nFlag(kOpIsOut), 1u);
  EXPECT_EQ(nCall(kOpReadFirst, Word(u"Note"), 0, 0x80), 0u) << "an empty file";
  EXPECT_EQ(nError(), 0);
  for (int i = 0; i < 4; ++i) ASSERT_EQ(nCall(kOpAddRecord, Word(u"Note"), 0x80), 1u);
  // Deleting 2 and 4 leaves one gap inside the walk and one at its end. Forward the walk gives 1,
  // 3 and out; backward it gives 3, 1 and out.
  ASSERT_EQ(nCall(kOpDeleteRecord, Word(u"Note"), 2, 0), 1u);
  ASSERT_EQ(nCall(kOpDeleteRecord, Word(u"Note"), 4, 0), 1u);
  EXPECT_EQ(nCount(), 2);
  EXPECT_EQ(nCount(0x4), 2) << "the deleted ones";
  EXPECT_EQ(nCount(0x80000000u), 0) << "no quick count here";
  EXPECT_EQ(nCount(0x10), -1);
  EXPECT_EQ(nError(), 70501);

  ASSERT_EQ(nCall(kOpReadFirst, Word(u"Note"), 0, 0x80), 1u);
  EXPECT_EQ(nCall(kOpReadNext, Word(u"Note"), 0, 0x80), 1u) << "record 3";
  EXPECT_EQ(nCall(kOpReadNext, Word(u"Note"), 0, 0x80), 0u) << "4 is deleted and the last";
  EXPECT_EQ(nFlag(kOpIsFound), 0u);
  EXPECT_EQ(nFlag(kOpIsOut), 1u);
  ASSERT_EQ(nCall(kOpReadLast, Word(u"Note"), 0, 0x80), 1u);
  EXPECT_EQ(nFlag(kOpIsFound), 1u);
  EXPECT_EQ(nCall(kOpReadPrevious, Word(u"Note"), 0, 0x80), 1u) << "record 1";
  EXPECT_EQ(nCall(kOpReadPrevious, Word(u"Note"), 0, 0x80), 0u);

  // With the file closed, the count has to be taken from the data file again, so it proves that
  // the two deletions were written and not just remembered.
  EXPECT_EQ(nCall(kOpCloseFiles, Word(u"*")), 1u);
  EXPECT_EQ(nCount(), 2) << "from disk again";
}

}  // namespace

namespace {

TEST_F(ContextRecords, MovesByCountsAndWithFixedLocksLandWhereTheySay) {
  for (int i = 0; i < 5; ++i) ASSERT_EQ(nCall(kOpAddRecord, Word(u"Note"), 0x80), 1u);
  ASSERT_EQ(nCall(kOpDeleteRecord, Word(u"Note"), 3, 0), 1u);
  const auto current = [&] {
    uint32_t words[2] = {};
    EXPECT_EQ(nCall(kOpGetCurrentRecord, reinterpret_cast<uintptr_t>(words), Word(u"Note")), 1u);
    return int64_t(uint64_t(words[1]) << 32 | words[0]);
  };
  struct SRow {
    const char* what;
    uint32_t position;
    // Moves by a count take it as two words in a3 and a4 and their options in a5. Plain moves take
    // their options in a3, and the positions with a fixed lock are given none.
    uintptr_t a3, a4, a5;  // after (file, key)
    uintptr_t answer;
    int64_t record;  // current afterwards
    int32_t error;
  };
  // The rows form one walk over records 1, 2, 4 and 5, each starting where the one before stopped,
  // so they cannot be reordered. Two steps on from 1 pass 2 and land on 4, because 3 does not
  // count as a step. A move that fails leaves the current record as it was, which is why the
  // refused count and the nine steps both stay on 2.
  const SRow rows[] = {
      {"first, positioning", kOpFirst, 0x80, 0, 0, 1, 1, 0},
      {"two on, over the deleted one", kOpReadNextBy, 2, 0, 0x80, 1, 4, 0},
      {"one back", kOpReadPreviousBy, 1, 0, 0x80, 1, 2, 0},
      {"a negative count", kOpReadNextBy, 0xFFFFFFFF, 0xFFFFFFFF, 0x80, 0, 2, 70500},
      {"past the end: out, the place kept", kOpReadNextBy, 9, 0, 0x80, 0, 2, 0},
      {"last", kOpLast, 0x80, 0, 0, 1, 5, 0},
      {"next of the last", kOpNext, 0x80, 0, 0, 0, 5, 0},
      {"previous with lock 2", 166, 0, 0, 0, 1, 4, 0},
      {"first with lock 1", 169, 0, 0, 0, 1, 1, 0},
      {"next with lock 2 skips 3", 174, 0, 0, 0, 1, 2, 0},
      {"0x800 is no option of first", kOpReadFirst, 0x800, 0, 0, 0, 2, 70501},
      {"0x800 is one of next", kOpReadNext, 0x800, 0, 0, 1, 4, 0},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(nCall(row.position, Word(u"Note"), Word(u""), row.a3, row.a4, row.a5), row.answer);
    EXPECT_EQ(nError(), row.error);
    EXPECT_EQ(current(), row.record);
  }
  EXPECT_EQ(nCall(163, Word(u"Note"), 5, 0), 1u) << "record 5 by number, lock 2";
  EXPECT_EQ(nCall(173, Word(u"Note"), 3, 0), 0u) << "record 3 is deleted";
}

}  // namespace

namespace {

// A file of a connection exists as any file does, except that only its
// server could tell for a client/server file; the connection must be known.
TEST_F(ContextRecords, AFileOfAConnectionExistsAsAnyFileUnlessItsServerMustSay) {
  CEngineCore& core = context_->Core();
  SConnectionParameters local;
  local.name = u"Local";
  local.provider = u"NodraSQL";
  core.DescribeConnection(local);
  SConnectionParameters server = local;
  server.name = u"Server";
  server.provider = u"NodraSQL Client/Server";
  core.DescribeConnection(server);
  // Memo alone is tied to the server connection. Note keeps its local settings, so asking for it
  // through Server still gives 1, while Memo fails with 70198.
  core.pGetFileSettings(u"Memo", nullptr, true, true)->SetConnection(core.pFindConnection(u"Server")->pGetDescription());
  const struct {
    const char16_t* connection;
    const char16_t* file;
    // One number holds both outcomes: 1 or 0 is the flag of a call that succeeded, and a negative
    // value is the error of one that failed, as -70500 for a connection nobody described.
    int32_t answer;  // the flag, or minus the published error
  } rows[] = {
      {u"Local", u"Note", 1},       {u"Local", u"Missing", 0}, {u"Server", u"Note", 1},
      {u"Server", u"Memo", -70198}, {u"Nowhere", u"Note", -70500},
  };
  for (const auto& row : rows) {
    // Starts as true so that the check further down can see the call set it to false before
    // failing.
    bool exists = true;
    const bool done = context_->FileExistsOnConnection(row.connection, row.file, &exists);
    EXPECT_EQ(done ? int32_t(exists) : -nError(), row.answer) << Utf16ToUtf8(row.file);
    if (!done) {
      EXPECT_FALSE(exists) << "preset to false";
    }
  }
}

// "*" opens every file of the analysis; a client/server file among them
// would open on its server, which is not reached: the open fails.
TEST_F(ContextRecords, EveryFileOpensLocallyUnlessOneMustOpenOnItsServer) {
  constexpr uint32_t kReadWrite = 3;
  CEngineCore& core = context_->Core();
  // Memo is moved into the test's folder before it is created; otherwise its data file would land
  // in the default folder, which TearDown does not remove.
  ASSERT_EQ(nCall(kOpChangeDirectory, Word(u"Memo"), Word(device_.c_str())), 1u) << nError();
  ASSERT_EQ(nCall(kOpCreateFile, Word(u"Memo"), Word(u"")), 1u) << nError();
  ASSERT_EQ(nCall(kOpCloseFiles, Word(u"*")), 1u);
  ASSERT_EQ(nCall(kOpOpenFile, Word(u"*"), Word(u""), kReadWrite), 1u) << nError();
  EXPECT_NE(core.pFindOpenDataSource(u"Note"), nullptr);
  EXPECT_NE(core.pFindOpenDataSource(u"Memo"), nullptr);

  ASSERT_EQ(nCall(kOpCloseFiles, Word(u"*")), 1u);
  SConnectionParameters server;
  server.name = u"Server";
  server.provider = u"NodraSQL Client/Server";
  core.DescribeConnection(server);
  // A closed source keeps its settings: the file takes its connection once it leaves.
  core.CloseDataSource(core.pFindOpenDataSource(u"Memo"));
  core.pGetFileSettings(u"Memo", nullptr, true, true)->SetConnection(core.pFindConnection(u"Server")->pGetDescription());
  EXPECT_EQ(nCall(kOpOpenFile, Word(u"*"), Word(u""), kReadWrite), 0u);
  EXPECT_EQ(nError(), 70198);
  const CDataSource* note = core.pFindOpenDataSource(u"Note");
  ASSERT_NE(note, nullptr) << "a closed source stays under its name";
  // Note is local and could have been opened, yet it has no physical file: the open failed on Memo
  // before any work was done on Note, although Note comes first in the analysis.
  EXPECT_EQ(note->pGetPhysicalFile(), nullptr) << "the server tables come first";
  ASSERT_EQ(nCall(kOpOpenFile, Word(u"Note"), Word(u""), kReadWrite), 1u) << "a local file alone still opens";
}

TEST_F(ContextRecords, TheSwitchOfTheDirectoriesGivesBackTheOneBefore) {
  // The switch starts at 1 and each row reads what the row before stored. After 7 and then 1 the
  // previous value reads 1, not 7, so a nonzero value is kept as plain 1.
  const uint32_t rows[][2] = {{0, 1}, {0, 0}, {7, 0}, {1, 1}};  // switch given, previous
  for (const auto& row : rows) {
    uint32_t previous = 9;
    ASSERT_TRUE(context_->ManageDirectories(&previous, row[0]));
    EXPECT_EQ(previous, row[1]) << row[0];
  }
  EXPECT_EQ(context_->nManageDirectories(), 1u);
  constexpr uint32_t kSetFolderRegisterMode = 68;  // the same switch through the table
  uint32_t previous = 9;
  ASSERT_EQ(nCall(kSetFolderRegisterMode, reinterpret_cast<uintptr_t>(&previous), 0, Word(u"first"), Word(u"second")), 1u);
  EXPECT_EQ(previous, 1u);
  EXPECT_EQ(context_->nManageDirectories(), 0u);
}

TEST_F(ContextRecords, AFileExistsWhenOpenOrOnDiskAndAnUnknownNameIsNone) {
  // Folds both outcomes into one number: the flag if the call succeeded, minus the error if it
  // failed. An unknown name gives 0, while asking for the current file when there is none gives
  // -70211.
  const auto exists = [&](const char16_t* name) {
    uint32_t flag = 9;
    const uintptr_t done = nCall(kOpFileExists, Word(name), reinterpret_cast<uintptr_t>(&flag));
    return done ? int32_t(flag) : -int32_t(nError());
  };
  EXPECT_EQ(exists(u"Note"), 1) << "open";
  EXPECT_EQ(exists(u""), 1) << "the current file";
  ASSERT_EQ(nCall(kOpCloseFiles, Word(u"*")), 1u);
  EXPECT_EQ(exists(u"Note"), 1) << "closed, but on disk";
  // The file is removed after the close. While Note was open the answer would have come from the
  // open source, and the disk would not have been asked.
  std::filesystem::remove(folder_ + "/note.fic");
  EXPECT_EQ(exists(u"Note"), 0) << "its data file gone";
  EXPECT_EQ(exists(u""), -70211) << "no current file";
  EXPECT_EQ(exists(u"Unknown"), 0) << "a name the engine does not know";
}

}  // namespace

namespace {

TEST_F(ContextRecords, AnAliasIsASecondPlaceInTheSameDataFile) {
  for (int i = 0; i < 3; ++i) ASSERT_EQ(nCall(kOpAddRecord, Word(u"Note"), 0x80), 1u);
  ASSERT_EQ(nCall(kOpSetAlias, Word(u"Note"), Word(u"Copy")), 1u) << nError();
  // The two names are sent to opposite ends of the three records. If they shared one position, the
  // move of Copy to 3 would drag Note along with it.
  ASSERT_EQ(nCall(kOpReadFirst, Word(u"Note"), 0, 0x80), 1u);
  ASSERT_EQ(nCall(kOpReadLast, Word(u"Copy"), 0, 0x80), 1u) << nError();
  const auto current = [&](const char16_t* name) {
    uint32_t words[2] = {};
    nCall(kOpGetCurrentRecord, reinterpret_cast<uintptr_t>(words), Word(name));
    return int64_t(uint64_t(words[1]) << 32 | words[0]);
  };
  EXPECT_EQ(current(u"Note"), 1);
  EXPECT_EQ(current(u"Copy"), 3) << "each keeps its own place";
  ASSERT_EQ(nCall(kOpAddRecord, Word(u"Copy"), 0x80), 1u);
  EXPECT_EQ(nCount(), 4) << "added through the alias, counted through the file";
  EXPECT_EQ(nCall(kOpCancelAlias, Word(u"Copy")), 1u);
  EXPECT_EQ(nCall(kOpCloseFiles, Word(u"*")), 1u);
  EXPECT_EQ(nCall(kOpReadFirst, Word(u"Copy"), 0, 0x80), 0u) << "no such file any more";
  EXPECT_EQ(nError(), 70018);
}

}  // namespace

namespace {

TEST_F(ContextRecords, ASubstitutedDefaultFolderTakesTheFilesOfTheDefaultFolder) {
  std::u16string folder = device_;
  folder.pop_back();
  // The question mark stands for the default folder. Memo's physical name has no folder of its
  // own, so the replacement decides where memo.fic is made.
  ASSERT_EQ(nCall(kOpSubstituteDirectory, Word(u"?"), Word((folder + u"\\").c_str())), 1u);
  ASSERT_EQ(nCall(kOpCreateFile, Word(u"Memo"), Word(u"")), 1u) << nError();
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/memo.fic")) << "made in the replacement";
  ASSERT_EQ(nCall(kOpCloseFiles, Word(u"*")), 1u);
  uint32_t exists = 9;
  ASSERT_EQ(nCall(kOpFileExists, Word(u"Memo"), reinterpret_cast<uintptr_t>(&exists)), 1u);
  EXPECT_EQ(exists, 1u);
  // Nothing is deleted here. memo.fic still lies in the test's folder, but without the
  // substitution Memo is looked for in the default folder, so the flag falls from 1 to 0.
  ASSERT_EQ(nCall(kOpSubstituteDirectory, Word(u"."), Word(u"")), 1u) << "ended";
  ASSERT_EQ(nCall(kOpFileExists, Word(u"Memo"), reinterpret_cast<uintptr_t>(&exists)), 1u);
  EXPECT_EQ(exists, 0u) << "looked for in the program's folder again";
}

}  // namespace

namespace {

TEST_F(ContextRecords, TheCurrentFilesNameFitsTheBufferItIsGiven) {
  struct SRow {
    uintptr_t size;
    const char16_t* text;  // what the buffer holds afterwards
    bool answered;         // the buffer, else null
  };
  // "Note": four characters and the end.
  const SRow rows[] = {{5, u"Note", true}, {9, u"Note", true}, {4, u"Not", true}, {1, u"", true}, {0, u"xxxxxxxx", false}};
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.size);
    // The x characters show what was written. Size 4 leaves room for three characters and the end,
    // so Note becomes Not; size 1 holds just the end; size 0 touches nothing and the eight x
    // remain.
    char16_t buffer[9] = u"xxxxxxxx";
    const uintptr_t answer = nCall(kOpGetCurrentSourceName, reinterpret_cast<uintptr_t>(buffer), row.size);
    EXPECT_EQ(answer, row.answered ? reinterpret_cast<uintptr_t>(buffer) : 0u);
    EXPECT_EQ(std::u16string(buffer), row.text);
  }
  ASSERT_EQ(nCall(kOpCloseFiles, Word(u"*")), 1u);
  char16_t buffer[9] = u"xxxxxxxx";
  // The answer is null here too, but unlike a size of 0 the buffer has room and is emptied, so a
  // caller that reads it gets no stale name.
  EXPECT_EQ(nCall(kOpGetCurrentSourceName, reinterpret_cast<uintptr_t>(buffer), 9), 0u) << "no current file";
  EXPECT_EQ(std::u16string(buffer), u"");
}

}  // namespace

namespace {

TEST_F(ContextRecords, ACrossedOutRecordIsKeptOutOfTheWalkUntilFreed) {
  for (int i = 0; i < 3; ++i) ASSERT_EQ(nCall(kOpAddRecord, Word(u"Note"), 0x80), 1u);
  struct SRow {
    const char* what;
    uint32_t position;
    int64_t record;
    uint32_t options;
    uintptr_t answer;
    int32_t error;
  };
  // The refused row comes first and must leave record 2 active, or the row after it would have
  // nothing to cross out. Records 1 and 3 are then the ones still in the walk.
  const SRow rows[] = {
      {"cross out, 0x10000 with 0x40000", kOpCrossRecord, 2, 0x50000, 0, 70500},
      {"cross out record 2", kOpCrossRecord, 2, 0x80, 1, 0},
      {"write, 0x40", kOpWriteRecord, 1, 0x40, 0, 70501},
      {"write, 0x200 with 0x400", kOpWriteRecord, 1, 0x600, 0, 70500},
      {"write record 1 back", kOpWriteRecord, 1, 0x80, 1, 0},
      {"write a negative number", kOpWriteRecord, -1, 0x80, 0, 70500},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(nCall(row.position, Word(u"Note"), uint32_t(row.record), uint32_t(uint64_t(row.record) >> 32),
                    row.options),
              row.answer);
    EXPECT_EQ(nError(), row.error);
  }
  EXPECT_EQ(nCount(), 2);
  EXPECT_EQ(nCount(0x2), 1) << "the crossed-out one";
  ASSERT_EQ(nCall(kOpReadFirst, Word(u"Note"), 0, 0x80), 1u);
  ASSERT_EQ(nCall(kOpReadNext, Word(u"Note"), 0, 0x80), 1u);
  uint32_t words[2] = {};
  nCall(kOpGetCurrentRecord, reinterpret_cast<uintptr_t>(words), Word(u"Note"));
  EXPECT_EQ(words[0], 3u) << "2 is skipped";
  // Freeing ends the crossed-out state without bringing the record back: the crossed-out count
  // drops from 1 to 0 while the active count stays at 2.
  ASSERT_EQ(nCall(kOpFreeRecord, Word(u"Note")), 1u) << nError();
  EXPECT_EQ(nCount(0x2), 0);
  EXPECT_EQ(nCount(), 2);
}

}  // namespace

namespace {

TEST_F(ContextRecords, AFilesFolderIsChangedForItAlone) {
  std::u16string folder = device_;
  // The folder is given without its closing backslash. Another test passes device_ with it, and
  // the operation takes both forms.
  folder.pop_back();
  ASSERT_EQ(nCall(kOpChangeDirectory, Word(u"Memo"), Word(folder.c_str())), 1u) << nError();
  ASSERT_EQ(nCall(kOpCreateFile, Word(u"Memo"), Word(u"")), 1u) << nError();
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/memo.fic"));
  ASSERT_EQ(nCall(kOpAddRecord, Word(u"Memo"), 0x80), 1u);
  EXPECT_EQ(nCount(), 0) << "Note is untouched";
  constexpr uint32_t kChangeDirectoryForward = 153;
  // Memo was created and written through this context just before. The 0 below means that the
  // change also ends its link with the old folder, where memo.fic still exists.
  ASSERT_EQ(nCall(kChangeDirectoryForward, Word(u"Memo"), Word(u"?")), 1u) << "back to the default folder";
  uint32_t exists = 9;
  ASSERT_EQ(nCall(kOpFileExists, Word(u"Memo"), reinterpret_cast<uintptr_t>(&exists)), 1u);
  EXPECT_EQ(exists, 0u);
}

}  // namespace

namespace {

TEST_F(ContextRecords, LocksTakeTheirOwnOptionsAndRecordNumbers) {
  // This has to run before the first add, which would make a current record. Number 0 is valid in
  // itself, so the failure comes from there being no record behind it.
  EXPECT_EQ(nCall(kOpLockRecord, Word(u"Note"), 0, 0, 0x10), 0u) << "no current record to lock";
  EXPECT_NE(nError(), 0);
  ASSERT_EQ(nCall(kOpAddRecord, Word(u"Note"), 0x80), 1u);
  struct SRow {
    const char* what;
    uint32_t position;
    int64_t record;
    uint32_t options;
    int32_t error;  // 0: done
  };
  // 0x80000038 is bit 31 together with 0x20, 0x10 and 0x08, so one row covers the lock bits at
  // once. The unlock rows need the successful locks above them.
  const SRow rows[] = {
      {"file, options omitted", kOpLockFile, 0, 0x80, 0},
      {"file, every lock bit and bit 31", kOpLockFile, 0, 0x80000038, 0},
      {"file, 0x01", kOpLockFile, 0, 0x01, 70501},
      {"file, 0x40", kOpLockFile, 0, 0x40, 70501},
      {"file, bit 30", kOpLockFile, 0, 0x40000000, 70501},
      {"record 1", kOpLockRecord, 1, 0x10, 0},
      {"the current record", kOpLockRecord, 0, 0x08, 0},
      {"record 1, 0x04", kOpLockRecord, 1, 0x04, 70501},
      {"record -1", kOpLockRecord, -1, 0x10, 70500},
      {"record 1 unlocked", kOpUnlockRecord, 1, 0, 0},
      {"record -1 unlocked", kOpUnlockRecord, -1, 0, 70500},
      {"file unlocked", kOpUnlockFile, 0, 0, 0},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.what);
    const uint32_t low = uint32_t(row.record), high = uint32_t(uint64_t(row.record) >> 32);
    uintptr_t done = 0;
    // The argument layouts differ. The file lock reads its options right after the name, the file
    // unlock takes the name alone, and the record operations expect both halves of the number
    // before the options.
    switch (row.position) {
      case kOpLockFile: done = nCall(kOpLockFile, Word(u"Note"), row.options); break;
      case kOpUnlockFile: done = nCall(kOpUnlockFile, Word(u"Note")); break;
      default: done = nCall(row.position, Word(u"Note"), low, high, row.options); break;
    }
    EXPECT_EQ(done, row.error ? 0u : 1u);
    EXPECT_EQ(nError(), row.error);
  }
}

// Reads by number find active records only.
TEST_F(ContextRecords, ACrossedOutRecordIsNotReadByNumber) {
  for (int i = 0; i < 2; ++i) ASSERT_EQ(nCall(kOpAddRecord, Word(u"Note"), 0x80), 1u);
  ASSERT_EQ(nCall(kOpCrossRecord, Word(u"Note"), 1, 0, 0x80), 1u);
  EXPECT_EQ(nCall(kOpReadRecord, Word(u"Note"), 1, 0, 0x80), 0u);
  EXPECT_EQ(nFlag(kOpIsFound), 0u);
  EXPECT_EQ(nFlag(kOpIsOut), 1u);
  EXPECT_EQ(nCall(kOpReadRecord, Word(u"Note"), 2, 0, 0x80), 1u);
  EXPECT_EQ(nFlag(kOpIsFound), 1u);
  EXPECT_EQ(nCount(0x2), 1) << "one crossed out";
}

TEST_F(ContextRecords, TheCountsOfEachSelector) {
  for (int i = 0; i < 5; ++i) ASSERT_EQ(nCall(kOpAddRecord, Word(u"Note"), 0x80), 1u);
  ASSERT_EQ(nCall(kOpCrossRecord, Word(u"Note"), 2, 0, 0x80), 1u);
  ASSERT_EQ(nCall(kOpDeleteRecord, Word(u"Note"), 4, 0), 1u);
  ASSERT_EQ(nCall(kOpDeleteRecord, Word(u"Note"), 5, 0), 1u);
  const auto count = [&](uint32_t position) {
    uint32_t words[2] = {};
    EXPECT_EQ(nCall(position, reinterpret_cast<uintptr_t>(words), Word(u"Note")), 1u) << nError();
    return int64_t(uint64_t(words[1]) << 32 | words[0]);
  };
  EXPECT_EQ(count(kOpGetRecordCount16), 2) << "the active records";
  EXPECT_EQ(count(kOpGetRecordCount32), 3) << "the crossed-out and deleted ones";
  struct SRow {
    uint32_t options;
    int64_t count;
  };
  // Of five records, 1 and 3 are active, 2 is crossed out, and 4 and 5 are deleted. The selectors
  // add up: 0x2 gives 1, 0x4 gives 2, and 0x6 gives both, 3; 0x8 counts all five. The refused 0x10
  // must stay last, since the check after the loop reads the error of the final call.
  const SRow rows[] = {{0, 2}, {0x1, 2}, {0x2, 1}, {0x4, 2}, {0x6, 3}, {0x8, 5}, {0x80000000u, 0}, {0x10, -1}};
  for (const SRow& row : rows) EXPECT_EQ(nCount(row.options), row.count) << std::hex << row.options;
  EXPECT_EQ(nError(), 70501) << "0x10 is no option of the count";
  // Starts as zeros, so the ones found afterwards were written by the failing call. Together the
  // two words read as -1, which a caller can tell from an empty file.
  uint32_t failed[2] = {};
  EXPECT_EQ(nCall(kOpGetRecordCount16, reinterpret_cast<uintptr_t>(failed), Word(u"Nothing")), 0u);
  EXPECT_EQ(failed[0], 0xFFFFFFFFu);
  EXPECT_EQ(failed[1], 0xFFFFFFFFu);
}

TEST_F(ContextRecords, SavingAddsANewRecordAndModifiesARecordRead) {
  SetSize(1);
  ASSERT_EQ(nCall(kOpSaveRecord, Word(u"Note"), 0x80, 0), 1u) << "no current record: added";
  SetSize(2);
  ASSERT_EQ(nCall(kOpSaveRecord, Word(u"Note"), 0x80, 0), 1u) << "the current one: modified";
  EXPECT_EQ(nCount(), 1);
  EXPECT_EQ(nSizeOf(1), 2);
  // After a whole reset the buffer no longer stands for record 1. Without this step the save below
  // would overwrite record 1 with 3, and the count would stay at 1.
  ASSERT_EQ(nCall(kOpResetRecord, Word(u"Note"), 0), 1u);
  SetSize(3);
  ASSERT_EQ(nCall(kOpSaveRecord, Word(u"Note"), 0x80, 0), 1u) << "reset whole: added";
  EXPECT_EQ(nCount(), 2);
  EXPECT_EQ(nSizeOf(2), 3);
  ASSERT_EQ(nCall(kOpResetRecord, Word(u"Note"), 0), 1u);
  // This check is also a step of the test: the read makes record 1 current and ends the state the
  // reset made, so the next save modifies record 1 instead of adding a third.
  EXPECT_EQ(nSizeOf(1), 2);
  SetSize(4);
  ASSERT_EQ(nCall(kOpSaveRecord, Word(u"Note"), 0x80, 0), 1u) << "a read after the reset: modified";
  EXPECT_EQ(nCount(), 2);
  EXPECT_EQ(nSizeOf(1), 4);
  EXPECT_EQ(nCall(kOpSaveRecord, Word(u"Note"), 0x300, 0), 0u);
  EXPECT_EQ(nError(), 70500) << "0x100 with 0x200";
  EXPECT_EQ(nCall(kOpSaveRecord, Word(u"Note"), 0x1, 0), 0u);
  EXPECT_EQ(nError(), 70501);
}

// A buffer reset whole holds a new record until an operation leaves it
// holding one of the file: a failure, freeing the crossed-out records, a
// lock or saving a place does not, and returning to a saved place brings the mark
// back. Saving then adds the record and leaves the first one alone.
TEST_F(ContextRecords, ANewRecordStaysNewThroughWhatLeavesTheBufferAsItIs) {
  struct SRow {
    const char* what;
    // Runs between filling the new record and saving it, the span in which the buffer must keep
    // its mark as new.
    std::function<void()> between;
  };
  const SRow rows[] = {
      {"a refused save", [&] { EXPECT_EQ(nCall(kOpSaveRecord, Word(u"Note"), 0x300, 0), 0u); }},
      {"a refused read", [&] { EXPECT_EQ(nCall(kOpReadFirst, Word(u"Note"), Word(u""), 0x1), 0u); }},
      {"freeing the crossed-out records", [&] { EXPECT_EQ(nCall(77, Word(u"Note")), 1u); }},
      {"the file and a record locked and unlocked",
       [&] {
         EXPECT_EQ(nCall(kOpLockFile, Word(u"Note"), 0x80), 1u);
         EXPECT_EQ(nCall(kOpUnlockFile, Word(u"Note")), 1u);
         EXPECT_EQ(nCall(kOpLockRecord, Word(u"Note"), 1, 0, 0x80), 1u);
         EXPECT_EQ(nCall(kOpUnlockRecord, Word(u"Note"), 1, 0), 1u);
       }},
      {"a place saved, a record read, the place restored",
       [&] {
         // nSizeOf reads record 1 into the same buffer, which would make the next save a modify.
         // Restoring the place has to undo that, and the item is then set again. If the mark did
         // not return, the save would write 7 into record 1 and the last check of the loop would
         // fail.
         int32_t handle = -1;
         ASSERT_EQ(nCall(kOpSavePosition, reinterpret_cast<uintptr_t>(&handle), Word(u"Note"), Word(u"")), 1u);
         EXPECT_EQ(nSizeOf(1), 1);
         ASSERT_EQ(nCall(kOpRestorePosition, uint32_t(handle), 0), 1u);
         SetSize(7);
       }},
  };
  SetSize(1);
  ASSERT_EQ(nCall(kOpAddRecord, Word(u"Note"), 0x80), 1u);
  // Starts at 1 for the record added above, and each row adds one more, so the five rows end at 6.
  // The increment inside the check is sound because the macro evaluates its arguments once.
  int64_t count = 1;
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_EQ(nCall(kOpResetRecord, Word(u"Note"), 0), 1u);
    SetSize(7);
    row.between();
    ASSERT_EQ(nCall(kOpSaveRecord, Word(u"Note"), 0x80, 0), 1u) << nError();
    EXPECT_EQ(nCount(), ++count) << "the new record is added";
    EXPECT_EQ(nSizeOf(1), 1) << "the first record is left alone";
  }
}

TEST_F(ContextRecords, ADeleteTakesItsOwnOptions) {
  for (int i = 0; i < 3; ++i) ASSERT_EQ(nCall(kOpAddRecord, Word(u"Note"), 0x80), 1u);
  struct SRow {
    int64_t record;
    uint32_t options;
    uintptr_t answer;
    int32_t error;
  };
  // The four refused rows delete nothing, so all three records are there for the last two. 0x10000
  // and 0x40000 are each accepted alone and refused as 0x50000. The final row's record 0 is the
  // current one, still 3 from the last add, and just record 2 remains.
  const SRow rows[] = {{1, 0x50000, 0, 70500}, {1, 0x20000, 0, 70501}, {1, 0x8, 0, 70501},
                       {-1, 0x80, 0, 70500},   {1, 0x10010080, 1, 0},  {0, 0x40000, 1, 0}};
  for (const SRow& row : rows) {
    EXPECT_EQ(nCall(kOpDeleteRecordEx, Word(u"Note"), uint32_t(row.record),
                    uint32_t(uint64_t(row.record) >> 32), row.options),
              row.answer)
        << std::hex << row.options;
    EXPECT_EQ(nError(), row.error) << std::hex << row.options;
  }
  EXPECT_EQ(nCount(), 1) << "record 1, then the current one";
}

TEST_F(ContextRecords, TheEmptyOperationOnlyStartsACall) {
  // The refused add leaves an error behind on purpose for the next call to clear. Without it, the
  // error of 0 below would prove nothing.
  ASSERT_EQ(nCall(kOpAddRecord, Word(u"Note"), 0x1), 0u);
  ASSERT_NE(nError(), 0);
  uint32_t out = 7;
  EXPECT_EQ(nCall(kOpNoOperation, reinterpret_cast<uintptr_t>(&out), Word(u"Note")), 1u);
  EXPECT_EQ(out, 7u);
  EXPECT_EQ(nError(), 0) << "the last error emptied";
  EXPECT_EQ(nCount(), 0);
}

TEST_F(ContextRecords, TheStateOfARecordIsRefusedForANegativeNumberOrNoCurrentRecord) {
  // The variable is written on failure too: it goes from 9 to 0 in the first refused call, and
  // from 1 back to 0 in the last, so a caller never sees the state of an earlier record.
  uint32_t state = 9;
  EXPECT_FALSE(context_->GetRecordState(&state, u"Note", 0)) << "no current record";
  EXPECT_EQ(state, 0u);
  ASSERT_EQ(nCall(kOpAddRecord, Word(u"Note"), 0x80), 1u);
  EXPECT_TRUE(context_->GetRecordState(&state, u"Note", 0));
  EXPECT_EQ(state, 1u);
  EXPECT_FALSE(context_->GetRecordState(&state, u"Note", -1));
  EXPECT_EQ(nError(), 70500);
  EXPECT_EQ(state, 0u);
}

TEST_F(ContextRecords, AListOfFilesIsMadeWithTheCreationsOptions) {
  // Memo has no folder of its own, so the default folder is replaced by the test's one. The checks
  // for memo.fic look there, and TearDown removes the file.
  ASSERT_EQ(nCall(kOpSubstituteDirectory, Word(u"?"), Word((device_).c_str())), 1u) << nError();
  EXPECT_FALSE(context_->CreateFileEx(u"Note,Memo", u"", 0x1)) << "the if-missing bit is no creation option";
  EXPECT_EQ(nError(), 70501);
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/memo.fic"));
  // 0x100180 is 0x100000, 0x100 and 0x80 together. Note already exists from SetUp and the call
  // still succeeds; Memo is the one whose file shows whether the list was carried out.
  ASSERT_TRUE(context_->CreateFileEx(u"Note,Memo", u"", 0x100180)) << nError();
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/memo.fic"));
  char16_t current[8] = {};
  nCall(kOpGetCurrentSourceName, Word(current), 8);
  EXPECT_EQ(std::u16string(current), u"Memo") << "the last one made is current";
}

TEST_F(ContextRecords, AliasesAreCheckedAndTheirFilesCloseWithThem) {
  ASSERT_EQ(nCall(kOpAddRecord, Word(u"Note"), 0x80), 1u);
  const std::u16string longest(255, u'a'), tooLong(256, u'a');
  struct SRow {
    const char16_t* file;
    std::u16string alias;
    int32_t error;
  };
  // The limit is 255 characters: that alias is accepted and one of 256 gets 70220. An alias may
  // not match a name the analysis already uses, its own file's included. The two accepted rows
  // come last, and the rest of the test works with their aliases.
  const SRow rows[] = {{u"Note", tooLong, 70220}, {u"Nobody", u"Copy", 70018}, {u"Note", u"Memo", 70213},
                       {u"Note", u"Note", 70213}, {u"Note", longest, 0},      {u"Note", u"Copy", 0}};
  for (const SRow& row : rows) {
    EXPECT_EQ(nCall(kOpSetAlias, Word(row.file), Word(row.alias.c_str())), row.error ? 0u : 1u) << row.alias.size();
    EXPECT_EQ(nError(), row.error) << Utf16ToUtf8(row.alias.substr(0, 8));
  }
  EXPECT_EQ(nCall(kOpSetAlias, Word(u"Note"), Word(u"Copy")), 0u) << "an alias is a known name";
  // Reading through both aliases opens them, so that cancelling has an open file to close and not
  // just a name to forget.
  ASSERT_EQ(nCall(kOpReadFirst, Word(u"Copy"), Word(u""), 0x80), 1u) << nError();
  ASSERT_EQ(nCall(kOpReadFirst, Word(longest.c_str()), Word(u""), 0x80), 1u) << nError();
  EXPECT_EQ(nCall(kOpCancelAlias, Word(u"Note")), 0u);
  EXPECT_EQ(nError(), 70500) << "a file is no alias";
  ASSERT_EQ(nCall(kOpCancelAlias, Word(u"Copy")), 1u);
  EXPECT_EQ(nCall(kOpReadFirst, Word(u"Copy"), Word(u""), 0x80), 0u) << "closed with its alias";
  EXPECT_NE(nError(), 0);
  // A null alias name cancels by file. Copy is already gone at this point, so the longest alias is
  // the one this call has to remove.
  ASSERT_EQ(nCall(kOpSetAlias, Word(u"Note"), 0), 1u) << "every alias of the file";
  EXPECT_EQ(nCall(kOpReadFirst, Word(longest.c_str()), Word(u""), 0x80), 0u);
  ASSERT_EQ(nCall(kOpReadFirst, Word(u"Note"), Word(u""), 0x80), 1u) << "the file itself stays";
}

}  // namespace

namespace {

TEST_F(ContextRecords, EachCreationCallChecksItsOwnOptions) {
  struct SRow {
    const char* what;
    uint32_t position;
    uint32_t options;
    int32_t error;  // 0: done
  };
  // The same bit is judged differently by position: 0x1 is accepted at 222 and refused at 297, and
  // 0x2 is refused at 222 but passes at 32 and 600, where options are not checked. The data file
  // exists from SetUp, so an accepted row answers 1 over an existing file.
  const SRow rows[] = {
      {"if absent, no options read", 32, 0x2, 0},
      {"if absent with options, 0x1", 222, 0x1, 0},
      {"if absent with options, 0x2", 222, 0x2, 70501},
      {"with options, 0x100", 297, 0x100, 0},
      {"with options, 0x1", 297, 0x1, 70501},
      {"unchecked, 0x2", 600, 0x2, 0},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(nCall(row.position, Word(u"Note"), Word(u""), row.options), row.error ? 0u : 1u);
    EXPECT_EQ(nError(), row.error);
  }
}

}  // namespace

namespace {

// A failure is taken as a lost link only on a server table or on a file
// of an open connection to another database system; a local data file,
// whose connection is open once it is, keeps the further handling of its
// failures.
TEST_F(ContextRecords, ALocalFileIsNotTakenBackAfterAFailure) {
  // A successful write makes sure that Note is open, so the loop covers an open local file as well
  // as a name that no file has.
  ASSERT_EQ(nCall(kOpAddRecord, Word(u"Note"), 0x80), 1u) << context_->LastError().nCode;
  for (const char16_t* name : {u"Note", u"Nobody"}) {
    // The flags are set afresh for each name, so a change made during the first call cannot carry
    // over into the second. The answer 0 and unchanged flags together mean that the call took no
    // part in the handling.
    CaptureFlags flags = kCallAutoHandling | kCallCaught;
    EXPECT_EQ(context_->ReopenAfterFailure(flags, name), 0);
    EXPECT_EQ(flags, kCallAutoHandling | kCallCaught) << "the handling goes on";
  }
  EXPECT_EQ(nCount(), 1);
}

}  // namespace
