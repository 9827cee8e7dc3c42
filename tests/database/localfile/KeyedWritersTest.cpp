// Programs writing one keyed file: several at once leave the counts, the
// records and the key order whole; one killed at any moment leaves a file
// whose keys agree with its records, or whose index says it is damaged.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/records/RecordBuffer.h"
#include "tests/common/streams/StreamTestSupport.h"
#include "tests/database/localfile/KeyWalk.h"

namespace {

// Lets unique_ptr drop a reference instead of deleting the file, the counterpart of the AddRef in
// Make.
struct SFileUse {
  void operator()(CPhysicalFile* file) const noexcept { file->Release(); }
};
using FileHolder = std::unique_ptr<CPhysicalFile, SFileUse>;

// Code is item 0 and the unique key; Text has no key. Each item's creating reference is released
// once the description holds it, and the caller owns the one reference to the description
// returned.
CFileDescription* MakeCodes() {
  auto* file = new CFileDescription();
  file->SetName(u"Codes");
  auto* code = new CItemDescription(u"Code", 5, 4, 1, kKeyUnique);
  file->AddItem(code);
  code->Release();
  auto* text = new CItemDescription(u"Text", 2, 40, 1, 0);
  file->AddItem(text);
  text->Release();
  file->FinishLayout();
  return file;
}

class KeyedWritersTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    description_ = MakeCodes();
    // The temporary holder gives up its file at the end of the statement, so the parent holds no
    // file object from here when a test forks.
    Make()->Create(SCreationParameters{});
  }
  void TearDown() override {
    description_->Release();
    DeviceRootTest::TearDown();
  }
  // Returns a new file object on the same path, initialized but not open; the caller picks the
  // access. Writers call this after the fork, so none of them shares an object with another.
  FileHolder Make() {
    FileHolder file(pCreatePhysicalFile(u"\\App\\codes", 1));
    file->AddRef();
    file->Initialize(description_);
    return file;
  }
  void Add(CPhysicalFile& file, int32_t code) {
    CRecordBuffer* record = CRecordBuffer::pCreate(*description_);
    record->WriteRawValue(*description_->pGetItem(0), reinterpret_cast<const uint8_t*>(&code), 4, 0);
    try {
      file.AddRecord(*record, 0);
    } catch (...) {
      // The record is released on the failing path too, and the error goes on to the caller, which
      // reads its code.
      record->Release();
      throw;
    }
    record->Release();
  }
  int32_t Code(CPhysicalFile& file, int64_t number) {
    CRecordBuffer* record = file.ReadRecord(number, nullptr);
    int32_t code = 0;
    std::memcpy(&code, record->pGetItemValue(*description_->pGetItem(0), 0), 4);
    record->Release();
    return code;
  }
  // The writer's work: adds codes from its base up, and deletes every
  // third record it added.
  void Write(int32_t base, int32_t count) {
    FileHolder file = Make();
    file->Open(kAccessReadWrite, nullptr, 0);
    for (int32_t i = 0; i < count; ++i) {
      Add(*file, base + i);
      // After base + 2 is added, base + 1 is deleted, so the codes with i % 3 == 1 disappear. The
      // search has no end test of its own: it relies on the code being in the file, added one step
      // before from a range that other writers do not use.
      if (i % 3 == 2) {
        for (int64_t number = 1;; ++number) {
          if (Code(*file, number) != base + i - 1) continue;
          CRecordBuffer* record = file->ReadRecord(number, nullptr);
          file->DeleteRecord(*record, 0);
          record->Release();
          break;
        }
      }
    }
    file->Close();
  }
  // Every active record by number and by key, the keys in order and unique.
  std::vector<int32_t> CheckedCodes(CPhysicalFile& file) {
    auto& local = static_cast<CLocalFile&>(file);
    std::vector<int32_t> codes;
    for (int64_t number : KeyWalk(local)) codes.push_back(Code(file, number));
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    EXPECT_EQ(std::set<int32_t>(codes.begin(), codes.end()).size(), codes.size()) << "unique keys stay unique";
    // Together with the uniqueness check this ties keys to records: a key without an active
    // record, or a record without a key, makes the two counts differ.
    EXPECT_EQ(int64_t(codes.size()), local.nGetRecordCount(kStateActive, true)) << "every record has its key";
    return codes;
  }
  CFileDescription* description_ = nullptr;
};

TEST_F(KeyedWritersTest, SeveralProgramsWritingAtOnceLoseNothing) {
  constexpr int32_t kWriters = 4, kEach = 45;
  std::vector<pid_t> children;
  for (int32_t w = 0; w < kWriters; ++w) {
    const pid_t child = fork();
    if (child == 0) {
      // No exception may leave the child, or it would go on running the test as a second parent.
      // _exit also skips the fixture's TearDown and the exit handlers inherited from the parent.
      try {
        Write(1000 * (w + 1), kEach);
      } catch (const _CXErrorModule7& error) {
        std::fprintf(stderr, "writer %d stopped by %d\n", int(w), int(error.Error().nCode));
        _exit(2);
      } catch (...) {
        _exit(3);
      }
      _exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
  }
  FileHolder file = Make();
  file->Open(kAccessRead, nullptr, 0);
  std::vector<int32_t> expected;
  for (int32_t w = 0; w < kWriters; ++w)
    for (int32_t i = 0; i < kEach; ++i)
      if (i % 3 != 1) expected.push_back(1000 * (w + 1) + i);
  EXPECT_EQ(CheckedCodes(*file), expected);
}

TEST_F(KeyedWritersTest, AWriterKilledAtAnyMomentLeavesKeysThatAgreeOrADamagedIndex) {
  int32_t damaged = 0;
  for (int32_t round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = fork();
    if (child == 0) {
      try {
        // The count is far more than a child can add before it is killed. Errors in the child are
        // dropped because the parent judges the file it leaves behind.
        Write(100000 * (round + 1), 1000000);
      } catch (...) {
      }
      _exit(0);
    }
    // The delay grows from 20 ms in round 0 to 427 ms in round 11, so the kill falls at different
    // points of the work. The same file goes on from round to round.
    usleep(useconds_t(20000 + 37000 * round));
    kill(child, SIGKILL);
    // Waiting makes sure the child has ended, and with it the locks and descriptors it held,
    // before the parent opens the file.
    waitpid(child, nullptr, 0);
    FileHolder file = Make();
    uint32_t raised = 0;
    try {
      file->Open(kAccessReadWrite, nullptr, 0);
      CheckedCodes(*file);
      // The codes 0 to 11 lie below every writer's base and each is tried once, so the unique key
      // cannot refuse them as duplicates.
      Add(*file, round);
    } catch (const _CXErrorModule7& error) {
      raised = uint32_t(error.Error().nCode);
    }
    if (raised == 0) continue;
    // A change the writer could not end is told, never read as keys.
    EXPECT_EQ(raised, uint32_t(kErrDamagedIndexHeader));
    ++damaged;
    file->Close();
    // The reindex runs on the closed file, which is then opened again; the keys must agree with
    // the records after it.
    file->Reindex(0, nullptr, 100, nullptr);
    file->Open(kAccessReadWrite, nullptr, 0);
    CheckedCodes(*file);
  }
  // Timing decides how many rounds end damaged, so the number is recorded and not asserted.
  RecordProperty("damaged", damaged);
}

}  // namespace
