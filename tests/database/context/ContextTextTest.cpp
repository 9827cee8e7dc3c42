// The context's own text: set as a text, or as a number in its digits.
#include <gtest/gtest.h>

#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"

namespace {

TEST(ContextText, ANumberGoesAsItsDigits) {
  CEngineManager manager;
  CDatabaseContext* context = manager.pCreateContext();
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->ContextText(), u"");
  ASSERT_TRUE(context->SendContextNumber(12));
  EXPECT_EQ(context->ContextText(), u"12");
  ASSERT_TRUE(context->SendContextText(u"12"));
  EXPECT_EQ(context->ContextText(), u"12");
  ASSERT_TRUE(context->SendContextNumber(-2147483647 - 1));
  EXPECT_EQ(context->ContextText(), u"-2147483648");
  ASSERT_TRUE(context->SendContextText(u""));
  EXPECT_EQ(context->ContextText(), u"");
  nCallContext(context, kOpRelease, 0);
}

}  // namespace
