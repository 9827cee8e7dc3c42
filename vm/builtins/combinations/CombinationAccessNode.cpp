/*
 * Makes membership of one set in a combination variable readable and writable as a truth value.
 * The node stores no value of its own: a read fetches the variable's combination and tests it, and
 * a write fetches it, changes it and stores the result through the variable's setter. Nodes live
 * in pool blocks, so creation and deletion have to go through pCreate and DeleteThis.
 */
#include "vm/builtins/combinations/CombinationAccessNode.h"

#include <new>

#include "common/values/TypeCodes.h"
#include "vm/builtins/combinations/CombinationValues.h"
#include "vm/types/pools/ThreadPools.h"
#include "vm/types/sequences/EntryIntegers.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The combination a variable's value holds (shared), or false with a
// conversion failure when the value is not a combination.
bool bReadCombination(IVariable* pVariable, CCombinationValue* pValue, CExecContext* pContext,
                      CXError* pError) noexcept {
  // The entry is only a carrier. The set is shared into pValue before Clear lets go of the entry's
  // content, and the kind is reported while the entry still has it.
  CStackEntry entry;
  entry.SetEmpty();
  if (!pVariable->bGetPropriete(&entry, pContext, pError, 0)) return false;
  const bool bCombination = entry.nKind() == kTypeCombination;
  if (bCombination) {
    pValue->Share(static_cast<CCombinationSet*>(entry.pPointer()));
  } else {
    ReportConversionFailure(pError, entry.nKind(), kTypeCombination);
  }
  entry.Clear(pContext);
  return bCombination;
}

}  // namespace

CCombinationAccessNode::CCombinationAccessNode(IVariable* pVariable, CCombinationSet* pMemberSet) noexcept
    : CVariable(0, CValueType(1, 0), nullptr, nullptr), m_pVariable(pVariable), m_pMemberSet(pMemberSet) {
  // The variable must not be null, while a null member set is allowed and stands for the empty
  // set.
  m_pVariable->AddRef();
  if (m_pMemberSet) m_pMemberSet->AddRef();
}

CCombinationAccessNode::~CCombinationAccessNode() {
  if (m_pMemberSet) m_pMemberSet->Release();
  m_pVariable->Release();
}

CCombinationAccessNode* CCombinationAccessNode::pCreate(IVariable* pVariable, CCombinationSet* pMemberSet) noexcept {
  // The memory comes from a pool, so the object is built in place, and an exhausted pool gives
  // null before any reference is taken.
  void* pBlock = pPoolTake(kPooledCombinationNode, sizeof(CCombinationAccessNode));
  return pBlock ? new (pBlock) CCombinationAccessNode(pVariable, pMemberSet) : nullptr;
}

// The clone refers to the same variable, so a write through either node is seen by both.
CVariable* CCombinationAccessNode::pClone() noexcept { return pCreate(m_pVariable, m_pMemberSet); }

void CCombinationAccessNode::DeleteThis(bool bFree) noexcept {
  // The destructor is called by hand because the block belongs to the pool and not to operator
  // delete. With bFree false the object is ended but its memory is left to the caller.
  this->~CCombinationAccessNode();
  if (bFree) PoolGive(kPooledCombinationNode, this);
}

bool CCombinationAccessNode::bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError,
                                           uint32_t) noexcept {
  CCombinationValue value;
  // On failure pOut is left unwritten.
  if (!bReadCombination(m_pVariable, &value, pContext, pError)) return false;
  CCombinationValue member;
  member.Share(m_pMemberSet);
  SetBooleanValue(pOut, bCombinationContains(value, member));
  return true;
}

bool CCombinationAccessNode::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                                           uint32_t) noexcept {
  bool bSet = false;
  CCombinationValue value;
  // The source is converted first, so a value with no truth value fails before the variable is
  // read.
  if (!bEntryToBoolean(source, &bSet, pContext, pError) || !bReadCombination(m_pVariable, &value, pContext, pError))
    return false;
  CCombinationValue member;
  member.Share(m_pMemberSet);
  // With a value of {A} and the member {B}, true gives {A, B}; with {A, B}, false gives {A}.
  if (bSet) {
    if (!bCombinationUnion(value, member, pCombinationTypeOf(member), pError)) return false;
  } else {
    CombinationRemove(value, member);
  }
  // The variable's storage holds no reference: the type keeps the set. The
  // value goes with its type, so that a variable of that type takes it as
  // it stands.
  CCombinationType* pType = pCombinationTypeOf(value);
  // Stays null when the value has no type, and a null set is then written. Otherwise the type
  // supplies the set it keeps for this content, and a failure there returns before the variable is
  // touched.
  CCombinationSet* pStored = nullptr;
  if (pType) {
    pStored = pType->pKeptSet(*value.pSet());
    if (!pStored) return false;
  }
  CStackEntry entry;
  // The raw content is the set pointer itself, not the set, hence the size of a pointer.
  entry.SetRaw(kTypeCombination, &pStored, sizeof pStored, 0);
  entry.m_type.SetParameters(uint32_t(reinterpret_cast<uintptr_t>(pType)));
  return m_pVariable->bSetPropriete(entry, pContext, pError, 0);
}
