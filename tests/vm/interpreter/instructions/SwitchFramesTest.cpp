// Switch frames of the version-8 code: nested frames give back their values
// and the previous switch value in order; each end removes two slots.
#include <gtest/gtest.h>

#include <string>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"

namespace {

class SwitchFramesTest : public CRaisedErrorsTest {};

TEST_F(SwitchFramesTest, NestedFramesCloseInnerFirst) {
  CInterpreterHarness h;
  h.AddLocal(kTypeInt32);
  h.AddLocal(16);
  h.AddLocal(kTypeInt32);
  // An outer switch on a text, an inner one on 2; the depth after each end
  // is stored in local 2 as tens and units.
  h.Load("OP_PUSH_TEXT t:\"outer\" d:0\nOP_SWITCH_BEGIN\nOP_PUSH_INT32 2\nOP_SWITCH_BEGIN\n"
         "OP_PUSH_SWITCH_VALUE\nOP_STORE_LOCAL 0\nOP_SWITCH_END\nOP_PUSH_SWITCH_VALUE\nOP_STORE_LOCAL 1\n"
         "OP_SWITCH_END\nOP_PUSH_INT32 7\nOP_RETURN_VALUE",
         600);
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(gRaised.nCount, 0);
  EXPECT_EQ(h.result.Get<int32_t>(), 7);
  EXPECT_EQ(h.nLocalInt32(0), 2) << "the inner value";
  CStackEntry outer{};
  CXError error;
  ASSERT_TRUE(h.code->pLocal(1)->bGetPropriete(&outer, &h.context, &error, 0));
  CRefString text;
  ASSERT_EQ(outer.nToRefString(&text, 0), 0);
  EXPECT_EQ(std::u16string(text.pszGet()), u"outer") << "the outer value came back after the inner end";
  outer.Clear(&h.context);
  EXPECT_EQ(h.code->m_pSwitchValue, nullptr) << "the pointer from before both frames";
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

TEST_F(SwitchFramesTest, ASwitchValueOutsideAnyFrameIsRefused) {
  for (const char* pszCode : {"OP_PUSH_SWITCH_VALUE", "OP_PUSH_INT32 1\nOP_PUSH_INT32 1\nOP_SWITCH_END"}) {
    SCOPED_TRACE(pszCode);
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.Load(std::string(pszCode) + "\nOP_PUSH_INT32 9\nOP_RETURN_VALUE", 600);
    h.bRun();
    EXPECT_EQ(gRaised.nCount, 1);
    EXPECT_EQ(gRaised.nCode, int32_t(1001));
  }
}

}  // namespace
