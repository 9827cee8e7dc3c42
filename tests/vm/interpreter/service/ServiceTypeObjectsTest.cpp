// The service operation that pushes a type object read from the code.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/loop/InlineValueTypes.h"
#include "vm/interpreter/slots/TypeObjects.h"
#include "vm/types/valuetypes/ValueType.h"

namespace {

using ServiceTypeObjectsTest = CRaisedErrorsTest;

// Each limit is tested on both sides. In mode 3, version 510 gives no flags while 509 adds the
// wide-to-narrow flag, and 200 still gives that flag alone while 199 adds the one against
// automation names. Modes 1 and 2 give the opposite conversion at version 600, and mode 0 gives
// none.
TEST(TypeReadFlagsTest, FollowTheCodeVersionAndCharacterMode) {
  struct SCase {
    uint32_t nMode, nVersion, nFlags;
  } const cases[] = {
      {3, 510, 0},
      {3, 509, kVtWideToNarrow},
      {3, 200, kVtWideToNarrow},
      {3, 199, kVtWideToNarrow | kVtNoAutomationName},
      {1, 600, kVtNarrowToWide},
      {2, 600, kVtNarrowToWide},
      {0, 600, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.nMode) + " " + std::to_string(c.nVersion));
    EXPECT_EQ(nTypeReadFlags(c.nMode, c.nVersion), c.nFlags);
  }
}

// The code's type object, read back from the result of the run.
TEST_F(ServiceTypeObjectsTest, PushesTheTypeReadWithTheFlagsOfTheCode) {
  // The type bytes are little-endian: 0D 00 is code 13, and the 01 02 03 04 after it read as the
  // parameters 0x04030201. The bytes 14 00 appear twice because the version decides their meaning:
  // code 20 at 600, but 134 at 300.
  struct SCase {
    const char* pszBytes;
    uint32_t nVersion;
    uint16_t nCode;
    uint32_t nParameters;
  } const cases[] = {
      {"d:2 r:0800", 600, 8, 0},
      {"d:6 r:0D0001020304", 600, 13, 0x04030201},
      {"d:2 r:1400", 600, 20, 0},
      {"d:2 r:1400", 300, 134, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszBytes);
    CInterpreterHarness h;
    h.Load(std::string("OP_SERVICE b:65 ") + c.pszBytes + "\nOP_RETURN_VALUE\n", c.nVersion);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    CTypeObject* pObject = pTypeObjectOf(h.result);
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(pObject->Type().nCode(), c.nCode);
    EXPECT_EQ(pObject->Type().nParameters(), c.nParameters);
    // One reference means the result is the sole owner, so neither the push nor the return left a
    // count behind.
    EXPECT_EQ(pObject->nRefCount(), 1);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    h.result.Clear(&h.context);
  }
}

TEST_F(ServiceTypeObjectsTest, ATypeCutShortIsRaised) {
  // The five bytes start with code 13, whose full form in the test above takes six. The other two
  // cases give half of a two-byte code and no bytes at all.
  for (const char* pszBytes : {"d:5 r:0D00010203", "d:1 r:08", "d:0"}) {
    SCOPED_TRACE(pszBytes);
    // The record of raised errors is global, so it is reset for each case; otherwise the count of
    // 1 below would fail from the second case on.
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.Load(std::string("OP_SERVICE b:65 ") + pszBytes + "\nOP_RETURN_VALUE\n", 600);
    h.bRun();
    EXPECT_EQ(gRaised.nCount, 1);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

}  // namespace
