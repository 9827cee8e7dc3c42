// The library start answers false when its work buffers or its small text
// pool could not be made, leaves the part it could not make absent, and the
// library end frees what was made.
#include <gtest/gtest.h>

#include "compiler/codebuffers/CompilerWorkBuffers.h"
#include "compiler/frontend/component/CompilerLibrary.h"
#include "compiler/textpool/SmallTextPool.h"
#include "tests/support/ThrowingAllocator.h"

namespace {

using throwingallocator::gnFailingSize;

TEST(LibraryStartNoMemoryTest, AStartWithoutItsBuffersOrPoolAnswersFalse) {
  if (!throwingallocator::bFailingAllocationsHonoured()) GTEST_SKIP() << "the allocator is not replaced";
  static_assert(sizeof(CompilerWorkBuffers) != sizeof(CSmallTextPool));
  const struct Row {
    const char* why;
    size_t failingSize;
    bool started, buffers, pool;
  } rows[] = {
      {"nothing fails", 0, true, true, true},
      {"no work buffers", sizeof(CompilerWorkBuffers), false, false, true},
      {"no text pool", sizeof(CSmallTextPool), false, true, false},
  };
  for (const Row& row : rows) {
    ASSERT_EQ(pLibraryWorkBuffers(), nullptr) << row.why;
    ASSERT_EQ(pLibraryTextPool(), nullptr) << row.why;
    gnFailingSize = row.failingSize;
    const bool started = bStartCompilerLibrary();
    gnFailingSize = 0;
    EXPECT_EQ(started, row.started) << row.why;
    EXPECT_EQ(pLibraryWorkBuffers() != nullptr, row.buffers) << row.why;
    EXPECT_EQ(pLibraryTextPool() != nullptr, row.pool) << row.why;
    EndCompilerLibrary();
  }
  EXPECT_EQ(pLibraryWorkBuffers(), nullptr);
  EXPECT_EQ(pLibraryTextPool(), nullptr);
}

}  // namespace
