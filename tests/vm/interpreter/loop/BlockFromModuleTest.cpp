// The block the interpreter runs takes what it needs of the loaded module:
// among it the offset of the closing sequence, where handlers that leave
// the code go on.
#include <gtest/gtest.h>

#include "tests/vm/code/codemodules/CodeModuleTestSupport.h"
#include "vm/interpreter/errors/ErrorHandlingRecords.h"
#include "vm/interpreter/loop/RunningCode.h"

namespace {

TEST(BlockFromModuleTest, TheExitOffsetOfTheModuleIsTheBlocks) {
  struct {
    uint32_t nExitOffset;
    uint32_t nExitPosition;  // 0 in the module: the last byte of the code
  } rows[] = {{0, 3}, {1, 1}, {3, 3}, {4, 4}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.nExitOffset);
    fixture::CodeModuleSpec spec;
    spec.exitOffset = row.nExitOffset;
    CXError error;
    ModulePtr module = Load(fixture::WriteCodeModule(spec), &error);
    ASSERT_TRUE(module);
    SCodeBlock block;
    FillBlockFromModule(block, *module);
    EXPECT_EQ(block.nExitOffset, row.nExitOffset);
    CRunningCode* pCode = new CRunningCode(&block);
    EXPECT_EQ(nExitPosition(*pCode), row.nExitPosition);
    pCode->Release();
  }
}

}  // namespace
