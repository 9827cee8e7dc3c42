/*
 * Builds reference-counted nodes in pool memory and forwards member reads and writes to the target
 * each node keeps referenced. As the memory belongs to a pool, creation uses placement new and the
 * last release runs the destructor by hand. The target's answer becomes a bool and, unless the
 * failure is the quiet one, a module error.
 */
#include "vm/code/project/MemberAccessNode.h"

#include <new>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/types/pools/ThreadPools.h"

namespace {

constexpr uint32_t kErrMemberRead = 1149;
constexpr uint32_t kErrMemberWrite = 1150;
constexpr uint32_t kMemberErrorDetail = 1024;

}  // namespace

CMemberAccessNode* CMemberAccessNode::pNew(IMemberTarget* target, int32_t index, const std::u16string& name,
                                           uint32_t subObjectWord, uint32_t extraWord, uint32_t flags) noexcept {
  void* block = pPoolTake(kPooledMemberAccessNode, sizeof(CMemberAccessNode));
  if (!block) return nullptr;
  auto* node = new (block) CMemberAccessNode();
  node->m_index = index;
  node->m_target = target;
  // Taken before the name copy can fail, since the destructor gives back one reference in that
  // case too.
  if (target) target->AddRef();
  node->m_subObjectWord = subObjectWord;
  node->m_extraWord = extraWord;
  node->m_flags = flags;
  try {
    // Copying the text can throw, and this method is noexcept, so a failure is turned into null.
    node->m_name = name;
  } catch (...) {
    node->Release();
    return nullptr;
  }
  return node;
}

CMemberAccessNode::~CMemberAccessNode() {
  if (m_target) m_target->Release();
}

void CMemberAccessNode::Release() noexcept {
  // fetch_sub gives the count before the decrement, so 1 means the last reference. The ordering
  // makes other threads' earlier writes to the node visible before it is destroyed.
  if (m_count.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  this->~CMemberAccessNode();
  PoolGive(kPooledMemberAccessNode, this);
}

CMemberAccessNode* CMemberAccessNode::pCopy() const noexcept {
  return pNew(m_target, m_index, m_name, m_subObjectWord, m_extraWord, m_flags);
}

bool CMemberAccessNode::bRead(CTypedValue& value, CXError& error) const noexcept {
  if (!m_target) return false;
  // Only the low byte of the sub-object word decides the third argument: 0x100 counts as no.
  const uint32_t answer = m_target->nReadMember(m_index, m_name, bThroughSubObject(), value);
  if (answer == 0) return true;
  if (answer != kMemberQuietFailure) error.SetError(VmModuleInfo(), kErrMemberRead, kMemberErrorDetail);
  return false;
}

bool CMemberAccessNode::bWrite(const CTypedValue& value, CXError& error) const noexcept {
  if (!m_target) return false;
  const uint32_t answer = m_target->nWriteMember(m_index, m_name, bThroughSubObject(), value);
  if (answer == 0 || answer == kMemberQuietFailure) return answer == 0;
  if (answer == kMemberWriteRefused)
    error.SetError(VmModuleInfo(), kErrMemberRead, kMemberErrorDetail);
  else
    error.SetError(VmModuleInfo(), kErrMemberWrite, kMemberWriteRefused);
  return false;
}
