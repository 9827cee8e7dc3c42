// The bytes of a call: the call instruction with its component, element,
// overload and value byte, the call word after it, and the compile flags
// each parameter code gives its argument.
#include <vector>

#include "compiler/calls/CallEmission.h"
#include "tests/compiler/codegen/GeneratorFixture.h"
#include "vm/types/dictionary/ElementRecords.h"

namespace {

class CallEmissionTest : public GeneratorFixture {
 protected:
  std::vector<uint8_t> Bytes() const { return {Code(), Code() + CodeLength()}; }
};

TEST_F(CallEmissionTest, AFinalCallWordIsMarkedAndLeavesNothingPending) {
  EmitCallFlags(generator, 2, kCallWordFinal);
  EXPECT_EQ(CodeWord(0), 6u);
  EXPECT_EQ(generator.PendingCall().state, 0);
  EmitCallFlags(generator, 2, 0);
  EXPECT_EQ(CodeWord(4), 2u);
  EXPECT_EQ(generator.PendingCall().state, 2);
  EXPECT_EQ(generator.PendingCall().value, 2u);
  EXPECT_EQ(generator.PendingCall().offset, 4u);
}

TEST_F(CallEmissionTest, TheCallOfAnOverloadNamesItsComponentElementAndOverload) {
  SElementRecord record{};
  record.id = 3u << 24 | 5u << 16 | 0x1234;
  // The expression modes always read the result.
  EmitProcCall(generator, record, 2, false, 0);
  EXPECT_EQ(Bytes(), (std::vector<uint8_t>{32, 5, 0x34, 0x12, 2, 1, 0, 0, 0, 0}));
}

// The functions that need a guard get its service and a placeholder that
// patching fills with the distance to the end of the call's code.
TEST_F(CallEmissionTest, GuardedFunctionsGetTheirServiceAndAPatchedPlaceholder) {
  struct Row {
    uint32_t component, index;
    int service;  // 0: no guard
  };
  const Row rows[] = {
      {0, 133, 14}, {0, 132, 0}, {0, 134, 0}, {0, 267, 0}, {0, 268, 70}, {0, 273, 70}, {0, 274, 0},
      {0, 303, 70}, {54, 0, 51}, {54, 133, 51}, {1, 133, 0}, {53, 268, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.component << "/" << row.index);
    generator.CodeBuffer().Clear();
    SElementRecord record{};
    record.id = row.component << 16 | row.index;
    JumpList guards;
    EmitChainGuard(generator, record, guards);
    if (!row.service) {
      EXPECT_EQ(CodeLength(), 0u);
      EXPECT_TRUE(guards.empty());
      continue;
    }
    ASSERT_EQ(guards, JumpList{2});
    EmitProcCall(generator, record, 0, true, 0);
    PatchPlaceholders(generator, guards);
    EXPECT_EQ(Code()[0], 7);
    EXPECT_EQ(Code()[1], row.service);
    EXPECT_EQ(CodeWord(2), CodeLength() - 6);
  }
}

TEST_F(CallEmissionTest, ParameterCodesGiveTheirArgumentsCompileFlags) {
  struct Row {
    uint32_t code;
    uint32_t flags;
  };
  const Row rows[] = {
      {0, 0},           {14, 0},          {15, 0x1},        {16, 0},          {39, 0x1041},
      {40, 0x1},        {46, 0x1},        {47, 0x81},       {59, 0x209},      {98, 0x80209},
      {104, 0},         {145, 0xA49},     {146, 0x4000000}, {147, 0},         {0x4010, 0},
      {0x010F, 0x1},    {132 | 1u << 16, 0x609},  {132 | 6u << 16, 0x1000001}, {132 | 7u << 16, 0x81},
      {132 | 11u << 16, 0x81}, {132 | 12u << 16, 0}, {132 | 0u << 16, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(nParameterKindFlags(row.code), row.flags);
  }
}

}  // namespace
