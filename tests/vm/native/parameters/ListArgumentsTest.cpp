// Arguments laid out from a list of values: the frame around them (result
// slot, count), lists expanded into their values, and the counts of what
// was pushed.
#include <gtest/gtest.h>

#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/context/ExecContext.h"

namespace {

class ListArgumentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(context.bReserveStack());
    for (int32_t i = 0; i < 3; ++i) listed[i].SetInt32(10 + i);
    SetList(list, kSlotList, listed, 3);
    list.m_nOwns = 0;  // the block is the test's
  }
  void TearDown() override { context.PopN(context.nStackDepth()); }

  // Slot i from the bottom of the stack.
  int32_t Pushed(uint32_t i) const { return context.m_pStackBase[i].Get<int32_t>(); }

  CExecContext context;
  CStackEntry listed[3];
  CStackEntry list;
};

TEST_F(ListArgumentsTest, AListOfThreeAmongTwoArgumentsGivesFive) {
  CStackEntry source[3];
  source[0].SetInt32(1);
  source[1].Assign(list);
  source[2].SetInt32(2);
  const SArgumentCopier copier{source, 3};
  ASSERT_EQ(copier.PushListArguments(&context), 5);
  ASSERT_EQ(context.nStackDepth(), 7u);
  EXPECT_EQ(context.m_pStackBase[0].nKind(), 0);
  const int32_t expected[] = {1, 10, 11, 12, 2, 5};
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(Pushed(i + 1), expected[i]) << i;
  EXPECT_EQ(context.m_pStackTop[-1].nKind(), 8);
}

TEST_F(ListArgumentsTest, CountsFollowTheExpansion) {
  CStackEntry empty;
  SetList(empty, kSlotList, nullptr, 0);
  empty.m_nOwns = 0;
  CStackEntry plain;
  plain.SetInt32(4);
  struct SCase {
    const char* pszWhat;
    const CStackEntry* pSource;
    uint32_t n;
    int32_t nPushed;
  } const cases[] = {
      {"no argument", nullptr, 0, 0},
      {"one plain argument", &plain, 1, 1},
      {"a list alone", &list, 1, 3},
      {"an empty list", &empty, 1, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    const SArgumentCopier copier{c.pSource, c.n};
    ASSERT_EQ(copier.PushListArguments(&context), c.nPushed);
    EXPECT_EQ(context.nStackDepth(), uint32_t(c.nPushed) + 2);
    EXPECT_EQ(context.m_pStackTop[-1].Get<int32_t>(), c.nPushed);
    context.PopN(context.nStackDepth());
  }
}

}  // namespace
