// The requests about a connection or a context as a whole: their payloads
// as the server receives them, their answers, and the broken flag.
#include <gtest/gtest.h>

#include <functional>

#include "database/clientserver/messages/MessageBuffer.h"
#include "tests/database/clientserver/ClientServerFixture.h"

namespace cstest {
namespace {

using protocoltest::Bytes;
using protocoltest::Put32;
using protocoltest::PutText;

// The order inside the braces is the order of the fields in the expected payload.
Bytes Words(std::initializer_list<uint32_t> words) {
  Bytes out;
  for (uint32_t word : words) Put32(out, word);
  return out;
}

// Puts the parts together with nothing between them, so one field that is missing or too long
// shifts all that follows and the comparison of payloads fails.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

Bytes TextField(const std::string& text) {
  Bytes out;
  PutText(out, text);
  return out;
}

// Each case pairs a call with the exact payload the server must receive. The arguments mostly
// differ within a call, so two fields that changed places would be noticed.
TEST_F(ClientServerTest, RequestsCarryTheirFieldsInOrder) {
  auto& server = StartServer();
  CServerFile* entry = pOpenEntry(server.Address());
  CServerConnection& c = *entry->pConnection();
  // A small message with one parameter, passed as the table block of several requests. It takes 12
  // bytes: a count of 4, a length of 4 and the 4-byte number.
  CMessageBuffer tables;
  tables.Reset();
  tables.BeginParameter();
  tables.Stream().WriteInt32(0xAABBCCDD);
  tables.EndParameter();
  tables.Rewind();
  // A copy of the block, taken after Rewind() and so complete; the expected payloads carry its
  // size and then these bytes.
  const Bytes tableBytes(tables.pBytes(), tables.pBytes() + tables.nByteCount());
  uint32_t result = 0;
  struct SCase {
    uint16_t code;
    std::function<int8_t(CMessageBuffer&)> send;
    Bytes payload;
    // True where the call takes the entry: the frame must then name the entry's server id. The
    // requests about the connection as a whole carry 0.
    bool target;
  } const cases[] = {
      {17, [&](CMessageBuffer&) { return c.nSetLockRetryCount(1, 2100000000); }, Words({1, 2100000000}), false},
      {18, [&](CMessageBuffer& m) { return c.nEndContextOnServer(44, 3, m); }, Words({44, 3}), false},
      {19, [&](CMessageBuffer& m) { return c.nReleaseServerFiles(2, 3, m); }, Words({2, 3, 0}), false},
      {20,
       [&](CMessageBuffer& m) {
         // The largest 32-bit number goes out and must come back in result without being cut or
         // taken as negative. The nullptr argument appears in the payload as the closing zero
         // word.
         return c.nSendServerDefinition(u"def", 4294967295u, 2, 3, u"t1", u"4294967295", nullptr, &result, m);
       },
       Join({TextField("def"), Words({4294967295u, 2, 3}), TextField("t1"), TextField("4294967295"), Words({0})}),
       false},
      {1139,
       [&](CMessageBuffer& m) { return c.nOpenServerFiles(entry, 3, 0xC0000000, 0, 1, u"pw", tables, m); },
       Join({Words({3, 0xC0000000, 0}), Bytes{1}, TextField("pw"), Words({uint32_t(tableBytes.size())}), tableBytes}),
       true},
      {1140, [&](CMessageBuffer& m) { return c.nCloseServerFiles(entry, tables, m); },
       Join({Words({1, uint32_t(tableBytes.size())}), tableBytes}), true},
      {1141,
       [&](CMessageBuffer& m) { return c.nOpenServerTable(entry, 3, 1, u"CUSTOMER", nullptr, u"Cnx", 7, 8, m); },
       Join({Words({3, 1}), TextField("CUSTOMER"), Words({2, 0}), TextField("Cnx"), Words({7, 8})}), true},
      {1154,
       [&](CMessageBuffer& m) { return c.nSendClientContent(entry, 1, 2, 3, u"n", u"12", u"t", 4, 99, m); },
       Join({Words({1, 2, 3}), TextField("n"), TextField("12"), TextField("t"), Bytes{4}, Words({99})}), true},
      {1155,
       [&](CMessageBuffer& m) { return c.nSendElementReference(entry, 5, 0xFFFFFFFF, 0xFFFFFF, u"el", m); },
       Join({Words({5, 0xFFFFFFFF, 0xFFFFFF}), TextField("el")}), true},
      {1164, [&](CMessageBuffer& m) { return c.nSendContextText(entry, 3, u"ctx", m); },
       Join({Words({3}), TextField("ctx"), Words({0})}), true},
      {1177, [&](CMessageBuffer& m) { return c.nSendQueuedOperations(entry, tables, m); },
       Join({Words({uint32_t(tableBytes.size())}), tableBytes}), true},
      {1181, [&](CMessageBuffer& m) { return c.nSendContextSetting(entry, 3, u"", m); },
       Join({Words({3}), TextField("")}), true},
  };
  for (const SCase& test : cases) {
    // A new message for each case, so nothing left from the previous answer can play a part.
    CMessageBuffer msg;
    EXPECT_EQ(test.send(msg), 1) << test.code;
    // Read without waiting: the call has returned with its answer, so the server has already
    // recorded the request. A one-way notice needs bWaitFor instead.
    const protocoltest::SRequest request = server.Requests().back();
    EXPECT_EQ(request.code, test.code);
    EXPECT_EQ(request.payload, test.payload) << test.code;
    EXPECT_EQ(request.target, test.target ? uint32_t(entry->nServerId()) : 0u) << test.code;
    // Slot 0 is what a notice without an answer carries, so a request that waits must have
    // another.
    EXPECT_NE(request.slot, 0) << test.code;
  }
  EXPECT_EQ(result, 4294967295u) << "request 20 answers its result first";
}

TEST_F(ClientServerTest, TheOneWayNoticeTakesNoSlot) {
  auto& server = StartServer();
  CServerFile* entry = pOpenEntry(server.Address());
  entry->pConnection()->NotifyServer(entry, 42);
  // The notice brings no answer the client could wait for, so the test polls the server. The
  // assertion must hold before back() is read, or it would be an earlier request.
  ASSERT_TRUE(server.bWaitFor([&] { return server.Requests().back().code == 1156; }));
  const protocoltest::SRequest notice = server.Requests().back();
  EXPECT_EQ(notice.slot, 0);
  EXPECT_EQ(notice.payload, Words({42}));
}

TEST_F(ClientServerTest, RequestsThatTestTheBrokenFlagSendNothing) {
  auto& server = StartServer();
  CServerFile* entry = pOpenEntry(server.Address());
  CServerConnection& c = *entry->pConnection();
  c.SetBroken();
  // Counted after the opening, so that its requests do not enter the comparison at the end.
  const size_t before = server.Requests().size();
  CMessageBuffer msg;
  // These three calls look at the flag before they build anything: they return 13 and leave msg
  // empty.
  EXPECT_EQ(c.nEndContextOnServer(1, 2, msg), 13);
  EXPECT_EQ(c.nReleaseServerFiles(1, 2, msg), 13);
  EXPECT_EQ(c.nEndContext(2, msg), 13);
  EXPECT_EQ(msg.nByteCount(), 0u) << "the message is left untouched";
  EXPECT_EQ(c.nSetLockRetryCount(0, 60), 1) << "request 17 sends anyway";
  // Exactly one more request, the one with code 17, which also proves that the three calls before
  // it sent nothing.
  EXPECT_EQ(server.Requests().size(), before + 1);
}

// Words 0 and 1 of the engine hold the two retry counts, and 50 is the value a new connection need
// not mention.
TEST_F(ClientServerTest, NewConnectionsTellTheLockRetryCountsThatDiffer) {
  auto& server = StartServer();
  pEngineManager()->ServerWord(0) = 50;
  pEngineManager()->ServerWord(1) = 50;
  pOpenEntry(server.Address());
  size_t seventeens = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (const auto& request : server.Requests()) seventeens += request.code == 17;
  EXPECT_EQ(seventeens, 0u) << "both counts at 50";
  auto& other = StartServer();
  // Only word 0 leaves 50, so the next connection must send a single request 17, with index 0 in
  // front of the count.
  pEngineManager()->ServerWord(0) = 2100000000;
  pOpenEntry(other.Address());
  std::vector<protocoltest::SRequest> sent;
  for (const auto& request : other.Requests())
    if (request.code == 17) sent.push_back(request);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].payload, Words({0, 2100000000}));
  SendLockRetriesToServers(1, 77);
  // The first server is asked here, not the one opened last, to show that the change goes beyond
  // the newest connection.
  ASSERT_TRUE(server.bWaitFor([&] { return server.Requests().back().code == 17; }));
  EXPECT_EQ(server.Requests().back().payload, Words({1, 77})) << "every listed server hears the change";
  // Puts the engine's word back to 50, so that the large count does not remain there for
  // connections opened later in this process.
  pEngineManager()->ServerWord(0) = 50;
}

}  // namespace
}  // namespace cstest
