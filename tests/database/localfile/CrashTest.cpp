// A process killed in the middle of a series of record writes leaves a
// data file that opens, that the recount restores and whose free chain
// holds, with every committed record in place.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/records/RecordBuffer.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

const std::u16string kPath = u"\\App\\crash.fic";
constexpr uint8_t kKey[kRecordKeySize] = {};

struct SCommitted {
  int64_t number;
  int32_t value;  // 0: deleted, kDeleting: a delete begun
};

// Told before a delete: killed before the delete's own report, the record
// may be gone or still there.
constexpr int32_t kDeleting = -1;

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
    SCommitted added{record->llGetRecordNumber(), value};
    if (write(pipe, &added, sizeof added) != sizeof added) _exit(1);
    if (value % 3 == 0) {
      CRecordBuffer* older = file.ReadRecord(context, 1 + value % added.number, nullptr);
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
    CDataFile file(description);
    file.Create(kPath, kKey);
  }
  for (const int commits : {50, 400, 1500}) {
    int pipes[2];
    ASSERT_EQ(pipe(pipes), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipes[0]);
      WriteForEver(description, pipes[1]);
    }
    close(pipes[1]);
    std::map<int64_t, int32_t> expected;
    SCommitted entry;
    int seen = 0;
    while (seen < commits && read(pipes[0], &entry, sizeof entry) == sizeof entry) {
      Apply(entry, &expected);
      ++seen;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // What the child reported before it died was committed too.
    while (read(pipes[0], &entry, sizeof entry) == sizeof entry) Apply(entry, &expected);
    close(pipes[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer died of the kill";

    CDataFile file(nullptr);
    ASSERT_NO_THROW(file.Open(kPath, false)) << commits;
    uint32_t options = 0;
    SAccessContext context;
    file.Recount(context, nullptr, &options, 1.0);
    EXPECT_NO_THROW(file.CheckFreeChain());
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

}  // namespace
