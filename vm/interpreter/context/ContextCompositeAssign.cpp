// The context's assignment of one composite value to another: both values
// are loaded into slots; a structure destination (inline or referenced)
// receives the source through the thread's member links, the list of
// assignment rules kept per pair of element types, whose every linked
// member is then copied. A fixed-size array destination is refused with
// 2344; any other destination holds nothing the rules can assign to.
#include "common/values/CTypedValue.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/MemberScope.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/StructBinding.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The structure a destination slot holds: its description and its data.
struct SStructureTarget {
  CMemberScope* pDescription = nullptr;
  uint8_t* pData = nullptr;
};

SStructureTarget StructureOf(const CStackEntry& slot) noexcept {
  switch (slot.nKind()) {
    case kVtStructure:
      return {static_cast<CMemberScope*>(slot.m_type.pDescription()), static_cast<uint8_t*>(slot.pPointer())};
    case kVtDynamicStructure:
      if (auto* pReference = static_cast<CStructRef*>(slot.pPointer()))
        return {pReference->pDescription(), pReference->pData()};
      return {};
    default: return {};
  }
}

bool bFixedSizeArray(const CStackEntry& slot) noexcept {
  auto* pArray = slot.nKind() == kVtDynamicArray ? static_cast<CArray*>(slot.pPointer()) : nullptr;
  return pArray && pArray->nKind() == kArrayFixedSize;
}

// Empties the slot when it goes out of scope.
struct SLoadedSlot {
  explicit SLoadedSlot(CExecContext* pContext) noexcept : pContext(pContext) { slot.SetEmpty(); }
  ~SLoadedSlot() { slot.Clear(pContext); }
  CStackEntry slot;
  CExecContext* pContext;
};

}  // namespace

bool CExecContext::bAssignComposite(const CTypedValue* pDestination, const CTypedValue* pSource,
                                    CXError* pError) noexcept {
  if (!pDestination || !pSource) return false;
  SLoadedSlot destination(this), source(this);
  if (!destination.slot.bFromTypedValue(*pDestination, pError) || !source.slot.bFromTypedValue(*pSource, pError))
    return false;
  if (bFixedSizeArray(destination.slot)) {
    SetVmError(pError, kErrArrayKindRefused);
    return false;
  }
  const SStructureTarget target = StructureOf(destination.slot);
  if (!target.pDescription || !target.pData) return false;
  return bBindValueToStructure(target.pDescription, target.pData, source.slot, this, pError);
}
