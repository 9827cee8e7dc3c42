#pragma once
// The accessor of a member of an automation object reached from a slot, by
// name or by indexes: it keeps the member's name (or copies of the index
// values, for the object's default member at those indexes) and a handle of
// its own on the object, and reads and writes the member through the
// automation bridge.
#include <cstdint>
#include <string>
#include <vector>

#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/VariableObject.h"

// The kind late-bound members report.
constexpr int32_t kAutomationMemberKind = 26;

class CAutomationMemberAccessor final : public CVariableObject {
 public:
  // A new accessor (count 1) on a new handle of the object; null when the
  // bridge gives no handle or no memory is left.
  static CAutomationMemberAccessor* pNew(void* pHandle, const char16_t* pszName) noexcept;
  // The same for the default member at the indexes (one index, or a list
  // of them).
  static CAutomationMemberAccessor* pNewIndexed(void* pHandle, const CStackEntry& index) noexcept;

  int32_t nGetKind() noexcept override { return kAutomationMemberKind; }
  // Any value: the member's type is the object's to tell.
  uint16_t nGetTypeCode(CExecContext*) noexcept override { return kAnyValue; }
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nFlags) noexcept override;
  const char16_t* pszGetName() noexcept override { return m_name.c_str(); }
  void DeleteThis(bool) noexcept override { delete this; }

 private:
  static constexpr uint16_t kAnyValue = 31;
  static CAutomationMemberAccessor* pMake(void* pHandle, std::u16string name, const CStackEntry* pIndexes,
                                          uint32_t nIndexes) noexcept;
  CAutomationMemberAccessor(void* pHandle, std::u16string name) noexcept;
  ~CAutomationMemberAccessor();

  void* m_pHandle;
  std::u16string m_name;
  bool m_bIndexed = false;
  std::vector<CStackEntry> m_indexes;
};
