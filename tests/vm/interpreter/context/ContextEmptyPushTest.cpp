// The table's push of an empty slot without an error object: the slot
// comes on top of the caller's.
#include <gtest/gtest.h>

#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/context/IExecContext.h"

namespace {

TEST(ContextEmptyPush, AnEmptySlotGoesOnTop) {
  CInterpreterHarness h;
  IExecContext& table = h.context;
  ASSERT_TRUE(h.context.bPushInt32(3, nullptr));
  EXPECT_TRUE(table.PushEmpty());
  ASSERT_EQ(h.context.nStackDepth(), 2u);
  EXPECT_EQ(h.context.m_pStackTop[-1].nKind(), kTypeEmpty);
  EXPECT_EQ(h.context.m_pStackTop[-2].Get<int32_t>(), 3);
  EXPECT_FALSE(h.context.m_clError.bIsError());
  h.context.PopN(2);
}

}  // namespace
