// The engine errors of failed access-provider calls.
#include <gtest/gtest.h>

#include <string>

#include "database/component/DatabaseModule.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/descriptions/ConnectionErrors.h"
#include "database/foundation/EngineError.h"

namespace {

// Checks the table of kinds first, then raises three errors and reads each back from the caught
// _CXErrorModule7. One connection description serves all three throws, and its provider name ends
// up in the message text.
TEST(ConnectionErrors, ChooseTheEngineErrorByKind) {
  const struct {
    uint32_t kind;
    uint32_t error;
  } cases[] = {{1, 72802}, {7, 72808}, {8, 72815}, {9, 72801}, {10, 72816}, {0, 72801}, {11, 72801}};
  // Kinds 0 and 11 lie outside the specific cases and give 72801, the same error as kind 9.
  for (const auto& c : cases) EXPECT_EQ(nConnectionErrorOfKind(c.kind), c.error) << c.kind;

  CConnectionDescription* connection = new CConnectionDescription;
  connection->provider = u"PostgreSQL";
  SProviderError failure;
  failure.failed = true;
  failure.kind = 3;
  failure.nativeCode = 42;
  failure.message = u"relation missing";
  failure.fileName = u"Orders";
  try {
    ThrowConnectionError(&failure, *connection);
  } catch (const _CXErrorModule7& raised) {
    EXPECT_EQ(raised.Error().nCode, 72804);
    EXPECT_EQ(std::u16string(raised.Error().pszMessage), u"The access through PostgreSQL failed (error 42): relation missing");
    const char16_t* file = nullptr;
    // The assertion stops the test when entry 6 is absent, so no string is built from a null
    // pointer below.
    ASSERT_TRUE(raised.Error().bGetInfoItem(6, &file));
    EXPECT_EQ(std::u16string(file), u"Orders");
    EXPECT_FALSE(raised.Error().bGetInfoItem(7, &file)) << "no item named";
  }
  try {
    ThrowConnectionError(nullptr, *connection);
  } catch (const _CXErrorModule7& raised) {
    // A null report still raises an error, with a code of its own.
    EXPECT_EQ(raised.Error().nCode, int32_t(kErrConnectionNoReport));
  }
  try {
    ThrowConnectionInternalError(*connection, u"Orders", 10, 7);
  } catch (const _CXErrorModule7& raised) {
    EXPECT_EQ(raised.Error().nCode, int32_t(kErrConnectionInternal));
    // The two numbers passed, 10 and 7, come out joined as 10.7.
    EXPECT_EQ(std::u16string(raised.Error().pszDebug), u"IEKVND=10.7\r\nModule=<KVND>\r\nVersion=<20.0.85.0>");
  }
  connection->Release();
}

}  // namespace
