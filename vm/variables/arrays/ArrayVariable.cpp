// The array as a variable object and as an element: the slots of IVariable
// and IElement that the array fills with its own bodies.
#include "common/values/CTypedValue.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/sequences/EntryIntegers.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/ListLiteral.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Stack entries of type 4130 hold one reference to their array.
void ReleaseArraySlot(CStackEntry* pEntry, CExecContext* pContext) noexcept {
  if (auto* pArray = static_cast<CArray*>(pEntry->pPointer())) pArray->Release(pContext);
  // Clearing the pointer makes a second release of the same entry harmless, as the null test above
  // then skips it.
  pEntry->Put<void*>(nullptr);
}

void AddRefArraySlot(CStackEntry* pEntry) noexcept {
  if (auto* pArray = static_cast<CArray*>(pEntry->pPointer())) pArray->AddRef();
}

// The table must live as long as the registration that holds its address, hence a constant at
// namespace scope.
const SStackObjectKind kArraySlot = {ReleaseArraySlot, AddRefArraySlot, nullptr};

// The comma expression runs the registration while the static objects are initialised; the value
// itself is not used.
[[maybe_unused]] const bool gbArraySlotRegistered = (RegisterStackObjectKind(kVtDynamicArray, &kArraySlot), true);

}  // namespace

bool CArray::bSetPropriete(const CStackEntry&, CExecContext*, CXError* pError, uint32_t) noexcept {
  // An array has no value to set as a whole, so this slot and the matching read only report an
  // error.
  SetVmError(pError, kErrArrayWholeSet);
  return false;
}

bool CArray::bGetPropriete(CStackEntry*, CExecContext*, CXError* pError, uint32_t) noexcept {
  SetVmError(pError, kErrArrayWholeGet);
  return false;
}

IVariable* CArray::pElementVariable(uint32_t nIndices, const int32_t* pIndices, CExecContext* pContext,
                                    CXError* pError) noexcept {
  uint8_t* pElement = pElementAt(nIndices, pIndices, 1, pContext, pError);
  if (!pElement) return nullptr;
  CVariable* pVariable = pAllocVariable(m_elementType, pElement, this, 0);
  if (!pVariable) SetVmError(pError, kErrArrayNoMemory);
  return pVariable;
}

// A list gives one index per item, any other entry one index; each
// converts to an integer as any value does.
IVariable* CArray::pGetSubElement(const CStackEntry& member, CExecContext* pContext, CXError* pError) noexcept {
  const CStackEntry* pIndices = nullptr;
  uint32_t nGiven = 0;
  // On failure nGiven goes into the message beside the number of dimensions expected.
  if (!bIndexEntries(member, &pIndices, &nGiven)) {
    SetVmError(pError, kErrArrayIndexCount, m_nDimensions, nGiven);
    return nullptr;
  }
  return pElementVariable(nGiven, pIndices, pContext, pError);
}

IVariable* CArray::pElementVariable(uint32_t nIndices, const CStackEntry* pIndices, CExecContext* pContext,
                                    CXError* pError) noexcept {
  // Checked before the loop, which writes into a buffer of kArrayMaxDimensions entries. Whether
  // the count suits this array is left to pElementAt.
  if (nIndices > kArrayMaxDimensions) {
    SetVmError(pError, kErrArrayIndexCount, m_nDimensions, nIndices);
    return nullptr;
  }
  int32_t anIndices[kArrayMaxDimensions];
  for (uint32_t i = 0; i < nIndices; ++i) {
    // An integer is read in place: the instructions' indexes mostly are.
    if (pIndices[i].nCode() == 8)
      anIndices[i] = pIndices[i].Get<int32_t>();
    else if (!bEntryToInt32(pIndices[i], &anIndices[i], pContext, pError))
      return nullptr;
  }
  return pElementVariable(nIndices, anIndices, pContext, pError);
}

IElement* CArray::pGetElement() noexcept {
  // The pointer handed out carries its own reference, which the receiver has to release; the other
  // getters below do the same.
  AddRef();
  return static_cast<IElement*>(this);
}

IElement* CArray::pGetValueElement() noexcept { return pGetElement(); }

IVariable* CArray::piGetVariable() noexcept {
  AddRef();
  return static_cast<IVariable*>(this);
}

void* CArray::pQuery15() noexcept {
  // Line access exists for one dimension and grid access for two. The refusal comes before AddRef,
  // so a null answer leaves no reference behind.
  if (m_nDimensions != 1) return nullptr;
  AddRef();
  return static_cast<IArrayLineAccess*>(&m_lineAccess);
}

void* CArray::pQuery16() noexcept {
  if (m_nDimensions != 2) return nullptr;
  AddRef();
  return static_cast<IArrayGridAccess*>(&m_gridAccess);
}

void* CArray::pQuery39() noexcept {
  AddRef();
  return static_cast<IArrayNativeAccess*>(&m_nativeAccess);
}

void* CArray::pQuery51() noexcept {
  AddRef();
  // Converted to void* as a CArray*, so the receiver must cast it back to exactly that type and
  // not to one of its bases.
  return this;
}

void* CArray::pQuery53() noexcept { return pQuery51(); }

void CArray::DeleteThis(bool) noexcept {
  // The elements are freed while the element type and dimensions are still there to describe them,
  // and without an execution context.
  FreeElements(nullptr);
  delete this;
}

void CArray::StoreInStackEntry(CStackEntry* pEntry) noexcept {
  // This is the reference the entry owns and ReleaseArraySlot later gives back. SetRaw receives
  // the address of a pointer because the entry stores the pointer, not the array.
  AddRef();
  CArray* pSelf = this;
  pEntry->SetRaw(kVtDynamicArray, &pSelf, sizeof pSelf, 1);
}
