#include "vm/interpreter/slots/SlotLoaderObjects.h"

#include "common/bytebuffer/LittleEndian.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/types/classes/DescriptionNames.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/variables/instancevalues/InstanceTypedValue.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kErrNoClassInstance = 2414;

uint16_t nSourceCode(const CValueType* pSourceType) noexcept {
  return pSourceType ? pSourceType->nCode() & 0xfeff : 0;
}

// An inline structure (the value type with its description, the value the
// data address) for a 36 source; the structure reference stored there for a
// 4132 source, counted only when it still has its block.
bool bLoadStructure(CStackEntry* pSlot, const uint8_t* p, const CValueType* pSourceType) noexcept {
  const uint16_t nSource = nSourceCode(pSourceType);
  if (nSource == 36) {
    pSlot->SetEmpty();
    pSlot->m_type.Assign(*pSourceType);
    pSlot->m_type.SetCode(36);
    pSlot->Put(p);
    pSlot->m_nOwns = 1;
    return true;
  }
  if (nSource != kVtDynamicStructure) return false;
  auto* pReference = LoadValue<CStructRef*>(p);
  if (pReference && nCheckStructureValid(pReference, true, nullptr, nullptr, 0, nullptr) == 3) {
    pReference->StoreInStackEntry(pSlot);
    return true;
  }
  const uint32_t awWords[2] = {0, pReference ? 1u : 0u};
  pSlot->SetRaw(kVtDynamicStructure, awWords, sizeof awWords, 0);
  return true;
}

// Two words: the instance and the member-table link it is seen through (the
// instance's own root when none). An instance without a class gives an
// empty reference.
bool bLoadClassInstance(CStackEntry* pSlot, const uint8_t* p, const CValueType* pSourceType,
                        CXError* pError) noexcept {
  if (!p) {
    if (nSourceCode(pSourceType) == kVtClassInstance)
      SetVmError(pError, kErrNoClassInstance, pszDescriptionName(*pSourceType));
    return false;
  }
  SetClassInstance(pSlot, LoadValue<CInstance*>(p), LoadValue<CMemberTable*>(p + sizeof(void*)));
  return true;
}

// The instance held by a value's object reference, with the slot's own count.
bool bLoadObjectReference(CStackEntry* pSlot, const uint8_t* p) noexcept {
  CTypedValue value;
  value.SetType(kInstanceValueCode);
  value.nSetRaw(p);  // the temporary takes (and gives back) one reference
  SetInstanceEntry(pSlot, pInstanceFromValue(value), nullptr, kInstanceValueCode);
  return true;
}

}  // namespace

bool bLoadObjectValue(CStackEntry* pSlot, const uint8_t* p, uint8_t nCode, const CValueType* pSourceType,
                      CXError* pError) noexcept {
  switch (nCode) {
    case 36: return bLoadStructure(pSlot, p, pSourceType);
    case 37: return bLoadClassInstance(pSlot, p, pSourceType, pError);
    case kInstanceValueCode: return bLoadObjectReference(pSlot, p);
    default: return false;
  }
}
