#pragma once
// The class instance a named-type variable holds, when making it the
// current object needs nothing but the instance: the test is inline so that
// the interpreter's hot paths can make it over a local whose variable class
// they keep.
#include <cstdint>

#include "common/values/TypeCodes.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/instancevalues/InstanceAssign.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/StorageValues.h"

// Whether variables of that kind read their value through
// CVariable::bReadValue: the full, embedded full and read-only classes.
inline bool bReadsThroughValue(int32_t nKind) noexcept {
  return nKind == kVarKindFull || nKind == kVarKindEmbeddedFull || nKind == kVarKindReadOnly;
}

// The instance of a named-type variable of such a class (its kind is the
// caller's to test) when it holds no value, with no count taken and
// unchecked; null otherwise.
inline CInstance* pPlainNamedInstanceOf(const CVariable& variable) noexcept {
  if (variable.m_nProperty != -1 || (variable.m_type.nCode() & kTypeCompareMask) != kVtNamedType ||
      !variable.m_pStorage)
    return nullptr;
  CInstance* pInstance = LoadStorage<CInstance*>(variable.m_pStorage);
  if (!pInstance) return nullptr;
  // Only a component class may hold a value.
  const CClassDescription* pClass = pInstance->pDescription();
  return pClass && pClass->m_pComponentClass && pValueClassOf(pInstance) ? nullptr : pInstance;
}
