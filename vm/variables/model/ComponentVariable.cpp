/*
 * Performs operations on a variable that lives inside a component, looking its storage up anew for
 * each operation and keeping no pointer to it. Reading, assigning and stepping go through one
 * template, which locks if language threads run, finds the storage, presents it as a variable,
 * runs the operation, commits a change and unlocks. The objects themselves carry just the
 * component number, the identifier and an element index, and live in blocks of a thread pool that
 * DeleteThis gives back.
 */
#include "vm/variables/model/ComponentVariable.h"

#include <new>

#include "common/errors/CXError.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/pools/ThreadPools.h"
#include "vm/variables/instancevalues/InstanceCells.h"
#include "vm/types/state/SingleThreadMode.h"
#include "vm/variables/model/ComponentElementTable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint8_t kTypeByteNamedType = 111;
constexpr uint8_t kTypeByteNamedTypeRef = 133;

// The code a component variable's value has in the language: the texts a
// component keeps in code page 1252 are held as counted wide texts.
uint16_t nLanguageCodeOf(uint8_t nTypeByte) noexcept {
  return nTypeByte == kTypeText1252 || nTypeByte == kTypeText1252Wide ? uint16_t(kTypeString) : nTypeByte;
}

}  // namespace

CComponentVariable::CComponentVariable(int32_t nComponent, uint16_t nIdentifier, int32_t nElementIndex) noexcept
    : CFullVariable(kVarNotOwned, CValueType(), nullptr, nullptr),
      m_nComponent(nComponent),
      m_nIdentifier(nIdentifier) {
  // Set in the body because a member of the base class cannot appear in this constructor's
  // initialiser list.
  m_nElement = nElementIndex;
}

CComponentVariable* pAllocComponentVariable(int32_t nComponent, uint16_t nIdentifier, int32_t nElementIndex) noexcept {
  void* pBlock = pPoolTake(kPoolComponentVariable, sizeof(CComponentVariable));
  return pBlock ? new (pBlock) CComponentVariable(nComponent, nIdentifier, nElementIndex) : nullptr;
}

// The clone designates the same component variable, so writing through it changes the value the
// original reads.
CVariable* CComponentVariable::pClone() noexcept {
  void* pBlock = pPoolTake(kPoolComponentVariable, sizeof(CComponentVariable));
  return pBlock ? new (pBlock) CComponentVariable(*this, 0) : nullptr;
}

// With bFree false just the destructor runs and the memory stays with whoever provided it.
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

bool CComponentVariable::bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError,
                                       uint32_t nOptions) noexcept {
  // No commit is asked for, since reading leaves the component's value as it was.
  return bOnComponentValue(pContext, pError, false, [&](IVariable& value) {
    return value.bGetPropriete(pOut, pContext, pError, nOptions);
  });
}

bool CComponentVariable::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                                       uint32_t nOptions) noexcept {
  return bOnComponentValue(pContext, pError, true, [&](IVariable& value) {
    return value.bSetPropriete(source, pContext, pError, nOptions);
  });
}

// The component's value is fetched, stepped in place through a full variable
// over its storage, and handed back to the component.
bool CComponentVariable::bStepComponentValue(int32_t nSign, CExecContext* pContext, CXError* pError) noexcept {
  return bOnComponentValue(pContext, pError, true, [&](IVariable& value) {
    // Just the sign of nSign counts: 1 increments, while 0 or a negative number would decrement.
    return nSign > 0 ? value.bIncrement(pContext, pError) : value.bDecrement(pContext, pError);
  });
}

// Runs an operation on the component's value: a named-type object is its
// own variable (the one the component gives, 111, or the one its reference
// cell designates, 133); any other value is reached through a full variable
// over the component's storage, handed back to the component afterwards
// when the operation changed it.
template <class FOperation>
bool CComponentVariable::bOnComponentValue(CExecContext* pContext, CXError* pError, bool bCommit,
                                           FOperation&& operation) noexcept {
  CComponentElementTable* pTable = pContext ? pContext->m_pElementTable : nullptr;
  if (!pTable) {
    SetVmError(pError, kErrNoDescription, m_name.pszGet());
    return false;
  }
  // Read once and kept, so that the unlock at the end matches the lock even if the mode changes
  // during the operation.
  const bool bLocked = !gbSingleThread.load(std::memory_order_relaxed);
  if (bLocked && !pContext->m_pfnLockComponentVariables(pContext)) {
    // The lock callback takes no error argument, so the context's own error is copied to the
    // caller's, unless both are the same object.
    CXError* pOwn = pContext->m_pError;
    if (pError && pOwn && pOwn != pError) pError->CopyFrom(*pOwn);
    return false;
  }
  // The same lookup serves the fetch and the commit, so both address the same element.
  SComponentVariableLookup lookup = MakeVariableLookup(pContext, m_nComponent, m_nIdentifier, m_nElement);
  const SElementRecord* pEntry = nullptr;
  void* pManager = pContext->m_pElementManager;
  void* pStorage = pTable->pGetComponentVariable(lookup, &pEntry, pManager, pError);
  bool bDone = false;
  if (pStorage) {
    uint8_t nTypeByte = nVariableTypeByte(*pEntry);
    if (nTypeByte == kTypeByteNamedType || nTypeByte == kTypeByteNamedTypeRef) {
      CInstance* pObject = nTypeByte == kTypeByteNamedType ? static_cast<CInstance*>(pStorage)
                                                           : pCellInstance(static_cast<const uint8_t*>(pStorage));
      // An unusable object leaves bDone false, and control still reaches the unlock below.
      if (CInstance::nCheckObjectValid(pObject, 0, m_name.pszGet(), pError) == kInstanceUsable)
        bDone = operation(*pObject);
    } else {
      // The temporary variable is built in this stack block, which is why it is ended with
      // DeleteThis(false): its destructor must run, but there is no heap or pool block to give
      // back.
      alignas(CEmbeddedFullVariable) uint8_t block[sizeof(CEmbeddedFullVariable)];
      auto* pValue = new (block) CEmbeddedFullVariable(kVarStorageReady | kVarNotOwned | kVarDefined,
                                                       CValueType(nLanguageCodeOf(nTypeByte), 0), pStorage, nullptr);
      pValue->m_nElement = m_nElement;
      // The commit runs after a successful operation only, and a refused commit makes the whole
      // operation fail.
      bDone = operation(*pValue) && (!bCommit || pTable->bCommitComponentVariable(lookup, pManager, pError));
      pValue->DeleteThis(false);
    }
  }
  // Once the lock is held, no path returns before this line; an early return added above would
  // leave the component variables locked.
  if (bLocked) pContext->m_pfnUnlockComponentVariables(pContext);
  return bDone;
}
