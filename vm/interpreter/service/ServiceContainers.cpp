// The service operations that make a variable, global or local by index,
// a new associative array of its declared type, with or without creation
// parameters taken from the stack.
#include <cstring>

#include "common/values/CTypedValue.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/interpreter/service/ServiceOperations.h"
#include "vm/types/state/StackEntry.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/variables/assocarrays/AssociativeStorage.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint16_t kAssociativeCode = 62;

// The array the variable's type declares, or null.
CAssociativeArray* pDeclaredArray(const CVariable& variable) noexcept {
  if ((variable.m_type.nCode() & 0xfeff) != kAssociativeCode) return nullptr;
  auto* pDescription = dynamic_cast<CAssociativeDescription*>(variable.m_type.pDescription());
  return pDescription ? pDescription->pDeclared() : nullptr;
}

// The creation parameters of the code: options on top, then the default
// value, the capacity hint and the key type, each slot empty when not given.
constexpr uint32_t kParameterSlots = 4;

// Pops the options (-1 when not given); false when they are no integer.
bool bPopOptions(CExecContext* p, int64_t* pnOptions) noexcept {
  int32_t n = 0;
  const bool bGiven = Top(p).nKind() != 0;
  const bool bDone = !bGiven || p->bGetInt32At(0, &n);
  p->Pop();
  *pnOptions = bGiven ? int64_t(uint32_t(n)) : -1;
  return bDone;
}

// The three parameters below the options; a failed conversion pops the
// slots of the group not read yet.
bool bTakeCreationParameters(CExecContext* p, CAssociativeArray* pArray) noexcept {
  for (uint32_t k = 0; k < kParameterSlots - 1; ++k) {
    bool bDone = true;
    if (Top(p).nKind() != 0) {
      CTypedValue value;
      int32_t n = 0;
      bDone = k == 0 ? Top(p).bToTypedValue(&value, 0, p, &p->m_clError) : p->bGetInt32At(0, &n);
      if (bDone && k == 0) pArray->SetDefaultValue(value);
      if (bDone && k == 1) pArray->SetCapacityHint(uint32_t(n));
      if (bDone && k == 2) {
        // A type code has 16 bits: a wider one is refused, as the
        // declaration's reader refuses it, rather than cut down.
        bDone = uint32_t(n) <= 0xffff;
        if (bDone) pArray->SetKeyType(uint16_t(n));
        else SetVmError(&p->m_clError, kErrInvalidInstruction);
      }
    }
    p->Pop();
    if (!bDone) {
      p->PopN(kParameterSlots - 2 - k);
      return false;
    }
  }
  return true;
}

}  // namespace

bool bNewContainerInto(CExecContext* p, CVariable* pVariable, bool bWithParameters) noexcept {
  if (!pVariable) return false;
  int64_t nOptions = -1;
  if (bWithParameters && !bPopOptions(p, &nOptions)) {
    p->PopN(kParameterSlots - 1);
    return false;
  }
  CAssociativeArray* pDeclared = pDeclaredArray(*pVariable);
  CAssociativeArray* pArray = pDeclared ? pDeclared->pClone(nOptions) : nullptr;
  if (!pArray) {
    if (pDeclared) SetVmError(&p->m_clError, kErrNoMemory);
    else SetVmError(&p->m_clError, kErrNoDescription, pVariable->m_name.pszGet());
    if (bWithParameters) p->PopN(kParameterSlots - 1);
    return false;
  }
  if ((bWithParameters && !bTakeCreationParameters(p, pArray)) || !pArray->bInitialise(&p->m_clError) ||
      pVariable->bInitVariable(0, nullptr, &p->m_clError) == 0) {
    pArray->ReleaseWithContext(p);
    return false;
  }
  void* pStorage = pVariable->pGetData();
  if (CAssociativeArray* pOld = pStoredAssociativeArray(pStorage)) pOld->ReleaseWithContext(p);
  std::memcpy(pStorage, &pArray, sizeof pArray);
  return true;
}

CVariable* CExecContext::pGetGlobalVariable(uint32_t nIndex, uint32_t nMode, const CStackEntry* pValue) noexcept {
  CCodeInstance* pCode = m_pCodeInstance ? m_pCodeInstance->m_pInstance : nullptr;
  const bool bOwnGlobals = pCode && pCode->pModule() && pCode->pModule()->bHasGlobals();
  CGlobalsOwner* pHolder = bOwnGlobals ? pCode->pGlobalsOwner() : m_pDefaultInstance;
  CVariable* pVariable = pHolder && nIndex < pHolder->frame.nCount() ? pHolder->frame.pAt(nIndex) : nullptr;
  if (!pVariable) {
    if (!m_clError.bIsError()) SetVmError(&m_clError, kErrInvalidInstruction);
    return nullptr;
  }
  return pVariable->bInitVariable(nMode, pValue, &m_clError) ? pVariable : nullptr;
}

void NewContainerInVariable(CExecContext* p, bool bGlobal, bool bWithParameters) noexcept {
  const uint16_t nIndex = ReadU16(p);
  CVariable* pVariable = nullptr;
  if (bWithParameters && p->nRunSlots() < kParameterSlots) {
    SetVmError(&p->m_clError, kErrInvalidInstruction);  // the code gives fewer slots than it takes
  } else if (bGlobal) {
    pVariable = p->pGetGlobalVariable(nIndex);
  } else if (nIndex < p->m_pCodeInstance->nLocalCount()) {
    pVariable = p->m_pCodeInstance->pLocal(nIndex);
  } else {
    SetVmError(&p->m_clError, kErrInvalidInstruction);
  }
  if (pVariable && bNewContainerInto(p, pVariable, bWithParameters)) return;
  if (!p->m_clError.bIsError()) SetVmError(&p->m_clError, kErrInvalidInstruction);
  p->RaiseFatal();
}
