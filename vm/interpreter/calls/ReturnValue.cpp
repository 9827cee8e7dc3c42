// Storing a call's return value into its result slot, converted to the
// return type that the code block declares; a call without a result slot
// gives it to the context's result value instead.
#include <cstdlib>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/code/conversions/OperandConversions.h"
#include "vm/types/classes/MemberScope.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/model/StructureSlotOwner.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kErrReturnCount = 1009;

CStackEntry* pListBlock(const CStackEntry& slot) noexcept { return slot.Get<CStackEntry*>(0); }
uint32_t nListCount(const CStackEntry& slot) noexcept { return slot.Get<uint32_t>(4); }

// The declared return type of the running code (null: none).
const CValueType* pDeclaredType(const CExecContext* p) noexcept {
  if (!p->m_pCodeInstance) return nullptr;
  const CValueType& type = p->m_pCodeInstance->m_pBlock->returnType;
  return type.nCode() != 0 ? &type : nullptr;
}

// The declared type of one of several returned values: a declared list's
// element type in order (null: taken as it comes), else the declared type.
const CValueType* pElementType(const CExecContext* p, const CValueType& declared, uint32_t i) noexcept {
  if (declared.nCode() != kSlotList) return &declared;
  CValueTypeWithList* pTypes = p->m_pCodeInstance->m_pBlock->pReturnTypes;
  return pTypes ? pTypes->pListEntry(i) : nullptr;
}

// Multiple return values: as many as the declared type counts (a list type
// its parameter, any other type one), each converted to its declared type;
// the first failure ends the conversions.
bool bStoreValueList(CExecContext* p, CStackEntry& list, const CValueType* pType) noexcept {
  CStackEntry& result = *p->m_pArgBase;
  if (!pType) {
    // Each value is made the caller's own in place (a structure read in
    // place becomes a copy); the first failure ends the list.
    result.Move(list);
    CStackEntry* pItems = pListBlock(result);
    for (uint32_t i = 0, n = nListCount(result); i < n; ++i)
      if (!p->bConvertResult(pItems[i], &pItems[i], nullptr)) return false;
    return true;
  }
  const bool bListType = pType->nCode() == kSlotList;
  const uint32_t nExpected = bListType ? pType->nParameters() : 1;
  const uint32_t nCount = nListCount(list);
  if (nCount != nExpected) {
    SetVmError(&p->m_clError, kErrReturnCount, nCount, nExpected);
    result.SetEmpty();
    return false;
  }
  auto* pBlock = static_cast<CStackEntry*>(std::calloc(nCount ? nCount : 1, sizeof(CStackEntry)));
  if (!pBlock) {
    SetVmError(&p->m_clError, kErrNoMemory);
    result.SetEmpty();
    return false;
  }
  CStackEntry* pSource = pListBlock(list);
  bool bDone = true;
  for (uint32_t i = 0; i < nCount; ++i) {
    if (bDone)
      bDone = p->bConvertResult(pSource[i], &pBlock[i], pElementType(p, *pType, i));
    else
      pBlock[i].SetEmpty();
  }
  SetList(result, kSlotList, pBlock, nCount);
  return bDone;
}

// A structure read in place (the storage of a local that goes with its
// call) is returned as a structure of its own (4132), copied from where its
// data is now. The source is left as it was for its pop; when it is the
// destination, its count on the description is given back first.
bool bCopyStructureResult(CExecContext* p, CStackEntry& source, CStackEntry* pOut) noexcept {
  auto* pDescription = static_cast<CMemberScope*>(source.m_type.pDescription());
  CStructRef* pCopy =
      CStructRef::pNewCopy(static_cast<const uint8_t*>(pStructureSlotData(source)), pDescription, p, &p->m_clError);
  if (pOut == &source) source.Clear(p);
  if (!pCopy) {
    pOut->SetEmpty();
    return false;
  }
  pCopy->StoreInStackEntry(pOut);
  pCopy->Release(p);
  return true;
}

// A fixed array read in place is returned as a dynamic array of its own
// (4130, the same description): a new array of its dimensions holding a copy
// of every element. The source is left for its pop, as above.
bool bCopyFixedArrayResult(CExecContext* p, CStackEntry& source, CStackEntry* pOut) noexcept {
  auto* pDescription = static_cast<CArrayDescription*>(source.m_type.pDescription());
  CArray* pCopy = pDescription ? pDescription->pInstantiate(p, &p->m_clError) : nullptr;
  if (pCopy && !bCopyStorage(pCopy->pData(), source.pPointer(), source.m_type, 0, nullptr, p, &p->m_clError)) {
    pCopy->Release(p);
    pCopy = nullptr;
  }
  CValueType type;
  type.Assign(source.m_type);
  if (pOut == &source) source.Clear(p);
  if (!pCopy) {
    type.Release();
    pOut->SetEmpty();
    if (!p->m_clError.bIsError()) SetVmError(&p->m_clError, kErrNoMemory);
    return false;
  }
  pCopy->StoreInStackEntry(pOut);
  pCopy->Release(p);
  pOut->m_type = type;
  pOut->m_type.SetCode(kVtDynamicArray);
  return true;
}

}  // namespace

bool CExecContext::bStoreReturnValue(CStackEntry& value) noexcept {
  const CValueType* pType = pDeclaredType(this);
  if (!m_pArgBase) return bStoreResultElsewhere(value, pType);
  if (m_pCodeInstance) m_pCodeInstance->m_bResultStored = true;
  if (m_pArgBase->m_nOwns) m_pArgBase->Clear(this);
  if (value.nKind() == kSlotList) return bStoreValueList(this, value, pType);
  return bConvertResult(value, m_pArgBase, pType);
}

bool CExecContext::bConvertResult(CStackEntry& source, CStackEntry* pOut, const CValueType* pType) noexcept {
  if (source.nKind() == kVtStructure && (!pType || pType->bCompatible(source.m_type)))
    return bCopyStructureResult(this, source, pOut);
  if (source.nKind() == kVtFixedArray && (!pType || pType->bCompatible(source.m_type)))
    return bCopyFixedArrayResult(this, source, pOut);
  if (!pType || pType->bCompatible(source.m_type)) {
    pOut->Move(source);
    return true;
  }
  if (bConvertSlotToType(source, pOut, *pType, this, &m_clError)) return true;
  pOut->SetEmpty();
  return false;
}

bool CExecContext::bStoreResultElsewhere(CStackEntry& value, const CValueType* pType) noexcept {
  if (!m_pResultValue) return true;
  CStackEntry converted{};
  converted.SetEmpty();
  CStackEntry* pSource = &value;
  if (pType && !pType->bCompatible(value.m_type)) {
    if (!bConvertSlotToType(value, &converted, *pType, this, &m_clError)) return false;
    pSource = &converted;
  }
  const bool bDone = pSource->bToTypedValue(m_pResultValue, kToTypedValueTakesLists, this, &m_clError);
  if (converted.m_nOwns) converted.Clear(this);
  if (bDone) m_pResultValue = nullptr;
  return bDone;
}

void CExecContext::ApplyResultTarget(CStackEntry& slot) noexcept {
  if (!m_pResultValue) return;
  slot.bToTypedValue(m_pResultValue, 0, this, &m_clError);
  m_pResultValue = nullptr;
}
