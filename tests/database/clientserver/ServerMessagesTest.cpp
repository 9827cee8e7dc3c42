// Messages the server sends on its own: dispatched on the engine's workers
// to their handlers, questions answered with the server's slot, progress
// passed to the ticket's gauge, ordered blocks delivered in sequence, and
// the server's own end of the connection.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "database/clientserver/connections/ServerManager.h"
#include "database/clientserver/messages/MessageBuffer.h"
#include "database/clientserver/servermessages/OrderedMessageQueue.h"
#include "database/clientserver/servermessages/ServerMessageDecoder.h"
#include "database/context/DatabaseContext.h"
#include "database/foundation/ProgressGauge.h"
#include "tests/database/clientserver/ClientServerFixture.h"

namespace cstest {
namespace {

using protocoltest::Bytes;
using protocoltest::Put32;

// Builds a payload of consecutive 32-bit values, the shape shared by most questions and short
// answers below.
Bytes Words(std::initializer_list<uint32_t> words) {
  Bytes out;
  for (uint32_t word : words) Put32(out, word);
  return out;
}

class ServerMessagesTest : public ClientServerTest {
 protected:
  // The client's answer to the server's message of the slot.
  protocoltest::SRequest AnswerTo(protocoltest::CProtocolTestServer& server, uint8_t slot) {
    // The predicate copies the answer out as it finds it. If none comes, the expectation fails and
    // an empty request is returned, so the caller's checks fail too rather than hang. The first
    // answer with the slot wins, which is why each question in a test uses its own slot, 31 to 34.
    protocoltest::SRequest found;
    EXPECT_TRUE(server.bWaitFor([&] {
      for (const auto& answer : server.ClientAnswers())
        if (answer.slot == slot) {
          found = answer;
          return true;
        }
      return false;
    }));
    return found;
  }
};

TEST(ServerMessageTable, IndexesTheThirtyFourCodes) {
  struct SCase {
    uint16_t code;
    uint32_t index;
  } const cases[] = {{0, 0}, {14, 14}, {1000, 15}, {1018, 33}};
  // Codes 0 to 14 are their own index and codes from 1000 follow on at 15, so 1018 gives 1018 -
  // 1000 + 15 = 33, the last of 34.
  for (const SCase& c : cases) EXPECT_EQ(nHandlerIndex(c.code), c.index);
  EXPECT_EQ(HandlerOf(1003), HandlerOf(1006)) << "one handler for both memo chunks";
  EXPECT_NE(HandlerOf(1016), nullptr);
  // 15 falls in the gap between the two ranges and has no handler, although 15 is a valid index,
  // that of code 1000.
  EXPECT_EQ(HandlerOf(15), nullptr);
}

TEST_F(ServerMessagesTest, QuestionsAreAnsweredWithTheServersSlot) {
  auto& server = StartServer();
  CServerFile* entry = pOpenEntry(server.Address());
  CDatabaseContext* context = pEngineManager()->pCreateContext();
  Bytes isKnown = Words({context->nGetNumber()});
  protocoltest::PutText(isKnown, "CUSTOMER");
  // The values are the message code, the target, the payload and the server's slot, which the
  // answer must repeat.
  server.SendNow({5, 0, isKnown, 31});
  const protocoltest::SRequest known = AnswerTo(server, 31);
  EXPECT_EQ(known.payload, Words({0})) << "the name is not known";
  EXPECT_EQ(known.target, 0u) << "a connection-level answer names no target";
  // The question names the file by the client's handle, while the answer names it by the server's
  // id; the two numbers must not be mixed up.
  server.SendNow({1013, entry->nHandle(), Words({1, 2, 0}), 32});
  const protocoltest::SRequest ignored = AnswerTo(server, 32);
  EXPECT_EQ(ignored.payload, Words({0, 1}));
  EXPECT_EQ(ignored.target, uint32_t(entry->nServerId())) << "an object-bound answer names the file";
  server.SendNow({7, 0, Words({context->nGetNumber()}), 33});
  const protocoltest::SRequest settings = AnswerTo(server, 33);
  // The answer holds a length-prefixed message and then a 32-bit value, so the blob has to be read
  // first for the 2 to be found.
  protocoltest::CReader reader(settings.payload);
  const Bytes message = reader.Blob();
  EXPECT_EQ(reader.U32(), 2u);
  protocoltest::CMessage parsed;
  ASSERT_TRUE(parsed.bParse(message.data(), message.size()));
  EXPECT_EQ(parsed.nCount(), 3u);
  EXPECT_EQ(parsed.Parameter(0), Words({1, 1, 1}));
  // A question whose work this client does not offer is answered 11.
  server.SendNow({4, 0, isKnown, 34});
  const protocoltest::SRequest refused = AnswerTo(server, 34);
  // A refusal has the same shape: the error as a blob, then 11 as the result.
  protocoltest::CReader failed(refused.payload);
  const Bytes error = failed.Blob();
  EXPECT_EQ(failed.U32(), 11u);
  EXPECT_GT(error.size(), 10u);
  pEngineManager()->ReleaseContext(context);
}

TEST_F(ServerMessagesTest, ProgressReachesTheTicketsGauge) {
  auto& server = StartServer();
  pOpenEntry(server.Address());
  CServerManager* manager = pEngineManager()->pCurrentServerManager();
  ASSERT_NE(manager, nullptr);
  CProgressGauge gauge;
  // The ticket's value is the gauge's address, while the message carries just the ticket number.
  // The gauge lives on this stack, so the ticket must be gone before the test returns; the wait
  // below removes it.
  const uint64_t ticket = manager->Tickets().nNewTicket(reinterpret_cast<uintptr_t>(&gauge));
  Bytes all;
  protocoltest::Put64(all, ticket);
  Put32(all, 10);
  Put32(all, 90);
  const double position = 42.5;
  uint64_t bits;
  // Copies the bit pattern of the double; a plain conversion to an integer would send 42 instead
  // of 42.5.
  std::memcpy(&bits, &position, 8);
  protocoltest::Put64(all, bits);
  server.SendNow({12, 0, all, 40});
  ASSERT_TRUE(server.bWaitFor([&] { return gauge.nGetMaximum() == 90; }));
  EXPECT_EQ(gauge.nGetMinimum(), 10);
  EXPECT_DOUBLE_EQ(gauge.dGetPosition(), 42.5);
  // The requester waits for the ticket, pumping, while a handler holds it.
  manager->Tickets().nClaimTicket(ticket);
  std::atomic<bool> waited{false};
  std::thread waiter([&] {
    manager->Tickets().WaitForTicket(ticket);
    waited = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(waited);
  // The waiter returns only after this, so joining first would hang the test.
  manager->Tickets().UnclaimTicket(ticket);
  waiter.join();
  EXPECT_EQ(manager->Tickets().nClaimTicket(ticket), 0u) << "the ticket is gone";
}

// A remote result object that records the blocks delivered to it (the
// remote data sources that own such queues come with the server tables).
class CRecordingResult final : public IRemoteResultObject {
 public:
  // The queue gets a reference to this object and calls back into it for the generation and for
  // delivery. The object owns the queue and deletes it in its destructor.
  CRecordingResult() { m_queue = new COrderedMessageQueue(*this); }
  ~CRecordingResult() { delete m_queue; }
  // Blocks must carry this generation: those marked 3 below are queued, the one marked 1 is
  // refused.
  uint8_t nCurrentGeneration() const noexcept override { return 3; }
  bool bResultRunning() const noexcept override { return false; }
  CServerConnection* pResultConnection() const noexcept override { return connection; }
  void LockResult() noexcept override {}
  void UnlockResult() noexcept override {}
  // The parameters have to be parsed before an entry is read. The mark is sent after a 0 byte, yet
  // is found at content[0], so that leading byte is not part of the content.
  int32_t nProcessBlock(CMessageBuffer& block) override {
    block.ParseParameters();
    delivered.push_back(block.Entry(0).content[0]);
    return 1;
  }
  int32_t nProcessBlockOlder(CMessageBuffer& block) override { return nProcessBlock(block); }
  void CancelResult() noexcept override {}
  void SetAsyncError(const CXError& error) noexcept override { errorCode = error.nCode; }
  CServerConnection* connection = nullptr;
  std::vector<uint8_t> delivered;
  int32_t errorCode = 0;
};

// Builds a block for the object of the id. The order parameter is 15 bytes: the kind byte, nine
// zeros, the sequence at offset 10 and the generation at offset 14. It follows the parameter with
// the mark, and the whole message goes as a blob after the id.
Bytes OrderedBlock(uint32_t id, uint32_t sequence, uint8_t generation, uint8_t mark) {
  Bytes order(1, 0);  // kind byte
  order.insert(order.end(), 9, 0);
  Put32(order, sequence);
  order.push_back(generation);
  const Bytes message = protocoltest::CMessage().Add(Bytes{0, mark}).Add(order).Build();
  Bytes payload = Words({id});
  protocoltest::PutBlob(payload, message);
  return payload;
}

TEST_F(ServerMessagesTest, OrderedBlocksAreDeliveredInSequence) {
  auto& server = StartServer();
  CServerFile* entry = pOpenEntry(server.Address());
  CServerManager* manager = pEngineManager()->pCurrentServerManager();
  CRecordingResult result;
  result.connection = entry->pConnection();
  // The payloads below start with this 5, by which the manager finds the object.
  manager->RegisterObject(5, &result);
  // Blocks 2 and 3 go out first, under two different codes that feed the same queue. Block 1 is
  // sent only once both are queued, so it surely arrives last and the order of delivery comes from
  // the sequence numbers.
  server.SendNow({1, 0, OrderedBlock(5, 2, 3, 'b')});
  server.SendNow({1016, 0, OrderedBlock(5, 3, 3, 'c')});
  server.SendNow({1, 0, OrderedBlock(5, 9, 1, 'x')});  // another generation: refused
  ASSERT_TRUE(server.bWaitFor([&] { return result.Queue().nQueued() == 2; }));
  server.SendNow({1, 0, OrderedBlock(5, 1, 3, 'a')});
  ASSERT_TRUE(server.bWaitFor([&] { return result.Queue().nQueued() == 3; }));
  // Three signals are pending; the first call delivers all three.
  result.Queue().nProcessPending();
  EXPECT_EQ(result.delivered, (std::vector<uint8_t>{'a', 'b', 'c'}));
  // After 1, 2 and 3 the queue expects 4; the refused block numbered 9 has not moved it.
  EXPECT_EQ(result.Queue().nExpected(), 4u);
  server.SendNow({1, 0, OrderedBlock(77, 1, 3, 'z')});  // no object of that id: dropped
  // The server reports an error of the object.
  Bytes error{1};
  protocoltest::SWireError wire;
  wire.code = 70022;
  // The error's wire form depends on whether the server has capability 24, so the test must encode
  // it the way this connection will read it.
  protocoltest::PutError(error, wire, server.bHasCapability(24));
  Bytes payload = Words({5});
  protocoltest::PutBlob(payload, protocoltest::CMessage().Add(error).Build());
  server.SendNow({6, 0, payload});
  ASSERT_TRUE(server.bWaitFor([&] { return result.errorCode == 70022; }));
  // The manager holds a pointer to an object on this stack, so the id is withdrawn before the
  // object is destroyed.
  manager->UnregisterObject(5);
  EXPECT_EQ(manager->pFindObject(5), nullptr);
}

TEST_F(ServerMessagesTest, TheServersDisconnectDropsTheConnection) {
  auto& server = StartServer();
  CServerFile* entry = pOpenEntry(server.Address());
  CServerConnection* connection = entry->pConnection();
  server.SendNow({14, 0, {}});
  // The message is handled on another thread, so the test waits for the connection to leave the
  // table before it tries a request.
  ASSERT_TRUE(server.bWaitFor([&] { return !connection->bIsListed(); }));
  CMessageBuffer msg;
  EXPECT_NE(Raised([&] { connection->nSendContextText(entry, 1, u"x", msg); }).code, 0);
}

}  // namespace
}  // namespace cstest
