/*
 * Reads, writes and steps one property of a parent variable's value. Each operation hands a lambda
 * to bOnProperty, which reads the parent's value into a stack entry, binds a temporary variable
 * over it to the property and runs the lambda there. Operations that change the property then
 * store the whole value back through the parent, provided the binding and the lambda succeeded.
 */
#include "vm/variables/model/ValuePropertyNode.h"

#include <new>

#include "vm/types/state/StackEntry.h"
#include "vm/types/pools/ThreadPools.h"
#include "vm/variables/model/MemberDescriptor.h"
#include "vm/variables/model/TemporaryVariable.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

// With 4-byte pointers the three fields of the node take 12 bytes, which leaves 8 for the base
// class.
static_assert(sizeof(void*) != 4 || sizeof(CValuePropertyNode) == 20);

// The parent is used without a null test, so construction goes through pNewIn, which checks it.
CValuePropertyNode::CValuePropertyNode(IVariable* pParent, int32_t nProperty) noexcept
    : m_nProperty(nProperty), m_pParent(pParent) {
  m_pParent->AddRef();
}

CValuePropertyNode::~CValuePropertyNode() { m_pParent->Release(); }

CValuePropertyNode* CValuePropertyNode::pNew(IVariable* pParent, int32_t nProperty) noexcept {
  // Tested before the pool is asked, so a null parent does not take a block that no node would
  // give back.
  if (!pParent) return nullptr;
  return pNewIn(pPoolTake(kPooledValuePropertyNode, sizeof(CValuePropertyNode)), pParent, nProperty);
}

CValuePropertyNode* CValuePropertyNode::pNewIn(void* pBlock, IVariable* pParent, int32_t nProperty) noexcept {
  return pBlock && pParent ? new (pBlock) CValuePropertyNode(pParent, nProperty) : nullptr;
}

// Pass bFree true just for a node made by pNew: its block goes back to the pool it came from. A
// block of the caller stays with the caller.
void CValuePropertyNode::DeleteThis(bool bFree) noexcept {
  this->~CValuePropertyNode();
  if (bFree) PoolGive(kPooledValuePropertyNode, this);
}

uint16_t CValuePropertyNode::nGetTypeCode(CExecContext* pContext) noexcept {
  return nPropertyTypeCode(kValuePropertyFamily, m_nProperty, pContext);
}

bool CValuePropertyNode::bBindProperty(int32_t, CXError* pError) noexcept {
  SetVmError(pError, kErrAlreadyProperty, 1024u);
  return false;
}

template <class Fn>
bool CValuePropertyNode::bOnProperty(bool bWrite, CExecContext* pContext, CXError* pError, uint32_t nFlags,
                                     Fn operation) noexcept {
  CStackEntry value;
  value.SetEmpty();
  if (!m_pParent->bGetPropriete(&value, pContext, pError, 0)) {
    value.Clear(pContext);
    return false;
  }
  const bool bDone = bOnTemporaryVariable(value, [&](CVariable* pTemporary) {
    bool bOk = pTemporary->bBindProperty(m_nProperty, pError) && operation(pTemporary);
    if (bOk && bWrite) {
      // While bound, the temporary would answer the property alone, and the parent would be
      // overwritten with it. Unbound, it answers the whole changed value.
      pTemporary->UnbindProperty();
      CStackEntry whole;
      whole.SetEmpty();
      // The flags of the caller apply to the write into the parent; this read uses 0.
      bOk = pTemporary->bGetPropriete(&whole, pContext, pError, 0) &&
            m_pParent->bSetPropriete(whole, pContext, pError, nFlags);
      whole.Clear(pContext);
    }
    return bOk;
  });
  value.Clear(pContext);
  return bDone;
}

bool CValuePropertyNode::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                                       uint32_t nFlags) noexcept {
  return bOnProperty(true, pContext, pError, nFlags,
                     [&](CVariable* p) { return p->bSetPropriete(source, pContext, pError, nFlags); });
}

bool CValuePropertyNode::bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError,
                                       uint32_t nFlags) noexcept {
  // A read leaves the parent alone: the result goes to pOut and the value read from the parent is
  // dropped.
  return bOnProperty(false, pContext, pError, nFlags,
                     [&](CVariable* p) { return p->bGetPropriete(pOut, pContext, pError, nFlags); });
}

bool CValuePropertyNode::bIncrement(CExecContext* pContext, CXError* pError) noexcept {
  return bOnProperty(true, pContext, pError, 0, [&](CVariable* p) { return p->bIncrement(pContext, pError); });
}

bool CValuePropertyNode::bDecrement(CExecContext* pContext, CXError* pError) noexcept {
  return bOnProperty(true, pContext, pError, 0, [&](CVariable* p) { return p->bDecrement(pContext, pError); });
}

bool CValuePropertyNode::bAddAssign(const CStackEntry& operand, CExecContext* pContext, CXError* pError) noexcept {
  return bOnProperty(true, pContext, pError, 0,
                     [&](CVariable* p) { return p->bAddAssign(operand, pContext, pError); });
}

bool CValuePropertyNode::bSubtractAssign(const CStackEntry& operand, CExecContext* pContext,
                                         CXError* pError) noexcept {
  return bOnProperty(true, pContext, pError, 0,
                     [&](CVariable* p) { return p->bSubtractAssign(operand, pContext, pError); });
}
