// Life cycle of variables: pools, construction, clones, preparing and
// freeing the storage.
#include <cstdlib>
#include <new>
#include <utility>

#include "common/errors/CXError.h"
#include "common/values/TypeCodes.h"
#include "vm/types/pools/ThreadPools.h"
#include "common/component/ComponentGlue.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/classes/AutomationHandles.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/model/DeclaredInstance.h"
#include "vm/variables/model/HeldObjects.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/model/VariableProxy.h"

namespace {

// The block comes from the pool and the object is built in place, so it must go back through
// DeleteThis to the same pool number. Null when the pool gives no block.
template <class T>
T* pNewInPool(uint32_t nPool, const CValueType& type, void* pStorage, void* pOwner, uint32_t nFlags) {
  void* pBlock = pPoolTake(nPool, sizeof(T));
  return pBlock ? new (pBlock) T(nFlags, type, pStorage, pOwner) : nullptr;
}

template <class T>
CVariable* pCloneInPool(uint32_t nPool, const T& source) {
  void* pBlock = pPoolTake(nPool, sizeof(T));
  // The extra 0 selects the constructor that shares the source's storage, not the ordinary copy
  // constructor.
  return pBlock ? new (pBlock) T(source, 0) : nullptr;
}

// Codes that a value of code 50 may hand its value type to.
bool bAdoptable(uint16_t nCode, bool bObjectsOnly) {
  // With bObjectsOnly the second group is refused: code 8 passes without it and fails with it,
  // while code 37 passes either way.
  switch (nCode) {
    case 36: case 37: case 62: case 72: case 111: case 113: case 133: case 137: case 4128:
      return true;
    case 1: case 4: case 5: case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 16: case 17:
    case 19: case 24: case 25: case 26: case 27: case 28: case 61: case 65: case 81: case 128: case 129:
    case 135: case 136: case 4130:
      return !bObjectsOnly;
    default:
      return false;
  }
}

}  // namespace

bool bHasFullAccessor(uint16_t nCode) noexcept {
  // Only the low byte counts, so higher codes fold onto the list: 4130 is 4096 + 34 and is
  // answered as 34.
  switch (nCode & 0xff) {
    case 13: case 16: case 17: case 19: case 20: case 21: case 22: case 23: case 24: case 25: case 26:
    case 27: case 28: case 29: case 30: case 31: case 32: case 34: case 35: case 36: case 37: case 50:
    case 53: case 54: case 55: case 58: case 61: case 62: case 64: case 65: case 70: case 71: case 72:
    case 81: case 82: case 83: case 103: case 111: case 112: case 113: case 128: case 129: case 133:
    case 134: case 135: case 136: case 137: case 138: case 139: case 140: case 141: case 146: case 148:
    case 149:
      return true;
    default:
      return false;
  }
}

// Only the type is taken here; the storage is neither built nor marked ready unless nFlags says
// so.
CVariable::CVariable(uint32_t nFlags, const CValueType& type, void* pStorage, void* pOwner) noexcept
    : m_pStorage(pStorage), m_pOwner(pOwner), m_nFlags(nFlags) {
  m_type.Assign(type);
}

// The attached object, bound object, result slot and automation value are not taken from the
// source, so the clone never finishes work that belongs to it. What keeps the shared storage alive
// has to be bound to the clone separately, as pDuplicate does.
CVariable::CVariable(const CVariable& other, int) noexcept
    : m_nProperty(other.m_nProperty),
      m_nElement(other.m_nElement),
      m_name(other.m_name),
      m_pStorage(other.m_pStorage),
      m_pOwner(other.m_pOwner),
      // The clone shares the storage but never frees it: only the variable
      // it was made from releases what the storage holds, exactly once.
      m_nFlags((other.m_nFlags & ~kVarOwnsBlock) | kVarStorageReady | kVarNotOwned),
      m_pParent(other.m_pParent),
      m_pStorageContext(other.m_pStorageContext) {
  m_type.Assign(other.m_type);
}

CVariable::~CVariable() {
  // Without kVarOwnsBlock nothing stored is freed here: whoever holds the storage must have called
  // FreeVariableStorage before. With it, the contents go before the block, and the type after both
  // because freeing the contents reads it.
  if (m_nFlags & kVarOwnsBlock) {
    FreeVariableStorage();
    std::free(m_pStorage);
  }
  m_type.Release();
  if (IVariableProxy* pKept = m_pProxy.load(std::memory_order_acquire)) pKept->Release();
  if (m_pAttached) m_pAttached->Release();
  if (m_pBound) m_pBound->Release();
}

bool CVariable::bHandOverLocalStorage(bool bKeepValue) noexcept {
  FreeVariableStorage();
  // A count of one means no other holder can still reach the variable, so it needs no block of its
  // own.
  if (nRefCount() <= 1) return false;
  // The free above cleared kVarStorageReady, so this call builds a fresh value and does not stop
  // at the early return of 2.
  if (!bKeepValue) bInitVariable(0, nullptr, nullptr);
  TakeStorageBlock();
  return true;
}

// Takes over one reference from the caller and adds none; null only lets the old object go.
void CVariable::SetAttachedObject(ITypeCompanion* pAttached) noexcept {
  if (m_pAttached) m_pAttached->Release();
  m_pAttached = pAttached;
}

void CVariable::SetBoundObject(IStorageBinding* pBound) noexcept {
  if (m_pBound) m_pBound->Release();
  m_pBound = pBound;
}

CVariable* CSimpleVariable::pClone() noexcept { return pCloneInPool(kPoolSimpleVariable, *this); }
CVariable* CFullVariable::pClone() noexcept { return pCloneInPool(kPoolFullVariable, *this); }
CVariable* CReadOnlyVariable::pClone() noexcept { return pCloneInPool(kPoolReadOnlyVariable, *this); }

// With bFree false only the destructor runs and the memory stays with its holder. Otherwise the
// block returns to the pool of this class, and the object must not be touched afterwards.
void CSimpleVariable::DeleteThis(bool bFree) noexcept {
  this->~CSimpleVariable();
  if (bFree) PoolGive(kPoolSimpleVariable, this);
}
void CFullVariable::DeleteThis(bool bFree) noexcept {
  this->~CFullVariable();
  if (bFree) PoolGive(kPoolFullVariable, this);
}
void CReadOnlyVariable::DeleteThis(bool bFree) noexcept {
  this->~CReadOnlyVariable();
  if (bFree) PoolGive(kPoolReadOnlyVariable, this);
}

void COwnCodeVariable::DeleteThis(bool bFree) noexcept {
  this->~COwnCodeVariable();
  if (bFree) PoolGive(kPooledOwnCodeVariable, this);
}

CVariable* pAllocVariable(const CValueType& type, void* pStorage, void* pOwner, uint32_t nOptions) noexcept {
  // The tests run from most to least specific: own code wins over read-only, but only for
  // variants, and read-only wins over the full accessor. The new variable is defined but not
  // ready, so the caller still has to initialise it or set kVarStorageReady.
  if ((nOptions & kAllocOwnCode) && (type.nCode() & 0xfeff) == kTypeVariant)
    return pNewInPool<COwnCodeVariable>(kPooledOwnCodeVariable, type, pStorage, pOwner, kVarDefined);
  if (nOptions & kAllocReadOnly)
    return pNewInPool<CReadOnlyVariable>(kPoolReadOnlyVariable, type, pStorage, pOwner, kVarDefined);
  if (bHasFullAccessor(type.nCode()))
    return pNewInPool<CFullVariable>(kPoolFullVariable, type, pStorage, pOwner, kVarDefined);
  return pNewInPool<CSimpleVariable>(kPoolSimpleVariable, type, pStorage, pOwner, kVarDefined);
}

// Returns 0 on failure, 1 when the storage was prepared, and 2 when it was ready already and was
// left alone. Option 0x2 asks for a rebuild, which ignores pSource.
int CVariable::bInitVariable(uint32_t nOptions, const CStackEntry* pSource, CXError* pError) noexcept {
  if (m_nFlags & kVarStorageReady) {
    if (!(nOptions & 0x2)) return 2;
    // What the storage holds is given back before it is built anew.
    if (!(m_nFlags & kVarNotOwned)) {
      LetDeclaredInstanceGo(*this);
      FreeStorageRun(m_pStorage, m_type, 1, m_pStorageContext);
    }
    return bInitStorage(0, nullptr, pError) ? 1 : 0;
  }
  if (pSource && nBaseCode() == kTypeCountedObject) {
    // Several values (140) hand over the type of the first one.
    if (pSource->nKind() == kSlotMultipleValues && pSource->Get<uint32_t>(4) > 0)
      pSource = pSource->Get<const CStackEntry*>();
    uint16_t nCode = pSource->nKind();
    // All three bits must be set: 0x28 still accepts plain values, 0x2c accepts objects only.
    bool bObjectsOnly = (nOptions & 0x2c) == 0x2c;
    if (!bAdoptable(nCode, bObjectsOnly)) {
      SetVmErrorWithTypeName(pError, kErrCannotAdopt, nullptr, pSource->m_type);
      return 0;
    }
    // The type has to be adopted before the storage is built, since bInitStorage builds for
    // whatever m_type says.
    m_type.Assign(pSource->m_type);
    m_type.SetCode(nCode);
    m_nFlags |= kVarAdoptedType;
  }
  // Option 0x4 marks the storage ready without building it, so the bytes must already hold a value
  // of this type or be filled before they are read or freed. 0x2c includes this bit.
  if (!(nOptions & 0x4) && !bInitStorage(0, nullptr, pError)) return 0;
  // Clearing kVarStorageFreed lets the next FreeVariableStorage free the new contents.
  m_nFlags = (m_nFlags & ~kVarStorageFreed) | kVarStorageReady | kVarDefined;
  return 1;
}

bool CVariable::bInitStorage(uint32_t, CExecContext* pContext, CXError* pError) noexcept {
  return InitStorageForType(m_pStorage, m_type, m_name.pszGet(), pContext ? pContext : m_pStorageContext, pError);
}

void CVariable::FreeVariableStorage(CExecContext* pContext) noexcept {
  if (!pContext) pContext = m_pStorageContext;
  // Each pointer is set to null before its object is called, so a repeated or nested call finds
  // nothing left to release.
  if (ITypeCompanion* pAttached = std::exchange(m_pAttached, nullptr)) {
    pAttached->StorageFreed(pContext);
    pAttached->Release();
  }
  // The write-back must come before the result is read and the storage freed, so that both work on
  // the final value.
  if (void* pValue = std::exchange(m_pAutomationValue, nullptr)) {
    if (IAutomationHandles* pBridge = pAutomationHandles()) {
      pBridge->WriteBackValue(pValue, m_pStorage, nBaseCode());
      pBridge->FreeValue(pValue);
    }
  }
  // The slot's old value goes only once the final one could be read.
  if (CStackEntry* pSlot = std::exchange(m_pResultSlot, nullptr)) {
    CStackEntry value;
    value.SetEmpty();
    if (bGetPropriete(&value, pContext, pContext ? pContext->m_pError : nullptr, 0)) {
      pSlot->Clear(pContext);
      pSlot->Move(value);
    }
  }
  IStorageBinding* pBound = std::exchange(m_pBound, nullptr);
  if (pBound && pBound->bActive()) pBound->Stop();
  // The flag is set before freeing, so the contents are not freed twice. A clone skips this block
  // but still drops its own bindings and flags.
  if (!(m_nFlags & (kVarStorageFreed | kVarNotOwned))) {
    m_nFlags |= kVarStorageFreed;
    LetDeclaredInstanceGo(*this);
    FreeStorageRun(m_pStorage, m_type, 1, pContext);
  }
  // Only now: the bound object may keep the bytes just freed.
  if (pBound) pBound->Release();
  // Back to the counted-object code, so that the next bInitVariable can adopt a different type.
  if (m_nFlags & kVarAdoptedType) {
    m_type.Release();
    m_type.SetCode(kTypeCountedObject);
    m_nFlags &= ~kVarAdoptedType;
  }
  // From here bRefuseChange refuses assignments until the variable is initialised again.
  m_nFlags &= ~(kVarStorageReady | kVarDefined | kVarConstructed);
}

// Appends to pOut without clearing it: a parent that appends "order" and the name "total" give
// "order.total". If memory runs out, the text stays as far as it got.
void CVariable::GetFullName(std::u16string* pOut) noexcept {
  try {
    if (m_pParent) {
      m_pParent->AppendFullName(pOut);
      *pOut += u'.';
    }
    *pOut += m_name.pszGet();
  } catch (...) {
  }
}

// True means refused, with the error already set, so the caller just stops.
bool CVariable::bRefuseChange(CXError* pError) noexcept {
  if (m_nFlags & kVarDefined) return false;
  SetVmError(pError, kErrNoDescription, m_name.pszGet());
  return true;
}
