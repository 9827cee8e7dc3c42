#pragma once
// A member of the value of a property variable (Prop.Member): reading reads
// the property through its getter into a holder variable of the property's
// value type and reads the member there; writing does the same, writes the
// member into the holder and writes the holder's value back through the
// property's setter, so that a change reaches the property.
#include <cstdint>
#include <memory>

#include "vm/types/variablemodel/VariableObject.h"

class CValueType;
class CVariable;

// The member of the property's value type: the holder variable (over
// storage of its own) and the member object its lookup answered.
// Reference-counted; the member variables that use it hold one each.
class CPropertyMemberAccess {
 public:
  // Looks the member up in a holder of the type; null with the error set
  // when the type has no such member or no memory is left.
  static CPropertyMemberAccess* pResolve(const CValueType& type, const void* pDescriptor, CExecContext* pContext,
                                         CXError* pError) noexcept;
  void AddRef() noexcept { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  void Release() noexcept;

  CVariable* pHolder() noexcept { return m_pHolder; }
  IVariable* pMember() noexcept { return m_pMember; }

 private:
  CPropertyMemberAccess() noexcept = default;
  ~CPropertyMemberAccess();

  std::atomic<int32_t> m_nRefs{1};
  std::unique_ptr<uint64_t[]> m_storage;
  CVariable* m_pHolder = nullptr;
  IVariable* m_pMember = nullptr;
};

class CPropertyMemberVariable final : public CVariableObject {
 public:
  // Count 1; one reference added on the property and on the access. Null
  // when no memory is left.
  static CPropertyMemberVariable* pCreate(IVariable* pProperty, CPropertyMemberAccess* pAccess) noexcept;

  int32_t nGetKind() noexcept override { return kVariableKindOwnCode; }
  uint16_t nGetTypeCode(CExecContext* pContext) noexcept override;
  const char16_t* pszGetName() noexcept override { return m_pProperty->pszGetName(); }
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nFlags) noexcept override;
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  void DeleteThis(bool bFree) noexcept override;

 private:
  CPropertyMemberVariable(IVariable* pProperty, CPropertyMemberAccess* pAccess) noexcept;
  ~CPropertyMemberVariable();
  // Reads the property's current value into the holder.
  bool bLoadHolder(CExecContext* pContext, CXError* pError) noexcept;

  [[maybe_unused]] int32_t m_nZero = 0;
  IVariable* m_pProperty;
  CPropertyMemberAccess* m_pAccess;
};
#if UINTPTR_MAX == 0xffffffffu
static_assert(sizeof(CPropertyMemberVariable) == 20);
#endif
