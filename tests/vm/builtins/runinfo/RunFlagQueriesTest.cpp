#include <gtest/gtest.h>

#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/types/state/VmServices.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

using namespace builtincalls;

class RunFlagQueriesTest : public CBuiltinCallTest {
 protected:
  void TearDown() override {
    CVM::Publish(nullptr);
    ResetVmServices();
    CBuiltinCallTest::TearDown();
  }

  int32_t nAnswer(uint32_t element) {
    EXPECT_TRUE(bRunReturning(CallCode("", 0, element, 0))) << element;
    return h.result.Get<int32_t>();
  }
};

struct SFlagCase {
  uint32_t element;
  uint32_t bit;
};

TEST_F(RunFlagQueriesTest, EachStartFlagQueryAnswersItsBitOnly) {
  CVM vm(nullptr);
  CVM::Publish(&vm);
  const SFlagCase cases[] = {{135, 0x40}, {166, 0x200}, {166, 0x1000}, {168, 0x400}, {211, 0x4}};
  for (const SFlagCase& c : cases) {
    vm.nStartFlags = c.bit;
    EXPECT_EQ(nAnswer(c.element), 1) << c.element;
    vm.nStartFlags = ~c.bit;
    EXPECT_EQ(nAnswer(c.element), c.element == 166 ? 1 : 0) << c.element;  // 166 reads two bits
    vm.nStartFlags = 0;
    EXPECT_EQ(nAnswer(c.element), 0) << c.element;
  }
  CVM::Publish(nullptr);
  EXPECT_EQ(nAnswer(135), 0);  // no machine: no flag
}

TEST_F(RunFlagQueriesTest, LaunchedOrDebuggedTakesTheConfigurationMask) {
  CVM vm(nullptr);
  CVM::Publish(&vm);
  vm.nConfigurationMask = 0x6;
  const struct {
    uint32_t flags;
    int syntax;
    int32_t mask, answer;
  } cases[] = {
      {0x10, 0, 0, 1}, {0x80, 0, 0, 1}, {0x90, 0, 0, 1}, {~0x90u, 0, 0, 0}, {0, 0, 0, 0},
      {0x10, 1, 0, 1}, {0x10, 1, 0x4, 1}, {0x80, 1, 0x3, 1}, {0x10, 1, 0x9, 0}, {0, 1, 0x4, 0},
  };
  for (const auto& c : cases) {
    vm.nStartFlags = c.flags;
    const std::string mask = c.syntax ? "OP_PUSH_INT32 " + std::to_string(c.mask) : "";
    ASSERT_TRUE(bRunReturning(CallCode(mask, c.syntax, 5, c.syntax)));
    EXPECT_EQ(h.result.Get<int32_t>(), c.answer) << c.flags << " " << c.mask;
  }
}

TEST_F(RunFlagQueriesTest, EachProductFlagQueryAnswersItsBitOnly) {
  const SFlagCase cases[] = {{241, 1},  {233, 7},  {240, 7},  {116, 8},  {215, 8},  {175, 9},
                             {247, 10}, {248, 10}, {246, 11}, {265, 12}, {267, 12}, {304, 15},
                             {305, 15}, {319, 16}};
  for (const SFlagCase& c : cases) {
    SetVmService(kVmServiceFlags, 1u << c.bit);
    EXPECT_EQ(nAnswer(c.element), 1) << c.element;
    SetVmService(kVmServiceFlags, ~(1u << c.bit));
    EXPECT_EQ(nAnswer(c.element), 0) << c.element;
  }
}

TEST_F(RunFlagQueriesTest, TheMachineOptionWordIsStoredAndAnsweredWhole) {
  const uint32_t saved = InterpreterHooks().nOptionWord;
  for (int32_t word : {0x140, 0, -1, 0x40}) {
    ASSERT_TRUE(bRunReturning(CallCode("OP_PUSH_INT32 " + std::to_string(word), 1, 89, 1)));
    EXPECT_EQ(h.result.Get<int32_t>(), word);
    EXPECT_EQ(InterpreterHooks().nOptionWord, uint32_t(word)) << "the word the interpreter reads";
    EXPECT_EQ(nAnswer(89), word);
  }
  InterpreterHooks().nOptionWord = saved;
}

}  // namespace
