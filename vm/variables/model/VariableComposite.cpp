// Variables of the composite codes that hold a reference to an object of
// another part of the machine (procedure values, associative arrays, class
// instances, queues, arrays and structures by reference): reading hands the
// reference to a stack entry (the assignment rules by code are in
// VariableAssign.cpp).
#include "common/errors/CXError.h"
#include "vm/types/variablemodel/StorageKinds.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

bool bIsReferenceComposite(uint16_t nCode) noexcept {
  switch (nCode & 0xfeff) {
    case 61: case 62: case 111: case 113: case 4130: case 4132: case 4207:
      return pStorageKind(nCode & 0xfeff) != nullptr;
    default:
      return false;
  }
}

bool CVariable::bReadComposite(CStackEntry* pOut) noexcept {
  void* pObject = LoadStorage<void*>(m_pStorage);
  // The entry owns its reference on the type's description, and one on the
  // object when the code's stack kind can take one.
  pOut->SetRaw(nBaseCode(), &pObject, sizeof pObject, 1);
  pOut->m_type.Assign(m_type);
  const SStackObjectKind* pKind = pStackObjectKind(nBaseCode());
  if (pObject && pKind && pKind->AddRef) pKind->AddRef(pOut);
  return true;
}
