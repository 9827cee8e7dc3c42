#include "vm/code/memberpaths/PathPropertyNode.h"

#include <new>

#include "vm/types/state/StackEntry.h"
#include "vm/code/memberpaths/AccessPaths.h"

namespace {

// A stack entry that is cleared when it goes out of scope.
struct CScopedEntry {
  CStackEntry entry;
  CExecContext* pContext;
  explicit CScopedEntry(CExecContext* pGiven) : pContext(pGiven) { entry.SetEmpty(); }
  ~CScopedEntry() { entry.Clear(pContext); }
};

}  // namespace

CPathPropertyNode::CPathPropertyNode(IVariable* pParent, IPathNode* pPath) noexcept
    : m_pParent(pParent), m_pPath(pPath) {
  m_pParent->AddRef();
  m_pPath->AddRef();
}

CPathPropertyNode::~CPathPropertyNode() {
  m_pPath->Release();
  m_pParent->Release();
}

CPathPropertyNode* CPathPropertyNode::pNew(IVariable* pParent, IPathNode* pPath) noexcept {
  if (!pParent || !pPath) return nullptr;
  return new (std::nothrow) CPathPropertyNode(pParent, pPath);
}

void CPathPropertyNode::DeleteThis(bool bFree) noexcept {
  if (bFree)
    delete this;
  else
    this->~CPathPropertyNode();
}

bool CPathPropertyNode::bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError,
                                      uint32_t) noexcept {
  CScopedEntry parent(pContext);
  return m_pParent->bGetPropriete(&parent.entry, pContext, pError, 0) &&
         nReadPath(m_pPath, parent.entry, -1, pOut, pContext, pError);
}

bool CPathPropertyNode::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                                      uint32_t nFlags) noexcept {
  CScopedEntry parent(pContext);
  return m_pParent->bGetPropriete(&parent.entry, pContext, pError, 0) &&
         nWritePath(m_pPath, parent.entry, -1, source, pContext, pError) &&
         m_pParent->bSetPropriete(parent.entry, pContext, pError, nFlags);
}

uint16_t CPathPropertyNode::nGetTypeCode(CExecContext* pContext) noexcept {
  CScopedEntry member(pContext);
  return bGetPropriete(&member.entry, pContext, nullptr, 0) ? member.entry.nKind() : 0;
}
