#include "vm/variables/arrays/ElementStorage.h"

#include <cstring>

#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/StructStorage.h"
#include "vm/types/classes/MemberScope.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"
#include "vm/types/valuetypes/ValueType.h"

namespace {

uint16_t BaseCode(const CValueType& type) { return type.nCode() & 0xfeff; }

CMemberScope* pStructureOf(const CValueType& type) {
  return static_cast<CMemberScope*>(type.pDescription());
}

void ReleaseNested(uint16_t nCode, uint8_t* p, CExecContext* pContext) {
  if (nCode == kVtDynamicArray) {
    if (auto* pArray = LoadStorage<CArray*>(p)) pArray->Release(pContext);
  } else if (auto* pStructure = LoadStorage<CStructInstance*>(p)) {
    ReleaseStructureInstance(pStructure, pContext);
  }
  StoreStorage<void*>(p, nullptr);
}

// A dynamic array element takes a copy of the source's array (value
// semantics); a dynamic structure element shares the source's structure.
bool bCopyNested(uint16_t nCode, uint8_t* pDestination, const uint8_t* pSource, CExecContext* pContext,
                 CXError* pError) {
  if (nCode == kVtDynamicArray) {
    auto* pArray = LoadStorage<CArray*>(pSource);
    CArray* pCopy = pArray ? pArray->pCopy(pContext, pError) : nullptr;
    if (pArray && !pCopy) return false;
    StoreStorage(pDestination, pCopy);
    return true;
  }
  auto* pStructure = LoadStorage<CStructInstance*>(pSource);
  if (pStructure) pStructure->AddRef();
  StoreStorage(pDestination, pStructure);
  return true;
}

}  // namespace

bool bInitElements(const CValueType& type, uint8_t* pData, uint32_t nCount, const char16_t* pszName,
                   CExecContext* pContext, CXError* pError) noexcept {
  const uint16_t nCode = BaseCode(type);
  const uint32_t nSize = type.nStorageSize();
  switch (nCode) {
    case kVtStructure:
      for (uint32_t i = 0; i < nCount; ++i) {
        if (bInitStructure(pStructureOf(type), pData + size_t(i) * nSize, pszName, pContext, pError)) continue;
        FreeElements(type, pData, i, pContext);
        return false;
      }
      return true;
    case kVtDynamicArray: case kVtDynamicStructure:
      std::memset(pData, 0, size_t(nCount) * nSize);
      return true;
    default:
      return bInitStorageRun(pData, type, pszName, 0, 0, nCount, true, 0, pContext, pError);
  }
}

void FreeElements(const CValueType& type, uint8_t* pData, uint32_t nCount, CExecContext* pContext) noexcept {
  const uint16_t nCode = BaseCode(type);
  const uint32_t nSize = type.nStorageSize();
  switch (nCode) {
    case kVtStructure:
      for (uint32_t i = 0; i < nCount; ++i)
        FreeStructure(pStructureOf(type), pData + size_t(i) * nSize, pContext);
      return;
    case kVtDynamicArray: case kVtDynamicStructure:
      for (uint32_t i = 0; i < nCount; ++i) ReleaseNested(nCode, pData + size_t(i) * nSize, pContext);
      return;
    default:
      FreeStorageRun(pData, type, nCount, pContext);
  }
}

bool bCopyConstructElements(const CValueType& type, uint8_t* pDestination, const uint8_t* pSource, uint32_t nCount,
                            const char16_t* pszName, CExecContext* pContext, CXError* pError) noexcept {
  const uint16_t nCode = BaseCode(type);
  const uint32_t nSize = type.nStorageSize();
  if (nCode != kVtStructure && nCode != kVtDynamicArray && nCode != kVtDynamicStructure)
    return bCopyStorageRun(pDestination, pSource, type, pszName, 0, nCount, pContext, pError);
  for (uint32_t i = 0; i < nCount; ++i) {
    uint8_t* pTo = pDestination + size_t(i) * nSize;
    const uint8_t* pFrom = pSource + size_t(i) * nSize;
    bool bOk = false;
    if (nCode == kVtStructure) {
      bOk = bInitStructure(pStructureOf(type), pTo, pszName, pContext, pError);
      if (bOk && !bCopyStructure(pStructureOf(type), pTo, pFrom, pContext, pError)) {
        FreeStructure(pStructureOf(type), pTo, pContext);
        bOk = false;
      }
    } else {
      bOk = bCopyNested(nCode, pTo, pFrom, pContext, pError);
    }
    if (!bOk) {
      FreeElements(type, pDestination, i, pContext);
      return false;
    }
  }
  return true;
}

bool bAssignElement(const CValueType& type, uint8_t* pDestination, const uint8_t* pSource, CExecContext* pContext,
                    CXError* pError) noexcept {
  if (pDestination == pSource) return true;
  const uint16_t nCode = BaseCode(type);
  switch (nCode) {
    case kVtStructure:
      return bCopyStructure(pStructureOf(type), pDestination, pSource, pContext, pError);
    case kVtDynamicArray: case kVtDynamicStructure: {
      uint8_t copy[sizeof(void*)];
      if (!bCopyNested(nCode, copy, pSource, pContext, pError)) return false;
      ReleaseNested(nCode, pDestination, pContext);
      std::memcpy(pDestination, copy, sizeof copy);
      return true;
    }
    default:
      return bCopyStorage(pDestination, pSource, type, 0, nullptr, pContext, pError);
  }
}
