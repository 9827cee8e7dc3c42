// Finding procedures for calls: by the three numbers the call instructions
// carry, and by name in the forms the language writes (Name, Owner.Name,
// Library.Owner.Name), in the scope the next call resolves in or the
// context's code store.
#include "vm/Source/ProcedureCalls.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

CCodeStore* pStoreOf(const CExecContext* p) noexcept { return p->m_pResolveScope ? p->m_pResolveScope : p->m_pCodeStore; }

}  // namespace

CCodeEntry* CExecContext::pCodeByNumber(uint32_t n1, uint32_t n2, uint32_t n3) noexcept {
  CCodeStore* pStore = pStoreOf(this);
  return pStore ? pStore->pFindElementCode(n1, n2, n3) : nullptr;
}

CCodeEntry* CExecContext::pFindProcedure(const std::u16string& name, const std::u16string& owner) noexcept {
  CCodeStore* pStore = pStoreOf(this);
  CCodeEntry* pFound = nullptr;
  if (pStore && !name.empty()) {
    try {
      // A dotted name: the part after the last point is the procedure, the
      // part before its owner.
      const size_t nDot = name.rfind(u'.');
      if (nDot != std::u16string::npos)
        pFound = pStore->pFindByName(name.substr(nDot + 1), name.substr(0, nDot));
      else
        pFound = pStore->pFindByName(name, owner);
    } catch (...) {
      pFound = nullptr;
    }
  }
  if (!pFound) SetVmError(&m_clError, kErrProcedureNotFound, name.c_str());
  return pFound;
}
