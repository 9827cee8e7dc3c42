// Finding procedures for calls: by the three numbers the call instructions
// carry, in the scope the next call resolves in or the context's code
// store, and by name through the search of every written form.
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/types/variablemodel/VariableErrors.h"

int32_t CExecContext::nCodeByNumber(uint32_t n1, uint32_t n2, uint32_t n3, CCodeEntry** ppFound) noexcept {
  CCodeStore* pStore = pStoreOf(this);
  *ppFound = pStore ? pStore->pFindElementCode(n1, n2, n3) : nullptr;
  return *ppFound ? 1 : 0;
}

bool CExecContext::bFindProcedure(const std::u16string& name, const std::u16string& owner,
                                  CCodeEntry** ppFound) noexcept {
  SProcedureLookup lookup;
  try {
    lookup.name = name;
    lookup.owner = owner;
  } catch (...) {
    *ppFound = nullptr;
    SetVmError(&m_clError, kErrNoMemory, uint32_t(sizeof(SProcedureLookup)));
    return false;
  }
  const bool bFound = bFindProcedure(lookup, &m_clError);
  *ppFound = lookup.pFound;
  return bFound;
}
