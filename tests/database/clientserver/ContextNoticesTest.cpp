// What a program's context tells the servers it is connected to: a new
// lock-retry count (variables 22 and 48, only when it changes) and its
// identification text (variable 93).
#include <gtest/gtest.h>

#include "common/component/DatabaseContextFace.h"
#include "common/strings/CRefString.h"
#include "database/context/DatabaseContext.h"
#include "tests/database/clientserver/ClientServerFixture.h"

namespace cstest {
namespace {

// Keeps the order of arrival, and the size of the result tells how often the code was sent.
std::vector<protocoltest::SRequest> RequestsOf(protocoltest::CProtocolTestServer& server, uint16_t code) {
  std::vector<protocoltest::SRequest> found;
  for (const auto& request : server.Requests())
    if (request.code == code) found.push_back(request);
  return found;
}

TEST_F(ClientServerTest, TheContextTellsItsServersRetryCountsAndItsText) {
  auto& server = StartServer();
  CDatabaseContext* context = pEngineManager()->pCreateContext();
  // Kept in a named string, so that the pointer from c_str() below stays valid through the
  // opening.
  const std::u16string address = Wide(server.Address());
  SConnectionValues values;
  values.name = u"Shop";
  values.user = u"user";
  values.password = u"secret";
  values.server = address.c_str();
  values.database = u"shop";
  values.provider = u"NodraSQL Client/Server";
  ASSERT_TRUE(context->DescribeAndOpenConnection(values));
  // Variable 48 belongs to word 1, the index its request carries. The word is saved here and put
  // back at the end.
  const int32_t kept = pEngineManager()->ServerWord(1);
  void* cell = nullptr;
  // The call hands out the variable's own storage. Writing there tells nobody, so VariableChanged
  // has to follow each write.
  ASSERT_TRUE(context->pGetVariable(48, &cell));
  *static_cast<int32_t*>(cell) = -1;  // the longest wait
  context->VariableChanged(48);
  context->VariableChanged(48);  // unchanged: not sent again
  ASSERT_TRUE(context->pGetVariable(93, &cell));
  static_cast<CRefString*>(cell)->nAssignWideZ(u"counter 3");
  context->VariableChanged(93);
  const auto retries = RequestsOf(server, 17);
  // Two notices of change but one request, because the second found the count unchanged.
  ASSERT_EQ(retries.size(), 1u);
  protocoltest::CReader retry(retries[0].payload);
  EXPECT_EQ(retry.U32(), 1u);
  // The -1 written above travels as 2100000000, not as a negative number.
  EXPECT_EQ(retry.U32(), 2100000000u);
  const auto texts = RequestsOf(server, 1181);
  ASSERT_EQ(texts.size(), 1u);
  protocoltest::CReader text(texts[0].payload);
  // The context's number comes first in the payload, then the text.
  EXPECT_EQ(text.U32(), context->nGetNumber());
  EXPECT_EQ(text.Text(), "counter 3");
  pEngineManager()->ServerWord(1) = kept;
  EXPECT_TRUE(context->CloseConnection(u"Shop"));
  pEngineManager()->ReleaseContext(context);
}

}  // namespace
}  // namespace cstest
