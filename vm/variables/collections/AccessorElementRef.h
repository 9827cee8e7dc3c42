#pragma once
// CAccessorElementRef: the element of one key of a collection member read
// (kinds 13/20) or read and written (kinds 14/21) through the member's
// element accessor; made when an instance is indexed with such a member.
#include <cstdint>

#include "common/values/CTypedValue.h"
#include "vm/types/variablemodel/VariableObject.h"

struct CCollectionMember;
class IAccessorSource;

enum : int32_t { kVariableKindAccessorRef = 32 };

class CAccessorElementRef final : public CVariableObject {
 public:
  // Takes one more reference on the source; the key is read from the index.
  // Null when no memory is left or the index has no typed value.
  static CAccessorElementRef* pNew(const CCollectionMember& member, IAccessorSource* pSource,
                                   const CStackEntry& index, bool bWritable, CExecContext* pContext,
                                   CXError* pError) noexcept;

  const CTypedValue& Key() const noexcept { return m_key; }
  bool bWritable() const noexcept { return m_bWritable; }

  int32_t nGetKind() noexcept override { return kVariableKindAccessorRef; }
  uint16_t nGetTypeCode(CExecContext*) noexcept override;
  // Property -1 reads the element; property 24 whether the key designates none.
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  // Writable variant only; 1149 with a property bound.
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nFlags) noexcept override;
  bool bBindProperty(int32_t nProperty, CXError* pError) noexcept override;
  void DeleteThis(bool bFree) noexcept override;

 private:
  CAccessorElementRef(const CCollectionMember& member, IAccessorSource* pSource, bool bWritable) noexcept;
  ~CAccessorElementRef() = default;

  int32_t m_nProperty = -1;
  const CCollectionMember& m_member;
  IAccessorSource* m_pSource;
  CTypedValue m_key;
  bool m_bWritable;
};
