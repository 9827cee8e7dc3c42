#include "vm/interpreter/slots/SlotMemberAccessor.h"

#include <new>

#include "common/errors/CXError.h"
#include "common/text/NameKey.h"
#include "vm/types/classes/ObjectRef.h"
#include "vm/types/memberaccess/MemberLookup.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/model/CurrentObject.h"
#include "vm/variables/model/StructureSlotOwner.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The block a structure reference's slot views now (null when it has none).
const uint8_t* pReferenceBlock(const CStackEntry& slot) noexcept {
  const auto* pReference = slot.Get<CStructRef*>();
  return pReference ? pReference->pData() : nullptr;
}

}  // namespace

CSlotMemberAccessor* CSlotMemberAccessor::pNew(const CStackEntry& owner, IVariable* pMember) noexcept {
  auto* pAccessor = new (std::nothrow) CSlotMemberAccessor(owner, pMember);
  if (!pAccessor) pMember->Release();
  return pAccessor;
}

CSlotMemberAccessor* CSlotMemberAccessor::pNewFollowing(const CStackEntry& owner, IVariable* pMember,
                                                        const char16_t* pszName) noexcept {
  CSlotMemberAccessor* pAccessor = pNew(owner, pMember);
  if (!pAccessor) return nullptr;
  try {
    pAccessor->m_name = pszName;
  } catch (...) {
    pAccessor->Release();
    return nullptr;
  }
  pAccessor->m_pBlock = pReferenceBlock(owner);
  return pAccessor;
}

IVariable* CSlotMemberAccessor::pLookUp(const CStackEntry& slot, const char16_t* pszName, CXError* pError) noexcept {
  CObjectRef record;
  if (!slot.bGetInstanceRecord(&record, pError)) return nullptr;
  // The block of a structure that describes itself (no class description)
  // finds its members in its own description.
  if (slot.nKind() == kVtDynamicStructure && !record.pDescription) {
    record.Release(nullptr);
    return CStructRef::pGetMember(slot.Get<CStructRef*>(), pszName, nullptr, pError);
  }
  if (CMemberScope* pScope = pSelfDescribedStructure(slot.m_type); pScope && slot.nKind() == kVtStructure) {
    record.Release(nullptr);
    return CStructRef::pGetBlockMember(static_cast<uint8_t*>(slot.pPointer()), pScope, pszName, pError);
  }
  CNameKey key;
  key.source = pszName;
  UpdateNameKey(key);
  CVariable* pMember = pGetMemberVariable(record, key, pError, true);
  record.Release(nullptr);
  return pMember;
}

CSlotMemberAccessor::CSlotMemberAccessor(const CStackEntry& owner, IVariable* pMember) noexcept
    : m_pMember(pMember) {
  m_owner.Duplicate(owner);
}

CSlotMemberAccessor::~CSlotMemberAccessor() {
  // The member points into the object: it goes first.
  m_pMember->Release();
  m_owner.Clear(nullptr);
}

bool CSlotMemberAccessor::bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError,
                                        uint32_t nFlags) noexcept {
  IVariable* pMember = pLive(pError);
  if (!pMember || !pMember->bGetPropriete(pOut, pContext, pError, nFlags)) return false;
  // An inline structure read in place from the slot's data keeps what the
  // slot keeps: the object it lives in, or a reference on it when it lies in
  // a structure reference's block, which may move or go.
  if (bKeepAsOuterSlot(pOut, m_owner)) return true;
  pOut->Clear(pContext);
  pOut->SetEmpty();
  SetVmError(pError, kErrNoMemory);
  return false;
}

IVariable* CSlotMemberAccessor::pLive(CXError* pError) noexcept {
  if (!m_pBlock || pReferenceBlock(m_owner) == m_pBlock) return m_pMember;
  // The old block is gone: the member is bound again in the block the
  // reference views now.
  CXError lost;
  IVariable* pMember = pLookUp(m_owner, m_name.c_str(), pError ? pError : &lost);
  if (!pMember) return nullptr;
  m_pMember->Release();
  m_pMember = pMember;
  m_pBlock = pReferenceBlock(m_owner);
  return m_pMember;
}
