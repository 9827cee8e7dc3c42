/*
 * Checks three ways in which a running program reports to the outside: trace lines, value records
 * for a host, and audit notices. The doubles for window, output and position either keep what they
 * are given or add fixed bytes, so the tests can compare exact content. Records and notices are
 * read at fixed byte offsets, which makes these tests the guard of their binary layout.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/code/project/ProjectFixture.h"
#include "vm/code/project/AuditNotices.h"
#include "vm/code/project/EmbeddingValues.h"
#include "vm/code/project/TraceChannel.h"

namespace projecttest {
namespace {

class FakeWindow : public ITraceWindow {
 public:
  bool bOpen(bool, CXError&) noexcept override { return ++opens, true; }
  bool bWrite(const std::u16string& text, CXError&) noexcept override { return lines.push_back(text), true; }
  int opens = 0;
  std::vector<std::u16string> lines;
};

// Binary mode keeps line ends and the byte order mark as they are on disk.
std::string ReadHost(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The steps build on each other: the first line settles on the window, the later set-ups add,
// restart and switch off the file, and the last check looks at the window for the whole sequence.
TEST_F(ProjectTest, TraceLinesGoToTheWindowUnlessTheChannelIsSetUpOtherwise) {
  FakeWindow window;
  CTraceChannel channel;
  channel.window = &window;
  channel.projectName = u"Demo";
  CXError error;
  ASSERT_TRUE(channel.bTrace(u"first", error));  // never set up: the window
  EXPECT_EQ(window.lines, std::vector<std::u16string>{u"first"});

  ASSERT_TRUE(channel.bSetupTrace(kTraceFile | kTraceNewFile, u"", error));
  // With an empty file name the name is made from the project name, and the project path "\" lies
  // in the fixture's root folder on the host.
  EXPECT_EQ(channel.FileName(), u"\\Trace_Demo.txt");
  ASSERT_TRUE(channel.bTrace(u"a\u00e9", error));
  ASSERT_TRUE(channel.bTrace(u"b", error));
  // The file begins with the UTF-8 mark and each line ends with CR LF. The literal is split
  // because the hex escape \xBF would otherwise take the following "a" as another digit.
  EXPECT_EQ(ReadHost(root_ / "Trace_Demo.txt"), "\xEF\xBB\xBF" "a\xC3\xA9\r\nb\r\n");

  ASSERT_TRUE(channel.bSetupTrace(kTraceFile | kTraceNewFile, u"", error));  // starts a new file
  // The new file is started by the set-up itself, before any line is traced, so only the mark is
  // left.
  EXPECT_EQ(ReadHost(root_ / "Trace_Demo.txt"), "\xEF\xBB\xBF");

  ASSERT_TRUE(channel.bSetupTrace(kTraceOff, u"", error));
  ASSERT_TRUE(channel.bTrace(u"dropped", error));
  EXPECT_EQ(ReadHost(root_ / "Trace_Demo.txt"), "\xEF\xBB\xBF");
  // The window set up by the first line keeps its lines too.
  EXPECT_EQ(window.lines, (std::vector<std::u16string>{u"first", u"a\u00e9", u"b"}));
}

TEST_F(ProjectTest, TraceWithoutWindowWritesNothingUntilAFileIsSetUp) {
  CTraceChannel channel;
  channel.withoutWindow = true;
  CXError error;
  EXPECT_TRUE(channel.bTrace(u"x", error));
  EXPECT_EQ(channel.nMode(), 16);
  // The default name cannot be built without a project name, so the set-up fails; the next one
  // names the file and succeeds.
  EXPECT_FALSE(channel.bSetupTrace(kTraceFile, u"", error));  // no name and no project name
  ASSERT_TRUE(channel.bSetupTrace(kTraceFile, u"\\log.txt", error));
  channel.optionMode = 1;  // lines appended as text
  ASSERT_TRUE(channel.bTrace(u"line", error));
  // In this option mode the line ends with LF alone, where the default above writes CR LF.
  EXPECT_EQ(ReadHost(root_ / "log.txt"), "\xEF\xBB\xBF" "line\n");
}

TEST(HostValueTest, NumbersAndTextsBecomeRecords) {
  CHostValue record;
  CTypedValue value;
  value.SetInt32(-5);
  ASSERT_TRUE(record.bSetFromValue(value));
  const uint8_t* bytes = record.pBytes();
  EXPECT_EQ(record.nType(), kHostInteger);
  int32_t small;
  int64_t wide;
  // An integer is stored twice, in 32 bits at offset 2 and in 64 bits at offset 6. The fields are
  // packed and not aligned for their types, so they are copied out instead of being read through a
  // cast pointer.
  std::memcpy(&small, bytes + 2, 4);
  std::memcpy(&wide, bytes + 6, 8);
  EXPECT_EQ(small, -5);
  EXPECT_EQ(wide, -5);

  value.SetString(u"abc");
  // Turns the text into an 8-bit one first, so that the record takes the ANSI form and has to
  // convert when wide text is asked for.
  ASSERT_EQ(value.nConvert(kTypeAnsiString, 0, nullptr), 0);
  ASSERT_TRUE(record.bSetFromValue(value));
  EXPECT_EQ(record.nType(), kHostAnsiText);
  uint32_t length;
  std::memcpy(&length, record.pBytes() + 2, 4);
  EXPECT_EQ(length, 3u);
  const char16_t* once = record.pWideText();
  EXPECT_EQ(std::u16string(once), u"abc");
  // Compares the addresses and not the texts: a second conversion into a new buffer would fail
  // here.
  EXPECT_EQ(record.pWideText(), once);  // converted once, stays valid

  value.SetString(u"wide");
  ASSERT_TRUE(record.bSetFromValue(value));
  EXPECT_EQ(record.nType(), kHostWideText);
  uint32_t pointer;
  // The record holds the address of its wide text in four bytes at offset 22, so the text must lie
  // where 32 bits can reach it.
  std::memcpy(&pointer, record.pBytes() + 22, 4);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(static_cast<uintptr_t>(pointer))), u"wide");

  CTypedValue empty;
  // An empty value counts as success and also resets the type, so nothing of the earlier text
  // remains in force.
  EXPECT_TRUE(record.bSetFromValue(empty));
  EXPECT_EQ(record.nType(), kHostNone);
}

TEST(HostValueTest, AStringValueIsCopiedAndOutlivesItsString) {
  CHostValue record;
  {
    CRefString string;
    ASSERT_EQ(string.nAssignWideZ(u"kept"), 0);
    // The string ends with this block, before the record is read, so the record must own a copy of
    // the text.
    record.SetStringValue(string, 1);
  }
  EXPECT_EQ(record.nType(), kHostWideText);
  uint32_t length, pointer, flag;
  std::memcpy(&length, record.pBytes() + 2, 4);
  std::memcpy(&pointer, record.pBytes() + 22, 4);
  std::memcpy(&flag, record.pBytes() + 30, 4);
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(flag, 1u);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(static_cast<uintptr_t>(pointer))), u"kept");
  record.SetStringValue(CRefString(), 0);  // the null string is the empty text
  std::memcpy(&length, record.pBytes() + 2, 4);
  EXPECT_EQ(length, 0u);
}

// The record and its two further ones offer three values. Version 15 takes one whatever its
// capacity, version 16 with room for two takes two, and with room for four it takes three and has
// the fourth slot cleared.
TEST(HostValueTest, ResultStructuresGetAsManyRecordsAsTheyHold) {
  CHostValue record;
  record.SetWideText(u"one", 0);
  for (const char16_t* text : {u"two", u"three"}) {
    record.Further().push_back(new CHostValue);
    record.Further().back()->SetWideText(text, 0);
  }
  struct Case {
    uint16_t version;
    uint32_t capacity;
    uint32_t count;
  } cases[] = {{15, 2, 1}, {16, 2, 2}, {16, 4, 3}};
  for (const Case& c : cases) {
    // One slot more than the largest capacity, filled with 0xCC, so that a write past the end
    // shows.
    std::vector<uint8_t> host(5 * kHostValueSize, 0xCC);
    uint8_t result[30] = {};
    // The result structure has its version at offset 0, the address of the record array at 6, the
    // count at 22 and the capacity at 26.
    std::memcpy(result, &c.version, 2);
    const uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(host.data()));
    std::memcpy(result + 6, &address, 4);
    std::memcpy(result + 26, &c.capacity, 4);
    record.CopyToResult(result);
    uint32_t count;
    std::memcpy(&count, result + 22, 4);
    EXPECT_EQ(count, c.count) << c.version << "/" << c.capacity;
    const uint32_t slots = c.version <= 15 ? 1 : c.capacity;
    for (uint32_t i = c.count; i < slots; ++i) EXPECT_EQ(host[i * kHostValueSize], 0);  // cleared
    EXPECT_EQ(host[slots * kHostValueSize], 0xCC);  // beyond the capacity: untouched
  }
  // A structure without a record array is given a count of 0, nothing else.
  uint8_t empty[30] = {16, 0};
  // A count of 7 is set beforehand so that writing 0 can be seen; the array address stays null
  // although the capacity says 3.
  empty[22] = 7;
  empty[26] = 3;
  record.CopyToResult(empty);
  EXPECT_EQ(empty[22], 0);
  empty[22] = 7;
  CHostValue::ClearResult(empty);
  EXPECT_EQ(empty[22], 0);
}

class Output : public IAuditOutput {
 public:
  void Write(const AuditRecord& record, uint32_t category) noexcept override {
    records.push_back(record);
    categories.push_back(category);
  }
  std::vector<AuditRecord> records;
  std::vector<uint32_t> categories;
};

class Position : public IAuditPosition {
 public:
  // Two recognizable bytes that must turn up at the end of the position block.
  void Write(AuditRecord& record) noexcept override { record.insert(record.end(), {0xAB, 0xCD}); }
};

uint64_t FixedClock(uint32_t) { return 0x01020304; }
// Installed where no notice may be built: merely asking for the time fails the test.
uint64_t CountingClock(uint32_t) {
  ADD_FAILURE() << "a time stamp was taken";
  return 0;
}

TEST(AuditNoticeTest, AMessageNoticeHasItsDocumentedBytes) {
  Output output;
  Output sender;
  CAuditHub hub;
  hub.mask = ~0u;
  // A slot holds its output, its flags, where 1 makes it active, and the mask of the categories it
  // takes.
  hub.slots[0] = {&output, 1, kAuditMessage};
  hub.sender = &sender;
  hub.clock = FixedClock;
  Position position;
  NoticeMessage(hub, u"Hi\u00e9", position, 0x0102, 0x0304);
  ASSERT_EQ(output.records.size(), 1u);
  // The position block's length of 18 counts itself: 4 bytes of length, 4 of a fixed 1, 8 of time
  // stamp and the 2 position bytes. The text follows with its length in two bytes, counted after
  // conversion, so the accented letter is one byte.
  const AuditRecord expected = {13, 4, 0x02, 0x01, 0x04, 0x03, 2,            // header, kind
                                18, 0, 0, 0, 1, 0, 0, 0,                     // position block
                                0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0, 0xAB, 0xCD,
                                3, 0, 'H', 'i', 0xE9};                       // the text in code page 1252
  EXPECT_EQ(output.records[0], expected);
  // The sender gets the same bytes from the kind on, without the six bytes of header.
  EXPECT_EQ(sender.records[0], AuditRecord(expected.begin() + 6, expected.end()));
}

TEST(AuditNoticeTest, NoticesAreBuiltOnlyWhenSomeoneTakesThem) {
  Output output;
  CAuditHub hub;
  hub.mask = ~0u;
  hub.slots[0] = {&output, 0, ~0u};  // not active
  hub.clock = CountingClock;
  Position position;
  CXError error;
  error.nLevel = 3;
  NoticeError(hub, error, position, 1, 1);
  EXPECT_TRUE(output.records.empty());

  hub.slots[0].flags = 1;
  // The slot is active now, so it is the level alone that stops the notice, and the counting clock
  // still proves that no work was done for it.
  error.nLevel = 65543;
  NoticeErrorByLevel(hub, error, position, 1, 1);  // a level without notice
  EXPECT_TRUE(output.records.empty());

  hub.clock = FixedClock;
  NoticeMessage(hub, std::u16string(70000, u'x'), position, 1, 1);
  ASSERT_EQ(output.records.size(), 1u);
  const AuditRecord& record = output.records[0];
  // 7 bytes of header and kind and 18 of position make 25, followed by the text's two-byte length.
  // That length can say no more than 65535, so the 70000 characters are cut to it.
  EXPECT_EQ(record.size(), 25u + 2 + 0xFFFF);
  EXPECT_EQ(record[25] | record[26] << 8, 0xFFFF);
}

TEST(AuditNoticeTest, ErrorNoticesCarryTheErrorBlock) {
  Output output;
  CAuditHub hub;
  hub.mask = ~0u;
  // Uses the second slot and leaves the first without an output, so the search must go on past an
  // unused slot.
  hub.slots[1] = {&output, 1, ~0u};
  hub.clock = FixedClock;
  Position position;
  CXError error;
  error.SetError(nullptr, 0);
  NoticeErrorEvent(hub, error, 1, position, 1, 1);
  ASSERT_EQ(output.records.size(), 1u);
  const AuditRecord& record = output.records[0];
  EXPECT_EQ(record[6], 5);
  uint32_t size, tag, length, tail;
  std::memcpy(&size, record.data() + 25, 4);
  std::memcpy(&tag, record.data() + 29, 4);
  std::memcpy(&length, record.data() + 33, 4);
  EXPECT_EQ(tag, 2u);
  // The error block's size includes its three leading words, 3 * 4 = 12 bytes, and the error data
  // follow them. The last four bytes of the record lie outside that size.
  EXPECT_EQ(size, 12 + length);
  std::memcpy(&tail, record.data() + record.size() - 4, 4);
  EXPECT_EQ(tail, 1u);
  EXPECT_EQ(record.size(), 25 + size + 4);
  EXPECT_EQ(output.categories[0], uint32_t{kAuditErrorEvent});
}

}  // namespace
}  // namespace projecttest
