#pragma once
// The accessor of a property of an object of a component's type, found by
// name: it holds the instance the object lives in and reads and writes the
// property through the routines of the type's property record.
#include <cstdint>

#include "vm/types/variablemodel/VariableObject.h"

class CInstance;
struct SPropertyMemberRecord;

// The kind late-bound members report.
constexpr int32_t kComponentPropertyKind = 26;

class CComponentPropertyAccessor final : public CVariableObject {
 public:
  // The accessor (count 1) of the property of that name of the instance's
  // object; null with error 1102 when the instance is none of a component
  // type or its type has no such property, or when memory runs out.
  static CComponentPropertyAccessor* pNew(CInstance* pInstance, const char16_t* pszName, CXError* pError) noexcept;

  int32_t nGetKind() noexcept override { return kComponentPropertyKind; }
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nFlags) noexcept override;
  const char16_t* pszGetName() noexcept override { return m_pszName; }
  void DeleteThis(bool) noexcept override { delete this; }

 private:
  CComponentPropertyAccessor(CInstance* pInstance, void* pObject, const SPropertyMemberRecord& record,
                             const char16_t* pszName) noexcept;
  ~CComponentPropertyAccessor();
  bool bSetObjectProperty(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept;

  CInstance* m_pInstance;
  void* m_pObject;
  const SPropertyMemberRecord& m_record;
  const char16_t* m_pszName;
};
