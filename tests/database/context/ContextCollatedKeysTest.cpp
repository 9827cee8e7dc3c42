// A data file keyed by a Unicode text compared by collation, through the
// context's operation table: records go in, are found by their key and come
// back in the collation's order, not in the order of their UTF-16 units,
// also after a reindex; a unique collated key still refuses a repeat.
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
#include "platform/DevicePaths.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

uintptr_t Word(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

constexpr uint32_t kExact = 0x80000, kReindex = 117;
constexpr uint16_t kKeyWithRepeats = 0x2000, kUniqueKey = 0x4000;

using Words = std::vector<std::u16string>;

class ContextCollatedKeys : public ::testing::Test {
 protected:
  void TearDown() override {
    if (context_) nCall(kOpRelease, 0);
    platform::SetDeviceRoot("");
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  // A file Words whose item Word (12 characters) is a collated key, and
  // Note a text of the same size that is no key.
  void Create(uint16_t keyWord) {
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    platform::SetDeviceRoot(program.parent_path().string());
    std::string pattern = (program / "kp-collated-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    const std::string name = std::filesystem::path(folder_).filename().string();
    const std::u16string device = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + Utf8ToUtf16(name) + u"\\";
    physical_ = Utf8ToUtf16(name) + u"\\words";
    fixture::AnalysisFile words;
    words.name = u"Words";
    words.physicalName = physical_.c_str();
    fixture::AnalysisItem word;
    word.name = u"Word";
    word.type = 39;
    word.size = 12;
    word.keyWord = keyWord;
    fixture::AnalysisItem note = word;  // the same text, no key
    note.name = u"Note";
    note.keyWord = 0;
    words.items = {word, note};
    fixture::AnalysisSpec spec;
    spec.name = u"Lexicon";
    spec.files = {words};
    const fixture::Bytes bytes = fixture::WriteAnalysis(spec);
    std::ofstream(folder_ + "/lexicon.wdd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    context_ = manager_.pCreateContext();
    ASSERT_EQ(nCall(kOpOpenAnalysis, Word((device + u"lexicon.wdd").c_str()), Word(u"")), 1u);
    ASSERT_EQ(nCall(kOpCreateFile, Word(u"Words"), Word(u"")), 1u) << nError();
  }
  uintptr_t nCall(uint32_t position, uintptr_t a1 = 0, uintptr_t a2 = 0, uintptr_t a3 = 0, uintptr_t a4 = 0,
                  uintptr_t a5 = 0) {
    return nCallContext(context_, position, a1, a2, a3, a4, a5);
  }
  int32_t nError() { return context_->nStatus() == kErrorLevelNone ? 0 : context_->LastError().nCode; }
  uintptr_t nAdd(const char16_t* text) {
    CTypedValue value;
    value.SetUnicodeString(text);
    if (nCall(kOpSetItemValue, Word(u"Words"), 1, uint32_t(-1), Word(u""), Word(&value)) != 1) return 0;
    return nCall(kOpAddRecord, Word(u"Words"), 0x80);
  }
  std::u16string Current() {
    CTypedValue value;
    if (!nCall(kOpGetItemValue, Word(&value), Word(u"Words"), 1, uint32_t(-1), Word(u""))) return u"?";
    const char16_t* text = nullptr;
    value.nGetTextW(&text);
    return text ? text : u"";
  }
  bool bOut() {
    uint32_t out = 1;
    nCall(kOpIsOut, Word(&out), Word(u"Words"));
    return out != 0;
  }
  Words KeyOrder(bool fromLast) {
    Words words;
    const uint32_t first = fromLast ? kOpReadLast : kOpReadFirst, next = fromLast ? kOpReadPrevious : kOpReadNext;
    for (bool read = nCall(first, Word(u"Words"), Word(u"Word"), 0x80) && !bOut(); read;
         read = nCall(next, Word(u"Words"), Word(u"Word"), 0x80) && !bOut())
      words.push_back(Current());
    return words;
  }
  uintptr_t nFind(const char16_t* text, uint32_t options = kExact) {
    CTypedValue value;
    value.SetUnicodeString(text);
    return nCall(kOpReadSearchFirstOpt, Word(u"Words"), Word(u"Word"), Word(&value), options);
  }

  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
  std::string folder_;
  std::u16string physical_;
};

// In the order of their UTF-16 units: Eve, Zoo, abc, ecole, zèbre, École.
const Words kAdded{u"zèbre", u"Zoo", u"abc", u"École", u"ecole", u"Eve"};
const Words kCollated{u"abc", u"ecole", u"École", u"Eve", u"zèbre", u"Zoo"};

TEST_F(ContextCollatedKeys, RecordsGoInAndComeBackInTheCollationsOrder) {
  Create(kKeyWithRepeats);
  for (const std::u16string& word : kAdded) ASSERT_EQ(nAdd(word.c_str()), 1u) << nError();
  EXPECT_EQ(KeyOrder(false), kCollated);
  EXPECT_EQ(KeyOrder(true), Words(kCollated.rbegin(), kCollated.rend()));
  ASSERT_EQ(nAdd(u"Eve"), 1u) << "a repeat of a key that allows them";
  EXPECT_EQ(KeyOrder(false).size(), kCollated.size() + 1);
}

TEST_F(ContextCollatedKeys, ARecordIsFoundByItsWholeKeyOrByItsFirstCharacters) {
  Create(kKeyWithRepeats);
  for (const std::u16string& word : kAdded) ASSERT_EQ(nAdd(word.c_str()), 1u) << nError();
  constexpr uint32_t kGeneric = 0x80;
  const struct {
    const char16_t* value;
    uint32_t options;
    uintptr_t found;
    const char16_t* record;
  } rows[] = {
      {u"École", kExact, 1, u"École"}, {u"ecole", kExact, 1, u"ecole"}, {u"Zoo", kExact, 1, u"Zoo"},
      {u"abc", kExact, 1, u"abc"},     {u"Ecole", kExact, 0, nullptr},  {u"zoo", kExact, 0, nullptr},
      {u"ec", kGeneric, 1, u"ecole"},  {u"zè", kGeneric, 1, u"zèbre"},  {u"Zo", kGeneric, 1, u"Zoo"},
      {u"Ev", kGeneric, 1, u"Eve"},    {u"Ex", kGeneric, 0, u"zèbre"},
      // The whole texts order the entries: Éc comes before ecole, where the
      // search stops, though École begins with it.
      {u"Éc", kGeneric, 0, u"ecole"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(nFind(row.value, row.options), row.found) << Utf16ToUtf8(row.value);
    if (row.record) EXPECT_EQ(Current(), row.record) << Utf16ToUtf8(row.value);
  }
}

// The move after a search goes on while the entries begin with the value.
TEST_F(ContextCollatedKeys, TheMoveAfterASearchStopsAtAnEntryThatDoesNotBeginWithTheValue) {
  Create(kKeyWithRepeats);
  for (const std::u16string& word : kAdded) ASSERT_EQ(nAdd(word.c_str()), 1u) << nError();
  const auto move = [&](uint32_t position) { return nCall(position, Word(u"Words"), Word(u"Word"), 0x80); };
  ASSERT_EQ(nFind(u"zè", 0x80), 1u);
  EXPECT_EQ(Current(), u"zèbre");
  EXPECT_EQ(move(kOpReadNext), 0u) << "Zoo does not begin with zè";
  EXPECT_EQ(Current(), u"Zoo");
  ASSERT_EQ(nFind(u"ec", 0x80), 1u);
  EXPECT_EQ(Current(), u"ecole");
  EXPECT_EQ(move(kOpReadNext), 0u) << "École does not begin with ec";
  EXPECT_EQ(Current(), u"École");
}

// Bounds keep the entries whose texts lie between them, the bound's own
// first characters included; a search under them stays inside.
TEST_F(ContextCollatedKeys, BoundsKeepTheEntriesBetweenThemInTheCollationsOrder) {
  Create(kKeyWithRepeats);
  for (const std::u16string& word : kAdded) ASSERT_EQ(nAdd(word.c_str()), 1u) << nError();
  CTypedValue lower, upper;
  lower.SetUnicodeString(u"e");
  upper.SetUnicodeString(u"z");
  std::u16string key;
  ASSERT_TRUE(context_->SetFilterByValues(&key, u"Words", u"Word", &lower, &upper, u"")) << nError();
  EXPECT_EQ(KeyOrder(false), (Words{u"ecole", u"École", u"Eve", u"zèbre"}));
  EXPECT_EQ(nFind(u"Ev", 0x80), 1u);
  EXPECT_EQ(Current(), u"Eve");
  EXPECT_EQ(nFind(u"ab", 0x80), 0u) << "before the lower bound";
}

// Two values of a Unicode text compare in the collation's order, whether
// the item is a key or not.
TEST_F(ContextCollatedKeys, ValuesOfAUnicodeTextCompareByTheCollation) {
  Create(kKeyWithRepeats);
  const struct {
    const char16_t *a, *b;
    int32_t order;
  } rows[] = {{u"ecole", u"École", -1}, {u"Zoo", u"abc", 1}, {u"Eve", u"Eve", 0}, {u"", u"a", -1}};
  for (const char16_t* item : {u"Word", u"Note"}) {
    for (const auto& row : rows) {
      CTypedValue a, b;
      a.SetUnicodeString(row.a);
      b.SetUnicodeString(row.b);
      int32_t order = 9;
      ASSERT_TRUE(context_->CompareItemValue(&order, u"Words", item, a, b)) << nError();
      EXPECT_EQ(order, row.order) << Utf16ToUtf8(item) << " " << Utf16ToUtf8(row.a) << " " << Utf16ToUtf8(row.b);
    }
  }
}

TEST_F(ContextCollatedKeys, AReindexBuildsTheCollationsOrder) {
  Create(kKeyWithRepeats);
  for (const std::u16string& word : kAdded) ASSERT_EQ(nAdd(word.c_str()), 1u) << nError();
  ASSERT_EQ(nCall(kReindex, Word(u"Words"), Word(u""), Word(u""), 0, 0), 1u) << nError();
  EXPECT_EQ(KeyOrder(false), kCollated);
  ASSERT_EQ(nAdd(u"dé"), 1u) << nError();
  EXPECT_EQ(KeyOrder(false), (Words{u"abc", u"dé", u"ecole", u"École", u"Eve", u"zèbre", u"Zoo"}));
}

TEST_F(ContextCollatedKeys, AUniqueCollatedKeyRefusesARepeatOnly) {
  Create(kUniqueKey);
  ASSERT_EQ(nAdd(u"École"), 1u) << nError();
  EXPECT_EQ(nAdd(u"ecole"), 1u) << "differs by its accent and case";
  EXPECT_EQ(KeyOrder(false), (Words{u"ecole", u"École"}));
  EXPECT_EQ(nAdd(u"École"), 0u);
  uint32_t duplicate = 0;
  ASSERT_TRUE(context_->bIsDuplicateError(&duplicate));
  EXPECT_EQ(duplicate, 1u) << "refused as a repeat of the unique key";
}

}  // namespace
