// Counted value nodes and the thread's pool they come from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "vm/native/project/ValueNode.h"
#include "vm/types/pools/ThreadPools.h"

namespace {

uint32_t nFreeNodes() { return pGetThreadPools()->pools[kPooledValueNode].nCount; }

void EmptyThePool() {
  std::vector<void*> taken;
  while (nFreeNodes() > 0) taken.push_back(pPoolTake(kPooledValueNode, sizeof(CValueNode)));
  for (void* p : taken) std::free(p);
}

TEST(ValueNode, CreateCopiesTheWordsAndSharesTheText) {
  CRefString text;
  ASSERT_EQ(text.nAssignWideZ(u"value"), 0);
  const CValueNode source(7, 8, text, 9, 16);
  CValueNode* pNode = CValueNode::pCreate(source);
  ASSERT_NE(pNode, nullptr);
  EXPECT_EQ(pNode->nRefCount(), 1);
  EXPECT_EQ(pNode->nLink(), 7u);
  EXPECT_EQ(pNode->nWord1(), 8u);
  EXPECT_EQ(pNode->nWord2(), 9u);
  EXPECT_EQ(pNode->nType(), 16u);
  EXPECT_EQ(pNode->Text().pText(), text.pText());  // the same block
  EXPECT_EQ(text.nRefCount(), 3);                   // text, source, node
  CValueNode::Release(pNode, 0);
  EXPECT_EQ(text.nRefCount(), 2);
}

// With the pool flag a released block waits in the thread's pool while the
// pool holds fewer than its limit, and the next node takes it; a block
// released to a full pool, or without the flag, is freed.
TEST(ValueNode, ReleasedBlocksGoBackToThePoolUpToItsLimit) {
  EmptyThePool();
  const CValueNode source;
  std::vector<CValueNode*> nodes;
  for (uint32_t i = 0; i < kPoolLimit + 1; ++i) nodes.push_back(CValueNode::pCreate(source));
  for (uint32_t i = 0; i < kPoolLimit; ++i) CValueNode::Release(nodes[i], CValueNode::kReleaseToPool);
  EXPECT_EQ(nFreeNodes(), kPoolLimit);
  CValueNode::Release(nodes[kPoolLimit], CValueNode::kReleaseToPool);  // the pool is full: freed
  EXPECT_EQ(nFreeNodes(), kPoolLimit);

  CValueNode* pReused = CValueNode::pCreate(source);
  EXPECT_EQ(static_cast<void*>(pReused), static_cast<void*>(nodes[kPoolLimit - 1]));  // the last one given back
  EXPECT_EQ(nFreeNodes(), kPoolLimit - 1);
  EXPECT_EQ(pReused->nRefCount(), 1);
  CValueNode::Release(pReused, 0);  // without the flag: freed
  EXPECT_EQ(nFreeNodes(), kPoolLimit - 1);
  CValueNode::Release(nullptr, CValueNode::kReleaseToPool);
  EmptyThePool();
}

}  // namespace
