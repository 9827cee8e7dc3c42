// Frames of a server entry with a channel cipher (kinds 1 and 3) and
// compression: the server reads their plain payload, its answers come back
// deciphered and unpacked, and texts follow capability 106.
#include <gtest/gtest.h>

#include <string>

#include "database/clientserver/messages/MessageBuffer.h"
#include "tests/database/clientserver/ClientServerFixture.h"

namespace cstest {
namespace {

TEST_F(ClientServerTest, CipheredAndPackedPayloadsRoundTrip) {
  const std::string big(3000, 'x');
  const std::u16string bigWide(big.begin(), big.end());
  struct SCase {
    const char* extended;
    uint32_t kind;
    bool packed;
  } const cases[] = {
      {"Cipher=Stream", 1, false}, {"Cipher=RC5", 3, false}, {"Compression=Yes", 0, true},
      {"Cipher=RC5;Compression=Yes", 3, true}, {"Cipher=Stream;Compression=Yes", 1, true},
  };
  for (const SCase& c : cases) {
    auto& server = StartServer();
    // The server echoes the text it received as the answer's message.
    server.On(1164, [](protocoltest::CSession&, const protocoltest::SRequest& request, protocoltest::Bytes& answer) {
      protocoltest::CReader reader(request.payload);
      reader.U32();
      const std::string text = reader.Text();
      protocoltest::Bytes parameter{0};
      parameter.insert(parameter.end(), text.begin(), text.end());
      answer = protocoltest::CommonAnswer(2, protocoltest::CMessage().Add(parameter).Build());
      return true;
    });
    CServerFile* entry = pOpenEntry(server.Address(), c.extended);
    EXPECT_EQ(entry->nCipherKind(), c.kind) << c.extended;
    EXPECT_EQ(entry->Key().size(), c.kind ? 16u : 0u) << c.extended;
    CMessageBuffer msg;
    ASSERT_EQ(entry->pConnection()->nSendContextText(entry, 9, bigWide.c_str(), msg), 2) << c.extended;
    ASSERT_EQ(msg.ParseParameters(), 1);
    EXPECT_EQ(msg.Entry(0).length, big.size() + 1) << c.extended;
    const protocoltest::SRequest request = server.Requests().back();
    EXPECT_EQ(request.code, 1164);
    if (c.packed) EXPECT_LT(request.sentLength, request.payload.size()) << c.extended << ": packed on the wire";
    else EXPECT_EQ(request.sentLength, request.payload.size()) << c.extended;
  }
}

TEST_F(ClientServerTest, TextsTravelInUtf8OnlyWithCapability106) {
  protocoltest::SServerOptions withUtf8, without;
  without.capabilities = {7, 19, 101};
  for (auto* options : {&withUtf8, &without}) {
    auto& server = StartServer(*options);
    CServerFile* entry = pOpenEntry(server.Address());
    CMessageBuffer msg;
    entry->pConnection()->nSendContextText(entry, 1, u"\u00E9\u20AC", msg);
    const protocoltest::SRequest request = server.Requests().back();
    const protocoltest::Bytes utf8{1, 0, 0, 0, 6, 0, 0, 0, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0, 0, 0, 0, 0};
    const protocoltest::Bytes ansi{1, 0, 0, 0, 3, 0, 0, 0, 0xE9, 0x80, 0, 0, 0, 0, 0};
    EXPECT_EQ(request.payload, options == &withUtf8 ? utf8 : ansi);
  }
}

}  // namespace
}  // namespace cstest
