#pragma once
// The accessor of a member of the object a slot holds: the member's
// variable, with a copy of the slot that keeps the object alive while the
// accessor lives (the slot it came from is usually released at once).
#include <cstdint>

#include "vm/Source/StackEntry.h"
#include "vm/variables/model/VariableObject.h"

// The kind such accessors report.
constexpr int32_t kSlotMemberAccessorKind = 34;

class CSlotMemberAccessor final : public CVariableObject {
 public:
  // A new accessor (count 1) taking over the member's reference and holding
  // a duplicate of the slot; null (the member released) when no memory is
  // left.
  static CSlotMemberAccessor* pNew(const CStackEntry& owner, IVariable* pMember) noexcept;

  int32_t nGetKind() noexcept override { return kSlotMemberAccessorKind; }
  uint16_t nGetTypeCode(CExecContext* pContext) noexcept override { return m_pMember->nGetTypeCode(pContext); }
  void GetValueType(CValueType* pOut, CExecContext* pContext) noexcept override {
    m_pMember->GetValueType(pOut, pContext);
  }
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override {
    return m_pMember->bGetPropriete(pOut, pContext, pError, nFlags);
  }
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nFlags) noexcept override {
    return m_pMember->bSetPropriete(source, pContext, pError, nFlags);
  }
  IVariable* pFindMember(const char16_t* pszName, CExecContext* pContext, CXError* pError) noexcept override {
    return m_pMember->pFindMember(pszName, pContext, pError);
  }
  const char16_t* pszGetName() noexcept override { return m_pMember->pszGetName(); }
  void DeleteThis(bool) noexcept override { delete this; }

 private:
  CSlotMemberAccessor(const CStackEntry& owner, IVariable* pMember) noexcept;
  ~CSlotMemberAccessor();

  CStackEntry m_owner{};
  IVariable* m_pMember;
};
