// Messages of counted parameters, their string forms and the serialised
// error, read back and refused when damaged.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "database/clientserver/messages/MessageBuffer.h"
#include "database/clientserver/messages/MessageStrings.h"
#include "database/clientserver/messages/ServerErrors.h"
#include "database/clientserver/peer/ServerPeer.h"
#include "database/foundation/EngineError.h"

namespace {

// A peer with the capabilities a test gives.
class CTestPeer final : public IServerPeer {
 public:
  // Each number becomes one bit of the mask, which is already zero when this body runs. Empty
  // braces also arrive here, as an empty list, and give a peer with no capabilities.
  explicit CTestPeer(std::initializer_list<uint32_t> capabilities) {
    for (uint32_t capability : capabilities) SetMaskCapability(m_mask, capability);
  }
  // Reads the bit with the helper that belongs to the one that set it, so the test does not need
  // to know the layout of the mask.
  bool bHasCapability(uint32_t capability) const noexcept override { return bMaskHasCapability(m_mask, capability); }
  const char16_t* pszGetAddress() const noexcept override { return u"10.0.0.9:4900"; }
  uint32_t nGetPeerKind() const noexcept override { return 0; }

 private:
  uint8_t m_mask[kCapabilityMaskSize] = {};
};

// A copy, so the bytes can still be compared after the message has been written to again.
std::vector<uint8_t> BytesOf(CMessageBuffer& msg) {
  return std::vector<uint8_t>(msg.pBytes(), msg.pBytes() + msg.nByteCount());
}

TEST(MessageBuffer, WritesCountedParameters) {
  CMessageBuffer msg;
  msg.Reset();
  msg.Rewind();
  // With no parameter the message is just its count, four zero bytes.
  EXPECT_EQ(BytesOf(msg), (std::vector<uint8_t>{0, 0, 0, 0})) << "an empty message";
  const CTestPeer plain{};
  msg.BeginParameter();
  msg.Stream().WriteByte(7);
  // An empty text still writes its closing zero, so together with the byte 7 this parameter has a
  // length of 2.
  WriteVersionedString(&plain, msg.Stream(), u"");
  msg.EndParameter();
  msg.BeginParameter();
  // A null text writes a single zero byte, hence a length of 1.
  WriteOptionalString(&plain, msg.Stream(), nullptr);
  msg.EndParameter();
  msg.Rewind();
  // Count 2, then length 2 with the bytes 7 and 0, then length 1 with the byte 0.
  EXPECT_EQ(BytesOf(msg), (std::vector<uint8_t>{2, 0, 0, 0, 2, 0, 0, 0, 7, 0, 1, 0, 0, 0, 0}));
  ASSERT_EQ(msg.ParseParameters(), 1);
  ASSERT_EQ(msg.nParsedCount(), 2u);
  EXPECT_EQ(msg.Entry(0).leadByte, 7u);
  EXPECT_EQ(msg.Entry(0).length, 2u);
  // The offset points at the content, past the length: 4 for the count, 4 and 2 for the first
  // parameter, 4 for the second length, together 14.
  EXPECT_EQ(msg.Entry(1).offset, 14u);
}

// The peer decides the encoding, and the reader must be given the same peer as the writer to get
// the text back. The euro sign takes three bytes in UTF-8 and one in code page 1252.
TEST(MessageBuffer, TextsFollowCapability106) {
  const CTestPeer utf8{kCapUtf8}, ansi{};
  struct SCase {
    const IServerPeer* peer;
    std::vector<uint8_t> bytes;
  } const cases[] = {
      {&utf8, {0xC3, 0xA9, 't', 0xE2, 0x82, 0xAC, 0}},  // UTF-8
      {&ansi, {0xE9, 't', 0x80, 0}},                        // code page 1252
  };
  for (const SCase& c : cases) {
    CMessageBuffer msg;
    msg.Reset();
    // Reset() has already made room for the count, so the text begins here and not at 0.
    const size_t start = msg.Stream().nPosition();
    WriteVersionedString(c.peer, msg.Stream(), u"\u00E9t\u20AC");
    const std::vector<uint8_t> all = BytesOf(msg);
    EXPECT_EQ(std::vector<uint8_t>(all.begin() + start, all.end()), c.bytes);
    // Back to where the text began, because writing left the position behind it.
    msg.Stream().bSetPosition(uint32_t(start));
    std::u16string back;
    ASSERT_TRUE(bReadZText(c.peer, msg.Stream(), &back));
    EXPECT_EQ(back, u"\u00E9t\u20AC");
  }
}

TEST(MessageBuffer, RefusesParametersTheBytesDoNotHold) {
  // count 1, length 3, kind byte and two content bytes
  const std::vector<uint8_t> whole{1, 0, 0, 0, 3, 0, 0, 0, 9, 1, 2};
  struct SCase {
    std::vector<uint8_t> bytes;
    // What ParseParameters returns: 1 when the bytes hold all the parameters they announce, 0 when
    // they do not.
    int32_t parsed;
    const char* why;
  } cases[] = {
      {whole, 1, "whole"},
      {std::vector<uint8_t>(whole.begin(), whole.end() - 1), 0, "one byte short"},
      {std::vector<uint8_t>(whole.begin(), whole.begin() + 8), 0, "one field short"},
      {{2, 0, 0, 0, 3, 0, 0, 0, 9, 1, 2}, 0, "a count past the parameters"},
      {{0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 9, 1, 2}, 0, "a count of 4 billion"},
      {{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 9}, 0, "a length of 4 GB"},
      {{1, 0, 0}, 0, "no whole count"},
  };
  for (SCase& c : cases) {
    CMessageBuffer msg;
    // Puts the raw bytes in as a received message would be, without the writer that would keep
    // counts and lengths right.
    msg.Assign(c.bytes.data(), uint32_t(c.bytes.size()));
    EXPECT_EQ(msg.ParseParameters(), c.parsed) << c.why;
  }
  CMessageBuffer msg;
  msg.Assign(whole.data(), uint32_t(whole.size()));
  msg.ParseParameters();
  const CTestPeer peer{};
  try {
    // Parameters count from 0 and the message holds one, so 1 is the first that does not exist.
    msg.Seek(&peer, 1, true);
    FAIL() << "a parameter past the count";
  } catch (_CXErrorModule7& error) {
    EXPECT_EQ(error.Error().nCode, 73253);
  }
}

// Fills an error with a different value in nearly each field, so that a mixed-up order on the wire
// is noticed.
CXError FullError() {
  _CXErrorModule7 error(70022, u"FILE");
  CXError& e = error.Error();
  e.nLevel = kErrorLevelError;
  e.nCode = 70022;
  e.AssignText(&e.pszModule, u"kp200nd.dll");
  e.AssignText(&e.pszModuleVersion, u"20.0");
  e.nShownCode = 22;
  e.AssignText(&e.pszMessage, u"The password does not open FILE.");
  e.AddText(u"detail line");
  e.nExtra = 5;
  e.AssignText(&e.pszPosition, u"Proc.Start");
  e.wLine = 12;
  e.AssignText(&e.pszFunction, u"second place");
  e.nFunctionKind = 3;
  e.AssignText(&e.pszPositionOwner, u"owner");
  // Needs more than 32 bits: cut to a 32-bit field it would come back as 2.
  const uint64_t record = 0x100000002ull;
  e.SetInfoItem(EIT_RECNUM, &record);
  const uint32_t base = 1234;
  e.SetInfoItem(EIT_BASECODE, &base);
  e.SetInfoItem(EIT_USERNAME, u"ann");
  e.SetInfoItem(EIT_INFOCLIENT, u"client");
  // Set here so that its absence after the round trip means something.
  const uint64_t lockTime = 9;
  e.SetInfoItem(EIT_HLOCKTIME, &lockTime);
  _CXErrorModule7 inner(71001);
  inner.Error().nLevel = kErrorLevelError;
  inner.Error().nCode = 71001;
  e.AddInnerError(&inner.Error(), false, true);
  // Returned as a copy, because the holder it was built in ends with this function.
  return CXError(e);
}

// Gives null for an item that is not there, which lets the callers test for its presence.
const char16_t* InfoText(const CXError& error, int32_t id) {
  const char16_t* text = nullptr;
  return error.bGetInfoItem(id, &text) ? text : nullptr;
}

TEST(ServerErrors, RoundTripWithTheCapabilitiesThatCarryThem) {
  const CXError source = FullError();
  struct SCase {
    CTestPeer peer;
    // What the peer's capabilities should let through: the position fields, and the client info
    // item.
    bool position, client;
  } const cases[] = {
      {CTestPeer{kCapErrorPosition, kCapErrorInfo22, kCapUtf8}, true, true},
      {CTestPeer{}, false, false},
  };
  for (const SCase& c : cases) {
    CBinaryStream stream;
    WriteServerError(&c.peer, stream, source);
    // Writing leaves the position at the end, so reading has to start over.
    stream.nRewind();
    _CXErrorModule7 read;
    ASSERT_TRUE(ReadServerError(&c.peer, stream, read.Error()));
    // The fields on the wire depend on the peer, so this also catches a writer and a reader that
    // disagree about an optional one.
    EXPECT_EQ(stream.nRemaining(), 0u) << "the reader takes what the writer wrote";
    const CXError& e = read.Error();
    EXPECT_EQ(e.nCode, 70022);
    EXPECT_EQ(e.nShownCode, 22);
    EXPECT_EQ(e.nExtra, 5);
    EXPECT_EQ(std::u16string(e.pszModule), u"kp200nd.dll");
    // Searched for rather than compared, so that text added around the message does not matter.
    EXPECT_NE(std::u16string(e.pszMessage).find(u"The password does not open FILE."), std::u16string::npos);
    uint64_t record = 0;
    ASSERT_TRUE(e.bGetInfoItem(EIT_RECNUM, &record));
    // The full 64-bit record number has survived.
    EXPECT_EQ(record, 0x100000002ull);
    EXPECT_EQ(std::u16string(InfoText(e, EIT_USERNAME)), u"ann");
    EXPECT_EQ(InfoText(e, EIT_INFOCLIENT) != nullptr, c.client) << "item 22 travels with capability 22 only";
    uint64_t lockTime = 0;
    EXPECT_FALSE(e.bGetInfoItem(EIT_HLOCKTIME, &lockTime)) << "item 36 never travels";
    EXPECT_EQ(e.pszPosition != nullptr, c.position);
    // Without the capability these fields were not sent, so there is nothing to compare.
    if (c.position) {
      EXPECT_EQ(e.wLine, 12);
      EXPECT_EQ(e.nFunctionKind, 3);
    }
    ASSERT_EQ(e.nInnerCount(), 1u);
    EXPECT_EQ(e.pInner(0)->nCode, 71001);
  }
}

TEST(ServerErrors, AnEmptyModuleCarriesOneTextAndLevelOneResets) {
  const CTestPeer peer{};
  // A holder that was given no error, written like any other.
  _CXErrorModule7 none;
  CBinaryStream stream;
  WriteServerError(&peer, stream, none.Error());
  stream.nRewind();
  EXPECT_EQ(stream.pData()[0], 0) << "one empty text, then the level";
  EXPECT_EQ(stream.pData()[1], 1);
  // Starts out holding a real error, so the test sees it being cleared and not merely left empty.
  _CXErrorModule7 holding(70022);
  holding.Error().nLevel = kErrorLevelError;
  ASSERT_TRUE(ReadServerError(&peer, stream, holding.Error()));
  EXPECT_FALSE(holding.Error().bIsError()) << "level 1 read into an error resets it";
}

TEST(ServerErrors, DamagedErrorsAreRefused) {
  // With this capability the position fields are part of the layout, which the hand-built bytes
  // below rely on.
  const CTestPeer peer{kCapErrorPosition};
  CBinaryStream whole;
  WriteServerError(&peer, whole, FullError());
  whole.nRewind();
  const std::vector<uint8_t> bytes(whole.pData(), whole.pData() + whole.nSize());
  // Each input gets its own stream and its own error, so one refusal cannot influence the next.
  auto read = [&](const std::vector<uint8_t>& input) {
    CBinaryStream stream;
    stream.WriteBytes(input.data(), uint32_t(input.size()));
    stream.nRewind();
    _CXErrorModule7 error;
    return ReadServerError(&peer, stream, error.Error());
  };
  EXPECT_TRUE(read(bytes));
  EXPECT_FALSE(read(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1))) << "one byte short";
  EXPECT_FALSE(read(std::vector<uint8_t>(bytes.begin(), bytes.end() - 4))) << "one field short";
  // An error without texts: module, level 3, three codes, three empty
  // texts, the flags and the five position fields; then the counts.
  std::vector<uint8_t> head{0, 3, 0, 0, 0};
  // Three codes of four bytes each.
  head.insert(head.end(), 12, 0);
  // Three empty texts of one byte each and four bytes of flags.
  head.insert(head.end(), {0, 0, 0, 0, 0, 0, 0});
  head.insert(head.end(), {0, 0xFF, 0xFF, 0, 0, 0});
  std::vector<uint8_t> empty = head;
  // Two counts of zero, first the info items and then the inner errors.
  empty.insert(empty.end(), {0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_TRUE(read(empty)) << "the smallest whole error";
  std::vector<uint8_t> items = head;
  // The item count is the first of the two, here 0xFFFFFFFF, with no item behind it.
  items.insert(items.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
  EXPECT_FALSE(read(items)) << "4 billion info items";
  std::vector<uint8_t> inner = head;
  // The second count, low byte first, is 0x0FFFFFFF: 268435455 inner errors with no bytes left to
  // hold them.
  inner.insert(inner.end(), {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x0F});
  EXPECT_FALSE(read(inner)) << "an inner count the bytes cannot hold";
  EXPECT_FALSE(read({})) << "nothing";
}

// Both codes must arrive with the address as an info item. The message text names the address for
// 70022 but not for 75104.
TEST(ServerErrors, ThrowingAddsTheFunctionAndTheServerMessage) {
  const CTestPeer peer{};
  for (uint32_t code : {70022u, 75104u}) {
    CMessageBuffer msg;
    msg.Reset();
    msg.BeginParameter();
    // The error does not start the parameter: this leading byte comes before it.
    msg.Stream().WriteByte(1);
    _CXErrorModule7 server(code);
    server.Error().nLevel = kErrorLevelError;
    server.Error().nCode = int32_t(code);
    server.Error().AssignText(&server.Error().pszMessage, u"server text");
    WriteServerError(&peer, msg.Stream(), server.Error());
    msg.EndParameter();
    msg.Rewind();
    try {
      msg.ThrowServerError(&peer, u"db.example:4900", 0);
      // Reached if the call returns instead of throwing.
      FAIL();
    } catch (_CXErrorModule7& error) {
      EXPECT_EQ(uint32_t(error.Error().nCode), code);
      const char16_t* function = nullptr;
      // An assertion, because the pointer is turned into a string on the next line.
      ASSERT_TRUE(error.Error().bGetInfoItem(EIT_SERVEURCS, &function));
      EXPECT_EQ(std::u16string(function), u"db.example:4900");
      const std::u16string message = error.Error().pszMessage;
      // Compares two yes-or-no values: the address must be found exactly when the code is not
      // 75104.
      EXPECT_EQ(message.find(u"db.example:4900") != std::u16string::npos, code != 75104) << code;
    }
  }
}

TEST(MessageStrings, TheEndMarkOfAWideStringBecomesByteFF) {
  CRefString wide;
  wide.nAssignWideZ(u"ab\uFFFF");
  // Bit 0 of the flags marks the string as one that ends in U+FFFF; the other flags are kept.
  wide.SetFlags(wide.nFlags() | 1);
  CRefString out;
  ASSERT_EQ(nAssignEncoded(&out, wide, 1252), 0);
  // The letters take a byte each and the mark becomes the single byte FF, which makes 3.
  ASSERT_EQ(out.nByteLength(), 3u);
  EXPECT_EQ(std::memcmp(out.pszGetA(), "ab\xFF", 3), 0);
  // The mark travels with the converted string, so bit 0 has to be set in it too.
  EXPECT_EQ(out.nFlags() & 1, 1u);
  ASSERT_EQ(nAssignEncoded(&out, wide, 65001), 0);
  // In UTF-8 the last character is written out like any other: two letters and three bytes for
  // U+FFFF.
  EXPECT_EQ(out.nByteLength(), 5u) << "converted whole to UTF-8";
}

}  // namespace
