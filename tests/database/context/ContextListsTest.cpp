// The lists of what an analysis describes, through the context's table:
// the option rules of each list, the current analysis or an analysis file
// read for the list alone, file groups, links, item lines, and the empty
// heap text a failed list hands back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/heapstrings/HeapString.h"
#include "common/text/Utf8.h"
#include "database/component/EngineManager.h"
#include "database/context/ContextOptions.h"
#include "database/context/DatabaseContext.h"
#include "platform/DevicePaths.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

// Checks the list calls of a context from the outside, mostly through nCallContext, which takes a
// numeric position and machine words. SetUp writes two analyses into a temporary folder and opens
// only book.wdd, so a name such as Note in an answer can only come from other.wdd. List hands over
// the address of a null text pointer, copies what comes back and frees it, leaving the call's
// answer in answer_ and its error for nError. Word converts a pointer without copying the text, so
// the text must outlive the call.
uintptr_t Word(const char16_t* text) { return reinterpret_cast<uintptr_t>(text); }

// Positions in the context's table, passed as the second argument of nCallContext. A wrong number
// reaches another call, whose arguments may mean something else.
constexpr uint32_t kAnalyses = 79, kFilesDefault = 225, kFullTextIndexes = 533, kFilesWithOptions = 549;
constexpr uint32_t kItemInfoByNumber = 75, kItemInfoByName = 76, kKeysOfAnalysis = 80, kKeys = 81,
                   kFilesOfAnalysis = 82, kFiles = 83, kLinks = 84, kItemsOfAnalysis = 86, kProviders = 221;
// The published numbers: an option refused (72302), an unknown item
// (71036), an analysis file that cannot be read (70105).
constexpr int32_t kErrOption = 70501;
constexpr int32_t kErrUnknownItem = 70202;
constexpr int32_t kErrUnreadableAnalysis = 70055;

// A keyWord of 0 makes an item that the key lists leave out, as City is below; the items given a
// non-zero word do appear there.
fixture::AnalysisItem Item(const char16_t* name, uint16_t keyWord = 0) {
  fixture::AnalysisItem item;
  item.name = name;
  item.keyWord = keyWord;
  return item;
}

class ContextLists : public ::testing::Test {
 protected:
  void SetUp() override {
    // The device root is the parent of the program's folder, so device paths start with that
    // folder's name. A program in /build/tests gives the root /build and the path
    // \tests\kp-lists-ab12cd\.
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    platform::SetDeviceRoot(program.parent_path().string());
    // mkdtemp replaces the six X in place, so it needs a writable string.
    std::string pattern = (program / "kp-lists-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    const std::string name = std::filesystem::path(folder_).filename().string();
    device_ = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + Utf8ToUtf16(name) + u"\\";
    fixture::AnalysisFile contact;
    contact.name = u"Contact";
    // Name, Age is not in alphabetical order, so a sorted key list can be told from one in the
    // order of the description.
    contact.items = {Item(u"Name", 0x2000 | 0x800), Item(u"City"), Item(u"Age", 0x4000 | 0x800)};
    fixture::AnalysisFile order;
    order.name = u"Order";
    order.items = {Item(u"Number", 0x4000 | 0x800), Item(u"Buyer")};
    fixture::AnalysisSpec book;
    book.name = u"Book";
    book.files = {contact, order};
    fixture::AnalysisLinkSpec link;
    link.name = u"Buys";
    link.sourceFile = u"Contact";
    link.sourceItem = u"Name";
    link.targetFile = u"Order";
    link.targetItem = u"Buyer";
    book.links = {link};
    fixture::AnalysisGroupSpec group;
    group.name = u"People";
    group.members = {u"Contact"};
    book.groups = {group};
    fixture::AnalysisFullTextIndex words;
    // Files count from zero in the order of book.files, so 0 is Contact; the index is later listed
    // under Contact and not under Order.
    words.file = 0;
    words.name = u"Words";
    words.items = {1};
    book.fullTextIndexes = {words};
    Write("book.wdd", book);
    fixture::AnalysisSpec other;
    other.name = u"Other";
    fixture::AnalysisFile note;
    note.name = u"Note";
    note.items = {Item(u"Text"), Item(u"Stamp", 0x2000 | 0x800)};
    other.files = {note};
    Write("other.wdd", other);
    context_ = manager_.pCreateContext();
    ASSERT_EQ(nCallContext(context_, kOpOpenAnalysis, Word((device_ + u"book.wdd").c_str()), Word(u"")), 1u);
  }
  void TearDown() override {
    // Released before the device root is cleared and the folder removed, so that paths still
    // resolve during the release. The pointer is null if SetUp stopped before creating the
    // context.
    if (context_) nCallContext(context_, kOpRelease, 0);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(folder_);
  }
  void Write(const char* file, const fixture::AnalysisSpec& spec) {
    const fixture::Bytes bytes = fixture::WriteAnalysis(spec);
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a call reads it.
    std::ofstream(folder_ + "/" + file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // LastError is read only when the status reports an error; otherwise the result is 0 whatever
  // code it holds.
  int32_t nError() { return context_->nStatus() == kErrorLevelNone ? 0 : context_->LastError().nCode; }
  // The list's text (the heap text freed); the empty heap text is null.
  std::u16string List(uint32_t position, uintptr_t a2 = 0, uintptr_t a3 = 0, uintptr_t a4 = 0, uintptr_t a5 = 0) {
    // Starting from null lets a call that sets nothing be read as an empty list.
    char16_t* text = nullptr;
    answer_ = nCallContext(context_, position, reinterpret_cast<uintptr_t>(&text), a2, a3, a4, a5);
    const std::u16string listed = text ? std::u16string(text) : u"";
    // The text is copied before this call frees it. The free runs for a null text too, and its
    // answer is not stored, so answer_ stays that of the list. Tests read nError after List, so
    // they also rely on the free keeping the list's error.
    nCallContext(context_, 10, reinterpret_cast<uintptr_t>(&text));
    return listed;
  }

  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
  std::string folder_;
  std::u16string device_;
  uintptr_t answer_ = 0;
};

// The rules are plain functions of the option word, so no context is needed. For keys, 0 becomes
// 0x0C and 0x01 becomes 0x8C, which is 0x0C with 0x80 added. 0x04 alone stays as it is, but 0x104
// becomes 0x0C.
TEST(ListOptionRules, RewriteTheChoicesAndRefuseForeignBits) {
  struct Row {
    uint32_t (*rule)(uint32_t);
    uint32_t options, expected;
  };
  const Row rows[] = {
      {KeyListOptions, 0, 0x0C},        {KeyListOptions, 0x01, 0x8C},   {KeyListOptions, 0x20, 0x0C},
      {KeyListOptions, 0x104, 0x0C},    {KeyListOptions, 0x04, 0x04},   {KeyListOptions, 0xE0CC, 0xE0CC},
      {ItemListOptions, 0, 0x16},       {ItemListOptions, 0x01, 0x96},  {ItemListOptions, 0x20, 0x1E},
      {ItemListOptions, 0x102, 0x16},   {ItemListOptions, 0x08, 0x08},  {ItemListOptions, 0x8E0DE, 0x8E0DE},
  };
  for (const Row& row : rows) EXPECT_EQ(row.rule(row.options), row.expected) << std::hex << row.options;
  EXPECT_THROW(KeyListOptions(0x10000), _CXErrorModule7);
  // 0x10 is refused for keys although the item rule accepts it: it is part of the 0x16 that rule
  // returns for 0.
  EXPECT_THROW(KeyListOptions(0x10), _CXErrorModule7);
  EXPECT_THROW(ItemListOptions(0x100000), _CXErrorModule7);
  EXPECT_EQ(FileListOptions(0x01, false), 0x80u);
  EXPECT_EQ(FileListOptions(0x100, false), 0u);
  // The second argument decides which of two bits is allowed: true takes 0x20000 and refuses
  // 0x40000, false does the reverse.
  EXPECT_EQ(FileListOptions(0x20000, true), 0x20000u);
  EXPECT_EQ(FileListOptions(0x40000, false), 0x40000u);
  EXPECT_THROW(FileListOptions(0x20000, false), _CXErrorModule7);
  EXPECT_THROW(FileListOptions(0x40000, true), _CXErrorModule7);
  EXPECT_THROW(FileListOptions(0x02, false), _CXErrorModule7);
}

TEST_F(ContextLists, FilesOfTheCurrentAnalysisOfAnAnalysisFileAndOfAGroup) {
  EXPECT_EQ(List(kFiles, 0), u"Contact\r\nOrder");
  EXPECT_EQ(answer_, 1u);
  EXPECT_EQ(List(kFiles, 0x40), u"Contact\r\nOrder");
  EXPECT_EQ(List(kFilesOfAnalysis, Word(u""), Word(u""), 0), u"Contact\r\nOrder");
  // The first text selects the source: empty for the current analysis, a group name for that
  // group's files, a path for an analysis file.
  EXPECT_EQ(List(kFilesOfAnalysis, Word(u"People"), Word(u""), 0), u"Contact");
  const std::u16string other = device_ + u"other.wdd";
  EXPECT_EQ(List(kFilesOfAnalysis, Word(other.c_str()), Word(u""), 0), u"Note");
  // The current analysis stays the current one.
  EXPECT_EQ(List(kFiles, 0), u"Contact\r\nOrder");
}

TEST_F(ContextLists, KeysAndItemsOfAFileOfEitherAnalysis) {
  EXPECT_EQ(List(kKeys, Word(u"Contact"), 0), u"Name\r\nAge");
  // 0x40 sorts by name: the same two keys come back as Age, Name instead of Name, Age.
  EXPECT_EQ(List(kKeys, Word(u"Contact"), 0x40), u"Age\r\nName");
  EXPECT_EQ(List(kOpListItems, Word(u"Contact"), 0x40), u"Age\r\nCity\r\nName");
  const std::u16string other = device_ + u"other.wdd";
  EXPECT_EQ(List(kKeysOfAnalysis, Word(u"Note"), Word(other.c_str()), Word(u""), 0), u"Stamp");
  EXPECT_EQ(List(kItemsOfAnalysis, Word(u"Note"), Word(other.c_str()), Word(u""), 0), u"Text\r\nStamp");
  EXPECT_EQ(List(kItemsOfAnalysis, Word(u"Order"), Word(u""), Word(u""), 0), u"Number\r\nBuyer");
  ASSERT_EQ(nCallContext(context_, kOpSetAlias, Word(u"Order"), Word(u"Purchase")), 1u) << nError();
  EXPECT_EQ(List(kOpListItems, Word(u"Purchase"), 0), u"Number\r\nBuyer") << "an alias lists its file's items";
  // Buys goes from Contact to Order, so this finds the link from its target end.
  EXPECT_EQ(List(kLinks, Word(u"Order"), Word(u""), Word(u""), 0), u"Buys");
  EXPECT_EQ(List(kLinks, Word(u"Note"), Word(other.c_str()), Word(u""), 0), u"");
  EXPECT_EQ(List(kProviders), u"");
  // An empty list is a success with answer 1; only the answer tells it from a failed list, which
  // gives the same empty text with 0.
  EXPECT_EQ(answer_, 1u);
  EXPECT_EQ(List(88, Word(u"*")), u"") << "no trigger declared";
  EXPECT_EQ(answer_, 1u);
}

TEST_F(ContextLists, ItemLinesByNameAndNumber) {
  const std::u16string line = List(kItemInfoByName, Word(u"Contact"), Word(u"City"));
  EXPECT_EQ(line.substr(0, 5), u"City\t");
  // Item numbers start at 1 in the order of the description (Name, City, Age), so 2 must give the
  // very line found by the name City.
  EXPECT_EQ(List(kItemInfoByNumber, Word(u"Contact"), 2), line);
  struct Row {
    uint32_t position;
    uintptr_t item;
  };
  // With three items, 0 and 4 are the numbers just outside the range. The item field holds a
  // number or a text address, depending on the position.
  const Row unknown[] = {{kItemInfoByNumber, 0}, {kItemInfoByNumber, 4}, {kItemInfoByName, Word(u"Phone")}};
  for (const Row& row : unknown) {
    EXPECT_EQ(List(row.position, Word(u"Contact"), row.item), u"");
    EXPECT_EQ(answer_, 0u);
    EXPECT_EQ(nError(), kErrUnknownItem);
  }
}

TEST_F(ContextLists, AFailedListHandsBackAnEmptyText) {
  struct Row {
    uint32_t position;
    uintptr_t a2, a3, a4, a5;
    int32_t error;
  };
  // Kept in a variable because the rows store only the address of its text, which must stay valid
  // through the loop.
  const std::u16string missing = device_ + u"missing.wdd";
  const Row rows[] = {
      {kFiles, 0x02, 0, 0, 0, kErrOption},
      {kKeys, Word(u"Contact"), 0x10, 0, 0, kErrOption},
      {kOpListItems, Word(u"Contact"), 0x100000, 0, 0, kErrOption},
      {kLinks, Word(u"Contact"), Word(u""), Word(u""), 0x40, kErrOption},
      {kFilesOfAnalysis, Word(missing.c_str()), Word(u""), 0, 0, kErrUnreadableAnalysis},
      {kKeysOfAnalysis, Word(u"Contact"), Word(missing.c_str()), Word(u""), 0, kErrUnreadableAnalysis},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(List(row.position, row.a2, row.a3, row.a4, row.a5), u"") << row.position;
    EXPECT_EQ(answer_, 0u) << row.position;
    EXPECT_EQ(nError(), row.error) << row.position;
  }
}

TEST_F(ContextLists, TheAnalysisFilesOfAFolderThatTheEngineOpens) {
  fixture::AnalysisSpec old;
  // The file carries the right extension and is written like the others, but with this version it
  // stays out of the list, as do the file with another extension and the .wdd without a header.
  old.version = 1282;
  Write("old.wdd", old);
  std::ofstream(folder_ + "/notes.fic") << "not an analysis";
  std::ofstream(folder_ + "/broken.wdd") << "no header";
  // An empty separator text gives the default line break; the next list passes its own semicolon.
  EXPECT_EQ(List(kAnalyses, Word(device_.c_str()), Word(u"")), u"book.wdd\r\nother.wdd");
  EXPECT_EQ(answer_, 1u);
  const std::u16string unslashed = device_.substr(0, device_.size() - 1);
  EXPECT_EQ(List(kAnalyses, Word(unslashed.c_str()), Word(u";")), u"book.wdd;other.wdd");
  // A folder that does not exist counts as one without analyses: empty text, answer 1.
  EXPECT_EQ(List(kAnalyses, Word((device_ + u"missing").c_str()), 0), u"");
  EXPECT_EQ(answer_, 1u);
}

TEST_F(ContextLists, FilesWithTheCallersSeparatorsAndFullTextIndexes) {
  EXPECT_EQ(List(kFilesWithOptions, 0x40, Word(u";"), Word(u"|")), u"Contact;Order");
  // Each file gives three columns, each followed by the column separator, hence the trailing bar
  // before the semicolon.
  EXPECT_EQ(List(kFilesWithOptions, 0x180, Word(u";"), Word(u"|")), u"Contact|Contact|Contact|;Order|Order|Order|")
      << "0x100 is dropped, 0x80 gives the detail lines (no physical name described)";
  EXPECT_EQ(List(kFilesDefault, 0x80), u"Contact\tContact\tContact\t\r\nOrder\tOrder\tOrder\t");
  // 0x01 is an error for this list, whereas FileListOptions rewrites it to 0x80.
  EXPECT_EQ(List(kFilesWithOptions, 0x01, Word(u";"), Word(u"|")), u"");
  EXPECT_EQ(answer_, 0u);
  EXPECT_EQ(nError(), kErrOption);
  EXPECT_EQ(List(kFullTextIndexes, Word(u"Contact"), Word(u""), Word(u""), 0x140), u"Words");
  EXPECT_EQ(List(kFullTextIndexes, Word(u"Order"), Word(u""), Word(u""), 0), u"");
  EXPECT_EQ(answer_, 1u);
  EXPECT_EQ(List(kFullTextIndexes, Word(u"Contact"), Word(u""), Word(u""), 0x01), u"");
  EXPECT_EQ(nError(), kErrOption);
}

TEST_F(ContextLists, TheErrorModesBitOneSkipsTheChecksOfTheFilesOfAnAnalysisAndOfTheLinks) {
  context_->SetErrorMode(2);
  // 0x02 is refused under the usual mode; here the list comes out as if the bit were absent.
  EXPECT_EQ(List(kFilesOfAnalysis, Word(u""), Word(u""), 0x02), u"Contact\r\nOrder");
  EXPECT_EQ(List(kLinks, Word(u"Order"), Word(u""), Word(u""), 0x40), u"Buys");
  EXPECT_EQ(List(kFiles, 0x02), u"") << "the files of the current analysis are always checked";
  EXPECT_EQ(nError(), kErrOption);
}

}  // namespace

// The caller owns the index: a found link moves it from 0 to 1, and the next call with it answers
// 0. ORDER also finds the link, so case does not matter in file names.
TEST_F(ContextLists, TheLinksOfAFileOneByOneFromARunningIndex) {
  constexpr uint32_t kNextLinkOfFile = 490;
  struct Row {
    const char16_t* file;
    bool linked;
  };
  for (const Row& row : {Row{u"Contact", true}, Row{u"ORDER", true}, Row{u"Note", false}}) {
    uint32_t index = 0;
    const auto* link = reinterpret_cast<const CAnalysisLink*>(
        nCallContext(context_, kNextLinkOfFile, reinterpret_cast<uintptr_t>(&index), Word(row.file)));
    if (row.linked) {
      ASSERT_NE(link, nullptr) << nError();
      EXPECT_EQ(link->name, u"Buys");
      EXPECT_EQ(link->targetItem, u"Buyer");
      EXPECT_EQ(index, 1u);
    } else {
      EXPECT_EQ(link, nullptr);
    }
    EXPECT_EQ(nCallContext(context_, kNextLinkOfFile, reinterpret_cast<uintptr_t>(&index), Word(row.file)), 0u)
        << "past the last link";
  }
  uint32_t first = 0, again = 0;
  // Two separate indexes, both starting at 0, reach the link from its source and its target; equal
  // answers mean the same record address.
  EXPECT_EQ(nCallContext(context_, kNextLinkOfFile, reinterpret_cast<uintptr_t>(&first), Word(u"Contact")),
            nCallContext(context_, kNextLinkOfFile, reinterpret_cast<uintptr_t>(&again), Word(u"Order")))
      << "one record per link, kept by the core";
  EXPECT_EQ(nCallContext(context_, kNextLinkOfFile, 0, Word(u"Contact")), 0u) << "no running index";

  CDatabaseContext* bare = manager_.pCreateContext();
  uint32_t index = 0;
  EXPECT_EQ(nCallContext(bare, kNextLinkOfFile, reinterpret_cast<uintptr_t>(&index), Word(u"Contact")), 0u)
      << "no analysis";
  // TearDown releases only context_, so this second context has to be released here.
  nCallContext(bare, kOpRelease, 0);
}
