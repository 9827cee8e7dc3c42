// The index file header: created for the keys of a description, its key
// roots written and read back, the modification counter of the access
// brackets, and the refusals of damaged, unfinished or interrupted files.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/DataFileLayout.h"
#include "database/localfile/IndexFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

// Checks an index file's header through its life: creation, access brackets, reopening by a second
// user and refusal when it is damaged. The fixture leaves a finished file with two keys, the first
// rooted at 4096, and the tests open it, copy its bytes to other names or fork a writer on it.
// BeginAccess with EndModification or EndRead forms a bracket; MarkChanged inside it makes the
// change count, and WriteKeyRoots brings the state to the file. Open and BeginAccess both refuse,
// each for its own kind of damage.
const std::u16string kPath = u"\\App\\orders.ndx";

uint32_t nRaisedCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const _CXErrorModule7& raised) {
    return uint32_t(raised.Error().nCode);
  }
  return 0;
}

// Returns a description with two keys, Customer and Date, in that order, so they are keys 0 and 1.
// The caller owns one reference and must release it.
CFileDescription* MakeKeyed(uint32_t options = 0) {
  auto* file = new CFileDescription();
  file->SetName(u"Orders");
  file->SetOptions(options);
  for (const char16_t* name : {u"Customer", u"Date"}) {
    auto* item = new CItemDescription(name, 5, 4, 1, kKeyWithDuplicates);
    file->AddItem(item);
    item->Release();
  }
  file->FinishLayout();
  return file;
}

class IndexFileTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    description_ = MakeKeyed();
    data_ = new CDataFile(description_);
    CIndexFile created;
    created.CreateIndexFile(kPath, *description_, *data_);
    created.SetKeyRoot(0, 4096);
    // Ends the build so that others may open the file; key 1 keeps no root.
    created.EndBuild();
  }
  void TearDown() override {
    // The data file was built over the description, so it goes first.
    delete data_;
    description_->Release();
    DeviceRootTest::TearDown();
  }
  CFileDescription* description_ = nullptr;
  CDataFile* data_ = nullptr;
};

TEST_F(IndexFileTest, KeyRootsAndTheModificationCounterFollowTheBrackets) {
  CIndexFile index;
  index.Open(kPath, false);
  ASSERT_EQ(index.nKeyCount(), 2u);
  EXPECT_EQ(index.nKeyRoot(0), 4096);
  EXPECT_EQ(index.nKeyRoot(1), kNoRecord);
  const uint32_t counter = index.nModificationCounter();

  index.BeginAccess(kAccessModeModify, 0);
  index.EndModification();
  EXPECT_EQ(index.nModificationCounter(), counter) << "no change, no new counter";

  // Two modification brackets and a read bracket are nested here. The first EndModification closes
  // only the inner one; the counter has risen by exactly 1 when the last one closes.
  index.BeginAccess(kAccessModeModify, 0);
  index.BeginAccess(kAccessModeModify, 0);
  index.SetKeyRoot(1, 8192);
  index.MarkChanged();
  index.WriteKeyRoots();
  index.EndModification();
  index.BeginAccess(kAccessModeRead, 0);
  index.EndRead();
  index.EndModification();
  EXPECT_EQ(index.nModificationCounter(), counter + 1) << "one change however deep the brackets";
  index.Close();

  CIndexFile again;
  again.Open(kPath, true);
  EXPECT_EQ(again.nKeyRoot(1), 8192);
  EXPECT_EQ(again.nModificationCounter(), counter + 1);
  // A read bracket on the reopened file succeeds only if the writer left no modification state
  // behind.
  again.BeginAccess(kAccessModeRead, 0);
  again.EndRead();
}

TEST_F(IndexFileTest, AnInterruptedModificationOrBuildIsSeenByTheNextUser) {
  {
    CIndexFile writer;
    writer.Open(kPath, false);
    writer.BeginAccess(kAccessModeModify, 0);
    writer.MarkChanged();
    writer.WriteKeyRoots();  // the modification state reaches the file
    // The writer dies here: no EndModification.
  }
  CIndexFile next;
  next.Open(kPath, true);
  // Open accepts the file; the leftover modification state is found when the first bracket begins.
  // An unfinished build, below, is already refused by Open.
  EXPECT_EQ(nRaisedCode([&] { next.BeginAccess(kAccessModeRead, 0); }), uint32_t(kErrDamagedIndexHeader));

  CIndexFile building;
  building.CreateIndexFile(u"\\App\\build.ndx", *description_, *data_);
  // Brings the header of the unfinished build to the file, where the second object finds it.
  building.WriteKeyRoots();
  CIndexFile other;
  EXPECT_EQ(nRaisedCode([&] { other.Open(u"\\App\\build.ndx", true); }), uint32_t(kErrDamagedIndexHeader))
      << "an unfinished build belongs to its creator";
  EXPECT_NE(nRaisedCode([&] { building.BeginAccess(kAccessModeRead, 0); }), 0u) << "no build under way";
  // The creator may read its own unfinished file only while both counters are raised. One alone is
  // not enough, so the order here walks through none, one and both.
  building.RaiseBuildCounter(kCounterBuilds);  // a build runs, and a write phase inside it
  EXPECT_NE(nRaisedCode([&] { building.BeginAccess(kAccessModeRead, 0); }), 0u) << "a build alone";
  building.RaiseBuildCounter(kCounterWritePhases);
  EXPECT_NO_THROW(building.BeginAccess(kAccessModeRead, 0));
}

TEST_F(IndexFileTest, AReaderWaitsForAWriterInAnotherProgramAndADeadOneIsTold) {
  // The order matters: the dead writer leaves the file damaged, so the round that ends properly
  // must come first.
  for (const bool ends : {true, false}) {
    SCOPED_TRACE(ends);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
      // The child opens the file itself after the fork, so it shares no open file with the parent.
      CIndexFile writer;
      writer.Open(kPath, false);
      writer.BeginAccess(kAccessModeModify, 0);
      writer.MarkChanged();
      char byte = 1;
      // Tells the parent that the bracket is open and marked, so the reader is sure to arrive in
      // the middle of the change.
      if (write(ready[1], &byte, 1) != 1) _exit(1);
      usleep(300000);
      if (ends) writer.EndModification();
      // Leaves without running destructors, so in the second round nothing closes the bracket.
      _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    close(ready[1]);
    CIndexFile reader;
    reader.Open(kPath, true);
    // Taken while the writer is still busy, this is the old counter. The later value of counter +
    // 1 shows that BeginAccess read the header again after waiting.
    const uint32_t counter = reader.nModificationCounter();
    const uint32_t error = nRaisedCode([&] { reader.BeginAccess(kAccessModeRead, 0); });
    waitpid(child, nullptr, 0);
    if (ends) {
      EXPECT_EQ(error, 0u) << "the change under way is waited for";
      EXPECT_EQ(reader.nModificationCounter(), counter + 1);
    } else {
      EXPECT_EQ(error, uint32_t(kErrDamagedIndexHeader)) << "the change the writer left";
    }
  }
}

TEST_F(IndexFileTest, VersionsOutsideTheFourthAreRefused) {
  const std::string good = ReadHost("App/orders.ndx");
  const struct {
    uint32_t version;
    uint32_t error;
  } rows[] = {{0x40000, 0}, {0x4FFFF, 0}, {0x50000, kErrIndexVersion}, {0x3FFFF, kErrIndexVersion}};
  for (const auto& row : rows) {
    std::string bytes = good;
    // The version follows the 90 header bytes, lowest byte first.
    for (int i = 0; i < 4; ++i) bytes[90 + i] = char(row.version >> (8 * i));
    WriteHost("App/version.ndx", bytes);
    CIndexFile index;
    EXPECT_EQ(nRaisedCode([&] { index.Open(u"\\App\\version.ndx", true); }), row.error) << std::hex << row.version;
  }
}

TEST_F(IndexFileTest, DamagedHeadersAreRefused) {
  const std::string good = ReadHost("App/orders.ndx");
  // One byte short, down to nothing: the key root table is the last field.
  for (size_t length = 0; length < good.size(); ++length) {
    WriteHost("App/cut.ndx", good.substr(0, length));
    CIndexFile index;
    EXPECT_NE(nRaisedCode([&] { index.Open(u"\\App\\cut.ndx", true); }), 0u) << length;
  }
  // A changed byte of the header block or of the key roots.
  for (size_t at = 94; at < good.size(); ++at) {
    if (at >= 94 + 25 && at < 94 + 41) continue;  // the zero tail of the block is not checked
    std::string bytes = good;
    // XOR with a nonzero value changes every byte, whatever it held.
    bytes[at] = char(bytes[at] ^ 0x21);
    WriteHost("App/flip.ndx", bytes);
    CIndexFile index;
    // Some damage may show only when access begins, so a refusal by either call counts.
    const uint32_t error = nRaisedCode([&] {
      index.Open(u"\\App\\flip.ndx", true);
      index.BeginAccess(kAccessModeRead, 0);
    });
    EXPECT_NE(error, 0u) << at;
  }
}

TEST_F(IndexFileTest, ALargeFileDescriptionIsRefusedBeforeAnythingIsWritten) {
  CFileDescription* large = MakeKeyed(kOptionLargeFile);
  CIndexFile index;
  EXPECT_EQ(nRaisedCode([&] { index.CreateIndexFile(u"\\App\\large.ndx", *large, *data_); }),
            uint32_t(kErrLargeFileFlag));
  // The refusal must come before the headers are written, or a useless file would stay behind.
  EXPECT_TRUE(ReadHost("App/large.ndx").empty());
  large->Release();
}

}  // namespace

// A header another program holds is read again after 1 to 101
// milliseconds, whatever the range of rand().
TEST(IndexFileLockRetry, TheWaitStaysWithinItsRange) {
  // The rows fit 1 + random * 100 / RAND_MAX, rounded down: half of RAND_MAX gives 49 + 1 = 50,
  // and only RAND_MAX itself reaches 101. The large values would expose a product that overflows
  // 32 bits.
  const struct {
    int32_t random;
    uint32_t milliseconds;
  } rows[] = {{0, 1}, {RAND_MAX / 2, 50}, {RAND_MAX - 1, 100}, {RAND_MAX, 101}};
  for (const auto& row : rows) EXPECT_EQ(nLockRetryDelay(row.random), row.milliseconds) << row.random;
}
