// The filters, saved positions and key counts of the context on a data
// file with two keys, a text of 10 characters (Name) and an integer (Age):
// the bounds between two values with their boundary rows, walked both
// ways; the condition texts and the malformed ones; the filter switched
// off and on; positions saved, restored, kept and freed; the counts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/FileDataSource.h"
#include "database/localfile/PhysicalFile.h"
#include "platform/DevicePaths.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

// As the calls take words, the temporary strings built in an argument list are fine: they live
// until the end of the full expression, thus past the call.
uintptr_t Word(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

// The numbers the errors are published under.
constexpr uint32_t kConditionSyntax = 70500, kPositionHandle = 70500, kOptionOutsideMask = 70501,
                   kNullKeyValue = 70180, kNotAKeyItem = 70406;

// The records are added in array order, which fixes their numbers: Morgan 1, Alvarez 2, Moreau 3,
// Nakamura 4, Mor 5, Bartholomew 6. The last name has 11 letters for an item of 10, so it is read
// back as "Bartholome" throughout.
struct SPerson {
  const char* name;
  int32_t age;
};
// In the order of the ages: 3, 6, 6, 7, 8, 11.
constexpr SPerson kPeople[] = {{"Morgan", 6}, {"Alvarez", 7}, {"Moreau", 6},
                               {"Nakamura", 8}, {"Mor", 3},   {"Bartholomew", 11}};

// Each test gets its own folder, analysis and context. SetUp writes the analysis to disk, opens it
// through the table, creates the data file and adds the six people, so a test starts with no
// filter set and can count on the record numbers.
class ContextFilters : public ::testing::Test {
 protected:
  void SetUp() override {
    // The link resolves to the test binary itself. The device root becomes the folder above the
    // binary's own, so a device path has to name the binary's folder first and the new folder
    // second, as the variable device does below.
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    platform::SetDeviceRoot(program.parent_path().string());
    std::string pattern = (program / "kp-filters-XXXXXX").string();
    // mkdtemp replaces the six X in place, which is why it gets the writable buffer of pattern;
    // the result is copied into folder_ for TearDown.
    folder_ = mkdtemp(pattern.data());
    const std::string name = std::filesystem::path(folder_).filename().string();
    const std::u16string device = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + Utf8ToUtf16(name) + u"\\";
    // The analysis structure receives a bare pointer to this text, so the string is a member and
    // stays unchanged while the analysis is written.
    physical_ = Utf8ToUtf16(name) + u"\\people";
    fixture::AnalysisFile people;
    people.name = u"People";
    people.physicalName = physical_.c_str();
    fixture::AnalysisItem key;
    key.name = u"Name";
    key.type = 2;
    key.size = 10;
    // Name and Age both get a key word and Town gets none. That makes Town the item the tests use
    // where an existing item that is no key is needed.
    key.keyWord = 0x2000;
    fixture::AnalysisItem age;
    age.name = u"Age";
    age.type = 5;
    age.size = 4;
    age.keyWord = 0x2000;
    fixture::AnalysisItem town;
    town.name = u"Town";
    town.type = 2;
    town.size = 10;
    people.items = {key, age, town};
    fixture::AnalysisSpec spec;
    spec.name = u"Town";
    spec.files = {people};
    const fixture::Bytes bytes = fixture::WriteAnalysis(spec);
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // whole analysis is on disk before the context opens it.
    std::ofstream(folder_ + "/town.wdd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    context_ = manager_.pCreateContext();
    // A failed ASSERT leaves SetUp at once and skips the test body, but TearDown still runs; the
    // null check there covers a failure before the context exists.
    ASSERT_EQ(nCall(kOpOpenAnalysis, Word((device + u"town.wdd").c_str()), Word(u"")), 1u);
    ASSERT_EQ(nCall(kOpCreateFile, Word(u"People"), Word(u"")), 1u) << context_->LastError().nCode;
    for (const SPerson& person : kPeople) {
      // These two values hide the item descriptions of the same purpose above. Items are addressed
      // by number, from 1: Name is 1 and Age is 2, and Town is never given a value.
      CTypedValue name, age;
      name.SetAnsiText(person.name);
      age.SetInt32(person.age);
      ASSERT_EQ(nCall(kOpSetItemValue, Word(u"People"), 1, uint32_t(-1), Word(u""), Word(&name)), 1u);
      ASSERT_EQ(nCall(kOpSetItemValue, Word(u"People"), 2, uint32_t(-1), Word(u""), Word(&age)), 1u);
      ASSERT_EQ(nCall(kOpAddRecord, Word(u"People"), 0x80), 1u);
    }
  }
  void TearDown() override {
    // The context goes first, then the folder: its data file may still be open until the release.
    if (context_) nCall(kOpRelease, 0);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(folder_);
  }
  uintptr_t nCall(uint32_t position, uintptr_t a1 = 0, uintptr_t a2 = 0, uintptr_t a3 = 0, uintptr_t a4 = 0,
                  uintptr_t a5 = 0) {
    return nCallContext(context_, position, a1, a2, a3, a4, a5);
  }
  // A code left over from an earlier failure is not reported once the status is back to none, so a
  // test may expect 0 after a good call that follows a refused one.
  int32_t nError() { return context_->nStatus() == kErrorLevelNone ? 0 : context_->LastError().nCode; }
  std::string Name() {
    CTypedValue value;
    // A failed read answers "?", which is no one's name, so it shows up in a walk's text instead
    // of passing for an empty name.
    if (!nCall(kOpGetItemValue, Word(&value), Word(u"People"), 1, uint32_t(-1), Word(u""))) return "?";
    const char* text = nullptr;
    value.nGetTextA(&text);
    return text ? text : "";
  }
  // The names a walk without a key name meets, from the first (or last).
  std::string Walk(bool forward = true, const char16_t* key = u"") {
    // Walks in either direction and joins the names with blanks; nothing met gives an empty text.
    // An empty key name leaves the choice to the context: the key of the active filter, or record
    // order when there is none.
    std::string names;
    uintptr_t more = nCall(forward ? kOpReadFirst : kOpReadLast, Word(u"People"), Word(key), 0x80);
    // Six records need six rounds. The limit of 20 ends a walk that never reports its end, and the
    // text, then too long, fails the comparison.
    for (int guard = 0; more && guard < 20; ++guard) {
      names += (names.empty() ? "" : " ") + Name();
      more = nCall(forward ? kOpReadNext : kOpReadPrevious, Word(u"People"), Word(key), 0x80);
    }
    return names;
  }
  static CTypedValue Age(int32_t age) {
    CTypedValue value;
    value.SetInt32(age);
    return value;
  }
  static CTypedValue Text(const char* text) {
    CTypedValue value;
    value.SetAnsiText(text);
    return value;
  }
  // The lower bound is a reference and so is never null here; tests of a missing lower bound call
  // the context or the source directly. Without a key argument the chosen key goes to a local text
  // and is dropped.
  bool bFilter(const char16_t* item, const CTypedValue& lower, const CTypedValue* upper,
               const std::u16string& condition = u"", std::u16string* key = nullptr) {
    std::u16string chosen;
    return context_->SetFilterByValues(key ? key : &chosen, u"People", item, &lower, upper, condition);
  }

  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
  std::string folder_;
  std::u16string physical_;
};

TEST_F(ContextFilters, BoundsOnTheIntegerKeyBothWays) {
  struct SRow {
    int32_t lower;
    std::optional<int32_t> upper;  // none: the lower one
    const char* forward;
    const char* backward;
  };
  // Bounds are inclusive at both ends: 6 to 8 takes the ages 6, 6, 7 and 8. Equal ages follow
  // their record numbers, Morgan (1) before Moreau (3), and the backward walk is the exact
  // reverse. Bounds that match nothing are accepted and give an empty walk, not an error.
  const SRow rows[] = {
      {6, 8, "Morgan Moreau Alvarez Nakamura", "Nakamura Alvarez Moreau Morgan"},
      {3, 3, "Mor", "Mor"},                                  // the first entry alone
      {11, 11, "Bartholome", "Bartholome"},                  // the last entry alone
      {2, 3, "Mor", "Mor"},                                  // from one below the first
      {11, 12, "Bartholome", "Bartholome"},                  // to one past the last
      {4, 5, "", ""},                                        // between two entries
      {12, 20, "", ""},                                      // past the last
      {0, 2, "", ""},                                        // before the first
      {8, 6, "", ""},                                        // the bounds the wrong way
      {6, std::nullopt, "Morgan Moreau", "Moreau Morgan"},   // one value: the equal entries
      {7, 7, "Alvarez", "Alvarez"},
      {0, 100, "Mor Morgan Moreau Alvarez Nakamura Bartholome", "Bartholome Nakamura Alvarez Moreau Morgan Mor"},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(std::to_string(row.lower) + " " + (row.upper ? std::to_string(*row.upper) : "-"));
    // Without an upper value the 0 built here is not used: the call below passes a null pointer,
    // which limits the filter to the entries equal to the lower value.
    const CTypedValue lower = Age(row.lower), upper = Age(row.upper.value_or(0));
    std::u16string key;
    ASSERT_TRUE(bFilter(u"Age", lower, row.upper ? &upper : nullptr, u"", &key));
    EXPECT_EQ(key, u"Age");
    EXPECT_EQ(Walk(true), row.forward);
    EXPECT_EQ(Walk(false), row.backward);
  }
}

TEST_F(ContextFilters, BoundsOnTheTextKeyKeepTheValuesStartingWithThem) {
  struct SRow {
    const char* lower;
    const char* upper;
    const char* forward;
  };
  // By plain comparison "Morgan" lies after "Mor", yet an upper bound of "Mor" keeps it, because
  // an upper text also covers the values that start with it. The lower bound has no such reach:
  // "Morgana" leaves out "Morgan".
  const SRow rows[] = {
      {"M", "Mor", "Mor Moreau Morgan"},
      {"Mor", "Mor", "Mor Moreau Morgan"},
      {"Morgan", "Morgan", "Morgan"},
      {"Morgana", "Morgana", ""},           // one character past the value
      {"A", "B", "Alvarez Bartholome"},
      {"Alvarez", "Alvare", "Alvarez"},     // the upper one character short still keeps it
      {"Bartholome", "Bartholomew", "Bartholome"},  // one past the key's size, cut to it
      {"N", "Z", "Nakamura"},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(std::string(row.lower) + " " + row.upper);
    const CTypedValue lower = Text(row.lower), upper = Text(row.upper);
    ASSERT_TRUE(bFilter(u"Name", lower, &upper));
    EXPECT_EQ(Walk(), row.forward);
  }
}

TEST_F(ContextFilters, BoundsRefusedWithoutAKeyOrAValue) {
  const CTypedValue age = Age(6);
  // The value is still 6 underneath; the null bit alone makes the bound refused.
  CTypedValue null = Age(6);
  null.SetMarkerBits(kTypeNullBit);
  // Filled beforehand, so the check for an empty text shows that a refused call clears the key
  // name.
  std::u16string key = u"left";
  EXPECT_FALSE(context_->SetFilterByValues(&key, u"People", u"Nobody", &age, &age, u""));
  EXPECT_EQ(nError(), int32_t(kNotAKeyItem));
  EXPECT_EQ(key, u"");
  EXPECT_FALSE(bFilter(u"Age", age, &null));
  EXPECT_EQ(nError(), int32_t(kNullKeyValue));
  // With both bounds missing the context refuses the call, whereas pFilterRange of the source
  // takes the same pair as a walk over the whole key.
  EXPECT_FALSE(context_->SetFilterByValues(&key, u"People", u"Age", nullptr, nullptr, u""));
  EXPECT_EQ(nError(), int32_t(kNullKeyValue));
}

TEST_F(ContextFilters, ConditionTexts) {
  struct SRow {
    const char16_t* condition;
    const char16_t* key;
    const char* forward;
  };
  // In these rows the walk goes by the key compared first in the text: "Name > ... AND Age = 6"
  // walks by Name and so meets Moreau before Morgan, while "Age = 6" alone meets Morgan first. An
  // equal sign on a text is exact: 'Mor' finds Mor and not Moreau, unlike a bound. Join words and
  // item names are taken in either case, with et and OU beside AND and OR, and a doubled quote
  // stands for one inside a text.
  const SRow rows[] = {
      {u"Age >= 7", u"Age", "Alvarez Nakamura Bartholome"},
      {u"Age > 7", u"Age", "Nakamura Bartholome"},
      {u"Age < 6", u"Age", "Mor"},
      {u"Age <= 6", u"Age", "Mor Morgan Moreau"},
      {u"Age = 6", u"Age", "Morgan Moreau"},
      {u"Age <> 6", u"Age", "Mor Alvarez Nakamura Bartholome"},
      {u"Name = 'Mor'", u"Name", "Mor"},
      {u"Name > \"Mor\" AND Age = 6", u"Name", "Moreau Morgan"},
      {u"Age = 3 OR Age = 11", u"Age", "Mor Bartholome"},
      {u"NOT (Age < 7 OR Name = 'Nakamura')", u"Age", "Alvarez Bartholome"},
      {u"age = 7 et name <> 'x'", u"Age", "Alvarez"},
      {u"  Age = -1.5 OU Age >= 11", u"Age", "Bartholome"},
      {u"Name = 'it''s'", u"Name", ""},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.condition));
    std::u16string key;
    ASSERT_TRUE(context_->SetFilterByCondition(&key, u"People", row.condition)) << nError();
    EXPECT_EQ(key, row.key);
    EXPECT_EQ(Walk(), row.forward);
  }
  std::u16string key = u"left";
  EXPECT_TRUE(context_->SetFilterByCondition(&key, u"People", u" \t"));
  EXPECT_EQ(key, u"") << "a blank condition sets nothing";
  // A long chain of joined comparisons is no deeper than one.
  std::u16string chain = u"Age = 6";
  // Even turns add "AND Age <> 99", odd ones "OR Age = 99". No person is 99, so none of the 150000
  // joins changes the result of "Age = 6". The length is the point: work that nested one level per
  // join would go as deep as the chain is long.
  for (int n = 0; n < 150000; ++n) chain += n % 2 ? u" OR Age = 99" : u" AND Age <> 99";
  std::u16string chainKey;
  ASSERT_TRUE(context_->SetFilterByCondition(&chainKey, u"People", chain)) << nError();
  EXPECT_EQ(Walk(), "Morgan Moreau");
}

TEST_F(ContextFilters, MalformedConditionsAreRefused) {
  // The rows fail for different reasons, in form, in item names or in the kind of value, yet they
  // share one error code. 1e400 is well formed but lies beyond the largest double, about 1.8e308.
  const char16_t* rows[] = {
      u"Age >",              // one field short: no value
      u"Age",                // no operator
      u"Age >= 6 AND",       // a join without its right side
      u"(Age = 6",           // the parenthesis left open
      u"Age = 6)",           // one closed too many
      u"Name = 'Mor",        // the quote left open
      u"Nobody = 3",         // no such item
      u"Age = 'six'",        // a text for a number
      u"Name = 5",           // a number for a text
      u"Age = 6 Name = 3",   // no join
      u"Age = .",            // no digit
      u"Age = 1e400",        // no finite number
      u"= 6",
  };
  for (const char16_t* condition : rows) {
    SCOPED_TRACE(Utf16ToUtf8(condition));
    std::u16string key;
    EXPECT_FALSE(context_->SetFilterByCondition(&key, u"People", condition));
    EXPECT_EQ(nError(), int32_t(kConditionSyntax));
  }
  // The parentheses are balanced and the comparison inside is good, so the depth of 200 is the one
  // thing left to refuse.
  std::u16string deep(200, u'(');
  deep += u"Age = 6" + std::u16string(200, u')');
  std::u16string key;
  EXPECT_FALSE(context_->SetFilterByCondition(&key, u"People", deep)) << "nested too deep";
  EXPECT_EQ(nError(), int32_t(kConditionSyntax));
}

TEST_F(ContextFilters, AlternativesOnTheKeyWalkOnlyTheirRanges) {
  struct SRow {
    const char16_t* condition;
    size_t ranges;  // of the scan the condition makes; 0: no scan
    const char* forward;
    const char* backward;
  };
  // Ranges come from alternatives on one key. The repeated 11 is merged, leaving 2 ranges. ">= 7"
  // and "= 8" overlap and still count as 2, but Nakamura is met once. An alternative on another
  // item, a fraction or a number beyond 32 bits gives no scan at all; the walk then has to find
  // the same records by testing the condition.
  const SRow rows[] = {
      {u"Age = 11 OR Age = 3 OR Age = 11", 2, "Mor Bartholome", "Bartholome Mor"},
      {u"Age >= 7 OR Age = 8", 2, "Alvarez Nakamura Bartholome", "Bartholome Nakamura Alvarez"},
      {u"(Age < 6 OR Age > 8) AND Name <> 'x'", 2, "Mor Bartholome", "Bartholome Mor"},
      {u"Name = 'Mor' OR Name = 'Nakamura'", 2, "Mor Nakamura", "Nakamura Mor"},
      {u"Age = 6 OR Name = 'Mor'", 0, "Mor Morgan Moreau", "Moreau Morgan Mor"},
      {u"Age <> 6 AND Age < 8", 1, "Mor Alvarez", "Alvarez Mor"},
      {u"Age = 6.5 OR Age = 7", 0, "Alvarez", "Alvarez"},
      {u"Age = 5000000000", 0, "", ""},
  };
  // The scan can be seen on the file's own source class, not through the context, hence the cast.
  // The same source is asked again after each new filter and after the removal.
  auto* source = dynamic_cast<CFileDataSource*>(context_->pGetOperationSource(u"People", kNeedRead, false, u""));
  ASSERT_NE(source, nullptr);
  for (const SRow& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.condition));
    // A null key pointer is allowed when the caller does not want the name of the chosen key.
    ASSERT_TRUE(context_->SetFilterByCondition(nullptr, u"People", row.condition)) << nError();
    // No scan is a valid answer, counted as 0 ranges; it must not be dereferenced.
    const auto scan = source->pGetFilterScan();
    EXPECT_EQ(scan ? scan->nGetRangeCount() : 0, row.ranges);
    EXPECT_EQ(Walk(), row.forward);
    EXPECT_EQ(Walk(false), row.backward);
  }
  ASSERT_TRUE(context_->RemoveFilter(u"People"));
  EXPECT_EQ(source->pGetFilterScan(), nullptr);
  EXPECT_EQ(Walk(), "Morgan Alvarez Moreau Nakamura Mor Bartholome") << "record order again";
}

TEST_F(ContextFilters, AWalkInRecordOrderPassesOverTheRefusedRecords) {
  ASSERT_TRUE(context_->SetFilterByCondition(nullptr, u"People", u"Age = 6 OR Age = 8"));
  // "Nobody" is no item, so the walk falls back to record order, but the filter still applies:
  // records 1, 3 and 4 pass.
  EXPECT_EQ(Walk(true, u"Nobody"), "Morgan Moreau Nakamura");
  EXPECT_EQ(Walk(false, u"Nobody"), "Nakamura Moreau Morgan");
  const CTypedValue lower = Age(7), upper = Age(11);
  ASSERT_TRUE(bFilter(u"Age", lower, &upper));
  // Here the filter consists of bounds on Age without a condition. They have to hold in record
  // order too: ages 7, 8 and 11 are records 2, 4 and 6.
  EXPECT_EQ(Walk(true, u"Nobody"), "Alvarez Nakamura Bartholome") << "the bounds of the filter key";
}

TEST_F(ContextFilters, OpenEndsOfARangeOfValues) {
  auto* source = dynamic_cast<CFileDataSource*>(context_->pGetOperationSource(u"People", kNeedRead, false, u""));
  ASSERT_NE(source, nullptr);
  const CTypedValue seven = Age(7), six = Age(6);
  // A null bound is an open end here. In SetFilterByValues a null upper bound means "equal to the
  // lower one" instead, so the two calls cannot be exchanged.
  source->pFilterRange(u"Age", &seven, nullptr);
  EXPECT_EQ(Walk(), "Alvarez Nakamura Bartholome");
  source->pFilterRange(u"Age", nullptr, &six);
  EXPECT_EQ(Walk(), "Mor Morgan Moreau");
  // Open at both ends, the filter drops no one, yet it shows: the walk is in the order of the ages
  // and not of the records.
  source->pFilterRange(u"Age", nullptr, nullptr);
  EXPECT_EQ(Walk(), "Mor Morgan Moreau Alvarez Nakamura Bartholome");
}

TEST_F(ContextFilters, BoundsWithACondition) {
  const CTypedValue lower = Text("A"), upper = Text("Mz");
  std::u16string key;
  // The bounds on Name leave out Nakamura, then the condition drops Alvarez (7) and Bartholomew
  // (11). The condition compares Age, but the bounds decide the key, so the order is by name.
  ASSERT_TRUE(bFilter(u"Name", lower, &upper, u"Age < 7", &key));
  EXPECT_EQ(key, u"Name");
  EXPECT_EQ(Walk(), "Mor Moreau Morgan");
  EXPECT_EQ(Walk(false), "Morgan Moreau Mor");
}

TEST_F(ContextFilters, ASkipPassesOnlyTheRecordsTheFilterKeeps) {
  constexpr uint32_t kSkip = 401;
  const CTypedValue lower = Text("A"), upper = Text("Mz");
  ASSERT_TRUE(bFilter(u"Name", lower, &upper, u"Age < 7"));
  ASSERT_EQ(nCall(kOpReadFirst, Word(u"People"), Word(u"Name"), 0x80), 1u);
  // The count is a 64-bit number passed by address. The walk stands on Mor, so two steps lead over
  // Moreau to Morgan, and the count is still 2 after the call.
  int64_t count = 2;
  ASSERT_EQ(nCall(kSkip, Word(u"People"), Word(u"Name"), Word(&count), 0), 1u) << nError();
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Name(), "Morgan") << "Mor, Moreau, Morgan: the record reached is read";
}

TEST_F(ContextFilters, DeactivatedAndActivatedAgain) {
  const CTypedValue lower = Age(6), upper = Age(7);
  ASSERT_TRUE(bFilter(u"Age", lower, &upper));
  ASSERT_EQ(nCall(kOpDeactivateFilter, Word(u"People"), 0), 1u);
  EXPECT_EQ(Walk(), "Morgan Alvarez Moreau Nakamura Mor Bartholome") << "record order without a filter";
  // A walk on another key in between: the filter comes back on its own.
  ASSERT_EQ(nCall(kOpReadFirst, Word(u"People"), Word(u"Name"), 0x80), 1u);
  ASSERT_EQ(nCall(kOpActivateFilter, Word(u"People"), 0), 1u);
  EXPECT_EQ(Walk(), "Morgan Moreau Alvarez");
  // The same round once more, with a filter made from a condition instead of bounds.
  ASSERT_TRUE(context_->SetFilterByCondition(nullptr, u"People", u"Age > 7"));
  ASSERT_EQ(nCall(kOpDeactivateFilter, Word(u"People"), 0), 1u);
  EXPECT_EQ(Walk(), "Morgan Alvarez Moreau Nakamura Mor Bartholome");
  ASSERT_EQ(nCall(kOpActivateFilter, Word(u"People"), 0), 1u);
  EXPECT_EQ(Walk(), "Nakamura Bartholome");
}

TEST_F(ContextFilters, PositionsSavedRestoredAndFreed) {
  const CTypedValue lower = Age(6), upper = Age(8);
  // The filter gives the walk Morgan, Moreau, Alvarez, Nakamura. The position is saved on Moreau,
  // the second, which shares its age with Morgan, so a restore by key value alone would not be
  // enough to tell them apart.
  ASSERT_TRUE(bFilter(u"Age", lower, &upper));
  ASSERT_EQ(nCall(kOpReadFirst, Word(u"People"), Word(u""), 0x80), 1u);
  ASSERT_EQ(nCall(kOpReadNext, Word(u"People"), Word(u""), 0x80), 1u);
  int32_t handle = -1;
  ASSERT_EQ(nCall(kOpSavePosition, Word(&handle), Word(u"People"), Word(u"Age")), 1u);
  EXPECT_GT(handle, 0);
  ASSERT_EQ(nCall(kOpReadLast, Word(u"People"), Word(u""), 0x80), 1u);
  EXPECT_EQ(Name(), "Nakamura");
  // Mode 2 restores and keeps the handle, mode 0 restores and frees it. The read to the last
  // record before it makes sure the restore really moves.
  ASSERT_EQ(nCall(kOpRestorePosition, uint32_t(handle), 2), 1u) << nError();
  EXPECT_EQ(Name(), "Moreau");
  ASSERT_EQ(nCall(kOpReadNext, Word(u"People"), Word(u""), 0x80), 1u);
  EXPECT_EQ(Name(), "Alvarez") << "the walk goes on from the position";
  ASSERT_EQ(nCall(kOpRestorePosition, uint32_t(handle), 0), 1u) << "mode 2 kept the handle";
  EXPECT_EQ(Name(), "Moreau");
  EXPECT_EQ(nCall(kOpRestorePosition, uint32_t(handle), 0), 0u) << "mode 0 freed it";
  // This code has the same number as the one for a bad condition; it is the call made that tells
  // which of the two is meant.
  EXPECT_EQ(nError(), int32_t(kPositionHandle));
  EXPECT_EQ(nCall(kOpFreePosition, uint32_t(handle)), 0u);
  EXPECT_EQ(nError(), int32_t(kPositionHandle));

  // The last one saved for the file, freed by its restore; the first stays.
  int32_t first = -1, second = -1;
  // The walk is back on Moreau, since the refused calls above did not move it. The first handle
  // thus names Moreau and the second, one step on, Alvarez.
  ASSERT_EQ(nCall(kOpSavePosition, Word(&first), Word(u"People"), Word(u"")), 1u);
  ASSERT_EQ(nCall(kOpReadNext, Word(u"People"), Word(u""), 0x80), 1u);
  ASSERT_EQ(nCall(kOpSavePosition, Word(&second), Word(u"People"), Word(u"")), 1u);
  ASSERT_EQ(nCall(kOpReadLast, Word(u"People"), Word(u""), 0x80), 1u);
  ASSERT_EQ(nCall(kOpRestoreLastPosition, Word(u"People")), 1u);
  EXPECT_EQ(Name(), "Alvarez");
  EXPECT_EQ(nCall(kOpRestorePosition, uint32_t(second), 0), 0u);
  // The file remembers a single last position and not a stack: the first handle is still good, as
  // the restore below shows, but it does not become the last one.
  EXPECT_EQ(nCall(kOpRestoreLastPosition, Word(u"People")), 0u) << "no last one left";
  EXPECT_EQ(nError(), int32_t(kPositionHandle));
  ASSERT_EQ(nCall(kOpRestorePosition, uint32_t(first), 2), 1u);
  EXPECT_EQ(Name(), "Moreau");
  EXPECT_EQ(nCall(kOpFreePosition, uint32_t(first)), 1u);
  EXPECT_EQ(nCall(kOpRestorePosition, uint32_t(first), 0), 0u);
}

// A file made anew keeps no record a place saved on it names: the place,
// restored, is on no record, and a bookmark names none either.
TEST_F(ContextFilters, PlacesSavedOnAFileMadeAnewNameNoRecord) {
  // By name the walk begins on Alvarez, record 2 of the old file; both the position and the
  // bookmark are saved there.
  ASSERT_EQ(nCall(kOpReadFirst, Word(u"People"), Word(u"Name"), 0x80), 1u);
  int32_t handle = -1, bookmark = -1;
  ASSERT_EQ(nCall(kOpSavePosition, Word(&handle), Word(u"People"), Word(u"Name")), 1u);
  ASSERT_EQ(nCall(kOpSaveBookmark, Word(&bookmark), Word(u"People"), Word(u"Name")), 1u);
  // Creating the file again empties it while the context keeps both handles. They stay valid as
  // handles but have lost their record.
  ASSERT_EQ(nCall(kOpCreateFile, Word(u"People"), Word(u"")), 1u) << nError();
  const CTypedValue name = Text("Zed");
  ASSERT_EQ(nCall(kOpSetItemValue, Word(u"People"), 1, uint32_t(-1), Word(u""), Word(&name)), 1u);
  ASSERT_EQ(nCall(kOpAddRecord, Word(u"People"), 0x80), 1u);
  // The restore itself succeeds; that there is no record shows in the out state and not in an
  // error.
  ASSERT_EQ(nCall(kOpRestorePosition, uint32_t(handle), 2), 1u) << nError();
  bool out = false;
  ASSERT_TRUE(context_->bIsOut(&out, u"People"));
  EXPECT_TRUE(out) << "the place named the old file's first record, now Zed's number";
  uint32_t record[2] = {0, 0};
  ASSERT_EQ(nCall(kOpGetBookmarkRecord, Word(record), uint32_t(bookmark)), 1u);
  // Record numbers come back as two 32-bit words, the low one first. Both full of ones make -1,
  // the number for no record.
  EXPECT_EQ(int64_t(uint64_t(record[1]) << 32 | record[0]), -1);
}

TEST_F(ContextFilters, PositionModesAndClosedFiles) {
  struct SRow {
    uint32_t position;
    uint32_t mode;
    uintptr_t done;
  };
  int32_t handle = -1;
  // The mode is checked before anything is saved: the refused 4 leaves the handle at -1, while 3
  // is accepted below.
  EXPECT_EQ(nCall(kOpSavePositionWithMode, Word(&handle), Word(u"People"), Word(u""), 4), 0u);
  EXPECT_EQ(nError(), int32_t(kOptionOutsideMask));
  EXPECT_EQ(handle, -1);
  ASSERT_EQ(nCall(kOpReadFirst, Word(u"People"), Word(u"Name"), 0x80), 1u);
  ASSERT_EQ(nCall(kOpSavePositionWithMode, Word(&handle), Word(u"People"), Word(u"Name"), 3), 1u);
  // Restore modes run up to 15. A refused mode does not use up the handle, which the next call
  // still restores.
  EXPECT_EQ(nCall(kOpRestorePosition, uint32_t(handle), 16), 0u) << "one past the restore modes";
  EXPECT_EQ(nError(), int32_t(kOptionOutsideMask));
  EXPECT_EQ(nCall(kOpRestorePosition, uint32_t(handle), 15), 1u) << "the last restore mode, keeping it";
  EXPECT_EQ(nCall(kOpRestorePosition, 0, 0), 0u) << "handle 0";
  EXPECT_EQ(nCall(kOpRestorePosition, uint32_t(handle + 1), 0), 0u) << "one past the last handle";
  // Closing the file ends the positions saved on it. Opening it again does not revive them, though
  // the name is the same.
  ASSERT_EQ(nCall(kOpCloseFiles, Word(u"People")), 1u);
  EXPECT_EQ(nCall(kOpRestorePosition, uint32_t(handle), 2), 0u) << "its file closed";
  EXPECT_EQ(nError(), int32_t(kPositionHandle));
  ASSERT_EQ(nCall(kOpOpenFile, Word(u"People"), Word(u""), 2), 1u);
  EXPECT_EQ(nCall(kOpRestorePosition, uint32_t(handle), 0), 0u) << "the file opened again is another source";
  EXPECT_EQ(nError(), int32_t(kPositionHandle));
}

TEST_F(ContextFilters, BookmarksAreCopiedRestoredAndOutliveTheirFile) {
  ASSERT_EQ(nCall(kOpReadFirst, Word(u"People"), Word(u"Age"), 0x80), 1u);
  ASSERT_EQ(nCall(kOpReadNext, Word(u"People"), Word(u"Age"), 0x80), 1u);
  // On Age the second entry is Morgan, after Mor. The name is kept to compare with after the
  // restore.
  const std::string marked = Name();
  int32_t bookmark = -1, copy = -1, later = -1;
  ASSERT_EQ(nCall(kOpSaveBookmark, Word(&bookmark), Word(u"People"), Word(u"Age")), 1u) << nError();
  EXPECT_EQ(nCall(kOpRestoreLastPosition, Word(u"People")), 0u) << "a bookmark is no saved position";
  ASSERT_EQ(nCall(kOpCopyBookmark, Word(&copy), uint32_t(bookmark)), 1u);
  EXPECT_NE(copy, bookmark);
  // The later bookmark is on Moreau, of the same age as Morgan. The comparison has to find a
  // difference although the key values are equal.
  ASSERT_EQ(nCall(kOpReadNext, Word(u"People"), Word(u"Age"), 0x80), 1u);
  ASSERT_EQ(nCall(kOpSaveBookmark, Word(&later), Word(u"People"), Word(u"Age")), 1u);
  // The table answers with a word, so the result is cut back to a signed 32-bit number before it
  // is compared.
  EXPECT_EQ(int32_t(nCall(kOpCompareBookmarks, uint32_t(bookmark), uint32_t(copy))), 0);
  EXPECT_NE(int32_t(nCall(kOpCompareBookmarks, uint32_t(bookmark), uint32_t(later))), 0);
  uint32_t record[2] = {0, 0};
  ASSERT_EQ(nCall(kOpGetBookmarkRecord, Word(record), uint32_t(copy)), 1u);
  EXPECT_EQ(record[0], 1u) << "Morgan, the first record of age 6";
  EXPECT_EQ(record[1], 0u);

  // Freeing one of the two handles leaves the other usable.
  ASSERT_EQ(nCall(kOpFreeBookmark, uint32_t(bookmark)), 1u);
  EXPECT_EQ(nCall(kOpFreeBookmark, uint32_t(bookmark)), 0u);
  EXPECT_EQ(nError(), int32_t(kPositionHandle));
  // Moves away from the marked record, so that the restore from the copy has something to undo.
  ASSERT_EQ(nCall(kOpReadLast, Word(u"People"), Word(u"Age"), 0x80), 1u);
  ASSERT_EQ(nCall(kOpRestoreBookmark, uint32_t(copy), 2), 1u) << nError();
  EXPECT_EQ(Name(), marked);
  // The question is answered by the return value itself: 1 for a bookmark that still has its file,
  // 0 otherwise.
  EXPECT_EQ(nCall(kOpBookmarkHasSource, uint32_t(copy)), 1u) << "mode 2 kept it";
  EXPECT_EQ(nCall(kOpRestoreBookmark, uint32_t(copy), 16), 0u) << "one past the restore modes";
  EXPECT_EQ(nError(), int32_t(kOptionOutsideMask));

  // Closed, its file is gone from it: the copy is refused, the restore
  // only leaves the state out and frees the handle.
  char16_t name[8] = u"x";
  // The size of 8 leaves room for the six letters of "People" and the closing zero.
  ASSERT_EQ(nCall(kOpGetBookmarkFileName, Word(name), 8, uint32_t(copy)), 1u);
  EXPECT_EQ(std::u16string(name), u"People");
  ASSERT_EQ(nCall(kOpCloseFiles, Word(u"People")), 1u);
  EXPECT_EQ(nCall(kOpBookmarkHasSource, uint32_t(copy)), 0u);
  ASSERT_EQ(nCall(kOpGetBookmarkFileName, Word(name), 8, uint32_t(copy)), 1u);
  EXPECT_EQ(std::u16string(name), u"");
  ASSERT_EQ(nCall(kOpGetBookmarkRecord, Word(record), uint32_t(copy)), 1u);
  EXPECT_EQ(int64_t(uint64_t(record[1]) << 32 | record[0]), -1) << "no record of a file it no longer has";
  int32_t none = 0;
  // The call reports success although there is nothing to copy; a caller has to look at the
  // handle, which is -1 and not the 0 set before.
  ASSERT_EQ(nCall(kOpCopyBookmark, Word(&none), uint32_t(copy)), 1u);
  EXPECT_EQ(none, -1);
  ASSERT_EQ(nCall(kOpRestoreBookmark, uint32_t(copy), 0), 1u);
  // Both start with the opposite of the value expected, so a call that wrote nothing would be
  // noticed.
  uint32_t out = 0, found = 1;
  ASSERT_EQ(nCall(kOpIsOut, Word(&out), Word(u"")), 1u);
  ASSERT_EQ(nCall(kOpIsFound, Word(&found), Word(u"")), 1u);
  EXPECT_EQ(out, 1u);
  EXPECT_EQ(found, 0u);
  EXPECT_EQ(nCall(kOpBookmarkHasSource, uint32_t(copy)), 0u) << "freed by the restore";
  // A handle that is not in use answers 0 without an error, unlike the other bookmark calls, so a
  // 0 here does not tell a freed bookmark from one whose file is closed.
  EXPECT_EQ(nCall(kOpBookmarkHasSource, 0), 0u) << "no error for a bad handle";
  EXPECT_EQ(nError(), 0);
}

TEST_F(ContextFilters, WhatSavedPositionsTellAboutThemselves) {
  ASSERT_EQ(nCall(kOpReadFirst, Word(u"People"), Word(u"Name"), 0x80), 1u);
  int32_t first = -1, second = -1;
  ASSERT_EQ(nCall(kOpSavePosition, Word(&first), Word(u"People"), Word(u"Name")), 1u);
  ASSERT_EQ(nCall(kOpReadNext, Word(u"People"), Word(u"Name"), 0x80), 1u);
  ASSERT_EQ(nCall(kOpSavePosition, Word(&second), Word(u"People"), Word(u"Name")), 1u);
  uint32_t record[2] = {0, 0};
  ASSERT_EQ(nCall(kOpGetPositionRecord, Word(record), uint32_t(first)), 1u);
  // The record number is the place in the file and not in the walk: first by name, but second
  // added.
  EXPECT_EQ(record[0], 2u) << "Alvarez comes first by name";
  EXPECT_EQ(int32_t(nCall(kOpComparePositions, uint32_t(first), uint32_t(second))), -1) << "Bartholomew, record 6";
  EXPECT_EQ(int32_t(nCall(kOpComparePositions, uint32_t(second), uint32_t(first))), 1);
  EXPECT_EQ(int32_t(nCall(kOpComparePositions, uint32_t(first), uint32_t(first))), 0);
  // A bad handle also compares as 0, the answer for equal positions; the error is what tells them
  // apart.
  EXPECT_EQ(int32_t(nCall(kOpComparePositions, uint32_t(first), 99)), 0);
  EXPECT_EQ(nError(), int32_t(kPositionHandle));

  struct SRow {
    uint32_t size;
    std::u16string name;
  };
  // The size counts the closing zero: 6 leaves room for "Peopl", 7 is the smallest that holds
  // "People". A size of 1 gives an empty text, and with 0 the buffer is not touched at all.
  const SRow rows[] = {{0, u"untouched"}, {1, u""}, {6, u"Peopl"}, {7, u"People"}, {8, u"People"}};
  for (const SRow& row : rows) {
    // Nine letters and the closing zero fill the buffer exactly, and it is filled anew for each
    // row so that one row cannot hide the fault of another.
    char16_t buffer[10] = u"untouched";
    ASSERT_EQ(nCall(kOpGetPositionFileName, Word(buffer), row.size, uint32_t(first)), 1u) << row.size;
    EXPECT_EQ(std::u16string(buffer), row.name) << row.size;
  }
  char16_t buffer[10] = u"untouched";
  EXPECT_EQ(nCall(kOpGetPositionFileName, Word(buffer), 10, 99), 0u);
  EXPECT_EQ(std::u16string(buffer), u"") << "empty on failure";
  uint32_t failed[2] = {0, 0};
  EXPECT_EQ(nCall(kOpGetPositionRecord, Word(failed), 99), 0u);
  // On failure both words are filled with ones, which makes -1 as one number; the zeros set before
  // would otherwise look like an answer.
  EXPECT_EQ(failed[0], 0xFFFFFFFFu);
  EXPECT_EQ(failed[1], 0xFFFFFFFFu);
}

TEST_F(ContextFilters, TheEnginesOwnEntriesPlaceAndCountAsTheProgramsDo) {
  constexpr uint32_t kGetPlaceInternal = 354, kSetPlaceInternal = 355, kCountInternal = 356;
  // Two positions of the table do the same work, and each has to place the file on the same entry
  // and refuse the same value, 1001.
  for (const uint32_t set : {uint32_t(kOpSetPositionFraction), kSetPlaceInternal}) {
    ASSERT_EQ(nCall(set, Word(u"People"), Word(u"Age"), 1000, 1041), 1u) << set;
    EXPECT_EQ(Name(), "Bartholome") << set;
    EXPECT_EQ(nCall(set, Word(u"People"), Word(u"Age"), 1001, 1041), 0u) << set;
    EXPECT_EQ(nError(), 70500) << "one past the last place";
  }
  ASSERT_EQ(nCall(kOpSetPositionFraction, Word(u"People"), Word(u"Age"), 1, 1041), 1u);
  int32_t place = -1, internal = -2;
  ASSERT_EQ(nCall(kOpGetPositionFraction, Word(&place), Word(u"People"), Word(u"Age"), 1041), 1u);
  // Both entries are asked at the same place, so their answers can be compared without knowing the
  // exact number.
  ASSERT_EQ(nCall(kGetPlaceInternal, Word(&internal), Word(u"People"), Word(u"Age"), 1041), 1u);
  EXPECT_EQ(internal, place);
  EXPECT_EQ(nCall(kGetPlaceInternal, Word(&internal), Word(u"People"), Word(u"Age"), 1043), 0u);
  // The refused scale 1043 overwrites the good answer from before with -1.
  EXPECT_EQ(internal, -1);
  uint32_t count[2] = {};
  ASSERT_EQ(nCall(kCountInternal, Word(count), Word(u"People"), 0), 1u);
  EXPECT_EQ(count[0], 6u);
  EXPECT_EQ(nCall(kCountInternal, Word(count), Word(u"People"), 0x10), 0u);
  EXPECT_EQ(nError(), int32_t(kOptionOutsideMask));
}

TEST_F(ContextFilters, KeyCounts) {
  int64_t count = 0;
  ASSERT_TRUE(context_->CountByKey(&count, u"People", u"Name"));
  EXPECT_EQ(count, 6);
  // Counts the entries that repeat the one before them, not the values that occur more than once:
  // a third 6 would make it 2.
  ASSERT_TRUE(context_->CountDuplicates(&count, u"People", u"Age"));
  EXPECT_EQ(count, 1) << "the second 6";
  ASSERT_TRUE(context_->CountDuplicates(&count, u"People", u"Name"));
  EXPECT_EQ(count, 0);
  struct SRow {
    int32_t lower, upper;
    int64_t count;
  };
  // The same bounds as in the test of walks, so each count has to equal the number of names met
  // there: 6 to 8 gives 4, the reversed 8 to 6 gives 0.
  const SRow rows[] = {{6, 8, 4}, {3, 3, 1}, {11, 11, 1}, {2, 3, 1}, {11, 12, 1}, {4, 5, 0}, {12, 20, 0},
                       {0, 2, 0}, {8, 6, 0}, {0, 100, 6}};
  for (const SRow& row : rows) {
    SCOPED_TRACE(std::to_string(row.lower) + " " + std::to_string(row.upper));
    const CTypedValue lower = Age(row.lower), upper = Age(row.upper);
    ASSERT_TRUE(context_->CountBetween(&count, u"People", u"Age", &lower, &upper));
    EXPECT_EQ(count, row.count);
  }
  // Counting on another key leaves a filtered walk on its own key.
  const CTypedValue six = Age(6), seven = Age(7);
  ASSERT_TRUE(bFilter(u"Age", six, &seven));
  ASSERT_EQ(nCall(kOpReadFirst, Word(u"People"), Word(u""), 0x80), 1u);
  ASSERT_TRUE(context_->CountByKey(&count, u"People", u"Name"));
  ASSERT_TRUE(context_->CountDuplicates(&count, u"People", u"Name"));
  ASSERT_EQ(nCall(kOpReadNext, Word(u"People"), Word(u""), 0x80), 1u);
  // By age Morgan is followed by Moreau. By name it would be Nakamura, so this shows that the
  // counts on Name did not move the walk to their key.
  EXPECT_EQ(Name(), "Moreau");
  const CTypedValue age = Age(6);
  EXPECT_FALSE(context_->CountBetween(&count, u"People", u"Nobody", &age, &age));
  EXPECT_EQ(nError(), int32_t(kNotAKeyItem));
  // A failed count answers -1, since 0 is a proper count for bounds that keep nothing.
  EXPECT_EQ(count, -1);
  EXPECT_FALSE(context_->CountByKey(&count, u"People", u"Nobody"));
  EXPECT_EQ(count, -1);
}

// The statistics of every key of a file, and with "*" of every file of the
// analysis, which opens the files not open yet.
TEST_F(ContextFilters, StatisticsOfEveryKeyAndEveryFile) {
  int64_t count = 0;
  ASSERT_TRUE(context_->ComputeStatisticsAll(u"People")) << nError();
  ASSERT_TRUE(context_->CountByKey(&count, u"People", u"Age"));
  EXPECT_EQ(count, 6);
  // The source may be missing altogether once the file is closed, or be there without an open
  // physical file; each step is checked before the next, and either case counts as not open.
  const auto open = [this] {
    CDataSource* source = context_->Core().pFindOpenDataSource(u"People");
    return source && source->pGetPhysicalFile() && source->pGetPhysicalFile()->bIsOpen();
  };
  ASSERT_EQ(nCall(kOpCloseFiles, Word(u"People")), 1u);
  ASSERT_FALSE(open());
  // The file was just closed, so the computation has to open it by itself, and it stays open
  // afterwards.
  ASSERT_TRUE(context_->ComputeStatisticsAll(u"*")) << nError();
  EXPECT_TRUE(open());
  ASSERT_TRUE(context_->CountDuplicates(&count, u"People", u"Age"));
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(context_->ComputeStatisticsAll(u"Nobody"));
  EXPECT_NE(nError(), 0);
}

// The date and the time of a key's statistics: empty before they are
// computed, the UTC time of the computation after.
TEST_F(ContextFilters, TheStatisticsTellWhenTheyWereComputed) {
  const std::u16string age = u"Age", nobody = u"Nobody";
  // Filled with "x", so the empty texts below have to come from the calls.
  std::u16string date = u"x", time = u"x";
  ASSERT_TRUE(context_->GetStatisticsDate(&date, u"People", &age)) << nError();
  // The item pointer may be null. No statistics have been computed yet, so this too answers an
  // empty time, with success.
  ASSERT_TRUE(context_->GetStatisticsTime(&time, u"People", nullptr)) << nError();
  EXPECT_EQ(date, u"");
  EXPECT_EQ(time, u"");
  // The clock is read before and after, as the computation may cross a second or even midnight.
  const std::time_t before = std::time(nullptr);
  ASSERT_TRUE(context_->ComputeStatisticsAll(u"People")) << nError();
  ASSERT_TRUE(context_->GetStatisticsDate(&date, u"People", &age)) << nError();
  ASSERT_TRUE(context_->GetStatisticsTime(&time, u"People", &age)) << nError();
  const std::time_t after = std::time(nullptr);
  const auto text = [](std::time_t at, const char* format) {
    // Eight digits of a date and the closing zero fit with room to spare.
    char out[16];
    std::strftime(out, sizeof out, format, std::gmtime(&at));
    return Utf8ToUtf16(out);
  };
  bool seen = false;
  // Date and time have to match the same second between the two readings. Checked apart, the date
  // of one day could pass with the time of the other around midnight.
  for (std::time_t at = before; at <= after; ++at)
    seen = seen || (date == text(at, "%Y%m%d") && time == text(at, "%H%M%S"));
  EXPECT_TRUE(seen) << Utf16ToUtf8(date) << " " << Utf16ToUtf8(time);
  EXPECT_FALSE(context_->GetStatisticsDate(&date, u"People", &nobody));
  EXPECT_EQ(date, u"");
  EXPECT_EQ(nError(), int32_t(kNotAKeyItem));
}

}  // namespace

namespace {

TEST_F(ContextFilters, PlacesInThousandthsOfTheFile) {
  struct SRow {
    int32_t place;
    const char* name;
  };
  // Six entries on Age: 3, 6, 6, 7, 8, 11.
  const SRow rows[] = {{1, "Mor"}, {1000, "Bartholome"}, {500, "Moreau"}, {999, "Bartholome"}};
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.place);
    ASSERT_TRUE(context_->SetPositionFraction(u"People", u"Age", row.place, 1041)) << nError();
    EXPECT_EQ(Name(), row.name);
    int32_t place = -1;
    ASSERT_TRUE(context_->GetPositionFraction(&place, u"People", u"Age", 1041));
    // The place read back need not be the one set, as 1000 places share six entries; it has to
    // stay within 1 and 1000.
    EXPECT_GE(place, 1);
    EXPECT_LE(place, 1000);
  }
  ASSERT_TRUE(context_->SetPositionFraction(u"People", u"Age", 1000, 1041));
  int32_t place = -1;
  ASSERT_TRUE(context_->GetPositionFraction(&place, u"People", u"Age", 1041));
  EXPECT_EQ(place, 1000) << "the last entry";
  // By record numbers on an item that is no key: record 3 of 6 is at 500.
  ASSERT_EQ(nCall(kOpReadRecord, Word(u"People"), 3, 0, 0), 1u);
  // Town is an item but no key, so the place is counted by records: 3 * 1000 / 6 is 500.
  ASSERT_TRUE(context_->GetPositionFraction(&place, u"People", u"Town", 1042));
  EXPECT_EQ(place, 500);
  ASSERT_TRUE(context_->SetPositionFraction(u"People", u"Town", 1000, 1042));
  EXPECT_EQ(Name(), "Bartholome");
  // 100 * 6 / 1000 is 0.6, which still belongs to record 1, Morgan.
  ASSERT_TRUE(context_->SetPositionFraction(u"People", u"Town", 100, 1042)) << "inside the first record's share";
  EXPECT_EQ(Name(), "Morgan");
  EXPECT_EQ(nError(), 0);
  // A name that is no item is refused, not taken for the record order.
  EXPECT_FALSE(context_->GetPositionFraction(&place, u"People", u"Nobody", 1042));
  // The out value is set to -1 on failure, while 500 from the earlier call would look valid.
  EXPECT_EQ(place, -1);
  EXPECT_EQ(nError(), 70202);
  EXPECT_FALSE(context_->SetPositionFraction(u"People", u"Nobody", 1000, 1042));
  EXPECT_EQ(nError(), 70202);
  EXPECT_EQ(Name(), "Morgan") << "the record stays";

  struct SRefused {
    int32_t place;
    uint32_t scale;
    int32_t error;
  };
  // A place outside 1 to 1000 and a scale outside the accepted ones have different errors. The
  // scales 1039 and 1043 lie just beyond 1040 to 1042, each of which this test uses with success.
  const SRefused refused[] = {{0, 1041, 70500}, {1001, 1041, 70500}, {500, 1039, 70501}, {500, 1043, 70501}};
  for (const SRefused& row : refused) {
    SCOPED_TRACE(std::to_string(row.place) + " " + std::to_string(row.scale));
    EXPECT_FALSE(context_->SetPositionFraction(u"People", u"Age", row.place, row.scale));
    EXPECT_EQ(nError(), row.error);
  }
  EXPECT_FALSE(context_->GetPositionFraction(&place, u"People", u"Age", 1043));
  EXPECT_EQ(place, -1);
  EXPECT_TRUE(context_->GetPositionFraction(&place, u"People", u"Age", 1040));
}

}  // namespace

namespace {

// The filter of a loop's walk takes the place of the file's: a condition
// alone, bounds of a key with an open end and a condition, or nothing.
TEST_F(ContextFilters, WalkFiltersReplaceTheFilesFilter) {
  // The rows hold pointers to these two values, so they have to outlive the table.
  const CTypedValue seven = Age(7), six = Age(6);
  struct SRow {
    const char* what;
    const char16_t* item;
    const CTypedValue* lower;
    const CTypedValue* upper;
    const char16_t* condition;
    const char16_t* key;
    const char* walked;
  };
  // The condition decides the key when no bound is given, even if an item is named: "Name" without
  // bounds and "Age = 6" walks on Age. A row with nothing at all succeeds, answers an empty key
  // and gives record order.
  const SRow rows[] = {
      {"a condition alone walks the key it compares", u"", nullptr, nullptr, u"Age >= 7", u"Age",
       "Alvarez Nakamura Bartholome"},
      {"from a value with a condition", u"Age", &seven, nullptr, u"Name <> 'Nakamura'", u"Age",
       "Alvarez Bartholome"},
      {"up to a value", u"Age", nullptr, &six, u"", u"Age", "Mor Morgan Moreau"},
      {"an item without bounds is the condition's walk", u"Name", nullptr, nullptr, u"Age = 6", u"Age",
       "Morgan Moreau"},
      {"nothing", u"", nullptr, nullptr, u"", u"", "Morgan Alvarez Moreau Nakamura Mor Bartholome"},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.what);
    // This filter keeps Mor alone, so any of it left in force would show at once in the walk
    // below.
    ASSERT_TRUE(bFilter(u"Age", Age(3), nullptr)) << "the program's filter before";
    // Overwritten in each row, also in the last one, where the answer is an empty text.
    std::u16string key = u"stale";
    ASSERT_TRUE(context_->SetWalkFilter(&key, u"People", row.item, row.lower, row.upper, row.condition)) << nError();
    EXPECT_EQ(key, row.key);
    EXPECT_EQ(Walk(true, key.c_str()), row.walked);
    ASSERT_TRUE(context_->RemoveFilter(u"People"));
    // The removal ends the walk's filter and does not bring back the program's earlier one: all
    // six names return, not Mor alone.
    EXPECT_EQ(Walk(), "Morgan Alvarez Moreau Nakamura Mor Bartholome") << "removed";
  }
}

// A refused walk filter leaves the file's filter as it was.
TEST_F(ContextFilters, ARefusedWalkFilterKeepsTheFilesFilter) {
  const CTypedValue lower = Age(6), upper = Age(8);
  const CTypedValue three = Age(3);
  struct SRow {
    const char* what;
    const char16_t* item;
    const char16_t* condition;
    uint32_t error;
  };
  const SRow rows[] = {
      {"a condition one field short", u"", u"Age >", kConditionSyntax},
      {"an item the file lacks", u"Nobody", u"Age > 3", kNotAKeyItem},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.what);
    // Set anew for each row, so that each refusal is tested against a filter in force.
    ASSERT_TRUE(bFilter(u"Age", lower, &upper));
    std::u16string key;
    // The bound of 3 would let Mor in. The walk below still begins with Morgan, so nothing of the
    // refused filter was taken over, though the call had cleared the key name.
    EXPECT_FALSE(context_->SetWalkFilter(&key, u"People", row.item, &three, nullptr, row.condition));
    EXPECT_EQ(uint32_t(nError()), row.error);
    EXPECT_EQ(key, u"");
    EXPECT_EQ(Walk(), "Morgan Moreau Alvarez Nakamura");
  }
}

}  // namespace

namespace {

// What a program asks about a file's filter and keys without a call of
// its own: each failure answers false.
TEST_F(ContextFilters, TheFiltersTextKeyAndMarkAreAskedQuietly) {
  // Copies the text and gives it back to the context, as the caller owns what these calls return.
  // The pointer is passed by value, so the caller's own still holds the old address afterwards and
  // has to be set by the next call before it is used again.
  const auto text = [&](char16_t* heap) {
    const std::u16string copy = heap ? heap : u"<none>";
    CDatabaseContext::FreeString(&heap);
    return copy;
  };
  bool set = true;
  ASSERT_TRUE(context_->bTestFilterSet(u"People", &set, true));
  EXPECT_FALSE(set) << "no filter yet";
  char16_t* heap = nullptr;
  ASSERT_TRUE(context_->pszGetFilterText(u"People", &heap));
  EXPECT_EQ(text(heap), u"<none>");
  // No one is between 20 and 40, so the filter keeps no record. What is asked here is its text,
  // its key and its mark, for which the content does not matter.
  const CTypedValue lower = Age(20), upper = Age(40);
  ASSERT_TRUE(bFilter(u"Age", lower, &upper, u"Name>\"A\"")) << nError();
  ASSERT_TRUE(context_->pszGetFilterText(u"People", &heap));
  EXPECT_EQ(text(heap), u"Name>\"A\"");
  EXPECT_EQ(text(context_->pszGetFilterKeyItem(u"People")), u"Age");
  constexpr uint32_t kFilterKeyName = 311;
  EXPECT_EQ(nCall(kFilterKeyName, Word(u"People"), Word(&heap)), 1u);
  EXPECT_EQ(text(heap), u"Age") << "through the table, freed with position 10";
  ASSERT_EQ(nCall(kOpDeactivateFilter, Word(u"People"), Word(u"Age")), 1u);
  // The call succeeds and has to write a null pointer: heap still holds the address freed two
  // checks before, which would otherwise be freed again.
  EXPECT_EQ(nCall(kFilterKeyName, Word(u"People"), Word(&heap)), 1u);
  EXPECT_EQ(text(heap), u"<none>") << "set aside";
  ASSERT_EQ(nCall(kOpActivateFilter, Word(u"People"), Word(u"Age")), 1u);
  // Here the unknown file makes the call fail, where a filter set aside made it succeed with no
  // name; both give a null pointer.
  EXPECT_EQ(nCall(kFilterKeyName, Word(u"Nobody"), Word(&heap)), 0u);
  EXPECT_EQ(text(heap), u"<none>");
  // The last argument clears the mark while it is read, so the same question answers true and then
  // false. Switching the filter off and on in between has not cleared it.
  for (bool expected : {true, false}) {
    ASSERT_TRUE(context_->bTestFilterSet(u"People", &set, true));
    EXPECT_EQ(set, expected) << "the mark is answered once when cleared";
  }
  EXPECT_FALSE(context_->bTestFilterSet(u"Nobody", &set, false));
  EXPECT_EQ(text(context_->pszGetFilterKeyItem(u"Nobody")), u"<none>");

  bool composite = true;
  ASSERT_TRUE(context_->bIsCompositeKeyItem(u"People", u"Age", &composite));
  EXPECT_FALSE(composite);
  // An unknown item is told by the false return, a key of one item by the out value, so the two
  // answers have to be looked at separately.
  EXPECT_FALSE(context_->bIsCompositeKeyItem(u"People", u"Nothing", &composite));
  EXPECT_EQ(text(context_->pszGetCurrentSourceName()), u"People");
  EXPECT_EQ(context_->currentSource(), context_->Core().pFindOpenDataSource(u"People"));

  // Sets the mark once more, and the question after the closing does not clear it; the false it
  // gets can then come from the closing alone.
  ASSERT_TRUE(bFilter(u"Age", lower, &upper, u""));
  ASSERT_EQ(nCall(kOpCloseFiles, Word(u"People")), 1u);
  ASSERT_TRUE(context_->bTestFilterSet(u"People", &set, false));
  EXPECT_FALSE(set) << "a file opened again starts without the mark of the one closed";
}

}  // namespace
