// Reindexing a data file and checking its indexes through the context's
// table: the rebuilt file still reads in key order, the program's data
// source stays where it stood and becomes current, the options refused,
// the result codes of a failed reindex and the states of the check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/text/TextService.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/DataSource.h"
#include "database/engine/core/EngineCore.h"
#include "database/localfile/DescriptionBlock.h"
#include "database/localfile/PhysicalFile.h"
#include "database/foundation/ProgressGauge.h"
#include "platform/DevicePaths.h"
#include "tests/database/localfile/OtherProgram.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

// The operations of the context's table take each argument as a machine word, so strings and
// result addresses pass through here. A temporary string such as `(device + u"town.wdd").c_str()`
// lives until the end of the full expression, long enough for the call it is passed to.
uintptr_t Word(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

// Positions in the context's operation table, used as the first argument of nCall.
constexpr uint32_t kReindex = 117, kCheckIndex = 131, kReindexWithResult = 144, kReindexWithDensity = 400;
constexpr int32_t kRefusedOption = 70501;  // 72302 as published

// Every test starts with its own folder, analysis and data file holding three records added out of
// key order, so a sorted read can only come from the index on Name. Operations go through nCall,
// as a program's calls would go through the table.
class ContextReindex : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    platform::SetDeviceRoot(program.parent_path().string());
    std::string pattern = (program / "kp-reindex-XXXXXX").string();
    // mkdtemp writes the final name over the six X characters, which is why the pattern is a
    // writable string.
    folder_ = mkdtemp(pattern.data());
    const std::string name = std::filesystem::path(folder_).filename().string();
    const std::u16string device = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + Utf8ToUtf16(name) + u"\\";
    dataPath_ = device + u"people.fic";
    physical_ = Utf8ToUtf16(name) + u"\\people";
    fixture::AnalysisFile people;
    people.name = u"People";
    people.physicalName = physical_.c_str();
    fixture::AnalysisItem key;
    key.name = u"Name";
    key.keyWord = 0x2000;
    people.items = {key};
    fixture::AnalysisSpec spec;
    spec.name = u"Town";
    spec.files = {people};
    const fixture::Bytes bytes = fixture::WriteAnalysis(spec);
    std::ofstream(folder_ + "/town.wdd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    context_ = manager_.pCreateContext();
    // A failed ASSERT ends SetUp at once; gtest then skips the test body but still runs TearDown.
    ASSERT_EQ(nCall(kOpOpenAnalysis, Word((device + u"town.wdd").c_str()), Word(u"")), 1u);
    ASSERT_EQ(nCall(kOpCreateFile, Word(u"People"), Word(u"")), 1u) << context_->LastError().nCode;
    for (const char* person : {"Morgan", "Alvarez", "Barton"}) Add(person);
  }
  void TearDown() override {
    // The context is released before its folder is removed. The null check covers a SetUp that
    // stopped before a context was made.
    if (context_) nCall(kOpRelease, 0);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(folder_);
  }
  // Passes all six argument words whatever the operation, with 0 for those the caller leaves out.
  // Results come back as a word: mostly 1 for success and 0 for failure, but a setter may return
  // the context itself.
  uintptr_t nCall(uint32_t position, uintptr_t a1 = 0, uintptr_t a2 = 0, uintptr_t a3 = 0, uintptr_t a4 = 0,
                  uintptr_t a5 = 0, uintptr_t a6 = 0) {
    return context_->pOperations[position](context_, a1, a2, a3, a4, a5, a6);
  }
  // An ASSERT that fails here ends only this helper; the calling test goes on with the record
  // missing.
  void Add(const char* person) {
    CTypedValue value;
    value.SetAnsiText(person);
    // The cast keeps the index at 0xFFFFFFFF when it is widened to a 64-bit word; a plain -1 would
    // fill the upper half with ones too.
    ASSERT_EQ(nCall(kOpSetItemValue, Word(u"People"), 1, uint32_t(-1), Word(u""), Word(&value)), 1u);
    ASSERT_EQ(nCall(kOpAddRecord, Word(u"People"), 0x80), 1u);
  }
  // LastError is read only when the status shows a level, so 0 means that no failure is reported,
  // whatever LastError holds.
  int32_t nError() { return context_->nStatus() == kErrorLevelNone ? 0 : context_->LastError().nCode; }
  // Gives "?" when the item can't be read and an empty string when the value yields no text, so
  // the two cases differ in a failure message. The text is copied before the local value goes
  // away.
  std::string Name() {
    CTypedValue value;
    if (!nCall(kOpGetItemValue, Word(&value), Word(u"People"), 1, uint32_t(-1), Word(u""))) return "?";
    const char* text = nullptr;
    value.nGetTextA(&text);
    return text ? text : "";
  }
  // Walks the file by Name and puts a space after each name, so expected strings end in a space
  // and a file with no readable record gives "". The walk moves the current record.
  std::string KeyOrder() {
    std::string names;
    // The read comes first and bOut is asked only if it succeeded, so a failed read ends the walk
    // just as running past the last record does.
    for (bool read = nCall(kOpReadFirst, Word(u"People"), Word(u"Name"), 0x80) && !bOut(); read;
         read = nCall(kOpReadNext, Word(u"People"), Word(u"Name"), 0x80) && !bOut())
      names += Name() + " ";
    return names;
  }
  bool bOut() {
    // Starting from 1 means that a call which writes nothing counts as out, which ends a walk
    // instead of repeating it forever.
    uint32_t out = 1;
    nCall(kOpIsOut, Word(&out), Word(u"People"));
    return out != 0;
  }

  CEngineManager manager_;
  // Obtained from manager_ and given back through kOpRelease in TearDown, never deleted here.
  CDatabaseContext* context_ = nullptr;
  std::string folder_;
  std::u16string physical_;
  std::u16string dataPath_;
};

TEST_F(ContextReindex, TheRebuiltFileReadsInKeyOrderAndBecomesCurrent) {
  CProgressGauge gauge;
  ASSERT_EQ(nCall(kOpReadFirst, Word(u"People"), Word(u"Name"), 0x80), 1u);
  nCall(147);  // nothing current
  EXPECT_EQ(nCall(kReindex, Word(u"People"), Word(u""), Word(u""), 0, Word(&gauge)), 1u) << nError();
  EXPECT_EQ(context_->Core().pGetCurrentDataSource()->LogicalName(), u"People");
  EXPECT_EQ(gauge.dGetPosition(), double(gauge.nGetMaximum())) << "the gauge ends at its maximum";
  EXPECT_EQ(KeyOrder(), "Alvarez Barton Morgan ");
  // The density is the sixth argument after the position; the values on both sides of 100 and the
  // extremes of a byte are all accepted.
  for (uint32_t density : {0u, 100u, 101u, 255u})
    EXPECT_EQ(nCall(kReindexWithDensity, Word(u"People"), Word(u""), Word(u""), 0, 0, density), 1u) << density;
  // A record added after the rebuilds shows that the new index also takes keys: Cho must land
  // between Barton and Morgan.
  Add("Cho");
  EXPECT_EQ(KeyOrder(), "Alvarez Barton Cho Morgan ");
}

// A walk under way loses its place in the rebuilt index (its next step
// finds nothing, without a failure); a walk started again reads every
// record in key order.
TEST_F(ContextReindex, AWalkStartedAgainAfterAReindexOfManyRecordsReadsThemAllInOrder) {
  // 37 and 400 share no factor, so n * 37 % 400 gives each of 0 to 399 once, in scattered order:
  // N1000, N1037, N1074 and, at n = 11, N1007. All names have four digits, so text order is number
  // order.
  for (int n = 0; n < 400; ++n) Add(("N" + std::to_string(1000 + (n * 37) % 400)).c_str());
  ASSERT_EQ(nCall(kOpReadFirst, Word(u"People"), Word(u"Name"), 0x80), 1u);
  // The three names from SetUp sort before the N names, so the first read and 150 steps leave the
  // walk on the 151st record, N1147, well inside the index.
  for (int n = 0; n < 150; ++n) ASSERT_EQ(nCall(kOpReadNext, Word(u"People"), Word(u"Name"), 0x80), 1u);
  ASSERT_EQ(nCall(kReindex, Word(u"People"), Word(u""), Word(u""), 0, 0), 1u) << nError();
  // The return value is ignored on purpose; only the absence of an error is checked on the next
  // line.
  nCall(kOpReadNext, Word(u"People"), Word(u"Name"), 0x80);
  EXPECT_EQ(nError(), 0);
  std::string previous;
  int read = 0;
  for (bool found = nCall(kOpReadFirst, Word(u"People"), Word(u"Name"), 0x80) && !bOut(); found;
       found = nCall(kOpReadNext, Word(u"People"), Word(u"Name"), 0x80) && !bOut()) {
    // The comparison is strict, so a record read twice fails as surely as one out of order. The
    // first name is compared with an empty string.
    EXPECT_LT(previous, Name());
    previous = Name();
    ++read;
  }
  // 400 records added here and three from SetUp.
  EXPECT_EQ(read, 403);
}

// The program's own open file is copied; one another program has open is
// refused at level 2 and stays as it was.
TEST_F(ContextReindex, AReindexByCopyTakesTheFileOnlyWhenNoOtherProgramHasItOpen) {
  constexpr uint32_t kByCopy = 0x1000;
  ASSERT_EQ(nCall(kOpReadFirst, Word(u"People"), Word(u"Name"), 0x80), 1u);
  ASSERT_EQ(nCall(kReindex, Word(u"People"), Word(u""), Word(u""), kByCopy, 0), 1u) << nError();
  EXPECT_EQ(KeyOrder(), "Alvarez Barton Morgan ");

  COtherProgram other(dataPath_);
  ASSERT_TRUE(other.bHolding());
  EXPECT_EQ(nCall(kReindex, Word(u"People"), Word(u""), Word(u""), kByCopy, 0), 0u);
  EXPECT_EQ(context_->nStatus(), int32_t(kErrorLevelWarning));
  EXPECT_EQ(context_->LastError().nSystemError, 32);
  // The other program must let go before the last reindex. Its success then shows that the refusal
  // came from the open file and left nothing behind that blocks a new attempt.
  EXPECT_TRUE(other.bEnd());
  EXPECT_EQ(KeyOrder(), "Alvarez Barton Morgan ");
  EXPECT_EQ(nCall(kReindex, Word(u"People"), Word(u""), Word(u""), kByCopy, 0), 1u) << nError();
}

TEST_F(ContextReindex, OptionsOutsideTheReindexOnesAreRefusedBeforeAnythingOpens) {
  EXPECT_EQ(nCall(kReindex, Word(u"People"), Word(u""), Word(u""), 0x2000, 0), 0u);
  EXPECT_EQ(nError(), kRefusedOption);
  // 0x1001 is the copy option 0x1000, accepted on its own, with one more bit: a single foreign bit
  // is enough to refuse the whole call.
  EXPECT_EQ(nCall(kReindex, Word(u"People"), Word(u""), Word(u""), 0x1001, 0), 0u);
  EXPECT_EQ(nError(), kRefusedOption) << "72360, published as 72302 is";

  struct Row {
    uint32_t options;
    const char16_t* file;
    int32_t code;
  };
  const Row rows[] = {{0, u"People", 0}, {0x2000, u"People", 14}, {0, u"Nobody", 6}};
  for (const Row& row : rows) {
    // Starts at -1, which no row expects, so the 0 of the successful row must have been written by
    // the call.
    int32_t code = -1;
    const uintptr_t done = nCall(kReindexWithResult, Word(&code), Word(row.file), Word(u""), Word(u""), row.options, 0);
    EXPECT_EQ(code, row.code) << row.options;
    EXPECT_EQ(done, row.code == 0 ? 1u : 0u);
    if (row.code) EXPECT_EQ(context_->nStatus(), kErrorLevelWarning) << "reported through the result";
  }
}

// The reindex option 0x80 stores the character set the run has set in
// the data file's header (the service's 127, "not set", as 0); without it
// the header keeps what it had.
TEST_F(ContextReindex, TheCollationOptionStoresTheRunsCharacterSetInTheHeader) {
  constexpr uint32_t kStoreCollation = 0x80;
  CTextService& service = *pTextService();
  const int32_t charset = service.nCharset();
  const uint32_t locale = service.nLocale();
  // The rows depend on their order, since each reindex works on the header the previous one left.
  // The second runs with 161 but without the option, so it must still find the 238 stored by the
  // first.
  const struct {
    int32_t runCharset;
    uint32_t options;
    uint32_t stored;
  } rows[] = {{238, kStoreCollation, 238}, {161, 0, 238}, {127, kStoreCollation, 0}, {161, kStoreCollation, 161}};
  for (const auto& row : rows) {
    service.SetCharset(row.runCharset, locale);
    EXPECT_EQ(nCall(kReindex, Word(u"People"), Word(u""), Word(u""), row.options, 0), 1u) << nError();
    // Relies on the reindex having made People the current data source.
    CDataSource* people = context_->Core().pGetCurrentDataSource();
    ASSERT_NE(people, nullptr);
    EXPECT_EQ(people->pGetPhysicalFile()->nGetFileHeaderValue(), row.stored) << row.runCharset;
  }
  // The text service is shared beyond this test, so the character set found at the start is put
  // back.
  service.SetCharset(charset, locale);
  EXPECT_EQ(KeyOrder(), "Alvarez Barton Morgan ");
}

TEST_F(ContextReindex, TheCountsOfAFileAreReadAgain) {
  EXPECT_EQ(nCall(kOpRefreshFileInfo, Word(u"People")), 1u) << nError();
  EXPECT_EQ(nCall(kOpRefreshFileInfo, Word(u"Nobody")), 0u);
  EXPECT_NE(nError(), 0);
}

TEST_F(ContextReindex, ASoundFileChecksWithStateZeroAndAMissingOneFailsWithTwo) {
  // 9 is neither of the expected states, so the first check can only pass if the call writes its
  // result; the second must then turn 0 into 2.
  uint32_t state = 9;
  EXPECT_EQ(nCall(kCheckIndex, Word(&state), Word(u"People"), 0, 0), 1u) << nError();
  EXPECT_EQ(state, 0u);
  EXPECT_EQ(nCall(kCheckIndex, Word(&state), Word(u"Nobody"), 0, 0), 0u);
  EXPECT_EQ(state, 2u);
}

TEST_F(ContextReindex, WithTheReopenFlagTheCheckOpensItsFileForWriting) {
  constexpr uint32_t kSetReopenOnCheck = 602;
  // SetUp leaves the file open, so it is closed first and opened again in the mode this test
  // needs.
  ASSERT_EQ(nCall(kOpCloseFiles, Word(u"People")), 1u);
  ASSERT_EQ(nCall(kOpOpenFile, Word(u"People"), Word(u""), 1), 1u) << nError();
  // Looks the data source up afresh each time, because a check that reopens the file may leave an
  // earlier pointer out of date.
  const auto access = [this] {
    return context_->Core().pFindOpenDataSource(u"People")->pGetPhysicalFile()->nAccessMode();
  };
  uint32_t state = 9;
  ASSERT_EQ(nCall(kCheckIndex, Word(&state), Word(u"People"), 0, 0), 1u) << nError();
  EXPECT_EQ(access(), uint32_t(kAccessRead)) << "opened for reading, checked as it is";
  // This setter returns the context as its result, not 1.
  EXPECT_EQ(nCall(kSetReopenOnCheck, 1), Word(context_));
  ASSERT_EQ(nCall(kCheckIndex, Word(&state), Word(u"People"), 0, 0), 1u) << nError();
  EXPECT_EQ(state, 0u);
  EXPECT_EQ(access(), uint32_t(kAccessReadWrite));
}

}  // namespace

namespace {

TEST_F(ContextReindex, AFileOfAClientServerConnectionIsLeftToItsServer) {
  SConnectionParameters server;
  server.name = u"Server";
  server.provider = u"NodraSQL Client/Server";
  server.source = u"db.example";
  server.database = u"Shop";  // a server connection is assigned with its database
  context_->Core().DescribeConnection(server);
  // Assigns People to the server connection; from here on the calls see it as a server file.
  ASSERT_EQ(nCall(215, Word(u"People"), Word(u"Server")), 1u) << nError();
  constexpr int32_t kNotAvailable = 70198;  // 73269 as published
  EXPECT_EQ(nCall(kReindex, Word(u"People"), Word(u""), Word(u""), 0, 0), 0u);
  EXPECT_EQ(nError(), kNotAvailable);
  uint32_t state = 9;
  EXPECT_EQ(nCall(kCheckIndex, Word(&state), Word(u"People"), 0, 0), 0u);
  EXPECT_EQ(nError(), kNotAvailable);
  // The state is written even though the check is refused, with the same 2 that a missing file
  // gives.
  EXPECT_EQ(state, 2u);
  EXPECT_TRUE(context_->Core().bIsServerFile(u"People"));
  EXPECT_FALSE(context_->Core().bIsServerFile(u"Nobody"));
  EXPECT_EQ(nCall(kOpChangeName, Word(u"People"), Word(u"renamed")), 1u) << "closed: its settings alone change";
  EXPECT_EQ(*context_->Core().pszGetPhysicalName(u"People"), u"renamed");
}

}  // namespace

namespace {

TEST_F(ContextReindex, ADataFileIsDeletedWithItsIndexAndTheConnectionsAreChecked) {
  constexpr uint32_t kDeleteDataFile = 464, kDeleteDataFileForward = 429;
  SConnectionParameters local, server;
  local.name = u"Local";
  local.provider = u"NodraSQL";
  server.name = u"Server";
  server.provider = u"NodraSQL Client/Server";
  context_->Core().DescribeConnection(local);
  context_->Core().DescribeConnection(server);
  EXPECT_EQ(nCall(kDeleteDataFileForward, Word(u"Nowhere"), Word(u"People")), 0u);
  EXPECT_EQ(nError(), 70500) << "72901: no such connection";
  EXPECT_EQ(nCall(kDeleteDataFile, Word(u"Local"), Word(u"People"), 0), 0u);
  EXPECT_NE(nError(), 0) << "73225: not a client/server connection";
  EXPECT_EQ(nCall(kDeleteDataFile, Word(u"Server"), Word(u"People"), 0), 0u);
  EXPECT_EQ(nError(), 70198) << "73269: its server is not reached";

  const std::string data = folder_ + "/people.fic", index = folder_ + "/people.ndx";
  // Both files must exist beforehand, otherwise their absence after the call would prove nothing.
  ASSERT_TRUE(std::filesystem::exists(data));
  ASSERT_TRUE(std::filesystem::exists(index));
  EXPECT_EQ(nCall(kDeleteDataFileForward, Word(u""), Word(u"People")), 1u) << nError();
  EXPECT_FALSE(std::filesystem::exists(data));
  EXPECT_FALSE(std::filesystem::exists(index));
  EXPECT_EQ(KeyOrder(), "") << "no record is read from a deleted file";
}

}  // namespace

namespace {

// Marks every key tree header of the closed file's index as damaged: a
// 60-byte header is found by its length word and its checksum.
void DamageKeyHeaders(const std::string& path) {
  // Opening with both in and out keeps the contents; out alone would empty the file.
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  // The iterators read from the stream's buffer directly and set no end-of-file state on the
  // stream, so the later seekp and put still work.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
  constexpr uint32_t kHeader = 60, kDamageFlag = 8;
  int marked = 0;
  // Headers are looked for at every byte offset, not only at aligned ones; the bound keeps all 60
  // bytes within the file.
  for (size_t at = 0; at + kHeader <= bytes.size(); ++at) {
    const uint8_t* header = bytes.data() + at;
    // Both words are little-endian: bytes 0 and 1 hold the checksum, bytes 2 and 3 the length, 3C
    // 00 for 60. The checksum covers the 58 bytes from the length word on, and is computed only
    // where the length fits.
    if ((header[2] | header[3] << 8) != kHeader || (header[0] | header[1] << 8) != wChecksum16(header + 2, kHeader - 2))
      continue;
    // The flag byte lies inside the checksummed range, and the stored checksum is left as it was.
    file.seekp(std::streamoff(at + kDamageFlag));
    file.put(char(1));
    ++marked;
  }
  // Without this a search that found no header would leave the index sound and the tests below
  // would pass or fail for the wrong reason.
  ASSERT_GT(marked, 0);
}

// A damaged index met by a call is rebuilt at once, when the file holds
// no more records than the limit, and the call then succeeds; above the
// limit (or with the limit at 0) the failure is the program's.
TEST_F(ContextReindex, ADamagedIndexIsRebuiltWithinTheCallThatMeetsIt) {
  constexpr int32_t kDamagedIndex = 70052;
  // The file holds three records, so a limit of 3 still allows the rebuild and 2 does not.
  const struct {
    int64_t limit;
    bool rebuilt;
  } rows[] = {{100000, true}, {3, true}, {2, false}, {0, false}};
  for (const auto& row : rows) {
    // Closing lets the index be changed on disk and makes the next read open it again and meet the
    // damage.
    ASSERT_EQ(nCall(kOpCloseFiles, Word(u"People")), 1u);
    DamageKeyHeaders(folder_ + "/people.ndx");
    context_->SetAutoReindexLimit(row.limit);
    const bool read = nCall(kOpReadFirst, Word(u"People"), Word(u"Name"), 0x80) != 0;
    EXPECT_EQ(read, row.rebuilt) << row.limit;
    if (row.rebuilt) {
      EXPECT_EQ(Name(), "Alvarez") << row.limit;
      EXPECT_EQ(context_->nStatus(), kErrorLevelNone);
      EXPECT_EQ(KeyOrder(), "Alvarez Barton Morgan ");
      continue;
    }
    EXPECT_EQ(nError(), kDamagedIndex) << row.limit;
    // The raised limit lets KeyOrder rebuild the index, so the next row again starts from sound
    // headers that DamageKeyHeaders can find.
    context_->SetAutoReindexLimit(100000);
    EXPECT_EQ(KeyOrder(), "Alvarez Barton Morgan ") << "the next call rebuilds it";
  }
}

}  // namespace
