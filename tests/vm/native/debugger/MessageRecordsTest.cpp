#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/heapstrings/HeapString.h"
#include "vm/native/debugger/DebugRecords.h"
#include "vm/native/debugger/LinkIdentifier.h"
#include "vm/native/debugger/MessageFrame.h"

namespace {

using namespace debuglink;

std::vector<uint8_t> Bytes(CBinaryStream& stream) {
  stream.nRewind();
  return std::vector<uint8_t>(stream.pData(), stream.pData() + stream.nSize());
}

void Load(CBinaryStream& stream, const std::vector<uint8_t>& bytes) {
  stream.Clear();
  stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
  stream.nRewind();
}

SDebugCodeLocation Location() {
  SDebugCodeLocation location;
  location.version = 1;
  location.element = 0x1122334455667788;
  location.first = 7;
  location.second = -3;
  location.statement = 12;
  location.name = u"PAGE_Orders.Click";
  return location;
}

SEvaluationResult Result() {
  SEvaluationResult result;
  result.word = 5;
  result.options = kOptionRawContent;
  result.flags = kEvaluated | kRawCut;
  result.text = u"42";
  result.raw = {1, 2, 3};
  result.typeWord = 9;
  result.typeCode = 8;
  result.typeBytes = {8, 0};
  result.maxRaw = 100;
  return result;
}

TEST(DebugLinkIdentifierTest, IsTheDigestOfTheNamedTextInUpperCaseHex) {
  char16_t* text = nullptr;
  ASSERT_NE(pszDebugLinkIdentifier(&text, u"Orders"), nullptr);
  EXPECT_EQ(std::u16string(text), u"3A28364267185EF7CDCFCF4CBC95987E");
  pszDebugLinkIdentifier(&text, u"");
  EXPECT_EQ(std::u16string(text), u"85F01054D8A02A6AF37B2309214D0CA4");
  HStrFree(&text);
}

TEST(MessageFrameTest, HeaderIsCheckedBeforeUse) {
  struct SCase {
    const char* what;
    uint8_t marker;
    uint32_t number;
    uint32_t length;
    int32_t answer;
    uint32_t bodyLength;
  } const cases[] = {
      {"no body", 0, 6, 0, kFrameAccepted, 0},
      {"largest body", 0, 13, kMaxBodySize, kFrameAccepted, kMaxBodySize},
      {"one byte too long", 0, 13, kMaxBodySize + 1, kFrameTooLong, 0},
      {"the whole buffer", 0, 13, kBufferSize, kFrameTooLong, 0},
      {"top bit of the length", 0, 13, 0x80000010u, kFrameEmptyBody, 0},
      {"highest number", 0, kHighestMessage, 4, kFrameAccepted, 4},
      {"number past the dialogue", 0, kHighestMessage + 1, 4, kFrameBadNumber, 0},
      {"marker", 1, 6, 0, kFrameBadMarker, 0},
  };
  for (const SCase& c : cases) {
    uint8_t bytes[kHeaderSize];
    WriteFrameHeader(bytes, c.number, c.length);
    bytes[0] = c.marker;
    SFrameHeader header;
    EXPECT_EQ(nCheckFrameHeader(bytes, &header), c.answer) << c.what;
    EXPECT_EQ(header.length, c.bodyLength) << c.what;
  }
}

TEST(MessageFrameTest, BodyCrossesEncipheredAndComesBackWhole) {
  CBinaryStream sent;
  ASSERT_TRUE(WriteCodeLocation(sent, Location()));
  const std::vector<uint8_t> plain = Bytes(sent);
  const uint8_t* stored = nullptr;
  uint32_t n = 0;
  ASSERT_TRUE(bEncodeBody(sent, &stored, &n));
  ASSERT_EQ(n, plain.size());
  EXPECT_NE(std::vector<uint8_t>(stored, stored + n), plain) << "the body goes enciphered";
  CBinaryStream received;
  ASSERT_TRUE(bTakeReceivedBody(stored, n, received));
  SDebugCodeLocation location;
  ASSERT_TRUE(ReadCodeLocation(received, &location));
  EXPECT_EQ(location, Location());
}

TEST(DebugRecordsTest, RecordsReadBackWhatWasWritten) {
  CBinaryStream stream;
  SExpressionRequest request;
  request.index = 3;
  request.expression = u"Total";
  request.word = 1;
  request.result = Result();
  const std::vector<SDebugCodeLocation> list{Location(), SDebugCodeLocation{1, 5, 0, 0, 1, u""}};
  ASSERT_TRUE(WriteExpressionRequest(stream, request));
  ASSERT_TRUE(WriteLocationList(stream, list));
  stream.nRewind();
  SExpressionRequest read;
  std::vector<SDebugCodeLocation> readList;
  ASSERT_TRUE(ReadExpressionRequest(stream, &read));
  ASSERT_TRUE(ReadLocationList(stream, &readList));
  EXPECT_EQ(read, request);
  EXPECT_EQ(readList, list);
  EXPECT_EQ(stream.nRemaining(), 0u);
}

TEST(DebugRecordsTest, ReaderSkipsFieldsANewerWriterAppended) {
  CBinaryStream stream;
  const uint32_t start = stream.nBeginSizedBlock();
  stream.WriteInt32(1);
  stream.WriteInt64(9);
  stream.WriteInt32(1);
  stream.WriteInt32(2);
  stream.WriteInt16(3);
  stream.WriteStringRecord(u"P");
  stream.WriteInt32(0xABCDEF);  // a newer field
  stream.nEndSizedBlock(start);
  stream.WriteInt32(77);
  stream.nRewind();
  SDebugCodeLocation location;
  ASSERT_TRUE(ReadCodeLocation(stream, &location));
  EXPECT_EQ(location.statement, 3);
  EXPECT_EQ(stream.ReadInt32(), 77u);
}

// Each record cut one byte short, one field short, or with a count past
// what was received, is refused.
TEST(DebugRecordsTest, DamagedRecordsAreRefused) {
  using Reader = std::function<bool(CBinaryStream&)>;
  const Reader location = [](CBinaryStream& s) {
    SDebugCodeLocation l;
    return ReadCodeLocation(s, &l);
  };
  const Reader list = [](CBinaryStream& s) {
    std::vector<SDebugCodeLocation> l;
    return ReadLocationList(s, &l);
  };
  const Reader expression = [](CBinaryStream& s) {
    SExpressionRequest r;
    return ReadExpressionRequest(s, &r);
  };
  const Reader reply = [](CBinaryStream& s) {
    SErrorReply r;
    return ReadErrorReply(s, &r);
  };
  CBinaryStream good;
  WriteCodeLocation(good, Location());
  const std::vector<uint8_t> whole = Bytes(good);

  // A location whose block ends before its name.
  CBinaryStream noName;
  const uint32_t start = noName.nBeginSizedBlock();
  noName.WriteInt32(1);
  noName.WriteInt64(9);
  noName.WriteInt32(1);
  noName.WriteInt32(2);
  noName.WriteInt16(3);
  noName.nEndSizedBlock(start);
  noName.WriteStringRecord(u"outside the block");

  CBinaryStream bigList;
  const uint32_t listStart = bigList.nBeginSizedBlock();
  bigList.WriteInt32(1);
  bigList.WriteInt32(1000000);
  bigList.nEndSizedBlock(listStart);

  CBinaryStream request;
  SExpressionRequest r;
  r.expression = u"x";
  WriteExpressionRequest(request, r);
  std::vector<uint8_t> noResult = Bytes(request);
  noResult.resize(noResult.size() - 4 * 10);  // the evaluation result cut off

  CBinaryStream errorReply;
  errorReply.WriteInt32(2);
  for (int i = 0; i < 3; ++i) errorReply.WriteInt32(0);
  errorReply.WriteStringRecord(u"text");
  errorReply.WriteInt32(50000);  // serialised error longer than the body

  struct SCase {
    const char* what;
    Reader reader;
    std::vector<uint8_t> bytes;
  } const cases[] = {
      {"location one byte short", location, std::vector<uint8_t>(whole.begin(), whole.end() - 1)},
      {"location without its name", location, Bytes(noName)},
      {"location of 3 bytes", location, {12, 0, 0}},
      {"list count past the block", list, Bytes(bigList)},
      {"expression request without its result", expression, noResult},
      {"error reply with a long error", reply, Bytes(errorReply)},
      {"empty error reply", reply, {}},
  };
  for (const SCase& c : cases) {
    CBinaryStream stream;
    Load(stream, c.bytes);
    EXPECT_FALSE(c.reader(stream)) << c.what;
  }
}

}  // namespace
