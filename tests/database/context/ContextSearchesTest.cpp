// The searches of the context through its operation table, on a data file
// with a text key of 10 characters and an integer that is no key: the
// options they take, the values they convert and cut to the key, the
// fall-back of an empty value, the search flag that the next and previous
// moves find matching entries by, the end of a search and the key change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "platform/DevicePaths.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

uintptr_t Word(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

constexpr uint32_t kGeneric = 0x1000, kExact = 0x80000;

class ContextSearches : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    platform::SetDeviceRoot(program.parent_path().string());
    std::string pattern = (program / "kp-searches-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    const std::string name = std::filesystem::path(folder_).filename().string();
    const std::u16string device = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + Utf8ToUtf16(name) + u"\\";
    physical_ = Utf8ToUtf16(name) + u"\\people";
    fixture::AnalysisFile people;
    people.name = u"People";
    people.physicalName = physical_.c_str();
    fixture::AnalysisItem key;
    key.name = u"Name";
    key.type = 2;
    key.size = 10;
    key.keyWord = 0x2000;
    fixture::AnalysisItem age;
    age.name = u"Age";
    age.type = 5;
    age.size = 4;
    people.items = {key, age};
    fixture::AnalysisSpec spec;
    spec.name = u"Town";
    spec.files = {people};
    const fixture::Bytes bytes = fixture::WriteAnalysis(spec);
    std::ofstream(folder_ + "/town.wdd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    context_ = manager_.pCreateContext();
    ASSERT_EQ(nCall(kOpOpenAnalysis, Word((device + u"town.wdd").c_str()), Word(u"")), 1u);
    ASSERT_EQ(nCall(kOpCreateFile, Word(u"People"), Word(u"")), 1u) << context_->LastError().nCode;
    for (const char* person : {"Morgan", "Alvarez", "Moreau", "Nakamura", "Mor", "Bartholomew"}) {
      CTypedValue value;
      value.SetAnsiText(person);
      ASSERT_EQ(nCall(kOpSetItemValue, Word(u"People"), 1, uint32_t(-1), Word(u""), Word(&value)), 1u);
      ASSERT_EQ(nCall(kOpAddRecord, Word(u"People"), 0x80), 1u);
    }
  }
  void TearDown() override {
    if (context_) nCall(kOpRelease, 0);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(folder_);
  }
  uintptr_t nCall(uint32_t position, uintptr_t a1 = 0, uintptr_t a2 = 0, uintptr_t a3 = 0, uintptr_t a4 = 0,
                  uintptr_t a5 = 0) {
    return nCallContext(context_, position, a1, a2, a3, a4, a5);
  }
  int32_t nError() { return context_->nStatus() == kErrorLevelNone ? 0 : context_->LastError().nCode; }
  // A search of a text, reading, through the position with the options.
  uintptr_t nSearch(uint32_t position, const char* text, uint32_t options, const char16_t* key = u"Name") {
    CTypedValue value;
    value.SetAnsiText(text);
    return nCall(position, Word(u"People"), Word(key), Word(&value), options);
  }
  std::string Name() {
    CTypedValue value;
    if (!nCall(kOpGetItemValue, Word(&value), Word(u"People"), 1, uint32_t(-1), Word(u""))) return "?";
    const char* text = nullptr;
    value.nGetTextA(&text);
    return text ? text : "";
  }
  uint32_t nFlag(uint32_t position) {
    uint32_t flag = 9;
    nCall(position, Word(&flag), Word(u"People"));
    return flag;
  }
  uintptr_t nMove(uint32_t position) { return nCall(position, Word(u"People"), Word(u"Name"), 0x80); }

  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
  std::string folder_;
  std::u16string physical_;
};

TEST_F(ContextSearches, ValuesAgainstTheKey) {
  struct SRow {
    const char* value;
    uint32_t options;
    uintptr_t found;
    const char* record;  // the record read, found or not
  };
  const SRow rows[] = {
      {"Mor", 0x80, 1, "Mor"},                     // generic by default: the first of three
      {"Mor", kExact, 1, "Mor"},                   // the whole key
      {"Moreau", kExact, 1, "Moreau"},
      {"More", kExact, 0, "Moreau"},               // stands on the next entry, not found
      {"Morg", 0x80, 1, "Morgan"},
      {"Bartholome", kExact, 1, "Bartholome"},     // exactly the key's size
      {"Bartholomew", kExact, 1, "Bartholome"},    // one past it, cut to it
      {"Bartholom", kExact, 0, "Bartholome"},      // one short of it
      {"Zed", 0x80, 0, "Bartholome"},              // past the last entry: nothing read
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(std::string(row.value) + " " + std::to_string(row.options));
    EXPECT_EQ(nSearch(kOpReadSearchFirstOpt, row.value, row.options), row.found);
    EXPECT_EQ(nError(), 0);
    EXPECT_EQ(Name(), row.record);
    EXPECT_EQ(nFlag(kOpIsFound), row.found);
  }
  EXPECT_EQ(nSearch(kOpReadSearchFirstOpt, "Zed", 0x80), 0u);
  EXPECT_EQ(nFlag(kOpIsOut), 1u) << "no entry at or after the value";
  EXPECT_EQ(nSearch(kOpReadSearchFirstOpt, "Mz", 0x80), 0u);
  EXPECT_EQ(nFlag(kOpIsOut), 0u) << "standing on the next entry";
}

TEST_F(ContextSearches, TheOptionsASearchTakes) {
  struct SRow {
    const char* what;
    uint32_t options;
    int32_t error;
  };
  const SRow rows[] = {
      {"omitted", 0x80, 0},
      {"the lock modes and the bits passed on", 0x08 | 0x10 | 0x20 | 0x2000 | 0x4000 | 0x200000 | 0x80000000u, 0},
      {"generic taken back by exact", kGeneric | kExact, 0},
      {"0x400", 0x400, 70501},
      {"0x1 (the context's own)", 0x1, 70501},
      {"0x2000000 (the context's own)", 0x2000000, 70501},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.what);
    const uint8_t bytes[] = {'M', 'o', 'r'};
    const uintptr_t found =
        nCall(kOpSearchBytesForward, Word(u"People"), Word(u"Name"), Word(bytes), sizeof bytes, row.options);
    EXPECT_EQ(nError(), row.error);
    // Exact (without 0x1000) finds the whole name "Mor".
    EXPECT_EQ(found, row.error ? 0u : 1u);
  }
  const uint8_t more[] = {'M', 'o', 'r', 'e'};
  EXPECT_EQ(nCall(kOpSearchBytesForward, Word(u"People"), Word(u"Name"), Word(more), sizeof more, kGeneric | kExact),
            0u)
      << "neither bit reaches the data source: an exact search";
  EXPECT_EQ(nCall(kOpSearchBytesForward, Word(u"People"), Word(u"Name"), Word(more), sizeof more, kGeneric), 1u);
}

// The flags asked without a file, once the files are closed, are those the
// last search left, a search of stored bytes as well as one of a value.
TEST_F(ContextSearches, AByteSearchLeavesTheLastFlags) {
  const uint8_t missing[] = {'Z', 'e', 'd'};
  const uint8_t present[] = {'M', 'o', 'r'};
  struct SRow {
    const char* what;
    const uint8_t* bytes;
    uint32_t found;
    uint32_t out;
  };
  const SRow rows[] = {{"not found after a found one", missing, 0, 1}, {"found after a missing one", present, 1, 0}};
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_EQ(nSearch(kOpReadSearchFirstOpt, row.found ? "Zed" : "Mor", 0x80), 1u - row.found);
    EXPECT_EQ(nCall(kOpSearchBytesForward, Word(u"People"), Word(u"Name"), Word(row.bytes), 3, 0x80), row.found);
    ASSERT_EQ(nCall(kOpCloseFiles, Word(u"*")), 1u);
    uint32_t found = 9, out = 9;
    nCall(kOpIsFound, Word(&found), Word(u""));
    nCall(kOpIsOut, Word(&out), Word(u""));
    EXPECT_EQ(found, row.found);
    EXPECT_EQ(out, row.out);
  }
}

TEST_F(ContextSearches, NullEmptyAndNonKeyValues) {
  CTypedValue null;
  null.SetAnsiText("Mor");
  null.SetMarkerBits(kTypeNullBit);
  EXPECT_EQ(nCall(kOpReadSearchFirstOpt, Word(u"People"), Word(u"Name"), Word(&null), 0x80), 0u);
  EXPECT_EQ(nError(), 70180) << "a null value";
  EXPECT_EQ(nCall(kOpReadSearchFirstOpt, Word(u"Unknown"), Word(u"Name"), Word(&null), 0x80), 0u);
  EXPECT_EQ(nError(), 70180) << "refused before the file is looked for";
  EXPECT_EQ(nSearch(kOpReadSearchForward, "Mor", 0x400), 0u);
  EXPECT_EQ(nError(), 70501) << "an option no search takes";
  EXPECT_EQ(nSearch(kOpReadSearchFirstOpt, "Mor", 0x80, u"Age"), 0u);
  EXPECT_EQ(nError(), 70406) << "an item that is no key";
  EXPECT_EQ(nSearch(kOpReadSearchFirstOpt, "Mor", 0x80, u"Nope"), 0u);
  EXPECT_EQ(nError(), 70406) << "no item of the name";
  // With 0x1000 an empty value reads the first record forwards and the last
  // backwards; without it, the empty key is searched.
  EXPECT_EQ(nSearch(kOpReadSearchFirstOpt, "", 0x80), 1u);
  EXPECT_EQ(Name(), "Alvarez");
  EXPECT_EQ(nSearch(kOpReadSearchBackward, "", kGeneric), 1u);
  EXPECT_EQ(Name(), "Nakamura");
  EXPECT_EQ(nSearch(kOpReadSearchForward, "", 0x80), 0u);
  EXPECT_EQ(nError(), 0);
}

TEST_F(ContextSearches, TheSearchFlagAlongTheMoves) {
  ASSERT_EQ(nSearch(kOpReadSearchFirstOpt, "Mor", 0x80), 1u);
  EXPECT_EQ(nMove(kOpReadNext), 1u);
  EXPECT_EQ(Name(), "Moreau");
  EXPECT_EQ(nMove(kOpReadNext), 1u);
  EXPECT_EQ(nMove(kOpReadNext), 0u) << "Nakamura does not start with Mor";
  EXPECT_EQ(Name(), "Nakamura");
  EXPECT_EQ(nFlag(kOpIsOut), 0u);
  // A refused first move leaves the search on.
  EXPECT_EQ(nCall(kOpReadFirst, Word(u"People"), Word(u"Name"), 0x1), 0u);
  EXPECT_EQ(nMove(kOpReadPrevious), 1u);
  EXPECT_EQ(Name(), "Morgan");
  // The first move ends it.
  EXPECT_EQ(nMove(kOpReadFirst), 1u);
  EXPECT_EQ(nMove(kOpReadNext), 1u);
  EXPECT_EQ(Name(), "Bartholome");
  // Backwards from the last of the value, then the end of the search.
  ASSERT_EQ(nSearch(kOpReadSearchBackward, "Mor", kGeneric), 1u);
  EXPECT_EQ(Name(), "Morgan");
  EXPECT_EQ(nMove(kOpReadPrevious), 1u);
  EXPECT_EQ(nMove(kOpReadPrevious), 1u);
  EXPECT_EQ(Name(), "Mor");
  EXPECT_EQ(nMove(kOpReadPrevious), 0u);
  EXPECT_EQ(nCall(kOpCancelSearch, Word(u"People"), Word(u"Name")), 1u);
  EXPECT_EQ(nMove(kOpReadNext), 1u) << "every entry is found again";
  EXPECT_EQ(Name(), "Mor");
}

TEST_F(ContextSearches, PositioningLeavesTheRecord) {
  ASSERT_EQ(nMove(kOpReadFirst), 1u);
  EXPECT_EQ(nSearch(kOpSearchFirstOpt, "Nak", 0x80), 1u);
  EXPECT_EQ(Name(), "Alvarez");
  EXPECT_EQ(nMove(kOpReadPrevious), 0u) << "Morgan is no Nak";
  EXPECT_EQ(Name(), "Morgan");
}

// A search that only stands on a record, and the questions about a key,
// leave a new record in the buffer: saving adds it and the record found
// keeps its name.
TEST_F(ContextSearches, APositioningSearchLeavesANewRecordToAdd) {
  ASSERT_EQ(nCall(kOpResetRecord, Word(u"People"), 0), 1u);
  CTypedValue zoe;
  zoe.SetAnsiText("Zoe");
  ASSERT_EQ(nCall(kOpSetItemValue, Word(u"People"), 1, uint32_t(-1), Word(u""), Word(&zoe)), 1u);
  const uint8_t mor[] = {'M', 'o', 'r'};
  ASSERT_EQ(nCall(kOpSearchBytesForward, Word(u"People"), Word(u"Name"), Word(mor), sizeof mor, 0x80), 1u);
  int64_t entries = -1;
  ASSERT_TRUE(context_->CountByKey(&entries, u"People", u"Name")) << nError();
  ASSERT_TRUE(context_->ComputeStatistics(u"People", u"Name")) << nError();
  std::u16string stamp;
  ASSERT_TRUE(context_->GetStatisticsDate(&stamp, u"People", nullptr)) << nError();
  ASSERT_EQ(nCall(kOpSaveRecord, Word(u"People"), 0x80, 0), 1u) << nError();
  EXPECT_EQ(nSearch(kOpReadSearchForward, "Zoe", 0x80), 1u) << "added";
  EXPECT_EQ(nSearch(kOpReadSearchForward, "Mor", 0x80), 1u) << "the record found is kept";
}

TEST_F(ContextSearches, TheFixedFormsAndTheInternalMoves) {
  struct SRow {
    uint32_t position;
    const char* record;
  };
  CTypedValue value;
  value.SetAnsiText("Mo");
  // The reading searches from the start with their lock options.
  for (uint32_t position : {309u, 312u, 313u}) {
    ASSERT_EQ(nMove(kOpReadFirst), 1u);
    EXPECT_EQ(nCall(position, Word(u"People"), Word(u"Name"), Word(&value)), 1u) << position;
    EXPECT_EQ(Name(), "Mor") << position;
  }
  // The moves of the engine's callers: last, previous, first, next read.
  const SRow moves[] = {{359, "Nakamura"}, {360, "Morgan"}, {361, "Alvarez"}, {362, "Bartholome"}};
  for (const SRow& row : moves) {
    EXPECT_EQ(nMove(row.position), 1u) << row.position;
    EXPECT_EQ(Name(), row.record) << row.position;
  }
  EXPECT_EQ(nCall(kOpChangeKey, Word(u"People"), Word(u"Name"), 0x4000), 1u);
  EXPECT_EQ(nCall(kOpChangeKey, Word(u"People"), Word(u"Name"), 0x1), 0u);
  EXPECT_EQ(nError(), 70501);
  EXPECT_EQ(nCall(kOpIsDirectAccess, Word(u"People")), 1u);
  EXPECT_EQ(nCall(kOpIsDirectAccess, Word(u"Nobody")), 0u);
}

}  // namespace
