/*
 * Looks members of a managed scope up and wraps the outcome in reference-counted variable nodes.
 * The holder keeps one root node, created on demand, and both lookups go through pLookUp, which
 * asks the root's object. A found object gets a node of its own; an answer of pending yields a
 * clone of the root that carries the name or index instead. The cached root itself is never
 * marked, so it can serve later lookups.
 */
#include "vm/types/accessnodes/ManagedMemberNode.h"

#include <new>

#include "vm/types/pools/ThreadPools.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Taking and giving back a block must both use this choice, or a block would land in the other
// kind's pool.
uint32_t nPoolOf(bool bRoot) { return bRoot ? kPooledScopeRootNode : kPooledPendingMemberNode; }

}  // namespace

CManagedScopeHolder::~CManagedScopeHolder() {
  if (pRoot) pRoot->Release();
}

// A null object is accepted: the node then holds no reference, and the destructor checks for that
// too.
CPendingMemberNode::CPendingMemberNode(bool bRoot, IManagedObject* pObject) noexcept
    : CVariable(0, CValueType(bRoot ? 0 : kPendingMemberTypeCode, 0), nullptr, nullptr),
      m_bRoot(bRoot),
      m_pObject(pObject) {
  if (m_pObject) m_pObject->AddRef(this);
}

CPendingMemberNode::~CPendingMemberNode() {
  if (m_pObject) m_pObject->Release();
}

CPendingMemberNode* CPendingMemberNode::pCreate(bool bRoot, IManagedObject* pObject) noexcept {
  void* pBlock = pPoolTake(nPoolOf(bRoot), sizeof(CPendingMemberNode));
  if (!pBlock) return nullptr;
  // The block size fits both classes, which the header asserts to be equally large.
  if (bRoot) return new (pBlock) CScopeRootNode(pObject);
  return new (pBlock) CPendingMemberNode(false, pObject);
}

uint16_t CPendingMemberNode::nGetTypeCode(CExecContext* pContext) noexcept {
  return m_bRoot ? CVariable::nGetTypeCode(pContext) : kPendingMemberTypeCode;
}

// pCreate takes a new reference on the object for the copy, and the root flag carries over, so a
// cloned root keeps the root's kind and pool.
CVariable* CPendingMemberNode::pClone() noexcept {
  CPendingMemberNode* pCopy = pCreate(m_bRoot, m_pObject);
  if (!pCopy) return nullptr;
  pCopy->m_nNumber = m_nNumber;
  pCopy->m_nMemberFlags = m_nMemberFlags;
  pCopy->m_nPendingIndex = m_nPendingIndex;
  pCopy->m_pendingName = m_pendingName;
  return pCopy;
}

void CPendingMemberNode::DeleteThis(bool bFree) noexcept {
  // Read before the destructor runs, since m_bRoot may not be used afterwards.
  const uint32_t nPool = nPoolOf(m_bRoot);
  this->~CPendingMemberNode();
  if (bFree) PoolGive(nPool, this);
}

bool CPendingMemberNode::bMarkPending(uint32_t nFlag, CXError* pError) noexcept {
  // The low byte holds the pending marks. After a name the flags are 0x10001, so a following index
  // finds bit 0 set and is refused, leaving the node unchanged.
  if (m_nMemberFlags & 0xff) {
    SetVmError(pError, kErrSecondPendingMember);
    return false;
  }
  m_nMemberFlags |= nFlag;
  if (!(m_nMemberFlags & (kMemberOriginBridge | kMemberOriginOther))) m_nMemberFlags |= kMemberOriginBridge;
  return true;
}

bool CPendingMemberNode::bSetPendingName(const char16_t* pszName, CXError* pError) noexcept {
  if (!bMarkPending(kMemberNamePending, pError)) return false;
  // A null name is stored as the empty text and still counts as the node's one pending member.
  m_pendingName.nAssignWideZ(pszName ? pszName : u"");
  return true;
}

bool CPendingMemberNode::bSetPendingIndex(int32_t nIndex, CXError* pError) noexcept {
  if (!bMarkPending(kMemberIndexPending, pError)) return false;
  m_nPendingIndex = nIndex;
  return true;
}

CPendingMemberNode* CreateScopeRootNode(CManagedScopeHolder& holder) noexcept {
  // The holder owns this reference, so callers must not release the result. When creation fails
  // the field stays null and the next call tries again.
  if (!holder.pRoot) holder.pRoot = CPendingMemberNode::pCreate(true, holder.pScope->pRootObject());
  return holder.pRoot;
}

namespace {

// Finds the member through the root's object: the node on the found object,
// the root's copy with the pending member set by mark, or null (failure, or
// a found object that is null: *pbNone then tells so).
template <class Find, class Mark>
CPendingMemberNode* pLookUp(CManagedScopeHolder& holder, Find find, Mark mark, bool* pbNone) {
  *pbNone = false;
  CPendingMemberNode* pRoot = CreateScopeRootNode(holder);
  // A scope without a root object fails here, before find would be called on null.
  if (!pRoot || !pRoot->pObject()) return nullptr;
  IManagedObject* pFound = nullptr;
  const uint32_t r = find(pRoot->pObject(), &pFound);
  if (r == 0) {
    *pbNone = !pFound;
    return pFound ? CPendingMemberNode::pCreate(false, pFound) : nullptr;
  }
  if (r != kManagedMemberPending) return nullptr;
  // Marking the shared root would make the next pending lookup fail with error 1151, so a clone
  // takes the mark.
  auto* pCopy = static_cast<CPendingMemberNode*>(pRoot->pClone());
  if (pCopy && !mark(pCopy)) {
    // The clone has no other owner yet, so it is released here when the mark is refused.
    pCopy->Release();
    return nullptr;
  }
  return pCopy;
}

}  // namespace

int bScopeLookupByName(CManagedScopeHolder& holder, const char16_t* pszName, CVariable** ppNode,
                       CXError* pError) noexcept {
  bool bNone;
  CPendingMemberNode* pNode = pLookUp(
      holder, [&](IManagedObject* p, IManagedObject** ppFound) { return p->nFindByName(pszName, ppFound); },
      [&](CPendingMemberNode* p) { return p->bSetPendingName(pszName, pError); }, &bNone);
  // A null object found counts as success, so this test must come before the one for a null node.
  if (bNone) return 1;
  if (!pNode) return 0;
  // The old node is released only once its replacement exists; a failed lookup leaves *ppNode
  // intact.
  if (*ppNode) (*ppNode)->Release();
  *ppNode = pNode;
  return 1;
}

// The flag for a found null object is dropped here, so the caller gets null both for that and for
// a failure.
CPendingMemberNode* pScopeLookupByIndex(CManagedScopeHolder& holder, int32_t nIndex, CXError* pError) noexcept {
  bool bNone;
  return pLookUp(
      holder, [&](IManagedObject* p, IManagedObject** ppFound) { return p->nFindByIndex(nIndex, ppFound); },
      [&](CPendingMemberNode* p) { return p->bSetPendingIndex(nIndex, pError); }, &bNone);
}
