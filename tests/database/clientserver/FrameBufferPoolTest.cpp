// Frame buffers sized and pooled: the rounding of their blocks, the
// trimming of large blocks and the pool's bound.
#include <gtest/gtest.h>

#include <vector>

#include "database/clientserver/frames/FrameBuffer.h"

namespace {

TEST(FrameBufferPool, SizesBlocksByWholeKilobytes) {
  CFrameBufferPool pool;
  CFrameBufferHold buffer(pool.pTake());
  // A new buffer reports one kilobyte before any size has been set.
  EXPECT_EQ(buffer->nCapacity(), 1024u);
  buffer->pSetSize(10);
  EXPECT_GE(buffer->nCapacity(), CFrameBuffer::kMinimumSize);
  EXPECT_EQ(buffer->nLength(), 10u);
  struct SCase {
    uint32_t size, capacity;
  } const cases[] = {{1000, 1024}, {1024, 1024}, {1025, 2048}, {5000, 5120}};
  for (const SCase& c : cases) {
    // A fresh pool for each case, so that no block grown in an earlier case is reused. Sizes round
    // up to the next full 1024: 1024 stays, 1025 takes 2048 and 5000 takes 5120.
    CFrameBufferPool fresh;
    CFrameBufferHold held(fresh.pTake());
    held->pSetSize(c.size);
    EXPECT_EQ(held->nCapacity(), c.capacity) << c.size;
  }
}

TEST(FrameBufferPool, TrimsLargeBlocksAndKeepsAtMost201) {
  CFrameBufferPool pool;
  {
    // The hold gives the buffer back at the end of this scope, which is when the trimming happens.
    CFrameBufferHold large(pool.pTake());
    large->pSetSize(5000);
    large->pWorkBlock(7000);
  }
  ASSERT_EQ(pool.nPooled(), 1u);
  CFrameBufferHold back(pool.pTake());
  EXPECT_EQ(back->pData(), nullptr) << "a 5000-byte block is not kept";
  EXPECT_EQ(back->pWork(), nullptr);
  back->pSetSize(1024);
  // A new buffer holds 1024 bytes in a block of 1024, but one whose block was trimmed away gets
  // 2048. The two cases are not interchangeable.
  EXPECT_EQ(back->nCapacity(), 2048u) << "1024 bytes into a freed block";
  // Gives the buffer back, so that it can be one of the 202 taken next.
  back.Reset();
  std::vector<CFrameBuffer*> taken;
  // All 202 must be out together; giving each back before the next take would hand out the same
  // buffer again and never fill the pool.
  for (int i = 0; i < 202; ++i) taken.push_back(pool.pTake());
  for (CFrameBuffer* buffer : taken) buffer->Release();
  EXPECT_EQ(pool.nPooled(), CFrameBufferPool::kMaximumPooled) << "the 202nd is freed";
}

TEST(FrameBufferPool, ReusesWarmBuffers) {
  CFrameBufferPool pool;
  CFrameBuffer* first = pool.pTake();
  first->Release();
  CFrameBuffer* second = pool.pTake();
  // The same pointer shows that the released buffer was handed out again rather than a new one
  // made.
  EXPECT_EQ(first, second);
  second->Release();
}

}  // namespace
