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

int32_t CExecContext::nCodeByNumber(uint32_t n1, uint32_t n2, uint32_t n3, CCodeEntry** ppFound) noexcept {
  CCodeStore* pStore = pStoreOf(this);
  *ppFound = pStore ? pStore->pFindElementCode(n1, n2, n3) : nullptr;
  return *ppFound ? 1 : 0;
}

bool CExecContext::bFindProcedure(const std::u16string& name, const std::u16string& owner,
                                  CCodeEntry** ppFound) noexcept {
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
  *ppFound = pFound;
  if (!pFound) SetVmError(&m_clError, kErrProcedureNotFound, name.c_str());
  return pFound != nullptr;
}
