// What closing a context's server connection tells the server: the end of
// the context's session, by file when the server can take it (which also
// releases the entry), else the end then the entry's release, each in the
// form the server's capabilities allow; and what a refusal for a lock
// tells the program.
#include <gtest/gtest.h>

#include <algorithm>

#include "database/context/DatabaseContext.h"
#include "tests/database/clientserver/ClientServerFixture.h"

namespace cstest {
namespace {

// The codes of the requests after the opening exchange, and their words.
struct SSent {
  uint16_t code;
  std::vector<uint32_t> words;
};

std::vector<SSent> SentAfterOpening(protocoltest::CProtocolTestServer& server) {
  std::vector<SSent> sent;
  for (const auto& request : server.Requests()) {
    if (request.code == 11 || request.code == 7 || request.code == 8) continue;
    protocoltest::CReader reader(request.payload);
    SSent one{request.code, {}};
    while (reader.nLeft() >= 4) one.words.push_back(reader.U32());
    sent.push_back(one);
  }
  return sent;
}

TEST_F(ClientServerTest, ClosingAConnectionEndsTheSessionAndReleasesTheEntry) {
  struct SCase {
    std::vector<uint32_t> without;
    uint16_t end, release;  // release 0: none after the end
  } const cases[] = {
      {{}, 18, 0},
      {{65}, 6, 16},
      {{47}, 18, 0},
      {{65, 47}, 6, 15},
  };
  for (const SCase& c : cases) {
    protocoltest::SServerOptions options;
    auto& capabilities = options.capabilities;
    for (uint32_t capability : c.without)
      capabilities.erase(std::remove(capabilities.begin(), capabilities.end(), capability), capabilities.end());
    auto& server = StartServer(options);
    CDatabaseContext* context = pEngineManager()->pCreateContext();
    const std::u16string address = Wide(server.Address());
    SConnectionValues values;
    values.name = u"Shop";
    values.user = u"user";
    values.password = u"secret";
    values.server = address.c_str();
    values.database = u"shop";
    values.provider = u"NodraSQL Client/Server";
    ASSERT_TRUE(context->DescribeAndOpenConnection(values));
    EXPECT_TRUE(SentAfterOpening(server).empty()) << c.end;
    EXPECT_TRUE(context->CloseConnection(u"Shop"));
    const uint32_t number = context->nGetNumber();
    const std::vector<SSent> sent = SentAfterOpening(server);
    ASSERT_EQ(sent.size(), c.release ? 2u : 1u) << c.end << "/" << c.release;
    EXPECT_EQ(sent[0].code, c.end);
    // The file's server id (the test server counts from 100) and the
    // context number, as each form carries them.
    const std::vector<uint32_t> end = c.end == 18 ? std::vector<uint32_t>{100, number} : std::vector<uint32_t>{number};
    const std::vector<uint32_t> release =
        c.release == 16 ? std::vector<uint32_t>{100, number} : std::vector<uint32_t>{100};
    EXPECT_EQ(sent[0].words, end) << c.end;
    if (c.release) EXPECT_EQ(sent[1].code, c.release);
    if (c.release) EXPECT_EQ(sent[1].words, release) << c.release;
    pEngineManager()->ReleaseContext(context);
  }
}

// A server that refuses the session because something is locked: the
// error tells what holds the lock (info item 26).
TEST_F(ClientServerTest, ALockedServerSessionNamesWhatHoldsTheLock) {
  struct SCase {
    const char* message;
    const char* item;
  } const cases[] = {
      {"locked <shop> by <anna> on <desk 4> at <10:02>", "anna\tdesk 4\t10:02"},
      {"locked <shop> by <anna> on <desk 4> at <10:02", "shop"},  // one bracket short
      {"locked <shop> by <anna> on <desk 4>", "shop"},            // one pair short
      {"locked", "shop"},
  };
  for (const SCase& c : cases) {
    auto& server = StartServer();
    server.AddFault(protocoltest::SAnswerFault{8, protocoltest::Fault::kServerError, 74011, c.message});
    CDatabaseContext* context = pEngineManager()->pCreateContext();
    const std::u16string address = Wide(server.Address());
    SConnectionValues values;
    values.name = u"Shop";
    values.user = u"user";
    values.password = u"secret";
    values.server = address.c_str();
    values.database = u"shop";
    values.provider = u"NodraSQL Client/Server";
    EXPECT_FALSE(context->DescribeAndOpenConnection(values)) << c.message;
    const CXError& error = context->LastError();
    const char16_t* item = nullptr;
    ASSERT_TRUE(error.bGetInfoItem(EIT_LOCKINFO, &item)) << c.message;
    EXPECT_EQ(Narrow(item), c.item);
    pEngineManager()->ReleaseContext(context);
  }
}

}  // namespace
}  // namespace cstest
