#pragma once
// The accessor of a member of the object a slot holds: the member's
// variable, with a copy of the slot that keeps the object alive while the
// accessor lives (the slot it came from is usually released at once). The
// operations that depend on the member's storage or value go to the
// member's variable; the others are built on its reads and writes. A
// structure reference's block can move (it takes its structure's members
// over when the structure goes): the member is then found anew by name in
// the reference's block before it is used.
#include <cstdint>
#include <string>

#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/VariableObject.h"

// The kind such accessors report.
constexpr int32_t kSlotMemberAccessorKind = kVariableKindSlotMember;

class CSlotMemberAccessor final : public CVariableObject {
 public:
  // A new accessor (count 1) taking over the member's reference and holding
  // a duplicate of the slot; null (the member released) when no memory is
  // left.
  static CSlotMemberAccessor* pNew(const CStackEntry& owner, IVariable* pMember) noexcept;
  // The same for the member of that name of a structure reference's block.
  static CSlotMemberAccessor* pNewFollowing(const CStackEntry& owner, IVariable* pMember,
                                            const char16_t* pszName) noexcept;
  // The member variable of that name of the object the slot's method-call
  // record names (one reference); null with the error set.
  static IVariable* pLookUp(const CStackEntry& slot, const char16_t* pszName, CXError* pError) noexcept;

  int32_t nGetKind() noexcept override { return kSlotMemberAccessorKind; }
  uint16_t nGetTypeCode(CExecContext* pContext) noexcept override { return m_pMember->nGetTypeCode(pContext); }
  void GetValueType(CValueType* pOut, CExecContext* pContext) noexcept override {
    m_pMember->GetValueType(pOut, pContext);
  }
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nFlags) noexcept override {
    IVariable* pMember = pLive(pError);
    return pMember && pMember->bSetPropriete(source, pContext, pError, nFlags);
  }
  IVariable* pFindMember(const char16_t* pszName, CExecContext* pContext, CXError* pError) noexcept override {
    IVariable* pMember = pLive(pError);
    return pMember ? pMember->pFindMember(pszName, pContext, pError) : nullptr;
  }
  const char16_t* pszGetName() noexcept override { return m_pMember->pszGetName(); }
  // What the member's own storage and objects are.
  const CValueType* pGetValueTypeRecord() noexcept override { return m_pMember->pGetValueTypeRecord(); }
  uint32_t nGetFlags() noexcept override { return m_pMember->nGetFlags(); }
  // A size may be read from the storage (a dynamic array's count).
  int32_t nGetSize(CExecContext* pContext) noexcept override {
    IVariable* pMember = pLive(nullptr);
    return pMember ? pMember->nGetSize(pContext) : 0;
  }
  void* pGetData() noexcept override {
    IVariable* pMember = pLive(nullptr);
    return pMember ? pMember->pGetData() : nullptr;
  }
  bool bGetDataAddress(void** ppOut) noexcept override {
    IVariable* pMember = pLive(nullptr);
    return pMember && pMember->bGetDataAddress(ppOut);
  }
  int32_t nGetAccessKind() noexcept override { return m_pMember->nGetAccessKind(); }
  void* pGetArrayObject() noexcept override {
    IVariable* pMember = pLive(nullptr);
    return pMember ? pMember->pGetArrayObject() : nullptr;
  }
  void* pGetAssocArrayObject() noexcept override {
    IVariable* pMember = pLive(nullptr);
    return pMember ? pMember->pGetAssocArrayObject() : nullptr;
  }
  void* pGetSequenceObject() noexcept override {
    IVariable* pMember = pLive(nullptr);
    return pMember ? pMember->pGetSequenceObject() : nullptr;
  }
  void* pGetHeldObject() noexcept override {
    IVariable* pMember = pLive(nullptr);
    return pMember ? pMember->pGetHeldObject() : nullptr;
  }
  CInstance* pGetObject() noexcept override {
    IVariable* pMember = pLive(nullptr);
    return pMember ? pMember->pGetObject() : nullptr;
  }
  int32_t nGetObjectState(void** ppObject, CExecContext* pContext) noexcept override {
    IVariable* pMember = pLive(nullptr);
    return pMember ? pMember->nGetObjectState(ppObject, pContext) : 0;
  }
  bool bIsNull(bool* pOut, CExecContext* pContext, CXError* pError) noexcept override {
    IVariable* pMember = pLive(pError);
    return pMember && pMember->bIsNull(pOut, pContext, pError);
  }
  bool bSetByReference(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept override {
    IVariable* pMember = pLive(pError);
    return pMember && pMember->bSetByReference(source, pContext, pError);
  }
  bool bSetFromVariant(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept override {
    IVariable* pMember = pLive(pError);
    return pMember && pMember->bSetFromVariant(source, pContext, pError);
  }
  // Members, properties, elements and walks of the member's value.
  bool bGetMember(CStackEntry* pOut, const CStackEntry& member, CExecContext* pContext,
                  CXError* pError) noexcept override {
    IVariable* pMember = pLive(pError);
    return pMember && pMember->bGetMember(pOut, member, pContext, pError);
  }
  bool bSetMember(const CStackEntry& value, const CStackEntry& member, CExecContext* pContext,
                  CXError* pError) noexcept override {
    IVariable* pMember = pLive(pError);
    return pMember && pMember->bSetMember(value, member, pContext, pError);
  }
  IVariable* pGetProperty(int32_t nProperty, CXError* pError) noexcept override {
    IVariable* pMember = pLive(pError);
    return pMember ? pMember->pGetProperty(nProperty, pError) : nullptr;
  }
  IVariable* pGetSubElement(const CStackEntry& member, CExecContext* pContext, CXError* pError) noexcept override {
    IVariable* pMember = pLive(pError);
    return pMember ? pMember->pGetSubElement(member, pContext, pError) : nullptr;
  }
  void* pCreateForEachIterator(const void* pRequest, CExecContext* pContext, CXError* pError) noexcept override {
    IVariable* pMember = pLive(pError);
    return pMember ? pMember->pCreateForEachIterator(pRequest, pContext, pError) : nullptr;
  }
  bool bVisit(IVariableVisitor* pVisitor, void* pArgument) noexcept override {
    IVariable* pMember = pLive(nullptr);
    return pMember && pMember->bVisit(pVisitor, pArgument);
  }
  bool bToCurrentObject(SObjectHolder* pOut, CExecContext* pContext, CXError* pError) noexcept override {
    IVariable* pMember = pLive(pError);
    return pMember && pMember->bToCurrentObject(pOut, pContext, pError);
  }
  IElement* pGetElement() noexcept override {
    IVariable* pMember = pLive(nullptr);
    return pMember ? pMember->pGetElement() : nullptr;
  }
  void DeleteThis(bool) noexcept override { delete this; }

 private:
  CSlotMemberAccessor(const CStackEntry& owner, IVariable* pMember) noexcept;
  ~CSlotMemberAccessor();

  // The member, found anew when the structure reference's block has moved;
  // null with the error set when the reference has no block left.
  IVariable* pLive(CXError* pError) noexcept;

  CStackEntry m_owner{};
  IVariable* m_pMember;
  // For a structure reference's member: its name and the block it is bound in.
  std::u16string m_name;
  const uint8_t* m_pBlock = nullptr;
};
