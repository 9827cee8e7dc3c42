/*
 * Checks message lookup from two sides: through the commands of a loaded component, and on
 * CMessageTable objects made directly from bytes that the builders produce. The command tests call
 * Load() first and then go through AskText, which packs a request block and holds the command's
 * answer against the block's result field. The direct tests cover the stored form, damaged bytes
 * and the record order of the wide table.
 */
#include <cstring>
#include <string>

#include "common/component/MessageTable.h"
#include "common/component/WideMessageTable.h"
#include "tests/component/ComponentFixture.h"
#include "tests/component/support/MessageTableBuilder.h"

namespace {

using ComponentMessages = ComponentFixture;

uint32_t AskText(CommandeComposanteFn command, uint32_t number, char16_t* buffer, uint32_t length) {
  // The result starts at 0xFFFF, so a command that answers 0 without filling it in fails the
  // comparison below.
  MessageTextRequest request{20, number, buffer, length, 0xFFFF};
  int32_t answer = command(kCommandGetMessageText, reinterpret_cast<uintptr_t>(&request));
  EXPECT_EQ(static_cast<uint32_t>(answer), request.result);
  return request.result;
}

TEST_F(ComponentMessages, TextsAndKindsThroughTheCommands) {
  Load();
  struct Case {
    uint32_t number;
    std::u16string text;
    int32_t kind;
  };
  // The answer counts UTF-16 units without the closing zero: "Grüße €" gives 7, the euro sign
  // being one unit.
  for (const Case& c : {Case{1001, u"Bonjour à tous", 1}, Case{1002, u"Grüße €", 2}, Case{65535, u"fin", 3}}) {
    char16_t buffer[64];
    EXPECT_EQ(AskText(command, c.number, buffer, 64), c.text.size()) << c.number;
    EXPECT_EQ(std::u16string(buffer), c.text);
    EXPECT_EQ(command(kCommandGetMessageKind, c.number), c.kind);
  }
  char16_t buffer[8] = {u'x'};
  EXPECT_EQ(AskText(command, 1500, buffer, 8), 0u);  // between two records
  // Kind 0 is a valid stored kind, so an absent message answers -1 instead.
  EXPECT_EQ(command(kCommandGetMessageKind, 1500), -1);
  EXPECT_EQ(command(kCommandGetMessageKind, 1), -1);
  EXPECT_EQ(command(kCommandGetMessageText, 0), 0);  // no request block
}

TEST_F(ComponentMessages, TextIsCutToTheBuffer) {
  Load();
  struct Case {
    uint32_t length, answer;
    std::u16string text;
  };
  // Message 1003 holds the ten digits.
  for (const Case& c : {Case{11, 10, u"0123456789"}, Case{10, 9, u"012345678"}, Case{4, 3, u"012"},
                        Case{1, 0, u""}}) {
    char16_t buffer[16];
    // Each unit becomes 0xAAAA, so one unit too many shows at buffer[c.length]; the longest case
    // looks at index 11 of 16.
    std::memset(buffer, 0xAA, sizeof buffer);
    EXPECT_EQ(AskText(command, 1003, buffer, c.length), c.answer) << c.length;
    EXPECT_EQ(buffer[c.length - 1], 0) << c.length;
    EXPECT_EQ(std::u16string(buffer), c.text);
    EXPECT_EQ(buffer[c.length], 0xAAAA) << "nothing written past the buffer";
  }
  // Length 0 leaves no room even for the closing zero, so the buffer must stay as it was.
  char16_t untouched = u'z';
  EXPECT_EQ(AskText(command, 1003, &untouched, 0), 0u);
  EXPECT_EQ(untouched, u'z');
}

TEST(MessageTable, StoredTextsAreScrambledExceptTheMarker) {
  std::vector<uint8_t> bytes = BuildMessageTable({{257, 0, false, u"KELVARA RES BLOC UTF16 START"},
                                                  {300, 0, false, u"secret text"}});
  std::string all(bytes.begin(), bytes.end());
  // The search uses one byte per character, so the marker has to stand in the table as narrow
  // text.
  EXPECT_NE(all.find("KELVARA RES BLOC UTF16 START"), std::string::npos);
  EXPECT_EQ(all.find("secret"), std::string::npos);
  CMessageTable table(bytes);
  EXPECT_EQ(table.RecordCount(), 2u);
  char16_t buffer[32];
  EXPECT_EQ(table.GetText(300, buffer, 32), 11u);
  EXPECT_EQ(std::u16string(buffer), u"secret text");
}

TEST(MessageTable, MalformedRecordsEndTheWalkInsideTheTable) {
  std::vector<uint8_t> bytes = BuildMessageTable({{300, 1, false, u"one"}, {400, 2, false, u"two"}});
  CMessageTable whole(bytes);
  EXPECT_EQ(whole.RecordCount(), 2u);

  // Cut inside the second record: only the first is seen.
  std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + bytes[0] + 5);
  // bytes[0] serves as the size of the first record: the cut keeps that record whole and five
  // bytes of the next.
  CMessageTable truncated(cut);
  EXPECT_EQ(truncated.RecordCount(), 1u);
  EXPECT_EQ(truncated.GetKind(400), -1);

  // A stored length beyond its record is not read.
  std::vector<uint8_t> overlong = bytes;
  // Only the text length changes. The record's size in byte 0 stays, so the walk still steps on to
  // message 400.
  overlong[5] = 0xFF;
  CMessageTable lying(overlong);
  char16_t buffer[8];
  EXPECT_EQ(lying.GetText(300, buffer, 8), 0u);
  EXPECT_EQ(lying.GetKind(400), 2);

  CMessageTable empty({});
  EXPECT_EQ(empty.GetKind(300), -1);
}

}  // namespace

namespace {

// Texts listed out of number order are found all the same: the table is
// built in the order its search needs.
TEST(WideMessageTable, TextsListedOutOfOrderAreAllFound) {
  // 420101 is stored as 26885, below 28598 although its number is above.
  constexpr WideMessageText texts[] = {{900, u"nine"},      {300, u"three"},  {28000, u"last"},
                                       {301, u"after"},     {420101, u"big"}, {28598, u"between"},
                                       {420163, u"bigger"}};
  // By their low 16 bits the numbers run 300, 301, 900, 26885, 26947, 28000, 28598; 420163 gives
  // 26947 because 420163 - 6 * 65536 = 26947.
  const std::vector<uint8_t> bytes = BuildWideMessageTable(texts);
  const CMessageTable table(bytes);
  for (const WideMessageText& text : texts) {
    char16_t buffer[16] = {};
    ASSERT_EQ(table.GetText(text.number, buffer, 16), text.text.size()) << text.number;
    EXPECT_EQ(std::u16string_view(buffer), text.text) << text.number;
  }
}

}  // namespace
