// A full-text index through the context's operation table, as the
// language's searches and moves reach it: the analysis describes the index,
// the records written through the context keep it up to date, and a search
// on the index's name reads the best match, the next moves the others.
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

class ContextFullText : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    platform::SetDeviceRoot(program.parent_path().string());
    std::string pattern = (program / "kp-fulltext-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    const std::string name = std::filesystem::path(folder_).filename().string();
    const std::u16string device = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + Utf8ToUtf16(name) + u"\\";
    physical_ = Utf8ToUtf16(name) + u"\\notes";
    fixture::AnalysisFile notes;
    notes.name = u"Notes";
    notes.physicalName = physical_.c_str();
    fixture::AnalysisItem text;
    text.name = u"Text";
    text.type = 2;
    text.size = 60;
    notes.items = {text};
    fixture::AnalysisFullTextIndex words;
    words.name = u"Words";
    words.identifier = 1;
    words.items = {0};
    words.options = {{0, 0, {}}};  // case ignored
    fixture::AnalysisSpec spec;
    spec.name = u"Desk";
    spec.files = {notes};
    spec.fullTextIndexes = {words};
    const fixture::Bytes bytes = fixture::WriteAnalysis(spec);
    std::ofstream(folder_ + "/desk.wdd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    context_ = manager_.pCreateContext();
    ASSERT_EQ(nCall(kOpOpenAnalysis, Word((device + u"desk.wdd").c_str()), Word(u"")), 1u);
    ASSERT_EQ(nCall(kOpCreateFile, Word(u"Notes"), Word(u"")), 1u) << context_->LastError().nCode;
    for (const char* note : {"call the bank", "bank holiday on monday", "buy bread", "the bank the bank"}) {
      SetText(note);
      ASSERT_EQ(nCall(kOpAddRecord, Word(u"Notes"), 0x80), 1u);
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
  void SetText(const char* text) {
    CTypedValue value;
    value.SetAnsiText(text);
    ASSERT_EQ(nCall(kOpSetItemValue, Word(u"Notes"), 1, uint32_t(-1), Word(u""), Word(&value)), 1u);
  }
  std::string Text() {
    CTypedValue value;
    if (!nCall(kOpGetItemValue, Word(&value), Word(u"Notes"), 1, uint32_t(-1), Word(u""))) return "?";
    const char* text = nullptr;
    value.nGetTextA(&text);
    return text ? text : "";
  }
  // The notes the query finds, best first, as a search and the next moves
  // read them.
  std::vector<std::string> Found(const char* query) {
    CTypedValue value;
    value.SetAnsiText(query);
    std::vector<std::string> found;
    if (!nCall(kOpReadSearchFirstOpt, Word(u"Notes"), Word(u"Words"), Word(&value), 0x80)) return found;
    do found.push_back(Text());
    while (nCall(kOpReadNext, Word(u"Notes"), Word(u"Words"), 0x80) && found.size() < 10);
    return found;
  }
  int32_t nError() { return context_->nStatus() == kErrorLevelNone ? 0 : context_->LastError().nCode; }

  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
  std::string folder_;
  std::u16string physical_;
};

TEST_F(ContextFullText, SearchesFollowTheWritesAndRankTheMatches) {
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/notes.ftx"));
  EXPECT_EQ(Found("BANK"), (std::vector<std::string>{"the bank the bank", "call the bank", "bank holiday on monday"}));
  EXPECT_EQ(Found("bread"), std::vector<std::string>{"buy bread"});
  EXPECT_EQ(Found("cheese"), std::vector<std::string>{});
  EXPECT_EQ(nError(), 0);

  // Note 3 rewritten, note 1 deleted: the index follows.
  ASSERT_EQ(nCall(kOpReadRecord, Word(u"Notes"), 3, 0, 0), 1u);
  SetText("bread from the bank");
  ASSERT_EQ(nCall(kOpModifyRecord, Word(u"Notes"), 3, 0, 0x80), 1u) << nError();
  ASSERT_EQ(nCall(kOpDeleteRecord, Word(u"Notes"), 1), 1u) << nError();
  EXPECT_EQ(Found("buy"), std::vector<std::string>{});
  EXPECT_EQ(Found("bank").size(), 3u);
  EXPECT_EQ(Found("+bread +bank"), std::vector<std::string>{"bread from the bank"});

  // The files closed and opened again by the next call: the words are on disk.
  ASSERT_EQ(nCall(kOpCloseFiles, Word(u"*")), 1u);
  EXPECT_EQ(Found("holiday"), std::vector<std::string>{"bank holiday on monday"});
}

TEST_F(ContextFullText, AKeyThatIsNeitherAnItemNorAnIndexIsStillRefused) {
  CTypedValue value;
  value.SetAnsiText("bank");
  EXPECT_EQ(nCall(kOpReadSearchFirstOpt, Word(u"Notes"), Word(u"Sentences"), Word(&value), 0x80), 0u);
  EXPECT_NE(nError(), 0);
}

// A full-text file lost while the data file was closed is rebuilt by the
// call that misses it; with the automatic reindex off the call fails.
TEST_F(ContextFullText, ALostFullTextFileIsRebuiltByTheCallThatMissesIt) {
  constexpr int32_t kFullTextFileMissing = 70314;
  for (int64_t limit : {int64_t(0), int64_t(100000)}) {
    ASSERT_EQ(nCall(kOpCloseFiles, Word(u"*")), 1u);
    std::filesystem::remove(folder_ + "/notes.ftx");
    context_->SetAutoReindexLimit(limit);
    const std::vector<std::string> found = Found("bread");
    if (limit == 0) {
      EXPECT_EQ(found, std::vector<std::string>{});
      EXPECT_EQ(nError(), kFullTextFileMissing);
      continue;
    }
    EXPECT_EQ(found, std::vector<std::string>{"buy bread"});
    EXPECT_EQ(nError(), 0);
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/notes.ftx"));
  }
}

}  // namespace
