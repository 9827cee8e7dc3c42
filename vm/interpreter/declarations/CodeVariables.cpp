#include "vm/interpreter/declarations/CodeVariables.h"

#include <cstdlib>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/variables/model/DeclaredInstance.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint16_t kVariantCode = 31;
constexpr uint16_t kStructureCode = 36;
constexpr uint16_t kUntypedCode = 50;
// Preparation option: the storage is made for the value given.
constexpr uint32_t kPrepareForValue = 24;
// Procedure flag: the code's variables live in the context's default instance.
constexpr uint8_t kProcedureFlagDefaultHolder = 2;

// The value's type as a variable's type.
CValueType VariableTypeOf(const CStackEntry& value) noexcept {
  CValueType type;
  type.Assign(value.m_type);
  type.SetCode(value.nKind() ? value.nKind() : kVariantCode);
  return type;
}

CVariable* pCreateLocal(CRunningCode& code, uint32_t i, const CStackEntry& value, CExecContext* p) noexcept {
  CValueType type = VariableTypeOf(value);
  const uint32_t nBytes = type.nStorageSize();
  void* pStorage = std::calloc(1, nBytes > 32 ? nBytes : 32);
  CVariable* pVariable = pStorage ? pAllocVariable(type, pStorage, nullptr, 0) : nullptr;
  type.Release();
  if (!pVariable || pVariable->bInitVariable(0, nullptr, &p->m_clError) == 0 ||
      !bGiveDeclaredInstance(*pVariable, p, &p->m_clError) || !code.bAdoptLocal(i, pVariable, pStorage)) {
    if (pVariable) {
      pVariable->FreeVariableStorage();
      pVariable->Release();
    }
    std::free(pStorage);
    if (!p->m_clError.bIsError()) SetVmError(&p->m_clError, kErrNoMemory);
    return nullptr;
  }
  return pVariable;
}

// Unnamed variables of the holder up to i: variants before it, then one of
// the value's type (the holder's frame keeps their storage).
CVariable* pCreateInHolder(CGlobalsOwner& holder, uint32_t i, const CStackEntry& value, CExecContext* p) noexcept {
  if (!holder.frame.bReserve(i + 1 - holder.frame.nCount())) {
    SetVmError(&p->m_clError, kErrNoMemory);
    return nullptr;
  }
  while (holder.frame.nCount() <= i) {
    SCodeVariable declaration;
    declaration.type = holder.frame.nCount() == i ? VariableTypeOf(value) : CValueType(kVariantCode, 0);
    declaration.nStorageSize = declaration.type.nStorageSize();
    const bool bBound = holder.frame.bBind(declaration, nullptr, p, &p->m_clError);
    declaration.type.Release();
    if (!bBound) {
      if (!p->m_clError.bIsError()) SetVmError(&p->m_clError, kErrNoMemory);
      return nullptr;
    }
  }
  return holder.frame.pAt(i);
}

// Local i of the code designates the holder's variable (one reference of
// the code's own).
bool bShowHolderVariable(CRunningCode& code, uint32_t i, CVariable* pVariable, CExecContext* p) noexcept {
  if (i < code.nLocalCount() && code.pLocal(i) == pVariable) return true;
  pVariable->AddRef();
  if (code.bAdoptLocal(i, pVariable, nullptr)) return true;
  pVariable->Release();
  SetVmError(&p->m_clError, kErrNoMemory);
  return false;
}

bool bAssignInitial(CVariable* pVariable, const CStackEntry& value, CExecContext* p) noexcept {
  if (value.bIsNull() && (pVariable->m_type.nCode() & 0xfeff) == kStructureCode) return true;
  // A variable without a type of its own (a parameter written without one
  // and left out by the call) takes the type of its first value.
  if ((pVariable->m_type.nCode() & 0xfeff) == kUntypedCode) {
    pVariable->FreeVariableStorage(p);
    if (pVariable->bInitVariable(kPrepareForValue, &value, &p->m_clError) == 0) return false;
  }
  return pVariable->bSetPropriete(value, p, &p->m_clError, 0);
}

}  // namespace

CGlobalsOwner* pVariableHolder(const CRunningCode& code, CExecContext* p) noexcept {
  const bool bInDefault =
      code.m_pInstance && (code.m_pInstance->pModule()->nProcedureFlags() & kProcedureFlagDefaultHolder);
  return bInDefault ? p->m_pDefaultInstance : nullptr;
}

bool bInitCodeVariable(CRunningCode& code, uint32_t i, const CStackEntry& value, CExecContext* p,
                       CGlobalsOwner* pHolder) noexcept {
  if (!pHolder) {
    CVariable* pVariable = code.pLocalOrNull(i);
    if (!pVariable && !(pVariable = pCreateLocal(code, i, value, p))) return false;
    return bAssignInitial(pVariable, value, p);
  }
  CVariable* pVariable = pHolder->frame.pAt(i);
  if (!pVariable && !(pVariable = pCreateInHolder(*pHolder, i, value, p))) return false;
  return bAssignInitial(pVariable, value, p) && bShowHolderVariable(code, i, pVariable, p);
}

CVariable* pLocalOrError(CExecContext* p, uint32_t i) noexcept {
  if (CVariable* pLocal = p->m_pCodeInstance->pLocalOrNull(i)) return pLocal;
  SetVmError(&p->m_clError, kErrInvalidInstruction);
  return nullptr;
}
