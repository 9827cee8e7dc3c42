#pragma once
// Reaching a method or a collection member of an instance by name, and the
// method reference (variable kind 19) that a method name gives.
#include <cstdint>

#include "vm/types/variablemodel/VariableObject.h"

class CExecContext;
class CInstance;
class CMemberAccessor;
class CXError;

inline constexpr int32_t kVariableKindMethodRef = 19;

// A method of an instance bound to it: one count of the instance and one
// of the method's accessor.
class CMethodRef final : public CVariableObject {
 public:
  static CMethodRef* pNew(CInstance* pInstance, CMemberAccessor* pMethod) noexcept;

  CInstance* pInstance() const noexcept { return m_pInstance; }
  CMemberAccessor* pMethod() const noexcept { return m_pMethod; }
  int32_t nGetKind() noexcept override { return kVariableKindMethodRef; }
  void DeleteThis(bool bFree) noexcept override;

 private:
  CMethodRef(CInstance* pInstance, CMemberAccessor* pMethod) noexcept;
  ~CMethodRef() = default;

  CInstance* m_pInstance;
  CMemberAccessor* m_pMethod;
};

// A method of that name gives a method reference bound to the instance;
// else a collection member of that name that may be reached by name (and
// whose accessor kind is not 6, 7, 10, 11 or 12) gives a reference to it;
// anything else gives none, without an error (the caller reports it).
IVariable* pGetMemberByName(CInstance* pInstance, const char16_t* pszName, CExecContext* pContext,
                            CXError* pError) noexcept;
