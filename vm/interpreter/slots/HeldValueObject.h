#pragma once
// A variable object that holds a copy of a slot's value of its own: what a
// slot that is no value object gives when its value is asked for as one.
#include <cstdint>

#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/VariableObject.h"

// The kind a held value reports.
constexpr int32_t kHeldValueKind = 33;

class CHeldValueObject final : public CVariableObject {
 public:
  // A new object (count 1) holding a duplicate of the slot's value; null
  // when no memory is left.
  static CHeldValueObject* pNew(const CStackEntry& value) noexcept;

  int32_t nGetKind() noexcept override { return kHeldValueKind; }
  uint16_t nGetTypeCode(CExecContext*) noexcept override { return m_value.nKind(); }
  void GetValueType(CValueType* pOut, CExecContext*) noexcept override { *pOut = m_value.m_type; }
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nFlags) noexcept override;
  void DeleteThis(bool) noexcept override { delete this; }

 private:
  CHeldValueObject() noexcept { m_value.SetEmpty(); }
  ~CHeldValueObject() { m_value.Clear(nullptr); }

  CStackEntry m_value{};
};
