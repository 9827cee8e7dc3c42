// The integrity rules of links switched through the context's table: the
// rule kinds each flag asks for, the previous states handed back, the
// rules of every link kept in the default settings, a link's own rules
// from either side, and the names refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/text/Utf8.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "platform/DevicePaths.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

// Switches link integrity rules on and off through the context's operation table and checks what
// each call answers. SetUp writes an analysis of local and server files with four links into a new
// folder and opens it; no data file is created, as the rules live in the context. The tests go
// through nSwitch, which returns the state before the call, so the answer to one call often proves
// what an earlier one left behind. The order of calls within a test therefore matters.
uintptr_t Word(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

constexpr uint32_t kIntegrityChecks = 65;
// The published numbers: a value refused (72302), an unknown link
// (71219), a name that is no known file (72123).
constexpr int32_t kErrRefused = 70501, kErrUnknownLink = 70500, kErrNotKnownName = 70018;
// A link between a server's file and a local one (70912) or between two
// servers (70911); the rules of a server's own link (73269).
constexpr int32_t kErrServerFiles = 74003, kErrNotAvailable = 70198;

// Without a key word the item is no key at all. City is built that way, and two of the refused
// links below depend on it.
fixture::AnalysisItem Item(const char16_t* name, uint16_t keyWord = 0) {
  fixture::AnalysisItem item;
  item.name = name;
  item.keyWord = keyWord;
  return item;
}

fixture::AnalysisLinkSpec Link(const char16_t* name, const char16_t* source, const char16_t* target) {
  fixture::AnalysisLinkSpec link;
  link.name = name;
  link.sourceFile = source;
  // The temporary string makes this a comparison of text; two bare pointers would compare
  // addresses. Contact gives Name, every other source gives Number.
  link.sourceItem = source == std::u16string(u"Contact") ? u"Name" : u"Number";
  link.targetFile = target;
  link.targetItem = u"Buyer";
  return link;
}

class ContextIntegrity : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    platform::SetDeviceRoot(program.parent_path().string());
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string. Each test
    // gets a folder of its own.
    std::string pattern = (program / "kp-integrity-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    const std::string name = std::filesystem::path(folder_).filename().string();
    // The path starts at the device root set above, the parent of the program's folder, so it
    // names the program's folder, then the new one. It is kept in a member because tests open the
    // analysis a second time.
    analysis_ = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + Utf8ToUtf16(name) + u"\\book.wdd";
    fixture::AnalysisFile contact;
    contact.name = u"Contact";
    contact.items = {Item(u"Name", 0x4000 | 0x800), Item(u"City")};
    fixture::AnalysisFile order;
    order.name = u"Order";
    fixture::AnalysisItem code = Item(u"Code", 0x2000 | 0x800);
    // Buyer and Code have the same key word; the size is what sets Code apart. A link from
    // Contact.Name to Code is later refused because the two items differ.
    code.size = 20;
    order.items = {Item(u"Number", 0x4000 | 0x800), Item(u"Buyer", 0x2000 | 0x800), code,
                   Item(u"Agent", 0x2000 | 0x800)};
    // Two more pairs of files: one on a server with one local, one on
    // two servers.
    fixture::AnalysisFile served = order, remote = order, elsewhere = order;
    // The three copies are taken after the items of Order are filled in, so each has Number and
    // Buyer for the links to join. Only the name and the connection change.
    served.name = u"Served";
    served.connection = u"North";
    remote.name = u"Remote";
    remote.connection = u"North";
    elsewhere.name = u"Elsewhere";
    elsewhere.connection = u"South";
    fixture::AnalysisSpec book;
    book.name = u"Book";
    book.files = {contact, order, served, remote, elsewhere};
    fixture::AnalysisConnection north, south;
    north.name = u"North";
    north.provider = u"NodraSQL Client/Server";
    north.source = u"north:4900";
    // Copied once the provider is set, so the two connections differ just in name and source.
    south = north;
    south.name = u"South";
    south.source = u"south:4900";
    book.connections = {north, south};
    // One link for each case: Buys joins two local files, Mixed a local file to a server's, Apart
    // files of two servers, Within two files of North. Only Buys can be switched.
    book.links = {Link(u"Buys", u"Contact", u"Order"), Link(u"Mixed", u"Contact", u"Served"),
                  Link(u"Apart", u"Remote", u"Elsewhere"), Link(u"Within", u"Remote", u"Served")};
    const fixture::Bytes bytes = fixture::WriteAnalysis(book);
    // The stream is a temporary, closed at the end of this statement, so the whole analysis is on
    // disk before OpenAnalysis reads it.
    std::ofstream(folder_ + "/book.wdd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    context_ = manager_.pCreateContext();
    OpenAnalysis();
  }
  void TearDown() override {
    nCallContext(context_, kOpRelease, 0);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(folder_);
  }
  // Also called in the middle of tests: opening again drops the links' own rules and the links
  // declared by the program.
  void OpenAnalysis() {
    ASSERT_EQ(nCallContext(context_, kOpOpenAnalysis, Word(analysis_.c_str()), Word(u"")), 1u);
  }
  int32_t nError() { return context_->nStatus() == kErrorLevelNone ? 0 : context_->LastError().nCode; }
  // The previous state, or -7 when the call failed.
  int32_t nSwitch(const char16_t* link, const char16_t* file, uint32_t kinds, uint32_t state) {
    int32_t previous = -7;
    const uintptr_t done = nCallContext(context_, kIntegrityChecks, Word(&previous), Word(link), Word(file), kinds,
                                        state);
    // Ties the two answers together: a failed call must leave -7 in place, and a successful one
    // must overwrite it with a state.
    EXPECT_EQ(done, previous == -7 ? 0u : 1u);
    return previous;
  }
  // Reads the setting itself, so that a test can tell a changed rule from a call that merely
  // answers well.
  int32_t nDefaultRule(uint32_t option) { return context_->Core().DefaultSettings().nGetFileOption(option); }

  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
  std::string folder_;
  std::u16string analysis_;
};

TEST_F(ContextIntegrity, EveryLinkTakesTheKindsOfTheFlagsAndKeepsThemInTheDefaults) {
  struct Row {
    uint32_t kinds, state;
    int32_t previous;
    int32_t rule1, rule2, rule3;  // the default settings' options 1 to 3 afterwards
  };
  // Nothing is reset between rows, so each starts from the rules the row above left, and moving a
  // row changes the expected values. The first answers 1 because the rules start switched on.
  // Before {0x7, 1} the rules are 0, 1, 1, and the answer to that mixed state is 1.
  const Row rows[] = {
      {0, 0, 1, 0, 0, 0},       // no flag: the three kinds
      {0x8, 1, 0, 1, 1, 1},     {0x1, 0, 1, 0, 1, 1},   {0x1, 0, 0, 0, 1, 1},
      {0x2, 0, 1, 0, 1, 0},     // 0x2 asks for kind 3
      {0x4, 0, 1, 0, 0, 0},     // 0x4 for kind 2
      {0x6, 1, 0, 0, 1, 1},     {0x7, 1, 1, 1, 1, 1},   {0xF, 0, 1, 0, 0, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(nSwitch(u"", u"", row.kinds, row.state), row.previous) << std::hex << row.kinds << " " << row.state;
    EXPECT_EQ(nDefaultRule(1), row.rule1) << std::hex << row.kinds;
    EXPECT_EQ(nDefaultRule(2), row.rule2) << std::hex << row.kinds;
    EXPECT_EQ(nDefaultRule(3), row.rule3) << std::hex << row.kinds;
  }
  // Option 2 was on at the start and the last row left it off, so 0 shows that the file takes the
  // switched default.
  EXPECT_EQ(context_->Core().pGetFileSettings(u"Contact", nullptr, true, true)->nGetFileOption(2), 0)
      << "a file's settings start from the defaults";
}

TEST_F(ContextIntegrity, ValuesOutsideTheFlagsAndStatesAreRefused) {
  // The first three rows carry the bit 0x10, which is refused even beside a valid flag; the last
  // two have valid flags with a state other than 0 or 1.
  const struct {
    uint32_t kinds, state;
  } rows[] = {{0x18, 1}, {0x10, 1}, {0x11, 0}, {0x1, 2}, {0, 0xFFFFFFFF}};
  for (const auto& row : rows) {
    EXPECT_EQ(nSwitch(u"", u"", row.kinds, row.state), -7) << std::hex << row.kinds << " " << row.state;
    EXPECT_EQ(nError(), kErrRefused) << std::hex << row.kinds;
  }
  // The row {0x11, 0} would have switched rule 1 off had its valid bit been applied before the
  // refusal.
  EXPECT_EQ(nDefaultRule(1), 1) << "nothing changed";
  EXPECT_EQ(nSwitch(u"*", u"", 0x1, 0), 1);
  EXPECT_EQ(nDefaultRule(1), 0) << "\"*\" stands for every link";
}

TEST_F(ContextIntegrity, ALinkKeepsItsOwnRulesOnEachSide) {
  EXPECT_EQ(nSwitch(u"Buys", u"", 0x1, 0), 1) << "from the rules of every link";
  EXPECT_EQ(nSwitch(u"buys", u"", 0x1, 0), 0) << "the link's name ignores case";
  EXPECT_EQ(nDefaultRule(1), 1) << "the other links keep theirs";
  // Kind 2 of the link is still on after kind 1 was switched off twice, so the kinds are kept
  // apart.
  EXPECT_EQ(nSwitch(u"Buys", u"", 0x4, 1), 1);

  // Each side has its own state: switching the target off leaves the source answering 1 on the
  // next line. With no file named, the last call of this group acts on both sides.
  EXPECT_EQ(nSwitch(u"Buys", u"Order", 0x2, 0), 1) << "the target's side";
  EXPECT_EQ(nSwitch(u"Buys", u"Contact", 0x2, 0), 1) << "the source's side still on";
  EXPECT_EQ(nSwitch(u"Buys", u"Contact", 0x2, 0), 0);
  EXPECT_EQ(nSwitch(u"Buys", u"", 0x2, 1), 0) << "both sides off";

  // The defaults already stand at 1, yet the call still matters: it overwrites the 0 that Buys had
  // for itself, which the next line shows by answering 1.
  EXPECT_EQ(nSwitch(u"", u"", 0x1, 1), 1);
  EXPECT_EQ(nSwitch(u"Buys", u"", 0x1, 0), 1) << "the rules of every link rewrite the link's";
  // Buys stands at 0 here. Had this call reached it, the next line would answer 1 instead of 0.
  EXPECT_EQ(nSwitch(u"*", u"Contact", 0x1, 1), 1) << "every link from a file's side changes nothing";
  EXPECT_EQ(nSwitch(u"Buys", u"", 0x1, 0), 0);

  OpenAnalysis();
  // Buys was left at 0 before the analysis was opened again, so 1 comes from the defaults.
  EXPECT_EQ(nSwitch(u"Buys", u"", 0x1, 0), 1) << "closing everything forgets the links' own rules";
}

TEST_F(ContextIntegrity, UnknownLinksAndFilesAreRefused) {
  EXPECT_EQ(nSwitch(u"Sells", u"", 0x1, 0), -7);
  EXPECT_EQ(nError(), kErrUnknownLink);
  EXPECT_EQ(nSwitch(u"Buys", u"Nobody", 0x1, 0), -7);
  EXPECT_EQ(nError(), kErrNotKnownName);
  const struct {
    const char16_t* link;
    int32_t error;
    const char16_t* message;
  } servers[] = {{u"Mixed", kErrServerFiles, u"joins a file of a server to a local file"},
                 {u"Apart", kErrServerFiles, u"on two different servers"},
                 {u"Within", kErrNotAvailable, u"not available"}};
  for (const auto& row : servers) {
    const std::string link = Utf16ToUtf8(row.link);
    EXPECT_EQ(nSwitch(row.link, u"", 0x1, 0), -7) << link;
    EXPECT_EQ(nError(), row.error) << link;
    const char16_t* message = context_->LastError().pszMessage;
    EXPECT_NE(std::u16string(message ? message : u"").find(row.message), std::u16string::npos) << link;
  }
  // Each refused call above asked for state 0, so a 1 here shows that none of them fell through to
  // the rules of every link.
  EXPECT_EQ(nDefaultRule(1), 1);
  ASSERT_EQ(nCallContext(context_, kOpCloseAll), 1u);
  EXPECT_EQ(nSwitch(u"Buys", u"", 0x1, 0), -7) << "no analysis, no link";
  EXPECT_EQ(nError(), kErrUnknownLink);
}

CAnalysisLink Described(const char16_t* name, const char16_t* sourceFile, const char16_t* sourceItem,
                        const char16_t* targetFile, const char16_t* targetItem) {
  CAnalysisLink link;
  link.name = name;
  link.sourceFile = sourceFile;
  link.sourceItem = sourceItem;
  link.targetFile = targetFile;
  link.targetItem = targetItem;
  return link;
}

// Operation 259 adds a link at run time. Ships must be accepted first: later rows need its name
// taken and Order.Agent already reached by it.
TEST_F(ContextIntegrity, ALinkDescribedByTheProgramIsCheckedThenSwitchedLikeTheAnalysisLinks) {
  constexpr uint32_t kDescribeLink = 259;
  const CAnalysisLink ships = Described(u"Ships", u"Contact", u"Name", u"Order", u"Agent");
  ASSERT_EQ(nCallContext(context_, kDescribeLink, Word(&ships)), 1u) << nError();
  EXPECT_EQ(nSwitch(u"ships", u"Order", 0x1, 0), 1);
  EXPECT_EQ(nSwitch(u"Ships", u"Order", 0x1, 0), 0);

  // Some rows break two rules, and the message fixes which is reported. City to Order.Buyer meets
  // a target Buys already has, yet the key is named; Served.Buyer is also a target already, yet
  // the server is named.
  const struct {
    CAnalysisLink link;
    const char16_t* message;
  } rows[] = {
      {ships, u"A link named Ships already exists"},
      {Described(u"Buys", u"Contact", u"Name", u"Order", u"Buyer"), u"A link named Buys already exists"},
      {Described(u"", u"Contact", u"Name", u"Order", u"Buyer"), u"needs a name"},
      {Described(u"L", u"", u"Name", u"Order", u"Buyer"), u"The link L names no source file"},
      {Described(u"L", u"Contact", u"", u"Order", u"Buyer"), u"names no item of its source file Contact"},
      {Described(u"L", u"Contact", u"Name", u"", u"Buyer"), u"The link L names no target file"},
      {Described(u"L", u"Contact", u"Name", u"Order", u""), u"names no item of its target file Order"},
      {Described(u"L", u"Contact", u"Nope", u"Order", u"Buyer"), u"The file Contact has no item Nope"},
      {Described(u"L", u"Nobody", u"Name", u"Order", u"Buyer"), u"The file Nobody has no item Name"},
      {Described(u"L", u"Contact", u"Name", u"Order", u"Nope"), u"The file Order has no item Nope"},
      {Described(u"L", u"Contact", u"City", u"Order", u"Buyer"), u"City of the file Contact is not a unique key"},
      {Described(u"L", u"Order", u"Number", u"Contact", u"City"), u"City of the file Contact is not a key"},
      {Described(u"L", u"Contact", u"Name", u"Order", u"Code"), u"Contact.Name and Order.Code of the link L differ"},
      {Described(u"L", u"Contact", u"Name", u"Order", u"Buyer"), u"The link Buys arrives at the item Buyer of the file Order already"},
      {Described(u"L", u"Order", u"Number", u"Order", u"Agent"), u"The link Ships arrives at the item Agent of the file Order already"},
      {Described(u"L", u"Contact", u"Name", u"Served", u"Buyer"), u"joins a file of a server to a local file"},
      {Described(u"L", u"Remote", u"Number", u"Elsewhere", u"Buyer"), u"on two different servers"},
      {Described(u"L", u"Remote", u"Number", u"Served", u"Buyer"), u"not available"},
  };
  for (const auto& row : rows) {
    const std::string shown = Utf16ToUtf8(row.message);
    EXPECT_EQ(nCallContext(context_, kDescribeLink, Word(&row.link)), 0u) << shown;
    const char16_t* message = context_->LastError().pszMessage;
    // Searches for a fragment, since the full message may say more. A null message counts as empty
    // text and fails the check.
    EXPECT_NE(std::u16string(message ? message : u"").find(row.message), std::u16string::npos)
        << shown << " / " << Utf16ToUtf8(message ? message : u"");
  }
  // Most rows use the name L, so one lookup is enough to show that none of those links was stored.
  EXPECT_EQ(nSwitch(u"L", u"", 0x1, 0), -7) << "no refused link was kept";
  EXPECT_EQ(nError(), kErrUnknownLink);

  OpenAnalysis();
  EXPECT_EQ(nSwitch(u"Ships", u"", 0x1, 0), -7) << "closing everything forgets the declared links";
  // The same description is accepted again because its name and its target item are free once
  // more.
  EXPECT_EQ(nCallContext(context_, kDescribeLink, Word(&ships)), 1u);
}

}  // namespace
