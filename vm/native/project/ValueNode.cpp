#include "vm/native/project/ValueNode.h"

#include <cstdlib>
#include <new>

#include "vm/types/pools/ThreadPools.h"

CValueNode* CValueNode::pCreate(const CValueNode& source) noexcept {
  void* pBlock = pPoolTake(kPooledValueNode, sizeof(CValueNode));
  if (!pBlock) return nullptr;
  return new (pBlock) CValueNode(source.m_nLink, source.m_nWord1, source.m_text, source.m_nWord2, source.m_nType);
}

void CValueNode::Release(CValueNode* pNode, uint32_t nFlags) noexcept {
  if (!pNode || --pNode->m_nRefs > 0) return;
  pNode->~CValueNode();
  if (nFlags & kReleaseToPool)
    PoolGive(kPooledValueNode, pNode);
  else
    std::free(pNode);
}
