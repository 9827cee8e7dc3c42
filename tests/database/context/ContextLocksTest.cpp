// The locks of a data file held by one context against another sharing the
// same file: record and file locks, the reads that lock what they read,
// the writes a lock keeps out, and the automatic lock mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/text/Utf8.h"
#include "database/component/EngineManager.h"
#include "database/context/BrowseIterator.h"
#include "database/context/ContextInterface.h"
#include "database/context/DatabaseContext.h"
#include "platform/DevicePaths.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

// Checks how two contexts shut each other out of records, or of a whole file, that both have open.
// The fixture builds a folder with an analysis and a three-record file, which first_ creates and
// fills before second_ opens it. The tests play one context against the other through
// nCallContext: one takes a lock, the other tries to lock, read or write. The helpers turn an
// answer into 0 or an error code, and Untested follows an expected refusal before the refused
// context is called again. Locks carry over from step to step, so the order of calls matters.
uintptr_t Word(const char16_t* text) { return reinterpret_cast<uintptr_t>(text); }
constexpr int32_t kLockError = 70100;
constexpr int32_t kNoSuchRecordError = 70182;

class ContextLocks : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    platform::SetDeviceRoot(program.parent_path().string());
    std::string pattern = (program / "kp-locks-XXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs the writable buffer of pattern, and it
    // makes a new folder for the test.
    folder_ = mkdtemp(pattern.data());
    const std::string name = std::filesystem::path(folder_).filename().string();
    const std::u16string device =
        u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + Utf8ToUtf16(name) + u"\\";
    physical_ = Utf8ToUtf16(name) + u"\\note";
    fixture::AnalysisFile note;
    note.name = u"Note";
    note.physicalName = physical_.c_str();
    fixture::AnalysisItem size;
    size.name = u"Size";
    size.type = 5;
    size.size = 4;
    note.items.push_back(size);
    fixture::AnalysisSpec pad;
    pad.name = u"Pad";
    pad.files = {note};
    const fixture::Bytes bytes = fixture::WriteAnalysis(pad);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a context opens it.
    std::ofstream(folder_ + "/pad.wdd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const std::u16string analysis = device + u"pad.wdd";
    first_ = manager_.pCreateContext();
    second_ = manager_.pCreateContext();
    for (CDatabaseContext* context : {first_, second_})
      ASSERT_EQ(nCallContext(context, kOpOpenAnalysis, Word(analysis.c_str()), Word(u"")), 1u);
    // The file has to exist before second_ can open it, so first_ creates it and adds records 1 to
    // 3, the numbers the tests rely on.
    ASSERT_EQ(nCallContext(first_, kOpCreateFile, Word(u"Note"), Word(u"")), 1u);
    for (int record = 0; record < 3; ++record) ASSERT_EQ(nCallContext(first_, kOpAddRecord, Word(u"Note"), 0x80), 1u);
    ASSERT_EQ(nCallContext(second_, kOpOpenFile, Word(u"Note"), Word(u""), 3), 1u);
  }
  // The contexts are released while the device root and the folder still stand. A pointer is null
  // if SetUp stopped before creating its context.
  void TearDown() override {
    for (CDatabaseContext* context : {first_, second_})
      if (context) nCallContext(context, kOpRelease, 0);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(folder_);
  }
  // LastError is read only while the status reports an error. A 0 from the helpers below therefore
  // means that no error was left.
  static int32_t nError(CDatabaseContext* context) {
    return context->nStatus() == kErrorLevelNone ? 0 : context->LastError().nCode;
  }
  // The answer of the call and the error it left, for the table rows.
  static int32_t nLockRecord(CDatabaseContext* context, int64_t record, uint32_t options = 0x10) {
    return nCallContext(context, kOpLockRecord, Word(u"Note"), uintptr_t(record), 0, options) ? 0 : nError(context);
  }
  // The 0 after the record number is its high half. 0x80 asks for no lock, so a kLockError here
  // comes from a lock the other context holds.
  static int32_t nModify(CDatabaseContext* context, int64_t record) {
    return nCallContext(context, kOpModifyRecord, Word(u"Note"), uintptr_t(record), 0, 0x80) ? 0 : nError(context);
  }
  static int32_t nRead(CDatabaseContext* context, int64_t record, uint32_t options) {
    return nCallContext(context, kOpReadRecord, Word(u"Note"), uintptr_t(record), 0, options) ? 0 : nError(context);
  }
  static void Untested(CDatabaseContext* context) { context->MarkErrorsTested(); }

  CEngineManager manager_;
  CDatabaseContext* first_ = nullptr;
  CDatabaseContext* second_ = nullptr;
  std::string folder_;
  std::u16string physical_;
};

// Record 2 is locked twice by first_ and unlocked once, after which second_ can write and lock it:
// a lock is held or not, it is not counted.
TEST_F(ContextLocks, ALockedRecordKeepsOutTheOtherContextUntilItIsGivenBack) {
  ASSERT_EQ(nLockRecord(first_, 2), 0);
  EXPECT_EQ(nLockRecord(first_, 2), 0) << "locking again what one holds";
  EXPECT_EQ(nLockRecord(second_, 2), kLockError);
  Untested(second_);
  EXPECT_EQ(nModify(second_, 2), kLockError) << "a write to the record";
  Untested(second_);
  EXPECT_EQ(nCallContext(second_, kOpDeleteRecord, Word(u"Note"), 2, 0), 0u);
  EXPECT_EQ(nError(second_), kLockError);
  Untested(second_);
  EXPECT_EQ(nLockRecord(second_, 3), 0) << "another record is free";
  EXPECT_EQ(nModify(second_, 3), 0);
  // The modify above already ended this lock, as a holder's write does, and the unlock still
  // answers 1.
  ASSERT_EQ(nCallContext(second_, kOpUnlockRecord, Word(u"Note"), 3, 0), 1u);

  ASSERT_EQ(nCallContext(first_, kOpUnlockRecord, Word(u"Note"), 2, 0), 1u);
  EXPECT_EQ(nModify(second_, 2), 0);
  EXPECT_EQ(nLockRecord(second_, 2), 0);
}

// The file has three records, so 9 lies past the end and 3 is the last valid number.
TEST_F(ContextLocks, ARecordPastTheEndOfTheFileIsNeitherLockedNorUnlocked) {
  EXPECT_EQ(nLockRecord(first_, 9), kNoSuchRecordError);
  Untested(first_);
  EXPECT_EQ(nCallContext(first_, kOpUnlockRecord, Word(u"Note"), 9, 0), 0u);
  EXPECT_EQ(nError(first_), kNoSuchRecordError);
  Untested(first_);
  EXPECT_EQ(nLockRecord(first_, 3), 0) << "the last record is there";
}

TEST_F(ContextLocks, AWriteOfTheHolderEndsTheRecordsLock) {
  ASSERT_EQ(nLockRecord(first_, 2), 0);
  ASSERT_EQ(nModify(first_, 2), 0) << "the holder writes its record";
  EXPECT_EQ(nLockRecord(second_, 2), 0) << "the modify ended the lock";
  EXPECT_EQ(nModify(first_, 2), kLockError) << "now the other holds it";
  Untested(first_);
  // Record 1 is used because second_ now holds record 2. Its number stays within the file after
  // the delete, so the lock at the end gives 0 and not kNoSuchRecordError.
  ASSERT_EQ(nLockRecord(first_, 1), 0);
  ASSERT_EQ(nCallContext(first_, kOpDeleteRecord, Word(u"Note"), 1, 0), 1u);
  EXPECT_EQ(nLockRecord(second_, 1), 0) << "nor does a deleted record stay locked";
}

TEST_F(ContextLocks, AFileLockKeepsOutEveryRecordOfTheOther) {
  // One record held elsewhere is enough to refuse the file lock, so second_ must give record 1
  // back before first_ can take the whole file.
  ASSERT_EQ(nLockRecord(second_, 1), 0);
  EXPECT_EQ(nCallContext(first_, kOpLockFile, Word(u"Note"), 0x10), 0u) << "a record of the file is held";
  EXPECT_EQ(nError(first_), kLockError);
  Untested(first_);
  ASSERT_EQ(nCallContext(second_, kOpUnlockRecord, Word(u"Note"), 1, 0), 1u);
  ASSERT_EQ(nCallContext(first_, kOpLockFile, Word(u"Note"), 0x10), 1u);
  EXPECT_EQ(nLockRecord(second_, 3), kLockError);
  Untested(second_);
  EXPECT_EQ(nCallContext(second_, kOpAddRecord, Word(u"Note"), 0x80), 0u) << "nor a new record";
  EXPECT_EQ(nError(second_), kLockError);
  Untested(second_);
  EXPECT_EQ(nLockRecord(first_, 3), 0) << "the holder's own records";
  ASSERT_EQ(nCallContext(first_, kOpUnlockFile, Word(u"Note")), 1u);
  // Record 1 is asked for because first_ also locked record 3 on its own; this line shows nothing
  // about that separate lock.
  EXPECT_EQ(nLockRecord(second_, 1), 0);
}

TEST_F(ContextLocks, AReadWithALockOptionLocksWhatItRead) {
  struct SRow {
    const char* what;
    uint32_t options;
    bool locks;
  };
  const SRow rows[] = {{"no lock option", 0x80, false}, {"0x08", 0x08, true}, {"0x10", 0x10, true},
                       {"0x20", 0x20, true}};
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_EQ(nRead(first_, 1, row.options), 0);
    // This read asks for a lock itself, so it fails when first_ holds the record. In the first row
    // it succeeds and leaves record 1 locked by second_.
    EXPECT_EQ(nRead(second_, 1, 0x10), row.locks ? kLockError : 0);
    Untested(second_);
    // Which context holds record 1 depends on the row, so both give it back and the answers are
    // ignored. A lock left over would spoil the next row.
    nCallContext(first_, kOpUnlockRecord, Word(u"Note"), 1, 0);
    nCallContext(second_, kOpUnlockRecord, Word(u"Note"), 1, 0);
  }
  EXPECT_EQ(nCallContext(first_, kOpReadFirst, Word(u"Note"), Word(u""), 0x10), 1u);
  EXPECT_EQ(nLockRecord(second_, 1), kLockError) << "the reading move locked its record";
}

TEST_F(ContextLocks, TheAutomaticLockModeLocksEveryReadUntilItClosesTheFiles) {
  ASSERT_TRUE(first_->EnableAutoLock());
  ASSERT_EQ(nCallContext(first_, kOpFirst, Word(u"Note"), Word(u""), 0x80), 1u);
  EXPECT_EQ(nLockRecord(second_, 1), 0) << "a positioning move does not lock";
  // Without this unlock the read below, which locks in this mode, would meet the lock of second_.
  nCallContext(second_, kOpUnlockRecord, Word(u"Note"), 1, 0);
  ASSERT_EQ(nRead(first_, 1, 0x80), 0);
  EXPECT_EQ(nLockRecord(second_, 1), kLockError) << "the read locked in mode 2";
  Untested(second_);
  // Switching the mode off closes the files of first_, and the locks go with them. The read of
  // record 2 that follows needs no open call in between.
  EXPECT_TRUE(first_->DisableAutoLock());
  EXPECT_EQ(nLockRecord(second_, 1), 0) << "the closed file gave its locks back";
  ASSERT_EQ(nRead(first_, 2, 0x80), 0);
  EXPECT_EQ(nLockRecord(second_, 2), 0) << "reads lock no more";
  // These three calls are checked for a true answer alone, while second_ holds records 1 and 2.
  EXPECT_TRUE(first_->FreeTransactionLocks(u"Note"));
  EXPECT_TRUE(first_->TableRequest1096(u"Note"));
  EXPECT_TRUE(first_->TableRequest1097(u"Note"));
}

}  // namespace

namespace {

// The records a walk of the other context reads with the options, its
// error, and whether its iterator was freed at its end.
struct SWalk {
  int records = 0;
  int32_t error = 0;
  bool freed = false;
};

}  // namespace

TEST_F(ContextLocks, AWalkThatLocksPassesOnceOverARecordTheOtherHolds) {
  const SContextBrowseOperations* browse = ContextBrowseOperations();
  // Counts the records that bStart and bStep deliver. The iterator is compared with null before
  // Free is called, so freed tells whether the walk itself let it go at its end.
  const auto walk = [&](uint32_t options) {
    SWalk result;
    BrowseIterator* iterator = nullptr;
    for (bool more = browse->bStart(second_, &iterator, u"Note", u"", false, options); more;
         more = browse->bStep(second_, &iterator, false, options))
      ++result.records;
    result.error = nError(second_);
    result.freed = iterator == nullptr;
    browse->Free(second_, &iterator);
    return result;
  };
  ASSERT_EQ(nLockRecord(first_, 2), 0);
  SWalk plain = walk(0x80);
  EXPECT_EQ(plain.records, 3) << "a walk without a lock reads the held record";
  EXPECT_EQ(nLockRecord(first_, 1), 0) << "and locks nothing";
  ASSERT_EQ(nCallContext(first_, kOpUnlockRecord, Word(u"Note"), 1, 0), 1u);

  // Traced: the start locks record 1, the step meets record 2 held by first_ and moves on to 3,
  // and the next step ends the walk.
  SWalk passed = walk(0x10);
  EXPECT_EQ(passed.records, 2) << "records 1 and 3";
  EXPECT_EQ(passed.error, 0);
  EXPECT_EQ(nLockRecord(first_, 1), kLockError) << "the walk locked what it read";
  Untested(first_);
  EXPECT_EQ(nLockRecord(first_, 3), kLockError);
  Untested(first_);
  // The locks a walk took outlast its iterator, so they are given back record by record.
  ASSERT_EQ(nCallContext(second_, kOpUnlockRecord, Word(u"Note"), 1, 0), 1u);
  ASSERT_EQ(nCallContext(second_, kOpUnlockRecord, Word(u"Note"), 3, 0), 1u);

  ASSERT_EQ(nLockRecord(first_, 3), 0);
  // With 2 and 3 held, the step from 1 meets 2, tries 3 as its one pass further, and stops there.
  SWalk ended = walk(0x10);
  EXPECT_EQ(ended.records, 1) << "two held records one after the other end the walk";
  EXPECT_EQ(ended.error, 0) << "without an error";
  EXPECT_TRUE(ended.freed);

  ASSERT_EQ(nCallContext(second_, kOpUnlockRecord, Word(u"Note"), 1, 0), 1u);
  ASSERT_EQ(nCallContext(first_, kOpUnlockRecord, Word(u"Note"), 2, 0), 1u);
  ASSERT_EQ(nCallContext(first_, kOpUnlockRecord, Word(u"Note"), 3, 0), 1u);
  // Now record 1 alone is held, so the walk meets the lock in bStart instead of bStep.
  ASSERT_EQ(nLockRecord(first_, 1), 0);
  SWalk atStart = walk(0x10);
  EXPECT_EQ(atStart.records, 2) << "a start on a held record goes on as a step: records 2 and 3";
  EXPECT_EQ(atStart.error, 0);
}
