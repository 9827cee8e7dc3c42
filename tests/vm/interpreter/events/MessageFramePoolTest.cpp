#include <gtest/gtest.h>

#include <thread>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/calls/MessageFrames.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/types/pools/StackBlockPool.h"

namespace {

// Message frames are cut from the block pool of the context's thread and
// given back to it as they come down, also when a thread nests the most
// frames a context takes.
TEST(MessageFramePool, FramesComeFromTheThreadsBlockPoolAndGoBack) {
  std::thread worker([] {
    CStackBlockPool* pPool = pThreadStackBlockPool();
    ASSERT_NE(pPool, nullptr);
    SThreadRecord thread;
    CExecContext context(nullptr, nullptr, nullptr, &thread, 5, nullptr);
    ASSERT_TRUE(context.bReserveStack());
    const uint32_t nBefore = pPool->nNewestUsedBytes();
    ASSERT_TRUE(context.bPushMessageFrame(kFrameRunInstance, nullptr));
    const uint32_t nOneFrame = pPool->nNewestUsedBytes() - nBefore;
    EXPECT_GE(nOneFrame, sizeof(SMessageFrame));
    for (int i = 1; i < kMaxMessageFrames; ++i) ASSERT_TRUE(context.bPushMessageFrame(100 + i, nullptr));
    EXPECT_GT(pPool->nChunkCount(), 1u);
    while (context.m_nMessageDepth) context.PopMessageFrame();
    EXPECT_EQ(pPool->nNewestUsedBytes(), nBefore);
    EXPECT_EQ(pPool->nChunkCount(), 1u);
  });
  worker.join();
}

}  // namespace
