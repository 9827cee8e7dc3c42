#include "vm/variables/ComponentVariable.h"

#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "common/errors/CXError.h"
#include "vm/pools/ThreadPools.h"
#include "vm/variables/ComponentElementTable.h"
#include "vm/variables/VariableErrors.h"

namespace {

constexpr uint8_t kTypeByteNamedType = 111;
constexpr uint8_t kTypeByteNamedTypeRef = 133;

std::mutex gBindingsLock;
std::vector<std::pair<const CExecContext*, IComponentVariableContext*>> gBindings;

}  // namespace

void BindComponentVariableContext(const CExecContext* pContext, IComponentVariableContext* pServices) noexcept {
  try {
    std::lock_guard<std::mutex> lock(gBindingsLock);
    for (auto it = gBindings.begin(); it != gBindings.end(); ++it)
      if (it->first == pContext) {
        gBindings.erase(it);
        break;
      }
    if (pServices) gBindings.emplace_back(pContext, pServices);
  } catch (...) {
  }
}

IComponentVariableContext* pComponentVariableContext(const CExecContext* pContext) noexcept {
  std::lock_guard<std::mutex> lock(gBindingsLock);
  for (const auto& binding : gBindings)
    if (binding.first == pContext) return binding.second;
  return nullptr;
}

CComponentVariable::CComponentVariable(int32_t nComponent, uint16_t nIdentifier, int32_t nElementIndex) noexcept
    : CFullVariable(kVarNotOwned, CValueType(), nullptr, nullptr),
      m_nComponent(nComponent),
      m_nIdentifier(nIdentifier) {
  m_nElement = nElementIndex;
}

CComponentVariable* pAllocComponentVariable(int32_t nComponent, uint16_t nIdentifier, int32_t nElementIndex) noexcept {
  void* pBlock = pPoolTake(kPoolComponentVariable, sizeof(CComponentVariable));
  return pBlock ? new (pBlock) CComponentVariable(nComponent, nIdentifier, nElementIndex) : nullptr;
}

CVariable* CComponentVariable::pClone() noexcept {
  void* pBlock = pPoolTake(kPoolComponentVariable, sizeof(CComponentVariable));
  return pBlock ? new (pBlock) CComponentVariable(*this, 0) : nullptr;
}

void CComponentVariable::DeleteThis(bool bFree) noexcept {
  this->~CComponentVariable();
  if (bFree) PoolGive(kPoolComponentVariable, this);
}

bool CComponentVariable::bIncrement(CExecContext* pContext, CXError* pError) noexcept {
  return bStepComponentValue(1, pContext, pError);
}

bool CComponentVariable::bDecrement(CExecContext* pContext, CXError* pError) noexcept {
  return bStepComponentValue(-1, pContext, pError);
}

// The component's value is fetched, stepped in place through a full variable
// over its storage, and handed back to the component.
bool CComponentVariable::bStepComponentValue(int32_t nSign, CExecContext* pContext, CXError* pError) noexcept {
  IComponentVariableContext* pServices = pComponentVariableContext(pContext);
  CComponentElementTable* pTable = pServices ? pServices->pElementTable() : nullptr;
  if (!pTable) {
    SetVmError(pError, kErrNoDescription, m_name.pszGet());
    return false;
  }
  bool bLocked = pServices->bThreadsRunning();
  if (bLocked && !pServices->bLockComponentVariables()) {
    CXError* pOwn = pServices->pContextError();
    if (pError && pOwn && pOwn != pError) pError->CopyFrom(*pOwn);
    return false;
  }
  SComponentVariableLookup lookup = MakeVariableLookup(pContext, m_nComponent, m_nIdentifier, m_nElement);
  const SElementRecord* pEntry = nullptr;
  void* pManager = pServices->pElementManager();
  void* pStorage = pTable->pGetComponentVariable(lookup, &pEntry, pManager, pError);
  bool bDone = false;
  if (pStorage) {
    uint8_t nTypeByte = nVariableTypeByte(*pEntry);
    if (nTypeByte == kTypeByteNamedType || nTypeByte == kTypeByteNamedTypeRef) {
      // Named-type objects step themselves; they are not reachable here yet.
      SetVmError(pError, kErrNoDescription, m_name.pszGet());
    } else {
      alignas(CEmbeddedFullVariable) uint8_t block[sizeof(CEmbeddedFullVariable)];
      auto* pValue = new (block) CEmbeddedFullVariable(kVarStorageReady | kVarNotOwned | kVarDefined,
                                                       CValueType(nTypeByte, 0), pStorage, nullptr);
      pValue->m_nElement = m_nElement;
      bDone = (nSign > 0 ? pValue->bIncrement(pContext, pError) : pValue->bDecrement(pContext, pError)) &&
              pTable->bCommitComponentVariable(lookup, pManager, pError);
      pValue->DeleteThis(false);
    }
  }
  if (bLocked) pServices->UnlockComponentVariables();
  return bDone;
}
