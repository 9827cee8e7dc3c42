// Opening and sharing connections to the protocol test server: the hello,
// the opening exchange with its proofs, the refusals with the address, and
// one connection per server address.
#include <gtest/gtest.h>

#include "database/clientserver/connections/ServerManager.h"
#include "database/clientserver/peer/ServerPeer.h"
#include "tests/database/clientserver/ClientServerFixture.h"

namespace cstest {
namespace {

using protocoltest::SServerOptions;

TEST_F(ClientServerTest, TheHelloTellsVersionCapabilitiesAndName) {
  SServerOptions options;
  // Holds 53 but not 65, so that the capability checks below see both a yes and a no.
  options.capabilities = {7, 19, 53, 57, 101, 106};
  auto& server = StartServer(options);
  CServerFile* entry = pOpenEntry(server.Address());
  CServerConnection* connection = entry->pConnection();
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(connection->ServerName(), u"test server");
  EXPECT_EQ(connection->nHandshakeValue(), 77u);
  EXPECT_EQ(connection->nVersionMajor(), 2);
  EXPECT_TRUE(connection->bHasCapability(53));
  EXPECT_FALSE(connection->bHasCapability(65));
  EXPECT_EQ(connection->PeerAddress(), Wide(server.Address()));
  EXPECT_NE(entry->nServerId(), -1);
  const auto requests = server.Requests();
  // Stops the test before requests[0] to requests[2] are indexed; more requests than these three
  // may follow.
  ASSERT_GE(requests.size(), 3u);
  EXPECT_EQ(requests[0].code, 11);
  // The hello's 24 payload bytes: the version block of 18 bytes, 3.3, the
  // client's mask and a closing 1.
  const std::vector<uint8_t> hello{18, 0, 0, 0, 3, 0, 3, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF8, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  EXPECT_EQ(requests[0].payload, hello);
  EXPECT_EQ(requests[1].code, 7);
  EXPECT_EQ(requests[2].code, 8);
}

// The minor number counts as a whole number, not as a decimal: 1.9 is refused while 1.10 passes.
// The case 0.50 shows that a high minor does not make up for a major that is too low, and 2.0 that
// a higher major needs no minor.
TEST_F(ClientServerTest, ProtocolVersionsFrom1Point10AreAccepted) {
  struct SCase {
    int16_t major, minor;
    // The code the opening must raise, or 0 where it must go through.
    int32_t raised;
  } const cases[] = {{1, 9, 73206}, {1, 10, 0}, {2, 0, 0}, {0, 50, 73206}};
  for (const SCase& c : cases) {
    SServerOptions options;
    options.major = c.major;
    options.minor = c.minor;
    auto& server = StartServer(options);
    const SRaised raised = Raised([&] { pOpenEntry(server.Address()); });
    EXPECT_EQ(raised.code, c.raised) << c.major << "." << c.minor;
    if (c.raised) EXPECT_EQ(raised.function, server.Address()) << "the refusal names the server";
  }
}

// One server for each way an opening can fail, plus an honest one that refuses because of the
// client's password. The wrong password and the wrong server proof end in the same code, 73205, so
// the code alone does not tell which side failed to prove itself.
TEST_F(ClientServerTest, RefusalsNameTheServer) {
  SServerOptions badHello, wrongProof;
  badHello.badHello = true;
  wrongProof.wrongProof = true;
  auto& damaged = StartServer(badHello);
  auto& lying = StartServer(wrongProof);
  auto& honest = StartServer();
  // A port nobody listens on: a server that was started and stopped.
  protocoltest::CProtocolTestServer gone;
  gone.Start();
  const std::string goneAddress = gone.Address();
  gone.Stop();
  struct SCase {
    std::string address, password;
    int32_t code;
    const char* why;
  } const cases[] = {
      {goneAddress, "secret", 73202, "no server"},
      {damaged.Address(), "secret", 73204, "a damaged hello answer"},
      {honest.Address(), "wrong password", 73205, "a wrong password"},
      {lying.Address(), "secret", 73205, "a wrong server proof"},
  };
  for (const SCase& c : cases) {
    const SRaised raised = Raised([&] { pOpenEntry(c.address, "", c.password); });
    EXPECT_EQ(raised.code, c.code) << c.why;
    // Searches the whole text of the raised error, not one field, for the address of the server in
    // question.
    EXPECT_NE(raised.all.find(c.address), std::string::npos) << c.why << ": " << raised.all;
    // Looks for the password this case really sent: "wrong password" in the third case, "secret"
    // in the others.
    EXPECT_EQ(raised.all.find(c.password == "secret" ? "secret" : "wrong password"), std::string::npos)
        << c.why << ": the password never shows";
  }
}

// Connections are opened directly here, without an entry, so the three references counted below
// are exactly the three opens. Each open needs its own release, even though all three returned the
// same pointer.
TEST_F(ClientServerTest, OneConnectionPerServerAddress) {
  auto& server = StartServer();
  const std::u16string address = Wide(server.Address());
  CServerConnection* first = pOpenServerConnection(address, nullptr);
  // The literal is two backslash characters once its escapes are resolved.
  CServerConnection* second = pOpenServerConnection(u"\\\\" + address, nullptr);
  CServerConnection* third = pOpenServerConnection(u"localhost:" + Wide(std::to_string(server.nPort())), nullptr);
  EXPECT_EQ(first, second) << "two leading backslashes are the same address";
  EXPECT_EQ(first, third) << "localhost meets the loopback address";
  EXPECT_EQ(server.nSessions(), 1u);
  EXPECT_EQ(first->nReferences(), 3);
  ReleaseServerConnection(third);
  ReleaseServerConnection(second);
  ReleaseServerConnection(first);
  // Checked after the third release, because the manager lives as long as one reference to its
  // connection is left.
  EXPECT_EQ(pEngineManager()->pCurrentServerManager(), nullptr) << "the last release ends the manager";
  CServerConnection* again = pOpenServerConnection(address, nullptr);
  // The count goes on from 1 to 2: the released session still counts, so this shows a new
  // connection rather than a revived one.
  EXPECT_EQ(server.nSessions(), 2u) << "a later open makes a new connection";
  ReleaseServerConnection(again);
}

// Two files are opened over one connection. The limits are settled with the first, and the second
// opening must not repeat the client's identity.
TEST_F(ClientServerTest, TheOpeningExchangeAgreesLimitsAndIdentifiesTheClientOnce) {
  SServerOptions options;
  // Each offer tests one side of a cap: 50000 comes down to 10240, 0x900000 (9 MB) comes down to
  // 0x500000 (5 MB), and 1000 lies below its cap and stays as it is.
  options.largestPiece = 50000;
  options.firstLimit = 0x900000;
  options.secondLimit = 1000;
  auto& server = StartServer(options);
  CServerFile* first = pOpenEntry(server.Address());
  CServerConnection* connection = first->pConnection();
  EXPECT_EQ(connection->Channel().nLargestSendPiece(), 10240u) << "capped at the engine's setting";
  EXPECT_EQ(connection->nFirstLimit(), 0x500000u) << "capped at 5 MB";
  EXPECT_EQ(connection->nSecondLimit(), 1000u);
  auto* description = pDescription(server.Address());
  description->name = u"Second";
  auto* second = new CServerFile(nullptr, description);
  // Gives up the test's own reference once the file has been made from the description.
  description->Release();
  // Listed in the fixture before connecting, so the file is already on record if ConnectServerFile
  // raises.
  files_.push_back(second);
  ConnectServerFile(second);
  EXPECT_EQ(second->pConnection(), connection);
  const auto requests = server.Requests();
  // Request 7 goes out once for each opened file, so two are expected although there is one
  // connection.
  std::vector<protocoltest::SRequest> openings;
  for (const auto& request : requests)
    if (request.code == 7) openings.push_back(request);
  ASSERT_EQ(openings.size(), 2u);
  // The payload wraps a message inside a blob: the outer reader takes the blob off, then the
  // message is split into its counted parameters.
  auto parameters = [](const protocoltest::SRequest& request) {
    protocoltest::CReader outer(request.payload);
    const protocoltest::Bytes bytes = outer.Blob();
    protocoltest::CMessage message;
    message.bParse(bytes.data(), bytes.size());
    return message;
  };
  const auto firstMessage = parameters(openings[0]), secondMessage = parameters(openings[1]);
  // batch head, file, identity, limits; then batch head, file, limits
  EXPECT_EQ(firstMessage.nCount(), 4u);
  EXPECT_EQ(secondMessage.nCount(), 3u);
  // The last byte of the batch head is 1 in the message that carries the identity and 0 in the one
  // that leaves it out.
  EXPECT_EQ(firstMessage.Parameter(0), (protocoltest::Bytes{1, 0, 0, 0, 1}));
  EXPECT_EQ(secondMessage.Parameter(0), (protocoltest::Bytes{1, 0, 0, 0, 0}));
  // The reader moves forward field by field, so three texts have to be taken off before the
  // fourth, the one under test, can be read.
  protocoltest::CReader identity(firstMessage.Parameter(2));
  identity.OptionalZ();
  identity.OptionalZ();
  identity.OptionalZ();
  EXPECT_EQ(identity.OptionalZ(), "06F200051m\t20.0.85.0");
  // Sharing a connection does not mean sharing an id: the server tells the two files apart by it.
  EXPECT_NE(first->nServerId(), second->nServerId());
}

// The entry asks for compression, but the server's list lacks 31, and the server's side wins:
// neither the entry nor the opening request may claim it.
TEST_F(ClientServerTest, WithoutCapability31NothingTravelsPacked) {
  SServerOptions options;
  options.capabilities = {7, 19, 101, 106};
  auto& server = StartServer(options);
  CServerFile* entry = pOpenEntry(server.Address(), "Compression=Yes");
  EXPECT_FALSE(entry->bIsCompressed());
  const auto requests = server.Requests();
  // Request 0 is the hello, so index 1 is the opening exchange, the request with code 7.
  protocoltest::CReader outer(requests[1].payload);
  const protocoltest::Bytes bytes = outer.Blob();
  protocoltest::CMessage message;
  message.bParse(bytes.data(), bytes.size());
  // Parameter 1 describes the file; parameter 0 is the batch head.
  protocoltest::CReader file(message.Parameter(1));
  // Takes off the leading text, so that the next read meets the options word.
  file.OptionalZ();
  // 0x10 is 1 shifted left by 4, hence bit 4.
  EXPECT_EQ(file.U32() & 0x10, 0u) << "the options word has no bit 4";
}

}  // namespace
}  // namespace cstest
