#include "compiler/codegen/CodeGenerator.h"

#include <gtest/gtest.h>

#include "compiler/codebuffers/CompilerWorkBuffers.h"
#include "compiler/messages/CompileEnvironment.h"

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
  CCodeGenerator generator({&environment}, buffers);

  EXPECT_EQ(generator.Code().nLength(), 0u);
  EXPECT_EQ(generator.Code().pData(), block);
  EXPECT_EQ(generator.Code().nCapacity(), capacity);
  EXPECT_EQ(buffers.literals.nLength(), 0u);
  EXPECT_EQ(buffers.work.nLength(), 0u);
  EXPECT_EQ(buffers.scratch.nSize(), 0u);
}

}  // namespace
