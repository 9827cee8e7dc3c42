// The call of a procedure whose arguments are named: the argument record
// is laid out on the parameters of the procedure's code.
#include <vector>

#include "vm/interpreter/declarations/NamedValues.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codestore/CodeStore.h"

namespace {

// The names of the code's parameters, in parameter order.
std::vector<const char16_t*> ParameterNames(const CCodeModule& module) {
  std::vector<const char16_t*> names(module.nDeclared(), u"");
  for (const SCodeVariable& local : module.Locals())
    if (local.nParameter < names.size()) names[local.nParameter] = local.pszName;
  return names;
}

}  // namespace

bool bLayOutArgumentRecord(CExecContext* p, CCodeStore& store, CCodeEntry& procedure, uint32_t* pn) noexcept {
  CCodeModule* pModule = nullptr;
  const int nAnswer = store.nGetModule(&procedure, &pModule, true, &p->m_clError);
  if (nAnswer == kModuleNoCode) return true;
  if (nAnswer != kModuleReady) return false;
  std::vector<const char16_t*> parameters;
  try {
    parameters = ParameterNames(*pModule);
  } catch (...) {
    return false;
  }
  // The record's slot and the count above it make room for two slots.
  const size_t nNeeded = pArgumentRecordOf(p->m_pStackTop[-2])->positional.size() + parameters.size() + 1;
  if (nNeeded > 2 && p->nEnsureStackRoom(uint32_t(nNeeded - 2)) != 0) return false;
  CStackEntry* pFirst = p->m_pStackTop - 2;
  CStackEntry record;
  record.Move(*pFirst);
  const int32_t nFilled =
      MapNamedArguments(*pArgumentRecordOf(record), pFirst, parameters, procedure.name.c_str(), &p->m_clError);
  record.Clear(p);
  if (nFilled < 0) {
    pFirst->SetEmpty();
    pFirst[1].SetInt32(1);
    p->m_pStackTop = pFirst + 2;
    return false;
  }
  pFirst[nFilled].SetInt32(nFilled);
  p->m_pStackTop = pFirst + nFilled + 1;
  *pn = uint32_t(nFilled);
  return true;
}
