#include "compiler/codegen/CodeGenerator.h"

#include <gtest/gtest.h>

#include "compiler/codebuffers/CompilerWorkBuffers.h"
#include "compiler/messages/CompileEnvironment.h"
#include "compiler/service/CompileService.h"

namespace {

// A generator built over a previous module empties every work buffer but
// keeps their blocks for the next module.
TEST(CodeGeneratorTest, ConstructionEmptiesTheWorkBuffersAndKeepsTheirBlocks) {
  CompilerWorkBuffers buffers;
  ASSERT_TRUE(buffers.bAllocated());
  const uint8_t bytes[40000] = {7, 34};
  buffers.code.Append(bytes, sizeof bytes);
  buffers.literals.Append(bytes, 5);
  buffers.work.Append(bytes, 3);
  ASSERT_TRUE(buffers.scratch.SetSize(12));
  const uint8_t* block = buffers.code.pData();
  uint32_t capacity = buffers.code.nCapacity();

  CCompileEnvironment environment(nullptr);
  CTargetConfig config{&environment, 0, 3, 0, 0, nullptr};
  CCodeGenerator generator({&environment, &config}, buffers);

  EXPECT_EQ(generator.Code().nLength(), 0u);
  EXPECT_EQ(generator.Code().pData(), block);
  EXPECT_EQ(generator.Code().nCapacity(), capacity);
  EXPECT_EQ(buffers.literals.nLength(), 0u);
  EXPECT_EQ(buffers.work.nLength(), 0u);
  EXPECT_EQ(buffers.scratch.nSize(), 0u);
}

// Which host kind the configuration stands for: by the compile kind while
// no feature is masked, by the mask's bits otherwise.
TEST(CodeGeneratorTest, KindQueriesReadTheServiceConfiguration) {
  struct Row {
    int32_t target, kind, mask;
    bool kindFour, targetTwo, kindThree;
  };
  const Row rows[] = {
      {0, 3, 0, false, false, true},          {0, 1, 0, false, false, false},
      {0, 4, 0, true, false, false},          {0, 6, 0, true, false, false},
      {0, 7, 0, false, false, false},         {2, 1, 0, false, true, false},
      {1, 1, 0, false, false, false},         {0, 3, 0x40, true, false, false},  // a mask overrules the kind
      {0, 4, 0x2, false, false, true},        {0, 1, 0x100, true, false, false},
      {0, 1, 0x100000, false, false, true},   {0, 1, 0x200, false, false, false},
  };
  CompilerWorkBuffers buffers;
  CCompileEnvironment environment(nullptr);
  for (const Row& row : rows) {
    CTargetConfig config{&environment, row.target, row.kind, row.mask, 0, nullptr};
    CCodeGenerator generator({&environment, &config}, buffers);
    EXPECT_EQ(generator.bKindFourFamily(), row.kindFour) << row.kind << " " << row.mask;
    EXPECT_EQ(generator.bTargetTwo(), row.targetTwo) << row.target;
    EXPECT_EQ(generator.bKindThreeFamily(), row.kindThree) << row.kind << " " << row.mask;
  }
}

}  // namespace
