// The browses of the loops through the context's face: walks along a key
// and in record order both ways, starts at a value, the options the starts
// and the steps take, saved and restored places, and the iterator freed at
// the end of a walk and by a failure, on a data file with a text key of 10
// characters and an integer that is no key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/descriptions/FileDescription.h"
#include "platform/DevicePaths.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

// Context operations take their arguments as plain integers, so pointers pass through this cast;
// the object pointed to must live until the call returns.
uintptr_t Word(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

// An option outside the mask, as the context publishes it.
constexpr int32_t kRefusedOption = 70501;

// Builds a small database for each test in a folder of its own. Records are numbered in the order
// they are added: 1 Morgan, 2 Alvarez, 3 Mor, 4 Bartholomew, 5 Mor. The tests below rely on these
// numbers and on the equal key of records 3 and 5.
class ContextBrowse : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    // The device root is the folder above the program's, so a device path starts with the
    // program's folder name, followed by the temporary folder's name.
    platform::SetDeviceRoot(program.parent_path().string());
    std::string pattern = (program / "kp-browse-XXXXXX").string();
    // The call replaces the X characters in `pattern` with a unique name and creates that folder,
    // so parallel runs do not share files.
    folder_ = mkdtemp(pattern.data());
    const std::string name = std::filesystem::path(folder_).filename().string();
    const std::u16string device = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + Utf8ToUtf16(name) + u"\\";
    // Holds no extension and must end in `people`: the copy test cuts those six characters off to
    // build its own target name.
    physical_ = Utf8ToUtf16(name) + u"\\people";
    fixture::AnalysisFile people;
    people.name = u"People";
    people.physicalName = physical_.c_str();
    fixture::AnalysisItem key;
    key.name = u"Name";
    key.type = 2;
    key.size = 10;
    // This word is set for Name alone; Age keeps the default and so is no key.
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
    browse_ = context_->pBrowseOperations;
    ASSERT_NE(browse_, nullptr);
    ASSERT_EQ(nCall(kOpOpenAnalysis, Word((device + u"town.wdd").c_str()), Word(u"")), 1u);
    ASSERT_EQ(nCall(kOpCreateFile, Word(u"People"), Word(u"")), 1u) << context_->LastError().nCode;
    // Bartholomew has 11 letters and the item holds 10, so it is read back as Bartholome.
    for (const char* person : {"Morgan", "Alvarez", "Mor", "Bartholomew", "Mor"}) Add(person);
  }
  void TearDown() override {
    // The iterator is freed while its context still exists, and the context is released before the
    // folder with its files is removed.
    browse_->Free(context_, &iterator_);
    if (context_) nCall(kOpRelease, 0);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(folder_);
  }
  uintptr_t nCall(uint32_t position, uintptr_t a1 = 0, uintptr_t a2 = 0, uintptr_t a3 = 0, uintptr_t a4 = 0,
                  uintptr_t a5 = 0) {
    return nCallContext(context_, position, a1, a2, a3, a4, a5);
  }
  // Adds a record in two steps: the value goes into the file's current record buffer, then that
  // buffer is written as a new record. The index is passed as uint32_t(-1) so that it widens to
  // 0xFFFFFFFF and not to a 64-bit -1.
  void Add(const char* person) {
    CTypedValue value;
    value.SetAnsiText(person);
    ASSERT_EQ(nCall(kOpSetItemValue, Word(u"People"), 1, uint32_t(-1), Word(u""), Word(&value)), 1u);
    ASSERT_EQ(nCall(kOpAddRecord, Word(u"People"), 0x80), 1u);
  }
  // The last error is read only while the status reports one; otherwise the answer is 0, which
  // lets a test compare with a single number.
  int32_t nError() { return context_->nStatus() == kErrorLevelNone ? 0 : context_->LastError().nCode; }
  // Returns "?" when the read fails, so a failure can't be mistaken for an empty name.
  std::string Name() {
    CTypedValue value;
    if (!nCall(kOpGetItemValue, Word(&value), Word(u"People"), 1, uint32_t(-1), Word(u""))) return "?";
    const char* text = nullptr;
    value.nGetTextA(&text);
    return text ? text : "";
  }
  // The names a whole walk reads, from its start on.
  std::vector<std::string> Walk(const char16_t* key, bool fromLast) {
    std::vector<std::string> names;
    bool found = browse_->bStart(context_, &iterator_, u"People", key, fromLast, 0x80);
    while (found) {
      names.push_back(Name());
      found = browse_->bStep(context_, &iterator_, fromLast, 0x80);
    }
    EXPECT_EQ(iterator_, nullptr) << "the end of the walk frees the iterator";
    EXPECT_EQ(nError(), 0);
    return names;
  }
  // `value` ends with this function, yet later steps still compare records with it, so the
  // iterator can't depend on the caller's object.
  bool bStartAt(const char* text, bool forward) {
    CTypedValue value;
    value.SetAnsiText(text);
    return browse_->bStartAtValue(context_, &iterator_, u"People", u"Name", &value, forward, 0x80);
  }

  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
  const SContextBrowseOperations* browse_ = nullptr;
  // Passed by address to the browse calls: a start fills it, and the end of a walk or a refused
  // call sets it back to null. Null therefore means that no walk is open.
  BrowseIterator* iterator_ = nullptr;
  std::string folder_;
  std::u16string physical_;
};

using Names = std::vector<std::string>;

// Records 3 and 5 have the same name, so the key order of the two is not visible here. An empty
// key name and an item that is no key both fall back to record order, where the backward walk
// starts at record 5.
TEST_F(ContextBrowse, WalksAlongTheKeyOrInRecordOrderBothWays) {
  EXPECT_EQ(Walk(u"Name", false), (Names{"Alvarez", "Bartholome", "Mor", "Mor", "Morgan"}));
  EXPECT_EQ(Walk(u"Name", true), (Names{"Morgan", "Mor", "Mor", "Bartholome", "Alvarez"}));
  EXPECT_EQ(Walk(u"", false), (Names{"Morgan", "Alvarez", "Mor", "Bartholome", "Mor"}));
  EXPECT_EQ(Walk(u"Age", true), (Names{"Mor", "Bartholome", "Mor", "Alvarez", "Morgan"})) << "no key: record order";
}

TEST_F(ContextBrowse, ASkipPassesACountOfRecordsAlongTheKey) {
  constexpr uint32_t kSkip = 401;
  ASSERT_EQ(nCall(kOpReadFirst, Word(u"People"), Word(u"Name"), 0), 1u);
  struct Row {
    int64_t wanted, passed;
    uintptr_t answer;
    uint32_t reached;
    const char* name;
  };
  // Along the key: Alvarez (2), Bartholome (4), Mor (3), Mor (5), Morgan (1).
  const Row rows[] = {{2, 2, 1, 3, "Mor"}, {0, 0, 1, 3, "Mor"}, {-1, 1, 1, 4, "Bartholome"}, {5, 3, 0, 0, ""}};
  // The rows depend on each other, as each skip starts where the last one stopped. From Alvarez, 2
  // leads to record 3; 0 stays there; -1 goes back to Bartholome. From there just three records
  // follow, so a skip of 5 answers 0 and reports 3 passed.
  for (const Row& row : rows) {
    // The count goes both ways: the wanted skip on entry, the number of records really passed on
    // return. It is renewed for each row for that reason.
    int64_t count = row.wanted;
    EXPECT_EQ(nCall(kSkip, Word(u"People"), Word(u"Name"), Word(&count), 0), row.answer) << row.wanted;
    EXPECT_EQ(count, row.passed) << row.wanted;
    uint32_t record[2] = {};
    ASSERT_EQ(nCall(kOpGetCurrentRecord, Word(record), Word(u"People")), 1u);
    // After a skip that runs off the end, no record was reached, so neither its number nor its
    // name is compared.
    if (row.answer) EXPECT_EQ(record[0], row.reached) << row.wanted;
    if (row.answer) EXPECT_EQ(Name(), row.name) << "the record reached is read";
    EXPECT_EQ(nError(), 0);
  }
  int64_t count = 1;
  EXPECT_EQ(nCall(kSkip, Word(u"People"), Word(u"Name"), Word(&count), 4), 0u);
  EXPECT_EQ(nError(), 70501) << "start modes 0 to 3";
  // An unknown file is an error, unlike a skip past the end, which answers 0 with no error set.
  EXPECT_EQ(nCall(kSkip, Word(u"Nobody"), Word(u"Name"), Word(&count), 0), 0u);
  EXPECT_NE(nError(), 0);
}

TEST_F(ContextBrowse, ASkipStartsFromTheFirstOrLastRecordWhenAsked) {
  constexpr uint32_t kSkip = 401;
  ASSERT_EQ(nCall(kOpReadFirst, Word(u"People"), Word(u"Name"), 0), 1u);
  ASSERT_EQ(nCall(kOpReadNext, Word(u"People"), Word(u"Name"), 0), 1u);
  struct Row {
    int64_t wanted;
    uint32_t start;
    int64_t passed;
    uintptr_t answer;
    const char* name;
  };
  // Along the key: Alvarez, Bartholome, Mor (3), Mor (5), Morgan; the walk
  // stands on Bartholome.
  const Row rows[] = {
      {2, 2, 2, 1, "Mor"},         // from Alvarez
      {-1, 3, 1, 1, "Mor"},        // from Morgan
      {-4, 3, 4, 1, "Alvarez"},    // from Morgan back to the first
      {1, 0, 1, 1, "Bartholome"},  // from the current record
      {1, 1, 1, 1, "Mor"},         // without a saved start: the current record
      {-1, 2, 0, 0, ""},           // nothing before the first
      {1, 3, 0, 0, ""},            // nothing after the last
  };
  // Start 2 counts from the first record, 3 from the last and 0 from the current one. The order of
  // the rows matters: -4 from the last leaves the walk on Alvarez, so the next row reaches
  // Bartholome and the one after it Mor.
  for (const Row& row : rows) {
    int64_t count = row.wanted;
    EXPECT_EQ(nCall(kSkip, Word(u"People"), Word(u"Name"), Word(&count), row.start), row.answer) << row.wanted;
    // The count passed has no sign: a skip of -4 reports 4.
    EXPECT_EQ(count, row.passed) << row.wanted << " from start " << row.start;
    if (row.answer) EXPECT_EQ(Name(), row.name) << row.wanted << " from start " << row.start;
  }
}

TEST_F(ContextBrowse, TheRecordsAreCopiedAlongTheKeyIntoANewFile) {
  constexpr uint32_t kCopyToNewFile = 218, kGetFileDescription = 261, kCopyDescription = 372, kDescribeFile = 257;
  // Age is no key, so this reads record 1, Morgan, which is not the first along the Name key. A
  // copy that moved the source's position would show in the comparison below.
  ASSERT_EQ(nCall(kOpReadFirst, Word(u"People"), Word(u"Age"), 0), 1u) << "the source stands on a record";
  uint32_t before[2] = {};
  ASSERT_EQ(nCall(kOpGetCurrentRecord, Word(before), Word(u"People")), 1u);
  const std::u16string target = physical_.substr(0, physical_.size() - 6) + u"copy";
  // The target has no extension; the copy makes both the data file and the index file beside the
  // source.
  ASSERT_EQ(nCall(kCopyToNewFile, Word(u"People"), Word(target.c_str())), 1u) << nError();
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/copy.fic"));
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/copy.ndx"));
  uint32_t after[2] = {};
  ASSERT_EQ(nCall(kOpGetCurrentRecord, Word(after), Word(u"People")), 1u);
  EXPECT_EQ(after[0], before[0]) << "the source keeps its place";
  // With `.fic` written out this names the file just created, so the copy must be refused and not
  // overwrite it.
  EXPECT_EQ(nCall(kCopyToNewFile, Word(u"People"), Word((target + u".fic").c_str())), 0u);
  EXPECT_NE(nError(), 0) << "the new file's path is taken";

  // The copy read back under a name of its own: the records in key order.
  auto* people = reinterpret_cast<CFileDescription*>(nCall(kGetFileDescription, Word(u"People")));
  ASSERT_NE(people, nullptr);
  // A separate description is changed, so People keeps its own name and path. Both descriptions
  // come with a use for the caller, and the one given to kDescribeFile can be released because the
  // context still works with the file afterwards.
  auto* copied = reinterpret_cast<CFileDescription*>(nCall(kCopyDescription, Word(people)));
  people->Release();
  copied->SetName(u"Copied");
  copied->SetPhysicalName(target);
  ASSERT_EQ(nCall(kDescribeFile, Word(copied)), 1u) << nError();
  copied->Release();
  std::vector<std::string> names;
  // An empty key name reads the copy in record order. Finding the names sorted here shows that the
  // records were written along the source's key and not merely indexed by it.
  for (bool read = nCall(kOpReadFirst, Word(u"Copied"), Word(u""), 0) != 0; read;
       read = nCall(kOpReadNext, Word(u"Copied"), Word(u""), 0) != 0) {
    CTypedValue value;
    ASSERT_EQ(nCall(kOpGetItemValue, Word(&value), Word(u"Copied"), 1, uint32_t(-1), Word(u"")), 1u);
    const char* text = nullptr;
    value.nGetTextA(&text);
    names.push_back(text ? text : "");
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Alvarez", "Bartholome", "Mor", "Mor", "Morgan"}));
}

TEST_F(ContextBrowse, AnEmptyFileEndsTheWalkAtItsStart) {
  // Deleting by number works here because numbers 1 to 5 are exactly the records added by SetUp.
  for (int record = 1; record <= 5; ++record) ASSERT_EQ(nCall(kOpDeleteRecord, Word(u"People"), record), 1u);
  EXPECT_FALSE(browse_->bStart(context_, &iterator_, u"People", u"Name", false, 0x80));
  EXPECT_EQ(iterator_, nullptr);
  EXPECT_EQ(nError(), 0);
  // A step with a null iterator answers false and raises nothing, so a loop may call it after an
  // empty start.
  EXPECT_FALSE(browse_->bStep(context_, &iterator_, false, 0x80)) << "nothing to step";
}

TEST_F(ContextBrowse, TheOptionsTheStartsAndTheStepsTake) {
  struct SRow {
    bool step;
    uint32_t options;
    int32_t error;
  };
  const SRow rows[] = {
      {false, 0x80, 0},     {true, 0x80, 0},  // the omitted mark is dropped
      {false, 0x2000, 0},   {true, 0x2000, kRefusedOption},
      {false, 0x100, 0},    {true, 0x100, kRefusedOption},
      {false, 0x800, kRefusedOption}, {true, 0x800, 0},
      {false, 0x10, 0},     {true, 0x08, 0},  // the lock modes
      {false, 0x40, kRefusedOption},  {true, 0x40, kRefusedOption},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(std::to_string(row.step) + " " + std::to_string(row.options));
    // A row for a step first opens the walk with 0x80, which starts accept, so that an error can
    // come from the step alone. Option 0x800 shows the difference: a start refuses it and a step
    // takes it.
    const uint32_t startOptions = row.step ? 0x80 : row.options;
    const bool started = browse_->bStart(context_, &iterator_, u"People", u"Name", false, startOptions);
    if (row.step) {
      ASSERT_TRUE(started);
      EXPECT_EQ(browse_->bStep(context_, &iterator_, false, row.options), row.error == 0);
    } else {
      EXPECT_EQ(started, row.error == 0);
    }
    EXPECT_EQ(nError(), row.error);
    EXPECT_EQ(iterator_ == nullptr, row.error != 0) << "a refused call frees the iterator";
    // An accepted row leaves its walk open, so it is closed before the next start. After a refused
    // row the iterator is already null, which Free accepts.
    browse_->Free(context_, &iterator_);
  }
}

// The reading steps refuse what the first and last reads or the next and
// previous ones do not take, and a negative count of records, each at its
// own place.
TEST_F(ContextBrowse, TheReadingStepsRefuseTheirOptionsAndNegativeCounts) {
  constexpr uint32_t kReadNextBy = 22;
  struct SRow {
    uint32_t position;
    int64_t count;  // for the steps by a count
    uint32_t options;
    int32_t error;
    const char16_t* place;
  };
  const SRow rows[] = {
      {kOpReadFirst, 0, 0x100, 0, nullptr},
      {kOpReadFirst, 0, 0x800, kRefusedOption, u"IEKVND=4.34\r"},
      {kOpReadNext, 0, 0x800, 0, nullptr},
      {kOpReadNext, 0, 0x100, kRefusedOption, u"IEKVND=4.35\r"},
      {kReadNextBy, 1, 0x80, 0, nullptr},
      {kReadNextBy, -1, 0x80, 70500, u"IEKVND=3.7\r"},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(std::to_string(row.position) + " " + std::to_string(row.options));
    // Every row starts again from the first record, so a next read has a record to move to and no
    // row inherits the place of another.
    ASSERT_EQ(nCall(kOpReadFirst, Word(u"People"), Word(u"Name"), 0), 1u);
    // The step by a count takes its 64-bit count as two 32-bit words, low word first: 1 becomes 1
    // and 0, while -1 becomes 0xFFFFFFFF twice. This shifts the options to the fifth argument,
    // where the other reads have them third.
    const uintptr_t found =
        row.position == kReadNextBy
            ? nCall(kReadNextBy, Word(u"People"), Word(u"Name"), uint32_t(row.count),
                    uint32_t(uint64_t(row.count) >> 32), row.options)
            : nCall(row.position, Word(u"People"), Word(u"Name"), row.options);
    EXPECT_EQ(found, row.error ? 0u : 1u);
    EXPECT_EQ(nError(), row.error);
    // The closing `\r` is part of the search so that a place ending in 3.7 can't match a longer
    // number such as 3.70.
    if (row.place) EXPECT_NE(std::u16string(context_->LastError().pszDebug).find(row.place), std::u16string::npos);
  }
}

// The walk is limited to records equal to the value, so it ends before Morgan although that name
// begins with Mor. A value with no equal record, such as More, ends at the start with a null
// iterator and no error; it does not move on to the nearest name.
TEST_F(ContextBrowse, AStartAtAValueWalksItsRecordsOnly) {
  ASSERT_TRUE(bStartAt("Mor", true));
  EXPECT_EQ(Name(), "Mor");
  EXPECT_TRUE(browse_->bStep(context_, &iterator_, false, 0x80));
  EXPECT_EQ(Name(), "Mor");
  EXPECT_FALSE(browse_->bStep(context_, &iterator_, false, 0x80)) << "Morgan does not equal the value";
  EXPECT_EQ(iterator_, nullptr);
  // The two flags run opposite ways: bStartAt takes true for forward, while bStep takes true for
  // backward. A backward walk therefore pairs false here with true in the steps.
  ASSERT_TRUE(bStartAt("Mor", false));
  EXPECT_TRUE(browse_->bStep(context_, &iterator_, true, 0x80));
  EXPECT_FALSE(browse_->bStep(context_, &iterator_, true, 0x80)) << "Bartholome comes before the value";
  EXPECT_FALSE(bStartAt("More", true));
  EXPECT_EQ(iterator_, nullptr);
  EXPECT_EQ(nError(), 0);
  EXPECT_TRUE(Walk(u"Name", false).size() == 5) << "a new start walks every record again";
}

// Saves the place on Bartholome, moves two records on and returns. Options 2 and 15 both keep the
// saved place, so it can be used again; option 0 returns once more and then forgets it.
TEST_F(ContextBrowse, ASavedPlaceIsReturnedTo) {
  ASSERT_TRUE(browse_->bStart(context_, &iterator_, u"People", u"Name", false, 0x80));
  ASSERT_TRUE(browse_->bStep(context_, &iterator_, false, 0x80));
  ASSERT_TRUE(browse_->bSavePosition(context_, &iterator_));
  ASSERT_TRUE(browse_->bStep(context_, &iterator_, false, 0x80));
  ASSERT_TRUE(browse_->bStep(context_, &iterator_, false, 0x80));
  EXPECT_EQ(Name(), "Mor");
  EXPECT_TRUE(browse_->bRestorePosition(context_, &iterator_, 2)) << "option 2 keeps the place";
  EXPECT_EQ(Name(), "Bartholome");
  ASSERT_TRUE(browse_->bStep(context_, &iterator_, false, 0x80));
  EXPECT_EQ(Name(), "Mor");
  EXPECT_TRUE(browse_->bRestorePosition(context_, &iterator_, 15));
  EXPECT_EQ(Name(), "Bartholome");
  ASSERT_TRUE(browse_->bStep(context_, &iterator_, false, 0x80));
  EXPECT_TRUE(browse_->bRestorePosition(context_, &iterator_, 0)) << "the place is forgotten now";
  // With no saved place left, the restore answers false and also frees the iterator, so a new
  // start is needed before going on.
  EXPECT_FALSE(browse_->bRestorePosition(context_, &iterator_, 0));
  EXPECT_EQ(iterator_, nullptr);
  ASSERT_TRUE(browse_->bStart(context_, &iterator_, u"People", u"Name", false, 0x80));
  ASSERT_TRUE(browse_->bSavePosition(context_, &iterator_));
  // Option 16 lies just above the accepted 15. A place was saved beforehand, so the refusal can
  // come only from the option.
  EXPECT_FALSE(browse_->bRestorePosition(context_, &iterator_, 16));
  EXPECT_EQ(nError(), kRefusedOption);
  EXPECT_EQ(iterator_, nullptr);
}

TEST_F(ContextBrowse, AnUnknownFileFailsTheStart) {
  EXPECT_FALSE(browse_->bStart(context_, &iterator_, u"Nobody", u"Name", false, 0x80));
  EXPECT_EQ(iterator_, nullptr);
  EXPECT_NE(nError(), 0);
  // The value itself is a valid one, which leaves the unknown file as the reason for the failure.
  CTypedValue value;
  value.SetAnsiText("Mor");
  EXPECT_FALSE(browse_->bStartAtValue(context_, &iterator_, u"Nobody", u"Name", &value, true, 0x80));
  EXPECT_NE(nError(), 0);
  // Both failed starts left the iterator null, and a save without an open walk answers false.
  EXPECT_FALSE(browse_->bSavePosition(context_, &iterator_));
}

}  // namespace

namespace {

// Both ends of the range count: Mor to Morgan gives the two Mor entries and Morgan, 3 in all.
TEST_F(ContextBrowse, TheEntriesBetweenTwoValuesAreCountedThroughTheTable) {
  constexpr uint32_t kRangeCount = 125;
  CTypedValue lower, upper;
  lower.SetAnsiText("Mor");
  upper.SetAnsiText("Morgan");
  // Filled with 9 so that the zero expected in the second word must have been written by the call;
  // the count is returned as two 32-bit words, low word first.
  uint32_t words[2] = {9, 9};
  ASSERT_EQ(nCall(kRangeCount, Word(words), Word(u"People"), Word(u"Name"), Word(&lower), Word(&upper)), 1u)
      << nError();
  EXPECT_EQ(words[0], 3u) << "Mor twice and Morgan";
  EXPECT_EQ(words[1], 0u);
  lower.SetAnsiText("Alvarez");
  // A null upper value narrows the range to entries equal to the lower one, so Alvarez gives 1. It
  // does not mean an open range up to the last record.
  ASSERT_EQ(nCall(kRangeCount, Word(words), Word(u"People"), Word(u"Name"), Word(&lower), 0), 1u);
  EXPECT_EQ(words[0], 1u) << "without an upper value: the lower one";
  EXPECT_EQ(nCall(kRangeCount, Word(words), Word(u"People"), Word(u"Name"), 0, 0), 0u) << "no lower value";
  // A failed count leaves 0xFFFFFFFF in the low word, which differs from a valid count of 0.
  EXPECT_EQ(words[0], 0xFFFFFFFFu);
}

}  // namespace
