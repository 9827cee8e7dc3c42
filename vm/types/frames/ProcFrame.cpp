// Procedure frames: the block layout, binding of arguments to parameters,
// locals made on first assignment, lookup by name and release.
#include "vm/types/frames/ProcFrame.h"

#include <cstring>
#include <new>

#include "common/values/TypeCodes.h"
#include "vm/types/classes/AttributeList.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/frames/FrameAllocator.h"
#include "vm/variables/model/Variable.h"
#include "vm/variables/model/VariableErrors.h"

static_assert(sizeof(CEmbeddedFullVariable) <= kFrameVariableBlock &&
              sizeof(CEmbeddedSimpleVariable) <= kFrameVariableBlock);

namespace {

constexpr uint32_t kVariantStorage = 32;
constexpr uint32_t kLocalArgumentGiven = 0x8;
constexpr uint32_t kLocalAssociated = 0x2;  // local flag: an association to undo at release
constexpr int32_t kHoldsInstance = 3;       // object state of a variable holding a usable instance

// The usable class instance a variable holds, or null.
CInstance* pHeldInstance(CVariable* pVariable) {
  void* pObject = nullptr;
  return pVariable->nGetObjectState(&pObject, nullptr) == kHoldsInstance ? static_cast<CInstance*>(pObject)
                                                                          : nullptr;
}

// The caller's variable an argument refers to, null for a plain value. A
// reference slot (138) always holds a variable of the plain family; a
// variable slot (109) may hold any variable object, and one of another kind
// (a collection member reference) is a value of its own, not a caller's
// variable that could become a local.
CVariable* pCallerVariable(const CStackEntry& argument) {
  const uint16_t nCode = argument.nCode();
  if (nCode != kSlotVariable && nCode != kSlotVariableRef) return nullptr;
  auto* pObject = static_cast<IVariable*>(argument.pPointer());
  if (!pObject || (nCode == kSlotVariable && pObject->nGetKind() != kVariableKindPlain)) return nullptr;
  return static_cast<CVariable*>(pObject);
}

// Replaces a reference to a caller's variable by that variable's value.
bool bTakeValue(CVariable* pCaller, CStackEntry* pArgument, CExecContext* pContext, CXError* pError) {
  CStackEntry value;
  value.SetEmpty();
  if (!pCaller->bGetPropriete(&value, pContext, pError, 0)) return false;
  pArgument->Clear(pContext);
  pArgument->Move(value);
  return true;
}

}  // namespace

bool CProcFrame::bAllocate(uint32_t nLocals, uint32_t nStorageSize, const void* pProcedure, uint32_t nExtraWords,
                           uint32_t nStartOffset, CFrameAllocator& allocator, CXError* pError) noexcept {
  if (nLocals == 0 && nExtraWords == 0) return true;
  if (!bTakeBlock(nLocals, nStorageSize, nExtraWords, allocator, pError)) return false;
  m_nCursor = nStartOffset;
  m_pProcedure = pProcedure;
  m_nState = 1;
  return true;
}

bool CProcFrame::bTakeBlock(uint32_t nLocals, uint32_t nStorageSize, uint32_t nExtraWords,
                            CFrameAllocator& allocator, CXError* pError) noexcept {
  const uint32_t s = (nStorageSize + 3) & ~3u;
  const uint32_t nSize = s + 96 * nLocals + 4 * nExtraWords;
  auto* pBlock = static_cast<uint8_t*>(allocator.pAlloc(nSize));
  if (!pBlock) {
    SetVmError(pError, kErrFrameNoMemory);
    return false;
  }
  const uint32_t nVariableBlocks = nSize - kFrameVariableBlock * nLocals;
  std::memset(pBlock, 0, nVariableBlocks);
  m_pBlock = pBlock;
  m_nBlockSize = nSize;
  m_nLocals = nLocals;
  m_nStorageSize = s;
  uint8_t* p = pBlock + s;
  m_ppLocals = reinterpret_cast<CVariable**>(p);
  m_pnLocalFlags = reinterpret_cast<uint32_t*>(p += 4 * nLocals);
  m_pnExtraWords = reinterpret_cast<uint32_t*>(p += 4 * nLocals);
  m_pnSpareWords = reinterpret_cast<uint32_t*>(p += 4 * nExtraWords);
  m_ppszDisplayNames = reinterpret_cast<const char16_t**>(p += 4 * nLocals);
  m_ppszLookupNames = reinterpret_cast<const char16_t**>(p += 4 * nLocals);
  m_pVariableBlocks = p + 4 * nLocals;
  return true;
}

bool CProcFrame::bCopyLayout(const CProcFrame& from, CFrameAllocator& allocator, CXError* pError) noexcept {
  if (!bTakeBlock(from.m_nLocals, from.m_nStorageSize, 0, allocator, pError)) return false;
  m_nState = 1;
  const size_t nTable = sizeof(void*) * m_nLocals;
  if (nTable) {
    std::memcpy(m_ppLocals, from.m_ppLocals, nTable);
    std::memcpy(m_ppszDisplayNames, from.m_ppszDisplayNames, nTable);
    std::memcpy(m_ppszLookupNames, from.m_ppszLookupNames, nTable);
  }
  m_pProcedure = from.m_pProcedure;
  m_nState = 2;
  return true;
}

void CProcFrame::SetObserver(IFrameObserver* pObserver) noexcept {
  if (m_pObserver) m_pObserver->Release();
  m_pObserver = pObserver;
}

void* CProcFrame::pTakeStorage(uint32_t nBytes) noexcept {
  if (m_nCursor > m_nStorageSize || nBytes > m_nStorageSize - m_nCursor) return nullptr;
  void* p = m_pBlock + m_nCursor;
  m_nCursor += nBytes;
  return p;
}

CVariable* CProcFrame::pNewLocalVariable(const CValueType& type, void* pStorage, void* pOwner, bool bFull) noexcept {
  if (m_nBlocksTaken >= m_nLocals) return nullptr;
  void* pPlace = m_pVariableBlocks + kFrameVariableBlock * m_nBlocksTaken++;
  // Codes that need the full accessor always get it: the simple class
  // cannot hold them.
  if (bFull || bHasFullAccessor(type.nCode())) return new (pPlace) CEmbeddedFullVariable(0, type, pStorage, pOwner);
  return new (pPlace) CEmbeddedSimpleVariable(0, type, pStorage, pOwner);
}

CVariable* CProcFrame::pNewAtCursor(const CValueType& type, uint32_t nBytes, void* pOwner, bool bFull, bool bInit,
                                    CXError* pError) noexcept {
  void* pStorage = pTakeStorage(nBytes);
  if (!pStorage) {
    SetVmError(pError, kErrFrameNoMemory);
    return nullptr;
  }
  CVariable* pVariable = pNewLocalVariable(type, pStorage, pOwner, bFull);
  if (pVariable && bInit && !pVariable->bInitStorage(0, pError)) return nullptr;
  return pVariable;
}

CVariable* CProcFrame::pNewParameterCopy(const SParameterDescriptor& descriptor, bool bByValue,
                                         const CStackEntry& argument, CExecContext* pContext,
                                         CXError* pError) noexcept {
  CVariable* pLocal = pNewAtCursor(descriptor.type, descriptor.nStorageSize, descriptor.pOwnerData,
                                   descriptor.nFlags & kParamFullVariable, descriptor.nFlags & kParamInitDefault,
                                   pError);
  if (!pLocal || pLocal->bInitVariable(0, nullptr, pError) == 0) return nullptr;
  bool bOk;
  if (descriptor.nKind == kSlotVariableRef) {
    bOk = pLocal->bAssignReference(argument, pContext, pError);
  } else if (bByValue && descriptor.type.nCode() == kVtDynamicArray) {
    bOk = pLocal->bAssignCopy(argument, pContext, pError);
  } else {
    bOk = pLocal->bSetPropriete(argument, pContext, pError, 0);
  }
  return bOk ? pLocal : nullptr;
}

CVariable* CProcFrame::pNewValueCopy(const SParameterDescriptor& descriptor, const CStackEntry& argument,
                                     CExecContext* pContext, CXError* pError) noexcept {
  const CValueType& type = argument.m_type;
  CVariable* pLocal = pNewAtCursor(type, type.nStorageSize(), descriptor.pOwnerData, false, true, pError);
  if (!pLocal || pLocal->bInitVariable(0, nullptr, pError) == 0) return nullptr;
  return pLocal->bSetPropriete(argument, pContext, pError, 0) ? pLocal : nullptr;
}

bool CProcFrame::bCopyBinding(const SParameterDescriptor& descriptor, bool bByValue, CVariable* pCaller,
                              CStackEntry* pArgument, CExecContext* pContext, CXError* pError,
                              CVariable** ppLocal) noexcept {
  if (!bTakeValue(pCaller, pArgument, pContext, pError)) return false;
  if (descriptor.nKind == kParamUntyped) {
    *ppLocal = pNewValueCopy(descriptor, *pArgument, pContext, pError);
    return true;
  }
  if (!bCheckArgumentType(descriptor.type, *pArgument, 0x100, &bByValue, pError)) return false;
  *ppLocal = pNewParameterCopy(descriptor, bByValue, *pArgument, pContext, pError);
  return true;
}

bool CProcFrame::bBindParameter(const SParameterDescriptor& descriptor, uint32_t j, CStackEntry* pArgument,
                                CExecContext* pContext, uint32_t nOptions, CXError* pError,
                                IInstanceHolder* pHolder) noexcept {
  if (j >= m_nLocals) return false;
  m_ppszDisplayNames[j] = descriptor.pszDisplayName;
  m_ppszLookupNames[j] = descriptor.pszLookupName;
  const bool bUntyped = descriptor.nKind == kParamUntyped;
  const bool bInit = descriptor.nFlags & kParamInitDefault;
  const bool bFull = descriptor.nFlags & kParamFullVariable;
  CVariable* pLocal = nullptr;
  if (!pArgument) {
    if (descriptor.nFlags & (kParamOptional | kParamByReference)) {
      if (bUntyped) return true;
      pLocal = pNewAtCursor(descriptor.type, descriptor.nStorageSize, descriptor.pOwnerData, bFull, bInit, pError);
    } else if (descriptor.nStorageOffset <= m_nStorageSize &&
               descriptor.nStorageSize <= m_nStorageSize - descriptor.nStorageOffset) {
      pLocal = pNewLocalVariable(descriptor.type, m_pBlock + descriptor.nStorageOffset, descriptor.pOwnerData, bFull);
      if (pLocal && bInit && !pLocal->bInitStorage(0, pError)) return false;
    }
  } else if (CVariable* pCaller = pCallerVariable(*pArgument)) {
    if (!(descriptor.nFlags & kParamByReference)) {
      if (!bCopyBinding(descriptor, true, pCaller, pArgument, pContext, pError, &pLocal)) return false;
    } else if (nOptions & kBindForceCopy) {
      if (!bCopyBinding(descriptor, false, pCaller, pArgument, pContext, pError, &pLocal)) return false;
    } else if (bUntyped) {
      pLocal = pCaller;
    } else {
      switch (nCheckReferenceBinding(descriptor.type, *pCaller, pContext, pError)) {
        case 0:
          if (bHasAttribute(descriptor.pAttributes, kAttrAssociation) &&
              !bAssociate(j, pCaller, pHolder, pError))
            return false;
          pLocal = pCaller;
          break;
        case 2:
          if (!bCopyBinding(descriptor, true, pCaller, pArgument, pContext, pError, &pLocal)) return false;
          break;
        default:
          return false;
      }
    }
    // The caller's own variable keeps its name and owner.
    if (pLocal == pCaller) {
      m_ppLocals[j] = pLocal;
      if (m_pObserver) m_pObserver->LocalBound(m_ppszLookupNames[j], pLocal);
      return true;
    }
  } else if (pArgument->bIsNull()) {
    pLocal = bUntyped ? pNewAtCursor(CValueType(kTypeVariant, 0), kVariantStorage, descriptor.pOwnerData, true,
                                     true, pError)
                      : pNewAtCursor(descriptor.type, descriptor.nStorageSize, descriptor.pOwnerData, bFull, bInit,
                                     pError);
    if (pLocal && descriptor.nKind == kVtDynamicObject && pLocal->bInitVariable(0, nullptr, pError) != 1)
      return false;
    if (pLocal) pLocal->m_nFlags |= kVarDefined;
  } else if (bUntyped) {
    pLocal = pNewValueCopy(descriptor, *pArgument, pContext, pError);
  } else {
    bool bByValue = !(descriptor.nFlags & kParamByReference);
    if (!bCheckArgumentType(descriptor.type, *pArgument, 0x100, &bByValue, pError)) return false;
    pLocal = pNewParameterCopy(descriptor, bByValue, *pArgument, pContext, pError);
  }
  if (!pLocal) return false;
  pLocal->m_name.nAssignWideZ(descriptor.pszDisplayName ? descriptor.pszDisplayName : u"");
  pLocal->m_pOwner = descriptor.pOwnerData;
  if (pArgument) pLocal->m_nFlags |= kLocalArgumentGiven;
  m_ppLocals[j] = pLocal;
  if (m_pObserver) m_pObserver->LocalBound(m_ppszLookupNames[j], pLocal);
  return true;
}

bool CProcFrame::bAssociate(uint32_t j, CVariable* pCaller, IInstanceHolder* pHolder, CXError* pError) noexcept {
  CInstance* pInstance = pHeldInstance(pCaller);
  if (!pInstance) return true;
  const uint32_t nBefore = pInstance->nAssociation();
  if (!pInstance->bSetAssociation(pHolder, pError)) return false;
  // An association that was already there (an outer call of the same
  // owner made it) is left for its maker to undo.
  if (nBefore != 0) return true;
  try {
    m_associated.push_back(pInstance);
  } catch (...) {
    pInstance->ClearAssociation();
    SetVmError(pError, kErrFrameNoMemory);
    return false;
  }
  // The instance is kept, not the variable: the callee may store another
  // instance into the caller's variable.
  pInstance->AddStorageRef();
  m_nAssociationId = pInstance->nAssociation();
  m_pnLocalFlags[j] |= kLocalAssociated;
  return true;
}

void CProcFrame::UndoAssociations() noexcept {
  for (CInstance* pInstance : m_associated) {
    if (pInstance->nAssociation() == m_nAssociationId) pInstance->ClearAssociation();
    pInstance->ReleaseStorage();
  }
  m_associated.clear();
  for (uint32_t j = 0; j < m_nLocals; ++j) m_pnLocalFlags[j] &= ~kLocalAssociated;
}

bool CProcFrame::bSetLocal(uint32_t j, const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept {
  if (j >= m_nLocals) return false;
  CVariable* pLocal = m_ppLocals[j];
  if (!pLocal) {
    // A local first given a Null value becomes a variant.
    pLocal = value.bIsNull() ? pNewAtCursor(CValueType(kTypeVariant, 0), kVariantStorage, nullptr, true, true, pError)
                             : pNewAtCursor(value.m_type, value.m_type.nStorageSize(), nullptr, false, true, pError);
    if (!pLocal || pLocal->bInitVariable(0, nullptr, pError) == 0) return false;
    pLocal->m_name.nAssignWideZ(m_ppszDisplayNames[j] ? m_ppszDisplayNames[j] : u"");
    m_ppLocals[j] = pLocal;
  }
  pLocal->m_nFlags |= kVarMarked;
  if (pLocal->bInitVariable(0, nullptr, pError) == 0) return false;
  if ((pLocal->m_type.nCode() & 0xfeff) == kVtStructure && value.bIsNull()) return true;
  return pLocal->bSetPropriete(value, pContext, pError, 0);
}

CVariable* CProcFrame::pGetCheckedLocal(uint32_t j, CXError* pError) noexcept {
  CVariable* pVariable = pLocal(j);
  return pVariable && pVariable->bInitVariable(0, nullptr, pError) != 0 ? pVariable : nullptr;
}

CVariable* CProcFrame::pFindLocal(const char16_t* pszName) noexcept {
  if (!pszName) return nullptr;
  if (CVariable* pVariable = pFindScopeVariable(pszName)) {
    pVariable->AddRef();
    return pVariable;
  }
  if (m_pObserver) {
    if (CVariable* pVariable = m_pObserver->pFindLocal(pszName)) return pVariable;
  }
  for (uint32_t j = 0; j < m_nLocals; ++j) {
    const char16_t* pszLookup = m_ppszLookupNames[j];
    if (m_ppLocals[j] && pszLookup && std::u16string_view(pszLookup) == pszName &&
        !m_ppLocals[j]->bRefuseChange(nullptr)) {
      m_ppLocals[j]->AddRef();
      return m_ppLocals[j];
    }
  }
  return nullptr;
}

void CProcFrame::Release(CFrameAllocator& allocator) noexcept {
  while (!m_scopes.empty()) CloseScope();
  SetObserver(nullptr);
  if (m_nState == 0) return;
  UndoAssociations();
  for (uint32_t i = 0; i < m_nBlocksTaken; ++i) {
    auto* pVariable = reinterpret_cast<CVariable*>(m_pVariableBlocks + kFrameVariableBlock * i);
    pVariable->FreeVariableStorage();
    pVariable->Release();
  }
  allocator.Free(m_pBlock);
  m_pBlock = m_pVariableBlocks = nullptr;
  m_ppLocals = nullptr;
  m_pnLocalFlags = m_pnExtraWords = m_pnSpareWords = nullptr;
  m_ppszDisplayNames = m_ppszLookupNames = nullptr;
  m_nLocals = m_nStorageSize = m_nBlockSize = m_nBlocksTaken = m_nCursor = 0;
  m_pProcedure = nullptr;
  m_nAssociationId = 0;
  m_nState = 0;
}
