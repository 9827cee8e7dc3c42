/*
 * Gives a declared local its variable on first use and assigns the value to it. An existing local
 * keeps its type and only receives the value.
 */
#include "vm/Source/CodeVariables.h"

#include <cstdlib>

#include "vm/Source/ExecContext.h"
#include "vm/Source/RunningCode.h"
#include "vm/variables/Variable.h"
#include "vm/native/OperatorErrors.h"
#include "vm/variables/VariableErrors.h"

namespace {

constexpr uint16_t kVariantCode = 31;
constexpr uint16_t kStructureCode = 36;

CVariable* pCreateLocal(CRunningCode& code, uint32_t i, const CStackEntry& value, CExecContext* p) noexcept {
  CValueType type;
  type.Assign(value.m_type);
  type.SetCode(value.nKind() ? value.nKind() : kVariantCode);
  const uint32_t nBytes = type.nStorageSize();
  // At least 32 zeroed bytes are reserved, even for smaller types: a 4-byte type gets 32, a
  // 40-byte one 40.
  void* pStorage = std::calloc(1, nBytes > 32 ? nBytes : 32);
  CVariable* pVariable = pStorage ? pAllocVariable(type, pStorage, nullptr, 0) : nullptr;
  type.Release();
  if (!pVariable || pVariable->bInitVariable(0, nullptr, &p->m_clError) == 0 ||
      !code.bAdoptLocal(i, pVariable, pStorage)) {
    if (pVariable) {
      pVariable->FreeVariableStorage();
      pVariable->Release();
    }
    std::free(pStorage);
    // An error already set by bInitVariable is kept, as it says more than lack of memory.
    if (!p->m_clError.bIsError()) SetVmError(&p->m_clError, kErrNoMemory);
    return nullptr;
  }
  return pVariable;
}

}  // namespace

bool bInitCodeVariable(CRunningCode& code, uint32_t i, const CStackEntry& value, CExecContext* p) noexcept {
  CVariable* pVariable = i < code.nLocalCount() ? code.pLocal(i) : nullptr;
  if (!pVariable && !(pVariable = pCreateLocal(code, i, value, p))) return false;
  // The mask drops bit 0x100 before comparing: 0x124 and 0x24 both count as 36.
  if (value.bIsNull() && (pVariable->m_type.nCode() & 0xfeff) == kStructureCode) return true;
  return pVariable->bSetPropriete(value, p, &p->m_clError, 0);
}
