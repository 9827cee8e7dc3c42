#pragma once
// The accessor of a member of the object a slot holds: the member's
// variable, with a copy of the slot that keeps the object alive while the
// accessor lives (the slot it came from is usually released at once). The
// operations that depend on the member's storage or value go to the
// member's variable; the others are built on its reads and writes.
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
  // What the member's own storage and objects are.
  const CValueType* pGetValueTypeRecord() noexcept override { return m_pMember->pGetValueTypeRecord(); }
  uint32_t nGetFlags() noexcept override { return m_pMember->nGetFlags(); }
  int32_t nGetSize(CExecContext* pContext) noexcept override { return m_pMember->nGetSize(pContext); }
  void* pGetData() noexcept override { return m_pMember->pGetData(); }
  bool bGetDataAddress(void** ppOut) noexcept override { return m_pMember->bGetDataAddress(ppOut); }
  int32_t nGetAccessKind() noexcept override { return m_pMember->nGetAccessKind(); }
  void* pGetArrayObject() noexcept override { return m_pMember->pGetArrayObject(); }
  void* pGetAssocArrayObject() noexcept override { return m_pMember->pGetAssocArrayObject(); }
  void* pGetSequenceObject() noexcept override { return m_pMember->pGetSequenceObject(); }
  void* pGetHeldObject() noexcept override { return m_pMember->pGetHeldObject(); }
  CInstance* pGetObject() noexcept override { return m_pMember->pGetObject(); }
  int32_t nGetObjectState(void** ppObject, CExecContext* pContext) noexcept override {
    return m_pMember->nGetObjectState(ppObject, pContext);
  }
  bool bIsNull(bool* pOut, CExecContext* pContext, CXError* pError) noexcept override {
    return m_pMember->bIsNull(pOut, pContext, pError);
  }
  bool bSetByReference(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept override {
    return m_pMember->bSetByReference(source, pContext, pError);
  }
  // Members, properties, elements and walks of the member's value.
  bool bGetMember(CStackEntry* pOut, const CStackEntry& member, CExecContext* pContext,
                  CXError* pError) noexcept override {
    return m_pMember->bGetMember(pOut, member, pContext, pError);
  }
  bool bSetMember(const CStackEntry& value, const CStackEntry& member, CExecContext* pContext,
                  CXError* pError) noexcept override {
    return m_pMember->bSetMember(value, member, pContext, pError);
  }
  IVariable* pGetProperty(int32_t nProperty, CXError* pError) noexcept override {
    return m_pMember->pGetProperty(nProperty, pError);
  }
  IVariable* pGetSubElement(const CStackEntry& member, CExecContext* pContext, CXError* pError) noexcept override {
    return m_pMember->pGetSubElement(member, pContext, pError);
  }
  void* pCreateForEachIterator(const void* pRequest, CExecContext* pContext, CXError* pError) noexcept override {
    return m_pMember->pCreateForEachIterator(pRequest, pContext, pError);
  }
  bool bVisit(IVariableVisitor* pVisitor, void* pArgument) noexcept override {
    return m_pMember->bVisit(pVisitor, pArgument);
  }
  bool bToCurrentObject(SObjectHolder* pOut, CExecContext* pContext, CXError* pError) noexcept override {
    return m_pMember->bToCurrentObject(pOut, pContext, pError);
  }
  IElement* pGetElement() noexcept override { return m_pMember->pGetElement(); }
  void DeleteThis(bool) noexcept override { delete this; }

 private:
  CSlotMemberAccessor(const CStackEntry& owner, IVariable* pMember) noexcept;
  ~CSlotMemberAccessor();

  CStackEntry m_owner{};
  IVariable* m_pMember;
};
