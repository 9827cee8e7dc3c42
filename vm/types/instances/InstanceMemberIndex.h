#pragma once
// Members of a component-provided class reached by index, as compiled code
// numbers them: the member's collection object, or a member reference
// object that holds the instance and the collection object. An index beyond
// what this machine knows of the class is reported as code too recent
// ("Nouvel accesseur") with the line "A - component - type - index - count".
#include <cstdint>

#include "vm/types/variablemodel/VariableObject.h"

class CExecContext;
class CInstance;
class CKVUnknown;
class CXError;

// Kind number of member reference objects.
inline constexpr int32_t kVariableKindInstanceMember = 19;

// The reference to one member of an instance (kind 19): one count of the
// instance and one reference of the member's collection object.
class CInstanceMemberRef final : public CVariableObject {
 public:
  CInstanceMemberRef(CInstance* pInstance, const void* pAccessor) noexcept;

  int32_t nGetKind() noexcept override { return kVariableKindInstanceMember; }
  void DeleteThis(bool bFree) noexcept override;

  CInstance* pInstance() const noexcept { return m_pInstance; }
  const void* pAccessor() const noexcept { return m_pAccessor; }
  int32_t nElementIndex() const noexcept { return m_nElementIndex; }  // -1: the member itself
  CKVUnknown* pCollection() const noexcept { return m_pCollection; }
  void SetCollection(CKVUnknown* pCollection) noexcept { m_pCollection = pCollection; }

 private:
  ~CInstanceMemberRef() = default;

  CInstance* m_pInstance;
  const void* m_pAccessor;
  int32_t m_nElementIndex = -1;
  CKVUnknown* m_pCollection = nullptr;
};

// Whether member nIndex is one this machine knows of the instance's class;
// false with the code-too-recent report in pError (when given).
bool bKnownInstanceMember(CInstance* pInstance, int32_t nIndex, CXError* pError) noexcept;
// The collection object (one reference) of member nIndex; null when there
// is none or the index is not known here (error 1050 then).
CKVUnknown* pInstanceMemberCollection(CInstance* pInstance, int32_t nIndex, CExecContext* pContext,
                                      CXError* pError) noexcept;
// A new member reference (one reference) to member nIndex holding its
// collection object; null when no collection object came.
CInstanceMemberRef* pInstanceMemberReference(CInstance* pInstance, int32_t nIndex, CExecContext* pContext,
                                             CXError* pError) noexcept;
